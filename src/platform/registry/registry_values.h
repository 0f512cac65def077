// Values of the settings store read leniently (a pasted session may carry a value in another type
// than its reader expects) and the 32-bit number values below an open key.
#pragma once

#include "platform/registry/registry_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vek::platform {

// One key name of the store: not empty and without a backslash (which would make it a path).
bool IsKeyName(std::string_view name);

// A decimal whole number (an optional sign, blanks around it allowed) that fits 32 bits.
std::optional<std::int32_t> ParseTextInteger(std::string_view text);

// A text value as it stands, a number value as its decimal text; nothing for other types.
std::optional<std::string> TextOf(const RegValue& value);
// A number value, or a text value holding a decimal whole number; nothing otherwise.
std::optional<std::int64_t> NumberOf(const RegValue& value);

// Sets `name` below `parent` (in `subKey`, created when missing; empty for `parent` itself) as a
// 32-bit number value. A key that cannot be created or written drops the write silently.
void RegWriteDWord(const RegKey& parent, std::string_view subKey, std::string_view name,
                   std::uint32_t value);

// The number value `name` below `parent`, or `fallback` when the key or value is missing. The key
// is never created by reading it (a session another process has just deleted stays deleted). A
// decimal text value is read as its number, since pasted sessions may carry either type; any
// other value gives `fallback`.
std::uint32_t RegReadDWord(const RegKey& parent, std::string_view subKey, std::string_view name,
                           std::uint32_t fallback);

// The text value `name` below `parent` (in `subKey`; empty for `parent` itself); nothing when the
// key or the value is missing, the value is not a text, or the store cannot be read. The key is
// never created by reading it.
std::optional<std::string> RegReadText(const RegKey& parent, std::string_view subKey,
                                       std::string_view name);

// Sets `name` below `parent` (in `subKey`, created when missing) as a text value. A key that
// cannot be created or written drops the write silently.
void RegWriteText(const RegKey& parent, std::string_view subKey, std::string_view name,
                  std::string_view value);

// Whether `subKey` exists below `parent`; a store that cannot be read has none.
bool RegKeyExists(const RegKey& parent, std::string_view subKey);

} // namespace vek::platform
