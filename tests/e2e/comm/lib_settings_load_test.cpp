// Loading libDavUvavX.so into a program with a version record: after the program ends, its
// `Window` key holds the library's five display options; loading alone created nothing else.
#include "platform/registry/registry_store.h"
#include "support/child_program.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vek::platform::RegistryAccess;
using vek::platform::RegistryStore;

TEST(LibSettingsLoad, UnloadLeavesTheDisplayOptionsOfTheLoadingProgram)
{
    vek::test::TempHome home;
    const std::string probe = vek::test::BuiltProgram("lib_settings_probe").string();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        execl(probe.c_str(), probe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto store = RegistryStore::Open(home.registryFile(), RegistryAccess::ReadOnly);
    const auto window = store.OpenKey("Software\\Orvalent Inc.\\Korvane\\2.3.0\\Window");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->ValueNames(),
              (std::vector<std::string>{"StripLine", "GridLine", "StripColorOdd", "StripColorEven",
                                        "ConfirmOnExit"}));
    EXPECT_EQ(window->ReadText("StripColorOdd"), "16777215");
    EXPECT_EQ(window->ReadText("StripColorEven"), "15066597");
    EXPECT_FALSE(store.KeyExists("Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions"));
}

} // namespace
