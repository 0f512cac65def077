// The '*' / '?' pattern match of the Guardian file dialog's filter, with a bounded backtrack stack.
#include "common/nsk/nsk_names.h"
#include "platform/text/text.h"

#include <array>
#include <utility>

namespace vek::common {

namespace {

constexpr std::size_t kMaxBacktrack = 16;

class Matcher {
public:
    Matcher(std::string_view pattern, std::string_view text, bool ignoreCase)
        : pat_(pattern), txt_(text), ignoreCase_(ignoreCase)
    {}

    bool Run()
    {
        if (pat_.empty() || txt_.empty()) {
            return false;
        }
        std::size_t p = 0;
        std::size_t t = 0;
        for (;;) {
            if (pat_[p] == '*') {
                std::size_t anyOne = 0;
                while (p < pat_.size() && (pat_[p] == '*' || pat_[p] == '?')) {
                    anyOne += pat_[p] == '?' ? 1 : 0;
                    ++p;
                }
                const std::size_t left = txt_.size() - t;
                if (p == pat_.size()) {
                    return left >= anyOne;
                }
                // The '?'s of the run each take one character before the rest may match.
                if (left < anyOne) {
                    return false;
                }
                t = Find(p, t + anyOne);
                if (t == npos || !Push(p, t)) {
                    return false;
                }
            }
            if (Same(pat_[p], txt_[t])) {
                ++p;
                ++t;
                if (OnlyStarsFrom(p) && (p < pat_.size() || t == txt_.size())) {
                    return true;
                }
                if (p < pat_.size() && t < txt_.size()) {
                    continue;
                }
            }
            // Backtrack: let the latest '*' run take one more character.
            if (depth_ == 0) {
                return false;
            }
            const auto [bp, bt] = stack_[--depth_];
            p = bp;
            t = Find(p, bt + 1);
            if (t == npos || !Push(p, t)) {
                return false;
            }
        }
    }

private:
    static constexpr std::size_t npos = std::string_view::npos;

    bool Same(char pc, char tc) const
    {
        if (pc == '?' || pc == tc) {
            return true;
        }
        return ignoreCase_ && IsAlpha(pc) && platform::UpperAscii(pc) == platform::UpperAscii(tc);
    }

    // The first text position from `t` on whose character equals the pattern character at `p`.
    std::size_t Find(std::size_t p, std::size_t t) const
    {
        for (; t < txt_.size(); ++t) {
            if (Same(pat_[p], txt_[t])) {
                return t;
            }
        }
        return npos;
    }

    bool Push(std::size_t p, std::size_t t)
    {
        if (depth_ == kMaxBacktrack) {
            return false;
        }
        stack_[depth_++] = {p, t};
        return true;
    }

    // True when what is left of the pattern is one or more '*' and nothing else, or nothing.
    bool OnlyStarsFrom(std::size_t p) const { return pat_.find_first_not_of('*', p) == npos; }

    std::string_view pat_;
    std::string_view txt_;
    bool ignoreCase_;
    std::array<std::pair<std::size_t, std::size_t>, kMaxBacktrack> stack_{};
    std::size_t depth_ = 0;
};

} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view text, bool ignoreCase)
{
    return Matcher(pattern, text, ignoreCase).Run();
}

} // namespace vek::common
