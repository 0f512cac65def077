// The dialogs' small font; see dialog_font.h.
#include "common/window/ui/dialog_font.h"

#include <QFontDatabase>

namespace vek::common::ui {

// Starts from the system's general font and fixes size 8, normal weight and no italic, underline
// or strike-out, so every dialog shares one look.
QFont SmallSansFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

} // namespace vek::common::ui
