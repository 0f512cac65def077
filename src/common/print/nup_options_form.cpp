// The "TwoUp Options" dialog's controls against the option record; see nup_options_form.h.
#include "common/print/nup_options_form.h"

#include "common/text/text_utils.h"

#include <algorithm>

namespace vek::common {
namespace {

// Clamps into the box's inclusive range. For example, TabStop 20 against kOptTabStop {0, 16}
// becomes 16. std::clamp needs low <= high, which every kOpt range keeps.
int Fit(int n, NUpSpinRange range)
{
    return std::clamp(n, range.low, range.high);
}

// The index is the enum's underlying value: hfNone 0, hfPage 1, hfColumn 2. That matches the order
// of the headers and footers choices.
int HeadFootIndex(std::string_view text)
{
    return static_cast<int>(HeadFootFromText(text));
}

// The index is clamped before the cast, so a negative index writes "None" and anything above 2
// writes "Column".
std::string HeadFootOfIndex(int index)
{
    return std::string(HeadFootText(static_cast<tHeadFoot>(std::clamp(index, 0, 2))));
}

} // namespace

// An unknown PageControl text reaches the switch as pcBreakBefore, so the dialog opens in
// BreakBefore mode.
TFOptionsState TFOptionsState::Load(const TPPVals& v)
{
    TFOptionsState s;
    s.borders = v.Border;
    s.headers = HeadFootIndex(v.Header);
    s.footers = HeadFootIndex(v.Footer);
    s.lineNumbers = v.LineNumbers;
    s.wrap = v.Wrap;
    s.tabStop = Fit(v.TabStop, kOptTabStop);
    s.fontName = v.FontName;
    // Font size and copies only get a floor of 1. Unlike the other numbers, they have no upper
    // bound.
    s.fontSize = std::max(v.FontSize, 1);
    s.copies = std::max(v.Copies, 1);
    switch (PageControlFromText(v.PageControl)) {
    case tPgControl::pcAuto:
        s.pageMode = NUpPageMode::Auto;
        break;
    case tPgControl::pcLPP:
        s.pageMode = NUpPageMode::LPP;
        break;
    case tPgControl::pcBreakBefore:
        s.pageMode = NUpPageMode::BreakBefore;
        break;
    case tPgControl::pcBreakAfter:
        s.pageMode = NUpPageMode::BreakAfter;
        break;
    }
    s.linesPerPage = Fit(v.LinesPerPage, kOptLinesPerPage);
    // When both break texts are empty, breakText keeps its default kOptDefaultBreakText.
    if (!v.BreakBefore.empty())
        s.breakText = v.BreakBefore;
    else if (!v.BreakAfter.empty())
        s.breakText = v.BreakAfter;
    // Combo indexes: orientation 0 is Landscape; order 1 is Top to Bottom. Store maps them back
    // the same way.
    s.orientation = v.Landscape ? 0 : 1;
    s.order = v.TopToBottom ? 1 : 0;
    s.columns = Fit(v.Columns, kOptGrid);
    s.rows = Fit(v.Rows, kOptGrid);
    s.columnSpacing = Fit(v.ColumnSpacing, kOptSpacing);
    s.rowSpacing = Fit(v.RowSpacing, kOptSpacing);
    s.length = Fit(v.LogicalLength, kOptPageSize);
    s.width = Fit(v.LogicalWidth, kOptPageSize);
    s.adjustRight = Fit(v.HorizontalAdjust, kOptAdjust);
    s.adjustDown = Fit(v.VerticalAdjust, kOptAdjust);
    return s;
}

// Numbers go back unclamped. Only the break field of the chosen break mode is written. With Auto
// or LPP, BreakBefore and BreakAfter keep what the record held.
void TFOptionsState::Store(TPPVals& v) const
{
    v.Border = borders;
    v.Header = HeadFootOfIndex(headers);
    v.Footer = HeadFootOfIndex(footers);
    v.LineNumbers = lineNumbers;
    v.Wrap = wrap;
    v.TabStop = tabStop;
    v.FontName = CutText(fontName, kPPFontNameMax);
    v.FontSize = fontSize;
    v.Copies = copies;
    switch (pageMode) {
    case NUpPageMode::Auto:
        v.PageControl = "Auto";
        break;
    case NUpPageMode::LPP:
        v.PageControl = "LPP";
        break;
    case NUpPageMode::BreakBefore:
        v.PageControl = "PreBreak";
        v.BreakBefore = CutText(breakText, kPPBreakTextMax);
        break;
    case NUpPageMode::BreakAfter:
        v.PageControl = "PostBreak";
        v.BreakAfter = CutText(breakText, kPPBreakTextMax);
        break;
    }
    v.LinesPerPage = linesPerPage;
    v.Landscape = orientation == 0;
    v.TopToBottom = order == 1;
    v.Columns = columns;
    v.Rows = rows;
    v.ColumnSpacing = columnSpacing;
    v.RowSpacing = rowSpacing;
    v.LogicalLength = length;
    v.LogicalWidth = width;
    v.HorizontalAdjust = adjustRight;
    v.VerticalAdjust = adjustDown;
}

bool TFOptionsState::BreakTextShown() const
{
    return pageMode == NUpPageMode::BreakBefore || pageMode == NUpPageMode::BreakAfter;
}

std::string TFOptionsState::BreakCaption() const
{
    // Any mode but BreakAfter gets "Break Before", including Auto and LPP, where the box is
    // hidden.
    return pageMode == NUpPageMode::BreakAfter ? "Break After" : "Break Before";
}

} // namespace vek::common
