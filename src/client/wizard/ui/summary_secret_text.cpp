// The summary's password drawn from a wiped buffer; see summary_secret_text.h.
#include "client/wizard/ui/summary_secret_text.h"

#include "platform/secrets/wipe.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace vek::wizard::ui {
namespace {

// The object type of the placeholder in the box's document.
constexpr int kSummarySecretType = QTextFormat::UserObject + 1;

// Resolves the object's font the way text would be: properties the character format leaves unset
// are taken from the document's default font, or from a default QFont when there is no document.
QFont SummarySecretFont(const QTextDocument* document, const QTextFormat& format)
{
    const QFont base = document != nullptr ? document->defaultFont() : QFont();
    return format.toCharFormat().font().resolve(base);
}

} // namespace

// Show first wipes any earlier password and copies the new one into text_. It then registers this
// object as the handler for its object type; registering again replaces the earlier registration.
// Finally it replaces the first marker in the document with an object replacement character. When
// no marker is found, text_ keeps the password but nothing shows it.
void TSummarySecretText::Show(QTextEdit& box, std::string_view secret)
{
    Clear();
    text_ = QString::fromUtf8(secret.data(), static_cast<qsizetype>(secret.size()));
    QTextDocument& document = *box.document();
    document.documentLayout()->registerHandler(kSummarySecretType, this);
    QTextCursor at = document.find(QString(Marker()));
    if (at.isNull())
        return;
    QTextCharFormat format = at.charFormat();
    format.setObjectType(kSummarySecretType);
    // find leaves the marker selected, so insertText replaces exactly that character and keeps the
    // marker's formatting, now carrying the object type.
    at.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

void TSummarySecretText::Clear()
{
    if (!text_.isEmpty()) // never shared: data() writes in place
        platform::WipeSecret(text_.data(), static_cast<std::size_t>(text_.size()) * sizeof(QChar));
    text_ = QString();
}

// Copies the fragment into a scratch document. Each object replacement character of this type is
// replaced there by the password as plain text, in the same format without the object type.
// Replacement characters of other object types are left as they are.
QTextDocumentFragment TSummarySecretText::Expanded(const QTextDocumentFragment& fragment) const
{
    QTextDocument copy;
    QTextCursor(&copy).insertFragment(fragment);
    for (QTextCursor at = copy.find(QString(QChar::ObjectReplacementCharacter)); !at.isNull();
         at = copy.find(QString(QChar::ObjectReplacementCharacter), at)) {
        QTextCharFormat format = at.charFormat();
        if (format.objectType() != kSummarySecretType)
            continue;
        format.setObjectType(QTextFormat::NoObject);
        at.insertText(View(), format);
    }
    return QTextDocumentFragment(&copy);
}

// The object is as wide as the password is drawn in its resolved font, and as high as that font's
// ascent.
QSizeF TSummarySecretText::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    // An object stands on the line's baseline: it rises by the font's ascent, and the
    // password's descenders are drawn below it, as the text beside it has them.
    const QFontMetricsF metrics(SummarySecretFont(document, format));
    return {metrics.horizontalAdvance(View()), metrics.ascent()};
}

void TSummarySecretText::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document,
                                    int, const QTextFormat& format)
{
    const QFont font = SummarySecretFont(document, format);
    painter->save();
    painter->setFont(font);
    // Because the object's height is the ascent, the bottom of its rect is the baseline, so
    // drawing there lines the password up with the text around it.
    painter->drawText(rect.bottomLeft(), View());
    // save and restore return the painter's font for the rest of the document.
    painter->restore();
}

// A handler of this type that is a TSummarySecretText means Show has run on this box. The whole
// document is then expanded, so the password appears in the plain text. Otherwise the box's own
// plain text is returned unchanged.
QString ShownPlainText(const QTextEdit& box)
{
    QTextObjectInterface* handler =
        box.document()->documentLayout()->handlerForObject(kSummarySecretType);
    const auto* secret = dynamic_cast<const TSummarySecretText*>(handler);
    return secret != nullptr ? secret->Expanded(QTextDocumentFragment(box.document())).toPlainText()
                             : box.toPlainText();
}

} // namespace vek::wizard::ui
