// The naming rule, the name checks and the upload plan built from a selection.
#include "xfr/host_address.h"
#include "xfr/setup_file_naming.h"
#include "xfr/upload_plan.h"

#include <gtest/gtest.h>

namespace vek::xfr {
namespace {

struct NamingCase {
    const char* local;
    const char* guardian;
    const char* base;
    int code;
    bool ascii;
    bool valid;
};

// Each row is traced through ClassifySetupFile. "FILE.0101" keeps its zero in guardianName but
// gets code 101 and text mode, so the mode follows the parsed number and not the suffix text.
// Suffixes that are not plain digits ("+101", "-5", "0x65") are dropped along with the
// eleven-digit one, leaving name and base equal and code 0. Names that fail the checks are still
// mapped, and only nameValid turns false.
TEST(SetupFileNaming, MapsLocalNamesToGuardianNamesAndModes)
{
    const NamingCase cases[] = {
        {"LOADER.101", "LOADER,101", "LOADER", 101, true, true},
        {"SETUP.700", "SETUP,700", "SETUP", 700, false, true},
        {"DATA.1729", "DATA,1729", "DATA", 1729, false, true},
        {"README.TXT", "README", "README", 0, false, true},
        {"FILE.0101", "FILE,0101", "FILE", 101, true, true},
        {"Loader.101", "Loader,101", "Loader", 101, true, true},
        {"X.0", "X", "X", 0, false, true},
        {"NOEXT", "NOEXT", "NOEXT", 0, false, true},
        {"A", "A", "A", 0, false, true},
        {"A.", "A", "A", 0, false, true},
        {"P.+101", "P", "P", 0, false, true},
        {"P.-5", "P", "P", 0, false, true},
        {"P.0x65", "P", "P", 0, false, true},
        {"P.99999999999", "P", "P", 0, false, true},
        {".101", ",101", "", 101, true, false},
        {"a.b.101", "a.b,101", "a.b", 101, true, false},
        {"TOOLONGNAME.700", "TOOLONGNAME,700", "TOOLONGNAME", 700, false, false},
        {"1ST.700", "1ST,700", "1ST", 700, false, false},
        {"X\r\nDELE OTHER.101", "X\r\nDELE OTHER,101", "X\r\nDELE OTHER", 101, true, false},
    };
    for (const auto& c : cases) {
        // Tags any failure with the local name, because the loop otherwise gives no hint of which
        // row broke.
        SCOPED_TRACE(c.local);
        const SetupUpload up = ClassifySetupFile(c.local);
        EXPECT_EQ(up.guardianName, c.guardian);
        EXPECT_EQ(up.guardianBase, c.base);
        EXPECT_EQ(up.code, c.code);
        EXPECT_EQ(up.ascii, c.ascii);
        EXPECT_EQ(up.nameValid, c.valid);
    }
}

TEST(SetupFileNaming, SubvolumeForms)
{
    // Forms accepted here are a subvolume alone, $volume.subvolume, and either one led by \system.
    // Length is checked: "SUBVOL01" (eight) passes while "SUBVOLUME" (nine) fails, and "$DATA1"
    // passes while "$DATAVOLX" fails. Also refused are a missing or empty part, a third part, a
    // slash, a line break, the empty string, a leading digit and a bare "$".
    const std::pair<const char*, bool> cases[] = {
        {"$DATA.SUB", true},
        {"SUB", true},
        {"\\SYS.$DATA.SUB", true},
        {"$DATA1.SUBVOL01", true},
        {"$DATAVOLX.SUB", false},
        {"$DATA.SUBVOLUME", false},
        {"$DATA.", false},
        {"$DATA", false},
        {"\\SYS.SUB", true},
        {"$DATA.SUB.FILE", false},
        {"$DATA/SUB", false},
        {"$DATA.SUB\r\nDELE X", false},
        {"", false},
        {"$DATA.1SUB", false},
        {"$.SUB", false},
    };
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(IsGuardianSubvolume(text), ok) << text;
}

TEST(HostAddress, AcceptsOnlyLiterals)
{
    // CheckHostAddress gives 4 or 6 for an IPv4 or IPv6 literal and 0 for anything else. That
    // includes host names, three-part or out-of-range dotted forms, bracketed IPv6, a trailing
    // newline and the empty string. A zone suffix such as "%lo" is accepted.
    const std::pair<const char*, int> cases[] = {
        {"10.1.2.3", 4},       {"127.0.0.1", 4}, {"fe80::1", 6},   {"::1", 6},   {"fe80::1%lo", 6},
        {"myhost.example", 0}, {"1.2.3", 0},     {"256.1.1.1", 0}, {"[::1]", 0}, {"", 0},
        {"10.1.2.3\n", 0},     {"localhost", 0},
    };
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(CheckHostAddress(text), kind) << text;
    // IPv4 passes through unchanged. IPv6 is bracketed and its zone '%' becomes "%25", so
    // "fe80::1%lo" turns into "[fe80::1%25lo]".
    EXPECT_EQ(UrlHost("10.1.2.3"), "10.1.2.3");
    EXPECT_EQ(UrlHost("fe80::1%lo"), "[fe80::1%25lo]");
}

TEST(UploadPlan, SortsSelectionIntoTextAndBinaryInListOrder)
{
    // SETUP.700 comes first in the selection but lands in binary, so each list keeps selection
    // order only among its own files. localPath is the folder joined to the local name. The space
    // in "bad name.100" sends it to refused with a reason text.
    const auto plan = BuildUploadPlan(
        "/setup", {"SETUP.700", "LOADER.101", "DATA.1729", "FILE.0101", "bad name.100"});
    ASSERT_EQ(plan.ascii.size(), 2u);
    EXPECT_EQ(plan.ascii[0].guardianName, "LOADER,101");
    EXPECT_EQ(plan.ascii[0].localPath, "/setup/LOADER.101");
    EXPECT_EQ(plan.ascii[1].guardianName, "FILE,0101");
    ASSERT_EQ(plan.binary.size(), 2u);
    EXPECT_EQ(plan.binary[0].guardianName, "SETUP,700");
    EXPECT_EQ(plan.binary[1].guardianBase, "DATA");
    ASSERT_EQ(plan.refused.size(), 1u);
    EXPECT_EQ(plan.refused[0].name, "bad name.100");
    EXPECT_EQ(plan.refused[0].reason, "its name holds a character other than A to Z and 0 to 9");
    EXPECT_TRUE(plan.clashing.empty());
}

TEST(UploadPlan, FilesOnOneGuardianNameClash)
{
    // SETUP.100 and SETUP.700 have different guardianNames but share the base SETUP, so they
    // clash. LOADER.101 and loader.101 differ only in case and also clash. Each clashing group is
    // listed together in selection order, and DATA.500 stands alone and is left out.
    const auto plan =
        BuildUploadPlan("/s", {"SETUP.100", "LOADER.101", "SETUP.700", "loader.101", "DATA.500"});
    EXPECT_EQ(plan.clashing,
              (std::vector<std::string>{"SETUP.100", "SETUP.700", "LOADER.101", "loader.101"}));
}

TEST(UploadPlan, PrintableTextHidesControlCharacters)
{
    EXPECT_EQ(PrintableText("X\r\nDELE"), "X??DELE");
}

} // namespace
} // namespace vek::xfr
