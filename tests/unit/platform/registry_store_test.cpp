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
// Defined in the namespace of RegValue so gtest finds it by argument-dependent lookup, and failed
// comparisons print the name, type and data readably.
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

// The bytes of the text with no terminating NUL, so B("TCPIP") is five bytes long.
Bytes B(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

// Reads the whole file in binary. A missing file gives an empty vector, because the stream fails
// at once.
Bytes ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& file, const Bytes& bytes)
{
    // trunc so a shorter buffer leaves nothing of the earlier content behind.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A failed stat is recorded as a test failure, and the zeroed stat then yields 0.
unsigned Mode(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Every key below `key` with its values, by path relative to `key`.
using Tree = std::map<std::string, std::vector<RegValue>>;
// Recurses depth first. The starting key has rel "", so its children come out as "\\Sessions",
// "\\Sessions\\Prod" and so on. Each name from SubKeyNames is opened and dereferenced, on the
// expectation that a listed key can be opened.
void Collect(const RegKey& key, const std::string& rel, Tree& out)
{
    out[rel] = key.Values();
    for (const auto& name : key.SubKeyNames())
        Collect(*key.OpenSubKey(name), rel + "\\" + name, out);
}
// Keying by relative path lets trees at different places in the store compare equal.
Tree Snapshot(const RegistryStore& store, std::string_view path)
{
    Tree t;
    Collect(*store.OpenKey(path), "", t);
    return t;
}

// Runs f and returns the code of the RegistryError it throws. If f returns normally, a failure is
// recorded and Failed is returned. Any other exception type passes through to the test.
template <class F>
RegistryErrc ErrorOf(F&& f)
{
    try {
        f();
    } catch (const RegistryError& e) {
        return e.Code();
    }
    ADD_FAILURE() << "no RegistryError";
    return RegistryErrc::Failed;
}

class Registry : public testing::Test {
protected:
    // Declared before store, so the temporary home exists before OpenUser runs, since members are
    // built in declaration order.
    vek::test::TempHome home;
    RegistryStore store = RegistryStore::OpenUser();
};

// --- where the files are ---------------------------------------------------------------------

TEST_F(Registry, StorePathsFollowTheEnvironment)
{
    EXPECT_EQ(RegistryStore::UserStorePath(), home.registryFile());
    EXPECT_EQ(RegistryStore::MachineStorePath(), home.machineRegistryFile());
    ::unsetenv("VEK_REGISTRY");
    ::setenv("XDG_CONFIG_HOME", "/x/conf", 1);
    // An absolute XDG_CONFIG_HOME takes the place of the config folder, with
    // orvalent/registry.sqlite below it.
    EXPECT_EQ(RegistryStore::UserStorePath(), "/x/conf/orvalent/registry.sqlite");
    ::setenv("XDG_CONFIG_HOME", "relative/conf", 1); // must be ignored
    EXPECT_EQ(RegistryStore::UserStorePath(), home.root() / ".config/orvalent/registry.sqlite");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(RegistryStore::UserStorePath(), home.root() / ".config/orvalent/registry.sqlite");
    ::setenv("VEK_REGISTRY_MACHINE", "", 1);
    // An empty VEK_REGISTRY_MACHINE is treated as unset, giving the fixed system path.
    EXPECT_EQ(RegistryStore::MachineStorePath(), "/etc/xdg/orvalent/registry.sqlite");
}

TEST(RegistryFiles, NewStoreIsPrivateWhateverTheUmask)
{
    vek::test::TempHome home;
    ::unsetenv("VEK_REGISTRY");
    // Every folder between the home and the file must now be made by the store itself.
    fs::remove_all(home.configHome()); // the whole chain is missing
    // umask 0 would leave anything created with default modes open to all, so only modes the store
    // sets explicitly can pass the checks below.
    const mode_t old = ::umask(0);
    const auto store = RegistryStore::OpenUser();
    // A write, so the database has content on disk before the modes are checked.
    store.CreateKey("Software").WriteText("a", "b");
    ::umask(old);
    EXPECT_EQ(store.File(), home.registryFile());
    EXPECT_EQ(Mode(home.registryFile()), 0600u);
    EXPECT_EQ(Mode(home.registryFile().parent_path()), 0700u);
    EXPECT_EQ(Mode(home.configHome()), 0700u);
    // The WAL and shared-memory side files may or may not exist at this point; any that do must be
    // as private as the store.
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
    // Whether the two spellings must be treated as one name.
    bool same;
};

class RegistryNames : public Registry, public testing::WithParamInterface<KeyNameCase> {};

TEST_P(RegistryNames, CompareWithoutLetterCaseAndKeepTheirCase)
{
    const auto& c = GetParam();
    auto parent = store.CreateKey("Software\\Names");
    // A subkey and a value both get the first spelling, so one case checks the key names and the
    // value names alike.
    parent.CreateSubKey(c.created);
    parent.WriteText(c.created, "first");

    EXPECT_EQ(parent.OpenSubKey(c.looked).has_value(), c.same);
    EXPECT_EQ(parent.HasValue(c.looked), c.same);

    // Writing under the other spelling replaces the value or adds a second one.
    parent.CreateSubKey(c.looked);
    parent.WriteText(c.looked, "second");
    const auto keys = parent.SubKeyNames();
    const auto values = parent.ValueNames();
    if (c.same) {
        // The stored name keeps the first spelling, not the later one.
        EXPECT_EQ(keys, std::vector<std::string>{c.created});
        EXPECT_EQ(values, std::vector<std::string>{c.created});
        EXPECT_EQ(parent.ReadText(c.created), "second");
    } else {
        EXPECT_EQ(keys.size(), 2u);
        EXPECT_EQ(values, (std::vector<std::string>{c.created, c.looked}));
        // The first value is untouched when the spellings differ.
        EXPECT_EQ(parent.ReadText(c.created), "first");
    }
}

// Each case runs the whole test on a fresh fixture, so no case sees another's keys.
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
    store.CreateKey(sessions + "\\Caf\xc3\xa9").WriteText("Note", "first");
    {
        // Rows go in directly through SQLite, bypassing the store's own name comparison, which
        // would merge them. One insert adds a sibling key under the same parent with another
        // spelling. One adds a type-1 value to each key that already has a value, which here is
        // only the key holding Note. The last adds a second value with yet another name to that
        // key.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(store.File().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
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
    // A fresh open shows that a file holding such rows is accepted.
    const auto reopened = RegistryStore::Open(store.File(), RegistryAccess::ReadWrite);
    const auto parent = *reopened.OpenKey(sessions);
    EXPECT_EQ(parent.SubKeyNames(), (std::vector<std::string>{"CAF\xc3\x89", "Caf\xc3\xa9"}));
    // A third spelling reaches the key made through the store, since "first" is read back from it.
    const auto key = reopened.OpenKey(sessions + "\\caf\xc3\x89");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadText("note"), "first");
    EXPECT_EQ(key->ValueNames(), (std::vector<std::string>{"Note", "\xc3\x84", "\xc3\xa4"}));
    // The write goes to the value inserted first of the two that fold together; the value inserted
    // second still holds "b".
    key->WriteText("\xc3\xa4", "c");
    EXPECT_EQ(key->ReadText("\xc3\x84"), "c");
    // Only one row goes; the other spelling survives.
    EXPECT_TRUE(key->DeleteValue("\xc3\xa4"));
    EXPECT_EQ(key->ReadText("\xc3\xa4"), "b"); // the second is found once the first is gone

    // The machine-wide store, read as it stands, compares the same way.
    const auto machine = RegistryStore::Open(store.File(), RegistryAccess::ReadOnly);
    EXPECT_TRUE(machine.KeyExists(sessions + "\\CAF\xc3\xa9"));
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
            EXPECT_NO_THROW(store.CreateKey(c.path)) << c.path;
            EXPECT_TRUE(store.KeyExists(c.path)) << c.path;
        } else {
            // Both creating and merely testing an invalid path throw InvalidName rather than
            // returning false.
            EXPECT_EQ(ErrorOf([&] { store.CreateKey(c.path); }), RegistryErrc::InvalidName)
                << c.path;
            EXPECT_EQ(ErrorOf([&] { store.KeyExists(c.path); }), RegistryErrc::InvalidName);
        }
    }
    // The leading backslash is dropped from the stored path.
    EXPECT_EQ(store.OpenKey("\\Software")->Path(), "Software");
    // Both the empty path and a lone backslash name the root, which always exists.
    EXPECT_TRUE(store.KeyExists(""));
    EXPECT_TRUE(store.KeyExists("\\"));
    // Starts at 1 with one "k" already there, so the path has 513 components. Every component is
    // short, so only the depth is refused.
    std::string deep = "k";
    for (int i = 1; i < 513; ++i)
        deep += "\\k";
    // None of the 513 levels may be left behind; the root listing that follows has no single "k".
    EXPECT_EQ(ErrorOf([&] { store.CreateKey(deep); }), RegistryErrc::InvalidName);
    // Nothing half-made by the refusals.
    EXPECT_EQ(store.Root().SubKeyNames(),
              (std::vector<std::string>{"a b", std::string(255, 'k'), "Software"}));
}

TEST_F(Registry, RelativeAndAbsoluteSubKeys)
{
    const auto sessions = store.CreateKey("Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions");
    // A relative path with backslashes creates each level below the key.
    const auto acl = sessions.CreateSubKey("Default\\DefaultACLs");
    EXPECT_EQ(acl.Path(),
              "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions\\Default\\DefaultACLs");
    // A leading backslash counts from the store's root, not from the key.
    EXPECT_EQ(sessions.OpenSubKey("\\Software")->Path(), "Software");
    EXPECT_FALSE(sessions.OpenSubKey("Missing"));
    // An empty name gives back the key itself.
    EXPECT_EQ(sessions.OpenSubKey("")->Path(), sessions.Path());
}

TEST_F(Registry, AnyValueNameButNul)
{
    const auto key = store.CreateKey("Software\\Odd");
    // Value names may hold backslashes, which separate key names, and may be empty. 16383
    // characters is the longest name accepted.
    const std::string names[] = {
        "CONFIRM_ADD/ALTER",        "",        "back\\slash",          "Snd CI Play",
        "\xe5\x90\x8d\xe5\x89\x8d", "=;[]\"@", std::string(16383, 'v')};
    for (const auto& n : names)
        key.WriteText(n, "v:" + n);
    for (const auto& n : names)
        EXPECT_EQ(key.ReadText(n), "v:" + n) << n;
    // Value names come back in the order they were first written.
    EXPECT_EQ(key.ValueNames(), std::vector<std::string>(std::begin(names), std::end(names)));
    EXPECT_EQ(ErrorOf([&] { key.WriteText(std::string("a\0b", 3), "x"); }),
              RegistryErrc::InvalidName);
    EXPECT_EQ(ErrorOf([&] { key.WriteText(std::string(16384, 'v'), "x"); }),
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
    // 172 bytes of varied content, so binary data is checked byte for byte.
    Bytes tzi(172);
    for (std::size_t i = 0; i < tzi.size(); ++i)
        tzi[i] = static_cast<std::uint8_t>(i * 7);
    // The reported size is the byte count plus one for kRegText, e.g. TCPIP is 5 bytes and reports
    // 6, while the empty text reports 1. Every other type reports the byte count as it stands.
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
    const auto key = store.CreateKey("Software\\Types");
    for (const auto& c : cases)
        key.WriteValue(c.name, c.type, c.data);

    // A second connection sees exactly what the first wrote.
    const auto again = *RegistryStore::OpenUser().OpenKey("Software\\Types");
    std::vector<RegValue> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = again.ValueInfo(c.name);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->type, c.type);
        EXPECT_EQ(info->size, c.size);
        // The free ReportedSize must give the same number that ValueInfo stores.
        EXPECT_EQ(ReportedSize(c.type, c.data.size()), c.size);
        EXPECT_EQ(again.Value(c.name), (RegValue{c.name, c.type, c.data}));
        expected.push_back({c.name, c.type, c.data});

        // Lambdas so each reader can run directly or through ErrorOf.
        const auto text = [&] { return again.ReadText(c.name); };
        const auto dword = [&] { return again.ReadDword(c.name); };
        const auto binary = [&] { return again.ReadBinary(c.name); };
        if (c.type == kRegText)
            EXPECT_EQ(text(), std::string(c.data.begin(), c.data.end()));
        else
            EXPECT_EQ(ErrorOf(text), RegistryErrc::WrongType);
        // ReadDword needs both the dword type and exactly four bytes. Short has the type but two
        // bytes, so it gets WrongType. The only case that passes holds 00 04 00 00, which is 1024
        // little-endian.
        if (c.type == kRegDword && c.data.size() == 4)
            EXPECT_EQ(dword(), 1024u);
        else
            EXPECT_EQ(ErrorOf(dword), RegistryErrc::WrongType);
        if (c.type == kRegBinary)
            EXPECT_EQ(binary(), c.data);
        else
            EXPECT_EQ(ErrorOf(binary), RegistryErrc::WrongType);
    }
    EXPECT_EQ(again.Values(), expected);
    EXPECT_FALSE(again.Value("Missing"));
    EXPECT_FALSE(again.ValueInfo("Missing"));
    // A missing value gives an empty result, not an error; only a present value of the wrong type
    // throws.
    EXPECT_FALSE(again.ReadText("Missing"));
    EXPECT_FALSE(again.ReadDword("Missing"));
}

TEST_F(Registry, DwordIsFourBytesLittleEndian)
{
    const auto key = store.CreateKey("Software\\Numbers");
    for (const std::uint32_t n : {0u, 1u, 16384u, 1800000u, 0x01020304u, 0xFFFFFFFFu}) {
        key.WriteDword("n", n);
        EXPECT_EQ(key.ReadDword("n"), n);
    }
    // The last value the loop wrote was 0xFFFFFFFF.
    EXPECT_EQ(key.Value("n")->data, (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    key.WriteDword("n", 0x01020304u);
    // 0x01020304 is stored low byte first: 04 03 02 01.
    EXPECT_EQ(key.Value("n")->data, (Bytes{4, 3, 2, 1}));
}

TEST_F(Registry, WritingChangesTypeInPlaceAndDeletingReports)
{
    const auto key = store.CreateKey("Software\\Change");
    key.WriteText("Encryption", "0");
    key.WriteText("Timeout", "x");
    // The name folds to Encryption, so the value is replaced, type and all. It keeps the first
    // spelling and its place ahead of Timeout.
    key.WriteDword("ENCRYPTION", 1); // another type, another spelling
    EXPECT_EQ(key.Values(), (std::vector<RegValue>{{"Encryption", kRegDword, {1, 0, 0, 0}},
                                                   {"Timeout", kRegText, B("x")}}));
    // true when a value was removed, false when there was none, so the second call reports nothing
    // gone.
    EXPECT_TRUE(key.DeleteValue("encryption"));
    EXPECT_FALSE(key.DeleteValue("encryption"));
    EXPECT_FALSE(key.DeleteValue("Missing"));
    EXPECT_EQ(key.ValueNames(), std::vector<std::string>{"Timeout"});
}

TEST_F(Registry, EnumerationOrders)
{
    const auto key = store.CreateKey("Software\\Order");
    for (const char* n : {"Zeta", "alpha", "Mid", "beta"})
        key.WriteText(n, n);
    // Overwriting through another spelling keeps both the original spelling "alpha" and its
    // position.
    key.WriteText("ALPHA", "again"); // keeps its place
    key.DeleteValue("Zeta");
    // The deleted name's slot is not reused, so "zeta" is appended.
    key.WriteText("zeta", "new"); // a new value comes last
    EXPECT_EQ(key.ValueNames(), (std::vector<std::string>{"alpha", "Mid", "beta", "zeta"}));

    // Unlike values, subkeys come back sorted rather than in creation order.
    for (const char* n : {"b", "A", "c", "B2", "a1", "_x", "[y", "Z"})
        key.CreateSubKey(n);
    // ASCII letters fold to lower case, so '[' and '_' sort before every letter.
    EXPECT_EQ(key.SubKeyNames(),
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
        // The tree covers text, dword, binary, an opaque type and a five-level chain, so copies
        // and moves are checked on every kind of content.
        const auto version = store.CreateKey(kOld);
        version.WriteText("CurrentSession", "Prod");
        const auto prod = version.CreateSubKey("Sessions\\Prod");
        prod.WriteText("Host_IP_Addr", "10.0.0.1");
        prod.WriteDword("TcpIp_Port", 1024);
        prod.WriteBinary("TZI", Bytes(172, 0x5A));
        prod.WriteValue("Opaque", 11, Bytes{0, 1, 2});
        prod.WriteText("CONFIRM_ADD/ALTER", "1");
        const auto acl = prod.CreateSubKey("DefaultACLs");
        acl.WriteText("100,1", "Grant-R,W");
        acl.WriteText("100,*", "Deny-E");
        // Sessions already exists after Prod, so only Test is new here.
        version.CreateSubKey("Sessions\\Test").WriteText("User", "");
        version.CreateSubKey("Window").WriteText("StripLine", "1");
        // Deep, Deeper and Deepest are all made by this one call.
        version.CreateSubKey("Sessions\\Test\\Deep\\Deeper\\Deepest").WriteDword("d", 7);
        tree = Snapshot(store, kOld);
        // Nine keys: the version key, Sessions, Prod, DefaultACLs, Test, Window, Deep, Deeper and
        // Deepest.
        ASSERT_EQ(tree.size(), 9u);
    }

    // Counts rows through a second, read-only SQLite connection, so it sees the committed file and
    // not the store's own view. The table name is pasted into the SQL and only fixed names are
    // passed in.
    std::int64_t RowCount(const char* table)
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(store.File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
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

    // The source tree as SetUp left it; later checks compare against it.
    Tree tree;
};

TEST_F(RegistryTree, CopyDuplicatesEverythingAndLeavesTheSource)
{
    store.CopyKey(kOld, kNew);
    EXPECT_EQ(Snapshot(store, kNew), tree);
    EXPECT_EQ(Snapshot(store, kOld), tree);
    // The copy sits beside the source under their common parent.
    EXPECT_EQ(store.OpenKey(kApp)->SubKeyNames(), (std::vector<std::string>{"2.2.5", "2.3.0"}));

    // The copy is its own tree.
    store.OpenKey(std::string(kNew) + "\\Sessions\\Prod")->WriteText("Host_IP_Addr", "changed");
    EXPECT_EQ(Snapshot(store, kOld), tree);

    // Into a place whose parents do not exist yet.
    store.CopyKey(kOld, "Backup\\Of\\2.2.5");
    // Looked up in other letter case, which also shows the missing parents were made.
    EXPECT_EQ(Snapshot(store, "backup\\of\\2.2.5"), tree);
}

TEST_F(RegistryTree, MoveKeepsEverythingUnderTheNewName)
{
    store.MoveKey(kOld, kNew);
    EXPECT_FALSE(store.KeyExists(kOld));
    EXPECT_EQ(Snapshot(store, kNew), tree);

    // Renaming a session, also when only its letter case changes.
    const std::string sessions = std::string(kNew) + "\\Sessions";
    store.MoveKey(sessions + "\\Prod", sessions + "\\Production");
    // Lookup of "test" finds Test by folding, and the rename keeps the new spelling even though
    // the two fold alike.
    store.MoveKey(sessions + "\\test", sessions + "\\TEST");
    EXPECT_EQ(store.OpenKey(sessions)->SubKeyNames(),
              (std::vector<std::string>{"Production", "TEST"}));
    // The values keep their write order through the moves.
    EXPECT_EQ(store.OpenKey(sessions + "\\Production\\DefaultACLs")->ValueNames(),
              (std::vector<std::string>{"100,1", "100,*"}));
}

TEST_F(RegistryTree, DeleteRemovesTheWholeTree)
{
    // The Sessions subtree holds seven keys: Sessions, Prod, DefaultACLs, Test, Deep, Deeper and
    // Deepest. It holds nine values: five in Prod, two in DefaultACLs, one in Test and one in
    // Deepest.
    const auto keysBefore = RowCount("keys");
    const auto valuesBefore = RowCount("vals");
    // Named in other letter case, and true because a key was removed.
    EXPECT_TRUE(store.DeleteKey(std::string(kOld) + "\\SESSIONS"));
    EXPECT_FALSE(store.KeyExists(std::string(kOld) + "\\Sessions\\Prod\\DefaultACLs"));
    EXPECT_EQ(store.OpenKey(kOld)->SubKeyNames(), std::vector<std::string>{"Window"});
    // Nothing of the tree is left behind in the file: 7 keys and 9 values went.
    EXPECT_EQ(RowCount("keys"), keysBefore - 7);
    EXPECT_EQ(RowCount("vals"), valuesBefore - 9);
    // Deleting a key that is already gone reports false instead of throwing.
    EXPECT_FALSE(store.DeleteKey(std::string(kOld) + "\\Sessions"));
}

TEST_F(RegistryTree, RefusalsChangeNothing)
{
    struct Case {
        const char* what;
        std::function<void()> op;
        RegistryErrc code;
    };
    const std::string prod = std::string(kOld) + "\\Sessions\\Prod";
    // An empty target, so the onto-an-existing-key cases have something to collide with.
    store.CreateKey(kNew);
    // Copying a key onto its own path in another spelling is InvalidName, not AlreadyExists.
    // Moving onto the root is AlreadyExists, since the root always exists.
    const Case cases[] = {
        {"copy onto an existing key", [&] { store.CopyKey(kOld, kNew); },
         RegistryErrc::AlreadyExists},
        {"copy into itself", [&] { store.CopyKey(kOld, prod + "\\Again"); },
         RegistryErrc::InvalidName},
        {"copy onto itself",
         [&] { store.CopyKey(kOld, "software\\orvalent inc.\\korvane\\2.2.5"); },
         RegistryErrc::InvalidName},
        {"copy of a missing key", [&] { store.CopyKey("Software\\Nope", "Software\\New"); },
         RegistryErrc::NotFound},
        {"copy of the root", [&] { store.CopyKey("", "Software\\Root"); },
         RegistryErrc::InvalidName},
        {"move onto an existing key", [&] { store.MoveKey(kOld, kNew); },
         RegistryErrc::AlreadyExists},
        {"move into itself", [&] { store.MoveKey(kOld, prod + "\\Again"); },
         RegistryErrc::InvalidName},
        {"move of a missing key", [&] { store.MoveKey("Software\\Nope", "Software\\New"); },
         RegistryErrc::NotFound},
        {"move of the root", [&] { store.MoveKey("\\", "Software\\Root"); },
         RegistryErrc::InvalidName},
        {"move onto the root", [&] { store.MoveKey(kOld, ""); }, RegistryErrc::AlreadyExists},
        {"delete of the root", [&] { store.DeleteKey(""); }, RegistryErrc::InvalidName},
        {"write to a deleted key",
         [&] {
             const auto k = store.CreateKey("Software\\Gone");
             store.DeleteKey("Software\\Gone");
             // A key handle that outlives its key gets NotFound on write.
             k.WriteText("a", "b");
         },
         RegistryErrc::NotFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.op), c.code) << c.what;
    // Every refusal left the source as it was.
    EXPECT_EQ(Snapshot(store, kOld), tree);
    EXPECT_FALSE(store.KeyExists("Software\\New"));
    EXPECT_FALSE(store.KeyExists("Software\\Root"));
    // The target made before the cases is still empty.
    EXPECT_TRUE(store.OpenKey(kNew)->SubKeyNames().empty());
}

TEST_F(RegistryTree, FailedTransactionUndoesAllOfIt)
{
    const auto prod = *store.OpenKey(std::string(kOld) + "\\Sessions\\Prod");
    // The exception from the callable is thrown on after every step inside it has been undone.
    EXPECT_THROW(store.Transaction([&] {
        store.CopyKey(kOld, kNew);
        prod.WriteText("Host_IP_Addr", "half");
        store.DeleteKey(std::string(kOld) + "\\Window");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_FALSE(store.KeyExists(kNew));
    EXPECT_EQ(Snapshot(store, kOld), tree);

    // A failing inner transaction undoes only its own part.
    store.Transaction([&] {
        prod.WriteText("Server", "kept");
        EXPECT_THROW(store.Transaction([&] {
            prod.WriteText("Server", "dropped");
            store.CopyKey(kOld, kNew);
            // The second copy hits AlreadyExists. The inner transaction undoes "dropped" and the
            // first copy, then passes the RegistryError on to EXPECT_THROW.
            store.CopyKey(kOld, kNew); // exists now: fails
        }),
                     RegistryError);
        EXPECT_EQ(prod.ReadText("Server"), "kept");
    });
    EXPECT_EQ(prod.ReadText("Server"), "kept");
    // The copy that succeeded inside the failed inner transaction is gone too.
    EXPECT_FALSE(store.KeyExists(kNew));
}

// --- read-only stores ------------------------------------------------------------------------

void ExpectEmptyAndRefusingWrites(const RegistryStore& ro)
{
    // Only the root exists, it is empty, and each kind of write throws ReadOnly.
    EXPECT_TRUE(ro.ReadOnly());
    EXPECT_TRUE(ro.KeyExists(""));
    EXPECT_FALSE(ro.KeyExists("Software"));
    EXPECT_TRUE(ro.Root().SubKeyNames().empty());
    EXPECT_TRUE(ro.Root().Values().empty());
    EXPECT_EQ(ErrorOf([&] { ro.CreateKey("Software"); }), RegistryErrc::ReadOnly);
    EXPECT_EQ(ErrorOf([&] { ro.Root().WriteText("a", "b"); }), RegistryErrc::ReadOnly);
}

TEST(RegistryReadOnly, MissingFileIsAnEmptyStoreAndIsNeverCreated)
{
    vek::test::TempHome home;
    ExpectEmptyAndRefusingWrites(RegistryStore::OpenMachine());
    ExpectEmptyAndRefusingWrites(RegistryStore::OpenUser(RegistryAccess::ReadOnly));
    EXPECT_FALSE(fs::exists(home.machineRegistryFile()));
    EXPECT_FALSE(fs::exists(home.registryFile()));
    // Not even the folder of the user store is made.
    EXPECT_FALSE(fs::exists(home.registryFile().parent_path()));
    // So is an empty file.
    fs::create_directories(home.machineRegistryFile().parent_path());
    // An empty file reads as an empty store, not as a bad file.
    WriteFile(home.machineRegistryFile(), {});
    ExpectEmptyAndRefusingWrites(RegistryStore::OpenMachine());
}

// A machine-wide store as an administrator would put it in place.
fs::path MakeMachineStore(const vek::test::TempHome& home)
{
    const auto file = home.machineRegistryFile();
    fs::create_directories(file.parent_path());
    // Written through a read-write Open of the path, since OpenMachine only reads.
    RegistryStore::Open(file, RegistryAccess::ReadWrite)
        .CreateKey("Software\\Clients\\Mail")
        .WriteText("", "sendmail");
    return file;
}

TEST(RegistryReadOnly, MachineStoreReadsAndIsNeverWritten)
{
    vek::test::TempHome home;
    const auto file = MakeMachineStore(home);
    // Kept to show the file is byte for byte the same after every refused write.
    const auto before = ReadFile(file);

    const auto machine = RegistryStore::OpenMachine();
    EXPECT_EQ(machine.File(), file);
    // The empty value name is the key's default value.
    EXPECT_EQ(machine.OpenKey("software\\clients\\mail")->ReadText(""), "sendmail");
    EXPECT_EQ(ErrorOf([&] { machine.OpenKey("Software")->WriteDword("x", 1); }),
              RegistryErrc::ReadOnly);
    EXPECT_EQ(ErrorOf([&] { machine.DeleteKey("Software"); }), RegistryErrc::ReadOnly);
    EXPECT_EQ(ErrorOf([&] { machine.CopyKey("Software", "Copy"); }), RegistryErrc::ReadOnly);
    // Even a transaction that does nothing is refused.
    EXPECT_EQ(ErrorOf([&] { machine.Transaction([] {}); }), RegistryErrc::ReadOnly);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_FALSE(RegistryStore::OpenUser().KeyExists("Software")); // a separate file
}

// The store beside its shared-memory file is a WAL database; in a folder the reader may not
// write (as under /etc), it cannot make that file and must still read the store.
TEST(RegistryReadOnly, MachineStoreInAFolderTheReaderCannotWrite)
{
    vek::test::TempHome home;
    const auto file = MakeMachineStore(home);
    // The writer left no shared-memory file behind, so a reader would have to create one.
    ASSERT_FALSE(fs::exists(file.string() + "-shm"));
    using fs::perms;
    // Others may pass through the home, so the reader can reach the file once it is no longer the
    // owner.
    fs::permissions(home.root(), perms::owner_all | perms::group_exec | perms::others_exec);
    // No one may create files in the store's folder, not even its owner; others may only pass
    // through it.
    fs::permissions(file.parent_path(),
                    perms::owner_read | perms::owner_exec | perms::group_exec | perms::others_exec);
    fs::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
    // The reader runs in a child so it can drop privileges without changing the test process.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Root may write anywhere, so the reader becomes an ordinary user.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        // Exit codes tell the cases apart: 0 for a correct read, 3 for wrong text, 1 for an
        // exception, 2 for a failed privilege drop. _exit skips the test framework's teardown in
        // the child.
        try {
            const auto text =
                RegistryStore::OpenMachine().OpenKey("Software\\Clients\\Mail")->ReadText("");
            ::_exit(text == "sendmail" ? 0 : 3);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "reader: %s\n", e.what());
            ::_exit(1);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Gives the owner write access again so the temporary home can be removed.
    fs::permissions(file.parent_path(), perms::owner_all);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Reading did not leave a shared-memory file in the folder.
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));
}

// --- several processes -----------------------------------------------------------------------

TEST(RegistryProcesses, WritersAtOnceLoseNothing)
{
    vek::test::TempHome home;
    // Four children write sixty values each, 240 in all.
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
                // Each child opens its own connection after the fork, and no store was opened
                // before it.
                const auto store = RegistryStore::OpenUser();
                const auto key = store.CreateKey("Software\\Race");
                for (int i = 0; i < kEach; ++i) {
                    // Each child and round uses its own name, e.g. c2v17, so no two writes
                    // collide.
                    key.WriteDword("c" + std::to_string(c) + "v" + std::to_string(i),
                                   static_cast<std::uint32_t>(i));
                    // The read and the increment share one transaction; if they did not, two
                    // children could read the same count and one increment would be lost.
                    store.Transaction([&] {
                        // The first increment finds no Count and starts from 0.
                        const auto n = key.ReadDword("Count").value_or(0);
                        key.WriteDword("Count", n + 1);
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
    const auto key = *RegistryStore::OpenUser().OpenKey("Software\\Race");
    // Every increment survived: 4 × 60 = 240.
    EXPECT_EQ(key.ReadDword("Count"), static_cast<std::uint32_t>(kChildren * kEach));
    // 240 distinct values plus Count.
    EXPECT_EQ(key.ValueNames().size(), static_cast<std::size_t>(kChildren * kEach + 1));
    for (int c = 0; c < kChildren; ++c)
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(key.ReadDword("c" + std::to_string(c) + "v" + std::to_string(i)),
                      static_cast<std::uint32_t>(i));
}

// --- files that are not ours -----------------------------------------------------------------

void MakeForeignDatabase(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    // sqlite3_open creates the file if it is missing; a failed ASSERT returns from this void
    // function early.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A store of several pages; returns its bytes.
Bytes MakeBigStore(const fs::path& file)
{
    {
        // The store is closed at the end of this block, before its file is read.
        const auto s = RegistryStore::Open(file, RegistryAccess::ReadWrite);
        const auto k = s.CreateKey("Software\\Big");
        // 300 values of 100 characters fill several 4096-byte pages.
        for (int i = 0; i < 300; ++i)
            k.WriteText("value" + std::to_string(i), std::string(100, 'x'));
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
             // Patterned bytes with no SQLite header.
             Bytes b(4096);
             for (std::size_t i = 0; i < b.size(); ++i)
                 b[i] = static_cast<std::uint8_t>(i * 131 + 7);
             WriteFile(f, b);
         }},
        {"another program's database",
         [](const fs::path& f) {
             // A valid SQLite file without the store's tables.
             MakeForeignDatabase(f, "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
         }},
        {"a newer schema",
         [](const fs::path& f) {
             RegistryStore::Open(f, RegistryAccess::ReadWrite).CreateKey("Software");
             // A real store whose user_version is then set to 2, which the store refuses.
             MakeForeignDatabase(f, "PRAGMA user_version = 2;");
         }},
        {"a damaged page",
         [](const fs::path& f) {
             auto b = MakeBigStore(f);
             // More than three pages, so the third page, bytes 8192 up to 12288, lies inside the
             // file.
             ASSERT_GT(b.size(), 3 * 4096u);
             for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i)
                 b[i] = 0xA5;
             WriteFile(f, b);
         }},
        {"a truncated store",
         [](const fs::path& f) {
             auto b = MakeBigStore(f);
             // Half the pages are cut away.
             b.resize(b.size() / 2);
             WriteFile(f, b);
         }},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh home for each case, so one case's file never carries over to the next.
        vek::test::TempHome home;
        const auto file = home.registryFile();
        fs::create_directories(file.parent_path());
        c.make(file);
        const bool folder = fs::is_directory(file);
        // A folder has no bytes to compare afterwards.
        const auto before = folder ? Bytes() : ReadFile(file);
        // Both access modes must refuse the file with BadFile.
        for (const auto access : {RegistryAccess::ReadWrite, RegistryAccess::ReadOnly}) {
            try {
                RegistryStore::Open(file, access);
                ADD_FAILURE() << "opened";
            } catch (const RegistryError& e) {
                EXPECT_EQ(e.Code(), RegistryErrc::BadFile) << e.what();
                // The message names the refused file.
                EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            }
        }
        if (!folder) {
            // Neither attempt changed the file.
            EXPECT_EQ(ReadFile(file), before);
        }
    }
}

} // namespace
