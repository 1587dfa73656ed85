#pragma once
// A text of several lines on a printout, laid out as the box it was typed in
// shows it: each line a paragraph of its own. Laid out as one paragraph, the
// bidirectional rules carry from line to line: the Persian letters ending one
// line turn the digits that start the next into Arabic numbers, and a
// telephone line "021-66554433 تلفن" prints as "66554433-021".

#include <QRectF>
#include <QString>

class QPainter;
class QTextOption;

namespace report {

// The rectangle the text's lines take in place with the painter's font, as
// QPainter::boundingRect gives it for one paragraph.
QRectF paragraphsRect(QPainter &painter, const QRectF &place, const QString &text, const QTextOption &option);
// Draws the text's lines in place, one below the other, each aligned as
// option says; the vertical alignment places the lines as one block.
void drawParagraphs(QPainter &painter, const QRectF &place, const QString &text, const QTextOption &option);

} // namespace report
