// The shipped program carries no way to be driven by a script: only the tests' own program does.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

std::string ProgramBytes(const char* name)
{
    const char* bin = std::getenv("VEK_TEST_BIN");
    EXPECT_NE(bin, nullptr);
    const std::filesystem::path file = std::filesystem::path(bin ? bin : ".") / name;
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << name;
    // In one read: the programs are large, and a character at a time takes a minute in the
    // sanitizer build.
    std::error_code error;
    std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(file, error)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

TEST(ShippedKorvane, HoldsNoScriptHook)
{
    constexpr const char* kVariable = "VEK_KORVANE_TEST_SCRIPT";
    EXPECT_EQ(ProgramBytes("korvane").find(kVariable), std::string::npos);
    // The scripted program is the same body with the driver: the search finds it there.
    EXPECT_NE(ProgramBytes("korvane_scripted").find(kVariable), std::string::npos);
}

// The program finds the gateway library beside itself: its run path is relative to the program,
// and no folder of the build is written into it.
TEST(ShippedKorvane, FindsTheGatewayLibraryBesideItself)
{
    const char* bin = std::getenv("VEK_TEST_BIN");
    ASSERT_NE(bin, nullptr);
    const std::string command = "readelf -d '" + std::string(bin) + "/korvane'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    ASSERT_TRUE(pipe);
    std::string dynamic;
    char chunk[4096];
    while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe.get()))
        dynamic.append(chunk, n);
    EXPECT_NE(dynamic.find("libDavUvavX.so"), std::string::npos) << dynamic;
    const auto runPath = dynamic.find("(RUNPATH)");
    ASSERT_NE(runPath, std::string::npos) << dynamic;
    const std::string entry = dynamic.substr(runPath, dynamic.find('\n', runPath) - runPath);
    EXPECT_NE(entry.find("$ORIGIN"), std::string::npos) << entry;
    EXPECT_EQ(entry.find(std::filesystem::path(bin).parent_path().string()), std::string::npos)
        << entry;
}

} // namespace
