// The generic request functions over the connection object and the scripted library: the node
// a request goes to, how much of a reply is read, which failures show a box, and the texts
// SendHostRequestText hands back.
#include "client/session/logon/vek_session.h"
#include "client/session/road/host_header.h"
#include "client/session/road/host_request.h"
#include "unit/client/session/road/serv_fixture.h"

namespace {

using namespace vek::test;
using namespace vek::session;
using Bytes = std::vector<std::uint8_t>;

class HostRequests : public ServFixture {
protected:
    void SetUp() override
    {
        // Answers every request with the preset `reply`, or with a status-0 reply to the request's
        // own code when none is set.
        lib.host = [this](std::span<const std::uint8_t> m) {
            return reply.empty() ? HostReply(MessageCodeOf(m), 0) : reply;
        };
        // Connects before each test, because every request needs an open connection.
        ASSERT_EQ(ConnectNow().Ecode, 0);
        // The home node is what an empty or blank node defaults to.
        session.SetHomeNode("\\HOME");
    }

    TVekSession session{*serv, busy, messages};
    Bytes reply;
};

TEST_F(HostRequests, TheNodeIsTrimmedCutToTenAndDefaultsToTheHomeNode)
{
    const struct {
        const char* node;
        const char* sent;
    } rows[] = {{"", "\\HOME"},
                {"   ", "\\HOME"},
                {" \\sys2 ", "\\sys2"},
                {"\\ABCDEFGHIJK", "\\ABCDEFGHI"}};
    for (const auto& row : rows) {
        Bytes buffer(64, 0);
        // The arguments are the reply buffer size of 64 and the request size of 22. The request
        // written is exactly 22 bytes long.
        EXPECT_TRUE(SendHostRequest(buffer, session, 10, row.node, 64, 22)) << row.node;
        EXPECT_EQ(NodeFieldOf(lib.writes.back()), row.sent);
        EXPECT_EQ(lib.writes.back().size(), 22u);
    }
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(HostRequests, AReplyIsReadUpToTheSmallerLengthAndNoRequestByteSurvivesIt)
{
    const struct {
        std::size_t replyLength;
        std::size_t replySize;
    } rows[] = {{30, 64}, {80, 64}, {64, 64}};
    for (const auto& row : rows) {
        reply = HostReply(6002, 0, "", row.replyLength);
        for (std::size_t i = 22; i < reply.size(); ++i)
            reply[i] = 0xA5;
        Bytes buffer(100, 0x77);
        EXPECT_TRUE(SendHostRequest(buffer, session, 6002, "", row.replySize, 90));
        const std::size_t read = std::min(row.replyLength, row.replySize);
        for (std::size_t i = 22; i < row.replySize; ++i)
            ASSERT_EQ(buffer[i], i < read ? 0xA5 : 0x00) << row.replyLength << " at " << i;
        // Byte 64 of the 100-byte buffer lies past the reply size and keeps its 0x77.
        EXPECT_EQ(buffer[row.replySize], 0x77); // past the reply size nothing is touched
    }
}

TEST_F(HostRequests, WhichFailuresShowABox)
{
    const char* cut = "Incomplete reply received from server process.";
    // A 40-byte status-0 reply for code 12, cut to n bytes.
    const auto head = [](std::size_t n) {
        Bytes r = HostReply(12, 0, "", 40);
        r.resize(n);
        return r;
    };
    const struct {
        Bytes reply;
        // wholeAt is the length the caller's reader needs. A reply shorter than that is reported
        // as incomplete.
        std::size_t wholeAt; // what the reader takes
        bool ok;
        const char* box;     // null: none
        bool shownWhenQuiet; // a cut reply is shown whatever the caller asks
    } rows[] = {
        {HostReply(12, 0), 22, true, nullptr, false},
        {HostReply(12, 48, "  Security violation \x01 "), 22, false, "Security violation", false},
        {HostReply(12, 11, "Caf\xE9 ferm\xE9"), 22, false, "Caf\xC3\xA9 ferm\xC3\xA9", false},
        {HostReply(12, 48), 22, false, nullptr, false},          // the text offset is its length
        {HostReply(13, 48, "Other"), 22, false, nullptr, false}, // another request's reply
        {Bytes{0, 0, 0, 12, 0, 0}, 22, false, cut, true},        // too short to hold a status
        {head(21), 22, false, cut, true},                        // cut inside the header
        {head(22), 22, true, nullptr, false},
        {head(39), 40, false, cut, true}, // cut before the last field its reader takes
        {head(40), 40, true, nullptr, false},
        {HostReply(12, 48, "Refused"), 40, false, "Refused", false}, // a refusal has no record
    };
    for (const auto& row : rows) {
        messages.boxes.clear();
        reply = row.reply;
        Bytes buffer(64, 0);
        EXPECT_EQ(SendHostRequest(buffer, session, 12, "", 64, 22, row.wholeAt), row.ok);
        if (row.box == nullptr) {
            EXPECT_TRUE(messages.boxes.empty());
        } else {
            ASSERT_EQ(messages.boxes.size(), 1u);
            EXPECT_EQ(messages.boxes[0].caption, "Error");
            EXPECT_EQ(messages.boxes[0].text, row.box);
            EXPECT_EQ(messages.boxes[0].icon, vek::common::MessageIcon::Error);
        }
        Bytes quiet(64, 0);
        // The quiet call shows only the incomplete-reply box, so the box count grows by one only
        // for cut replies.
        EXPECT_EQ(SendHostRequestEx(quiet, session, 12, "", false, 64, 22, row.wholeAt), row.ok);
        EXPECT_EQ(messages.boxes.size(), (row.box ? 1u : 0u) + (row.shownWhenQuiet ? 1u : 0u));
    }
}

TEST_F(HostRequests, ALibraryFailureIsShownByTheConnectionAndAgainByTheRequest)
{
    // One library failure is shown twice: first by the connection object, then by the request with
    // the caption "Error".
    lib.faults.push_back({"VC_Write", 1, false, LibraryError(920, "Time-out")});
    Bytes buffer(64, 0);
    EXPECT_FALSE(SendHostRequest(buffer, session, 12, "", 64, 22));
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[0].text, "Time-out");
    EXPECT_EQ(messages.boxes[1].text, "Time-out");
    EXPECT_EQ(messages.boxes[1].caption, "Error");
}

TEST_F(HostRequests, SendHostRequestTextHandsBackTheTextAndShowsNothing)
{
    const struct {
        Bytes reply;
        bool ok;
        const char* text;
    } rows[] = {
        {HostReply(7001, 0), true, "unchanged"},
        {HostReply(7001, 48, "Not allowed \0 tail"), false, "Not allowed"},
        {HostReply(7001, 48), false, "unchanged"},
        {HostReply(7002, 0), false, "Wrong reply received from server process."},
        {Bytes{0, 0, 0x1B, 0x59, 0, 0}, false, "Incomplete reply received from server process."},
    };
    for (const auto& row : rows) {
        reply = row.reply;
        std::string text = "unchanged";
        Bytes buffer(64, 0);
        EXPECT_EQ(SendHostRequestText(buffer, session, 7001, text, "", 64, 22), row.ok);
        EXPECT_EQ(text, row.text);
    }
    EXPECT_TRUE(messages.boxes.empty());

    // Count + 1 aims the fault at the next VC_Write call, so the write failure's own text is
    // handed back.
    lib.faults.push_back({"VC_Write", lib.Count("VC_Write") + 1, true, LibraryError(912, "Big")});
    std::string text;
    Bytes buffer(64, 0);
    EXPECT_FALSE(SendHostRequestText(buffer, session, 7001, text, "", 64, 22));
    EXPECT_EQ(text, "Could not communication with (write to) server process.");
}

TEST_F(HostRequests, CheckReplyHeaderGivesTheStatusAndFetchesTextsOnlyForUnlistedOnes)
{
    // Statuses listed here return without fetching a text. For an unlisted status such as 86 the
    // host's text is fetched.
    const int accepted[] = {0, 26};
    const struct {
        Bytes reply;
        int status;
        const char* text;
    } rows[] = {
        {HostReply(1, 0), 0, ""},
        {HostReply(1, 26, "Welcome"), 26, ""},
        {HostReply(1, 86, "Expired"), 86, "Expired"},
    };
    for (const auto& row : rows) {
        reply = row.reply;
        Bytes request = HostRequest(1, "", 262);
        TCommStatus status{};
        ASSERT_TRUE(serv->Transact(request, status));
        int out = 0;
        std::string text;
        session.CheckReplyHeader(status, out, 1, accepted, false, &text);
        EXPECT_EQ(out, row.status);
        EXPECT_EQ(text, row.text);
    }
    // A failed transfer gives status -1, and with these arguments no box is shown.
    TCommStatus failed = LibraryError(920, "x");
    int out = 0;
    session.CheckReplyHeader(failed, out, 1, accepted, false);
    EXPECT_EQ(out, -1);
    EXPECT_TRUE(messages.boxes.empty());
}

} // namespace
