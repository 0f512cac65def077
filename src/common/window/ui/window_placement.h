// Where the programs' windows open before their FORM.ctx says otherwise: over the middle of the
// window that opened them, or over the middle of the screen.
#pragma once

class QWidget;

namespace vek::common::ui {

// Moves `window` so that its frame's middle lies over the middle of its owner's top-level window;
// a window without an owner opens over the screen's middle (CentreOnScreen). The window's current
// size is used, so a window sizes itself first. Either way a window is kept on the screen's
// available area as far as it fits.
void CentreOnOwner(QWidget& window);

// Moves `window` over the middle of the primary screen's available area (the desktop less its
// panels); without a screen it stays where it is.
void CentreOnScreen(QWidget& window);

} // namespace vek::common::ui
