// Percent-encoding; see percent_encoding.h.
#include "common/text/percent_encoding.h"

namespace vek::common {

std::string PercentEncode(std::string_view text, std::string_view keep)
{
    // Every other byte becomes % and two uppercase hex digits of its unsigned value, e.g. a space
    // gives %20 and the UTF-8 byte 0xC3 gives %C3.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           keep.find(ch) != std::string_view::npos;
        if (plain) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

} // namespace vek::common
