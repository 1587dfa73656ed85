#pragma once
// Finding a row of a list by its key. A list's rows are found by their place
// in its order, and that place moves whenever another program adds or
// deletes a row before it: a row the operator chose, or the row just saved,
// is found again by its key, which stays.

#include <QString>
#include <QtGlobal>

#include <optional>

class DataControl;

// Makes the row whose field `keyField` holds `key` the current row of the
// list (the row its grid highlights and scrolls to, and the row a write
// changes), wherever the list's order puts it now; false, the list left as
// it was, when the list shows no such row (or its rows in the file hold it
// no more: deleted by another program). The row's place is counted in the
// file (rowsBefore), so that a long list is not looked through; a list whose
// order cannot be counted, or that changed in between, is looked through.
// Throws DataError.
bool moveToKey(DataControl &list, const QString &keyField, qint64 key);

// The place in the list of the row whose `keyField` holds `key`, counted in
// the file from the list's own record source: its filter, and its order by
// one column, either way. Whatever order a list is given, the count follows
// it; there is no second text of the order to keep in step. -1 when the
// list's rows hold no such key; none when its order is not one column of its
// rows (no order, several columns, an expression or a collation), or when
// the row's value in that column is empty (empty values share one place). A
// name list held whole needs no count (moveToKey finds the row in memory).
// Throws DataError.
std::optional<long> rowsBefore(DataControl &list, const QString &keyField, qint64 key);
