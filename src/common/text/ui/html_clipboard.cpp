// Clipboard writer; see html_clipboard.h.
#include "common/text/ui/html_clipboard.h"

#include "common/text/html_format.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

namespace vek::common::ui {
namespace {

std::unique_ptr<QMimeData> HtmlData(std::string_view title, std::string_view bodyHtml)
{
    // Each call builds a fresh mime object holding the whole HTML document.
    auto data = std::make_unique<QMimeData>();
    data->setHtml(QString::fromStdString(HtmlClipboardDocument(title, bodyHtml)));
    return data;
}

} // namespace

void CopyTextAndHtmlToClipboard(const QString& plainText, std::string_view title,
                                std::string_view bodyHtml)
{
    auto data = HtmlData(title, bodyHtml);
    // Both formats go on the one object, so a single clipboard change carries them and the pasting
    // program picks one.
    data->setText(plainText);
    QGuiApplication::clipboard()->setMimeData(data.release()); // the clipboard owns it now
}

void CopyHtmlToClipboard(std::string_view title, std::string_view bodyHtml)
{
    // Ownership passes to the clipboard in the same call; this object carries the HTML format
    // alone.
    QGuiApplication::clipboard()->setMimeData(HtmlData(title, bodyHtml).release());
}

} // namespace vek::common::ui
