// What the change-password and remote-logon dialogs decide and say, apart from their widgets:
// the mismatch check, the generated password, the prompt, and the Copy Window and Print Window
// renderings, in which every password is masked.
#pragma once

#include "common/window/message_service.h"

#include <string>
#include <string_view>

namespace vek::session {

inline constexpr int kChgPasswordHelpContext = 68;
inline constexpr int kRemoteLogonHelpContext = 0; // none
inline constexpr int kDialogPasswordLength = 65;  // what the connection object allows

class TChgPasswordLogic {
public:
    static constexpr std::string_view kDescription =
        "Your password has expired and your logon attempt will be declined if you do not "
        "provide a new password below.";
    static constexpr std::string_view kMismatch =
        "The new and reentered passwords do not match.  Please type them again.";

    // OK pressed: true closes the dialog. Different boxes show the mismatch box (captioned with
    // the program title) and keep it open; the window then clears both boxes.
    static bool ConfirmOk(std::string_view newPassword, std::string_view confirmation,
                          std::string_view programTitle, common::MessageService& messages);

    // The state both password boxes take when "Generate new password" changes.
    struct BoxState {
        bool enabled;
        bool masked;
        std::string text;
    };
    // Ticked: a password generated from `mask`, shown in clear in disabled boxes; cleared:
    // empty, masked, enabled boxes.
    static BoxState GenerateToggled(bool ticked, std::string_view mask);

    // The renderings of Copy Window and Print Window: one "*" per character of each box.
    static std::string PlainText(std::string_view caption, std::string_view newPassword,
                                 std::string_view confirmation);
    static std::string HtmlBody(std::string_view caption, std::string_view newPassword,
                                std::string_view confirmation);
};

class TRemoteLogonLogic {
public:
    static std::string Prompt(std::string_view node);
};

} // namespace vek::session
