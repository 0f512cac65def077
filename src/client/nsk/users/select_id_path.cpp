/*
 * Edits the path box's list of tree nodes through the browsing steps. Each step works by the
 * nodes' Level and position: TrimAfter drops the selected entry's deeper followers before its node
 * loads. InsertRootChildren and KeepPath rebuild the list after a load, and Open and Up pick the
 * entry a move lands on. Every method takes and returns indexes into the list, -1 meaning none.
 */
#include "client/nsk/users/select_id_path.h"

#include <algorithm>

namespace vek::nsk {

int TNskPathEntries::IndexOf(const TVekNsk* node) const
{
    const auto it = std::find(entries.begin(), entries.end(), node);
    return it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
}

void TNskPathEntries::TrimAfter(int selected)
{
    if (selected < 0 || selected >= static_cast<int>(entries.size()))
        return;
    const int level = entries[selected]->Level;
    auto next = entries.begin() + selected + 1;
    // Deletion stops at the first following entry not deeper than the selected one, so later
    // siblings and their paths stay.
    while (next != entries.end() && (*next)->Level > level)
        next = entries.erase(next);
}

void TNskPathEntries::InsertRootChildren(int root)
{
    if (root < 0 || root >= static_cast<int>(entries.size()))
        return;
    TVekNsk* node = entries[root];
    int at = root + 1;
    for (const auto& item : node->Children.Items()) {
        // Children already in the list are skipped; the others are inserted after the root, each
        // one after the last, so their order is kept.
        if (IndexOf(item->Node()) >= 0)
            continue;
        entries.insert(entries.begin() + at++, item->Node());
    }
}

int TNskPathEntries::KeepPath(int selected)
{
    if (selected < 0 || selected >= static_cast<int>(entries.size()))
        return selected;
    TVekNsk* kept = entries[selected];
    const int level = kept->Level;
    // Entries at level 1 or above are never removed, and the kept entry is not deeper than itself,
    // so its new index always exists.
    std::erase_if(entries, [&](TVekNsk* n) { return n->Level > level && n->Level > 1; });
    return IndexOf(kept);
}

int TNskPathEntries::Open(TVekNsk* node, int current)
{
    if (const int own = IndexOf(node); own >= 0)
        return own;
    // Out-of-range or last current entries append at the end.
    const int at = current < 0 || current + 1 >= static_cast<int>(entries.size())
                       ? static_cast<int>(entries.size())
                       : current + 1;
    entries.insert(entries.begin() + at, node);
    return at;
}

int TNskPathEntries::Up(int current) const
{
    if (current <= 0 || current >= static_cast<int>(entries.size()))
        return -1;
    const int level = entries[current]->Level;
    // Earlier entries at the same level are siblings and are passed over.
    for (int i = current - 1; i >= 0; --i)
        if (entries[i]->Level != level)
            return i;
    return -1;
}

} // namespace vek::nsk
