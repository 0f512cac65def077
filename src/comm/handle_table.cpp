// The connection slots and their checks.
#include "comm/handle_table.h"

#include "comm/trace/trace_writer.h"
#include "comm/util/cat.h"

namespace vek::comm {

Library& Lib()
{
    static Library lib;
    return lib;
}

void ResetLibraryForTesting()
{
    Library& lib = Lib();
    for (int h = 0; h < kSlots; ++h)
        ReleaseSlot(h);
    lib.current = -1;
    lib.traceLevel = 0;
    lib.traceFile.clear();
    lib.encryptionOn = false;
}

void LibTrace(int type, std::string_view message)
{
    if (!Lib().traceFile.empty())
        WriteTrace(Lib().traceFile, message, type);
}

namespace {

ComInst* Taken(std::uint16_t h)
{
    if (h >= kSlots)
        return nullptr;
    ComInst* c = Lib().slots[h].get();
    return c && c->port ? c : nullptr;
}

} // namespace

ComInst* HandleInUse(std::uint16_t h)
{
    ComInst* c = Taken(h);
    if (c)
        Lib().current = h;
    return c;
}

ComInst* CheckHandle(std::uint16_t h)
{
    ComInst* c = Taken(h);
    if (!c)
        return nullptr;
    if (Lib().taskId[h] != kTaskValue) {
        LibTrace(1,
                 Cat("** Invalid Handle Taskid[H]=", Lib().taskId[h], "CurrentTask=", kTaskValue));
        return nullptr;
    }
    Lib().current = h;
    return c;
}

int FindFreeSlot()
{
    // The library's data belongs to this process alone, so no slot can belong to a process that
    // has ended: there is nothing to reclaim before searching.
    for (int h = 0; h < kSlots; ++h)
        if (!Lib().slots[h])
            return h;
    return -1;
}

void ReleaseSlot(int h)
{
    auto& slot = Lib().slots[static_cast<std::size_t>(h)];
    if (slot && slot->port) {
        DropSocket(*slot->port);
        WipeBuffers(*slot->port);
    }
    slot.reset();
    Lib().taskId[static_cast<std::size_t>(h)] = 0;
}

} // namespace vek::comm
