#pragma once
// What the data layer reads of a SELECT text without running it: its pieces
// at the outermost level, its order, whether it reads one table and can be
// written back, and what a view's own SELECT says of its rows. Pure
// functions of the text; what the file holds (whether a name is a table,
// its key, its columns) the caller asks the file and hands in.

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace sqlShape {

// One piece of a SQL text at its outermost level, outside parentheses,
// quotes and comments: a word (a keyword or a name, without its quotes) or a
// sign. A parenthesised part shows as the one piece "(" (with allDepths,
// every piece inside is there too, and its ")").
struct Piece {
    QString text;
    qsizetype at = 0;    // where the piece begins in the text
    bool word = false;   // a keyword, a name or a number
    bool quoted = false; // a name in quotes: never a keyword
};
QList<Piece> outerPieces(const QString &sql, bool allDepths = false);
// True when piece i is the keyword given (never a quoted name).
bool isKeyword(const QList<Piece> &p, int i, const char *keyword);

bool sameName(const QString &a, const QString &b);
// rowid, oid or _rowid_: the names every table's rowid answers to.
bool isRowidName(const QString &name);

// What the reading of a record source needs to know of its text.
struct SourceShape {
    // No compound select and no LIMIT at the outer level: the text may be
    // wrapped, counted without its order, and read from a key on.
    bool plain = false;
    QString unordered; // the text without its outer ORDER BY
    QString orderName; // the one name of "ORDER BY name [ASC|DESC]"; else empty
    bool descending = false;
};
SourceShape shapeOf(const QString &sql);

// The name column of a plain source whose one order is that column in the
// Persian order ("... ORDER BY kalaname COLLATE PERSIAN [ASC]"); else empty.
QString persianOrderName(const QString &sql);

// A source over one table, "select <list> from <table> [where ...] [order
// by ...]", whose rows can be written back: neither a nested select in its
// column list nor a compound select.
struct OneTable {
    QString list;  // the column list
    QString table; // as the text names it
    QString tail;  // what follows the table (" where ... order by ..."), blanks included
    bool filtered = false;
    // Each row it shows depends on that row of the table alone: no subquery
    // in its filter or order reads other rows (of that table or another).
    // Only then can a list of it be mended by the rows written to the table.
    bool rowsAlone = false;
};
std::optional<OneTable> oneTableSource(const QString &sql);

// The filter of "SELECT * FROM <name> WHERE <filter>" (a source without its
// order); empty for any other text.
QString filterOfAllColumns(const QString &unordered, const QString &name);

// The table a view reads, when it has one row per row of that table (the
// rows a filter leaves): "SELECT ... FROM t [[AS] alias] [WHERE ...]"
// without a join, grouping, DISTINCT, a limit, a compound select or names
// given after the view's name. Empty for any other view.
QString rowsTableOfView(const QString &viewSql);
// True when `name` is a column of such a view (rowsTableOfView) that shows
// the integer key of its table, `tableKey` (empty when the table has none),
// or its rowid, as it is: then the name is unique among the view's rows.
bool isViewKey(const QString &viewSql, const QString &name, const QString &tableKey);

// The table whose rows a view shows one for one, all of them: a view
// "SELECT <columns> FROM t [[AS] alias]" without a filter, a join, grouping,
// an aggregate or a limit. Empty for any other view.
QString wholeTableOfView(const QString &viewSql);

// The columns of a view over all rows of one table (wholeTableOfView) that
// show a column of that table (`tableColumns`, in lower case) as it is,
// under its own name ("m.Kalaid AS Kalaid"), by their names in lower case:
// a filter on these alone picks the same rows from the table as from the
// view. Empty when the view's column list cannot be read that plainly (a
// star, names given after the view's name, a name given twice).
QSet<QString> passedThroughColumns(const QString &viewSql, const QString &table,
                                   const QSet<QString> &tableColumns);

// True when a filter (the text after WHERE) compares only the columns named
// (in lower case), numbers and strings, with the plain operators: it reads
// the same on a view's table as on the view. A function, a subquery, a
// parameter, a qualified or quoted name or any other word says no.
bool filterOnlyOn(const QString &filter, const QSet<QString> &names);

} // namespace sqlShape
