#include "platform/name_list.h"

#include "platform/database.h"
#include "platform/persian_names.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

quint64 g_reads = 0;

// What was read on one connection, as of its content stamp.
struct Remembered {
    QString stamp;
    QHash<QString, SharedNameRows> lists; // source, its blanks folded -> rows
};

QHash<const Database *, Remembered> &remembered() {
    static QHash<const Database *, Remembered> r;
    return r;
}

// Two texts of one source that differ in their blanks alone (the windows
// write them with two or three blanks between words) are one source.
QString sourceKey(const QString &sql) {
    if (sql.contains(QLatin1Char('\'')) || sql.contains(QLatin1Char('"')))
        return sql; // blanks inside quotes count
    QString key;
    key.reserve(sql.size());
    bool blank = false;
    for (QChar c : sql) {
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        if (blank && !key.isEmpty())
            key += QLatin1Char(' ');
        blank = false;
        key += c;
    }
    return key;
}

int columnOf(const QStringList &columns, const QString &name) {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

NameRows readAll(Database &db, const QString &sql) {
    Database::Statement st(db, sql);
    NameRows out;
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i)
        out.columns << st.columnName(i);
    while (st.step()) {
        QVector<QVariant> r(n);
        for (int i = 0; i < n; ++i)
            r[i] = st.column(i);
        out.rows.append(std::move(r));
    }
    return out;
}

// The rows sorted by their names as the collation orders them. Empty names
// come first, as the database puts them; rows of the same name keep the
// order they were read in, as the database's sort does. A name column that
// holds anything but text and empties is not sorted here.
bool sortByName(NameRows &rows, int column) {
    struct Keyed {
        QByteArray key;
        int row;
    };
    std::vector<Keyed> keys;
    keys.reserve(size_t(rows.rows.size()));
    for (int r = 0; r < rows.rows.size(); ++r) {
        const QVariant &v = rows.rows[r][column];
        if (v.isNull()) {
            keys.push_back({QByteArray(), r});
        } else if (v.typeId() == QMetaType::QString) {
            keys.push_back({QByteArray(1, '\1') + persianNameKey(v.toString().toUtf8()), r});
        } else {
            return false;
        }
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed &a, const Keyed &b) { return a.key < b.key; });
    QVector<QVector<QVariant>> sorted;
    sorted.reserve(rows.rows.size());
    for (const Keyed &k : keys)
        sorted.append(std::move(rows.rows[k.row]));
    rows.rows.swap(sorted);
    return true;
}

} // namespace

namespace nameList {

SharedNameRows read(Database &db, const QString &ordered, const QString &unordered, const QString &column) {
    // Inside a transaction the rows may be ones that a rollback takes away
    // again: read, never remembered.
    const bool remember = !db.inTransaction();
    Remembered *mine = nullptr;
    const QString key = sourceKey(ordered);
    if (remember) {
        const QString stamp = db.contentStamp();
        mine = &remembered()[&db];
        if (mine->stamp != stamp) {
            mine->lists.clear();
            mine->stamp = stamp;
        }
        const auto it = mine->lists.constFind(key);
        if (it != mine->lists.constEnd())
            return it.value();
    }
    ++g_reads;
    auto rows = std::make_shared<NameRows>(readAll(db, unordered));
    const int col = columnOf(rows->columns, column);
    if (col < 0 || !sortByName(*rows, col))
        *rows = readAll(db, ordered); // the database sorts it, in one pass too
    if (mine) {
        if (mine->lists.size() >= 32)
            mine->lists.clear();
        mine->lists.insert(key, rows);
    }
    return rows;
}

quint64 readsFromFile() { return g_reads; }

} // namespace nameList
