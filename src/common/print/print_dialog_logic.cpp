// The print dialog's logic; see print_dialog_logic.h.
#include "common/print/print_dialog_logic.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace vek::common {
namespace {

// Rounds |size| * times / by to the nearest int. For example, 10 * 6 / 10 = 6, 6 * 10 / 6 = 10,
// and 7 * 6 / 10 = 4.2 gives 4. Callers pass 10 or 6 as the divisor.
int Scaled(int size, int times, int by)
{
    return static_cast<int>(std::lround(std::abs(size) * static_cast<double>(times) / by));
}

// Formats 2 and 3 put two pages on a sheet; formats 0 and 1 are one-up.
bool IsTwoUpFormat(int format)
{
    return format >= 2;
}

} // namespace

// Several settings differ from TPPVals defaults: wrap off, 50 lines per page, a 1x1 grid and
// left-to-right order. ApplyLayout later overwrites the header, footer, orientation, grid, font,
// tab stop, border and line numbers from the layout page.
void PresetPrintDialogNUp(TManyUp& nup)
{
    nup.SetFont({"Courier New", 6, false});
    nup.SetBorder(true);
    nup.SetHeader(tHeadFoot::hfPage);
    nup.SetFooter(tHeadFoot::hfPage);
    nup.SetInterpretControls(true);
    nup.SetLineNumbers(false);
    nup.SetTabStop(8);
    nup.SetPageControl(tPgControl::pcAuto);
    nup.SetWrap(false);
    nup.SetLinesPerPage(50);
    nup.SetColumns(1);
    nup.SetRows(1);
    nup.SetLogicalMajorSize(98);
    nup.SetLogicalMinorSize(77);
    nup.SetColumnSpacing(6);
    nup.SetRowSpacing(6);
    nup.SetOrientation(TPrinterOrientation::poLandscape);
    nup.SetHorizontalAdjust(0);
    nup.SetVerticalAdjust(0);
    nup.SetOrder(TPrintOrder::poLeftToRight);
    nup.SetPageOffset(0);
    nup.SetLargeSpacing(true);
}

// The old selection may not exist in the new list, so it is cleared.
void PrintDialogLogic::SetPrinters(std::vector<PrinterDescription> printers,
                                   std::vector<std::string> names)
{
    printers_ = std::move(printers);
    names_ = std::move(names);
    selected = -1;
}

// Any index outside printers_ yields an empty name, including PdfFileIndex.
std::string PrintDialogLogic::DisplayName(int index) const
{
    if (index < 0 || index >= static_cast<int>(printers_.size()))
        return {};
    return PrinterDisplayName(printers_[static_cast<std::size_t>(index)], names_);
}

// An empty name is never listed, so the PDF entry and out-of-range indexes are never Listed.
bool PrintDialogLogic::Listed(int index) const
{
    const std::string shown = DisplayName(index);
    return !shown.empty() && std::find(names_.begin(), names_.end(), shown) != names_.end();
}

// An empty currentPrinter matches nothing. Otherwise the first printer whose display name equals
// it wins.
int PrintDialogLogic::InitialPrinter(const std::string& currentPrinter) const
{
    for (int i = 0; i < static_cast<int>(printers_.size()); ++i)
        if (!currentPrinter.empty() && DisplayName(i) == currentPrinter)
            return i;
    return printers_.empty() ? PdfFileIndex() : 0;
}

// The PDF check must come first: PdfFileIndex equals printers_.size(), which the bounds check
// below would turn into empty facts.
PrintDialogLogic::PrinterFacts PrintDialogLogic::Facts(int index) const
{
    if (IsPdfFile(index))
        return {"Ready", "PDF file", pdfFile_, ""};
    if (index < 0 || index >= static_cast<int>(printers_.size()))
        return {};
    const PrinterDescription& p = printers_[static_cast<std::size_t>(index)];
    return {PrinterStatusText(p), p.driver, p.port, p.comment};
}

// Collation is on only when the driver reports the collate field and its value is 1. copies
// changes only when the copies field is reported, and is then clamped to 1..999.
void PrintDialogLogic::ApplyPrinterCaps(const PrinterDevMode& mode)
{
    collateEnabled = (mode.fields & kDevModeCollate) != 0;
    collate = collateEnabled && mode.collate == 1;
    copiesEnabled = (mode.fields & kDevModeCopies) != 0;
    if (copiesEnabled)
        copies = std::clamp(mode.copies, 1, kPrintDlgCopiesMax);
}

std::string_view PrintDialogLogic::CollatePicture() const
{
    return collate ? "IDB_MISC_COLLATE_ON" : "IDB_MISC_COLLATE_OFF";
}

// A maxPage_ of 5 gives "&All 5 pages"; 1 or less gives "&All".
std::string PrintDialogLogic::AllCaption() const
{
    return maxPage_ < 2 ? "&All" : "&All " + std::to_string(maxPage_) + " pages";
}

// from_chars accepts a leading minus but no plus sign or spaces. "12a" gives 0. Digits beyond long
// long report result_out_of_range and give INT_MAX. A value that fits long long but not int is
// clamped: "3000000000" gives INT_MAX and "-3000000000" gives INT_MIN.
int PrintDialogLogic::PageNumber(std::string_view text)
{
    long long n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error == std::errc::result_out_of_range)
        return INT_MAX;
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

// Every flag is recomputed from bits, so each call replaces the previous options. Print-to-file
// stays enabled unless the disable bit is set.
void PrintDialogLogic::SetOptions(unsigned bits)
{
    printToFileShown = (bits & kPdPrintToFile) != 0;
    printToFileEnabled = (bits & kPdDisablePrintToFile) == 0;
    pagesEnabled = (bits & kPdPageNums) != 0;
    selectionEnabled = (bits & kPdSelection) != 0;
}

void PrintDialogLogic::Showing()
{
    fontSize = std::abs(fontSize);
    // With a two-up format back from FORM.ctx, the size shown is the two-up one.
    DeriveSizes();
}

// With oneUp, a font size of 10 makes twoUpSize 6. Otherwise a size of 6 makes oneUpSize 10.
void PrintDialogLogic::DeriveSizes()
{
    if (oneUp) {
        oneUpSize = fontSize;
        twoUpSize = Scaled(fontSize, 6, 10);
    } else {
        twoUpSize = fontSize;
        oneUpSize = Scaled(fontSize, 10, 6);
    }
}

// Out-of-range formats are ignored. Header, footer and border are reset on every call. fontSize
// swaps to the stored size only when crossing between one-up and two-up. A change within the same
// kind keeps the current size, and the stored sizes are not recomputed here.
void PrintDialogLogic::FormatChanged(int newFormat)
{
    if (newFormat < 0 || newFormat >= static_cast<int>(kPrintDlgFormats.size()))
        return;
    format = newFormat;
    if (!IsTwoUpFormat(newFormat)) {
        header = 0;
        footer = 0;
        border = false;
        if (!oneUp)
            fontSize = oneUpSize;
        oneUp = true;
    } else {
        header = 1;
        footer = 1;
        border = true;
        if (oneUp)
            fontSize = twoUpSize;
        oneUp = false;
    }
}

// The size is stored without its sign, then the other kind's size is derived from it.
void PrintDialogLogic::FontChosen(const std::string& name, int size, int script)
{
    fontName = name;
    fontScript = script;
    fontSize = std::abs(size);
    DeriveSizes();
}

// Format 0 and any unknown format show the one-page picture.
std::string_view PrintDialogLogic::UpPicture() const
{
    switch (format) {
    case 1:
        return "IDB_32_1PAGELONG_UP";
    case 2:
        return "IDB_32_2PAGE_UP";
    case 3:
        return "IDB_32_2PAGELONG_UP";
    default:
        return "IDB_32_1PAGE_UP";
    }
}

// These texts are rewritten in place. The checks run in order and only the first failure is
// reported. For example, From "5" To "3" gives the first message. From "0" To "0" with firstPage 1
// passes the first two checks and fails the third.
std::optional<std::string> PrintDialogLogic::CheckPages()
{
    if (fromText.empty())
        fromText = "0";
    if (toText.empty())
        toText = "0";
    const int from = GetFromPage();
    const int to = GetToPage();
    if (from > to)
        return "The 'From' value cannot be greater than the 'To' value.";
    if (from > maxPage_)
        return "The 'From' value cannot be greater than the last page.";
    if (from < firstPage)
        return "The 'From' value cannot be less than the first page.";
    if (to > maxPage_)
        return "The 'To' value cannot be greater than the last page.";
    return std::nullopt;
}

void PrintDialogLogic::ApplyLayout(TManyUp& nup) const
{
    nup.SetHeader(header == 1 ? tHeadFoot::hfPage : tHeadFoot::hfNone);
    nup.SetFooter(footer == 1 ? tHeadFoot::hfPage : tHeadFoot::hfNone);
    switch (format) {
    case 0:
    case 1:
        nup.SetOrientation(format == 0 ? TPrinterOrientation::poPortrait
                                       : TPrinterOrientation::poLandscape);
        nup.SetColumns(1);
        nup.SetRows(1);
        break;
    case 2:
        nup.SetOrientation(TPrinterOrientation::poLandscape);
        nup.SetColumns(2);
        nup.SetRows(1);
        break;
    case 3:
        nup.SetOrientation(TPrinterOrientation::poPortrait);
        nup.SetColumns(1);
        nup.SetRows(2);
        break;
    default:
        break;
    }
    nup.SetFont({fontName, static_cast<double>(fontSize), false});
    nup.SetTabStop(tabStop);
    nup.SetBorder(border);
    nup.SetLineNumbers(lineNumbers);
}

// Reading and writing back normalises the box texts: "007" becomes "7", and "abc" or "" becomes
// "0".
void PrintDialogLogic::FinishPages()
{
    if (range == PrintRange::Pages) {
        SetFromPage(GetFromPage());
        SetToPage(GetToPage());
    } else {
        SetFromPage(firstPage);
        SetToPage(maxPage_);
    }
}

// The format is read first through FormatChanged. That call can reset header, footer and border
// and swap fontSize; the keys read after it then override those values.
void PrintDialogLogic::LoadCtx(const platform::IniDocument& ini, std::string_view section)
{
    // A stored value outside low..high is ignored and the current value kept, so a tab stop of 50
    // leaves tabStop as it was.
    const auto number = [&](std::string_view key, int current, int low, int high) {
        const int n = ini.ReadInteger(section, key, current);
        return n >= low && n <= high ? n : current;
    };
    const auto flag = [&](std::string_view key, bool current) {
        // Any non-zero integer reads as true.
        return ini.ReadInteger(section, key, current ? 1 : 0) != 0;
    };
    FormatChanged(number("LayoutFormat", format, 0, 3));
    header = number("LayoutHeader", header, 0, 1);
    footer = number("LayoutFooter", footer, 0, 1);
    tabStop = number("LayoutTabStop", tabStop, kPrintDlgTabStopMin, kPrintDlgTabStopMax);
    border = flag("LayoutBorder", border);
    lineNumbers = flag("LayoutLineNumbers", lineNumbers);
    const std::string name = ini.ReadString(section, "LayoutFontName", fontName);
    // An empty stored name keeps the current font.
    if (!name.empty())
        fontName = name;
    fontSize = number("LayoutFontSize", fontSize, 1, kPrintDlgFontSizeMax);
    // The script is taken as stored, with no range check.
    fontScript = ini.ReadInteger(section, "LayoutFontScript", fontScript);
}

// Writes the same layout keys LoadCtx reads, plus PrinterName, which LoadCtx does not read.
void PrintDialogLogic::SaveCtx(platform::IniDocument& ini, std::string_view section,
                               const std::string& printerName) const
{
    ini.WriteString(section, "PrinterName", printerName);
    ini.WriteInteger(section, "LayoutHeader", header);
    ini.WriteInteger(section, "LayoutFooter", footer);
    ini.WriteInteger(section, "LayoutFormat", format);
    ini.WriteInteger(section, "LayoutTabStop", tabStop);
    ini.WriteInteger(section, "LayoutBorder", border ? 1 : 0);
    ini.WriteInteger(section, "LayoutLineNumbers", lineNumbers ? 1 : 0);
    ini.WriteString(section, "LayoutFontName", fontName);
    ini.WriteInteger(section, "LayoutFontSize", fontSize);
    ini.WriteInteger(section, "LayoutFontScript", fontScript);
}

} // namespace vek::common
