#pragma once
// Where a control draws the minus sign of the number it shows.

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

#include <climits>

// Whether the signed number a control shows is drawn with its minus sign on
// the left: the leftmost inked columns of the text then belong to a short
// horizontal bar, not to a tall digit as when it reads "120-".
inline bool minusDrawnLeft(QWidget *w) {
    // On white, whatever the control leaves transparent.
    const QPixmap drawn = w->grab();
    QImage image(drawn.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawPixmap(0, 0, drawn);
    }
    const QRect inner = image.rect().adjusted(6, 6, -6, -6); // no frame
    // Ink: the colour the control writes its text in.
    const QColor text = w->palette().color(qobject_cast<QLineEdit *>(w) ? QPalette::Text : QPalette::ButtonText);
    auto ink = [&](int x, int y) {
        const QColor c(image.pixel(x, y));
        return qAbs(c.red() - text.red()) + qAbs(c.green() - text.green()) + qAbs(c.blue() - text.blue()) < 120;
    };
    int left = -1, top = INT_MAX, bottom = -1;
    for (int x = inner.left(); x <= inner.right(); ++x)
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            if (ink(x, y)) {
                if (left < 0)
                    left = x;
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    if (left < 0)
        return false;
    int firstTop = INT_MAX, firstBottom = -1;
    for (int x = left; x < left + 3; ++x)
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            if (ink(x, y)) {
                firstTop = qMin(firstTop, y);
                firstBottom = qMax(firstBottom, y);
            }
    return (firstBottom - firstTop + 1) * 3 < bottom - top + 1;
}

