// The built bin/vekreg run as a process on a private store named by VEK_REGISTRY: a setting
// changed and read back, its version record, a failure's status and message, that it writes
// no core file, and REGEDIT4 files in Windows-1252 as registry editors write and read them.
#include "platform/files/version_record.h"
#include "platform/registry/registry_store.h"
#include "platform/text/byte_order.h"
#include "support/temp_home.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace vek::platform;
namespace fs = std::filesystem;

constexpr const char* kXfr = "Software\\Orvalent Inc.\\VEKXFR\\Default";

struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProgramFixture : public ::testing::Test {
protected:
    // Runs bin/vekreg with `args` in this test's environment, its output into files.
    Outcome Vekreg(std::vector<std::string> args)
    {
        const char* bin = std::getenv("VEK_TEST_BIN");
        if (!bin)
            ADD_FAILURE() << "VEK_TEST_BIN is not set";
        const std::string program = (fs::path(bin ? bin : ".") / "vekreg").string();
        const fs::path out = home.root() / "stdout.txt";
        const fs::path err = home.root() / "stderr.txt";
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        const int rc =
            ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        Outcome outcome;
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(rc);
            return outcome;
        }
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            outcome.exit = WEXITSTATUS(status);
        outcome.out = ReadAll(out);
        outcome.err = ReadAll(err);
        return outcome;
    }

    vek::test::TempHome home; // VEK_REGISTRY names a file in it
};
// Suites carry the program's name as it is spelled, so that `ctest -R vekreg` picks them.
using vekregProgram = ProgramFixture;

TEST_F(vekregProgram, ChangesASettingAnotherProgramReads)
{
    Outcome r = Vekreg({"set", kXfr, "FtpTls", "text", "require"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    const auto key = RegistryStore::OpenUser(RegistryAccess::ReadOnly).OpenKey(kXfr);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadText("FtpTls"), "require");
    EXPECT_EQ(RegistryStore::UserStorePath(), home.registryFile());

    r = Vekreg({"set", kXfr, "Port", "dword", "990"});
    EXPECT_EQ(r.exit, 0) << r.err;
    r = Vekreg({"list", kXfr});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "FtpTls  text   require\n"
                     "Port    dword  990 (0x000003de)\n");
    EXPECT_EQ(Vekreg({"get", kXfr, "ftptls"}).out, "require\n");

    // Columns line up by characters: "Région" is six of them in seven bytes.
    r = Vekreg({"set", kXfr, "R\xC3\xA9gion", "text", "Z\xC3\xBCrich"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(Vekreg({"list", kXfr}).out, "FtpTls  text   require\n"
                                          "Port    dword  990 (0x000003de)\n"
                                          "R\xC3\xA9gion  text   Z\xC3\xBCrich\n");
}

TEST_F(vekregProgram, ReportsFailuresOnStandardErrorWithAStatus)
{
    Outcome r = Vekreg({"get", kXfr, "FtpTls"});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vekreg: key \"" + std::string(kXfr) + "\" does not exist in settings store " +
                         home.registryFile().string() + "\n");
    EXPECT_FALSE(fs::exists(home.registryFile())); // reading made no store

    r = Vekreg({"set", kXfr, "Port", "dword", "0x1FFFFFFFF"});
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("is not a dword"), std::string::npos) << r.err;

    r = Vekreg({"--help"});
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out.rfind("Usage: vekreg ", 0), 0u) << r.out;

    // The version comes from the record the build put into the program.
    r = Vekreg({"--version"});
    EXPECT_EQ(r.exit, 0);
    EXPECT_TRUE(std::regex_match(r.out, std::regex("vekreg [0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << r.out;
}

} // namespace

namespace {

// A session exported on one workstation and imported on another, through files.
TEST_F(vekregProgram, ExportedSessionImportsIntoAnotherStore)
{
    const std::string session = "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions\\Prod";
    {
        const auto key = RegistryStore::OpenUser().CreateKey(session);
        key.WriteText("Host_IP_Addr", "10.1.2.3");
        key.WriteDword("TcpIp_Port", 1024);
        key.CreateSubKey("DefaultACLs").WriteText("Group", "*.*");
    }
    const fs::path reg = home.root() / "prod.reg";
    Outcome r = Vekreg({"export", session, reg.string()});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(ReadAll(reg), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + session +
                                "]\r\n\"Host_IP_Addr\"=\"10.1.2.3\"\r\n\"tcpip_port\"=dword:"
                                "00000400\r\n\r\n[HKEY_CURRENT_USER\\" +
                                session + "\\DefaultACLs]\r\n\"Group\"=\"*.*\"\r\n");

    const fs::path other = home.root() / "other.sqlite";
    r = Vekreg({"--store", other.string(), "import", reg.string()});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "3 values in 2 keys imported\n");
    const auto store = RegistryStore::Open(other, RegistryAccess::ReadOnly);
    const auto imported = store.OpenKey(session);
    const auto acls = store.OpenKey(session + "\\DefaultACLs");
    ASSERT_TRUE(imported && acls);
    EXPECT_EQ(imported->ReadDword("TcpIp_Port"), 1024u);
    EXPECT_EQ(acls->ReadText("Group"), "*.*");
}

// An export never carries a password value: it is named on standard error instead. The file is
// made new, for its owner alone; an existing file or a link in its place is not written through.
TEST_F(vekregProgram, ExportLeavesPasswordsOutOfANewPrivateFile)
{
    const std::string session = "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions\\Old";
    {
        const auto key = RegistryStore::OpenUser().CreateKey(session);
        key.WriteText("Server", "$KV");
        key.WriteText("Password", "legacy-secret");
        key.CreateSubKey("Logon").WriteText("PASSWORD ", "other-secret");
    }
    const fs::path reg = home.root() / "old.reg";
    Outcome r = Vekreg({"export", session, reg.string()});
    EXPECT_EQ(r.exit, 0) << r.err;
    const std::string text = ReadAll(reg);
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Server\"=\"$KV\""), std::string::npos) << text;
    EXPECT_EQ(r.err, "vekreg: left out, as it holds a password: " + session +
                         ": Password\nvekreg: left out, as it holds a password: " + session +
                         "\\Logon: PASSWORD \n");
    struct stat st {};
    ASSERT_EQ(::lstat(reg.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Again onto the same name, and onto a link to another file: both refused, nothing written.
    const fs::path target = home.root() / "profile";
    std::ofstream(target) << "kept\n";
    const fs::path link = home.root() / "link.reg";
    fs::create_symlink(target, link);
    for (const fs::path& path : {reg, link}) {
        SCOPED_TRACE(path.string());
        r = Vekreg({"export", session, path.string()});
        EXPECT_NE(r.exit, 0);
        EXPECT_NE(r.err.find("cannot create"), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadAll(target), "kept\n");
    EXPECT_EQ(ReadAll(reg), text);
}

// Like the other programs, it turns core files off first thing: the store it reads may hold
// passwords. It is seen while it waits for the store's write lock, which the test holds, with a
// core limit it would otherwise have inherited.
TEST_F(vekregProgram, TurnsCoreFilesOff)
{
    rlimit inherited{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &inherited), 0);
    if (inherited.rlim_max != RLIM_INFINITY && inherited.rlim_max < 4096)
        GTEST_SKIP() << "core files are off for every process here";
    const auto store = RegistryStore::OpenUser();
    store.CreateKey(kXfr).WriteText("FtpTls", "require");

    const char* bin = std::getenv("VEK_TEST_BIN");
    ASSERT_TRUE(bin);
    std::string program = (fs::path(bin) / "vekreg").string();
    std::vector<std::string> args{program, "set", kXfr, "Port", "dword", "990"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // A sanitizer would turn core files off by itself.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            env.emplace_back(*e);
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":disable_coredump=0");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // Its limit as it stands: read again while it runs, and kept once it shows no core files.
    const std::regex coreLimit("Max core file size +(\\S+)");
    std::string limit;
    pid_t pid = -1;
    bool reaped = false;
    store.Transaction([&] {
        const rlimit raised{std::min<rlim_t>(inherited.rlim_max, 1 << 20), inherited.rlim_max};
        ::setrlimit(RLIMIT_CORE, &raised);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int rc =
            ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::setrlimit(RLIMIT_CORE, &inherited);
        if (rc != 0)
            return;
        // Without the lock it gives up after a while; until then it is there to be read.
        const fs::path limits = fs::path("/proc") / std::to_string(pid) / "limits";
        int status = 0;
        while (limit != "0" && !reaped) {
            const std::string text = ReadAll(limits);
            std::smatch core;
            if (std::regex_search(text, core, coreLimit))
                limit = core[1].str();
            reaped = ::waitpid(pid, &status, WNOHANG) == pid;
            ::usleep(1000);
        }
    });
    ASSERT_GT(pid, 0);
    if (!reaped) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    EXPECT_EQ(limit, "0");
}

// The session of the hand-made fixture, as the store names it.
const std::string kCafeSession =
    "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions\\Caf\xC3\xA9 Z\xC3\xBCrich.Test";

// The fixture as this suite writes it back: the same bytes, but dword lines in lower case (the
// editor reads names without case) and without the editor's closing empty line.
std::string AsWrittenBack(const std::string& file)
{
    std::string out;
    std::size_t at = 0;
    while (at < file.size()) {
        const std::size_t end = file.find("\r\n", at);
        std::string line = file.substr(at, end - at);
        at = end == std::string::npos ? file.size() : end + 2;
        if (line.find("=dword:") != std::string::npos)
            for (char& c : line)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
        out += line + "\r\n";
    }
    return out.substr(0, out.size() - 2);
}

// A session a Windows registry editor exported, in its code page: é, ü and € are one byte each.
// It imports into the store's UTF-8 with every value as it was, and exported again it gives the
// editor back the bytes it wrote.
TEST_F(vekregProgram, ImportsAndExportsWindows1252AsARegistryEditorDoes)
{
    const std::string fixture = ReadAll(VEK_REGEDIT_1252_FIXTURE);
    ASSERT_NE(fixture.find("Caf\xE9 Z\xFCrich.Test]"), std::string::npos);
    Outcome r = Vekreg({"import", VEK_REGEDIT_1252_FIXTURE});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "10 values in 2 keys imported\n");

    const auto store = RegistryStore::OpenUser(RegistryAccess::ReadOnly);
    const auto key = store.OpenKey(kCafeSession);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadText("Comment_Remarks"),
              "Pr\xC3\xBC"
              "fung f\xC3\xBCr 5 \xE2\x82\xAC \xE2\x80\x93 Z\xC3\xBCrich");
    EXPECT_EQ(key->ReadText("R\xC3\xA9gion"), "Z\xC3\xBCrich");
    EXPECT_EQ(key->ReadText("SoundFile"), "C:\\Media\\Caf\xC3\xA9.wav");
    EXPECT_EQ(key->ReadText("Description"), "");
    EXPECT_EQ(key->ReadDword("TcpIp_Port"), 1024u);
    EXPECT_EQ(key->ReadDword("Timeout"), 600000u);
    const auto zone = key->ReadBinary("TZI");
    ASSERT_TRUE(zone);
    ASSERT_EQ(zone->size(), 172u);
    EXPECT_EQ(GetLe32(*zone, 0), 0xFFFFFFC4u); // bias -60
    EXPECT_EQ((*zone)[4], 'W');
    const auto note = key->ReadText("Mail Note.Long");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->rfind("Zeile 0000: Gr\xC3\xBC\xC3\x9F"
                          "e aus Z\xC3\xBCrich, Preis 5 \xE2\x82\xAC",
                          0),
              0u);
    const auto acls = store.OpenKey(kCafeSession + "\\DefaultACLs");
    ASSERT_TRUE(acls);
    EXPECT_EQ(acls->ReadText("$DATA.\xC3\x9C"
                             "BER"),
              "NUNU");

    const fs::path back = home.root() / "back.reg";
    r = Vekreg({"export", kCafeSession, back.string()});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadAll(back), AsWrittenBack(fixture));
}

// What Windows-1252 has no byte for stays out of the file and is named, like a line break.
TEST_F(vekregProgram, ExportLeavesOutWhatTheCodePageCannotHold)
{
    const std::string key = "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions\\Prod";
    {
        const auto session = RegistryStore::OpenUser().CreateKey(key);
        session.WriteText("Server", "$KV");
        session.WriteText("Comment_Remarks", "\xCE\xA9 ohm"); // Greek capital omega
        session.WriteText("\xE6\x97\xA5\xE6\x9C\xAC", "x");   // a name in Japanese
        session.WriteText("Note", "two\nlines");
        session.CreateSubKey("\xCE\xA9").WriteText("Server", "$KV");
    }
    const Outcome r = Vekreg({"export", key});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + key + "]\r\n\"Server\"=\"$KV\"\r\n");
    const std::string cannot =
        "vekreg: left out, as it holds a character Windows-1252 cannot hold: ";
    EXPECT_EQ(r.err, cannot + key + ": Comment_Remarks\n" + cannot + key +
                         ": \xE6\x97\xA5\xE6\x9C\xAC\n"
                         "vekreg: left out, as it holds a control character: " +
                         key + ": Note\n" + cannot + key + "\\\xCE\xA9\n");
}

} // namespace
