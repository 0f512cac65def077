// The control-state store over fake controls: round trips, the first run, malformed values, the
// form tags, and grids matched by caption.
#include "common/window/component_ctx.h"
#include "support/temp_home.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace vek::common {
namespace {

// Drives the control-state store with an in-memory document and fake controls. The tests check key
// names, how stored text is parsed back onto controls, and the exact file written to and read from
// disk. Control answers the store from plain fields, starting from a design rectangle of left 20,
// top 10, 300 by 200 and a height of 33, so any restore shows up as a change from these values.
// Rectangles are stored as top|left|width|height under a section for the control's kind and a key
// made of owner and name. A read that fails leaves the design as it is and makes Ok false.
struct Control : CtxControl {
    CtxKind k = CtxKind::Form;
    std::string owner, own;
    int t = 0;
    FormRect rect{.left = 20, .top = 10, .width = 300, .height = 200};
    std::vector<std::string> captions;
    std::vector<int> widths;
    bool isDown = false;
    int high = 33;

    Control(CtxKind kind, std::string o, std::string n)
        : k(kind), owner(std::move(o)), own(std::move(n))
    {}
    CtxKind Kind() const override { return k; }
    std::string OwnerName() const override { return owner; }
    std::string Name() const override { return own; }
    int Tag() const override { return t; }
    FormRect Geometry() const override { return rect; }
    void SetGeometry(const FormRect& r) override { rect = r; }
    void SetPosition(int top, int left) override
    {
        rect.top = top;
        rect.left = left;
    }
    std::vector<std::string> ColumnCaptions() const override { return captions; }
    std::vector<int> ColumnWidths() const override { return widths; }
    // at() throws on a column past the given widths, so a restore aimed at a column the fake lacks
    // would fail loudly.
    void SetColumnWidth(int c, int w) override { widths.at(c) = w; }
    bool Down() const override { return isDown; }
    void SetDown(bool d) override { isDown = d; }
    int Height() const override { return high; }
};

TEST(ComponentCtx, KeysNameTheOwner)
{
    EXPECT_EQ(ComponentCtx::GetIndentName(Control(CtxKind::Panel, "FormMain", "plLeft")),
              "FormMain.plLeft");
    // A control without an owner is keyed under NoOwner.
    EXPECT_EQ(ComponentCtx::GetIndentName(Control(CtxKind::Form, "", "FormMain")),
              "NoOwner.FormMain");
}

TEST(ComponentCtx, FirstRunKeepsTheDesignAndExitWritesTheExampleKeys)
{
    platform::IniDocument ini;
    ComponentCtx ctx(ini);
    Control form(CtxKind::Form, "", "FormMain");
    Control left(CtxKind::Panel, "FormMain", "plLeft");
    ctx.Read({&form, &left});
    // Nothing is stored yet, so Ok is false and the design width of 300 stays.
    EXPECT_FALSE(ctx.Ok());
    EXPECT_EQ(form.rect.width, 300);

    form.rect = {.left = 245, .top = 121, .width = 641, .height = 476};
    left.rect = {.left = 1, .top = 1, .width = 277, .height = 273};
    ctx.Write({&form, &left});
    // The rectangle is written top first: top 121 and left 245, then width and height.
    EXPECT_EQ(ini.Value("Form", "NoOwner.FormMain"), "121|245|641|476");
    EXPECT_EQ(ini.Value("Panel", "FormMain.plLeft"), "1|1|277|273");

    Control again(CtxKind::Form, "", "FormMain");
    ctx.Read(again);
    // Reading the written key back succeeds and sets all four numbers.
    EXPECT_TRUE(ctx.Ok());
    EXPECT_EQ(again.rect.top, 121);
    EXPECT_EQ(again.rect.height, 476);
}

TEST(ComponentCtx, MalformedValuesChangeNothing)
{
    // Three or five tokens, a letter in a number, a blank value and an empty token are each
    // rejected as a whole and never applied in part.
    const std::pair<CtxKind, const char*> cases[] = {
        {CtxKind::Form, "1|2|3"},  {CtxKind::Form, "1|2|3|4|5"}, {CtxKind::Form, "1|2|x|4"},
        {CtxKind::Form, "   "},    {CtxKind::Panel, "1|2|3|4a"}, {CtxKind::Panel, "a|b|c|d"},
        {CtxKind::Panel, "1|2|3"}, {CtxKind::Form, "1|2||4"},
    };
    for (const auto& [kind, text] : cases) {
        SCOPED_TRACE(text);
        platform::IniDocument ini;
        ini.WriteString(kind == CtxKind::Form ? "Form" : "Panel", "W.C", text);
        ComponentCtx ctx(ini);
        Control c(kind, "W", "C");
        ctx.Read(c);
        EXPECT_FALSE(ctx.Ok());
        EXPECT_EQ(c.rect.top, 10);
        EXPECT_EQ(c.rect.width, 300);
    }
}

TEST(ComponentCtx, FormTags)
{
    platform::IniDocument ini;
    ini.WriteString("Form", "NoOwner.F", "5|6|7|8");
    ComponentCtx ctx(ini);
    Control positionOnly(CtxKind::Form, "", "F");
    // A position-only form takes top and left from the value and keeps its designed size.
    positionOnly.t = kCtxTagPositionOnly;
    ctx.Read(positionOnly);
    EXPECT_EQ(positionOnly.rect.top, 5);
    EXPECT_EQ(positionOnly.rect.left, 6);
    EXPECT_EQ(positionOnly.rect.width, 300);

    Control keep(CtxKind::Form, "", "F");
    keep.t = kCtxTagKeepAll;
    // A keep-all form ignores the stored value, so top stays at the design's 10.
    ctx.Read(keep);
    EXPECT_EQ(keep.rect.top, 10);

    ini.WriteString("Form", "NoOwner.F", "5|6");
    Control twoTokens(CtxKind::Form, "", "F");
    twoTokens.t = kCtxTagPositionOnly;
    ctx.Read(twoTokens);
    // With only two tokens the position is still applied, yet Ok reports false.
    EXPECT_FALSE(ctx.Ok());
    EXPECT_EQ(twoTokens.rect.left, 6) << "a position-only window needs two tokens, not four";
}

TEST(ComponentCtx, GridsMatchColumnsByCaptionWithoutCase)
{
    platform::IniDocument ini;
    // Only Name and Size match, with case ignored. Unknown has no column, bad has no colon, Size:
    // has no width and :5 has no caption, so they are skipped and Type keeps 10.
    ini.WriteString("DBGrid", "F.grid", "Name:120|Size:60|Unknown:40|bad|Size:|:5");
    ComponentCtx ctx(ini);
    Control grid(CtxKind::DataGrid, "F", "grid");
    grid.captions = {"NAME", "size", "Type"};
    grid.widths = {10, 10, 10};
    ctx.Read(grid);
    EXPECT_EQ(grid.widths, (std::vector<int>{120, 60, 10}));

    Control strings(CtxKind::StringGrid, "F", "sg");
    strings.captions = {"Key", "Value", " ", "Note"};
    strings.widths = {11, 22, 33, 44};
    // Column 0 and the column whose caption is a blank are not written; each other column is
    // stored as caption:width.
    ctx.Write(strings);
    EXPECT_EQ(ini.Value("StringGrid", "F.sg"), "Value:22|Note:44")
        << "column 0 and blanks left out";
    strings.widths = {1, 2, 3, 4};
    // The entry for column 0 is stored here to show that reading does not apply it.
    ini.WriteString("StringGrid", "F.sg", "key:99|Value:22|Note:44");
    ctx.Read(strings);
    EXPECT_EQ(strings.widths, (std::vector<int>{1, 22, 3, 44})) << "column 0 is not restored";
}

TEST(ComponentCtx, ToolButtonsHeightsAndOtherControls)
{
    platform::IniDocument ini;
    ComponentCtx ctx(ini);
    Control button(CtxKind::ToolButton, "F", "tb");
    button.isDown = true;
    ctx.Write(button);
    // A pressed tool button is stored as "1" and restored as down.
    EXPECT_EQ(ini.Value("ToolButton", "F.tb"), "1");
    button.isDown = false;
    ctx.Read(button);
    EXPECT_TRUE(button.isDown);

    Control missing(CtxKind::ToolButton, "F", "other");
    missing.isDown = true;
    // With no stored value the button is set up rather than left as it was.
    ctx.Read(missing);
    EXPECT_FALSE(missing.isDown) << "default up";

    Control memo(CtxKind::Other, "F", "memo");
    // With no stored height, the control's own height of 33 is returned.
    EXPECT_EQ(ctx.ReadComponentHigh(memo), 33);
    memo.high = 77;
    ctx.WriteComponentHigh(memo);
    memo.high = 1;
    EXPECT_EQ(ctx.ReadComponentHigh(memo), 77);
    ctx.Write(memo);
    // Write keeps no rectangle for a control of kind Other; only the height calls store anything
    // for it.
    EXPECT_FALSE(ini.Value("Form", "F.memo"));
}

TEST(ComponentCtxFile, RoundTripOnDisk)
{
    test::TempHome home;
    const auto path = home.root() / kComponentCtxFile;
    {
        // A missing file loads as an empty document.
        platform::IniDocument ini = LoadComponentCtx(path); // no file yet
        ComponentCtx ctx(ini);
        Control form(CtxKind::Form, "", "FormMain");
        form.rect = {.left = 245, .top = 121, .width = 641, .height = 476};
        Control left(CtxKind::Panel, "FormMain", "plLeft");
        left.rect = {.left = 1, .top = 1, .width = 277, .height = 273};
        ctx.Write({&form, &left});
        Control badName(CtxKind::Panel, "FormMain", "a\nb");
        ctx.Write(badName); // a name the file cannot hold is not kept
        ASSERT_TRUE(SaveComponentCtx(path, ini));
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Sections appear in the order they were first written, with a blank line between them, and
    // the entry whose name holds a newline is absent.
    EXPECT_EQ(text.str(), "[Form]\nNoOwner.FormMain=121|245|641|476\n\n[Panel]\n"
                          "FormMain.plLeft=1|1|277|273\n");
    platform::IniDocument back = LoadComponentCtx(path);
    ComponentCtx ctx(back);
    // The name is looked up in lower case, so the match ignores case.
    Control form(CtxKind::Form, "", "formmain");
    ctx.Read(form);
    EXPECT_TRUE(ctx.Ok());
    EXPECT_EQ(form.rect.left, 245);
    EXPECT_EQ(form.rect.top, 121);

    // Saving into a missing folder returns false rather than creating the folder.
    EXPECT_FALSE(SaveComponentCtx(home.root() / "no-such-folder" / kComponentCtxFile, back));
    // A file that holds a NUL byte is not parsed at all.
    std::ofstream(home.root() / "binary.ctx", std::ios::binary) << std::string("a\0b", 3);
    EXPECT_FALSE(LoadComponentCtx(home.root() / "binary.ctx").SectionExists("Form"))
        << "read as empty";
}

} // namespace
} // namespace vek::common
