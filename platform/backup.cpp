// The backup of a data file: a whole copy of one moment, made beside the
// target under a name of its own and renamed once complete.

#include "platform/backup.h"

#include "platform/database.h"
#include "platform/keyed_handle.h"

#include <sqlcipher/sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
// What the name of a copy carries after the target's name, and then digits.
const QLatin1String kCopyMark(".part-");

// True for a name of the form the backup gives its copies: an absolute path
// whose file name is a target's name, the mark and digits only, naming a
// plain file or nothing. Anything else a list may name (a damaged or a
// crafted one: a folder, "x.part-2.docx", "x.part-final", a link) is not
// a copy of ours.
bool isCopyName(const QString &path) {
    static const QRegularExpression form(QStringLiteral("^.+\\.part-[0-9]+$"));
    const QFileInfo f(path);
    if (!QDir::isAbsolutePath(path) || !form.match(f.fileName()).hasMatch())
        return false;
    return !f.isSymLink() && (f.isFile() || !f.exists());
}

// Removes a file of that name when it is a plain file (not a folder, not a
// link).
void removePlainFile(const QString &path) {
    const QFileInfo f(path);
    if (f.isFile() && !f.isSymLink())
        QFile::remove(path);
}

// Removes the copies a list names that their backups left behind, then the
// list. Called only while holding the backup's lock: no backup of the data
// file is under way then, so every copy the list still names was left by one
// that was killed.
void removeCopiesLeftBehind(const QString &notes) {
    QFile f(notes);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> copies = f.readAll().split('\n');
    f.close();
    for (const QByteArray &line : copies) {
        const QString copy = QString::fromUtf8(line).trimmed();
        if (!isCopyName(copy))
            continue;
        removePlainFile(copy);
        removePlainFile(copy + QStringLiteral("-journal"));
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
// A lock file that names no holder: its maker was killed between making it
// and writing who holds it (a backup's lock, or Qt's ".rmlock" taken while
// it cleared a dead backup's lock). Qt counts such a file stale only by its
// age, ten minutes for the backup's lock, so it would hold up every backup
// till then. One that still names nobody a few seconds on has lost its
// maker: it is removed, unless a live process holds the system's lock on it
// (which QLockFile's removal checks). True when one was removed.
bool clearHalfMadeLocks(const QString &lockName) {
    constexpr qint64 kWrittenWithinMs = 2000;
    bool cleared = false;
    for (const QString &name : {lockName + QStringLiteral(".rmlock"), lockName}) {
        const QFileInfo info(name);
        if (!info.exists() || info.lastModified().msecsTo(QDateTime::currentDateTime()) < kWrittenWithinMs)
            continue;
        QLockFile half(name);
        qint64 pid = 0;
        QString host, application;
        if (!half.getLockInfo(&pid, &host, &application) && half.removeStaleLockFile())
            cleared = true;
    }
    return cleared;
}
} // namespace

namespace backup {
int waitForOtherMs = 5000;

QString copiesUnderWay(const QString &dataFile) { return dataFile + QStringLiteral(".backups"); }

QString lockName(const QString &dataFile) { return dataFile + QStringLiteral(".backup-lock"); }
} // namespace backup

void Database::backupTo(const QString &file) {
    const QFileInfo target(file);
    // One backup of a data file at a time, whichever program takes it: the
    // copies that the list names are removed only while no other backup is
    // under way, so a copy still being written is never among them. The
    // lock goes with the process that holds it: a backup killed meanwhile
    // holds up no later one (one killed on another computer sharing the
    // folder, once its lock is old). The system's own lock on the file keeps
    // a backup still running from ever losing it, however long it takes.
    QLockFile lock(backup::lockName(m_file));
    lock.setStaleLockTime(10 * 60 * 1000);
    bool locked = lock.tryLock(backup::waitForOtherMs);
    if (!locked && lock.error() == QLockFile::LockFailedError && clearHalfMadeLocks(backup::lockName(m_file)))
        locked = lock.tryLock(0);
    if (!locked && lock.error() == QLockFile::LockFailedError)
        throw BackupUnderWay(QStringLiteral("backup: another backup of %1 is under way").arg(m_file));
    // A lock that cannot be made (a data folder that may not be written):
    // the backup goes on without the list, and so removes nothing.
    const QString notes = locked ? backup::copiesUnderWay(m_file) : QString();
    if (locked)
        removeCopiesLeftBehind(notes);
    if (target.exists())
        throw DataError(QStringLiteral("backup: %1 exists already").arg(file));
    // Made under a name of its own beside the target and renamed once
    // whole: a backup file is either complete or not there at all. Its name
    // is noted before the file is made.
    const QString tempName = unusedCopyName(target);
    if (locked) {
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
            if (!notes.isEmpty())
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
