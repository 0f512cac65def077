// The registry of the nodes' property windows.
#include "client/nsk/nsk_property_windows.h"

#include <map>
#include <string>

namespace vek::nsk {

namespace {

std::map<std::string, NskPropertyWindow, std::less<>>& Windows()
{
    static std::map<std::string, NskPropertyWindow, std::less<>> windows;
    return windows;
}

} // namespace

void RegisterNskPropertyWindow(std::string_view window, NskPropertyWindow show)
{
    if (show) {
        Windows()[std::string(window)] = std::move(show);
    } else if (const auto found = Windows().find(window); found != Windows().end()) {
        Windows().erase(found);
    }
}

bool HasNskPropertyWindow(std::string_view window)
{
    return Windows().find(window) != Windows().end();
}

bool ShowNskPropertyWindow(std::string_view window, TVekNsk& node,
                           std::span<const std::uint8_t> reply)
{
    const auto found = Windows().find(window);
    if (found == Windows().end())
        return false;
    // A copy: the window may register or remove windows while it is shown.
    const NskPropertyWindow show = found->second;
    show(node, reply);
    return true;
}

} // namespace vek::nsk
