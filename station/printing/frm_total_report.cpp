#include "station/printing/frm_total_report.h"

#include "platform/program_folder.h"
#include "platform/report/report_error.h"
#include "station/shared_state.h"

namespace {
// The one report that keeps its own selection and has no dates to show.
const QString kOwnSelectionReport = QStringLiteral("RptBasculeReport.rpt");

// The report's file name comes from the data file; it may only name a file
// of the Reports folder itself, never a path leading out of it.
QString templatePath(const QString &fileName) {
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        throw ReportError(QStringLiteral("\"%1\" is no report file name").arg(fileName));
    return programFolder::file(QStringLiteral("Reports/") + fileName);
}
} // namespace

FrmTotalReport::FrmTotalReport(QWidget *parent)
    : ReportWindow(QStringLiteral("FrmTotalReport"), QStringLiteral("فرم نمايش و چاپ گزارشات کلي باسکول"),
                   parent) {
    load();
}

void FrmTotalReport::load() {
    const SharedState &s = shared();
    showReport([&s] { return templatePath(s.ReportFile); },
               [&s](Report &report) {
                   // Letter case counts: only this exact name keeps its own selection.
                   if (s.ReportFile == kOwnSelectionReport)
                       return;
                   report.setSelectionFormula(s.ReportFormula);
                   report.setFormulaField(QStringLiteral("Stdate"),
                                          QStringLiteral("'") + s.ReportFromDate + QStringLiteral("'"));
                   report.setFormulaField(QStringLiteral("Eddate"),
                                          QStringLiteral("'") + s.ReportToDate + QStringLiteral("'"));
               });
}
