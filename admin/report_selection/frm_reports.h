#pragma once
// The total-report window: the operator picks one of the reports listed in
// the data file, a range of days and optional filters (plate, goods,
// customer, driver, origin, destination). The choice becomes the report's
// selection formula over QrMain, which goes with the report's file name and
// the two date texts to the printing pipeline's waiting window.

#include "admin/report_selection/report_selection.h"

class FrmReports : public ReportSelectionForm {
    Q_OBJECT
public:
    // Builds the window and runs its load.
    explicit FrmReports(QWidget *parent = nullptr);
};
