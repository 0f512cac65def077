// The N-up printing components; see nup_component.h.
#include "common/print/nup_component.h"

#include "common/print/nup_engine.h"
#include "common/text/text_utils.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vek::common {
namespace {

// Property ranges.
constexpr int kTabStopMax = 40;
constexpr int kLinesPerPageMax = 70;
constexpr int kGridMax = 16;
// Setters reject values outside these inclusive ranges, while OptionsToProperties clamps dialog
// values into them.
constexpr int kMajorMin = 51, kMajorMax = 109;
constexpr int kMinorMin = 31, kMinorMax = 79;
constexpr int kSpacingMax = 20;
constexpr int kAdjustMax = 50;
constexpr int kCopiesMax = 999;

// A property setter: a value outside the range leaves the property as it is.
void SetInRange(int& property, int n, int low, int high)
{
    // For example, SetColumns(17) keeps the previous column count, because 17 is above kGridMax.
    if (n >= low && n <= high)
        property = n;
}

} // namespace

std::string LocalDateText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // %x is the locale's date form. strftime returns 0 when the text does not fit the 64 bytes,
    // and then the date is empty.
    return std::strftime(text, sizeof text, "%x", &local) ? text : "";
}

TCustomNUp::TCustomNUp() = default;
TCustomNUp::~TCustomNUp() = default;

void TCustomNUp::SetFont(const NUpFont& font)
{
    // A font of zero or negative size is ignored as a whole, name included.
    if (font.points > 0)
        font_ = font;
}

void TCustomNUp::SetTabStop(int n)
{
    SetInRange(tabStop_, n, 0, kTabStopMax);
}

void TCustomNUp::SetBreakValue(std::string text)
{
    breakValue_ = CutText(text, kPPBreakTextMax);
}

void TCustomNUp::SetLinesPerPage(int n)
{
    SetInRange(linesPerPage_, n, 1, kLinesPerPageMax);
}

void TCustomNUp::SetColumns(int n)
{
    SetInRange(columns_, n, 1, kGridMax);
}

void TCustomNUp::SetRows(int n)
{
    SetInRange(rows_, n, 1, kGridMax);
}

void TCustomNUp::SetLogicalMajorSize(int n)
{
    SetInRange(majorSize_, n, kMajorMin, kMajorMax);
}

void TCustomNUp::SetLogicalMinorSize(int n)
{
    SetInRange(minorSize_, n, kMinorMin, kMinorMax);
}

void TCustomNUp::SetColumnSpacing(int n)
{
    SetInRange(columnSpacing_, n, 0, kSpacingMax);
}

void TCustomNUp::SetRowSpacing(int n)
{
    SetInRange(rowSpacing_, n, 0, kSpacingMax);
}

void TCustomNUp::SetHorizontalAdjust(int n)
{
    SetInRange(horizontalAdjust_, n, 0, kAdjustMax);
}

void TCustomNUp::SetVerticalAdjust(int n)
{
    SetInRange(verticalAdjust_, n, 0, kAdjustMax);
}

void TCustomNUp::SetPageOffset(int n)
{
    // Only negative offsets are rejected; there is no upper bound.
    if (n >= 0)
        pageOffset_ = n;
}

TPPVals TCustomNUp::PropertiesToOptions() const
{
    TPPVals v;
    v.FontName = CutText(font_.name, kPPFontNameMax);
    // Sizes are rounded half away from zero and kept at least 1: 6.5 becomes 7 and 0.4 becomes 1.
    v.FontSize = std::max(1, static_cast<int>(std::lround(font_.points)));
    v.Wrap = wrap_;
    v.PageControl = std::string(PageControlText(pageControl_));
    v.LinesPerPage = linesPerPage_;
    v.BreakBefore = breakValue_;
    // Both break fields carry the same text. Which one applies follows from PageControl.
    v.BreakAfter = breakValue_;
    v.Border = border_;
    v.LineNumbers = lineNumbers_;
    v.Header = std::string(HeadFootText(header_));
    v.Footer = std::string(HeadFootText(footer_));
    // One flag drives all three control interpretations.
    v.InterpretBackspace = v.InterpretFormFeed = v.InterpretTab = interpretControls_;
    v.TabStop = tabStop_;
    v.Copies = copies_;
    v.PageOffset = pageOffset_;
    v.LargeSpacing = largeSpacing_;
    // While ForcesOneUp holds, the options show one column, but columns_ keeps its own value.
    v.Columns = ForcesOneUp() ? 1 : columns_;
    v.Rows = rows_;
    v.Landscape = orientation_ == TPrinterOrientation::poLandscape;
    v.TopToBottom = order_ == TPrintOrder::poTopToBottom;
    v.LogicalLength = majorSize_;
    v.LogicalWidth = minorSize_;
    v.HorizontalAdjust = horizontalAdjust_;
    v.VerticalAdjust = verticalAdjust_;
    v.ColumnSpacing = columnSpacing_;
    v.RowSpacing = rowSpacing_;
    return v;
}

void TCustomNUp::OptionsToProperties(const TPPVals& v)
{
    // Bold is kept from the current font, and the size is at least 1, so the SetFont guard always
    // passes.
    SetFont({CutText(v.FontName, kPPFontNameMax), static_cast<double>(std::max(v.FontSize, 1)),
             font_.bold});
    wrap_ = v.Wrap;
    pageControl_ = PageControlFromText(v.PageControl);
    // Unlike the setters, an out-of-range dialog value moves to the nearer bound: 80 lines become
    // 70.
    linesPerPage_ = std::clamp(v.LinesPerPage, 1, kLinesPerPageMax);
    // The break text of the mode chosen: the dialog writes only that one.
    SetBreakValue(pageControl_ == tPgControl::pcBreakAfter ? v.BreakAfter : v.BreakBefore);
    border_ = v.Border;
    lineNumbers_ = v.LineNumbers;
    header_ = HeadFootFromText(v.Header);
    footer_ = HeadFootFromText(v.Footer);
    // If any one of the three is set, all three are on the next time options are built.
    interpretControls_ = v.InterpretBackspace || v.InterpretFormFeed || v.InterpretTab;
    tabStop_ = std::clamp(v.TabStop, 0, kTabStopMax);
    copies_ = std::clamp(v.Copies, 1, kCopiesMax);
    pageOffset_ = std::max(v.PageOffset, 0);
    // This is called before the layout check, so it runs even when no layout pages are offered.
    SetOneUpFromOptions(v.Columns == 1);
    // When there are no layout pages, the grid, orientation, order, sizes, spacing and adjustments
    // stay as they were.
    if (!OffersLayoutPages())
        return; // the layout is the component's own
    largeSpacing_ = v.LargeSpacing;
    columns_ = std::clamp(v.Columns, 1, kGridMax);
    rows_ = std::clamp(v.Rows, 1, kGridMax);
    orientation_ = v.Landscape ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait;
    order_ = v.TopToBottom ? TPrintOrder::poTopToBottom : TPrintOrder::poLeftToRight;
    majorSize_ = std::clamp(v.LogicalLength, kMajorMin, kMajorMax);
    minorSize_ = std::clamp(v.LogicalWidth, kMinorMin, kMinorMax);
    horizontalAdjust_ = std::clamp(v.HorizontalAdjust, 0, kAdjustMax);
    verticalAdjust_ = std::clamp(v.VerticalAdjust, 0, kAdjustMax);
    columnSpacing_ = std::clamp(v.ColumnSpacing, 0, kSpacingMax);
    rowSpacing_ = std::clamp(v.RowSpacing, 0, kSpacingMax);
}

int TCustomNUp::Options()
{
    // Returns 2 when there is no editor or the edit is cancelled, and 1 after the edited values
    // are applied.
    if (!editor_)
        return 2;
    TPPVals vals = PropertiesToOptions();
    // Edit works on a copy of the options, so properties change only when it returns true.
    if (!editor_->Edit(vals, OffersLayoutPages()))
        return 2;
    OptionsToProperties(vals);
    return 1;
}

bool TCustomNUp::Print(const std::string& fileName)
{
    if (!printer_)
        return false;
    const TPPVals vals = PropertiesToOptions();
    std::optional<std::string> clipboard;
    const bool fromClipboard = fileName == kNUpClipboard;
    if (fromClipboard) {
        // A missing ClipboardText hook, or no clipboard text, returns false before any document is
        // begun.
        clipboard = ClipboardText ? ClipboardText() : std::nullopt;
        if (!clipboard)
            return false;
    }

    // A DateText hook, when set, replaces the local date.
    TPrnt2P engine(*printer_, vals, DateText ? DateText() : LocalDateText());
    engine.Begin(title_.empty() ? fileName : title_);
    // At least one copy is printed. Each copy reads its source again from the start: a fresh
    // stream over the clipboard text, or the file reopened.
    for (int copy = 0; copy < std::max(vals.Copies, 1); ++copy) {
        if (fromClipboard) {
            std::istringstream text(*clipboard);
            engine.PrintSource(text);
            continue;
        }
        std::error_code error;
        const std::filesystem::path path(fileName);
        // A missing file prints a message in the document in place of its text, and Print still
        // returns true.
        if (!std::filesystem::exists(path, error)) {
            engine.PrintMessage("File Not Found");
            continue;
        }
        // Only a regular file: a pipe or a device would never end.
        std::ifstream file;
        // A file that is not regular is never opened, so it is reported as "File Cannot be
        // Opened".
        if (std::filesystem::is_regular_file(path, error))
            file.open(path, std::ios::binary);
        if (!file.is_open()) {
            engine.PrintMessage("File Cannot be Opened");
            continue;
        }
        engine.PrintSource(file);
    }
    // The document is ended once, after all copies.
    engine.End();
    return true;
}

} // namespace vek::common
