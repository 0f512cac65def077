// The common frame of the exports that act on one connection after the full handle check.
#pragma once

#include "comm/exports/guard.h"
#include "comm/handle_table.h"
#include "comm/util/cat.h"

#include <string_view>

namespace vek::comm {

// Runs body(ComInst&) when the handle passes the full check; otherwise writes the export's
// invalid-handle trace (when it has one: its text, then the handle) and gives false.
template <class F>
bool OnPort(std::uint16_t h, std::string_view invalidTrace, F&& body) noexcept
{
    return Guard(false, [&] {
        ComInst* c = CheckHandle(h);
        if (!c) {
            if (!invalidTrace.empty())
                LibTrace(1, Cat(invalidTrace, h));
            return false;
        }
        return static_cast<bool>(body(*c));
    });
}

} // namespace vek::comm
