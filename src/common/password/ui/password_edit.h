// Password boxes: every window masks what is typed the same way, one "*" per character, takes
// what was typed to the host in one form, and a password shown in clear leaves for the
// clipboard marked as a secret, which is cleared when the program ends.
#pragma once

#include "common/window/message_service.h"
#include "platform/secrets/secret_string.h"

#include <cstddef>
#include <optional>

class QLineEdit;
class QMimeData;
class QString;

namespace vek::common::ui {

// Masks the box, or shows its text again; masked, it draws one "*" per character whatever the
// style would draw by default.
void SetPasswordMasked(QLineEdit& box, bool masked = true);

// The box takes one character more than the host's password field: a longer password, typed or
// pasted, reaches the conversion below and is refused there instead of being cut by the box.
void SetPasswordRoom(QLineEdit& box, std::size_t field);

// The box's text in the host's form (see common/password/host_password.h); a character the host
// cannot store, or more than `field` characters, is refused with a "Password Entry Error" box.
std::optional<platform::SecretString> HostPasswordOf(const QLineEdit& box, std::size_t field,
                                                     MessageService& messages);

// Marks clipboard data as a secret, so clipboard managers neither keep nor show it.
void MarkSecret(QMimeData& data);

// The box's copies (Ctrl+C and its menu's Copy) go to the clipboard marked as a secret: for a
// generated password shown in clear, to be noted or pasted once.
void CopyAsSecret(QLineEdit& box);

// Empties the clipboard when it still holds a secret this program put there. Run when the
// application is about to quit (MarkSecret arranges it), so no password outlives the program.
void ClearSecretClipboard();

} // namespace vek::common::ui
