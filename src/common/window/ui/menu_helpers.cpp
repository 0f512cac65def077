// Menu helpers; see menu_helpers.h.
#include "common/window/ui/menu_helpers.h"

#include <QAction>
#include <QMenu>

namespace vek::common::ui {
namespace {

// A caption as a user reads it: without accelerator marks ("&&" stays one '&').
QString PlainCaption(const QString& caption)
{
    // A lone '&' is dropped, "&&" becomes one '&' and skips its second mark, and a trailing '&'
    // vanishes. So "Save &As" becomes "Save As", and "R&&D" becomes "R&D".
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') {
            out += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            out += u'&';
            ++i;
        }
    }
    return out;
}

} // namespace

int DeleteMenuItemsByCaption(QMenu& menu, const QString& caption)
{
    const QString wanted = PlainCaption(caption);
    int removed = 0;
    // actions() returns a copy of the list, so removing entries inside the loop does not disturb
    // the iteration.
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() ||
            PlainCaption(action->text()).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        menu.removeAction(action);
        // Only actions the menu owns are deleted; an action owned elsewhere is just taken off this
        // menu.
        if (action->parent() == &menu)
            delete action;
        ++removed;
    }
    return removed;
}

} // namespace vek::common::ui
