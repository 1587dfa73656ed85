#pragma once
// The data control and its record set: a SELECT text over a data file,
// rows fetched on demand in blocks (never a whole table), the current row,
// fields by name without regard to case, and AddNew / Update / Delete of the
// current row of a single-table source.

#include "platform/database.h"
#include "platform/name_list.h"
#include "platform/sql_shape.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class DataControl;

class Recordset {
public:
    explicit Recordset(DataControl &owner) : m_owner(owner) {}

    // The exact number of rows (counted once per refresh, on first ask).
    long recordCount();
    // True when the query found nothing; fetches at most one row.
    bool isEmpty();
    bool eof(); // the current position is after the last row (or none)
    bool bof();

    // The 0-based index of the current row; -1 when there is none.
    long position() const { return m_pos; }
    void move(long row); // clamps to the rows; -1 = none
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    QStringList fieldNames();
    bool hasField(const QString &name);
    // The field of the current row (or of the row being added); a null
    // QVariant for an empty field. Fails when there is no current row or no
    // such field.
    QVariant field(const QString &name);
    // Strict readings: fail on an empty field.
    double number(const QString &name);
    QString text(const QString &name);
    qint64 integer(const QString &name);
    // The value of a row and column without moving (the grid).
    QVariant value(long row, int column);

    // Changes a field of the current row or of the row being added; kept
    // until update().
    void setField(const QString &name, const QVariant &value);
    void addNew();
    // Writes the added or changed row and reads it back, in one transaction
    // (its own, or the caller's when one is open): on failure nothing of it
    // is stored by update() itself. Afterwards the row (its key included) is
    // the current row.
    void update();
    void cancelUpdate();
    // Runs fill (which sets the fields of the row being added or changed),
    // then update(), then written (which reads what the caller needs of the
    // row written, its key), in one transaction: the row is stored whole or
    // not at all, and when this returns, what written read belongs to a row
    // that is stored. On failure the pending changes are dropped and the
    // error goes on. Windows showing the rows hear of the change after the
    // commit.
    void updateInTransaction(const std::function<void(Recordset &)> &fill,
                             const std::function<void(Recordset &)> &written = {});
    bool editing() const { return m_adding || !m_changes.isEmpty(); }
    // Deletes the current row from the file at once.
    void deleteCurrent();

    // For a name list (a source ordered by a name in the Persian order), all
    // its rows as read in one pass and shared with every list showing the
    // same source; null for any other source or a closed one.
    SharedNameRows sharedNames();

private:
    friend class DataControl;
    using Row = QVector<QVariant>;
    void reset();
    void ensureColumns();
    const Row *rowAt(long row);
    // How a block not in memory is read: from the top, after or before the
    // key of a neighbouring block read before, or back from the end; `skip`
    // rows stepped over to get to it, `rows` wanted.
    struct ReadPlan {
        enum Way { FromTop, AfterKey, BeforeKey, FromEnd } way = FromTop;
        long skip = 0;
        long near = -1; // the neighbouring block whose key is used
        long rows = 0;
        bool keyed = false;   // the source is ordered by a unique key
        bool pastEnd = false; // the block lies after the last row
    };
    ReadPlan planRead(long block) const;
    std::map<long, QVector<Row>> loadBlocks(long block);
    QVector<Row> readFromTop(long start, long rows);
    QVector<Row> readNearKey(long block, ReadPlan &plan);
    void storeBlocks(long block, const QVector<Row> &read, std::map<long, QVector<Row>> &loaded);
    QVector<Row> readAtKey(long block);
    // The smallest and largest key of the whole table's list (m_span).
    void readKeySpan();
    // The key of the row at `place` from the smallest key, from the span and
    // the gaps deletes left; none when the gaps do not fit the count.
    std::optional<qint64> keyAtPlace(qint64 place, bool &usedGaps);
    QString quotedKey() const;
    int columnIndex(const QString &name);
    void requireTable(const char *operation);
    void invalidateRows();
    void writeRow(Database &db);
    // The row written last and held aside as the current row, if any.
    struct HeldRow {
        Row row;
        bool held = false;
    };
    HeldRow heldRow() const;
    // After a failed write: the current row is again the one before it.
    void restoreHeldRow(const HeldRow &before);
    void loadNames();

    DataControl &m_owner;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex; // lower-case name -> column
    bool m_columnsKnown = false;
    long m_count = -1;
    long m_pos = -1;
    std::map<long, QVector<Row>> m_blocks; // block number -> rows
    QList<long> m_blockOrder;              // least recently used first
    // For a source ordered by a unique key: the keys of the first and last
    // row of every block read since the refresh, so that a neighbouring
    // block is read from there on.
    struct Bounds {
        QVariant first, last;
    };
    std::map<long, Bounds> m_bounds;
    int m_keyColumn = -1; // the key's place in a row; -1 when not keyed
    // The smallest and largest key of a whole table's list, read once per
    // count: with the gaps between them, a row's key follows from its place.
    std::optional<std::pair<qint64, qint64>> m_span;
    // The gaps read afresh did not fit the count: not tried again until the
    // rows are read anew.
    bool m_gapsUnfit = false;
    bool m_adding = false;
    QHash<QString, QVariant> m_changes; // lower-case name -> value
    qint64 m_editRowId = 0;             // the row the changes are for
    Row m_detached;                     // the row just written, current until the next move
    bool m_hasDetached = false;
    bool m_changePending = false; // written inside a caller's transaction, not yet told
    SharedNameRows m_names;       // a name list's rows, read whole
    Row m_nameRow;                // ... the one of them read last
    long m_nameRowAt = -1;
};

class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(const QString &name = {}, QObject *parent = nullptr);
    ~DataControl() override;

    void setConnectionString(const QString &connStr);
    QString connectionString() const { return m_connStr; }
    // A SELECT text with numbers only; takes effect at the next refresh().
    void setRecordSource(const QString &sql);
    QString recordSource() const { return m_source; }
    // The source the rows shown were read by at the last refresh.
    QString activeSource() const { return m_activeSource; }
    // Re-runs the record source; positions on the first row. Fails with
    // DataError (missing file, wrong password, missing table or field).
    void refresh();
    bool isOpen() const { return m_open; }

    Recordset &recordset() { return m_rs; }
    long recordCount() { return m_rs.recordCount(); }

    Database &database();

    // Rows are read in blocks of this many; the first block is what a list
    // shows on its first screen.
    static constexpr int BlockSize = 32;

signals:
    void refreshed();              // new rows after refresh()
    void currentChanged(long row); // the current row moved
    void rowChanged(long row);     // a row's values were written

private:
    friend class Recordset;
    void parseSource();
    // The ways the rows of a source of all the columns of one name are
    // counted: the whole table it shows, or a filter read on that table.
    void findCountStatement(const sqlShape::SourceShape &shape, const sqlShape::OneTable &one,
                            const QString &whole, const QSet<QString> &passed);
    QString fetchSource() const;
    void findNameOrder();
    QVector<Recordset::Row> fetchRows(const QString &sql, const QVariantList &values);

    QString m_connStr;
    QString m_source;
    QString m_activeSource;
    std::shared_ptr<Database> m_db;
    bool m_open = false;
    Recordset m_rs;
    // For single-table sources: the table and the select with rowid added.
    QString m_table;
    // Each row of the source hangs on its row of m_table alone (no subquery
    // reads other rows): a name list of it is mended by the rows written.
    bool m_rowsAlone = false;
    QString m_keyedSource;
    QString m_keyedSelect;
    // How the rows are counted and found: the source without its order (the
    // count), and for a source ordered by a unique key of its rows, that
    // source without its order, the key's name and its direction.
    QString m_countSource;
    // A statement that counts the same rows more directly; empty when none.
    QString m_countStatement;
    QString m_unordered;
    QString m_keyName;
    bool m_keyDescending = false;
    // A name list: its name column and its source without the order.
    QString m_nameColumn;
    QString m_nameUnordered;
    // The table a source without a filter shows one row for each of, all of
    // them ("select * from QrMain"); empty for any other source.
    QString m_wholeTable;
};
