// The explorer window's own decisions, apart from its widgets: the keys it keeps in its section
// of FORM.ctx, the Location path of the selected node, when a mouse move starts a drag, and the
// order the View button walks the list styles in.
#pragma once

#include "platform/files/ini_file.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <string_view>

namespace vek::explorer {

class TVekShellNode;

enum class ViewStyle {
    LargeIcons = 0, // icons over their captions
    SmallIcons = 1, // small icons beside their captions, in rows
    List = 2,       // small icons beside their captions, in columns
    Details = 3,    // report: one row per item with the columns
};

// The View button walks large icons, small icons, list, details and back to large icons.
ViewStyle NextViewStyle(ViewStyle style);

struct ExplorerCtx {
    int split = 185;
    bool showToolbar = true;
    bool showText = true;
    bool showSolid = false;
    bool viewTree = true;
    ViewStyle viewStyle = ViewStyle::Details;
    QString location; // captions from the root down, each followed by ';'
};

// Reads the window's keys of `section`, each missing or unreadable key keeping its value in
// `current`; a stored style outside 0 to 3 keeps the current one.
ExplorerCtx ReadExplorerCtx(const platform::IniDocument& ini, std::string_view section,
                            const ExplorerCtx& current);
void WriteExplorerCtx(platform::IniDocument& ini, std::string_view section, const ExplorerCtx& ctx);

// The Location of a node: the captions from the root down to it, each followed by ';'.
QString LocationOf(const TVekShellNode* node);
// The captions of a Location, in order; text after the last ';' is no caption.
QStringList LocationSteps(const QString& location);

// A move with the button held starts a drag once it has gone `startDistance` pixels (the
// desktop's start-drag distance) from the press, along either axis or both.
bool DragStarts(QPoint press, QPoint now, int startDistance);

} // namespace vek::explorer
