#pragma once
// Where a control draws the minus sign of the number it shows.

#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <climits>

// Whether a signed number drawn in the picture in the colour text has its
// minus sign on the left: the leftmost inked columns of the text then belong
// to a short horizontal bar, not to a tall digit as when it reads "120-".
// A margin of the picture (a control's frame) is left out.
inline bool minusDrawnLeft(const QPixmap &drawn, const QColor &text, int margin = 6) {
    // On white, whatever the control leaves transparent.
    QImage image(drawn.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawPixmap(0, 0, drawn);
    }
    const QRect inner = image.rect().adjusted(margin, margin, -margin, -margin);
    auto distance = [](const QColor &a, const QColor &b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
    };
    // The background is the commonest colour well away from the text's; a
    // pixel is ink when it is nearer the text's colour than the background's,
    // so that a thin stroke drawn half-tone by anti-aliasing still counts.
    QHash<QRgb, int> counts;
    for (int x = inner.left(); x <= inner.right(); ++x)
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            if (distance(QColor(image.pixel(x, y)), text) > 300)
                ++counts[image.pixel(x, y)];
    QRgb background = qRgb(255, 255, 255);
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    auto ink = [&](int x, int y) {
        const QColor c(image.pixel(x, y));
        return distance(c, text) < distance(c, QColor(background));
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

// The same for the number a control shows, in the colour it writes text in.
inline bool minusDrawnLeft(QWidget *w) {
    return minusDrawnLeft(
        w->grab(), w->palette().color(qobject_cast<QLineEdit *>(w) ? QPalette::Text : QPalette::ButtonText));
}
