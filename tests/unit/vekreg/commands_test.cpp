// vekreg's commands run on a store in a temporary file: what each shows, what it changes, how it
// fails, and that reading never creates a key or the store file.
#include "platform/registry/registry_store.h"
#include "support/temp_home.h"
#include "vekreg/commands.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

using namespace vek::platform;
using vek::vekreg::Run;
namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// Most cases work on this path; its spaces and mixed case are what the case-insensitive lookups
// below are tested against.
constexpr const char* kXfr = "Software\\Orvalent Inc.\\VEKXFR\\Default";

struct Result {
    int exit = -1;
    std::string out;
    std::string err;
};

Result RunWith(const Args& args)
{
    std::ostringstream out;
    std::ostringstream err;
    Result r;
    r.exit = Run(args, out, err, "9.9.0.1");
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Every key below the root with its values, by path, to see that a command changed nothing.
using Tree = std::map<std::string, std::vector<RegValue>>;
// Records each key's values under its path, then recurses into its subkeys; OpenSubKey is
// dereferenced because every name just listed exists.
void Collect(const RegKey& key, Tree& out)
{
    out[key.Path()] = key.Values();
    for (const auto& name : key.SubKeyNames())
        Collect(*key.OpenSubKey(name), out);
}

// A missing file gives an empty tree without being opened, so taking a snapshot never creates the
// store.
Tree Snapshot(const fs::path& file)
{
    Tree tree;
    if (fs::exists(file))
        Collect(RegistryStore::Open(file, RegistryAccess::ReadOnly).Root(), tree);
    return tree;
}

std::string Replace(std::string text, std::string_view from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not scanned again and the loop ends.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class CommandsFixture : public ::testing::Test {
protected:
    // Writes one value of each kind the listings show: text, dword, the default value with an
    // empty name, binary, a raw type 7 value, a tab in a name with a newline in its text, 40 bytes
    // of binary, and the subkeys Sessions\s1 and alpha.
    void SetUp() override
    {
        const RegistryStore store = RegistryStore::Open(file, RegistryAccess::ReadWrite);
        const RegKey key = store.CreateKey(kXfr);
        key.WriteText("FtpTls", "try");
        key.WriteDword("Port", 21);
        key.WriteText("", "default");
        key.WriteBinary("Blob", Bytes{0x00, 0xA0, 0xFF});
        key.WriteValue("Odd", 7, Bytes{'x', 0});
        key.WriteText("Multi\tLine", "a\nb");
        key.WriteBinary("Big", Bytes(40, 0x11));
        // CreateSubKey makes Sessions on its way to s1.
        key.CreateSubKey("Sessions\\s1").WriteDword("Mode", 0xFFFFFFFF);
        key.CreateSubKey("alpha");
    }

    // The arguments after --store FILE.
    Result Vekreg(Args args)
    {
        // The inserted --store comes first, so any option a case gives follows it.
        args.insert(args.begin(), {"--store", file.string()});
        return RunWith(args);
    }

    vek::test::TempHome home;
    // Members are initialised in declaration order, so home exists before this initialiser calls
    // home.root().
    fs::path file = home.root() / "store.sqlite";
};
// Suites carry the program's name as it is spelled, so that `ctest -R vekreg` picks them.
using vekregCommands = CommandsFixture;

TEST_F(vekregCommands, ShowsKeysAndValuesReadably)
{
    // Subkeys come first, in name order ignoring case (alpha before Sessions, though 'S' sorts
    // before 'a' in ASCII), then values in the order written. The name column is the longest shown
    // name plus two: "Multi\tLine" shows as 11 characters, so the column is 13. Control characters
    // are escaped, unknown types show as "type 7" with their bytes, and binary past 16 bytes shows
    // "..." and the length.
    const std::string listing = "alpha\\\n"
                                "Sessions\\\n"
                                "FtpTls       text    try\n"
                                "Port         dword   21 (0x00000015)\n"
                                "(default)    text    default\n"
                                "Blob         binary  00 a0 ff\n"
                                "Odd          type 7  78 00\n"
                                "Multi\\tLine  text    a\\nb\n"
                                "Big          binary  11 11 11 11 11 11 11 11 11 11 11 11 11 11 "
                                "11 11 ... (40 bytes)\n";
    // Paths and names match in any case and may start with a backslash, and no key lists the root.
    // get prints text raw with its real newline, and binary in full.
    const struct {
        Args args;
        std::string out;
    } cases[] = {
        {{"list", kXfr}, listing},
        {{"list", "SOFTWARE\\orvalent inc.\\vekxfr\\default"}, listing},
        {{"list"}, "Software\\\n"},
        {{"list", "\\Software"}, "Orvalent Inc.\\\n"},
        {{"list", std::string(kXfr) + "\\Sessions"}, "s1\\\n"},
        {{"list", std::string(kXfr) + "\\Sessions\\S1"}, "Mode  dword  4294967295 (0xffffffff)\n"},
        {{"list", std::string(kXfr) + "\\alpha"}, ""},
        {{"get", kXfr, "ftptls"}, "try\n"},
        {{"get", kXfr, "Port"}, "21 (0x00000015)\n"},
        {{"get", kXfr, ""}, "default\n"},
        {{"get", kXfr, "Blob"}, "00 a0 ff\n"},
        {{"get", kXfr, "Odd"}, "78 00\n"},
        {{"get", kXfr, "multi\tline"}, "a\nb\n"},
        {{"get", kXfr, "Big"},
         "11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 "
         "11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11\n"},
    };
    for (const auto& c : cases) {
        const Result r = Vekreg(c.args);
        EXPECT_EQ(r.exit, 0) << c.args[0];
        EXPECT_EQ(r.out, c.out) << c.args[0] << ' ' << (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(vekregCommands, RefusesWhatIsWrongOrMissingAndChangesNothing)
{
    const std::string key(kXfr);
    // 256 'k's is one byte over the 255-byte key-name limit, and 16384 'v's is one over the
    // 16383-byte value-name limit.
    const std::string longKey = "Software\\" + std::string(256, 'k');
    const std::string longName(16384, 'v');
    const std::string tryHelp = "\nTry 'vekreg --help' for more information.\n";
    // Exit 1 means the store refused a key, value or name; exit 2 means a usage error and also
    // adds the --help hint. Bytes that are not UTF-8 are echoed as \xHH escapes, while valid UTF-8
    // in the same text is echoed as it is.
    const struct {
        Args args;
        int exit;
        std::string err; // {store} stands for the store's file name
    } cases[] = {
        // The store has no such key or value.
        {{"get", key, "Nope"},
         1,
         "value \"Nope\" does not exist in key \"Software\\Orvalent Inc.\\VEKXFR\\Default\"\n"},
        {{"get", key + "\\Missing", "FtpTls"},
         1,
         "key \"" + key + "\\Missing\" does not exist in settings store {store}\n"},
        {{"list", "Software\\Nowhere"},
         1,
         "key \"Software\\Nowhere\" does not exist in settings store {store}\n"},
        {{"delete-value", key, "Nope"},
         1,
         "value \"Nope\" does not exist in key \"" + key + "\"\n"},
        {{"delete-value", "Software\\Nowhere", "FtpTls"},
         1,
         "key \"Software\\Nowhere\" does not exist in settings store {store}\n"},
        {{"delete-key", "Software\\Nowhere"},
         1,
         "key \"Software\\Nowhere\" does not exist in settings store {store}\n"},
        // The store's name rules.
        {{"delete-key", ""}, 1, "the root key cannot be deleted\n"},
        {{"delete-key", "\\"}, 1, "the root key cannot be deleted\n"},
        {{"get", "Software\\\\Orvalent Inc.", "FtpTls"},
         1,
         "key path \"Software\\\\Orvalent Inc.\" has an empty name in it\n"},
        {{"set", "Software\\", "x", "text", "y"},
         1,
         "key path \"Software\\\" ends with a backslash\n"},
        {{"set", longKey, "x", "text", "y"},
         1,
         "key name in \"" + longKey + "\" is longer than 255 bytes\n"},
        {{"set", key, longName, "text", "y"}, 1, "value name is longer than 16383 bytes\n"},
        {{"get", key, longName}, 1, "value name is longer than 16383 bytes\n"},
        // The command line.
        {{}, 2, "no command given" + tryHelp},
        {{"frob"}, 2, "unknown command \"frob\"" + tryHelp},
        {{"get", key}, 2, "wrong number of arguments: get KEY NAME" + tryHelp},
        {{"list", key, "x"}, 2, "wrong number of arguments: list [KEY]" + tryHelp},
        {{"set", key, "x", "text"},
         2,
         "wrong number of arguments: set KEY NAME TYPE DATA" + tryHelp},
        {{"delete-key"}, 2, "wrong number of arguments: delete-key KEY" + tryHelp},
        {{"set", key, "Port", "qword", "1"},
         2,
         "unknown value type \"qword\": give text, dword (or number) or binary" + tryHelp},
        {{"set", key, "Port", "Text", "1"},
         2,
         "unknown value type \"Text\": give text, dword (or number) or binary" + tryHelp},
        {{"set", key, "Port", "dword", "4294967296"},
         2,
         "\"4294967296\" is not a dword: give 0 to 4294967295, or 0x0 to 0xFFFFFFFF" + tryHelp},
        {{"set", key, "Port", "number", "-1"},
         2,
         "\"-1\" is not a dword: give 0 to 4294967295, or 0x0 to 0xFFFFFFFF" + tryHelp},
        {{"set", key, "Blob", "binary", "0a0"},
         2,
         "\"0a0\" is not binary data: give hexadecimal byte pairs such as \"01 a0 ff\"" + tryHelp},
        // Bytes from a terminal in another character set never enter the store.
        {{"set", "Software\\Caf\xe9", "x", "text", "y"},
         2,
         "key path \"Software\\Caf\\xE9\" is not UTF-8: give names and texts in UTF-8" + tryHelp},
        {{"set", key, "Z\xfcrich", "text", "y"},
         2,
         "value name \"Z\\xFCrich\" is not UTF-8: give names and texts in UTF-8" + tryHelp},
        {{"set", key, "FtpTls", "text", "caf\xe9 \xc3\xa9"},
         2,
         "text \"caf\\xE9 \xc3\xa9\" is not UTF-8: give names and texts in UTF-8" + tryHelp},
        {{"--bogus", "list"}, 2, "unknown option \"--bogus\"" + tryHelp},
        {{"--machine", "list"}, 2, "give --store or --machine once at the most" + tryHelp},
    };
    // No refused command may change any key or value that SetUp wrote.
    const Tree before = Snapshot(file);
    for (const auto& c : cases) {
        const Result r = Vekreg(c.args);
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(r.exit, c.exit) << what;
        // Every error starts with "vekreg: ", and {store} is replaced by the store file's path.
        EXPECT_EQ(r.err, "vekreg: " + Replace(c.err, "{store}", file.string())) << what;
        EXPECT_EQ(r.out, "") << what;
    }
    EXPECT_EQ(Snapshot(file), before);

    // RunWith is used because Vekreg would add a valid --store first; a trailing --store and
    // "--store=" both lack a file name.
    for (const Args& args : {Args{"--store"}, Args{"--store=", "list"}}) {
        const Result r = RunWith(args);
        EXPECT_EQ(r.exit, 2);
        EXPECT_EQ(r.err, "vekreg: --store needs a file name" + tryHelp);
    }
}

TEST_F(vekregCommands, WritesAndDeletesThroughTheStore)
{
    const std::string key(kXfr);
    // Names and paths match in any case: "odd" removes Odd, and "SESSIONS" removes Sessions
    // together with s1 below it. set creates every missing key on its path, reads byte pairs split
    // by spaces or colons, and accepts empty binary and empty text.
    const Args commands[] = {
        {"set", key, "FTPTLS", "text", "require"}, // replaces in place, keeps the name's case
        {"set", key, "Port", "text", "ftp"},       // takes the new type
        {"set", key, "", "dword", "0xFFFFFFFF"},
        {"set", key, "Blob", "binary", ""},
        {"set", key, "Multi\tLine", "number", "7"},
        {"delete-value", key, "odd"},
        {"delete-key", key + "\\SESSIONS"},
        {"set", "Software\\New\\Deep", "Data", "binary", "01:02 ff"},
        {"set", "Software\\New\\Deep", "Empty", "text", ""},
    };
    for (const auto& args : commands) {
        const Result r = Vekreg(args);
        EXPECT_EQ(r.exit, 0) << args[0] << ' ' << args[2] << ": " << r.err;
        EXPECT_EQ(r.out + r.err, "");
    }

    const RegistryStore store = RegistryStore::Open(file, RegistryAccess::ReadOnly);
    const RegKey xfr = *store.OpenKey(kXfr);
    // Replaced values keep their place and their stored spelling, and Odd is gone without
    // reordering the rest.
    EXPECT_EQ(xfr.ValueNames(),
              (std::vector<std::string>{"FtpTls", "Port", "", "Blob", "Multi\tLine", "Big"}));
    EXPECT_EQ(xfr.ReadText("FtpTls"), "require");
    EXPECT_EQ(xfr.ReadText("Port"), "ftp");
    EXPECT_EQ(xfr.ReadDword(""), 0xFFFFFFFFu);
    EXPECT_EQ(xfr.ReadBinary("Blob"), Bytes{});
    EXPECT_EQ(xfr.ReadDword("Multi\tLine"), 7u);
    EXPECT_EQ(xfr.SubKeyNames(), std::vector<std::string>{"alpha"});
    EXPECT_FALSE(store.KeyExists(key + "\\Sessions\\s1"));
    const RegKey deep = *store.OpenKey("Software\\New\\Deep");
    EXPECT_EQ(deep.ReadBinary("Data"), (Bytes{0x01, 0x02, 0xFF}));
    EXPECT_EQ(deep.ReadText("Empty"), "");
}

TEST_F(vekregCommands, ReadingCreatesNeitherKeysNorTheStoreFile)
{
    const Tree before = Snapshot(file);
    // Reading missing nested keys fails without creating any of them.
    EXPECT_EQ(Vekreg({"get", "Software\\Nowhere\\Deeper", "x"}).exit, 1);
    EXPECT_EQ(Vekreg({"list", "Software\\Nowhere"}).exit, 1);
    EXPECT_EQ(Snapshot(file), before);

    // A store without its file is empty, and stays without a file for everything but set.
    file = home.root() / "absent" / "store.sqlite";
    EXPECT_EQ(Vekreg({"list"}).exit, 0);
    EXPECT_EQ(Vekreg({"get", kXfr, "FtpTls"}).exit, 1);
    EXPECT_EQ(Vekreg({"delete-value", kXfr, "FtpTls"}).exit, 1);
    const Result r = Vekreg({"delete-key", kXfr});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "vekreg: key \"" + std::string(kXfr) + "\" does not exist in settings store " +
                         file.string() + "\n");
    // None of list, get, delete-value or delete-key created the folder, let alone the file.
    EXPECT_FALSE(fs::exists(file.parent_path()));
    // Only set creates the missing folder and the store file.
    EXPECT_EQ(Vekreg({"set", kXfr, "FtpTls", "text", "off"}).exit, 0);
    EXPECT_EQ(RegistryStore::Open(file, RegistryAccess::ReadOnly).OpenKey(kXfr)->ReadText("FtpTls"),
              "off");
}

TEST_F(vekregCommands, ChoosesTheStoreAsTheOptionsSay)
{
    // Without --store: where the store itself looks, here $VEK_REGISTRY.
    const fs::path user = home.root() / "user.sqlite";
    home.set("VEK_REGISTRY", user.string());
    EXPECT_EQ(RunWith({"set", kXfr, "FtpTls", "text", "require"}).exit, 0);
    EXPECT_EQ(RegistryStore::Open(user, RegistryAccess::ReadOnly).OpenKey(kXfr)->ReadText("FtpTls"),
              "require");
    EXPECT_EQ(RunWith({"get", kXfr, "FtpTls"}).out, "require\n");
    // --store=FILE picks the fixture's store, where FtpTls still holds SetUp's "try".
    EXPECT_EQ(RunWith({"--store=" + file.string(), "get", kXfr, "FtpTls"}).out, "try\n");
    // "--" ends the options, and the command after it still uses $VEK_REGISTRY.
    EXPECT_EQ(RunWith({"--", "get", kXfr, "FtpTls"}).out, "require\n");

    // The machine-wide store is read, never written.
    RegistryStore::Open(home.machineRegistryFile(), RegistryAccess::ReadWrite)
        .CreateKey(kXfr)
        .WriteText("FtpTls", "off");
    EXPECT_EQ(RunWith({"--machine", "get", kXfr, "FtpTls"}).out, "off\n");
    // A write to the machine store fails as a store refusal with exit 1, and delete-key fails too;
    // the last get shows the value untouched.
    const Result r = RunWith({"--machine", "set", kXfr, "FtpTls", "text", "try"});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "vekreg: settings store " + home.machineRegistryFile().string() +
                         " is open for reading only\n");
    EXPECT_EQ(RunWith({"--machine", "delete-key", kXfr}).exit, 1);
    EXPECT_EQ(RunWith({"--machine", "get", kXfr, "FtpTls"}).out, "off\n");
}

TEST_F(vekregCommands, HelpVersionAndAnOutputThatCannotBeWritten)
{
    // --help in any position, -h, and the help command all print the usage text to out and
    // succeed, even with other arguments beside them.
    for (const Args& args :
         {Args{"--help"}, Args{"-h", "list"}, Args{"help"}, Args{"--store", "x", "--help"}}) {
        const Result r = RunWith(args);
        EXPECT_EQ(r.exit, 0) << args[0];
        EXPECT_EQ(r.out, vek::vekreg::UsageText()) << args[0];
        EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(RunWith({"--version"}).out, "vekreg 9.9.0.1\n");

    std::ostringstream out;
    // With badbit set every write to out fails, and Run must report that on err and return 1.
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    EXPECT_EQ(vek::vekreg::Run(Args{"--store", file.string(), "list", kXfr}, out, err, ""), 1);
    EXPECT_EQ(err.str(), "vekreg: the output could not be written\n");
}

} // namespace

namespace {

TEST_F(vekregCommands, ExportsAKeyTreeThatImportsUnchangedElsewhere)
{
    const fs::path reg = home.root() / "xfr.reg";
    Result r = Vekreg({"export", kXfr, reg.string()});
    EXPECT_EQ(r.exit, 0) << r.err;
    // A value whose name holds a control character is left out and named on err, with the tab
    // shown as \x09; the export still succeeds.
    EXPECT_EQ(r.err, "vekreg: left out, as it holds a control character: " + std::string(kXfr) +
                         ": Multi\\x09Line\n");
    // With no file name the export goes to out as REGEDIT4 text with CRLF line ends and a blank
    // line before each key header. Every key sits under HKEY_CURRENT_USER, and dword values appear
    // as dword:xxxxxxxx with their names in lower case.
    const std::string text = Vekreg({"export", std::string(kXfr) + "\\Sessions"}).out;
    EXPECT_EQ(text, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + std::string(kXfr) +
                        "\\Sessions]\r\n\r\n[HKEY_CURRENT_USER\\" + std::string(kXfr) +
                        "\\Sessions\\s1]\r\n\"mode\"=dword:ffffffff\r\n");

    // A key whose own path the code page cannot hold is refused, not exported as a bare header.
    const std::string omega = "Software\\\xce\xa9mega Site";
    // The key is added only for this check and deleted again below, so it plays no part in the
    // import.
    RegistryStore::Open(file, RegistryAccess::ReadWrite).CreateKey(omega).WriteText("a", "b");
    const fs::path refused = home.root() / "omega.reg";
    // Refused both to out and to a file; neither may write anything, and the file must not be
    // created.
    for (const Args& args : {Args{"export", omega}, Args{"export", omega, refused.string()}}) {
        const Result omegaExport = Vekreg(args);
        EXPECT_EQ(omegaExport.exit, 1);
        EXPECT_EQ(omegaExport.out, "");
        EXPECT_EQ(omegaExport.err, "vekreg: key \"" + omega +
                                       "\" cannot be exported: its path holds characters that "
                                       "the Windows code page 1252 cannot hold\n");
    }
    EXPECT_FALSE(fs::exists(refused));
    RegistryStore::Open(file, RegistryAccess::ReadWrite).DeleteKey(omega);

    const fs::path other = home.root() / "other.sqlite";
    r = RunWith({"--store", other.string(), "import", reg.string()});
    EXPECT_EQ(r.exit, 0) << r.err;
    // Default's seven values less the left-out Multi\tLine make six, plus Mode in s1 makes 7; the
    // 4 keys are Default, Sessions, s1 and alpha.
    EXPECT_EQ(r.out, "7 values in 4 keys imported\n");
    Tree expected = Snapshot(file);
    auto& values = expected["Software\\Orvalent Inc.\\VEKXFR\\Default"];
    std::erase_if(values, [](const RegValue& v) { return v.name == "Multi\tLine"; });
    // After the erase Port is still at index 1, because Multi\tLine came after it.
    values[1].name = "port"; // dword lines are written in lower case
    expected["Software\\Orvalent Inc.\\VEKXFR\\Default\\Sessions\\s1"][0].name = "mode";
    Tree imported = Snapshot(other);
    // Only paths in expected are compared; the keys above Default hold no values in either store,
    // so for them operator[] gives an empty list that still compares equal.
    for (auto& [path, vals] : expected)
        EXPECT_EQ(imported[path], vals) << path;
}

TEST_F(vekregCommands, ImportReadsRegeditFilesAndRefusesBadOnesWhole)
{
    const fs::path reg = home.root() / "in.reg";
    // Binary mode keeps each text's line ends exactly as given, and the file is then imported.
    const auto import = [&](const std::string& text) {
        std::ofstream(reg, std::ios::binary) << text;
        return Vekreg({"import", reg.string()});
    };
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions"
                            "\\Mailed]";
    // The import must take LF line ends, a comment line, escaped backslashes and quotes, and @ for
    // the default value. It must also take a hex line continued by a trailing backslash and hex(7)
    // for a raw type.
    Result r =
        import("REGEDIT4\n\n; a session\n" + key +
               "\n\"Sound\"=\"C:\\\\a \\\"b\\\".wav\"\n@=\"\"\n\"tcpip_port\"=dword:00000400\n"
               "\"TZI\"=hex:01,02,\\\n  03\n\"Odd\"=hex(7):78,00\n");
    EXPECT_EQ(r.exit, 0) << r.err;
    const auto session = RegistryStore::Open(file, RegistryAccess::ReadOnly)
                             .OpenKey("Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions\\Mailed");
    ASSERT_TRUE(session);
    // dword:00000400 is stored as the little-endian bytes 00 04 00 00.
    EXPECT_EQ(session->Values(),
              (std::vector<RegValue>{
                  {"Sound", 1, Bytes{'C', ':', '\\', 'a', ' ', '"', 'b', '"', '.', 'w', 'a', 'v'}},
                  {"", 1, {}},
                  {"tcpip_port", 4, Bytes{0, 4, 0, 0}},
                  {"TZI", 3, Bytes{1, 2, 3}},
                  {"Odd", 7, Bytes{'x', 0}}}));

    const Tree before = Snapshot(file);
    // Each text fails at the named line. In the fifth case the first value is sound, but the
    // snapshot check below shows that nothing from a refused file is kept. The last case's empty
    // fragment matches any message, so only its exit code counts.
    const struct {
        std::string text;
        std::string error;
    } bad[] = {
        {"Windows Registry Editor Version 5.00\r\n",
         "line 1: the file does not start with REGEDIT4"},
        {"REGEDIT4\r\n\"a\"=\"b\"\r\n", "line 2: a value line before the first key line"},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n", "line 2: only keys below"},
        {"REGEDIT4\r\n[-HKEY_CURRENT_USER\\X]\r\n", "line 2: deleting a key is not supported"},
        {"REGEDIT4\r\n" + key + "\r\n\"a\"=\"ok\"\r\n\"b\"=\"un\\nknown\"\r\n", "line 4: the text"},
        {"REGEDIT4\r\n" + key + "\r\n\"a\"=dword:400\r\n", "line 3: dword: needs exactly 8"},
        {"REGEDIT4\r\n" + key + "\r\n\"a\"=hex:1,zz\r\n", "line 3: hex data must be"},
        {"REGEDIT4\r\n" + key + "\r\n\"a\"=\"unterminated\r\n", "line 3: the text"},
        {"REGEDIT4\r\n" + key + "\r\n\"a\"=-\r\n", "line 3: deleting a value"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A\\\\B]\r\n\"a\"=\"x\"\r\n", ""},
    };
    for (const auto& c : bad) {
        r = import(c.text);
        EXPECT_EQ(r.exit, 1) << c.text;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(Snapshot(file), before) << "a refused file changes nothing";
    // A missing file is refused with a message saying it cannot be read.
    r = Vekreg({"import", (home.root() / "missing.reg").string()});
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
}

} // namespace
