// Password boxes: every window masks what is typed the same way, one "*" per character, and a
// password shown in clear leaves for the clipboard marked as a secret.
#pragma once

class QLineEdit;
class QMimeData;
class QString;

namespace vek::common::ui {

// Masks the box, or shows its text again; masked, it draws one "*" per character whatever the
// style would draw by default.
void SetPasswordMasked(QLineEdit& box, bool masked = true);

// Marks clipboard data as a secret, so clipboard managers neither keep nor show it.
void MarkSecret(QMimeData& data);

// The box's copies (Ctrl+C and its menu's Copy) go to the clipboard marked as a secret: for a
// generated password shown in clear, to be noted or pasted once.
void CopyAsSecret(QLineEdit& box);

} // namespace vek::common::ui
