#pragma once
// Report templates: the files in the Reports folder (RptGhabz.rpt and the
// names listed in tblreports). A template is a UTF-8 JSON document:
//
// {
//   "format": "tolvar-report", "version": 1,      -- both required
//   "title": "...",                                -- the PDF's title
//   "page": { "size": "A4" | "A5" | "A3" | "Letter",
//             "orientation": "portrait" | "landscape",
//             "margin": 10 },                      -- millimetres, every side
//   "font": { "family": "Tahoma", "size": 10, "bold": false },
//                                                  -- the default for every text item
//   "tables": [ "QrMain", "TblSeting" ],           -- the tables the report reads; each
//                                                  -- needs a connection before readData.
//                                                  -- QrMain (one detail row per row of the
//                                                  -- view) is required; TblSeting gives its
//                                                  -- first row to the "TblSeting." fields
//   "selection": "{QrMain.Compelet} = 1",          -- optional own selection formula, used
//                                                  -- while the caller sets none
//   "sort": [ "Tarikh", "ID" ],                    -- optional order of the rows (QrMain fields)
//   "formulaFields": { "harf": "''" },             -- the formula fields and their initial
//                                                  -- text: a string literal in quotes
//   "pageHeader":   { "height": 30, "items": [...] },  -- top of every page
//   "detail":       { "height": 6,  "items": [...] },  -- once per row (required)
//   "reportFooter": { "height": 15, "items": [...] },  -- once, after the last row: totals
//   "pageFooter":   { "height": 8,  "items": [...] }   -- bottom of every page
// }
//
// Bands other than "detail" may be left out. Every item is placed inside its
// band in millimetres: "right" is the distance of the item's right edge from
// the right margin (pages are laid out right to left), "top" the distance of
// its top edge from the top of the band; "width" and "height" its size. An
// item must lie inside its band and between the margins. Item types:
//
//   {"type": "text", "text": "..."}                     a fixed text
//   {"type": "field", "field": "QrMain.NetW"}           a column of the current row
//                                                       (detail band only)
//   {"type": "field", "field": "TblSeting.CompanyName"} a column of the settings row
//   {"type": "formula", "name": "harf"}                 the text of a formula field
//   {"type": "count"}                                   the number of rows of the report
//   {"type": "sum", "field": "QrMain.Tarefe"}           the sum of a column over all rows
//   {"type": "pageNumber", "text": "صفحه %1 از %2"}     %1 the page, %2 the page count
//   {"type": "line"}                                    a line from the top right to the
//                                                       bottom left corner of its place
//                                                       (height 0: horizontal, width 0:
//                                                       vertical)
//   {"type": "box"}                                     a frame around its place
//
// Text items ("text", "field", "formula", "count", "sum", "pageNumber") take
// "align": "right" (the default) | "left" | "center", "wrap": true to break
// long texts into lines at their blanks (explicit line breaks always hold),
// "shrink": true to draw a text that does not fit its place in a smaller
// size, the largest at which the whole text fits (on as many lines as fit
// with "wrap", on one line without; one line always fits the height, as it
// is centred on its place), measured on the device it is painted on, with 1%
// of the width kept free on either side; "font": {...} overriding the default
// font's "family", "size" (points) and "bold", and numbers "format":
// "#,##0", "#,##0.00", "0" or "0.0" and the like (group separator, fixed
// decimals). A text is cut at the edges of its place: one without "shrink"
// loses what does not fit, so every item whose text comes from the data file
// (fields, formula fields, totals) should "shrink", and a long name or
// address then prints whole.
// Lines and boxes take "pen": the line width in millimetres (default 0.2).
// Field and table names are matched without regard to letter case; unknown
// keys are errors, so that a misspelt key is found when the template opens.

#include "platform/report/report_error.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace report {

struct FontSpec {
    QString family = QStringLiteral("Tahoma");
    double size = 10; // points
    bool bold = false;
};

enum class ItemType { Text, Field, Formula, Count, Sum, PageNumber, Line, Box };

struct Item {
    ItemType type = ItemType::Text;
    double right = 0, top = 0, width = 0, height = 0; // millimetres
    QString text;                                     // Text: the text; PageNumber: the pattern
    QString table;                                    // Field, Sum: "QrMain" or "TblSeting"
    QString field;  // Field, Sum: the column as written; Formula: the field's name
    QString format; // number format, empty: numbers as they are
    Qt::Alignment align = Qt::AlignRight;
    bool wrap = false;
    bool shrink = false; // smaller size for a text that does not fit its place
    FontSpec font;
    double pen = 0.2; // Line, Box: width in millimetres
};

struct BandSpec {
    double height = 0;
    QList<Item> items;
};

struct FormulaField {
    QString name;
    QString value; // the text of its string literal, without the quotes
};

struct Template {
    QString title;
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double margin = 10;
    QStringList tables; // canonical names, in the template's order
    QString selection;
    QStringList sort;
    QList<FormulaField> formulaFields;
    BandSpec pageHeader, detail, reportFooter, pageFooter;

    QSizeF pageSizeMm() const; // as oriented
    // The rows of the detail band that fit on one page.
    int rowsPerPage() const;
};

// Reads a template file; throws ReportError when it is missing, unreadable or
// not a valid template.
Template loadTemplate(const QString &path);
// The same for a template's text; origin names it in error messages.
Template parseTemplate(const QByteArray &text, const QString &origin);

// The text of a formula's string literal: 'text' or "text", a doubled quote
// standing for one; blanks around it are ignored and an empty formula gives
// the empty text. Throws ReportError for anything else.
QString stringLiteralValue(const QString &formula);

// Writes a number in one of the template formats ("#,##0", "0.00", ...).
// An empty format writes whole numbers without decimals and others with as
// many as they need. Throws ReportError for a format it does not know.
QString formatNumber(double value, const QString &format);
bool isValidNumberFormat(const QString &format);

} // namespace report
