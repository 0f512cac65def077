// The entries of the "Select ID" path box as plain logic: each entry holds a tree node, and
// the box always shows the root, the systems and the path down to the node selected.
#pragma once

#include "client/nsk/vek_nsk.h"

#include <vector>

namespace vek::nsk {

class TNskPathEntries {
public:
    std::vector<TVekNsk*> entries;

    int IndexOf(const TVekNsk* node) const;
    // Before the selected entry's node loads: the entries after it that lie deeper go.
    void TrimAfter(int selected);
    // After the root loaded: its children right after it, in order.
    void InsertRootChildren(int root);
    // After a node loaded: every entry deeper than it and deeper than a system goes. Returns the
    // selected entry's index afterwards.
    int KeepPath(int selected);
    // The entry a node opened from the list gets: its own when it has one, else a new one right
    // after the current entry (or at the end when the current entry is the last).
    int Open(TVekNsk* node, int current);
    // "Up One Level": the nearest earlier entry whose level differs from the current one's, or
    // -1.
    int Up(int current) const;
};

} // namespace vek::nsk
