// What a session key holds: the values a new session starts with, the names of the
// confirmation switches and the texts of the multi-edit choices, and how option texts read.
#pragma once

#include "platform/registry/registry_values.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vek::session {

using platform::IsKeyName;
using platform::ParseTextInteger;

// The programs keep one settings layout; the session manager differs in a few defaults and in
// where it keeps its ACL templates.
enum class IniFlavour {
    Korvane,       // the password wizard and any program but the session manager
    SessionConfig, // vekConfig
};

enum class DefaultKind {
    Text,  // text value
    Dword, // 32-bit number value
};

struct NewSessionValue {
    const char* name;
    DefaultKind kind;
    const char* text;    // Text
    std::uint32_t dword; // Dword
};

// The values written, in this order, when a session of a name does not exist yet. `Timeout` is
// in milliseconds.
std::span<const NewSessionValue> NewSessionDefaults(IniFlavour flavour);

// Name of the subkey that holds ACL templates; never a session.
inline constexpr std::string_view kDefaultAclsKey = "DefaultACLs";
// True for a name that must not be taken as a session (`DefaultACLs` in any case).
bool IsReservedSessionName(std::string_view name);

// Session names are stored cut to this many characters.
inline constexpr std::size_t kMaxSessionName = 32;
// The longest name a session is given (new, pasted, renamed) or opened with: a longer name left
// by older versions is not opened under a shortened name, which would be another session.
inline constexpr std::size_t kSessionNameLimit = 30;
// A session name as a key name: trimmed, with one trailing backslash removed.
std::string SessionKeyName(std::string_view name);

// "CONFIRM_" + the operation name of index 0..11.
inline constexpr int kConfirmOperations = 12;
std::string ConfirmValueName(int operation);

// Multi-edit choices: `Multi_ACL` "ADD" 0, "REPL" 1 (unknown text 0); `Multi_Command` "ADD" 0,
// "ALTER" 1, "BOTH" 2 (unknown text 2). Texts are read trimmed and without case.
inline constexpr std::array<std::string_view, 2> kMultiAclTexts{"ADD", "REPL"};
inline constexpr std::array<std::string_view, 3> kMultiCommandTexts{"ADD", "ALTER", "BOTH"};
int ChoiceIndex(std::string_view text, std::span<const std::string_view> table, int unknown);

// A text boolean ("1"/"0"): true for any non-zero whole number, `fallback` for a text that is not
// a number.
bool ReadTextBool(std::string_view text, bool fallback);
// A text integer: the decimal number (an optional sign), or `fallback` when the text is not one
// or does not fit 32 bits.
std::int32_t ReadTextInteger(std::string_view text, std::int32_t fallback);

} // namespace vek::session
