// How the programs' heap hands freed memory back to the kernel.
#pragma once

#include <cstddef>

namespace vek::platform {

// Up to `bytes` of freed memory at the top of the heap are kept for the next allocations instead
// of being handed back to the kernel at once (the C library's default keeps 128 KiB). A program
// that drops and builds large lists again (a refreshed or reopened Guardian list of thousands of
// files) then reuses those pages rather than faulting every one of them in again. Called once,
// at the start of the program, before the lists are made.
void KeepFreedHeap(std::size_t bytes = std::size_t{64} << 20);

} // namespace vek::platform
