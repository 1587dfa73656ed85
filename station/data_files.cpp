/*
 * Makes the program's two data files and checks an opened data file against the layout a schema
 * text creates. createDataFiles makes the Data folder, hashes the first administrator's password
 * only for a new db.mdb, and passes each file to build, which fills a temporary copy and renames
 * it into place. Indicators.mdb is tried only when db.mdb gave no error. missingFromLayout runs
 * each schema text once in an in-memory SQLite database to learn its tables, views and columns,
 * keeps that layout, then looks each part up in the given file.
 */
#include "station/data_files.h"

#include "platform/database.h"
#include "station/login/password.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <utility>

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
    // Leftovers of an earlier broken run under the temporary name are cleared first, so the schema
    // runs on a new file rather than a half-built one.
    const QString temp = target + QStringLiteral(".new");
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(temp + QLatin1String(suffix));
    try {
        {
            auto db = Database::openFile(temp, password, true);
            db->begin();
            db->exec(QString::fromUtf8(schema));
            // Only db.mdb is given a hash, so only it gets the first administrator as user 1, with
            // -1 in the admin field and in every permission field.
            if (!adminHash.isEmpty())
                db->execute(QStringLiteral("INSERT INTO tblkarbar (karbarid, karbarname, password, admin, EnterWeight, "
                                           "EditRecord, DeleteRecord) VALUES (1, ?, ?, -1, -1, -1, -1)"),
                            {QString::fromUtf8(firstAdmin::Name), adminHash});
            db->commit();
            // Moves what the write-ahead log holds into the file itself and empties the log, so
            // the renamed file alone carries the schema and the administrator row.
            db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        if (!QFile::rename(temp, target))
            throw DataError(QStringLiteral("cannot rename %1").arg(temp));
        // The log and shared-memory files still bear the temporary name and belong to nothing once
        // the file has moved.
        for (const char *suffix : {"-wal", "-shm"})
            QFile::remove(temp + QLatin1String(suffix));
        result.created << target;
    } catch (const DataError &e) {
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(temp + QLatin1String(suffix));
        result.error = e.message();
    }
}
// A table or view of a schema with its columns.
struct Relation {
    QString name;
    QStringList columns;
};

QString quotedName(const QString &name)
{
    // Double quotes inside the name are doubled, so a"b becomes "a""b" and is read as one
    // identifier.
    return QLatin1Char('"') + QString(name).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// The tables and views a schema text creates, read from a database made of it
// in memory, so that no second list of them is kept by hand.
QList<Relation> layoutOf(const char *schemaSql)
{
    sqlite3 *db = nullptr;
    QList<Relation> layout;
    // Closes the handle, a null one included, and throws with SQLite's own message when there is
    // one.
    auto fail = [&db](const char *what) {
        const QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        throw DataError(QStringLiteral("schema %1: %2").arg(QLatin1String(what), why));
    };
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail("cannot open");
    if (sqlite3_exec(db, schemaSql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("does not run");
    auto rows = [&](const QByteArray &sql, int column) {
        QStringList values;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            fail("cannot be read");
        while (sqlite3_step(st) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)));
        sqlite3_finalize(st);
        return values;
    };
    // The escape keeps the underscore literal, since LIKE would otherwise take it as any one
    // character; SQLite's internal tables are left out.
    const QStringList names =
        rows("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' "
             "ESCAPE '\\' ORDER BY rowid",
             0);
    for (const QString &name : names)
        layout.append({name, rows("PRAGMA table_info(" + quotedName(name).toUtf8() + ")", 1)});
    sqlite3_close(db);
    return layout;
}
} // namespace

QStringList missingFromLayout(Database &db, const char *schemaSql)
{
    // Each schema text is read once.
    static QMutex mutex;
    // Keyed by the schema pointer, not its text. When layoutOf throws, nothing is stored, so the
    // next call reads the schema again.
    static QHash<const char *, QList<Relation>> layouts;
    QList<Relation> layout;
    {
        QMutexLocker lock(&mutex);
        auto it = layouts.find(schemaSql);
        if (it == layouts.end())
            it = layouts.insert(schemaSql, layoutOf(schemaSql));
        // Copied out so that the lookups below run without the lock.
        layout = it.value();
    }

    QStringList missing;
    for (const Relation &wanted : std::as_const(layout)) {
        const QVariant found = db.scalar(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND lower(name) = "
                           "lower(?)"),
            {wanted.name});
        if (found.isNull()) {
            missing << wanted.name;
            continue;
        }
        QStringList have;
        try {
            Database::Statement columns(
                db, QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(found.toString())));
            while (columns.step())
                have << columns.column(1).toString().toLower();
        } catch (const DataError &) {
            // A view over columns its tables no longer have.
            missing << wanted.name;
            continue;
        }
        for (const QString &column : wanted.columns)
            if (!have.contains(column.toLower()))
                missing << wanted.name + QLatin1Char('.') + column;
    }
    return missing;
}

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
    // Checked here as well as in build, so an existing file costs no hashing and no random salt.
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
