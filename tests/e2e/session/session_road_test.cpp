// korvane's road to the host end to end: the connection object and the request functions over
// the real libDavUvavX.so, against the host simulator on loopback. The connect road, a request
// to the home node, one to a node that wants a logon, one to a node whose password has expired,
// and the same through both key modes of the encryption.
#include "client/session/davuvavx_library.h"
#include "client/session/host_header.h"
#include "client/session/host_request.h"
#include "client/session/qt_poll_timer.h"
#include "client/session/vek_serv.h"
#include "common/qt/delay.h"
#include "platform/byte_order.h"
#include "support/gateway_sim.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"

#include <array>
#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace vek::session;
using namespace std::chrono_literals;
using vek::test::GatewaySim;
using vek::test::JsonLine;

// The dialogs' answers, in order; Cancel when none is left.
class Answers final : public LogonPrompts {
public:
    std::deque<std::string> passwords;
    std::vector<std::string> asked; // caption, and the node for the logon dialog

    std::optional<vek::platform::SecretString> AskNewPassword(std::string_view caption) override
    {
        asked.emplace_back(caption);
        return Next();
    }
    std::optional<vek::platform::SecretString>
    AskNodePassword(std::string_view caption, std::string_view node, std::string_view) override
    {
        asked.emplace_back(std::string(caption) + " " + std::string(node));
        return Next();
    }

private:
    std::optional<vek::platform::SecretString> Next()
    {
        if (passwords.empty())
            return std::nullopt;
        vek::platform::SecretString s(passwords.front());
        passwords.pop_front();
        return s;
    }
};

// The host: the server process on \\HOME, a node that wants a logon, one whose password has
// expired; more users, host members and fixture members as a test needs them.
std::string Fixture(const std::string& users = "", const std::string& host = "",
                    const std::string& top = "")
{
    return R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV", "$KV2"],
      "host": {"nodes": ["\\SYS2", "\\SYS3"],
               "systems": ["\\HOME", "\\SYS2", "\\sys2", "\\SYS3"],
               "users": [{"name": "SUPER.OPER", "password": "homepw",
                          "nodes": {"\\SYS2": {"password": "nodepw2", "logon": true},
                                    "\\SYS3": {"expired": true}}})" +
           users + "]" + host + "}" + top + "}";
}

class Road : public ::testing::Test {
protected:
    void Start(const std::string& fixture = Fixture())
    {
        sim = std::make_unique<GatewaySim>(fixture);
        ini = sim->folder() / "korvane.ini";
        std::ofstream(ini) << "[Tcpip]\nHost_IP_Addr=127.0.0.1\nTcpIp_Port=" << sim->port()
                           << "\nTimeout=10\n";
        std::ofstream(sim->folder() / "DavUvavX.cmd") << "00001=Logon to %s as %s\n";
        serv = TVekServ::Create(
            {lib, busy, messages, prompts, timer, vek::common::EventLoopClock(), "Korvane"},
            sim->folder() / "DavUvavX.cmd", 10);
        ASSERT_NE(serv, nullptr);
        session = std::make_unique<TVekSession>(*serv, busy, messages);
    }

    void TearDown() override
    {
        if (serv) {
            TCommStatus status{};
            serv->CloseAndWait(1, status);
        }
        lib.ReSetEncryption();
    }

    void Connect()
    {
        bool done = false;
        ASSERT_TRUE(serv->Connect(
            ini.string(), VC_COMTYPE_TCP, [&](const TCommStatus&) { done = true; }, "$KV"));
        for (int i = 0; i < 2000 && !done; ++i)
            vek::common::Delay(6);
        ASSERT_TRUE(done);
        ASSERT_EQ(serv->GetState(), TVekServ::State::Ready) << serv->LastStatus().Text;
        busy.EndBusy(); // the logon ends the connect's busy period
    }

    // The session's own logon, as the session sends it: an empty node, the header check.
    void Logon()
    {
        ASSERT_EQ(OwnLogon("SUPER.OPER", "homepw"), 0);
        std::array<std::uint8_t, 186> reply{};
        ASSERT_TRUE(serv->ReadReply(reply, 0, 186));
        session->SetHomeNode(FieldText(reply, 32, 8));
        ASSERT_EQ(session->HomeNode(), "\\HOME");
    }

    // Sends the own logon and returns its status; the host's text, when not 0, in `text`.
    int OwnLogon(const std::string& name, const std::string& password,
                 const std::string& newPassword = "", std::string* text = nullptr)
    {
        std::vector<std::uint8_t> request(262, 0);
        TVekServ::BuildRequestHeader(request, 1, "");
        std::copy(name.begin(), name.end(), request.begin() + 32);
        std::fill(request.begin() + 93, request.begin() + 158, ' ');
        std::copy(password.begin(), password.end(), request.begin() + 93);
        if (!newPassword.empty()) {
            std::fill(request.begin() + 187, request.begin() + 251, ' ');
            std::copy(newPassword.begin(), newPassword.end(), request.begin() + 187);
            request[252] = 0xFF;
        }
        TCommStatus status{};
        if (!serv->Transact(request, status))
            return -2;
        const int accepted[] = {0};
        int out = -1;
        session->CheckReplyHeader(status, out, 0, accepted, false, text);
        return out;
    }

    // Messages 67 and 68 and the library's key, as the session negotiates them.
    void Negotiate()
    {
        const std::uint16_t seed = 4242;
        std::vector<std::uint8_t> m67(24, 0);
        TVekServ::BuildRequestHeader(m67, 67, "");
        vek::platform::PutBe16(m67, 18, seed);
        TCommStatus status{};
        ASSERT_TRUE(serv->Transact(m67, status));
        std::array<std::uint8_t, 42> r67{};
        ASSERT_TRUE(serv->ReadReply(r67, 0, 42));
        TCryptParams params{10, static_cast<std::uint16_t>(vek::platform::GetBe16(r67, 22) - 1), 1,
                            vek::platform::GetBe16(r67, 24), vek::platform::GetBe16(r67, 26)};
        const VC_HANDLE h = serv->Handle();
        ASSERT_TRUE(lib.InitEncryption(h, &params));
        if (params.PublicKeyLen == 0) {
            std::array<std::uint8_t, 32> key{};
            std::uint16_t state = seed;
            for (std::size_t i = 0; i < params.KeyLen; ++i)
                key[i] = static_cast<std::uint8_t>(lib.RandomInt(255, &state));
            ASSERT_TRUE(lib.SetLocalKey(h, key.data()));
            return;
        }
        TKeyRef mine{};
        ASSERT_NE(lib.GetPublicKey(h, &mine), nullptr);
        std::vector<std::uint8_t> m68(86, 0);
        TVekServ::BuildRequestHeader(m68, 68, "");
        std::copy_n(mine.Data, params.PublicKeyLen, m68.begin() + 22);
        ASSERT_TRUE(serv->Transact(m68, status));
        std::array<std::uint8_t, 86> r68{};
        ASSERT_TRUE(serv->ReadReply(r68, 0, 86));
        TKeyRef theirs{0, r68.data() + 22};
        ASSERT_TRUE(lib.SetPublicKey(h, &theirs));
        ASSERT_TRUE(lib.GenLocalKey(h, 133));
    }

    std::vector<std::string> Requests() const { return vek::test::HostRequests(*sim); }

    bool TranscriptHolds(const std::string& text, bool packetsOnly = false) const
    {
        return vek::test::TranscriptHolds(*sim, text, packetsOnly);
    }

    vek::test::TempHome home;
    std::unique_ptr<GatewaySim> sim;
    std::filesystem::path ini;
    DavUvavXLibrary lib;
    vek::common::TBusyState busyState;
    BusyStateControl busy{busyState};
    vek::test::RecordingMessages messages;
    Answers prompts;
    QtPollTimer timer;
    std::unique_ptr<TVekServ> serv;
    std::unique_ptr<TVekSession> session;
};

TEST_F(Road, TheConnectRoadListsOpensAndAHomeRequestComesBack)
{
    Start();
    ASSERT_TRUE(serv->ListServersAndWait(ini.string(), VC_COMTYPE_TCP));
    EXPECT_EQ(serv->ServerList(), (std::vector<std::string>{"$KV", "$KV2"}));
    EXPECT_EQ(serv->GetState(), TVekServ::State::Idle);
    EXPECT_EQ(busyState.Depth(), 0);

    Connect();
    EXPECT_EQ(serv->ServerNode(), "\\HOME");
    Logon();
    std::vector<std::uint8_t> buffer(24025, 0);
    ASSERT_TRUE(SendHostRequest(buffer, *session, 6002, "", buffer.size(), 22));
    EXPECT_EQ(vek::platform::GetBe16(buffer, 22), 4);
    EXPECT_EQ(FieldText(buffer, 24, 10), "\\HOME");
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(Requests(), (std::vector<std::string>{"1 ", "6002 \\HOME"}));
    EXPECT_FALSE(TranscriptHolds("homepw"));
    EXPECT_TRUE(prompts.asked.empty());

    // After the logoff the host takes no request until the next logon.
    std::vector<std::uint8_t> logoff(22, 0);
    TVekServ::BuildRequestHeader(logoff, 2, "\\HOME");
    TCommStatus status{};
    ASSERT_TRUE(serv->Transact(logoff, status));
    const int accepted[] = {0};
    int out = -1;
    session->CheckReplyHeader(status, out, 0, accepted, false);
    EXPECT_EQ(out, 0);
    EXPECT_FALSE(SendHostRequest(buffer, *session, 6002, "", buffer.size(), 22));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Not logged on");
}

TEST_F(Road, ANodeThatWantsALogonIsLoggedOnAndTheRequestGoesAgain)
{
    Start();
    Connect();
    Logon();
    prompts.passwords = {"nodepw2"};
    std::vector<std::uint8_t> buffer(300, 0);
    ASSERT_TRUE(SendHostRequest(buffer, *session, 10, "\\sys2", buffer.size(), 22));
    EXPECT_EQ(FieldText(buffer, 22, 10), "\\HOME");
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"Korvane Logon \\SYS2"});
    EXPECT_EQ(Requests(), (std::vector<std::string>{"1 ", "10 \\SYS2", "1 \\SYS2", "10 \\SYS2"}));
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_FALSE(TranscriptHolds("nodepw2"));
    EXPECT_FALSE(TranscriptHolds("homepw"));

    // Logged on there now: the next request passes without a question.
    ASSERT_TRUE(SendHostRequest(buffer, *session, 10, "\\SYS2", buffer.size(), 22));
    EXPECT_EQ(prompts.asked.size(), 1u);
}

TEST_F(Road, ANodeWhosePasswordExpiredTakesANewOneThenAnswers)
{
    Start();
    Connect();
    Logon();
    prompts.passwords = {"fresh3"};
    std::vector<std::uint8_t> buffer(300, 0);
    std::string text = "untouched";
    EXPECT_TRUE(SendHostRequestText(buffer, *session, 12, text, "\\SYS3", buffer.size(), 22));
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"Korvane Change Password"});
    EXPECT_EQ(Requests(), (std::vector<std::string>{"1 ", "12 \\SYS3", "1 \\SYS3", "12 \\SYS3"}));
    EXPECT_FALSE(TranscriptHolds("fresh3"));

    // Refused and cancelled on a node that still wants a logon: the host's text comes back.
    EXPECT_FALSE(SendHostRequestText(buffer, *session, 12, text, "\\SYS2", buffer.size(), 22));
    EXPECT_EQ(text, "Logon required on node \\SYS2");
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Road, TheRoadWorksEncryptedInBothKeyModes)
{
    const struct {
        const char* encryption;
        bool keyAgreement;
    } modes[] = {
        {R"(, "encryption": {"cipher": 3, "key_len": 32, "public_key_len": 64})", true},
        {R"(, "encryption": {"cipher": 2, "key_len": 24, "public_key_len": 0})", false},
    };
    for (const auto& mode : modes) {
        const char* encryption = mode.encryption;
        SCOPED_TRACE(encryption);
        prompts.asked.clear();
        Start(Fixture("", "", encryption));
        Connect();
        Negotiate();
        Logon();
        prompts.passwords = {"nodepw2"};
        std::vector<std::uint8_t> buffer(300, 0);
        ASSERT_TRUE(SendHostRequest(buffer, *session, 10, "\\SYS2", buffer.size(), 22));
        EXPECT_EQ(FieldText(buffer, 22, 10), "\\HOME");
        EXPECT_EQ(prompts.asked.size(), 1u);
        std::vector<std::string> expected{"67 ", "68 ", "1 ", "10 \\SYS2", "1 \\SYS2", "10 \\SYS2"};
        if (!mode.keyAgreement)
            expected.erase(expected.begin() + 1);
        EXPECT_EQ(Requests(), expected);
        EXPECT_FALSE(TranscriptHolds("SUPER.OPER", true)); // the bodies went encrypted
        TCommStatus status{};
        ASSERT_TRUE(serv->CloseAndWait(1, status));
        lib.ReSetEncryption();
        serv.reset();
    }
}

TEST_F(Road, TheHostAnswersOwnLogonsAsItsUsersAre)
{
    Start(Fixture(R"(, {"name": "WARN.USER", "password": "w", "logon_status": 26,
                        "logon_text": "Your password expires in 3 days"},
                      {"name": "OLD.USER", "password": "o", "expired": true, "reject_new": 1})"));
    Connect();
    const struct {
        const char* name;
        const char* password;
        const char* newPassword;
        int status;
        const char* text;
    } rows[] = {
        {"SUPER.OPER", "wrong", "", 48, "Invalid user name or password"},
        {"WARN.USER", "w", "", 26, "Your password expires in 3 days"},
        {"OLD.USER", "o", "", 86, "Your password has expired"},
        {"OLD.USER", "o", "new1", 86, "New password not accepted"},
        {"OLD.USER", "o", "new2", 0, ""},
        {"OLD.USER", "new2", "", 0, ""},
    };
    for (const auto& row : rows) {
        std::string text;
        EXPECT_EQ(OwnLogon(row.name, row.password, row.newPassword, &text), row.status)
            << row.name << " " << row.newPassword;
        EXPECT_EQ(text, row.text);
    }
    EXPECT_FALSE(TranscriptHolds("new2"));
}

TEST_F(Road, TheHostsFaultsPerCodeAndNodeReachTheCaller)
{
    Start(Fixture("", R"(, "faults": [
        {"code": 10, "node": "\\HOME", "nth": 1, "status": 11, "text": "Node busy"},
        {"code": 10, "node": "\\HOME", "nth": 2, "status": 11, "text": null},
        {"code": 10, "node": "\\HOME", "nth": 3, "short": 8},
        {"code": 10, "node": "\\HOME", "nth": 4, "wrong_echo": true},
        {"code": 10, "node": "\\HOME", "nth": 5, "short": 30}])"));
    Connect();
    Logon();
    const struct {
        bool ok;
        const char* box;
    } rows[] = {{false, "Node busy"}, {false, nullptr}, {false, nullptr},
                {false, nullptr},     {true, nullptr},  {true, nullptr}};
    for (const auto& row : rows) {
        messages.boxes.clear();
        std::vector<std::uint8_t> buffer(300, 0xEE);
        EXPECT_EQ(SendHostRequest(buffer, *session, 10, "", buffer.size(), 22), row.ok);
        ASSERT_EQ(messages.boxes.size(), row.box ? 1u : 0u);
        if (row.box) {
            EXPECT_EQ(messages.boxes[0].text, row.box);
        }
        if (row.ok) {
            EXPECT_EQ(buffer[299], 0); // past a short reply nothing of the request is left
        }
    }
}

TEST_F(Road, TheListOfSystemsHoldsWhatTheHostKnows)
{
    for (const int count : {0, 300}) {
        Start(Fixture("", R"(, "system_count": )" + std::to_string(count)));
        Connect();
        Logon();
        std::vector<std::uint8_t> buffer(24025, 0);
        ASSERT_TRUE(SendHostRequest(buffer, *session, 6002, "", buffer.size(), 22));
        EXPECT_EQ(vek::platform::GetBe16(buffer, 22), count);
        if (count > 0) {
            EXPECT_EQ(FieldText(buffer, 24 + 8 * (count - 1), 8), "\\S00300");
        }
        TCommStatus status{};
        serv->CloseAndWait(1, status);
        serv.reset();
    }
}

} // namespace
