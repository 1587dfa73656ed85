#include "platform/writable_files.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace writableFiles {
namespace {
std::function<bool(const QString &)> &replaced() {
    static std::function<bool(const QString &)> canWrite;
    return canWrite;
}
} // namespace

bool mayWrite(const QString &path) {
    const QFileInfo info(path);
#ifdef Q_OS_UNIX
    // The rights of the user the process runs as, which are what an open
    // of the file gets.
    const int mode = info.isDir() ? (W_OK | X_OK) : (R_OK | W_OK);
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
#else
    return info.isWritable() && (info.isDir() || info.isReadable());
#endif
}

QStringList companions(const QString &dataFile) {
    return {dataFile + QStringLiteral("-wal"), dataFile + QStringLiteral("-shm"),
            dataFile + QStringLiteral("-journal")};
}

QString firstUnwritable(const QStringList &dataFiles, const std::function<bool(const QString &)> &canWrite) {
    QStringList paths;
    for (const QString &file : dataFiles) {
        const QString folder = QFileInfo(file).absolutePath();
        if (!paths.contains(folder))
            paths << folder;
    }
    for (const QString &file : dataFiles)
        paths << file << companions(file);
    // A file that is not there is nobody's to write yet (a missing data file
    // is reported when it is opened).
    for (const QString &path : paths) {
        if (QFileInfo::exists(path) && !canWrite(path))
            return path;
    }
    return QString();
}

QString firstUnwritable(const QStringList &dataFiles) {
    return firstUnwritable(dataFiles, replaced() ? replaced() : mayWrite);
}

void testing::setCanWrite(std::function<bool(const QString &)> canWrite) { replaced() = std::move(canWrite); }

} // namespace writableFiles
