// Password boxes; see password_edit.h.
#include "common/password/ui/password_edit.h"

#include "common/bridge/qt_secret.h"
#include "common/password/host_password.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

namespace vek::common::ui {

namespace {

// MarkSecret adds this data format, with the value "secret", to clipboard data.
constexpr const char* kSecretHint = "x-kde-passwordManagerHint";

QPointer<QMimeData>& LastSecret()
{
    // A QPointer becomes null when the QMimeData it tracks is deleted, as the clipboard does once
    // the data is replaced. That lets ClearSecretClipboard tell whether the secret is still there.
    static QPointer<QMimeData> secret;
    return secret;
}

void CopySelection(const QLineEdit& box)
{
    // Only a box whose echo mode is Normal copies. Password, NoEcho and PasswordEchoOnEdit boxes
    // copy nothing.
    if (!box.hasSelectedText() || box.echoMode() != QLineEdit::Normal)
        return;                 // a masked box copies nothing, as a plain one does
    auto* data = new QMimeData; // the clipboard takes it over
    data->setText(box.selectedText());
    MarkSecret(*data);
    QGuiApplication::clipboard()->setMimeData(data);
}

class SecretCopy : public QObject {
public:
    // Parented to the box, so the filter is deleted together with it.
    explicit SecretCopy(QLineEdit& box) : QObject(&box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &box_)
            return false;
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            CopySelection(box_);
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            // The box's own menu, its Copy taken over.
            QMenu* menu = box_.createStandardContextMenu();
            for (QAction* a : menu->actions())
                if (a->objectName() == QLatin1String("edit-copy")) {
                    // Dropping the action's existing connections leaves CopySelection as the only
                    // thing its Copy does.
                    a->disconnect();
                    connect(a, &QAction::triggered, this, [this] { CopySelection(box_); });
                }
            // createStandardContextMenu hands over a new menu. WA_DeleteOnClose frees it when it
            // closes, since popup returns at once.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        return false;
    }

private:
    QLineEdit& box_;
};

} // namespace

void SetPasswordMasked(QLineEdit& box, bool masked)
{
    box.setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // The style property takes a character code; 42 is '*', whatever the style would draw by
    // default.
    box.setStyleSheet(masked ? QStringLiteral("lineedit-password-character: 42") : QString());
}

void SetPasswordRoom(QLineEdit& box, std::size_t field)
{
    // With a field of 8 the box takes 9 characters. A 9-character paste therefore reaches
    // HostPasswordOf and is refused for Length instead of being cut to 8.
    box.setMaxLength(static_cast<int>(field) + 1);
}

std::optional<platform::SecretString> HostPasswordOf(const QLineEdit& box, std::size_t field,
                                                     MessageService& messages)
{
    return common::HostPasswordOrRefusal(common::SecretUtf8(box.text()).View(), field, messages);
}

void MarkSecret(QMimeData& data)
{
    data.setData(QString::fromLatin1(kSecretHint), "secret");
    // The last secret handed to the clipboard; the clipboard deletes it once replaced.
    LastSecret() = &data;
    // The quit hook is connected once per process, and only after an application object exists.
    // Earlier calls leave `watching` false so a later call connects it.
    static bool watching = false;
    if (!watching && QCoreApplication::instance() != nullptr) {
        watching = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         &ClearSecretClipboard);
    }
}

void CopyAsSecret(QLineEdit& box)
{
    box.installEventFilter(new SecretCopy(box)); // owned by the box
}

void ClearSecretClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared only while it still holds the very object that was marked last.
    // Anything copied since is left alone.
    if (!LastSecret().isNull() && clipboard->mimeData() == LastSecret().data())
        clipboard->clear();
}

} // namespace vek::common::ui
