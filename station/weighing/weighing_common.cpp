/*
 * Gives both weighing form editions their shared box helpers, the kept first and second weighings,
 * and the hand-over of a stored receipt to printing. A FormValue holds either a plain value or a
 * column of a data control's current row, read only when value() is called. FormWeighings keeps
 * each weighing with a date and time: the keep calls restamp only a changed weight, while the
 * stamp calls always restamp and replace any column reference with plain values.
 * handReceiptToPrint reads the stored net weight back, then fills the shared print state and opens
 * the waiting window.
 */
#include "station/weighing/weighing_common.h"

#include "platform/database.h"
#include "platform/seams.h"
#include "station/common/number_filter.h"
#include "station/common/number_reading.h"
#include "station/printing/frm_ghabz_print.h"
#include "station/shared_state.h"
#include "station/window_registry.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

// ------------------------------------------------------------------ FormValue

FormValue FormValue::column(DataControl *source, const QString &name) {
    // Only the source and column are set; m_value stays null. An empty name gives a FormValue that
    // is not a reference and whose value() is that null.
    FormValue v;
    v.m_source = source;
    v.m_column = name;
    return v;
}

QVariant FormValue::value() const {
    if (!isReference())
        return m_value;
    // m_source is a QPointer, so a deleted data control reads as null here instead of dangling;
    // the DataError lets firstWeightChanged treat it as a changed weight.
    if (!m_source)
        throw DataError(QStringLiteral("the data control of %1 is gone").arg(m_column));
    // Read at call time, so the value follows the data control's current row.
    return m_source->recordset().field(m_column);
}

namespace weighing {

namespace {
const QColor kBoxColour(0xC0, 0x40, 0x00); // &H000040C0&
} // namespace

QString fieldText(const QVariant &v) {
    if (v.isNull())
        return QString();
    // Only these three numeric types go through PlainNumberText; a number held as a string is
    // shown as stored.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return PlainNumberText(v.toDouble());
    return v.toString();
}

// A null weight shows "0", where fieldText would leave the box empty.
QString weightText(const QVariant &v) { return v.isNull() ? QStringLiteral("0") : fieldText(v); }

QString now() { return seam::now().toLocalTime().toString(QStringLiteral("HH:mm:ss")); }

QLineEdit *box(const QString &name, QWidget *parent) {
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setAlignment(Qt::AlignCenter);
    QPalette p = b->palette();
    p.setColor(QPalette::Text, kBoxColour);
    b->setPalette(p);
    return b;
}

QLabel *label(const QString &name, const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

TypedLength::TypedLength(int length, QObject *parent) : QValidator(parent), m_length(length) {}

QValidator::State TypedLength::validate(QString &input, int &) const {
    // A text longer than the length is Invalid rather than Intermediate, so the keystroke or paste
    // is refused outright.
    return input.size() <= m_length ? Acceptable : Invalid;
}

bool takeLiveWeight(QWidget *parent, QLineEdit *weightBox, const QString &question, const QString &title) {
    // The question is asked only for a nonzero box: "0" or an empty box is replaced without
    // asking, while "12340" asks first.
    if (ReadNumber(weightBox->text()) != 0 && !seam::ask(parent, question, title, seam::Icon::Information))
        return false;
    // With no live-weight service the box is emptied, and the call still reports true.
    weightBox->setText(services().liveWeightText ? services().liveWeightText() : QString());
    return true;
}

QVariant firstWeight(const QString &text) {
    // The two cases differ in type: an integer 0 for an empty box, otherwise the double that
    // ReadNumber gives.
    return text.isEmpty() ? QVariant(0) : QVariant(ReadNumber(text));
}

bool firstWeightChanged(const QString &text, const FormValue &kept) {
    try {
        const QVariant v = kept.value();
        // A null kept weight counts as 0, so a box left at "0" against a null kept weight is
        // unchanged. The comparison is exact, on doubles.
        return firstWeight(text).toDouble() != (v.isNull() ? 0.0 : v.toDouble());
    } catch (const DataError &) {
        // An unreadable kept weight counts as changed, so the caller stamps the box anew.
        return true;
    }
}

// The comparison is in whole kilograms: a box of "12340.4" against a kept 12340 is unchanged.
bool secondWeightChanged(const QString &text, qint32 kept) { return wholeWeight(text) != kept; }

bool focusMovedOn(const QEvent *focusOut) {
    // The caller must pass a focus-out event, since the cast is not checked.
    const auto reason = static_cast<const QFocusEvent *>(focusOut)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool handReceiptToPrint(QWidget *parent, qint64 id) {
    // The words name the net weight that the receipt prints: the stored
    // row's, whatever a form's boxes showed (a completed receipt with a
    // weight of 0 prints the other weight as its net weight).
    QVariant net;
    try {
        // A failure here, or in the read, leaves net null, the same as a missing row.
        seam::failurePoint("receipt for printing");
        net = Database::open(shared().ConnStr)
                  ->scalar(QStringLiteral("SELECT NetW FROM QrMain WHERE ID = ?"), {id});
    } catch (const DataError &) {
    }
    // Null covers a failed read, no row with this ID, and a stored NULL net weight.
    if (net.isNull()) {
        seam::message(
            parent,
            QStringLiteral("قبض ثبت شده است ولي در حال حاضر امكان چاپ آن نيست . لطفا بعدا از صفحه اصلي "
                           "دوباره چاپ كنيد"),
            QStringLiteral("خطا"), seam::Icon::Critical);
        return false;
    }
    SharedState &s = shared();
    // For id 42 the formula is " {QrMain.ID} = 42".
    s.ReportFormula = QStringLiteral(" {QrMain.ID} = ") + QString::number(id);
    s.NetWeightWords = receiptNetWeightWords(net.toDouble());
    s.IsGhabzPrint = true;
    // The shared print state is set even when no waiting opener is registered, and true is still
    // returned.
    if (windows().waiting)
        windows().waiting(parent);
    return true;
}

void FormWeighings::keep1W() {
    if (firstWeightChanged(Txt_1W->text(), Weight1W))
        stamp1W();
}

void FormWeighings::keep2W() {
    if (secondWeightChanged(Txt_2W->text(), Weight2W))
        stamp2W();
}

void FormWeighings::setUpWeightBoxes(const QFont &font, QObject *focusWatcher) {
    // Txt_1W and Txt_2W must already be made, or this dereferences null.
    for (QLineEdit *w : {Txt_1W, Txt_2W}) {
        w->setText(QStringLiteral("0"));
        w->setFont(font);
        // A weight reads left to right, a sign in front ("-12340").
        w->setLayoutDirection(Qt::LeftToRight);
        // The validator is parented to its box and goes with it.
        w->setValidator(new TypedLength(6, w));
        w->setReadOnly(true);
        w->installEventFilter(focusWatcher);
        installNumberFilter(w);
    }
}

void FormWeighings::clearWeighings() {
    Txt_1W->setText(QStringLiteral("0"));
    Txt_2W->setText(QStringLiteral("0"));
    // Plain values replace any column reference, so a cleared form no longer reads a stored row.
    Weight1W = QVariant(0);
    Date1W = QVariant(QString());
    Time1W = QVariant(QString());
    Weight2W = 0;
    Date2W.clear();
    Time2W.clear();
}

void FormWeighings::stamp1W() {
    // Replaces any reference with the box's number, and the date with whatever TodayText the form
    // set.
    Weight1W = firstWeight(Txt_1W->text());
    Date1W = QVariant(TodayText);
    Time1W = QVariant(now());
}

void FormWeighings::stamp2W() {
    // A number that no 32-bit weight can hold keeps 0 (the save refuses
    // such a box).
    Weight2W = wholeWeight(Txt_2W->text());
    Date2W = TodayText;
    Time2W = now();
}

void refreshMainLists() {
    // Each refresh service is optional; a missing one is skipped.
    if (services().refreshReceiptLists)
        services().refreshReceiptLists();
    if (services().refreshMasterLists)
        services().refreshMasterLists();
}

qint32 wholeWeight(const QString &text) {
    // nearbyint in the default rounding mode sends halves to the even neighbour: "12340.5" gives
    // 12340 and "12341.5" gives 12342.
    const double whole = text.isEmpty() ? 0 : std::nearbyint(ReadNumber(text));
    // NaN, infinity or a magnitude above 2147483647 yields 0, as does -2147483648.
    return std::isfinite(whole) && std::fabs(whole) <= std::numeric_limits<qint32>::max() ? qint32(whole) : 0;
}

// NaN fails isfinite. Both bounds are inclusive: 0 and 999999 pass, while 999999.5 and -0.1 are
// refused.
bool isStorableWeight(double kg) { return std::isfinite(kg) && kg >= 0 && kg <= kMaxWeight; }

QString weightOutOfRangeText() {
    // The range in this text must stay in step with kMaxWeight.
    return QStringLiteral("وزن وارد شده معتبر نيست . وزن بايد عددي از 0 تا 999999 كيلوگرم باشد");
}

} // namespace weighing
