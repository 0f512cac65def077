// Recent hosts, subvolumes and users: loading, the push into slot 0 and what counts as known,
// in the program's key of a settings store of its own; and the FTP settings beside them.
#include "platform/registry/registry_values.h"
#include "support/temp_home.h"
#include "xfr/recent_lists.h"
#include "xfr/xfr_settings.h"

#include <gtest/gtest.h>

namespace vek::xfr {
namespace {

// Members are built in declaration order. home therefore exists before the store is opened, and
// store exists before recent takes its address.
struct RecentListsTest : ::testing::Test {
    vek::test::TempHome home;
    platform::RegistryStore store = platform::RegistryStore::OpenUser();
    RecentLists recent{&store};

    std::vector<std::string> slots(const char* key, const char* prefix) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < kRecentSlots; ++i)
            out.push_back(
                platform::RegReadText(store.Root(), XfrKeyPath(key), prefix + std::to_string(i))
                    .value_or("<none>"));
        return out;
    }
    // Writes straight into the store, bypassing RecentLists, to set up what Load or
    // ReadFtpSettings will see. An empty key names kXfrRootKey, which the CA file check below
    // relies on.
    void write(const char* key, const char* name, const char* value) const
    {
        platform::RegWriteText(store.Root(), XfrKeyPath(key), name, value);
    }
};

TEST_F(RecentListsTest, MissingKeysLoadNothingAndFirstSaveCreatesThem)
{
    // An absent key gives an empty optional, not an empty list.
    EXPECT_FALSE(recent.Load(RecentKind::Host));
    EXPECT_FALSE(recent.Load(RecentKind::VolSvol));
    recent.SaveHostAndUser("10.1.2.3", "SUPER.OPER");
    EXPECT_EQ(recent.Load(RecentKind::Host), std::vector<std::string>{"10.1.2.3"});
    EXPECT_EQ(recent.Load(RecentKind::User), std::vector<std::string>{"SUPER.OPER"});
    // SaveHostAndUser leaves the VolSvol list alone.
    EXPECT_FALSE(recent.Load(RecentKind::VolSvol)) << "created only after a good CWD";
    // Every slot is written, empty ones as empty strings, under the program's key.
    EXPECT_EQ(slots("Context\\Host", "Host")[9], "");
    // The full literal path pins the key's real location, independently of XfrKeyPath.
    const auto host = store.OpenKey("Software\\Orvalent Inc.\\VEKXFR\\Default\\Context\\Host");
    ASSERT_TRUE(host);
    EXPECT_EQ(host->ReadText("Host0"), "10.1.2.3");
}

TEST_F(RecentListsTest, LoadSkipsEmptySlotsAndOtherTypesInOrder)
{
    // User1 is empty, User2 holds a DWORD, and User3 and slots 5 to 9 are absent. Load skips all
    // of these and keeps slot order, giving B.B then A.A.
    write("Context\\User", "User0", "B.B");
    write("Context\\User", "User1", "");
    write("Context\\User", "User4", "A.A");
    store.OpenKey(XfrKeyPath("Context\\User"))->WriteDword("User2", 7);
    EXPECT_EQ(recent.Load(RecentKind::User), (std::vector<std::string>{"B.B", "A.A"}));
}

TEST_F(RecentListsTest, PushShiftsDownAndDropsTheTenth)
{
    for (int i = 0; i < 11; ++i)
        recent.SaveHostAndUser("10.0.0." + std::to_string(i), "U.U");
    const auto hosts = slots("Context\\Host", "Host");
    EXPECT_EQ(hosts.front(), "10.0.0.10");
    EXPECT_EQ(hosts.back(), "10.0.0.1");
    EXPECT_EQ(slots("Context\\User", "User")[1], "") << "a known user is not pushed again";
}

TEST_F(RecentListsTest, KnownEntriesStayWhereTheyAre)
{
    recent.SaveHostAndUser("10.1.2.3", "a.b");
    recent.SaveHostAndUser("10.9.9.9", "A.B");
    // Used twice in one run: pushed once, because the stored values are compared.
    recent.SaveHostAndUser("10.1.2.3", "a.b");
    EXPECT_EQ(recent.Load(RecentKind::Host), (std::vector<std::string>{"10.9.9.9", "10.1.2.3"}));
    EXPECT_EQ(recent.Load(RecentKind::User), (std::vector<std::string>{"A.B", "a.b"}))
        << "users compare with case";

    recent.SaveVolSvol("$data.sub");
    recent.SaveVolSvol("$DATA.SUB");
    recent.SaveVolSvol("$Data.Sub");
    // Three spellings leave one upper-case entry. A subvolume is therefore stored upper-cased, and
    // later spellings of it count as known, unlike users.
    EXPECT_EQ(recent.Load(RecentKind::VolSvol), std::vector<std::string>{"$DATA.SUB"});
}

TEST_F(RecentListsTest, WithoutAStoreNothingIsLoadedOrKept)
{
    // With a null store, saving does nothing, Load returns nothing and ReadFtpSettings still
    // returns defaults.
    RecentLists none(nullptr);
    none.SaveHostAndUser("10.1.2.3", "SUPER.OPER");
    EXPECT_FALSE(none.Load(RecentKind::Host));
    EXPECT_EQ(ReadFtpSettings(nullptr).options.tls, FtpTls::Try);
}

TEST_F(RecentListsTest, EncryptionSettingDefaultsToTry)
{
    // With no value stored, encryption defaults to Try and the connect timeout to 60000 ms.
    EXPECT_EQ(ReadFtpSettings(&store).options.tls, FtpTls::Try);
    EXPECT_EQ(ReadFtpSettings(&store).options.connectTimeout, std::chrono::milliseconds(60000));
    // Matching trims spaces and ignores case, and an empty value means Try. None of these set
    // error.
    const std::pair<const char*, FtpTls> cases[] = {{"off", FtpTls::Off},
                                                    {" REQUIRE ", FtpTls::Require},
                                                    {"Try", FtpTls::Try},
                                                    {"", FtpTls::Try}};
    for (const auto& [text, tls] : cases) {
        write("", kFtpTlsValue, text);
        EXPECT_EQ(ReadFtpSettings(&store).options.tls, tls) << text;
        EXPECT_EQ(ReadFtpSettings(&store).error, "") << text;
    }
    write("", kFtpTlsCaFileValue, " /etc/ca.pem ");
    // caFile is trimmed when read, but the stored text keeps its spaces, so reading never rewrites
    // the store.
    EXPECT_EQ(ReadFtpSettings(&store).options.caFile, "/etc/ca.pem");
    EXPECT_EQ(store.OpenKey(kXfrRootKey)->ReadText(kFtpTlsCaFileValue), " /etc/ca.pem ");
}

TEST_F(RecentListsTest, AnUnknownEncryptionSettingIsAnError)
{
    // Near-misses such as "Required" are refused, so the match is on the whole word. The error
    // names the key path and quotes the value as stored.
    for (const char* text : {"Required", "yes", "tls"}) {
        write("", kFtpTlsValue, text);
        EXPECT_EQ(
            ReadFtpSettings(&store).error,
            std::string("The setting FtpTls in Software\\Orvalent Inc.\\VEKXFR\\Default is \"") +
                text +
                "\", which is none of off, try and require. Nothing was sent to the server.");
    }
}

} // namespace
} // namespace vek::xfr
