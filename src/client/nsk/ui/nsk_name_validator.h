// The name boxes of the Guardian dialogs: what the user types or pastes passes through a filter
// (upper case, the characters a name may hold) and is held to a length. Text the program puts
// into the box is not cut.
#pragma once

#include <QValidator>
#include <functional>
#include <string>
#include <string_view>

namespace vek::nsk::ui {

class TNskNameValidator final : public QValidator {
public:
    using Filter = std::function<std::string(std::string_view text)>;
    TNskNameValidator(int max, Filter filter, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    int max_;
    Filter filter_;
};

} // namespace vek::nsk::ui
