// The heap watch; see freed_secret_watch.h. A sanitizer build hands every block to the
// sanitizer's hooks as it is made and before it is freed; a plain build puts its own malloc,
// calloc, free and realloc in front of the C library's, which this object then defines for the
// whole test program. Blocks in use are followed in a fixed table, as a hook may not allocate.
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

// A form of the secret, each byte XORed with kMask.
struct MaskedForm {
    std::array<std::uint8_t, 2 * kMaxSecret> bytes{};
    std::size_t size = 0;
};
std::array<MaskedForm, 2> forms{}; // its bytes; its UTF-16 (none when it is not ASCII)
std::atomic<bool> armed{false};
std::atomic<int> found{0};

bool HoldsForm(const std::uint8_t* bytes, std::size_t size, const MaskedForm& form)
{
    if (form.size == 0 || size < form.size)
        return false;
    for (std::size_t i = 0; i + form.size <= size; ++i) {
        std::size_t n = 0;
        while (n < form.size && (bytes[i + n] ^ kMask) == form.bytes[n])
            ++n;
        if (n == form.size)
            return true;
    }
    return false;
}

bool Holds(const volatile void* block, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(const_cast<const void*>(block));
    return std::any_of(forms.begin(), forms.end(),
                       [&](const MaskedForm& form) { return HoldsForm(bytes, size, form); });
}

// The blocks made while armed and not freed yet: open addressing with linear probing, and
// removal by shifting the run back, so no slot is ever left marked as deleted.
struct LiveBlock {
    const volatile void* at = nullptr;
    std::size_t size = 0;
};
constexpr std::size_t kLiveSlots = std::size_t{1} << 18;
std::array<LiveBlock, kLiveSlots> liveBlocks{};
std::size_t liveCount = 0;
bool liveOverflow = false;
std::atomic_flag liveLock = ATOMIC_FLAG_INIT;

class LiveGuard {
public:
    LiveGuard()
    {
        while (liveLock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~LiveGuard() { liveLock.clear(std::memory_order_release); }
    LiveGuard(const LiveGuard&) = delete;
    LiveGuard& operator=(const LiveGuard&) = delete;
};

std::size_t SlotOf(const volatile void* block)
{
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    return static_cast<std::size_t>((address >> 4) * 0x9E3779B97F4A7C15ULL) & (kLiveSlots - 1);
}

void Made(const volatile void* block, std::size_t size)
{
    if (block == nullptr || !armed.load(std::memory_order_acquire))
        return;
    LiveGuard guard;
    if (liveCount >= kLiveSlots / 4 * 3) {
        liveOverflow = true;
        return;
    }
    std::size_t i = SlotOf(block);
    while (liveBlocks[i].at != nullptr && liveBlocks[i].at != block)
        i = (i + 1) & (kLiveSlots - 1);
    if (liveBlocks[i].at == nullptr)
        ++liveCount;
    liveBlocks[i] = {block, size};
}

void Unmade(const volatile void* block)
{
    LiveGuard guard;
    std::size_t i = SlotOf(block);
    while (liveBlocks[i].at != block) {
        if (liveBlocks[i].at == nullptr)
            return; // made before the watch
        i = (i + 1) & (kLiveSlots - 1);
    }
    --liveCount;
    for (std::size_t j = (i + 1) & (kLiveSlots - 1); liveBlocks[j].at != nullptr;
         j = (j + 1) & (kLiveSlots - 1)) {
        const std::size_t home = SlotOf(liveBlocks[j].at);
        // An entry moves into the hole unless its home lies cyclically in (i, j].
        const bool staysPut = i < j ? (home > i && home <= j) : (home > i || home <= j);
        if (!staysPut) {
            liveBlocks[i] = liveBlocks[j];
            i = j;
        }
    }
    liveBlocks[i] = {};
}

void Freeing(const volatile void* block, std::size_t size)
{
    if (block == nullptr || !armed.load(std::memory_order_acquire))
        return;
    if (Holds(block, size))
        found.fetch_add(1, std::memory_order_relaxed);
    Unmade(block);
}

void ForgetLiveBlocks()
{
    LiveGuard guard;
    liveBlocks.fill({});
    liveCount = 0;
    liveOverflow = false;
}

} // namespace

#ifdef VEK_SANITIZER_HOOKS

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                              void (*)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void*);
}

namespace {

void OnMalloc(const volatile void* block, std::size_t size)
{
    Made(block, size);
}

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
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size)
{
    void* block = __libc_malloc(size);
    Made(block, size);
    return block;
}

void* calloc(std::size_t count, std::size_t size)
{
    void* block = __libc_calloc(count, size);
    Made(block, count * size);
    return block;
}

void free(void* block)
{
    if (block != nullptr && armed.load(std::memory_order_acquire))
        Freeing(block, malloc_usable_size(block));
    __libc_free(block);
}

// A block that realloc moves is freed with its old contents: while watching, the move is made
// here, so the old block passes through free and the new one through malloc.
void* realloc(void* block, std::size_t size)
{
    if (block == nullptr || size == 0 || !armed.load(std::memory_order_acquire))
        return __libc_realloc(block, size);
    void* moved = malloc(size);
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
    const bool ascii = std::all_of(secret.begin(), secret.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    forms = {};
    for (std::size_t i = 0; i < secret.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(secret[i]);
        forms[0].bytes[i] = byte ^ kMask;
        forms[1].bytes[2 * i] = byte ^ kMask;
        forms[1].bytes[2 * i + 1] = kMask; // the high byte, 0
    }
    forms[0].size = secret.size();
    forms[1].size = ascii ? 2 * secret.size() : 0;
    ForgetLiveBlocks();
    found.store(0);
    armed.store(true, std::memory_order_release);
}

FreedSecretWatch::~FreedSecretWatch()
{
    armed.store(false, std::memory_order_release);
    forms = {};
    ForgetLiveBlocks();
}

int FreedSecretWatch::Found() const
{
    return found.load();
}

int FreedSecretWatch::LiveFound() const
{
    int holding = 0;
    bool overflow = false;
    {
        // Nothing here may allocate: the hooks of this thread would wait for the lock.
        LiveGuard guard;
        overflow = liveOverflow;
        for (const LiveBlock& block : liveBlocks)
            if (block.at != nullptr && Holds(block.at, block.size))
                ++holding;
    }
    if (overflow)
        throw std::length_error("more blocks in use at once than the watch follows");
    return holding;
}

} // namespace vek::test
