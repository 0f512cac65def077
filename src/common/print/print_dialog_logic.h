// What the suite's print dialog decides, without its widgets: the printers it offers and what it
// says of each, the page range and its checks, copies and collation from the printer's settings,
// the N-up layout page with its font sizes, the option bits, and its keys in FORM.ctx.
#pragma once

#include "common/print/nup_component.h"
#include "common/print/print_status.h"
#include "platform/files/ini_file.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::common {

inline constexpr std::array<const char*, 2> kPrintDlgHeaders = {"No header", "Sheet header"};
inline constexpr std::array<const char*, 2> kPrintDlgFooters = {"No footer", "Sheet footer"};
inline constexpr std::array<const char*, 4> kPrintDlgFormats = {
    "One (8.5 x 11) page per sheet", "One (11 x 8.5) page per sheet",
    "Two pages per (11 x 8.5) sheet", "Two pages per (8.5 x 11) sheet"};

// The bits of SetOptions.
enum PrintDlgOption : unsigned {
    kPdPrintToFile = 0x01,        // the print-to-file box is shown
    kPdPageNums = 0x02,           // Pages can be chosen
    kPdSelection = 0x04,          // Selection can be chosen
    kPdDisablePrintToFile = 0x20, // the print-to-file box is disabled
};

// What GetPrintRange returns.
enum class PrintRange : int { All = 0, Selection = 1, Pages = 2 };

// The number-box ranges of the layout page.
inline constexpr int kPrintDlgTabStopMin = 1;
inline constexpr int kPrintDlgTabStopMax = 20;
inline constexpr int kPrintDlgCopiesMax = 999;
inline constexpr int kPrintDlgFontSizeMax = 400;

// The name of the PDF file in the printer list, as the platform's own print dialog calls it.
inline constexpr const char* kPrintDlgPdfFile = "Print to File (PDF)";

// The dialog's N-up component with the settings it starts from.
void PresetPrintDialogNUp(TManyUp& nup);

class PrintDialogLogic {
public:
    // Printers -----------------------------------------------------------------------------
    // The installed printers and the names the platform's printer list shows.
    void SetPrinters(std::vector<PrinterDescription> printers, std::vector<std::string> names);
    const std::vector<PrinterDescription>& Printers() const { return printers_; }
    std::string DisplayName(int index) const;
    // Whether the printer can be chosen: its display name is in the platform's list.
    bool Listed(int index) const;
    // The printer first selected: the one shown as `currentPrinter`, else the first; the PDF
    // file when there is no printer.
    int InitialPrinter(const std::string& currentPrinter) const;
    // After the printers the dialog offers a PDF file, so that a listing can always be printed.
    void SetPdfFile(std::string file) { pdfFile_ = std::move(file); }
    const std::string& PdfFile() const { return pdfFile_; }
    int PdfFileIndex() const { return static_cast<int>(printers_.size()); }
    bool IsPdfFile(int index) const { return index == PdfFileIndex(); }

    struct PrinterFacts {
        std::string status, type, where, comment;
    };
    PrinterFacts Facts(int index) const;
    int selected = -1;

    // Copies and collation, from the printer's settings.
    void ApplyPrinterCaps(const PrinterDevMode& mode);
    bool copiesEnabled = false;
    int copies = 1;
    bool collateEnabled = false;
    bool collate = false;
    std::string_view CollatePicture() const;

    // Page range -----------------------------------------------------------------------------
    int firstPage = 1;
    void SetMaxPage(int n) { maxPage_ = n; }
    int GetMaxPage() const { return maxPage_; }
    // The caption of the All choice: "&All", or "&All <n> pages" from 2 pages on.
    std::string AllCaption() const;
    std::string fromText = "1";
    std::string toText = "1";
    int GetFromPage() const { return PageNumber(fromText); }
    int GetToPage() const { return PageNumber(toText); }
    void SetFromPage(int n) { fromText = std::to_string(n); }
    void SetToPage(int n) { toText = std::to_string(n); }
    // A box's text as a number: 0 for an empty or unreadable text, capped at the largest int.
    static int PageNumber(std::string_view text);
    PrintRange range = PrintRange::All;
    bool RangeBoxesEnabled() const { return range == PrintRange::Pages; }
    // The key filter of the from and to boxes: control characters and digits pass.
    static bool KeyAccepted(char32_t c) { return c < 20 || (c >= '0' && c <= '9'); }

    // Option bits ----------------------------------------------------------------------------
    void SetOptions(unsigned bits);
    bool printToFileShown = false;
    bool printToFileEnabled = true;
    bool pagesEnabled = false;
    bool selectionEnabled = false;

    // Layout page ----------------------------------------------------------------------------
    int header = 0; // index of kPrintDlgHeaders
    int footer = 0;
    int format = 0; // index of kPrintDlgFormats
    int tabStop = 8;
    bool border = false;
    bool lineNumbers = false;
    std::string fontName = "Courier New";
    int fontSize = 10; // the size shown, which the font dialog holds
    int fontScript = 0;
    bool oneUp = true;
    int oneUpSize = 10;
    int twoUpSize = 6;
    // When the dialog is shown: the other format's size follows from the font's.
    void Showing();
    void FormatChanged(int newFormat);
    // After the font dialog's OK.
    void FontChosen(const std::string& name, int size, int script);
    std::string_view UpPicture() const;

    // OK -------------------------------------------------------------------------------------
    // Empty boxes become "0"; then the first failing check's text, nothing when all pass.
    std::optional<std::string> CheckPages();
    // The layout page into the N-up component.
    void ApplyLayout(TManyUp& nup) const;
    // The range as the caller reads it: the boxes' numbers with Pages, else first to last page.
    void FinishPages();

    // FORM.ctx -------------------------------------------------------------------------------
    // Each key defaults to the current value; the format comes first, as it resets header,
    // footer and border.
    void LoadCtx(const platform::IniDocument& ini, std::string_view section);
    void SaveCtx(platform::IniDocument& ini, std::string_view section,
                 const std::string& printerName) const;

private:
    // The size of the format not shown, from the one shown.
    void DeriveSizes();

    std::vector<PrinterDescription> printers_;
    std::vector<std::string> names_;
    std::string pdfFile_;
    int maxPage_ = 1;
};

} // namespace vek::common
