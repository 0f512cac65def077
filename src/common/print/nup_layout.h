// Where the N-up printer puts its logical pages on a sheet: the block they share, the margins
// round it, and each logical page's frame and text area, in inches from the sheet's top-left
// corner. The sheet is a letter sheet in either orientation.
#pragma once

#include "common/print/nup_options.h"

#include <vector>

namespace vek::common {

struct NUpRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
};

struct NUpLogicalPage {
    int column = 0; // from 0, left to right
    int row = 0;    // from 0, top to bottom
    NUpRect frame;  // the border drawn round it
    NUpRect text;   // where its lines go
};

// No margin comes out narrower than this: a printer cannot print at the paper's very edge.
inline constexpr double kNUpMinMargin = 0.2;

struct NUpLayout {
    double sheetWidth = 0;
    double sheetHeight = 0;
    double topMargin = 0, bottomMargin = 0, leftMargin = 0, rightMargin = 0;
    double blockWidth = 0;  // between the left and right margins
    double blockHeight = 0; // between the top and bottom margins, less header and footer
    double pageWidth = 0;   // width of a logical page's text
    double pageHeight = 0;
    int columns = 1;
    int rows = 1;
    std::vector<NUpLogicalPage> pages; // in the order they fill

    // The fill-order index of the logical page in that column and row.
    int IndexOf(int column, int row, bool topToBottom) const;
};

// The layout for the record's orientation, logical page size, header and footer kinds, adjusts,
// grid, spacings and order. A margin that would come out below kNUpMinMargin is set to it, and
// the block shrinks by the difference.
NUpLayout ComputeNUpLayout(const TPPVals& vals);

} // namespace vek::common
