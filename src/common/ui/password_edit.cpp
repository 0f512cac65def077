// Password boxes; see password_edit.h.
#include "common/ui/password_edit.h"

#include <QLineEdit>

namespace vek::common::ui {

void SetPasswordMasked(QLineEdit& box, bool masked)
{
    box.setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // The style sheet takes the mask character as a code point, 42 being "*". Unmasked, the style
    // sheet is cleared.
    box.setStyleSheet(masked ? QStringLiteral("lineedit-password-character: 42") : QString());
}

} // namespace vek::common::ui
