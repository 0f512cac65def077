// Where a program's keys stand in the settings store: the maker key, then the program's
// application key, its version key and the `Sessions` key below that.
#pragma once

#include "common/identity/app_record.h"

#include <optional>
#include <string>
#include <string_view>

namespace vek::common {

inline constexpr std::string_view kMakerKey = "Software\\Orvalent Inc.";
// Below a version key: the key of the sessions, and the value naming the current one.
inline constexpr std::string_view kSessionsKey = "Sessions";
inline constexpr std::string_view kCurrentSessionValue = "CurrentSession";
// The session a program uses while no other is current.
inline constexpr std::string_view kDefaultSessionName = "Default";

// `relative` ("Korvane\2.3.0") below the maker key.
std::string MakerKeyPath(std::string_view relative);
// The version key of application key `app` and version key `version`; nothing when either is
// not one key name.
std::optional<std::string> VersionKeyPathOf(std::string_view app, std::string_view version);
// The `Sessions` key below a version key, and one session's key there.
std::string SessionsKeyPathBelow(std::string_view versionKeyPath);
std::string SessionKeyPathBelow(std::string_view versionKeyPath, std::string_view session);

// Key paths of a program named by its record; nothing when its application key or version key
// is empty or is not one key name.
std::optional<std::string> ApplicationKeyPath(const AppRecord& record);
std::optional<std::string> VersionKeyPath(const AppRecord& record);
std::optional<std::string> SessionsKeyPath(const AppRecord& record);

} // namespace vek::common
