#include "platform/name_list.h"

#include "platform/database.h"
#include "platform/persian_names.h"

#include <QHash>
#include <sqlcipher/sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include <algorithm>
#include <optional>

namespace {

// What was read on one connection, as of its content stamp.
struct Remembered {
    QString stamp;
    QHash<QString, SharedNameRows> lists; // source, its blanks folded -> rows
};

QHash<const Database *, Remembered> &remembered() {
    static QHash<const Database *, Remembered> r;
    return r;
}

// Two texts of one source that differ in their blanks or in the case of their
// words alone (the windows write "TblMoshtari  order  by  Moshtariname" and
// "tblmoshtari order by moshtariname") are one source: a text without quotes
// holds names, keywords and numbers only, none of which minds the case.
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
        key += c.toLower();
    }
    return key;
}

int columnOf(const QStringList &columns, const QString &name) {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

using RowKey = NameKey;

// Compares two keys, each with the buffer of its rest: negative, 0 or
// positive as the names' order.
int compareKeys(const NameKey &a, const char *restA, const NameKey &b, const char *restB) {
    for (int i = 0; i < 2; ++i)
        if (a.head[i] != b.head[i])
            return a.head[i] < b.head[i] ? -1 : 1;
    const int c = std::memcmp(restA + a.rest, restB + b.rest, std::min(a.restSize, b.restSize));
    if (c != 0)
        return c;
    return a.restSize < b.restSize ? -1 : a.restSize > b.restSize ? 1 : 0;
}

NameKey makeKey(std::string &restBuffer, int row, const std::string &key) {
    NameKey k;
    k.row = row;
    for (size_t i = 0; i < 16 && i < key.size(); ++i)
        k.head[i / 8] |= quint64(quint8(key[i])) << (8 * (7 - i % 8));
    if (key.size() > 16) {
        k.rest = quint32(restBuffer.size());
        k.restSize = quint32(key.size() - 16);
        restBuffer.append(key, 16, std::string::npos);
    }
    return k;
}

// The rows of a query, and, when `keyColumn` is one of its columns holding
// text or nothing in every row, the key of each row's name in the order of
// names, made from the text as the file holds it.
struct Read {
    NameRows rows;
    bool keyed = false;
    std::string rest;
    std::vector<RowKey> keys;
};

void addKey(Read &r, int row, const std::string &key) { r.keys.push_back(makeKey(r.rest, row, key)); }

Read readAll(Database &db, const QString &sql, const QString &keyColumn, long expected) {
    Database::Statement st(db, sql);
    Read out;
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i)
        out.rows.columns << st.columnName(i);
    const int key = keyColumn.isEmpty() ? -1 : columnOf(out.rows.columns, keyColumn);
    out.keyed = key >= 0;
    if (expected > 0) {
        out.rows.cells.reserve(qsizetype(expected) * n);
        if (out.keyed) {
            out.keys.reserve(size_t(expected));
            out.rest.reserve(size_t(expected) * 160); // about the key of a name of 30 letters
        }
    }
    sqlite3_stmt *raw = st.raw();
    std::string k;
    int row = 0;
    while (st.step()) {
        for (int i = 0; i < n; ++i)
            out.rows.cells.append(st.column(i));
        if (out.keyed) {
            k.clear();
            switch (sqlite3_column_type(raw, key)) {
            case SQLITE_NULL:
                break; // empty names first, as the database puts them
            case SQLITE_TEXT:
                k += '\1';
                appendPersianNameKey(
                    k, QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(raw, key)),
                                      sqlite3_column_bytes(raw, key)));
                break;
            default:
                out.keyed = false; // numbers or bytes among the names: the database sorts them
                break;
            }
            if (out.keyed)
                addKey(out, row, k);
        }
        ++row;
    }
    return out;
}

// The rows in the order of their keys. Rows of the same key (the same name)
// keep the order they were read in, as in the database's own sort.
void sortByKeys(Read &r) {
    const char *rest = r.rest.data();
    std::stable_sort(r.keys.begin(), r.keys.end(),
                     [rest](const RowKey &a, const RowKey &b) { return compareKeys(a, rest, b, rest) < 0; });
    r.rows.order.resize(r.keys.size());
    for (size_t i = 0; i < r.keys.size(); ++i)
        r.rows.order[i] = r.keys[i].row;
}

QString foldedName(const QString &name) {
    QString f = name;
    for (QChar &c : f) {
        if (c.unicode() == 0x064A)
            c = QChar(0x06CC);
        else if (c.unicode() == 0x0643)
            c = QChar(0x06A9);
    }
    return f;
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
    // As many rows as the last reading found, give or take a few: room made
    // at once, not grown row by row.
    static QHash<QString, long> lastCount;
    const long expected = lastCount.value(key, 0) + 16;
    Read r = readAll(db, unordered, column, expected);
    if (r.keyed) {
        sortByKeys(r);
        r.rows.sortedColumn = columnOf(r.rows.columns, column);
        r.rows.keys.swap(r.keys);
        r.rows.keyRest.swap(r.rest);
    } else
        r = readAll(db, ordered, QString(), expected); // the database sorts it, in one pass too
    if (lastCount.size() >= 256)
        lastCount.clear();
    lastCount.insert(key, r.rows.count());
    auto rows = std::make_shared<NameRows>(std::move(r.rows));
    if (mine) {
        if (mine->lists.size() >= 32)
            mine->lists.clear();
        mine->lists.insert(key, rows);
    }
    return rows;
}

} // namespace nameList

int NameRows::rowOfText(int column, const QString &text, QString (*textOf)(const QVariant &)) const {
    if (column < 0 || column >= width())
        return -1;
    if (column == sortedColumn && !text.isEmpty()) {
        // Rows of the same name once folded have the same key and stand
        // together: the first of them, unless one of them is exactly the text.
        std::string key(1, '\1'), rest;
        appendPersianNameKey(key, text.toUtf8());
        const NameKey wanted = makeKey(rest, -1, key);
        const char *mine = keyRest.data();
        auto it = std::lower_bound(keys.begin(), keys.end(), wanted, [&](const NameKey &a, const NameKey &b) {
            return compareKeys(a, mine, b, rest.data()) < 0;
        });
        const long first = long(it - keys.begin());
        for (; it != keys.end() && compareKeys(*it, mine, wanted, rest.data()) == 0; ++it)
            if (textOf(cell(long(it - keys.begin()), column)) == text)
                return int(it - keys.begin());
        return first < long(keys.size()) && compareKeys(keys[size_t(first)], mine, wanted, rest.data()) == 0
                   ? int(first)
                   : -1;
    }
    auto &index = m_index[column];
    if (!index) {
        // Made once for the rows as read, then shared by every list of them.
        auto made = std::make_shared<Index>();
        const long n = count();
        made->exact.reserve(n);
        made->folded.reserve(n);
        for (long r = n - 1; r >= 0; --r) {
            const QString t = textOf(cell(r, column));
            made->exact.insert(t, int(r));
            made->folded.insert(foldedName(t), int(r));
        }
        index = std::move(made);
    }
    const auto exact = index->exact.constFind(text);
    if (exact != index->exact.constEnd())
        return exact.value();
    if (text.isEmpty())
        return -1;
    return index->folded.value(foldedName(text), -1);
}
