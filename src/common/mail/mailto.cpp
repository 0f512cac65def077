// The mailto link builder; see mailto.h.
#include "common/mail/mailto.h"

namespace vek::common {

std::string BuildMailToLink(std::string_view address, std::string_view subject,
                            std::string_view body, const MailToStyle& style)
{
    // Only '@' and ',' stay literal in the address, so a '?' or '&' inside it is encoded and
    // cannot open a query of its own.
    std::string link = "mailto:" + PercentEncode(address, "@,");
    char separator = '?';
    const auto add = [&](std::string_view name, std::string_view value) {
        // A skipped field leaves the separator alone: with the composer's style, address "a@b", an
        // empty subject and body "hi" give "mailto:a@b?body=hi".
        if (value.empty() && style.skipEmptyFields)
            return;
        link += separator;
        link += name;
        link += '=';
        link += PercentEncode(value);
        separator = '&';
    };
    add("subject", subject);
    add(style.bodyName, body);
    return link;
}

} // namespace vek::common
