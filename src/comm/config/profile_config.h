// The library's configuration store: an INI file when the configuration name ends in ".INI"
// (any letter case), otherwise the user's registry store of sessions, opened read-only.
#pragma once

#include "comm/backend.h"

#include <string_view>

namespace vek::comm {

// Whether a configuration name names an INI file.
bool IsIniName(std::string_view config);

// While one is alive, the registry reads of ProfileConfig on this thread share one opening of the
// store (a connect reads some fifteen values); the store closes when the outermost scope ends.
class ConfigReadScope {
public:
    ConfigReadScope();
    ~ConfigReadScope();
    ConfigReadScope(const ConfigReadScope&) = delete;
    ConfigReadScope& operator=(const ConfigReadScope&) = delete;
};

class ProfileConfig final : public ConfigSource {
public:
    int ReadInt(std::string_view config, std::string_view section, std::string_view key,
                int fallback) override;
    std::string ReadString(std::string_view config, std::string_view section, std::string_view key,
                           std::string_view fallback) override;
};

} // namespace vek::comm
