// The sample password mask; see sample_mask.h.
#include "client/quality/sample_mask.h"

#include <array>
#include <string_view>

namespace vek::quality {

std::string BuildSampleMask(int minNumeric, int minAlphabetic, int minSpecial)
{
    if (minNumeric < 0 || minAlphabetic < 0 || minSpecial < 0 ||
        minNumeric + minAlphabetic + minSpecial > kSampleMaskLength)
        return {};
    std::string digits(static_cast<std::size_t>(minNumeric), 'N');
    std::string letters(static_cast<std::size_t>(minAlphabetic), 'C');
    const std::string specials(static_cast<std::size_t>(minSpecial), 'S');
    // The free places alternate, a letter first when both are equally long.
    for (int i = minNumeric + minAlphabetic + minSpecial; i < kSampleMaskLength; ++i) {
        if (letters.size() <= digits.size())
            letters += 'C';
        else
            digits += 'N';
    }
    constexpr std::string_view kLetterPattern = "cvCVcvCV";
    for (std::size_t k = 0; k < letters.size(); ++k)
        letters[k] = kLetterPattern[k % kLetterPattern.size()];

    // Each round takes the last character not yet taken of each kind, in this order.
    std::string mask;
    std::array<std::size_t, 3> left{letters.size(), digits.size(), specials.size()};
    const std::array<const std::string*, 3> kinds{&letters, &digits, &specials};
    for (int round = 0; round < kSampleMaskLength; ++round)
        for (std::size_t kind = 0; kind < kinds.size(); ++kind)
            if (left[kind] > 0)
                mask += (*kinds[kind])[--left[kind]];
    return mask;
}

} // namespace vek::quality
