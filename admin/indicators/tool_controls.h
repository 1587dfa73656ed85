#pragma once
// What the three tabs of the indicator tool share: placing controls in twips,
// the five port lists of a connection frame, the status colours and the
// messages that more than one tab shows.

#include "platform/twips.h"

#include <QColor>
#include <QString>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace indicatorTool {

const QColor Red(255, 0, 0);
const QColor Green(0, 192, 0);
const QColor Blue(0, 0, 255);

// The status line while no indicator is connected.
QString notConnectedText();
// A port that cannot be opened or cannot take its settings.
QString serialFailureText();
QString errorTitle();
// What a display shows when handling a character failed.
QString errorCaption();

using twips::place;

QLabel *label(const QString &name, const QString &text, QWidget *parent);
QPushButton *button(const QString &name, const QString &text, QWidget *parent);
// Sets a label's text and the colour it is written in.
void setStatus(QLabel *label, const QString &text, const QColor &color);

// A frame with the five editable port lists (port number, baud rate, parity,
// data bits, stop bits) under their captions, each with its items and its
// initial text; names holds the lists' object names in that order.
std::array<QComboBox *, 5> portLists(QGroupBox *frame, const std::array<const char *, 5> &names);

// The settings text of the port control made of the last four lists: baud
// rate, parity, data bits and stop bits directly one after another.
QString settingsText(const std::array<QComboBox *, 5> &lists);
// The five texts joined with " - " (port 1 at 9600 baud, no parity, 8 data
// bits, 1 stop bit: "1 - 9600 - N - 8 - 1").
QString joinedTexts(const std::array<QComboBox *, 5> &lists);
// True when one of the lists shows an empty text.
bool anyEmpty(const std::array<QComboBox *, 5> &lists);
// The port number of a list text; false when it is no whole number.
bool portNumber(const QString &text, int *out);

} // namespace indicatorTool
