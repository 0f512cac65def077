// The scrambled form in which older versions kept a remembered logon password in the settings
// store: 24 upper-case hexadecimal digits. Passwords now live in the desktop secret store; this
// code remains only to read such a value once, move it there and erase it, and (for tests of that
// migration) to produce one.
#pragma once

#include <string>
#include <string_view>

namespace vek::common {

inline constexpr std::size_t kScrambledLength = 24;
inline constexpr std::size_t kScrambleMaxPassword = 8;

// True when `text` has the scrambled form (exactly 24 hexadecimal digits).
bool IsScrambledPassword(std::string_view text);

// Replaces `text` by its scrambled form and returns true, or returns false and leaves it alone
// when the form cannot give it back unchanged: more than 8 characters or a byte of 128 or above.
bool ScramblePassword(std::string& text);

// Replaces a scrambled form by the password. Damaged digits unscramble to some other text or to
// nothing; no error is reported, as the form carries no check.
void UnscramblePassword(std::string& text);

} // namespace vek::common
