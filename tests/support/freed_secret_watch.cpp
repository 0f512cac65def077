// The freed-block watch; see freed_secret_watch.h. A sanitizer build hands every block to the
// sanitizer's free hook before it frees it; a plain build puts its own free and realloc in front
// of the C library's, which this object then defines for the whole test program.
#include "support/freed_secret_watch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VEK_SANITIZER_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VEK_SANITIZER_HOOKS 1
#endif
#endif

namespace {

constexpr std::uint8_t kMask = 0xA5;
constexpr std::size_t kMaxSecret = 256;

std::array<std::uint8_t, kMaxSecret> masked{}; // the secret, each byte XORed with kMask
std::size_t maskedSize = 0;
std::atomic<bool> armed{false};
std::atomic<int> found{0};

bool Holds(const volatile void* block, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(const_cast<const void*>(block));
    if (maskedSize == 0 || size < maskedSize)
        return false;
    for (std::size_t i = 0; i + maskedSize <= size; ++i) {
        std::size_t n = 0;
        while (n < maskedSize && (bytes[i + n] ^ kMask) == masked[n])
            ++n;
        if (n == maskedSize)
            return true;
    }
    return false;
}

void Freeing(const volatile void* block, std::size_t size)
{
    if (block != nullptr && armed.load(std::memory_order_acquire) && Holds(block, size))
        found.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

#ifdef VEK_SANITIZER_HOOKS

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                              void (*)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void*);
}

namespace {

void OnMalloc(const volatile void*, std::size_t) {}

void OnFree(const volatile void* block)
{
    if (block != nullptr && armed.load(std::memory_order_acquire))
        Freeing(block, __sanitizer_get_allocated_size(block));
}

void Install()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
    if (!installed)
        throw std::runtime_error("the sanitizer took no free hook");
}

} // namespace

#else

#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void free(void* block)
{
    if (block != nullptr && armed.load(std::memory_order_acquire))
        Freeing(block, malloc_usable_size(block));
    __libc_free(block);
}

// A block that realloc moves is freed with its old contents: while watching, the move is made
// here, so the old block passes through free.
void* realloc(void* block, std::size_t size)
{
    if (block == nullptr || size == 0 || !armed.load(std::memory_order_acquire))
        return __libc_realloc(block, size);
    void* moved = __libc_malloc(size);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, block, std::min(size, malloc_usable_size(block)));
    free(block);
    return moved;
}
}

namespace {
void Install() {}
} // namespace

#endif

namespace vek::test {

FreedSecretWatch::FreedSecretWatch(std::string_view secret)
{
    if (secret.empty() || secret.size() > kMaxSecret)
        throw std::invalid_argument("a secret of 1 to 256 bytes");
    Install();
    for (std::size_t i = 0; i < secret.size(); ++i)
        masked[i] = static_cast<std::uint8_t>(secret[i]) ^ kMask;
    maskedSize = secret.size();
    found.store(0);
    armed.store(true, std::memory_order_release);
}

FreedSecretWatch::~FreedSecretWatch()
{
    armed.store(false, std::memory_order_release);
    masked.fill(0);
    maskedSize = 0;
}

int FreedSecretWatch::Found() const
{
    return found.load();
}

} // namespace vek::test
