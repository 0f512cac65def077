// Owner words as text and back.
#include "common/nsk/owner_id.h"

#include "platform/text/text.h"

#include <charconv>
#include <cstdio>

namespace vek::common {

namespace {

constexpr std::size_t kLongestOwnerText = 7;
constexpr int kLargestNumber = 255;

// A decimal number with an optional sign, as a whole; nothing else is a number.
bool ReadNumber(std::string_view text, int& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc{} && stop == end;
}

} // namespace

std::string FormatOwnerId(std::uint16_t owner)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.3d,%.3d", owner >> 8, owner & 0xFF);
    return text;
}

OwnerIdResult ParseOwnerId(std::string_view text)
{
    const std::string_view trimmed = platform::TrimView(text);
    if (trimmed.size() > kLongestOwnerText)
        return {};
    const std::size_t comma = trimmed.find(',');
    if (comma == std::string_view::npos || comma < 1 || comma > 3 || comma + 1 == trimmed.size())
        return {};
    int group = 0;
    int user = 0;
    if (!ReadNumber(trimmed.substr(0, comma), group) ||
        !ReadNumber(trimmed.substr(comma + 1), user)) {
        return {OwnerIdParse::NotANumber, 0};
    }
    // Numbers outside a byte would wrap into another owner.
    if (group < 0 || group > kLargestNumber || user < 0 || user > kLargestNumber)
        return {};
    return {OwnerIdParse::Ok, static_cast<std::uint16_t>(group * 256 + user)};
}

} // namespace vek::common
