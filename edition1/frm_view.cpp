#include "edition1/frm_view.h"

#include "platform/data_control.h"
#include "platform/seams.h"
#include "station/common/shamsi.h"
#include "station/shared_state.h"
#include "station/weighing/save_failure.h"

#include <QLineEdit>

#include <cmath>
#include <limits>

namespace edition1 {

using namespace receiptTexts;

namespace {
const QColor kOlive(0x80, 0x80, 0x00); // &H00008080&
} // namespace

FrmView::FrmView(QWidget *parent)
    : ReceiptForm(QStringLiteral("FrmView"), QStringLiteral("فرم مشاهده و ويرايش اطلاعات قبض"),
                  QStringLiteral("ثبت تغييرات"), kOlive, parent) {
    // Five typed digits; a stored plate is shown whole whatever its length,
    // so that a plate that is no 5-digit one is refused, never cut and saved.
    Txt_Pelak->setValidator(new TypedLength(5, Txt_Pelak));
    if (loadCommon(QStringLiteral("select * from TblMain where id=") +
                       QString::number(shared().SelectedReceiptId),
                   {Adodc5, Adodc6}))
        showReceipt();
    TodayText = ShamsiTodayText();
}

void FrmView::showReceipt() {
    try {
        Recordset &rs = Adodc1->recordset();
        // A receipt that is gone shows an empty form, which the save refuses.
        if (rs.isEmpty())
            return;
        Txt_Pelak->setText(fieldText(rs.field(QStringLiteral("Khodroid"))));
        chooseById(Kala, rs.field(QStringLiteral("kalaid")));
        chooseById(Moshtari, rs.field(QStringLiteral("moshtariid")));

        // Until a weight is read or typed again, a save writes the stored
        // weighings back unchanged.
        Txt_1W->setText(weightText(rs.field(QStringLiteral("Firstw"))));
        Weight1W = FormValue::column(Adodc1, QStringLiteral("Firstw"));
        Date1W = FormValue::column(Adodc1, QStringLiteral("Datefw"));
        Time1W = FormValue::column(Adodc1, QStringLiteral("Timefw"));
        Txt_2W->setText(weightText(rs.field(QStringLiteral("Secendw"))));
        const QVariant second = rs.field(QStringLiteral("Secendw"));
        const double whole = second.isNull() ? 0 : std::nearbyint(second.toDouble());
        Weight2W = std::fabs(whole) <= std::numeric_limits<qint32>::max() ? qint32(whole) : 0;
        Date2W = fieldText(rs.field(QStringLiteral("Datesw")));
        Time2W = fieldText(rs.field(QStringLiteral("Timesw")));
    } catch (const DataError &) {
        showDataError();
    }
}

void FrmView::onSave() {
    if (shared().CanEdit == 0) {
        notice("شما دسترسي لازم جهت انجام تغييرات را نداريد . لطفا با مدير سيستم خود تماس بگيريد");
        return;
    }
    qint64 id = 0;
    bool complete = false;
    try {
        if (!checkInput())
            return;
        writeReceipt(&id, &complete);
    } catch (const DataError &e) {
        // Nothing is stored and the form keeps every input.
        weighing::showSaveFailed(this, e.cause());
        return;
    } catch (const std::exception &) {
        // Nothing is stored and the form keeps every input.
        showSaveError();
        return;
    }

    afterWrite(id, complete);

    // The form stays on the same receipt, read again by its id.
    try {
        Adodc1->refresh();
    } catch (const DataError &) {
    }
    if (services().refreshReceiptLists)
        services().refreshReceiptLists();
}

void FrmView::writeReceipt(qint64 *id, bool *complete) {
    const bool bothWeights = box1() != 0 && box2() != 0;
    Recordset &rs = Adodc1->recordset();
    // The form changes its one receipt and never adds a row.
    if (rs.isEmpty())
        throw DataError(QStringLiteral("the receipt is no longer stored"), DataError::Cause::RowGone);
    *id = rs.integer(QStringLiteral("id"));
    rs.updateInTransaction(
        [&](Recordset &row) {
            setReceiptFields(row);
            // A receipt is only ever completed here: a complete one stays
            // complete even when a weight is changed to 0.
            if (bothWeights)
                row.setField(QStringLiteral("Compelet"), qint16(1));
        },
        [&](Recordset &row) {
            // Read before the commit: a save that reports a failure has stored
            // nothing.
            seam::failurePoint("saved receipt");
            *complete = row.field(QStringLiteral("Compelet")).toInt() == 1;
        });
}

} // namespace edition1
