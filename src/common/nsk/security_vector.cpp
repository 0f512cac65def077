// Guardian security vectors; see security_vector.h.
#include "common/nsk/security_vector.h"

#include <algorithm>

namespace vek::common {

namespace {

// The entries are in combo order, which FillSecurityChoices copies. Code 3 has no entry, so
// SecurityCodeToChar gives a blank for it and SecurityTextToCode can never return it.
constexpr std::array<SecurityChoice, 7> kChoices{{
    {0, 'A', "A [Local Member]"},
    {1, 'G', "G [Local Owner's Group]"},
    {2, 'O', "O [Local Owner's ID]"},
    {4, 'N', "N [Any User]"},
    {5, 'C', "C [Owner's Community]"},
    {6, 'U', "U [Owner's ID]"},
    {7, '-', "- [Local Super ID Only]"},
}};

// The choice of a letter; an unknown letter counts as O.
const SecurityChoice& ChoiceForLetter(char letter)
{
    const auto it = std::find_if(kChoices.begin(), kChoices.end(),
                                 [letter](const SecurityChoice& c) { return c.letter == letter; });
    // kChoices[2] is the O entry, the fallback for any letter not in the table, '*' and '#'
    // included.
    return it != kChoices.end() ? *it : kChoices[2];
}

} // namespace

const std::array<SecurityChoice, 7>& SecurityChoices()
{
    return kChoices;
}

void FillSecurityChoices(std::vector<std::string>& list)
{
    // Clearing first means a repeated fill leaves exactly seven texts rather than appending
    // duplicates.
    list.clear();
    for (const auto& c : kChoices)
        list.emplace_back(c.text);
}

char SecurityCodeToChar(std::uint8_t code)
{
    for (const auto& c : kChoices)
        if (c.code == code)
            return c.letter;
    return ' ';
}

std::uint8_t SecurityTextToCode(std::string_view text)
{
    // Only the whole combo text matches, compared case-sensitively: "A [Local Member]" gives 0,
    // while a bare "A" gives kNoSecurityCode.
    for (const auto& c : kChoices)
        if (text == c.text)
            return c.code;
    return kNoSecurityCode;
}

std::string SecurityDisplayText(const std::vector<std::string>& list, char letter)
{
    // '*' and '#' have no kChoices entry, so their texts come from the special constants instead
    // of ChoiceForLetter.
    const bool special = letter == kSafeguardLetter || letter == kOssLetter;
    const std::string_view wanted = special
                                        ? (letter == kSafeguardLetter ? kSafeguardText : kOssText)
                                        : std::string_view(ChoiceForLetter(letter).text);
    if (std::find(list.begin(), list.end(), wanted) != list.end())
        return std::string(wanted);
    // When the list lacks the wanted text, a special letter shows four copies of itself ('*' gives
    // "****"), and any other letter shows an empty string.
    return special ? std::string(4, letter) : std::string();
}

SecuritySelection SecuritySelectionFor(char letter)
{
    if (letter == kSafeguardLetter)
        return {std::string(kSafeguardText), true};
    if (letter == kOssLetter)
        return {std::string(kOssText), true};
    // An unknown letter selects O's text and is never marked special.
    return {ChoiceForLetter(letter).text, false};
}

std::array<char, 5> BuildSecurityString(char read, char write, char execute, char purge)
{
    // The trailing NUL lets the array's data be read as a C string of the four letters.
    return {read, write, execute, purge, '\0'};
}

} // namespace vek::common
