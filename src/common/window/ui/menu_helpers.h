// Small helpers over menus and the window tree.
#pragma once

#include <QObject>
#include <QString>

class QMenu;

namespace vek::common::ui {

// Removes from `menu` (its own entries, not those of its submenus) every entry whose caption is
// `caption`, accelerator marks ('&') and letter case aside. Returns how many were removed.
int DeleteMenuItemsByCaption(QMenu& menu, const QString& caption);

// The first object up the parent chain, starting with `component` itself, that is a T or derived
// from one; nullptr when the chain ends without one.
template <class T>
T* FindOwnerOfClass(QObject* component)
{
    for (QObject* o = component; o != nullptr; o = o->parent())
        if (T* found = dynamic_cast<T*>(o))
            return found;
    return nullptr;
}

} // namespace vek::common::ui
