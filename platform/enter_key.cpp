#include "platform/enter_key.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Enter with Ctrl, Alt or Shift is left to whoever handles it; held
        // down it presses the button once.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
            return false;
        // A key press is delivered to the focused widget first: only a button
        // itself receiving it is pressed, never the window a box passed an
        // unhandled Enter on to.
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)))
            return false;
        // Dialogs (message boxes, file and print dialogs) handle Enter themselves.
        if (qobject_cast<QDialog *>(button->window()))
            return false;
        if (!button->isEnabled())
            return false;
        button->click();
        return true;
    }
};
} // namespace

void installEnterPressesButtons() {
    static QPointer<EnterPressesButton> filter;
    if (filter)
        return;
    filter = new EnterPressesButton(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}
