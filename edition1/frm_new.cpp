#include "edition1/frm_new.h"

#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/seams.h"
#include "platform/settings_store.h"
#include "station/common/number_reading.h"
#include "station/common/shamsi.h"
#include "station/shared_state.h"
#include "station/weighing/save_failure.h"
#include "station/window_registry.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace edition1 {

using namespace receiptTexts;

namespace {
const QColor kGreen(0x00, 0x80, 0x00); // &H00008000&

// The new-receipt counter of this computer and user.
void raiseReceiptCounter() {
    const QString app = QStringLiteral("VIR"), section = QStringLiteral("Setting"),
                  key = QStringLiteral("RN");
    const double n = ReadNumber(settingsStore::get(app, section, key, QStringLiteral("0")));
    settingsStore::save(app, section, key, PlainNumberText(n + 1));
}
} // namespace

FrmNew::FrmNew(QWidget *parent)
    : ReceiptForm(QStringLiteral("FrmNew"), QStringLiteral("فرم ثبت قبض جديد"), QStringLiteral("ثبت قبض"),
                  kGreen, parent) {
    Adodc4 = new DataControl(QStringLiteral("Adodc4"), this);
    Txt_Pelak->setMaxLength(5);
    Btn_EmptyW = new QPushButton(QStringLiteral("ثبت وزن خالي بار"), Panel3);
    Btn_EmptyW->setObjectName(QStringLiteral("Btn_EmptyW"));
    place(Btn_EmptyW, 300, 400, 2900, 600);

    connect(Txt_Pelak, &QLineEdit::textChanged, this, &FrmNew::onPlateChanged);
    connect(Btn_EmptyW, &QPushButton::clicked, this, &FrmNew::onEmptyWeight);

    loadCommon(QStringLiteral("select * from TblMain "), {Adodc4, Adodc5, Adodc6});
    Txt_Pelak->setFocus();
}

// ------------------------------------------------------------ plate lookup

void FrmNew::onPlateChanged() {
    if (Txt_Pelak->text().size() != 5)
        return;
    lookUp(plateNumber(Txt_Pelak->text()));
}

void FrmNew::lookUp(double plate) {
    try {
        // Any day: an open receipt begun yesterday is completed today. Of
        // two open receipts of the plate the newest is completed; the
        // plate's index gives them in that order without a sort.
        Adodc1->setRecordSource(QStringLiteral("select * from TblMain where Khodroid=") +
                                PlainNumberText(plate) + QStringLiteral(" and Compelet=") +
                                QStringLiteral("0 order by Tarikh desc, id desc"));
        Adodc1->refresh();
        if (Adodc1->recordset().isEmpty())
            prepareNewReceipt(plate);
        else
            fillFromReceipt();
        m_lookedUp = true;
    } catch (const DataError &) {
        // Which receipt the plate has is not known now: the save refuses
        // until the plate is looked up again, so that it never writes over
        // the wrong row or adds a second open receipt.
        m_lookedUp = false;
        showDataError();
    }
    Panel3->setFocus();
    TodayNum = ShamsiToday();
    TodayText = ShamsiTodayText();
}

void FrmNew::prepareNewReceipt(double plate) {
    IsNewGhabz = true;
    setListText(Moshtari, QStringLiteral("-"));
    setListText(Kala, QStringLiteral("-"));
    clearWeighings();

    Adodc4->setRecordSource(QStringLiteral("select * from QrFixWeight where   PelakID=") +
                            PlainNumberText(plate));
    Adodc4->refresh();
    if (!Adodc4->recordset().isEmpty() &&
        seam::ask(
            this,
            QStringLiteral("خودرو با اين شماره پلاك داراي وزن خالي ذخيره شده مي باشد آيا از وزن خالي استفاده "
                           "شود؟"),
            QString::fromUtf8(kTitle), seam::Icon::Information)) {
        // The first weighing is the stored empty weight, with the day and
        // time at which it was stored.
        Txt_1W->setText(weightText(Adodc4->recordset().field(QStringLiteral("EmptyWeight"))));
        Weight1W = FormValue::column(Adodc4, QStringLiteral("EmptyWeight"));
        Date1W = FormValue::column(Adodc4, QStringLiteral("EmptyDate"));
        Time1W = FormValue::column(Adodc4, QStringLiteral("EmptyTime"));
    }
}

void FrmNew::fillFromReceipt() {
    IsNewGhabz = false;
    Recordset &rs = Adodc1->recordset();
    chooseById(Kala, rs.field(QStringLiteral("kalaid")));
    chooseById(Moshtari, rs.field(QStringLiteral("moshtariid")));

    // The stored weighings keep their dates and times until a weight is
    // read or typed again.
    Txt_1W->setText(weightText(rs.field(QStringLiteral("Firstw"))));
    stamp1W();
    Date1W = FormValue::column(Adodc1, QStringLiteral("Datefw"));
    Time1W = FormValue::column(Adodc1, QStringLiteral("Timefw"));
    Txt_2W->setText(weightText(rs.field(QStringLiteral("Secendw"))));
    stamp2W();
    Date2W = fieldText(rs.field(QStringLiteral("Datesw")));
    Time2W = fieldText(rs.field(QStringLiteral("Timesw")));
}

void FrmNew::onEmptyWeight() {
    if (windows().define)
        windows().define(this, 2);
}

// ------------------------------------------------------------------ save

void FrmNew::onSave() {
    qint64 id = 0;
    bool complete = false;
    try {
        if (!checkInput())
            return;
        if (!m_lookedUp) {
            seam::message(
                this,
                QStringLiteral("قبض اين پلاك از بانك اطلاعات خوانده نشد و قبض ثبت نشد . لطفا شماره پلاك "
                               "را دوباره وارد كنيد"),
                QStringLiteral("خطا"), seam::Icon::Critical);
            return;
        }
        if (!writeReceipt(&id, &complete))
            return;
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

    // The receipt is stored: whatever fails from here on, the form goes on
    // to the next vehicle, so that the same visit is never stored twice.
    try {
        Adodc1->refresh();
    } catch (const DataError &) {
    }
    resetForNextVehicle();
    if (services().refreshReceiptLists)
        services().refreshReceiptLists();
    Txt_Pelak->setFocus();
}

bool FrmNew::writeReceipt(qint64 *id, bool *complete) {
    const double w1 = box1(), w2 = box2();
    const bool bothWeights = w1 != 0 && w2 != 0;
    // The second save of an open receipt completes it, with a zero weight
    // only when the operator says so.
    if (!IsNewGhabz && !bothWeights &&
        !seam::ask(this, QStringLiteral("يكي از وزنها صفر مي باشد آيا ميخواهيد قبض با همين شرايط ثبت شود؟"),
                   QString::fromUtf8(kTitle), seam::Icon::Information))
        return false;

    Recordset &rs = Adodc1->recordset();
    // The open receipt may have been deleted at another station.
    if (!IsNewGhabz && rs.isEmpty())
        throw DataError(QStringLiteral("the receipt is no longer stored"), DataError::Cause::RowGone);
    const qint64 existing = IsNewGhabz ? 0 : rs.integer(QStringLiteral("id"));
    rs.updateInTransaction(
        [&](Recordset &row) {
            if (IsNewGhabz) {
                row.addNew();
                row.setField(QStringLiteral("Tarikh"), TodayNum);
            }
            setReceiptFields(row);
            row.setField(QStringLiteral("Compelet"), qint16(!IsNewGhabz || bothWeights ? 1 : 0));
        },
        [&](Recordset &row) {
            // Read before the commit: a save that reports a failure has stored
            // nothing, so saving again never makes a second receipt.
            seam::failurePoint("saved receipt");
            *complete = row.field(QStringLiteral("Compelet")).toInt() == 1;
            *id = IsNewGhabz ? row.integer(QStringLiteral("id")) : existing;
        });
    // Counted once the receipt is really stored.
    if (IsNewGhabz)
        raiseReceiptCounter();
    return true;
}

void FrmNew::resetForNextVehicle() {
    m_lookedUp = false;
    Txt_Pelak->clear();
    setListText(Kala, QString());
    setListText(Moshtari, QString());
    clearWeighings();
}

} // namespace edition1
