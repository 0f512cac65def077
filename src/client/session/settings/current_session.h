// Which session of a program is current: the value `CurrentSession` of its version key.
#pragma once

#include "common/identity/app_record.h"
#include "common/identity/key_paths.h"
#include "platform/registry/registry_store.h"

#include <string>
#include <string_view>

namespace vek::session {

using common::kDefaultSessionName;

// `CurrentSession` of the program's version key; "Default" when it, the key or the version key
// is missing or empty. Creates the application key, as every start of a program does.
std::string GetCurrentSessionName(const platform::RegistryStore& store,
                                  const common::AppRecord& record);
// Writes the trimmed name as `CurrentSession` into the version key (created when missing).
// Refused (false) for an empty name, `DefaultACLs` or a record that names no key.
bool SetCurrentSessionName(const platform::RegistryStore& store, const common::AppRecord& record,
                           std::string_view name);

} // namespace vek::session
