// What korvane's about box says and does: its version caption, the subject of the support mail
// and the key chord that shows the release letter.
#pragma once

#include <string>
#include <string_view>

namespace vek::wizard {

inline constexpr const char* kAboutCaption = "About VEK Korvane";
inline constexpr int kAboutHelpContext = 25;
inline constexpr const char* kReleaseLetterText = "Release letter = E";

// "VEK Korvane 2.30.9" from the display version and build.
std::string AboutAppName(std::string_view version, std::string_view build);
// The support mail's subject: the version in it is the one the mail address was given out for.
std::string SupportMailSubject();

// Exactly Shift, Ctrl and the right mouse button: no other key or button.
struct MouseChord {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool left = false;
    bool right = false;
    bool middle = false;
};
bool IsReleaseLetterChord(const MouseChord& chord);

} // namespace vek::wizard
