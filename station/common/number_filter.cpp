#include "station/common/number_filter.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

qint16 FilterNumberKey(qint16 &keyAscii) {
    keyAscii = qint16(QChar(char16_t(keyAscii)).toUpper().unicode());
    if (keyAscii < 27)
        return keyAscii;
    if (keyAscii >= '0' && keyAscii <= '9')
        return keyAscii;
    return 0;
}

namespace {

// True when the key press may reach the box.
bool numberKeyAllowed(const QKeyEvent &event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    // With Ctrl (and no Alt, which AltGr adds) a key is a shortcut such as
    // Ctrl+C (code 3) that types nothing, except a formatting mark such as the
    // zero-width non-joiner, which a Persian keyboard types with Ctrl+Shift.
    const bool shortcut = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    for (const QChar c : event.text()) {
        if (c.unicode() < 32 || c.unicode() == 127)
            continue; // Backspace, Tab, Escape, Delete: editing keys, typing nothing
        if (shortcut && c.category() != QChar::Other_Format)
            continue;
        if (c.unicode() > 0x7FFF)
            return false; // no 16-bit signed key code; never a digit
        qint16 code = qint16(c.unicode());
        if (FilterNumberKey(code) == 0)
            return false;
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
        return !numberKeyAllowed(*key);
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
