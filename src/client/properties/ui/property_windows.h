// The property windows of this folder, registered under their class names so that the nodes of
// the object trees open them.
#pragma once

namespace vek::properties::ui {

// The user and group windows the "Select ID" tree's nodes open.
void RegisterUserSidePropertyWindows();

} // namespace vek::properties::ui
