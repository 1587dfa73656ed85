/*
 * Lays out a text of several lines with each line as its own paragraph. layOut measures the lines
 * top-aligned and stacks them, then moves the whole block as the option's vertical alignment asks.
 * paragraphsRect returns the union of the lines, and drawParagraphs draws each line in its own
 * rectangle. A text with one line goes to QPainter unchanged.
 */
#include "platform/report/paragraphs.h"

#include <QPainter>
#include <QStringList>
#include <QTextOption>
#include <QVector>

namespace report {
namespace {

QStringList linesOf(const QString &text) {
    QString plain = text;
    // The pairs are replaced before lone carriage returns; otherwise each pair would split into
    // two lines.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain.split(QLatin1Char('\n'));
}

// Each line's rectangle, from the top of place down, and their union.
struct Laid {
    QVector<QRectF> lines;
    QRectF whole;
};

// Lines are measured top-aligned, so that each rectangle holds just its line; the vertical
// alignment then moves the whole block once.
QTextOption atTop(const QTextOption &option) {
    QTextOption top = option;
    top.setAlignment((option.alignment() & ~Qt::AlignVertical_Mask) | Qt::AlignTop);
    return top;
}

Laid layOut(QPainter &p, const QRectF &place, const QStringList &lines, const QTextOption &option) {
    const QTextOption top = atTop(option);
    Laid laid;
    double height = 0;
    for (const QString &line : lines) {
        // An empty line keeps the height of a line.
        const QString measured = line.isEmpty() ? QStringLiteral(" ") : line;
        QRectF rect = p.boundingRect(QRectF(place.left(), 0, place.width(), place.height()), measured, top);
        if (line.isEmpty())
            rect.setWidth(0);
        rect.moveTop(height);
        height += rect.height();
        laid.lines << rect;
    }
    double y = place.top();
    const Qt::Alignment vertical = option.alignment() & Qt::AlignVertical_Mask;
    if (vertical & Qt::AlignVCenter)
        y += (place.height() - height) / 2;
    else if (vertical & Qt::AlignBottom)
        y += place.height() - height;
    for (QRectF &rect : laid.lines) {
        rect.translate(0, y);
        // The first line's rectangle starts the union.
        laid.whole = laid.whole.isNull() ? rect : laid.whole.united(rect);
    }
    return laid;
}

} // namespace

QRectF paragraphsRect(QPainter &painter, const QRectF &place, const QString &text,
                      const QTextOption &option) {
    const QStringList lines = linesOf(text);
    if (lines.size() == 1)
        return painter.boundingRect(place, text, option);
    return layOut(painter, place, lines, option).whole;
}

void drawParagraphs(QPainter &painter, const QRectF &place, const QString &text, const QTextOption &option) {
    const QStringList lines = linesOf(text);
    if (lines.size() == 1) {
        painter.drawText(place, text, option);
        return;
    }
    const Laid laid = layOut(painter, place, lines, option);
    const QTextOption top = atTop(option);
    // Each line is drawn top-aligned in its measured rectangle at the full width of the place, so
    // its horizontal alignment still applies; empty lines only take room.
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            painter.drawText(
                QRectF(place.left(), laid.lines.at(i).top(), place.width(), laid.lines.at(i).height()),
                lines.at(i), top);
    }
}

} // namespace report
