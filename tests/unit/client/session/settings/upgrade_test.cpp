// Taking over the previous version's sessions: numeric version order, never a newer version,
// the question and its answers, and the start-up that asks it once.
#include "client/session/settings/settings.h"
#include "client/session/settings/upgrade.h"
#include "support/recording_messages.h"
#include "unit/client/session/settings/settings_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::common;
using namespace vek::session;
using vek::test::Record;
using vek::test::RecordingMessages;

// Each version of the application has its own subkey under this key, holding that version's
// Sessions.
constexpr const char* kApp = "Software\\Orvalent Inc.\\Korvane";

class Upgrade : public vek::test::SettingsTest {
protected:
    // Creates session Prod under the given version key, with Host_IP_Addr naming that version and
    // a DefaultACLs template below it, so that a copied session shows which version it came from.
    void Version(const std::string& key, const std::string& session = "Prod")
    {
        const auto s = store.CreateKey(std::string(kApp) + "\\" + key + "\\Sessions\\" + session);
        s.WriteText("Host_IP_Addr", "host-of-" + key);
        s.CreateSubKey("DefaultACLs").WriteText("GUEST", "Deny-P");
    }
    std::string Host(const std::string& key) const
    {
        return Stored(std::string(kApp) + "\\" + key + "\\Sessions\\Prod", "Host_IP_Addr");
    }
    // Runs the upgrade with a record built from the given product version; the default internal
    // name gives the application key Korvane.
    UpgradeResult Run(const std::string& productVersion, MessageService* m,
                      const char* internalName = "vekKorvane")
    {
        return UpgradePreviousVersion(store, Record(internalName, productVersion), m);
    }
    // The recording service answers every box with the answer set in otherwise and keeps each box
    // it was asked to show.
    RecordingMessages yes;
};

// One scenario: the version keys that exist, the running product version, and the version the
// question should name, if any.
struct UpgradeCase {
    const char* label;
    std::vector<std::string> existing;
    const char* productVersion;
    const char* offered; // nullptr: no question
};

class UpgradeCases : public Upgrade, public testing::WithParamInterface<UpgradeCase> {};

// The upgrade picks the newest existing version key below the current one and asks one Yes/No
// question. On Yes it copies that version's whole Sessions tree, templates included, into the
// current version and keeps the old one.
TEST_P(UpgradeCases, OffersTheNewestEarlierVersion)
{
    const auto& c = GetParam();
    for (const auto& key : c.existing)
        Version(key);
    yes.otherwise = MessageAnswer::Yes;
    const auto result = Run(c.productVersion, &yes);
    const std::string current = VersionKey(c.productVersion);
    if (!c.offered) {
        EXPECT_EQ(result, UpgradeResult::NothingToDo);
        EXPECT_TRUE(yes.boxes.empty());
        return;
    }
    ASSERT_EQ(yes.boxes.size(), 1u);
    EXPECT_EQ(yes.boxes[0].caption, "Upgrade Question");
    EXPECT_EQ(yes.boxes[0].text,
              "Upgrade previous session information for Korvane password wizard, from version " +
                  std::string(c.offered) + " to version " + current + "?");
    EXPECT_EQ(yes.boxes[0].icon, MessageIcon::Question);
    EXPECT_EQ(yes.boxes[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(result, UpgradeResult::Copied);
    EXPECT_EQ(Host(current), "host-of-" + std::string(c.offered));
    EXPECT_EQ(Stored(std::string(kApp) + "\\" + current + "\\Sessions\\Prod\\DefaultACLs", "GUEST"),
              "Deny-P");
    EXPECT_EQ(Host(c.offered), "host-of-" + std::string(c.offered)); // the old one stays
}

// Version parts compare as numbers, so 2.10.0 is above 2.9.0. A newer key does not block an older
// one. Keys without three parts, such as "3.0" and "2", are never offered. An existing current key
// means nothing is done.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeCases,
    testing::Values(
        UpgradeCase{"one_dot_key_dropped", {"2.2.0", "2.2.5", "3.0"}, "2.3.0.9", "2.2.5"},
        UpgradeCase{"two_digit_minor", {"2.8.0", "2.9.0"}, "2.10.0.1", "2.9.0"},
        UpgradeCase{"newer_present", {"2.10.0"}, "2.9.0.3", nullptr},
        UpgradeCase{"newer_and_older", {"2.8.0", "2.10.0"}, "2.9.0.3", "2.8.0"},
        UpgradeCase{"current_exists", {"2.2.0", "2.3.0"}, "2.3.0.9", nullptr},
        UpgradeCase{"no_earlier_three_part", {"3.0", "2"}, "2.3.0.9", nullptr},
        UpgradeCase{"no_application_key", {}, "2.3.0.9", nullptr}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

// Answering No gives Declined and creates no version key. InitSettings then asks again, which is
// the second box, and creates an empty Sessions key. A later InitSettings finds that key and asks
// nothing.
TEST_F(Upgrade, DeclinedCreatesNothingAndIsAskedOnce)
{
    Version("2.2.0");
    RecordingMessages no;
    no.otherwise = MessageAnswer::No;
    EXPECT_EQ(Run("2.3.0.9", &no), UpgradeResult::Declined);
    EXPECT_FALSE(store.KeyExists(std::string(kApp) + "\\2.3.0"));

    // The start-up then creates the empty version, so the next start does not ask again.
    TIni ini(store);
    InitSettings(ini, Record("vekKorvane", "2.3.0.9"), &no);
    EXPECT_EQ(no.boxes.size(), 2u);
    EXPECT_TRUE(store.KeyExists(std::string(kApp) + "\\2.3.0\\Sessions"));
    EXPECT_EQ(Host("2.3.0"), "<missing>");
    TIni again(store);
    InitSettings(again, Record("vekKorvane", "2.3.0.9"), &no);
    EXPECT_EQ(no.boxes.size(), 2u);
}

// For the SessionConfig application the copy happens without a question, and the upper-case "VEK"
// prefix still gives the application key.
TEST_F(Upgrade, SessionManagerCopiesWithoutAsking)
{
    store.CreateKey("Software\\Orvalent Inc.\\SessionConfig\\1.1.0\\Sessions\\Prod");
    RecordingMessages none;
    EXPECT_EQ(UpgradePreviousVersion(store, Record("VEKSessionConfig", "1.2.0.4"), &none),
              UpgradeResult::Copied);
    EXPECT_TRUE(none.boxes.empty());
    EXPECT_TRUE(store.KeyExists("Software\\Orvalent Inc.\\SessionConfig\\1.2.0\\Sessions\\Prod"));
}

// With no message service there is nobody to answer, so the result is Declined and nothing is
// copied. With an empty internal name there is no application key, so the result is NothingToDo.
TEST_F(Upgrade, NobodyToAskMeansNoCopy)
{
    Version("2.2.0");
    EXPECT_EQ(Run("2.3.0.9", nullptr), UpgradeResult::Declined);
    EXPECT_FALSE(store.KeyExists(std::string(kApp) + "\\2.3.0"));
    EXPECT_EQ(Run("2.3.0.9", nullptr, ""), UpgradeResult::NothingToDo);
}

} // namespace
