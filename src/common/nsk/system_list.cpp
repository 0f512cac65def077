// The list of known systems; see system_list.h.
#include "common/nsk/system_list.h"

#include "common/text/text_utils.h"

#include <utility>

namespace vek::common {

// Scans the entries in insertion order and returns the first whose trimmed name matches the
// trimmed `name` under SameText, so " \sys " finds an entry stored as "\SYS".
const tSystemData* tSystems::FindSystem(std::string_view name) const
{
    const std::string wanted = Trim(name);
    for (const auto& e : entries_)
        if (SameText(Trim(e->name), wanted))
            return e.get();
    return nullptr;
}

tSystemData* tSystems::FindSystem(std::string_view name)
{
    // Reuses the const search; the cast is sound because entries_ owns non-const objects.
    return const_cast<tSystemData*>(std::as_const(*this).FindSystem(name));
}

void tSystems::AddSystem(std::string_view name)
{
    if (FindSystem(name))
        return;
    auto entry = std::make_unique<tSystemData>();
    // Upper-cases, trims, then cuts to kMaxNameLength, so "\longsystemname" is stored as
    // "\LONGSYS", the backslash counting as one of the 8.
    entry->name = Trim(UpperCase(name)).substr(0, kMaxNameLength);
    entries_.push_back(std::move(entry));
}

tSystems& SystemList()
{
    // A function-local static is built on the first call, and that initialisation is thread-safe
    // in C++11.
    static tSystems list;
    return list;
}

} // namespace vek::common
