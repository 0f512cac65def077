// A private home folder for one test: the XDG folders and the store paths point into a fresh
// temporary folder for the life of the object, and everything is removed afterwards.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vek::test {

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path configHome() const { return root_ / "config"; }
    std::filesystem::path dataHome() const { return root_ / "data"; }
    std::filesystem::path runtimeDir() const { return root_ / "run"; }
    std::filesystem::path registryFile() const
    {
        return configHome() / "orvalent" / "registry.sqlite";
    }
    std::filesystem::path machineRegistryFile() const { return root_ / "etc" / "registry.sqlite"; }
    std::filesystem::path commonData() const { return root_ / "common"; }

    // Sets an environment variable for the life of the object (restored afterwards).
    void set(const char* name, const std::string& value);

private:
    std::filesystem::path root_;
    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace vek::test
