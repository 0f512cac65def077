// Comparing names without letter case as a registry does, for every script: Unicode simple case
// folding, one character to one character, so a name never changes its length in characters.
#pragma once

#include <string>
#include <string_view>

namespace vek::platform {

// The simple case folding of one character (mostly its lower case; U+1E9E folds to U+00DF, the
// Kelvin sign to k); a character without one is itself.
char32_t SimpleCaseFold(char32_t code);

// `utf8` with every character folded; bytes that are no UTF-8 stay as they are.
std::string FoldCase(std::string_view utf8);

// Equal once both are folded: "Café Zürich" and "CAFÉ ZÜRICH" name one key.
bool SameFoldedText(std::string_view a, std::string_view b);

} // namespace vek::platform
