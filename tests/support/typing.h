#pragma once
// Typing into a control the way a keyboard does, for texts QTest cannot type
// (it types Latin-1 only): Persian letters and digits.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// One key press and release per character.
inline void typeText(QWidget *w, const QString &text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}
