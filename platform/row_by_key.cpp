#include "platform/row_by_key.h"

#include "platform/data_control.h"
#include "platform/int_range.h"
#include "platform/sql_shape.h"

namespace {
int indexOf(const QStringList &names, const QString &name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString quotedName(QString name) {
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}
} // namespace

std::optional<long> rowsBefore(DataControl &list, const QString &keyField, qint64 key) {
    if (!list.isOpen())
        return std::nullopt;
    const sqlShape::SourceShape shape = sqlShape::shapeOf(list.activeSource());
    // One column of the list's own rows, either way: "ORDER BY 2" names a
    // place, not a column, and a column the list does not show cannot be
    // read through its rows.
    Recordset &rs = list.recordset();
    const QStringList fields = rs.fieldNames();
    if (!shape.plain || shape.orderName.isEmpty() || shape.orderName.front().isDigit() ||
        indexOf(fields, shape.orderName) < 0 || indexOf(fields, keyField) < 0)
        return std::nullopt;
    // The list's rows, filtered as the list is, and read by the engine from
    // the indexes of their table.
    const QString rows = QStringLiteral(" from (") + shape.unordered + QStringLiteral(") ");
    const QString order = quotedName(shape.orderName);
    Database &db = list.database();

    // The row's value in the order's column: none when the rows hold no
    // such key.
    QVariant value;
    {
        Database::Statement at(db, QStringLiteral("select ") + order + rows + QStringLiteral("where ") +
                                       quotedName(keyField) + QStringLiteral(" = ?1 limit 1"));
        at.bind(1, key);
        if (!at.step())
            return -1;
        value = at.column(0);
    }
    // Empty values sort first (last the other way) and share their place.
    if (value.isNull())
        return std::nullopt;
    // The comparisons are the order's own: the column's collation, and empty
    // values never counted. Counting the rows at or after the value keeps
    // the empty ones (before it in ascending order) out of the statement, so
    // that the engine reads one range of an index.
    if (shape.descending)
        return long(storedInt64(db.scalar(QStringLiteral("select count(*)") + rows +
                                              QStringLiteral("where ") + order + QStringLiteral(" > ?1"),
                                          {value}))
                        .value_or(0));
    const qint64 atOrAfter =
        storedInt64(db.scalar(QStringLiteral("select count(*)") + rows + QStringLiteral("where ") + order +
                                  QStringLiteral(" >= ?1"),
                              {value}))
            .value_or(0);
    return long(rs.recordCount() - atOrAfter);
}

bool moveToKey(DataControl &list, const QString &keyField, qint64 key) {
    Recordset &rs = list.recordset();
    if (!list.isOpen() || rs.isEmpty())
        return false;
    const int column = indexOf(rs.fieldNames(), keyField);
    if (column < 0)
        throw DataError(QStringLiteral("no field %1").arg(keyField));
    auto holds = [&](long row) { return storedInt64(rs.value(row, column)) == key; };

    // Where the list stands.
    const long current = rs.position();
    if (current >= 0 && holds(current)) {
        rs.move(current);
        return true;
    }

    // A name list is in memory whole.
    if (const SharedNameRows names = rs.sharedNames()) {
        const int c = indexOf(names->columns, keyField);
        for (long row = 0; c >= 0 && row < names->count(); ++row)
            if (names->number(row, c) == key) {
                rs.move(row);
                return true;
            }
        return false;
    }

    // Where the rows before it put it.
    if (const std::optional<long> at = rowsBefore(list, keyField, key)) {
        if (*at < 0)
            return false;
        if (*at < rs.recordCount() && holds(*at)) {
            rs.move(*at);
            return true;
        }
    }

    // Otherwise looked for: the list changed in between, or its order
    // cannot be counted.
    const long count = rs.recordCount();
    for (long row = 0; row < count; ++row)
        if (holds(row)) {
            rs.move(row);
            return true;
        }
    return false;
}
