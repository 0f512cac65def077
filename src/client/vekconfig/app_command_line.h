// vekConfig's command line: a program key, a version and a session name, each optional, made
// into the application record the start-up opens, and the store key that record names.
#pragma once

#include "common/identity/app_record.h"

#include <optional>
#include <string>
#include <vector>

namespace vek::vekconfig {

// The record of the arguments (without the program's own name): InternalName "vek" and the
// first argument upper-cased, ProductVersion the second followed by ".0", SessionName the
// third; each trimmed and cut to its field, further arguments ignored. Nothing for no argument,
// and nothing for arguments that cannot name a key of their own: empty, holding a backslash or
// a control character, a version too long to keep its key once ".0" is added, or the name of
// the ACL template key as a session. The start-up then falls back to discovery, as for a key
// that does not exist.
std::optional<common::AppRecord> RecordFromCommandLine(const std::vector<std::string>& args);

// The key a record names: the maker key, then the application key when the InternalName is set,
// the version key when the ProductVersion is set and `Sessions` when a session name is set (the
// session's own key is not part of it). Nothing when a part is not one key name.
std::optional<std::string> RecordKeyPath(const common::AppRecord& record);

} // namespace vek::vekconfig
