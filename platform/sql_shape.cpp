#include "platform/sql_shape.h"

#include "platform/persian_names.h"

#include <QRegularExpression>
#include <QStringList>

namespace sqlShape {

QList<Piece> outerPieces(const QString &sql, bool allDepths) {
    QList<Piece> out;
    int depth = 0;
    const qsizetype n = sql.size();
    auto isWordChar = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') ||
                   c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString text;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (sql[j] == close) {
                    if (close != QLatin1Char(']') && j + 1 < n && sql[j + 1] == close) {
                        text += close;
                        ++j;
                        continue;
                    }
                    break;
                }
                text += sql[j];
            }
            // A string is a value, a quoted name is a word.
            if (depth == 0 || allDepths)
                out.append({text, i, c != QLatin1Char('\''), true});
            i = j + 1;
        } else if (c == QLatin1Char('(')) {
            if (depth == 0 || allDepths)
                out.append({QStringLiteral("("), i, false, false});
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            if (depth > 0)
                --depth;
            if (allDepths)
                out.append({QStringLiteral(")"), i, false, false});
            ++i;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(sql[j]))
                ++j;
            if (depth == 0 || allDepths)
                out.append({sql.mid(i, j - i), i, true, false});
            i = j;
        } else {
            if (depth == 0 || allDepths)
                out.append({QString(c), i, false, false});
            ++i;
        }
    }
    return out;
}

bool isKeyword(const QList<Piece> &p, int i, const char *keyword) {
    return i >= 0 && i < p.size() && p[i].word && !p[i].quoted &&
           p[i].text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

SourceShape shapeOf(const QString &sql) {
    SourceShape s;
    const QList<Piece> p = outerPieces(sql);
    int order = -1;
    for (int i = 0; i < p.size(); ++i) {
        for (const char *k : {"union", "intersect", "except", "limit"})
            if (isKeyword(p, i, k))
                return s;
        if (isKeyword(p, i, "order") && isKeyword(p, i + 1, "by"))
            order = i;
    }
    s.plain = true;
    if (order < 0) {
        s.unordered = sql;
        return s;
    }
    s.unordered = sql.left(p[order].at).trimmed();
    const int first = order + 2, terms = int(p.size()) - first;
    if (terms >= 1 && p[first].word &&
        (terms == 1 || (terms == 2 && (isKeyword(p, first + 1, "asc") || isKeyword(p, first + 1, "desc"))))) {
        s.orderName = p[first].text;
        s.descending = terms == 2 && isKeyword(p, first + 1, "desc");
    }
    return s;
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool isRowidName(const QString &name) {
    return sameName(name, QStringLiteral("rowid")) || sameName(name, QStringLiteral("oid")) ||
           sameName(name, QStringLiteral("_rowid_"));
}

QString persianOrderName(const QString &sql) {
    const QList<Piece> p = outerPieces(sql);
    int order = -1;
    for (int i = 0; i < p.size(); ++i) {
        for (const char *k : {"union", "intersect", "except", "limit"})
            if (isKeyword(p, i, k))
                return QString();
        if (isKeyword(p, i, "order") && isKeyword(p, i + 1, "by"))
            order = i;
    }
    if (order < 0)
        return QString();
    const int first = order + 2, terms = int(p.size()) - first;
    if ((terms == 3 || (terms == 4 && isKeyword(p, first + 3, "asc"))) && p[first].word &&
        isKeyword(p, first + 1, "collate") && p[first + 2].word &&
        sameName(p[first + 2].text, QLatin1String(kPersianCollation)))
        return p[first].text;
    return QString();
}

std::optional<OneTable> oneTableSource(const QString &sql) {
    static const QRegularExpression simple(
        QStringLiteral(
            "^\\s*select\\s+(.+?)\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(\\s(?:where|order)\\b.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = simple.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    // A nested select in the list ("select (select .. from A) from B") or a
    // compound select would make the pattern name the wrong table, or put the
    // key column where it does not belong: such sources are read-only.
    static const QRegularExpression nested(QStringLiteral("\\bselect\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression compound(QStringLiteral("\\b(?:union|intersect|except)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (m.captured(1).contains(nested) || m.captured(3).contains(compound))
        return std::nullopt;
    // DISTINCT (or ALL) before the list leaves no room for the key column in
    // front of it; a grouped row is many rows of the table: neither is one
    // row of the table to write back.
    const QList<Piece> list = outerPieces(m.captured(1));
    if (isKeyword(list, 0, "distinct") || isKeyword(list, 0, "all"))
        return std::nullopt;
    const QList<Piece> outer = outerPieces(m.captured(3));
    for (int i = 0; i < outer.size(); ++i)
        for (const char *k : {"group", "having", "window"})
            if (isKeyword(outer, i, k))
                return std::nullopt;
    static const QRegularExpression filtered(QStringLiteral("^\\s*where\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    OneTable t;
    t.list = m.captured(1);
    t.table = m.captured(2);
    t.tail = m.captured(3);
    t.filtered = t.tail.contains(filtered);
    // A subquery in the filter ("where moshtariid in (select .. from
    // TblMain)") makes a row's place in the list hang on other rows: a
    // write to those would not be seen in a list mended row by row.
    t.rowsAlone = true;
    const QList<Piece> tail = outerPieces(t.tail, true);
    for (int i = 0; i < tail.size(); ++i)
        if (isKeyword(tail, i, "select"))
            t.rowsAlone = false;
    return t;
}

QString filterOfAllColumns(const QString &unordered, const QString &name) {
    const QList<Piece> q = outerPieces(unordered);
    if (q.size() > 5 && isKeyword(q, 0, "select") && q[1].text == QLatin1String("*") && !q[1].quoted &&
        isKeyword(q, 2, "from") && q[3].word && sameName(q[3].text, name) && isKeyword(q, 4, "where"))
        return unordered.mid(q[4].at + 5);
    return QString();
}

namespace {

// One item of a view's column list, "[q.]column [[AS] name]" or any other
// expression with or without a name: the name the item gives its column
// (empty when the view would make one up), and in *column the column of
// the view's table it shows as it is (empty for any other expression).
QString itemNames(const QList<Piece> &item, const QString &table, const QString &alias, QString *column) {
    QString shown;
    qsizetype exprEnd = item.size();
    if (item.size() >= 2 && item.last().word &&
        (item.size() == 2 || isKeyword(item, int(item.size()) - 2, "as") || item[item.size() - 2].word)) {
        shown = item.last().text;
        exprEnd = item.size() - (isKeyword(item, int(item.size()) - 2, "as") ? 2 : 1);
    }
    const QList<Piece> expr = item.mid(0, exprEnd);
    column->clear();
    if (expr.size() == 1 && expr[0].word)
        *column = expr[0].text;
    else if (expr.size() == 3 && expr[0].word && expr[1].text == QLatin1String(".") && expr[2].word &&
             (sameName(expr[0].text, alias) || sameName(expr[0].text, table)))
        *column = expr[2].text;
    return shown.isEmpty() ? *column : shown;
}

// Where the parts of a view's SELECT over the rows of one table stand.
struct ViewRows {
    int select = -1, from = -1;
    QString table, alias;
};

// A view "SELECT ... FROM table [[AS] alias] [WHERE ...]" that has one row
// per row of its table: no renamed columns, compound select, limit,
// grouping, window, VALUES, DISTINCT or join.
std::optional<ViewRows> rowsOfOneTable(const QList<Piece> &p) {
    ViewRows v;
    for (int i = 0; i < p.size(); ++i) {
        if (v.select < 0 && isKeyword(p, i, "select")) {
            // A column list after the view's name renames the columns.
            for (int k = 0; k < i; ++k)
                if (p[k].text == QLatin1String("("))
                    return std::nullopt;
            v.select = i;
        } else if (v.select >= 0 && v.from < 0 && isKeyword(p, i, "from")) {
            v.from = i;
        }
        for (const char *k : {"union", "intersect", "except", "limit", "group", "having", "window", "values"})
            if (isKeyword(p, i, k))
                return std::nullopt;
    }
    if (v.select < 0 || v.from < 0 || isKeyword(p, v.select + 1, "distinct"))
        return std::nullopt;
    // FROM table [[AS] alias] [WHERE ...]
    int i = v.from + 1;
    if (i >= p.size() || !p[i].word)
        return std::nullopt;
    v.table = p[i].text;
    v.alias = v.table;
    ++i;
    if (isKeyword(p, i, "as"))
        ++i;
    if (i < p.size() && p[i].word && !isKeyword(p, i, "where") && !isKeyword(p, i, "order"))
        v.alias = p[i++].text;
    if (i < p.size() && !isKeyword(p, i, "where") && !isKeyword(p, i, "order"))
        return std::nullopt;
    return v;
}

} // namespace

QString rowsTableOfView(const QString &viewSql) {
    const auto v = rowsOfOneTable(outerPieces(viewSql));
    return v ? v->table : QString();
}

bool isViewKey(const QString &viewSql, const QString &name, const QString &tableKey) {
    const QList<Piece> p = outerPieces(viewSql);
    const auto v = rowsOfOneTable(p);
    if (!v)
        return false;
    // The items of the column list, each "[q.]column [[AS] name]" or "*".
    int start = v->select + 1;
    for (int end = start; end <= v->from; ++end) {
        if (end < v->from && p[end].text != QLatin1String(","))
            continue;
        QList<Piece> item = p.mid(start, end - start);
        start = end + 1;
        if (item.size() == 1 && item[0].text == QLatin1String("*")) {
            if (sameName(name, tableKey))
                return true;
            continue;
        }
        QString column;
        const QString shown = itemNames(item, v->table, v->alias, &column);
        if (!sameName(shown, name))
            continue;
        // The first column of that name decides.
        return !column.isEmpty() &&
               ((!tableKey.isEmpty() && sameName(column, tableKey)) || isRowidName(column));
    }
    return false;
}

QString wholeTableOfView(const QString &viewSql) {
    const QList<Piece> p = outerPieces(viewSql);
    int select = -1, from = -1;
    for (int i = 0; i < p.size(); ++i) {
        if (select < 0 && isKeyword(p, i, "select"))
            select = i;
        else if (select >= 0 && from < 0 && isKeyword(p, i, "from"))
            from = i;
        // A common table expression may take the name of a table of the
        // file: "FROM t" would not be that table.
        for (const char *k : {"union", "intersect", "except", "limit", "group", "having", "window", "values",
                              "where", "join", "distinct", "with"})
            if (isKeyword(p, i, k))
                return {};
        // An aggregate in the column list makes one row of many.
        if (select >= 0 && from < 0 && i + 1 < p.size() && p[i + 1].text == QLatin1String("(")) {
            for (const char *k : {"count", "sum", "total", "avg", "min", "max", "group_concat", "string_agg"})
                if (isKeyword(p, i, k))
                    return {};
        }
    }
    if (select < 0 || from < 0 || from + 1 >= p.size() || !p[from + 1].word)
        return {};
    int i = from + 2;
    if (isKeyword(p, i, "as"))
        ++i;
    if (i < p.size() && p[i].word)
        ++i;
    if (i != p.size())
        return {};
    return p[from + 1].text;
}

QSet<QString> passedThroughColumns(const QString &viewSql, const QString &table,
                                   const QSet<QString> &tableColumns) {
    const QList<Piece> p = outerPieces(viewSql);
    int select = -1, from = -1;
    for (int i = 0; i < p.size() && from < 0; ++i) {
        if (select < 0 && isKeyword(p, i, "select")) {
            for (int k = 0; k < i; ++k)
                if (p[k].text == QLatin1String("("))
                    return {};
            select = i;
        } else if (select >= 0 && isKeyword(p, i, "from")) {
            from = i;
        }
    }
    if (select < 0 || from < 0 || from + 1 >= p.size() || !sameName(p[from + 1].text, table))
        return {};
    QString alias = table;
    int i = from + 2;
    if (isKeyword(p, i, "as"))
        ++i;
    if (i < p.size() && p[i].word)
        alias = p[i].text;
    QSet<QString> passed, shownNames;
    int start = select + 1;
    for (int end = start; end <= from; ++end) {
        if (end < from && p[end].text != QLatin1String(","))
            continue;
        const QList<Piece> item = p.mid(start, end - start);
        start = end + 1;
        if (item.isEmpty() || item.last().text == QLatin1String("*"))
            return {};
        QString column;
        const QString shown = itemNames(item, table, alias, &column).toLower();
        if (shown.isEmpty())
            continue;
        // A name the view shows twice is left to the view to tell apart.
        if (shownNames.contains(shown)) {
            passed.remove(shown);
            continue;
        }
        shownNames.insert(shown);
        if (sameName(column, shown) && tableColumns.contains(shown))
            passed.insert(shown);
    }
    return passed;
}

bool filterOnlyOn(const QString &filter, const QSet<QString> &names) {
    const QList<Piece> p = outerPieces(filter, true);
    if (p.isEmpty())
        return false;
    static const QStringList keywords = {
        QStringLiteral("and"),     QStringLiteral("or"),   QStringLiteral("not"),
        QStringLiteral("is"),      QStringLiteral("null"), QStringLiteral("in"),
        QStringLiteral("between"), QStringLiteral("like"), QStringLiteral("glob")};
    static const QString signs = QStringLiteral("=<>!+-*/%|&~,()");
    for (int i = 0; i < p.size(); ++i) {
        const Piece &x = p[i];
        const bool number = x.word && !x.quoted && x.text.front().isDigit();
        if (x.quoted) {
            if (x.word) // a quoted name
                return false;
        } else if (number) {
        } else if (x.word) {
            if (keywords.contains(x.text.toLower()))
                continue;
            if (!names.contains(x.text.toLower()) ||
                (i + 1 < p.size() && p[i + 1].text == QLatin1String("(")))
                return false;
        } else if (x.text == QLatin1String(".")) {
            // Only within a number ("2.5"), never after a name.
            const bool afterNumber =
                i > 0 && p[i - 1].word && !p[i - 1].quoted && p[i - 1].text.front().isDigit();
            if (!afterNumber)
                return false;
        } else if (x.text.size() != 1 || !signs.contains(x.text)) {
            return false;
        }
    }
    return true;
}

} // namespace sqlShape
