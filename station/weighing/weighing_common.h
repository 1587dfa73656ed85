#pragma once
// What the weighing forms of both editions share: showing stored fields in
// their boxes, the boxes' look and typed length, the clock text of a
// weighing, taking the live weight into a weight box, the two weighings as
// the save will store them, the whole kilograms of a second weighing and the
// hand-over of a stored receipt to printing.

#include "platform/data_control.h"

#include <QPointer>
#include <QString>
#include <QValidator>
#include <QVariant>

class QEvent;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// A value the save will store: either a plain value, or a column of the
// current row of a data control, whose value is read when it is needed (an
// open receipt keeps its stored first-weighing date and time, a stored empty
// weight brings its own).
class FormValue {
public:
    FormValue() = default;
    FormValue(const QVariant &value) : m_value(value) {}
    static FormValue column(DataControl *source, const QString &name);

    bool isReference() const { return !m_column.isEmpty(); }
    DataControl *source() const { return m_source; }
    QString columnName() const { return m_column; }
    // The plain value, or the column's value now; fails with DataError when
    // the data control has no current row any more.
    QVariant value() const;

private:
    QVariant m_value;
    QPointer<DataControl> m_source;
    QString m_column;
};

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
// selection formula and, in words, the net weight that the receipt prints,
// read back from its stored row. False, with nothing handed over, when that
// row or its net weight cannot be read (the receipt could not print either):
// the operator is then told that the receipt is stored and cannot be printed
// now, so that nobody weighs the vehicle again to get a receipt.
bool handReceiptToPrint(QWidget *parent, qint64 id);

// The two weighings of a receipt form as its save will store them, each
// weight with the date and time it was taken. The form sets its day
// (TodayText) and makes its two weight boxes.
class FormWeighings {
public:
    QString TodayText;
    FormValue Weight1W = QVariant(0);
    FormValue Date1W = QVariant(QString());
    FormValue Time1W = QVariant(QString());
    qint32 Weight2W = 0;
    QString Date2W;
    QString Time2W;

    // Txt_1W / Txt_2W lost the focus: a changed weight is kept with the
    // form's day and the time now; an unchanged one keeps its stamp.
    void keep1W();
    void keep2W();

protected:
    // The two weight boxes once made: 0 in the font given, six characters
    // typed at most, read-only until the form allows typing, their focus
    // and keys watched by focusWatcher.
    void setUpWeightBoxes(const QFont &font, QObject *focusWatcher);
    // Both weight boxes back to 0 and no weighing kept (a new receipt, the
    // next vehicle).
    void clearWeighings();
    // The weight of a box kept with the form's day and the time now, changed
    // or not (a weight read from the scale, a receipt looked up).
    void stamp1W();
    void stamp2W();

    QLineEdit *Txt_1W = nullptr;
    QLineEdit *Txt_2W = nullptr;
};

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
