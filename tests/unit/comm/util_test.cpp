// The library's utilities: syntax checks, swaps, number texts, the clock, deadlines and delay.
#include "DavUvavX.h"
#include "comm/util/clock.h"
#include "comm/util/text.h"
#include "fake_gateway.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace vek::comm::test {
namespace {

// Exercises the communication library's small helpers through their public calls: text checks for
// addresses, process names and user names, byte swaps, number and hex texts, the time-of-day
// count, deadlines, delays, the packet word and the fixed interface values. Table-driven checks
// pair each input with its expected verdict and print the input when a check fails. The deadline,
// delay and random-word tests run under a fixture that installs a manual clock, so time passes
// only when a test advances it or a sleep hook does.
struct CheckCase {
    const char* text;
    bool ok;
};

TEST(CheckIPAddr, AcceptsFourDottedPartsOnly)
{
    // A leading blank is accepted but a trailing one is not. A part of three digits passes even
    // with a leading zero ("010"), while a part of four digits ("0010") or a value above 255
    // fails.
    const CheckCase cases[] = {
        {"192.168.4.1", true}, {"  10.0.0.1", true},  {"0.0.0.0", true}, {"255.255.255.255", true},
        {"010.1.1.1", true},   {"10.0.0.256", false}, {"10.0.0", false}, {"10.0.0.1 ", false},
        {"1.2.3.4.5", false},  {"0010.1.1.1", false}, {"1..2.3", false}, {"", false},
        {"a.b.c.d", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UT_CheckIPAddr(c.text), c.ok) << c.text;
    // A null pointer is a case of its own and must give false.
    EXPECT_FALSE(UT_CheckIPAddr(nullptr));
}

TEST(CheckProcess, AcceptsSystemNameAndSequenceForms)
{
    // A six-character name after $ fails, as does one that starts with a digit. A system name of
    // seven characters after the backslash passes but eight fail, and a colon must be followed by
    // digits.
    const CheckCase cases[] = {
        {"$ZSRV", true},        {"\\PROD.$ZSRV", true}, {"$A1:23", true},         {"$zsrv", true},
        {"\\A123456.$X", true}, {"$ZSERVR", false},     {"\\SYSTEM12.$X", false}, {"$1AB", false},
        {"$AB:", false},        {"ZSRV", false},        {"\\PROD$ZSRV", false},   {"$ZSRV ", false},
        {"$", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UT_CheckProcess(c.text), c.ok) << c.text;
    const std::string longest = "$A:" + std::string(56, '1'); // 59 characters
    EXPECT_TRUE(UT_CheckProcess(longest.c_str()));
    // One more digit makes 60 characters, one past the longest text accepted.
    EXPECT_FALSE(UT_CheckProcess((longest + "1").c_str()));
}

TEST(CheckUserName, AcceptsGroupDotUser)
{
    // The group and the user part each allow up to eight characters and must start with a letter:
    // GROUP123 and USER1234 pass with eight, while GROUPNAME and USERNAME9 fail with nine.
    const CheckCase cases[] = {
        {"SUPER.SUPER", true},
        {"a1.b2", true},
        {"GROUP123.USER1234", true},
        {"SUPER.", false},
        {".USER", false},
        {"1GROUP.USER", false},
        {"GROUP.USER.X", false},
        {"GROUPNAME.USER", false},
        {"GROUP.USERNAME9", false},
        {"GROUP USER", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UT_CheckUserName(c.text), c.ok) << c.text;
}

TEST(Swap, ReversesTheBytesOfTheWholeValue)
{
    EXPECT_EQ(VC_Swap16(0x1122), 0x2211);
    EXPECT_EQ(VC_Swap32(0x11223344u), 0x44332211u);
    EXPECT_EQ(VC_Swap64(0x0102030405060708LL), 0x0807060504030201LL);
    // -2 is 0xFFFFFFFFFFFFFFFE, so reversing all eight bytes moves FE into the top byte; the swap
    // works on the bit pattern whatever the sign.
    EXPECT_EQ(VC_Swap64(-2), static_cast<int64_t>(0xFEFFFFFFFFFFFFFFULL));
}

TEST(IntToStr, GivesSignedDecimalAndRespectsRoom)
{
    // Twelve bytes hold the longest value, -2147483648, which is eleven characters plus the NUL.
    char text[12];
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"}, {-1, "-1"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& [value, want] : cases) {
        UT_IntToStr(value, text, sizeof text);
        EXPECT_STREQ(text, want);
    }
    // With room 3, only two digits fit before the terminating NUL, so the text is cut to "12"
    // rather than written past the room.
    UT_IntToStr(12345, text, 3);
    EXPECT_STREQ(text, "12");
}

TEST(TextHelpers, TwoDigitsAndHexDump)
{
    EXPECT_EQ(TwoDigits(5), "05");
    EXPECT_EQ(TwoDigits(0), "00");
    EXPECT_EQ(TwoDigits(42), "42");
    const std::vector<std::uint8_t> bytes = {0x00, 0xAB, 0x7F, 0x10};
    EXPECT_EQ(HexDump(bytes), "00AB7F10");
    // A full dump of 200 bytes would be 400 characters, so the expected 240 shows that the dump's
    // length is bounded.
    EXPECT_EQ(HexDump(std::vector<std::uint8_t>(200, 0xFE)).size(), 240u);
}

TEST(CentisecondClock, CountsHundredthsSinceMidnight)
{
    EXPECT_EQ(CentisecondsSinceMidnight({2024, 3, 14, 4, 0, 0, 0, 0}), 0);
    // 23:59:59 is 86399 seconds, or 8639900 hundredths, and 500 ms adds 50.
    EXPECT_EQ(CentisecondsSinceMidnight({2024, 3, 14, 4, 23, 59, 59, 500}), 8639950);
    // 999 ms adds 99, not 100: milliseconds are cut down to hundredths, so the count never reaches
    // the next second.
    EXPECT_EQ(CentisecondsSinceMidnight({2024, 3, 14, 4, 23, 59, 59, 999}), 8639999);
    // 9:05:07 is 32707 seconds, or 3270700 hundredths, and 43 ms adds 4 once it is cut down.
    EXPECT_EQ(CentisecondsSinceMidnight({2024, 3, 14, 4, 9, 5, 7, 43}), 3270704);
}

class DeadlineTest : public ::testing::Test {
protected:
    // Deadline and the delay read the installed manual clock. The destructor uninstalls it before
    // the clock member is destroyed.
    DeadlineTest() { platform::SetClockForTesting(&clock); }
    ~DeadlineTest() override { platform::SetClockForTesting(nullptr); }
    ManualClock clock;
};

TEST_F(DeadlineTest, ExpiresOnlyWhenStrictlyMoreThanItsDurationHasPassed)
{
    Deadline d;
    // Arm counts hundredths of a second: 100 is 1000 ms, which the 700 ms and 300 ms advanced
    // below add up to exactly.
    d.Arm(100);
    clock.Advance(700ms);
    EXPECT_FALSE(d.Check());
    clock.Advance(300ms); // elapsed equals the duration
    EXPECT_FALSE(d.Check());
    clock.Advance(10ms);
    // At 1010 ms elapsed the deadline has passed, and the check also sets the expired flag.
    EXPECT_TRUE(d.Check());
    EXPECT_TRUE(d.expired);
}

TEST_F(DeadlineTest, IgnoresChangesOfTheWallClock)
{
    // Armed at 23:59:59.50; the local clock jumping (midnight, daylight saving time, a manual
    // change) neither fires the deadline nor stretches it.
    clock.local = {2024, 3, 14, 4, 23, 59, 59, 500};
    Deadline d;
    d.Arm(100);
    clock.local = {2024, 3, 15, 5, 0, 0, 0, 200};
    clock.Advance(700ms);
    // Local time has jumped past midnight, yet only 700 of the armed 1000 ms of steady time have
    // passed.
    EXPECT_FALSE(d.Check());
    clock.local = {2024, 3, 14, 4, 22, 0, 0, 0};
    clock.Advance(400ms);
    // The local time went back, but 700 + 400 = 1100 ms of steady time exceeds the 1000 ms, so the
    // deadline fires.
    EXPECT_TRUE(d.Check());
}

TEST_F(DeadlineTest, CsDelayWaitsTenMillisecondsPerUnit)
{
    const auto start = clock.Now();
    // Zero and negative counts return false at once without sleeping, as the unchanged clock
    // shows.
    EXPECT_FALSE(UT_CsDelay(0));
    EXPECT_FALSE(UT_CsDelay(-3));
    EXPECT_EQ(clock.Now(), start);
    EXPECT_TRUE(UT_CsDelay(5));
    // Five units of 10 ms are served by a single 50 ms sleep.
    EXPECT_EQ(clock.Now() - start, 50ms);
    EXPECT_EQ(clock.sleeps, 1);
}

TEST_F(DeadlineTest, CsDelaySleepsAgainAfterAnEarlyWakeUp)
{
    // Each sleep lets only 20 ms pass, so after two sleeps 40 of the 50 ms have gone and a third
    // sleep is needed, ending at 60 ms.
    clock.duringSleep = [this](auto) { clock.Advance(20ms); };
    const auto start = clock.Now();
    EXPECT_TRUE(UT_CsDelay(5));
    EXPECT_EQ(clock.sleeps, 3);
    EXPECT_EQ(clock.Now() - start, 60ms);
}

TEST(PacketWord, EveryDrawGivesAnAllowedValueAndEveryAllowedValueComesAsOften)
{
    constexpr int kAllowed = 32766; // 1..32767 without 0x2020
    std::vector<int> seen(32768);
    // Drawing twice the allowed count must give each allowed value exactly twice, which the count
    // of 2s below checks.
    for (std::uint32_t draw = 0; draw < 2 * kAllowed; ++draw) {
        const std::uint16_t v = PacketWordFrom(draw);
        ASSERT_GE(v, 1) << draw;
        ASSERT_LE(v, 32767) << draw;
        ASSERT_NE(v, 0x2020) << draw;
        ++seen[v];
    }
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[0x2020], 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 2), kAllowed);
    // The values beside the gap, both ends of the range, and the largest draw.
    const std::pair<std::uint32_t, std::uint16_t> edges[] = {
        {0, 1},        {0x201E, 0x201F}, {0x201F, 0x2021}, {kAllowed - 1, 32767},
        {kAllowed, 1}, {0xFFFFFFFFu, 16}};
    // In line with the other edges, 0xFFFFFFFF leaves 15 after whole multiples of 32766, and 15 +
    // 1 = 16 lies below the gap, so nothing is skipped.
    for (const auto& [draw, value] : edges)
        EXPECT_EQ(PacketWordFrom(draw), value) << draw;
}

TEST_F(DeadlineTest, RandomPacketWordVariesWithTheClockAndStaysAllowed)
{
    std::set<std::uint16_t> values;
    // The manual clock moves 7 ms between draws, so the values can vary only through the clock;
    // more than 40 distinct values out of 50 are required.
    for (int i = 0; i < 50; ++i, clock.Advance(7ms)) {
        const std::uint16_t v = RandomPacketWord();
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 32767);
        EXPECT_NE(v, 0x2020);
        values.insert(v);
    }
    EXPECT_GT(values.size(), 40u);
}

TEST(UtExports, ConstantsOfTheInterface)
{
    // VC_Version and Com_GetVersion must report the same value, 4.
    EXPECT_EQ(VC_Version(), 4);
    EXPECT_EQ(UT_GetTask(), -1);
    EXPECT_EQ(SetTrace(), 0);
    EXPECT_EQ(ReSetTrace(), 0);
    EXPECT_EQ(Com_Cancel(), 0);
    EXPECT_EQ(Com_GetVersion(), 4);
}

} // namespace
} // namespace vek::comm::test
