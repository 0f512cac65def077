// The main window's button rule and its upload road over a recording FTP session: what is sent,
// in which order, what is remembered, and what the window then shows.
#include "common/text/tokens.h"
#include "fake_ftp_session.h"
#include "platform/registry/registry_values.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"
#include "xfr/main_window_logic.h"
#include "xfr/transfer_dialog_logic.h"
#include "xfr/xfr_settings.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vek::xfr {
namespace {

using Lines = std::vector<std::string>;

// Records what the window logic shows instead of drawing it, and runs each step at once on the
// calling thread, so a test sees every status text, note, focus request and step count after OnOk
// or OnExit returns.
struct View : MainView {
    std::string status;
    Lines statuses; // every status text in turn
    // Starts as a text no case expects, so an expected empty note proves the logic set it to empty
    // rather than never touching it.
    std::string note = "(none)";
    // Counts FocusHost calls; a refused host name gives exactly one.
    int focus = 0;
    // Counts RunStep calls: a successful OK gives two, an exit on an idle session gives one.
    int steps = 0;
    std::function<void()> duringStep; // what the user does while a step runs
    void SetStatusText(const std::string& t) override
    {
        status = t;
        statuses.push_back(t);
    }
    void SetEncryptionNote(const std::string& t) override { note = t; }
    void FocusHost() override { ++focus; }
    // The hook runs before the step, and the step still runs after it, so a test of exit sees what
    // the logic's own step does once the exit has happened.
    void RunStep(const std::function<void()>& step) override
    {
        ++steps;
        // std::exchange empties the hook before calling it, so it fires once only; OnExit itself
        // runs a step, and without the reset that nested RunStep would call the hook again without
        // end.
        if (duringStep)
            std::exchange(duringStep, nullptr)();
        step();
    }
};

// A run's result: the failed uploads with their reasons, what they left on the host.
TransferDialogResult Result(int result, std::vector<FailedUpload> failures = {},
                            std::vector<Leftover> leftovers = {})
{
    // Builds a dialog answer; transferErr joins the failed names with ", " in their order, e.g.
    // failures NAME1,101 and NAME2,700 give "NAME1,101, NAME2,700", the list the status bar later
    // shows.
    TransferDialogResult r;
    r.result = result;
    for (const auto& f : failures)
        vek::common::AppendWithSeparator(r.outcome.transferErr, f.guardianName, ", ");
    // The failures are moved only after the loop has read their names; moving them first would
    // leave transferErr empty.
    r.outcome.failures = std::move(failures);
    r.outcome.leftovers = std::move(leftovers);
    return r;
}

// Answers the transfer dialog without uploading: it counts runs, keeps the plan's upload count and
// the relogon it was handed, lets a test change the session's state through afterRun, and returns
// the preset answer.
struct Dialog : TransferDialogRunner {
    // Defaults to success, so a test that sets no answer takes the success road.
    TransferDialogResult answer = Result(kTransferOk);
    int runs = 0;
    std::size_t uploads = 0;
    Relogon relogon;                // what the run was handed
    std::function<void()> afterRun; // what the user does as the dialog closes
    TransferDialogResult Run(FtpSession&, const UploadPlan& plan, const Relogon& again) override
    {
        ++runs;
        uploads = plan.UploadCount();
        // Kept so a test can call the relogon after OnOk has returned, as the run itself could.
        relogon = again;
        if (afterRun)
            afterRun();
        return answer;
    }
};

// Fields as a user might type them, with blanks around host, volume and user; the success test
// shows these come back trimmed while the password is sent with its blanks.
MainFields Fields()
{
    MainFields f;
    f.folder = "/setup";
    f.host = " 10.1.2.3 ";
    f.port = "21";
    f.volSvol = "$data.sub ";
    f.user = " SUPER.OPER";
    f.password.Assign(" pw ");
    return f;
}

// One logic over shared recording parts; tests that need other FtpSettings build their own
// MainWindowLogic over the same parts.
struct Road : ::testing::Test {
    test::FakeFtpSession ftp;
    vek::test::TempHome home;
    platform::RegistryStore store = platform::RegistryStore::OpenUser();
    vek::test::RecordingMessages boxes;
    View view;
    Dialog dialog;
    // Declared last because members are built in declaration order and the logic takes references
    // to all the parts above it; the empty braces are the default FtpSettings, whose FtpTls is
    // try, as the certificate messages show.
    MainWindowLogic logic{ftp, &store, {}, boxes, view, dialog};
};

// EvaluateButtons takes the fields, the count of files listed and the count selected: with 3
// listed and 0 selected it names the missing selection, with 0 listed it names the patterns
// searched.
TEST(ButtonRule, NeedsEveryFieldAndASelectedFile)
{
    const MainFields full = Fields();
    EXPECT_TRUE(EvaluateButtons(full, 3, 1).okEnabled);
    EXPECT_EQ(EvaluateButtons(full, 3, 1).statusText, std::nullopt);
    // Cases 0 to 4 blank one text field each and case 5 the password; text of blanks only counts
    // as empty.
    for (int blank = 0; blank < 6; ++blank) {
        MainFields f = Fields();
        std::string* texts[] = {&f.folder, &f.host, &f.port, &f.volSvol, &f.user};
        if (blank < 5)
            *texts[blank] = "  ";
        else
            f.password.Assign("   ");
        // The case index is streamed so a failure names the field.
        EXPECT_FALSE(EvaluateButtons(f, 3, 3).okEnabled) << blank;
    }
    EXPECT_FALSE(EvaluateButtons(full, 3, 0).okEnabled);
    EXPECT_EQ(EvaluateButtons(full, 3, 0).statusText, "No Nonstop Server Files were selected.)");
    EXPECT_FALSE(EvaluateButtons(full, 0, 0).okEnabled);
    EXPECT_EQ(EvaluateButtons(full, 0, 0).statusText,
              "No Nonstop Server Files were found. (*.101;*.100;*.500;*.700;*.800;*.1729)");
}

// The last argument is the status now shown: a no-files text is cleared to "" once files are
// listed and selected, while any other text gives nullopt and is left alone.
TEST(ButtonRule, ANoFilesTextGoesOnceFilesAreListedAndSelected)
{
    const MainFields full = Fields();
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"No Nonstop Server Files were found. (*.101;*.100;*.500;*.700;*.800;*.1729)", ""},
        {"No Nonstop Server Files were selected.)", ""},
        {"Connected to10.1.2.3", std::nullopt},
        {"Transfer Aborted by user.", std::nullopt},
    };
    for (const auto& [current, expected] : cases)
        EXPECT_EQ(EvaluateButtons(full, 3, 3, current).statusText, expected) << current;
}

// Two selected files, one Guardian logon and subvolume change, and the trimmed host, user and
// subvolume written to the registry.
TEST_F(Road, SuccessfulUploadInOrderAndRemembered)
{
    MainFields f = Fields();
    logic.OnOk(f, {"LOADER.101", "SETUP.700"});
    EXPECT_EQ(f.host, "10.1.2.3");
    EXPECT_EQ(f.volSvol, "$DATA.SUB");
    EXPECT_EQ(f.user, "SUPER.OPER");
    // A logout is sent first even though no session was open, then the logon with the trimmed
    // values.
    EXPECT_EQ(ftp.calls, (std::vector<std::string>{"logout", "login 10.1.2.3:21 SUPER.OPER",
                                                   "GUARDIAN", "CWD $DATA.SUB"}));
    EXPECT_EQ(ftp.lastPassword, " pw ") << "the password is sent as typed";
    EXPECT_EQ(view.steps, 2) << "the logon, then GUARDIAN and CWD, off the window thread";
    EXPECT_NE(std::find(view.statuses.begin(), view.statuses.end(), "Connected to10.1.2.3"),
              view.statuses.end());
    EXPECT_EQ(view.status, "File(s) transferred successfully");
    EXPECT_EQ(dialog.uploads, 2u);
    EXPECT_EQ(boxes.shown(), (Lines{"Information: File(s) transferred successfully"}));
    EXPECT_EQ(boxes.boxes[0].icon, vek::common::MessageIcon::Information);
    EXPECT_EQ(boxes.boxes[0].buttons, vek::common::MessageButtons::Ok);
    // Each remembered text lands under its own Context key as value 0 of its list.
    EXPECT_EQ(platform::RegReadText(store.Root(), XfrKeyPath("Context\\Host"), "Host0"),
              "10.1.2.3");
    EXPECT_EQ(platform::RegReadText(store.Root(), XfrKeyPath("Context\\User"), "User0"),
              "SUPER.OPER");
    EXPECT_EQ(platform::RegReadText(store.Root(), XfrKeyPath("Context\\VolSvol"), "VolSvol0"),
              "$DATA.SUB");
}

// Each dialog result maps to one message box and the final status text; one logic serves every
// case, with the boxes cleared between them.
TEST_F(Road, DialogResultsBecomeMessagesAndTheLastStatusText)
{
    // Shows the layout when some files failed and others were not tried: each failure on its line
    // as name and reason, then a blank line, "Not tried, as" the stop reason, and the untried
    // names joined by ", "; the status adds "; not tried: " and the list.
    TransferDialogResult notTried = Result(kTransferErrors, {{"NAME1,101", "553 not allowed"}});
    notTried.outcome.notTried = {"NAME2,700", "NAME3,800"};
    notTried.outcome.stopReason = "the connection to the server was lost and the new logon "
                                  "failed (530 Login incorrect.)";
    TransferDialogResult onlyNotTried = Result(kTransferErrors);
    onlyNotTried.outcome.notTried = {"NAME2,700"};
    onlyNotTried.outcome.stopReason = "the connection to the server was lost";
    struct Case {
        TransferDialogResult answer;
        std::string message;
        std::string status;
    };
    const Case cases[] = {
        {Result(kTransferOk), "Information: File(s) transferred successfully",
         "File(s) transferred successfully"},
        {Result(kTransferErrors, {{"NAME1,101", "550 NAME1,101: security violation."},
                                  {"NAME2,700", "the data connection broke (Broken pipe)"}}),
         "Error: Error while transferring File(s) \nNAME1,101: 550 NAME1,101: security "
         "violation.\nNAME2,700: the data connection broke (Broken pipe)",
         "Error while transferring File(s) NAME1,101, NAME2,700"},
        {notTried,
         "Error: Error while transferring File(s) \nNAME1,101: 553 not allowed\n\nNot tried, as "
         "the connection to the server was lost and the new logon failed (530 Login "
         "incorrect.):\nNAME2,700, NAME3,800",
         "Error while transferring File(s) NAME1,101; not tried: NAME2,700, NAME3,800"},
        {onlyNotTried,
         "Error: Error while transferring File(s) \nNot tried, as the connection to the server "
         "was lost:\nNAME2,700",
         "Error while transferring File(s) not tried: NAME2,700"},
        {Result(kTransferCancelled), "Warning: Cancel File transferring",
         "Transfer Aborted by user."},
    };
    for (const auto& c : cases) {
        boxes.boxes.clear();
        dialog.answer = c.answer;
        MainFields f = Fields();
        logic.OnOk(f, {"NAME1.101"});
        EXPECT_EQ(boxes.shown(), Lines{c.message});
        EXPECT_EQ(view.status, c.status) << "the status bar ends on the run's result";
    }
}

// The logon's status texts come first, and the relogon the dialog was handed repeats the logon,
// GUARDIAN and CWD with the same values.
TEST_F(Road, TheLogonSaysWhatItDoesAndTheRunCanLogOnAgain)
{
    MainFields f = Fields();
    logic.OnOk(f, {"LOADER.101"});
    EXPECT_EQ(Lines(view.statuses.begin(), view.statuses.begin() + 2),
              (Lines{"Logging on to 10.1.2.3 port 21...", "Connected to10.1.2.3"}));
    // Asserted first because calling an empty std::function throws.
    ASSERT_TRUE(dialog.relogon);
    ftp.calls.clear();
    EXPECT_TRUE(dialog.relogon().Ok());
    EXPECT_EQ(ftp.calls, (Lines{"login 10.1.2.3:21 SUPER.OPER", "GUARDIAN", "CWD $DATA.SUB"}))
        << "the new logon goes back into Guardian mode and the subvolume";
    // With CWD refused, the relogon's result carries the server's CWD reply.
    ftp.cwdOk = false;
    EXPECT_EQ(dialog.relogon().reply, "550 no such subvolume");
}

// A host name that is not an address is refused before even the first logout, and focus goes back
// to the host field.
TEST_F(Road, HostNamesAreRefusedBeforeAnythingIsSent)
{
    MainFields f = Fields();
    f.host = "myhost.example";
    logic.OnOk(f, {"LOADER.101"});
    EXPECT_TRUE(ftp.calls.empty());
    EXPECT_EQ(view.focus, 1);
    EXPECT_EQ(boxes.shown(), (Lines{"Error: Please provide a valid IPv4 or IPv6 address."}));
}

TEST_F(Road, ClashingNamesAreRefusedBeforeAnythingIsSent)
{
    MainFields f = Fields();
    logic.OnOk(f, {"SETUP.100", "SETUP.700", "LOADER.101"});
    EXPECT_TRUE(ftp.calls.empty());
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_EQ(boxes.shown(),
              (Lines{"Error: These files would be stored as the same Nonstop Server file:\n"
                     "SETUP.100, SETUP.700\nNothing was transferred."}));
}

// The fields are remembered only after a logon succeeds, so a refused logon writes no Host key and
// the dialog never runs.
TEST_F(Road, FailedLogonStopsAndRemembersNothing)
{
    ftp.loginError = FtpError::Login;
    ftp.loginReply = "530 Login incorrect.";
    MainFields f = Fields();
    logic.OnOk(f, {"LOADER.101"});
    EXPECT_EQ(
        boxes.shown(),
        (Lines{"Error: Unable to login\n\nThe server refused the logon: 530 Login incorrect."}));
    EXPECT_FALSE(store.KeyExists(XfrKeyPath("Context\\Host")));
    EXPECT_EQ(dialog.runs, 0);
}

// Each bad name is listed with its own reason, in selection order; the valid LOADER.101 is not
// listed and nothing is sent.
TEST_F(Road, NamesThatCannotBeGuardianNamesAreRefusedBeforeConnecting)
{
    MainFields f = Fields();
    logic.OnOk(f, {"LOADER.101", "1ABC.800", "my file.500", "TOOLONGNAME.700"});
    EXPECT_TRUE(ftp.calls.empty());
    EXPECT_EQ(boxes.shown(),
              (Lines{"Error: These files cannot have a Nonstop Server file name (a letter from A "
                     "to Z, then up to 7 letters or digits):\n"
                     "1ABC.800: its name does not begin with a letter from A to Z\n"
                     "my file.500: its name holds a character other than A to Z and 0 to 9\n"
                     "TOOLONGNAME.700: its name is longer than 8 characters\n"
                     "Nothing was transferred."}));
}

// Both a settings error text and an unreadable FtpTlsCaFile stop the OK before any call, under the
// "Unable to login" heading.
TEST_F(Road, UnusableSettingsAreAnErrorBeforeAnythingIsSent)
{
    const auto missing = home.root() / "no-such-ca.pem";
    struct Case {
        FtpSettings settings;
        std::string reason;
    };
    FtpSettings unknown;
    unknown.error = "The setting FtpTls is wrong.";
    FtpSettings noCa;
    noCa.options.caFile = missing.string();
    const Case cases[] = {
        {unknown, "The setting FtpTls is wrong."},
        {noCa, "The certificate file " + missing.string() +
                   " named by FtpTlsCaFile in Software\\Orvalent Inc.\\VEKXFR\\Default cannot "
                   "be read: No such file or directory. Nothing was sent to the server."},
    };
    for (const auto& c : cases) {
        boxes.boxes.clear();
        MainWindowLogic l{ftp, &store, c.settings, boxes, view, dialog};
        MainFields f = Fields();
        l.OnOk(f, {"LOADER.101"});
        EXPECT_TRUE(ftp.calls.empty());
        EXPECT_EQ(boxes.shown(), (Lines{"Error: Unable to login\n\n" + c.reason}));
    }
    // The file does not matter when nothing is encrypted.
    noCa.options.tls = FtpTls::Off;
    MainWindowLogic off{ftp, &store, noCa, boxes, view, dialog};
    MainFields f = Fields();
    off.OnOk(f, {"LOADER.101"});
    EXPECT_EQ(dialog.runs, 1);
}

// The note is set on every OK: only a try logon that ended unencrypted gets a text, so the empty
// expectations show the earlier note is overwritten.
TEST_F(Road, TheStatusBarSaysWhenTryWentOnWithoutEncryption)
{
    struct Case {
        FtpTls tls;
        bool encrypted;
        std::string note;
    };
    const Case cases[] = {
        {FtpTls::Try, false, "Logon not encrypted: the server offers no TLS"},
        {FtpTls::Try, true, ""},
        {FtpTls::Off, false, ""},
    };
    for (const auto& c : cases) {
        FtpSettings settings;
        settings.options.tls = c.tls;
        ftp.tls = c.encrypted;
        MainWindowLogic l{ftp, &store, settings, boxes, view, dialog};
        MainFields f = Fields();
        l.OnOk(f, {"LOADER.101"});
        EXPECT_EQ(view.note, c.note);
    }
}

TEST_F(Road, WhatAFailedOrCutOffUploadLeftIsRemovedOverANewLogon)
{
    // The local file, the name the results use for it, and its Guardian file name, which the DELE
    // and the messages use.
    const PlannedUpload setup{"/setup/SETUP.700", "SETUP,700", "SETUP"};
    const std::string removed =
        "\n\nThe partly transferred file $DATA.SUB.SETUP was removed from the Nonstop Server.";
    struct Case {
        int result;
        HostCopy copy;
        FtpError deleteError;
        std::string deleteReply;
        std::string head; // of the message
        std::string tail;
        bool oldGone = false; // the upload's DELE took the old copy
    };
    const std::string cancelled = "Warning: Cancel File transferring";
    const std::string noOldNoNew =
        "\n\nThe old copy of $DATA.SUB.SETUP was deleted from the Nonstop Server, and the new one "
        "did not arrive: the server has no such file now.";
    const std::string inUse =
        "\n\nThe partly transferred file $DATA.SUB.SETUP could not be removed from the Nonstop "
        "Server (550 file in use). Remove it there before the product is installed.";
    const std::string failed =
        "Error: Error while transferring File(s) \nSETUP,700: the data connection broke";
    // Removal reports depend on the DELE reply: success says removed; a 550 "file not found" after
    // a STOR without a reply says nothing was left; any other refusal, 450 included, tells the
    // user to remove it by hand.
    const Case cases[] = {
        {kTransferCancelled, HostCopy::Partial, FtpError::None, "", cancelled, removed},
        {kTransferErrors, HostCopy::Partial, FtpError::None, "", failed, removed},
        {kTransferErrors, HostCopy::Unknown, FtpError::None, "", failed, removed},
        {kTransferCancelled, HostCopy::Partial, FtpError::Refused, "550 file in use", cancelled,
         inUse},
        // A STOR that got no reply: the server's "no such file" says nothing was left.
        {kTransferErrors, HostCopy::Unknown, FtpError::Refused, "550 SETUP: file not found.",
         failed, ""},
        // But a busy file is there.
        {kTransferCancelled, HostCopy::Unknown, FtpError::Refused, "450 file busy", cancelled,
         "\n\nThe partly transferred file $DATA.SUB.SETUP could not be removed from the Nonstop "
         "Server (450 file busy). Remove it there before the product is installed."},
        // Of an old copy that went, the result says whether the host has a file by that name now.
        {kTransferErrors, HostCopy::Partial, FtpError::None, "", failed, removed + noOldNoNew,
         true},
        {kTransferErrors, HostCopy::Unknown, FtpError::Refused, "550 SETUP: file not found.",
         failed, noOldNoNew, true},
        {kTransferCancelled, HostCopy::Partial, FtpError::Refused, "550 file in use", cancelled,
         inUse + "\n\nThe old copy of $DATA.SUB.SETUP was deleted from the Nonstop Server, and "
                 "the new one did not arrive whole.",
         true},
    };
    for (const auto& c : cases) {
        ftp.calls.clear();
        boxes.boxes.clear();
        ftp.deleteError = c.deleteError;
        ftp.deleteReply = c.deleteReply;
        // The session is marked as no longer standing, so the removal must log on again, as the
        // last six calls show.
        dialog.afterRun = [this] { ftp.standing = false; }; // the failure broke it too
        dialog.answer = Result(c.result, {}, {{setup, c.copy}});
        // Error results are rebuilt with a failure so the message starts with the failure list.
        if (c.result == kTransferErrors)
            dialog.answer =
                Result(c.result, {{"SETUP,700", "the data connection broke"}}, {{setup, c.copy}});
        // A DELE during the upload already removed the old copy, which adds a sentence on whether
        // a file by that name is on the host now.
        if (c.oldGone)
            dialog.answer.outcome.oldCopiesGone = {"SETUP"};
        MainFields f = Fields();
        logic.OnOk(f, {"SETUP.700"});
        EXPECT_EQ(boxes.shown(), (Lines{c.head + c.tail}));
        // Only the tail is compared; the earlier calls are the first logon's.
        EXPECT_EQ(Lines(ftp.calls.end() - 6, ftp.calls.end()),
                  (Lines{"logout", "login 10.1.2.3:21 SUPER.OPER", "GUARDIAN", "CWD $DATA.SUB",
                         "await ended sessions", "DELE SETUP (checked)"}))
            << "removed once the cut-off session has ended";
    }
}

// The removal after the run says what it is doing: the new logon, the wait for the server to end
// the cut-off session when there is one to wait for, the DELEs; the run's result ends it.
TEST_F(Road, TheRemovalSaysWhatItIsDoing)
{
    // Checks the status texts the removal shows: with 11500 ms of ending time the wait is shown as
    // 12 s, with 0 ms no wait text appears, and two leftovers take the plural "files".
    const Leftover setup{{"/setup/SETUP.700", "SETUP,700", "SETUP"}, HostCopy::Partial};
    const Leftover loader{{"/setup/LOADER.101", "LOADER,101", "LOADER"}, HostCopy::Partial};
    struct Case {
        std::vector<Leftover> left;
        std::chrono::milliseconds ending;
        Lines said; // between the run's texts and its result
    };
    const Case cases[] = {
        {{setup},
         std::chrono::milliseconds(11500),
         {"Logging on to 10.1.2.3 port 21...",
          "Waiting up to 12 s for the server to free the file...",
          "Removing the partial file from the Nonstop Server..."}},
        {{setup, loader},
         std::chrono::milliseconds(0),
         {"Logging on to 10.1.2.3 port 21...",
          "Removing the partial files from the Nonstop Server..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left.size());
        ftp.ending = c.ending;
        dialog.afterRun = [this] {
            ftp.standing = false;
            // Clearing the statuses here leaves only the removal's texts and the final result.
            view.statuses.clear();
        };
        dialog.answer = Result(kTransferCancelled, {}, c.left);
        MainFields f = Fields();
        logic.OnOk(f, {"SETUP.700", "LOADER.101"});
        Lines expected = c.said;
        expected.push_back("Transfer Aborted by user.");
        EXPECT_EQ(view.statuses, expected);
    }
}

// While the run's session stands, the DELE goes over it: after the first logon the calls go
// straight to the wait and the DELE, with no second logon.
TEST_F(Road, WhatAFailedUploadLeftIsRemovedOverTheSessionStillStanding)
{
    const PlannedUpload setup{"/setup/SETUP.700", "SETUP,700", "SETUP"};
    ftp.standing = true;
    dialog.answer = Result(kTransferErrors, {{"SETUP,700", "426 Connection closed"}},
                           {{setup, HostCopy::Partial}});
    MainFields f = Fields();
    logic.OnOk(f, {"SETUP.700"});
    EXPECT_EQ(ftp.calls, (Lines{"logout", "login 10.1.2.3:21 SUPER.OPER", "GUARDIAN",
                                "CWD $DATA.SUB", "await ended sessions", "DELE SETUP (checked)"}))
        << "no new logon while the run's session stands; it stays logged on";
    EXPECT_EQ(boxes.shown(), (Lines{"Error: Error while transferring File(s) \nSETUP,700: 426 "
                                    "Connection closed\n\nThe partly transferred file "
                                    "$DATA.SUB.SETUP was removed from the Nonstop Server."}));
}

// The first logon succeeds and the second fails with 421, so no DELE is sent, and every leftover
// is still named with that reply.
TEST_F(Road, EveryLeftoverIsNamedAlsoWhenTheNewLogonFails)
{
    const Leftover left[] = {{{"/setup/LOADER.101", "LOADER,101", "LOADER"}, HostCopy::Partial},
                             {{"/setup/SETUP.700", "SETUP,700", "SETUP"}, HostCopy::Unknown}};
    ftp.nextLogins = {FtpError::None, FtpError::Connect};
    ftp.loginReply = "421 Too many users.";
    dialog.afterRun = [this] { ftp.standing = false; };
    dialog.answer =
        Result(kTransferErrors, {{"LOADER,101", "x"}, {"SETUP,700", "y"}}, {left[0], left[1]});
    MainFields f = Fields();
    logic.OnOk(f, {"LOADER.101", "SETUP.700"});
    EXPECT_EQ(boxes.shown(),
              (Lines{"Error: Error while transferring File(s) \nLOADER,101: x\nSETUP,700: y\n\n"
                     "The partly transferred file $DATA.SUB.LOADER could not be removed from the "
                     "Nonstop Server (421 Too many users.). Remove it there before the product is "
                     "installed.\n"
                     "The partly transferred file $DATA.SUB.SETUP could not be removed from the "
                     "Nonstop Server (421 Too many users.). Remove it there before the product is "
                     "installed."}));
    EXPECT_EQ(std::count(ftp.calls.begin(), ftp.calls.end(), "DELE SETUP (checked)"), 0);
}

// The exit is armed as the dialog closes, so it happens at the first step after the run, the
// removal's logon: the calls end with abort and logout, and no result message is shown.
TEST_F(Road, ExitDuringTheRemovalEndsItWithoutAMessage)
{
    dialog.answer = Result(kTransferCancelled, {}, {{{"/setup/SETUP.700", "SETUP,700", "SETUP"}}});
    dialog.afterRun = [this] { view.duringStep = [this] { logic.OnExit(); }; };
    MainFields f = Fields();
    logic.OnOk(f, {"SETUP.700"});
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(Lines(ftp.calls.end() - 2, ftp.calls.end()), (Lines{"abort", "logout"}))
        << "no new logon after the exit";
}

// An exit at the logon step leaves only abort and logout, and a later OK sends nothing.
TEST_F(Road, ExitDuringTheLogonEndsItWithoutAMessage)
{
    view.duringStep = [this] { logic.OnExit(); };
    MainFields f = Fields();
    logic.OnOk(f, {"LOADER.101"});
    EXPECT_EQ(ftp.calls, (Lines{"abort", "logout"})) << "no logon after the exit";
    EXPECT_TRUE(boxes.shown().empty());
    logic.OnOk(f, {"LOADER.101"});
    EXPECT_EQ(ftp.calls.size(), 2u) << "no OK after the exit";
}

// Both TLS failures name the FtpTls setting and its value; rfind with position 0 checks that the
// text starts with the heading.
TEST_F(Road, TlsFailuresNameTheSetting)
{
    const std::pair<FtpError, FtpTls> cases[] = {{FtpError::TlsFailed, FtpTls::Try},
                                                 {FtpError::TlsRefused, FtpTls::Require}};
    for (const auto& [error, tls] : cases) {
        boxes.boxes.clear();
        ftp.loginError = error;
        FtpSettings settings;
        settings.options.tls = tls;
        MainWindowLogic l{ftp, &store, settings, boxes, view, dialog};
        MainFields f = Fields();
        l.OnOk(f, {"LOADER.101"});
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text.rfind("Unable to login\n\n", 0), 0u);
        EXPECT_NE(boxes.boxes[0].text.find(std::string("FtpTls=") + FtpTlsText(tls)),
                  std::string::npos);
    }
}

// Under `try` a server without encryption gets the logon in the clear only after a Yes, whose
// default is No; the run's own new logons keep that answer.
TEST_F(Road, APlainLogonOnlyAfterTheUserSaysYes)
{
    // The first logon is refused for lack of TLS; the queued answer replies to the question, and
    // No ends the OK without an error box.
    for (const auto answer : {common::MessageAnswer::No, common::MessageAnswer::Yes}) {
        const bool yes = answer == common::MessageAnswer::Yes;
        SCOPED_TRACE(yes ? "Yes" : "No");
        ftp.calls.clear();
        boxes.boxes.clear();
        dialog.runs = 0;
        ftp.nextLogins = {FtpError::TlsRefused};
        boxes.answers = {answer};
        MainFields f = Fields();
        logic.OnOk(f, {"LOADER.101"});
        ASSERT_FALSE(boxes.boxes.empty());
        EXPECT_EQ(boxes.boxes[0].icon, common::MessageIcon::Question);
        EXPECT_EQ(boxes.boxes[0].buttons, common::MessageButtons::YesNoDefaultNo);
        EXPECT_EQ(boxes.boxes[0].text.rfind("The server does not offer an encrypted logon", 0), 0u);
        EXPECT_NE(boxes.boxes[0].text.find("Send the logon unencrypted?"), std::string::npos);
        // The logout and the refused encrypted logon, the only calls a No leaves.
        const Lines first = {"logout", "login 10.1.2.3:21 SUPER.OPER"};
        if (!yes) {
            EXPECT_EQ(ftp.calls, first) << "nothing more is sent";
            EXPECT_EQ(dialog.runs, 0);
            EXPECT_EQ(boxes.boxes.size(), 1u) << "No is no error";
            EXPECT_EQ(view.status, "Not logged on: the server offers no encryption");
            continue;
        }
        ASSERT_GE(ftp.calls.size(), 3u);
        // After Yes the third call is the plain logon, and the relogon repeats it without asking
        // again, so the boxes are the question and the result.
        EXPECT_EQ(ftp.calls[2], "login 10.1.2.3:21 SUPER.OPER (plain)");
        EXPECT_EQ(dialog.runs, 1);
        ftp.calls.clear();
        ASSERT_TRUE(dialog.relogon);
        dialog.relogon();
        ASSERT_FALSE(ftp.calls.empty());
        EXPECT_EQ(ftp.calls[0], "login 10.1.2.3:21 SUPER.OPER (plain)") << "no second question";
        EXPECT_EQ(boxes.boxes.size(), 2u) << "the question, then the result";
    }
}

// Each reason a certificate did not verify, with the advice that fits it.
TEST_F(Road, CertificateFailuresSayWhyAndWhatToDo)
{
    struct Case {
        CertificateProblem problem;
        const char* detail;
        std::string advice;
    };
    const Case cases[] = {
        {CertificateProblem::Expired, "SSL certificate problem: certificate has expired",
         "The server's administrator must renew the certificate."},
        {CertificateProblem::NotYetValid, "SSL certificate problem: certificate is not yet valid",
         "The certificate is not valid yet; check the date and time of this workstation and of "
         "the server."},
        {CertificateProblem::HostMismatch,
         "SSL: no alternative certificate subject name matches target host name '10.1.2.3'",
         "The certificate does not name the address 10.1.2.3; connect to an address it names, "
         "or have the server's administrator issue one that names 10.1.2.3."},
        {CertificateProblem::UnknownIssuer,
         "SSL certificate problem: unable to get local issuer certificate",
         "No authority this workstation trusts has signed it; name the certificate of the "
         "authority that signed it (a PEM file) in FtpTlsCaFile in Software\\Orvalent "
         "Inc.\\VEKXFR\\Default."},
    };
    // Records each logon through the base class, then returns the refusal with its certificate
    // problem, so each case's message can be checked.
    struct Refusing : test::FakeFtpSession {
        FtpStatus refusal;
        FtpStatus Login(FtpLogin l) override
        {
            FakeFtpSession::Login(std::move(l));
            return refusal;
        }
    } refusing;
    // Built once and reused, since each case changes only the refusal.
    MainWindowLogic l{refusing, &store, {}, boxes, view, dialog};
    for (const auto& c : cases) {
        boxes.boxes.clear();
        refusing.refusal = {FtpError::TlsFailed, c.detail};
        refusing.refusal.certificate = c.problem;
        MainFields f = Fields();
        l.OnOk(f, {"LOADER.101"});
        EXPECT_EQ(boxes.shown(),
                  (Lines{std::string("Error: Unable to login\n\nThe encrypted connection to the "
                                     "server failed: its certificate could not be verified "
                                     "(setting FtpTls=try in Software\\Orvalent "
                                     "Inc.\\VEKXFR\\Default): ") +
                         c.detail + ". " + c.advice}));
    }
    EXPECT_EQ(dialog.runs, 0);
}

// A CR LF in the user name stops the OK before any call, so the text after it never reaches the
// server.
TEST_F(Road, ControlCharactersInLogonTextsNeverReachTheServer)
{
    MainFields f = Fields();
    f.user = "SUPER.OPER\r\nDELE X";
    logic.OnOk(f, {"LOADER.101"});
    EXPECT_TRUE(ftp.calls.empty());
    EXPECT_EQ(boxes.shown(), (Lines{"Error: Unable to login\n\nThe logon name or the password "
                                    "holds a control character."}));
}

// Host and user are remembered before the CWD, so a refused subvolume leaves the Host key but no
// VolSvol key, and the session is ended with a logout.
TEST_F(Road, ARefusedSubvolumeSaysWhyAndLogsOutAfterRememberingHostAndUser)
{
    ftp.cwdOk = false;
    ftp.cwdReply = "550 $NOSUCH.SUB: no such subvolume.";
    MainFields f = Fields();
    f.volSvol = "$NOSUCH.SUB";
    logic.OnOk(f, {"LOADER.101"});
    EXPECT_EQ(boxes.shown(), (Lines{"Error: Invalid Nonstop Server Location selected.($VOL.SVOL)"
                                    "\n\n550 $NOSUCH.SUB: no such subvolume."}));
    EXPECT_EQ(Lines(ftp.calls.end() - 2, ftp.calls.end()), (Lines{"CWD $NOSUCH.SUB", "logout"}))
        << "the session ends with QUIT";
    EXPECT_TRUE(store.KeyExists(XfrKeyPath("Context\\Host")));
    EXPECT_FALSE(store.KeyExists(XfrKeyPath("Context\\VolSvol")));
    EXPECT_EQ(dialog.runs, 0);
}

TEST_F(Road, ALocationThatIsNoSubvolumeIsRefusedBeforeConnecting)
{
    // Each location with the reason it is refused; the plain $DATA.SUB case has no reason and must
    // reach the server.
    const std::pair<const char*, std::string> cases[] = {
        {"$DATA/SUB", "the volume name $DATA/SUB holds a character other than A to Z and 0 to 9"},
        {"$DATA.SUB X", "it holds a blank"},
        {"$DATA.TOOLONGSV", "the subvolume name TOOLONGSV is longer than 8 characters"},
        {"$DATAVOLUME.SUB",
         "the volume name $DATAVOLUME is longer than 8 characters counting its $"},
        {"$DATA.9SUB", "the subvolume name 9SUB does not begin with a letter from A to Z"},
        {"$DATA.SUB", ""},
        {"$DATA", "the volume $DATA has no subvolume after it"},
        {"SUB.$DATA", "the subvolume name SUB is not its last part"},
        {"\\SYS.$DATA.SUB.X", "it has more parts than \\SYSTEM.$VOLUME.SUBVOL"},
    };
    for (const auto& [location, reason] : cases) {
        SCOPED_TRACE(location);
        ftp.calls.clear();
        boxes.boxes.clear();
        MainFields f = Fields();
        f.volSvol = location;
        logic.OnOk(f, {"LOADER.101"});
        if (reason.empty()) {
            EXPECT_FALSE(ftp.calls.empty());
            continue;
        }
        EXPECT_TRUE(ftp.calls.empty()) << "nothing is sent";
        // The field is read after OnOk, so the message shows the location as the logic left it.
        EXPECT_EQ(boxes.shown(), (Lines{"Error: Invalid Nonstop Server Location selected."
                                        "($VOL.SVOL)\n\n" +
                                        f.volSvol + ": " + reason + "."}));
    }
}

// With no transfer running, exit sends only a logout, in one step.
TEST_F(Road, ExitEndsAnIdleSessionWithALogout)
{
    logic.OnExit();
    EXPECT_EQ(ftp.calls, (std::vector<std::string>{"logout"})) << "QUIT, not an abort";
    EXPECT_EQ(view.steps, 1);
}

} // namespace
} // namespace vek::xfr
