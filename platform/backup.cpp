// The backup of a data file: a whole copy of one moment, made beside the
// target under a name of its own and renamed once complete.

#include "platform/database.h"
#include "platform/keyed_handle.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
// The copies of backups under way, noted beside the data file until each has
// its name: a backup killed meanwhile leaves its copy in the folder chosen,
// and the next backup removes it, wherever it was.
QString backupsUnderWay(const QString &dataFile) { return dataFile + QStringLiteral(".backups"); }

// What the name of a copy carries after the target's name.
const QLatin1String kCopyMark(".part-");

void removeCopiesLeftBehind(const QString &notes) {
    QFile f(notes);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> copies = f.readAll().split('\n');
    f.close();
    for (const QByteArray &line : copies) {
        // Only a copy named as a backup names its copies.
        const QString copy = QString::fromUtf8(line).trimmed();
        if (!QFileInfo(copy).fileName().contains(kCopyMark))
            continue;
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-journal"));
    }
    QFile::remove(notes);
}

// A name for the copy beside the target that no file has yet.
QString unusedCopyName(const QFileInfo &target) {
    const QString base = target.absoluteFilePath() + kCopyMark;
    QString name;
    do
        name = base + QString::number(QRandomGenerator::global()->bounded(1000000));
    while (QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-journal")));
    return name;
}
} // namespace

void Database::backupTo(const QString &file) {
    const QFileInfo target(file);
    const QString notes = backupsUnderWay(m_file);
    removeCopiesLeftBehind(notes);
    if (target.exists())
        throw DataError(QStringLiteral("backup: %1 exists already").arg(file));
    // Made under a name of its own beside the target and renamed once
    // whole: a backup file is either complete or not there at all. Its name
    // is noted before the file is made.
    const QString tempName = unusedCopyName(target);
    {
        QFile note(notes);
        if (note.open(QIODevice::WriteOnly | QIODevice::Append))
            note.write(tempName.toUtf8() + '\n');
    }
    struct Cleanup {
        QString temp, notes;
        bool done = false;
        ~Cleanup() {
            if (!done) {
                QFile::remove(temp);
                QFile::remove(temp + QStringLiteral("-journal"));
            }
            QFile::remove(notes);
        }
    } cleanup{tempName, notes};
    {
        QFile temp(tempName);
        if (!temp.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw DataError(QStringLiteral("backup: cannot write in %1: %2")
                                .arg(target.absolutePath(), temp.errorString()),
                            newFileFailureCause(target.absolutePath()));
    }
    const int pageSize = int(scalar(QStringLiteral("PRAGMA page_size")).toLongLong());
    QString why;
    sqlite3 *dest =
        keyedHandle(tempName, m_password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, pageSize, &why);
    if (!dest)
        throw DataError(QStringLiteral("backup: cannot open %1: %2").arg(tempName, why),
                        DataError::Cause::NotWritable);
    int rc = sqlite3_exec(dest, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        // All pages in one step, so within one read of the file: a copy of
        // one moment, whatever is written meanwhile.
        sqlite3_backup *b = sqlite3_backup_init(dest, "main", handle(), "main");
        if (b) {
            for (int tries = 0; (rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED;
                 ++tries) {
                if (tries >= 100)
                    break;
                sqlite3_sleep(50);
            }
            const int finish = sqlite3_backup_finish(b);
            if (rc == SQLITE_DONE)
                rc = finish;
        } else {
            rc = sqlite3_errcode(dest);
        }
    }
    const QString msg = QString::fromUtf8(sqlite3_errmsg(dest));
    if (sqlite3_close_v2(dest) != SQLITE_OK && rc == SQLITE_OK)
        rc = SQLITE_ERROR;
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        throw DataError(QStringLiteral("backup to %1 failed: %2").arg(file, msg), DataError::causeOf(rc));
    // Whoever may read the data file may read its backup.
    QFile::setPermissions(tempName, QFileInfo(m_file).permissions());
    // Never over another file: a name taken meanwhile fails.
    if (!QFile::rename(tempName, file))
        throw DataError(QStringLiteral("backup: cannot name the copy %1").arg(file));
    cleanup.done = true;
#ifdef Q_OS_UNIX
    // The new name itself reaches the disk.
    const int dir = ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#endif
}
