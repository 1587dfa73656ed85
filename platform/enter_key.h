#pragma once
// Operators press Enter, not Space, on a focused button.

// From now on Return and Enter press the focused push or tool button of any
// window of the program, as Space does. Boxes that act on Enter keep doing
// so (the key goes to them, not to a button), and dialogs keep Qt's own
// handling of Enter. Installed once, at start.
void installEnterPressesButtons();
