// Where a program's keys stand in the settings store: the maker key, then the program's
// application key, its version key and the `Sessions` key below that.
#pragma once

#include "common/identity/app_record.h"

#include <optional>
#include <string>
#include <string_view>

namespace vek::common {

inline constexpr std::string_view kMakerKey = "Software\\Orvalent Inc.";

// Key paths of a program named by its record; nothing when its application key or version key
// is empty or is not one key name.
std::optional<std::string> ApplicationKeyPath(const AppRecord& record);
std::optional<std::string> VersionKeyPath(const AppRecord& record);
std::optional<std::string> SessionsKeyPath(const AppRecord& record);

} // namespace vek::common
