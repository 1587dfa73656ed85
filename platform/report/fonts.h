#pragma once

class QFont;

// Maps the font names that the windows and report templates use to fonts that
// carry Persian glyphs on this system: "B Titr" to "Titr", "Tahoma" to the
// Noto Arabic families. A family the system has itself is used as it is; the
// mapping only applies where it is missing. Called once at program start
// (and by tests that render text); calling it again does no harm.
void installPersianFonts();

// The font every window's text is drawn in unless the window names its own.
QFont interfaceFont();

// installPersianFonts() and the interface font as the application's font:
// what both programs do at start, and what tests of windows do, so that they
// measure the texts as the operator sees them.
void installInterfaceFont();
