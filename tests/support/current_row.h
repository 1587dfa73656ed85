#pragma once
// What an operator sees of a list's current row: the row the grid highlights
// and has scrolled into sight, which is also the current row of the data
// control under it (the row Edit loads).

#include "platform/data_control.h"
#include "platform/data_grid.h"

#include <QAbstractItemModel>
#include <QtTest>

// The one row whose cell in `column` shows `text`; -1 when none or several.
inline int rowShowing(DataGrid *grid, const QString &text, int column = 0) {
    int found = -1;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        if (grid->cellText(row, column) != text)
            continue;
        if (found >= 0)
            return -1;
        found = row;
    }
    return found;
}

// The row showing `text` is the current row, highlighted and in sight.
// Check QTest::currentTestFailed() afterwards.
inline void expectCurrentRowShows(DataGrid *grid, DataControl *list, const QString &text, int column = 0) {
    const int row = rowShowing(grid, text, column);
    QVERIFY2(row >= 0, qPrintable(text));
    QCOMPARE(list->recordset().position(), long(row));
    QCOMPARE(grid->currentIndex().row(), row);
    QVERIFY(grid->selectionModel()->isRowSelected(row, QModelIndex()));
    QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->model()->index(row, column))));
}
