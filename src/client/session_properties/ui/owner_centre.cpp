// Opening a dialog over its owner; see owner_centre.h.
#include "client/session_properties/ui/owner_centre.h"

#include <QWidget>

namespace vek::session_properties::ui {

void CentreOnOwner(QWidget& dialog)
{
    QWidget* owner = dialog.parentWidget();
    if (!owner)
        return;
    dialog.adjustSize();
    dialog.move(owner->window()->frameGeometry().center() - dialog.rect().center());
}

} // namespace vek::session_properties::ui
