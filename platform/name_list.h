#pragma once
// Name lists: a record source ordered by a name column in the Persian order
// ("... order by kalaname collate PERSIAN") is read whole in one pass and
// sorted once, by a key made once per name. What was read is shared by every
// list on the same connection that shows the same source, and read again
// only when the file has changed since: the main window, the weighing form
// and the report window show the same hundred thousand customers from one
// reading.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

class Database;
struct sqlite3_stmt;

// The key of a row's name in the order of names: its first 16 bytes kept
// beside the row (most names differ there), the rest in one buffer.
struct NameKey {
    quint64 head[2] = {0, 0}; // the key's first 16 bytes, highest first, zeros after its end
    quint32 rest = 0;         // where the bytes after them begin in the buffer
    quint32 restSize = 0;
    int row = 0;
};

class NameRows {
public:
    QStringList columns;
    // For rows sorted by a name: that column (a text is found among them by
    // halving, the key of each name looked at made when looked at: keys of
    // a hundred thousand names kept would weigh more than the names).
    int sortedColumn = -1;

    int width() const { return int(columns.size()); }
    long count() const { return long(m_order.size()); }
    // The cell as the database gave it (Database::Statement::column).
    QVariant cell(long row, int column) const { return stored(m_order[size_t(row)], column); }
    // A cell of a column of whole numbers (a rowid) as a number.
    qint64 number(long row, int column) const { return storedNumber(m_order[size_t(row)], column); }
    // The key of a cell's name in the order of names (empty for a missing
    // name, '\1' and the name's key for a text).
    void nameKey(long row, int column, std::string &key) const;

    // Adds a row at the end of the list: from a statement's current row, or
    // from values (width() of them).
    void appendRow(sqlite3_stmt *statement);
    void appendRow(const QVariant *values);
    // Room for `rows` rows, read at once; no more room than the rows take.
    void reserve(long rows);
    void shrink();
    // Puts the rows in the order given: order[i] is the row, as added, that
    // stands at place i.
    void setOrder(std::vector<int> order) { m_order = std::move(order); }
    // Takes the row at `row` out of the list / moves the row added last to
    // place `row` (its cells stay where they were added).
    void removeAt(long row) { m_order.erase(m_order.begin() + row); }
    void moveLastAddedTo(long row);
    // The rows in their order, without the cells of rows taken out.
    std::shared_ptr<NameRows> compacted() const;

    // The first row whose text in `column` is `text` exactly, else the first
    // whose text is the same name typed with the other yeh or kaf; -1 when
    // none is. `textOf` makes a cell's text as the list shows it.
    int rowOfText(int column, const QString &text, QString (*textOf)(const QVariant &)) const;

private:
    // A hundred thousand names kept as values of their own weigh four times
    // the names: each column keeps a kind and eight bytes a cell (a whole
    // number, a real, or where a text stands among the column's characters),
    // and values of other kinds aside. The characters are kept in pieces of
    // a fixed size that never move: a list read grows without copies.
    enum Kind : quint8 { Missing, Whole, Real, Text, Other };
    struct Column {
        std::vector<quint8> kind;
        std::vector<quint64> slot;
        std::vector<std::vector<char16_t>> pieces;
        size_t used = 0; // characters used of the last piece
        std::vector<QVariant> other;
    };
    std::vector<Column> m_columns;
    std::vector<int> m_order; // list place -> row as added
    int m_added = 0;

    Column &column(int c);
    static void addText(Column &col, const char *utf8, int bytes);
    static void addText(Column &col, QStringView text);
    static char16_t *room(Column &col, size_t characters, quint64 &slot);
    static void addValue(Column &col, const QVariant &v);
    // Keeps a value aside, as it is (a text too long for the characters'
    // room among them).
    static void keepAside(Column &col, QVariant v);
    static void copyCell(Column &to, const Column &from, int row);
    QVariant stored(int row, int column) const;
    qint64 storedNumber(int row, int column) const;
    static QStringView textOf(const Column &col, int row);

    struct Index {
        QHash<QString, int> exact, folded;
    };
    mutable QHash<int, std::shared_ptr<const Index>> m_index; // column -> index, made when first asked
};
using SharedNameRows = std::shared_ptr<const NameRows>;

namespace nameList {

// The rows of `ordered`, a source whose one order is `column` in the Persian
// order, and `unordered`, the same source without its order. `table` names
// the one table the source reads, when it reads a table, and `idColumn` the
// column that holds its rowid: such a list outlives this program's own
// writes to other tables, and is mended, not read again, after its own
// writes to `table` (Database::noteWrite); a list without a table is read
// again after any write of the data layer. Rows of the same name stand in
// the order of their ids. Fails with DataError as a query does.
SharedNameRows read(Database &db, const QString &ordered, const QString &unordered, const QString &column,
                    const QString &table = QString(), const QString &idColumn = QString());

} // namespace nameList
