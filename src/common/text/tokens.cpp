// Token and trim helpers; see tokens.h.
#include "common/text/tokens.h"

#include "platform/text/text.h"

namespace vek::common {

int CountTokens(std::string_view text, char separator)
{
    // An empty text has no tokens, but a text of separators alone has one more than it holds:
    // "a,,b" gives 3 and "," gives 2.
    if (text.empty())
        return 0;
    int count = 1;
    for (const char c : text) {
        if (c == separator)
            ++count;
    }
    return count;
}

std::string GetToken(std::string_view text, char separator, int n)
{
    if (n < 0)
        return {};
    std::size_t start = 0;
    // Skips n separators, each piece starting just past the one before; running out of separators
    // first means there is no n-th piece.
    for (int i = 0; i < n; ++i) {
        const auto at = text.find(separator, start);
        if (at == std::string_view::npos)
            return {};
        start = at + 1;
    }
    if (start > text.size() || text.empty())
        return {};
    const auto end = text.find(separator, start);
    // The last piece runs to the end of the text; an empty piece between adjacent separators comes
    // back empty, the same as a missing one.
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

void AppendWithSeparator(std::string& list, std::string_view item, std::string_view separator)
{
    const std::string trimmed = platform::Trim(item);
    // A blank item adds nothing, so no doubled separator appears.
    if (trimmed.empty())
        return;
    if (!list.empty())
        list += separator;
    list += trimmed;
}

} // namespace vek::common
