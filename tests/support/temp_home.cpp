// Private home folder for tests; see temp_home.h.
#include "support/temp_home.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace vek::test {

// mkdtemp turns the trailing XXXXXX of the template into a unique name and creates that folder,
// editing the string in place, so tmpl then holds the real path. It needs writable storage, which
// std::string::data() gives since C++17.
TempHome::TempHome()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "vek-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
    for (const auto& dir : {configHome(), dataHome(), runtimeDir()})
        std::filesystem::create_directories(dir);
    // owner_all leaves the runtime folder readable, writable and searchable by its owner alone, as
    // the XDG base directory rules ask of XDG_RUNTIME_DIR.
    std::filesystem::permissions(runtimeDir(), std::filesystem::perms::owner_all);
    set("HOME", root_.string());
    set("XDG_CONFIG_HOME", configHome().string());
    set("XDG_DATA_HOME", dataHome().string());
    set("XDG_RUNTIME_DIR", runtimeDir().string());
    set("VEK_REGISTRY", registryFile().string());
    set("VEK_REGISTRY_MACHINE", machineRegistryFile().string());
    set("VEK_COMMON_DATA", commonData().string());
}

TempHome::~TempHome()
{
    // Each variable goes back to the value it had before the first set, or is removed if it had
    // none.
    for (const auto& [name, value] : saved_) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TempHome::set(const char* name, const std::string& value)
{
    // Only the first set of a name keeps the old value, so setting a name twice still restores the
    // value from before this object.
    if (!saved_.count(name)) {
        const char* old = std::getenv(name);
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    ::setenv(name, value.c_str(), 1);
}

} // namespace vek::test
