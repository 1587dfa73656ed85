#include "platform/name_list.h"

#include "platform/database.h"
#include "platform/persian_names.h"

#include <QHash>
#include <QStringDecoder>
#include <sqlcipher/sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include <algorithm>

namespace {

// One list read, and what it needs to be mended.
struct Entry {
    SharedNameRows rows;
    QString table;    // the table read, lower case; empty when not known
    QString idColumn; // the column of its rowid
    QString unordered;
};

// Mends an entry after the data layer's write of a row; false when it
// cannot be mended, and is read again when next asked.
bool mend(Database &db, Entry &e, const Database::WriteNote &note);

// The lists read on one connection, kept current by it: mended after its
// own told writes, cleared after any other change of the file.
class Lists : public Database::Cache {
public:
    QHash<QString, Entry> lists; // source, its blanks folded -> rows

    void clear() override { lists.clear(); }
    void written(Database &db, const Database::WriteNote &note) override {
        for (auto it = lists.begin(); it != lists.end();) {
            Entry &e = it.value();
            // A list not known to read one table alone may show rows of
            // any table written (a view, a subquery): read again.
            if (e.table.isEmpty() || (e.table == note.table && !mend(db, e, note)))
                it = lists.erase(it);
            else
                ++it;
        }
    }
};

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

bool keyOfCell(sqlite3_stmt *raw, int column, std::string &k);

Read readAll(Database &db, const QString &sql, const QString &keyColumn, long expected) {
    Database::Statement st(db, sql);
    Read out;
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i)
        out.rows.columns << st.columnName(i);
    const int key = keyColumn.isEmpty() ? -1 : columnOf(out.rows.columns, keyColumn);
    out.keyed = key >= 0;
    if (expected > 0) {
        out.rows.reserve(expected);
        if (out.keyed) {
            out.keys.reserve(size_t(expected));
            out.rest.reserve(size_t(expected) * 160); // about the key of a name of 30 letters
        }
    }
    sqlite3_stmt *raw = st.raw();
    std::string k;
    int row = 0;
    while (st.step()) {
        out.rows.appendRow(raw);
        if (out.keyed) {
            // Empty names first, as the database puts them; numbers or bytes
            // among the names: the database sorts them.
            out.keyed = keyOfCell(raw, key, k);
            if (out.keyed)
                addKey(out, row, k);
        }
        ++row;
    }
    out.rows.shrink();
    return out;
}

// The rows in the order of their keys. Rows of the same key (the same name)
// keep the order they were read in, as in the database's own sort, or the
// order of their ids when `id` is a column: the order a row mended in
// later keeps too.
void sortByKeys(Read &r, int id) {
    const char *rest = r.rest.data();
    const NameRows &rows = r.rows;
    // The place read decides last: a sort needing no room of its own, as
    // stable as one that does.
    std::sort(r.keys.begin(), r.keys.end(), [&](const RowKey &a, const RowKey &b) {
        const int c = compareKeys(a, rest, b, rest);
        if (c != 0)
            return c < 0;
        if (id >= 0) {
            // The rows still stand in the order read: a key's row is its place.
            const qint64 ia = rows.number(a.row, id), ib = rows.number(b.row, id);
            if (ia != ib)
                return ia < ib;
        }
        return a.row < b.row;
    });
    std::vector<int> order(r.keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = r.keys[i].row;
    r.rows.setOrder(std::move(order));
}

// The key of a name cell as the file holds it; false for a cell that is
// neither text nor empty.
bool keyOfCell(sqlite3_stmt *raw, int column, std::string &k) {
    k.clear();
    switch (sqlite3_column_type(raw, column)) {
    case SQLITE_NULL:
        return true;
    case SQLITE_TEXT:
        k += '\1';
        appendPersianNameKey(k,
                             QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(raw, column)),
                                            sqlite3_column_bytes(raw, column)));
        return true;
    default:
        return false;
    }
}

// Two keys compared as the sort compared them.
int keyOrder(const std::string &a, const std::string &b) {
    std::string restA, restB;
    const NameKey ka = makeKey(restA, 0, a), kb = makeKey(restB, 0, b);
    return compareKeys(ka, restA.data(), kb, restB.data());
}

// The key of a name cell as it was read: the same as keyOfCell made of the
// file's text.
void keyOfValue(const QVariant &v, std::string &k) {
    k.clear();
    if (v.isNull())
        return;
    k += '\1';
    appendPersianNameKey(k, v.toString().toUtf8());
}

// The list with the row `id` as `unordered` shows it now, or without it
// when it shows it no longer; null when the list cannot be mended.
std::shared_ptr<NameRows> mended(Database &db, const NameRows &old, const QString &unordered,
                                 const QString &idColumn, qint64 id) {
    const int idc = columnOf(old.columns, idColumn);
    if (idc < 0 || old.sortedColumn < 0)
        return nullptr;
    Database::Statement st(db, QStringLiteral("SELECT * FROM (") + unordered + QStringLiteral(") WHERE \"") +
                                   idColumn + QStringLiteral("\" = ?"));
    st.bind(1, id);
    if (st.columnCount() != old.width())
        return nullptr;
    std::shared_ptr<NameRows> rows = old.compacted();
    for (long r = 0; r < rows->count(); ++r) {
        if (rows->number(r, idc) == id) {
            rows->removeAt(r);
            break;
        }
    }
    if (st.step()) {
        std::string k;
        if (!keyOfCell(st.raw(), old.sortedColumn, k))
            return nullptr;
        // After the rows of a lesser name, and of the same name and a lesser id.
        std::string at;
        long lo = 0, hi = rows->count();
        while (lo < hi) {
            const long mid = (lo + hi) / 2;
            rows->nameKey(mid, old.sortedColumn, at);
            const int c = keyOrder(at, k);
            if (c < 0 || (c == 0 && rows->number(mid, idc) < id))
                lo = mid + 1;
            else
                hi = mid;
        }
        rows->appendRow(st.raw());
        rows->moveLastAddedTo(lo);
        if (st.step())
            return nullptr; // two rows of one id: not a list of a table's rows
    }
    return rows;
}

bool mend(Database &db, Entry &e, const Database::WriteNote &note) {
    std::shared_ptr<NameRows> rows;
    try {
        rows = mended(db, *e.rows, e.unordered, e.idColumn, note.key);
    } catch (const DataError &) {
        return false;
    }
    if (!rows)
        return false;
    e.rows = std::move(rows);
    return true;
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

SharedNameRows read(Database &db, const QString &ordered, const QString &unordered, const QString &column,
                    const QString &table, const QString &idColumn) {
    // Inside a transaction the rows may be ones that a rollback takes away
    // again: read, never remembered.
    const bool remember = !db.inTransaction();
    Lists *mine = nullptr;
    const QString key = sourceKey(ordered);
    const QString source = idColumn.isEmpty() ? QString() : table.toLower();
    if (remember) {
        mine = &db.cache<Lists>();
        const auto it = mine->lists.constFind(key);
        if (it != mine->lists.constEnd())
            return it->rows;
    }
    // As many rows as the last reading found, give or take a few: room made
    // at once, not grown row by row.
    static QHash<QString, long> lastCount;
    const long expected = lastCount.value(key, 0) + 16;
    // A whole list is read once and kept, and what the page cache holds of
    // other reads (the pages a count of the receipts went through) is not
    // needed to read it: handed back first, the room is used again for the
    // rows and their sort keys instead of coming on top of it.
    sqlite3_db_release_memory(db.handle());
    Read r = readAll(db, unordered, column, expected);
    if (r.keyed) {
        sortByKeys(r, source.isEmpty() ? -1 : columnOf(r.rows.columns, idColumn));
        r.rows.sortedColumn = columnOf(r.rows.columns, column);
        // The keys served the sort only.
        std::vector<RowKey>().swap(r.keys);
        std::string().swap(r.rest);
    } else
        r = readAll(db, ordered, QString(), expected); // the database sorts it, in one pass too
    if (lastCount.size() >= 256)
        lastCount.clear();
    lastCount.insert(key, r.rows.count());
    auto rows = std::make_shared<NameRows>(std::move(r.rows));
    if (mine) {
        if (mine->lists.size() >= 32)
            mine->lists.clear();
        Entry e;
        e.rows = rows;
        e.table = source;
        e.idColumn = idColumn;
        e.unordered = unordered;
        mine->lists.insert(key, e);
    }
    return rows;
}

} // namespace nameList

int NameRows::rowOfText(int column, const QString &text, QString (*textOf)(const QVariant &)) const {
    if (column < 0 || column >= width())
        return -1;
    if (column == sortedColumn && text.isEmpty()) {
        // Missing and empty names sort first, before every other key: the
        // first of them, found without an index of the whole list (an empty
        // list's text is asked for at every reading).
        std::string k;
        for (long i = 0; i < count(); ++i) {
            const QVariant v = cell(i, column);
            nameKey(i, column, k);
            if (k.size() > 1 && k.find_first_not_of('\0', 1) != std::string::npos)
                break;
            if (textOf(v).isEmpty())
                return int(i);
        }
        return -1;
    }
    if (column == sortedColumn) {
        // Rows of the same name once folded have the same key and stand
        // together: the first of them, unless one of them is exactly the text.
        std::string wanted(1, '\1'), at;
        appendPersianNameKey(wanted, text.toUtf8());
        long lo = 0, hi = count();
        while (lo < hi) {
            const long mid = (lo + hi) / 2;
            nameKey(mid, column, at);
            if (keyOrder(at, wanted) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        const long first = lo;
        for (long i = first; i < count(); ++i) {
            nameKey(i, column, at);
            if (keyOrder(at, wanted) != 0)
                break;
            if (textOf(cell(i, column)) == text)
                return int(i);
        }
        if (first < count()) {
            nameKey(first, column, at);
            if (keyOrder(at, wanted) == 0)
                return int(first);
        }
        return -1;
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

// ------------------------------------------------------------ the cells

NameRows::Column &NameRows::column(int c) {
    if (m_columns.size() != size_t(width()))
        m_columns.resize(size_t(width()));
    return m_columns[size_t(c)];
}

void NameRows::reserve(long rows) {
    m_columns.resize(size_t(width()));
    for (Column &c : m_columns) {
        c.kind.reserve(size_t(rows));
        c.slot.reserve(size_t(rows));
    }
    m_order.reserve(size_t(rows));
}

void NameRows::shrink() {
    // The room left over in the last pieces would stay for as long as the list.
    for (Column &c : m_columns)
        if (!c.pieces.empty() && c.used < c.pieces.back().size()) {
            c.pieces.back().resize(c.used);
            c.pieces.back().shrink_to_fit();
        }
}

namespace {
// Characters of a piece; where a text stands: its piece, its place in it
// and its length, in the bits of its slot.
constexpr size_t kPiece = 32768;
constexpr int kPieceShift = 40, kPlaceShift = 24;
constexpr quint64 kLengthMask = (quint64(1) << kPlaceShift) - 1;
constexpr size_t kPlaceMask = (size_t(1) << (kPieceShift - kPlaceShift)) - 1;
} // namespace

char16_t *NameRows::room(Column &col, size_t characters, quint64 &slot) {
    if (characters > kLengthMask || col.pieces.size() >= (size_t(1) << (64 - kPieceShift)))
        return nullptr;
    if (col.pieces.empty() || col.pieces.back().size() - col.used < characters || col.used > kPlaceMask) {
        // A text longer than a piece has a piece of its own.
        col.pieces.emplace_back(std::max(kPiece, characters));
        col.used = 0;
    }
    slot = quint64(col.pieces.size() - 1) << kPieceShift | quint64(col.used) << kPlaceShift | characters;
    return col.pieces.back().data() + col.used;
}

void NameRows::addText(Column &col, QStringView text) {
    quint64 slot = 0;
    char16_t *to = room(col, size_t(text.size()), slot);
    if (!to) {
        keepAside(col, QVariant(text.toString()));
        return;
    }
    std::copy(text.utf16(), text.utf16() + text.size(), to);
    col.used += size_t(text.size());
    col.kind.push_back(Text);
    col.slot.push_back(slot);
}

void NameRows::addText(Column &col, const char *utf8, int bytes) {
    // Decoded straight into the column's characters (never more of them
    // than bytes), as QString::fromUtf8 decodes: no string of its own.
    quint64 slot = 0;
    char16_t *to = room(col, size_t(bytes), slot);
    if (!to) {
        keepAside(col, QVariant(QString::fromUtf8(utf8, bytes)));
        return;
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QChar *begin = reinterpret_cast<QChar *>(to);
    const size_t length = size_t(decode.appendToBuffer(begin, QByteArrayView(utf8, bytes)) - begin);
    col.used += length;
    col.kind.push_back(Text);
    col.slot.push_back((slot & ~kLengthMask) | length);
}

void NameRows::addValue(Column &col, const QVariant &v) {
    quint64 bits = 0;
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        col.kind.push_back(Missing);
        col.slot.push_back(0);
        return;
    case QMetaType::LongLong:
        col.kind.push_back(Whole);
        col.slot.push_back(quint64(v.toLongLong()));
        return;
    case QMetaType::Double: {
        const double d = v.toDouble();
        std::memcpy(&bits, &d, sizeof bits);
        col.kind.push_back(Real);
        col.slot.push_back(bits);
        return;
    }
    case QMetaType::QString: {
        // A null text is kept as it is, aside: the buffer gives empty ones.
        const QString &t = *static_cast<const QString *>(v.constData());
        if (!t.isNull()) {
            addText(col, QStringView(t));
            return;
        }
        break;
    }
    default:
        break;
    }
    keepAside(col, v);
}

void NameRows::keepAside(Column &col, QVariant v) {
    col.kind.push_back(Other);
    col.slot.push_back(quint64(col.other.size()));
    col.other.push_back(std::move(v));
}

void NameRows::appendRow(sqlite3_stmt *st) {
    for (int c = 0; c < width(); ++c) {
        Column &col = column(c);
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
            col.kind.push_back(Whole);
            col.slot.push_back(quint64(sqlite3_column_int64(st, c)));
            break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(st, c);
            quint64 bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            col.kind.push_back(Real);
            col.slot.push_back(bits);
            break;
        }
        case SQLITE_TEXT: {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            addText(col, text, sqlite3_column_bytes(st, c));
            break;
        }
        case SQLITE_BLOB:
            addValue(col, QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)),
                                              sqlite3_column_bytes(st, c))));
            break;
        default:
            col.kind.push_back(Missing);
            col.slot.push_back(0);
        }
    }
    m_order.push_back(m_added++);
}

void NameRows::appendRow(const QVariant *values) {
    for (int c = 0; c < width(); ++c)
        addValue(column(c), values[c]);
    m_order.push_back(m_added++);
}

void NameRows::moveLastAddedTo(long row) {
    const int last = m_order.back();
    m_order.pop_back();
    m_order.insert(m_order.begin() + row, last);
}

void NameRows::copyCell(Column &to, const Column &from, int row) {
    switch (from.kind[size_t(row)]) {
    case Text:
        addText(to, textOf(from, row));
        break;
    case Other:
        to.kind.push_back(Other);
        to.slot.push_back(quint64(to.other.size()));
        to.other.push_back(from.other[size_t(from.slot[size_t(row)])]);
        break;
    default:
        to.kind.push_back(from.kind[size_t(row)]);
        to.slot.push_back(from.slot[size_t(row)]);
    }
}

std::shared_ptr<NameRows> NameRows::compacted() const {
    auto rows = std::make_shared<NameRows>();
    rows->columns = columns;
    rows->sortedColumn = sortedColumn;
    rows->reserve(count() + 1);
    for (const int r : m_order)
        for (int c = 0; c < width(); ++c)
            copyCell(rows->m_columns[size_t(c)], m_columns[size_t(c)], r);
    rows->m_added = int(m_order.size());
    rows->m_order.resize(m_order.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        rows->m_order[i] = int(i);
    return rows;
}

QStringView NameRows::textOf(const Column &col, int row) {
    static const char16_t none = 0;
    const quint64 s = col.slot[size_t(row)];
    const qsizetype length = qsizetype(s & kLengthMask);
    // Never a view of no characters at all: an empty text stays an empty
    // text, not a missing one.
    if (!length)
        return QStringView(&none, 0);
    return QStringView(col.pieces[size_t(s >> kPieceShift)].data() + ((s >> kPlaceShift) & kPlaceMask),
                       length);
}

QVariant NameRows::stored(int row, int c) const {
    const Column &col = m_columns[size_t(c)];
    const quint64 s = col.slot[size_t(row)];
    switch (col.kind[size_t(row)]) {
    case Whole:
        return QVariant(qlonglong(s));
    case Real: {
        double d = 0;
        std::memcpy(&d, &s, sizeof d);
        return QVariant(d);
    }
    case Text:
        return QVariant(textOf(col, row).toString());
    case Other:
        return col.other[size_t(s)];
    default:
        return QVariant();
    }
}

qint64 NameRows::storedNumber(int row, int c) const {
    const Column &col = m_columns[size_t(c)];
    if (col.kind[size_t(row)] == Whole)
        return qint64(col.slot[size_t(row)]);
    return stored(row, c).toLongLong();
}

void NameRows::nameKey(long row, int c, std::string &key) const {
    const int r = m_order[size_t(row)];
    const Column &col = m_columns[size_t(c)];
    if (col.kind[size_t(r)] != Text) {
        keyOfValue(stored(r, c), key);
        return;
    }
    key.assign(1, '\1');
    appendPersianNameKey(key, textOf(col, r).toUtf8());
}
