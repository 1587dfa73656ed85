#include "platform/report/fonts.h"

#include <QFont>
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
