// The interception of "password expired" (86) and "logon needed" (94) for requests to another
// node: who is prompted, what the logon request for that node holds, that the request goes out
// again, and what the caller finally reads.
#include "client/session/road/host_header.h"
#include "platform/secrets/wipe.h"
#include "platform/text/byte_order.h"
#include "unit/client/session/road/serv_fixture.h"

#include <algorithm>
#include <deque>

namespace {

using namespace vek::test;
using vek::session::TVekServ;

// Returns the n bytes starting at offset `at` as a string, so a fixed-width field of a written
// message can be compared whole, NULs and pads included; at + n must not pass the end of m.
std::string Field(const std::vector<std::uint8_t>& m, std::size_t at, std::size_t n)
{
    return {m.begin() + static_cast<std::ptrdiff_t>(at),
            m.begin() + static_cast<std::ptrdiff_t>(at + n)};
}

// Pads text on the right with `pad` up to n characters, giving the expected content of a
// fixed-width field; text must be no longer than n.
std::string Padded(const std::string& text, std::size_t n, char pad)
{
    return text + std::string(n - text.size(), pad);
}

class Interception : public ServFixture {
protected:
    void SetUp() override
    {
        // Replies are taken from the front of `replies` in order; once the queue is empty, each
        // message gets an echo of its code with status 0, so the SetUp logon and any extra logon
        // or resend succeed unless a test scripts otherwise.
        lib.host = [this](std::span<const std::uint8_t> m) {
            if (replies.empty())
                return HostReply(vek::session::MessageCodeOf(m), 0);
            auto r = replies.front();
            replies.pop_front();
            return r;
        };
        ASSERT_EQ(ConnectNow().Ecode, 0); // server process on \HOME
        // A 262-byte logon request (code 1, empty node) with the logon name at offset 32 and the
        // password at 93, the same offsets the node logons are checked at below; it gives the
        // session "SUPER.OPER" and "homepw", which later show up in the prompts and as the old
        // password.
        auto logon = HostRequest(1, "", 262);
        const std::string name = "SUPER.OPER";
        std::copy(name.begin(), name.end(), logon.begin() + 32);
        const std::string password = "homepw";
        std::copy(password.begin(), password.end(), logon.begin() + 93);
        TCommStatus status{};
        ASSERT_TRUE(serv->Transact(logon, status));
        // Forgets the connect and logon writes so that in every test writes[0] is that test's own
        // first request.
        lib.writes.clear();
    }

    // Sends a 7001 request to `node` and returns the status of the reply the caller reads.
    int Request(const std::string& node)
    {
        auto request = HostRequest(7001, node, 60);
        request[40] = 'B';
        TCommStatus status{};
        EXPECT_TRUE(serv->Transact(request, status));
        // Reads back the 22-byte header the caller sees; the status sits at offset 10, where
        // HostReply puts it.
        std::array<std::uint8_t, 22> header{};
        EXPECT_TRUE(serv->ReadReply(header, 0, 22));
        return TVekServ::ParseReplyStatus(header).status;
    }

    // The host's scripted answers, consumed one per written message.
    std::deque<std::vector<std::uint8_t>> replies;
};

TEST_F(Interception, TheServersOwnNodeIsNeverIntercepted)
{
    // "\\home " differs from the server's node only in case and a trailing blank, and both
    // statuses still reach the caller untouched.
    for (const int status : {86, 94}) {
        replies = {HostReply(7001, static_cast<std::uint16_t>(status), "Not here")};
        EXPECT_EQ(Request("\\home "), status);
    }
    EXPECT_TRUE(prompts.captions.empty());
    // One write per status: no logon was sent and nothing was sent again.
    EXPECT_EQ(lib.writes.size(), 2u);
}

TEST_F(Interception, ALogonNeededIsAskedForOnceLoggedOnAndTheRequestSentAgain)
{
    systems.AddSystem("\\SYS2");
    replies = {HostReply(7001, 94, "Logon needed"), HostReply(1, 0), HostReply(7001, 0)};
    prompts.nodePasswords = {"nodepw"};
    std::vector<std::size_t> wiped;
    // The observer logs the size of each wiped buffer; it is cleared again before `wiped` goes out
    // of scope, because the lambda holds a reference to it.
    vek::platform::SetWipeObserverForTesting(
        [&](std::span<const std::byte> w) { wiped.push_back(w.size()); });
    EXPECT_EQ(Request("\\sys2"), 0);
    vek::platform::SetWipeObserverForTesting({});
    // The node's logon request and the copy of the request, both released by now.
    EXPECT_NE(std::find(wiped.begin(), wiped.end(), 262u), wiped.end());
    EXPECT_NE(std::find(wiped.begin(), wiped.end(), 24000u), wiped.end());

    ASSERT_EQ(prompts.captions, std::vector<std::string>{"Korvane Logon"});
    EXPECT_EQ(prompts.nodes, std::vector<std::string>{"\\SYS2"});
    EXPECT_EQ(prompts.logonNames, std::vector<std::string>{"SUPER.OPER"});
    ASSERT_EQ(lib.writes.size(), 3u);
    // writes[0] is the request, writes[1] the node logon and writes[2] the resend.
    const auto& logon = lib.writes[1];
    ASSERT_EQ(logon.size(), 262u);
    EXPECT_EQ(vek::session::MessageCodeOf(logon), 1);
    EXPECT_EQ(vek::session::NodeFieldOf(logon), "\\SYS2");
    // Expected logon layout: node at 22 (9 bytes, NUL-padded), name at 32 (61, NUL-padded),
    // password at 93 (64, blank-padded), new password at 187 (64 NULs), and a big-endian 0 at 252,
    // where a password change instead has 0xFF00.
    EXPECT_EQ(Field(logon, 22, 9), Padded("\\SYS2", 9, '\0'));
    EXPECT_EQ(Field(logon, 32, 61), Padded("SUPER.OPER", 61, '\0'));
    EXPECT_EQ(Field(logon, 93, 64), Padded("nodepw", 64, ' '));
    EXPECT_EQ(Field(logon, 187, 64), std::string(64, '\0'));
    EXPECT_EQ(vek::platform::GetBe16(logon, 252), 0);
    EXPECT_EQ(lib.encryptionNextCalls, 1);
    EXPECT_EQ(lib.writes[2], lib.writes[0]);                // the same request again
    EXPECT_EQ(systems.FindSystem("\\SYS2")->lastStatus, 0); // the reply finally read
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(prompts.endings, 1);

    // A second 94 from that node later on goes to the caller unprompted.
    replies = {HostReply(7001, 94, "Logon needed")};
    EXPECT_EQ(Request("\\SYS2"), 94);
    EXPECT_EQ(prompts.captions.size(), 1u);
}

TEST_F(Interception, ARemoteLogonAnsweredExpiredChangesThePasswordWithTheOneTypedForTheNode)
{
    // Four writes follow: the request, the node logon answered 86, the change-password logon
    // answered 0, and the resend.
    replies = {HostReply(7001, 94, "Logon needed"), HostReply(1, 86, "Password expired"),
               HostReply(1, 0), HostReply(7001, 0)};
    prompts.nodePasswords = {"nodepw"};
    prompts.newPasswords = {"fresh1"};
    EXPECT_EQ(Request("\\SYS2"), 0);

    EXPECT_EQ(prompts.captions,
              (std::vector<std::string>{"Korvane Logon", "Korvane Change Password"}));
    ASSERT_EQ(lib.writes.size(), 4u);
    const auto& change = lib.writes[2];
    EXPECT_EQ(Field(change, 93, 64), Padded("nodepw", 64, ' '));
    EXPECT_EQ(Field(change, 187, 64), Padded("fresh1", 64, ' '));
    // Bytes 252..253 read 0xFF 0x00 for a change, against 0 for a plain node logon.
    EXPECT_EQ(change[252], 0xFF);
    EXPECT_EQ(change[253], 0x00);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Error");
    EXPECT_EQ(messages.boxes[0].text, "Password expired");
}

TEST_F(Interception, AnExpiredPasswordOnAnotherNodeUsesTheSessionsPasswordAsTheOldOne)
{
    // No node password is scripted, because an 86 on the request itself skips the node dialog;
    // \SYS3 is never added to `systems` and is still intercepted.
    replies = {HostReply(7001, 86, "Expired"), HostReply(1, 0), HostReply(7001, 0)};
    prompts.newPasswords = {"fresh1"};
    EXPECT_EQ(Request("\\SYS3"), 0);
    ASSERT_EQ(lib.writes.size(), 3u);
    EXPECT_EQ(Field(lib.writes[1], 93, 64), Padded("homepw", 64, ' '));
    EXPECT_EQ(Field(lib.writes[1], 187, 64), Padded("fresh1", 64, ' '));
}

TEST_F(Interception, CancelShowsTheChangeDialogThreeTimesButEndsTheLogonDialogAtOnce)
{
    const struct {
        int status;
        std::size_t showings;
    } rows[] = {{86, 3}, {94, 1}};
    int n = 0;
    for (const auto& row : rows) {
        prompts.captions.clear();
        lib.writes.clear();
        // The second reply answers the resend, and its status is what the caller reads.
        replies = {HostReply(7001, static_cast<std::uint16_t>(row.status), "Refused"),
                   HostReply(7001, static_cast<std::uint16_t>(row.status), "Still refused")};
        // Each row uses a new node, \N1 and then \N2, so the first row leaves no state on the
        // second row's node.
        const std::string node = "\\N" + std::to_string(++n);
        EXPECT_EQ(Request(node), row.status);
        EXPECT_EQ(prompts.captions.size(), row.showings);
        ASSERT_EQ(lib.writes.size(), 2u); // no logon, the request once more
        EXPECT_EQ(lib.writes[1], lib.writes[0]);
    }
}

TEST_F(Interception, AFailedRemoteLogonShowsTheHostsTextAndAsksAgain)
{
    // The 48 refusal of the first node logon is shown with the host's text, and the node dialog is
    // then asked again; writes[2] is the second logon, with "right".
    replies = {HostReply(7001, 94, "Logon needed"), HostReply(1, 48, "Security violation"),
               HostReply(1, 0), HostReply(7001, 0)};
    prompts.nodePasswords = {"wrong", "right"};
    EXPECT_EQ(Request("\\SYS2"), 0);
    EXPECT_EQ(prompts.captions.size(), 2u);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Security violation");
    EXPECT_EQ(Field(lib.writes[2], 93, 64), Padded("right", 64, ' '));
}

TEST_F(Interception, ARefusedRemoteLogonsTextIsReadToTheEndOfALongReply)
{
    // The text starts after the 186 bytes of the logon reply's fields.
    auto refusal = HostReply(1, 48, "", 240);
    // Moves the reply's text offset from 22 to 240, so the text is appended after 240 zero bytes
    // and ends with a NUL; the box must hold the whole text.
    vek::platform::PutBe16(refusal, 8, 240);
    const std::string text = "Logon refused on \\SYS2: password incorrect";
    refusal.insert(refusal.end(), text.begin(), text.end());
    refusal.push_back(0);
    replies = {HostReply(7001, 94, "Logon needed"), refusal, HostReply(1, 0), HostReply(7001, 0)};
    prompts.nodePasswords = {"wrong", "right"};
    EXPECT_EQ(Request("\\SYS2"), 0);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Error");
    EXPECT_EQ(messages.boxes[0].text, text);
}

TEST_F(Interception, NoRequestStartsWhileANodeIsBeingLoggedOnAndInputStaysBlocked)
{
    replies = {HostReply(7001, 94, "Logon needed"), HostReply(1, 0), HostReply(7001, 0)};
    prompts.nodePasswords = {"nodepw"};
    bool nestedRefused = false;
    // Runs inside the node dialog: a new request is tried both through Transact and through
    // SendRequest, and both must be refused.
    prompts.during = [&] {
        auto other = HostRequest(10, "");
        TCommStatus status{};
        nestedRefused = !serv->Transact(other, status) && !serv->SendRequest(other, {});
    };
    int busyWaits = 0;
    // Counts sleeps during which the interception is running and the application reports itself
    // busy.
    duringSleep = [&] {
        if (serv->Intercepting() && busy.IsBusy())
            ++busyWaits;
    };
    EXPECT_EQ(Request("\\SYS2"), 0);
    EXPECT_TRUE(nestedRefused);
    EXPECT_GT(busyWaits, 0);
    // Only the request, the node logon and the resend went out; the nested request was never
    // written.
    EXPECT_EQ(lib.writes.size(), 3u);
}

} // namespace
