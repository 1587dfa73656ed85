#pragma once
// Name lists: a record source ordered by a name column in the Persian order
// ("... order by kalaname collate PERSIAN") is read whole in one pass and
// sorted once, by a key made once per name. What was read is shared by every
// list on the same connection that shows the same source, and read again
// only when the file has changed since: the main window, the weighing form
// and the report window show the same hundred thousand customers from one
// reading.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class Database;

struct NameRows {
    QStringList columns;
    QVector<QVector<QVariant>> rows;
};
using SharedNameRows = std::shared_ptr<const NameRows>;

namespace nameList {

// The rows of `ordered`, a source whose one order is `column` in the Persian
// order, and `unordered`, the same source without its order. Fails with
// DataError as a query does.
SharedNameRows read(Database &db, const QString &ordered, const QString &unordered, const QString &column);

// How many times a name list was read from the file (not taken from what was
// read before) since the program started.
quint64 readsFromFile();

} // namespace nameList
