#include "platform/data_control.h"

#include <QRegularExpression>

namespace {
constexpr int kMaxBlocks = 64;  // rows kept in memory: at most 64 blocks
const QString kRowIdColumn = QStringLiteral("__rowid__");
} // namespace

// ---------------------------------------------------------------- DataControl

DataControl::DataControl(const QString &name, QObject *parent) : QObject(parent), m_rs(*this)
{
    setObjectName(name);
}

DataControl::~DataControl() = default;

void DataControl::setConnectionString(const QString &connStr) { m_connStr = connStr; }

void DataControl::setRecordSource(const QString &sql) { m_source = sql; }

Database &DataControl::database()
{
    if (!m_db)
        m_db = Database::open(m_connStr);
    return *m_db;
}

void DataControl::parseSource()
{
    m_table.clear();
    m_keyedSource.clear();
    m_keyedSelect.clear();
    // A source over one table ("select <list> from <table> [where ...]
    // [order by ...]") can be written back: fetch its rowid along.
    static const QRegularExpression simple(
        QStringLiteral("^\\s*select\\s+(.+?)\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(\\s(?:where|order)\\b.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = simple.match(m_activeSource);
    if (!m.hasMatch())
        return;
    // A nested select in the list ("select (select .. from A) from B") or a
    // compound select would make the pattern name the wrong table, or put the
    // key column where it does not belong: such sources are read-only.
    static const QRegularExpression nested(QStringLiteral("\\bselect\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression compound(QStringLiteral("\\b(?:union|intersect|except)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (m.captured(1).contains(nested) || m.captured(3).contains(compound))
        return;
    const QString table = m.captured(2);
    const QVariant type = database().scalar(
        QStringLiteral("SELECT type FROM sqlite_master WHERE lower(name) = lower(?)"), {table});
    if (type.toString() != QLatin1String("table"))
        return;
    m_table = table;
    m_keyedSelect = QStringLiteral("select rowid AS ") + kRowIdColumn + QStringLiteral(", ") + m.captured(1);
    m_keyedSource = m_keyedSelect + QStringLiteral(" from ") + table + QLatin1Char(' ') + m.captured(3);
}

void DataControl::refresh()
{
    m_open = false;
    m_rs.reset();
    m_activeSource = m_source.trimmed();
    if (m_activeSource.endsWith(QLatin1Char(';')))
        m_activeSource.chop(1);
    try {
        m_db = Database::open(m_connStr);
        parseSource();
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

QVector<Recordset::Row> DataControl::fetchBlock(long block)
{
    const QString &src = m_keyedSource.isEmpty() ? m_activeSource : m_keyedSource;
    Database::Statement st(database(), src + QStringLiteral(" LIMIT ? OFFSET ?"));
    // The record source carries no placeholders of its own, so LIMIT and
    // OFFSET are parameters 1 and 2.
    st.bind(1, BlockSize);
    st.bind(2, static_cast<qlonglong>(block) * BlockSize);
    QVector<Recordset::Row> rows;
    rows.reserve(BlockSize);
    const int n = st.columnCount();
    while (st.step()) {
        Recordset::Row r(n);
        for (int i = 0; i < n; ++i)
            r[i] = st.column(i);
        rows.append(std::move(r));
    }
    return rows;
}

// ------------------------------------------------------------------ Recordset

void Recordset::reset()
{
    m_columns.clear();
    m_columnIndex.clear();
    m_columnsKnown = false;
    m_count = -1;
    m_pos = -1;
    m_blocks.clear();
    m_blockOrder.clear();
    m_adding = false;
    m_changes.clear();
    m_detached.clear();
    m_hasDetached = false;
}

void Recordset::invalidateRows()
{
    m_blocks.clear();
    m_blockOrder.clear();
    m_count = -1;
}

void Recordset::ensureColumns()
{
    if (m_columnsKnown)
        return;
    if (m_owner.m_activeSource.isEmpty())
        throw DataError(QStringLiteral("no record source"));
    const QString &src = m_owner.m_keyedSource.isEmpty() ? m_owner.m_activeSource : m_owner.m_keyedSource;
    Database::Statement st(m_owner.database(), src + QStringLiteral(" LIMIT 0"));
    m_columns.clear();
    m_columnIndex.clear();
    for (int i = 0; i < st.columnCount(); ++i) {
        const QString name = st.columnName(i);
        m_columns << name;
        if (!m_columnIndex.contains(name.toLower()))
            m_columnIndex.insert(name.toLower(), i);
    }
    m_columnsKnown = true;
}

long Recordset::recordCount()
{
    if (!m_owner.m_open)
        return 0;
    if (m_count < 0) {
        const QVariant n = m_owner.database().scalar(QStringLiteral("SELECT count(*) FROM (") +
                                                     m_owner.m_activeSource + QLatin1Char(')'));
        m_count = n.toLongLong();
    }
    return m_count;
}

const Recordset::Row *Recordset::rowAt(long row)
{
    if (row < 0 || !m_owner.m_open)
        return nullptr;
    const long block = row / DataControl::BlockSize;
    auto it = m_blocks.find(block);
    if (it == m_blocks.end()) {
        QVector<Row> rows = m_owner.fetchBlock(block);
        // The last block tells the count; an empty block past the end does not.
        if (rows.size() < DataControl::BlockSize && m_count < 0 && (!rows.isEmpty() || block == 0))
            m_count = block * DataControl::BlockSize + rows.size();
        it = m_blocks.emplace(block, std::move(rows)).first;
        m_blockOrder.append(block);
        if (m_blockOrder.size() > kMaxBlocks)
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

bool Recordset::isEmpty()
{
    if (!m_owner.m_open)
        return true;
    if (m_count >= 0)
        return m_count == 0;
    return rowAt(0) == nullptr;
}

bool Recordset::eof()
{
    if (m_hasDetached || m_adding)
        return false;
    return m_pos < 0 || rowAt(m_pos) == nullptr;
}

bool Recordset::bof() { return eof(); }

void Recordset::move(long row)
{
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

void Recordset::moveNext()
{
    if (m_pos < 0)
        return;
    if (m_pos + 1 >= recordCount()) {
        m_hasDetached = false;
        m_pos = recordCount();  // after the last row
        emit m_owner.currentChanged(-1);
        return;
    }
    move(m_pos + 1);
}

void Recordset::movePrevious() { move(m_pos > 0 ? m_pos - 1 : 0); }

QStringList Recordset::fieldNames()
{
    ensureColumns();
    QStringList names = m_columns;
    if (!m_owner.m_keyedSource.isEmpty() && !names.isEmpty())
        names.removeFirst();
    return names;
}

int Recordset::columnIndex(const QString &name)
{
    ensureColumns();
    const auto it = m_columnIndex.constFind(name.toLower());
    if (it == m_columnIndex.constEnd() || name.toLower() == kRowIdColumn)
        throw DataError(QStringLiteral("no field %1").arg(name));
    return it.value();
}

bool Recordset::hasField(const QString &name)
{
    ensureColumns();
    return m_columnIndex.contains(name.toLower()) && name.toLower() != kRowIdColumn;
}

QVariant Recordset::field(const QString &name)
{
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

double Recordset::number(const QString &name)
{
    const QVariant v = field(name);
    if (v.isNull())
        throw DataError(QStringLiteral("field %1 is empty").arg(name));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw DataError(QStringLiteral("field %1 is not a number").arg(name));
    return d;
}

qint64 Recordset::integer(const QString &name) { return qRound64(number(name)); }

QString Recordset::text(const QString &name)
{
    const QVariant v = field(name);
    if (v.isNull())
        throw DataError(QStringLiteral("field %1 is empty").arg(name));
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == static_cast<double>(static_cast<qint64>(d)) && qAbs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

QVariant Recordset::value(long row, int column)
{
    const Row *r = rowAt(row);
    if (!r)
        return QVariant();
    if (!m_owner.m_keyedSource.isEmpty())
        ++column;  // skip the hidden rowid
    return r->value(column);
}

void Recordset::requireTable(const char *operation)
{
    if (!m_owner.m_open)
        throw DataError(QStringLiteral("%1: the record set is closed").arg(QLatin1String(operation)));
    if (m_owner.m_table.isEmpty())
        throw DataError(QStringLiteral("%1: the record source is not one table").arg(QLatin1String(operation)));
}

void Recordset::setField(const QString &name, const QVariant &value)
{
    requireTable("change a field");
    const int col = columnIndex(name);
    if (!m_adding) {
        const Row *row = m_hasDetached ? &m_detached : rowAt(m_pos);
        if (!row || row->isEmpty())
            throw DataError(QStringLiteral("no current row"));
        // The row being changed is the row current at its first change, even
        // if the rows read so far are read again before update().
        if (m_changes.isEmpty())
            m_editRowId = row->value(0).toLongLong();
    }
    m_changes.insert(m_columns[col].toLower(), value);
}

void Recordset::addNew()
{
    requireTable("add a row");
    m_adding = true;
    m_changes.clear();
}

void Recordset::cancelUpdate()
{
    m_adding = false;
    m_changes.clear();
}

void Recordset::update()
{
    requireTable("write a row");
    if (!m_adding && m_changes.isEmpty())
        return;
    Database &db = m_owner.database();
    QStringList cols;
    QVariantList values;
    for (auto it = m_changes.constBegin(); it != m_changes.constEnd(); ++it) {
        cols << QLatin1Char('"') + m_columns[m_columnIndex.value(it.key())] + QLatin1Char('"');
        values << it.value();
    }
    qint64 rowid;
    if (m_adding) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(m_owner.m_table);
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                      .arg(m_owner.m_table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
        db.execute(sql, values);
        rowid = db.lastInsertId();
    } else {
        rowid = m_editRowId;
        QStringList sets;
        for (const QString &c : cols)
            sets << c + QStringLiteral("=?");
        values << rowid;
        const QString sql =
            QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid=?").arg(m_owner.m_table, sets.join(QLatin1Char(',')));
        const int changed = db.execute(sql, values);
        // Another window deleted the row meanwhile: nothing was written.
        if (changed == 0)
            throw DataError(QStringLiteral("write a row: the row is no longer in %1").arg(m_owner.m_table));
    }
    // Read the written row back as the database holds it (its key included).
    Database::Statement st(db, m_owner.m_keyedSelect + QStringLiteral(" from \"") + m_owner.m_table +
                                   QStringLiteral("\" where rowid=?"));
    st.bind(1, rowid);
    Row row;
    if (st.step()) {
        row.resize(st.columnCount());
        for (int i = 0; i < st.columnCount(); ++i)
            row[i] = st.column(i);
    }
    m_adding = false;
    m_changes.clear();
    invalidateRows();
    // The row written stays the current row until the next move, also when
    // the change moved it elsewhere in the order of the source (its key is
    // what the callers read next).
    m_detached = row;
    m_hasDetached = !row.isEmpty();
    emit m_owner.rowChanged(m_pos);
}

void Recordset::deleteCurrent()
{
    requireTable("delete a row");
    const Row *row = m_hasDetached ? &m_detached : rowAt(m_pos);
    if (!row || m_adding)
        throw DataError(QStringLiteral("no current row"));
    const qint64 rowid = row->value(0).toLongLong();
    m_owner.database().execute(QStringLiteral("DELETE FROM \"%1\" WHERE rowid=?").arg(m_owner.m_table), {rowid});
    m_hasDetached = false;
    m_changes.clear();
    invalidateRows();
    emit m_owner.rowChanged(m_pos);
}
