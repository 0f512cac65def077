// The shipped program carries no way to be driven by a script: only the tests' own program does.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

std::string ProgramBytes(const char* name)
{
    const char* bin = std::getenv("VEK_TEST_BIN");
    EXPECT_NE(bin, nullptr);
    std::ifstream in(std::filesystem::path(bin ? bin : ".") / name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedKorvane, HoldsNoScriptHook)
{
    constexpr const char* kVariable = "VEK_KORVANE_TEST_SCRIPT";
    EXPECT_EQ(ProgramBytes("korvane").find(kVariable), std::string::npos);
    // The scripted program is the same body with the driver: the search finds it there.
    EXPECT_NE(ProgramBytes("korvane_scripted").find(kVariable), std::string::npos);
}

} // namespace
