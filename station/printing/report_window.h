#pragma once
// What the receipt viewer and the total-report viewer have in common: a
// maximized dialog window with the report viewer CrystalReport at its top
// left corner, and the load that opens a template, lets the window apply its
// selection and formula fields, points every table at the data file, reads
// the data and shows the report. Any failure of the load shows one message
// and leaves the viewer empty; the window opens all the same.
//
// The engine has no application object: a report is opened straight from its
// template. The window keeps the report of its last load in one member that
// every load reuses; each load opens the template again, so a printout always
// reads the data file as it is then.

#include <QWidget>

class QTimer;

#include <functional>
#include <optional>

#include "platform/report/report.h"

class ReportViewer;

class ReportWindow : public QWidget {
    Q_OBJECT
public:
    ~ReportWindow() override;

    // The report opened by the last load (nullptr before the first load and
    // when its template did not open). Shown only when the load succeeded.
    Report *report();
    ReportViewer *viewer() const { return CrystalReport; }

    // Unless the window is minimized, the viewer takes the window's width less
    // 100 twips and its height less 500 twips. Runs on every resize.
    void fitViewer();

    static const QString &loadErrorText();

    // The rows of a report are read in steps of about stepBudgetMs() each
    // (the window paints in between, the first page shows once read), by
    // a timer of interval 0. Tests read at once unless they ask for steps;
    // a budget of 0 reads 256 rows a step.
    static bool &readInSteps();
    static int &stepBudgetMs();
    // The read timer's handler: reads the next step.
    void readNextStep();
    bool readingReport() const;

signals:
    // The window was closed by the operator (or by code).
    void closed();

protected:
    ReportWindow(const QString &objectName, const QString &caption, QWidget *parent);

    // The load: opens the template that templatePath gives (it throws
    // ReportError for a name it refuses), runs apply on the report (selection
    // formula, formula fields), connects every table to Data/db.mdb with the
    // installation's database password, reads the data and shows it.
    void showReport(const std::function<QString()> &templatePath, const std::function<void(Report &)> &apply);

    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void failLoad();

    ReportViewer *CrystalReport;
    std::optional<Report> m_report;
    QTimer *m_readTimer;
};
