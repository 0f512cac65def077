// The new password of the wizard: the checks of a typed password with their boxes, and
// generation from the session's mask that never yields a character the checks would refuse.
#pragma once

#include "common/window/message_service.h"
#include "platform/secrets/secure_random.h"

#include <optional>
#include <string>
#include <string_view>

namespace vek::wizard {

// Characters the host's password commands take as separators, refused in a new password.
inline constexpr std::string_view kSeparatorChars = ",;\"";
inline constexpr int kMaxGenerateDraws = 100;

// True when `password` holds a separator (or, for a generated one, DEL).
bool HoldsSeparator(std::string_view password);

// Where the focus goes after a refusal.
enum class PasswordFocus {
    None,
    NewBox,      // the new-password box takes the focus
    BothCleared, // both boxes are emptied, then the new-password box takes the focus
};

struct PasswordCheck {
    bool accepted = false;
    PasswordFocus focus = PasswordFocus::None;
};

// The checks of a typed password, in order: the two boxes differ (exact); blank after trimming
// (a question, No keeps the page); a separator. Each refusal shows its box.
PasswordCheck CheckTypedPassword(std::string_view newText, std::string_view confirmText,
                                 common::MessageService& messages);

// The refusal box of a password holding a separator.
void ShowSeparatorRefusal(common::MessageService& messages);

// A password from `mask`, drawn again (at most kMaxGenerateDraws times) while it holds a
// separator or DEL, and cut to 64 characters so its record field keeps a NUL. Nothing when
// every draw held one (the mask has such a character as a literal).
std::optional<std::string> GenerateWizardPassword(std::string_view mask,
                                                  platform::UniformRandom& random);

} // namespace vek::wizard
