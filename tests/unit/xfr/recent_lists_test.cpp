// Recent hosts, subvolumes and users: loading, the push into slot 0 and what counts as known.
#include "xfr/recent_lists.h"
#include "xfr/xfr_settings.h"

#include <gtest/gtest.h>

namespace vek::xfr {
namespace {

std::vector<std::string> Slots(const ContextStore& s, const char* key, const char* prefix)
{
    std::vector<std::string> out;
    for (int i = 0; i < kRecentSlots; ++i)
        out.push_back(s.readText(key, prefix + std::to_string(i)).value_or("<none>"));
    return out;
}

TEST(RecentLists, MissingKeysLoadNothingAndFirstSaveCreatesThem)
{
    MemoryContextStore store;
    RecentLists recent(store);
    EXPECT_FALSE(recent.load(RecentKind::Host));
    EXPECT_FALSE(recent.load(RecentKind::VolSvol));
    recent.saveHostAndUser("10.1.2.3", "SUPER.OPER");
    EXPECT_EQ(recent.load(RecentKind::Host), std::vector<std::string>{"10.1.2.3"});
    EXPECT_EQ(recent.load(RecentKind::User), std::vector<std::string>{"SUPER.OPER"});
    EXPECT_FALSE(recent.load(RecentKind::VolSvol)) << "created only after a good CWD";
    // Every slot is written, empty ones as empty strings.
    EXPECT_EQ(Slots(store, "Context\\Host", "Host")[9], "");
}

TEST(RecentLists, LoadSkipsEmptySlotsInOrder)
{
    MemoryContextStore store;
    store.writeText("Context\\User", "User0", "B.B");
    store.writeText("Context\\User", "User1", "");
    store.writeText("Context\\User", "User4", "A.A");
    EXPECT_EQ(RecentLists(store).load(RecentKind::User), (std::vector<std::string>{"B.B", "A.A"}));
}

TEST(RecentLists, PushShiftsDownAndDropsTheTenth)
{
    MemoryContextStore store;
    RecentLists recent(store);
    for (int i = 0; i < 11; ++i)
        recent.saveHostAndUser("10.0.0." + std::to_string(i), "U.U");
    const auto hosts = Slots(store, "Context\\Host", "Host");
    EXPECT_EQ(hosts.front(), "10.0.0.10");
    EXPECT_EQ(hosts.back(), "10.0.0.1");
    EXPECT_EQ(Slots(store, "Context\\User", "User")[1], "") << "a known user is not pushed again";
}

TEST(RecentLists, KnownEntriesStayWhereTheyAre)
{
    MemoryContextStore store;
    RecentLists recent(store);
    recent.saveHostAndUser("10.1.2.3", "a.b");
    recent.saveHostAndUser("10.9.9.9", "A.B");
    // Used twice in one run: pushed once, because the stored values are compared.
    recent.saveHostAndUser("10.1.2.3", "a.b");
    EXPECT_EQ(recent.load(RecentKind::Host), (std::vector<std::string>{"10.9.9.9", "10.1.2.3"}));
    EXPECT_EQ(recent.load(RecentKind::User), (std::vector<std::string>{"A.B", "a.b"}))
        << "users compare with case";

    recent.saveVolSvol("$data.sub");
    recent.saveVolSvol("$DATA.SUB");
    recent.saveVolSvol("$Data.Sub");
    EXPECT_EQ(recent.load(RecentKind::VolSvol), std::vector<std::string>{"$DATA.SUB"});
}

TEST(XfrSettings, EncryptionSettingDefaultsToTry)
{
    MemoryContextStore store;
    EXPECT_EQ(ReadFtpOptions(store).tls, FtpTls::Try);
    EXPECT_EQ(ReadFtpOptions(store).connectTimeout, std::chrono::milliseconds(60000));
    const std::pair<const char*, FtpTls> cases[] = {{"off", FtpTls::Off},
                                                    {" REQUIRE ", FtpTls::Require},
                                                    {"Try", FtpTls::Try},
                                                    {"yes", FtpTls::Try},
                                                    {"", FtpTls::Try}};
    for (const auto& [text, tls] : cases) {
        store.writeText("", kFtpTlsValue, text);
        EXPECT_EQ(ReadFtpOptions(store).tls, tls) << text;
    }
    store.writeText("", kFtpTlsCaFileValue, " /etc/ca.pem ");
    EXPECT_EQ(ReadFtpOptions(store).caFile, "/etc/ca.pem");
}

} // namespace
} // namespace vek::xfr

#include "xfr/registry_context_store.h"
#include "support/temp_home.h"

namespace vek::xfr {
namespace {

TEST(RegistryContextStore, RecentListsLiveUnderTheProgramKey)
{
    test::TempHome home;
    {
        RegistryContextStore store(platform::RegistryStore::openUser());
        RecentLists recent(store);
        EXPECT_FALSE(recent.load(RecentKind::Host));
        recent.saveHostAndUser("10.1.2.3", "SUPER.OPER");
        recent.saveVolSvol("$data.sub");
    }
    const auto raw = platform::RegistryStore::openUser();
    const auto host = raw.openKey("Software\\Orvalent Inc.\\VEKXFR\\Default\\Context\\Host");
    ASSERT_TRUE(host);
    EXPECT_EQ(host->readText("Host0"), "10.1.2.3");
    EXPECT_EQ(host->readText("Host9"), "");
    EXPECT_EQ(raw.openKey("Software\\Orvalent Inc.\\VEKXFR\\Default\\Context\\VolSvol")
                  ->readText("VolSvol0"),
              "$DATA.SUB");
    // A value of another type reads as missing, never as an error.
    host->writeDword("Host1", 7);
    RegistryContextStore again(platform::RegistryStore::openUser());
    EXPECT_EQ(RecentLists(again).load(RecentKind::Host), std::vector<std::string>{"10.1.2.3"});
    raw.createKey(kXfrRootKey).writeText(kFtpTlsValue, "require");
    EXPECT_EQ(ReadFtpOptions(again).tls, FtpTls::Require);
}

} // namespace
} // namespace vek::xfr
