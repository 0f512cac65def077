// The session layout: new-session values in order, reserved names, option texts.
#include "client/session/settings/session_values.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::session;

// Takes the Korvane flavour's defaults and checks that they come back as thirteen entries in a
// fixed name order. It then spot-checks their kinds and values, and checks that the SessionConfig
// flavour has the same names and dword values, with a different User text.
TEST(NewSessionDefaults, InOrderWithTheirTypes)
{
    const auto values = NewSessionDefaults(IniFlavour::Korvane);
    const char* names[] = {"Protocol",   "User",       "PasswordMask", "TimeBase", "Host_IP_Addr",
                           "TcpIp_Port", "Timeout",    "TraceLevel",   "Max_Msg",  "Max_Packet",
                           "HeartBeat",  "Encryption", "QylMemoryPool"};
    // ASSERT rather than EXPECT, so a wrong count stops here before the loop indexes names past
    // its end.
    ASSERT_EQ(values.size(), std::size(names));
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_STREQ(values[i].name, names[i]);
    EXPECT_STREQ(values[0].text, "TCPIP");
    EXPECT_STREQ(values[1].text, "");
    EXPECT_STREQ(values[2].text, "CVCVCN");
    EXPECT_STREQ(values[3].text, "LCT");
    EXPECT_STREQ(values[4].text, "0.0.0.0");
    // Port is the first Dword entry; the entries before it are all compared as text.
    EXPECT_EQ(values[5].kind, DefaultKind::Dword);
    EXPECT_EQ(values[5].dword, 1024u);
    EXPECT_EQ(values[6].dword, 1800000u); // milliseconds
    EXPECT_EQ(values[8].dword, 16384u);
    EXPECT_EQ(values[9].dword, 16384u);
    // Encryption is a Text entry holding "0", not a Dword, although it reads as a number.
    EXPECT_EQ(values[11].kind, DefaultKind::Text);
    EXPECT_STREQ(values[11].text, "0");
    EXPECT_STREQ(values[12].text, "2500");

    const auto config = NewSessionDefaults(IniFlavour::SessionConfig);
    ASSERT_EQ(config.size(), values.size());
    // Index 1 is User, the entry whose text differs between the flavours, so the loop below leaves
    // it out of the value comparison.
    EXPECT_STREQ(config[1].text, "**NONE**");
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_STREQ(config[i].name, values[i].name);
        if (i != 1) {
            EXPECT_EQ(config[i].dword, values[i].dword);
        }
    }
}

// SessionKeyName trims spaces and then drops exactly one trailing backslash, so a double backslash
// keeps one and an all-space name gives "". IsReservedSessionName applies the same trimming and
// ignores case, but matches only the whole word, so neither a longer name nor plain "Default"
// counts as reserved.
TEST(SessionNames, TrimmedOneBackslashAndNeverTheTemplates)
{
    EXPECT_EQ(SessionKeyName("  Default\\ "), "Default");
    EXPECT_EQ(SessionKeyName("Default\\\\"), "Default\\");
    EXPECT_EQ(SessionKeyName("   "), "");
    EXPECT_TRUE(IsReservedSessionName("DefaultACLs"));
    EXPECT_TRUE(IsReservedSessionName(" defaultacls\\"));
    EXPECT_FALSE(IsReservedSessionName("DefaultACLs2"));
    EXPECT_FALSE(IsReservedSessionName("Default"));
}

// Indexes 0 to 11 have names; 12 and -1 fall outside and give "".
TEST(ConfirmValueName, TwelveOperations)
{
    EXPECT_EQ(ConfirmValueName(0), "CONFIRM_ADD");
    EXPECT_EQ(ConfirmValueName(10), "CONFIRM_ADD/ALTER");
    EXPECT_EQ(ConfirmValueName(11), "CONFIRM_RESTORE");
    EXPECT_EQ(ConfirmValueName(12), "");
    EXPECT_EQ(ConfirmValueName(-1), "");
}

// ChoiceIndex trims and ignores case before looking the text up in the given table. Any text it
// does not find gives the fallback passed as the third argument.
TEST(ChoiceIndex, TrimmedWithoutCaseUnknownGivesTheFallback)
{
    EXPECT_EQ(ChoiceIndex(" alter ", kMultiCommandTexts, 2), 1);
    EXPECT_EQ(ChoiceIndex("junk", kMultiCommandTexts, 2), 2);
    EXPECT_EQ(ChoiceIndex("add", kMultiCommandTexts, 2), 0);
    EXPECT_EQ(ChoiceIndex("junk", kMultiAclTexts, 0), 0);
    EXPECT_EQ(ChoiceIndex("Repl", kMultiAclTexts, 0), 1);
    // A digit string is looked up as text like any other input, so it gets the fallback 2, not
    // entry 0.
    EXPECT_EQ(ChoiceIndex("0", kMultiCommandTexts, 2), 2); // an index is not a choice text
}

// ReadTextBool is true for any nonzero integer and false for zero; text that is not a number gives
// the default. ReadTextInteger trims, accepts one leading sign and gives the fallback for a double
// sign, trailing letters, a value too large for the result, or empty text.
TEST(TextNumbers, BooleansAndIntegers)
{
    EXPECT_TRUE(ReadTextBool("1", false));
    EXPECT_TRUE(ReadTextBool("-3", false));
    EXPECT_FALSE(ReadTextBool("0", true));
    EXPECT_TRUE(ReadTextBool("TRUE", true)); // not a number: the default
    EXPECT_FALSE(ReadTextBool("TRUE", false));
    EXPECT_FALSE(ReadTextBool("", false));
    EXPECT_EQ(ReadTextInteger(" 30 ", 0), 30);
    EXPECT_EQ(ReadTextInteger("+7", 0), 7);
    EXPECT_EQ(ReadTextInteger("-7", 0), -7);
    EXPECT_EQ(ReadTextInteger("+-7", 5), 5);
    EXPECT_EQ(ReadTextInteger("12px", 5), 5);
    EXPECT_EQ(ReadTextInteger("99999999999", 5), 5);
    EXPECT_EQ(ReadTextInteger("", 5), 5);
}

} // namespace
