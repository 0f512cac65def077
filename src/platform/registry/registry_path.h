// Key paths and names of the settings store: splitting, checking and comparing them the way
// the store compares names (ASCII letters without case).
#pragma once

#include "platform/registry/registry_store.h"

namespace vek::platform::detail {

using KeyPath = std::vector<std::string>;
using KeyId = std::int64_t;

// Splits and checks a key path (see RegistryStore). Throws InvalidName.
KeyPath ParseKeyPath(std::string_view path);
std::string JoinKeyPath(const KeyPath& path);
// `relative` below `base`; with a leading backslash, from the root instead.
KeyPath AppendKeyPath(const KeyPath& base, std::string_view relative);
void CheckValueName(std::string_view name);
// True when `inner` is `outer` or lies below it, letter case ignored.
bool IsWithin(const KeyPath& inner, const KeyPath& outer);

} // namespace vek::platform::detail
