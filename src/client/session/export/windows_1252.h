// Text between the store's UTF-8 and Windows-1252, the code page in which registry editors read
// and write REGEDIT4 files. Both directions walk UTF-8 with the steps of platform/text/utf8.h.
#pragma once

#include "platform/text/utf8.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vek::session {

using platform::IsUtf8;
using platform::NextUtf8;
using platform::Utf8Step;

// The Windows-1252 bytes of a UTF-8 text; nothing when it holds a character the code page has no
// byte for, or bytes that are no UTF-8.
std::optional<std::string> Utf8ToWindows1252(std::string_view utf8);

// Every byte is one character. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become U+0081, U+008D, U+008F, U+0090 and U+009D, as Windows reads them, so any
// file read this way is written back byte for byte.
std::string Windows1252ToUtf8(std::string_view bytes);

} // namespace vek::session
