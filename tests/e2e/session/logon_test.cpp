// korvane's logon end to end: the engine and the session over the real libDavUvavX.so against
// the host simulator on loopback, with the connection values in a private settings store. A
// plain logon with its node information, both system lists and the logoff; every cipher and key
// length in both key modes; the host's statuses 26, 86 and refusals; a session that requires
// encryption from a host that offers none.
#include "client/session/logon/alarm_mon_engine.h"
#include "client/session/road/davuvavx_library.h"
#include "client/session/road/qt_poll_timer.h"
#include "client/session/settings/ini.h"
#include "common/bridge/delay.h"
#include "common/nsk/system_list.h"
#include "common/window/ui/vek_app.h"
#include "platform/registry/registry_store.h"
#include "support/gateway_sim.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"

#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace vek::session;
using vek::test::GatewaySim;
using vek::test::JsonLine;

// Registry key under which Start writes the "Default" session's connection values and which the
// settings store opens. Every test uses this one key, so each Start overwrites what the previous
// row left there.
constexpr const char* kSessions = "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions";

// Answers the new-password prompt from a queue. Each AskNewPassword call is counted and takes the
// front answer, returning nullopt once the queue is empty. Node passwords are always declined.
class NewPasswords final : public LogonPrompts {
public:
    // Consumed front to back. AnExpiredPasswordIsChangedOnTheSecondTry queues two answers, so
    // asked ends at 2 there.
    std::deque<std::string> answers;
    // Counts every call, including any that found the queue empty.
    int asked = 0;

    std::optional<vek::platform::SecretString> AskNewPassword(std::string_view) override
    {
        ++asked;
        // An empty queue yields nullopt, not an empty password.
        if (answers.empty())
            return std::nullopt;
        vek::platform::SecretString s(answers.front());
        answers.pop_front();
        return s;
    }
    std::optional<vek::platform::SecretString> AskNodePassword(std::string_view, std::string_view,
                                                               std::string_view) override
    {
        return std::nullopt;
    }
};

// The logon dialog accepts at once with session "Default" and server "$KV". It returns whatever
// logonName and password hold when Execute runs, so a row must set them before LogOn.
class Dialog final : public LogonDialog {
public:
    std::string logonName = "SUPER.OPER";
    std::string password = "homepw";

    std::optional<TLogonValues> Execute(TVekServ&) override
    {
        return TLogonValues{"Default", "$KV", logonName, vek::platform::SecretString(password), ""};
    }
};

// Builds the simulator's JSON. `host` is spliced inside the "host" object just before its closing
// brace, and `top` goes at the top level before the last brace, so each must begin with a comma,
// as in Fixture("", R"(, "system_count": 0)"). The systems list holds \SYS2 twice in different
// case: the session's list ends with three names and the engine's with four.
std::string Fixture(const std::string& top = "", const std::string& host = "")
{
    return R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
      "host": {"nodes": ["\\SYS2", "\\SYS3"], "systems": ["\\HOME", "\\SYS2", "\\sys2", "\\SYS3"],
               "users": [{"name": "SUPER.OPER", "password": "homepw"},
                         {"name": "WARN.USER", "password": "w", "logon_status": 26,
                          "logon_text": "Your password expires in 3 days"},
                         {"name": "OLD.USER", "password": "o", "expired": true,
                          "reject_new": 1}])" +
           host + "}" + top + "}";
}

class Logon : public ::testing::Test {
protected:
    // The old engine is reset first, so a session still logged on sends its logoff to the old
    // simulator before that simulator is replaced. The values then point at the new simulator's
    // port. SessionServices is rebuilt on every call, so it carries the new template path.
    void Start(const std::string& fixture = Fixture())
    {
        engine.reset();
        sim = std::make_unique<GatewaySim>(fixture);
        const auto values = store.CreateKey(std::string(kSessions) + "\\Default");
        values.WriteText("Host_IP_Addr", "127.0.0.1");
        // The simulator's port can differ on each Start, so it is written on every call.
        values.WriteDword("TcpIp_Port", static_cast<std::uint32_t>(sim->port()));
        values.WriteDword("Timeout", 10000);
        values.WriteText("Server", "$KV");
        values.WriteText("PollInterval", "10");
        templates = sim->folder() / "DavUvavX.cmd";
        // A one-line template file with two %s slots, placed in the simulator's folder.
        std::ofstream(templates) << "00001=Logon to %s as %s\n";
        ini.OpenKey(kSessions, true);
        vek::common::AppRecord record = vek::common::EmptyAppRecord();
        vek::common::SetField(record.InternalName, "vekKorvane");
        vek::common::SetField(record.ProductVersion, "2.3.0.9");
        // Fields are positional and must follow SessionServices' declaration order; nullptr and {}
        // fill its last two.
        services = std::make_unique<SessionServices>(SessionServices{lib,
                                                                     messages,
                                                                     prompts,
                                                                     timer,
                                                                     vek::common::EventLoopClock(),
                                                                     "Korvane",
                                                                     &systems,
                                                                     templates,
                                                                     &ini,
                                                                     record,
                                                                     nullptr,
                                                                     {}});
    }

    // Constructing the engine runs the whole logon. The asserts require only that a session exists
    // and that its logon has ended, so refusal rows pass through here too. An ASSERT failing in
    // this helper returns only from the helper, and the calling test goes on.
    void LogOn()
    {
        engine = std::make_unique<TvekAlarmMonEngine>(*services, busy, &dialog);
        ASSERT_NE(engine->Session(), nullptr);
        ASSERT_TRUE(engine->Session()->LogonEnded());
    }

    // Also called by hand between loop rows, so it must tolerate running twice. The engine is
    // released, sending its logoff if it is logged on, before the library's encryption is reset
    // for the next row.
    void TearDown() override
    {
        engine.reset();
        lib.ReSetEncryption();
    }

    // Each entry is a code and a node, as the host received them. A request with no node ends in a
    // space, as "67 ".
    std::vector<std::string> Requests() const { return vek::test::HostRequests(*sim); }

    // Whether a packet the host received holds `text`.
    bool PacketsHold(const std::string& text) const
    {
        return vek::test::TranscriptHolds(*sim, text, true);
    }

    // Copies the names from the system list that the session fills through services.
    std::vector<std::string> SystemNames() const
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < systems.Count(); ++i)
            out.push_back(systems[i].name);
        return out;
    }

    // Declared first, so it is built before the registry stores below and destroyed after them.
    vek::test::TempHome home;
    vek::platform::RegistryStore store = vek::platform::RegistryStore::OpenUser();
    // A second handle to the same user store, through which the session reads what `store` wrote.
    vek::session::TIni ini{vek::platform::RegistryStore::OpenUser()};
    std::unique_ptr<GatewaySim> sim;
    std::filesystem::path templates;
    DavUvavXLibrary lib;
    vek::common::TVekApp busy;
    vek::test::RecordingMessages messages;
    NewPasswords prompts;
    QtPollTimer timer;
    // Start never clears this list, so a test that loops must call systems.Clear() itself.
    vek::common::tSystems systems;
    Dialog dialog;
    std::unique_ptr<SessionServices> services;
    // Declared last, so it is destroyed first, while services, lib and sim still exist for its
    // logoff.
    std::unique_ptr<TvekAlarmMonEngine> engine;
};

TEST_F(Logon, APlainLogonListsTheSystemsAndLogsOffWhenItGoes)
{
    Start();
    LogOn();
    TVekSession& session = *engine->Session();
    EXPECT_TRUE(session.LoggedOn());
    EXPECT_EQ(session.HomeNode(), "\\HOME");
    EXPECT_EQ(session.EncryptionStatus(), "Data is not being encrypted");
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(busy.Depth(), 0);
    // The fixture offers no encryption, so no "68 " is sent. The requests after the logon ("1 ")
    // carry the home node.
    EXPECT_EQ(Requests(),
              (std::vector<std::string>{"67 ", "1 ", "10 \\HOME", "12 \\HOME", "6002 \\HOME"}));
    // The session's list folds "\\sys2" into "\\SYS2", leaving three names; the engine's list
    // keeps all four.
    EXPECT_EQ(SystemNames(), (std::vector<std::string>{"\\HOME", "\\SYS2", "\\SYS3"})); // 12
    EXPECT_EQ(engine->SystemNames(),
              (std::vector<std::string>{"\\HOME", "\\SYS2", "\\SYS2", "\\SYS3"})); // 6002
    EXPECT_FALSE(PacketsHold("homepw")); // the simulator masks what it records

    // Destroying the engine is what sends the logoff "2 \\HOME".
    engine.reset();
    EXPECT_EQ(Requests().back(), "2 \\HOME");
}

// Six ciphers times three public key lengths give 18 rows, each with its own Start and TearDown.
// keyLength is in bytes; a DES key uses 7 bits of each byte, so 8 bytes give 56 and 24 give 168,
// while an AES key uses all 8 bits, so 32 bytes give 256.
TEST_F(Logon, EveryCipherAndKeyLengthInBothKeyModes)
{
    const struct {
        int cipher, keyLength;
        const char* text;
    } ciphers[] = {{1, 8, "DES 56"},   {2, 16, "DES3 112"}, {2, 24, "DES3 168"},
                   {3, 16, "AES 128"}, {3, 24, "AES 192"},  {3, 32, "AES 256"}};
    for (const auto& c : ciphers) {
        // A public key length of 0 is the local-key mode. 32 and 64 add the key agreement request
        // "68 ".
        for (const int publicKeyLength : {0, 32, 64}) {
            SCOPED_TRACE(std::string(c.text) + " public " + std::to_string(publicKeyLength));
            Start(Fixture(R"(, "encryption": {"cipher": )" + std::to_string(c.cipher) +
                          R"(, "key_len": )" + std::to_string(c.keyLength) +
                          R"(, "public_key_len": )" + std::to_string(publicKeyLength) + "}"));
            LogOn();
            TVekSession& session = *engine->Session();
            EXPECT_TRUE(session.LoggedOn());
            EXPECT_TRUE(session.Encrypted());
            // A local key is said to hide nothing: it follows from the seed sent in clear.
            EXPECT_EQ(session.EncryptionStatus(),
                      "Data is being encrypted (" + std::string(c.text) + "-bit)" +
                          (publicKeyLength == 0
                               ? " with a local key: it hides nothing from an eavesdropper"
                               : ""));
            std::vector<std::string> expected{"67 ",       "68 ",       "1 ",
                                              "10 \\HOME", "12 \\HOME", "6002 \\HOME"};
            // Index 1 is "68 ", which no local-key row sends.
            if (publicKeyLength == 0)
                expected.erase(expected.begin() + 1);
            EXPECT_EQ(Requests(), expected);
            EXPECT_EQ(engine->SystemNames().size(), 4u); // replies decrypted as they should
            // The user name could show in a packet only if the logon had gone in clear.
            EXPECT_FALSE(PacketsHold("SUPER.OPER"));     // the logon went encrypted
            EXPECT_TRUE(messages.boxes.empty());
            TearDown();
        }
    }
}

// Each row must end with exactly one "Logon Error" box, even the row that logs on with the host's
// status 26.
TEST_F(Logon, TheHostsStatusesReachTheUser)
{
    const struct {
        const char* what;
        const char* logonName;
        const char* password;
        std::string hostFaults;
        bool loggedOn;
        const char* box;
    } rows[] = {
        {"logged on with a message", "WARN.USER", "w", "", true, "Your password expires in 3 days"},
        {"refused with a text", "SUPER.OPER", "wrong", "", false, "Invalid user name or password"},
        {"refused without a text", "SUPER.OPER", "homepw",
         R"(, "faults": [{"code": 1, "nth": 1, "status": 48, "text": null}])", false,
         "Unknown error event occurred"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        messages.boxes.clear();
        dialog.logonName = row.logonName;
        dialog.password = row.password;
        Start(Fixture("", row.hostFaults));
        LogOn();
        EXPECT_EQ(engine->Session()->LoggedOn(), row.loggedOn);
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].caption, "Logon Error");
        EXPECT_EQ(messages.boxes[0].text, row.box);
        // In every row, including the one that logs on with a message, nothing follows the logon
        // request before the engine is reset.
        EXPECT_EQ(Requests(), (std::vector<std::string>{"67 ", "1 "}));
        engine.reset();
        // Only a session that logged on logs off.
        EXPECT_EQ(Requests().back(), row.loggedOn ? "2 \\HOME" : "1 ");
    }
}

// The host refuses OLD.USER's first new password (reject_new: 1). Three logons go out: the first
// with the old password, then one with "new1", refused, then one with "new2", accepted. The prompt
// is therefore asked twice.
TEST_F(Logon, AnExpiredPasswordIsChangedOnTheSecondTry)
{
    dialog.logonName = "OLD.USER";
    dialog.password = "o";
    prompts.answers = {"new1", "new2"};
    Start();
    LogOn();
    EXPECT_TRUE(engine->Session()->LoggedOn());
    EXPECT_EQ(prompts.asked, 2);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(Requests(), (std::vector<std::string>{"67 ", "1 ", "1 ", "1 ", "10 \\HOME",
                                                    "12 \\HOME", "6002 \\HOME"}));
    // The accepted new password must not appear in any packet the host received.
    EXPECT_FALSE(PacketsHold("new2"));
}

TEST_F(Logon, EmptySystemListsLeaveTheListsEmpty)
{
    // "system_count": 0 makes both list replies empty.
    Start(Fixture("", R"(, "system_count": 0)"));
    LogOn();
    EXPECT_TRUE(engine->Session()->LoggedOn());
    EXPECT_TRUE(SystemNames().empty());
    EXPECT_TRUE(engine->SystemNames().empty());
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Logon, AnOverLongSystemNameIsSkippedAndTheRestRead)
{
    // (A later "systems" member replaces the fixture's own.)
    Start(Fixture("", R"(, "systems": ["\\HOME", "\\NAMETOOLONG", "\\SYS2", "\\SYS3"])"));
    LogOn();
    EXPECT_TRUE(engine->Session()->LoggedOn());
    // Only the over-long name is dropped; the names after it are still read.
    EXPECT_EQ(SystemNames(), (std::vector<std::string>{"\\HOME", "\\SYS2", "\\SYS3"}));
    EXPECT_TRUE(messages.boxes.empty());
}

// Every message of the logon road answered with a reply cut inside its header and one cut
// inside its body: each is a failed request with the one box that says so, and nothing of it
// is taken as the host's answer (no logon, no key, no systems).
TEST_F(Logon, ACutReplyOfTheLogonRoadIsAFailedRequest)
{
    // Used only for the 68 rows, since a reply to 68 exists only when a key is agreed.
    const std::string agreement = R"(, "encryption": {"cipher": 3, "key_len": 32,
                                      "public_key_len": 32})";
    const std::vector<std::string> all{"67 ", "1 ", "10 \\HOME", "12 \\HOME", "6002 \\HOME"};
    const std::vector<std::string> upToLogon{"67 ", "1 "};
    // A cut at 67, 68 or 1 ends the road at that request. Cuts at 10, 12 or 6002 fail only that
    // request: the logon stands and the other requests still go out. For example, a cut 12 leaves
    // the session's list at 0 while 6002 still yields 4 names.
    const struct {
        int code;
        int bytes; // what arrives of the reply
        bool loggedOn;
        std::vector<std::string> sent;
        std::size_t systems; // of 12, then of 6002
        std::size_t networkSystems;
    } rows[] = {
        {67, 10, false, {"67 "}, 0, 0},
        {67, 25, false, {"67 "}, 0, 0}, // the cipher, not its key lengths
        {68, 10, false, {"67 ", "68 "}, 0, 0},
        {68, 40, false, {"67 ", "68 "}, 0, 0}, // 18 of the key's 32 bytes
        {1, 5, false, upToLogon, 0, 0},
        {1, 40, false, upToLogon, 0, 0}, // the status, not the home node and the user
        {10, 11, true, all, 3, 4},
        {10, 100, true, all, 3, 4},
        {12, 10, true, all, 0, 4},
        {12, 30, true, all, 0, 4}, // the first name, not the others
        {6002, 10, true, all, 3, 0},
        {6002, 25, true, all, 3, 0}, // the count and one byte of a name
    };
    for (const auto& row : rows) {
        const std::string what = std::to_string(row.code) + " cut to " + std::to_string(row.bytes);
        SCOPED_TRACE(what);
        messages.boxes.clear();
        // Cleared by hand because the list outlives Start and would keep the previous row's names.
        systems.Clear();
        // Only 68 needs a key agreement; the other replies are cut as the host sends them.
        Start(Fixture(row.code == 68 ? agreement : "",
                      R"(, "faults": [{"code": )" + std::to_string(row.code) +
                          R"(, "nth": 1, "short": )" + std::to_string(row.bytes) + "}]"));
        LogOn();
        EXPECT_EQ(engine->Session()->LoggedOn(), row.loggedOn);
        // Exactly one message per row, whether the logon survives or not.
        EXPECT_EQ(messages.shown(), std::vector<std::string>{
                                        "Error: Incomplete reply received from server process."});
        EXPECT_EQ(Requests(), row.sent);
        EXPECT_EQ(SystemNames().size(), row.systems);
        EXPECT_EQ(engine->SystemNames().size(), row.networkSystems);
        if (!row.loggedOn) {
            // A failed road must leave no home node taken from the partial reply.
            EXPECT_TRUE(engine->Session()->HomeNode().empty());
        }
        TearDown();
    }
}

// A logged-on-with-a-message reply (26) whose text follows the header at once: a text long
// enough to reach past the user's name stands where the home node and the user's fields belong.
// They never came, so the reply is as cut as one that ends before them.
TEST_F(Logon, AMessageInPlaceOfTheLogonFieldsIsACutReply)
{
    // 33 characters of message plus 90 'X' make 123, past the 112 bytes the assert requires.
    const std::string text = "YOUR PASSWORD EXPIRES IN 3 DAYS. " + std::string(90, 'X');
    ASSERT_GT(text.size(), 112u);
    Start(Fixture("", R"(, "faults": [{"code": 1, "nth": 1, "status": 26, "text": ")" + text +
                          R"("}])"));
    // Status 26 normally logs on (see TheHostsStatusesReachTheUser), but here the reply is handled
    // as cut.
    LogOn();
    EXPECT_FALSE(engine->Session()->LoggedOn());
    EXPECT_TRUE(engine->Session()->HomeNode().empty());
    EXPECT_EQ(messages.shown(),
              std::vector<std::string>{"Error: Incomplete reply received from server process."});
    EXPECT_EQ(Requests(), (std::vector<std::string>{"67 ", "1 "}));
}

TEST_F(Logon, ALogoffAnsweredWithACutReplySaysSo)
{
    // Only the logoff reply is cut, so the logon succeeds and the error appears when the engine is
    // reset.
    Start(Fixture("", R"(, "faults": [{"code": 2, "nth": 1, "short": 10}])"));
    LogOn();
    ASSERT_TRUE(engine->Session()->LoggedOn());
    engine.reset();
    EXPECT_EQ(Requests().back(), "2 \\HOME");
    EXPECT_EQ(messages.shown(),
              std::vector<std::string>{"Error: Incomplete reply received from server process."});
}

TEST_F(Logon, ASessionThatRequiresEncryptionStopsBeforeTheLogon)
{
    Start();
    // Written after Start but before LogOn, and the session that LogOn builds sees it. The plain
    // fixture offers no encryption, so the session stops after "67 ".
    store.CreateKey(std::string(kSessions) + "\\Default").WriteText("Encryption", "TRUE");
    LogOn();
    EXPECT_FALSE(engine->Session()->LoggedOn());
    EXPECT_EQ(Requests(), std::vector<std::string>{"67 "});
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Logon Error");
    EXPECT_EQ(messages.boxes[0].text, TVekSession::kEncryptionRequired);
}

// With Encryption "2", a local key is refused even for AES 256, and single DES is refused even
// with a key agreement. AES and triple DES pass only with an agreement.
TEST_F(Logon, StrongEncryptionRefusesTheLocalKeyAndSingleDes)
{
    const struct {
        const char* what;
        int cipher, keyLength, publicKeyLength;
        bool loggedOn;
    } rows[] = {
        {"a local key", 3, 32, 0, false},
        {"single DES with a key agreement", 1, 8, 64, false},
        {"AES with a key agreement", 3, 32, 64, true},
        {"triple DES with a key agreement", 2, 24, 32, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        messages.boxes.clear();
        Start(Fixture(R"(, "encryption": {"cipher": )" + std::to_string(row.cipher) +
                      R"(, "key_len": )" + std::to_string(row.keyLength) +
                      R"(, "public_key_len": )" + std::to_string(row.publicKeyLength) + "}"));
        // Set after Start and before LogOn, as in
        // ASessionThatRequiresEncryptionStopsBeforeTheLogon.
        store.CreateKey(std::string(kSessions) + "\\Default").WriteText("Encryption", "2");
        LogOn();
        EXPECT_EQ(engine->Session()->LoggedOn(), row.loggedOn);
        if (row.loggedOn) {
            EXPECT_TRUE(messages.boxes.empty());
        } else {
            // Nothing went out after the offer: no key agreement, no logon.
            EXPECT_EQ(Requests(), std::vector<std::string>{"67 "});
            ASSERT_EQ(messages.boxes.size(), 1u);
            EXPECT_EQ(messages.boxes[0].text, TVekSession::kStrongEncryptionRequired);
        }
        TearDown();
    }
}

} // namespace
