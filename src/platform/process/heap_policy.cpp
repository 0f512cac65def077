// The heap's trim threshold; see heap_policy.h.
#include "platform/process/heap_policy.h"

#include <climits>
#include <malloc.h>

namespace vek::platform {

void KeepFreedHeap(std::size_t bytes)
{
    ::mallopt(M_TRIM_THRESHOLD, bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes));
}

} // namespace vek::platform
