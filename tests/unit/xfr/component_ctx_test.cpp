// The control-state store over fake controls: round trips, the first run, malformed values, the
// form tags, and grids matched by caption.
#include "xfr/component_ctx.h"

#include <gtest/gtest.h>

namespace vek::xfr {
namespace {

// Fake control that keeps every property in a plain field, so a test can set the state before a
// read and inspect what the store applied. The default rect is top 10, left 20, width 300, height
// 200, in the same order as the stored "top|left|width|height" text. Tests check that these values
// survive to show nothing was applied.
struct Control : CtxControl {
    CtxKind k = CtxKind::Form;
    std::string owner, own;
    int t = 0;
    CtxRect rect{10, 20, 300, 200};
    std::vector<std::string> captions;
    std::vector<int> widths;
    bool isDown = false;
    // Height that readComponentHigh returns when nothing is stored for the control.
    int high = 33;

    Control(CtxKind kind, std::string o, std::string n)
        : k(kind), owner(std::move(o)), own(std::move(n))
    {}
    CtxKind kind() const override { return k; }
    std::string ownerName() const override { return owner; }
    std::string name() const override { return own; }
    int tag() const override { return t; }
    CtxRect geometry() const override { return rect; }
    void setGeometry(const CtxRect& r) override { rect = r; }
    void setPosition(int top, int left) override
    {
        rect.top = top;
        rect.left = left;
    }
    std::vector<std::string> columnCaptions() const override { return captions; }
    std::vector<int> columnWidths() const override { return widths; }
    // at() throws on a column past the end, so setting a width for a missing column fails the test
    // instead of writing outside the vector.
    void setColumnWidth(int c, int w) override { widths.at(c) = w; }
    bool down() const override { return isDown; }
    void setDown(bool d) override { isDown = d; }
    int height() const override { return high; }
};

TEST(ComponentCtx, KeysNameTheOwner)
{
    // Keys join the owner and the name with a dot, and an empty owner becomes "NoOwner".
    EXPECT_EQ(ComponentCtx::GetIndentName(Control(CtxKind::Panel, "FormMain", "plLeft")),
              "FormMain.plLeft");
    EXPECT_EQ(ComponentCtx::GetIndentName(Control(CtxKind::Form, "", "FormMain")),
              "NoOwner.FormMain");
}

TEST(ComponentCtx, FirstRunKeepsTheDesignAndExitWritesTheExampleKeys)
{
    MemoryIniStore ini;
    ComponentCtx ctx(ini);
    Control form(CtxKind::Form, "", "FormMain");
    Control left(CtxKind::Panel, "FormMain", "plLeft");
    ctx.read({&form, &left});
    // With an empty store the read reports failure and leaves the designed geometry in place.
    EXPECT_FALSE(ctx.ok());
    EXPECT_EQ(form.rect.width, 300);

    form.rect = {121, 245, 641, 476};
    left.rect = {1, 1, 277, 273};
    // Each kind is written to the section named after it, with the four rect fields joined by "|".
    ctx.write({&form, &left});
    EXPECT_EQ(ini.read("Form", "NoOwner.FormMain"), "121|245|641|476");
    EXPECT_EQ(ini.read("Panel", "FormMain.plLeft"), "1|1|277|273");

    // A new control shows that the restored values come from the store, not from the objects
    // written earlier.
    Control again(CtxKind::Form, "", "FormMain");
    ctx.read(again);
    EXPECT_TRUE(ctx.ok());
    EXPECT_EQ(again.rect.top, 121);
    EXPECT_EQ(again.rect.height, 476);
}

TEST(ComponentCtx, MalformedValuesChangeNothing)
{
    // Wrong token counts, letters, blanks and an empty token are all refused. The whole rect stays
    // at its defaults rather than being partly applied.
    const std::pair<CtxKind, const char*> cases[] = {
        {CtxKind::Form, "1|2|3"},  {CtxKind::Form, "1|2|3|4|5"}, {CtxKind::Form, "1|2|x|4"},
        {CtxKind::Form, "   "},    {CtxKind::Panel, "1|2|3|4a"}, {CtxKind::Panel, "a|b|c|d"},
        {CtxKind::Panel, "1|2|3"}, {CtxKind::Form, "1|2||4"},
    };
    for (const auto& [kind, text] : cases) {
        SCOPED_TRACE(text);
        // A fresh store for each row keeps one bad value from leaking into the next.
        MemoryIniStore ini;
        ini.write(kind == CtxKind::Form ? "Form" : "Panel", "W.C", text);
        ComponentCtx ctx(ini);
        Control c(kind, "W", "C");
        ctx.read(c);
        EXPECT_FALSE(ctx.ok());
        EXPECT_EQ(c.rect.top, 10);
        EXPECT_EQ(c.rect.width, 300);
    }
}

TEST(ComponentCtx, FormTags)
{
    MemoryIniStore ini;
    ini.write("Form", "NoOwner.F", "5|6|7|8");
    ComponentCtx ctx(ini);
    Control positionOnly(CtxKind::Form, "", "F");
    // A position-only form takes its top and left from the four stored tokens and keeps its own
    // width.
    positionOnly.t = kCtxTagPositionOnly;
    ctx.read(positionOnly);
    EXPECT_EQ(positionOnly.rect.top, 5);
    EXPECT_EQ(positionOnly.rect.left, 6);
    EXPECT_EQ(positionOnly.rect.width, 300);

    Control keep(CtxKind::Form, "", "F");
    keep.t = kCtxTagKeepAll;
    ctx.read(keep);
    EXPECT_EQ(keep.rect.top, 10);

    // With only two tokens the position-only form is still moved, even though ok() reports false.
    ini.write("Form", "NoOwner.F", "5|6");
    Control twoTokens(CtxKind::Form, "", "F");
    twoTokens.t = kCtxTagPositionOnly;
    ctx.read(twoTokens);
    EXPECT_FALSE(ctx.ok());
    EXPECT_EQ(twoTokens.rect.left, 6) << "a position-only window needs two tokens, not four";
}

TEST(ComponentCtx, GridsMatchColumnsByCaptionWithoutCase)
{
    MemoryIniStore ini;
    // Entries in "Caption:width" form are matched to columns ignoring case. "Unknown" matches no
    // column, "bad" has no colon, "Size:" has no width and ":5" has no caption, so none of these
    // change anything, and the unmatched "Type" column keeps its 10.
    ini.write("DBGrid", "F.grid", "Name:120|Size:60|Unknown:40|bad|Size:|:5");
    ComponentCtx ctx(ini);
    Control grid(CtxKind::DataGrid, "F", "grid");
    grid.captions = {"NAME", "size", "Type"};
    grid.widths = {10, 10, 10};
    ctx.read(grid);
    EXPECT_EQ(grid.widths, (std::vector<int>{120, 60, 10}));

    Control strings(CtxKind::StringGrid, "F", "sg");
    strings.captions = {"Key", "Value", " ", "Note"};
    strings.widths = {11, 22, 33, 44};
    // A string grid's first column and any column with a blank caption are left out of the written
    // value. The first column is also skipped on read, even when a matching entry is stored.
    ctx.write(strings);
    EXPECT_EQ(ini.read("StringGrid", "F.sg"), "Value:22|Note:44") << "column 0 and blanks left out";
    strings.widths = {1, 2, 3, 4};
    ini.write("StringGrid", "F.sg", "key:99|Value:22|Note:44");
    ctx.read(strings);
    EXPECT_EQ(strings.widths, (std::vector<int>{1, 22, 3, 44})) << "column 0 is not restored";
}

TEST(ComponentCtx, ToolButtonsHeightsAndOtherControls)
{
    MemoryIniStore ini;
    ComponentCtx ctx(ini);
    Control button(CtxKind::ToolButton, "F", "tb");
    button.isDown = true;
    // A tool button's pressed state is stored as "1".
    ctx.write(button);
    EXPECT_EQ(ini.read("ToolButton", "F.tb"), "1");
    button.isDown = false;
    ctx.read(button);
    EXPECT_TRUE(button.isDown);

    Control missing(CtxKind::ToolButton, "F", "other");
    missing.isDown = true;
    // With no stored key the button is set up, not left as it was.
    ctx.read(missing);
    EXPECT_FALSE(missing.isDown) << "default up";

    Control memo(CtxKind::Other, "F", "memo");
    // With no stored height, the control's own height comes back.
    EXPECT_EQ(ctx.readComponentHigh(memo), 33);
    memo.high = 77;
    ctx.writeComponentHigh(memo);
    memo.high = 1;
    EXPECT_EQ(ctx.readComponentHigh(memo), 77);
    // Controls of kind Other get no geometry entry from write.
    ctx.write(memo);
    EXPECT_FALSE(ini.read("Form", "F.memo"));
}

} // namespace
} // namespace vek::xfr

#include "xfr/ini_file_store.h"
#include "support/temp_home.h"

#include <fstream>
#include <sstream>

namespace vek::xfr {
namespace {

TEST(ComponentCtxFile, RoundTripOnDisk)
{
    test::TempHome home;
    const auto path = home.root() / kComponentCtxFile;
    {
        IniFileStore ini(path); // no file yet
        ComponentCtx ctx(ini);
        Control form(CtxKind::Form, "", "FormMain");
        form.rect = {121, 245, 641, 476};
        Control left(CtxKind::Panel, "FormMain", "plLeft");
        left.rect = {1, 1, 277, 273};
        ctx.write({&form, &left});
        ASSERT_TRUE(ini.save());
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Sections come out in order, with a blank line between them and a newline after the last
    // entry.
    EXPECT_EQ(text.str(), "[Form]\nNoOwner.FormMain=121|245|641|476\n\n[Panel]\n"
                          "FormMain.plLeft=1|1|277|273\n");
    IniFileStore back(path);
    ComponentCtx ctx(back);
    // The lower-case name still finds the "NoOwner.FormMain" key, so the lookup ignores case.
    Control form(CtxKind::Form, "", "formmain");
    ctx.read(form);
    EXPECT_TRUE(ctx.ok());
    EXPECT_EQ(form.rect.left, 245);

    // Saving into a folder that does not exist reports failure.
    EXPECT_FALSE(IniFileStore(home.root() / "no-such-folder" / kComponentCtxFile).save());
    std::ofstream(home.root() / "binary.ctx", std::ios::binary) << std::string("a\0b", 3);
    EXPECT_FALSE(IniFileStore(home.root() / "binary.ctx").read("Form", "x")) << "read as empty";
}

} // namespace
} // namespace vek::xfr
