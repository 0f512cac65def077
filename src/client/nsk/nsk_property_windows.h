// The property windows of the object trees' nodes, registered by the windows' own library so
// that the nodes do not depend on it. A node whose window is not registered cannot show its
// properties, and the view leaves that action disabled.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace vek::nsk {

class TVekNsk;

// A window by its class name ("TfrmVekNskSystemPrpty"): it is shown modally for `node`, filled
// from the host's `reply` (empty for windows that read the node alone).
using NskPropertyWindow = std::function<void(TVekNsk& node, std::span<const std::uint8_t> reply)>;

// Registers (or, with an empty function, removes) the window of that name.
void RegisterNskPropertyWindow(std::string_view window, NskPropertyWindow show);
bool HasNskPropertyWindow(std::string_view window);
// Shows the window; false when none is registered under that name.
bool ShowNskPropertyWindow(std::string_view window, TVekNsk& node,
                           std::span<const std::uint8_t> reply);

} // namespace vek::nsk
