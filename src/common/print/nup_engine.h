// The N-up printing engine. TPrnt keeps a document of letter sheets and the furniture printed on
// each (header and column-header items, the footer, the grey header box); TPrnt2P lays logical
// pages out on the sheets and fills them with the lines of a text source.
#pragma once

#include "common/print/nup_canvas.h"
#include "common/print/nup_layout.h"
#include "common/print/nup_line_reader.h"
#include "common/print/nup_options.h"

#include <istream>
#include <string>
#include <vector>

namespace vek::common {

enum class NUpAlign { Left, Centre, Right };

// A text printed on every sheet. For a column-header item, x counts from the column's left edge.
struct NUpItem {
    std::string text; // at most kNUpItemMax characters
    double x = 0;     // where it is aligned
    double y = 0;     // top of its line
    NUpAlign align = NUpAlign::Left;
    NUpFont font;
};

struct NUpBoxSettings {
    bool draw = false;
    int grey = 225;
    double pen = 0;
    double top = 0; // the box spans the block (or a column) from here
    double height = 0;
};

// A column of logical pages as the sheet furniture sees it.
struct NUpColumnSpan {
    double left = 0;
    double width = 0;
    int pageNumber = 0; // the number its footer carries; 0 for none
};

inline constexpr std::size_t kNUpItemMax = 240;
inline constexpr std::size_t kNUpMaxItems = 5;
inline constexpr double kNUpThinPen = 0.005; // inches

class TPrnt {
public:
    explicit TPrnt(NUpPrinter& printer);
    virtual ~TPrnt();
    TPrnt(const TPrnt&) = delete;
    TPrnt& operator=(const TPrnt&) = delete;

    void BeginDoc(const std::string& title, bool landscape);
    void NewSheet();
    void EndDoc();
    void Abort() noexcept;
    bool Printing() const { return canvas_ != nullptr; }
    NUpCanvas& Canvas();

    double SheetWidth() const { return sheetWidth_; }
    double SheetHeight() const { return sheetHeight_; }

    // Furniture; an item past kNUpMaxItems is refused (false), a longer text cut.
    void ClearFurniture();
    bool AddHeaderItem(NUpItem item);
    bool AddColumnHeaderItem(NUpItem item);
    // The footer: "%d" in the template stands for the number; centred at the sheet's middle or,
    // with column footers, under each column.
    void SetFooter(std::string footerTemplate, const NUpFont& font, double y, bool perColumn);
    NUpBoxSettings headerBox;       // across the block
    NUpBoxSettings columnHeaderBox; // over each column

    // Prints the furniture of the current sheet: the boxes, the header items, the footer.
    void PrintFurniture(int sheetNumber, double blockLeft, double blockWidth,
                        const std::vector<NUpColumnSpan>& columns);

    // The template with its first "%d" replaced by the number (no other format is read).
    static std::string FooterText(const std::string& footerTemplate, int number);

protected:
    void DrawItem(const NUpItem& item, double offset);

private:
    NUpPrinter& printer_;
    NUpCanvas* canvas_ = nullptr;
    double sheetWidth_ = 8.5;
    double sheetHeight_ = 11;
    std::vector<NUpItem> headers_;
    std::vector<NUpItem> columnHeaders_;
    std::string footer_;
    NUpFont footerFont_;
    double footerY_ = 0;
    bool footerPerColumn_ = false;
};

class TPrnt2P : public TPrnt {
public:
    // `date` is the text the footers start with.
    TPrnt2P(NUpPrinter& printer, const TPPVals& vals, std::string date);

    // Begins the document and its first sheet.
    void Begin(const std::string& title);
    // Prints the source from a new sheet (the first sheet for the first source).
    void PrintSource(std::istream& source);
    // Prints one line of text from a new sheet, for a source that cannot be read.
    void PrintMessage(const std::string& text);
    // Prints the last sheet's furniture and ends the document.
    void End();

    const NUpLayout& Layout() const { return layout_; }
    double LineHeight() const { return lineHeight_; }

private:
    void StartSheet();
    void FinishSheet();
    void NextPage();
    void PlaceLine(const std::string& text);
    void PlaceRow(const std::string& text);
    void DrawFrames();
    std::vector<NUpColumnSpan> ColumnSpans() const;

    TPPVals vals_;
    std::string date_;
    NUpLayout layout_;
    NUpFont font_;
    double lineHeight_ = 0;
    int linesPerPage_ = 9999;
    tPgControl pageControl_ = tPgControl::pcAuto;

    bool started_ = false; // a sheet is open
    int sheet_ = 0;        // sheets begun in this source, from 1
    int page_ = 0;         // fill-order index on the sheet
    int highestPage_ = 0;  // highest index used on the sheet
    int linesOnPage_ = 0;
    bool breakPending_ = false;
    double y_ = 0;
    int lineNumber_ = 0;
    int framesDrawn_ = 0; // running number of the frames, across sheets
};

} // namespace vek::common
