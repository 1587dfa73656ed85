#pragma once
// What the weighing forms of both editions share: showing stored fields in
// their boxes, the boxes' look and typed length, the clock text of a
// weighing, taking the live weight into a weight box, and the whole
// kilograms of a second weighing.

#include <QString>
#include <QValidator>
#include <QVariant>

class FormValue;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace weighing {

// A field as a box shows it: numbers in plain decimal form, empty for Null.
QString fieldText(const QVariant &v);
// A weight as a box shows it: a missing weight is 0.
QString weightText(const QVariant &v);

// The clock time of a weighing, HH:mm:ss.
QString now();

// A centred box in the colour of the form's numbers.
QLineEdit *box(const QString &name, QWidget *parent);
QLabel *label(const QString &name, const QString &text, QWidget *parent);
QPushButton *button(const QString &name, const QString &text, QWidget *parent);

// At most `length` characters typed or pasted; the program may set any text,
// so that a stored value is shown whole (a maximum length would cut it, and
// a cut plate or weight could then be saved back).
class TypedLength : public QValidator {
public:
    TypedLength(int length, QObject *parent);
    State validate(QString &input, int &pos) const override;

private:
    int m_length;
};

// Puts the live weight into a weight box. A box that already holds a weight
// is replaced only when the operator says yes to question; false when not.
bool takeLiveWeight(QWidget *parent, QLineEdit *weightBox, const QString &question, const QString &title);

// The first weighing as kept from its box: the number of the text, the
// integer 0 for an empty box.
QVariant firstWeight(const QString &text);
// Whether leaving a weight box changes the weighing kept for it. A box left
// with the weight it was given (a receipt only looked at) keeps the date and
// time of that weighing; only a changed weight is stamped anew. A kept
// weight that can no longer be read counts as changed.
bool firstWeightChanged(const QString &text, const FormValue &kept);
bool secondWeightChanged(const QString &text, qint32 kept);

// A focus-out that moves to another control of the form: a message box or a
// list's popup taking the focus is no lost focus.
bool focusMovedOn(const QEvent *focusOut);

// Hands a stored receipt to the printing pipeline's waiting window: its
// selection formula and, in words, the net weight that the receipt prints
// (the stored row's; the two weight boxes' texts only when the data file
// cannot be read).
void handReceiptToPrint(QWidget *parent, qint64 id, const QString &firstWeight, const QString &secondWeight);

// The main window's receipt, goods and customer lists, read again when a
// weighing form closes.
void refreshMainLists();

// The second weighing as stored: whole kilograms, an exact half to the even
// neighbour; an empty box, or a number that no 32-bit weight can hold, is 0.
qint32 wholeWeight(const QString &text);

// The heaviest weight stored, in kilograms: the six digits of a weight box.
inline constexpr double kMaxWeight = 999999;
// Whether a weight may be stored on a receipt or as a vehicle's empty
// weight: a finite number of kilograms from 0 to kMaxWeight. A fraction read
// from the scale is kept as it is. A negative weight (an indicator showing
// a minus), an infinity or a number beyond the box would store a receipt
// whose net weight is more than its gross, or that no report can print.
bool isStorableWeight(double kg);
// What a save tells the operator when it refuses such a weight.
QString weightOutOfRangeText();

} // namespace weighing
