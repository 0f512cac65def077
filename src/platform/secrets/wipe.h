// Wiping of secrets in memory (passwords, keys, key schedules), so that no copy outlives the
// buffer that held it. Every wipe of the suite goes through here.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

namespace vek::platform {

// Overwrites n bytes at p with zeros (explicit_bzero, which the optimiser keeps even when the
// memory is dead afterwards).
void WipeSecret(void* p, std::size_t n) noexcept;

// No core file of this process is written: a program that holds passwords calls it first thing,
// so a crash never leaves them on disk for others to read.
void DisableCoreDumps() noexcept;

// Tests watch the wipes: the observer sees each wiped buffer just after the wipe, while the
// buffer still belongs to its owner, so it may read it. An empty function removes it. Set it
// only while no other thread wipes.
using WipeObserver = std::function<void(std::span<const std::byte> wiped)>;
void SetWipeObserverForTesting(WipeObserver observer);

} // namespace vek::platform
