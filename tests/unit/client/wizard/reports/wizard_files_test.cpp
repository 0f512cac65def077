// The wizard's files: its options in FORM.ctx, EmailMsg.txt and where it is kept, the system
// selection file and the custom node-list file, as bytes and as read back.
#include "client/wizard/reports/selection_files.h"
#include "client/wizard/reports/text_lines.h"
#include "client/wizard/reports/wizard_options.h"
#include "support/temp_home.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace vek::wizard;
using namespace vek::wizard::reports;
using vek::platform::IniDocument;

// Exercises the wizard's option, notice-text, selection and custom-file helpers on real files
// under a temporary home. Slurp and Spit read and write whole files as raw bytes, Systems builds
// system rows with their checked flags and Checks reads the flags back for comparison. The file
// helpers return an error value that is false on success, which is why most calls sit inside
// EXPECT_FALSE.
std::string Slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Spit(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<WizardSystem> Systems(std::initializer_list<std::pair<const char*, bool>> rows)
{
    std::vector<WizardSystem> out;
    for (const auto& [name, checked] : rows)
        out.push_back({name, checked});
    return out;
}

std::vector<bool> Checks(const std::vector<WizardSystem>& systems)
{
    std::vector<bool> out;
    for (const WizardSystem& s : systems)
        out.push_back(s.checked);
    return out;
}

TEST(WizardOptions, DefaultsWhenTheSectionIsMissingAndEveryKeyRoundTrips)
{
    const IniDocument empty;
    // An empty document yields exactly the default options.
    EXPECT_EQ(ReadWizardOptions(empty, kWizardCtxSection), TWizardOptions{});
    EXPECT_EQ(TWizardOptions{}.subject, "Password Change Notification");

    TWizardOptions changed;
    changed.preValidate = false;
    changed.suppressMismatch = true;
    changed.generatePassword = false;
    changed.emailNotification = true;
    changed.includePassword = true;
    changed.subject = "Neues Passwort für Sie";
    IniDocument ini;
    WriteWizardOptions(ini, kWizardCtxSection, changed);
    const std::string text = ini.Render();
    // The section is written under that header with booleans as 0 or 1, and parsing the render
    // gives back every changed field.
    EXPECT_NE(text.find("[Korvane Wizard]"), std::string::npos);
    EXPECT_NE(text.find("PreValidate=0"), std::string::npos);
    EXPECT_NE(text.find("SuppressMismatch=1"), std::string::npos);
    EXPECT_EQ(ReadWizardOptions(IniDocument::Parse(text), kWizardCtxSection), changed);
}

TEST(WizardOptions, AKeyMissingOrUnreadableKeepsTheCurrentValue)
{
    // The lower-case header still matches the section.
    const IniDocument ini =
        IniDocument::Parse("[korvane wizard]\nSuppressMismatch=yes\nEmailNotification=2\n");
    TWizardOptions current;
    current.suppressMismatch = true;
    current.subject = "Kept";
    const TWizardOptions o = ReadWizardOptions(ini, kWizardCtxSection, current);
    EXPECT_TRUE(o.suppressMismatch); // not a number: the current value stays
    // 2 is a number, and a nonzero one reads as true.
    EXPECT_TRUE(o.emailNotification);
    EXPECT_EQ(o.subject, "Kept");
}

TEST(NoticeTextFile, ReadFromTheUserFolderFirstThenBesideTheProgramAndWrittenToTheUserFolder)
{
    vek::test::TempHome home;
    const auto user = home.root() / "user";
    const auto program = home.root() / "program";
    std::filesystem::create_directories(user);
    std::filesystem::create_directories(program);
    const auto order = NoticeTextReadOrder(user, program);
    EXPECT_EQ(order, (std::vector<std::filesystem::path>{user / "EmailMsg.txt",
                                                         program / "EmailMsg.txt"}));
    EXPECT_EQ(NoticeTextWritePath(user), user / "EmailMsg.txt");

    // ReadNoticeText returns no lines when neither file exists.
    EXPECT_FALSE(ReadNoticeText(order)); // neither: the memo stays as it is
    Spit(program / "EmailMsg.txt", "Shipped text\r\nsecond\r\n");
    // CRLF ends are stripped; once the user file exists it wins over the program folder's.
    EXPECT_EQ(ReadNoticeText(order), (std::vector<std::string>{"Shipped text", "second"}));
    Spit(user / "EmailMsg.txt", "Mine\n");
    EXPECT_EQ(ReadNoticeText(order), (std::vector<std::string>{"Mine"}));
    // A program folder the user cannot write to takes nothing: the user folder holds the text.
    ::chmod(program.c_str(), 0500);
    EXPECT_FALSE(WriteTextFile(NoticeTextWritePath(user), JoinTextLines({"New", "text"})));
    // Lines are joined with CRLF, the last one included.
    EXPECT_EQ(Slurp(user / "EmailMsg.txt"), "New\r\ntext\r\n");
    ::chmod(program.c_str(), 0700);
}

// A saved report may show a new password: whatever the umask or the file there before, what
// the wizard saves is readable by its owner alone.
TEST(TextLines, SavedFilesAreTheirOwnersAlone)
{
    vek::test::TempHome home;
    const auto existing = home.root() / "Report.htm";
    Spit(existing, "old");
    ::chmod(existing.c_str(), 0644);
    // With umask 0 a plain create would keep wide rights; both the new file and the 0644 one must
    // still end at 0600.
    const mode_t oldMask = ::umask(0);
    for (const auto& file : {home.root() / "New.htm", existing}) {
        EXPECT_FALSE(WriteTextFile(file, "<html>New Password: SECRET</html>"));
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << file;
    }
    ::umask(oldMask);
    // The existing file's old bytes are replaced.
    EXPECT_EQ(Slurp(existing), "<html>New Password: SECRET</html>");
}

TEST(TextLines, LineEndsOfEveryKindAndLatin1FilesRead)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A lone CR also ends a line, so a\r\r\nb gives an empty middle line; a last line without an
    // end is kept, and a final line end adds no empty line.
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"caf\xc3\xa9\n", {"caf\xc3\xa9"}},
        {"caf\xe9\n", {"caf\xc3\xa9"}}, // not UTF-8: read as Latin-1
    };
    vek::test::TempHome home;
    for (const Case& c : cases) {
        Spit(home.root() / "t.txt", c.bytes);
        std::vector<std::string> lines;
        EXPECT_FALSE(ReadTextLines(home.root() / "t.txt", lines)) << c.bytes;
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
    std::vector<std::string> lines;
    // A missing file returns an error whose text names the file.
    const TextFileError missing = ReadTextLines(home.root() / "none.txt", lines);
    EXPECT_NE(missing.text.find("none.txt"), std::string::npos);
}

TEST(SelectionFile, CheckedNamesWrittenWithCrLfAndReadBackWhateverTheLineEnds)
{
    auto systems = Systems({{"\\HOME", true}, {"\\SYS1", false}, {"\\SYS2", true}});
    // Only checked rows are written, in list order, each ending in CRLF; with none checked the
    // text is empty.
    EXPECT_EQ(SelectionFileText(systems), "\\HOME\r\n\\SYS2\r\n");
    EXPECT_EQ(SelectionFileText(Systems({{"\\A", false}})), "");

    struct Case {
        const char* file;
        std::vector<bool> checks;
    };
    const Case cases[] = {
        {"\\SYS1\r\n", {false, true, false}},
        {"  \\sys1 \t\n\\home\n", {true, true, false}},           // trimmed, any case
        {"\\NOWHERE\r\n\r\n   \r\n\\SYS2", {false, false, true}}, // unknown and blank skipped
        {"", {false, false, false}},                              // every row unchecked first
    };
    // The cases run on the same rows in turn, so each must first uncheck every row; the empty file
    // shows that reset.
    for (const Case& c : cases) {
        ApplySelectionFile(systems, SplitTextLines(c.file));
        EXPECT_EQ(Checks(systems), c.checks) << c.file;
    }
}

TEST(KvcstmFile, EightCommentLinesThenTheCheckedSystems)
{
    // The rule line is '!' and 76 asterisks, 77 characters, and it opens and closes the comment
    // block.
    const std::string rule = "!" + std::string(76, '*');
    const std::string comments = rule + "\r\n" +
                                 "!* KORVANE CUSTOM FILE (KVCSTM)\r\n"
                                 "!* List of Nodes names to automatically change your password "
                                 "on.\r\n"
                                 "!* Wildcards are not allowed.\r\n"
                                 "!* e.g.\r\n"
                                 "!* MYNODE=\\NODE1\r\n"
                                 "!* MYNODE=\\NODE2\r\n" +
                                 rule + "\r\n";
    EXPECT_EQ(KvcstmText(Systems({{"\\SYS1", false}})), comments);
    // Checked systems follow as MYNODE= lines in list order; the unchecked \SYS3 is skipped.
    EXPECT_EQ(KvcstmText(Systems({{"\\SYS1", true}, {"\\SYS3", false}, {"\\SYS2", true}})),
              comments + "MYNODE=\\SYS1\r\nMYNODE=\\SYS2\r\n");
    // The default name appends .KVCSTM to the given name, even an empty one.
    EXPECT_EQ(KvcstmDefaultName("\\HOME.$DATA.SUPER"), "\\HOME.$DATA.SUPER.KVCSTM");
    EXPECT_EQ(KvcstmDefaultName(""), ".KVCSTM");
    const KvcstmSaveAs request;
    EXPECT_EQ(request.fileType, "Korvane Custom File (101)");
    EXPECT_EQ(request.fileCode, 101);
    EXPECT_EQ(request.options, 0x06); // asks before replacing an existing file
}

} // namespace
