// Number and text values below an open key: reads create nothing and accept either type where
// it has a meaning (numbers), texts only as texts; writes that cannot be made are dropped.
#include "platform/registry/registry_store.h"
#include "platform/registry/registry_values.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

using namespace vek;

// Path of nested keys, separated by backslashes, below the user root. The fixture's fresh home
// starts without it, so TextsCreateTheirKeyOnWriteOnly can see it is absent before the first
// write.
constexpr const char* kSessions = "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions";

// home is declared before store, so the temporary home is built before OpenUser runs and is
// destroyed only after the store.
class RegistryValuesTest : public testing::Test {
protected:
    test::TempHome home;
    platform::RegistryStore store = platform::RegistryStore::OpenUser();
};

TEST_F(RegistryValuesTest, ReadsNeverCreateTheKey)
{
    const auto sessions = store.CreateKey(kSessions);
    EXPECT_EQ(platform::RegReadDWord(sessions, "Gone", "Timeout", 77), 77u);
    EXPECT_FALSE(store.KeyExists(std::string(kSessions) + "\\Gone"));
}

TEST_F(RegistryValuesTest, NumbersInEitherTypeOtherwiseTheFallback)
{
    const auto sessions = store.CreateKey(kSessions);
    platform::RegWriteDWord(sessions, "Prod", "Timeout", 1800000);
    const auto prod = *sessions.OpenSubKey("Prod");
    EXPECT_EQ(prod.ValueInfo("Timeout")->type, vek::platform::kRegDword);
    EXPECT_EQ(platform::RegReadDWord(sessions, "Prod", "Timeout", 0), 1800000u);
    // An empty subkey name reads the value from the given key itself.
    EXPECT_EQ(platform::RegReadDWord(prod, "", "Timeout", 0), 1800000u);

    // A text value counts as a number once its blanks are trimmed, so " 2024 " reads as 2024. The
    // text "port" gives the fallback 1024.
    prod.WriteText("TcpIp_Port", " 2024 ");
    EXPECT_EQ(platform::RegReadDWord(sessions, "Prod", "TcpIp_Port", 1024), 2024u);
    prod.WriteText("TcpIp_Port", "port");
    EXPECT_EQ(platform::RegReadDWord(sessions, "Prod", "TcpIp_Port", 1024), 1024u);
    const std::uint8_t two[] = {1, 2};
    // Two bytes of binary are not a number. Neither is a DWORD-typed value only two bytes long, so
    // both give the fallback rather than part of a number.
    prod.WriteBinary("TcpIp_Port", two);
    EXPECT_EQ(platform::RegReadDWord(sessions, "Prod", "TcpIp_Port", 1024), 1024u);
    prod.WriteValue("TcpIp_Port", vek::platform::kRegDword, two); // a damaged number value
    EXPECT_EQ(platform::RegReadDWord(sessions, "Prod", "TcpIp_Port", 1024), 1024u);
    EXPECT_EQ(platform::RegReadDWord(sessions, "Prod", "Missing", 5), 5u);
}

TEST_F(RegistryValuesTest, WritesThatCannotBeMadeAreDropped)
{
    // Software is made through the writable store, so the read-only store opened on the same file
    // sees it. Both writes through the read-only root must return quietly and leave nothing
    // behind.
    store.CreateKey("Software");
    const auto readOnly = vek::platform::RegistryStore::Open(
        home.registryFile(), vek::platform::RegistryAccess::ReadOnly);
    platform::RegWriteDWord(readOnly.Root(), "Software", "X", 1); // no exception
    platform::RegWriteText(readOnly.Root(), "Software\\New", "Y", "y");
    EXPECT_FALSE(store.OpenKey("Software")->HasValue("X"));
    EXPECT_FALSE(store.KeyExists("Software\\New"));
}

TEST_F(RegistryValuesTest, TextsCreateTheirKeyOnWriteOnly)
{
    const auto root = store.Root();
    // Asking whether a missing key exists, or reading text from it, reports absence and creates
    // nothing.
    EXPECT_FALSE(platform::RegKeyExists(root, kSessions));
    EXPECT_EQ(platform::RegReadText(root, kSessions, "Host0"), std::nullopt);
    EXPECT_FALSE(store.KeyExists(kSessions)) << "reading creates nothing";
    platform::RegWriteText(root, kSessions, "Host0", "10.1.2.3");
    EXPECT_TRUE(platform::RegKeyExists(root, kSessions));
    // Value names compare without case: the value written as Host0 is read back as host0.
    EXPECT_EQ(platform::RegReadText(root, kSessions, "host0"), "10.1.2.3");
    store.OpenKey(kSessions)->WriteDword("Count", 7);
    // A DWORD value is not turned into text; RegReadText reports it as absent.
    EXPECT_EQ(platform::RegReadText(root, kSessions, "Count"), std::nullopt) << "not a text";
}

} // namespace
