// End to end over loopback: the window logic and the libcurl FTP session against the FTP peer.
// Asserts the exact command transcript, what the host ends up holding, and what the window shows.
#include "ftp_peer.h"
#include "platform/files/unique_fd.h"
#include "platform/registry/registry_values.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"
#include "support/vsftpd_server.h"
#include "xfr/main_window_logic.h"
#include "xfr/transfer_dialog_logic.h"
#include "xfr/transport/curl_ftp_session.h"
#include "xfr/xfr_settings.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace vek::xfr {
namespace {

using Lines = std::vector<std::string>;

struct View : MainView {
    std::string status;
    std::string note;
    void SetStatusText(const std::string& t) override { status = t; }
    void SetEncryptionNote(const std::string& t) override { note = t; }
    void FocusHost() override {}
    void RunStep(const std::function<void()>& step) override { step(); }
};

// The transfer dialog without a window: the same decisions, the run on this thread.
struct InlineDialog : TransferDialogRunner, TransferObserver {
    View* view = nullptr;
    TransferDialogResult Run(FtpSession& ftp, const UploadPlan& plan,
                             const Relogon& relogon) override
    {
        TransferDialogLogic logic;
        logic.TimerFired();
        logic.RunFinished(RunTransfer(ftp, plan, *this, logic.CancelFlag(), relogon));
        return {logic.Result(), logic.Outcome()};
    }
    void StatusText(const std::string& t) override { view->status = t; }
    void Progress(int, int) override {}
};

const char kLoaderText[] = "line one\nline two\r\nline three\n";

class Upload : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = home_.root() / "setup";
        std::filesystem::create_directories(folder_);
        write("LOADER.101", kLoaderText);
        std::string binary;
        for (int i = 0; i < 256; ++i)
            binary += static_cast<char>(i);
        write("SETUP.700", binary);
        write("DATA.1729", binary + "\n\r\n");
        dialog_.view = &view_;
        // These peers offer no TLS: the user agrees to the plain logon.
        boxes_.otherwise = common::MessageAnswer::Yes;
    }

    Lines shown() const { return test::ShownButQuestions(boxes_); }

    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    void startPeer(std::vector<std::string> args = {})
    {
        args.insert(args.end(), {"--subvol", "$DATA.SUB"});
        peer_ = std::make_unique<test::FtpPeer>(home_.root(), args);
    }

    // A dozen files (or `count`) of a few bytes, PART10.700 on, each holding its base name.
    Lines writeSmallFiles(int count = 12)
    {
        Lines names;
        for (int i = 0; i < count; ++i) {
            const std::string base = "PART" + std::to_string(10 + i);
            write(base + ".700", base);
            names.push_back(base + ".700");
        }
        return names;
    }

    // The peer with `args`, plain, or behind TLS with a certificate of its own that `options`
    // then requires and trusts.
    void startPeer(bool tls, std::vector<std::string> args, FtpOptions& options)
    {
        if (tls) {
            const std::string authority = (home_.root() / "peer-ca.pem").string();
            args.insert(args.end(), {"--tls-cert", authority});
            options.tls = FtpTls::Require;
            options.caFile = authority;
        }
        startPeer(std::move(args));
    }

    MainFields fields(const std::string& host = "127.0.0.1") const
    {
        MainFields f;
        f.folder = folder_.string();
        f.host = host;
        f.port = std::to_string(peer_->port());
        f.volSvol = "$data.sub";
        f.user = "SUPER.OPER";
        f.password.Assign("secret");
        return f;
    }

    // One OK in the window, then the exit.
    void ok(MainFields f, const Lines& selected, FtpOptions options = {})
    {
        ok(f, selected, options, 1);
    }
    void ok(MainFields& f, const Lines& selected, const FtpOptions& options, int times,
            TransferDialogRunner* dialog = nullptr, const std::string& settingError = {})
    {
        CurlFtpSession ftp(options);
        MainWindowLogic logic(ftp, &store_, {options, settingError}, boxes_, view_,
                              dialog ? *dialog : dialog_);
        for (int i = 0; i < times; ++i)
            logic.OnOk(f, selected);
        logic.OnExit();
    }

    vek::test::TempHome home_;
    std::filesystem::path folder_;
    std::unique_ptr<test::FtpPeer> peer_;
    platform::RegistryStore store_ = platform::RegistryStore::OpenUser();
    vek::test::RecordingMessages boxes_;
    View view_;
    InlineDialog dialog_;
};

// Encryption is tried first; this peer refuses both forms of AUTH, so the session goes on plain.
const Lines kLogon = {"AUTH TLS", "AUTH SSL", "USER SUPER.OPER", "PASS ****",
                      "PWD",      "GUARDIAN", "CWD $DATA.SUB"};

Lines Concat(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Upload, TextThenBinaryWithExactCommandsAndBytes)
{
    startPeer({"--existing", "$DATA.SUB:LOADER"});
    ok(fields(), {"SETUP.700", "LOADER.101", "DATA.1729"});

    EXPECT_EQ(shown(), Lines{"Information: File(s) transferred successfully"});
    EXPECT_EQ(peer_->commands(), Concat(kLogon, {"EPSV", "TYPE A", "DELE LOADER", "STOR LOADER,101",
                                                 "EPSV", "TYPE I", "DELE SETUP", "STOR SETUP,700",
                                                 "EPSV", "DELE DATA", "STOR DATA,1729", "QUIT"}));
    EXPECT_EQ(peer_->events(),
              (Lines{"stored $DATA.SUB LOADER 101 A 32", "stored $DATA.SUB SETUP 700 I 256",
                     "stored $DATA.SUB DATA 1729 I 259"}));
    EXPECT_EQ(peer_->stored("$DATA.SUB", "LOADER"), "line one\r\nline two\r\nline three\r\n");
    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    EXPECT_EQ(peer_->stored("$DATA.SUB", "SETUP"), binary);
    EXPECT_EQ(peer_->stored("$DATA.SUB", "DATA"), binary + "\n\r\n");
    EXPECT_EQ(view_.status, "File(s) transferred successfully")
        << "the run's result, not its last step";
    EXPECT_EQ(platform::RegReadText(store_.Root(), XfrKeyPath("Context\\VolSvol"), "VolSvol0"),
              "$DATA.SUB");
}

// A folder of small files, plain and encrypted: every wait of the session ends with the server's
// reply or its data, none at its own limit, and every file arrives over the one logon. The peer
// answers each EPSV at once, as a fast server does, after which libcurl starts the data
// connection only at its next call; and over TLS it reads the data connection's handshake only
// after STOR, as vsftpd does, so the replies to the commands before it must end the waits.
TEST_F(Upload, SmallFilesGoUpWithoutAnIdleWait)
{
    const Lines names = writeSmallFiles();
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "TLS" : "plain");
        boxes_.boxes.clear();
        FtpOptions options;
        startPeer(tls, {"--like-vsftpd"}, options);
        CurlFtpSession ftp(options);
        {
            MainWindowLogic logic(ftp, &store_, {options, {}}, boxes_, view_, dialog_);
            MainFields f = fields();
            logic.OnOk(f, names);
            logic.OnExit();
        }
        EXPECT_EQ(shown(), Lines{"Information: File(s) transferred successfully"});
        EXPECT_EQ(ftp.IdleWaits(), 0u) << "waits that nothing ended before their limit";
        const Lines sent = peer_->commands();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "USER SUPER.OPER"), 1);
        EXPECT_EQ(peer_->stored("$DATA.SUB", "PART21"), "PART21");
    }
}

// The same folder to Debian's vsftpd, plain and encrypted, where it is installed. vsftpd reads a
// data connection's TLS handshake only after STOR, so the replies that lead there have to end
// the waits that libcurl spends on that handshake.
TEST_F(Upload, SmallFilesToVsftpdGoUpWithoutAnIdleWait)
{
    if (vek::test::VsftpdServer::Program().empty())
        GTEST_SKIP() << "vsftpd is not installed";
    const Lines names = writeSmallFiles();
    // The peer's test authority has signed a certificate for 127.0.0.1, which vsftpd serves.
    FtpOptions signing;
    startPeer(true, {}, signing);
    const std::filesystem::path root = home_.root() / "vsftpd";
    std::filesystem::create_directories(root / "$DATA.SUB");
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "TLS" : "plain");
        const vek::test::VsftpdServer server(home_.root(), root,
                                             tls ? signing.caFile + ".server.pem" : "",
                                             tls ? signing.caFile + ".server.pem.key" : "");
        ASSERT_TRUE(server.running());
        FtpOptions options;
        options.tls = tls ? FtpTls::Require : FtpTls::Off;
        options.caFile = tls ? signing.caFile : "";
        CurlFtpSession ftp(options);
        ASSERT_TRUE(ftp.Login({"127.0.0.1", server.port(), "anonymous",
                               platform::SecretString("secret"), true})
                        .Ok());
        ftp.Command("GUARDIAN"); // refused by vsftpd, and no harm
        ASSERT_TRUE(ftp.ChangeWorkingDir("$DATA.SUB").Ok());
        const std::atomic<bool> cancel{false};
        const TransferOutcome outcome =
            RunTransfer(ftp, BuildUploadPlan(folder_, names), dialog_, cancel);
        ftp.Logout();
        EXPECT_EQ(outcome.succeeded, static_cast<int>(names.size()));
        EXPECT_EQ(ftp.IdleWaits(), 0u) << "waits that nothing ended before their limit";
        std::ifstream stored(root / "$DATA.SUB" / "PART21,700");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), "PART21");
        std::filesystem::remove_all(root / "$DATA.SUB");
        std::filesystem::create_directories(root / "$DATA.SUB");
    }
}

// Twenty files over TLS to vsftpd with its defaults, where it is installed, three times: it lets
// a data connection in only when that resumes the control connection's TLS session, which over
// TLS 1.3 some do not, so a file it refused goes again at TLS 1.2.
TEST_F(Upload, SmallFilesOverTlsToVsftpdWithItsDefaultsAllArrive)
{
    if (vek::test::VsftpdServer::Program().empty())
        GTEST_SKIP() << "vsftpd is not installed";
    const Lines names = writeSmallFiles(20);
    FtpOptions options;
    startPeer(true, {}, options); // for its test authority and a certificate for 127.0.0.1
    const std::filesystem::path root = home_.root() / "vsftpd";
    const vek::test::VsftpdServer server(home_.root(), root, options.caFile + ".server.pem",
                                         options.caFile + ".server.pem.key", true);
    ASSERT_TRUE(server.running());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        boxes_.boxes.clear();
        std::filesystem::remove_all(root / "$DATA.SUB");
        std::filesystem::create_directories(root / "$DATA.SUB");
        MainFields f = fields();
        f.port = std::to_string(server.port());
        f.user = "anonymous";
        ok(f, names, options, 1);
        EXPECT_EQ(shown(), Lines{"Information: File(s) transferred successfully"});
        for (int i = 10; i < 30; ++i) {
            const std::string base = "PART" + std::to_string(i);
            std::ifstream stored(root / "$DATA.SUB" / (base + ",700"));
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), base);
        }
    }
}

// A file of which nothing reached the server goes again over a new logon: the next file after
// the server closed the session between two files (its STOR never went out), and a file whose
// data connection's TLS session the server refused, as vsftpd does, which then closes the session.
TEST_F(Upload, AFileNothingOfWhichReachedTheServerGoesAgainOverANewLogon)
{
    struct Case {
        bool tls;
        Lines args;
        std::string event; // the peer's, of what it did
    };
    const Case cases[] = {
        {false, {"--close-after", "LOADER,101"}, "closed"},
        {true, {"--refuse-data-tls", "SETUP,700"}, "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        boxes_.boxes.clear();
        FtpOptions options;
        startPeer(c.tls, c.args, options);
        ok(fields(), {"LOADER.101", "SETUP.700", "DATA.1729"}, options);
        EXPECT_EQ(shown(), Lines{"Information: File(s) transferred successfully"});
        EXPECT_TRUE(peer_->waitForEvent(c.event, std::chrono::milliseconds(0)));
        EXPECT_EQ(peer_->stored("$DATA.SUB", "LOADER").size(), 32u);
        EXPECT_EQ(peer_->stored("$DATA.SUB", "SETUP").size(), 256u);
        EXPECT_EQ(peer_->stored("$DATA.SUB", "DATA").size(), 259u);
        const Lines sent = peer_->commands();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "USER SUPER.OPER"), 2);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "STOR SETUP,700"), c.tls ? 2 : 1);
    }
}

TEST_F(Upload, SecondOkStartsWithANewLogon)
{
    startPeer();
    MainFields f = fields();
    ok(f, {"LOADER.101"}, {}, 2);
    const Lines once = Concat(kLogon, {"EPSV", "TYPE A", "DELE LOADER", "STOR LOADER,101"});
    EXPECT_EQ(peer_->commands(), Concat(Concat(Concat(once, {"QUIT"}), once), {"QUIT"}));
    EXPECT_EQ(shown().size(), 2u);
}

TEST_F(Upload, RefusedLogon)
{
    startPeer({"--refuse-login"});
    ok(fields(), {"LOADER.101"});
    EXPECT_EQ(shown(), Lines{"Error: Unable to login\n\nThe server refused the logon: 530 "
                             "Authentication failed."});
    const Lines sent = peer_->commands();
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 4),
              (Lines{"AUTH TLS", "AUTH SSL", "USER SUPER.OPER", "PASS ****"}));
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "GUARDIAN"), sent.end());
    EXPECT_FALSE(store_.KeyExists(XfrKeyPath("Context\\Host")));
}

TEST_F(Upload, NoListenerIsARefusedLogon)
{
    startPeer();
    MainFields f = fields();
    peer_.reset(); // the port is free now
    const std::string port = f.port;
    ok(std::move(f), {"LOADER.101"});
    EXPECT_EQ(shown(), Lines{"Error: Unable to login\n\nNo connection to 127.0.0.1 port " + port +
                             ": Connection refused. Check the host address and the FTP port, and "
                             "that an FTP server runs there."});
}

TEST_F(Upload, ASilentServerIsALogonThatTimesOut)
{
    startPeer({"--silent"});
    FtpOptions quick;
    quick.responseTimeout = std::chrono::milliseconds(1000);
    ok(fields(), {"LOADER.101"}, quick);
    EXPECT_EQ(shown(), Lines{"Error: Unable to login\n\nThe server at 127.0.0.1 port " +
                             std::to_string(peer_->port()) + " did not answer within 1 second."});
    EXPECT_TRUE(peer_->commands().empty());
}

TEST_F(Upload, UnusableEncryptionSettingsSendNothing)
{
    const auto cert = home_.root() / "peer-cert.pem";
    startPeer({"--tls-cert", cert.string()});
    const std::string unknown = "The setting FtpTls in Software\\Orvalent Inc.\\VEKXFR\\Default "
                                "is \"Required\", which is none of off, try and require. Nothing "
                                "was sent to the server.";
    MainFields f = fields();
    ok(f, {"LOADER.101"}, {}, 1, nullptr, unknown);
    FtpOptions missingCa;
    missingCa.caFile = (home_.root() / "missing.pem").string();
    ok(fields(), {"LOADER.101"}, missingCa);
    EXPECT_EQ(shown(),
              (Lines{"Error: Unable to login\n\n" + unknown,
                     "Error: Unable to login\n\nThe certificate file " + missingCa.caFile +
                         " named by FtpTlsCaFile in Software\\Orvalent Inc.\\VEKXFR\\Default "
                         "cannot be read: No such file or directory. Nothing was sent to the "
                         "server."}));
    EXPECT_TRUE(peer_->commands().empty());
}

// The transfer dialog whose user presses Cancel once the peer records an event (by default: it
// holds part of a file).
struct CancellingDialog : TransferDialogRunner, TransferObserver {
    test::FtpPeer* peer = nullptr;
    std::string cancelOn = "holding";
    TransferDialogResult Run(FtpSession& ftp, const UploadPlan& plan,
                             const Relogon& relogon) override
    {
        TransferDialogLogic logic;
        logic.TimerFired();
        TransferOutcome outcome;
        std::thread worker(
            [&] { outcome = RunTransfer(ftp, plan, *this, logic.CancelFlag(), relogon); });
        const bool held = peer->waitForEvent(cancelOn);
        logic.Cancel();
        ftp.Abort();
        worker.join();
        EXPECT_TRUE(held) << cancelOn;
        logic.RunFinished(outcome);
        return {logic.Result(), logic.Outcome()};
    }
    void StatusText(const std::string&) override {}
    void Progress(int, int) override {}
};

TEST_F(Upload, ACancelledUploadLeavesNoFileOnTheHost)
{
    write("BIG.700", std::string(1 << 20, 'x'));
    startPeer({"--hold-data", "BIG,700"});
    CancellingDialog cancelling;
    cancelling.peer = peer_.get();
    MainFields f = fields();
    ok(f, {"LOADER.101", "BIG.700", "SETUP.700"}, {}, 1, &cancelling);

    EXPECT_EQ(shown(), Lines{"Warning: Cancel File transferring\n\nThe partly transferred "
                             "file $DATA.SUB.BIG was removed from the Nonstop Server."});
    EXPECT_FALSE(std::filesystem::exists(peer_->root() / "$DATA.SUB" / "BIG"));
    EXPECT_TRUE(std::filesystem::exists(peer_->root() / "$DATA.SUB" / "LOADER"));
    const Lines events = peer_->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "stored $DATA.SUB LOADER 101 A 32");
    EXPECT_EQ(events[1].rfind("holding BIG,700 ", 0), 0u);
    EXPECT_EQ(events[2].rfind("incomplete $DATA.SUB BIG 700 I ", 0), 0u);
    const Lines sent = peer_->commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "STOR SETUP,700"), 0) << "nothing after Cancel";
    EXPECT_EQ(Lines(sent.end() - 4, sent.end()),
              (Lines{"GUARDIAN", "CWD $DATA.SUB", "DELE BIG", "QUIT"}))
        << "a new logon deletes the partial file";
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "USER SUPER.OPER"), 2);
}

// Every way an upload can end early after its STOR went out, and what the host holds then: no
// part of it, except an older copy the STOR never touched or a part the server would not delete.
TEST_F(Upload, AFailedUploadLeavesNoPartOfItOnTheHost)
{
    std::filesystem::create_directory(folder_ / "BAD.700"); // opens, but cannot be read
    const std::string failed = "Error: Error while transferring File(s) \nSETUP,700: ";
    const std::string removed =
        "\n\nThe partly transferred file $DATA.SUB.SETUP was removed from the Nonstop Server.";
    struct Case {
        const char* kind;
        Lines peer;
        std::string upload; // the local file that fails
        std::string message;
        int deletes;                 // of its base: before the STOR, and once more to remove it
        std::optional<size_t> holds; // the bytes of that file on the host afterwards
    };
    const Case cases[] = {
        {"refused at STOR",
         {"--existing", "$DATA.SUB:SETUP", "--refuse-dele", "SETUP", "--refuse-stor", "SETUP,700"},
         "SETUP.700",
         failed + "550 SETUP,700: security violation.",
         1,
         0},
        {"data connection dropped",
         {"--drop-data", "SETUP,700"},
         "SETUP.700",
         failed + "426 Connection closed; transfer aborted." + removed,
         2,
         {}},
        {"server refuses the rest",
         {"--full-after", "SETUP,700:100"},
         "SETUP.700",
         failed + "552 Storage space exceeded." + removed,
         2,
         {}},
        // Its first block is read before anything goes: the host keeps its old copy.
        {"local read error",
         {"--existing", "$DATA.SUB:BAD"},
         "BAD.700",
         "Error: Error while transferring File(s) \nBAD,700: cannot read " +
             (folder_ / "BAD.700").string() + ": Is a directory",
         0,
         0},
        {"STOR unanswered, nothing made",
         {"--stall", "SETUP,700"},
         "SETUP.700",
         failed + "the server stopped answering (server response timeout)",
         2,
         {}},
        {"STOR unanswered, file made",
         {"--open-silent", "SETUP,700"},
         "SETUP.700",
         failed + "the server stopped answering (server response timeout)" + removed,
         2,
         {}},
        {"part in use",
         {"--drop-data", "SETUP,700", "--refuse-dele", "SETUP"},
         "SETUP.700",
         failed + "426 Connection closed; transfer aborted.\n\nThe partly transferred file "
                  "$DATA.SUB.SETUP could not be removed from the Nonstop Server (550 SETUP: file "
                  "in use.). Remove it there before the product is installed.",
         2,
         0},
    };
    FtpOptions quick;
    quick.responseTimeout = std::chrono::milliseconds(1000);
    quick.stallTime = std::chrono::seconds(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        boxes_.boxes.clear();
        startPeer(c.peer);
        ok(fields(), {"LOADER.101", "DATA.1729", c.upload}, quick);
        EXPECT_EQ(shown(), Lines{c.message});
        const std::string base = c.upload.substr(0, c.upload.find('.'));
        const auto file = peer_->root() / "$DATA.SUB" / base;
        EXPECT_EQ(std::filesystem::exists(file), c.holds.has_value());
        if (c.holds) {
            EXPECT_EQ(std::filesystem::file_size(file), *c.holds);
        }
        const Lines sent = peer_->commands();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "DELE " + base), c.deletes);
        EXPECT_EQ(peer_->stored("$DATA.SUB", "DATA").size(), 259u) << "the others arrive";
        EXPECT_EQ(peer_->stored("$DATA.SUB", "LOADER").size(), 32u);
    }
}

// Cancel while the server still takes the file, plain and encrypted: the data connection is
// reset, so the host records a cut-off upload, never a complete file.
TEST_F(Upload, CancelCutsTheUploadAsAnAbort)
{
    write("BIG.700", std::string(32 << 20, 'x'));
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "TLS" : "plain");
        boxes_.boxes.clear();
        FtpOptions options;
        startPeer(tls, {"--slow-data", "BIG,700", "--end-delay", "1"}, options);
        CancellingDialog cancelling;
        cancelling.peer = peer_.get();
        cancelling.cancelOn = "receiving";
        MainFields f = fields();
        ok(f, {"BIG.700"}, options, 1, &cancelling);
        Lines big;
        for (const auto& record : peer_->records())
            if (record.text("base") == "BIG")
                big.push_back(record.text("event").value_or(""));
        EXPECT_EQ(big, Lines{"incomplete"});
        EXPECT_EQ(shown(), Lines{"Warning: Cancel File transferring\n\nThe partly transferred "
                                 "file $DATA.SUB.BIG was removed from the Nonstop Server."});
    }
}

// The control connection killed while a file goes up, with or without a last line from the
// server (as a server whose session process dies writes one): that is the connection lost, and
// the next file goes up over a new logon.
TEST_F(Upload, AControlConnectionKilledMidFileIsTheConnectionLost)
{
    write("SETUP.700", std::string(8 << 20, 's'));
    for (const char* lastWords : {"", "500 OOPS: priv_sock_get_cmd"}) {
        SCOPED_TRACE(lastWords);
        boxes_.boxes.clear();
        Lines args = {"--drop-control", "SETUP,700"};
        if (*lastWords)
            args.insert(args.end(), {"--last-words", lastWords});
        startPeer(args);
        ok(fields(), {"LOADER.101", "SETUP.700", "DATA.1729"});
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].rfind("Error: Error while transferring File(s) \nSETUP,700: the "
                                   "connection to the server was lost (",
                                   0),
                  0u)
            << shown()[0];
        EXPECT_EQ(shown()[0].find("DATA,1729"), std::string::npos) << shown()[0];
        EXPECT_EQ(peer_->stored("$DATA.SUB", "DATA").size(), 259u) << "over a new logon";
        const Lines sent = peer_->commands();
        EXPECT_GE(std::count(sent.begin(), sent.end(), "USER SUPER.OPER"), 2);
        EXPECT_FALSE(std::filesystem::exists(peer_->root() / "$DATA.SUB" / "SETUP"));
    }
}

// A Cancel between STOR and its reply: the server may or may not have made the file yet.
TEST_F(Upload, ACancelBeforeTheReplyToStorLeavesNoFileEither)
{
    struct Case {
        const char* option;
        const char* event;
        std::string message;
    };
    const Case cases[] = {
        {"--open-silent", "opened",
         "Warning: Cancel File transferring\n\nThe partly transferred file $DATA.SUB.SETUP was "
         "removed from the Nonstop Server."},
        {"--stall", "stalling", "Warning: Cancel File transferring"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        boxes_.boxes.clear();
        startPeer({c.option, "SETUP,700"});
        CancellingDialog cancelling;
        cancelling.peer = peer_.get();
        cancelling.cancelOn = c.event;
        MainFields f = fields();
        ok(f, {"LOADER.101", "SETUP.700", "DATA.1729"}, {}, 1, &cancelling);
        EXPECT_EQ(shown(), Lines{c.message});
        EXPECT_FALSE(std::filesystem::exists(peer_->root() / "$DATA.SUB" / "SETUP"));
        const Lines sent = peer_->commands();
        EXPECT_EQ(Lines(sent.end() - 4, sent.end()),
                  (Lines{"GUARDIAN", "CWD $DATA.SUB", "DELE SETUP", "QUIT"}));
    }
}

TEST_F(Upload, UnknownSubvolume)
{
    startPeer();
    MainFields f = fields();
    f.volSvol = "$NOSUCH.SUB";
    ok(std::move(f), {"LOADER.101"});
    EXPECT_EQ(shown(), Lines{"Error: Invalid Nonstop Server Location selected.($VOL.SVOL)"
                             "\n\n550 $NOSUCH.SUB: no such subvolume."});
    EXPECT_EQ(peer_->commands(), (Lines{"AUTH TLS", "AUTH SSL", "USER SUPER.OPER", "PASS ****",
                                        "PWD", "GUARDIAN", "CWD $NOSUCH.SUB", "QUIT"}))
        << "the session ends with QUIT";
    EXPECT_EQ(platform::RegReadText(store_.Root(), XfrKeyPath("Context\\Host"), "Host0"),
              "127.0.0.1");
    EXPECT_FALSE(store_.KeyExists(XfrKeyPath("Context\\VolSvol")));
}

TEST_F(Upload, RefusedUploadsAreListedAndTheOthersArrive)
{
    write("NAME1.101", "a\n");
    write("NAME2.700", "b");
    startPeer({"--refuse-stor", "NAME1,101", "--refuse-stor", "NAME2,700"});
    ok(fields(), {"NAME1.101", "LOADER.101", "NAME2.700", "SETUP.700"});
    EXPECT_EQ(shown(), Lines{"Error: Error while transferring File(s) \nNAME1,101: 550 "
                             "NAME1,101: security violation.\nNAME2,700: 550 NAME2,700: "
                             "security violation."});
    EXPECT_EQ(peer_->events(),
              (Lines{"stored $DATA.SUB LOADER 101 A 32", "stored $DATA.SUB SETUP 700 I 256"}));
}

TEST_F(Upload, DroppedDataConnectionFailsThatFile)
{
    startPeer({"--drop-data", "SETUP,700"});
    ok(fields(), {"LOADER.101", "SETUP.700", "DATA.1729"});
    EXPECT_EQ(shown(), Lines{"Error: Error while transferring File(s) \nSETUP,700: 426 "
                             "Connection closed; transfer aborted.\n\nThe partly "
                             "transferred file $DATA.SUB.SETUP was removed from the "
                             "Nonstop Server."});
    EXPECT_FALSE(std::filesystem::exists(peer_->root() / "$DATA.SUB" / "SETUP"));
    EXPECT_EQ(peer_->events(),
              (Lines{"stored $DATA.SUB LOADER 101 A 32", "dropped data connection",
                     "incomplete $DATA.SUB SETUP 700 I 0", "stored $DATA.SUB DATA 1729 I 259"}));
    const Lines sent = peer_->commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "USER SUPER.OPER"), 1)
        << "the third file went over the same control connection";
    EXPECT_EQ(sent.back(), "QUIT");
    EXPECT_EQ(view_.status, "Error while transferring File(s) SETUP,700");
}

// A data connection cut while most of the file is still to send, plain and encrypted: the
// session goes on over the same control connection, the third file arrives, the result names the
// cut-off file with the server's reply, the partial file is removed, and QUIT ends the session.
TEST_F(Upload, ADataConnectionCutMidWayEndsTheSessionWithQuit)
{
    constexpr std::size_t kSize = 8 << 20;
    write("SETUP.700", std::string(kSize, 's'));
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "TLS" : "plain");
        boxes_.boxes.clear();
        FtpOptions options;
        startPeer(tls, {"--drop-data", "SETUP,700"}, options);
        ok(fields(), {"LOADER.101", "SETUP.700", "DATA.1729"}, options);
        EXPECT_EQ(shown(),
                  Lines{"Error: Error while transferring File(s) \nSETUP,700: 426 Connection "
                        "closed; transfer aborted.\n\nThe partly transferred file "
                        "$DATA.SUB.SETUP was removed from the Nonstop Server."});
        EXPECT_EQ(peer_->stored("$DATA.SUB", "DATA").size(), 259u);
        EXPECT_FALSE(std::filesystem::exists(peer_->root() / "$DATA.SUB" / "SETUP"));
        std::optional<long long> arrived;
        for (const auto& record : peer_->records())
            if (record.text("event") == "incomplete" && record.text("base") == "SETUP")
                arrived = record.number("bytes");
        ASSERT_TRUE(arrived.has_value());
        EXPECT_LT(*arrived, static_cast<long long>(kSize / 2)) << "cut mid-way, not at the end";
        const Lines sent = peer_->commands();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "USER SUPER.OPER"), 1)
            << "one session from the logon to its QUIT";
        const auto cut = std::find(sent.begin(), sent.end(), "STOR SETUP,700");
        ASSERT_NE(cut, sent.end());
        EXPECT_NE(std::find(cut, sent.end(), "STOR DATA,1729"), sent.end());
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(Lines(sent.end() - 2, sent.end()), (Lines{"DELE SETUP", "QUIT"}));
    }
}

// SIGPIPEs raised in this process while a test runs (one handler for the whole test program).
std::atomic<int> gPipeSignals{0};

void CountPipeSignal(int)
{
    ++gPipeSignals;
}

// The server cuts the data connection while megabytes of the file are still on their way
// (it drops the connection, or keeps what fits and refuses the rest), plain and encrypted: the
// relay's sends into the cut connection raise no signal, the file fails with the server's
// reply, and the next file goes up over the same logon.
TEST_F(Upload, ACutDataConnectionRaisesNoSignalAndKeepsTheLogon)
{
    write("SETUP.700", std::string(16 << 20, 's'));
    struct sigaction counting {};
    counting.sa_handler = CountPipeSignal;
    sigemptyset(&counting.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGPIPE, &counting, &before), 0);
    struct Case {
        std::vector<std::string> args;
        std::string reply;
    };
    const Case cases[] = {
        {{"--drop-data", "SETUP,700"}, "426 Connection closed; transfer aborted."},
        {{"--full-after", "SETUP,700:65536"}, "552 Storage space exceeded."},
    };
    for (const auto& c : cases)
        for (const bool tls : {false, true}) {
            SCOPED_TRACE(c.args[0] + (tls ? " TLS" : " plain"));
            boxes_.boxes.clear();
            gPipeSignals = 0;
            FtpOptions options;
            startPeer(tls, c.args, options);
            ok(fields(), {"SETUP.700", "DATA.1729"}, options);
            EXPECT_EQ(gPipeSignals, 0);
            const Lines shown = Upload::shown();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_NE(shown[0].find("SETUP,700: " + c.reply), std::string::npos) << shown[0];
            EXPECT_EQ(peer_->stored("$DATA.SUB", "DATA").size(), 259u);
            const Lines sent = peer_->commands();
            EXPECT_EQ(std::count(sent.begin(), sent.end(), "USER SUPER.OPER"), 1);
            EXPECT_EQ(sent.back(), "QUIT");
        }
    sigset_t blocked;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &blocked), 0);
    EXPECT_EQ(sigismember(&blocked, SIGPIPE), 0) << "the signal mask is as it was";
    ::sigaction(SIGPIPE, &before, nullptr);
}

// The server stops reading while most of a large file is still to send, plain and encrypted:
// the stalled file fails with its reason, the run goes on, and the next file arrives.
TEST_F(Upload, AServerThatStopsReadingMidFileFailsThatFileAndTheRunGoesOn)
{
    write("SETUP.700", std::string(32 << 20, 's'));
    FtpOptions quick;
    quick.responseTimeout = std::chrono::milliseconds(1000);
    quick.stallTime = std::chrono::seconds(1);
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "TLS" : "plain");
        boxes_.boxes.clear();
        FtpOptions options = quick;
        startPeer(tls, {"--hold-data", "SETUP,700"}, options);
        ok(fields(), {"LOADER.101", "SETUP.700", "DATA.1729"}, options);
        const Lines shown = Upload::shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind("Error: Error while transferring File(s) \nSETUP,700: ", 0), 0u)
            << shown[0];
        EXPECT_EQ(shown[0].find("DATA,1729"), std::string::npos) << shown[0];
        EXPECT_EQ(peer_->stored("$DATA.SUB", "DATA").size(), 259u) << "the run went on";
        EXPECT_FALSE(std::filesystem::exists(peer_->root() / "$DATA.SUB" / "SETUP"));
        ASSERT_FALSE(peer_->commands().empty());
        EXPECT_EQ(peer_->commands().back(), "QUIT");
    }
}

// The server stops reading while most of a large file is still to send, plain and encrypted:
// the file's progress never runs ahead of what the server's side of the data connection took,
// however much of the file is read and queued on this side meanwhile.
TEST_F(Upload, ProgressFollowsWhatTheServerTook)
{
    write("SETUP.700", std::string(32 << 20, 's'));
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "TLS" : "plain");
        FtpOptions options;
        options.responseTimeout = std::chrono::milliseconds(1000);
        options.stallTime = std::chrono::seconds(1);
        startPeer(tls, {"--hold-data", "SETUP,700", "--tell-taken"}, options);
        CurlFtpSession ftp(options);
        ASSERT_TRUE(ftp.Login({"127.0.0.1", peer_->port(), "SUPER.OPER",
                               platform::SecretString("secret"), true})
                        .Ok());
        ftp.Command("GUARDIAN");
        ASSERT_TRUE(ftp.ChangeWorkingDir("$DATA.SUB").Ok());
        std::uint64_t shown = 0;
        const FtpStatus stored = ftp.StoreFile(
            folder_ / "SETUP.700", "SETUP,700", "",
            [&shown](std::uint64_t done, std::uint64_t) { shown = std::max(shown, done); });
        ftp.Logout();
        EXPECT_EQ(stored.error, FtpError::Timeout);
        ASSERT_TRUE(peer_->waitForEvent("taken", std::chrono::seconds(10)));
        std::optional<long long> taken;
        for (const auto& record : peer_->records())
            if (record.text("event") == "taken")
                taken = record.number("bytes");
        ASSERT_TRUE(taken.has_value()) << "the peer could not tell what it took";
        EXPECT_GT(shown, 0u);
        EXPECT_LE(shown, static_cast<std::uint64_t>(*taken));
    }
}

// The unsent bytes that the most loaded TCP connection of this process holds now.
int MostUnsentOfThisProcess()
{
    int most = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        int protocol = 0;
        socklen_t length = sizeof protocol;
        tcp_info info{};
        socklen_t infoLength = sizeof info;
        if (::getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &length) == 0 &&
            protocol == IPPROTO_TCP &&
            ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &infoLength) == 0 &&
            infoLength >= offsetof(tcp_info, tcpi_notsent_bytes) + sizeof info.tcpi_notsent_bytes)
            most = std::max(most, static_cast<int>(info.tcpi_notsent_bytes));
    }
    return most;
}

// A server that reads a plain upload slowly: this side keeps little of the file queued unsent
// beyond what the server's window takes, so a server that sets the pace does not send this
// side's bytes in its own reads.
TEST_F(Upload, APlainUploadToASlowServerQueuesLittleUnsent)
{
    write("SETUP.700", std::string(6 << 20, 's'));
    startPeer({"--slow-data", "SETUP,700"});
    CurlFtpSession ftp({});
    ASSERT_TRUE(ftp.Login({"127.0.0.1", peer_->port(), "SUPER.OPER",
                           platform::SecretString("secret"), true})
                    .Ok());
    ftp.Command("GUARDIAN");
    ASSERT_TRUE(ftp.ChangeWorkingDir("$DATA.SUB").Ok());
    int mostUnsent = 0;
    int samples = 0;
    const UploadProgress sample = [&](std::uint64_t, std::uint64_t) {
        mostUnsent = std::max(mostUnsent, MostUnsentOfThisProcess());
        ++samples;
    };
    const FtpStatus stored = ftp.StoreFile(folder_ / "SETUP.700", "SETUP,700", "", sample);
    ftp.Logout();
    ASSERT_TRUE(stored.Ok()) << stored.detail;
    EXPECT_EQ(peer_->stored("$DATA.SUB", "SETUP").size(), std::size_t{6} << 20);
    EXPECT_GT(samples, 2);
    EXPECT_LE(mostUnsent, 256 << 10);
}

// A server that takes a STOR and then no data: the stall time ends that file, and no wait for a
// reply follows it; the next file goes up over a new logon.
TEST_F(Upload, AStalledUploadCostsTheStallTimeAlone)
{
    write("SETUP.700", std::string(32 << 20, 's'));
    FtpOptions options;
    options.stallTime = std::chrono::seconds(1);
    options.responseTimeout = std::chrono::seconds(30);
    const std::string failed = "Error: Error while transferring File(s) \nSETUP,700: the server "
                               "stopped answering (it took no data for 1 second)\n\nThe partly "
                               "transferred file $DATA.SUB.SETUP ";
    struct Case {
        const char* kind;
        Lines peer;
        std::string removal;
    };
    // A server that stalled has had the stall time to end the cut-off session: one that keeps
    // it is not waited for once more, and the file it holds is named as still there.
    const Case cases[] = {
        {"the session ends", {}, "was removed from the Nonstop Server."},
        {"the session is kept",
         {"--end-delay", "30"},
         "could not be removed from the Nonstop Server (550 SETUP: file in use.). Remove it "
         "there before the product is installed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        boxes_.boxes.clear();
        Lines args = {"--hold-data", "SETUP,700"};
        args.insert(args.end(), c.peer.begin(), c.peer.end());
        startPeer(args);
        const auto start = std::chrono::steady_clock::now();
        ok(fields(), {"SETUP.700", "DATA.1729"}, options);
        EXPECT_LT(std::chrono::steady_clock::now() - start, options.responseTimeout / 2);
        EXPECT_EQ(shown(), Lines{failed + c.removal});
        for (const auto& event : peer_->events())
            EXPECT_NE(event.rfind("ended", 0), 0u) << "the result came before the session ended";
        EXPECT_EQ(peer_->stored("$DATA.SUB", "DATA").size(), 259u);
    }
}

// The server refuses one file, before its data (553) or after it (451): the others arrive over
// the same connection, and the result names that one file with the server's reply.
TEST_F(Upload, AFileTheServerRefusesIsNamedWithItsReply)
{
    struct Case {
        const char* code;
        std::string line;
    };
    const Case cases[] = {
        {"553", "SETUP,700: 553 SETUP,700: file name not allowed."},
        {"451", "SETUP,700: 451 SETUP,700: local error in processing.\n\nThe partly transferred "
                "file $DATA.SUB.SETUP was removed from the Nonstop Server."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        boxes_.boxes.clear();
        startPeer({"--fail-stor", std::string("SETUP,700:") + c.code});
        ok(fields(), {"LOADER.101", "SETUP.700", "DATA.1729"});
        EXPECT_EQ(shown(), Lines{"Error: Error while transferring File(s) \n" + c.line});
        EXPECT_EQ(peer_->stored("$DATA.SUB", "DATA").size(), 259u);
        EXPECT_FALSE(std::filesystem::exists(peer_->root() / "$DATA.SUB" / "SETUP"));
        const Lines sent = peer_->commands();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "USER SUPER.OPER"), 1);
        EXPECT_EQ(sent.back(), "QUIT");
    }
}

TEST_F(Upload, ARefusedPassiveModeIsNamedForEveryFile)
{
    startPeer({"--refuse-pasv"});
    ok(fields(), {"LOADER.101", "SETUP.700"});
    EXPECT_EQ(shown(),
              Lines{"Error: Error while transferring File(s) \nLOADER,101: the server refused "
                    "passive mode (500 Passive mode not allowed.)\nSETUP,700: the server refused "
                    "passive mode (500 Passive mode not allowed.)"});
    EXPECT_EQ(peer_->commands().back(), "QUIT");
}

// The host holds the file of a cut-off upload until it has ended that session, a while after
// the client went: the removal waits for that, or the host would refuse it as in use.
TEST_F(Upload, ACutOffUploadIsRemovedOnlyAfterItsSessionHasEnded)
{
    write("BIG.700", std::string(1 << 20, 'x'));
    startPeer({"--hold-data", "BIG,700", "--end-delay", "1.5"});
    CancellingDialog cancelling;
    cancelling.peer = peer_.get();
    MainFields f = fields();
    ok(f, {"BIG.700"}, {}, 1, &cancelling);
    EXPECT_EQ(shown(), Lines{"Warning: Cancel File transferring\n\nThe partly transferred "
                             "file $DATA.SUB.BIG was removed from the Nonstop Server."});
    EXPECT_FALSE(std::filesystem::exists(peer_->root() / "$DATA.SUB" / "BIG"));
    // In the transcript's order: the old session ended before the removal's DELE came.
    Lines order;
    for (const auto& record : peer_->records()) {
        if (record.text("event") == "ended")
            order.push_back("ended");
        else if (record.text("command") == "DELE BIG")
            order.push_back("DELE BIG");
    }
    EXPECT_EQ(order, (Lines{"DELE BIG", "ended", "DELE BIG"}));
}

// Waits for the upload to open a terminal's master end through a setup file's name, then writes
// `size` bytes at its other end and closes that: the upload reads them, and then a read error.
bool FeedTerminalOpenedHere(std::size_t size)
{
    int master = -1;
    for (int tries = 0; tries < 2000 && master < 0; ++tries) {
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            if (std::filesystem::read_symlink(entry.path(), error) == "/dev/ptmx")
                master = std::stoi(entry.path().filename().string());
        }
        if (master < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (master < 0)
        return false;
    int unlock = 0;
    ::ioctl(master, TIOCSPTLCK, &unlock);
    const platform::UniqueFd other(::ioctl(master, TIOCGPTPEER, O_RDWR | O_NOCTTY));
    if (other.Get() < 0)
        return false;
    termios raw{};
    ::tcgetattr(other.Get(), &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(other.Get(), TCSANOW, &raw);
    const std::string bytes(size, 't');
    for (std::size_t sent = 0; sent < size;) {
        const ssize_t n = ::write(other.Get(), bytes.data() + sent, size - sent);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// A local file whose reading fails after its first block (a drive that failed): the upload is
// cut off as an abort, so the host never takes the part for a complete file; the part is removed.
TEST_F(Upload, AReadErrorMidFileCutsTheUploadAsAnAbort)
{
    if (!std::filesystem::exists("/dev/ptmx"))
        GTEST_SKIP() << "no terminals here";
    std::filesystem::create_symlink("/dev/ptmx", folder_ / "TTY.700");
    startPeer();
    bool fed = false;
    std::thread feeder([&fed] { fed = FeedTerminalOpenedHere(1 << 20); });
    ok(fields(), {"LOADER.101", "TTY.700", "DATA.1729"});
    feeder.join();
    ASSERT_TRUE(fed);
    EXPECT_EQ(shown(), Lines{"Error: Error while transferring File(s) \nTTY,700: cannot read " +
                             (folder_ / "TTY.700").string() +
                             ": Input/output error\n\nThe partly transferred file $DATA.SUB.TTY "
                             "was removed from the Nonstop Server."});
    Lines tty;
    for (const auto& record : peer_->records())
        if (record.text("base") == "TTY")
            tty.push_back(record.text("event").value_or(""));
    EXPECT_EQ(tty, Lines{"incomplete"}) << "never a complete file";
    EXPECT_FALSE(std::filesystem::exists(peer_->root() / "$DATA.SUB" / "TTY"));
    EXPECT_EQ(peer_->stored("$DATA.SUB", "DATA").size(), 259u);
}

TEST_F(Upload, ALocationThatIsNoSubvolumeIsRefusedBeforeAnyConnection)
{
    startPeer();
    MainFields f = fields();
    f.volSvol = "$DATA.TOOLONGSUB";
    ok(std::move(f), {"LOADER.101"});
    EXPECT_EQ(shown(), Lines{"Error: Invalid Nonstop Server Location selected.($VOL.SVOL)\n\n"
                             "$DATA.TOOLONGSUB: the subvolume name TOOLONGSUB is longer than 8 "
                             "characters."});
    EXPECT_TRUE(peer_->commands().empty());
}

TEST_F(Upload, AStalledServerTimesOutAndTheRunGoesOnOverANewLogon)
{
    startPeer({"--stall", "SETUP,700"});
    FtpOptions quick;
    quick.responseTimeout = std::chrono::milliseconds(1000);
    quick.stallTime = std::chrono::seconds(1);
    ok(fields(), {"LOADER.101", "SETUP.700", "DATA.1729"}, quick);
    // The stalled connection is given up; the file after it goes up over a new logon, and the
    // same session looks for what the unanswered STOR left (and finds nothing).
    EXPECT_EQ(shown(), Lines{"Error: Error while transferring File(s) \nSETUP,700: the "
                             "server stopped answering (server response timeout)"});
    const Lines sent = peer_->commands();
    const auto relogon = std::find(std::find(sent.begin(), sent.end(), "USER SUPER.OPER") + 1,
                                   sent.end(), "USER SUPER.OPER");
    EXPECT_EQ(std::find(sent.begin(), relogon, "STOR DATA,1729"), relogon);
    EXPECT_EQ(Lines(relogon, sent.end()),
              (Lines{"USER SUPER.OPER", "PASS ****", "PWD", "GUARDIAN", "CWD $DATA.SUB", "EPSV",
                     "TYPE I", "DELE DATA", "STOR DATA,1729", "DELE SETUP", "QUIT"}));
    EXPECT_EQ(peer_->stored("$DATA.SUB", "DATA").size(), 259u);
}

TEST_F(Upload, AbortEndsAStalledUploadAtOnce)
{
    startPeer({"--stall", "SETUP,700"});
    CurlFtpSession ftp({}); // 60-second time-outs: only the abort can end the wait
    ASSERT_TRUE(ftp.Login({"127.0.0.1", peer_->port(), "SUPER.OPER",
                           platform::SecretString("secret"), true})
                    .Ok());
    ftp.Command("GUARDIAN");
    ASSERT_TRUE(ftp.ChangeWorkingDir("$DATA.SUB").Ok());
    TransferDialogLogic logic;
    logic.TimerFired();
    TransferOutcome outcome;
    std::thread worker([&] {
        outcome = RunTransfer(ftp, BuildUploadPlan(folder_, {"SETUP.700", "DATA.1729"}), dialog_,
                              logic.CancelFlag());
    });
    ASSERT_TRUE(peer_->waitForEvent("stalling"));
    EXPECT_EQ(logic.Cancel(), TransferDialogLogic::Next::WaitForRun);
    ftp.Abort();
    worker.join();
    logic.RunFinished(outcome);
    EXPECT_EQ(logic.Result(), kTransferCancelled);
    EXPECT_TRUE(outcome.cancelled);
    ftp.Logout();
    const Lines sent = peer_->commands();
    EXPECT_EQ(sent.back(), "STOR SETUP,700");
}

// A server that refuses AUTH TLS and AUTH SSL: under `try` the logon name and the password go only
// after a Yes to the question, whose No sends nothing more; `off` asks nothing.
TEST_F(Upload, APlainLogonOnlyAfterTheUserSaysYes)
{
    struct Case {
        FtpTls tls;
        std::optional<common::MessageAnswer> answer; // none: no question
        bool logsOn;
    };
    const Case cases[] = {
        {FtpTls::Try, common::MessageAnswer::No, false},
        {FtpTls::Try, common::MessageAnswer::Yes, true},
        {FtpTls::Off, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tls) * 10 + (c.answer ? static_cast<int>(*c.answer) : 9));
        boxes_.boxes.clear();
        boxes_.otherwise = c.answer.value_or(common::MessageAnswer::Ok);
        startPeer();
        FtpOptions options;
        options.tls = c.tls;
        ok(fields(), {"LOADER.101"}, options);
        const Lines sent = peer_->commands();
        const bool asked = !boxes_.boxes.empty() &&
                           boxes_.boxes[0].icon == common::MessageIcon::Question &&
                           boxes_.boxes[0].buttons == common::MessageButtons::YesNoDefaultNo;
        EXPECT_EQ(asked, c.answer.has_value());
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "USER SUPER.OPER"), c.logsOn ? 1 : 0);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "PASS ****"), c.logsOn ? 1 : 0);
        if (c.tls == FtpTls::Try) {
            EXPECT_EQ(Lines(sent.begin(), sent.begin() + 2), (Lines{"AUTH TLS", "AUTH SSL"}));
        }
        EXPECT_EQ(shown(),
                  c.logsOn ? Lines{"Information: File(s) transferred successfully"} : Lines{});
        EXPECT_EQ(peer_->events().size(), c.logsOn ? 1u : 0u);
    }
}

// A local file that went after the list was made: the host keeps its old copy, and the file
// fails with its reason; the others go on.
TEST_F(Upload, ALocalFileThatCannotBeOpenedLeavesTheHostsCopyAlone)
{
    startPeer({"--existing", "$DATA.SUB:SETUP"});
    struct RemovingDialog : InlineDialog {
        std::filesystem::path gone;
        TransferDialogResult Run(FtpSession& ftp, const UploadPlan& plan,
                                 const Relogon& relogon) override
        {
            std::filesystem::remove(gone);
            return InlineDialog::Run(ftp, plan, relogon);
        }
    } removing;
    removing.view = &view_;
    removing.gone = folder_ / "SETUP.700";
    MainFields f = fields();
    ok(f, {"LOADER.101", "SETUP.700", "DATA.1729"}, {}, 1, &removing);
    EXPECT_EQ(shown(), Lines{"Error: Error while transferring File(s) \nSETUP,700: cannot open " +
                             removing.gone.string() + ": No such file or directory"});
    const Lines sent = peer_->commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "DELE SETUP"), 0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "STOR SETUP,700"), 0);
    EXPECT_TRUE(std::filesystem::exists(peer_->root() / "$DATA.SUB" / "SETUP"));
    EXPECT_EQ(peer_->stored("$DATA.SUB", "DATA").size(), 259u);
}

// Without passive mode no data connection can be made: no old copy is deleted, as no new one
// could follow it.
TEST_F(Upload, NoPassiveModeDeletesNothing)
{
    startPeer({"--refuse-pasv", "--existing", "$DATA.SUB:LOADER", "--existing", "$DATA.SUB:SETUP"});
    ok(fields(), {"LOADER.101", "SETUP.700"});
    const Lines sent = peer_->commands();
    for (const auto& line : sent)
        EXPECT_NE(line.rfind("DELE", 0), 0u) << line;
    EXPECT_TRUE(std::filesystem::exists(peer_->root() / "$DATA.SUB" / "LOADER"));
    EXPECT_TRUE(std::filesystem::exists(peer_->root() / "$DATA.SUB" / "SETUP"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].find("old cop"), std::string::npos) << shown()[0];
}

// A STOR refused after its DELE took the old copy: the message says the host has the file no
// more.
TEST_F(Upload, AnOldCopyDeletedForAFailedUploadIsNamed)
{
    startPeer({"--existing", "$DATA.SUB:SETUP", "--existing", "$DATA.SUB:DATA", "--refuse-stor",
               "SETUP,700", "--refuse-stor", "DATA,1729"});
    ok(fields(), {"LOADER.101", "SETUP.700", "DATA.1729"});
    EXPECT_EQ(shown(),
              Lines{"Error: Error while transferring File(s) \nSETUP,700: 550 SETUP,700: "
                    "security violation.\nDATA,1729: 550 DATA,1729: security violation.\n\nThe "
                    "old copies of $DATA.SUB.SETUP, $DATA.SUB.DATA were deleted from the Nonstop "
                    "Server, and the new ones did not arrive: the server has no such files now."});
    EXPECT_FALSE(std::filesystem::exists(peer_->root() / "$DATA.SUB" / "SETUP"));
}

TEST_F(Upload, EncryptionRequiredButRefused)
{
    startPeer();
    FtpOptions require;
    require.tls = FtpTls::Require;
    ok(fields(), {"LOADER.101"}, require);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].rfind("Error: Unable to login\n\nThe server does not offer", 0), 0u);
    EXPECT_NE(shown()[0].find("FtpTls=require"), std::string::npos);
    EXPECT_EQ(peer_->commands(), (Lines{"AUTH TLS", "AUTH SSL"})) << "no password in the clear";
}

TEST_F(Upload, EncryptionOffSendsNoAuth)
{
    startPeer();
    FtpOptions off;
    off.tls = FtpTls::Off;
    ok(fields(), {"LOADER.101"}, off);
    EXPECT_EQ(peer_->commands().front(), "USER SUPER.OPER");
    EXPECT_EQ(shown(), Lines{"Information: File(s) transferred successfully"});
    EXPECT_EQ(view_.note, "") << "the user chose no encryption";
}

// Also when the server's reply to the plain logon holds a line that reads like the acceptance
// of AUTH: what was encrypted is what the connection did, not what a reply says.
TEST_F(Upload, TryWithoutTlsOnTheServerSaysTheLogonWasNotEncrypted)
{
    for (const Lines& args : {Lines{}, Lines{"--login-line", "234-AUTH TLS successful."}}) {
        SCOPED_TRACE(args.empty() ? "plain reply" : args[1]);
        boxes_.boxes.clear();
        view_.note = "(none)";
        startPeer(args);
        ok(fields(), {"LOADER.101"});
        EXPECT_EQ(view_.note, "Logon not encrypted: the server offers no TLS");
        EXPECT_EQ(shown(), Lines{"Information: File(s) transferred successfully"});
    }
}

// Certificates made for the test by the peer: each failure says the verification's own reason
// and what fits it, and no password goes out.
TEST_F(Upload, CertificatesThatDoNotVerifySayWhy)
{
    struct Case {
        const char* flaw;
        bool trustAuthority;
        const char* reason; // from the verification
        std::string advice;
    };
    const Case cases[] = {
        {"none", false, "unable to get local issuer certificate",
         "No authority this workstation trusts has signed it; name the certificate of the "
         "authority that signed it (a PEM file) in FtpTlsCaFile in Software\\Orvalent "
         "Inc.\\VEKXFR\\Default."},
        {"expired", true, "certificate has expired",
         "The server's administrator must renew the certificate."},
        {"wrong-host", true, "127.0.0.1",
         "The certificate does not name the address 127.0.0.1; connect to an address it names, "
         "or have the server's administrator issue one that names 127.0.0.1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flaw);
        boxes_.boxes.clear();
        const auto authority = home_.root() / (std::string(c.flaw) + "-ca.pem");
        startPeer({"--tls-cert", authority.string(), "--tls-flaw", c.flaw});
        FtpOptions options;
        if (c.trustAuthority)
            options.caFile = authority.string();
        ok(fields(), {"LOADER.101"}, options);
        ASSERT_EQ(shown().size(), 1u);
        const std::string shown = Upload::shown()[0];
        EXPECT_EQ(shown.rfind("Error: Unable to login\n\nThe encrypted connection to the server "
                              "failed: its certificate could not be verified (setting "
                              "FtpTls=try in Software\\Orvalent Inc.\\VEKXFR\\Default): ",
                              0),
                  0u)
            << shown;
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
        const auto expired = shown.find("has expired");
        EXPECT_TRUE(expired == std::string::npos ||
                    shown.find("has expired", expired + 1) == std::string::npos)
            << "said once: " << shown;
        EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), c.advice.size())), c.advice);
        const Lines sent = peer_->commands();
        EXPECT_EQ(std::find(sent.begin(), sent.end(), "PASS ****"), sent.end());
    }
}

TEST_F(Upload, TrustedCertificateEncryptsTheWholeSession)
{
    const auto cert = home_.root() / "peer-cert.pem";
    startPeer({"--tls-cert", cert.string()});
    FtpOptions trusted;
    trusted.caFile = cert.string();
    ok(fields(), {"LOADER.101"}, trusted);
    EXPECT_EQ(shown(), Lines{"Information: File(s) transferred successfully"});
    EXPECT_EQ(view_.note, "") << "encrypted";
    const Lines sent = peer_->commands();
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 5),
              (Lines{"AUTH TLS", "USER SUPER.OPER", "PASS ****", "PBSZ 0", "PROT P"}));
    EXPECT_EQ(peer_->stored("$DATA.SUB", "LOADER"), "line one\r\nline two\r\nline three\r\n");
}

TEST_F(Upload, Ipv6Loopback)
{
    try {
        startPeer({"--address", "::1"});
    } catch (const std::exception&) {
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    ok(fields("::1"), {"LOADER.101"});
    EXPECT_EQ(shown(), Lines{"Information: File(s) transferred successfully"});
}

} // namespace
} // namespace vek::xfr
