// HTML escaping and the clipboard document; see html_format.h.
#include "common/text/html_format.h"

namespace vek::common {

// The five markup characters are replaced one byte at a time and every other byte is copied, so
// a<b & "c" becomes a&lt;b &amp; &quot;c&quot;.
std::string HtmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string HtmlClipboardDocument(std::string_view title, std::string_view bodyHtml)
{
    // The fragment markers wrap the whole document; only the title is escaped here, and the body
    // is inserted exactly as given.
    std::string doc = "<!--StartFragment--><HTML><HEAD>"
                      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=UTF-8\">"
                      "<TITLE>";
    doc += HtmlEscape(title);
    doc += "</TITLE></HEAD><BODY>";
    doc += bodyHtml;
    doc += "</BODY></HTML><!--EndFragment-->";
    return doc;
}

} // namespace vek::common
