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

// The characters of a UTF-8 text, counted by those steps: a byte of no valid sequence is one, as a
// terminal shows it.
std::size_t Utf8CharacterCount(std::string_view text);

// The longest start of `text` of at most `maxBytes` bytes that ends between two steps, so a cut
// there never splits a character.
std::size_t Utf8CutPoint(std::string_view text, std::size_t maxBytes);

// The bytes `code` (a Unicode scalar value) takes in UTF-8.
std::size_t Utf8Length(char32_t code);

// Writes `code` in UTF-8 to `out`, which has room for Utf8Length(code) bytes; returns the end of
// what was written. Secrets are written this way straight into their own wiped buffers.
char* WriteUtf8(char* out, char32_t code);

// Appends `code` (a Unicode scalar value) in UTF-8.
void AppendUtf8(std::string& out, char32_t code);

} // namespace vek::platform
