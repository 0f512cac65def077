// Mail through the desktop's composer: the error table and box, the composer's exact arguments,
// its exit statuses, and the private attachment copies that outlive the call.
#include "common/mail/mail_attachments.h"
#include "common/mail/mapi_mail.h"
#include "mail_standins.h"
#include "support/recording_messages.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <sys/stat.h>

namespace vek::common {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Rows from the table: both ends, every odd spelling and case, the codes the mail calls return.
TEST(MapiErrorTable, SampledCodesGiveTheirExactText)
{
    // One expected pairing of a code with its exact text, spelling included.
    struct Row {
        int code;
        const char* text;
    } const rows[] = {
        {0, "Success"},
        {2, "Mapi error"},
        {8, "To many sessions"},
        {12, "Attachement open error"},
        {20, "type not supported"},
        {21, "Ambiguos recipient"},
        {26, "not supported"},
    };
    // The code is streamed as context so a mismatch names the row that failed.
    for (const Row& r : rows)
        EXPECT_EQ(MapiErrorText(r.code), r.text) << r.code;
    // The message puts the number before the text in the form "MAPI Error <code>: <text>".
    EXPECT_EQ(MapiErrorMessage(21), "MAPI Error 21: Ambiguos recipient");
}

TEST(MapiErrorTable, CodesOutsideTheTableAreUnknown)
{
    // Codes just past 26, negative codes and both int extremes all fall back to the same unknown
    // text, so a lookup never reads outside the table.
    for (const int code :
         {27, 28, 1000, -1, -27, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(MapiErrorText(code), "Unknown MAPI error") << code;
    // The unknown fallback is formatted like a known code, with the number kept as given.
    EXPECT_EQ(MapiErrorMessage(27), "MAPI Error 27: Unknown MAPI error");
    EXPECT_EQ(MapiErrorMessage(-1), "MAPI Error -1: Unknown MAPI error");
}

// A row lost or doubled inside the table shows as a known code without a text of its own.
TEST(MapiErrorTable, EveryCodeInsideTheTableHasADistinctText)
{
    std::set<std::string> texts;
    // Every code from 0 to 26 is checked, so the table's range is taken to be exactly 0..26.
    for (int code = 0; code <= 26; ++code) {
        const std::string text = MapiErrorText(code);
        EXPECT_NE(text, "Unknown MAPI error") << code;
        EXPECT_FALSE(text.empty()) << code;
        // A failed insert means two codes share one text, which points to a shifted or doubled
        // row.
        EXPECT_TRUE(texts.insert(text).second) << code << " repeats " << text;
    }
}

TEST(MapiErrorTable, BoxForFailuresOnlyWithPercentSignsKeptAsText)
{
    test::RecordingMessages messages;
    // Codes 0 and 1 show no box at all.
    ShowMapiError(messages, 0);
    ShowMapiError(messages, 1);
    EXPECT_TRUE(messages.boxes.empty());
    // The detail "%s %n" reaches the box unchanged, after a blank line, so the detail is shown as
    // text and not used as a format string.
    ShowMapiError(messages, 12, "%s %n");
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Error");
    EXPECT_EQ(messages.boxes[0].text, "MAPI Error 12: Attachement open error\n\n%s %n");
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::Ok);
}

class MapiMailTest : public test::MailStandInTest {
protected:
    // Only xdg-email is installed, so a call to any other helper would not find it on PATH.
    MapiMailTest() { Install({"xdg-email"}); }
    // Cleanup runs in the derived destructor body, before the base's TempHome is destroyed, so it
    // still removes the copies under this test's runtime folder.
    ~MapiMailTest() override { CleanUpMailAttachmentsAtExit(); }

    fs::path Source(const std::string& data)
    {
        // The fixed name lets the empty-name case expect "vekA1B2C3" as the attached file name;
        // each call overwrites the same file.
        const fs::path file = home.root() / "vekA1B2C3";
        WriteFile(file, data);
        return file;
    }

    test::RecordingMessages messages;
};

TEST_F(MapiMailTest, SubjectAndBodyTravelEncodedInOneLink)
{
    struct Case {
        std::string subject, body, link;
    };
    // Line breaks in the subject collapse to one space ("two lines"), while in the body \n, \r\n
    // and a lone \r each become %0D%0A.
    const Case cases[] = {
        {"", "", "mailto:"},
        {"Hi", "", "mailto:?subject=Hi"},
        {"", "b", "mailto:?body=b"},
        // xdg-email would print its usage for "--help" and lose "-n" and "\c" in its shell echo.
        {"--help", "-n", "mailto:?subject=--help&body=-n"},
        {"a&b=c?d#e%f", "x\\cy \"q\" 'q'",
         "mailto:?subject=a%26b%3Dc%3Fd%23e%25f&body=x%5Ccy%20%22q%22%20%27q%27"},
        {"two\r\nlines", "l1\nl2\r\nl3\rl4",
         "mailto:?subject=two%20lines&body=l1%0D%0Al2%0D%0Al3%0D%0Al4"},
        {"Grüße", "\t- \\SYSA", "mailto:?subject=Gr%C3%BC%C3%9Fe&body=%09-%20%5CSYSA"},
    };
    for (const auto& c : cases) {
        // Without a path or name no attachment is made, and 0 is returned.
        EXPECT_EQ(MapiSendMail(messages, "", "", c.subject, c.body), 0);
        EXPECT_EQ(Argv("xdg-email"), (Strings{"xdg-email", c.link})) << c.subject;
    }
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(MapiMailTest, BlankPathAndNameMeanNoAttachment)
{
    // A path and a name of only blanks count as no attachment: there is no --attach, and the
    // attachment root is never created.
    EXPECT_EQ(MapiSendMail(messages, "  ", " \t", "S", ""), 0);
    EXPECT_EQ(Argv("xdg-email"), (Strings{"xdg-email", "mailto:?subject=S"}));
    EXPECT_FALSE(fs::exists(MailAttachmentRoot()));
}

TEST_F(MapiMailTest, AttachmentIsAPrivateCopyUnderTheWantedNameThatOutlivesTheCall)
{
    const fs::path source = Source("REGEDIT4\n");
    EXPECT_EQ(MapiSendMail(messages, source.string(), " Sales EU.reg ", "VEK Session", "Open it"),
              0);
    // The composer still reads the data after the source is gone, which shows that it received an
    // independent copy.
    fs::remove(source); // the callers delete their temporary file at once

    const auto argv = Argv("xdg-email");
    // Expected arguments: program, "--attach", the copy's path and the link, four in all.
    ASSERT_TRUE(argv && argv->size() == 4);
    EXPECT_EQ((*argv)[1], "--attach");
    const fs::path copy = (*argv)[2];
    EXPECT_EQ((*argv)[3], "mailto:?subject=VEK%20Session&body=Open%20it");
    // The wanted name is trimmed at both ends but keeps its inner space.
    EXPECT_EQ(copy.filename(), "Sales EU.reg");
    // Each call's copy sits in its own subfolder one level below vek-mail in the runtime folder.
    EXPECT_EQ(copy.parent_path().parent_path(), home.runtimeDir() / "vek-mail");
    EXPECT_EQ(Attached("xdg-email"), "REGEDIT4\n");
    EXPECT_EQ(ReadFile(copy), "REGEDIT4\n");

    struct stat st {};
    ASSERT_EQ(::stat(copy.parent_path().c_str(), &st), 0);
    // The folder is owner-only (0700) and the file owner read/write only (0600).
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Cleanup removes the per-call folder, not just the file inside it.
    CleanUpMailAttachmentsAtExit();
    EXPECT_FALSE(fs::exists(copy.parent_path()));
}

TEST_F(MapiMailTest, AttachmentNamesThatCannotBeAFileName)
{
    struct Case {
        std::string name, fileName;
    } const cases[] = {
        {"", "vekA1B2C3"}, // the source's own name
        {"../x/y.txt", ".._x_y.txt"},
        {"..", "attachment"},
        {"a\nb\\c", "a_b_c"},
    };
    // The same source is reused for every case.
    const fs::path source = Source("data");
    for (const auto& c : cases) {
        // Sending only an attachment leaves out subject and body, so the link is a bare "mailto:".
        EXPECT_EQ(MapiSendAttachment(messages, source.string(), c.name), 0);
        const auto argv = Argv("xdg-email");
        ASSERT_TRUE(argv && argv->size() == 4);
        // Each "/" of "../x/y.txt" becomes "_", giving ".._x_y.txt"; only a name that is exactly
        // ".." becomes "attachment".
        EXPECT_EQ(fs::path((*argv)[2]).filename(), c.fileName) << c.name;
        EXPECT_EQ((*argv)[3], "mailto:");
        EXPECT_EQ(Attached("xdg-email"), "data");
    }
}

// Composer exits 0, 2, 3 and 5 map to codes 0, 11, 2 and 12; any other exit, such as 1, 4 or 77,
// gives the generic code 2. Only exit 3 adds its own explanation to the box.
TEST_F(MapiMailTest, ComposerExitStatusesBecomeMailCodes)
{
    struct Case {
        int exit, code;
        std::string box; // empty: none
    } const cases[] = {
        {0, 0, ""},
        {1, 2, "MAPI Error 2: Mapi error"},
        {2, 11, "MAPI Error 11: Attachment not found"},
        {3, 2,
         "MAPI Error 2: Mapi error\n\nThe desktop has no mail program set up to open the message."},
        {4, 2, "MAPI Error 2: Mapi error"},
        {5, 12, "MAPI Error 12: Attachement open error"},
        {77, 2, "MAPI Error 2: Mapi error"},
    };
    const fs::path source = Source("x");
    for (const auto& c : cases) {
        // Boxes pile up across calls on the same recorder, so they are cleared for each case.
        messages.boxes.clear();
        SetExit("xdg-email", c.exit);
        EXPECT_EQ(MapiSendMail(messages, source.string(), "f.txt", "s", "b"), c.code) << c.exit;
        ASSERT_EQ(messages.boxes.size(), c.box.empty() ? 0u : 1u) << c.exit;
        if (!c.box.empty()) {
            EXPECT_EQ(messages.boxes[0].text, c.box);
        }
        // A copy nobody will read is removed at once.
        const fs::path copy = (*Argv("xdg-email"))[2];
        // The copy is kept only when the mail code is 0; after any failure it is already gone.
        EXPECT_EQ(fs::exists(copy), c.code == 0) << c.exit;
    }
}

TEST_F(MapiMailTest, MissingComposerIsAMailErrorWithAClearText)
{
    // PATH holds only the fixture's bin folder, so removing this link leaves no composer to find.
    fs::remove(bin() / "xdg-email");
    EXPECT_EQ(MapiSendMail(messages, Source("x").string(), "f.txt", "s", "b"), 2);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text,
              "MAPI Error 2: Mapi error\n\nThe desktop's mail composer (xdg-email, of the "
              "xdg-utils package) was not found.");
    // The root exists yet is empty, so no copy is left behind when the composer is missing.
    EXPECT_TRUE(fs::is_empty(MailAttachmentRoot()));
}

TEST_F(MapiMailTest, MissingSourceFileStopsBeforeTheComposer)
{
    // A missing file and an empty path with only a name both give 11, while a folder given as the
    // source gives 12.
    EXPECT_EQ(MapiSendMail(messages, (home.root() / "gone").string(), "gone.txt", "s", "b"), 11);
    EXPECT_EQ(MapiSendMail(messages, "", "only-a-name.txt", "s", "b"), 11);
    EXPECT_EQ(MapiSendMail(messages, home.root().string(), "a-folder.txt", "s", "b"), 12);
    ASSERT_EQ(messages.boxes.size(), 3u);
    EXPECT_EQ(messages.boxes[0].text, "MAPI Error 11: Attachment not found");
    EXPECT_EQ(messages.boxes[2].text, "MAPI Error 12: Attachement open error");
    // No check reaches the composer, so it never ran and left no argv record.
    EXPECT_FALSE(Argv("xdg-email"));
}

TEST_F(MapiMailTest, FoldersOfAnEarlierRunAreSweptWhenStale)
{
    const fs::path root = MailAttachmentRoot();
    for (const char* name : {"att-old", "att-new", "other"})
        fs::create_directories(root / name);
    WriteFile(root / "att-old" / "f.reg", "x");
    // 25 hours back is beyond the age at which an attachment folder counts as stale.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(25);
    fs::last_write_time(root / "att-old", old);
    fs::last_write_time(root / "other", old);
    // Only the old "att-" folder goes: the fresh one is too new, and "other" is just as old but
    // lacks the prefix.
    RemoveStaleMailAttachments();
    EXPECT_FALSE(fs::exists(root / "att-old"));
    EXPECT_TRUE(fs::exists(root / "att-new"));
    EXPECT_TRUE(fs::exists(root / "other"));
}

TEST_F(MapiMailTest, AnotherUsersOrALinkedRootIsRefused)
{
    const fs::path elsewhere = home.root() / "elsewhere";
    fs::create_directories(elsewhere);
    // The attachment root is replaced by a link to another folder before any mail is sent.
    fs::create_directory_symlink(elsewhere, MailAttachmentRoot());
    EXPECT_EQ(MapiSendAttachment(messages, Source("x").string(), "f.txt"), 2);
    // The refusal (code 2) happens before anything is written through the link and before the
    // composer runs.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_FALSE(Argv("xdg-email"));
}

TEST_F(MapiMailTest, AvailableWithComposerAndAMailtoHandler)
{
    std::string profile = "keep";
    // No default profile is reported, and the out-parameter keeps its earlier value.
    EXPECT_FALSE(GetDefaultMapiProfile(profile));
    EXPECT_EQ(profile, "keep");

    // The fixture's shared data folder is empty, so no desktop entry yet claims mailto links.
    EXPECT_FALSE(IsMapiAvailable()); // composer, no handler
    WriteFile(home.dataHome() / "applications" / "mua.desktop",
              "[Desktop Entry]\nType=Application\nName=Mua\nMimeType=x-scheme-handler/mailto;\n");
    // A user-level desktop entry that lists x-scheme-handler/mailto is enough; availability also
    // needs xdg-email on PATH.
    EXPECT_TRUE(IsMapiAvailable());
    fs::remove(bin() / "xdg-email");
    EXPECT_FALSE(IsMapiAvailable());
}

} // namespace
} // namespace vek::common
