// Where the N-up printer puts its logical pages: block, margins, page sizes and positions for
// each orientation, grid, order, header and footer, and margins that would fall off the sheet.
#include "common/print/nup_layout.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using vek::common::ComputeNUpLayout;
using vek::common::NUpLayout;
using vek::common::TPPVals;

// Values such as (9.8 - 0.06) / 2 - 0.04 are worked out in doubles and do not land exactly on the
// expected decimals, so every comparison allows this small tolerance.
constexpr double kLayoutEps = 1e-9;

struct Expected {
    double top, bottom, left, right, pageWidth, pageHeight;
};

struct LayoutCase {
    const char* name;
    TPPVals vals;
    Expected expected;
};

// Sets only orientation, grid and header and footer texts; all other fields keep the record's
// defaults, including the 6-hundredths column and row spacing seen in the expected widths.
TPPVals Vals(bool landscape, int columns, int rows, const char* header, const char* footer)
{
    TPPVals v;
    v.Landscape = landscape;
    v.Columns = columns;
    v.Rows = rows;
    v.Header = header;
    v.Footer = footer;
    return v;
}

TPPVals Adjusted(TPPVals v, int length, int width, int right, int down)
{
    v.LogicalLength = length;
    v.LogicalWidth = width;
    v.HorizontalAdjust = right;
    v.VerticalAdjust = down;
    return v;
}

// Every expected value here comes from centring a block of 9.8 by 7.7 inches on the sheet, running
// along the sheet's long side, after taking 0.3 inches off the block for each header or footer.
TEST(NUpLayout, MarginsAndPageSizesFollowTheBlock)
{
    const std::vector<LayoutCase> cases = {
        // 9.8 x 7.7 on 11 x 8.5, less 0.3 for each of header and footer.
        {"two-up landscape",
         Vals(true, 2, 1, "Page", "Page"),
         {0.7, 0.7, 0.6, 0.6, (9.8 - 0.06) / 2 - 0.04, 7.1}},
        {"one-up portrait without furniture",
         Vals(false, 1, 1, "None", "None"),
         {0.6, 0.6, 0.4, 0.4, 7.7 - 0.04, 9.8}},
        {"two rows portrait, column footer only",
         Vals(false, 1, 2, "None", "Column"),
         {0.75, 0.75, 0.4, 0.4, 7.7 - 0.04, (9.5 - 0.06) / 2}},
        {"adjusted right and down",
         Adjusted(Vals(true, 1, 1, "None", "None"), 80, 60, 30, 20),
         {1.45, 1.05, 1.8, 1.2, 8.0 - 0.04, 6.0}},
        // 10.9 wide leaves 0.05 either side: both margins come to 0.2 and the block shrinks.
        {"margins kept on the sheet",
         Adjusted(Vals(true, 1, 1, "None", "None"), 109, 79, 0, 50),
         {0.8, 0.2, 0.2, 0.2, 10.6 - 0.04, 7.5}},
    };
    // SCOPED_TRACE puts the case name into any failure message, so a wrong number can be traced to
    // its row of the table.
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const NUpLayout l = ComputeNUpLayout(c.vals);
        EXPECT_NEAR(l.topMargin, c.expected.top, kLayoutEps);
        EXPECT_NEAR(l.bottomMargin, c.expected.bottom, kLayoutEps);
        EXPECT_NEAR(l.leftMargin, c.expected.left, kLayoutEps);
        EXPECT_NEAR(l.rightMargin, c.expected.right, kLayoutEps);
        EXPECT_NEAR(l.pageWidth, c.expected.pageWidth, kLayoutEps);
        EXPECT_NEAR(l.pageHeight, c.expected.pageHeight, kLayoutEps);
        // The sheet is 11 by 8.5 turned by orientation, whatever the block or adjusts are.
        EXPECT_NEAR(l.sheetWidth, c.vals.Landscape ? 11 : 8.5, kLayoutEps);
        EXPECT_NEAR(l.sheetHeight, c.vals.Landscape ? 8.5 : 11, kLayoutEps);
    }
}

// Spacings 10 and 20 are hundredths, so 0.1 inches between columns and 0.2 between rows; no header
// or footer, so the whole 9.8 by 7.7 block is shared out.
TEST(NUpLayout, LogicalPagesSitInTheirColumnAndRow)
{
    TPPVals v = Vals(true, 2, 2, "None", "None");
    v.ColumnSpacing = 10;
    v.RowSpacing = 20;
    const NUpLayout l = ComputeNUpLayout(v);
    ASSERT_EQ(l.pages.size(), 4u);
    // Each text width is half the block less one column gap, less the 0.04 that the frame adds
    // around the text.
    const double pw = (9.8 - 0.1) / 2 - 0.04;
    const double ph = (7.7 - 0.2) / 2;
    EXPECT_NEAR(l.pageWidth, pw, kLayoutEps);
    EXPECT_NEAR(l.pageHeight, ph, kLayoutEps);
    // Top to bottom: the second logical page is under the first.
    EXPECT_EQ(l.pages[1].column, 0);
    EXPECT_EQ(l.pages[1].row, 1);
    EXPECT_EQ(l.pages[2].column, 1);
    EXPECT_EQ(l.pages[2].row, 0);
    const auto& last = l.pages[3];
    // Column 1, row 1: left margin, then one whole frame (text plus 0.04), then the 0.1 column
    // gap.
    EXPECT_NEAR(last.frame.left, 0.6 + pw + 0.04 + 0.1, kLayoutEps);
    EXPECT_NEAR(last.frame.top, 0.4 + ph + 0.2, kLayoutEps);
    EXPECT_NEAR(last.frame.width, pw + 0.04, kLayoutEps);
    EXPECT_NEAR(last.frame.height, ph, kLayoutEps);
    // The text sits 0.02 inside the frame on each side and ends 0.1 above the frame's bottom,
    // leaving a gap at the bottom of each frame.
    EXPECT_NEAR(last.text.left, last.frame.left + 0.02, kLayoutEps);
    EXPECT_NEAR(last.text.top, last.frame.top, kLayoutEps);
    EXPECT_NEAR(last.text.width, pw, kLayoutEps);
    EXPECT_NEAR(last.text.height, ph - 0.1, kLayoutEps);

    // Left to right: the second logical page is beside the first.
    v.TopToBottom = false;
    const NUpLayout rowsFirst = ComputeNUpLayout(v);
    EXPECT_EQ(rowsFirst.pages[1].column, 1);
    EXPECT_EQ(rowsFirst.pages[1].row, 0);
    EXPECT_NEAR(rowsFirst.pages[1].frame.left, last.frame.left, kLayoutEps);
    // IndexOf takes column, row and the top-to-bottom flag: with rows filling first, column 0 of
    // row 1 comes after both pages of row 0, so it is 2; with columns filling first it is 1.
    EXPECT_EQ(rowsFirst.IndexOf(0, 1, false), 2);
    EXPECT_EQ(rowsFirst.IndexOf(0, 1, true), 1);
}

// A record with zero columns and negative rows is laid out as one page on a 1 by 1 grid instead of
// an empty layout.
TEST(NUpLayout, ARecordOutsideTheGridStillLaysOutAPage)
{
    TPPVals v;
    v.Columns = 0;
    v.Rows = -3;
    const NUpLayout l = ComputeNUpLayout(v);
    EXPECT_EQ(l.columns, 1);
    EXPECT_EQ(l.rows, 1);
    EXPECT_EQ(l.pages.size(), 1u);
}

} // namespace
