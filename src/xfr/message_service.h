// Every message box of the program goes through this interface, so tests can read the captions
// and texts and no test ever blocks in a modal box.
#pragma once

#include <string>

namespace vek::xfr {

enum class MessageKind { Information, Warning, Error };

// The caption a message box of that kind carries.
inline const char* CaptionOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return "Information";
    case MessageKind::Warning:
        return "Warning";
    case MessageKind::Error:
        return "Error";
    }
    return "";
}

class MessageService {
public:
    virtual ~MessageService() = default;
    // A modal box with an OK button, centred over the active window.
    virtual void show(MessageKind kind, const std::string& text) = 0;
};

} // namespace vek::xfr
