// Walking UTF-8 text one character at a time, and writing characters as UTF-8. Stored names and
// texts are UTF-8; these steps never read past the text they are given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vek::platform {

// One step through a UTF-8 text: the character at a position and the bytes it takes. A byte that
// starts no valid sequence (a stray continuation byte, an overlong form, a surrogate, a code
// beyond U+10FFFF, a sequence cut short) is a step of one byte with `valid` false.
struct Utf8Step {
    char32_t code = 0;
    std::size_t length = 1;
    bool valid = false;
};
Utf8Step NextUtf8(std::string_view text, std::size_t at);

bool IsUtf8(std::string_view text);

// Appends `code` (a Unicode scalar value) in UTF-8.
void AppendUtf8(std::string& out, char32_t code);

} // namespace vek::platform
