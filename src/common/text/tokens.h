// Token helpers of the control-state store and of message texts: values split at a separator,
// and lists built with one.
#pragma once

#include <string>
#include <string_view>

namespace vek::common {

// 0 for an empty text, otherwise the number of separators plus one.
int CountTokens(std::string_view text, char separator);

// The n-th piece (from 0) of the text split at the separator; empty when there are fewer.
std::string GetToken(std::string_view text, char separator, int n);

// Appends a non-blank item, trimmed, to the list text with the separator between items.
void AppendWithSeparator(std::string& list, std::string_view item, std::string_view separator);

} // namespace vek::common
