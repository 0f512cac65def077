// FORM.ctx placement sections; see form_placement.h.
#include "common/window/form_placement.h"

#include <algorithm>
#include <sys/stat.h>

namespace vek::common {
namespace {

// Key names used inside each window's placement section.
constexpr const char* kState = "WindowState";
constexpr const char* kTop = "Top";
constexpr const char* kLeft = "Left";
constexpr const char* kWidth = "Width";
constexpr const char* kHeight = "Height";

// Part of the top strip that must lie on a screen for the window to count as reachable.
constexpr int kStripHeight = 24;
constexpr int kMinVisibleWidth = 48;

// Length of the overlap of two half-open ranges, 0 when they are apart: Overlap(0, 100, 80, 200)
// is 20.
int Overlap(int a0, int a1, int b0, int b1)
{
    return std::max(0, std::min(a1, b1) - std::max(a0, b0));
}

} // namespace

FormPlacement ReadFormPlacement(const platform::IniDocument& ini, std::string_view section,
                                const FormPlacement& current, bool sizeable)
{
    FormPlacement p = current;
    const int state = ini.ReadInteger(section, kState, static_cast<int>(current.state));
    if (state == static_cast<int>(FormWindowState::Maximized))
        p.state = FormWindowState::Maximized;
    else if (state == static_cast<int>(FormWindowState::Normal) ||
             state == static_cast<int>(FormWindowState::Minimized))
        p.state = FormWindowState::Normal;
    p.normal.top = ini.ReadInteger(section, kTop, current.normal.top);
    p.normal.left = ini.ReadInteger(section, kLeft, current.normal.left);
    if (sizeable) {
        // A size of nothing or less would leave the window unusable.
        const int width = ini.ReadInteger(section, kWidth, current.normal.width);
        const int height = ini.ReadInteger(section, kHeight, current.normal.height);
        if (width > 0)
            p.normal.width = width;
        if (height > 0)
            p.normal.height = height;
    }
    return p;
}

void WriteFormPlacement(platform::IniDocument& ini, std::string_view section,
                        const FormPlacement& placement, bool sizeable)
{
    ini.WriteInteger(section, kState, static_cast<int>(placement.state));
    // Only the state is written for a maximized or minimized window, so the Top, Left, Width and
    // Height kept from its last normal save stay in the file for ReadFormPlacement to restore.
    if (placement.state != FormWindowState::Normal)
        return;
    ini.WriteInteger(section, kTop, placement.normal.top);
    ini.WriteInteger(section, kLeft, placement.normal.left);
    if (sizeable) {
        ini.WriteInteger(section, kWidth, placement.normal.width);
        ini.WriteInteger(section, kHeight, placement.normal.height);
    }
}

FormRect MoveOntoScreens(const FormRect& window, const std::vector<FormRect>& screens)
{
    if (screens.empty())
        return window;
    // A window narrower than 48 needs only its own width on screen; max(need, 1) keeps a zero or
    // negative width from counting as visible.
    const int need = std::min(window.width, kMinVisibleWidth);
    for (const FormRect& s : screens) {
        const int across =
            Overlap(window.left, window.left + window.width, s.left, s.left + s.width);
        const int down = Overlap(window.top, window.top + kStripHeight, s.top, s.top + s.height);
        if (across >= std::max(need, 1) && down > 0)
            return window;
    }
    // Example: a window at left 3000, width 800, with a first screen of 0, 0, 1920, 1080 keeps
    // width 800 and gets left clamp(3000, 0, 1120) = 1120.
    const FormRect& s = screens.front();
    FormRect moved = window;
    // Shrinking first keeps the clamp bounds ordered: the upper bound s.left + s.width -
    // moved.width is never below s.left.
    moved.width = std::min(window.width, s.width);
    moved.height = std::min(window.height, s.height);
    moved.left = std::clamp(window.left, s.left, s.left + s.width - moved.width);
    moved.top = std::clamp(window.top, s.top, s.top + s.height - moved.height);
    return moved;
}

void EnsureCtxFolder(const std::filesystem::path& folder)
{
    struct stat parent {};
    const std::filesystem::path up = folder.parent_path().empty() ? "." : folder.parent_path();
    // Takes the parent's permission bits, or 0700 when the parent cannot be examined; mkdir
    // applies the process umask on top, and its result is ignored, as the header states.
    const mode_t mode = ::stat(up.c_str(), &parent) == 0 ? (parent.st_mode & 07777) : 0700;
    ::mkdir(folder.c_str(), mode);
}

// Composed with operator/, which follows the standard rules for joining path parts.
std::filesystem::path FormCtxPath(const std::filesystem::path& folder, std::string_view location)
{
    return folder / std::filesystem::path(location) / kFormCtxFile;
}

} // namespace vek::common
