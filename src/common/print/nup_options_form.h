// What the "TwoUp Options" dialog shows of an option record, control by control, and how its
// controls go back into the record; the dialog's widgets only mirror this.
#pragma once

#include "common/print/nup_options.h"

#include <string>

namespace vek::common {

// The dialog's choices of page control, in the order of its radio buttons.
enum class NUpPageMode { Auto, LPP, BreakBefore, BreakAfter };

struct NUpSpinRange {
    int low;
    int high;
};

// The ranges of the dialog's number boxes; wider than the component's properties, which bring
// what comes back into their own ranges.
inline constexpr NUpSpinRange kOptTabStop{0, 16};
inline constexpr NUpSpinRange kOptLinesPerPage{1, 100};
inline constexpr NUpSpinRange kOptGrid{1, 16};
inline constexpr NUpSpinRange kOptSpacing{1, 100};
inline constexpr NUpSpinRange kOptPageSize{1, 120};
inline constexpr NUpSpinRange kOptAdjust{-100, 100};

inline constexpr const char* kOptDefaultBreakText = "Page";

struct TFOptionsState {
    // Basic
    bool borders = true;
    int headers = 1; // index of "None", "Page", "Column"
    int footers = 1;
    bool lineNumbers = false;
    bool wrap = true;
    int tabStop = 8;
    std::string fontName;
    int fontSize = 6;
    int copies = 1;
    // Page Control
    NUpPageMode pageMode = NUpPageMode::Auto;
    int linesPerPage = 70;
    std::string breakText = kOptDefaultBreakText;
    // Metrics
    int orientation = 0; // "Landscape", "Portrait"
    int order = 0;       // "Left To Right", "Top to Bottom"
    int columns = 2;
    int rows = 1;
    int columnSpacing = 6;
    int rowSpacing = 6;
    int length = 98;
    int width = 77;
    int adjustRight = 0;
    int adjustDown = 0;

    // The controls for a record; numbers are brought into the boxes' ranges. The break box
    // shows the break-before text, else the break-after text, else its default.
    static TFOptionsState Load(const TPPVals& vals);
    // Writes every control back into the record.
    void Store(TPPVals& vals) const;

    // The lines-per-page box is shown only for LPP, the break box only for the break modes,
    // captioned after the mode.
    bool LinesPerPageShown() const { return pageMode == NUpPageMode::LPP; }
    bool BreakTextShown() const;
    std::string BreakCaption() const;
};

} // namespace vek::common
