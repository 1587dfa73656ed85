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
#include <vector>

class Database;

class NameRows {
public:
    QStringList columns;
    // The cells, row after row as read (one block of memory for all of them:
    // a hundred thousand rows are not a hundred thousand allocations), and
    // the rows in their order, when it is not the order read.
    QVector<QVariant> cells;
    std::vector<int> order;

    int width() const { return int(columns.size()); }
    long count() const { return width() ? long(cells.size() / width()) : 0; }
    const QVariant &cell(long row, int column) const {
        return cells[qsizetype(order.empty() ? row : order[size_t(row)]) * width() + column];
    }
    // The first row whose text in `column` is `text` exactly, else the first
    // whose text is the same name typed with the other yeh or kaf; -1 when
    // none is. `textOf` makes a cell's text as the list shows it.
    int rowOfText(int column, const QString &text, QString (*textOf)(const QVariant &)) const;

private:
    struct Index {
        QHash<QString, int> exact, folded;
    };
    mutable QHash<int, std::shared_ptr<const Index>> m_index; // column -> index, made when first asked
};
using SharedNameRows = std::shared_ptr<const NameRows>;

namespace nameList {

// The rows of `ordered`, a source whose one order is `column` in the Persian
// order, and `unordered`, the same source without its order. Fails with
// DataError as a query does.
SharedNameRows read(Database &db, const QString &ordered, const QString &unordered, const QString &column);

} // namespace nameList
