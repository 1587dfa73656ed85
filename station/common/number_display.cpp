#include "station/common/number_display.h"

#include <QStyleOptionButton>
#include <QStylePainter>

NumberDisplay::NumberDisplay(const QString &name, QWidget *parent) : QPushButton(parent) {
    setObjectName(name);
    setLayoutDirection(Qt::LeftToRight);
}

void NumberDisplay::paintEvent(QPaintEvent *) {
    // A painter takes the application's direction, not the widget's, and a
    // button's caption is laid out in the painter's: "-12340" would read
    // "12340-" in a right-to-left program.
    QStylePainter painter(this);
    painter.setLayoutDirection(Qt::LeftToRight);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButton, option);
}
