/*
 * Shows the receipt report. The constructor runs load, which opens Reports/RptGhabz.rpt through
 * ReportWindow::showReport and applies the hand-over's selection formula and, in the formula field
 * harf, the net weight in words.
 */
#include "station/printing/frm_ghabz_print.h"

#include "platform/program_folder.h"
#include "station/common/number_words.h"
#include "station/shared_state.h"

#include <cmath>

// Rounds before converting, so the words name the same whole kilograms the receipt prints;
// std::round takes a half away from zero, e.g. 1234.5 gives 1235 and -0.5 gives -1.
QString receiptNetWeightWords(double netW) { return NumberToWords(std::round(netW)); }

FrmGhabzPrint::FrmGhabzPrint(QWidget *parent)
    : ReportWindow(QStringLiteral("FrmGhabzPrint"), QStringLiteral("فرم نمايش و چاپ قبض"), parent) {
    load();
}

void FrmGhabzPrint::load() {
    const SharedState &s = shared();
    showReport([] { return programFolder::file(QStringLiteral("Reports/RptGhabz.rpt")); },
               [&s](Report &report) {
                   report.setSelectionFormula(s.ReportFormula);
                   report.setFormulaField(QStringLiteral("harf"), QStringLiteral("'") + s.NetWeightWords +
                                                                      QStringLiteral(" کيلوگرم ") +
                                                                      QStringLiteral("'"));
               });
}
