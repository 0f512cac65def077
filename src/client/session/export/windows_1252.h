// Text between the store's UTF-8 and Windows-1252, the code page in which registry editors read
// and write REGEDIT4 files, and the UTF-8 walking that both directions share.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vek::session {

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

// The characters of a UTF-8 text; a byte of no valid sequence counts as one, as a terminal shows
// it.
std::size_t Utf8CharacterCount(std::string_view text);

// The Windows-1252 bytes of a UTF-8 text; nothing when it holds a character the code page has no
// byte for, or bytes that are no UTF-8.
std::optional<std::string> Utf8ToWindows1252(std::string_view utf8);

// Every byte is one character. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become U+0081, U+008D, U+008F, U+0090 and U+009D, as Windows reads them, so any
// file read this way is written back byte for byte.
std::string Windows1252ToUtf8(std::string_view bytes);

} // namespace vek::session
