#include "admin/indicators/library_file.h"

#include "platform/database.h"
#include "station/data_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

std::filesystem::path nativePath(const QString &name) {
#ifdef Q_OS_WIN
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

// Copies the received bytes into the temporary file and puts them on disk.
bool copyInto(const QString &received, QTemporaryFile &copy) {
    QFile source(received);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() || copy.write(block) != block.size())
            return false;
    }
    if (!copy.flush())
        return false;
#ifndef Q_OS_WIN
    if (::fsync(copy.handle()) != 0)
        return false;
#endif
    copy.close();
    return true;
}

// The copy opens with the database password, is whole, and holds every
// table and column of the library's own schema: the models the program reads
// and the captures the indicator tool writes.
bool isLibrary(const QString &file, const QString &password) {
    try {
        auto db = Database::openFile(file, password, false);
        if (db->scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
            return false;
        return missingFromLayout(*db, indicatorsSchemaSql()).isEmpty();
    } catch (const DataError &) {
        return false;
    }
}

#ifndef Q_OS_WIN
// Makes the rename itself survive a power cut.
void syncFolder(const QString &folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

} // namespace

bool replaceLibraryFile(const QString &received, const QString &library, const QString &password) {
    const QFileInfo target(library);
    if (QFileInfo(received).canonicalFilePath() == target.canonicalFilePath())
        return true; // the library itself was chosen: nothing to replace

    QTemporaryFile copy(target.dir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!copy.open() || !copyInto(received, copy))
        return false;
    if (!isLibrary(copy.fileName(), password))
        return false;

    // Every connection of this program lets go of the library; the last one
    // to close folds its write-ahead log into the file. A log that is still
    // there belongs to a connection that stayed open (another program on the
    // same folder): the file cannot be swapped under it.
    try {
        Database::closeFile(library);
    } catch (const DataError &) {
        return false; // a query of ours still runs on it: it stays as it is
    }
    if (QFileInfo::exists(library + QStringLiteral("-wal")))
        return false;

    // The library keeps the permissions it had.
    if (target.exists())
        copy.setPermissions(QFile::permissions(library));
    std::error_code error;
    std::filesystem::rename(nativePath(copy.fileName()), nativePath(library), error);
    if (error)
        return false;
    copy.setAutoRemove(false);
#ifndef Q_OS_WIN
    syncFolder(target.absolutePath());
#endif
    return true;
}
