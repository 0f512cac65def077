// Where a window stood when it was last closed: its section of FORM.ctx, read and written without
// a window, and the adjustments that make a saved placement safe to restore.
#pragma once

#include "platform/files/ini_file.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace vek::common {

inline constexpr const char* kFormCtxFile = "FORM.ctx";
inline constexpr const char* kDefaultCtxLocation = "nskCache";

enum class FormWindowState : int {
    Normal = 0,
    Minimized = 1,
    Maximized = 2,
};

struct FormRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const FormRect&) const = default;
};

struct FormPlacement {
    FormWindowState state = FormWindowState::Normal;
    FormRect normal; // the geometry the window has, or gets back, in the normal state
    bool operator==(const FormPlacement&) const = default;
};

// The placement stored in `section`, each key defaulting to `current`. The normal geometry is read
// whatever the stored state, so that a window saved maximized gets back the size and position it
// had when it was last saved normal; Width and Height only when the window is `sizeable`. A
// window saved minimized comes back normal: opening minimized would hide it from its user. A
// state other than 0, 1 or 2 and values that are not numbers keep the current ones.
FormPlacement ReadFormPlacement(const platform::IniDocument& ini, std::string_view section,
                                const FormPlacement& current, bool sizeable);

// Writes WindowState, and for the normal state Top and Left, with Width and Height when the
// window is `sizeable`. Keys of other states are left as they are.
void WriteFormPlacement(platform::IniDocument& ini, std::string_view section,
                        const FormPlacement& placement, bool sizeable);

// `window` moved, and shrunk when larger, onto the first of `screens` (available areas, the
// primary one first) unless its top strip, where the title bar is, already lies on one of them:
// a position saved on a screen that is gone is not restored off every screen.
FormRect MoveOntoScreens(const FormRect& window, const std::vector<FormRect>& screens);

// Creates a context folder (never its parents) with the permissions of the folder it goes in, so
// a private data folder keeps it private and a shared one keeps it to its group. An existing
// folder, or one that cannot be made, is left to the read or write that follows.
void EnsureCtxFolder(const std::filesystem::path& folder);

// "<folder>/<location>/FORM.ctx".
std::filesystem::path FormCtxPath(const std::filesystem::path& folder, std::string_view location);

} // namespace vek::common
