#include "platform/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool loadQtPersianTranslation()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_fa"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qWarning("Qt's Persian translation (qtbase_fa.qm) was not found; Qt's own texts stay English");
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
