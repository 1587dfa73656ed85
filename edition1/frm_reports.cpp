/*
 * Configures the shared report-selection window for edition 1. It supplies three Persian-collated
 * list queries, two optional goods and customer pickers with their formula fragments, and a date
 * check. It also adds a formula tail that limits every report to completed receipts.
 */
#include "edition1/frm_reports.h"

#include "platform/seams.h"
#include "station/common/shamsi.h"

namespace edition1 {

namespace {
const ReportSelectionForm::Layout &reportsLayout() {
    // Static local built on first call, so the reference given to the base constructor stays valid
    // for every window made afterwards.
    static const ReportSelectionForm::Layout l{
        {
            "SELECT * FROM tblreports  order  by ReportName collate PERSIAN",
            "SELECT * FROM tblkala  order by  kalaname collate PERSIAN",
            "SELECT * FROM tblmoshtari  order  by moshtariname collate PERSIAN ",
        },
        {
            {"DataCombo1", 1, "kalaname", "kalaid", "Lbl_Kala", "انتخاب نام کالا",
             " and  {QrMain.kalaid} = "},
            {"DataCombo2", 2, "moshtariname", "moshtariid", "Lbl_Moshtari", "انتخاب نام مشتري",
             " and  {QrMain.moshtariid} = "},
        },
        5,
    };
    return l;
}
} // namespace

FrmReports::FrmReports(QWidget *parent) : ReportSelectionForm(reportsLayout(), parent) {}

// Real days only; a from-date after the to-date gives an empty report.
bool FrmReports::daysAccepted() {
    // Both FromNum and ToNum must be valid Shamsi days; their order is not checked.
    if (ValidShamsiDate(FromNum) && ValidShamsiDate(ToNum))
        return true;
    seam::message(this, QStringLiteral("تاريخ هاي وارد شده معتبر نمي باشد "), QStringLiteral("توجه"),
                  seam::Icon::Critical);
    return false;
}

// Every report holds completed receipts only.
QString FrmReports::formulaEnd() const {
    // Appended last, after any picker conditions.
    return QStringLiteral(" and  {QrMain.compelet} = ") + QStringLiteral("1");
}

} // namespace edition1
