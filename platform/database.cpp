#include "platform/database.h"
#include "platform/keyed_handle.h"

#include "platform/persian_names.h"
#include "platform/seams.h"
#include "platform/writable_files.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <algorithm>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
struct Registry {
    QHash<QString, std::shared_ptr<Database>> byKey; // canonical file + password
};
Registry &registry() {
    static Registry r;
    return r;
}

QString canonical(const QString &file) {
    const QFileInfo fi(file);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

QString unquote(QString v) {
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return v;
}

// Pages of 4 KiB: a count or a scan of a large file reads a quarter of the
// pages that the engine's old default of 1 KiB needs, and every page read
// costs a decryption and a check of its code. Files made with pages of 1 KiB
// (before this size was chosen) still open.
constexpr int kPageSize = 4096;
constexpr int kOldPageSize = 1024;
// The page cache of a connection, at most (the engine's default is 2 MiB):
// enough to keep a million receipts' smallest index, which every count of
// the full list reads, and the pages in use by the windows.
constexpr const char *kCacheSize = "PRAGMA cache_size=-16384";

// How long a statement waits for a lock that another connection holds (a
// checkpoint, a save by another copy of the program) before it fails.
constexpr int kBusyTimeoutMs = 5000;

// The most runs of missing keys remembered of a table (24 bytes each).
constexpr int kMaxKeyGaps = 1 << 18;

} // namespace

sqlite3 *keyedHandle(const QString &file, const QString &password, int flags, int pageSize, QString *why,
                     int *code) {
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, nullptr);
    if (code)
        *code = rc;
    if (rc != SQLITE_OK) {
        *why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("cannot open");
        sqlite3_close_v2(db);
        return nullptr;
    }
    // A file the engine may not write it opens for reading only. Refused
    // before the first read, which would make the log's index beside it
    // with the file's modes, unusable for a later run.
    if ((flags & SQLITE_OPEN_READWRITE) && sqlite3_db_readonly(db, "main") == 1) {
        *why = QStringLiteral("the file cannot be written");
        if (code)
            *code = SQLITE_READONLY;
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Before the first read: a file that another connection holds for a
    // moment is waited for, not reported as locked at once.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    const QByteArray key = password.toUtf8();
    const QByteArray size = "PRAGMA cipher_page_size=" + QByteArray::number(pageSize);
    char *err = nullptr;
    if (sqlite3_key(db, key.constData(), key.size()) != SQLITE_OK) {
        *why = QStringLiteral("cannot key");
    } else if ((rc = sqlite3_exec(db, size.constData(), nullptr, nullptr, &err)) != SQLITE_OK ||
               (rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err)) !=
                   SQLITE_OK) {
        *why = QString::fromUtf8(err ? err : "error");
        if (code)
            *code = rc;
    } else {
        return db;
    }
    sqlite3_free(err);
    sqlite3_close_v2(db);
    return nullptr;
}

namespace {

// Names compare as the operators read them (persian_names.h).
int comparePersian(void *, int lengthA, const void *a, int lengthB, const void *b) {
    return comparePersianNames(QByteArrayView(static_cast<const char *>(a), lengthA),
                               QByteArrayView(static_cast<const char *>(b), lengthB));
}

// Every opening of a file gets a number of its own.
quint64 nextOpenSerial() {
    static quint64 serial = 0;
    return ++serial;
}

// Opens and keys a file; the first read proves the password.
sqlite3 *openHandle(const QString &file, const QString &password, bool create) {
    if (!create && !QFileInfo(file).isFile())
        throw DataError(QStringLiteral("data file missing: %1").arg(file));
    // Nothing is opened, and so nothing made beside the file, while the file,
    // a companion of it or its folder cannot be written.
    if (!create) {
        const QString unwritable = writableFiles::firstUnwritable({file});
        if (!unwritable.isEmpty())
            throw DataError(QStringLiteral("cannot open %1: %2 cannot be written").arg(file, unwritable));
    }
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
    QString why;
    int code = SQLITE_OK;
    sqlite3 *db = keyedHandle(file, password, flags, kPageSize, &why, &code);
    // A file of pages of 1 KiB reads as no database with pages of 4 KiB. Any
    // other failure (a lock held too long) is the reason itself; and when the
    // old size fails too, the first reason is the one that tells.
    if (!db && !create && (code & 0xff) == SQLITE_NOTADB) {
        QString second;
        db = keyedHandle(file, password, flags, kOldPageSize, &second);
    }
    if (!db)
        throw DataError(QStringLiteral("cannot open %1: %2").arg(file, why));
    if (sqlite3_create_collation_v2(db, kPersianCollation, SQLITE_UTF8, nullptr, comparePersian, nullptr) !=
        SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        throw DataError(QStringLiteral("cannot open %1: %2").arg(file, msg));
    }
    auto check = [&](const char *sql) {
        char *err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(err ? err : "error");
            sqlite3_free(err);
            sqlite3_close_v2(db);
            throw DataError(QStringLiteral("cannot open %1: %2").arg(file, msg));
        }
    };
    // A key on an empty file reads as a new, empty database; an existing data
    // file of this program always holds tables. Checked before anything below
    // writes to the file.
    if (!create) {
        sqlite3_stmt *st = nullptr;
        bool hasTables = false;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            hasTables = sqlite3_column_int64(st, 0) > 0;
        sqlite3_finalize(st);
        if (!hasTables) {
            sqlite3_close_v2(db);
            throw DataError(QStringLiteral("cannot open %1: no data file").arg(file));
        }
    }
    // A saved receipt must survive a killed process or a power cut: the
    // write-ahead log with a full sync at every commit gives that with one
    // sync per save.
    check("PRAGMA journal_mode=WAL");
    check("PRAGMA synchronous=FULL");
    check("PRAGMA foreign_keys=OFF");
    check(kCacheSize);
    return db;
}
} // namespace

ConnectionInfo parseConnectionString(const QString &connStr) {
    ConnectionInfo info;
    // Split on ';' outside double quotes.
    QStringList parts;
    QString cur;
    bool quoted = false;
    for (QChar c : connStr) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(';') && !quoted) {
            parts << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts << cur;
    for (const QString &part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = unquote(part.mid(eq + 1));
        if (key == QLatin1String("data source"))
            info.dataSource = value;
        else if (key == QLatin1String("jet oledb:database password"))
            info.password = value;
    }
    return info;
}

namespace {
// A value that would not survive the split on ';' (a folder may hold one as
// well as a password) goes in double quotes.
QString quoteValue(const QString &value) {
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) && value == value.trimmed())
        return value;
    const QString doubled = QString(value).replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}
} // namespace

QString makeConnectionString(const QString &file, const QString &password) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + quoteValue(file) +
           QStringLiteral(";Jet OLEDB:Database Password=") + quoteValue(password) + QLatin1Char(';');
}

Database::~Database() {
    // A statement still alive keeps the connection until it is finalized;
    // the engine closes it then.
    if (m_db)
        sqlite3_close_v2(m_db);
}

std::shared_ptr<Database> Database::open(const QString &connStr) {
    const ConnectionInfo info = parseConnectionString(connStr);
    if (info.dataSource.isEmpty())
        throw DataError(QStringLiteral("no data source in the connection string"));
    const QString key = canonical(info.dataSource) + QLatin1Char('\n') + info.password;
    auto &map = registry().byKey;
    auto it = map.find(key);
    if (it != map.end() && it.value()->m_db)
        return it.value();
    sqlite3 *h = openHandle(info.dataSource, info.password, false);
    if (it != map.end()) {
        it.value()->m_db = h; // reopened after closeFile()
        it.value()->m_openSerial = nextOpenSerial();
        it.value()->forgetCounts();
        return it.value();
    }
    std::shared_ptr<Database> db(new Database(info.dataSource, h));
    db->m_password = info.password;
    db->m_openSerial = nextOpenSerial();
    map.insert(key, db);
    return db;
}

std::shared_ptr<Database> Database::openFile(const QString &file, const QString &password, bool create) {
    std::shared_ptr<Database> db(new Database(file, openHandle(file, password, create)));
    db->m_password = password;
    db->m_openSerial = nextOpenSerial();
    return db;
}

namespace {
// The shared connections open on a file.
QList<Database *> openOn(const QString &file) {
    const QString c = canonical(file);
    QList<Database *> open;
    for (auto &db : registry().byKey) {
        if (canonical(db->file()) == c && db->isOpen())
            open << db.get();
    }
    return open;
}
} // namespace

bool Database::inUse(const QString &file) {
    for (Database *db : openOn(file)) {
        if (sqlite3_next_stmt(db->m_db, nullptr))
            return true;
    }
    return false;
}

void Database::closeFile(const QString &file) {
    // A statement still running keeps its connection, and so the file, open
    // whatever the close says: the file is then not let go of at all, and
    // the caller learns why. Each of our statements lives within one call,
    // so a later attempt finds the file free.
    if (inUse(file))
        throw DataError(QStringLiteral("%1 is in use: a query on it is still running").arg(file),
                        DataError::Cause::InUse);
    for (Database *db : openOn(file))
        db->closeHandle();
}

void Database::closeAll() {
    // At the end: a connection whose statement is still alive closes when
    // that statement is finalized.
    for (auto &db : registry().byKey) {
        if (db->m_db) {
            sqlite3_close_v2(db->m_db);
            db->m_db = nullptr;
            db->forgetCounts();
        }
    }
    registry().byKey.clear();
}

void Database::closeHandle() {
    if (sqlite3_close_v2(m_db) != SQLITE_OK)
        fail(QStringLiteral("cannot close %1").arg(m_file));
    m_db = nullptr;
    forgetCounts();
}

sqlite3 *Database::handle() {
    if (!m_db) {
        m_db = openHandle(m_file, m_password, false);
        m_openSerial = nextOpenSerial();
        forgetCounts();
    }
    return m_db;
}

QString Database::layoutStamp() {
    handle();
    return QString::number(m_openSerial) + QLatin1Char(':') +
           QString::number(scalar(QStringLiteral("PRAGMA schema_version")).toLongLong());
}

Database::Stamp Database::stamp() {
    sqlite3 *db = handle();
    Stamp s;
    s.changes = sqlite3_total_changes(db);
    s.dataVersion = scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    s.schemaVersion = scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    return s;
}

void Database::forgetCounts() {
    m_counts.clear();
    m_wholeOf.clear();
    m_toldChanges = 0;
    m_gaps.clear();
    m_countsStamp = Stamp();
    for (const auto &c : m_caches)
        c->clear();
}

void Database::noteWrite(const QString &table, qint64 key, Write what, int rows) {
    if (rows <= 0)
        return;
    // Something not told changed the file before this write: nothing
    // remembered is worth mending, all of it is read again.
    if (m_countsStamp.changes < 0 ||
        sqlite3_total_changes(handle()) - rows - m_countsStamp.changes != m_toldChanges) {
        forgetCounts();
        return;
    }
    m_toldChanges += rows;
    const WriteNote note{table.toLower(), key, what, rows};
    // A count of the whole table moves by the rows added or deleted; every
    // other count may have changed any way.
    const int added = what == Write::Added ? rows : what == Write::Deleted ? -rows : 0;
    for (auto it = m_counts.begin(); it != m_counts.end();) {
        const auto whole = m_wholeOf.constFind(it.key());
        if (whole == m_wholeOf.constEnd()) {
            it = m_counts.erase(it);
        } else {
            if (whole.value() == note.table)
                it.value() += added;
            ++it;
        }
    }
    if (what == Write::Deleted && rows == 1) {
        const auto gaps = m_gaps.find(note.table);
        if (gaps != m_gaps.end())
            gaps->add(key);
    }
    for (const auto &c : m_caches)
        c->written(*this, note);
}

void Database::catchUp() {
    const Stamp now = stamp();
    if (now == m_countsStamp)
        return;
    // Changes that are all our own told writes were mended in as they were
    // told; anything else may have changed any reading.
    const bool told = m_countsStamp.changes >= 0 && now.dataVersion == m_countsStamp.dataVersion &&
                      now.schemaVersion == m_countsStamp.schemaVersion &&
                      now.changes - m_countsStamp.changes == m_toldChanges;
    if (!told)
        forgetCounts();
    m_toldChanges = 0;
    m_countsStamp = now;
}

qint64 Database::countRows(const QString &select, const QString &wholeOf) {
    return counted(select, QStringLiteral("SELECT count(*) FROM (") + select + QLatin1Char(')'), wholeOf);
}

qint64 Database::countBy(const QString &countStatement) {
    return counted(countStatement, countStatement, QString());
}

qint64 Database::counted(const QString &select, const QString &countStatement, const QString &wholeOf) {
    // Inside a transaction the count may be of rows that a rollback takes
    // away again: counted, never remembered.
    const bool remember = sqlite3_get_autocommit(handle()) != 0;
    if (remember) {
        catchUp();
        const auto it = m_counts.constFind(select);
        if (it != m_counts.constEnd())
            return it.value();
    }
    const qint64 n = scalar(countStatement).toLongLong();
    if (remember) {
        if (m_counts.size() >= 64) {
            m_counts.clear();
            m_wholeOf.clear();
        }
        m_counts.insert(select, n);
        if (wholeOf.isEmpty())
            m_wholeOf.remove(select);
        else
            m_wholeOf.insert(select, wholeOf.toLower());
    }
    return n;
}

qint64 Database::KeyGaps::missingBelow(qint64 key) const {
    // The last run that starts below key.
    const auto it = std::lower_bound(first.cbegin(), first.cend(), key);
    if (it == first.cbegin())
        return 0;
    const int i = int(it - first.cbegin()) - 1;
    return before[i] + std::min(last[i], key - 1) - first[i] + 1;
}

void Database::KeyGaps::add(qint64 key) {
    if (tooScattered)
        return;
    // The first run that ends at or after key.
    int i = int(std::lower_bound(last.cbegin(), last.cend(), key) - last.cbegin());
    if (i < first.size() && first[i] <= key)
        return; // missing already
    if (i > 0 && last[i - 1] == key - 1) {
        last[i - 1] = key;
        // Joins the run after it.
        if (i < first.size() && first[i] == key + 1) {
            last[i - 1] = last[i];
            first.remove(i);
            last.remove(i);
        }
        --i;
    } else if (i < first.size() && first[i] == key + 1) {
        first[i] = key;
    } else {
        first.insert(i, key);
        last.insert(i, key);
    }
    before.resize(first.size());
    for (int j = std::max(i, 0); j < first.size(); ++j)
        before[j] = j == 0 ? 0 : before[j - 1] + last[j - 1] - first[j - 1] + 1;
}

const Database::KeyGaps *Database::keyGaps(const QString &table) {
    if (sqlite3_get_autocommit(handle()) == 0)
        return nullptr;
    catchUp();
    const QString name = table.toLower();
    const auto known = m_gaps.constFind(name);
    if (known != m_gaps.constEnd())
        return known->tooScattered ? nullptr : &known.value();
    const QString quoted =
        QLatin1Char('"') + QString(table).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    // Each end by its own query: the engine seeks a lone min() or max().
    const QVariant low = scalar(QStringLiteral("SELECT min(rowid) FROM ") + quoted);
    const QVariant high = scalar(QStringLiteral("SELECT max(rowid) FROM ") + quoted);
    KeyGaps gaps;
    if (!low.isNull()) {
        const qint64 lo = low.toLongLong();
        const qint64 span = high.toLongLong() - lo + 1;
        // One bit per key between the ends; keys far apart (a few huge ones
        // typed in) are left to the plain way.
        if (span <= 0 || span > (qint64(1) << 26))
            return nullptr;
        std::vector<bool> present(size_t(span), false);
        {
            // The engine reads the keys from the smallest index that holds
            // them, in any order: far less to read than the table itself.
            Statement st(*this, QStringLiteral("SELECT rowid FROM ") + quoted);
            while (st.step()) {
                const qint64 k = sqlite3_column_int64(st.raw(), 0) - lo;
                if (k >= 0 && k < span)
                    present[size_t(k)] = true;
            }
        }
        qint64 missing = 0;
        for (qint64 k = 0; k < span; ++k) {
            if (present[size_t(k)])
                continue;
            if (!gaps.last.isEmpty() && gaps.last.last() == lo + k - 1) {
                gaps.last.last() = lo + k;
            } else if (gaps.first.size() >= kMaxKeyGaps) {
                // Every other key deleted over a million receipts: the list
                // of gaps would outweigh what it saves. Remembered as such,
                // so the keys are not read again for nothing.
                gaps = KeyGaps();
                gaps.tooScattered = true;
                break;
            } else {
                gaps.before.append(missing);
                gaps.first.append(lo + k);
                gaps.last.append(lo + k);
            }
            ++missing;
        }
    }
    const auto stored = m_gaps.insert(name, std::move(gaps));
    return stored->tooScattered ? nullptr : &stored.value();
}

void Database::forgetKeyGaps(const QString &table) { m_gaps.remove(table.toLower()); }

DataError::Cause newFileFailureCause(const QString &folder) {
    const QFileInfo dir(folder);
    if (!dir.isDir() || !dir.isWritable())
        return DataError::Cause::NotWritable;
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() <= 0)
        return DataError::Cause::DiskFull;
    return DataError::Cause::Other;
}

DataError::Cause DataError::causeOf(int engineCode) {
    switch (engineCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Cause::InUse;
    case SQLITE_FULL:
        return Cause::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return Cause::NotWritable;
    default:
        return Cause::Other;
    }
}

void Database::fail(const QString &what) {
    const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
    throw DataError(what + QStringLiteral(": ") + msg,
                    m_db ? DataError::causeOf(sqlite3_extended_errcode(m_db)) : DataError::Cause::Other);
}

void Database::exec(const QString &sql) {
    char *err = nullptr;
    const int rc = sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw DataError(msg, DataError::causeOf(rc));
    }
}

int Database::execute(const QString &sql, const QVariantList &values) {
    Statement st(*this, sql);
    st.bindAll(values);
    st.step();
    return sqlite3_changes(handle());
}

QVariant Database::scalar(const QString &sql, const QVariantList &values) {
    Statement st(*this, sql);
    st.bindAll(values);
    return st.step() ? st.column(0) : QVariant();
}

qint64 Database::lastInsertId() { return sqlite3_last_insert_rowid(handle()); }

void Database::begin() { exec(QStringLiteral("BEGIN IMMEDIATE")); }
void Database::commit() {
    seam::failurePoint("commit");
    exec(QStringLiteral("COMMIT"));
}
void Database::rollback() {
    // Writes told inside the transaction are undone: no count is trusted,
    // nor any reading patched with them.
    forgetCounts();
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Database::inTransaction() { return !sqlite3_get_autocommit(handle()); }

Database::Statement::Statement(Database &db, const QString &sql) : m_db(db) {
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db.handle(), text.constData(), text.size(), &m_stmt, nullptr) != SQLITE_OK) {
        m_stmt = nullptr;
        db.fail(QStringLiteral("cannot run \"%1\"").arg(sql));
    }
    if (!m_stmt)
        throw DataError(QStringLiteral("empty statement"));
}

Database::Statement::~Statement() { sqlite3_finalize(m_stmt); }

void Database::Statement::bind(int index, const QVariant &value) {
    int rc;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Long:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index, b.constData(), b.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, t.constData(), t.size(), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        m_db.fail(QStringLiteral("cannot bind value %1").arg(index));
}

void Database::Statement::bindAll(const QVariantList &values) {
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool Database::Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db.fail(QStringLiteral("query failed"));
}

int Database::Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QString Database::Statement::columnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QVariant Database::Statement::column(int i) const {
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                                          sqlite3_column_bytes(m_stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)),
                                   sqlite3_column_bytes(m_stmt, i)));
    default:
        return QVariant();
    }
}
