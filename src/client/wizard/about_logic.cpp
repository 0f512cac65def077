// The about box's texts; see about_logic.h.
#include "client/wizard/about_logic.h"

namespace vek::wizard {

std::string AboutAppName(std::string_view version, std::string_view build)
{
    // The parts are joined with a dot, so version "2.30" and build "9" give the name ending
    // "2.30.9".
    return "VEK Korvane " + std::string(version) + "." + std::string(build);
}

std::string SupportMailSubject()
{
    return "To VEK Support team, Korvane v.2.30";
}

bool IsReleaseLetterChord(const MouseChord& c)
{
    // Any extra modifier or mouse button held with the three rejects the chord.
    return c.shift && c.ctrl && c.right && !c.alt && !c.meta && !c.left && !c.middle;
}

} // namespace vek::wizard
