// The library's configuration store: an INI file when the configuration name ends in ".INI"
// (any letter case), otherwise the user's registry store of sessions, opened read-only.
#pragma once

#include "comm/backend.h"

#include <string_view>

namespace vek::comm {

// Whether a configuration name names an INI file.
bool IsIniName(std::string_view config);

class ProfileConfig final : public ConfigSource {
public:
    int ReadInt(std::string_view config, std::string_view section, std::string_view key,
                int fallback) override;
    std::string ReadString(std::string_view config, std::string_view section, std::string_view key,
                           std::string_view fallback) override;
};

} // namespace vek::comm
