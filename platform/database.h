#pragma once
// One shared SQLCipher connection per data file. Keying a connection runs the
// key derivation, so every data control on a file shares the one connection
// opened for it. A connection can be closed and reopened as one step
// (restore, library replacement).

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Every failing data operation raises this; the window's handler decides what
// the operator sees.
class DataError : public std::runtime_error {
public:
    // What the operator can be told about a failure, where it is known.
    enum class Cause {
        Other,
        InUse,       // another program (or connection) holds the file
        DiskFull,    // the disk has no room for what was written
        NotWritable, // the file or its folder may not be written, or is missing
        RowGone,     // the row to change was deleted meanwhile
    };
    explicit DataError(const QString &what, Cause cause = Cause::Other)
        : std::runtime_error(what.toStdString()), m_cause(cause) {}
    QString message() const { return QString::fromStdString(what()); }
    Cause cause() const { return m_cause; }
    // The cause of an engine result code.
    static Cause causeOf(int engineCode);

private:
    Cause m_cause;
};

// Why a new file could not be made in a folder, as far as the folder tells:
// missing or not writable, a disk without room, or something else.
DataError::Cause newFileFailureCause(const QString &folder);

struct ConnectionInfo {
    QString dataSource; // the file
    QString password;   // the database password
};
// Reads "Provider=...;Data Source=<file>;Jet OLEDB:Database Password=<pw>;".
ConnectionInfo parseConnectionString(const QString &connStr);
// Builds such a string for a file and a password.
QString makeConnectionString(const QString &file, const QString &password);

class Database {
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The shared connection of a connection string; opens it on first use.
    // Fails with DataError when the file is missing, the password wrong, or
    // the file no data file of this program. Never creates a file.
    static std::shared_ptr<Database> open(const QString &connStr);
    // Opens a file of our own (the maker of data files and the tools);
    // create = true makes a new file.
    static std::shared_ptr<Database> openFile(const QString &file, const QString &password, bool create);

    // Closes every shared connection of a file and opens it again on the
    // next use (after the file was replaced). Fails with DataError, leaving
    // every connection as it was, while a statement on one of them is still
    // alive: the file would stay open.
    static void closeFile(const QString &file);
    // True while a statement of this program runs on a connection to the
    // file, which then cannot be closed (nor replaced).
    static bool inUse(const QString &file);
    static void closeAll();

    sqlite3 *handle();
    QString file() const { return m_file; }
    bool isOpen() const { return m_db != nullptr; }

    // Runs statements without results (schema, pragmas).
    void exec(const QString &sql);
    // Runs one statement with bound values; returns the rows changed.
    int execute(const QString &sql, const QVariantList &values = {});
    // Runs a query and returns the first column of its first row (null when none).
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    qint64 lastInsertId();

    void begin();
    void commit();
    void rollback();
    // True while a transaction is open on this connection.
    bool inTransaction();

    // Stands for the layout of the file as this connection sees it: changes
    // when the file is opened anew (after closeFile) and when a table or view
    // changes. What a caller learnt of the layout holds while it is the same.
    QString layoutStamp();

    // The number of rows of a SELECT. Remembered until the file changes (a
    // write on this connection, a commit by any other, a change of its
    // tables): a list read again with nothing saved in between is not
    // counted again. wholeOf names the table when the SELECT has exactly one
    // row per row of that table (no filter, no grouping): such a count is
    // kept current through this program's own writes noted below, so a list
    // of millions of receipts is not counted again after every save.
    qint64 countRows(const QString &select, const QString &wholeOf = QString());
    // The same for a statement that counts by itself ("SELECT count(*) FROM
    // t WHERE ..."), remembered as the count of a filtered list is: the
    // engine steps through fewer tables than for the count of a SELECT.
    qint64 countBy(const QString &countStatement);

    // What one statement of the data layer did to the row it wrote.
    enum class Write { Added, Changed, Deleted };
    struct WriteNote {
        QString table;  // lower case
        qint64 key = 0; // the row's rowid
        Write what = Write::Changed;
        int rows = 0; // the rows the statement changed
    };
    // Tells every reading remembered on this connection of a write just
    // made on it: the row `key` of `table`, by one statement that changed
    // `rows` rows (a write of none is no change). A count of the whole table
    // moves by the rows added or deleted, every other count is made again;
    // the gaps of the table's keys take a deleted key; every cache of the
    // connection hears of it (Cache::written). Any change not told this way
    // (another connection, a trigger, a statement of the program's own that
    // is not told, a rollback) has every reading made again.
    void noteWrite(const QString &table, qint64 key, Write what, int rows);

    // A reading kept on a connection beside its counts, which the
    // connection keeps current: it hears of every told write, and is
    // cleared whole when the file changed by anything else.
    class Cache {
    public:
        virtual ~Cache() = default;
        virtual void clear() = 0;
        // Called right after the write, before anything else runs on the
        // connection; the cache may read the file.
        virtual void written(Database &db, const WriteNote &note) = 0;
    };
    // The cache of type T on this connection, made on first ask; it lives as
    // long as the connection. Outside a transaction it is first brought up
    // to the file (catchUp): a write by another connection or program since
    // the last look has emptied it. Inside one it is handed out as it is.
    template <class T> T &cache() {
        if (!inTransaction())
            catchUp();
        for (const auto &c : m_caches)
            if (auto *t = dynamic_cast<T *>(c.get()))
                return *t;
        m_caches.push_back(std::make_unique<T>());
        return static_cast<T &>(*m_caches.back());
    }
    // Brings every reading remembered on this connection up to the file as
    // it is now: the one answer to "did anything but our own told writes
    // change the file since the last look?". When something did, every
    // count, gap and cache is dropped.
    void catchUp();

    // The integer keys (rowids) missing between the smallest and the largest
    // key of a table, as runs of keys in ascending order.
    struct KeyGaps {
        QVector<qint64> first, last; // each run, both ends included
        QVector<qint64> before;      // keys missing in the runs before each run
        bool tooScattered = false;   // too many runs to be worth keeping
        // Keys of the runs below key.
        qint64 missingBelow(qint64 key) const;
        void add(qint64 key);
    };
    // The gaps of a table's keys, found by one read of its keys the first
    // time and remembered like the counts: kept through the program's own
    // told deletes (noteWrite), made again after any other change.
    // nullptr inside a transaction, and when the keys lie too far apart or
    // the gaps are too many to be worth it. Valid until the next call on this connection.
    const KeyGaps *keyGaps(const QString &table);
    // Drops the gaps remembered of a table (found not to fit the rows).
    void forgetKeyGaps(const QString &table);
    // Copies the whole file, as it is at one moment, into a new file keyed
    // with the same password, while the program goes on using it. The copy
    // appears under its name only when complete; a file of that name already
    // there is never replaced (DataError).
    void backupTo(const QString &file);

    // A prepared statement that finalizes itself.
    class Statement {
    public:
        Statement(Database &db, const QString &sql);
        ~Statement();
        Statement(const Statement &) = delete;
        Statement &operator=(const Statement &) = delete;
        void bind(int index, const QVariant &value); // 1-based
        void bindAll(const QVariantList &values);
        bool step(); // true while a row is there
        int columnCount() const;
        QString columnName(int i) const;
        QVariant column(int i) const;
        sqlite3_stmt *raw() { return m_stmt; }

    private:
        Database &m_db;
        sqlite3_stmt *m_stmt = nullptr;
    };

    [[noreturn]] void fail(const QString &what);

private:
    Database(const QString &file, sqlite3 *db) : m_file(file), m_db(db) {}
    // What tells that the file may have changed since a count.
    struct Stamp {
        qint64 changes = -1, dataVersion = -1, schemaVersion = -1;
        bool operator==(const Stamp &o) const {
            return changes == o.changes && dataVersion == o.dataVersion && schemaVersion == o.schemaVersion;
        }
    };
    Stamp stamp();
    void closeHandle();
    // A count remembered under select, made by countStatement when not known.
    qint64 counted(const QString &select, const QString &countStatement, const QString &wholeOf);

    QString m_file;
    QString m_password;
    sqlite3 *m_db = nullptr;
    quint64 m_openSerial = 0;          // which opening of the file m_db is
    QHash<QString, qint64> m_counts;   // SELECT text -> rows, as of m_countsStamp
    QHash<QString, QString> m_wholeOf; // SELECT text -> the table it counts whole (lower case)
    Stamp m_countsStamp;
    // Rows changed by told writes since m_countsStamp.
    qint64 m_toldChanges = 0;
    QHash<QString, KeyGaps> m_gaps; // table (lower case) -> gaps, as of m_countsStamp
    std::vector<std::unique_ptr<Cache>> m_caches;
    // Drops every count, gap and cache.
    void forgetCounts();
};
