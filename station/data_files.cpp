#include "station/data_files.h"

#include "platform/database.h"
#include "station/login/password.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Builds a file under a temporary name next to its place, then renames it,
// so that a broken run leaves no half-made data file behind.
void build(const QString &target, const QString &password, const char *schema, const QString &adminHash,
           DataFilesResult &result)
{
    if (QFileInfo::exists(target)) {
        result.kept << target;
        return;
    }
    const QString temp = target + QStringLiteral(".new");
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(temp + QLatin1String(suffix));
    try {
        {
            auto db = Database::openFile(temp, password, true);
            db->begin();
            db->exec(QString::fromUtf8(schema));
            if (!adminHash.isEmpty())
                db->execute(QStringLiteral("INSERT INTO tblkarbar (karbarid, karbarname, password, admin, EnterWeight, "
                                           "EditRecord, DeleteRecord) VALUES (1, ?, ?, -1, -1, -1, -1)"),
                            {QString::fromUtf8(firstAdmin::Name), adminHash});
            db->commit();
            db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        if (!QFile::rename(temp, target))
            throw DataError(QStringLiteral("cannot rename %1").arg(temp));
        for (const char *suffix : {"-wal", "-shm"})
            QFile::remove(temp + QLatin1String(suffix));
        result.created << target;
    } catch (const DataError &e) {
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(temp + QLatin1String(suffix));
        result.error = e.message();
    }
}
} // namespace

DataFilesResult createDataFiles(const QString &programFolder, const QString &databasePassword,
                                const QString &adminPassword)
{
    DataFilesResult result;
    const QDir folder(programFolder);
    if (!folder.mkpath(QStringLiteral("Data"))) {
        result.error = QStringLiteral("cannot make %1/Data").arg(programFolder);
        return result;
    }
    const QString db = folder.filePath(QStringLiteral("Data/db.mdb"));
    if (!QFileInfo::exists(db)) {
        const QString hash = HashPassword(adminPassword);
        if (hash.isEmpty()) {
            result.error = QStringLiteral("no random source for the password salt");
            return result;
        }
        build(db, databasePassword, dbSchemaSql(), hash, result);
    } else {
        result.kept << db;
    }
    if (result.error.isEmpty())
        build(folder.filePath(QStringLiteral("Data/Indicators.mdb")), databasePassword, indicatorsSchemaSql(), {},
              result);
    return result;
}
