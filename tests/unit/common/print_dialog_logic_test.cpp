// The print dialog's logic: the page checks in their order, the one-up and two-up font sizes,
// option bits, the All caption, copies and collation, the printers' texts, the layout handed to
// the N-up component, and its keys in FORM.ctx.
#include "common/print/print_dialog_logic.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vek::common;

TEST(PrintDialogLogic, AllCaptionCountsThePages)
{
    PrintDialogLogic d;
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "&All"}, {1, "&All"}, {2, "&All 2 pages"}, {12, "&All 12 pages"}};
    for (const auto& [pages, caption] : cases) {
        d.SetMaxPage(pages);
        EXPECT_EQ(d.GetMaxPage(), pages);
        EXPECT_EQ(d.AllCaption(), caption);
    }
}

TEST(PrintDialogLogic, OKChecksGiveTheFirstFailingText)
{
    struct CheckCase {
        const char* from;
        const char* to;
        int first, last;
        std::optional<std::string> text;
    };
    const std::string fromTo = "The 'From' value cannot be greater than the 'To' value.";
    const std::string fromLast = "The 'From' value cannot be greater than the last page.";
    const std::string fromFirst = "The 'From' value cannot be less than the first page.";
    const std::string toLast = "The 'To' value cannot be greater than the last page.";
    const std::vector<CheckCase> cases = {
        {"1", "12", 1, 12, std::nullopt},
        {"3", "3", 3, 5, std::nullopt},
        {"5", "3", 1, 12, fromTo},
        {"20", "3", 1, 12, fromTo},    // also beyond the last page: the first check wins
        {"13", "14", 1, 12, fromLast}, // and the To value too
        {"", "", 1, 12, fromFirst},    // empty boxes are 0
        {"1", "5", 2, 12, fromFirst},
        {"2", "13", 1, 12, toLast},
        {"99999999999", "99999999999", 1, 12, fromLast},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        PrintDialogLogic d;
        d.fromText = c.from;
        d.toText = c.to;
        d.firstPage = c.first;
        d.SetMaxPage(c.last);
        EXPECT_EQ(d.CheckPages(), c.text);
    }
    PrintDialogLogic d;
    d.fromText = d.toText = "";
    (void)d.CheckPages();
    EXPECT_EQ(d.fromText, "0");
    EXPECT_EQ(d.toText, "0");
}

TEST(PrintDialogLogic, TheRangeComesBackAsTheCallerReadsIt)
{
    PrintDialogLogic d;
    d.firstPage = 2;
    d.SetMaxPage(9);
    d.fromText = "4";
    d.toText = "6";
    d.range = PrintRange::Pages;
    EXPECT_TRUE(d.RangeBoxesEnabled());
    d.FinishPages();
    EXPECT_EQ(d.GetFromPage(), 4);
    EXPECT_EQ(d.GetToPage(), 6);
    d.range = PrintRange::Selection;
    EXPECT_FALSE(d.RangeBoxesEnabled());
    d.FinishPages();
    EXPECT_EQ(d.GetFromPage(), 2);
    EXPECT_EQ(d.GetToPage(), 9);
    EXPECT_EQ(static_cast<int>(PrintRange::All), 0);
    EXPECT_EQ(static_cast<int>(PrintRange::Selection), 1);
    EXPECT_EQ(static_cast<int>(PrintRange::Pages), 2);
}

TEST(PrintDialogLogic, KeyFilterLetsDigitsAndControlsThrough)
{
    for (const char32_t c : {U'0', U'9', U'\b', U'\x13', U'\r'})
        EXPECT_TRUE(PrintDialogLogic::KeyAccepted(c)) << static_cast<int>(c);
    for (const char32_t c : {U'a', U' ', U'-', U'\x14', U'\x1b', U'\u0663'})
        EXPECT_FALSE(PrintDialogLogic::KeyAccepted(c)) << static_cast<int>(c);
}

TEST(PrintDialogLogic, OptionBitsShowAndEnableTheChoices)
{
    struct OptionCase {
        unsigned bits;
        bool fileShown, fileEnabled, pages, selection;
    };
    const std::vector<OptionCase> cases = {
        {0x00, false, true, false, false}, {0x01, true, true, false, false},
        {0x21, true, false, false, false}, {0x02, false, true, true, false},
        {0x04, false, true, false, true},  {14, false, true, true, true}, // 0x08 means nothing
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.bits);
        PrintDialogLogic d;
        d.SetOptions(c.bits);
        EXPECT_EQ(d.printToFileShown, c.fileShown);
        EXPECT_EQ(d.printToFileEnabled, c.fileEnabled);
        EXPECT_EQ(d.pagesEnabled, c.pages);
        EXPECT_EQ(d.selectionEnabled, c.selection);
    }
}

TEST(PrintDialogLogic, OneUpAndTwoUpFontSizesFollowEachOther)
{
    PrintDialogLogic d;
    d.fontSize = -10; // a size as a font dialog may give it
    d.Showing();
    EXPECT_EQ(d.fontSize, 10);
    EXPECT_EQ(d.oneUpSize, 10);
    EXPECT_EQ(d.twoUpSize, 6);

    // Format 0 to 2 and back restores the one-up size.
    d.FormatChanged(2);
    EXPECT_EQ(d.fontSize, 6);
    EXPECT_FALSE(d.oneUp);
    EXPECT_EQ(d.header, 1);
    EXPECT_EQ(d.footer, 1);
    EXPECT_TRUE(d.border);
    EXPECT_EQ(d.UpPicture(), "IDB_32_2PAGE_UP");
    d.FormatChanged(3); // two-up to two-up keeps the size
    EXPECT_EQ(d.fontSize, 6);
    EXPECT_EQ(d.UpPicture(), "IDB_32_2PAGELONG_UP");
    d.FormatChanged(0);
    EXPECT_EQ(d.fontSize, 10);
    EXPECT_TRUE(d.oneUp);
    EXPECT_EQ(d.header, 0);
    EXPECT_FALSE(d.border);
    EXPECT_EQ(d.UpPicture(), "IDB_32_1PAGE_UP");
    d.FormatChanged(1);
    EXPECT_EQ(d.UpPicture(), "IDB_32_1PAGELONG_UP");

    struct FontCase {
        bool twoUp;
        int chosen, oneUp, twoUp_;
    };
    for (const FontCase& c : std::vector<FontCase>{{false, 11, 11, 7},
                                                   {false, 9, 9, 5},
                                                   {false, -12, 12, 7},
                                                   {true, 7, 12, 7},
                                                   {true, 5, 8, 5},
                                                   {true, 8, 13, 8}}) {
        SCOPED_TRACE(c.chosen);
        PrintDialogLogic f;
        f.Showing();
        f.FormatChanged(c.twoUp ? 2 : 0);
        f.FontChosen("Liberation Mono", c.chosen, 0);
        EXPECT_EQ(f.oneUpSize, c.oneUp);
        EXPECT_EQ(f.twoUpSize, c.twoUp_);
        EXPECT_EQ(f.fontSize, c.twoUp ? c.twoUp_ : c.oneUp);
        EXPECT_EQ(f.fontName, "Liberation Mono");
        f.FormatChanged(c.twoUp ? 0 : 2);
        EXPECT_EQ(f.fontSize, c.twoUp ? c.oneUp : c.twoUp_);
    }
}

TEST(PrintDialogLogic, CopiesAndCollationComeFromThePrinter)
{
    PrintDialogLogic d;
    d.ApplyPrinterCaps({kDevModeCopies | kDevModeCollate, 3, 1});
    EXPECT_TRUE(d.copiesEnabled);
    EXPECT_EQ(d.copies, 3);
    EXPECT_TRUE(d.collateEnabled);
    EXPECT_TRUE(d.collate);
    EXPECT_EQ(d.CollatePicture(), "IDB_MISC_COLLATE_ON");

    // Without collation the box is cleared and disabled; without copies the count stays.
    d.ApplyPrinterCaps({0, 7, 1});
    EXPECT_FALSE(d.collateEnabled);
    EXPECT_FALSE(d.collate);
    EXPECT_FALSE(d.copiesEnabled);
    EXPECT_EQ(d.copies, 3);
    EXPECT_EQ(d.CollatePicture(), "IDB_MISC_COLLATE_OFF");

    d.ApplyPrinterCaps({kDevModeCollate, 1, 0});
    EXPECT_TRUE(d.collateEnabled);
    EXPECT_FALSE(d.collate);
}

TEST(PrintDialogLogic, PrintersAreDescribedAndTheCurrentOneSelected)
{
    PrinterDescription p1{"P1",     "LPT1:", "Laser 4000",    "second floor",
                          "Room 2", 0,       kPrinterPaperJam};
    PrinterDescription p2{"P2", "P2", "Ink 10", "", "", kPrinterAttributeDefault, 0};
    PrintDialogLogic d;
    d.SetPrinters({p1, p2}, {"P1 on LPT1:", "P2"});
    EXPECT_EQ(d.DisplayName(0), "P1 on LPT1:");
    EXPECT_EQ(d.InitialPrinter("P2"), 1);
    EXPECT_EQ(d.InitialPrinter("P1 on LPT1:"), 0);
    EXPECT_EQ(d.InitialPrinter("elsewhere"), 0);
    EXPECT_TRUE(d.Listed(0));
    const auto facts = d.Facts(0);
    EXPECT_EQ(facts.status, "Paper Jam");
    EXPECT_EQ(facts.type, "Laser 4000");
    EXPECT_EQ(facts.where, "LPT1:");
    EXPECT_EQ(facts.comment, "second floor");
    EXPECT_EQ(d.Facts(1).status, "Default Printer; Ready");
    EXPECT_EQ(d.Facts(5).status, "");

    d.SetPrinters({p1}, {"P2"});
    EXPECT_FALSE(d.Listed(0));
    // The PDF file after the printers; the one choice there is without a printer.
    d.SetPrinters({p1, p2}, {"P1 on LPT1:", "P2"});
    d.SetPdfFile("/home/u/Documents/Catalog.pdf");
    EXPECT_TRUE(d.IsPdfFile(2));
    const auto pdf = d.Facts(2);
    EXPECT_EQ(pdf.status, "Ready");
    EXPECT_EQ(pdf.type, "PDF file");
    EXPECT_EQ(pdf.where, "/home/u/Documents/Catalog.pdf");
    d.SetPrinters({}, {});
    EXPECT_EQ(d.InitialPrinter(""), 0);
    EXPECT_TRUE(d.IsPdfFile(0));
}

TEST(PrintDialogLogic, TheLayoutPageGoesIntoTheNUpComponent)
{
    struct LayoutCase {
        int format;
        TPrinterOrientation orientation;
        int columns, rows;
    };
    for (const LayoutCase& c :
         std::vector<LayoutCase>{{0, TPrinterOrientation::poPortrait, 1, 1},
                                 {1, TPrinterOrientation::poLandscape, 1, 1},
                                 {2, TPrinterOrientation::poLandscape, 2, 1},
                                 {3, TPrinterOrientation::poPortrait, 1, 2}}) {
        SCOPED_TRACE(c.format);
        TManyUp nup;
        PresetPrintDialogNUp(nup);
        PrintDialogLogic d;
        d.Showing();
        d.FormatChanged(c.format);
        d.header = 1;
        d.footer = 0;
        d.tabStop = 4;
        d.lineNumbers = true;
        d.ApplyLayout(nup);
        EXPECT_EQ(nup.Orientation(), c.orientation);
        EXPECT_EQ(nup.Columns(), c.columns);
        EXPECT_EQ(nup.Rows(), c.rows);
        EXPECT_EQ(nup.Header(), tHeadFoot::hfPage);
        EXPECT_EQ(nup.Footer(), tHeadFoot::hfNone);
        EXPECT_EQ(nup.Font(), (NUpFont{"Courier New", c.format < 2 ? 10.0 : 6.0, false}));
        EXPECT_EQ(nup.TabStop(), 4);
        EXPECT_EQ(nup.Border(), c.format >= 2);
        EXPECT_TRUE(nup.LineNumbers());
        EXPECT_FALSE(nup.Wrap()); // the preset's
    }
}

TEST(PrintDialogLogic, ContextComesBackAfterTheFormatSoHeaderAndFooterStay)
{
    PrintDialogLogic saved;
    saved.Showing();
    saved.FormatChanged(2);
    saved.header = 0; // chosen after the format, which had set it
    saved.border = false;
    saved.tabStop = 12;
    saved.lineNumbers = true;
    saved.FontChosen("DejaVu Sans Mono", 7, 2);
    vek::platform::IniDocument ini;
    saved.SaveCtx(ini, "frmVekPrintDlg", "P1");
    EXPECT_EQ(ini.Render(), "[frmVekPrintDlg]\nPrinterName=P1\nLayoutHeader=0\nLayoutFooter=1\n"
                            "LayoutFormat=2\nLayoutTabStop=12\nLayoutBorder=0\n"
                            "LayoutLineNumbers=1\nLayoutFontName=DejaVu Sans Mono\n"
                            "LayoutFontSize=7\nLayoutFontScript=2\n");

    PrintDialogLogic loaded;
    loaded.LoadCtx(ini, "frmVekPrintDlg");
    loaded.Showing();
    EXPECT_EQ(loaded.format, 2);
    EXPECT_EQ(loaded.header, 0);
    EXPECT_EQ(loaded.footer, 1);
    EXPECT_FALSE(loaded.border);
    EXPECT_EQ(loaded.tabStop, 12);
    EXPECT_TRUE(loaded.lineNumbers);
    EXPECT_EQ(loaded.fontName, "DejaVu Sans Mono");
    EXPECT_EQ(loaded.fontSize, 7);
    EXPECT_EQ(loaded.fontScript, 2);
    // The size saved with a two-up format is the two-up size; one-up comes back from it.
    EXPECT_EQ(loaded.twoUpSize, 7);
    EXPECT_EQ(loaded.oneUpSize, 12);
    loaded.FormatChanged(0);
    EXPECT_EQ(loaded.fontSize, 12);

    // Missing keys and values out of range keep what the dialog has.
    const auto junk = vek::platform::IniDocument::Parse(
        "[frmVekPrintDlg]\nLayoutFormat=9\nLayoutTabStop=0\nLayoutFontSize=x\n"
        "LayoutFontName=\n");
    PrintDialogLogic fresh;
    fresh.LoadCtx(junk, "frmVekPrintDlg");
    EXPECT_EQ(fresh.format, 0);
    EXPECT_EQ(fresh.tabStop, 8);
    EXPECT_EQ(fresh.fontSize, 10);
    EXPECT_EQ(fresh.fontName, "Courier New");
}

} // namespace
