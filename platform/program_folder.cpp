/*
 * Gives the executable's folder, or the folder setPath stored instead, and builds paths inside it.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overridden()
{
    static QString folder;
    return folder;
}
} // namespace

QString programFolder::path()
{
    // Setting an empty folder returns to the executable's folder.
    if (!overridden().isEmpty())
        return overridden();
    return QCoreApplication::applicationDirPath();
}

void programFolder::setPath(const QString &folder) { overridden() = folder; }

QString programFolder::file(const QString &relative) { return QDir(path()).filePath(relative); }
