// ASCII text basics shared by every layer: blanks, letters and digits, trimming and case. Stored
// names and host texts are compared byte-wise, so none of this depends on a locale.
#pragma once

#include <string>
#include <string_view>

namespace vek::platform {

// A blank is a space or a control character (a stray NUL or escape from a pasted value too).
bool IsBlank(char c);
// A control character: below 0x20, or DEL.
bool IsControl(char c);
char UpperAscii(char c);
// ASCII letters and digits only: a letter beyond ASCII is never a name letter.
bool IsAlpha(char c);
bool IsDigit(char c);
bool IsAlnum(char c);

// The text without leading and trailing blanks, as a view into `text`.
std::string_view TrimView(std::string_view text);
// The same with a caller's own set of blank characters, for a format whose rules name them.
std::string_view TrimView(std::string_view text, std::string_view blanks);
std::string Trim(std::string_view text);

std::string UpperCase(std::string_view text);
// Equal but for the case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);

} // namespace vek::platform
