// Guardian security vectors: the access letters, their codes in host records and the texts the
// security combo boxes show. The widgets themselves only copy these choices in and out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::common {

inline constexpr std::uint8_t kNoSecurityCode = 255; // no valid choice (also the specials)

// One access kind of a security vector.
struct SecurityChoice {
    std::uint8_t code; // number stored in host records
    char letter;       // letter shown in a vector
    const char* text;  // combo text
};

// The seven choices in combo order (A, G, O, N, C, U, -).
const std::array<SecurityChoice, 7>& SecurityChoices();

// Files whose access the vector does not govern.
inline constexpr char kSafeguardLetter = '*';
inline constexpr char kOssLetter = '#';
inline constexpr std::string_view kSafeguardText = "* [SAFEGUARD protected]";
inline constexpr std::string_view kOssText = "# [OSS protected]";

// Clears `list` and adds the seven combo texts in combo order.
void FillSecurityChoices(std::vector<std::string>& list);

// The letter of a code; a blank for a code without one (3, or anything above 7).
char SecurityCodeToChar(std::uint8_t code);

// The code of a combo text (0..7); kNoSecurityCode for any other text, the specials included.
std::uint8_t SecurityTextToCode(std::string_view text);

// What a security edit box shows for `letter` given the combo's `list`: the list's text for the
// letter (an unknown letter counts as O); for '*' or '#' the special text when the list has it,
// else "****" or "####".
std::string SecurityDisplayText(const std::vector<std::string>& list, char letter);

// How a security combo selects `letter`.
struct SecuritySelection {
    std::string text;     // the item to select
    bool special = false; // '*' or '#': add the item when missing and disable the combo
};
SecuritySelection SecuritySelectionFor(char letter);

// The four letters read, write, execute, purge followed by a NUL.
std::array<char, 5> BuildSecurityString(char read, char write, char execute, char purge);

} // namespace vek::common
