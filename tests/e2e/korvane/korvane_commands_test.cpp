// Every window korvane's start-up hands a service to, and their commands, reach what they are
// for in the running program: bin/korvane run by its script against the simulator, one run a
// command, judged by what the host received, the windows that opened, the files written and the
// clipboard. A Guardian file copied in the Guardian dialog is read from the host only when a
// paste asks for it, and arrives as a local file named and dated after the host's.
#include "e2e/korvane/korvane_process.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vek::test::EventsOf;
using vek::test::HookEvent;

// 2023-11-14 22:13:20 UTC in Julian microseconds.
constexpr long long kPayrollSeconds = 1700000000;

// The simulator's world for every run: one user whose password is the homepw answered at each
// logon, and that user's group SUPER. It also holds a catalog on \HOME naming KV230A001, and the
// default location \HOME.$DATA.SUPER with PAYROLL, file code 101. kPayrollRecords gives PAYROLL's
// two CRLF lines in record form.
constexpr const char* kFixture = R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
  "host": {
    "users": [
      {"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 255, "admin_level": 2}],
    "directory": {"groups": [{"name": "SUPER", "number": 255}]},
    "catalog": {"systems": {"\\HOME": {"file": "\\HOME.$DATA.VEKCAT.CATALOG",
                                       "default_id": "KV230A001",
                                       "lines": ["INSTALL=KV230A001"]}}},
    "files": {"systems": {"\\HOME": {"default_location": "\\HOME.$DATA.SUPER",
        "volumes": {"$DATA": {"subvolumes": {"SUPER": {"files": [
            {"name": "PAYROLL", "code": 101, "modified": 212566760000000000,
             "contents": "LINE ONE\r\nLINE TWO\r\n"}]}}}}}}}}})";

// The contents as the host sends them in its record form: each line as a two-byte length and
// its bytes.
const std::string kPayrollRecords = std::string("\0\x08LINE ONE\0\x08LINE TWO", 20);

// The Guardian dialog of the custom node-list file's Save As, on the default location with its
// file listed and chosen.
constexpr const char* kPayrollChosen = "menu pmnuSystemKvcstm\n"
                                       "wait window frmVekDlgNskOpen\n"
                                       "wait item lvDetails PAYROLL\n"
                                       "select lvDetails PAYROLL\n";

// A harness whose mail program and desktop opener are recording stand-ins.
struct Korvane {
    Korvane()
    {
        const fs::path bin = korvane.home.root() / "standin-bin";
        fs::create_directories(bin);
        fs::create_directories(records);
        for (const char* name : {"xdg-email", "xdg-mime", "xdg-open"})
            fs::create_symlink(VEK_MAIL_STANDIN, bin / name);
        korvane.home.set("PATH", bin.string() + ":" + std::getenv("PATH"));
        korvane.home.set("VEK_STANDIN_DIR", records.string());
        // The desktop's mail program, as xdg-mime names it.
        std::ofstream(records / "xdg-mime.stdout") << "mail.desktop\n";
        const fs::path share = korvane.home.root() / "share";
        fs::create_directories(share / "applications");
        // The desktop entry declares the mailto handler under the same name that xdg-mime reports.
        // XDG_DATA_DIRS below makes this share folder the one where it is looked up.
        std::ofstream(share / "applications" / "mail.desktop")
            << "[Desktop Entry]\nType=Application\nName=Mail\nExec=mail %u\n"
               "MimeType=x-scheme-handler/mailto;\n";
        korvane.home.set("XDG_DATA_DIRS", share.string());
    }
    // The script with {standin} standing for the stand-ins' records folder.
    std::string Expand(std::string script) const
    {
        // Every mark is replaced: for example, wait file {standin}/xdg-open.argv becomes wait
        // file, then the records path, then /xdg-open.argv. Each search resumes where the last
        // replacement began.
        const std::string mark = "{standin}";
        for (std::size_t at = script.find(mark); at != std::string::npos;
             at = script.find(mark, at))
            script.replace(at, mark.size(), records.string());
        return script;
    }

    // korvane is declared before records, and members are built in declaration order, so records
    // can use korvane.home.root(). The constructor body runs after both are built.
    vek::test::KorvaneHarness korvane{kFixture};
    fs::path records = korvane.home.root() / "standin";
};

// One row of the command table is one program run; its script is appended after the logon.
struct CommandCase {
    const char* name;
    std::string script;               // after the logon; {standin}: the stand-ins' records
    std::vector<int> codes;           // host messages the command sends
    std::vector<std::string> boxes;   // captions of the boxes it shows, in order
    std::vector<HookEvent> clipboard; // what a paste takes afterwards, when not empty
};

// This lets gtest print a row by its name in failure messages instead of as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class KorvaneCommands : public ::testing::TestWithParam<CommandCase> {};

// A row passes when the run ends with status 0 and no failed step, and all its codes reached the
// host. The boxes must also match exactly, and the clipboard too when the row lists one.
TEST_P(KorvaneCommands, ReachesItsEffect)
{
    const CommandCase& c = GetParam();
    Korvane k;
    // homepw answers the logon's password prompt and matches the user in kFixture.
    const auto run = k.korvane.Run(k.Expand("logon SUPER.OPER\n" + c.script), {"homepw"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(EventsOf(run.events, "step-failed"), std::vector<HookEvent>{});
    const std::vector<int> codes = k.korvane.Codes();
    // A code need only appear somewhere among all the host's messages; extra messages and their
    // order are not checked.
    for (const int code : c.codes)
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end())
            << "no message " << code << " reached the host";
    std::vector<std::string> boxes;
    for (const HookEvent& box : EventsOf(run.events, "message"))
        boxes.push_back(box.empty() ? std::string() : box[0]);
    EXPECT_EQ(boxes, c.boxes);
    // The list is built in a fixed order: plain clipboard events first, then every clipboard-text
    // event, then every clipboard-file event, the last two each with its kind put in front. For
    // GuardianFileCopied this gives the offered formats, then clipboard-file with the local name,
    // the seconds and the records.
    if (!c.clipboard.empty()) {
        std::vector<HookEvent> pasted = EventsOf(run.events, "clipboard");
        for (const char* kind : {"clipboard-text", "clipboard-file"})
            for (HookEvent e : EventsOf(run.events, kind)) {
                e.insert(e.begin(), kind);
                pasted.push_back(e);
            }
        EXPECT_EQ(pasted, c.clipboard);
    }
}

// The name function names each row's test. gtest needs these names to be unique and made only of
// letters, digits and underscores, which every row's name keeps.
INSTANTIATE_TEST_SUITE_P(
    Windows, KorvaneCommands,
    ::testing::Values(CommandCase{"PasswordQuality",
                                  "menu mnuOptPwdQuality\n"
                                  "wait window frmVekPwdQuality\n"
                                  "click btnClose\n",
                                  {7010},
                                  {},
                                  {}},
                      CommandCase{"SessionStatus",
                                  "menu mnuOptStatus\n"
                                  "wait window frmVekSessionStatus\n"
                                  "click cmdOk\n",
                                  {},
                                  {},
                                  {}},
                      CommandCase{"Catalog",
                                  "menu mnuOptCatalog\n"
                                  "wait shown frmVekExplorer\n"
                                  "wait item tvMain \\HOME\n"
                                  "select tvMain \\HOME\n"
                                  "wait idle lvDetails\n",
                                  {31},
                                  {},
                                  {}},
                      CommandCase{"About",
                                  "menu mnuHelpAbout\n"
                                  "wait window frmVekAbout\n"
                                  "key imgPicture Escape\n",
                                  {},
                                  {},
                                  {}},
                      CommandCase{"HelpOpensTheHelpFile",
                                  "menu mnuHelpContents\n"
                                  "wait file {standin}/xdg-open.argv\n",
                                  {},
                                  {},
                                  {}},
                      CommandCase{"SelectIdListsAndShowsProperties",
                                  "open cmdUser\n"
                                  "wait window frmVekDlgUserOpen\n"
                                  "wait item lvDetails \\HOME\n"
                                  "select lvDetails \\HOME\n"
                                  "menu actProperties\n"
                                  "wait window frmVekNskSystemPrpty\n"
                                  "key txtSystem Escape\n"
                                  "wait window frmVekDlgUserOpen\n"
                                  "click cmdCancel\n",
                                  {6031},
                                  {},
                                  {}},
                      CommandCase{"NodeListFileSavedOnTheHost",
                                  "menu pmnuSystemKvcstm\n"
                                  "wait window frmVekDlgNskOpen\n"
                                  "wait item lvDetails PAYROLL\n"
                                  "click cmdOk\n",
                                  {10, 6035},
                                  {},
                                  {}},
                      CommandCase{"GuardianFileProperties",
                                  std::string(kPayrollChosen) + "menu actProperties\n"
                                                                "wait window frmVekNskFilePrpty\n"
                                                                "click cmdCancel\n"
                                                                "wait window frmVekDlgNskOpen\n"
                                                                "click cmdCancel\n",
                                  {},
                                  {},
                                  {}},
                      CommandCase{"GuardianFileMailed",
                                  std::string(kPayrollChosen) +
                                      "click actMail\n"
                                      "wait file {standin}/xdg-email.argv\n"
                                      "click cmdCancel\n",
                                  {6034},
                                  {},
                                  {}},
                      CommandCase{"GuardianFileDeleted",
                                  "answer Yes Confirm File Delete\n" + std::string(kPayrollChosen) +
                                      "click actDelete\n"
                                      "click cmdCancel\n",
                                  {6013},
                                  {"Confirm File Delete"},
                                  {}},
                      CommandCase{"GuardianFileRenamed",
                                  std::string(kPayrollChosen) + "click actRename\n"
                                                                "text edtCaption PAYOLD\n"
                                                                "key edtCaption Return\n"
                                                                "wait item lvDetails PAYOLD\n"
                                                                "click cmdCancel\n",
                                  {6015},
                                  {},
                                  {}},
                      CommandCase{"GuardianFileCopied",
                                  std::string(kPayrollChosen) + "click actCopy\n"
                                                                "click cmdCancel\n"
                                                                "clipboard\n",
                                  {6034},
                                  {},
                                  {{"text/uri-list x-special/gnome-copied-files"},
                                   {"clipboard-file", "HOME.$DATA.SUPER.PAYROLL.101",
                                    std::to_string(kPayrollSeconds), kPayrollRecords}}},
                      CommandCase{"SystemSelectionSaved",
                                  "menu pmnuSystemSave\n"
                                  "choose {standin}/systems.txt\n"
                                  "wait file {standin}/systems.txt\n",
                                  {},
                                  {},
                                  {}},
                      CommandCase{"SessionManagerMailsASession",
                                  "menu mnuOptSession\n"
                                  "wait shown frmVekExplorer\n"
                                  "wait item lvDetails Demo\n"
                                  "select lvDetails Demo\n"
                                  "menu mnuFileEmailTo\n"
                                  "wait file {standin}/xdg-email.argv\n",
                                  {},
                                  {},
                                  {}},
                      CommandCase{"SessionManagerAndItsProperties",
                                  "menu mnuOptSession\n"
                                  "wait shown frmVekExplorer\n"
                                  "wait item lvDetails Demo\n"
                                  "select lvDetails Demo\n"
                                  "menu mnuFileProperties\n"
                                  "wait window frmConfigure\n"
                                  "click cmdCancel\n",
                                  {},
                                  {},
                                  {}}),
    [](const ::testing::TestParamInfo<CommandCase>& row) { return row.param.name; });

// Copy itself asks the host for nothing: the contents are read when the paste asks for them.
TEST(KorvaneGuardianCopy, TheContentsAreReadOnlyWhenPasted)
{
    // The script signals through two files: it touches copied once the copy is done, then waits
    // for paste before the clipboard step asks for the contents.
    Korvane k;
    const fs::path copied = k.korvane.home.root() / "copied";
    const fs::path paste = k.korvane.home.root() / "paste";
    // Start runs the program in the background, so the test can check the host between the copy
    // and the paste.
    const auto process = k.korvane.Start("logon SUPER.OPER\n" + std::string(kPayrollChosen) +
                                             "click actCopy\n"
                                             "touch " +
                                             copied.string() +
                                             "\n"
                                             "wait file " +
                                             paste.string() +
                                             "\n"
                                             "clipboard\n"
                                             "click cmdCancel\n",
                                         {"homepw"});
    // 3000 polls of 20 ms give the logon and the copy up to 60 seconds.
    for (int i = 0; i < 3000 && !fs::exists(copied); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(copied));
    // The program is held in its wait for the paste file, so these are all the messages sent up to
    // and including the copy.
    const std::vector<int> atCopy = k.korvane.Codes();
    EXPECT_EQ(std::count(atCopy.begin(), atCopy.end(), 6034), 0);
    // Creating the file ends the script's wait; the clipboard step then asks for the contents.
    std::ofstream(paste).flush();
    ASSERT_EQ(process->Wait(), 0);
    const std::vector<HookEvent> events = process->Events();
    EXPECT_EQ(EventsOf(events, "step-failed"), std::vector<HookEvent>{});
    const std::vector<int> codes = k.korvane.Codes();
    // Exactly one 6034 over the whole run: the contents were read once, at the paste.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 6034), 1);
    // The local file is named after the host path without its leading backslash, with the file
    // code 101 appended. It is dated kPayrollSeconds and holds the contents in record form.
    EXPECT_EQ(EventsOf(events, "clipboard-file"),
              (std::vector<HookEvent>{{"HOME.$DATA.SUPER.PAYROLL.101",
                                       std::to_string(kPayrollSeconds), kPayrollRecords}}));
}

} // namespace
