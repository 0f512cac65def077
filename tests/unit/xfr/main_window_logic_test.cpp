// The main window's button rule and its upload road over a recording FTP session: what is sent,
// in which order, what is remembered, and what the window then shows.
#include "fake_ftp_session.h"
#include "platform/registry_values.h"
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

struct View : MainView {
    std::string status;
    std::string note = "(none)";
    int focus = 0;
    int steps = 0;
    std::function<void()> duringStep; // what the user does while a step runs
    void setStatusText(const std::string& t) override { status = t; }
    void setEncryptionNote(const std::string& t) override { note = t; }
    void focusHost() override { ++focus; }
    void runStep(const std::function<void()>& step) override
    {
        ++steps;
        if (duringStep)
            std::exchange(duringStep, nullptr)();
        step();
    }
};

struct Dialog : TransferDialogRunner {
    TransferDialogResult answer{kTransferOk, "", {}};
    int runs = 0;
    std::size_t uploads = 0;
    std::function<void()> afterRun; // what the user does as the dialog closes
    TransferDialogResult run(FtpSession&, const UploadPlan& plan) override
    {
        ++runs;
        uploads = plan.uploadCount();
        if (afterRun)
            afterRun();
        return answer;
    }
};

MainFields Fields()
{
    MainFields f;
    f.folder = "/setup";
    f.host = " 10.1.2.3 ";
    f.port = "21";
    f.volSvol = "$data.sub ";
    f.user = " SUPER.OPER";
    f.password.assign(" pw ");
    return f;
}

struct Road : ::testing::Test {
    test::FakeFtpSession ftp;
    vek::test::TempHome home;
    platform::RegistryStore store = platform::RegistryStore::openUser();
    vek::test::RecordingMessages boxes;
    View view;
    Dialog dialog;
    MainWindowLogic logic{ftp, &store, {}, boxes, view, dialog};
};

TEST(ButtonRule, NeedsEveryFieldAndASelectedFile)
{
    const MainFields full = Fields();
    EXPECT_TRUE(EvaluateButtons(full, 3, 1).okEnabled);
    EXPECT_EQ(EvaluateButtons(full, 3, 1).statusText, std::nullopt);
    for (int blank = 0; blank < 6; ++blank) {
        MainFields f = Fields();
        std::string* texts[] = {&f.folder, &f.host, &f.port, &f.volSvol, &f.user};
        if (blank < 5)
            *texts[blank] = "  ";
        else
            f.password.assign("   ");
        EXPECT_FALSE(EvaluateButtons(f, 3, 3).okEnabled) << blank;
    }
    EXPECT_FALSE(EvaluateButtons(full, 3, 0).okEnabled);
    EXPECT_EQ(EvaluateButtons(full, 3, 0).statusText, "No Nonstop Server Files were selected.)");
    EXPECT_FALSE(EvaluateButtons(full, 0, 0).okEnabled);
    EXPECT_EQ(EvaluateButtons(full, 0, 0).statusText,
              "No Nonstop Server Files were found. (*.101;*.100;*.500;*.700;*.800;*.1729)");
}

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

TEST_F(Road, SuccessfulUploadInOrderAndRemembered)
{
    MainFields f = Fields();
    logic.onOk(f, {"LOADER.101", "SETUP.700"});
    EXPECT_EQ(f.host, "10.1.2.3");
    EXPECT_EQ(f.volSvol, "$DATA.SUB");
    EXPECT_EQ(f.user, "SUPER.OPER");
    EXPECT_EQ(ftp.calls, (std::vector<std::string>{"logout", "login 10.1.2.3:21 SUPER.OPER",
                                                   "GUARDIAN", "CWD $DATA.SUB"}));
    EXPECT_EQ(ftp.lastPassword, " pw ") << "the password is sent as typed";
    EXPECT_EQ(view.steps, 2) << "the logon, then GUARDIAN and CWD, off the window thread";
    EXPECT_EQ(view.status, "Connected to10.1.2.3");
    EXPECT_EQ(dialog.uploads, 2u);
    EXPECT_EQ(boxes.shown(), (Lines{"Information: File(s) transferred successfully"}));
    EXPECT_EQ(boxes.boxes[0].icon, vek::common::MessageIcon::Information);
    EXPECT_EQ(boxes.boxes[0].buttons, vek::common::MessageButtons::Ok);
    EXPECT_EQ(platform::RegReadText(store.root(), XfrKeyPath("Context\\Host"), "Host0"),
              "10.1.2.3");
    EXPECT_EQ(platform::RegReadText(store.root(), XfrKeyPath("Context\\User"), "User0"),
              "SUPER.OPER");
    EXPECT_EQ(platform::RegReadText(store.root(), XfrKeyPath("Context\\VolSvol"), "VolSvol0"),
              "$DATA.SUB");
}

TEST_F(Road, DialogResultsBecomeMessages)
{
    const std::pair<TransferDialogResult, std::string> cases[] = {
        {{kTransferErrors, "NAME1,101, NAME2,700", {}},
         "Error: Error while transferring File(s) \nNAME1,101, NAME2,700"},
        {{kTransferCancelled, "", {}}, "Warning: Cancel File transferring"},
    };
    for (const auto& [answer, expected] : cases) {
        boxes.boxes.clear();
        dialog.answer = answer;
        MainFields f = Fields();
        logic.onOk(f, {"NAME1.101"});
        EXPECT_EQ(boxes.shown(), Lines{expected});
    }
}

TEST_F(Road, HostNamesAreRefusedBeforeAnythingIsSent)
{
    MainFields f = Fields();
    f.host = "myhost.example";
    logic.onOk(f, {"LOADER.101"});
    EXPECT_TRUE(ftp.calls.empty());
    EXPECT_EQ(view.focus, 1);
    EXPECT_EQ(boxes.shown(), (Lines{"Error: Please provide a valid IPv4 or IPv6 address."}));
}

TEST_F(Road, ClashingNamesAreRefusedBeforeAnythingIsSent)
{
    MainFields f = Fields();
    logic.onOk(f, {"SETUP.100", "SETUP.700", "LOADER.101"});
    EXPECT_TRUE(ftp.calls.empty());
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_EQ(boxes.shown(),
              (Lines{"Error: These files would be stored as the same Nonstop Server file:\n"
                     "SETUP.100, SETUP.700\nNothing was transferred."}));
}

TEST_F(Road, FailedLogonStopsAndRemembersNothing)
{
    ftp.loginError = FtpError::Login;
    ftp.loginReply = "530 Login incorrect.";
    MainFields f = Fields();
    logic.onOk(f, {"LOADER.101"});
    EXPECT_EQ(
        boxes.shown(),
        (Lines{"Error: Unable to login\n\nThe server refused the logon: 530 Login incorrect."}));
    EXPECT_FALSE(store.keyExists(XfrKeyPath("Context\\Host")));
    EXPECT_EQ(dialog.runs, 0);
}

TEST_F(Road, NamesThatCannotBeGuardianNamesAreRefusedBeforeConnecting)
{
    MainFields f = Fields();
    logic.onOk(f, {"LOADER.101", "1ABC.800", "my file.500", "TOOLONGNAME.700"});
    EXPECT_TRUE(ftp.calls.empty());
    EXPECT_EQ(boxes.shown(),
              (Lines{"Error: These files cannot have a Nonstop Server file name (a letter, then up "
                     "to 7 letters or digits):\n"
                     "1ABC.800: its name does not begin with a letter\n"
                     "my file.500: its name holds a character other than a letter or a digit\n"
                     "TOOLONGNAME.700: its name is longer than 8 characters\n"
                     "Nothing was transferred."}));
}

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
        l.onOk(f, {"LOADER.101"});
        EXPECT_TRUE(ftp.calls.empty());
        EXPECT_EQ(boxes.shown(), (Lines{"Error: Unable to login\n\n" + c.reason}));
    }
    // The file does not matter when nothing is encrypted.
    noCa.options.tls = FtpTls::Off;
    MainWindowLogic off{ftp, &store, noCa, boxes, view, dialog};
    MainFields f = Fields();
    off.onOk(f, {"LOADER.101"});
    EXPECT_EQ(dialog.runs, 1);
}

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
        l.onOk(f, {"LOADER.101"});
        EXPECT_EQ(view.note, c.note);
    }
}

TEST_F(Road, WhatAFailedOrCutOffUploadLeftIsRemovedOverANewLogon)
{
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
    };
    const std::string cancelled = "Warning: Cancel File transferring";
    const std::string failed = "Error: Error while transferring File(s) \nSETUP,700";
    const Case cases[] = {
        {kTransferCancelled, HostCopy::Partial, FtpError::None, "", cancelled, removed},
        {kTransferErrors, HostCopy::Partial, FtpError::None, "", failed, removed},
        {kTransferErrors, HostCopy::Unknown, FtpError::None, "", failed, removed},
        {kTransferCancelled, HostCopy::Partial, FtpError::Refused, "550 file in use", cancelled,
         "\n\nThe partly transferred file $DATA.SUB.SETUP could not be removed from the Nonstop "
         "Server (550 file in use). Remove it there before the product is installed."},
        // A STOR that got no reply: the server's "no such file" says nothing was left.
        {kTransferErrors, HostCopy::Unknown, FtpError::Refused, "550 SETUP: file not found.",
         failed, ""},
        // But a busy file is there.
        {kTransferCancelled, HostCopy::Unknown, FtpError::Refused, "450 file busy", cancelled,
         "\n\nThe partly transferred file $DATA.SUB.SETUP could not be removed from the Nonstop "
         "Server (450 file busy). Remove it there before the product is installed."},
    };
    for (const auto& c : cases) {
        ftp.calls.clear();
        boxes.boxes.clear();
        ftp.deleteError = c.deleteError;
        ftp.deleteReply = c.deleteReply;
        dialog.answer = {
            c.result, c.result == kTransferErrors ? "SETUP,700" : "", {{setup, c.copy}}};
        MainFields f = Fields();
        logic.onOk(f, {"SETUP.700"});
        EXPECT_EQ(boxes.shown(), (Lines{c.head + c.tail}));
        EXPECT_EQ(Lines(ftp.calls.end() - 5, ftp.calls.end()),
                  (Lines{"logout", "login 10.1.2.3:21 SUPER.OPER", "GUARDIAN", "CWD $DATA.SUB",
                         "DELE SETUP (checked)"}));
    }
}

TEST_F(Road, EveryLeftoverIsNamedAlsoWhenTheNewLogonFails)
{
    const Leftover left[] = {{{"/setup/LOADER.101", "LOADER,101", "LOADER"}, HostCopy::Partial},
                             {{"/setup/SETUP.700", "SETUP,700", "SETUP"}, HostCopy::Unknown}};
    ftp.nextLogins = {FtpError::None, FtpError::Connect};
    ftp.loginReply = "421 Too many users.";
    dialog.answer = {kTransferErrors, "LOADER,101, SETUP,700", {left[0], left[1]}};
    MainFields f = Fields();
    logic.onOk(f, {"LOADER.101", "SETUP.700"});
    EXPECT_EQ(boxes.shown(),
              (Lines{"Error: Error while transferring File(s) \nLOADER,101, SETUP,700\n\n"
                     "The partly transferred file $DATA.SUB.LOADER could not be removed from the "
                     "Nonstop Server (421 Too many users.). Remove it there before the product is "
                     "installed.\n"
                     "The partly transferred file $DATA.SUB.SETUP could not be removed from the "
                     "Nonstop Server (421 Too many users.). Remove it there before the product is "
                     "installed."}));
    EXPECT_EQ(std::count(ftp.calls.begin(), ftp.calls.end(), "DELE SETUP (checked)"), 0);
}

TEST_F(Road, ExitDuringTheRemovalEndsItWithoutAMessage)
{
    dialog.answer = {kTransferCancelled, "", {{{"/setup/SETUP.700", "SETUP,700", "SETUP"}}}};
    dialog.afterRun = [this] { view.duringStep = [this] { logic.onExit(); }; };
    MainFields f = Fields();
    logic.onOk(f, {"SETUP.700"});
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(Lines(ftp.calls.end() - 2, ftp.calls.end()), (Lines{"abort", "logout"}))
        << "no new logon after the exit";
}

TEST_F(Road, ExitDuringTheLogonEndsItWithoutAMessage)
{
    view.duringStep = [this] { logic.onExit(); };
    MainFields f = Fields();
    logic.onOk(f, {"LOADER.101"});
    EXPECT_EQ(ftp.calls, (Lines{"abort", "logout"})) << "no logon after the exit";
    EXPECT_TRUE(boxes.shown().empty());
    logic.onOk(f, {"LOADER.101"});
    EXPECT_EQ(ftp.calls.size(), 2u) << "no OK after the exit";
}

TEST_F(Road, TlsFailuresNameTheSetting)
{
    for (const auto error : {FtpError::TlsFailed, FtpError::TlsRefused}) {
        boxes.boxes.clear();
        ftp.loginError = error;
        MainFields f = Fields();
        logic.onOk(f, {"LOADER.101"});
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text.rfind("Unable to login\n\n", 0), 0u);
        EXPECT_NE(boxes.boxes[0].text.find("FtpTls=try"), std::string::npos);
    }
}

TEST_F(Road, ControlCharactersInLogonTextsNeverReachTheServer)
{
    MainFields f = Fields();
    f.user = "SUPER.OPER\r\nDELE X";
    logic.onOk(f, {"LOADER.101"});
    EXPECT_TRUE(ftp.calls.empty());
    EXPECT_EQ(boxes.shown(), (Lines{"Error: Unable to login\n\nThe logon name or the password "
                                    "holds a control character."}));
}

TEST_F(Road, BadSubvolumeLogsOutAfterRememberingHostAndUser)
{
    for (const char* subvol : {"$NOSUCH.SUB", "$DATA/SUB", "$DATA.SUB X"}) {
        ftp.calls.clear();
        boxes.boxes.clear();
        ftp.cwdOk = std::string(subvol) != "$NOSUCH.SUB" ? true : false;
        MainFields f = Fields();
        f.volSvol = subvol;
        logic.onOk(f, {"LOADER.101"});
        EXPECT_EQ(boxes.shown(),
                  (Lines{"Error: Invalid Nonstop Server Location selected.($VOL.SVOL)"}));
        EXPECT_EQ(ftp.calls.back(), "logout");
        const bool sentCwd = ftp.calls[ftp.calls.size() - 2].rfind("CWD ", 0) == 0;
        EXPECT_EQ(sentCwd, std::string(subvol) == "$NOSUCH.SUB") << subvol;
    }
    EXPECT_TRUE(store.keyExists(XfrKeyPath("Context\\Host")));
    EXPECT_FALSE(store.keyExists(XfrKeyPath("Context\\VolSvol")));
    EXPECT_EQ(dialog.runs, 0);
}

TEST_F(Road, ExitEndsAnIdleSessionWithALogout)
{
    logic.onExit();
    EXPECT_EQ(ftp.calls, (std::vector<std::string>{"logout"})) << "QUIT, not an abort";
    EXPECT_EQ(view.steps, 1);
}

} // namespace
} // namespace vek::xfr
