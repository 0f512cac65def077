// The N-up option record's texts; see nup_options.h.
#include "common/print/nup_options.h"

#include "common/text/text_utils.h"

#include <algorithm>

namespace vek::common {

// Every case the switch does not return, hfNone and any value outside the three named ones, falls
// through to "None". HeadFootFromText reads "None" back as hfNone only because it maps every
// unknown text there.
std::string_view HeadFootText(tHeadFoot kind)
{
    switch (kind) {
    case tHeadFoot::hfPage:
        return "Page";
    case tHeadFoot::hfColumn:
        return "Column";
    case tHeadFoot::hfNone:
        break;
    }
    return "None";
}

// The comparison is exact and case-sensitive, so "page" or " Page" reads as hfNone.
tHeadFoot HeadFootFromText(std::string_view text)
{
    if (text == "Page")
        return tHeadFoot::hfPage;
    if (text == "Column")
        return tHeadFoot::hfColumn;
    return tHeadFoot::hfNone;
}

// The break modes are written "PostBreak" (after) and "PreBreak" (before). These are the same
// texts TFOptionsState::Store writes into PageControl.
std::string_view PageControlText(tPgControl mode)
{
    switch (mode) {
    case tPgControl::pcLPP:
        return "LPP";
    case tPgControl::pcBreakAfter:
        return "PostBreak";
    case tPgControl::pcBreakBefore:
        return "PreBreak";
    case tPgControl::pcAuto:
        break;
    }
    return "Auto";
}

// An empty or unknown text, lowercase "auto" included, falls to pcBreakBefore rather than pcAuto.
tPgControl PageControlFromText(std::string_view text)
{
    if (text == "Auto")
        return tPgControl::pcAuto;
    if (text == "LPP")
        return tPgControl::pcLPP;
    if (text == "PostBreak")
        return tPgControl::pcBreakAfter;
    return tPgControl::pcBreakBefore;
}

// Works on a copy and returns it. Each text goes through CutText with its kPP limit. Only Columns
// and Rows are clamped, so Columns 0 becomes 1 and 300 becomes 255. The other numbers pass
// unchanged.
TPPVals BoundedOptions(TPPVals vals)
{
    vals.FontName = CutText(vals.FontName, kPPFontNameMax);
    vals.PageControl = CutText(vals.PageControl, kPPPageControlMax);
    vals.BreakBefore = CutText(vals.BreakBefore, kPPBreakTextMax);
    vals.BreakAfter = CutText(vals.BreakAfter, kPPBreakTextMax);
    vals.Header = CutText(vals.Header, kPPHeadFootMax);
    vals.Footer = CutText(vals.Footer, kPPHeadFootMax);
    vals.Columns = std::clamp(vals.Columns, 1, kPPGridMax);
    vals.Rows = std::clamp(vals.Rows, 1, kPPGridMax);
    return vals;
}

} // namespace vek::common
