// The N-up text printer's kinds and its option record TPPVals, the record that travels between
// the printing components, the engine and the options dialog, with the texts its kinds are
// written as.
#pragma once

#include <string>
#include <string_view>

namespace vek::common {

enum class tHeadFoot {
    hfNone,   // no header or footer
    hfPage,   // one across the sheet
    hfColumn, // one over or under each column of logical pages
};

enum class tPgControl {
    pcAuto,        // fill each logical page
    pcLPP,         // a fixed number of lines per logical page
    pcBreakAfter,  // a new logical page after a line holding the break text
    pcBreakBefore, // a new logical page before a line holding the break text
};

enum class TPrintOrder {
    poTopToBottom, // logical pages fill each column first
    poLeftToRight, // logical pages fill each row first
};

enum class TPrinterOrientation { poLandscape, poPortrait };

// Longest texts the record keeps.
inline constexpr std::size_t kPPFontNameMax = 80;
inline constexpr std::size_t kPPPageControlMax = 10;
inline constexpr std::size_t kPPBreakTextMax = 80;
inline constexpr std::size_t kPPHeadFootMax = 6;
inline constexpr int kPPGridMax = 255; // columns and rows

// The record's own defaults; a component copies its properties over them before printing.
struct TPPVals {
    std::string FontName = "Courier New";
    int FontSize = 6; // points
    bool Wrap = true;
    std::string PageControl = "Auto"; // "Auto", "LPP", "PreBreak" or "PostBreak"
    int LinesPerPage = 70;
    std::string BreakBefore;
    std::string BreakAfter;
    bool Border = true;
    bool LineNumbers = false;
    std::string Header = "Page"; // "None", "Page" or "Column"
    std::string Footer = "Page";
    bool InterpretBackspace = true;
    bool InterpretFormFeed = true;
    bool InterpretTab = true;
    int TabStop = 8;
    int Copies = 1;
    int PageOffset = 0;
    bool LargeSpacing = true;
    int Columns = 2;
    int Rows = 1;
    bool Landscape = true;
    bool TopToBottom = true;
    int LogicalLength = 98;   // tenths of an inch
    int LogicalWidth = 77;    // tenths of an inch
    int HorizontalAdjust = 0; // hundredths of an inch
    int VerticalAdjust = 0;
    int ColumnSpacing = 6;
    int RowSpacing = 6;

    friend bool operator==(const TPPVals&, const TPPVals&) = default;
};

std::string_view HeadFootText(tHeadFoot kind);
// "Page" and "Column" (exactly); any other text is hfNone.
tHeadFoot HeadFootFromText(std::string_view text);

// "Auto", "LPP", "PostBreak" (after) or "PreBreak" (before).
std::string_view PageControlText(tPgControl mode);
// "Auto", "LPP" and "PostBreak" map back; any other text is pcBreakBefore.
tPgControl PageControlFromText(std::string_view text);

// The record with every text cut to what it keeps and the grid within 1 to 255.
TPPVals BoundedOptions(TPPVals vals);

} // namespace vek::common
