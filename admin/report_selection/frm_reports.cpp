/*
 * Supplies the total-report window's layout to ReportSelectionForm, which builds and runs the
 * whole window from it: five queries, five filter lists and the plate box's length.
 */
#include "admin/report_selection/frm_reports.h"

namespace {
const ReportSelectionForm::Layout &reportsLayout() {
    // Filter rows index the sources, where 0 lists the reports. The origin and destination lists
    // share source 4 and hand over the same id field, but each adds it to a different QrMain
    // column. The final 7 is the plate box's maximum length.
    static const ReportSelectionForm::Layout l{
        {
            "SELECT * FROM tblreports  order  by ReportName collate PERSIAN",
            "SELECT * FROM tblkala  order by  kalaname collate PERSIAN",
            "SELECT * FROM tblmoshtari  order  by moshtariname collate PERSIAN ",
            "SELECT * FROM tblRanande  order  by RanandeName collate PERSIAN ",
            "SELECT * FROM tblmabdamaghsad  order  by MabdamaghsadName collate PERSIAN ",
        },
        {
            {"DataCombo1", 1, "kalaname", "kalaid", "Lbl_Kala", "انتخاب نام کالا",
             " and  {QrMain.kalaid} = "},
            {"DataCombo2", 2, "moshtariname", "moshtariid", "Lbl_Moshtari", "انتخاب نام مشتري",
             " and  {QrMain.moshtariid} = "},
            {"DtaC_Ranande", 3, "RanandeName", "Ranandeid", "Lbl_Ranande", "نام راننده",
             " and  {QrMain.Ranandeid} = "},
            {"DtaC_Mabda", 4, "MabdamaghsadName", "Mabdamaghsadid", "Lbl_Mabda", "نام مبدا",
             " and  {QrMain.Mabdaid} = "},
            {"DtaC_Maghsad", 4, "MabdamaghsadName", "Mabdamaghsadid", "Lbl_Maghsad", "نام مقصد",
             " and  {QrMain.Maghsadid} = "},
        },
        7,
    };
    return l;
}
} // namespace

FrmReports::FrmReports(QWidget *parent) : ReportSelectionForm(reportsLayout(), parent) {}
