// The rename box's check; see session_name_validator.h.
#include "client/session_manager/ui/session_name_validator.h"

#include "client/session_manager/session_name.h"

namespace vek::session_manager::ui {

// Every character is checked, so a paste holding one bad character is refused whole. An empty name
// is Acceptable, and the cursor position is ignored.
QValidator::State SessionNameValidator::validate(QString& input, int&) const
{
    for (const QChar c : input)
        if (!IsSessionNameCharacter(c.unicode()))
            return Invalid;
    return Acceptable;
}

} // namespace vek::session_manager::ui
