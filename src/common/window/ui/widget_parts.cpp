// The suite's widget parts; see widget_parts.h.
#include "common/window/ui/widget_parts.h"

#include "common/password/ui/password_edit.h"
#include "common/window/ui/image_library.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace vek::common::ui {

// The label is at least 40 pixels wide. An empty picture name leaves it without a pixmap, so
// ShowPicture can fill it later.
QLabel* Picture(QWidget* owner, std::string_view picture, const char* objectName)
{
    auto* label = Named(new QLabel(owner), objectName);
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    label->setMinimumWidth(40);
    if (!picture.empty())
        ShowPicture(label, picture);
    return label;
}

void ShowPicture(QLabel* label, std::string_view picture)
{
    label->setPixmap(LoadPicture(picture));
    // The name is built from the view's bytes with an explicit length, so `picture` needs no
    // terminating zero.
    label->setProperty("picture", QString::fromLatin1(picture.data(), qsizetype(picture.size())));
}

QPushButton* Button(QWidget* owner, const char* name, const QString& text)
{
    return Named(new QPushButton(text, owner), name);
}

QLineEdit* Edit(QWidget* owner, const char* name, bool masked)
{
    auto* edit = Named(new QLineEdit(owner), name);
    if (masked)
        SetPasswordMasked(*edit);
    return edit;
}

QCheckBox* Check(QWidget* owner, const char* name, const QString& text)
{
    return Named(new QCheckBox(text, owner), name);
}

void SetReadOnlyLook(QLineEdit& box)
{
    box.setReadOnly(true);
    // Click focus keeps the box out of the tab order while a click still reaches it.
    box.setFocusPolicy(Qt::ClickFocus);
    QPalette palette = box.palette();
    // The box's Base colour becomes the Window colour, so it is drawn like the window behind it.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box.setPalette(palette);
}

// For example, a 100-pixel advance with no text margins asks for 105 pixels of text. The style
// then adds its frame for a sunken line edit.
void FitToText(QLineEdit& box, const QString& longest)
{
    // QLineEdit keeps 2 pixels of its own on either side of the text and 1 for the cursor.
    constexpr int kLineEditMargins = 2 * 2 + 1;
    const QMargins margins = box.textMargins();
    const int text = box.fontMetrics().horizontalAdvance(longest) + kLineEditMargins +
                     margins.left() + margins.right();
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.contentsRect();
    option.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.state |= QStyle::State_Sunken;
    const QSize size = box.style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                                     QSize(text, box.sizeHint().height()), &box);
    // The minimum is only ever raised. A wider minimum set earlier stays in place.
    box.setMinimumWidth(std::max(box.minimumWidth(), size.width()));
}

QLineEdit* ReadOnlyRow(QGridLayout& grid, QWidget* owner, const char* name, const QString& caption)
{
    QLineEdit* box = Edit(owner, name);
    SetReadOnlyLook(*box);
    // The row index comes from rowCount, so caption and box go below the grid's existing rows.
    const int row = grid.rowCount();
    grid.addWidget(ReadOnlyCaption(owner, caption, box), row, 0);
    grid.addWidget(box, row, 1);
    return box;
}

QSpinBox* Spin(QWidget* owner, const char* name, int low, int high)
{
    auto* spin = Named(new QSpinBox(owner), name);
    spin->setRange(low, high);
    return spin;
}

QComboBox* Choices(QWidget* owner, const char* name, const QStringList& items)
{
    auto* combo = Named(new QComboBox(owner), name);
    combo->addItems(items);
    return combo;
}

QLabel* Caption(QWidget* owner, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, owner);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    return label;
}

// For example, "&Save && Load:" becomes "&Save \x01 Load:", then "Save \x01 Load:", then "Save &&
// Load:". The doubled ampersand survives, and only the mnemonic mark is removed. A \x01 already in
// the text comes out as "&&".
QLabel* ReadOnlyCaption(QWidget* owner, const QString& text, QWidget* buddy)
{
    QString plain = text;
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QStringLiteral("\x01"), QStringLiteral("&&"));
    return Caption(owner, plain, buddy);
}

QLabel* Text(QWidget* owner, const QString& text)
{
    auto* label = new QLabel(text, owner);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The leading stretch pushes the buttons to the right. The layout has no parent; the caller adds
// it to its own layout.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

// The horizontal layout is installed on the dialog itself. The right-hand column gets stretch
// factor 1, so it takes any extra width. Only Cancel is connected here; what OK does is up to the
// caller.
void ArrangeWithPicture(QDialog* dialog, QLabel* picture, QLayout* controls, QPushButton* ok,
                        QPushButton* cancel)
{
    auto* right = new QVBoxLayout;
    right->addLayout(controls);
    right->addStretch();
    right->addLayout(ButtonRow({ok, cancel}));
    auto* top = new QHBoxLayout(dialog);
    top->addWidget(picture);
    top->addLayout(right, 1);
    ok->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->setMinimumWidth(380); // in the desktop's font, as every window
}

QString PlainToolTip(const QString& text)
{
    // This is Qt's heuristic check. A text it would not treat as markup is returned unchanged.
    if (!Qt::mightBeRichText(text))
        return text; // drawn as it stands already
    // The escaped text inside a pre-formatted paragraph shows every character as it stands and
    // keeps its spaces and line breaks.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

void ShowPage(QTabWidget& pages, int index, bool shown)
{
    // Enabled and visible are always set together, so a page is never hidden while it stays
    // enabled.
    pages.setTabEnabled(index, shown);
    pages.setTabVisible(index, shown);
}

} // namespace vek::common::ui
