// The one way logic code shows a message box or asks a question: the programs implement it with
// their window toolkit, tests with a recording fake. Captions and texts are the system's own.
#pragma once

#include "common/window/busy_control.h"

#include <string>
#include <string_view>

namespace vek::common {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons {
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    YesNoDefaultNo, // Yes and No, with No the default: Enter does not say Yes by accident
};
enum class MessageAnswer { Ok, Cancel, Yes, No };

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows the box and returns the button chosen (Cancel or No when the box is closed). A box
    // may come up in the middle of a busy period, which swallows input: the program's busy state
    // is suspended while it is up, so the user can always answer it.
    MessageAnswer Show(std::string_view caption, std::string_view text, MessageIcon icon,
                       MessageButtons buttons)
    {
        const BusySuspension answerable;
        return Ask(caption, text, icon, buttons);
    }

protected:
    // The box itself, reached only through Show.
    virtual MessageAnswer Ask(std::string_view caption, std::string_view text, MessageIcon icon,
                              MessageButtons buttons) = 0;
};

// The caption a box with that icon carries, so every program titles its boxes alike.
inline const char* CaptionOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return "Information";
    case MessageIcon::Warning:
        return "Warning";
    case MessageIcon::Error:
        return "Error";
    case MessageIcon::Question:
        return "Confirm";
    case MessageIcon::None:
        break;
    }
    return "";
}

// A box captioned after its icon, with an OK button.
inline void ShowMessage(MessageService& messages, MessageIcon icon, std::string_view text)
{
    messages.Show(CaptionOf(icon), text, icon, MessageButtons::Ok);
}

} // namespace vek::common
