// Malformed and unexpected gateway replies over loopback: wrong lengths are frame errors, and a
// warning in place of an acknowledgement ends the write with the gateway's codes.
#include "gateway_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

TEST(ReplyFaults, WarningInPlaceOfAnAcknowledgementEndsTheWrite)
{
    GatewaySim peer(FaultFixture(kSvcAck, "warning",
                                 R"("code": 36, "detail": 907, "text": "Bad packet sequence")",
                                 R"("gateway": {"packet_size": 1024})"));
    const int h = OpenedTo(WriteIni(peer));
    ASSERT_GE(h, 0);
    const std::vector<std::uint8_t> message(3000, 0x5a);
    ASSERT_TRUE(VC_Write(h, message.data(), static_cast<std::uint16_t>(message.size())));
    Wait(h);
    const Status s = StatusOf(h);
    EXPECT_EQ(s.ecode, 36);
    EXPECT_EQ(s.detail, 907);
    EXPECT_THAT(s.text, HasSubstr("Bad packet sequence"));
    char state[16] = {};
    VC_state(h, state, sizeof state);
    EXPECT_STREQ(state, "ts_ready ");
    Release(h);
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
