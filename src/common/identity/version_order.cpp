// Version key ordering; see version_order.h.
#include "common/identity/version_order.h"

namespace vek::common {

std::optional<std::array<std::uint32_t, 3>> ParseVersionKey(std::string_view key)
{
    std::array<std::uint32_t, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto dot = key.find('.');
        const std::string_view part = i + 1 < parts.size() ? key.substr(0, dot) : key;
        // At most nine digits keeps the value below 10^9, so the accumulation cannot overflow 32
        // bits.
        if (part.empty() || part.size() > 9 || (i + 1 < parts.size() && dot == key.npos))
            return std::nullopt;
        std::uint32_t value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        }
        parts[i] = value;
        if (i + 1 < parts.size())
            key.remove_prefix(dot + 1);
    }
    return parts;
}

std::optional<std::string> PreviousVersionKey(const std::vector<std::string>& keys,
                                              std::string_view current)
{
    // An unparsable current gives nothing, since no key can be ordered against it.
    const auto now = ParseVersionKey(current);
    if (!now)
        return std::nullopt;
    std::optional<std::string> best;
    std::array<std::uint32_t, 3> bestParts{};
    for (const auto& key : keys) {
        const auto v = ParseVersionKey(key);
        // std::array compares part by part, so {2,9,0} < {2,10,0}. Because > is strict, the first
        // of several keys with equal parts ("2.09.0" and "2.9.0") stays chosen.
        if (v && *v < *now && (!best || *v > bestParts)) {
            best = key;
            bestParts = *v;
        }
    }
    return best;
}

} // namespace vek::common
