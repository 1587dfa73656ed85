// The save of the weighing form: checks, the one write of the receipt row,
// the new-receipt counter, completion and print hand-over, and the reset for
// the next vehicle.

#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/seams.h"
#include "platform/settings_store.h"
#include "station/common/number_reading.h"
#include "station/common/number_words.h"
#include "station/shared_state.h"
#include "station/weighing/form_texts.h"
#include "station/weighing/frm_new.h"
#include "station/weighing/save_failure.h"
#include "station/weighing/weighing_common.h"
#include "station/window_registry.h"

#include <QLineEdit>

#include <cmath>
#include <limits>

using namespace weighingTexts;

namespace {
void notice(QWidget *parent, const char *text) {
    seam::message(parent, QString::fromUtf8(text), QString::fromUtf8(kTitle), seam::Icon::Information);
}

bool sevenDigitPlate(const QString &digits) {
    if (digits.size() != 7 || digits[0] == QLatin1Char('0'))
        return false;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The number of a weight box; false when the box holds anything but one
// number (the live weight's error text).
bool boxWeight(const QString &text, double *out) { return StrictNumber(text, out); }

// The new-receipt counter of this computer and user.
void raiseReceiptCounter() {
    const QString app = QStringLiteral("VIR"), section = QStringLiteral("Setting"),
                  key = QStringLiteral("RN");
    const double n = ReadNumber(settingsStore::get(app, section, key, QStringLiteral("0")));
    settingsStore::save(app, section, key, PlainNumberText(n + 1));
}
} // namespace

void FrmNew::onSave() {
    if (!checkInput() || !chosenRowsExist())
        return;
    qint64 id = 0;
    bool complete = false;
    if (!writeReceipt(&id, &complete))
        return;

    if (complete) {
        if (seam::ask(this, QString::fromUtf8(kPrintQuestion), QString::fromUtf8(kTitle),
                      seam::Icon::Information))
            handOverToPrint(id);
    } else {
        notice(this, kSaved);
    }

    // The receipt is stored: whatever fails from here on, the form goes on
    // to the next vehicle, so that the same visit is never stored twice.
    bool refreshFailed = false;
    try {
        Adodc1->refresh();
    } catch (const DataError &) {
        refreshFailed = true;
    }
    resetForNextVehicle();
    if (services().refreshReceiptLists)
        services().refreshReceiptLists();
    Txt_Pelak->setFocus();
    if (refreshFailed)
        showDataError();
    if (shared().EditMode)
        close();
}

bool FrmNew::checkInput() {
    PelakDigits = Txt_Pelak->text() + Txt_Pelak_3->text() + Txt_Pelak_iran->text();
    if (!sevenDigitPlate(PelakDigits) || m_items[Kala].list->text().isEmpty() ||
        m_items[Moshtari].list->text().isEmpty()) {
        notice(this, kPlateAndPicks);
        return false;
    }
    if (shared().EditMode && shared().CanEdit == 0) {
        notice(this, kNoEditRight);
        return false;
    }
    for (int i = 0; i < ItemCount; ++i) {
        if (*m_items[i].chosen == 0) {
            notice(this, kChoose[i]);
            return false;
        }
    }
    if (Txt_1W->text().isEmpty() || Txt_2W->text().isEmpty()) {
        notice(this, kEmptyWeightBox);
        return false;
    }
    double w1 = 0, w2 = 0;
    if (!boxWeight(Txt_1W->text(), &w1) || !boxWeight(Txt_2W->text(), &w2)) {
        notice(this, kWeightNotNumber);
        return false;
    }
    // The read button copies whatever the scale shows, a minus included.
    if (!weighing::isStorableWeight(w1) || !weighing::isStorableWeight(w2)) {
        refuseWeight();
        return false;
    }
    if (w1 == 0 && w2 == 0) {
        notice(this, kOneWeightRequired);
        return false;
    }
    if (m_lookupFailed) {
        seam::message(this, QString::fromUtf8(kLookupFailed), QString::fromUtf8(kErrorTitle),
                      seam::Icon::Critical);
        return false;
    }
    return true;
}

bool FrmNew::chosenRowsExist() {
    try {
        for (int i = 0; i < ItemCount; ++i) {
            const ItemRow &r = m_items[i];
            Adodc5->setRecordSource(QStringLiteral("select * from ") + QLatin1String(r.table) +
                                    QStringLiteral(" where ") + QLatin1String(r.idColumn) +
                                    QStringLiteral(" = ") + QString::number(*r.chosen));
            Adodc5->refresh();
            if (Adodc5->recordCount() == 0) {
                notice(this, kChooseExisting[i]);
                return false;
            }
        }
    } catch (const DataError &e) {
        weighing::showSaveFailed(this, e.cause());
        return false;
    }
    return true;
}

bool FrmNew::writeReceipt(qint64 *id, bool *complete) {
    const bool adding = IsNewGhabz && !shared().EditMode;
    // checkInput() has made sure both boxes hold numbers.
    const double w1 = ReadNumber(Txt_1W->text()), w2 = ReadNumber(Txt_2W->text());
    *complete = w1 != 0 && w2 != 0;
    const QString harf = Txt_Pelak_harf->text();
    try {
        // Everything is read before anything is written.
        Adodc5->setRecordSource(QStringLiteral("select * from tblkhodrotype where KhodroID = ") +
                                QString::number(SelKhodrotypeId));
        Adodc5->refresh();
        double fee = 0; // a vehicle type without a fee weighs for nothing
        if (!Adodc5->recordset().isEmpty()) {
            const QVariant v = Adodc5->recordset().field(QStringLiteral("TarefeTozin"));
            if (!v.isNull())
                fee = ReadNumber(v.toString());
        }
        const QVariant firstw = Weight1W.value(), datefw = Date1W.value(), timefw = Time1W.value();
        // The weighings as kept, which are what is written: a stored empty
        // weight or first weighing of an earlier day is held to the same rule.
        if (!weighing::isStorableWeight(firstw.toDouble()) || !weighing::isStorableWeight(Weight2W)) {
            refuseWeight();
            return false;
        }
        Recordset &rs = Adodc1->recordset();
        // The receipt to change may have been deleted at another station.
        if (!adding && rs.isEmpty())
            throw DataError(QStringLiteral("the receipt is no longer stored"), DataError::Cause::RowGone);
        const qint64 existing = adding ? 0 : rs.integer(QStringLiteral("id"));

        rs.updateInTransaction(
            [&](Recordset &row) {
                if (adding) {
                    row.addNew();
                    row.setField(QStringLiteral("Tarikh"), TodayNum);
                }
                row.setField(QStringLiteral("Kalaid"), SelKalaId);
                row.setField(QStringLiteral("Moshtariid"), SelMoshtariId);
                row.setField(QStringLiteral("Ranandeid"), SelRanandeId);
                row.setField(QStringLiteral("Mabdaid"), SelMabdaId);
                row.setField(QStringLiteral("Maghsadid"), SelMaghsadId);
                row.setField(QStringLiteral("Karbarid"), shared().UserId);
                row.setField(QStringLiteral("Khodroid"), double(plateNumber(PelakDigits)));
                row.setField(QStringLiteral("Khodroharf"), harf.isEmpty() ? QStringLiteral("-") : harf);
                row.setField(QStringLiteral("Khodrotypeid"), SelKhodrotypeId);
                row.setField(QStringLiteral("Tarefe"), fee);
                row.setField(QStringLiteral("Firstw"), firstw.toDouble());
                row.setField(QStringLiteral("Datefw"), datefw);
                row.setField(QStringLiteral("Timefw"), timefw);
                row.setField(QStringLiteral("Secendw"), Weight2W);
                row.setField(QStringLiteral("Datesw"), Date2W);
                row.setField(QStringLiteral("Timesw"), Time2W);
                row.setField(QStringLiteral("Compelet"), qint16(*complete ? 1 : 0));
            },
            [&](Recordset &row) {
                // The new receipt's id is read before the commit: a save that
                // reports a failure has stored nothing, so saving again never
                // makes a second receipt of the same visit.
                seam::failurePoint("saved receipt");
                *id = adding ? row.integer(QStringLiteral("id")) : existing;
            });
    } catch (const DataError &e) {
        // Nothing is stored and the form keeps every input: the operator
        // can save again once the data file answers.
        weighing::showSaveFailed(this, e.cause());
        return false;
    } catch (const std::exception &) {
        weighing::showSaveFailed(this, DataError::Cause::Other);
        return false;
    }
    // Counted once the receipt is really stored.
    if (adding)
        raiseReceiptCounter();
    return true;
}

void FrmNew::refuseWeight() {
    seam::message(this, weighing::weightOutOfRangeText(), QString::fromUtf8(kTitle), seam::Icon::Information);
}

void FrmNew::handOverToPrint(qint64 id) { weighing::handReceiptToPrint(this, id); }

void FrmNew::resetForNextVehicle() {
    for (QLineEdit *b : {Txt_Pelak, Txt_Pelak_3, Txt_Pelak_iran, Txt_Pelak_harf})
        b->clear();
    for (int i = 0; i < ItemCount; ++i)
        setListText(Item(i), QString());
    clearWeighings();
}
