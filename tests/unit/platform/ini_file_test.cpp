// INI files: the private-profile reading rules, writes that keep the rest of the file, and
// saving that replaces the file whole or not at all.
#include "platform/files/ini_file.h"
#include "support/temp_home.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vek::platform::IniDocument;
using vek::platform::IniError;
using vek::platform::kMaxIniFileSize;
using vek::platform::kMaxIniLines;
using vek::platform::LoadIniFile;
using vek::platform::SaveIniFile;

// One reading rule: the text, the section and key to look up, and the expected value. An empty
// optional means the key must not be found.
struct ReadCase {
    const char* what;
    std::string text;
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

// Makes gtest name a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.what;
}

class IniRead : public testing::TestWithParam<ReadCase> {};

// Value returns an optional, so a key that is not found differs from one whose value is empty.
TEST_P(IniRead, FindsTheValueByTheClassicRules)
{
    const auto& c = GetParam();
    EXPECT_EQ(IniDocument::Parse(c.text).Value(c.section, c.key), c.value);
}

// "Café" in upper case has a different UTF-8 byte for É, and only ASCII letters are folded, so
// that lookup fails. A lookup uses only the first section of a name, so k in the later [A] is
// never found. "[a" without its bracket still opens section a, and a key before any header belongs
// to no section.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniRead,
    testing::Values(
        ReadCase{"names without case", "[Window]\nTop=5\n", "WINDOW", "top", "5"},
        ReadCase{"case of ASCII letters only", "[Caf\xc3\xa9]\nk=1\n", "CAF\xc3\x89", "k", {}},
        ReadCase{"first key wins", "[a]\nk=1\nK=2\n", "a", "k", "1"},
        ReadCase{"first section wins", "[a]\nx=1\n[A]\nk=2\n", "a", "k", {}},
        ReadCase{"comment line skipped", "[a]\n;k=1\nk=2\n", "a", "k", "2"},
        ReadCase{"indented comment", "[a]\n  ; k=1\n", "a", "k", {}},
        ReadCase{"no inline comments", "[a]\nk=v ; note\n", "a", "k", "v ; note"},
        ReadCase{"names and value trimmed", "  [ a ]  \n\t k  =  v w \t\n", "a", "k", "v w"},
        ReadCase{"only white space is trimmed", "[a]\nk=\f\x01v\x1b\v\n", "a", "k", "\x01v\x1b"},
        ReadCase{"double quotes keep blanks", "[a]\nk=\"  v  \"\n", "a", "k", "  v  "},
        ReadCase{"single quotes keep blanks", "[a]\nk= ' v '\n", "a", "k", " v "},
        ReadCase{"unmatched quotes stay", "[a]\nk=\"v'\n", "a", "k", "\"v'"},
        ReadCase{"lone quote stays", "[a]\nk=\"\n", "a", "k", "\""},
        ReadCase{"CR LF line ends", "[a]\r\nk=v\r\nz=1\r\n", "a", "k", "v"},
        ReadCase{"last line without line end", "[a]\nk=v", "a", "k", "v"},
        ReadCase{"byte-order mark skipped", "\xEF\xBB\xBF[a]\nk=v\n", "a", "k", "v"},
        ReadCase{"value with equals signs", "[a]\nk=x=y\n", "a", "k", "x=y"},
        ReadCase{"empty value", "[a]\nk=\n", "a", "k", ""},
        ReadCase{"line without equals is no key", "[a]\nk\nk=2\n", "a", "k", "2"},
        ReadCase{"empty name is no key", "[a]\n=v\n", "a", "", {}},
        ReadCase{"key before any section", "k=1\n[a]\n", "a", "k", {}},
        ReadCase{"header without bracket", "[a\nk=1\n", "a", "k", "1"},
        ReadCase{"text after the bracket", "[a] old\nk=1\n", "a", "k", "1"},
        ReadCase{"key of the next section", "[a]\n[b]\nk=1\n", "a", "k", {}},
        ReadCase{"missing section", "[a]\nk=1\n", "b", "k", {}},
        ReadCase{"empty text", "", "a", "k", {}}));

struct IntegerCase {
    std::string value;
    std::int32_t expected;
};

// Prints the value quoted, so blanks and quote marks in a failing case stay visible.
void PrintTo(const IntegerCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.value);
}

class IniInteger : public testing::TestWithParam<IntegerCase> {};

// The expected results show an optional sign and the leading decimal digits of the trimmed,
// unquoted value counting, with the rest ignored. "3.9" gives 3 and "0x10" gives 0. No digits, a
// sign with no digit right after it, or a number outside 32 bits gives the default 77, so
// "2147483648" does not wrap around.
TEST_P(IniInteger, LeadingDigitsCountAndNonNumbersGiveTheDefault)
{
    const auto doc = IniDocument::Parse("[a]\nk=" + GetParam().value + "\n");
    EXPECT_EQ(doc.ReadInteger("a", "k", 77), GetParam().expected);
}

// The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in int, so
// -2147483648 would be the negation of a wider type.
INSTANTIATE_TEST_SUITE_P(
    Values, IniInteger,
    testing::Values(IntegerCase{"12", 12}, IntegerCase{"-5", -5}, IntegerCase{"+7", 7},
                    IntegerCase{"0", 0}, IntegerCase{"007", 7}, IntegerCase{"12px", 12},
                    IntegerCase{" 42 ", 42}, IntegerCase{"\"15\"", 15}, IntegerCase{"3.9", 3},
                    IntegerCase{"0x10", 0}, IntegerCase{"abc", 77}, IntegerCase{"", 77},
                    IntegerCase{"-", 77}, IntegerCase{"- 5", 77}, IntegerCase{"--5", 77},
                    IntegerCase{"2147483647", 2147483647},
                    IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"2147483648", 77},
                    IntegerCase{"-2147483649", 77}, IntegerCase{"99999999999999999999999", 77}));

// The default comes back when either the section or the key is absent. The key lookup ignores
// case, so "K" finds k.
TEST(IniReadDefaults, MissingKeysGiveTheDefaults)
{
    const auto doc = IniDocument::Parse("[a]\nk=v\n");
    EXPECT_EQ(doc.ReadInteger("a", "missing", -3), -3);
    EXPECT_EQ(doc.ReadInteger("b", "k", 9), 9);
    EXPECT_EQ(doc.ReadString("a", "missing", "fallback"), "fallback");
    EXPECT_EQ(doc.ReadString("a", "K", "fallback"), "v");
}

// Sections are listed once each, in the spelling of their first header, so [FORM] folds into Form.
// Keys come only from the first section of the name: the duplicate top, the commented Width and
// the later Height are all left out. k0 sits before any header and is no section.
TEST(IniListing, SectionsAndKeysOnceEachInFileOrder)
{
    const auto doc = IniDocument::Parse("k0=1\n[Form]\nTop=1\nLeft=2\ntop=3\n; Width=4\n"
                                        "[Panel]\nx=1\n[FORM]\nHeight=5\n");
    EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"Form", "Panel"}));
    EXPECT_EQ(doc.Keys("form"), (std::vector<std::string>{"Top", "Left"}));
    EXPECT_TRUE(doc.Keys("missing").empty());
    EXPECT_TRUE(doc.SectionExists("PANEL"));
    EXPECT_FALSE(doc.SectionExists("k0"));
}

// One edit: the starting text, the change, and the whole expected Render output. Every untouched
// line must come back byte for byte.
struct WriteCase {
    const char* what;
    std::string before;
    std::function<void(IniDocument&)> change;
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.what;
}

class IniWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyTheLinesItMust)
{
    const auto& c = GetParam();
    auto doc = IniDocument::Parse(c.before);
    c.change(doc);
    EXPECT_EQ(doc.Render(), c.after);
}

// A replaced key is rewritten as name=value, keeping the name's stored spelling and dropping its
// blanks. A new key goes after the section's last key line, ahead of trailing comments and blank
// lines. New lines take the file's CR LF ends and keep its byte-order mark. Writes touch only the
// first section of a name, but DeleteKey and EraseSection reach every section with that name,
// including the comments inside them.
INSTANTIATE_TEST_SUITE_P(
    Edits, IniWrite,
    testing::Values(
        WriteCase{"replace keeps name, comments and order", "; top\n[a]\n; c\n  K = 1\nx=2\n",
                  [](IniDocument& d) { d.WriteString("A", "k", "9"); },
                  "; top\n[a]\n; c\nK=9\nx=2\n"},
        WriteCase{"replace only the first of duplicates", "[a]\nk=1\nk=2\n",
                  [](IniDocument& d) { d.WriteInteger("a", "k", 3); }, "[a]\nk=3\nk=2\n"},
        WriteCase{"new key after the section's last key", "[a]\nx=1\n; note\n\n[b]\ny=2\n",
                  [](IniDocument& d) { d.WriteString("a", "z", "3"); },
                  "[a]\nx=1\nz=3\n; note\n\n[b]\ny=2\n"},
        WriteCase{"new key in a section without keys", "junk\n[a]\nno equals\n",
                  [](IniDocument& d) { d.WriteString("a", "k", "v"); },
                  "junk\n[a]\nk=v\nno equals\n"},
        WriteCase{"new key goes to the first section of the name", "[a]\n[b]\n[A]\n",
                  [](IniDocument& d) { d.WriteString("a", "k", "v"); }, "[a]\nk=v\n[b]\n[A]\n"},
        WriteCase{"new section at the end after a blank line", "[a]\nx=1",
                  [](IniDocument& d) { d.WriteString("b", "y", "2"); }, "[a]\nx=1\n\n[b]\ny=2\n"},
        WriteCase{"new section in an empty text", "",
                  [](IniDocument& d) { d.WriteInteger("b", "y", -5); }, "[b]\ny=-5\n"},
        WriteCase{"CR LF and byte-order mark kept", "\xEF\xBB\xBF[a]\r\nx=1\r\n",
                  [](IniDocument& d) { d.WriteString("a", "y", "2"); },
                  "\xEF\xBB\xBF[a]\r\nx=1\r\ny=2\r\n"},
        WriteCase{"value with blanks at its ends is quoted", "",
                  [](IniDocument& d) { d.WriteString("a", "k", " v "); }, "[a]\nk=\" v \"\n"},
        WriteCase{"delete the key from every section of the name",
                  "[a]\nk=1\nx=2\nK=3\n[b]\nk=0\n[A]\nk=4\n",
                  [](IniDocument& d) { d.DeleteKey("a", "k"); }, "[a]\nx=2\n[b]\nk=0\n[A]\n"},
        WriteCase{"delete a missing key", "[a]\nx=1\n",
                  [](IniDocument& d) { d.DeleteKey("b", "x"); }, "[a]\nx=1\n"},
        WriteCase{"erase every section of the name with its lines",
                  "; c\n[a]\nk=1\n; in a\n[b]\ny=2\n[A]\nz=3\n",
                  [](IniDocument& d) { d.EraseSection("a"); }, "; c\n[b]\ny=2\n"}));

class IniValueRoundTrip : public testing::TestWithParam<std::string> {};

// A second key is written after the first, so a value that broke its line or swallowed the next
// would also fail the check on "after".
TEST_P(IniValueRoundTrip, WrittenValueReadsBackUnchanged)
{
    IniDocument doc;
    doc.WriteString("s", "k", GetParam());
    doc.WriteString("s", "after", "x");
    const auto again = IniDocument::Parse(doc.Render());
    EXPECT_EQ(again.Value("s", "k"), GetParam());
    EXPECT_EQ(again.Value("s", "after"), "x");
}

// The values look like quotes, comments, headers and equals signs, the kinds of text a reader
// would change if the writer stored them bare.
INSTANTIATE_TEST_SUITE_P(Values, IniValueRoundTrip,
                         testing::Values("", "plain", " lead", "trail\t", "\"quoted\"", "'q'", "\"",
                                         "\"a'", "a=b", "; not a comment", "[x]", "caf\xc3\xa9",
                                         "12|34|56|78"));

struct RefusedWrite {
    const char* what;
    std::string section;
    std::string key;
    std::string value;
};

void PrintTo(const RefusedWrite& c, std::ostream* os)
{
    *os << c.what;
}

class IniRefusedWrite : public testing::TestWithParam<RefusedWrite> {};

// Each refused write throws IniError before changing anything, so Render still gives the original
// text.
TEST_P(IniRefusedWrite, LeavesTheDocumentUnchanged)
{
    const auto& c = GetParam();
    auto doc = IniDocument::Parse("[s]\nk=1\n");
    EXPECT_THROW(doc.WriteString(c.section, c.key, c.value), IniError);
    EXPECT_EQ(doc.Render(), "[s]\nk=1\n");
}

// Each name or value here could not be read back as written: brackets, equals signs, leading ';'
// or '[', blanks at the ends, line breaks or NUL.
INSTANTIATE_TEST_SUITE_P(Names, IniRefusedWrite,
                         testing::Values(RefusedWrite{"empty section", "", "k", "v"},
                                         RefusedWrite{"bracket in section", "a]b", "k", "v"},
                                         RefusedWrite{"untrimmed section", " s", "k", "v"},
                                         RefusedWrite{"line break in section", "s\n", "k", "v"},
                                         RefusedWrite{"empty key", "s", "", "v"},
                                         RefusedWrite{"equals in key", "s", "k=x", "v"},
                                         RefusedWrite{"key like a section", "s", "[k", "v"},
                                         RefusedWrite{"key like a comment", "s", ";k", "v"},
                                         RefusedWrite{"untrimmed key", "s", "k ", "v"},
                                         RefusedWrite{"CR in key", "s", "k\r", "v"},
                                         RefusedWrite{"line break in value", "s", "k", "a\nb"},
                                         RefusedWrite{"NUL in value", "s", "k",
                                                      std::string("a\0b", 3)}));

// Text with a NUL counts as binary. Each limit is accepted exactly and refused one past it:
// kMaxIniLines newlines make kMaxIniLines lines, and a trailing "x" adds one more.
TEST(IniParse, RefusesBinaryAndOversizedText)
{
    EXPECT_THROW(IniDocument::Parse(std::string("[a]\nk=\0\n", 8)), IniError);
    EXPECT_THROW(IniDocument::Parse(std::string(kMaxIniFileSize + 1, 'x')), IniError);
    EXPECT_NO_THROW(IniDocument::Parse(std::string(kMaxIniFileSize, 'x')));
    EXPECT_THROW(IniDocument::Parse(std::string(kMaxIniLines, '\n') + "x"), IniError);
    EXPECT_NO_THROW(IniDocument::Parse(std::string(kMaxIniLines, '\n')));
}

// Members are initialised in declaration order, so home_ exists before folder_ is taken from it,
// and file_ is built from folder_.
class IniFileTest : public testing::Test {
protected:
    void Write(const fs::path& file, const std::string& text)
    {
        // Binary mode writes CR LF and other bytes exactly as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // A sorted listing of the folder lets tests check that a save left no extra files behind.
    std::vector<std::string> Entries()
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    vek::test::TempHome home_;
    fs::path folder_ = home_.dataHome();
    fs::path file_ = folder_ / "FORM.ctx";
};

// A file that does not exist loads as an empty document, not as an error.
TEST_F(IniFileTest, MissingFileIsEmptyAndSavingCreatesIt)
{
    auto doc = LoadIniFile(file_);
    EXPECT_TRUE(doc.Sections().empty());
    doc.WriteInteger("frmVekPrintDlg", "WindowState", 0);
    SaveIniFile(file_, doc);
    EXPECT_EQ(Read(file_), "[frmVekPrintDlg]\nWindowState=0\n");
    // The reloaded value is found under names of a different case.
    EXPECT_EQ(LoadIniFile(file_).ReadInteger("FRMVEKPRINTDLG", "windowstate", 9), 0);
}

TEST_F(IniFileTest, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    Write(file_, "; placement\r\n[Korvane Wizard]\r\nTop=10\r\n");
    ::chmod(file_.c_str(), 0640);
    // A second name for the old file: an in-place rewrite would change what it shows.
    fs::create_hard_link(file_, folder_ / "old");

    auto doc = LoadIniFile(file_);
    doc.WriteInteger("Korvane Wizard", "Top", 20);
    SaveIniFile(file_, doc);

    // The edit changed only the number; the comment, CR LF ends and section name came back
    // unchanged.
    EXPECT_EQ(Read(file_), "; placement\r\n[Korvane Wizard]\r\nTop=20\r\n");
    // The second name still shows the old text, so the save put a new file in place rather than
    // writing into the old one.
    EXPECT_EQ(Read(folder_ / "old"), "; placement\r\n[Korvane Wizard]\r\nTop=10\r\n");
    // The new file has the old file's 0640 mode.
    EXPECT_EQ(fs::status(file_).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"FORM.ctx", "old"}));
}

TEST_F(IniFileTest, FailedSaveKeepsTheOldFileAndNamesIt)
{
    // The rename fails because a folder stands where the file should go.
    fs::create_directory(file_);
    Write(file_ / "inside", "x");
    IniDocument doc;
    doc.WriteString("a", "k", "v");
    try {
        SaveIniFile(file_, doc);
        FAIL() << "saved over a folder";
    } catch (const IniError& e) {
        // The error message must contain the target path.
        EXPECT_NE(std::string(e.what()).find(file_.string()), std::string::npos) << e.what();
    }
    // The failed save left no temporary file in the folder.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"FORM.ctx"}));
    EXPECT_EQ(Read(file_ / "inside"), "x");

    // A save into a folder that does not exist throws rather than creating the folder.
    EXPECT_THROW(SaveIniFile(folder_ / "missing" / "FORM.ctx", doc), IniError);

    // Nothing is saved that could not be read back.
    auto full = IniDocument::Parse(std::string(kMaxIniLines, '\n'));
    full.WriteString("a", "k", "v");
    // The blank lines plus the new header and key go past kMaxIniLines, so the save is refused and
    // no file is created.
    EXPECT_THROW(SaveIniFile(folder_ / "full.ctx", full), IniError);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"FORM.ctx"}));
}

TEST_F(IniFileTest, RefusesFilesThatAreNotIniText)
{
    // The ELF header contains NUL bytes, so it is rejected as binary.
    Write(file_, std::string("\x7f"
                             "ELF\0\0\0",
                             7));
    EXPECT_THROW(LoadIniFile(file_), IniError);

    Write(file_, std::string(kMaxIniFileSize + 1, ';'));
    EXPECT_THROW(LoadIniFile(file_), IniError);

    // A folder is not a file and must be refused, not read as empty.
    EXPECT_THROW(LoadIniFile(folder_), IniError);

    // A FIFO would block a plain open until a writer comes.
    const auto fifo = folder_ / "fifo";
    // ASSERT stops the test if the FIFO could not be made, since the next check would otherwise
    // run on a path that does not exist.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(LoadIniFile(fifo), IniError);
}

} // namespace
