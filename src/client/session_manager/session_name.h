// What a session name may hold. A name becomes a store key, a line of REGEDIT4 text and a file
// name, so the session manager gives and accepts only names of printable ASCII without the
// characters that would make it a path or end a key line, and no longer than the one limit.
#pragma once

#include "client/session/settings/session_values.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vek::session_manager {

using session::kSessionNameLimit;

// True for a character a session name may hold: printable ASCII (0x20 to 0x7E) but '\', '/'
// and ']'.
bool IsSessionNameCharacter(char32_t c);
// True when every character of the UTF-8 text is one a session name may hold.
bool HoldsOnlySessionNameCharacters(std::string_view name);

inline constexpr std::string_view kSessionNamingErrorCaption = "Session Naming Error";
inline constexpr std::string_view kNameTooLongText =
    "Session name must be 30 characters or less.  Please ensure that the session name is not "
    "longer than 30 characters.";
inline constexpr std::string_view kNameNotUniqueText =
    "Session name is not unique.  Please ensure that all session names are unique.";
inline constexpr std::string_view kNameBadCharacterText =
    "Session name must not hold \\, /, ] or characters other than printable ASCII.  Please "
    "ensure that the session name holds letters, digits, blanks and punctuation only.";

// The box shown when a session whose stored name is longer than the limit is to be opened.
std::string NameTooLongToOpenText(std::string_view name);

// The name a session gets in a file name (a .reg file, an attachment): the characters a file
// name cannot hold become '_', and an empty result becomes "session".
std::string SessionFileName(std::string_view name);

} // namespace vek::session_manager
