// Message boxes; see qt_message_service.h.
#include "common/window/ui/qt_message_service.h"

#include "common/bridge/qt_text.h"

#include <QApplication>
#include <QMessageBox>

namespace vek::common::ui {
namespace {

// MessageIcon::None, and any value outside the enum, falls back to NoIcon.
QMessageBox::Icon QtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
    // YesNoDefaultNo uses the same buttons as YesNo; Ask makes No the default.
    case MessageButtons::YesNoDefaultNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

} // namespace

// The owner is looked up in this order: the active modal widget, then the active window, then the
// top-level windows. Among those, popups, tooltips and hidden windows are skipped, and a splash
// screen wins over the first other visible one. The result is null when none qualifies, and the
// box then has no owner.
QWidget* WindowTheUserSees()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isWindow() || w->windowType() == Qt::Popup ||
            w->windowType() == Qt::ToolTip)
            continue;
        if (w->windowType() == Qt::SplashScreen)
            return w;
        if (!shown)
            shown = w;
    }
    return shown;
}

MessageAnswer QtMessageService::Ask(std::string_view caption, std::string_view text,
                                    MessageIcon icon, MessageButtons buttons)
{
    // A box is centred over its owner and stays above it. Texts are shown as plain text,
    // never as rich text.
    QMessageBox box(QtIcon(icon), ToQString(caption), ToQString(text), QtButtons(buttons),
                    WindowTheUserSees());
    box.setTextFormat(Qt::PlainText);
    if (buttons == MessageButtons::YesNoDefaultNo)
        box.setDefaultButton(QMessageBox::No);
    // exec returns the button pressed. Escape or closing the box falls to default: a Yes/No box
    // reports No, and an Ok or OkCancel box reports Cancel, even an Ok box that has no Cancel
    // button.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoDefaultNo
                   ? MessageAnswer::No
                   : MessageAnswer::Cancel;
    }
}

} // namespace vek::common::ui
