// The packet codec: header layout, every request's bytes, and the chunk rule.
#include "comm/packet/gw_header.h"

#include <gtest/gtest.h>
#include <vector>

namespace vek::comm {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The header is 22 big-endian bytes: packetLen, the fixed letters "GW", pktSeq, moreFlag, pktKind,
// msgLen, the 4-byte msgSeq, service, errCode, errDetail and reserved. Distinct byte values make
// any field written at the wrong offset visible.
TEST(GwHeader, LayoutIsBigEndianAtFixedOffsets)
{
    GwHeader h;
    h.packetLen = 0x0102;
    h.pktSeq = 0x0304;
    h.moreFlag = 'Y';
    h.pktKind = 'G';
    h.msgLen = 0x0506;
    h.msgSeq = 0x0708090A;
    h.service = 0x0B0C;
    h.errCode = 0x0D0E;
    h.errDetail = 0x0F10;
    h.reserved = 0x1112;
    Bytes out(22);
    WriteHeader(out, h);
    const Bytes want = {0x01, 0x02, 'G',  'W',  0x03, 0x04, 'Y',  'G',  0x05, 0x06, 0x07,
                        0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12};
    EXPECT_EQ(out, want);
    // Reading the bytes back gives the same fields, so reading and writing agree on the layout.
    const GwHeader back = ReadHeader(out);
    EXPECT_EQ(back.packetLen, h.packetLen);
    EXPECT_EQ(back.msgSeq, h.msgSeq);
    EXPECT_EQ(back.moreFlag, 'Y');
    EXPECT_EQ(back.errDetail, 0x0F10);
}

// One request builder under test, with the total length it must return and the header values it
// must write.
struct BuildCase {
    const char* name;
    std::size_t (*build)(std::span<std::uint8_t>);
    std::size_t length;
    std::uint16_t service;
    std::uint16_t msgLen;
    char kind;
};

// Each builder fills the header completely: msgLen is the length minus the 22-byte header, for
// example 50 - 22 = 28 for verify. The ack is the only request of kind 'G'.
TEST(Requests, LengthsServicesAndZeroedFields)
{
    const BuildCase cases[] = {
        {"verify", [](std::span<std::uint8_t> b) { return BuildVerifyUser(b, "A.B", "pw", 5); }, 50,
         3, 28, 'R'},
        {"open", [](std::span<std::uint8_t> b) { return BuildOpen(b, "$Z", 'R', 5); }, 76, 5, 54,
         'R'},
        {"close", [](std::span<std::uint8_t> b) { return BuildClose(b, 5); }, 22, 7, 0, 'R'},
        {"heartbeat", [](std::span<std::uint8_t> b) { return BuildHeartBeat(b, 5); }, 22, 11, 0,
         'R'},
        {"new process", [](std::span<std::uint8_t> b) { return BuildNewProcess(b, "P", 9, 5); }, 74,
         15, 52, 'R'},
        {"server list", [](std::span<std::uint8_t> b) { return BuildServerList(b, 257, 256, 5); },
         26, 19, 4, 'R'},
        {"ack", [](std::span<std::uint8_t> b) { return BuildAckPacket(b, 3, 5); }, 22, 13, 0, 'G'},
    };
    for (const auto& c : cases) {
        // The buffer starts full of 0xAA, so any byte a builder skips still reads 0xAA.
        Bytes buf(200, 0xAA); // what an earlier packet left
        ASSERT_EQ(c.build(buf), c.length) << c.name;
        const GwHeader h = ReadHeader(buf);
        EXPECT_EQ(h.packetLen, c.length) << c.name;
        EXPECT_EQ(h.service, c.service) << c.name;
        EXPECT_EQ(h.msgLen, c.msgLen) << c.name;
        EXPECT_EQ(h.pktKind, c.kind) << c.name;
        EXPECT_EQ(h.moreFlag, 'N') << c.name;
        EXPECT_EQ(h.msgSeq, 5u) << c.name;
        EXPECT_EQ(h.errCode, 0) << c.name;
        EXPECT_EQ(h.reserved, 0) << c.name;
        // Every byte up to the returned length must have been written, including the padding
        // inside text fields.
        for (std::size_t i = 0; i < c.length; ++i)
            EXPECT_NE(buf[i], 0xAA) << c.name << " byte " << i << " kept an earlier value";
    }
}

// One buffer is reused without clearing, so each check reads only a field the latest builder
// wrote. Numbers are big-endian: 0x0102 becomes bytes 1, 2, and 257 and 256 become 01 01 and 01
// 00.
TEST(Requests, FieldContents)
{
    Bytes b(100, 0);
    BuildVerifyUser(b, "SUPER.SUPER", "secret", 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[22]), "SUPER.SUPER");
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[40]), "secret");
    BuildOpen(b, "\\PROD.$ZSRV", 'S', 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[22]), "\\PROD.$ZSRV");
    EXPECT_EQ(b[71], 'S');
    BuildNewProcess(b, "PROG", 0x0102, 1);
    EXPECT_EQ(b[72], 1);
    EXPECT_EQ(b[73], 2);
    BuildServerList(b, 257, 256, 1);
    EXPECT_EQ(b[22], 1);
    EXPECT_EQ(b[23], 1);
    EXPECT_EQ(b[24], 1);
    EXPECT_EQ(b[25], 0);
    // The ack puts pktSeq 0x0203 at bytes 4 and 5 and msgSeq 0x01020304 at bytes 10 to 13.
    BuildAckPacket(b, 0x0203, 0x01020304);
    EXPECT_EQ(b[4], 2);
    EXPECT_EQ(b[5], 3);
    EXPECT_EQ(b[10], 1);
    EXPECT_EQ(b[13], 4);
}

// The user field runs from byte 22 to 39 and the password field from 40 to 49, so the longest
// texts kept are 17 and 9 characters, each followed by its NUL. The buffer is never grown.
TEST(Requests, TextsLongerThanTheirFieldKeepItsNul)
{
    Bytes b(100, 0xAA);
    BuildVerifyUser(b, std::string(30, 'U'), std::string(20, 'P'), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[22])), std::string(17, 'U'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[40])), std::string(9, 'P'));
    EXPECT_EQ(b.size(), 100u);
}

TEST(Requests, ConnectRequest)
{
    Bytes b(100, 0xAA);
    const ConnectFields f{16406, 30, 16384, "pc", 0xFFFF, 3, 40000, {10, 1, 2, 3}};
    ASSERT_EQ(BuildConnect(b, f, 0), 90u);
    const Bytes head = {0, 90, 'G', 'W', 0, 0, 'N', 'R', 0, 68, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 16), head);
    EXPECT_EQ(Bytes(b.begin() + 22, b.begin() + 34),
              (Bytes{0, 2, 0, 4, 0x40, 0x16, 0, 0, 0x0B, 0xB8, 0x40, 0x00}));
    EXPECT_EQ(Bytes(b.begin() + 74, b.begin() + 90),
              (Bytes{0xFF, 0xFF, 0, 3, 0x9C, 0x40, 10, 1, 2, 3, 0, 0, 0, 0, 0, 0}));
}

// With 96-byte packets and a 22-byte header, a chunk holds at most 74 bytes. For example, 100
// bytes left gives 74, and 26 left gives 26. The built packet is 22 + 3 = 25 bytes, with moreFlag
// 'Y' and msgLen set to the whole message's 100.
TEST(DataPackets, ChunkRule)
{
    EXPECT_EQ(NextChunk(100, 96, 100), 74);
    EXPECT_EQ(NextChunk(100, 96, 26), 26);
    EXPECT_EQ(NextChunk(74, 96, 74), 74);
    EXPECT_EQ(NextChunk(1, 96, 1), 1);
    Bytes b(200);
    const Bytes chunk = {1, 2, 3};
    ASSERT_EQ(BuildDataPacketBytes(b, chunk, true, 100, 1, 9), 25u);
    const GwHeader h = ReadHeader(b);
    EXPECT_EQ(h.moreFlag, 'Y');
    EXPECT_EQ(h.pktKind, 'R');
    EXPECT_EQ(h.msgLen, 100);
    EXPECT_EQ(h.service, 17);
    EXPECT_EQ(Bytes(b.begin() + 22, b.begin() + 25), chunk);
}

} // namespace
} // namespace vek::comm
