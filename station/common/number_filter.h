#pragma once
// Boxes that take a number (serials, codes, plate digits, weights, prices,
// passwords ...) let only digits and control keys through while the user types.

#include <QtGlobal>

#include <functional>

class QLineEdit;

// Decides one key press: the character code to deliver, or 0 for no key.
// keyAscii is replaced in place by the code of its upper-case form, and a
// digit of the Persian keyboard (or an Arabic-Indic one) by the digit 0 to 9
// of the same value, which is then delivered.
qint16 FilterNumberKey(qint16 &keyAscii);

// Puts every key typed into the box through FilterNumberKey; refused keys
// never reach it, and a Persian digit reaches it as the digit 0 to 9. Keys
// that type nothing (arrows, Backspace, Delete, Tab, Escape) and shortcuts
// such as Ctrl+C/X/Z keep working. Text pasted (Ctrl+V, Shift+Insert, the
// box's menu, the middle button) or dropped goes through the same filter,
// character by character: it is taken only when every character passes and
// it fits the box's length whole, Persian digits turned into 0 to 9. When
// onEnter is given, Enter runs it first: true means it handled the key, which
// is then swallowed; false lets Enter on like any other key.
// For the line edit of an editable combo box the combo's keys are filtered too.
void installNumberFilter(QLineEdit *box, std::function<bool()> onEnter = {});
