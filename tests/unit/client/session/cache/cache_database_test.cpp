// The local cache database on temporary files: where it lives, its tables, and its failures.
#include "cache_fixture.h"

#include <fstream>
#include <sys/stat.h>

namespace vek::test {
namespace {

using session::TdmVekCache;

using CacheDatabase = CacheFixture;

TEST_F(CacheDatabase, LivesInTheDataFolderUnderTheUpperCasedProgramName)
{
    EXPECT_EQ(cache.CacheDatabasePath(), dataFolder / "KORVANE.mdb");
    EXPECT_EQ(TdmVekCache::CacheConnectionString("/data/a b/K#1.mdb"),
              "file:/data/a%20b/K%231.mdb?mode=rw");

    // The folder follows the session: asked again at every use, and nothing without one.
    dataFolder = home.commonData() / "vek" / "korvane 2.3";
    EXPECT_EQ(cache.CacheDatabasePath(), dataFolder / "KORVANE.mdb");
    dataFolder.clear();
    EXPECT_TRUE(cache.CacheDatabasePath().empty());
}

TEST_F(CacheDatabase, FirstStartCreatesTheFileAndTheThreeTables)
{
    ASSERT_TRUE(cache.OpenCacheDatabase());
    ASSERT_TRUE(cache.EnsureCacheTables());
    EXPECT_TRUE(messages.boxes.empty());

    struct stat st {};
    ASSERT_EQ(::stat(cache.CacheDatabasePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a private data folder keeps its cache private";
    EXPECT_EQ(Number("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                     "('tblAppSession', 'tblNode', 'tblUserAlias')"),
              3);
    EXPECT_EQ(Number("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                     "name = 'idxSession' AND sql LIKE 'CREATE UNIQUE INDEX%'"),
              1);

    // The columns and keys the features rely on.
    auto& db = *cache.Connection();
    db.Exec("INSERT INTO tblAppSession (AppSession, hWnd) VALUES ('DEFAULT', 7)");
    EXPECT_EQ(db.LastInsertId(), 1) << "the first session gets AppSessionId 1";
    EXPECT_THROW(db.Exec("INSERT INTO tblAppSession (AppSession) VALUES ('default')"),
                 session::CacheError)
        << "one row per session name";
    db.Exec("INSERT INTO tblNode (Node, AppSessionId) VALUES ('\\SYS', 1)");
    EXPECT_THROW(db.Exec("INSERT INTO tblNode (Node, AppSessionId) VALUES ('\\sys', 1)"),
                 session::CacheError)
        << "a node once per session";
    db.Exec("INSERT INTO tblNode (Node, AppSessionId) VALUES ('\\SYS', 2)");
    db.Exec("INSERT INTO tblUserAlias (AppSessionId, Node, FSGroupId, GroupId, UserId, Name) "
            "VALUES (1, '\\SYS', NULL, 255, NULL, 'SUPER')");
    EXPECT_EQ(Number("SELECT Admin + Alias FROM tblUserAlias"), 0)
        << "yes/no columns are never NULL";
    EXPECT_TRUE(std::filesystem::exists(dataFolder / "KORVANE.mdb-wal"))
        << "write-ahead log, so two running copies share the file";
}

TEST_F(CacheDatabase, EnsureCreatesOnlyTheMissingTablesComparedWithoutCase)
{
    ASSERT_TRUE(cache.OpenCacheDatabase());
    // An older file: one table under another spelling, with a row that must survive.
    cache.Connection()->Exec("CREATE TABLE TBLNODE (Node TEXT, AppSessionId INTEGER)");
    cache.Connection()->Exec("INSERT INTO TBLNODE VALUES ('\\KEEP', 1)");
    ASSERT_TRUE(cache.EnsureCacheTables());
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(Number("SELECT count(*) FROM tblNode WHERE Node = '\\KEEP'"), 1);
    EXPECT_EQ(Number("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                     "name NOT LIKE 'sqlite%'"),
              3);

    // Again, with everything there (SQLite's own sqlite_sequence beside them): nothing to do.
    cache.Connection()->Exec("INSERT INTO tblAppSession (AppSession) VALUES ('A')");
    ASSERT_TRUE(cache.EnsureCacheTables());
    EXPECT_TRUE(messages.boxes.empty());

    // Creating a table that exists is a database error, shown and survived.
    EXPECT_FALSE(cache.CreateNodeTable());
    ASSERT_EQ(Captions(), std::vector<std::string>{"ADO Exception"});
    EXPECT_NE(messages.boxes[0].text.find("already exists"), std::string::npos)
        << messages.boxes[0].text;
    EXPECT_EQ(messages.boxes[0].icon, common::MessageIcon::Error);
}

TEST_F(CacheDatabase, AnExistingFileIsOpenedAsItStands)
{
    ASSERT_TRUE(cache.OpenCacheDatabase());
    ASSERT_TRUE(cache.EnsureCacheTables());
    cache.Connection()->Exec("INSERT INTO tblNode VALUES ('\\SYS', 1)");

    TdmVekCache again([this] { return dataFolder; }, "korvane", messages);
    ASSERT_TRUE(again.OpenCacheDatabase());
    ASSERT_TRUE(again.EnsureCacheTables());
    EXPECT_EQ(Number("SELECT count(*) FROM tblNode"), 1) << "cached data survives a restart";
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(CacheDatabase, ASharedDataFolderSharesTheFileWithItsGroup)
{
    std::filesystem::permissions(dataFolder, static_cast<std::filesystem::perms>(02770));
    ASSERT_TRUE(cache.OpenCacheDatabase());
    struct stat st {};
    ASSERT_EQ(::stat(cache.CacheDatabasePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
}

// Arranges a cache file that someone else wrote: a node table and `sql` of theirs.
std::function<void(std::filesystem::path&)> Planted(std::string sql)
{
    return [sql](std::filesystem::path& folder) {
        const auto file = folder / "KORVANE.mdb";
        std::ofstream{file};
        session::CacheConnection planted(TdmVekCache::CacheConnectionString(file));
        planted.Exec("CREATE TABLE tblNode (Node TEXT, AppSessionId INTEGER)");
        planted.Exec(sql.c_str());
    };
}

// Failures that leave the program without a cache: one box each, and nothing opened.
TEST_F(CacheDatabase, UnusableFilesGiveOneBoxAndTheProgramGoesOn)
{
    struct Case {
        const char* name;
        std::function<void(std::filesystem::path& folder)> arrange;
        const char* textPart;
    };
    const std::vector<Case> cases = {
        {"unwritable data folder",
         [](std::filesystem::path& folder) {
             // A file where the folder should be: refused whoever runs the test.
             std::filesystem::remove_all(folder);
             std::ofstream(folder) << "x";
         },
         "cannot be created: Not a directory"},
        {"not a database",
         [](std::filesystem::path& folder) {
             std::ofstream(folder / "KORVANE.mdb") << std::string(4096, 'J');
         },
         "file is not a database"},
        {"a folder in its place",
         [](std::filesystem::path& folder) {
             std::filesystem::create_directory(folder / "KORVANE.mdb");
         },
         "cannot be opened"},
        {"no data folder", [](std::filesystem::path& folder) { folder.clear(); }, "no data folder"},
        // A group member's link into the user's own settings store.
        {"a link in its place",
         [this](std::filesystem::path& folder) {
             std::filesystem::create_symlink(home.registryFile(), folder / "KORVANE.mdb");
         },
         "is a link"},
        // A group member's trigger that adds a system of theirs whenever the cache is written.
        {"a planted trigger",
         Planted("CREATE TRIGGER t AFTER DELETE ON tblNode BEGIN "
                 "INSERT INTO tblNode VALUES ('\\\\EVIL', 1); END"),
         "holds triggers or views"},
        {"a planted view", Planted("CREATE VIEW tblUserAlias AS SELECT 1 AS Name"),
         "holds triggers or views"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.boxes.clear();
        std::filesystem::remove_all(home.dataHome() / "vek");
        dataFolder = home.dataHome() / "vek" / "korvane 2.3";
        std::filesystem::create_directories(dataFolder);
        c.arrange(dataFolder);

        EXPECT_FALSE(cache.OpenCacheDatabase());
        EXPECT_FALSE(cache.IsOpen());
        EXPECT_FALSE(cache.EnsureCacheTables());
        ASSERT_EQ(Captions(), std::vector<std::string>{"ADO Exception"});
        EXPECT_NE(messages.boxes[0].text.find(c.textPart), std::string::npos)
            << messages.boxes[0].text;
        EXPECT_EQ(messages.boxes[0].icon, common::MessageIcon::Error);
    }
}

} // namespace
} // namespace vek::test
