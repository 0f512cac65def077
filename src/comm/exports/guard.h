// The boundary of the library: every export runs its body through Guard, so no exception ever
// reaches the caller; a failure inside gives the export's own failure result.
#pragma once

#include <utility>

namespace vek::comm {

template <class R, class F>
R Guard(R onFailure, F&& body) noexcept
{
    try {
        return std::forward<F>(body)();
    } catch (...) {
        return onFailure;
    }
}

template <class F>
void GuardVoid(F&& body) noexcept
{
    try {
        std::forward<F>(body)();
    } catch (...) {
    }
}

} // namespace vek::comm
