// The explorer window's own decisions; see explorer_ctx.h.
#include "client/explorer/explorer_ctx.h"

#include "client/explorer/shell_node.h"

namespace vek::explorer {
namespace {

constexpr std::string_view kSplit = "Split";
constexpr std::string_view kShowToolbar = "ShowToolbar";
constexpr std::string_view kShowText = "ShowText";
constexpr std::string_view kShowSolid = "ShowSolid";
constexpr std::string_view kViewTree = "ViewTree";
constexpr std::string_view kViewStyle = "ViewStyle";
constexpr std::string_view kLocation = "Location";

// Booleans are stored as integers: the fallback goes in as 1 or 0 so a missing key returns it
// unchanged, and any nonzero stored value, 2 or -1 as well, reads as true.
bool ReadBool(const platform::IniDocument& ini, std::string_view section, std::string_view key,
              bool fallback)
{
    return ini.ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

} // namespace

// Steps through the four styles modulo 4, so Details (3) wraps to (3 + 1) % 4 = 0, LargeIcons.
ViewStyle NextViewStyle(ViewStyle style)
{
    return static_cast<ViewStyle>((static_cast<int>(style) + 1) % 4);
}

ExplorerCtx ReadExplorerCtx(const platform::IniDocument& ini, std::string_view section,
                            const ExplorerCtx& current)
{
    ExplorerCtx ctx = current;
    ctx.split = ini.ReadInteger(section, kSplit, current.split);
    ctx.showToolbar = ReadBool(ini, section, kShowToolbar, current.showToolbar);
    ctx.showText = ReadBool(ini, section, kShowText, current.showText);
    ctx.showSolid = ReadBool(ini, section, kShowSolid, current.showSolid);
    ctx.viewTree = ReadBool(ini, section, kViewTree, current.viewTree);
    // The style is read as an integer with the current one as fallback and taken only when it lies
    // in 0 to 3, so a stored 7 never becomes a ViewStyle.
    const int style = ini.ReadInteger(section, kViewStyle, static_cast<int>(current.viewStyle));
    if (style >= 0 && style <= 3)
        ctx.viewStyle = static_cast<ViewStyle>(style);
    ctx.location =
        QString::fromStdString(ini.ReadString(section, kLocation, current.location.toStdString()));
    return ctx;
}

void WriteExplorerCtx(platform::IniDocument& ini, std::string_view section, const ExplorerCtx& ctx)
{
    ini.WriteInteger(section, kSplit, ctx.split);
    ini.WriteInteger(section, kShowToolbar, ctx.showToolbar ? 1 : 0);
    ini.WriteInteger(section, kShowText, ctx.showText ? 1 : 0);
    ini.WriteInteger(section, kShowSolid, ctx.showSolid ? 1 : 0);
    ini.WriteInteger(section, kViewTree, ctx.viewTree ? 1 : 0);
    ini.WriteInteger(section, kViewStyle, static_cast<int>(ctx.viewStyle));
    ini.WriteString(section, kLocation, ctx.location.toStdString());
}

// Walks from the node up through its parents, prepending each caption with its ';', so a node B
// under root A gives "A;B;"; a null node gives an empty string.
QString LocationOf(const TVekShellNode* node)
{
    QString location;
    for (const TVekShellNode* n = node; n; n = n->Parent())
        location.prepend(n->Caption + ';');
    return location;
}

// Splitting "A;B;" gives "A", "B" and an empty last piece, which removeLast drops; an empty
// location splits into one empty piece and yields no steps.
QStringList LocationSteps(const QString& location)
{
    QStringList steps = location.split(';');
    steps.removeLast(); // what follows the last ';' (all of it when there is none)
    return steps;
}

// The Manhattan length adds both axis distances: a press at (10,10) and a move to (13,12) give 3 +
// 2 = 5, a drag once startDistance is 5 or less.
bool DragStarts(QPoint press, QPoint now, int startDistance)
{
    return (now - press).manhattanLength() >= startDistance;
}

} // namespace vek::explorer
