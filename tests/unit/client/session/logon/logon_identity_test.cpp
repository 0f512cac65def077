// The logon reply's one reader: the fields that the wizard copies into its record and reads for
// its texts.
#include "client/session/logon/logon_identity.h"
#include "platform/text/byte_order.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace vek::session;
using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& b, std::size_t at, const std::string& s)
{
    std::copy(s.begin(), s.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

TEST(LogonIdentity, TheFieldsAreReadRawWhereTheyLie)
{
    Bytes reply(186, 0);
    Put(reply, 32, "\\HOMESYS12"); // all ten bytes, no NUL
    reply[42] = 0x00;
    reply[43] = 0x01;                      // an alias word as the host sends it
    vek::platform::PutBe16(reply, 66, 12); // more codes than the field holds
    for (int i = 0; i < 10; ++i)
        Put(reply, 68 + 2 * static_cast<std::size_t>(i), i == 9 ? "ge" : "XY");
    vek::platform::PutBe16(reply, 88, 3);
    vek::platform::PutBe16(reply, 90, 255);
    Put(reply, 92, std::string(44, 'N'));
    reply.push_back('Z'); // past the name: never part of it

    const auto id = ParseLogonIdentity(reply);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->System(), "\\HOMESYS12");
    EXPECT_TRUE(id->IsAlias());
    EXPECT_EQ(id->aliasWord[1], 0x01);
    EXPECT_EQ(id->group, 3);
    EXPECT_EQ(id->user, 255);
    EXPECT_EQ(id->Name(), std::string(44, 'N'));
    EXPECT_EQ(id->features.size(), 10u);
    EXPECT_TRUE(id->HasFeature("GE"));
    EXPECT_FALSE(id->HasFeature("QQ"));

    vek::platform::PutBe16(reply, 66, 0);
    EXPECT_FALSE(ParseLogonIdentity(reply)->HasFeature("GE"));
    EXPECT_FALSE(ParseLogonIdentity(Bytes(135, 0)).has_value());
}

} // namespace
