// Small text helpers shared by the control-state store and the message texts.
#pragma once

#include <string>
#include <string_view>

namespace vek::xfr {

// 0 for an empty text, otherwise the number of separators plus one.
int CountTokens(std::string_view text, char separator);

// The n-th piece (from 0) of the text split at the separator; empty when there are fewer.
std::string GetToken(std::string_view text, char separator, int n);

// Appends a non-blank item, trimmed, to the list text with the separator between items.
void AppendWithSeparator(std::string& list, std::string_view item, std::string_view separator);

// The text without leading and trailing blanks and control characters.
std::string Trimmed(std::string_view text);

// ASCII upper case (Guardian names are ASCII).
std::string UpperAscii(std::string_view text);

} // namespace vek::xfr
