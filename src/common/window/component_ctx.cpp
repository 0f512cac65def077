// The control-state store; see component_ctx.h. Malformed values never raise: they are skipped,
// and for windows and panels ok() turns false.
#include "common/window/component_ctx.h"

#include "common/text/tokens.h"
#include "platform/text/text.h"

#include <charconv>
#include <optional>

namespace vek::common {
namespace {

// Trims the text, then requires all of it to be one decimal integer: " 7 " gives 7, while "",
// "12px" and a number outside int (from_chars reports result_out_of_range) give nothing.
std::optional<int> ToInt(std::string_view text)
{
    const std::string t = platform::Trim(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return value;
}

// All four numbers of a Top|Left|Width|Height value, or nothing when one is not a number.
std::optional<FormRect> ToRect(const std::string& text)
{
    // The tokens come in the order Top|Left|Width|Height, so "10|20|300|400" gives top 10, left
    // 20, width 300, height 400.
    int v[4];
    for (int i = 0; i < 4; ++i) {
        const auto n = ToInt(GetToken(text, '|', i));
        if (!n)
            return std::nullopt;
        v[i] = *n;
    }
    return FormRect{.left = v[1], .top = v[0], .width = v[2], .height = v[3]};
}

// Writes top before left, the order ToRect reads back, so a written rectangle reads back equal.
std::string FromRect(const FormRect& r)
{
    return std::to_string(r.top) + "|" + std::to_string(r.left) + "|" + std::to_string(r.width) +
           "|" + std::to_string(r.height);
}

// The trimmed-empty check is made apart from the count, so a blank entry fails before its tokens
// are counted; "1|2|3" and "1|2|3|4|5" fail on the count.
bool HasFourTokens(const std::string& text)
{
    return !platform::Trim(text).empty() && CountTokens(text, '|') == 4;
}

} // namespace

// Only IniError is caught and turned into an empty document; any other exception reaches the
// caller.
platform::IniDocument LoadComponentCtx(const std::filesystem::path& path)
{
    try {
        return platform::LoadIniFile(path);
    } catch (const platform::IniError&) {
        return {};
    }
}

bool SaveComponentCtx(const std::filesystem::path& path, const platform::IniDocument& ini)
{
    try {
        platform::SaveIniFile(path, ini);
        return true;
    } catch (const platform::IniError&) {
        return false;
    }
}

std::string ComponentCtx::GetIndentName(const CtxControl& control)
{
    const std::string owner = control.OwnerName();
    return (owner.empty() ? std::string("NoOwner") : owner) + "." + control.Name();
}

// A missing key reads as the empty string, which every parser below treats as no usable value.
std::string ComponentCtx::Value(const char* section, const CtxControl& control) const
{
    return ini_.Value(section, GetIndentName(control)).value_or("");
}

void ComponentCtx::Put(const char* section, const CtxControl& control, const std::string& text)
{
    try {
        ini_.WriteString(section, GetIndentName(control), text);
    } catch (const platform::IniError&) {
    }
}

// DataGrid widths are matched from column 0, StringGrid widths from column 1, because its column 0
// is not kept.
void ComponentCtx::Read(CtxControl& control)
{
    switch (control.Kind()) {
    case CtxKind::DataGrid:
        ReadGrid(control, "DBGrid", 0);
        break;
    case CtxKind::Form:
        ReadForm(control);
        break;
    case CtxKind::Panel:
        ReadPanel(control);
        break;
    case CtxKind::StringGrid:
        ReadGrid(control, "StringGrid", 1);
        break;
    case CtxKind::ToolButton:
        // Any non-zero integer puts the button down; a missing or non-numeric value puts it up.
        control.SetDown(ToInt(Value("ToolButton", control)).value_or(0) != 0);
        break;
    case CtxKind::Other:
        break;
    }
}

void ComponentCtx::Write(const CtxControl& control)
{
    switch (control.Kind()) {
    case CtxKind::DataGrid:
        WriteGrid(control, "DBGrid", 0);
        break;
    case CtxKind::Form:
        Put("Form", control, FromRect(control.Geometry()));
        break;
    case CtxKind::Panel:
        Put("Panel", control, FromRect(control.Geometry()));
        break;
    case CtxKind::StringGrid:
        WriteGrid(control, "StringGrid", 1);
        break;
    case CtxKind::ToolButton:
        Put("ToolButton", control, control.Down() ? "1" : "0");
        break;
    case CtxKind::Other:
        break;
    }
}

// Each pointer is dereferenced without a check, so none may be null.
void ComponentCtx::Read(const std::vector<CtxControl*>& controls)
{
    for (CtxControl* c : controls)
        Read(*c);
}

void ComponentCtx::Write(const std::vector<const CtxControl*>& controls)
{
    for (const CtxControl* c : controls)
        Write(*c);
}

// ok_ is set before the tag checks, so a form tagged to keep everything still reports whether its
// stored entry was complete.
void ComponentCtx::ReadForm(CtxControl& control)
{
    const std::string text = Value("Form", control);
    ok_ = HasFourTokens(text);
    if (control.Tag() == kCtxTagKeepAll)
        return;
    // Only the first two numbers must parse here, so an entry like "10|20" still moves the window
    // while ok_ stays false; the size is never touched.
    if (control.Tag() == kCtxTagPositionOnly) {
        const auto top = ToInt(GetToken(text, '|', 0));
        const auto left = ToInt(GetToken(text, '|', 1));
        if (CountTokens(text, '|') > 1 && top && left)
            control.SetPosition(*top, *left);
        return;
    }
    ApplyPlacement(control, text);
}

void ComponentCtx::ReadPanel(CtxControl& control)
{
    const std::string text = Value("Panel", control);
    ok_ = HasFourTokens(text);
    ApplyPlacement(control, text);
}

// Runs after the caller has set ok_ from the token count; an incomplete entry leaves the control
// as it was.
void ComponentCtx::ApplyPlacement(CtxControl& control, const std::string& text)
{
    if (!ok_)
        return;
    // Every number is checked before any is applied, so a bad value leaves the control as it was.
    const auto rect = ToRect(text);
    ok_ = rect.has_value();
    if (rect)
        control.SetGeometry(*rect);
}

// Each '|' entry is "Caption:Width", matched against the control's captions trimmed and
// upper-cased: "NAME:120|Date:80" on captions {"", "Name", "Date"} with firstColumn 1 sets column
// 1 to 120 and column 2 to 80. Entries without exactly one colon, with a blank caption or a
// non-numeric width, or naming no column are skipped.
void ComponentCtx::ReadGrid(CtxControl& control, const char* section, int firstColumn)
{
    const std::string text = Value(section, control);
    const auto captions = control.ColumnCaptions();
    const int entries = CountTokens(text, '|');
    for (int i = 0; i < entries; ++i) {
        const std::string entry = GetToken(text, '|', i);
        if (CountTokens(entry, ':') != 2)
            continue;
        const std::string caption = platform::UpperCase(platform::Trim(GetToken(entry, ':', 0)));
        const auto width = ToInt(GetToken(entry, ':', 1));
        if (caption.empty() || !width)
            continue;
        // The break gives the width only to the first column with that caption when captions
        // repeat.
        for (int col = firstColumn; col < static_cast<int>(captions.size()); ++col) {
            if (platform::UpperCase(platform::Trim(captions[col])) == caption) {
                control.SetColumnWidth(col, *width);
                break;
            }
        }
    }
}

// Columns with a blank caption or no width are left out; the caption is written untrimmed, and
// ReadGrid trims it when matching.
void ComponentCtx::WriteGrid(const CtxControl& control, const char* section, int firstColumn)
{
    const auto captions = control.ColumnCaptions();
    const auto widths = control.ColumnWidths();
    std::string text;
    for (int col = firstColumn; col < static_cast<int>(captions.size()); ++col) {
        if (platform::Trim(captions[col]).empty() || col >= static_cast<int>(widths.size()))
            continue;
        AppendWithSeparator(text, captions[col] + ":" + std::to_string(widths[col]), "|");
    }
    Put(section, control, text);
}

// A missing or non-numeric value yields the control's current height, so reading never changes it.
int ComponentCtx::ReadComponentHigh(const CtxControl& control) const
{
    return ToInt(Value("ComponentHigh", control)).value_or(control.Height());
}

void ComponentCtx::WriteComponentHigh(const CtxControl& control)
{
    Put("ComponentHigh", control, std::to_string(control.Height()));
}

} // namespace vek::common
