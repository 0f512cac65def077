// The generated password in the confirm page's summary, drawn from a buffer of its own that is
// wiped when the summary changes: the rich-text box holds only a placeholder character for it,
// so none of the copies the box makes of its text (as it lays out, draws and replaces it) can
// leave the password behind in the heap.
#pragma once

#include <QObject>
#include <QString>
#include <QTextDocumentFragment>
#include <QTextObjectInterface>
#include <string_view>

class QTextDocument;
class QTextEdit;

namespace vek::wizard::ui {

class TSummarySecretText : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit TSummarySecretText(QObject* parent = nullptr) : QObject(parent) {}
    ~TSummarySecretText() override { Clear(); }

    // Marks the place of the password in a summary's HTML, to Show it there once it is set.
    static QChar Marker() { return QChar(0xE000); }
    // Puts `secret` (UTF-8) in the place of the marker of the box's document, in the marker's
    // format; the text shown before is wiped.
    void Show(QTextEdit& box, std::string_view secret);
    // Wipes the password; the box must hold no placeholder for it any more.
    void Clear();
    // A part of the box's document with the password as text in the place of its placeholder,
    // as a copy command or a reader of the box wants it. Only for these: the copy is Qt's.
    QTextDocumentFragment Expanded(const QTextDocumentFragment& fragment) const;

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    // The password as a string over the wiped buffer, which Qt never shares or copies.
    QString View() const { return QString::fromRawData(text_.constData(), text_.size()); }

    QString text_; // never handed out, so never shared and always wiped in place
};

// What the box shows as plain text, a generated password in its summary included.
QString ShownPlainText(const QTextEdit& box);

} // namespace vek::wizard::ui
