#include "station/common/number_filter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <optional>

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

// Text put into a box in one piece (pasted, dropped) as the box takes it:
// each character as the filter delivers it when typed, control characters
// (the line end of a copied cell) typing nothing, like the editing keys. A
// character the filter refuses refuses the whole text: "1e99" or "-5000" typed
// key by key would leave a different number than the one copied.
std::optional<QString> throughFilter(const QString &text) {
    QString digits;
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 127)
            continue;
        if (c.unicode() > 0x7FFF)
            return std::nullopt;
        qint16 code = qint16(c.unicode());
        const qint16 delivered = FilterNumberKey(code);
        if (delivered == 0)
            return std::nullopt;
        digits += QChar(char16_t(delivered));
    }
    return digits;
}

// The text a box may take in place of its selection, or nothing when the
// box refuses it. It must fit the box's length whole: cut short, a pasted
// 1234567 would become another number.
std::optional<QString> acceptedInsert(const QLineEdit *box, const QString &text) {
    if (box->isReadOnly())
        return std::nullopt;
    std::optional<QString> digits = throughFilter(text);
    if (!digits || digits->size() > box->maxLength() - (box->text().size() - box->selectionLength()))
        return std::nullopt;
    return digits;
}

// Pastes text into the box through the filter; the box's own validator
// still has the last word, as for a typed key.
void pasteThroughFilter(QLineEdit *box, const QString &text) {
    const std::optional<QString> digits = acceptedInsert(box, text);
    if (digits && (!digits->isEmpty() || box->hasSelectedText()))
        box->insert(*digits);
}

class NumberKeyFilter : public QObject {
public:
    NumberKeyFilter(QLineEdit *box, std::function<bool()> onEnter)
        : QObject(box), onEnter_(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(watched, static_cast<QKeyEvent *>(event));
        case QEvent::MouseButtonRelease:
            return watched == box() && middleButtonPaste(static_cast<QMouseEvent *>(event));
        case QEvent::DragEnter:
        case QEvent::DragMove:
            // A text the box would refuse is not offered a place to drop.
            if (const auto *drag = static_cast<QDropEvent *>(event);
                drag->mimeData()->hasText() && !acceptedInsert(box(), drag->mimeData()->text())) {
                event->ignore();
                return true;
            }
            return false;
        case QEvent::Drop:
            return drop(watched, static_cast<QDropEvent *>(event));
        case QEvent::ContextMenu:
            return contextMenu(watched, static_cast<QContextMenuEvent *>(event));
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    QLineEdit *box() const { return static_cast<QLineEdit *>(parent()); }

    bool keyPress(QObject *watched, const QKeyEvent *key) {
        if (key->matches(QKeySequence::Paste)) {
            pasteThroughFilter(box(), QApplication::clipboard()->text());
            return true;
        }
        if (onEnter_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && onEnter_())
            return true;
        QString typed;
        if (!numberKeyAllowed(*key, &typed))
            return true;
        if (typed == key->text())
            return false;
        // The box gets the key the filter delivers: the same key press typing
        // the Latin digit.
        const int digitKey =
            typed.size() == 1 && typed.at(0).isDigit() ? Qt::Key_0 + typed.at(0).digitValue() : key->key();
        QKeyEvent delivered(key->type(), digitKey, key->modifiers(), typed, key->isAutoRepeat(),
                            key->count());
        QCoreApplication::sendEvent(watched, &delivered);
        return true;
    }

    // The middle button pastes the selection where the window system has one.
    bool middleButtonPaste(const QMouseEvent *mouse) {
        if (mouse->button() != Qt::MiddleButton || !QApplication::clipboard()->supportsSelection())
            return false;
        if (!box()->isReadOnly()) {
            box()->deselect();
            pasteThroughFilter(box(), QApplication::clipboard()->text(QClipboard::Selection));
        }
        return true;
    }

    // A dropped text: refused, or dropped as the filter delivers it.
    bool drop(QObject *watched, QDropEvent *drop) {
        if (!drop->mimeData()->hasText())
            return false;
        const std::optional<QString> digits = acceptedInsert(box(), drop->mimeData()->text());
        if (!digits) {
            drop->ignore();
            return true;
        }
        if (*digits == drop->mimeData()->text())
            return false;
        QMimeData converted;
        converted.setText(*digits);
        QDropEvent delivered(drop->position(), drop->possibleActions(), &converted, drop->buttons(),
                             drop->modifiers());
        delivered.setDropAction(drop->dropAction());
        QCoreApplication::sendEvent(watched, &delivered);
        drop->setDropAction(delivered.dropAction());
        drop->setAccepted(delivered.isAccepted());
        return true;
    }

    // The box's own menu, whose Paste goes through the filter. Shown without
    // waiting, as the box shows it.
    bool contextMenu(QObject *watched, const QContextMenuEvent *event) {
        // The widget asked shows its menu itself only when that is its
        // policy (an editable list's line edit leaves its menu to the list).
        if (static_cast<QWidget *>(watched)->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        QMenu *menu = box()->createStandardContextMenu();
        QLineEdit *target = box();
        for (QAction *action : menu->actions()) {
            // Qt connects the menu's Paste either way, depending on its version.
            const bool paste = QObject::disconnect(action, &QAction::triggered, target, &QLineEdit::paste) ||
                               QObject::disconnect(action, SIGNAL(triggered()), target, SLOT(paste()));
            if (paste)
                QObject::connect(action, &QAction::triggered, target,
                                 [target] { pasteThroughFilter(target, QApplication::clipboard()->text()); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        return true;
    }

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
