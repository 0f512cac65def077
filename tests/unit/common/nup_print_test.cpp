// Printing with the N-up components on a recording canvas: what lands where for each layout,
// how logical pages fill and break, the furniture of a sheet, sources that cannot be read, the
// clipboard, copies and a printer that fails.
#include "common/print/nup_component.h"
#include "common/print/nup_layout.h"
#include "support/recording_canvas.h"
#include "support/temp_home.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vek::common;
using vek::test::RecordingCanvas;

constexpr double kPrintEps = 1e-9;
// Body lines are 6-point and not bold; Lines() uses this to tell them from the 8-point title, the
// 5-point footer and the 4-point frame numbers.
constexpr double kTextPoints = 6;

// Where a line went: the sheet and the fill-order index of its logical page.
struct Placed {
    std::string text;
    int sheet;
    int page;
    bool operator==(const Placed&) const = default;
};

// Lets gtest print a Placed in failure messages as "text"@sheet.page.
std::ostream& operator<<(std::ostream& out, const Placed& p)
{
    return out << '"' << p.text << "\"@" << p.sheet << '.' << p.page;
}

class NUpPrint : public testing::Test {
protected:
    // The date is fixed so that footers compare as exact strings, and the clipboard hook reads the
    // fixture's member, which PrintText sets before each print.
    void SetUp() override
    {
        nup.SetPrinter(&printer);
        nup.DateText = [] { return std::string("12/15/26"); };
        nup.ClipboardText = [this] { return clipboard; };
    }

    // Binary mode keeps line ends exactly as given; the file lands under the temporary home and
    // its full path is returned.
    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const auto path = home.root() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    bool PrintText(const std::string& text)
    {
        clipboard = text;
        return nup.Print(kNUpClipboard);
    }

    // Every line of text in the text font, with the logical page it lies on.
    std::vector<Placed> Lines() const
    {
        // The layout is rebuilt from the component's current properties, so call this before
        // changing any property that affects the layout of the printed sheets.
        const NUpLayout layout = ComputeNUpLayout(nup.PropertiesToOptions());
        std::vector<Placed> lines;
        for (std::size_t s = 0; s < printer.sheets.size(); ++s) {
            for (const auto& t : printer.sheets[s].texts) {
                if (t.font.points != kTextPoints || t.font.bold)
                    continue;
                int page = -1;
                // A line belongs to a page when its x equals that page's text left and its y lies
                // in [top, bottom); the loop keeps the last match, and -1 if none.
                for (std::size_t i = 0; i < layout.pages.size(); ++i) {
                    const NUpRect& r = layout.pages[i].text;
                    if (std::abs(t.x - r.left) < kPrintEps && t.y >= r.top - kPrintEps &&
                        t.y < r.Bottom())
                        page = static_cast<int>(i);
                }
                lines.push_back({t.text, static_cast<int>(s), page});
            }
        }
        return lines;
    }

    vek::test::TempHome home;
    RecordingCanvas printer;
    TManyUp nup;
    // Empty optional means the clipboard holds no text.
    std::optional<std::string> clipboard;
};

// A new TManyUp prints two landscape columns with page header and footer, so this uses the same
// 9.8 by 7.1 block as the two-up layout case.
TEST_F(NUpPrint, TwoUpSheetHasFramesHeaderFooterAndLines)
{
    const std::string file = WriteFile("listing.txt", "alpha\nbeta\n");
    nup.SetTitle("listing.txt");
    ASSERT_TRUE(nup.Print(file));

    EXPECT_TRUE(printer.landscape);
    EXPECT_EQ(printer.title, "listing.txt");
    EXPECT_TRUE(printer.ended);
    ASSERT_EQ(printer.sheets.size(), 1u);
    const RecordingCanvas::Sheet& sheet = printer.sheets[0];

    // Lines from the top of the first logical page, one line height apart, clipped at its edge.
    const double lineHeight = 6 * 1.2 / 72 + 2 * 6 * 0.1 / 72;
    std::vector<const RecordingCanvas::TextCall*> lines;
    for (const auto& t : sheet.texts)
        if (t.font == NUpFont{"Courier New", 6, false})
            lines.push_back(&t);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->text, "alpha");
    // Left margin 0.6 plus the 0.02 inset. The clip ends at the 4.83-inch text width, which is
    // (9.8 - 0.06) / 2 - 0.04.
    EXPECT_NEAR(lines[0]->x, 0.62, kPrintEps);
    EXPECT_NEAR(lines[0]->y, 0.7, kPrintEps);
    EXPECT_NEAR(lines[0]->clipRight, 0.62 + 4.83, kPrintEps);
    EXPECT_EQ(lines[1]->text, "beta");
    EXPECT_NEAR(lines[1]->y, 0.7 + lineHeight, kPrintEps);

    // Two white frames with a thin pen, each numbered in 4-point type in a gap of its bottom.
    std::vector<RecordingCanvas::BoxCall> frames;
    for (const auto& b : sheet.boxes)
        if (b.pen > 0 && b.grey == 255)
            frames.push_back(b);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NEAR(frames[0].rect.left, 0.6, kPrintEps);
    // Frame width is text width plus 0.04; the second frame starts after the first frame and the
    // 0.06 column gap.
    EXPECT_NEAR(frames[0].rect.width, 4.87, kPrintEps);
    EXPECT_NEAR(frames[0].rect.height, 7.1, kPrintEps);
    EXPECT_NEAR(frames[1].rect.left, 0.6 + 4.87 + 0.06, kPrintEps);
    EXPECT_EQ(printer.TextsOfSize(0, 4), (std::vector<std::string>{"1", "2"}));

    // The grey header box over the block, the title centred above it, the footer below it.
    std::vector<RecordingCanvas::BoxCall> grey;
    for (const auto& b : sheet.boxes)
        if (b.grey == 225)
            grey.push_back(b);
    ASSERT_EQ(grey.size(), 1u);
    EXPECT_NEAR(grey[0].rect.left, 0.6, kPrintEps);
    EXPECT_NEAR(grey[0].rect.top, 0.4, kPrintEps);
    EXPECT_NEAR(grey[0].rect.width, 9.8, kPrintEps);
    EXPECT_NEAR(grey[0].rect.height, 0.25, kPrintEps);
    const auto title = printer.TextsOfSize(0, 8);
    ASSERT_EQ(title, std::vector<std::string>{"listing.txt"});
    const auto footer = printer.TextsOfSize(0, 5);
    ASSERT_EQ(footer, std::vector<std::string>{"12/15/26 Page: 1"});
    for (const auto& t : sheet.texts) {
        if (t.text == "listing.txt") {
            EXPECT_TRUE(t.font.bold);
            // Centring assumes 0.6 of the point size per character: 11 characters of 8-point type
            // about the sheet's middle at 5.5.
            EXPECT_NEAR(t.x, 5.5 - 11 * 8 * 0.6 / 72 / 2, kPrintEps);
            EXPECT_NEAR(t.y, 0.7 - 0.237, kPrintEps);
        }
        if (t.text == footer[0]) {
            EXPECT_TRUE(t.font.bold);
            // The footer has 16 characters of 5-point type and sits 0.05 inches below the block's
            // bottom at 8.5 - 0.7.
            EXPECT_NEAR(t.x, 5.5 - 16 * 5 * 0.6 / 72 / 2, kPrintEps);
            EXPECT_NEAR(t.y, 8.5 - 0.7 + 0.05, kPrintEps);
        }
    }
}

// Column header and footer on a 2 by 2 grid, with one line per logical page, so each line takes a
// page of its own.
TEST_F(NUpPrint, ColumnFootersNumberTheLogicalPageAtTheBottomOfEachColumn)
{
    nup.SetColumns(2);
    nup.SetRows(2);
    nup.SetHeader(tHeadFoot::hfColumn);
    nup.SetFooter(tHeadFoot::hfColumn);
    nup.SetPageControl(tPgControl::pcLPP);
    nup.SetLinesPerPage(1);
    ASSERT_TRUE(PrintText("1\n2\n3\n4\n5\n6\n"));

    EXPECT_EQ(Lines(),
              (std::vector<Placed>{
                  {"1", 0, 0}, {"2", 0, 1}, {"3", 0, 2}, {"4", 0, 3}, {"5", 1, 0}, {"6", 1, 1}}));
    // Rows fill first: under column 1 of the first sheet lies logical page 3, not 1.
    EXPECT_EQ(printer.TextsOfSize(0, 5),
              (std::vector<std::string>{"12/15/26 Page: 3", "12/15/26 Page: 4"}));
    EXPECT_EQ(printer.TextsOfSize(1, 5),
              (std::vector<std::string>{"12/15/26 Page: 5", "12/15/26 Page: 6"}));
    // Column footers leave the frames unnumbered.
    EXPECT_TRUE(printer.TextsOfSize(0, 4).empty());
    // Column headers: a grey box and the title over each column.
    const NUpLayout layout = ComputeNUpLayout(nup.PropertiesToOptions());
    std::vector<double> boxLefts, titleCentres;
    for (const auto& b : printer.sheets[0].boxes)
        if (b.grey == 225)
            boxLefts.push_back(b.rect.left);
    for (const auto& t : printer.sheets[0].texts)
        if (t.text == "CLIPBOARD")
            titleCentres.push_back(t.x + 9 * 8 * 0.6 / 72 / 2);
    ASSERT_EQ(boxLefts.size(), 2u);
    ASSERT_EQ(titleCentres.size(), 2u);
    for (int c = 0; c < 2; ++c) {
        // With rows filling first, pages 0 and 1 are columns 0 and 1 of the top row.
        const NUpRect& frame = layout.pages[static_cast<std::size_t>(c)].frame;
        EXPECT_NEAR(boxLefts[static_cast<std::size_t>(c)], frame.left, kPrintEps);
        EXPECT_NEAR(titleCentres[static_cast<std::size_t>(c)], frame.left + frame.width / 2,
                    kPrintEps);
    }

    // Columns fill first: the second line goes under the first.
    printer = {};
    nup.SetOrder(TPrintOrder::poTopToBottom);
    ASSERT_TRUE(PrintText("1\n2\n3\n"));
    EXPECT_EQ(Lines(), (std::vector<Placed>{{"1", 0, 0}, {"2", 0, 1}, {"3", 0, 2}}));
    EXPECT_EQ(printer.TextsOfSize(0, 5),
              (std::vector<std::string>{"12/15/26 Page: 2", "12/15/26 Page: 3"}));
}

TEST_F(NUpPrint, FullPagesMoveOnAndFramesCountAcrossSheets)
{
    // 31 tenths less 0.3 for header and 0.3 for footer is 2.5 inches; less the 0.1 frame gap that
    // leaves 2.4, which holds 20 lines of 0.1167.
    nup.SetLogicalMinorSize(31); // a short page: 2.5 inches of text less the gap
    nup.SetPageOffset(10);
    std::string text;
    for (int i = 1; i <= 60; ++i)
        text += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(PrintText(text));

    const NUpLayout layout = ComputeNUpLayout(nup.PropertiesToOptions());
    const double lineHeight = 6 * 1.2 / 72 + 2 * 6 * 0.1 / 72;
    // Adding the tolerance keeps a quotient that should be exactly whole from flooring one short.
    const int perPage = static_cast<int>((layout.pages[0].text.height + kPrintEps) / lineHeight);
    ASSERT_EQ(perPage, 20);
    const std::vector<Placed> lines = Lines();
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[19], (Placed{"line 20", 0, 0}));
    EXPECT_EQ(lines[20], (Placed{"line 21", 0, 1}));
    EXPECT_EQ(lines[40], (Placed{"line 41", 1, 0}));
    ASSERT_EQ(printer.sheets.size(), 2u);
    // Frame numbers add the page offset 10 to logical pages 3 and 4, while the footer counts
    // sheets and shows 2.
    EXPECT_EQ(printer.TextsOfSize(1, 4), (std::vector<std::string>{"13", "14"}));
    EXPECT_EQ(printer.TextsOfSize(1, 5), (std::vector<std::string>{"12/15/26 Page: 2"}));
}

// A break before opens a new page with the matching line on it, and a break after ends the page
// after the matching line. The break text only counts in those two modes.
TEST_F(NUpPrint, BreaksStartTheNextLogicalPage)
{
    struct BreakCase {
        const char* name;
        tPgControl mode;
        std::string text;
        std::vector<Placed> lines;
    };
    const std::vector<BreakCase> cases = {
        {"break before",
         tPgControl::pcBreakBefore,
         "== a\nb\n== c\nd\n",
         {{"== a", 0, 0}, {"b", 0, 0}, {"== c", 0, 1}, {"d", 0, 1}}},
        {"break after",
         tPgControl::pcBreakAfter,
         "a\n== b\nc\n",
         {{"a", 0, 0}, {"== b", 0, 0}, {"c", 0, 1}}},
        {"form feed", tPgControl::pcAuto, "a\fb\n\fc\n", {{"a", 0, 0}, {"b", 0, 1}, {"c", 1, 0}}},
        {"no break text in auto", tPgControl::pcAuto, "a\n== b\n", {{"a", 0, 0}, {"== b", 0, 0}}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The canvas is reset for each case, while the component keeps properties set by earlier
        // cases; every case sets its own mode and break value.
        printer = {};
        nup.SetPageControl(c.mode);
        nup.SetBreakValue("==");
        ASSERT_TRUE(PrintText(c.text));
        EXPECT_EQ(Lines(), c.lines);
    }

    // An uninterpreted form feed only ends its line.
    printer = {};
    nup.SetPageControl(tPgControl::pcAuto);
    nup.SetInterpretControls(false);
    ASSERT_TRUE(PrintText("a\fb\tc\n"));
    // The uninterpreted tab also prints as a dot.
    EXPECT_EQ(Lines(), (std::vector<Placed>{{"a", 0, 0}, {"b.c", 0, 0}}));
}

// Portrait, one column, no header or footer: a 7.66-inch text width, and 6-point characters at
// 0.05 inches each.
TEST_F(NUpPrint, LongLinesWrapOrAreClippedAndCarryTheirNumber)
{
    nup.SetColumns(1);
    nup.SetOrientation(TPrinterOrientation::poPortrait);
    nup.SetHeader(tHeadFoot::hfNone);
    nup.SetFooter(tHeadFoot::hfNone);
    nup.SetLineNumbers(true);
    // 7.66 inches of 0.05-inch characters hold 153 of them.
    const std::string text = std::string(200, 'w') + "\nshort\n";

    nup.SetWrap(true);
    ASSERT_TRUE(PrintText(text));
    std::vector<Placed> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The "    1 " number uses 6 of the 153 places, leaving 147; the other 53 characters wrap
    // without a number.
    EXPECT_EQ(lines[0].text, "    1 " + std::string(147, 'w'));
    EXPECT_EQ(lines[1].text, std::string(53, 'w'));
    EXPECT_EQ(lines[2].text, "    2 short");

    printer = {};
    nup.SetWrap(false);
    ASSERT_TRUE(PrintText(text));
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "    1 " + std::string(200, 'w'));
    // Without wrap the whole line is drawn and clipped at the text's right edge: left margin 0.4,
    // inset 0.02, width 7.66.
    EXPECT_NEAR(printer.sheets[0].texts.back().clipRight, 0.42 + 7.66, kPrintEps);

    // A 300-character line is two lines of the reader before it wraps.
    printer = {};
    nup.SetWrap(true);
    nup.SetLineNumbers(false);
    // The reader first cuts the 300 characters at 240; those wrap as 153 and 87, and the last 60
    // form their own line.
    ASSERT_TRUE(PrintText(std::string(300, 'v')));
    lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, std::string(153, 'v'));
    EXPECT_EQ(lines[1].text, std::string(87, 'v'));
    EXPECT_EQ(lines[2].text, std::string(60, 'v'));
}

TEST_F(NUpPrint, SourcesThatCannotBeReadPrintWhy)
{
    // An unreadable source still prints and returns true. The reason becomes the only line, and
    // the title falls back to the path.
    ASSERT_TRUE(nup.Print((home.root() / "nothing.txt").string()));
    EXPECT_EQ(Lines(), (std::vector<Placed>{{"File Not Found", 0, 0}}));
    EXPECT_EQ(printer.title, (home.root() / "nothing.txt").string()) << "untitled: the file name";
    EXPECT_TRUE(printer.ended);

    printer = {};
    ASSERT_TRUE(nup.Print(home.root().string())); // a folder
    EXPECT_EQ(Lines(), (std::vector<Placed>{{"File Cannot be Opened", 0, 0}}));
}

// No clipboard text means Print returns false before the document is begun; without a printer it
// returns false even with text.
TEST_F(NUpPrint, TheClipboardWithoutTextPrintsNothing)
{
    EXPECT_FALSE(nup.Print(kNUpClipboard));
    EXPECT_FALSE(printer.begun);

    nup.SetPrinter(nullptr);
    EXPECT_FALSE(PrintText("text"));
}

TEST_F(NUpPrint, CopiesPrintTheSourceAgainOnFreshSheets)
{
    class TwoCopies final : public NUpOptionsEditor {
    public:
        bool Edit(TPPVals& vals, bool) override
        {
            vals.Copies = 2;
            return true;
        }
    } editor;
    nup.SetOptionsEditor(&editor);
    ASSERT_EQ(nup.Options(), 1);
    ASSERT_TRUE(PrintText("only line\n"));
    // Each copy starts on a fresh sheet, with frame numbers and the sheet count starting again at
    // 1.
    EXPECT_EQ(Lines(), (std::vector<Placed>{{"only line", 0, 0}, {"only line", 1, 0}}));
    EXPECT_EQ(printer.TextsOfSize(1, 4), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(printer.TextsOfSize(1, 5), (std::vector<std::string>{"12/15/26 Page: 1"}));
}

TEST_F(NUpPrint, APrinterThatFailsDropsTheDocument)
{
    // With one line per page, three lines need a second sheet, and that sheet is where the canvas
    // fails. The exception leaves Print, and the document is aborted, not ended.
    printer.failAtSheet = 1;
    nup.SetPageControl(tPgControl::pcLPP);
    nup.SetLinesPerPage(1);
    EXPECT_THROW(PrintText("1\n2\n3\n"), std::runtime_error);
    EXPECT_TRUE(printer.aborted);
    EXPECT_FALSE(printer.ended);
}

} // namespace
