// The name boxes' validator; see nsk_name_validator.h.
#include "client/nsk/ui/nsk_name_validator.h"

#include "common/bridge/qt_text.h"

#include <algorithm>

namespace vek::nsk::ui {

TNskNameValidator::TNskNameValidator(int max, Filter filter, QObject* parent)
    : QValidator(parent), max_(max), filter_(std::move(filter))
{}

QValidator::State TNskNameValidator::validate(QString& input, int& pos) const
{
    // Names are 8-bit: a character outside Latin-1 is dropped (never turned into a "?").
    std::string latin1;
    for (const QChar c : input)
        if (c.unicode() < 256)
            latin1 += static_cast<char>(c.unicode());
    const std::string kept = filter_ ? filter_(latin1) : latin1;
    const QString filtered = common::FromHostText(kept);
    if (filtered.size() > max_)
        return Invalid;
    if (filtered != input) {
        pos = std::clamp(pos - static_cast<int>(input.size() - filtered.size()), 0,
                         static_cast<int>(filtered.size()));
        input = filtered;
    }
    return Acceptable;
}

} // namespace vek::nsk::ui
