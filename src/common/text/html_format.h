// The HTML renderings the windows put on the clipboard: one escaping rule for every value that is
// inserted into markup, and the document a "Copy Window" command hands over beside its text.
#pragma once

#include <string>
#include <string_view>

namespace vek::common {

// `text` with &, <, >, " and ' replaced by their character references, so that a host or user
// text (a file name, a caption, a message) is shown as it stands and never read as markup.
// Bytes are passed on unchanged otherwise (texts are UTF-8).
std::string HtmlEscape(std::string_view text);

// The document of a window's HTML rendering: fragment markers, a head declaring UTF-8 with the
// title (escaped here), and `bodyHtml`, which is markup its builder made with HtmlEscape for
// every value it inserted.
std::string HtmlClipboardDocument(std::string_view title, std::string_view bodyHtml);

} // namespace vek::common
