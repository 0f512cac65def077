// Passwords generated from a mask: one mask letter per character, each standing for a class of
// printable characters, any other mask character standing for itself.
//
//   A a  any candidate          N n  digit
//   C    upper-case consonant   c    lower-case consonant
//   V    upper-case vowel       v    lower-case vowel
//   S s  punctuation
//
// Candidates are the printable byte values 33 to 126 except the comma, which the host's password
// commands use as a separator.
#pragma once

#include "platform/secrets/secure_random.h"

#include <string>
#include <string_view>

namespace vek::common {

inline constexpr std::string_view kDefaultPasswordMask = "CVCVCN"; // of a new session
inline constexpr std::string_view kEmptyMaskStandIn = "AAAAAAAA";  // used for an empty mask

// True when `mask` is one of the class letters above.
bool IsMaskLetter(char mask);

// The class test: for a mask letter, whether `candidate` belongs to its class (and is a
// candidate at all); a non-mask character accepts anything and stands for itself. On success
// the accepted character (the candidate, or the literal) is appended to `text`.
bool MaskCharAccepts(char mask, char candidate, std::string& text);

// A password for `mask` (trimmed; empty means kEmptyMaskStandIn). Each class position is an
// equally likely choice among the characters of its class, drawn from `random`.
std::string GeneratePassword(std::string_view mask, platform::UniformRandom& random);

// The same from the kernel's generator.
std::string GeneratePassword(std::string_view mask);

} // namespace vek::common
