#pragma once
// The report engine: opens a template of the Reports folder (the format is
// described in report_template.h), takes the selection formula, the formula
// fields and a connection for every table of the template, reads the rows of
// QrMain from the data file and lays them out on pages, which it paints on any
// paint device: the viewer, a printer, a PDF file, an image.
//
//     Report report = Report::open(programFolder::file("Reports/RptGhabz.rpt"));
//     report.setSelectionFormula(" {QrMain.ID} = 7");
//     report.setFormulaField("harf", "'...'");
//     for (const QString &table : report.tables())
//         report.setTableConnection(table, dataFile, password);
//     report.readData();      // reads the data file as it is now
//     viewer->setReportSource(&report);
//     viewer->viewReport();
//
// Every failure is a ReportError. The rows are kept as compact columns of
// plain values (only the columns the template shows or sums), and a
// page paints only its own rows, so a long report is laid out at once and
// painted page by page.

#include "platform/report/report_error.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include <QList>
#include <QRectF>

class QPainter;
class QPrinter;

// Where a text item of a page is drawn, in the painter's coordinates: the
// item's place, the rectangle its text's lines take there and the height of
// one line, and the text's size in points of the sheet (smaller than the
// template's when it had to shrink).
struct TextPlacement {
    QString text;
    QRectF place;
    QRectF textRect;
    double lineHeight = 0;
    double pointSize = 0;
};

class Report {
public:
    // Opens a template; throws ReportError when the file is missing,
    // unreadable or no valid template.
    static Report open(const QString &path);

    Report(Report &&other) noexcept;
    Report &operator=(Report &&other) noexcept;
    ~Report();

    QString path() const;
    QString title() const;

    // The record selection formula (see selection_formula.h). Once set it
    // replaces the template's own selection; an empty formula selects every
    // row. Throws ReportError when the formula does not parse; its fields are
    // checked against QrMain by readData().
    void setSelectionFormula(const QString &formula);
    QString selectionFormula() const;

    // Gives a formula field of the template a formula: a text in quotes,
    // 'like this'. Throws ReportError for a name the template does not have
    // or a formula that is not a text in quotes.
    void setFormulaField(const QString &name, const QString &formula);
    QString formulaFieldValue(const QString &name) const;

    // The tables the template reads, in its order, and their connections:
    // the data file and its password. Throws ReportError for a table the
    // template does not read.
    QStringList tables() const;
    void setTableConnection(const QString &table, const QString &dataSource, const QString &password);

    // Reads the data file now: the rows of QrMain that the selection picks, in
    // the template's order, and the settings row. Throws ReportError when a
    // table has no connection, the data file cannot be read, or the formula or
    // the template names a field the data file does not have. On failure the
    // report keeps what it had read before.
    void readData();
    // The same read in steps, so that a window stays responsive while a
    // report of a million rows comes in: beginRead checks the template and
    // the formula and starts the query (throwing as readData does);
    // readStep reads rows for about budgetMs milliseconds (all of them
    // when negative) and returns true once every row is read. Meanwhile the
    // pages whose rows are all read can be painted already; totals and the
    // number of pages show once the read is complete. A failing step throws
    // ReportError and leaves the report as it was before beginRead.
    void beginRead();
    bool readStep(int budgetMs);
    bool reading() const;
    // True once a read is complete.
    bool hasData() const;

    // The rows read; value() gives a column the template uses (invalid for
    // any other).
    int rowCount() const;
    QVariant value(int row, const QString &field) const;

    // Pages: 0 until readData() succeeded, then at least 1.
    int pageCount() const;
    QSizeF pageSizeMm() const;
    // Paints page 0..pageCount()-1 into target, a rectangle in the painter's
    // coordinates that takes the whole sheet (margins included). With
    // placements, also tells where each text of the page was drawn.
    void renderPage(int page, QPainter &painter, const QRectF &target,
                    QList<TextPlacement> *placements = nullptr) const;

    // Writes every page into a PDF file at once; false when the file cannot
    // be written (nothing is left behind then). A window writes a long
    // report in steps instead: see report_output.h.
    bool exportPdf(const QString &path) const;
    // Prints the pages the printer's range names (every page by default) on
    // the template's paper at once; false when the printer cannot be used.
    bool print(QPrinter &printer) const;

private:
    struct Impl;
    explicit Report(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};
