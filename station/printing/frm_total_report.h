#pragma once
// The total-report viewer: shows the report of the Reports folder that the
// report form chose, over the days and filters it handed over.

#include "station/printing/report_window.h"

class FrmTotalReport : public ReportWindow {
    Q_OBJECT
public:
    // Builds the window and runs its load.
    explicit FrmTotalReport(QWidget *parent = nullptr);

    // Opens Reports/<ReportFile> again with the hand-over values of now.
    void load();
};
