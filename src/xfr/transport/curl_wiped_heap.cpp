// The wiping allocators handed to libcurl; see curl_wiped_heap.h.
#include "xfr/transport/curl_wiped_heap.h"

#include "platform/secrets/wipe.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace vek::xfr {
namespace {

void* CurlHeapMalloc(size_t size)
{
    return std::malloc(size);
}

void* CurlHeapCalloc(size_t count, size_t size)
{
    return std::calloc(count, size);
}

void CurlHeapFree(void* block)
{
    if (block == nullptr)
        return;
    // The whole block as the heap gave it, not only what libcurl asked for: a string built in
    // place may have run into the slack.
    platform::WipeSecret(block, malloc_usable_size(block));
    std::free(block);
}

// Never the C library's realloc: a block that it moves is freed with its old contents in it.
void* CurlHeapRealloc(void* block, size_t size)
{
    if (block == nullptr)
        return std::malloc(size);
    const size_t room = malloc_usable_size(block);
    if (size <= room)
        return block;
    void* moved = std::malloc(size);
    if (moved == nullptr)
        return nullptr; // the old block stays the caller's, as with realloc
    std::memcpy(moved, block, room);
    CurlHeapFree(block);
    return moved;
}

char* CurlHeapStrdup(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
}

} // namespace

CURLcode CurlGlobalInitWiped(long flags)
{
    return curl_global_init_mem(flags, &CurlHeapMalloc, &CurlHeapFree, &CurlHeapRealloc,
                                &CurlHeapStrdup, &CurlHeapCalloc);
}

} // namespace vek::xfr
