#include "platform/row_by_key.h"

#include "platform/data_control.h"
#include "platform/int_range.h"

namespace {
int indexOf(const QStringList &names, const QString &name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

bool moveToKey(DataControl &list, const QString &keyField, qint64 key, const QString &rowsBefore) {
    Recordset &rs = list.recordset();
    if (!list.isOpen() || rs.isEmpty())
        return false;
    const int column = indexOf(rs.fieldNames(), keyField);
    if (column < 0)
        throw DataError(QStringLiteral("no field %1").arg(keyField));
    auto holds = [&](long row) { return storedInt64(rs.value(row, column)) == key; };

    // Where the list stands, or where the rows before the key put it.
    const long current = rs.position();
    if (current >= 0 && holds(current)) {
        rs.move(current);
        return true;
    }
    if (!rowsBefore.isEmpty()) {
        const std::optional<qint64> at = storedInt64(list.database().scalar(rowsBefore));
        if (at && *at >= 0 && *at < rs.recordCount() && holds(long(*at))) {
            rs.move(long(*at));
            return true;
        }
    }

    // Otherwise looked for: a name list is in memory whole.
    if (const SharedNameRows names = rs.sharedNames()) {
        const int c = indexOf(names->columns, keyField);
        for (long row = 0; c >= 0 && row < names->count(); ++row)
            if (names->number(row, c) == key) {
                rs.move(row);
                return true;
            }
        return false;
    }
    const long count = rs.recordCount();
    for (long row = 0; row < count; ++row)
        if (holds(row)) {
            rs.move(row);
            return true;
        }
    return false;
}
