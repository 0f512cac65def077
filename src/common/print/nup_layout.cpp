// The N-up sheet layout; see nup_layout.h.
#include "common/print/nup_layout.h"

#include <algorithm>

namespace vek::common {
namespace {

constexpr double kHeadFootHeight = 0.3; // taken from the block by a header or a footer
constexpr double kFrameSlack = 0.04;    // a frame is this much wider than its text
constexpr double kTextInset = 0.02;     // text starts this far inside its frame
constexpr double kTextBottomGap = 0.1;  // text stops this far above its frame's bottom

} // namespace

int NUpLayout::IndexOf(int column, int row, bool topToBottom) const
{
    // Top-to-bottom fills each column before moving right. With 3 columns and 2 rows, column 1 row
    // 0 is index 2 top-to-bottom and index 1 left-to-right.
    return topToBottom ? column * rows + row : row * columns + column;
}

NUpLayout ComputeNUpLayout(const TPPVals& in)
{
    // Bounded again, so a direct caller also gets in-range values.
    const TPPVals vals = BoundedOptions(in);
    NUpLayout l;
    l.columns = vals.Columns;
    l.rows = vals.Rows;
    l.sheetWidth = vals.Landscape ? 11.0 : 8.5;
    l.sheetHeight = vals.Landscape ? 8.5 : 11.0;

    // The logical sizes are in tenths of an inch, so 98 gives 9.8; the major size runs across a
    // landscape sheet. The adjusts and spacings are in hundredths.
    const double major = vals.LogicalLength / 10.0;
    const double minor = vals.LogicalWidth / 10.0;
    double blockWidth = vals.Landscape ? major : minor;
    double blockHeight = vals.Landscape ? minor : major;
    if (HeadFootFromText(vals.Header) != tHeadFoot::hfNone)
        blockHeight -= kHeadFootHeight;
    if (HeadFootFromText(vals.Footer) != tHeadFoot::hfNone)
        blockHeight -= kHeadFootHeight;

    const double vAdjust = vals.VerticalAdjust / 100.0;
    const double hAdjust = vals.HorizontalAdjust / 100.0;
    // The block is centred and then shifted by the adjusts. It is recomputed from the clamped
    // margins: landscape, 9.8 wide, with hAdjust 0.5 gives margins 1.1 and 0.1→0.2, so the block
    // is 9.7.
    l.topMargin = std::max((l.sheetHeight - blockHeight) / 2 + vAdjust, kNUpMinMargin);
    l.bottomMargin = std::max((l.sheetHeight - blockHeight) / 2 - vAdjust, kNUpMinMargin);
    l.leftMargin = std::max((l.sheetWidth - blockWidth) / 2 + hAdjust, kNUpMinMargin);
    l.rightMargin = std::max((l.sheetWidth - blockWidth) / 2 - hAdjust, kNUpMinMargin);
    l.blockWidth = l.sheetWidth - l.leftMargin - l.rightMargin;
    l.blockHeight = l.sheetHeight - l.topMargin - l.bottomMargin;

    const double rowSpacing = vals.RowSpacing / 100.0;
    const double columnSpacing = vals.ColumnSpacing / 100.0;
    l.pageHeight = (l.blockHeight - (l.rows - 1) * rowSpacing) / l.rows;
    // The width is the column's share less the frame slack, so each frame is pageWidth + 0.04
    // wide.
    l.pageWidth = (l.blockWidth - (l.columns - 1) * columnSpacing) / l.columns - kFrameSlack;

    const int count = l.columns * l.rows;
    l.pages.resize(static_cast<std::size_t>(count));
    for (int c = 0; c < l.columns; ++c) {
        for (int r = 0; r < l.rows; ++r) {
            NUpLogicalPage& p =
                l.pages[static_cast<std::size_t>(l.IndexOf(c, r, vals.TopToBottom))];
            p.column = c;
            p.row = r;
            const double x = l.leftMargin + c * (l.pageWidth + kFrameSlack + columnSpacing);
            const double y = l.topMargin + r * (l.pageHeight + rowSpacing);
            p.frame = {x, y, l.pageWidth + kFrameSlack, l.pageHeight};
            p.text = {x + kTextInset, y, l.pageWidth, l.pageHeight - kTextBottomGap};
        }
    }
    return l;
}

} // namespace vek::common
