// The password-change messages over the connection object and the scripted library: the bytes
// of the 7006 request and of the 270-byte record as the host receives them, the fields read from
// the 28- and 337-byte replies, and that neither a short reply nor a send leaves a password
// behind.
#include "client/session/road/host_header.h"
#include "client/wizard/pwd_change_messages.h"
#include "platform/secrets/wipe.h"
#include "platform/text/byte_order.h"
#include "unit/client/session/road/serv_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vek::test;
using namespace vek::wizard;
using vek::session::TVekSession;
using Bytes = std::vector<std::uint8_t>;

// Drives the password-change and administration-level messages through a session connected to the
// fixture's scripted library, whose host callback answers each write with the test's reply bytes
// or, when none is set, a zero-status echo of the request's message code. Each test fills a record
// (usually through Filled), sends it with SendPwdChange or RequestAdminLevel, then inspects the
// bytes captured in lib.writes, the returned reply struct and the message boxes. The wipe test
// relies on the wipe hook seeing each buffer cleared during a send, by WipePasswords and as the
// record is destroyed. Text copies a string's characters without a trailing NUL.
Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

class PwdMessages : public ServFixture {
protected:
    void SetUp() override
    {
        // The reply is read on every write, so a test may change it between sends; an empty reply
        // answers with the request's own message code and a zero status.
        lib.host = [this](std::span<const std::uint8_t> m) {
            return reply.empty() ? HostReply(vek::session::MessageCodeOf(m), 0) : reply;
        };
        // Every test needs a live connection; a nonzero Ecode from ConnectNow stops the test here.
        ASSERT_EQ(ConnectNow().Ecode, 0);
        session.SetHomeNode("\\HOME");
    }

    // A record as the wizard's first show and password page fill it.
    static TPwdChangeRecord Filled()
    {
        TPwdChangeRecord r;
        // The level bytes are set raw; TheRecordGoesOutByteByByte expects them unchanged at +28.
        const std::uint8_t level[2] = {0x00, 0x01};
        r.SetAdminLevel(level);
        // Each ID pair lands in the low two bytes of a four-byte field: 3, 255 gives 00 00 03 FF
        // at +34.
        r.SetLogonId(3, 255);
        r.SetTargetId(7, 9);
        r.SetLogonSystem(Text("\\HOME"));
        r.SetLogonName(Text("SUPER.OPER"));
        r.SetTargetName("GRP.USR");
        r.SetSuppress(true);
        r.SetExpire(false);
        r.SetAlias(true);
        r.SetPassword("Tiger7");
        return r;
    }

    // Built over the fixture's serv, busy and messages members and shared by every test.
    TVekSession session{*serv, busy, messages};
    Bytes reply;
};

// Field, offset and the bytes the host must see there.
struct FieldRow {
    const char* field;
    std::size_t at;
    Bytes bytes;
};

TEST_F(PwdMessages, TheRecordGoesOutByteByByte)
{
    // A reply of kPwdChangeReplySize bytes with status 0 lets the send succeed.
    reply = HostReply(kMsgChange, 0, "", kPwdChangeReplySize);
    const TPwdChangeReply got = SendPwdChange(session, Filled(), kMsgChange, "\\SYS2", false);
    EXPECT_TRUE(got.ok);
    ASSERT_EQ(lib.writes.size(), 1u);
    const Bytes& sent = lib.writes[0];
    // The request is the whole record: the second password field ends at 205 + 65 = 270.
    ASSERT_EQ(sent.size(), kPwdChangeRecordSize);

    Bytes password = Text("Tiger7");
    password.resize(65, 0);
    Bytes target = Text("GRP.USR");
    target.resize(44, 0);
    const FieldRow rows[] = {
        {"product code, message code", 0, {0x4B, 0x56, 0x1B, 0x59}},
        {"node", 8, {'\\', 'S', 'Y', 'S', '2', 0, 0, 0, 0, 0}},
        {"reserved", 22, {0, 0, 0, 0}},
        {"suppress", 26, {0xFF, 0x00}},
        {"administration level as received", 28, {0x00, 0x01}},
        {"expire clear", 30, {0x00, 0x00}},
        {"alias", 32, {0xFF, 0x00}},
        {"logon ID", 34, {0x00, 0x00, 0x03, 0xFF}},
        {"target ID", 38, {0x00, 0x00, 0x07, 0x09}},
        {"logon system", 42, {'\\', 'H', 'O', 'M', 'E', 0, 0, 0, 0, 0}},
        {"logon name", 52, Text("SUPER.OPER")},
        {"logon name padding", 62, Bytes(34, 0)},
        {"target name", 96, target},
        {"password", 140, password},
        {"password again", 205, password},
    };
    // Each row slices sent at its offset; node and logon system are 10-byte fields, so \SYS2 is
    // followed by five NULs.
    for (const FieldRow& row : rows) {
        const Bytes field(sent.begin() + static_cast<std::ptrdiff_t>(row.at),
                          sent.begin() + static_cast<std::ptrdiff_t>(row.at + row.bytes.size()));
        EXPECT_EQ(field, row.bytes) << row.field;
    }
}

TEST_F(PwdMessages, PasswordsAreCutSoANulAlwaysEndsThem)
{
    // Up to 64 characters are kept in each 65-byte field, so its last byte stays NUL: 65 or 80
    // characters keep 64, and an empty password leaves both fields zero.
    const struct {
        std::size_t length;
        std::size_t kept;
    } rows[] = {{0, 0}, {64, 64}, {65, 64}, {80, 64}};
    for (const auto& row : rows) {
        TPwdChangeRecord r;
        r.SetPassword(std::string(row.length, 'x'));
        const auto bytes = r.Bytes();
        // Both copies must hold the same cut text.
        for (const std::size_t field : {record::kPassword, record::kPasswordAgain}) {
            for (std::size_t i = 0; i < 65; ++i)
                ASSERT_EQ(bytes[field + i], i < row.kept ? 'x' : 0)
                    << row.length << " at +" << field + i;
        }
    }
    // A shorter password replaces a longer one without leaving its tail.
    TPwdChangeRecord r;
    r.SetPassword("longerpassword");
    r.SetPassword("ab");
    // Index 2 held 'n' and index 5 held 'r' of the longer password; both must now be zero, in the
    // first and in the second copy.
    EXPECT_EQ(r.Bytes()[record::kPassword + 2], 0);
    EXPECT_EQ(r.Bytes()[record::kPasswordAgain + 5], 0);
}

TEST_F(PwdMessages, ARetryForcesSuppressInTheCopyOnly)
{
    TPwdChangeRecord r = Filled();
    r.SetSuppress(false);
    // The last argument asks for the retry: the sent copy must carry suppress as FF 00 at +26 and
    // the code 7012 at +2, while r keeps suppress off.
    SendPwdChange(session, r, kMsgChangeSafeguard, "\\SYS3", true);
    ASSERT_EQ(lib.writes.size(), 1u);
    EXPECT_EQ(vek::platform::GetBe16(lib.writes[0], 2), 7012);
    EXPECT_EQ(lib.writes[0][26], 0xFF);
    EXPECT_EQ(lib.writes[0][27], 0x00);
    EXPECT_FALSE(r.Suppress());
    EXPECT_EQ(r.Bytes()[26], 0);
}

TEST_F(PwdMessages, TheReplyFieldsAreReadWhereTheyLie)
{
    const struct {
        const char* name;
        std::size_t length;      // of the reply
        std::uint16_t safeguard; // at +48
        std::uint16_t history;   // at +52
        std::string text;        // at +82
        bool safeguardRead;
        bool historyRead;
        std::string textRead;
    } rows[] = {
        {"full", 337, 1, 0, "Password changed", true, false, "Password changed"},
        {"words in the other byte", 337, 0x0100, 0x0001, "", true, true, ""},
        {"text filling all 255 bytes", 337, 0, 0, std::string(255, 'T'), false, false,
         std::string(254, 'T')},
        // Cut replies fail; the request's logon system (+42..) and names (+52..) lie beneath
        // the reply's fields, and none of it may be read as a reply field.
        {"header only", 22, 0, 0, "", false, false, ""},
        {"up to the Safeguard word", 50, 1, 0, "", true, false, ""},
        {"up to the text", 82, 1, 1, "", true, true, ""},
    };
    for (const auto& row : rows) {
        // Each row starts from a full 337-byte reply with its fields written, then is cut to
        // row.length.
        reply = HostReply(7011, 0, "", 337);
        vek::platform::PutBe16(reply, 48, row.safeguard);
        vek::platform::PutBe16(reply, 52, row.history);
        // The text is copied raw; the 255-character row fills +82 to the end and only 254 are
        // read, so the last byte is taken as the end of the text.
        std::copy(row.text.begin(), row.text.end(), reply.begin() + 82);
        reply.resize(row.length);
        // The word at +8 is set to the cut length, so each row's header states as many bytes as it
        // delivers.
        vek::platform::PutBe16(reply, 8, static_cast<std::uint16_t>(row.length));
        TPwdChangeRecord r = Filled();
        r.SetLogonSystem(Text("\\ABCDEFGHI"));      // no NUL: +48 lies in it
        r.SetLogonName(Text(std::string(44, 'N'))); // +52 and +82 lie in it
        const TPwdChangeReply got = SendPwdChange(session, r, kMsgValidate, "", false);
        // Only the full 337-byte reply succeeds; 50 bytes already reach the Safeguard word at
        // +48..+49 and 82 reach the history word at +52, so those words are read though the cut
        // still fails.
        EXPECT_EQ(got.ok, row.length == 337) << row.name;
        EXPECT_EQ(got.errorText,
                  row.length == 337 ? "" : "Incomplete reply received from server process.")
            << row.name;
        // A word counts as set when either of its bytes is nonzero, as the 0x0100 and 0x0001 row
        // shows.
        EXPECT_EQ(got.safeguardRunning, row.safeguardRead) << row.name;
        EXPECT_EQ(got.historyNotChecked, row.historyRead) << row.name;
        EXPECT_EQ(got.messageText, row.textRead) << row.name;
    }
}

TEST_F(PwdMessages, AFailureBringsTheHostsTextOrNone)
{
    const struct {
        Bytes reply;
        bool ok;
        const char* errorText;
        const char* messageText;
    } rows[] = {
        {HostReply(7001, 48, "User X has a different ID on \\SYS2"), false,
         "User X has a different ID on \\SYS2", ""},
        {HostReply(7001, 11), false, "", ""},
        {HostReply(7002, 0), false, "Wrong reply received from server process.", ""},
    };
    for (const auto& row : rows) {
        // Replies coded 7001 are taken as answering kMsgChange and 7002 is refused as the wrong
        // reply; a nonzero second argument fails the send, carrying the host's text if it has one.
        reply = row.reply;
        const TPwdChangeReply got = SendPwdChange(session, Filled(), kMsgChange, "", false);
        EXPECT_EQ(got.ok, row.ok);
        EXPECT_EQ(got.errorText, row.errorText);
        EXPECT_EQ(got.messageText, row.messageText);
    }
    // SendPwdChange reports failures only through its result and shows no message box, unlike
    // RequestAdminLevel below.
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(PwdMessages, TheSendBufferAndTheRecordAreWipedOfThePassword)
{
    std::vector<std::size_t> wiped; // sizes of the wiped buffers, in order
    // The observer records each wiped span's size; it is reset after the scope so later tests are
    // not observed.
    vek::platform::SetWipeObserverForTesting(
        [&](std::span<const std::byte> bytes) { wiped.push_back(bytes.size()); });
    {
        TPwdChangeRecord r = Filled();
        // Cleared after Filled, so only wipes made by the send are counted.
        wiped.clear();
        SendPwdChange(session, r, kMsgChange, "", false);
        EXPECT_NE(std::find(wiped.begin(), wiped.end(), kPwdChangeReplySize), wiped.end())
            << "the send buffer";
        wiped.clear();
        // The two 65-byte password fields lie side by side from +140, so WipePasswords clears them
        // as one 130-byte span.
        r.WipePasswords();
        EXPECT_EQ(wiped, std::vector<std::size_t>{130});
        EXPECT_EQ(r.Bytes()[record::kPassword], 0);
        EXPECT_EQ(r.Bytes()[record::kPasswordAgain + 5], 0);
        EXPECT_EQ(r.TargetName(), "GRP.USR"); // only the passwords go
        // Cleared again so the only size left after the scope is the one wiped as r is destroyed.
        wiped.clear();
    }
    vek::platform::SetWipeObserverForTesting({});
    // Destroying r wipes the whole 270-byte record.
    EXPECT_EQ(wiped, std::vector<std::size_t>{kPwdChangeRecordSize});
}

TEST_F(PwdMessages, TheAdministrationLevelComesAsReceived)
{
    const struct {
        Bytes body; // +22 to +27
        std::uint16_t level;
        bool safeguard;
    } rows[] = {
        {{0x00, 0x01, 0, 0, 0x00, 0x00}, 1, false},
        {{0x00, 0x02, 0, 0, 0x00, 0x01}, 2, true},
        {{0x01, 0x00, 0, 0, 0x01, 0x00}, 256, true}, // neither administrator level
    };
    for (const auto& row : rows) {
        // The six body bytes follow the header at +22: the level as a big-endian word at +22 and
        // the Safeguard flag word at +26, so 01 00 reads as 256.
        reply = HostReply(7006, 0);
        reply.insert(reply.end(), row.body.begin(), row.body.end());
        const auto got = RequestAdminLevel(session, "\\HOME");
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->Level(), row.level);
        EXPECT_EQ(got->safeguardUser, row.safeguard);
        EXPECT_EQ(got->levelBytes[0], row.body[0]); // copied into the record unchanged
        EXPECT_EQ(got->levelBytes[1], row.body[1]);
        const Bytes& sent = lib.writes.back();
        // The 26-byte request carries the message code at +2 and the node, NUL-padded to 10 bytes,
        // at +8.
        EXPECT_EQ(sent, (Bytes{0x4B, 0x56, 0x1B, 0x5E, 0, 0, 0, 0, '\\', 'H', 'O', 'M', 'E',
                               0,    0,    0,    0,    0, 0, 0, 0, 0,    0,   0,   0,   0}));
    }
    // A failed RequestAdminLevel shows the host's text in a message box and returns no value.
    reply = HostReply(7006, 48, "Not allowed");
    EXPECT_FALSE(RequestAdminLevel(session, "").has_value());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Not allowed");
    // A reply cut before its fields is a failed request, never a normal user without Safeguard.
    reply = HostReply(7006, 0);
    EXPECT_FALSE(RequestAdminLevel(session, "").has_value());
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].text, "Incomplete reply received from server process.");
    // 27 bytes fall one short of the 28-byte reply, so parsing yields no value.
    EXPECT_FALSE(ParseAdminLevelReply(Bytes(27, 0)).has_value());
}

} // namespace
