/*
 * Builds the parts the indicator tool's tabs share: fixed message texts, named labels and buttons,
 * coloured status text, and the five port lists of a connection frame. portLists creates captions
 * and editable lists inside a frame and returns the lists in a fixed order: port, baud rate,
 * parity, data bits, stop bits. settingsText, joinedTexts and anyEmpty read that array by
 * position, so callers must pass it in the order portLists returned it.
 */
#include "admin/indicators/tool_controls.h"

#include "platform/twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace indicatorTool {

QString notConnectedText() { return QStringLiteral("ارتباط با نمايشگر برقرار نيست"); }

QString serialFailureText() {
    return QStringLiteral("خطايي در پورت سريال رخ داده است پورت سريال سيستم را بررسي کنيد ");
}

QString errorTitle() { return QStringLiteral("خطا"); }

QString errorCaption() { return QStringLiteral("خطا"); }


QLabel *label(const QString &name, const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    // An empty name leaves the label's object name unset.
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

void setStatus(QLabel *label, const QString &text, const QColor &color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    label->setText(text);
}

std::array<QComboBox *, 5> portLists(QGroupBox *frame, const std::array<const char *, 5> &names) {
    struct List {
        const char *caption;
        QStringList items;
        const char *initial;
    };
    const List lists[5] = {
        {"ComPort :", {"1", "2", "3", "4", "5"}, "1"},
        {"Buad Rate :",
         {"110", "300", "1200", "2400", "4800", "9600", "14400", "19200", "28800", "38400", "57600", "76800",
          "115200", "230400", "460800", "921600"},
         "9600"},
        {"Parity :", {"N", "Even", "Odd"}, "N"},
        {"Data Bit :", {"8", "7", "6", "5"}, "8"},
        {"Stop Bit :", {"1", "1.5", "2"}, "1"},
    };
    std::array<QComboBox *, 5> out{};
    for (int i = 0; i < 5; ++i) {
        // Rows start 400 twips down and step 520, so the fifth row's top is 400 + 4 * 520 = 2480;
        // each caption sits at left 2200 and its list at left 250.
        const int top = 400 + i * 520;
        auto *caption = label(QString(), QString::fromLatin1(lists[i].caption), frame);
        caption->setLayoutDirection(Qt::LeftToRight);
        place(caption, 2200, top, 1300, 330);
        auto *combo = new QComboBox(frame);
        combo->setObjectName(QString::fromLatin1(names[size_t(i)]));
        // The user may choose an item or type any text.
        combo->setEditable(true);
        // NoInsert keeps typed text out of the items, so each list's items stay the fixed choices.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setLayoutDirection(Qt::LeftToRight);
        combo->addItems(lists[i].items);
        // On an editable list this sets the edit text; each initial text is one of its list's
        // items.
        combo->setCurrentText(QString::fromLatin1(lists[i].initial));
        place(combo, 250, top, 1850, 330);
        out[size_t(i)] = combo;
    }
    return out;
}

QString settingsText(const std::array<QComboBox *, 5> &lists) {
    // The port number at index 0 is left out; with the initial texts this gives "9600" + "N" + "8"
    // + "1" = "9600N81".
    return lists[1]->currentText() + lists[2]->currentText() + lists[3]->currentText() +
           lists[4]->currentText();
}

QString joinedTexts(const std::array<QComboBox *, 5> &lists) {
    QStringList texts;
    for (const QComboBox *c : lists)
        texts << c->currentText();
    return texts.join(QStringLiteral(" - "));
}

bool anyEmpty(const std::array<QComboBox *, 5> &lists) {
    for (const QComboBox *c : lists)
        if (c->currentText().isEmpty())
            return true;
    return false;
}

bool portNumber(const QString &text, int *out) {
    bool ok = false;
    // Blanks around the text are ignored, so " 3 " gives 3, while "COM3" or "-1" fails and leaves
    // *out as it was.
    const int n = text.trimmed().toInt(&ok);
    // The port control takes a 16-bit number.
    if (!ok || n < 0 || n > 32767)
        return false;
    *out = n;
    return true;
}

} // namespace indicatorTool
