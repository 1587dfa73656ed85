#pragma once
// What the tabs of the master-data window share: placing controls in twips,
// the title of their messages, the message for a data file that failed, and
// the test for boxes that must hold a whole number.

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace define {

// The title of every message of the window.
QString title();

// Places a control in twips within its container.
void place(QWidget *w, int left, int top, int width, int height);

QLabel *label(const QString &text, QWidget *parent);
QPushButton *button(const QString &name, const QString &text, QWidget *parent);
QLineEdit *box(const QString &name, int maxLength, QWidget *parent);

// A read or write of the data file failed: the operator is told, the window
// stays open.
void showDataFailure(QWidget *parent);

// True when text is one or more digits 0-9 and nothing else. The number keys
// are filtered while typing, but pasted text reaches the boxes unfiltered.
bool isWholeNumber(const QString &text);

} // namespace define
