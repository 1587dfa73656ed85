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
#include <QVariant>
#include <QVector>
#include <memory>
#include <string>
#include <vector>

class Database;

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
    // The cells, row after row as read (one block of memory for all of them:
    // a hundred thousand rows are not a hundred thousand allocations), and
    // the rows in their order, when it is not the order read.
    QVector<QVariant> cells;
    std::vector<int> order;
    // For rows sorted by a name: that column (a text is found among them by
    // halving, the key of each name looked at made when looked at: keys of
    // a hundred thousand names kept would weigh more than the names).
    int sortedColumn = -1;

    int width() const { return int(columns.size()); }
    long count() const { return width() ? long(cells.size() / width()) : 0; }
    const QVariant &cell(long row, int column) const {
        return cells[qsizetype(order.empty() ? row : order[size_t(row)]) * width() + column];
    }
    // The first row whose text in `column` is `text` exactly, else the first
    // whose text is the same name typed with the other yeh or kaf; -1 when
    // none is. `textOf` makes a cell's text as the list shows it.
    int rowOfText(int column, const QString &text, QString (*textOf)(const QVariant &)) const;
    // Drops what rowOfText made of the rows: for a copy whose rows changed.
    void forgetIndex() { m_index.clear(); }

private:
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
// writes to `table` (rowWritten). Rows of the same name stand in the order
// of their ids. Fails with DataError as a query does.
SharedNameRows read(Database &db, const QString &ordered, const QString &unordered, const QString &column,
                    const QString &table = QString(), const QString &idColumn = QString());

// Tells the lists read on `db` that the data layer has just written the row
// `id` of `table` (inserted, updated or deleted), a write of `changed` rows
// already told to the connection (Database::noteWrite). Each list of that
// table gets the row as its source now shows it, at its place in the order,
// or loses it; a list that cannot be mended so is read again when next asked.
void rowWritten(Database &db, const QString &table, qint64 id, int changed);

} // namespace nameList
