#pragma once
// The record selection formulas of the reports, read strictly.
//
// The language is the one the windows write:
//
//     formula    := blank | comparison { "and" comparison }
//     comparison := "{" table "." field "}" operator number
//     operator   := "=" | "<>" | "<" | "<=" | ">" | ">="
//     number     := ["-"] digits ["." digits]
//
// Blanks (spaces, tabs, line breaks) may stand between any two pieces; "and"
// and the names are matched without regard to letter case. The only table is
// QrMain, and a field must be one of its columns. Anything else (another
// operator, "or", a comparison without its number, text after the last
// number, a quote, a semicolon) is a ReportError: a formula is never turned
// into SQL text, and an unreadable one never selects every row. A formula
// that is empty or only blanks selects every row.

#include "platform/report/report_error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

struct Comparison {
    QString field;  // as written in the formula
    QString op;     // one of = <> < <= > >=
    QVariant value; // qlonglong, or double for a decimal or a very long number
};

// Reads a formula into its comparisons; throws ReportError when it does not
// follow the language above. An empty list selects every row.
QList<Comparison> parseSelectionFormula(const QString &formula);

// A WHERE condition with "?" in place of every number, and the numbers in
// order. The condition is empty when every row is selected.
struct SelectionSql {
    QString where;
    QVariantList values;
};

// Turns comparisons into SQL over the given columns of QrMain: each field is
// matched to a column without regard to case and written as that column's
// own name. Throws ReportError for a field that is no column.
SelectionSql selectionSql(const QList<Comparison> &comparisons, const QStringList &columns);
// Both steps at once.
SelectionSql selectionSql(const QString &formula, const QStringList &columns);

// Quotes a name for SQL ("name", inner quotes doubled).
QString quoteName(const QString &name);

} // namespace report
