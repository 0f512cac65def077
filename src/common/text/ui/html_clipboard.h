// The clipboard side of "Copy Window": a window's plain text and its HTML rendering put on the
// clipboard together, so a text editor pastes the one and a mail or office program the other.
#pragma once

#include <QString>
#include <string_view>

namespace vek::common::ui {

// Replaces the clipboard's contents with `plainText` and the HTML document around `bodyHtml`
// (see HtmlClipboardDocument: the title is escaped there, the body is markup whose values its
// builder escaped). Both are UTF-8 on the clipboard.
void CopyTextAndHtmlToClipboard(const QString& plainText, std::string_view title,
                                std::string_view bodyHtml);

// Replaces the clipboard's contents with the HTML document alone.
void CopyHtmlToClipboard(std::string_view title, std::string_view bodyHtml);

} // namespace vek::common::ui
