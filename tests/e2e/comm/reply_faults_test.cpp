// Malformed and unexpected gateway replies over loopback: wrong lengths and packets of another
// service are frame errors, and a warning in place of an acknowledgement ends the write with the
// gateway's codes, or as not delivered when it carries none.
#include "gateway_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

using namespace vek::test;
using ::testing::HasSubstr;

namespace {

TEST(ReplyFaults, WrongReplyLengthsAreFrameErrors)
{
    struct Case {
        GwService service;
        int length, detail;
        const char* text;
    } cases[] = {{kSvcConnect, 50, 813, "Connect Rpy Format Error"},
                 {kSvcClose, 24, 820, "Close Svr Rpy Format Error"}};
    for (const Case& c : cases) {
        GatewaySim peer(
            FaultFixture(c.service, "wrong_length", R"("length": )" + std::to_string(c.length)));
        const int h =
            c.service == kSvcConnect ? ConnectTo(WriteIni(peer)) : OpenedTo(WriteIni(peer));
        ASSERT_GE(h, 0);
        if (c.service == kSvcClose) {
            ASSERT_TRUE(VC_Close(h));
            Wait(h);
        }
        const Status s = StatusOf(h);
        EXPECT_EQ(s.ecode, 29) << c.service;
        EXPECT_EQ(s.detail, c.detail) << c.service;
        EXPECT_THAT(s.text, HasSubstr(c.text));
        Release(h);
    }
}

TEST(ReplyFaults, OnlyDataPacketsMakeAReply)
{
    struct Case {
        const char* name;
        int service, length, count;
    } cases[] = {{"an acknowledgement", kSvcAck, 22, 1},
                 {"endless acknowledgements", kSvcAck, 22, 50},
                 {"a connect reply", kSvcConnectReply, 48, 1}};
    for (const Case& c : cases) {
        GatewaySim peer(FaultFixture(kSvcData, "other_service",
                                     R"("reply_service": )" + std::to_string(c.service) +
                                         R"(, "length": )" + std::to_string(c.length) +
                                         R"(, "count": )" + std::to_string(c.count)));
        const int h = OpenedTo(WriteIni(peer));
        ASSERT_GE(h, 0);
        ASSERT_TRUE(VC_Write(h, "hello", 5));
        Wait(h);
        const Status s = StatusOf(h);
        EXPECT_EQ(s.ecode, 29) << c.name;
        EXPECT_EQ(s.detail, 808) << c.name;
        EXPECT_THAT(s.text, HasSubstr("Frame error, contact technical support.")) << c.name;
        std::uint16_t received = 99;
        VC_ByteReceived(h, &received);
        EXPECT_EQ(received, 0) << c.name;
        Release(h);
    }
}

TEST(ReplyFaults, WarningInPlaceOfAnAcknowledgementEndsTheWrite)
{
    struct Case {
        const char* fault;
        int ecode, detail, writeStatus;
        const char* text;
    } cases[] = {
        // The gateway's codes and text; the connection stays ready for the next message.
        {R"("code": 36, "detail": 907, "text": "Bad packet sequence")", 36, 907, 1,
         "Bad packet sequence"},
        // Without a code the write would seem to have succeeded: the message was not delivered.
        {R"("code": 0, "text": "")", 8, 807, 4, "Invalid ACK Packet"},
    };
    for (const Case& c : cases) {
        GatewaySim peer(
            FaultFixture(kSvcAck, "warning", c.fault, R"("gateway": {"packet_size": 1024})"));
        const int h = OpenedTo(WriteIni(peer));
        ASSERT_GE(h, 0);
        const std::vector<std::uint8_t> message(3000, 0x5a);
        ASSERT_TRUE(VC_Write(h, message.data(), static_cast<std::uint16_t>(message.size())));
        Wait(h);
        const Status s = StatusOf(h);
        EXPECT_EQ(s.ecode, c.ecode) << c.fault;
        EXPECT_EQ(s.detail, c.detail) << c.fault;
        EXPECT_EQ(s.writeStatus, c.writeStatus) << c.fault;
        EXPECT_THAT(s.text, HasSubstr(c.text)) << c.fault;
        char state[16] = {};
        VC_state(h, state, sizeof state);
        EXPECT_STREQ(state, "ts_ready ") << c.fault;
        long dataPackets = 0;
        for (const JsonLine& p : Sent(peer))
            dataPackets += Field(p, "service") == kSvcData;
        EXPECT_EQ(dataPackets, 1) << "the rest of the message never went out";
        Release(h);
    }
}

// A warning without a code where the reply is due, or after its first packet, would leave the
// write looking delivered and answered (a cut reply read as whole): the write fails, and nothing
// of the reply is readable.
TEST(ReplyFaults, WarningWithoutACodeWhereTheReplyIsDueFailsTheWrite)
{
    struct Case {
        const char* name;
        const char* action;
    } cases[] = {{"in place of the reply", "warning"},
                 {"after the reply's first packet", "warning_after_part"}};
    for (const Case& c : cases) {
        GatewaySim peer(FaultFixture(kSvcData, c.action, R"("code": 0, "text": "", "packets": 1)",
                                     R"("gateway": {"packet_size": 1024})"));
        const int h = OpenedTo(WriteIni(peer));
        ASSERT_GE(h, 0);
        const std::vector<std::uint8_t> message(3000, 0x5a);
        ASSERT_TRUE(VC_Write(h, message.data(), static_cast<std::uint16_t>(message.size())));
        Wait(h);
        const Status s = StatusOf(h);
        EXPECT_EQ(s.ecode, 8) << c.name;
        EXPECT_EQ(s.detail, 807) << c.name;
        EXPECT_EQ(s.writeStatus, 4) << c.name;
        std::uint16_t received = 99;
        VC_ByteReceived(h, &received);
        EXPECT_EQ(received, 0) << c.name;
        Release(h);
    }
}

TEST(ReplyFaults, ReassemblesRepliesWrittenOneByteAtATime)
{
    GatewaySim peer(R"({"gateway": {"packet_size": 1024}, "byte_writes": true})");
    const int h = OpenedTo(WriteIni(peer));
    ASSERT_GE(h, 0);
    std::vector<std::uint8_t> message(1500);
    for (std::size_t i = 0; i < message.size(); ++i)
        message[i] = static_cast<std::uint8_t>(i);
    ASSERT_TRUE(VC_Write(h, message.data(), static_cast<std::uint16_t>(message.size())));
    Wait(h);
    ASSERT_EQ(StatusOf(h).ecode, 0) << StatusOf(h).text;
    std::vector<std::uint8_t> back(message.size());
    ASSERT_TRUE(VC_Read(h, back.data(), 0, static_cast<std::uint16_t>(back.size())));
    EXPECT_EQ(back, message);
    Release(h);
}

} // namespace
