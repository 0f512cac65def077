// The session over the scripted library: the logon request as built, the encryption in both
// key modes and when it cannot be agreed, every status of the logon reply with the change of an
// expired password, every end of the logon road, and the logoff when it goes.
#include "client/session/logon/vek_session.h"
#include "client/session/settings/settings.h"
#include "platform/text/byte_order.h"
#include "unit/client/session/logon/session_fixture.h"

#include <algorithm>
#include <deque>
#include <ostream>

namespace {

using namespace vek::test;
using vek::session::TVekSession;
using State = vek::session::TVekServ::State;

// Returns the `length` bytes from offset `at` as a string, so fields holding NULs or padding
// compare byte for byte. The caller keeps at + length within the message.
std::string Field(const std::vector<std::uint8_t>& m, std::size_t at, std::size_t length)
{
    return {m.begin() + static_cast<std::ptrdiff_t>(at),
            m.begin() + static_cast<std::ptrdiff_t>(at + length)};
}

// Cuts the text to `width`, then pads it with `pad` up to `width`. For example, Padded("homepw",
// 65, ' ') is "homepw" followed by 59 spaces, and a 70-character text keeps only its first 65
// characters.
std::string Padded(const std::string& text, std::size_t width, char pad)
{
    std::string out = text.substr(0, width);
    out.resize(width, pad);
    return out;
}

// Adds nothing to SessionFixture, so each TEST_F starts from a fresh fixture with the default host
// script and dialog values.
class Session : public SessionFixture {};

TEST_F(Session, APlainLogonSendsTheRequestAsTypedThenNodeInformationAndTheSystemList)
{
    // The poll interval is stored under the section "Work". The check at the end of this test
    // shows that the session reads it once the typed name is trimmed.
    ini.WriteString("Work", "PollInterval", "50");
    // The spaces around the name check the trimming: " Work " becomes "Work" in the session, the
    // settings and the library's current session.
    dialog.sessionName = " Work ";
    LogOn();
    // The dialog is given the session's own connection object, not a copy.
    EXPECT_EQ(dialog.borrowed, &session->Serv());
    EXPECT_TRUE(session->LoggedOn());
    EXPECT_EQ(session->HomeNode(), "\\HOME");
    EXPECT_EQ(session->SessionName(), "Work");
    // The dialog typed "$kv"; the session upper-cases the server name.
    EXPECT_EQ(session->GetServer(), "$KV");
    EXPECT_TRUE(session->LogonMessage().empty());
    // Each entry is "code node". Messages 67 and 1 go out with an empty node, while 10 and 12 go
    // to the home node named by the logon. No 68 is written because the scripted host reports a
    // public key length of 0.
    EXPECT_EQ(Requests(lib), (std::vector<std::string>{"67 ", "1 ", "10 \\HOME", "12 \\HOME"}));
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(busy.Depth(), 0);
    EXPECT_FALSE(busy.QuitRequest);

    // The session chosen is the one the library reads, and its poll interval is the one used.
    EXPECT_EQ(ini.SessionName(), "Work");
    EXPECT_EQ(vek::session::GetCurrentSessionName(ini.Store(), Services().record), "Work");
    EXPECT_EQ(timer.interval, std::chrono::milliseconds(50));

    // Message 67 carries the seed; the logon request its fields.
    EXPECT_EQ(lib.writes[0].size(), 24u);
    // The seed is stored big-endian at offset 18. FixedRandom draws 4241 and the seed is one more,
    // 4242.
    EXPECT_EQ(vek::platform::GetBe16(lib.writes[0], 18), 4242);
    const auto logon = LogonRequest(0);
    // The logon request is 262 bytes. After the 22-byte header come 10 zero bytes (22..31), the
    // name (32..92), the password (93..157), the policy (158..186) and 75 more bytes (187..261).
    ASSERT_EQ(logon.size(), 262u);
    EXPECT_EQ(Field(logon, 22, 10), std::string(10, '\0'));
    // The name is padded with NULs, while the password on the next line is padded with spaces.
    EXPECT_EQ(Field(logon, 32, 61), Padded("SUPER.OPER", 61, '\0'));
    EXPECT_EQ(Field(logon, 93, 65), Padded("homepw", 65, ' '));
    // "policy1" from the dialog is sent upper-cased and NUL-padded.
    EXPECT_EQ(Field(logon, 158, 29), Padded("POLICY1", 29, '\0'));
    // On a first logon nothing goes here. The expired-password test shows that a new password
    // (187..251) and a flag (252..253) are written in this range.
    EXPECT_EQ(Field(logon, 187, 75), std::string(75, '\0'));

    // The system list: names upper-cased, trimmed, each once, in reply order.
    ASSERT_EQ(systems.Count(), 3u);
    EXPECT_EQ(systems[0].name, "\\HOME");
    EXPECT_EQ(systems[1].name, "\\SYS2");
    EXPECT_EQ(systems[2].name, "\\SYS3");
    // The last status shown is the encryption status, and no "closed" entry follows a successful
    // logon.
    EXPECT_EQ(splash, (std::vector<std::string>{"Generating Public Keys...",
                                                "Requesting Encryption Data...",
                                                "Data is not being encrypted"}));
    EXPECT_FALSE(session->Encrypted());
}

TEST_F(Session, TheSeedHasFifteenBitsAndIsNeverZero)
{
    // The random source gives 0 .. 32766; the seed is one more.
    const struct {
        std::uint32_t drawn;
        std::uint16_t seed;
    } rows[] = {{0, 1}, {32767, 1}, {32766, 32767}, {4241, 4242}};
    for (const auto& row : rows) {
        // ClearRecord empties the written messages, so writes[0] is this logon's message 67.
        lib.ClearRecord();
        random.value = row.drawn;
        LogOn();
        EXPECT_EQ(vek::platform::GetBe16(lib.writes.at(0), 18), row.seed) << row.drawn;
        // The session is dropped before the next row so that LogOn can create a new one.
        session.reset();
    }
    // From the kernel when no source is given.
    Services().random = nullptr;
    lib.ClearRecord();
    LogOn();
    const std::uint16_t seed = vek::platform::GetBe16(lib.writes.at(0), 18);
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 32767);
}

// The name field takes at most 61 bytes and the password field at most 65. Longer texts are cut,
// and shorter ones are padded as in the plain logon test.
TEST_F(Session, PasswordsAndNamesFillTheirFieldsAndNoMore)
{
    const struct {
        std::string logonName, password, namePart, passwordPart;
    } rows[] = {
        {std::string(70, 'N'), std::string(65, 'p'), std::string(61, 'N'), std::string(65, 'p')},
        {"A.B", std::string(70, 'q'), Padded("A.B", 61, '\0'), std::string(65, 'q')},
        {"A.B", "**NONE**", Padded("A.B", 61, '\0'), std::string(65, ' ')},
    };
    for (const auto& row : rows) {
        lib.ClearRecord();
        dialog.logonName = row.logonName;
        dialog.password = row.password;
        LogOn();
        const auto logon = LogonRequest(0);
        EXPECT_EQ(Field(logon, 32, 61), row.namePart);
        EXPECT_EQ(Field(logon, 93, 65), row.passwordPart);
        session.reset();
    }
}

// One host cipher choice and the status text the session must show for it.
struct CipherRow {
    std::uint16_t cipher, keyLength, publicKeyLength;
    const char* status;
};

// Named by its fields: gtest would otherwise print the row's bytes, padding included.
void PrintTo(const CipherRow& row, std::ostream* os)
{
    *os << "cipher " << row.cipher << ", key " << row.keyLength << ", public key "
        << row.publicKeyLength;
}

// Runs the test below once for each row of INSTANTIATE_TEST_SUITE_P.
class Encryption : public SessionFixture, public testing::WithParamInterface<CipherRow> {};

TEST_P(Encryption, TheKeyIsSetUpInTheModeTheHostChoseAndTheStatusSaysWhich)
{
    const CipherRow& row = GetParam();
    host.cipher = row.cipher;
    host.keyLength = row.keyLength;
    host.publicKeyLength = row.publicKeyLength;
    LogOn();
    EXPECT_TRUE(session->LoggedOn());
    EXPECT_TRUE(session->Encrypted());
    EXPECT_TRUE(lib.encrypting);
    EXPECT_EQ(session->EncryptionStatus(), row.status);
    EXPECT_EQ(splash.back(), row.status);
    EXPECT_EQ(lib.cryptParams.ParamVer, 10);
    // The library's cipher number is one less than the host's: host 1 gives 0 and host 3 gives 2.
    EXPECT_EQ(lib.cryptParams.Cipher, row.cipher - 1);
    EXPECT_EQ(lib.cryptParams.ChainIV, 1);
    EXPECT_EQ(lib.cryptParams.KeyLen, row.keyLength);
    EXPECT_EQ(lib.cryptParams.PublicKeyLen, row.publicKeyLength);
    EXPECT_GE(lib.encryptionNextCalls, 1);

    // A public key length of 0 selects the local-key mode. No message 68 is sent, and the key is
    // derived from the seed.
    if (row.publicKeyLength == 0) {
        // The key the gateway derives from the seed: the generator's bytes from 4242 on.
        std::vector<std::uint8_t> expected(32, 0);
        // The generator starts from 4242, the seed that FixedRandom's 4241 produces. The 32-byte
        // key stays zero past keyLength.
        std::uint16_t state = 4242;
        for (std::size_t i = 0; i < row.keyLength; ++i)
            expected[i] = static_cast<std::uint8_t>(lib.RandomInt(255, &state));
        EXPECT_EQ(lib.localKey, expected);
        EXPECT_EQ(Requests(lib)[1], "1 ");
        EXPECT_EQ(lib.Count("VC_GenLocalKey"), 0);
    } else {
        // In public-key mode message 68 is the second write. It is 86 bytes: the 22-byte header
        // plus a 64-byte key area holding the own public key, with zeros after publicKeyLength.
        ASSERT_EQ(Requests(lib)[1], "68 ");
        const auto& m68 = lib.writes[1];
        ASSERT_EQ(m68.size(), 86u);
        for (std::size_t i = 0; i < 64; ++i)
            EXPECT_EQ(m68[22 + i], i < row.publicKeyLength ? lib.ownPublicKey[i] : 0) << i;
        ASSERT_EQ(lib.hostPublicKey.size(), row.publicKeyLength);
        EXPECT_EQ(lib.hostPublicKey[0], 0x10);
        EXPECT_EQ(lib.bitOffset, 133);
        EXPECT_EQ(lib.Count("VC_ResetTimer"), 1);
    }
    // No step time-out while the host computes its part.
    const auto first = std::find(lib.calls.begin(), lib.calls.end(), "VC_ResetTimerMax");
    const auto write = std::find(lib.calls.begin(), lib.calls.end(), "VC_Write");
    EXPECT_LT(first, write);
}

// The first three rows use the local key and their status carries a warning. The last three rows
// agree a key with the host's public key.
INSTANTIATE_TEST_SUITE_P(
    Ciphers, Encryption,
    testing::Values(CipherRow{1, 8, 0,
                              "Data is being encrypted (DES 56-bit) with a local key: it hides "
                              "nothing from an eavesdropper"},
                    CipherRow{2, 24, 0,
                              "Data is being encrypted (DES3 168-bit) with a local key: it hides "
                              "nothing from an eavesdropper"},
                    CipherRow{3, 32, 0,
                              "Data is being encrypted (AES 256-bit) with a local key: it hides "
                              "nothing from an eavesdropper"},
                    CipherRow{3, 16, 64, "Data is being encrypted (AES 128-bit)"},
                    CipherRow{2, 16, 32, "Data is being encrypted (DES3 112-bit)"},
                    CipherRow{1, 8, 64, "Data is being encrypted (DES 56-bit)"}));

TEST_F(Session, WithoutAKeyTheStatusSaysBodiesGoInClear)
{
    const struct {
        const char* what;
        std::uint16_t encryptionStatus, cipher, publicKeyLength, publicKeyStatus;
        const char* refusedExport;
    } rows[] = {
        {"67 refused", 5, 3, 0, 0, nullptr},
        {"cipher 0", 0, 0, 0, 0, nullptr},
        {"unknown cipher", 0, 7, 0, 0, nullptr},
        {"68 refused", 0, 3, 64, 1, nullptr},
        {"key agreement fails", 0, 3, 64, 0, "VC_GenLocalKey"},
        {"local key refused", 0, 1, 0, 0, "VC_SetLocalKey"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        lib.ClearRecord();
        lib.faults.clear();
        // The named export fails on its first call with error 905.
        if (row.refusedExport)
            lib.faults.push_back({row.refusedExport, 1, true, LibraryError(905, "no key")});
        // Each row starts from a library that is not encrypting, so a row that wrongly switched it
        // on is caught.
        lib.encrypting = false;
        host.encryptionStatus = row.encryptionStatus;
        host.cipher = row.cipher;
        // The key length is fixed at 8 for all rows; only the fields under test vary.
        host.keyLength = 8;
        host.publicKeyLength = row.publicKeyLength;
        host.publicKeyStatus = row.publicKeyStatus;
        LogOn();
        EXPECT_FALSE(session->Encrypted());
        EXPECT_FALSE(lib.encrypting);
        EXPECT_EQ(session->EncryptionStatus(), "Data is not being encrypted");
        EXPECT_TRUE(session->LoggedOn()); // a session that does not ask for encryption goes on
        session.reset();
        lib.faults.clear();
    }
    // No failure in these rows shows a message box.
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Session, ASessionThatRequiresEncryptionNeverSendsItsPasswordInClear)
{
    // Each of these setting values makes encryption required. The host script stays unencrypted
    // (cipher 0), so only message 67 is written and the password never leaves.
    for (const char* value : {"1", "TRUE", "true"}) {
        SCOPED_TRACE(value);
        ini.WriteString("Default", "Encryption", value);
        lib.ClearRecord();
        splash.clear();
        LogOn();
        EXPECT_EQ(Requests(lib), std::vector<std::string>{"67 "});
        EXPECT_FALSE(session->LoggedOn());
        EXPECT_EQ(session->LogonMessage(), TVekSession::kEncryptionRequired);
        // After the refusal the connection object is back in Ready and the splash is closed.
        EXPECT_EQ(session->Serv().GetState(), State::Ready);
        EXPECT_EQ(splash.back(), "closed");
        EXPECT_EQ(busy.Depth(), 0);
        session.reset();
    }
    // Encrypted, it logs on.
    host.cipher = 3;
    host.keyLength = 32;
    lib.ClearRecord();
    LogOn();
    EXPECT_TRUE(session->LoggedOn());
    EXPECT_EQ(Requests(lib)[1], "1 ");

    // The check trims and ignores case: " True " requires encryption, while "0", "FALSE" and the
    // empty text do not.
    EXPECT_TRUE(vek::session::EncryptionRequired(" True "));
    EXPECT_FALSE(vek::session::EncryptionRequired("0"));
    EXPECT_FALSE(vek::session::EncryptionRequired("FALSE"));
    EXPECT_FALSE(vek::session::EncryptionRequired(""));
}

TEST_F(Session, TheLogonReplysStatusDecides)
{
    const struct {
        std::uint16_t status;
        const char* text;
        bool loggedOn;
        const char* message;
    } rows[] = {
        {26, "Your password expires in 3 days", true, "Your password expires in 3 days"},
        {48, "Invalid user name or password", false, "Invalid user name or password"},
        {48, "", false, "Unknown error event occurred"},
        {11, "  Node down  ", false, "  Node down  "}, // as the host wrote it
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status);
        lib.ClearRecord();
        splash.clear();
        // The deque answers the first logon request only; any later one would get status 0.
        host.logons = {{row.status, row.text}};
        LogOn();
        EXPECT_EQ(session->LoggedOn(), row.loggedOn);
        EXPECT_EQ(session->LogonMessage(), row.message);
        EXPECT_EQ(session->HomeNode(), row.loggedOn ? "\\HOME" : "");
        // Even when status 26 logs on, neither message 10 nor message 12 follows.
        EXPECT_EQ(Requests(lib), (std::vector<std::string>{"67 ", "1 "})); // no 10, no 12
        EXPECT_EQ(splash.back(), "closed");
        EXPECT_EQ(busy.Depth(), 0);
        EXPECT_FALSE(busy.QuitRequest);
        session.reset();
    }
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_TRUE(prompts.captions.empty());
}

TEST_F(Session, AnExpiredPasswordTakesUpToTwoNewOnes)
{
    // Two expirations, each answered by a new password from the prompts, then a status-0 logon.
    host.logons = {{86, "Password expired"}, {86, "New password not accepted"}, {0, ""}};
    prompts.newPasswords = {"new1", "new2"};
    LogOn();
    EXPECT_TRUE(session->LoggedOn());
    EXPECT_TRUE(session->LogonMessage().empty());
    // Three logon requests were sent: the first and two with new passwords.
    EXPECT_EQ(session->Attempts(), 3);
    EXPECT_EQ(prompts.captions, (std::vector<std::string>{"Change Password", "Change Password"}))
        << "the logon's own dialog keeps its caption";
    EXPECT_EQ(Requests(lib),
              (std::vector<std::string>{"67 ", "1 ", "1 ", "1 ", "10 \\HOME", "12 \\HOME"}));
    // The first request leaves bytes 252..253 zero. The next two set the first of them to 0xFF and
    // carry the new password at 187, while the old password stays at 93.
    EXPECT_EQ(Field(LogonRequest(0), 252, 2), std::string(2, '\0'));
    for (const auto& [nth, password] : {std::pair{1u, "new1"}, std::pair{2u, "new2"}}) {
        const auto logon = LogonRequest(nth);
        EXPECT_EQ(Field(logon, 187, 65), Padded(password, 65, ' '));
        EXPECT_EQ(Field(logon, 252, 2), "\xFF" + std::string(1, '\0'));
        EXPECT_EQ(Field(logon, 93, 65), Padded("homepw", 65, ' '));
    }
    EXPECT_EQ(busy.Depth(), 0);
    session.reset();

    // A third 86 ends it: three requests in all, two questions.
    lib.ClearRecord();
    prompts.captions.clear();
    host.logons = {{86, "Expired"}, {86, "Expired"}, {86, "Still expired"}};
    prompts.newPasswords = {"a", "b", "c"};
    LogOn();
    EXPECT_FALSE(session->LoggedOn());
    EXPECT_EQ(session->LogonMessage(), "Still expired");
    EXPECT_EQ(prompts.captions.size(), 2u);
    EXPECT_EQ(Requests(lib), (std::vector<std::string>{"67 ", "1 ", "1 ", "1 "}));
    session.reset();

    // Cancel keeps the host's text as the logon message.
    lib.ClearRecord();
    host.logons = {{86, "Password expired"}};
    prompts.newPasswords = {std::nullopt};
    LogOn();
    EXPECT_FALSE(session->LoggedOn());
    EXPECT_EQ(session->LogonMessage(), "Password expired");
    EXPECT_EQ(Requests(lib), (std::vector<std::string>{"67 ", "1 "}));
    EXPECT_FALSE(busy.QuitRequest);
}

// Once the logon reply is read the session holds no password; the connection object keeps its
// one wiped copy for the logons on other nodes.
TEST_F(Session, NoPasswordStaysInTheSessionOnceTheLogonReplyIsRead)
{
    // Scans an object's raw bytes for the secret text.
    const auto holds = [](const void* object, std::size_t size, std::string_view secret) {
        const std::string_view bytes(static_cast<const char*>(object), size);
        return bytes.find(secret) != std::string_view::npos;
    };
    // The third-86 row needs two typed passwords, while the other rows use the default of one.
    const std::deque<std::optional<std::string>> typed = {"fresh9", "fresh9"};
    const struct {
        const char* what;
        std::deque<ScriptedHost::Logon> logons;
        bool loggedOn;
        std::vector<ScriptedLibrary::Fault> faults = {};
        std::deque<std::optional<std::string>> newPasswords = {"fresh9"};
    } rows[] = {
        {"logged on", {{0, ""}}, true},
        {"logged on with a text", {{26, "Your password expires in 3 days"}}, true},
        {"refused", {{48, "Invalid user name or password"}}, false},
        {"expired, then changed", {{86, "Password expired"}, {0, ""}}, true},
        {"expired, the new one refused", {{86, "Password expired"}, {48, "Too short"}}, false},
        {"the connection fails after the send",
         {{0, ""}},
         false,
         {{"VC_Write", 2, false, LibraryError(905, "Line dropped")}}},
        {"the new password not given", {{86, "Password expired"}}, false, {}, {std::nullopt}},
        {"expired a third time",
         {{86, "Expired"}, {86, "Expired"}, {86, "Still expired"}},
         false,
         {},
         typed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        lib.ClearRecord();
        lib.faults = row.faults;
        host.logons = row.logons;
        prompts.newPasswords = row.newPasswords;
        LogOn();
        ASSERT_EQ(session->LoggedOn(), row.loggedOn);
        // A logon request must have been written, so every row really carried the password.
        ASSERT_NE(LogonRequest(0).size(), 0u);
        for (const char* secret : {"homepw", "fresh9"})
            EXPECT_FALSE(holds(session.get(), sizeof(TVekSession), secret)) << secret;
        // The saved logon in the multi-node object still holds the typed password, whatever way
        // the logon ended.
        const auto saved = session->Serv().MultiNode().savedLogon.Bytes();
        EXPECT_TRUE(holds(saved.data(), saved.size(), "homepw"));
        session.reset();
        lib.faults.clear();
    }
}

TEST_F(Session, EveryEndOfTheRoadIsReportedAndAFailedOneEndsTheAttempt)
{
    // Detail 801 turns the library's text into the invalid-address box shown in the second row.
    TCommStatus badAddress = LibraryError(905, "Host not found");
    badAddress.Detail = 801;
    const struct {
        const char* what;
        std::vector<ScriptedLibrary::Fault> faults;
        std::string server;
        std::vector<std::string> boxes;
        // Connect failures show "Error: " followed by the text. Failures once the road is opened
        // show "Korvane: " followed by the text.
        std::vector<std::string> requests;
    } rows[] = {
        {"connect refused",
         {{"VC_Connect", 1, true, LibraryError(905, "No gateway")}},
         "$KV",
         {"Error: No gateway"},
         {}},
        {"bad address",
         {{"VC_Connect", 1, true, badAddress}},
         "$KV",
         {"Error: Invalid IP address, contact your system administrator."},
         {}},
        {"server name too long",
         {},
         std::string(49, 'S'),
         {"Error: The server name is longer than 48 characters."},
         {}},
        {"connect road fails",
         {{"VC_OpenSvr", 1, false, LibraryError(905, "Open failed")}},
         "$KV",
         {"Korvane: Open failed"},
         {}},
        // The logon request cannot be written, or its reply never comes: the attempt ends
        // instead of leaving the connection busy for ever.
        {"logon write refused",
         {{"VC_Write", 2, true, LibraryError(905, "Write refused")}},
         "$KV",
         {"Korvane: Write refused"},
         {"67 "}},
        {"logon reply fails",
         {{"VC_Write", 2, false, LibraryError(905, "Line dropped")}},
         "$KV",
         {"Korvane: Line dropped"},
         {"67 ", "1 "}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        lib.faults = row.faults;
        lib.ClearRecord();
        messages.boxes.clear();
        // The quit request and the slot flag are reset so that each row shows its own outcome.
        busy.QuitRequest = false;
        lib.slotTaken = false;
        dialog.server = row.server;
        LogOn();
        // True for rows whose fault comes after a successful connect. For those, dropping the
        // session must free the library's slot.
        const bool connected = !row.faults.empty() && row.faults[0].exportName != "VC_Connect";
        // Every failed end asks the program to quit.
        EXPECT_TRUE(busy.QuitRequest);
        EXPECT_FALSE(session->LoggedOn());
        EXPECT_EQ(messages.shown(), row.boxes);
        EXPECT_EQ(Requests(lib), row.requests);
        EXPECT_EQ(busy.Depth(), 0);
        session.reset();
        if (connected) {
            EXPECT_FALSE(lib.slotTaken); // the connection went with the session
        }
        lib.faults.clear();
    }

    // Cancel: the quit request and nothing else.
    lib.ClearRecord();
    messages.boxes.clear();
    busy.QuitRequest = false;
    splash.clear();
    // Cancelling the dialog asks to quit without connecting, writing or showing a splash.
    dialog.cancel = true;
    LogOn();
    EXPECT_TRUE(busy.QuitRequest);
    EXPECT_TRUE(lib.writes.empty());
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_TRUE(splash.empty());
    EXPECT_EQ(lib.Count("VC_Connect"), 0);
}

TEST_F(Session, GoingLogsOffALoggedOnSessionOnly)
{
    LogOn();
    session.reset();
    // A logged-on session sends message 2 to its home node when it goes, and frees the slot.
    EXPECT_EQ(Requests(lib).back(), "2 \\HOME");
    EXPECT_FALSE(lib.slotTaken);

    lib.ClearRecord();
    // A refused logon sends no message 2, but its slot is still freed.
    host.logons = {{48, "Invalid user name or password"}};
    LogOn();
    session.reset();
    EXPECT_EQ(Requests(lib), (std::vector<std::string>{"67 ", "1 "}));
    EXPECT_FALSE(lib.slotTaken);
    EXPECT_TRUE(messages.boxes.empty());
}

} // namespace
