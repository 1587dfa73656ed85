#include "station/common/number_filter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
// The digits of the Persian keyboard (extended Arabic-Indic, U+06F0 to U+06F9)
// and the Arabic-Indic ones (U+0660 to U+0669) as the digits 0 to 9 that the
// program stores and compares; any other code unchanged.
qint16 latinDigit(qint16 code) {
    const auto c = quint16(code);
    if (c >= 0x06F0 && c <= 0x06F9)
        return qint16('0' + (c - 0x06F0));
    if (c >= 0x0660 && c <= 0x0669)
        return qint16('0' + (c - 0x0660));
    return code;
}
} // namespace

qint16 FilterNumberKey(qint16 &keyAscii) {
    keyAscii = latinDigit(qint16(QChar(char16_t(keyAscii)).toUpper().unicode()));
    if (keyAscii < 27)
        return keyAscii;
    if (keyAscii >= '0' && keyAscii <= '9')
        return keyAscii;
    return 0;
}

namespace {

// Whether the key press may reach the box; *typed receives the text it is to
// type there, each character as the filter delivers it (a Persian digit as
// the digit 0 to 9).
bool numberKeyAllowed(const QKeyEvent &event, QString *typed) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    // With Ctrl (and no Alt, which AltGr adds) a key is a shortcut such as
    // Ctrl+C (code 3) that types nothing, except a formatting mark such as the
    // zero-width non-joiner, which a Persian keyboard types with Ctrl+Shift.
    const bool shortcut = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    *typed = event.text();
    for (QChar &c : *typed) {
        if (c.unicode() < 32 || c.unicode() == 127)
            continue; // Backspace, Tab, Escape, Delete: editing keys, typing nothing
        if (shortcut && c.category() != QChar::Other_Format)
            continue;
        if (c.unicode() > 0x7FFF)
            return false; // no 16-bit signed key code; never a digit
        qint16 code = qint16(c.unicode());
        const qint16 delivered = FilterNumberKey(code);
        if (delivered == 0)
            return false;
        c = QChar(char16_t(delivered));
    }
    return true;
}

class NumberKeyFilter : public QObject {
public:
    NumberKeyFilter(QObject *parent, std::function<bool()> onEnter)
        : QObject(parent), onEnter_(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (onEnter_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && onEnter_())
            return true;
        QString typed;
        if (!numberKeyAllowed(*key, &typed))
            return true;
        if (typed == key->text())
            return false;
        // The box gets the key the filter delivers: the same key press typing
        // the Latin digit.
        const int digitKey = typed.size() == 1 && typed.at(0).isDigit() ? Qt::Key_0 + typed.at(0).digitValue()
                                                                           : key->key();
        QKeyEvent delivered(key->type(), digitKey, key->modifiers(), typed, key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(watched, &delivered);
        return true;
    }

private:
    std::function<bool()> onEnter_;
};

} // namespace

void installNumberFilter(QLineEdit *box, std::function<bool()> onEnter) {
    auto *filter = new NumberKeyFilter(box, std::move(onEnter));
    box->installEventFilter(filter);
    // An editable combo box takes the focus and hands its keys to its line
    // edit directly, past the line edit's event filters.
    if (auto *combo = qobject_cast<QComboBox *>(box->parentWidget()); combo && combo->lineEdit() == box)
        combo->installEventFilter(filter);
}
