// Copy Window and Print Window of a property window whose report has a layout of its own: the
// window gives its plain text and HTML, the base's clipboard and print frame do the rest.
#pragma once

#include "common/window/ui/property_window.h"

#include <functional>
#include <string>

namespace vek::properties::ui {

struct OwnReport {
    std::function<std::string()> title;
    std::function<std::string()> text;
    std::function<std::string()> html;
};

// Replaces the base's report commands of `window` with ones that render `report`.
void SetOwnReport(common::ui::TVekPropertyWindow& window, OwnReport report);

} // namespace vek::properties::ui
