#pragma once
// Numbers read from texts: the lenient reading used on what the scale sends
// and on the leading digits of a box, a strict one, and the plain text form.

#include <QString>

// Reads the number at the start of text: blanks, tabs and line feeds are
// skipped wherever they stand; then an optional sign, digits with at most one
// decimal point and an optional exponent (E or D, optional sign, digits).
// Reading stops at the first character that cannot continue the number; no
// digits give 0. A number too large for a double gives an infinity.
double ReadNumber(const QString &text);
// The same reading; false when the number is too large for a double.
bool ReadNumberChecked(const QString &text, double *out);

// The whole text, blanks around it aside, must be one number of the same
// form (no blanks inside); false otherwise or when it is too large.
bool StrictNumber(const QString &text, double *out);

// Plain decimal form: no leading zeros, a minus when negative, fraction digits
// only when there is a fraction, never an exponent (1250, -800, 679.4, 0).
QString PlainNumberText(double v);
