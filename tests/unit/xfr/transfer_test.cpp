// The upload run and the transfer dialog's decisions, over a recording FTP session.
#include "fake_ftp_session.h"
#include "xfr/transfer_dialog_logic.h"
#include "xfr/transfer_run.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vek::xfr {
namespace {

// Keeps status texts and the first Progress argument in call order.
struct Recorder : TransferObserver {
    std::vector<std::string> status;
    std::vector<int> done;
    void StatusText(const std::string& t) override { status.push_back(t); }
    void Progress(int d, int) override { done.push_back(d); }
};

UploadPlan Plan(const std::vector<std::string>& names)
{
    return BuildUploadPlan("/s", names);
}

// Joins up to three call lists, to build expected session logs.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b,
                                const std::vector<std::string>& c = {})
{
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

// Fills only the outcome fields that TransferDialogLogic reads in these tests.
TransferOutcome Outcome(const std::string& transferErr, int succeeded,
                        std::vector<std::string> notTried = {})
{
    TransferOutcome out;
    out.transferErr = transferErr;
    out.succeeded = succeeded;
    out.notTried = std::move(notTried);
    return out;
}

TEST(TransferRun, TextUploadsFirstEachAfterItsDelete)
{
    test::FakeFtpSession ftp;
    Recorder rec;
    std::atomic<bool> cancel{false};
    const auto out = RunTransfer(ftp, Plan({"SETUP.700", "LOADER.101", "MORE.101"}), rec, cancel);
    EXPECT_EQ(ftp.calls,
              (std::vector<std::string>{"TYPE A", "DELE LOADER", "STOR LOADER,101 < LOADER.101",
                                        "DELE MORE", "STOR MORE,101 < MORE.101", "TYPE I",
                                        "DELE SETUP", "STOR SETUP,700 < SETUP.700"}));
    EXPECT_EQ(rec.status, (std::vector<std::string>{"Uploading LOADER,101 as ASCII.",
                                                    "Uploading MORE,101 as ASCII.",
                                                    "Uploading SETUP,700 as Binary."}));
    EXPECT_EQ(rec.done, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(out.transferErr, "");
    EXPECT_FALSE(out.cancelled);
}

TEST(TransferRun, FailuresAreCollectedAndTheRunGoesOn)
{
    // Failed names are joined with ", " in run order, and succeeded is five minus the failures:
    // two failures leave 3.
    const std::pair<std::set<std::string>, const char*> cases[] = {
        {{"B,101"}, "B,101"},
        {{"NAME1,101", "NAME2,700"}, "NAME1,101, NAME2,700"},
    };
    for (const auto& [fail, expected] : cases) {
        test::FakeFtpSession ftp;
        ftp.failStore = fail;
        Recorder rec;
        std::atomic<bool> cancel{false};
        const auto out = RunTransfer(
            ftp, Plan({"A.101", "B.101", "NAME1.101", "NAME2.700", "C.700"}), rec, cancel);
        EXPECT_EQ(out.transferErr, expected);
        EXPECT_EQ(out.succeeded, 5 - static_cast<int>(fail.size()));
    }
}

TEST(TransferRun, EachFailureKeepsItsReason)
{
    test::FakeFtpSession ftp;
    ftp.failStore = {"B,101"};
    Recorder rec;
    std::atomic<bool> cancel{false};
    const auto out = RunTransfer(ftp, Plan({"A.101", "B.101", "C.700"}), rec, cancel);
    ASSERT_EQ(out.failures.size(), 1u);
    EXPECT_EQ(out.failures[0].guardianName, "B,101");
    // The reason is the server reply that the fake returns for the refused STOR.
    EXPECT_EQ(out.failures[0].reason, "550 B,101: refused");
}

TEST(TransferRun, ALostConnectionIsLoggedOnAgainForTheNextFile)
{
    test::FakeFtpSession ftp;
    ftp.dropStore = {"B,700"};
    Recorder rec;
    std::atomic<bool> cancel{false};
    int relogons = 0;
    const Relogon relogon = [&] {
        ++relogons;
        return ftp.Login({"10.1.2.3", 21, "U", platform::SecretString("pw")});
    };
    const auto out =
        RunTransfer(ftp, Plan({"A.700", "B.700", "C.700", "D.700"}), rec, cancel, relogon);
    EXPECT_EQ(relogons, 1);
    EXPECT_EQ(ftp.calls,
              (std::vector<std::string>{"TYPE I", "DELE A", "STOR A,700 < A.700", "DELE B",
                                        "STOR B,700 < B.700", "login 10.1.2.3:21 U", "DELE C",
                                        "STOR C,700 < C.700", "DELE D", "STOR D,700 < D.700"}));
    EXPECT_EQ(out.transferErr, "B,700");
    ASSERT_EQ(out.failures.size(), 1u);
    EXPECT_EQ(out.failures[0].reason, "the data connection broke (Send failure: Broken pipe)");
    EXPECT_EQ(out.succeeded, 3);
    EXPECT_TRUE(out.notTried.empty());
    // Status 0 and 1 are A's and B's upload lines, so the relogon notice comes third.
    EXPECT_EQ(rec.status[2], "Connection lost; logging on again.");
}

// A file of which nothing can have reached the server is sent again over a new logon: one whose
// STOR never went out as the connection was lost, or one whose data connection's TLS session
// was refused (then the rest of the run goes at TLS 1.2). When that logon fails, a file never
// sent is not tried and one that was is failed.
TEST(TransferRun, AFileNothingOfWhichReachedTheServerIsSentAgainOverANewLogon)
{
    using Calls = std::vector<std::string>;
    struct Case {
        const char* name;
        bool tlsRefused; // else the connection is lost before B's STOR
        bool relogonFails;
        Calls calls; // after A's upload
        std::string transferErr;
        Calls notTried;
        Calls oldCopiesGone;
        std::size_t leftovers;
    };
    const Calls again = {"logout", "login 10.1.2.3:21 U", "DELE B", "STOR B,700 < B.700",
                         "DELE C", "STOR C,700 < C.700"};
    // Take "refused TLS, no new logon": B's DELE and STOR went out and the relogon then failed. B
    // is failed and kept as a leftover, its old copy counts as gone, and C is not tried, so
    // succeeded is 3 − 1 − 1 = 1. With "lost, no new logon", nothing reached the server, so B and
    // C are only not tried and transferErr stays empty.
    const Case cases[] = {
        {"lost", false, false, again, "", {}, {}, 0},
        {"refused TLS",
         true,
         false,
         Concat(Calls{"DELE B", "STOR B,700 < B.700", "cap TLS at 1.2"}, again,
                Calls{"lift the TLS cap"}),
         "",
         {},
         {},
         0},
        {"lost, no new logon",
         false,
         true,
         {"logout", "login 10.1.2.3:21 U"},
         "",
         {"B,700", "C,700"},
         {},
         0},
        {"refused TLS, no new logon",
         true,
         true,
         {"DELE B", "STOR B,700 < B.700", "cap TLS at 1.2", "logout", "login 10.1.2.3:21 U",
          "lift the TLS cap"},
         "B,700",
         {"C,700"},
         {"B"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeFtpSession ftp;
        (c.tlsRefused ? ftp.refuseDataTls : ftp.lostBeforeStore) = {"B,700"};
        if (c.relogonFails)
            ftp.nextLogins = {FtpError::Connect};
        Recorder rec;
        std::atomic<bool> cancel{false};
        const Relogon relogon = [&] { return ftp.Login({"10.1.2.3", 21, "U", {}}); };
        const auto out = RunTransfer(ftp, Plan({"A.700", "B.700", "C.700"}), rec, cancel, relogon);
        EXPECT_EQ(ftp.calls, Concat(Calls{"TYPE I", "DELE A", "STOR A,700 < A.700"}, c.calls));
        EXPECT_EQ(out.transferErr, c.transferErr);
        EXPECT_EQ(out.notTried, c.notTried);
        EXPECT_EQ(out.oldCopiesGone, c.oldCopiesGone);
        EXPECT_EQ(out.leftovers.size(), c.leftovers);
        // Every file counts as succeeded except those not tried and those left as leftovers.
        EXPECT_EQ(out.succeeded, 3 - static_cast<int>(c.notTried.size() + c.leftovers));
    }
}

TEST(TransferRun, WhatCouldNotBeTriedIsNotListedAsFailed)
{
    struct Case {
        bool withRelogon;
        std::string stopReason;
    };
    const Case cases[] = {
        {true, "the connection to the server was lost and the new logon failed (530 Login "
               "incorrect.)"},
        {false, "the connection to the server was lost"},
    };
    for (const auto& c : cases) {
        test::FakeFtpSession ftp;
        ftp.dropStore = {"B,700"};
        ftp.loginError = FtpError::Login;
        ftp.loginReply = "530 Login incorrect.";
        Recorder rec;
        std::atomic<bool> cancel{false};
        const Relogon relogon = [&] { return ftp.Login({"10.1.2.3", 21, "U", {}}); };
        const auto out = RunTransfer(ftp, Plan({"A.101", "B.700", "C.700", "D.800"}), rec, cancel,
                                     c.withRelogon ? relogon : Relogon());
        // Either way C and D are listed as not tried, not failed. The run ends right after the one
        // login attempt, or right after B's STOR when there is no relogon.
        EXPECT_EQ(out.transferErr, "B,700") << "only what was tried";
        EXPECT_EQ(out.notTried, (std::vector<std::string>{"C,700", "D,800"}));
        EXPECT_EQ(out.stopReason, c.stopReason);
        EXPECT_EQ(std::count(ftp.calls.begin(), ftp.calls.end(), "login 10.1.2.3:21 U"),
                  c.withRelogon ? 1 : 0)
            << "one new logon, not one per file";
        EXPECT_EQ(ftp.calls.back(), c.withRelogon ? "login 10.1.2.3:21 U" : "STOR B,700 < B.700");
    }
}

TEST(TransferRun, UploadFailuresSayWhy)
{
    const std::pair<FtpStatus, std::string> cases[] = {
        {{FtpError::Refused, "upload failed", "553 X,700: file name not allowed."},
         "553 X,700: file name not allowed."},
        {{FtpError::Passive, "weird reply", "500 Passive mode not allowed."},
         "the server refused passive mode (500 Passive mode not allowed.)"},
        {{FtpError::DataLost, "Send failure: Connection reset by peer"},
         "the data connection broke (Send failure: Connection reset by peer)"},
        {{FtpError::Timeout, "Operation too slow", "150 Ok"},
         "the server stopped answering (Operation too slow)"},
        {{FtpError::LocalFile, "cannot read /s/X.700: Is a directory"},
         "cannot read /s/X.700: Is a directory"},
        {{FtpError::Connect, "Failed to connect"},
         "the connection to the server was lost (Failed to connect)"},
        {{FtpError::Refused, "", "451 bad\r\nDELE Y"}, "451 bad??DELE Y"},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(UploadFailureText(status), text);
}

TEST(TransferRun, FailedUploadsThatLeftACopyAreKeptForItsRemoval)
{
    test::FakeFtpSession ftp;
    ftp.failStore = {"A,101", "B,700", "C,700"};
    // B fails with no copy left, since it has no storeLeaves entry. A and C leave a Partial and an
    // Unknown copy, so only those two become leftovers, in run order.
    ftp.storeLeaves = {{"A,101", HostCopy::Partial}, {"C,700", HostCopy::Unknown}};
    Recorder rec;
    std::atomic<bool> cancel{false};
    const auto out = RunTransfer(ftp, Plan({"A.101", "B.700", "C.700", "D.700"}), rec, cancel);
    EXPECT_EQ(out.transferErr, "A,101, B,700, C,700") << "still reported as failed";
    EXPECT_EQ(out.succeeded, 1);
    ASSERT_EQ(out.leftovers.size(), 2u) << "B was refused before anything was stored";
    EXPECT_EQ(out.leftovers[0].upload.guardianBase, "A");
    EXPECT_EQ(out.leftovers[0].copy, HostCopy::Partial);
    EXPECT_EQ(out.leftovers[1].upload.guardianBase, "C");
    EXPECT_EQ(out.leftovers[1].copy, HostCopy::Unknown);
    // Removing a leftover is left to the caller, so A's DELE appears once.
    EXPECT_EQ(std::count(ftp.calls.begin(), ftp.calls.end(), "DELE A"), 1)
        << "the run itself sends no second DELE";
}

TEST(TransferRun, RefusedNamesAreNeverSent)
{
    test::FakeFtpSession ftp;
    Recorder rec;
    std::atomic<bool> cancel{false};
    const UploadPlan plan = Plan({"X\nDELE Y.101", "A.101"});
    ASSERT_EQ(plan.refused.size(), 1u);
    // The stored refused name shows the LF as '?', and no session call may carry the embedded
    // text.
    EXPECT_EQ(plan.refused[0].name, "X?DELE Y.101");
    RunTransfer(ftp, plan, rec, cancel);
    for (const auto& c : ftp.calls)
        EXPECT_EQ(c.find("DELE Y"), std::string::npos) << c;
}

TEST(TransferRun, CancelStopsBeforeTheNextUpload)
{
    // Sets the cancel flag during the first upload and logs the call through the base class. It
    // then reports Aborted with a partial copy, as a cut-off upload would.
    struct CancelAfterFirst : test::FakeFtpSession {
        std::atomic<bool>* flag = nullptr;
        FtpStatus StoreFile(const std::filesystem::path& l, std::string_view r,
                            std::string_view old, const UploadProgress& progress) override
        {
            *flag = true;
            FakeFtpSession::StoreFile(l, r, old, progress);
            FtpStatus aborted{FtpError::Aborted, ""};
            aborted.left = HostCopy::Partial;
            return aborted;
        }
    } ftp;
    std::atomic<bool> cancel{false};
    ftp.flag = &cancel;
    Recorder rec;
    const auto out = RunTransfer(ftp, Plan({"A.101", "B.700", "bad name.1"}), rec, cancel);
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(out.transferErr, "") << "an aborted upload is not listed as failed";
    // TYPE A, DELE A and STOR A only: B is never sent, and the bad name was refused in the plan.
    EXPECT_EQ(ftp.calls.size(), 3u);
    ASSERT_EQ(out.leftovers.size(), 1u) << "the cut-off upload is named, for its removal";
    EXPECT_EQ(out.leftovers[0].upload.guardianBase, "A");
    EXPECT_EQ(out.leftovers[0].copy, HostCopy::Partial);
}

TEST(TransferDialogLogic, Results)
{
    {
        // TimerFired starts the run. A clean finish closes at once with kTransferOk, and failed
        // names give kTransferErrors.
        TransferDialogLogic d;
        EXPECT_EQ(d.TimerFired(), TransferDialogLogic::Next::StartRun);
        EXPECT_EQ(d.RunFinished(Outcome("", 3)), TransferDialogLogic::Next::CloseNow);
        EXPECT_EQ(d.Result(), kTransferOk);
    }
    {
        TransferDialogLogic d;
        d.TimerFired();
        d.RunFinished(Outcome("B,101", 2));
        EXPECT_EQ(d.Result(), kTransferErrors);
        EXPECT_EQ(d.TransferErr(), "B,101");
    }
    {
        // Nothing failed that was tried, but not every file was tried.
        TransferDialogLogic d;
        d.TimerFired();
        d.RunFinished(Outcome("", 1, {"C,700"}));
        EXPECT_EQ(d.Result(), kTransferErrors);
        EXPECT_EQ(d.TransferErr(), "");
    }
}

TEST(TransferDialogLogic, CancelOrCloseBeforeTheRunNeverStartsIt)
{
    for (const bool viaClose : {false, true}) {
        TransferDialogLogic d;
        // Cancel and CloseRequested before the timer both close at once and set the flag, so the
        // later timer starts nothing.
        EXPECT_EQ(viaClose ? d.CloseRequested() : d.Cancel(), TransferDialogLogic::Next::CloseNow);
        EXPECT_TRUE(d.CancelFlag());
        EXPECT_EQ(d.TimerFired(), TransferDialogLogic::Next::Nothing);
        EXPECT_EQ(d.Result(), kTransferCancelled);
    }
}

TEST(TransferDialogLogic, CloseDuringTheRunWaitsForItAndCancels)
{
    TransferDialogLogic d;
    d.TimerFired();
    // Closing mid-run must wait for the run to end. Cancel and Close after that return Nothing,
    // and the result is kTransferCancelled whatever the run reports.
    EXPECT_EQ(d.CloseRequested(), TransferDialogLogic::Next::WaitForRun);
    EXPECT_EQ(d.Cancel(), TransferDialogLogic::Next::Nothing) << "a second Cancel does nothing";
    EXPECT_EQ(d.CloseRequested(), TransferDialogLogic::Next::Nothing);
    // Even a run that got through every file before noticing is not reported as success.
    d.RunFinished(Outcome("", 3));
    EXPECT_EQ(d.Result(), kTransferCancelled);
}

} // namespace
} // namespace vek::xfr
