// The sample password mask derived from a system's numeric minimums: eight mask letters (N digit,
// S special, c v C V consonants and vowels in lower and upper case) that hold at least the
// minimum numbers of digits, letters and specials, the free places shared between letters and
// digits, the three kinds interleaved.
#pragma once

#include <cstdint>
#include <string>

namespace vek::quality {

inline constexpr int kSampleMaskLength = 8;

// The mask for the minimum numbers of numeric, alphabetic and special characters; empty when
// they add up to more than eight.
std::string BuildSampleMask(int minNumeric, int minAlphabetic, int minSpecial);

} // namespace vek::quality
