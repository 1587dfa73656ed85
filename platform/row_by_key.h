#pragma once
// Finding a row of a list by its key. A list's rows are found by their place
// in its order, and that place moves whenever another program adds or
// deletes a row before it: a row the operator chose, or the row just saved,
// is found again by its key, which stays.

#include <QString>
#include <QtGlobal>

class DataControl;

// Makes the row whose field `keyField` holds `key` the current row of the
// list (the row its grid highlights and scrolls to, and the row a write
// changes), wherever the list's order puts it now; false, the list left as
// it was, when the list shows no such row. `rowsBefore`, when given, is a
// statement (numbers only) that counts the rows the list shows before that
// row, so that a long list is not looked through; when it is not given, or
// the list changed in between, the rows are looked through. Throws
// DataError.
bool moveToKey(DataControl &list, const QString &keyField, qint64 key, const QString &rowsBefore = {});
