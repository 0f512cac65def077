// Every message box of the program goes through the foundation's message service, so tests can
// read the captions and texts and no test ever blocks in a modal box. The program's boxes are of
// three kinds, each with its own caption and an OK button.
#pragma once

#include "common/window/message_service.h"

#include <string>

namespace vek::xfr {

using common::MessageService;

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

inline common::MessageIcon IconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return common::MessageIcon::Information;
    case MessageKind::Warning:
        return common::MessageIcon::Warning;
    case MessageKind::Error:
        return common::MessageIcon::Error;
    }
    return common::MessageIcon::None;
}

// A modal box of that kind with an OK button.
inline void ShowMessage(MessageService& messages, MessageKind kind, const std::string& text)
{
    messages.Show(CaptionOf(kind), text, IconOf(kind), common::MessageButtons::Ok);
}

} // namespace vek::xfr
