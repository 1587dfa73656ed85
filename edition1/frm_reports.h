#pragma once
// Edition 1's total-report window: one of the reports listed in the data
// file over a range of real days, optionally for one plate, goods or
// customer, and always of completed receipts only. The choice becomes the
// report's selection formula over QrMain, handed with the report's file name
// and the two date texts to the printing pipeline's waiting window.

#include "admin/report_selection/report_selection.h"

namespace edition1 {

class FrmReports : public ReportSelectionForm {
    Q_OBJECT
public:
    // Builds the window and runs its load.
    explicit FrmReports(QWidget *parent = nullptr);

protected:
    bool daysAccepted() override;
    QString formulaEnd() const override;
};

} // namespace edition1
