// The settings store: names, types, orders, key trees, the read-only stores, several writers at
// once, and files that are not ours.
#include "platform/registry/registry_store.h"
#include "support/temp_home.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <ostream>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vek::platform {
void PrintTo(const RegValue& v, std::ostream* os)
{
    *os << "{" << testing::PrintToString(v.name) << ", type " << v.type << ", "
        << testing::PrintToString(v.data) << "}";
}
} // namespace vek::platform

namespace {

using namespace vek::platform;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes B(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

Bytes ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

unsigned Mode(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Every key below `key` with its values, by path relative to `key`.
using Tree = std::map<std::string, std::vector<RegValue>>;
void Collect(const RegKey& key, const std::string& rel, Tree& out)
{
    out[rel] = key.values();
    for (const auto& name : key.subKeyNames())
        Collect(*key.openSubKey(name), rel + "\\" + name, out);
}
Tree Snapshot(const RegistryStore& store, std::string_view path)
{
    Tree t;
    Collect(*store.openKey(path), "", t);
    return t;
}

template <class F>
RegistryErrc ErrorOf(F&& f)
{
    try {
        f();
    } catch (const RegistryError& e) {
        return e.code();
    }
    ADD_FAILURE() << "no RegistryError";
    return RegistryErrc::Failed;
}

class Registry : public testing::Test {
protected:
    vek::test::TempHome home;
    RegistryStore store = RegistryStore::openUser();
};

// --- where the files are ---------------------------------------------------------------------

TEST_F(Registry, StorePathsFollowTheEnvironment)
{
    EXPECT_EQ(RegistryStore::userStorePath(), home.registryFile());
    EXPECT_EQ(RegistryStore::machineStorePath(), home.machineRegistryFile());
    ::unsetenv("VEK_REGISTRY");
    ::setenv("XDG_CONFIG_HOME", "/x/conf", 1);
    EXPECT_EQ(RegistryStore::userStorePath(), "/x/conf/orvalent/registry.sqlite");
    ::setenv("XDG_CONFIG_HOME", "relative/conf", 1); // must be ignored
    EXPECT_EQ(RegistryStore::userStorePath(), home.root() / ".config/orvalent/registry.sqlite");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(RegistryStore::userStorePath(), home.root() / ".config/orvalent/registry.sqlite");
    ::setenv("VEK_REGISTRY_MACHINE", "", 1);
    EXPECT_EQ(RegistryStore::machineStorePath(), "/etc/xdg/orvalent/registry.sqlite");
}

TEST(RegistryFiles, NewStoreIsPrivateWhateverTheUmask)
{
    vek::test::TempHome home;
    ::unsetenv("VEK_REGISTRY");
    fs::remove_all(home.configHome()); // the whole chain is missing
    const mode_t old = ::umask(0);
    const auto store = RegistryStore::openUser();
    store.createKey("Software").writeText("a", "b");
    ::umask(old);
    EXPECT_EQ(store.file(), home.registryFile());
    EXPECT_EQ(Mode(home.registryFile()), 0600u);
    EXPECT_EQ(Mode(home.registryFile().parent_path()), 0700u);
    EXPECT_EQ(Mode(home.configHome()), 0700u);
    for (const char* side : {"-wal", "-shm"}) {
        const fs::path p = home.registryFile().string() + side;
        if (fs::exists(p)) {
            EXPECT_EQ(Mode(p), 0600u) << p;
        }
    }
}

// --- names -----------------------------------------------------------------------------------

struct KeyNameCase {
    std::string created, looked;
    bool same;
};

class RegistryNames : public Registry, public testing::WithParamInterface<KeyNameCase> {};

TEST_P(RegistryNames, CompareWithoutLetterCaseAndKeepTheirCase)
{
    const auto& c = GetParam();
    auto parent = store.createKey("Software\\Names");
    parent.createSubKey(c.created);
    parent.writeText(c.created, "first");

    EXPECT_EQ(parent.openSubKey(c.looked).has_value(), c.same);
    EXPECT_EQ(parent.hasValue(c.looked), c.same);

    // Writing under the other spelling replaces the value or adds a second one.
    parent.createSubKey(c.looked);
    parent.writeText(c.looked, "second");
    const auto keys = parent.subKeyNames();
    const auto values = parent.valueNames();
    if (c.same) {
        EXPECT_EQ(keys, std::vector<std::string>{c.created});
        EXPECT_EQ(values, std::vector<std::string>{c.created});
        EXPECT_EQ(parent.readText(c.created), "second");
    } else {
        EXPECT_EQ(keys.size(), 2u);
        EXPECT_EQ(values, (std::vector<std::string>{c.created, c.looked}));
        EXPECT_EQ(parent.readText(c.created), "first");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryNames,
    testing::Values(KeyNameCase{"Sessions", "SESSIONS", true},
                    KeyNameCase{"Default", "dEFAULT", true},
                    KeyNameCase{"Orvalent Inc.", "orvalent inc.", true},
                    KeyNameCase{"CONFIRM_ADD/ALTER", "confirm_add/alter", true},
                    KeyNameCase{"Snd CI Play", "snd ci play", true},
                    // Letters beyond ASCII fold as Unicode's simple case folding says.
                    KeyNameCase{"\xc3\x84rger", "\xc3\xa4rger", true},
                    KeyNameCase{"Caf\xc3\xa9 Z\xc3\xbcrich", "CAF\xc3\x89 Z\xc3\x9cRICH", true},
                    KeyNameCase{"\xce\xa9mega", "\xcf\x89MEGA", true}, // Greek omega
                    KeyNameCase{"\xd0\x9c\xd0\xb8\xd1\x80", "\xd0\xbc\xd0\x98\xd0\xa0",
                                true},                             // Cyrillic
                    KeyNameCase{"\xe2\x84\xaa", "k", true},        // Kelvin sign
                    KeyNameCase{"\xe1\xba\x9e", "\xc3\x9f", true}, // capital sharp s
                    KeyNameCase{"\xc7\x84", "\xc7\x85", true},     // DŽ, its title case
                    KeyNameCase{"\xcf\x82", "\xce\xa3", true},     // final sigma
                    // Simple folding keeps a name's length in characters: no ß = SS, no İ = i.
                    KeyNameCase{"Stra\xc3\x9f"
                                "e",
                                "STRASSE", false},
                    KeyNameCase{"\xc4\xb0", "i", false},
                    // Bytes that are no UTF-8 stay bytes.
                    KeyNameCase{"\xc4rger", "\xe4rger", false},
                    KeyNameCase{"[k]", "{k}", false}, // 0x20 apart, but not letters
                    KeyNameCase{"@", "`", false}, KeyNameCase{"Host1", "Host 1", false}));

// Stores made before names folded beyond ASCII may hold two names only folding makes equal
// (their columns still compare by ASCII case): such a file opens and keeps both, and the name
// made first is the one every lookup and write finds.
TEST_F(Registry, OlderStoresWithNamesOnlyFoldingJoinsKeepWorking)
{
    const std::string sessions = "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions";
    store.createKey(sessions + "\\Caf\xc3\xa9").writeText("Note", "first");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(store.file().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        const std::string sql =
            "INSERT INTO keys (parent, name) SELECT parent, 'CAF\xc3\x89' FROM keys WHERE name = "
            "'Caf\xc3\xa9'; INSERT INTO vals (key, name, type, data) SELECT key, '\xc3\x84', 1, "
            "x'61' FROM vals; INSERT INTO vals (key, name, type, data) SELECT key, '\xc3\xa4', 1, "
            "x'62' FROM vals WHERE name = 'Note';";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    const auto reopened = RegistryStore::open(store.file(), RegistryAccess::ReadWrite);
    const auto parent = *reopened.openKey(sessions);
    EXPECT_EQ(parent.subKeyNames(), (std::vector<std::string>{"CAF\xc3\x89", "Caf\xc3\xa9"}));
    const auto key = reopened.openKey(sessions + "\\caf\xc3\x89");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readText("note"), "first");
    EXPECT_EQ(key->valueNames(), (std::vector<std::string>{"Note", "\xc3\x84", "\xc3\xa4"}));
    key->writeText("\xc3\xa4", "c");
    EXPECT_EQ(key->readText("\xc3\x84"), "c");
    EXPECT_TRUE(key->deleteValue("\xc3\xa4"));
    EXPECT_EQ(key->readText("\xc3\xa4"), "b"); // the second is found once the first is gone

    // The machine-wide store, read as it stands, compares the same way.
    const auto machine = RegistryStore::open(store.file(), RegistryAccess::ReadOnly);
    EXPECT_TRUE(machine.keyExists(sessions + "\\CAF\xc3\xa9"));
}

TEST_F(Registry, PathsRefuseEmptyComponentsAndAcceptTheRoot)
{
    struct Case {
        std::string path;
        bool ok;
    };
    const Case cases[] = {
        {"Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions", true},
        {"\\Software\\Orvalent Inc.", true}, // one leading backslash: from the root
        {"a b\\c.d\\CONFIRM_ADD/ALTER", true},
        {std::string(255, 'k'), true},
        {"Software\\\\Orvalent", false},
        {"Software\\", false},
        {"\\\\Software", false},
        {"\\Software\\", false},
        {std::string("So\0ft", 5), false},
        {std::string(256, 'k'), false},
    };
    for (const auto& c : cases) {
        if (c.ok) {
            EXPECT_NO_THROW(store.createKey(c.path)) << c.path;
            EXPECT_TRUE(store.keyExists(c.path)) << c.path;
        } else {
            EXPECT_EQ(ErrorOf([&] { store.createKey(c.path); }), RegistryErrc::InvalidName)
                << c.path;
            EXPECT_EQ(ErrorOf([&] { store.keyExists(c.path); }), RegistryErrc::InvalidName);
        }
    }
    EXPECT_EQ(store.openKey("\\Software")->path(), "Software");
    EXPECT_TRUE(store.keyExists(""));
    EXPECT_TRUE(store.keyExists("\\"));
    std::string deep = "k";
    for (int i = 1; i < 513; ++i)
        deep += "\\k";
    EXPECT_EQ(ErrorOf([&] { store.createKey(deep); }), RegistryErrc::InvalidName);
    // Nothing half-made by the refusals.
    EXPECT_EQ(store.root().subKeyNames(),
              (std::vector<std::string>{"a b", std::string(255, 'k'), "Software"}));
}

TEST_F(Registry, RelativeAndAbsoluteSubKeys)
{
    const auto sessions = store.createKey("Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions");
    const auto acl = sessions.createSubKey("Default\\DefaultACLs");
    EXPECT_EQ(acl.path(),
              "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions\\Default\\DefaultACLs");
    EXPECT_EQ(sessions.openSubKey("\\Software")->path(), "Software");
    EXPECT_FALSE(sessions.openSubKey("Missing"));
    EXPECT_EQ(sessions.openSubKey("")->path(), sessions.path());
}

TEST_F(Registry, AnyValueNameButNul)
{
    const auto key = store.createKey("Software\\Odd");
    const std::string names[] = {
        "CONFIRM_ADD/ALTER",        "",        "back\\slash",          "Snd CI Play",
        "\xe5\x90\x8d\xe5\x89\x8d", "=;[]\"@", std::string(16383, 'v')};
    for (const auto& n : names)
        key.writeText(n, "v:" + n);
    for (const auto& n : names)
        EXPECT_EQ(key.readText(n), "v:" + n) << n;
    EXPECT_EQ(key.valueNames(), std::vector<std::string>(std::begin(names), std::end(names)));
    EXPECT_EQ(ErrorOf([&] { key.writeText(std::string("a\0b", 3), "x"); }),
              RegistryErrc::InvalidName);
    EXPECT_EQ(ErrorOf([&] { key.writeText(std::string(16384, 'v'), "x"); }),
              RegistryErrc::InvalidName);
}

// --- values ----------------------------------------------------------------------------------

struct TypeCase {
    std::string name;
    std::uint32_t type;
    Bytes data;
    std::uint32_t size; // as reported
};

TEST_F(Registry, ValuesKeepTypeAndDataAndReportRegistrySizes)
{
    Bytes tzi(172);
    for (std::size_t i = 0; i < tzi.size(); ++i)
        tzi[i] = static_cast<std::uint8_t>(i * 7);
    const TypeCase cases[] = {
        {"Protocol", kRegText, B("TCPIP"), 6},
        {"User", kRegText, {}, 1},
        {"Comment_Remarks", kRegText, B("caf\xc3\xa9"), 6}, // bytes, not characters
        {"Nul", kRegText, Bytes{'a', 0, 'b'}, 4},
        {"TcpIp_Port", kRegDword, {0x00, 0x04, 0x00, 0x00}, 4},
        {"TZI", kRegBinary, tzi, 172},
        {"Empty", kRegBinary, {}, 0},
        {"Multi", 7, Bytes{'a', 0, 'b', 0, 0}, 5}, // other types are opaque bytes
        {"None", 0, {}, 0},
        {"High", 0xFFFFFFFFu, {1, 2, 3}, 3},
        {"Short", kRegDword, {1, 2}, 2}, // as a paste may bring it
    };
    const auto key = store.createKey("Software\\Types");
    for (const auto& c : cases)
        key.writeValue(c.name, c.type, c.data);

    // A second connection sees exactly what the first wrote.
    const auto again = *RegistryStore::openUser().openKey("Software\\Types");
    std::vector<RegValue> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = again.valueInfo(c.name);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->type, c.type);
        EXPECT_EQ(info->size, c.size);
        EXPECT_EQ(ReportedSize(c.type, c.data.size()), c.size);
        EXPECT_EQ(again.value(c.name), (RegValue{c.name, c.type, c.data}));
        expected.push_back({c.name, c.type, c.data});

        const auto text = [&] { return again.readText(c.name); };
        const auto dword = [&] { return again.readDword(c.name); };
        const auto binary = [&] { return again.readBinary(c.name); };
        if (c.type == kRegText)
            EXPECT_EQ(text(), std::string(c.data.begin(), c.data.end()));
        else
            EXPECT_EQ(ErrorOf(text), RegistryErrc::WrongType);
        if (c.type == kRegDword && c.data.size() == 4)
            EXPECT_EQ(dword(), 1024u);
        else
            EXPECT_EQ(ErrorOf(dword), RegistryErrc::WrongType);
        if (c.type == kRegBinary)
            EXPECT_EQ(binary(), c.data);
        else
            EXPECT_EQ(ErrorOf(binary), RegistryErrc::WrongType);
    }
    EXPECT_EQ(again.values(), expected);
    EXPECT_FALSE(again.value("Missing"));
    EXPECT_FALSE(again.valueInfo("Missing"));
    EXPECT_FALSE(again.readText("Missing"));
    EXPECT_FALSE(again.readDword("Missing"));
}

TEST_F(Registry, DwordIsFourBytesLittleEndian)
{
    const auto key = store.createKey("Software\\Numbers");
    for (const std::uint32_t n : {0u, 1u, 16384u, 1800000u, 0x01020304u, 0xFFFFFFFFu}) {
        key.writeDword("n", n);
        EXPECT_EQ(key.readDword("n"), n);
    }
    EXPECT_EQ(key.value("n")->data, (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    key.writeDword("n", 0x01020304u);
    EXPECT_EQ(key.value("n")->data, (Bytes{4, 3, 2, 1}));
}

TEST_F(Registry, WritingChangesTypeInPlaceAndDeletingReports)
{
    const auto key = store.createKey("Software\\Change");
    key.writeText("Encryption", "0");
    key.writeText("Timeout", "x");
    key.writeDword("ENCRYPTION", 1); // another type, another spelling
    EXPECT_EQ(key.values(), (std::vector<RegValue>{{"Encryption", kRegDword, {1, 0, 0, 0}},
                                                   {"Timeout", kRegText, B("x")}}));
    EXPECT_TRUE(key.deleteValue("encryption"));
    EXPECT_FALSE(key.deleteValue("encryption"));
    EXPECT_FALSE(key.deleteValue("Missing"));
    EXPECT_EQ(key.valueNames(), std::vector<std::string>{"Timeout"});
}

TEST_F(Registry, EnumerationOrders)
{
    const auto key = store.createKey("Software\\Order");
    for (const char* n : {"Zeta", "alpha", "Mid", "beta"})
        key.writeText(n, n);
    key.writeText("ALPHA", "again"); // keeps its place
    key.deleteValue("Zeta");
    key.writeText("zeta", "new"); // a new value comes last
    EXPECT_EQ(key.valueNames(), (std::vector<std::string>{"alpha", "Mid", "beta", "zeta"}));

    for (const char* n : {"b", "A", "c", "B2", "a1", "_x", "[y", "Z"})
        key.createSubKey(n);
    // ASCII letters fold to lower case, so '[' and '_' sort before every letter.
    EXPECT_EQ(key.subKeyNames(),
              (std::vector<std::string>{"[y", "_x", "A", "a1", "b", "B2", "c", "Z"}));
}

// --- key trees -------------------------------------------------------------------------------

class RegistryTree : public Registry {
protected:
    static constexpr const char* kApp = "Software\\Orvalent Inc.\\Korvane";
    static constexpr const char* kOld = "Software\\Orvalent Inc.\\Korvane\\2.2.5";
    static constexpr const char* kNew = "Software\\Orvalent Inc.\\Korvane\\2.3.0";

    void SetUp() override
    {
        const auto version = store.createKey(kOld);
        version.writeText("CurrentSession", "Prod");
        const auto prod = version.createSubKey("Sessions\\Prod");
        prod.writeText("Host_IP_Addr", "10.0.0.1");
        prod.writeDword("TcpIp_Port", 1024);
        prod.writeBinary("TZI", Bytes(172, 0x5A));
        prod.writeValue("Opaque", 11, Bytes{0, 1, 2});
        prod.writeText("CONFIRM_ADD/ALTER", "1");
        const auto acl = prod.createSubKey("DefaultACLs");
        acl.writeText("100,1", "Grant-R,W");
        acl.writeText("100,*", "Deny-E");
        version.createSubKey("Sessions\\Test").writeText("User", "");
        version.createSubKey("Window").writeText("StripLine", "1");
        version.createSubKey("Sessions\\Test\\Deep\\Deeper\\Deepest").writeDword("d", 7);
        tree = Snapshot(store, kOld);
        ASSERT_EQ(tree.size(), 9u);
    }

    std::int64_t RowCount(const char* table)
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(store.file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        const std::string sql = std::string("SELECT count(*) FROM ") + table;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(s), SQLITE_ROW);
        const auto n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
        return n;
    }

    Tree tree;
};

TEST_F(RegistryTree, CopyDuplicatesEverythingAndLeavesTheSource)
{
    store.copyKey(kOld, kNew);
    EXPECT_EQ(Snapshot(store, kNew), tree);
    EXPECT_EQ(Snapshot(store, kOld), tree);
    EXPECT_EQ(store.openKey(kApp)->subKeyNames(), (std::vector<std::string>{"2.2.5", "2.3.0"}));

    // The copy is its own tree.
    store.openKey(std::string(kNew) + "\\Sessions\\Prod")->writeText("Host_IP_Addr", "changed");
    EXPECT_EQ(Snapshot(store, kOld), tree);

    // Into a place whose parents do not exist yet.
    store.copyKey(kOld, "Backup\\Of\\2.2.5");
    EXPECT_EQ(Snapshot(store, "backup\\of\\2.2.5"), tree);
}

TEST_F(RegistryTree, MoveKeepsEverythingUnderTheNewName)
{
    store.moveKey(kOld, kNew);
    EXPECT_FALSE(store.keyExists(kOld));
    EXPECT_EQ(Snapshot(store, kNew), tree);

    // Renaming a session, also when only its letter case changes.
    const std::string sessions = std::string(kNew) + "\\Sessions";
    store.moveKey(sessions + "\\Prod", sessions + "\\Production");
    store.moveKey(sessions + "\\test", sessions + "\\TEST");
    EXPECT_EQ(store.openKey(sessions)->subKeyNames(),
              (std::vector<std::string>{"Production", "TEST"}));
    EXPECT_EQ(store.openKey(sessions + "\\Production\\DefaultACLs")->valueNames(),
              (std::vector<std::string>{"100,1", "100,*"}));
}

TEST_F(RegistryTree, DeleteRemovesTheWholeTree)
{
    const auto keysBefore = RowCount("keys");
    const auto valuesBefore = RowCount("vals");
    EXPECT_TRUE(store.deleteKey(std::string(kOld) + "\\SESSIONS"));
    EXPECT_FALSE(store.keyExists(std::string(kOld) + "\\Sessions\\Prod\\DefaultACLs"));
    EXPECT_EQ(store.openKey(kOld)->subKeyNames(), std::vector<std::string>{"Window"});
    // Nothing of the tree is left behind in the file: 7 keys and 9 values went.
    EXPECT_EQ(RowCount("keys"), keysBefore - 7);
    EXPECT_EQ(RowCount("vals"), valuesBefore - 9);
    EXPECT_FALSE(store.deleteKey(std::string(kOld) + "\\Sessions"));
}

TEST_F(RegistryTree, RefusalsChangeNothing)
{
    struct Case {
        const char* what;
        std::function<void()> op;
        RegistryErrc code;
    };
    const std::string prod = std::string(kOld) + "\\Sessions\\Prod";
    store.createKey(kNew);
    const Case cases[] = {
        {"copy onto an existing key", [&] { store.copyKey(kOld, kNew); },
         RegistryErrc::AlreadyExists},
        {"copy into itself", [&] { store.copyKey(kOld, prod + "\\Again"); },
         RegistryErrc::InvalidName},
        {"copy onto itself",
         [&] { store.copyKey(kOld, "software\\orvalent inc.\\korvane\\2.2.5"); },
         RegistryErrc::InvalidName},
        {"copy of a missing key", [&] { store.copyKey("Software\\Nope", "Software\\New"); },
         RegistryErrc::NotFound},
        {"copy of the root", [&] { store.copyKey("", "Software\\Root"); },
         RegistryErrc::InvalidName},
        {"move onto an existing key", [&] { store.moveKey(kOld, kNew); },
         RegistryErrc::AlreadyExists},
        {"move into itself", [&] { store.moveKey(kOld, prod + "\\Again"); },
         RegistryErrc::InvalidName},
        {"move of a missing key", [&] { store.moveKey("Software\\Nope", "Software\\New"); },
         RegistryErrc::NotFound},
        {"move of the root", [&] { store.moveKey("\\", "Software\\Root"); },
         RegistryErrc::InvalidName},
        {"move onto the root", [&] { store.moveKey(kOld, ""); }, RegistryErrc::AlreadyExists},
        {"delete of the root", [&] { store.deleteKey(""); }, RegistryErrc::InvalidName},
        {"write to a deleted key",
         [&] {
             const auto k = store.createKey("Software\\Gone");
             store.deleteKey("Software\\Gone");
             k.writeText("a", "b");
         },
         RegistryErrc::NotFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.op), c.code) << c.what;
    EXPECT_EQ(Snapshot(store, kOld), tree);
    EXPECT_FALSE(store.keyExists("Software\\New"));
    EXPECT_FALSE(store.keyExists("Software\\Root"));
    EXPECT_TRUE(store.openKey(kNew)->subKeyNames().empty());
}

TEST_F(RegistryTree, FailedTransactionUndoesAllOfIt)
{
    const auto prod = *store.openKey(std::string(kOld) + "\\Sessions\\Prod");
    EXPECT_THROW(store.transaction([&] {
        store.copyKey(kOld, kNew);
        prod.writeText("Host_IP_Addr", "half");
        store.deleteKey(std::string(kOld) + "\\Window");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_FALSE(store.keyExists(kNew));
    EXPECT_EQ(Snapshot(store, kOld), tree);

    // A failing inner transaction undoes only its own part.
    store.transaction([&] {
        prod.writeText("Server", "kept");
        EXPECT_THROW(store.transaction([&] {
            prod.writeText("Server", "dropped");
            store.copyKey(kOld, kNew);
            store.copyKey(kOld, kNew); // exists now: fails
        }),
                     RegistryError);
        EXPECT_EQ(prod.readText("Server"), "kept");
    });
    EXPECT_EQ(prod.readText("Server"), "kept");
    EXPECT_FALSE(store.keyExists(kNew));
}

// --- read-only stores ------------------------------------------------------------------------

void ExpectEmptyAndRefusingWrites(const RegistryStore& ro)
{
    EXPECT_TRUE(ro.readOnly());
    EXPECT_TRUE(ro.keyExists(""));
    EXPECT_FALSE(ro.keyExists("Software"));
    EXPECT_TRUE(ro.root().subKeyNames().empty());
    EXPECT_TRUE(ro.root().values().empty());
    EXPECT_EQ(ErrorOf([&] { ro.createKey("Software"); }), RegistryErrc::ReadOnly);
    EXPECT_EQ(ErrorOf([&] { ro.root().writeText("a", "b"); }), RegistryErrc::ReadOnly);
}

TEST(RegistryReadOnly, MissingFileIsAnEmptyStoreAndIsNeverCreated)
{
    vek::test::TempHome home;
    ExpectEmptyAndRefusingWrites(RegistryStore::openMachine());
    ExpectEmptyAndRefusingWrites(RegistryStore::openUser(RegistryAccess::ReadOnly));
    EXPECT_FALSE(fs::exists(home.machineRegistryFile()));
    EXPECT_FALSE(fs::exists(home.registryFile()));
    EXPECT_FALSE(fs::exists(home.registryFile().parent_path()));
    // So is an empty file.
    fs::create_directories(home.machineRegistryFile().parent_path());
    WriteFile(home.machineRegistryFile(), {});
    ExpectEmptyAndRefusingWrites(RegistryStore::openMachine());
}

// A machine-wide store as an administrator would put it in place.
fs::path MakeMachineStore(const vek::test::TempHome& home)
{
    const auto file = home.machineRegistryFile();
    fs::create_directories(file.parent_path());
    RegistryStore::open(file, RegistryAccess::ReadWrite)
        .createKey("Software\\Clients\\Mail")
        .writeText("", "sendmail");
    return file;
}

TEST(RegistryReadOnly, MachineStoreReadsAndIsNeverWritten)
{
    vek::test::TempHome home;
    const auto file = MakeMachineStore(home);
    const auto before = ReadFile(file);

    const auto machine = RegistryStore::openMachine();
    EXPECT_EQ(machine.file(), file);
    EXPECT_EQ(machine.openKey("software\\clients\\mail")->readText(""), "sendmail");
    EXPECT_EQ(ErrorOf([&] { machine.openKey("Software")->writeDword("x", 1); }),
              RegistryErrc::ReadOnly);
    EXPECT_EQ(ErrorOf([&] { machine.deleteKey("Software"); }), RegistryErrc::ReadOnly);
    EXPECT_EQ(ErrorOf([&] { machine.copyKey("Software", "Copy"); }), RegistryErrc::ReadOnly);
    EXPECT_EQ(ErrorOf([&] { machine.transaction([] {}); }), RegistryErrc::ReadOnly);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_FALSE(RegistryStore::openUser().keyExists("Software")); // a separate file
}

// The store beside its shared-memory file is a WAL database; in a folder the reader may not
// write (as under /etc), it cannot make that file and must still read the store.
TEST(RegistryReadOnly, MachineStoreInAFolderTheReaderCannotWrite)
{
    vek::test::TempHome home;
    const auto file = MakeMachineStore(home);
    ASSERT_FALSE(fs::exists(file.string() + "-shm"));
    using fs::perms;
    fs::permissions(home.root(), perms::owner_all | perms::group_exec | perms::others_exec);
    fs::permissions(file.parent_path(),
                    perms::owner_read | perms::owner_exec | perms::group_exec | perms::others_exec);
    fs::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Root may write anywhere, so the reader becomes an ordinary user.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        try {
            const auto text =
                RegistryStore::openMachine().openKey("Software\\Clients\\Mail")->readText("");
            ::_exit(text == "sendmail" ? 0 : 3);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "reader: %s\n", e.what());
            ::_exit(1);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    fs::permissions(file.parent_path(), perms::owner_all);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));
}

// --- several processes -----------------------------------------------------------------------

TEST(RegistryProcesses, WritersAtOnceLoseNothing)
{
    vek::test::TempHome home;
    constexpr int kChildren = 4;
    constexpr int kEach = 60;
    std::vector<pid_t> children;
    // The children also race to create the file itself.
    for (int c = 0; c < kChildren; ++c) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int rc = 0;
            try {
                const auto store = RegistryStore::openUser();
                const auto key = store.createKey("Software\\Race");
                for (int i = 0; i < kEach; ++i) {
                    key.writeDword("c" + std::to_string(c) + "v" + std::to_string(i),
                                   static_cast<std::uint32_t>(i));
                    store.transaction([&] {
                        const auto n = key.readDword("Count").value_or(0);
                        key.writeDword("Count", n + 1);
                    });
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "child %d: %s\n", c, e.what());
                rc = 1;
            }
            ::_exit(rc);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto key = *RegistryStore::openUser().openKey("Software\\Race");
    EXPECT_EQ(key.readDword("Count"), static_cast<std::uint32_t>(kChildren * kEach));
    EXPECT_EQ(key.valueNames().size(), static_cast<std::size_t>(kChildren * kEach + 1));
    for (int c = 0; c < kChildren; ++c)
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(key.readDword("c" + std::to_string(c) + "v" + std::to_string(i)),
                      static_cast<std::uint32_t>(i));
}

// --- files that are not ours -----------------------------------------------------------------

void MakeForeignDatabase(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A store of several pages; returns its bytes.
Bytes MakeBigStore(const fs::path& file)
{
    {
        const auto s = RegistryStore::open(file, RegistryAccess::ReadWrite);
        const auto k = s.createKey("Software\\Big");
        for (int i = 0; i < 300; ++i)
            k.writeText("value" + std::to_string(i), std::string(100, 'x'));
    }
    return ReadFile(file);
}

TEST(RegistryBadFiles, AreRefusedByNameAndLeftUntouched)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"text", [](const fs::path& f) { WriteFile(f, B("this is not a database\n")); }},
        {"garbage page",
         [](const fs::path& f) {
             Bytes b(4096);
             for (std::size_t i = 0; i < b.size(); ++i)
                 b[i] = static_cast<std::uint8_t>(i * 131 + 7);
             WriteFile(f, b);
         }},
        {"another program's database",
         [](const fs::path& f) {
             MakeForeignDatabase(f, "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
         }},
        {"a newer schema",
         [](const fs::path& f) {
             RegistryStore::open(f, RegistryAccess::ReadWrite).createKey("Software");
             MakeForeignDatabase(f, "PRAGMA user_version = 2;");
         }},
        {"a damaged page",
         [](const fs::path& f) {
             auto b = MakeBigStore(f);
             ASSERT_GT(b.size(), 3 * 4096u);
             for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i)
                 b[i] = 0xA5;
             WriteFile(f, b);
         }},
        {"a truncated store",
         [](const fs::path& f) {
             auto b = MakeBigStore(f);
             b.resize(b.size() / 2);
             WriteFile(f, b);
         }},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vek::test::TempHome home;
        const auto file = home.registryFile();
        fs::create_directories(file.parent_path());
        c.make(file);
        const bool folder = fs::is_directory(file);
        const auto before = folder ? Bytes() : ReadFile(file);
        for (const auto access : {RegistryAccess::ReadWrite, RegistryAccess::ReadOnly}) {
            try {
                RegistryStore::open(file, access);
                ADD_FAILURE() << "opened";
            } catch (const RegistryError& e) {
                EXPECT_EQ(e.code(), RegistryErrc::BadFile) << e.what();
                EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            }
        }
        if (!folder) {
            EXPECT_EQ(ReadFile(file), before);
        }
    }
}

} // namespace
