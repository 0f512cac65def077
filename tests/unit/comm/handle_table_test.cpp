// The handle table through the exports: slots, the connection kind, and what every export does
// with a handle that is not taken.
#include "comm/handle_table.h"
#include "fake_gateway.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace vek::comm::test {
namespace {

using HandleTable = CommTest;

// Slots are handed out in order 0 to 15, and a 17th connect is refused. A freed slot is reused
// lowest first, whatever the order in which slots were freed.
TEST_F(HandleTable, SixteenSlotsThenTheLowestFreedOne)
{
    std::vector<VC_HANDLE> handles;
    for (int i = 0; i < 16; ++i)
        handles.push_back(Connect());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(handles[static_cast<std::size_t>(i)], i);

    VC_HANDLE h = 0;
    // All 16 slots are taken, so the call fails and writes VC_NO_MORE_HANDLES into the out handle
    // rather than a slot number.
    EXPECT_FALSE(VC_Connect("test.ini", 2, &h));
    EXPECT_EQ(h, VC_NO_MORE_HANDLES);

    // Slot 9 is freed before slot 5, so reuse in the order 5 then 9 shows the choice follows the
    // slot number, not the order of freeing.
    EXPECT_TRUE(VC_Disconnect(9, 0));
    EXPECT_TRUE(VC_Disconnect(5, 0));
    // A disconnect alone only moves the connection to ts_sdown; the slot is released by the poll
    // that completes the step.
    EXPECT_EQ(State(5), "ts_sdown "); // taken until the next poll
    EXPECT_TRUE(VC_Complete(5));
    EXPECT_TRUE(VC_Complete(9));
    EXPECT_EQ(State(5), "???");
    EXPECT_EQ(Connect(), 5);
    EXPECT_EQ(Connect(), 9);
    // Both freed slots are taken again, so all 16 are in use once more.
    EXPECT_FALSE(VC_Connect("test.ini", 2, &h));
    EXPECT_EQ(h, VC_NO_MORE_HANDLES);
}

// Connection kind 1 is refused before any slot is used: the out handle receives
// VC_INVALID_COMTYPE, and the next good connect still gets slot 0.
TEST_F(HandleTable, OtherConnectionKindKeepsNoSlot)
{
    VC_HANDLE h = 0;
    EXPECT_FALSE(VC_Connect("test.ini", 1, &h));
    EXPECT_EQ(h, VC_INVALID_COMTYPE);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(State(static_cast<VC_HANDLE>(i)), "???");
    EXPECT_EQ(Connect(), 0);
}

TEST_F(HandleTable, FailedConnectKeepsTheSlotAndItsError)
{
    // The fixture's connector is told to fail, so the connect attempt fails after a slot has been
    // assigned.
    connector.fail = true;
    // 99 is not a slot number, so reading 0 back proves the failed call still wrote the slot it
    // used.
    VC_HANDLE h = 99;
    EXPECT_FALSE(VC_Connect("test.ini", 2, &h));
    ASSERT_EQ(h, 0);
    // The slot stays taken in ts_init and keeps the error status, so the caller can read the codes
    // before freeing it with a disconnect and a poll.
    EXPECT_EQ(State(h), "ts_init  ");
    const TCommStatus s = Status(h);
    EXPECT_EQ(s.Ecode, 30);
    EXPECT_EQ(s.Detail, 832);
    EXPECT_EQ(s.ConnStatus, 4);
    EXPECT_TRUE(VC_Disconnect(h, 0));
    EXPECT_TRUE(VC_Complete(h));
    EXPECT_EQ(State(h), "???");
}

TEST_F(HandleTable, InfoDescribesTheConnection)
{
    const VC_HANDLE h = Connect();
    // Value-initialized, so any field the call did not fill would read as zero or empty.
    PortInfo info{};
    ASSERT_TRUE(VC_Info(h, &info));
    EXPECT_EQ(info.Alive, 1);
    EXPECT_STREQ(info.Medium, "TCP/IP");
    EXPECT_STREQ(info.GwSystem, "\\PROD");
    EXPECT_STREQ(info.HostAddress, "127.0.0.1");
    EXPECT_EQ(info.HostPort, 4000);
}

// One export call under test: the name used in failure messages, the call wrapped to take only a
// handle, and the result it must give.
struct InvalidCase {
    const char* name;
    std::function<bool(VC_HANDLE)> call;
    bool result;
};

// Every export that takes a handle, called with a handle that is not taken.
std::vector<InvalidCase> InvalidCases()
{
    // Statics, because the lambdas capture nothing and still need output buffers that outlive
    // every call.
    static char buf[64];
    static TCommStatus status;
    static PortInfo info;
    static TKeyRef key;
    static int32_t count;
    static uint16_t length;
    static const TCryptParams params{10, 1, 1, 24, 64};
    static const uint8_t localKey[32] = {};
    // VC_Complete reports true and Com_Check returns 23 for a handle that is not taken; every
    // other export returns false.
    return {
        {"VC_ServerList", [](VC_HANDLE h) { return VC_ServerList(h); }, false},
        {"VC_CountLServers", [](VC_HANDLE h) { return VC_CountLServers(h, &count); }, false},
        {"VC_GetLServer", [](VC_HANDLE h) { return VC_GetLServer(h, 0, buf, 64); }, false},
        {"VC_NewProcess", [](VC_HANDLE h) { return VC_NewProcess(h, "X"); }, false},
        {"VC_NewProcessDescr", [](VC_HANDLE h) { return VC_NewProcessDescr(h, buf, 64); }, false},
        {"VC_SetProcessNdx", [](VC_HANDLE h) { return VC_SetProcessNdx(h, 1); }, false},
        {"VC_OpenSvr", [](VC_HANDLE h) { return VC_OpenSvr(h, "$ZSRV"); }, false},
        {"VC_OpenReq", [](VC_HANDLE h) { return VC_OpenReq(h, "$ZSRV"); }, false},
        {"VC_Open", [](VC_HANDLE h) { return VC_Open(h, "$ZSRV", 0); }, false},
        {"VC_VerifyUser", [](VC_HANDLE h) { return VC_VerifyUser(h, "A.B", "pw"); }, false},
        {"VC_Write", [](VC_HANDLE h) { return VC_Write(h, buf, 30); }, false},
        {"VC_Complete", [](VC_HANDLE h) { return VC_Complete(h); }, true},
        {"VC_Read", [](VC_HANDLE h) { return VC_Read(h, buf, 0, 10); }, false},
        {"VC_GetText", [](VC_HANDLE h) { return VC_GetText(h, 0, buf, 64); }, false},
        {"VC_ByteReceived", [](VC_HANDLE h) { return VC_ByteReceived(h, &length); }, false},
        {"VC_Error", [](VC_HANDLE h) { return VC_Error(h, &status); }, false},
        {"VC_Info", [](VC_HANDLE h) { return VC_Info(h, &info); }, false},
        {"VC_Close", [](VC_HANDLE h) { return VC_Close(h); }, false},
        {"VC_Disconnect", [](VC_HANDLE h) { return VC_Disconnect(h, 0); }, false},
        {"VC_Disconnect forced", [](VC_HANDLE h) { return VC_Disconnect(h, 1); }, false},
        {"VC_HeartBeat", [](VC_HANDLE h) { return VC_HeartBeat(h); }, false},
        {"VC_EncryptionAlways", [](VC_HANDLE h) { return VC_EncryptionAlways(h); }, false},
        {"VC_EncryptionNext", [](VC_HANDLE h) { return VC_EncryptionNext(h); }, false},
        {"VC_InitEncryption", [](VC_HANDLE h) { return VC_InitEncryption(h, &params); }, false},
        {"VC_GetPublicKey", [](VC_HANDLE h) { return VC_GetPublicKey(h, &key) != nullptr; }, false},
        {"VC_SetPublicKey", [](VC_HANDLE h) { return VC_SetPublicKey(h, &key); }, false},
        {"VC_GenLocalKey", [](VC_HANDLE h) { return VC_GenLocalKey(h, 3); }, false},
        {"VC_SetLocalKey", [](VC_HANDLE h) { return VC_SetLocalKey(h, localKey); }, false},
        {"Com_Check", [](VC_HANDLE h) { return Com_Check(h, nullptr, nullptr) == 23; }, true},
    };
}

// Tries every export on handles that are out of range or freed, and checks that none of them
// disturbs a live connection.
TEST_F(HandleTable, EveryExportRefusesAHandleThatIsNotTaken)
{
    const VC_HANDLE live = Connect();
    // A slot taken and then freed again, so its number is in range but no longer in use.
    const VC_HANDLE freed = Connect();
    ASSERT_TRUE(VC_Disconnect(freed, 0));
    ASSERT_TRUE(VC_Complete(freed));
    // 16 is the first number past the 16 slots, 20 lies further out, and 0xFFFF is far beyond
    // them.
    for (const VC_HANDLE h : {VC_HANDLE{20}, VC_HANDLE{16}, freed, VC_HANDLE{0xFFFF}}) {
        for (const auto& c : InvalidCases())
            EXPECT_EQ(c.call(h), c.result) << c.name << " with handle " << h;
        char text[8];
        VC_state(h, text, sizeof text);
        EXPECT_STREQ(text, "???");
    }
    // The live connection was not touched by any of it.
    EXPECT_EQ(State(live), "ts_conn_c");
    EXPECT_EQ(Status(live).Ecode, 0);
}

// The two timer exports act on whichever connection an export addressed last. With a 1-second
// time-out, b's step first runs with no limit, then is timed from the second reset and ends 1010
// ms later.
TEST_F(HandleTable, TimerExportsActOnTheConnectionLastAddressed)
{
    connector.timeout = 1;
    const VC_HANDLE a = Connect();
    const VC_HANDLE b = Connect();
    // The second gateway, b's, swallows the server-list request, so b's step gets no reply and can
    // end only by its timer.
    Gw(1).intercept = [](const Packet& p) { return p.h.service == kSvcServerList; };
    ASSERT_TRUE(VC_ServerList(b));
    VC_ResetTimerMax(); // b was addressed last
    clock.Advance(100000ms);
    EXPECT_FALSE(VC_Complete(b));
    // Polling a, which is idle, returns true and makes a the connection last addressed.
    EXPECT_TRUE(VC_Complete(a));
    VC_ResetTimer(); // a now: b's step stays unlimited
    clock.Advance(100000ms);
    // This poll of b makes b the last addressed connection again, so the next reset reaches it.
    EXPECT_FALSE(VC_Complete(b));
    VC_ResetTimer(); // b again: timed from now
    clock.Advance(1010ms);
    EXPECT_TRUE(VC_Complete(b));
    EXPECT_EQ(Status(b).Ecode, 18);
}

} // namespace
} // namespace vek::comm::test

namespace vek::comm::test {
namespace {

using ComFamily = CommTest;

// Copies both texts into the fixed arrays, each with its length as one byte. Value-initialization
// leaves every byte after the copied text zero.
ComInitParams Params(const std::string& config, const std::string& startup)
{
    ComInitParams p{};
    p.ConfigNameLength = static_cast<uint8_t>(config.size());
    std::memcpy(p.ConfigName, config.data(), config.size());
    p.StartupTextLength = static_cast<uint8_t>(startup.size());
    std::memcpy(p.StartupText, startup.data(), startup.size());
    return p;
}

// Init connects, creates the process and starts the open. While the held open is pending,
// Com_Check returns 0 and leaves its out values untouched. Once a message arrives, a later check
// returns 16, and Com_Done frees the slot.
TEST_F(ComFamily, InitCheckAndDone)
{
    // The gateway holds the open's reply back, so the requester open is still running.
    connector.prepare = [](FakeGateway& gw) {
        gw.intercept = [](const Packet& p) { return p.h.service == kSvcOpen; };
    };
    const ComInitParams params = Params("test.ini", "$ZSRV");
    VC_HANDLE h = 99;
    ASSERT_EQ(COM_Init_Tcp(&params, &h), 0);
    ASSERT_EQ(h, 0);
    EXPECT_EQ(Gw().Received(kSvcNewProcess).size(), 1u);
    const auto open = Gw().Received(kSvcOpen);
    ASSERT_EQ(open.size(), 1u);
    // Byte 71 of an open request holds the open's mode character, so 'R' here is the requester
    // open.
    EXPECT_EQ(open[0].bytes[71], 'R');

    // -7 sentinels show whether Com_Check wrote the out values.
    int32_t ws = -7, rs = -7;
    EXPECT_EQ(Com_Check(h, &ws, &rs), 0);
    EXPECT_EQ(ws, -7);
    EXPECT_EQ(rs, -7);
    Gw().SendMessage(Bytes(30, 0x22));
    uint16_t result = 0;
    // At most ten polls, so a reply that never arrives fails the test instead of hanging it.
    for (int i = 0; i < 10 && result == 0; ++i)
        result = Com_Check(h, &ws, &rs);
    EXPECT_EQ(result, 16);
    EXPECT_EQ(Com_Done(h), 0);
    EXPECT_EQ(State(h), "???");
}

TEST_F(ComFamily, InitReportsAFailedConnect)
{
    // A failed connect during init returns 26 instead of a handle.
    connector.fail = true;
    const ComInitParams params = Params("test.ini", "$ZSRV");
    VC_HANDLE h = 0;
    EXPECT_EQ(COM_Init_Tcp(&params, &h), 26);
}

} // namespace
} // namespace vek::comm::test
