#include "platform/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool loadQtPersianTranslation() {
    // Qt's own folder of translations, or one shipped beside the program
    // (where Qt is deployed with the program rather than installed).
    const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    auto *translator = new QTranslator(QCoreApplication::instance());
    for (const QString &folder : folders) {
        if (translator->load(QStringLiteral("qtbase_fa"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    qWarning("Qt's Persian translation (qtbase_fa.qm) was not found; Qt's own texts stay English");
    delete translator;
    return false;
}
