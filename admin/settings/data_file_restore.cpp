#include "admin/settings/data_file_restore.h"

#include "platform/database.h"
#include "platform/seams.h"
#include "station/data_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <filesystem>
#include <system_error>

namespace {
// The room the check of a copy needs beside it, at most: the index of the
// engine's log (32 KiB), the log and a journal of a page or two, with a
// margin.
constexpr qint64 kRoomForTheCheck = 1 << 20;

void removeWithCompanions(const QString &file) {
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

// Why a copy could not be written: a full disk (as the file layer says, or
// as the room left on it shows), or another reason.
DataError notWritten(const QString &to, const QSaveFile &target, qint64 size) {
    const QStorageInfo disk(QFileInfo(to).absolutePath());
    const bool full = target.error() == QFileDevice::ResourceError ||
                      (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < size);
    return DataError(QStringLiteral("cannot write %1: %2").arg(to, target.errorString()),
                     full ? DataError::Cause::DiskFull : DataError::Cause::Other);
}

// A complete copy on disk (written, synced and renamed into place by
// QSaveFile), or an exception.
void copyWhole(const QString &from, const QString &to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("cannot read %1: %2").arg(from, source.errorString()));
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        throw notWritten(to, target, source.size());
    QByteArray block;
    while (!(block = source.read(1 << 20)).isEmpty()) {
        seam::failurePoint("restore copy");
        if (target.write(block) != block.size())
            throw notWritten(to, target, source.size());
    }
    if (source.error() != QFileDevice::NoError)
        throw DataError(QStringLiteral("cannot read %1: %2").arg(from, source.errorString()));
    if (!target.commit())
        throw notWritten(to, target, source.size());
}

// Opening proves the password; the layout and the quick check prove it is a
// whole data file of this program, with every table, view and column the
// program reads or writes: a file of another layout would let no one in.
void checkDataFile(const QString &file, const QString &password) {
    auto db = Database::openFile(file, password, false);
    const QStringList missing = missingFromLayout(*db, dbSchemaSql());
    if (!missing.isEmpty())
        throw DataError(QStringLiteral("%1 lacks %2").arg(file, missing.join(QStringLiteral(", "))));
    const QString check = db->scalar(QStringLiteral("PRAGMA quick_check")).toString();
    if (check != QLatin1String("ok"))
        throw DataError(QStringLiteral("%1 is damaged: %2").arg(file, check));
}
} // namespace

bool restoreDataFile(const QString &backup, const QString &dataFile, const QString &password, QString *error,
                     DataError::Cause *cause) {
    const QString temp = dataFile + QStringLiteral(".restore");
    try {
        if (!QFileInfo(backup).isFile())
            throw DataError(QStringLiteral("no file %1").arg(backup));
        // Closing writes back what the write-ahead log still holds, so that
        // even a backup chosen from the live data file is a whole copy.
        Database::closeFile(dataFile);
        removeWithCompanions(temp);
        copyWhole(backup, temp);
        try {
            checkDataFile(temp, password);
        } catch (const DataError &e) {
            // The check writes beside the copy too (the index of its log):
            // on a disk that the copy has filled, the engine fails it as it
            // fails a file that is no data file. The room left, looked at
            // while the copy is still there, tells which it was.
            const QStorageInfo disk(QFileInfo(temp).absolutePath());
            if (e.cause() == DataError::Cause::Other && disk.isValid() && disk.bytesAvailable() >= 0 &&
                disk.bytesAvailable() < kRoomForTheCheck)
                throw DataError(e.message(), DataError::Cause::DiskFull);
            throw;
        }
        // The check's connection is closed; its log went with it.
        for (const char *suffix : {"-wal", "-shm", "-journal"})
            QFile::remove(temp + QLatin1String(suffix));

        Database::closeFile(dataFile);
        // A log left beside the data file belongs to a connection outside this
        // program (another copy of it): the new file must not meet that log.
        const QFileInfo log(dataFile + QStringLiteral("-wal"));
        if (log.exists())
            throw DataError(QStringLiteral("%1 is in use elsewhere").arg(dataFile), DataError::Cause::InUse);

        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(temp.toStdWString()),
                                std::filesystem::path(dataFile.toStdWString()), ec);
        // The backup has passed its checks: what refuses it now is the data
        // file, held open by another program (Windows replaces no file that
        // is open).
        if (ec)
            throw DataError(QStringLiteral("cannot replace %1: %2")
                                .arg(dataFile, QString::fromLocal8Bit(ec.message().c_str())),
                            DataError::Cause::InUse);
        return true;
    } catch (const DataError &e) {
        removeWithCompanions(temp);
        if (error)
            *error = e.message();
        if (cause)
            *cause = e.cause();
        return false;
    }
}
