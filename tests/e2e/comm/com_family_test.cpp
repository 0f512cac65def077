// The synchronous family over loopback: one call per step, the shared write buffer assembled in
// pieces, and the reply read back by header, data and text.
#include "gateway_client.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace vek::test;

namespace {

ComInitParams Params(const std::string& config, const std::string& startup)
{
    ComInitParams p{};
    p.ConfigNameLength = static_cast<std::uint8_t>(config.size());
    std::memcpy(p.ConfigName, config.data(), config.size());
    p.StartupTextLength = static_cast<std::uint8_t>(startup.size());
    std::memcpy(p.StartupText, startup.data(), startup.size());
    return p;
}

std::uint16_t CheckUntilDone(VC_HANDLE h, std::int32_t& w, std::int32_t& r)
{
    std::uint16_t code;
    while ((code = Com_Check(h, &w, &r)) == 0)
        UT_CsDelay(1);
    return code;
}

TEST(ComFamilyE2e, InitWriteReadAndDone)
{
    GatewaySim peer;
    const ComInitParams params = Params(WriteIni(peer).string(), "$VEKS");
    VC_HANDLE h = 0;
    ASSERT_EQ(COM_Init_Tcp(&params, &h), 0);
    std::int32_t w = -1, r = -1;
    ASSERT_EQ(CheckUntilDone(h, w, r), 16); // the requester open has ended

    const char header[] = "KV!";
    ASSERT_EQ(Com_WrtBufInit(h, header), 0);
    const char text[] = "hello, host";
    ASSERT_EQ(Com_WrtBufAdd(h, text, 6, sizeof text), 0); // bytes 3..5 stay zero
    ASSERT_EQ(Com_WriteRead(h), 0);
    ASSERT_EQ(CheckUntilDone(h, w, r), 16);

    std::uint8_t head[6] = {};
    ASSERT_EQ(Com_RdBufGetHdr(h, head), 0);
    EXPECT_EQ(std::memcmp(head, "KV!\0\0\0", 6), 0);
    char data[5] = {};
    ASSERT_EQ(Com_RdBufGetData(h, data, 6, 5), 0);
    EXPECT_EQ(std::string(data, 5), "hello");
    char back[40] = {};
    ASSERT_EQ(Com_RdBufGetString(h, back, 6), 0);
    EXPECT_STREQ(back, "hello, host");
    EXPECT_EQ(Com_Done(h), 0);

    // Connect, new process, the requester open ('R'), one data message of 6 + 12 bytes, close.
    std::vector<long> services;
    for (const auto& line : Sent(peer))
        services.push_back(Field(line, "service"));
    EXPECT_EQ(services,
              (std::vector<long>{kSvcConnect, kSvcNewProcess, kSvcOpen, kSvcData, kSvcClose}));
    EXPECT_EQ(Body(Sent(peer)[2]).substr((71 - 22) * 2, 2), "52");
    EXPECT_EQ(Field(Sent(peer)[3], "msg_len"), 18);
}

TEST(ComFamilyE2e, InitReportsTheGatewayRefusal)
{
    GatewaySim peer(FaultFixture(kSvcNewProcess, "error", R"("code": 922, "detail": 960)"));
    const ComInitParams params = Params(WriteIni(peer).string(), "$VEKS");
    VC_HANDLE h = 0;
    EXPECT_EQ(COM_Init_Tcp(&params, &h), 922);
    Release(h);
}

} // namespace
