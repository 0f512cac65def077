// The explorer list's two views (details and icons), able to say whether an in-place edit runs.
#pragma once

#include <QAbstractItemView>
#include <QListView>
#include <QTreeView>

namespace vek::explorer {

template <class View>
class ListViewOf : public View {
public:
    using View::View;
    bool Editing() const { return this->state() == QAbstractItemView::EditingState; }
};
using DetailsView = ListViewOf<QTreeView>;
using IconsView = ListViewOf<QListView>;

// Whether `view`, one of the list's views, edits a caption in place.
inline bool Editing(QObject* view)
{
    if (auto* d = dynamic_cast<DetailsView*>(view))
        return d->Editing();
    if (auto* i = dynamic_cast<IconsView*>(view))
        return i->Editing();
    return false;
}

} // namespace vek::explorer
