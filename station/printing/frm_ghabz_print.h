#pragma once
// The receipt viewer: shows the receipt chosen by the selection formula of
// the print hand-over, with its net weight in words, from which the operator
// prints or saves it.

#include "station/printing/report_window.h"

// The words of a receipt's net weight (NetWeightWords): the number that the
// receipt prints in digits, the receipt view's NetW in whole kilograms with a
// half rounded away from zero, as its "#,##0" writes it.
QString receiptNetWeightWords(double netW);

class FrmGhabzPrint : public ReportWindow {
    Q_OBJECT
public:
    // Builds the window and runs its load.
    explicit FrmGhabzPrint(QWidget *parent = nullptr);

    // Opens Reports/RptGhabz.rpt again with the hand-over values of now.
    void load();
};
