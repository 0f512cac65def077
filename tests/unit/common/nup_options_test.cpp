// The N-up components' properties and option record: ranges, the copies both ways, values from
// the options dialog brought into range, and the dialog's controls for a record.
#include "common/print/nup_component.h"
#include "common/print/nup_options_form.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace vek::common;

// Text matching is case-sensitive: "page" does not match "Page" and falls back to None, while an
// unknown page-control text falls back to a break before.
TEST(NUpOptions, KindsAreWrittenAsTheirTextsAndReadBack)
{
    EXPECT_EQ(HeadFootText(tHeadFoot::hfNone), "None");
    EXPECT_EQ(HeadFootText(tHeadFoot::hfPage), "Page");
    EXPECT_EQ(HeadFootText(tHeadFoot::hfColumn), "Column");
    EXPECT_EQ(HeadFootFromText("Column"), tHeadFoot::hfColumn);
    EXPECT_EQ(HeadFootFromText("page"), tHeadFoot::hfNone);
    EXPECT_EQ(PageControlText(tPgControl::pcBreakAfter), "PostBreak");
    EXPECT_EQ(PageControlText(tPgControl::pcBreakBefore), "PreBreak");
    EXPECT_EQ(PageControlFromText("LPP"), tPgControl::pcLPP);
    EXPECT_EQ(PageControlFromText("PostBreak"), tPgControl::pcBreakAfter);
    // Anything unknown reads as a break before.
    EXPECT_EQ(PageControlFromText("Sometimes"), tPgControl::pcBreakBefore);
    EXPECT_EQ(PageControlFromText(""), tPgControl::pcBreakBefore);
}

// Each setter ignores a value outside its range and keeps the one it had; it does not clamp it.
// Set and get are bound to member functions through std::function so that one loop can cover every
// property.
TEST(NUpOptions, PropertiesOutsideTheirRangeKeepTheirValue)
{
    struct RangeCase {
        const char* name;
        std::function<void(TManyUp&, int)> set;
        std::function<int(const TManyUp&)> get;
        int low, high, fallback;
    };
    // Fallback is the value of a new component, so rejecting both out-of-range values has to leave
    // that starting value in place.
    const std::vector<RangeCase> cases = {
        {"Columns", &TManyUp::SetColumns, &TManyUp::Columns, 1, 16, 2},
        {"Rows", &TManyUp::SetRows, &TManyUp::Rows, 1, 16, 1},
        {"TabStop", &TManyUp::SetTabStop, &TManyUp::TabStop, 0, 40, 8},
        {"LinesPerPage", &TManyUp::SetLinesPerPage, &TManyUp::LinesPerPage, 1, 70, 50},
        {"LogicalMajorSize", &TManyUp::SetLogicalMajorSize, &TManyUp::LogicalMajorSize, 51, 109,
         98},
        {"LogicalMinorSize", &TManyUp::SetLogicalMinorSize, &TManyUp::LogicalMinorSize, 31, 79, 77},
        {"ColumnSpacing", &TManyUp::SetColumnSpacing, &TManyUp::ColumnSpacing, 0, 20, 6},
        {"RowSpacing", &TManyUp::SetRowSpacing, &TManyUp::RowSpacing, 0, 20, 6},
        {"HorizontalAdjust", &TManyUp::SetHorizontalAdjust, &TManyUp::HorizontalAdjust, 0, 50, 0},
        {"VerticalAdjust", &TManyUp::SetVerticalAdjust, &TManyUp::VerticalAdjust, 0, 50, 0},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TManyUp nup;
        EXPECT_EQ(c.get(nup), c.fallback);
        c.set(nup, c.high + 1);
        EXPECT_EQ(c.get(nup), c.fallback);
        c.set(nup, c.low - 1);
        EXPECT_EQ(c.get(nup), c.fallback);
        // Both ends of each range are accepted, so the bounds are inclusive.
        c.set(nup, c.low);
        EXPECT_EQ(c.get(nup), c.low);
        c.set(nup, c.high);
        EXPECT_EQ(c.get(nup), c.high);
    }
}

// One break value fills both break fields of the record, and one switch for interpreting controls
// sets backspace, form feed and tab together.
TEST(NUpOptions, PropertiesGoIntoTheRecord)
{
    TManyUp nup;
    nup.SetFont({"Liberation Mono", 9, false});
    nup.SetHeader(tHeadFoot::hfColumn);
    nup.SetFooter(tHeadFoot::hfNone);
    nup.SetPageControl(tPgControl::pcBreakAfter);
    nup.SetBreakValue("=====");
    nup.SetInterpretControls(false);
    nup.SetOrientation(TPrinterOrientation::poPortrait);
    nup.SetOrder(TPrintOrder::poTopToBottom);
    nup.SetColumns(3);
    nup.SetRows(4);
    nup.SetPageOffset(10);

    const TPPVals v = nup.PropertiesToOptions();
    EXPECT_EQ(v.FontName, "Liberation Mono");
    EXPECT_EQ(v.FontSize, 9);
    EXPECT_EQ(v.Header, "Column");
    EXPECT_EQ(v.Footer, "None");
    EXPECT_EQ(v.PageControl, "PostBreak");
    EXPECT_EQ(v.BreakBefore, "=====");
    EXPECT_EQ(v.BreakAfter, "=====");
    EXPECT_FALSE(v.InterpretBackspace || v.InterpretFormFeed || v.InterpretTab);
    EXPECT_FALSE(v.Landscape);
    EXPECT_TRUE(v.TopToBottom);
    EXPECT_EQ(v.Columns, 3);
    EXPECT_EQ(v.Rows, 4);
    EXPECT_EQ(v.PageOffset, 10);
    EXPECT_EQ(v.LinesPerPage, 50); // the component's, not the record's own 70
    // A component with no dialog answer asks for one copy.
    EXPECT_EQ(v.Copies, 1);

    // The record's own defaults differ from a component's: nothing is left to them.
    TManyUp fresh;
    const TPPVals d = fresh.PropertiesToOptions();
    EXPECT_FALSE(d.TopToBottom);
    EXPECT_EQ(d.LinesPerPage, 50);
    EXPECT_NE(d, TPPVals{});
}

// OneUp only changes the column count in the record. On the way back, a record with one column
// sets OneUp and a record with two clears it.
TEST(NUpOptions, TwoUpPrintsOneColumnWhenOneUp)
{
    TTwoUp two;
    EXPECT_EQ(two.PropertiesToOptions().Columns, 2);
    two.SetOneUp(true);
    EXPECT_EQ(two.PropertiesToOptions().Columns, 1);

    TPPVals v = two.PropertiesToOptions();
    v.Columns = 2;
    two.OptionsToProperties(v);
    EXPECT_FALSE(two.OneUp());
    v.Columns = 1;
    two.OptionsToProperties(v);
    EXPECT_TRUE(two.OneUp());
}

// Values coming back from the dialog are clamped to the nearest bound instead of being ignored as
// the setters do: 100 lines become 70, 0 rows become 1, 120 tenths become 109, -100 becomes 0 and
// 5000 copies become 999. Values inside the range, such as tab stop 16, pass unchanged.
TEST(NUpOptions, ValuesFromTheDialogAreBroughtIntoRange)
{
    TManyUp nup;
    TPPVals v = nup.PropertiesToOptions();
    v.LinesPerPage = 100;
    v.TabStop = 16;
    v.Columns = 16;
    v.Rows = 0;
    v.ColumnSpacing = 100;
    v.RowSpacing = 1;
    v.LogicalLength = 120;
    v.LogicalWidth = 1;
    v.HorizontalAdjust = -100;
    v.VerticalAdjust = 100;
    v.Copies = 5000;
    nup.OptionsToProperties(v);
    EXPECT_EQ(nup.LinesPerPage(), 70);
    EXPECT_EQ(nup.TabStop(), 16);
    EXPECT_EQ(nup.Columns(), 16);
    EXPECT_EQ(nup.Rows(), 1);
    EXPECT_EQ(nup.ColumnSpacing(), 20);
    EXPECT_EQ(nup.RowSpacing(), 1);
    EXPECT_EQ(nup.LogicalMajorSize(), 109);
    EXPECT_EQ(nup.LogicalMinorSize(), 31);
    EXPECT_EQ(nup.HorizontalAdjust(), 0);
    EXPECT_EQ(nup.VerticalAdjust(), 50);
    EXPECT_EQ(nup.Copies(), 999);
}

// An unknown page-control text becomes a break before. Landscape false gives portrait, and the
// font is rebuilt from name and size with bold false.
TEST(NUpOptions, TheRecordComesBackIntoTheProperties)
{
    TManyUp nup;
    TPPVals v = nup.PropertiesToOptions();
    v.Header = "Page";
    v.Footer = "Column";
    v.PageControl = "Whatever";
    v.BreakBefore = "--cut--";
    v.Landscape = false;
    v.TopToBottom = true;
    v.FontName = "DejaVu Sans Mono";
    v.FontSize = 11;
    nup.OptionsToProperties(v);
    EXPECT_EQ(nup.Footer(), tHeadFoot::hfColumn);
    EXPECT_EQ(nup.PageControl(), tPgControl::pcBreakBefore);
    EXPECT_EQ(nup.BreakValue(), "--cut--");
    EXPECT_EQ(nup.Orientation(), TPrinterOrientation::poPortrait);
    EXPECT_EQ(nup.Order(), TPrintOrder::poTopToBottom);
    EXPECT_EQ(nup.Font(), (NUpFont{"DejaVu Sans Mono", 11, false}));

    // The dialog writes a break-after text only into the break-after field; it is not lost.
    v.PageControl = "PostBreak";
    v.BreakBefore = "old";
    v.BreakAfter = "new";
    nup.OptionsToProperties(v);
    EXPECT_EQ(nup.BreakValue(), "new");
}

// Stands in for the dialog. It records the layoutPages flag of each call and returns whatever the
// scripted answer decides, after that answer has had the chance to change the record.
class ScriptedEditor final : public NUpOptionsEditor {
public:
    std::function<bool(TPPVals&)> answer;
    std::vector<bool> layoutPagesOffered;
    bool Edit(TPPVals& vals, bool layoutPages) override
    {
        layoutPagesOffered.push_back(layoutPages);
        return answer(vals);
    }
};

// Options returns 2 when no dialog runs or the dialog is cancelled, and in either case nothing is
// copied back. It returns 1 on OK, after the edited record has gone into the properties.
TEST(NUpOptions, OptionsCopiesBackOnlyAfterOK)
{
    ScriptedEditor editor;
    TManyUp many;
    EXPECT_EQ(many.Options(), 2) << "without a dialog nothing is chosen";
    many.SetOptionsEditor(&editor);
    editor.answer = [](TPPVals& v) {
        v.Columns = 4;
        return false;
    };
    EXPECT_EQ(many.Options(), 2);
    EXPECT_EQ(many.Columns(), 2);
    editor.answer = [](TPPVals& v) {
        v.Columns = 4;
        v.Copies = 3;
        return true;
    };
    EXPECT_EQ(many.Options(), 1);
    EXPECT_EQ(many.Columns(), 4);
    EXPECT_EQ(many.Copies(), 3);

    TTwoUp two;
    two.SetOptionsEditor(&editor);
    EXPECT_EQ(two.Options(), 1);
    // The first call, made without an editor, records nothing. The two TManyUp calls offer page
    // layout, and the TTwoUp call does not.
    EXPECT_EQ(editor.layoutPagesOffered, (std::vector<bool>{true, true, false}));
}

// Load maps the record onto the dialog's controls and clamps values to the controls' narrower
// ranges: tab stop 40 shows as 16 and column spacing 0 as 1. The Column header is item 2 and None
// is item 0; portrait is orientation 1.
TEST(NUpOptionsForm, ControlsShowTheRecordWithinTheirRanges)
{
    TPPVals v;
    v.Header = "Column";
    v.Footer = "None";
    v.TabStop = 40;
    v.PageControl = "PostBreak";
    v.BreakBefore = "";
    v.BreakAfter = "####";
    v.ColumnSpacing = 0;
    v.Landscape = false;
    v.TopToBottom = false;
    // With BreakBefore empty, the break text comes from BreakAfter, and the caption and visibility
    // follow the break-after mode.
    TFOptionsState s = TFOptionsState::Load(v);
    EXPECT_EQ(s.headers, 2);
    EXPECT_EQ(s.footers, 0);
    EXPECT_EQ(s.tabStop, 16);
    EXPECT_EQ(s.pageMode, NUpPageMode::BreakAfter);
    EXPECT_EQ(s.breakText, "####");
    EXPECT_EQ(s.BreakCaption(), "Break After");
    EXPECT_TRUE(s.BreakTextShown());
    EXPECT_FALSE(s.LinesPerPageShown());
    EXPECT_EQ(s.columnSpacing, 1);
    EXPECT_EQ(s.orientation, 1);
    EXPECT_EQ(s.order, 0);

    // The break-before text wins; with neither the box keeps its default.
    v.BreakBefore = "before";
    EXPECT_EQ(TFOptionsState::Load(v).breakText, "before");
    v.BreakBefore = v.BreakAfter = "";
    // When both break fields are empty, the box falls back to "Page".
    EXPECT_EQ(TFOptionsState::Load(v).breakText, "Page");

    // In lines-per-page mode the lines box is shown and the break text is hidden.
    v.PageControl = "LPP";
    s = TFOptionsState::Load(v);
    EXPECT_TRUE(s.LinesPerPageShown());
    EXPECT_FALSE(s.BreakTextShown());
}

// Store writes the controls back without clamping (adjustRight -40 stays -40). The break text goes
// only into the field named by the mode, so BreakAfter keeps "untouched" while the mode is a break
// before. Orientation 0 is landscape and order 1 is top to bottom.
TEST(NUpOptionsForm, OKWritesEveryControlBack)
{
    TFOptionsState s;
    s.headers = 0;
    s.footers = 2;
    s.pageMode = NUpPageMode::BreakBefore;
    s.breakText = "<page>";
    s.orientation = 0;
    s.order = 1;
    s.columns = 3;
    s.adjustRight = -40;
    TPPVals v;
    v.BreakAfter = "untouched";
    s.Store(v);
    EXPECT_EQ(v.Header, "None");
    EXPECT_EQ(v.Footer, "Column");
    EXPECT_EQ(v.PageControl, "PreBreak");
    EXPECT_EQ(v.BreakBefore, "<page>");
    EXPECT_EQ(v.BreakAfter, "untouched");
    EXPECT_TRUE(v.Landscape);
    EXPECT_TRUE(v.TopToBottom);
    EXPECT_EQ(v.Columns, 3);
    EXPECT_EQ(v.HorizontalAdjust, -40);

    // Switching the mode to a break after moves the same text into BreakAfter.
    s.pageMode = NUpPageMode::BreakAfter;
    s.Store(v);
    EXPECT_EQ(v.PageControl, "PostBreak");
    EXPECT_EQ(v.BreakAfter, "<page>");
    s.pageMode = NUpPageMode::Auto;
    s.Store(v);
    EXPECT_EQ(v.PageControl, "Auto");
}

} // namespace
