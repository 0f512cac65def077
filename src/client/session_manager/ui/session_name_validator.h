// The rename box's check of a session name: whatever is typed or pasted must hold only the
// characters a session name may hold, so a name never turns into a store path.
#pragma once

#include <QValidator>

namespace vek::session_manager::ui {

class SessionNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace vek::session_manager::ui
