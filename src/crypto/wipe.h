// Wiping of key material, so that no copy of a key outlives the object that held it.
#pragma once

#include <cstddef>
#include <string.h>

namespace vek::crypto {

// explicit_bzero is not removed by the optimiser even when the memory is dead afterwards.
inline void Wipe(void* p, std::size_t n)
{
    explicit_bzero(p, n);
}

} // namespace vek::crypto
