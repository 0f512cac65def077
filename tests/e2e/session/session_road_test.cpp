// korvane's road to the host end to end: the connection object and the request functions over
// the real libDavUvavX.so, against the host simulator on loopback. The connect road, a request
// to the home node, one to a node that wants a logon, one to a node whose password has expired,
// and the same through both key modes of the encryption.
#include "client/session/logon/vek_session.h"
#include "client/session/road/host_header.h"
#include "client/session/road/host_request.h"
#include "platform/text/byte_order.h"
#include "road_fixture.h"

#include <array>
#include <memory>

namespace {

using namespace vek::session;
using namespace std::chrono_literals;
using vek::test::GatewaySim;
using vek::test::JsonLine;

// The host: the server process on \\HOME, a node that wants a logon, one whose password has
// expired; more users, host members and fixture members as a test needs them.
std::string Fixture(const std::string& users = "", const std::string& host = "",
                    const std::string& top = "")
{
    // Fixture text is spliced in by string concatenation. `users` lands inside the users array and
    // `host` inside the host object, while `top` goes after host at the top level, so each must
    // begin with a comma. Fixture("", "", R"(, "encryption": {...})") puts encryption beside
    // gateway and servers.
    return R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV", "$KV2"],
      "host": {"nodes": ["\\SYS2", "\\SYS3"],
               "systems": ["\\HOME", "\\SYS2", "\\sys2", "\\SYS3"],
               "users": [{"name": "SUPER.OPER", "password": "homepw",
                          "nodes": {"\\SYS2": {"password": "nodepw2", "logon": true},
                                    "\\SYS3": {"expired": true}}})" +
           users + "]" + host + "}" + top + "}";
}

class Road : public vek::test::RoadFixture {
protected:
    // The default argument lets tests call Start() for the standard host; it hides the base Start,
    // which takes no default.
    void Start(const std::string& fixture = Fixture()) { RoadFixture::Start(fixture); }
};

TEST_F(Road, TheConnectRoadListsOpensAndAHomeRequestComesBack)
{
    Start();
    // The servers are listed from the ini file before any connection. A finished listing leaves
    // the connection object idle and nothing counted as busy.
    ASSERT_TRUE(serv->ListServersAndWait(ini.string(), VC_COMTYPE_TCP));
    EXPECT_EQ(serv->ServerList(), (std::vector<std::string>{"$KV", "$KV2"}));
    EXPECT_EQ(serv->GetState(), TVekServ::State::Idle);
    EXPECT_EQ(busy.Depth(), 0);

    Connect();
    EXPECT_EQ(serv->ServerNode(), "\\HOME");
    Logon();
    std::vector<std::uint8_t> buffer(24025, 0);
    // The reply carries a big-endian system count at offset 22 and names from offset 24; the
    // fixture's four systems give a count of 4.
    ASSERT_TRUE(SendHostRequest(buffer, *session, 6002, "", buffer.size(), 22));
    EXPECT_EQ(vek::platform::GetBe16(buffer, 22), 4);
    EXPECT_EQ(FieldText(buffer, 24, 10), "\\HOME");
    EXPECT_TRUE(messages.boxes.empty());
    // Requests records code and node per request. The own logon "1 " has an empty node, and an
    // empty node in SendHostRequest goes out as \HOME.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"1 ", "6002 \\HOME"}));
    EXPECT_FALSE(TranscriptHolds("homepw"));
    EXPECT_TRUE(prompts.asked.empty());

    // After the logoff the host takes no request until the next logon.
    std::vector<std::uint8_t> logoff(22, 0);
    // The logoff is sent raw, so its header is checked by hand, with 0 as the only accepted
    // status.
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
    // The queued password answers the logon question asked when \SYS2 refuses the request. The
    // lowercase node is sent as \SYS2, and the request is repeated after the node logon.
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
    // The count stays at one because the node logon is remembered for the session.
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
    // On success the text argument stays as it was. The expired password makes the session ask for
    // a new one, log on to \SYS3 and repeat the request.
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
    // A non-zero public_key_len makes Negotiate exchange keys with message 68; with zero the local
    // key is drawn at random.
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
        // Each pass starts a fresh simulator, so the question list is cleared to count only this
        // pass.
        prompts.asked.clear();
        Start(Fixture("", "", encryption));
        Connect();
        // Negotiate comes before Logon so that the logon body already travels encrypted.
        Negotiate();
        Logon();
        prompts.passwords = {"nodepw2"};
        std::vector<std::uint8_t> buffer(300, 0);
        ASSERT_TRUE(SendHostRequest(buffer, *session, 10, "\\SYS2", buffer.size(), 22));
        EXPECT_EQ(FieldText(buffer, 22, 10), "\\HOME");
        EXPECT_EQ(prompts.asked.size(), 1u);
        std::vector<std::string> expected{"67 ", "68 ", "1 ", "10 \\SYS2", "1 \\SYS2", "10 \\SYS2"};
        // Without key agreement message 68 is never sent, so "68 " at index 1 is removed.
        if (!mode.keyAgreement)
            expected.erase(expected.begin() + 1);
        EXPECT_EQ(Requests(), expected);
        EXPECT_FALSE(TranscriptHolds("SUPER.OPER", true)); // the bodies went encrypted
        TCommStatus status{};
        // Closing, resetting the library's encryption and dropping the connection object lets the
        // next mode start from nothing.
        ASSERT_TRUE(serv->CloseAndWait(1, status));
        lib.ReSetEncryption();
        serv.reset();
    }
}

TEST_F(Road, TheHostAnswersOwnLogonsAsItsUsersAre)
{
    // WARN.USER logs on with status 26 and a warning text. OLD.USER has an expired password, and
    // its reject_new of 1 refuses the first new password offered.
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
    // The rows depend on their order: new1 is refused, new2 is accepted, and only then does logon
    // with new2 give status 0 and an empty text.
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
    // Each fault matches code 10 to \HOME and its nth request, so the five faults hit rows one to
    // five in turn; the sixth request gets a normal reply.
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
    } rows[] = {{false, "Node busy"},
                {false, nullptr},
                {false, "Incomplete reply received from server process."}, // cut in its header
                {false, nullptr},
                {true, nullptr},
                {true, nullptr}};
    // A status with a text shows that text in a box, while a null text fails silently. A cut
    // header gives the incomplete-reply box and a wrong echo fails silently; a reply cut to 30
    // bytes is still accepted.
    for (const auto& row : rows) {
        messages.boxes.clear();
        // Filling with 0xEE lets the byte-299 check tell leftover request bytes from a cleared
        // reply area.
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
    // Zero systems checks the empty list; 300 checks a list far larger than the fixture's own.
    for (const int count : {0, 300}) {
        Start(Fixture("", R"(, "system_count": )" + std::to_string(count)));
        Connect();
        Logon();
        std::vector<std::uint8_t> buffer(24025, 0);
        ASSERT_TRUE(SendHostRequest(buffer, *session, 6002, "", buffer.size(), 22));
        EXPECT_EQ(vek::platform::GetBe16(buffer, 22), count);
        // Entries are 8 bytes from offset 24, so with 300 systems the last sits at 24 + 8 × 299 =
        // 2416.
        if (count > 0) {
            EXPECT_EQ(FieldText(buffer, 24 + 8 * (count - 1), 8), "\\S00300");
        }
        TCommStatus status{};
        serv->CloseAndWait(1, status);
        serv.reset();
    }
}

} // namespace
