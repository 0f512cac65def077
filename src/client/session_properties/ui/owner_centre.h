// Where the session properties' dialogs open: over the middle of the window that opened them.
#pragma once

class QWidget;

namespace vek::session_properties::ui {

// Sizes `dialog` to its contents and moves it over the middle of its owner's window; a dialog
// without an owner stays where it is. A placement kept in FORM.ctx is restored after this.
void CentreOnOwner(QWidget& dialog);

} // namespace vek::session_properties::ui
