#include "platform/report/fonts.h"

#include <QFont>
#include <QGuiApplication>
#include <QStringList>

void installPersianFonts() {
    const QString titr = QStringLiteral("B Titr");
    if (!QFont::substitutes(titr).contains(QStringLiteral("Titr")))
        QFont::insertSubstitution(titr, QStringLiteral("Titr"));
    const QString tahoma = QStringLiteral("Tahoma");
    const QStringList persian{QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Naskh Arabic")};
    for (const QString &family : persian) {
        if (!QFont::substitutes(tahoma).contains(family))
            QFont::insertSubstitution(tahoma, family);
    }
}

QFont interfaceFont() {
    // The windows' places and sizes were measured for Tahoma at 8 points,
    // which Linux lacks. Of the Persian fonts Debian ships, Nazli (from
    // fonts-farsiweb, like Titr) at 9 points comes closest: its captions
    // take about the room Tahoma's did (the Noto Arabic faces are 10 to 20%
    // wider and half again as tall, so that labels, tab captions and
    // narrow columns were cut off), and it carries the Latin digits the
    // weights are written in.
    QFont f(QStringLiteral("Nazli"));
    f.setPointSize(9);
    return f;
}

void installInterfaceFont() {
    installPersianFonts();
    QGuiApplication::setFont(interfaceFont());
}
