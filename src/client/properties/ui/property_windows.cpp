// Registration of the user side's property windows.
#include "client/properties/ui/property_windows.h"

#include "client/nsk/nsk_property_windows.h"
#include "client/nsk/users/user_tree.h"
#include "client/properties/ui/group_property_window.h"
#include "client/properties/ui/user_property_window.h"

namespace vek::properties::ui {

// Both handlers ignore the reply bytes and open their window from the node alone.
void RegisterUserSidePropertyWindows()
{
    nsk::RegisterNskPropertyWindow(
        nsk::kUserPropertyWindow,
        [](nsk::TVekNsk& node, std::span<const std::uint8_t>) { ShowUserPropertyWindow(node); });
    nsk::RegisterNskPropertyWindow(
        nsk::kGroupPropertyWindow,
        [](nsk::TVekNsk& node, std::span<const std::uint8_t>) { ShowGroupPropertyWindow(node); });
}

} // namespace vek::properties::ui
