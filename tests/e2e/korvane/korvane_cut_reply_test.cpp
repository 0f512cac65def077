// A host reply cut inside its body (inside its header, for a reply that has no body), met by
// each korvane window that sends the message: the running program (bin/korvane_scripted)
// against the simulator, whose fault cuts that one reply while the window is open. The box that
// says so comes up over the window, one Enter (a key event through the program's event filter)
// closes it, and the window takes the next step: its list fills again, or it closes and the
// program ends normally.
#include "e2e/korvane/korvane_process.h"
#include "e2e/nsk/cut_host.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vek::test::EventsOf;
using vek::test::HookEvent;

constexpr const char* kIncomplete = "Incomplete reply received from server process.";

struct CutCase {
    const char* name;
    int code;
    int nth;   // the request of that code, counted from the simulator's start, whose reply is cut
    int bytes; // what arrives of it: past its header, short of its body
    std::string script; // after the logon: opens the window, meets the cut, then uses the window
    const char* catalog = nullptr; // the host's catalog, when the row needs its own
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string Fixture(const CutCase& c)
{
    return std::string(R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
      "host": {"faults": [{"code": )") +
           std::to_string(c.code) + R"(, "nth": )" + std::to_string(c.nth) + R"(, "short": )" +
           std::to_string(c.bytes) + "}], " + vek::test::kCutHost +
           // A later member of the same name takes the place of the cut host's, as the
           // simulator's JSON reader keeps the last.
           (c.catalog ? std::string(R"(, "catalog": )") + c.catalog : std::string()) + "}}";
}

// A product whose configuration file the window reads and may write back.
constexpr const char* kConfiguredCatalog = R"({
      "systems": {"\\HOME": {"file": "\\HOME.$DATA.VEKCAT.CATALOG",
                             "lines": ["VEKGLOBAL_A=1", "INSTALL=KV230A001",
                                       "KV230A001_CONFIG=$DATA.KV.CONFIG"]}},
      "files": {"$DATA.KV.CONFIG": {"lines": ["PORT=4000", "TRACE=OFF", "LEVEL=2"]}}})";

std::string CodesText(const std::vector<int>& codes)
{
    std::ostringstream out;
    for (const int code : codes)
        out << code << ' ';
    return out.str();
}

std::string EventsText(const std::vector<HookEvent>& events)
{
    std::ostringstream out;
    for (const HookEvent& e : events) {
        for (const std::string& field : e)
            out << field << " | ";
        out << '\n';
    }
    return out.str();
}

class KorvaneCutReply : public ::testing::TestWithParam<CutCase> {};

TEST_P(KorvaneCutReply, OneEnterClosesTheBoxAndTheWindowGoesOn)
{
    const CutCase& c = GetParam();
    vek::test::KorvaneHarness korvane(Fixture(c));
    const auto run = korvane.Run("logon SUPER.OPER\n" + c.script, {"homepw"});
    const std::vector<int> codes = korvane.Codes();
    SCOPED_TRACE("host messages: " + CodesText(codes) + "\ntranscript:\n" + EventsText(run.events));
    EXPECT_EQ(run.status, 0);
    EXPECT_GE(std::count(codes.begin(), codes.end(), c.code), c.nth) << "the cut was not reached";
    EXPECT_EQ(EventsOf(run.events, "step-failed"), std::vector<HookEvent>{});
    // The script's own questions aside, the one box is the cut's, answered by one Enter.
    std::vector<HookEvent> boxes;
    for (const HookEvent& box : EventsOf(run.events, "message")) {
        ASSERT_EQ(box.size(), 6u);
        EXPECT_NE(box[5], "unanswerable") << box[0];
        if (box[5] != "scripted")
            boxes.push_back(box);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0][1], kIncomplete);
    EXPECT_EQ(boxes[0][4], "Ok");
}

// The Guardian dialog of the custom node-list file's Save As, opened on the default location.
constexpr const char* kGuardian = "menu pmnuSystemKvcstm\n"
                                  "wait window frmVekDlgNskOpen\n";
// Down to the place of the steps' next request: \HOME, then $DATA.
constexpr const char* kGuardianHome = "click tbbNeighborhood\n"
                                      "wait item lvDetails \\HOME\n"
                                      "select lvDetails \\HOME\n";
constexpr const char* kGuardianData = "key lvDetails Return\n"
                                      "wait item lvDetails $DATA\n"
                                      "select lvDetails $DATA\n";
// A file of the default location chosen.
constexpr const char* kGuardianFile = "wait item lvDetails LOG\n"
                                      "select lvDetails LOG\n";
// Its neighbourhood listed again and the dialog closed: it is usable after the box.
constexpr const char* kGuardianGoesOn = "click tbbNeighborhood\n"
                                        "wait item lvDetails \\HOME\n"
                                        "click cmdCancel\n";
// A file's property window on its security page; after the box it is closed.
constexpr const char* kFileSecurity = "menu actProperties\n"
                                      "wait window frmVekNskFilePrpty\n"
                                      "select pgcGeneral Security\n";
constexpr const char* kFileEditGoesOn = "click cmdOK\n"
                                        "wait boxes 1\n"
                                        "click cmdCancel\n";
// The catalog, its tree of systems.
constexpr const char* kCatalog = "menu mnuOptCatalog\n"
                                 "wait shown frmVekExplorer\n";
// The dialog that selects a user ID, on its list of systems.
constexpr const char* kSelectId = "open cmdUser\n"
                                  "wait window frmVekDlgUserOpen\n"
                                  "wait idle lvDetails\n";
constexpr const char* kSelectIdHome = "wait item lvDetails \\HOME\n"
                                      "select lvDetails \\HOME\n";
constexpr const char* kSelectIdGoesOn = "click tbbRefresh\n"
                                        "wait item lvDetails \\HOME\n"
                                        "click cmdCancel\n";
// Its user groups, then the members of SUPER.
constexpr const char* kSelectIdGroups = "key lvDetails Return\n"
                                        "wait item lvDetails Users\n"
                                        "select lvDetails Users\n"
                                        "key lvDetails Return\n";
constexpr const char* kSelectIdSuper = "wait item lvDetails SUPER\n"
                                       "select lvDetails SUPER\n";
constexpr const char* kSelectIdMember = "wait item lvDetails SUPER.SUPER\n"
                                        "select lvDetails SUPER.SUPER\n";
// A user's property window, opened on what came, closed; the members listed again.
constexpr const char* kSelectIdUserGoesOn = "wait boxes 1\n"
                                            "wait window frmVekUserPrpty\n"
                                            "click cmdCancel\n"
                                            "click tbbRefresh\n"
                                            "wait item lvDetails SUPER.SUPER\n"
                                            "click cmdCancel\n";
// The catalog's file on \HOME, then the product it lists.
constexpr const char* kCatalogFile = "wait item tvMain \\HOME\n"
                                     "select tvMain \\HOME\n"
                                     "wait item lvDetails $DATA.VEKCAT.CATALOG\n"
                                     "select lvDetails $DATA.VEKCAT.CATALOG\n";
constexpr const char* kCatalogEntry = "wait item tvMain \\HOME\n"
                                      "select tvMain \\HOME\n"
                                      "wait item tvMain $DATA.VEKCAT.CATALOG\n"
                                      "select tvMain $DATA.VEKCAT.CATALOG\n"
                                      "wait item lvDetails KV230A001\n"
                                      "select lvDetails KV230A001\n";
// The product window, on its second page: one setting deleted and applied.
constexpr const char* kProductApply = "click cmdDelete\n"
                                      "click cmdApply\n"
                                      "wait boxes 1\n";
constexpr const char* kProductGoesOn = "click cmdCancel\n"
                                       "menu mnuViewRefresh\n";

std::string Steps(std::initializer_list<const char*> parts)
{
    std::string script;
    for (const char* part : parts)
        script += part;
    return script;
}

std::string RowName(const ::testing::TestParamInfo<CutCase>& row)
{
    return row.param.name;
}

// The cuts a user met first: the memcheck run takes these; the other rows run in the other
// builds.
INSTANTIATE_TEST_SUITE_P(UserMet, KorvaneCutReply,
                         ::testing::Values(CutCase{"GuardianNeighborhood", 6002, 3, 25,
                                                   Steps({kGuardian, "click tbbNeighborhood\n",
                                                          kGuardianGoesOn})},
                                           CutCase{"CatalogSystems", 6002, 3, 25,
                                                   Steps({kCatalog, "menu mnuViewRefresh\n",
                                                          "wait item lvDetails \\HOME\n"})}),
                         RowName);

INSTANTIATE_TEST_SUITE_P(
    Windows, KorvaneCutReply,
    ::testing::Values(
        CutCase{"GuardianDefaultLocation", 10, 2, 100, Steps({kGuardian, kGuardianGoesOn})},
        CutCase{"GuardianFiles", 6021, 1, 28 + 44 + 10,
                Steps({kGuardian, "click tbbMyDefault\n", kGuardianFile, kGuardianGoesOn})},
        CutCase{"GuardianVolumes", 6003, 1, 26 + 5,
                Steps({kGuardian, kGuardianHome, "key lvDetails Return\n", kGuardianGoesOn})},
        CutCase{"GuardianSubvolumes", 6004, 1, 26 + 5,
                Steps({kGuardian, kGuardianHome, kGuardianData, "key lvDetails Return\n",
                       kGuardianGoesOn})},
        CutCase{"GuardianSystemProperties", 6031, 1, 60,
                Steps({kGuardian, kGuardianHome, "menu actProperties\n", "wait boxes 1\n",
                       kGuardianGoesOn})},
        CutCase{"GuardianVolumeProperties", 6006, 1, 40,
                Steps({kGuardian, kGuardianHome, kGuardianData, "menu actProperties\n",
                       "wait boxes 1\n", kGuardianGoesOn})},
        CutCase{
            "GuardianFileCopied", 6034, 1, 30,
            Steps({kGuardian, kGuardianFile, "click actCopy\n", "clipboard\n", kGuardianGoesOn})},
        CutCase{"GuardianFileSaved", 6035, 1, 30,
                Steps({kGuardian, "click cmdOk\n", "wait boxes 1\n"})},
        // Replies without a body: cut inside the header.
        CutCase{"GuardianFileDeleted", 6013, 1, 10,
                Steps({"answer Yes Confirm File Delete\n", kGuardian, kGuardianFile,
                       "click actDelete\n", "wait boxes 2\n", kGuardianGoesOn})},
        CutCase{"GuardianFileRenamed", 6015, 1, 10,
                Steps({kGuardian, kGuardianFile, "click actRename\n", "text edtCaption LOGOLD\n",
                       "key edtCaption Return\n", "wait boxes 1\n", kGuardianGoesOn})},
        CutCase{"CatalogFileName", 31, 1, 40,
                Steps({kCatalog, "wait item tvMain \\HOME\n", "select tvMain \\HOME\n",
                       "wait idle lvDetails\n", "menu mnuViewRefresh\n",
                       "wait item lvDetails $DATA.VEKCAT.CATALOG\n"})},
        CutCase{"CatalogPages", 23, 1, 86 + 256 + 10,
                Steps({kCatalog, "wait item tvMain \\HOME\n", "select tvMain \\HOME\n",
                       "wait item tvMain $DATA.VEKCAT.CATALOG\n",
                       "select tvMain $DATA.VEKCAT.CATALOG\n", "wait idle lvDetails\n",
                       "menu mnuViewRefresh\n", "wait idle lvDetails\n",
                       "wait item lvDetails KV230A001\n"})},
        // The dialog lists the systems the logon cached; Refresh asks the host.
        CutCase{"SelectIdSystems", 6002, 3, 25,
                Steps({kSelectId, "click tbbRefresh\n", "wait boxes 1\n", kSelectIdGoesOn})},
        CutCase{"SelectIdSystemProperties", 6031, 1, 60,
                Steps({kSelectId, kSelectIdHome, "menu actProperties\n", "wait boxes 1\n",
                       kSelectIdGoesOn})},
        CutCase{"SelectIdAliases", 37, 1, 30 + 48 + 10,
                Steps({kSelectId, "key lvDetails Return\n", "wait idle lvDetails\n",
                       "key lvDetails Return\n", "wait idle lvDetails\n", "click tbbRefresh\n",
                       "wait item lvDetails ALIAS0001\n", "click cmdCancel\n"})},
        CutCase{"WizardAdminLevel", 7006, 1, 25, ""},
        CutCase{"PasswordQuality", 7010, 1, 100,
                Steps({"menu mnuOptPwdQuality\n", "wait window frmVekPwdQuality\n",
                       "click btnClose\n"})},
        // The server process's properties from the session status; the status closes after.
        CutCase{"ServerProcessProperties", 6040, 1, 300,
                Steps({"menu mnuOptStatus\n", "wait window frmVekSessionStatus\n",
                       "click cmdPrptyServer\n", "wait boxes 1\n", "click cmdOk\n"})},
        // The lists' first loads are cut; Refresh asks the host again.
        CutCase{"SelectIdUsers", 51, 1, 30 + 48 + 10,
                Steps({kSelectId, kSelectIdHome, kSelectIdGroups, "wait boxes 1\n",
                       "click tbbRefresh\n", kSelectIdSuper, "click cmdCancel\n"})},
        CutCase{"SelectIdGroupMembers", 56, 1, 34 + 48 + 10,
                Steps({kSelectId, kSelectIdHome, kSelectIdGroups, kSelectIdSuper,
                       "key lvDetails Return\n", "wait boxes 1\n", "click tbbRefresh\n",
                       kSelectIdMember, "click cmdCancel\n"})},
        CutCase{"SelectIdGroupProperties", 55, 1, 300,
                Steps({kSelectId, kSelectIdHome, kSelectIdGroups, kSelectIdSuper,
                       "menu actProperties\n", "wait boxes 1\n", "click tbbRefresh\n",
                       "wait item lvDetails SUPER\n", "click cmdCancel\n"})},
        CutCase{"SelectIdUserRecord", 53, 1, 500,
                Steps({kSelectId, kSelectIdHome, kSelectIdGroups, kSelectIdSuper,
                       "key lvDetails Return\n", kSelectIdMember, "menu actProperties\n",
                       kSelectIdUserGoesOn})},
        CutCase{"SelectIdPersonnelRecord", 75, 1, 500,
                Steps({kSelectId, kSelectIdHome, kSelectIdGroups, kSelectIdSuper,
                       "key lvDetails Return\n", kSelectIdMember, "menu actProperties\n",
                       kSelectIdUserGoesOn})},
        CutCase{"CatalogGlobals", 42, 1, 86 + 256 + 10,
                Steps({kCatalog, kCatalogFile, "menu mnuFileProperties\n", "wait boxes 1\n",
                       "wait window frmVekCatalogProduct\n", kProductGoesOn,
                       "wait item lvDetails $DATA.VEKCAT.CATALOG\n"})},
        // The product window reads its gateway file; after the box it is closed and the
        // catalog file read again.
        CutCase{"CatalogProduct", 6009, 1, 10,
                Steps({kCatalog, kCatalogEntry, "menu mnuFileProperties\n", "wait boxes 1\n",
                       "wait window frmVekCatalogProduct\n", kProductGoesOn,
                       "wait item lvDetails KV230A001\n"})},
        CutCase{"CatalogProductWritten", 6011, 1, 30,
                Steps({kCatalog, kCatalogEntry, "menu mnuFileProperties\n",
                       "wait window frmVekCatalogProduct\n", "select pgcVekProduct Configuration\n",
                       kProductApply, kProductGoesOn, "wait item lvDetails KV230A001\n"}),
                kConfiguredCatalog},
        CutCase{
            "CatalogGlobalsWritten", 24, 1, 10,
            Steps({kCatalog, kCatalogFile, "menu mnuFileProperties\n",
                   "wait window frmVekCatalogProduct\n", "select pgcVekProduct Global\n",
                   kProductApply, kProductGoesOn, "wait item lvDetails $DATA.VEKCAT.CATALOG\n"})},
        // A file's security edited and OK pressed: the window stays, with what it holds. The
        // writes' replies have no body; the owner's lookup has one.
        CutCase{"FileSecurity", 6018, 1, 10,
                Steps({kGuardian, kGuardianFile, kFileSecurity, "key cboFileRead Down\n",
                       kFileEditGoesOn, kGuardianGoesOn})},
        CutCase{"FileProgId", 6019, 1, 10,
                Steps({kGuardian, kGuardianFile, kFileSecurity, "check chkProgId\n",
                       kFileEditGoesOn, kGuardianGoesOn})},
        CutCase{"FileOwnerLookup", 34, 1, 30,
                Steps({kGuardian, kGuardianFile, kFileSecurity, "text txtOwner SUPER.SUPER\n",
                       kFileEditGoesOn, kGuardianGoesOn})},
        CutCase{"FileOwner", 6020, 1, 10,
                Steps({kGuardian, kGuardianFile, kFileSecurity, "text txtOwner SUPER.SUPER\n",
                       kFileEditGoesOn, kGuardianGoesOn})}),
    RowName);

// The password messages show no box: the result row of the system says that the reply was cut,
// and the wizard goes on to its next page.
struct CutRowCase {
    CutCase cut;
    HookEvent row; // the result row of \HOME
};

void PrintTo(const CutRowCase& c, std::ostream* os)
{
    PrintTo(c.cut, os);
}

class KorvaneCutResultRow : public ::testing::TestWithParam<CutRowCase> {};

TEST_P(KorvaneCutResultRow, TheRowSaysTheReplyWasCutAndTheWizardGoesOn)
{
    const CutRowCase& c = GetParam();
    vek::test::KorvaneHarness korvane(Fixture(c.cut));
    const auto run = korvane.Run("logon SUPER.OPER\n" + c.cut.script, {"homepw"});
    const std::vector<int> codes = korvane.Codes();
    SCOPED_TRACE("host messages: " + CodesText(codes) + "\ntranscript:\n" + EventsText(run.events));
    EXPECT_EQ(run.status, 0);
    EXPECT_GE(std::count(codes.begin(), codes.end(), c.cut.code), c.cut.nth)
        << "the cut was not reached";
    EXPECT_EQ(EventsOf(run.events, "step-failed"), std::vector<HookEvent>{});
    EXPECT_EQ(EventsOf(run.events, "message"), std::vector<HookEvent>{});
    const std::vector<HookEvent> rows = EventsOf(run.events, "row");
    EXPECT_NE(std::find(rows.begin(), rows.end(), c.row), rows.end());
}

// \HOME checked and a new password generated, up to the verify page and its rows.
constexpr const char* kWizardVerify = "check chklstSystem \\HOME\n"
                                      "click cmdNext\n"
                                      "wait page wipgPwd\n"
                                      "click cmdNext\n"
                                      "wait page wipgConfirm\n"
                                      "click cmdNext\n"
                                      "wait page wipgVerify\n"
                                      "rows lvVerify\n";
// On to the change and its rows.
constexpr const char* kWizardProgress = "click cmdNext\n"
                                        "wait page wipgProgress\n"
                                        "rows lvProgress\n";

INSTANTIATE_TEST_SUITE_P(
    Wizard, KorvaneCutResultRow,
    ::testing::Values(
        CutRowCase{{"Validated", 7011, 1, 100, Steps({kWizardVerify, kWizardProgress})},
                   {"lvVerify", "\\HOME", "Failure", kIncomplete}},
        CutRowCase{{"Changed", 7001, 1, 100, Steps({kWizardVerify, kWizardProgress})},
                   {"lvProgress", "\\HOME", "Failure",
                    "Incomplete reply received from server process: the password may have "
                    "been changed on this system. Check it before using the old password."}}),
    [](const ::testing::TestParamInfo<CutRowCase>& row) {
        return std::string(row.param.cut.name);
    });

} // namespace
