// The record set's writes: AddNew / Update / Delete of the current row of a
// single-table source, each told to the connection's readings as it is made.

#include "platform/data_control.h"
#include "platform/seams.h"

#include <utility>

void Recordset::requireTable(const char *operation) {
    if (!m_owner.m_open)
        throw DataError(QStringLiteral("%1: the record set is closed").arg(QLatin1String(operation)));
    if (m_owner.m_table.isEmpty())
        throw DataError(
            QStringLiteral("%1: the record source is not one table").arg(QLatin1String(operation)));
}

void Recordset::setField(const QString &name, const QVariant &value) {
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

void Recordset::addNew() {
    requireTable("add a row");
    m_adding = true;
    m_changes.clear();
}

void Recordset::cancelUpdate() {
    m_adding = false;
    m_changes.clear();
}

void Recordset::update() {
    requireTable("write a row");
    if (!m_adding && m_changes.isEmpty())
        return;
    Database &db = m_owner.database();
    // The write and the read-back of the row are one transaction: a row is
    // never stored while its caller is told that the write failed (and
    // writes it a second time). Inside a caller's transaction the caller
    // commits, and tells of the change once it has.
    const bool own = !db.inTransaction();
    // What a failed write goes back to: the row current before it and the
    // changes still to write, so that a retry writes them to that same row.
    const HeldRow before = heldRow();
    const bool wasAdding = m_adding;
    const QHash<QString, QVariant> changes = m_changes;
    const qint64 editRowId = m_editRowId;
    if (own)
        db.begin();
    try {
        writeRow(db);
        if (own)
            db.commit();
    } catch (...) {
        if (own) {
            db.rollback();
            restoreHeldRow(before);
            m_adding = wasAdding;
            m_changes = changes;
            m_editRowId = editRowId;
        }
        throw;
    }
    if (own)
        emit m_owner.rowChanged(m_pos);
    else
        m_changePending = true;
}

void Recordset::writeRow(Database &db) {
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
        const int added = db.execute(sql, values);
        rowid = db.lastInsertId();
        db.noteWrite(m_owner.m_table, rowid, Database::Write::Added, added);
    } else {
        rowid = m_editRowId;
        QStringList sets;
        for (const QString &c : cols)
            sets << c + QStringLiteral("=?");
        values << rowid;
        const QString sql = QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid=?")
                                .arg(m_owner.m_table, sets.join(QLatin1Char(',')));
        const int changed = db.execute(sql, values);
        db.noteWrite(m_owner.m_table, rowid, Database::Write::Changed, changed);
        // Another window deleted the row meanwhile: nothing was written.
        if (changed == 0)
            throw DataError(QStringLiteral("write a row: the row is no longer in %1").arg(m_owner.m_table),
                            DataError::Cause::RowGone);
    }
    // Read the written row back as the database holds it (its key included).
    seam::failurePoint("read back");
    Database::Statement st(db, m_owner.m_keyedSelect + QStringLiteral(" from \"") + m_owner.m_table +
                                   QStringLiteral("\" where rowid=?"));
    st.bind(1, rowid);
    if (!st.step())
        throw DataError(QStringLiteral("write a row: the row written is not in %1").arg(m_owner.m_table));
    Row row(st.columnCount());
    for (int i = 0; i < st.columnCount(); ++i)
        row[i] = st.column(i);
    m_adding = false;
    m_changes.clear();
    invalidateRows();
    // The row written stays the current row until the next move, also when
    // the change moved it elsewhere in the order of the source (its key is
    // what the callers read next).
    m_detached = row;
    m_hasDetached = true;
}

Recordset::HeldRow Recordset::heldRow() const { return {m_detached, m_hasDetached}; }

void Recordset::restoreHeldRow(const HeldRow &before) {
    // A row read back inside a transaction that was rolled back is not
    // stored. The current row is the one current before the failed write:
    // the row an earlier, stored write held aside stays (the rows at its
    // position may be others by now), and the rows are read again from the
    // file.
    if (m_hasDetached || before.held) {
        m_detached = before.row;
        m_hasDetached = before.held;
        invalidateRows();
    }
    m_changePending = false;
}

void Recordset::updateInTransaction(const std::function<void(Recordset &)> &fill,
                                    const std::function<void(Recordset &)> &written) {
    Database &db = m_owner.database();
    const HeldRow before = heldRow();
    db.begin();
    try {
        fill(*this);
        update();
        if (written)
            written(*this);
        db.commit();
    } catch (...) {
        cancelUpdate();
        db.rollback();
        restoreHeldRow(before);
        throw;
    }
    // Windows that show the rows read them once the row is stored.
    if (std::exchange(m_changePending, false))
        emit m_owner.rowChanged(m_pos);
}

void Recordset::deleteCurrent() {
    requireTable("delete a row");
    const Row *row = m_hasDetached ? &m_detached : rowAt(m_pos);
    if (!row || m_adding)
        throw DataError(QStringLiteral("no current row"));
    const qint64 rowid = row->value(0).toLongLong();
    Database &db = m_owner.database();
    const int deleted =
        db.execute(QStringLiteral("DELETE FROM \"%1\" WHERE rowid=?").arg(m_owner.m_table), {rowid});
    db.noteWrite(m_owner.m_table, rowid, Database::Write::Deleted, deleted);
    m_hasDetached = false;
    m_changes.clear();
    invalidateRows();
    emit m_owner.rowChanged(m_pos);
}
