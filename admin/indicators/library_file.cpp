#include "admin/indicators/library_file.h"

#include "platform/database.h"
#include "platform/seams.h"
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
// NotALibrary when the received file cannot be read, NotCopied when the copy
// cannot be written.
LibraryReplacement copyInto(const QString &received, QTemporaryFile &copy) {
    QFile source(received);
    if (!source.open(QIODevice::ReadOnly))
        return LibraryReplacement::NotALibrary;
    try {
        seam::failurePoint("library copy");
    } catch (const DataError &) {
        return LibraryReplacement::NotCopied;
    }
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty())
            return LibraryReplacement::NotALibrary;
        if (copy.write(block) != block.size())
            return LibraryReplacement::NotCopied;
    }
    if (!copy.flush())
        return LibraryReplacement::NotCopied;
#ifndef Q_OS_WIN
    if (::fsync(copy.handle()) != 0)
        return LibraryReplacement::NotCopied;
#endif
    copy.close();
    return LibraryReplacement::Replaced;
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

LibraryReplacement replaceLibraryFile(const QString &received, const QString &library,
                                      const QString &password) {
    const QFileInfo target(library);
    if (QFileInfo(received).canonicalFilePath() == target.canonicalFilePath())
        return LibraryReplacement::Replaced; // the library itself was chosen: nothing to replace

    QTemporaryFile copy(target.dir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!copy.open())
        return QFileInfo(received).isFile() ? LibraryReplacement::NotCopied : LibraryReplacement::NotALibrary;
    const LibraryReplacement copied = copyInto(received, copy);
    if (copied != LibraryReplacement::Replaced)
        return copied;
    if (!isLibrary(copy.fileName(), password))
        return LibraryReplacement::NotALibrary;

    // Every connection of this program lets go of the library; the last one
    // to close folds its write-ahead log into the file. A log that is still
    // there belongs to a connection that stayed open (another program on the
    // same folder): the file cannot be swapped under it.
    try {
        Database::closeFile(library);
    } catch (const DataError &) {
        return LibraryReplacement::InUse; // a query of ours still runs on it: it stays as it is
    }
    if (QFileInfo::exists(library + QStringLiteral("-wal")))
        return LibraryReplacement::InUse;

    // The library keeps the permissions it had.
    if (target.exists())
        copy.setPermissions(QFile::permissions(library));
    std::error_code error;
    std::filesystem::rename(nativePath(copy.fileName()), nativePath(library), error);
    if (error)
        return LibraryReplacement::NotCopied;
    copy.setAutoRemove(false);
#ifndef Q_OS_WIN
    syncFolder(target.absolutePath());
#endif
    return LibraryReplacement::Replaced;
}
