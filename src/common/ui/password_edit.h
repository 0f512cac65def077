// Password boxes: every window masks what is typed the same way, one "*" per character.
#pragma once

class QLineEdit;

namespace vek::common::ui {

// Masks the box, or shows its text again; masked, it draws one "*" per character whatever the
// style would draw by default.
void SetPasswordMasked(QLineEdit& box, bool masked = true);

} // namespace vek::common::ui
