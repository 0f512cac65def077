// The N-up printing engine; see nup_engine.h.
#include "common/print/nup_engine.h"

#include "common/text/text_utils.h"

#include <algorithm>
#include <stdexcept>

namespace vek::common {
namespace {

constexpr double kHeaderBoxTop = 0.3; // above the block
constexpr double kHeaderBoxBottom = 0.05;
constexpr double kTitleAbove = 0.237; // top of the title's line above the block
constexpr double kFooterBelow = 0.05; // top of the footer's line below the block
constexpr double kFrameNumberPoints = 4;
constexpr double kFrameGapPad = 0.02; // blank on either side of a frame's number
constexpr int kUnlimitedLines = 9999;

} // namespace

TPrnt::TPrnt(NUpPrinter& printer) : printer_(printer) {}

// Destroying the printer mid-document aborts the open document; once EndDoc has run, Abort finds
// no canvas and does nothing.
TPrnt::~TPrnt()
{
    Abort();
}

void TPrnt::BeginDoc(const std::string& title, bool landscape)
{
    // A non-null canvas marks an open document, so only one document can be open at a time.
    if (canvas_)
        throw std::logic_error("A document is being printed already.");
    // The letter sheet's size in inches, with width and height swapped for landscape.
    sheetWidth_ = landscape ? 11.0 : 8.5;
    sheetHeight_ = landscape ? 8.5 : 11.0;
    canvas_ = &printer_.BeginDoc(title, landscape);
}

void TPrnt::NewSheet()
{
    printer_.NewSheet();
}

void TPrnt::EndDoc()
{
    // The canvas is cleared before the printer's EndDoc, so a throwing EndDoc leaves nothing for a
    // later Abort to abort again.
    canvas_ = nullptr;
    printer_.EndDoc();
}

void TPrnt::Abort() noexcept
{
    if (canvas_) {
        canvas_ = nullptr;
        printer_.Abort();
    }
}

NUpCanvas& TPrnt::Canvas()
{
    // Drawing outside BeginDoc and EndDoc throws here rather than going through a null canvas.
    if (!canvas_)
        throw std::logic_error("No document is being printed.");
    return *canvas_;
}

void TPrnt::ClearFurniture()
{
    headers_.clear();
    columnHeaders_.clear();
    footer_.clear();
    // The default box settings have draw false, so both boxes are switched off.
    headerBox = {};
    columnHeaderBox = {};
}

bool TPrnt::AddHeaderItem(NUpItem item)
{
    // A sixth item is refused and dropped, and the caller gets false.
    if (headers_.size() >= kNUpMaxItems)
        return false;
    item.text = CutText(item.text, kNUpItemMax);
    headers_.push_back(std::move(item));
    return true;
}

bool TPrnt::AddColumnHeaderItem(NUpItem item)
{
    if (columnHeaders_.size() >= kNUpMaxItems)
        return false;
    item.text = CutText(item.text, kNUpItemMax);
    columnHeaders_.push_back(std::move(item));
    return true;
}

void TPrnt::SetFooter(std::string footerTemplate, const NUpFont& font, double y, bool perColumn)
{
    // An empty template means PrintFurniture draws no footer at all.
    footer_ = CutText(footerTemplate, kNUpItemMax);
    footerFont_ = font;
    footerY_ = y;
    footerPerColumn_ = perColumn;
}

std::string TPrnt::FooterText(const std::string& footerTemplate, int number)
{
    std::string text = footerTemplate;
    // Only the first "%d" is replaced, and any other % sequence is kept as it is; "x Page: %d"
    // with 7 gives "x Page: 7". A template without "%d" comes back unchanged.
    const std::size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

void TPrnt::DrawItem(const NUpItem& item, double offset)
{
    NUpCanvas& canvas = Canvas();
    double x = offset + item.x;
    // The item's x is its left edge, middle or right edge, depending on the alignment; centred at
    // 5.5 with text 2 inches wide, it starts at 4.5.
    if (item.align != NUpAlign::Left) {
        const double width = canvas.TextWidth(item.font, item.text);
        x -= item.align == NUpAlign::Centre ? width / 2 : width;
    }
    canvas.Text(x, item.y, item.font, item.text);
}

void TPrnt::PrintFurniture(int sheetNumber, double blockLeft, double blockWidth,
                           const std::vector<NUpColumnSpan>& columns)
{
    NUpCanvas& canvas = Canvas();
    // The boxes are drawn before any text, so the header text is painted after the grey fill.
    if (headerBox.draw)
        canvas.Box({blockLeft, headerBox.top, blockWidth, headerBox.height}, headerBox.grey,
                   headerBox.pen);
    for (const NUpColumnSpan& column : columns)
        if (columnHeaderBox.draw)
            canvas.Box({column.left, columnHeaderBox.top, column.width, columnHeaderBox.height},
                       columnHeaderBox.grey, columnHeaderBox.pen);
    // Header items use sheet coordinates; column-header items are shifted by each column's left
    // edge, so each one repeats over every column.
    for (const NUpItem& item : headers_)
        DrawItem(item, 0);
    for (const NUpColumnSpan& column : columns)
        for (const NUpItem& item : columnHeaders_)
            DrawItem(item, column.left);
    if (footer_.empty())
        return;
    // A single footer carries the sheet number and is centred on the sheet. Column footers are
    // centred in their column, and a column whose pageNumber is 0 gets none.
    if (!footerPerColumn_) {
        DrawItem({FooterText(footer_, sheetNumber), sheetWidth_ / 2, footerY_, NUpAlign::Centre,
                  footerFont_},
                 0);
        return;
    }
    for (const NUpColumnSpan& column : columns)
        if (column.pageNumber > 0)
            DrawItem({FooterText(footer_, column.pageNumber), column.width / 2, footerY_,
                      NUpAlign::Centre, footerFont_},
                     column.left);
}

// The record is bounded once here, so every later step sees values inside their ranges.
TPrnt2P::TPrnt2P(NUpPrinter& printer, const TPPVals& vals, std::string date)
    : TPrnt(printer), vals_(BoundedOptions(vals)), date_(std::move(date))
{}

void TPrnt2P::Begin(const std::string& title)
{
    layout_ = ComputeNUpLayout(vals_);
    pageControl_ = PageControlFromText(vals_.PageControl);
    // In lines-per-page mode at least one line fits a page; in other modes only the text area's
    // height ends a page.
    linesPerPage_ =
        pageControl_ == tPgControl::pcLPP ? std::max(vals_.LinesPerPage, 1) : kUnlimitedLines;
    font_ = {vals_.FontName, static_cast<double>(std::max(vals_.FontSize, 1)), false};

    BeginDoc(title, vals_.Landscape);
    // The metrics need the canvas, so BeginDoc must come first.
    const NUpTextMetrics metrics = Canvas().Metrics(font_);
    // One leading is added to the line height, or two with LargeSpacing; height 0.1 and leading
    // 0.02 give 0.14 or 0.12.
    lineHeight_ = metrics.height + (vals_.LargeSpacing ? 2 : 1) * metrics.leading;

    ClearFurniture();
    const tHeadFoot header = HeadFootFromText(vals_.Header);
    const tHeadFoot footer = HeadFootFromText(vals_.Footer);
    const double top = layout_.topMargin;
    const NUpFont titleFont{font_.name, font_.points + 2, true};
    // Grey 225 and a thin pen, running from 0.3 to 0.05 inch above the block's top. A page header
    // spans the block with the title centred on the sheet; a column header puts the box over each
    // column with the title centred in the frame's width (the text width plus 0.04).
    const NUpBoxSettings box{true, 225, kNUpThinPen, top - kHeaderBoxTop,
                             kHeaderBoxTop - kHeaderBoxBottom};
    if (header == tHeadFoot::hfPage) {
        headerBox = box;
        AddHeaderItem({title, SheetWidth() / 2, top - kTitleAbove, NUpAlign::Centre, titleFont});
    } else if (header == tHeadFoot::hfColumn) {
        columnHeaderBox = box;
        AddColumnHeaderItem({title, (layout_.pageWidth + 0.04) / 2, top - kTitleAbove,
                             NUpAlign::Centre, titleFont});
    }
    if (footer != tHeadFoot::hfNone) {
        // One point smaller than the text and bold, but never below 1 point. Its line starts 0.05
        // inch below the block's bottom.
        const NUpFont footerFont{font_.name, std::max(font_.points - 1, 1.0), true};
        SetFooter(date_ + " Page: %d", footerFont,
                  SheetHeight() - layout_.bottomMargin + kFooterBelow,
                  footer == tHeadFoot::hfColumn);
    }
}

void TPrnt2P::PrintSource(std::istream& source)
{
    // A later source first finishes the open sheet and starts a new one. The sheet, frame and line
    // numbers all restart, so every source counts from 1.
    if (started_) {
        FinishSheet();
        NewSheet();
    }
    sheet_ = 0;
    framesDrawn_ = 0;
    lineNumber_ = 0;
    StartSheet();

    NUpReaderOptions options;
    options.backspace = vals_.InterpretBackspace;
    options.formFeed = vals_.InterpretFormFeed;
    options.tab = vals_.InterpretTab;
    options.tabStop = vals_.TabStop;
    NUpLineReader reader(source, options);
    const std::string& breakText =
        pageControl_ == tPgControl::pcBreakBefore ? vals_.BreakBefore : vals_.BreakAfter;
    // The break text is used only in the two break modes, and an empty break text never breaks.
    const bool breaks = !breakText.empty() && (pageControl_ == tPgControl::pcBreakBefore ||
                                               pageControl_ == tPgControl::pcBreakAfter);
    while (const std::optional<NUpLine> line = reader.Next()) {
        const bool marked = breaks && line->text.find(breakText) != std::string::npos;
        // A marked line starts the next logical page in break-before mode, unless the current page
        // has no lines yet.
        if (marked && pageControl_ == tPgControl::pcBreakBefore && linesOnPage_ > 0)
            breakPending_ = true;
        // A form feed at the start of a line breaks the page without an empty line before it.
        if (!(line->pageBreak && line->text.empty()))
            PlaceLine(vals_.LineNumbers ? NumberedLine(++lineNumber_, line->text) : line->text);
        // In break-after mode, or after a form feed, the next line goes to a new logical page, but
        // only if this one holds lines. An empty form-feed line placed nothing and consumed no
        // line number.
        if ((marked && pageControl_ == tPgControl::pcBreakAfter) || line->pageBreak)
            breakPending_ = linesOnPage_ > 0;
    }
}

void TPrnt2P::PrintMessage(const std::string& text)
{
    // The sheet and frame numbers restart but the line number does not; the text goes in as a
    // single row, without wrapping.
    if (started_) {
        FinishSheet();
        NewSheet();
    }
    sheet_ = 0;
    framesDrawn_ = 0;
    StartSheet();
    PlaceRow(text);
}

void TPrnt2P::End()
{
    if (started_)
        FinishSheet();
    started_ = false;
    EndDoc();
}

void TPrnt2P::StartSheet()
{
    // Resets the per-sheet fill state and puts y at the top of the first logical page's text.
    // Every frame is drawn now, before any text, even those that stay empty.
    ++sheet_;
    started_ = true;
    page_ = 0;
    highestPage_ = 0;
    linesOnPage_ = 0;
    breakPending_ = false;
    y_ = layout_.pages.front().text.top;
    if (vals_.Border)
        DrawFrames();
}

void TPrnt2P::FinishSheet()
{
    // The furniture waits until the sheet is finished, because the column footers depend on
    // highestPage_.
    PrintFurniture(sheet_, layout_.leftMargin, layout_.blockWidth, ColumnSpans());
}

void TPrnt2P::NextPage()
{
    // Past the sheet's last logical page, the sheet is finished and a new one started, and
    // StartSheet puts page_ back to 0.
    if (page_ + 1 >= static_cast<int>(layout_.pages.size())) {
        FinishSheet();
        NewSheet();
        StartSheet();
        return;
    }
    ++page_;
    // Pages fill in increasing index order, so the current page is the highest one used.
    highestPage_ = page_;
    linesOnPage_ = 0;
    breakPending_ = false;
    y_ = layout_.pages[static_cast<std::size_t>(page_)].text.top;
}

void TPrnt2P::PlaceLine(const std::string& text)
{
    NUpCanvas& canvas = Canvas();
    const double width = layout_.pageWidth;
    // Without wrap, or when the text fits, it goes out as one row; PlaceRow passes the text area's
    // right edge to the canvas.
    if (!vals_.Wrap || canvas.TextWidth(font_, text) <= width) {
        PlaceRow(text);
        return;
    }
    std::string_view rest = text;
    while (!rest.empty()) {
        // The longest piece that fits, at least one character so the line always moves on.
        std::size_t low = 1, high = rest.size();
        while (low < high) {
            // Mid rounds up, so the search always shrinks and ends. With 10 characters of which 6
            // fit: mid 6 fits, mid 8 fails, mid 7 fails, leaving 6. This relies on the width
            // growing with the prefix.
            const std::size_t mid = (low + high + 1) / 2;
            if (canvas.TextWidth(font_, rest.substr(0, mid)) <= width)
                low = mid;
            else
                high = mid - 1;
        }
        PlaceRow(std::string(rest.substr(0, low)));
        rest.remove_prefix(low);
    }
}

void TPrnt2P::PlaceRow(const std::string& text)
{
    const NUpRect* area = &layout_.pages[static_cast<std::size_t>(page_)].text;
    // A page is full when the next line would pass its text area's bottom or its line count is
    // reached. A page with no lines always takes the line, so an over-tall line cannot loop
    // forever.
    const bool full = y_ + lineHeight_ > area->Bottom() || linesOnPage_ >= linesPerPage_;
    if (linesOnPage_ > 0 && (breakPending_ || full)) {
        NextPage();
        // page_ may have changed, so the text area is fetched again.
        area = &layout_.pages[static_cast<std::size_t>(page_)].text;
    }
    Canvas().Text(area->left, y_, font_, text, area->Right());
    y_ += lineHeight_;
    ++linesOnPage_;
}

void TPrnt2P::DrawFrames()
{
    NUpCanvas& canvas = Canvas();
    // Frames are numbered unless the footers are per column. Each number is PageOffset plus the
    // running frame count, drawn centred on the frame's bottom edge over a padded box with grey
    // 255 and pen 0.
    const bool numbered = HeadFootFromText(vals_.Footer) != tHeadFoot::hfColumn;
    const NUpFont numberFont{font_.name, kFrameNumberPoints, false};
    for (const NUpLogicalPage& page : layout_.pages) {
        ++framesDrawn_;
        canvas.Box(page.frame, 255, kNUpThinPen);
        if (!numbered)
            continue;
        const std::string number = std::to_string(vals_.PageOffset + framesDrawn_);
        const double w = canvas.TextWidth(numberFont, number);
        const double h = canvas.Metrics(numberFont).height;
        const double centre = page.frame.left + page.frame.width / 2;
        const double y = page.frame.Bottom() - h / 2;
        canvas.Box({centre - w / 2 - kFrameGapPad, y, w + 2 * kFrameGapPad, h}, 255, 0);
        canvas.Text(centre - w / 2, y, numberFont, number);
    }
}

std::vector<NUpColumnSpan> TPrnt2P::ColumnSpans() const
{
    const bool topToBottom = vals_.TopToBottom;
    const int perSheet = static_cast<int>(layout_.pages.size());
    std::vector<NUpColumnSpan> spans;
    for (int c = 0; c < layout_.columns; ++c) {
        const NUpRect& frame =
            layout_.pages[static_cast<std::size_t>(layout_.IndexOf(c, 0, topToBottom))].frame;
        NUpColumnSpan span{frame.left, frame.width, 0};
        // The footer numbers the lowest logical page of the column that was printed on.
        for (int r = layout_.rows - 1; r >= 0; --r) {
            const int index = layout_.IndexOf(c, r, topToBottom);
            if (index <= highestPage_) {
                // With 2 columns and 1 row on sheet 3 and only index 0 used, the left column gets
                // (3-1)*2+0+1 = 5. The right column's only index, 1, is above highestPage_, so it
                // keeps 0.
                span.pageNumber = (sheet_ - 1) * perSheet + index + 1;
                break;
            }
        }
        spans.push_back(span);
    }
    return spans;
}

} // namespace vek::common
