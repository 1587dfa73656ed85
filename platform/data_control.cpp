#include "platform/data_control.h"

#include "platform/int_range.h"
#include "platform/name_list.h"
#include "platform/sql_shape.h"

#include <QSet>

#include <utility>

namespace {
constexpr int kMaxBlocks = 64; // rows kept in memory: at most 64 blocks
// A source that can only be read from its top, read on from the block
// before, reads this many blocks at once: a pick list read from top to
// bottom costs a query or two, not one per block (each of which may sort the
// whole table again).
constexpr int kReadAhead = 16;
const QString kRowIdColumn = QStringLiteral("__rowid__");

using sqlShape::isKeyword;
using sqlShape::sameName;

// ------------------------------------------------- what the file says of a name

// The type of a name of the file: "table", "view", or empty when none.
QString typeOf(Database &db, const QString &name) {
    return db.scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE lower(name) = lower(?)"), {name})
        .toString();
}

// The integer primary key column of a table (its rowid under a name of its
// own); empty when it has none.
QString integerKeyOf(Database &db, const QString &table) {
    Database::Statement st(db, QStringLiteral("PRAGMA table_info(\"%1\")")
                                   .arg(QString(table).replace(QLatin1Char('"'), QLatin1String("\"\""))));
    QString key;
    int keys = 0;
    while (st.step()) {
        if (st.column(5).toLongLong() > 0) {
            ++keys;
            if (sameName(st.column(2).toString(), QStringLiteral("INTEGER")))
                key = st.column(1).toString();
        }
    }
    return keys == 1 ? key : QString();
}

// The SELECT a view of the file is made of (empty when there is none).
QString viewSql(Database &db, const QString &view) {
    return db
        .scalar(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND lower(name) = lower(?)"),
            {view})
        .toString();
}

// The columns of a table, in lower case.
QSet<QString> columnsOf(Database &db, const QString &table) {
    QSet<QString> columns;
    Database::Statement st(db, QStringLiteral("PRAGMA table_info(\"%1\")")
                                   .arg(QString(table).replace(QLatin1Char('"'), QLatin1String("\"\""))));
    while (st.step())
        columns.insert(st.column(1).toString().toLower());
    return columns;
}

// True when name is a column of the view that carries the integer key of
// the one table the view reads, row for row: a view "SELECT ..., t.id AS ID,
// ... FROM t [WHERE ...]" has one row per row of t, and ID is unique among
// them. A view that joins, groups, limits or renames its columns is not
// looked into.
bool isViewKey(Database &db, const QString &view, const QString &name) {
    const QString sql = viewSql(db, view);
    const QString table = sqlShape::rowsTableOfView(sql);
    if (table.isEmpty() || typeOf(db, table) != QLatin1String("table"))
        return false;
    return sqlShape::isViewKey(sql, name, integerKeyOf(db, table));
}

// The table whose rows a view shows one for one, all of them; empty for any
// other view.
QString wholeTableOfView(Database &db, const QString &view) {
    const QString table = sqlShape::wholeTableOfView(viewSql(db, view));
    return !table.isEmpty() && typeOf(db, table) == QLatin1String("table") ? table : QString();
}

// What the file says of the name a source reads (table or view, ordered by
// a key or not), learnt once per layout of the file: every search of the
// main window asks the same of QrMain.
struct NameFacts {
    QString type;
    bool keyed = false;   // ordered by a key unique among its rows
    QString whole;        // the table the name shows one row for each of, all of them
    QSet<QString> passed; // the view's columns that are its table's as they are
};

NameFacts factsOf(Database &db, const QString &name, const QString &orderName) {
    static QHash<QString, NameFacts> learnt;
    const QString key =
        db.layoutStamp() + QLatin1Char('\n') + name.toLower() + QLatin1Char('\n') + orderName.toLower();
    const auto it = learnt.constFind(key);
    if (it != learnt.constEnd())
        return *it;
    NameFacts f;
    f.type = typeOf(db, name);
    if (!orderName.isEmpty() && f.type == QLatin1String("table"))
        f.keyed = sqlShape::isRowidName(orderName) || sameName(orderName, integerKeyOf(db, name));
    else if (!orderName.isEmpty() && f.type == QLatin1String("view"))
        f.keyed = isViewKey(db, name, orderName);
    if (f.type == QLatin1String("table"))
        f.whole = name;
    else if (f.type == QLatin1String("view"))
        f.whole = wholeTableOfView(db, name);
    if (f.type == QLatin1String("view") && !f.whole.isEmpty())
        f.passed = sqlShape::passedThroughColumns(viewSql(db, name), f.whole, columnsOf(db, f.whole));
    if (learnt.size() >= 256)
        learnt.clear();
    learnt.insert(key, f);
    return f;
}
} // namespace

// ---------------------------------------------------------------- DataControl

DataControl::DataControl(const QString &name, QObject *parent) : QObject(parent), m_rs(*this) {
    setObjectName(name);
}

DataControl::~DataControl() = default;

void DataControl::setConnectionString(const QString &connStr) { m_connStr = connStr; }

void DataControl::setRecordSource(const QString &sql) { m_source = sql; }

Database &DataControl::database() {
    if (!m_db)
        m_db = Database::open(m_connStr);
    return *m_db;
}

void DataControl::parseSource() {
    m_table.clear();
    m_keyedSource.clear();
    m_keyedSelect.clear();
    m_unordered.clear();
    m_keyName.clear();
    m_wholeTable.clear();
    m_countStatement.clear();
    m_keyDescending = false;
    m_rowsAlone = false;
    // Counting needs no order: without it the database counts from an index
    // and never reads the rows themselves.
    const sqlShape::SourceShape shape = sqlShape::shapeOf(m_activeSource);
    m_countSource = shape.plain ? shape.unordered : m_activeSource;
    // A source over one table ("select <list> from <table> [where ...]
    // [order by ...]") can be written back: fetch its rowid along.
    const std::optional<sqlShape::OneTable> one = sqlShape::oneTableSource(m_activeSource);
    if (!one)
        return;
    // A source ordered by a unique key of its rows alone ("select * from
    // QrMain order by id desc") is read from any row on by that key: the rows
    // after the last row of a block read are those beyond its key, and the
    // end of the list is its beginning in the other direction. A list of a
    // million rows is then as quick at its end as at its top.
    const bool allColumns = one->list.trimmed() == QLatin1String("*") && shape.plain;
    const bool wholeRows = allColumns && !shape.orderName.isEmpty();
    const NameFacts facts = factsOf(database(), one->table, wholeRows ? shape.orderName : QString());
    if (allColumns)
        findCountStatement(shape, *one, facts.whole, facts.passed);
    if (facts.type == QLatin1String("table")) {
        m_table = one->table;
        m_rowsAlone = one->rowsAlone;
        m_keyedSelect = QStringLiteral("select rowid AS ") + kRowIdColumn + QStringLiteral(", ") + one->list;
        m_keyedSource = m_keyedSelect + QStringLiteral(" from ") + one->table + QLatin1Char(' ') + one->tail;
        if (facts.keyed) {
            m_keyName = kRowIdColumn;
            m_unordered = sqlShape::shapeOf(m_keyedSource).unordered;
        }
    } else if (facts.type == QLatin1String("view") && facts.keyed) {
        m_keyName = shape.orderName;
        m_unordered = shape.unordered;
    }
    m_keyDescending = shape.descending;
}

void DataControl::findCountStatement(const sqlShape::SourceShape &shape, const sqlShape::OneTable &one,
                                     const QString &whole, const QSet<QString> &passed) {
    // "select * from <name>" without a filter counts the whole table that
    // the name shows: that count is kept current through our own writes.
    if (!one.filtered)
        m_wholeTable = whole;
    // A filter on columns that such a view shows as its table has them picks
    // the same rows from the table: counted there, without a step through
    // the view for every row (a search of a tenth of two million receipts).
    if (passed.isEmpty())
        return;
    const QString filter = sqlShape::filterOfAllColumns(shape.unordered, one.table);
    if (!filter.isEmpty() && sqlShape::filterOnlyOn(filter, passed))
        m_countStatement = QStringLiteral("SELECT count(*) FROM \"%1\" WHERE ")
                               .arg(QString(whole).replace(QLatin1Char('"'), QLatin1String("\"\""))) +
                           filter;
}

void DataControl::refresh() {
    m_open = false;
    m_rs.reset();
    m_activeSource = m_source.trimmed();
    if (m_activeSource.endsWith(QLatin1Char(';')))
        m_activeSource.chop(1);
    m_nameColumn.clear();
    try {
        m_db = Database::open(m_connStr);
        parseSource();
        findNameOrder();
        m_rs.ensureColumns();
        m_open = true;
        m_rs.m_pos = m_rs.isEmpty() ? -1 : 0;
    } catch (...) {
        m_rs.reset();
        m_open = false;
        emit refreshed();
        throw;
    }
    emit refreshed();
    emit currentChanged(m_rs.m_pos);
}

QVector<Recordset::Row> DataControl::fetchRows(const QString &sql, const QVariantList &values) {
    Database::Statement st(database(), sql);
    st.bindAll(values);
    QVector<Recordset::Row> rows;
    const int n = st.columnCount();
    while (st.step()) {
        Recordset::Row r(n);
        for (int i = 0; i < n; ++i)
            r[i] = st.column(i);
        rows.append(std::move(r));
    }
    return rows;
}

void DataControl::findNameOrder() {
    // Ordered by a collation of the program's own, which no index of the file
    // carries, the database would sort the whole table again for every block
    // read from the top: such a list is read whole, once, and sorted here.
    m_nameColumn.clear();
    m_nameUnordered.clear();
    const QString source = fetchSource();
    const QString column = sqlShape::persianOrderName(source);
    if (column.isEmpty())
        return;
    m_nameColumn = column;
    m_nameUnordered = sqlShape::shapeOf(source).unordered;
}

QString DataControl::fetchSource() const { return m_keyedSource.isEmpty() ? m_activeSource : m_keyedSource; }

// ------------------------------------------------------------------ Recordset

void Recordset::reset() {
    m_names.reset();
    m_columns.clear();
    m_columnIndex.clear();
    m_columnsKnown = false;
    m_count = -1;
    m_pos = -1;
    m_blocks.clear();
    m_blockOrder.clear();
    m_bounds.clear();
    m_span.reset();
    m_gapsUnfit = false;
    m_keyColumn = -1;
    m_adding = false;
    m_changes.clear();
    m_detached.clear();
    m_hasDetached = false;
}

void Recordset::invalidateRows() {
    m_names.reset();
    m_span.reset();
    m_gapsUnfit = false;
    m_blocks.clear();
    m_blockOrder.clear();
    m_bounds.clear();
    m_count = -1;
}

void Recordset::ensureColumns() {
    if (m_columnsKnown)
        return;
    if (m_owner.m_activeSource.isEmpty())
        throw DataError(QStringLiteral("no record source"));
    if (!m_owner.m_nameColumn.isEmpty()) {
        loadNames();
        return;
    }
    // The columns come with the first block of rows, read by the same
    // statement: a list is shown with one query of its rows, not two.
    constexpr long B = DataControl::BlockSize;
    Database::Statement st(m_owner.database(), m_owner.fetchSource() + QStringLiteral(" LIMIT ? OFFSET ?"));
    st.bind(1, qlonglong(B));
    st.bind(2, 0);
    m_columns.clear();
    m_columnIndex.clear();
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i) {
        const QString name = st.columnName(i);
        m_columns << name;
        if (!m_columnIndex.contains(name.toLower()))
            m_columnIndex.insert(name.toLower(), i);
    }
    // The key that orders the rows, by the name the rows carry it under.
    m_keyColumn = -1;
    if (!m_owner.m_keyName.isEmpty()) {
        m_keyColumn = m_columnIndex.value(m_owner.m_keyName.toLower(), -1);
        if (m_keyColumn >= 0)
            m_owner.m_keyName = m_columns[m_keyColumn];
    }
    QVector<Row> rows;
    while (st.step()) {
        Row r(n);
        for (int i = 0; i < n; ++i)
            r[i] = st.column(i);
        rows.append(std::move(r));
    }
    m_columnsKnown = true;
    if (m_blocks.count(0))
        return;
    if (rows.size() < B && m_count < 0)
        m_count = long(rows.size());
    if (m_keyColumn >= 0 && !rows.isEmpty())
        m_bounds[0] = {rows.first().value(m_keyColumn), rows.last().value(m_keyColumn)};
    m_blocks.emplace(0, std::move(rows));
    m_blockOrder.append(0);
}

long Recordset::recordCount() {
    if (!m_owner.m_open)
        return 0;
    if (m_count < 0 && !m_owner.m_nameColumn.isEmpty())
        loadNames();
    if (m_count < 0)
        m_count = long(m_owner.m_countStatement.isEmpty()
                           ? m_owner.database().countRows(m_owner.m_countSource, m_owner.m_wholeTable)
                           : m_owner.database().countBy(m_owner.m_countStatement));
    return m_count;
}

void Recordset::loadNames() {
    // A list of a table's rows carries their rowids: mended after our own
    // writes to that table, kept through our writes to others. A list whose
    // rows hang on other rows too (a subquery in its filter) is read again
    // after any write of ours.
    const bool keyed = !m_owner.m_keyedSource.isEmpty() && m_owner.m_rowsAlone;
    SharedNameRows names = nameList::read(m_owner.database(), m_owner.fetchSource(), m_owner.m_nameUnordered,
                                          m_owner.m_nameColumn, keyed ? m_owner.m_table : QString(),
                                          keyed ? kRowIdColumn : QString());
    if (!m_columnsKnown) {
        m_columns = names->columns;
        m_columnIndex.clear();
        for (int i = 0; i < m_columns.size(); ++i)
            if (!m_columnIndex.contains(m_columns[i].toLower()))
                m_columnIndex.insert(m_columns[i].toLower(), i);
        m_keyColumn = -1;
        m_columnsKnown = true;
    }
    m_count = names->count();
    m_names = std::move(names);
    m_nameRowAt = -1;
}

SharedNameRows Recordset::sharedNames() {
    if (!m_owner.m_open || m_owner.m_nameColumn.isEmpty())
        return nullptr;
    if (!m_names)
        loadNames();
    return m_names;
}

Recordset::ReadPlan Recordset::planRead(long block) const {
    constexpr long B = DataControl::BlockSize;
    const long start = block * B;
    ReadPlan plan;
    plan.skip = start;
    plan.rows = B;
    plan.keyed = m_keyColumn >= 0 && !m_owner.m_unordered.isEmpty();
    if (!plan.keyed || block == 0)
        return plan;
    const auto after = m_bounds.lower_bound(block);
    if (after != m_bounds.begin()) {
        const auto before = std::prev(after);
        if ((block - before->first - 1) * B < plan.skip) {
            plan.way = ReadPlan::AfterKey;
            plan.near = before->first;
            plan.skip = (block - plan.near - 1) * B;
        }
    }
    if (after != m_bounds.end() && after->first > block && (after->first - block - 1) * B < plan.skip) {
        plan.way = ReadPlan::BeforeKey;
        plan.near = after->first;
        plan.skip = (plan.near - block - 1) * B;
    }
    if (m_count >= 0) {
        if (start >= m_count) {
            plan.pastEnd = true;
            return plan;
        }
        const long wanted = std::min(B, m_count - start);
        if (m_count - start - wanted < plan.skip) {
            plan.way = ReadPlan::FromEnd;
            plan.rows = wanted;
            plan.skip = m_count - start - wanted;
        }
    }
    return plan;
}

// Reads the rows of a block that is not in memory, the cheapest way there
// is: from the top of the list; for a source ordered by a unique key, from
// the key of a neighbouring block read before, or backwards from the end of
// the list. Returns the blocks read (a read from the top ahead of a block
// read just before brings a few blocks at once).
std::map<long, QVector<Recordset::Row>> Recordset::loadBlocks(long block) {
    constexpr long B = DataControl::BlockSize;
    const long start = block * B;
    std::map<long, QVector<Row>> loaded;
    ReadPlan plan = planRead(block);
    if (plan.pastEnd)
        return loaded;
    QVector<Row> read;
    // Far from every block read, in a list of all the rows of a table
    // ordered by its key, the key of a row follows from its place: read from
    // there, not over the rows before it.
    if (plan.keyed && plan.skip > 2 * B) {
        read = readAtKey(block);
        if (!read.isEmpty()) {
            storeBlocks(block, read, loaded);
            return loaded;
        }
    }
    if (plan.way == ReadPlan::FromTop) {
        // Reading on from the block before: a few blocks in one go.
        if (!plan.keyed && block > 0 && m_blocks.count(block - 1))
            plan.rows = B * kReadAhead;
        read = readFromTop(start, plan.rows);
    } else {
        read = readNearKey(block, plan);
    }
    // A read forward from a known place tells the count when it comes short:
    // that block ends the list (an empty one past the end does not say where).
    if ((plan.way == ReadPlan::FromTop || plan.way == ReadPlan::AfterKey) && read.size() < plan.rows &&
        m_count < 0 && (!read.isEmpty() || block == 0))
        m_count = start + long(read.size());
    storeBlocks(block, read, loaded);
    return loaded;
}

QVector<Recordset::Row> Recordset::readFromTop(long start, long rows) {
    return m_owner.fetchRows(m_owner.fetchSource() + QStringLiteral(" LIMIT ? OFFSET ?"),
                             {qlonglong(rows), qlonglong(start)});
}

QVector<Recordset::Row> Recordset::readNearKey(long block, ReadPlan &plan) {
    constexpr long B = DataControl::BlockSize;
    const long start = block * B;
    // Forward is the source's own direction; backward the other one.
    const bool forward = plan.way == ReadPlan::AfterKey;
    const bool descending = m_owner.m_keyDescending != !forward;
    QString sql = QStringLiteral("SELECT * FROM (") + m_owner.m_unordered + QLatin1Char(')');
    QVariantList values;
    if (plan.way != ReadPlan::FromEnd) {
        const Bounds &b = m_bounds.at(plan.near);
        sql += QStringLiteral(" WHERE ") + quotedKey() +
               (descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
        values << (forward ? b.last : b.first);
    }
    sql += QStringLiteral(" ORDER BY ") + quotedKey() +
           (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) +
           QStringLiteral(" LIMIT ? OFFSET ?");
    values << qlonglong(plan.rows) << qlonglong(plan.skip);
    QVector<Row> read = m_owner.fetchRows(sql, values);
    if (!forward)
        std::reverse(read.begin(), read.end());
    // A block before a known one is whole; one after it is whole unless
    // it ends the list.
    const long expected = plan.way == ReadPlan::BeforeKey ? B
                          : m_count >= 0                  ? std::min(B, m_count - start)
                                                          : -1;
    if (plan.way != ReadPlan::FromEnd && expected >= 0 && read.size() != expected) {
        // The list changed under the keys read before (another program
        // wrote to the file): read it anew from the top.
        m_bounds.clear();
        plan.way = ReadPlan::FromTop;
        plan.rows = B;
        read = readFromTop(start, B);
    }
    return read;
}

void Recordset::storeBlocks(long block, const QVector<Row> &read, std::map<long, QVector<Row>> &loaded) {
    constexpr long B = DataControl::BlockSize;
    for (long b = block; b == block || (b - block) * B < read.size(); ++b) {
        QVector<Row> part = read.mid((b - block) * B, B);
        if (m_keyColumn >= 0 && !part.isEmpty())
            m_bounds[b] = {part.first().value(m_keyColumn), part.last().value(m_keyColumn)};
        loaded.emplace(b, std::move(part));
    }
}

QString Recordset::quotedKey() const {
    return QLatin1Char('"') + QString(m_owner.m_keyName).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// The rows of a block of a list of every row of a table ordered by its
// integer key: the row at place p has the p-th key from the first, found
// from the table's ends and the gaps deletes left between them. Empty when
// the key cannot be told that way (the file changed under the count, keys
// far apart): then the caller reads the usual way.
QVector<Recordset::Row> Recordset::readAtKey(long block) {
    constexpr long B = DataControl::BlockSize;
    const long start = block * B;
    if (m_keyColumn < 0 || m_owner.m_unordered.isEmpty() || m_owner.m_wholeTable.isEmpty() || m_count <= 0 ||
        start >= m_count)
        return {};
    readKeySpan();
    // The place counted from the smallest key.
    const qint64 place = m_owner.m_keyDescending ? m_count - 1 - start : start;
    bool usedGaps = false;
    const std::optional<qint64> key = keyAtPlace(place, usedGaps);
    if (!key)
        return {};
    const QString sql =
        QStringLiteral("SELECT * FROM (") + m_owner.m_unordered + QStringLiteral(") WHERE ") + quotedKey() +
        (m_owner.m_keyDescending ? QStringLiteral(" <= ? ORDER BY ") : QStringLiteral(" >= ? ORDER BY ")) +
        quotedKey() + (m_owner.m_keyDescending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) +
        QStringLiteral(" LIMIT ?");
    const long expected = std::min(B, m_count - start);
    QVector<Row> read = m_owner.fetchRows(sql, {qlonglong(*key), qlonglong(expected)});
    // The file changed under the count or the ends read: the usual way.
    if (read.size() != expected || read.first().value(m_keyColumn).toLongLong() != *key) {
        m_span.reset();
        if (usedGaps)
            m_owner.database().forgetKeyGaps(m_owner.m_wholeTable);
        return {};
    }
    return read;
}

void Recordset::readKeySpan() {
    if (m_span)
        return;
    // The source's key is the table's integer key (its rowid): both ends
    // come from the table's own tree at once.
    Database::Statement st(
        m_owner.database(),
        // Each end by its own query: the engine seeks a lone min() or
        // max() in the tree, but scans the table for both at once.
        QStringLiteral("SELECT (SELECT min(rowid) FROM \"%1\"), (SELECT max(rowid) FROM \"%1\")")
            .arg(QString(m_owner.m_wholeTable).replace(QLatin1Char('"'), QLatin1String("\"\""))));
    m_span.emplace();
    if (st.step() && !st.column(0).isNull()) {
        m_span->first = st.column(0).toLongLong();
        m_span->second = st.column(1).toLongLong();
    } else {
        m_span->first = 1;
        m_span->second = 0;
    }
}

std::optional<qint64> Recordset::keyAtPlace(qint64 place, bool &usedGaps) {
    const qint64 lo = m_span->first, hi = m_span->second;
    usedGaps = false;
    if (hi - lo + 1 == m_count)
        return lo + place;
    if (m_gapsUnfit)
        return std::nullopt;
    // Deletes left gaps: the keys missing between the ends must be as many
    // as the rows the count does not have, else they are made anew once (a
    // change they were not told of) and the plain way taken.
    Database &db = m_owner.database();
    const Database::KeyGaps *gaps = nullptr;
    for (int attempt = 0; attempt < 2 && !gaps; ++attempt) {
        gaps = db.keyGaps(m_owner.m_wholeTable);
        if (!gaps)
            return std::nullopt;
        if (hi - lo + 1 - (gaps->missingBelow(hi + 1) - gaps->missingBelow(lo)) != m_count) {
            db.forgetKeyGaps(m_owner.m_wholeTable);
            gaps = nullptr;
        }
    }
    if (!gaps) {
        m_gapsUnfit = true;
        return std::nullopt;
    }
    usedGaps = true;
    // The smallest key with place + 1 keys present from lo up to it.
    const qint64 missingBelowLo = gaps->missingBelow(lo);
    qint64 low = lo, high = hi;
    while (low < high) {
        const qint64 mid = low + (high - low) / 2;
        const qint64 present = mid - lo + 1 - (gaps->missingBelow(mid + 1) - missingBelowLo);
        if (present >= place + 1)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

const Recordset::Row *Recordset::rowAt(long row) {
    if (row < 0 || !m_owner.m_open)
        return nullptr;
    if (!m_owner.m_nameColumn.isEmpty()) {
        if (!m_names)
            loadNames();
        if (row >= m_names->count())
            return nullptr;
        // The row as the callers read a row; kept until another is asked for.
        if (m_nameRowAt != row) {
            const int w = m_names->width();
            m_nameRow.resize(w);
            for (int c = 0; c < w; ++c)
                m_nameRow[c] = m_names->cell(row, c);
            m_nameRowAt = row;
        }
        return &m_nameRow;
    }
    const long block = row / DataControl::BlockSize;
    auto it = m_blocks.find(block);
    if (it == m_blocks.end()) {
        for (auto &[b, rows] : loadBlocks(block)) {
            if (m_blocks.count(b))
                continue;
            m_blocks.emplace(b, std::move(rows));
            m_blockOrder.append(b);
        }
        it = m_blocks.find(block);
        if (it == m_blocks.end()) {
            it = m_blocks.emplace(block, QVector<Row>()).first;
            m_blockOrder.append(block);
        }
        // The block asked for is the last one to go.
        m_blockOrder.removeOne(block);
        m_blockOrder.append(block);
        while (m_blockOrder.size() > kMaxBlocks)
            m_blocks.erase(m_blockOrder.takeFirst());
    } else {
        m_blockOrder.removeOne(block);
        m_blockOrder.append(block);
    }
    const long inBlock = row % DataControl::BlockSize;
    if (inBlock >= it->second.size())
        return nullptr;
    return &it->second[inBlock];
}

bool Recordset::isEmpty() {
    if (!m_owner.m_open)
        return true;
    if (m_count >= 0)
        return m_count == 0;
    return rowAt(0) == nullptr;
}

bool Recordset::eof() {
    if (m_hasDetached || m_adding)
        return false;
    return m_pos < 0 || rowAt(m_pos) == nullptr;
}

bool Recordset::bof() { return eof(); }

void Recordset::move(long row) {
    m_hasDetached = false;
    m_adding = false;
    m_changes.clear();
    if (row < 0 || isEmpty()) {
        m_pos = -1;
    } else {
        const long count = recordCount();
        m_pos = row >= count ? count - 1 : row;
    }
    emit m_owner.currentChanged(m_pos);
}

void Recordset::moveFirst() { move(0); }

void Recordset::moveLast() { move(recordCount() - 1); }

void Recordset::moveNext() {
    if (m_pos < 0)
        return;
    if (m_pos + 1 >= recordCount()) {
        m_hasDetached = false;
        m_pos = recordCount(); // after the last row
        emit m_owner.currentChanged(-1);
        return;
    }
    move(m_pos + 1);
}

void Recordset::movePrevious() { move(m_pos > 0 ? m_pos - 1 : 0); }

QStringList Recordset::fieldNames() {
    ensureColumns();
    QStringList names = m_columns;
    if (!m_owner.m_keyedSource.isEmpty() && !names.isEmpty())
        names.removeFirst();
    return names;
}

int Recordset::columnIndex(const QString &name) {
    ensureColumns();
    const auto it = m_columnIndex.constFind(name.toLower());
    if (it == m_columnIndex.constEnd() || name.toLower() == kRowIdColumn)
        throw DataError(QStringLiteral("no field %1").arg(name));
    return it.value();
}

bool Recordset::hasField(const QString &name) {
    ensureColumns();
    return m_columnIndex.contains(name.toLower()) && name.toLower() != kRowIdColumn;
}

QVariant Recordset::field(const QString &name) {
    const int col = columnIndex(name);
    const auto change = m_changes.constFind(name.toLower());
    if (change != m_changes.constEnd())
        return change.value();
    if (m_adding)
        return QVariant();
    if (m_hasDetached)
        return m_detached.value(col);
    const Row *row = rowAt(m_pos);
    if (!row)
        throw DataError(QStringLiteral("no current row"));
    return row->value(col);
}

double Recordset::number(const QString &name) {
    const QVariant v = field(name);
    if (v.isNull())
        throw DataError(QStringLiteral("field %1 is empty").arg(name));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw DataError(QStringLiteral("field %1 is not a number").arg(name));
    return d;
}

qint64 Recordset::integer(const QString &name) {
    const std::optional<qint64> v = roundedInt64(number(name));
    if (!v)
        throw DataError(QStringLiteral("field %1 is out of range").arg(name));
    return *v;
}

QString Recordset::text(const QString &name) {
    const QVariant v = field(name);
    if (v.isNull())
        throw DataError(QStringLiteral("field %1 is empty").arg(name));
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        const std::optional<qint64> whole = wholeInt64(d);
        if (whole && qAbs(d) < 1e15)
            return QString::number(*whole);
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

QVariant Recordset::value(long row, int column) {
    const Row *r = rowAt(row);
    if (!r)
        return QVariant();
    if (!m_owner.m_keyedSource.isEmpty())
        ++column; // skip the hidden rowid
    return r->value(column);
}
