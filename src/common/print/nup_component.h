// The N-up text printer as a component: properties with their ranges, printing a file or the
// clipboard's text, the options dialog, and the copies between the properties and the option
// record. TTwoUp prints two logical pages (or one) per sheet; TManyUp any grid of them.
#pragma once

#include "common/print/nup_canvas.h"
#include "common/print/nup_options.h"

#include <functional>
#include <optional>
#include <string>

namespace vek::common {

// Edits an option record in the options dialog; true when it closed with OK.
class NUpOptionsEditor {
public:
    virtual ~NUpOptionsEditor() = default;
    // `layoutPages`: whether the "Page Control" and "Metrics" pages are offered.
    virtual bool Edit(TPPVals& vals, bool layoutPages) = 0;
};

// The name Print takes for the clipboard's text.
inline constexpr const char* kNUpClipboard = "CLIPBOARD";

class TCustomNUp {
public:
    TCustomNUp();
    virtual ~TCustomNUp();
    TCustomNUp(const TCustomNUp&) = delete;
    TCustomNUp& operator=(const TCustomNUp&) = delete;

    // What it prints with; none of them is owned. Without a printer Print prints nothing.
    void SetPrinter(NUpPrinter* printer) { printer_ = printer; }
    void SetOptionsEditor(NUpOptionsEditor* editor) { editor_ = editor; }
    // The clipboard's text, nothing when it holds none.
    std::function<std::optional<std::string>()> ClipboardText;
    // The date the footers start with; the C library's local date when unset.
    std::function<std::string()> DateText;

    // Prints the file (kNUpClipboard: the clipboard's text) as many times as the record's number
    // of copies, in one document. A missing file prints "File Not Found", one that cannot be read
    // "File Cannot be Opened". False when nothing was printed: no printer, or no text on the
    // clipboard. Printer errors go on to the caller, the document dropped.
    bool Print(const std::string& fileName);
    // Shows the options dialog on the option record: 1 after OK (the record copied back into
    // the properties), 2 after Cancel or without a dialog.
    int Options();

    TPPVals PropertiesToOptions() const;
    // The reverse copy. A value outside a property's range is brought to the nearest end of it.
    void OptionsToProperties(const TPPVals& vals);

    // Properties. A setter given a value outside the property's range keeps the old value.
    const NUpFont& Font() const { return font_; }
    void SetFont(const NUpFont& font);
    bool Border() const { return border_; }
    void SetBorder(bool on) { border_ = on; }
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    tHeadFoot Header() const { return header_; }
    void SetHeader(tHeadFoot kind) { header_ = kind; }
    tHeadFoot Footer() const { return footer_; }
    void SetFooter(tHeadFoot kind) { footer_ = kind; }
    bool InterpretControls() const { return interpretControls_; }
    void SetInterpretControls(bool on) { interpretControls_ = on; }
    bool LineNumbers() const { return lineNumbers_; }
    void SetLineNumbers(bool on) { lineNumbers_ = on; }
    int TabStop() const { return tabStop_; }
    void SetTabStop(int n);
    tPgControl PageControl() const { return pageControl_; }
    void SetPageControl(tPgControl mode) { pageControl_ = mode; }
    const std::string& BreakValue() const { return breakValue_; }
    void SetBreakValue(std::string text);
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    int LinesPerPage() const { return linesPerPage_; }
    void SetLinesPerPage(int n);
    // The number of copies the options dialog's printer set-up chose (1 to 999).
    int Copies() const { return copies_; }

protected:
    // Whether the component prints one logical page per sheet whatever its columns.
    virtual bool ForcesOneUp() const { return false; }
    virtual void SetOneUpFromOptions(bool) {}
    virtual bool OffersLayoutPages() const { return true; }

    // The layout properties; TManyUp makes them public.
    int Columns() const { return columns_; }
    void SetColumns(int n);
    int Rows() const { return rows_; }
    void SetRows(int n);
    int LogicalMajorSize() const { return majorSize_; }
    void SetLogicalMajorSize(int n);
    int LogicalMinorSize() const { return minorSize_; }
    void SetLogicalMinorSize(int n);
    int ColumnSpacing() const { return columnSpacing_; }
    void SetColumnSpacing(int n);
    int RowSpacing() const { return rowSpacing_; }
    void SetRowSpacing(int n);
    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation o) { orientation_ = o; }
    int HorizontalAdjust() const { return horizontalAdjust_; }
    void SetHorizontalAdjust(int n);
    int VerticalAdjust() const { return verticalAdjust_; }
    void SetVerticalAdjust(int n);
    TPrintOrder Order() const { return order_; }
    void SetOrder(TPrintOrder o) { order_ = o; }
    int PageOffset() const { return pageOffset_; }
    void SetPageOffset(int n);
    bool LargeSpacing() const { return largeSpacing_; }
    void SetLargeSpacing(bool on) { largeSpacing_ = on; }

private:
    NUpPrinter* printer_ = nullptr;
    NUpOptionsEditor* editor_ = nullptr;

    NUpFont font_{"Courier New", 6, false};
    bool border_ = true;
    std::string title_;
    tHeadFoot header_ = tHeadFoot::hfPage;
    tHeadFoot footer_ = tHeadFoot::hfPage;
    bool interpretControls_ = true;
    bool lineNumbers_ = false;
    int tabStop_ = 8;
    tPgControl pageControl_ = tPgControl::pcAuto;
    std::string breakValue_;
    bool wrap_ = true;
    int linesPerPage_ = 50;
    int copies_ = 1;
    int columns_ = 2;
    int rows_ = 1;
    int majorSize_ = 98;
    int minorSize_ = 77;
    int columnSpacing_ = 6;
    int rowSpacing_ = 6;
    TPrinterOrientation orientation_ = TPrinterOrientation::poLandscape;
    int horizontalAdjust_ = 0;
    int verticalAdjust_ = 0;
    TPrintOrder order_ = TPrintOrder::poLeftToRight;
    int pageOffset_ = 0;
    bool largeSpacing_ = true;
};

// Two logical pages side by side on a landscape sheet, or one with OneUp.
class TTwoUp : public TCustomNUp {
public:
    bool OneUp() const { return oneUp_; }
    void SetOneUp(bool on) { oneUp_ = on; }

protected:
    bool ForcesOneUp() const override { return oneUp_; }
    void SetOneUpFromOptions(bool on) override { oneUp_ = on; }
    bool OffersLayoutPages() const override { return false; }

private:
    bool oneUp_ = false;
};

// Any grid of logical pages, up to 16 by 16, in either orientation and order.
class TManyUp : public TCustomNUp {
public:
    using TCustomNUp::Columns;
    using TCustomNUp::ColumnSpacing;
    using TCustomNUp::HorizontalAdjust;
    using TCustomNUp::LargeSpacing;
    using TCustomNUp::LogicalMajorSize;
    using TCustomNUp::LogicalMinorSize;
    using TCustomNUp::Order;
    using TCustomNUp::Orientation;
    using TCustomNUp::PageOffset;
    using TCustomNUp::Rows;
    using TCustomNUp::RowSpacing;
    using TCustomNUp::SetColumns;
    using TCustomNUp::SetColumnSpacing;
    using TCustomNUp::SetHorizontalAdjust;
    using TCustomNUp::SetLargeSpacing;
    using TCustomNUp::SetLogicalMajorSize;
    using TCustomNUp::SetLogicalMinorSize;
    using TCustomNUp::SetOrder;
    using TCustomNUp::SetOrientation;
    using TCustomNUp::SetPageOffset;
    using TCustomNUp::SetRows;
    using TCustomNUp::SetRowSpacing;
    using TCustomNUp::SetVerticalAdjust;
    using TCustomNUp::VerticalAdjust;
};

// The C library's short local date, the footers' default.
std::string LocalDateText();

} // namespace vek::common
