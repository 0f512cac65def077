// The control-state store; see component_ctx.h. Malformed values never raise: they are skipped,
// and for windows and panels ok() turns false.
#include "common/window/component_ctx.h"

#include "common/text/tokens.h"
#include "platform/text/text.h"

#include <charconv>
#include <optional>

namespace vek::common {
namespace {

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
    int v[4];
    for (int i = 0; i < 4; ++i) {
        const auto n = ToInt(GetToken(text, '|', i));
        if (!n)
            return std::nullopt;
        v[i] = *n;
    }
    return FormRect{.left = v[1], .top = v[0], .width = v[2], .height = v[3]};
}

std::string FromRect(const FormRect& r)
{
    return std::to_string(r.top) + "|" + std::to_string(r.left) + "|" + std::to_string(r.width) +
           "|" + std::to_string(r.height);
}

bool HasFourTokens(const std::string& text)
{
    return !platform::Trim(text).empty() && CountTokens(text, '|') == 4;
}

} // namespace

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
    const std::string owner = control.ownerName();
    return (owner.empty() ? std::string("NoOwner") : owner) + "." + control.name();
}

std::string ComponentCtx::value(const char* section, const CtxControl& control) const
{
    return ini_.Value(section, GetIndentName(control)).value_or("");
}

void ComponentCtx::put(const char* section, const CtxControl& control, const std::string& text)
{
    try {
        ini_.WriteString(section, GetIndentName(control), text);
    } catch (const platform::IniError&) {
    }
}

void ComponentCtx::read(CtxControl& control)
{
    switch (control.kind()) {
    case CtxKind::DataGrid:
        readGrid(control, "DBGrid", 0);
        break;
    case CtxKind::Form:
        readForm(control);
        break;
    case CtxKind::Panel:
        readPanel(control);
        break;
    case CtxKind::StringGrid:
        readGrid(control, "StringGrid", 1);
        break;
    case CtxKind::ToolButton:
        control.setDown(ToInt(value("ToolButton", control)).value_or(0) != 0);
        break;
    case CtxKind::Other:
        break;
    }
}

void ComponentCtx::write(const CtxControl& control)
{
    switch (control.kind()) {
    case CtxKind::DataGrid:
        writeGrid(control, "DBGrid", 0);
        break;
    case CtxKind::Form:
        put("Form", control, FromRect(control.geometry()));
        break;
    case CtxKind::Panel:
        put("Panel", control, FromRect(control.geometry()));
        break;
    case CtxKind::StringGrid:
        writeGrid(control, "StringGrid", 1);
        break;
    case CtxKind::ToolButton:
        put("ToolButton", control, control.down() ? "1" : "0");
        break;
    case CtxKind::Other:
        break;
    }
}

void ComponentCtx::read(const std::vector<CtxControl*>& controls)
{
    for (CtxControl* c : controls)
        read(*c);
}

void ComponentCtx::write(const std::vector<const CtxControl*>& controls)
{
    for (const CtxControl* c : controls)
        write(*c);
}

void ComponentCtx::readForm(CtxControl& control)
{
    const std::string text = value("Form", control);
    ok_ = HasFourTokens(text);
    if (control.tag() == kCtxTagKeepAll)
        return;
    if (control.tag() == kCtxTagPositionOnly) {
        const auto top = ToInt(GetToken(text, '|', 0));
        const auto left = ToInt(GetToken(text, '|', 1));
        if (CountTokens(text, '|') > 1 && top && left)
            control.setPosition(*top, *left);
        return;
    }
    applyPlacement(control, text);
}

void ComponentCtx::readPanel(CtxControl& control)
{
    const std::string text = value("Panel", control);
    ok_ = HasFourTokens(text);
    applyPlacement(control, text);
}

void ComponentCtx::applyPlacement(CtxControl& control, const std::string& text)
{
    if (!ok_)
        return;
    // Every number is checked before any is applied, so a bad value leaves the control as it was.
    const auto rect = ToRect(text);
    ok_ = rect.has_value();
    if (rect)
        control.setGeometry(*rect);
}

void ComponentCtx::readGrid(CtxControl& control, const char* section, int firstColumn)
{
    const std::string text = value(section, control);
    const auto captions = control.columnCaptions();
    const int entries = CountTokens(text, '|');
    for (int i = 0; i < entries; ++i) {
        const std::string entry = GetToken(text, '|', i);
        if (CountTokens(entry, ':') != 2)
            continue;
        const std::string caption = platform::UpperCase(platform::Trim(GetToken(entry, ':', 0)));
        const auto width = ToInt(GetToken(entry, ':', 1));
        if (caption.empty() || !width)
            continue;
        for (int col = firstColumn; col < static_cast<int>(captions.size()); ++col) {
            if (platform::UpperCase(platform::Trim(captions[col])) == caption) {
                control.setColumnWidth(col, *width);
                break;
            }
        }
    }
}

void ComponentCtx::writeGrid(const CtxControl& control, const char* section, int firstColumn)
{
    const auto captions = control.columnCaptions();
    const auto widths = control.columnWidths();
    std::string text;
    for (int col = firstColumn; col < static_cast<int>(captions.size()); ++col) {
        if (platform::Trim(captions[col]).empty() || col >= static_cast<int>(widths.size()))
            continue;
        AppendWithSeparator(text, captions[col] + ":" + std::to_string(widths[col]), "|");
    }
    put(section, control, text);
}

int ComponentCtx::readComponentHigh(const CtxControl& control) const
{
    return ToInt(value("ComponentHigh", control)).value_or(control.height());
}

void ComponentCtx::writeComponentHigh(const CtxControl& control)
{
    put("ComponentHigh", control, std::to_string(control.height()));
}

} // namespace vek::common
