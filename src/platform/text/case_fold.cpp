// Unicode simple case folding; see case_fold.h.
#include "platform/text/case_fold.h"

#include "platform/text/utf8.h"

#include <algorithm>
#include <iterator>

namespace vek::platform {
namespace {

// Every `stride`-th code point from `first` to `last` folds to itself plus `difference`.
struct FoldRun {
    char32_t first;
    char32_t last;
    int stride;
    int difference;
};

// Sorted by `first`; no two runs overlap.
constexpr FoldRun kFoldRuns[] = {
#include "platform/text/case_fold_table.inc"
};

} // namespace

char32_t SimpleCaseFold(char32_t code)
{
    if (code < 0x80)
        return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
    const auto* run = std::upper_bound(std::begin(kFoldRuns), std::end(kFoldRuns), code,
                                       [](char32_t c, const FoldRun& r) { return c < r.first; });
    if (run == std::begin(kFoldRuns))
        return code;
    --run;
    if (code > run->last || (code - run->first) % static_cast<char32_t>(run->stride) != 0)
        return code;
    return static_cast<char32_t>(static_cast<int>(code) + run->difference);
}

std::string FoldCase(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Step step = NextUtf8(utf8, at);
        if (step.valid)
            AppendUtf8(out, SimpleCaseFold(step.code));
        else
            out += utf8[at];
        at += step.length;
    }
    return out;
}

bool SameFoldedText(std::string_view a, std::string_view b)
{
    return FoldCase(a) == FoldCase(b);
}

} // namespace vek::platform
