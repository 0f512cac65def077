// Message boxes; see qt_message_service.h.
#include "qt_message_service.h"

#include <QApplication>
#include <QMessageBox>

namespace vek::xfr {

void QtMessageService::show(MessageKind kind, const std::string& text)
{
    const QMessageBox::Icon icon = kind == MessageKind::Error     ? QMessageBox::Critical
                                   : kind == MessageKind::Warning ? QMessageBox::Warning
                                                                  : QMessageBox::Information;
    // A box with a parent is centred over it; without an active window it takes the default
    // position.
    QMessageBox box(icon, QString::fromLatin1(CaptionOf(kind)), QString::fromStdString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace vek::xfr
