#pragma once
// Edition 1's weighing form: one vehicle visit on a receipt with a 5-digit
// plate, goods and customer. The fifth plate digit looks up the plate's open
// receipt of any day (second weighing) or prepares a new one (first
// weighing, offering a stored empty weight); the save adds the new receipt
// or completes the open one, and offers to print a complete receipt. The
// form serves one vehicle after another until it is closed.

#include "edition1/receipt_form.h"

class QPushButton;

namespace edition1 {

class FrmNew : public ReceiptForm {
    Q_OBJECT
public:
    explicit FrmNew(QWidget *parent = nullptr);

    // The last lookup found no open receipt: the save adds a row.
    bool IsNewGhabz = false;
    // The day of the last lookup: Tarikh of a new receipt.
    qint32 TodayNum = 0;

    // Handlers, callable directly by tests.
    void onPlateChanged(); // every change of Txt_Pelak
    void onEmptyWeight();
    void onSave() override;

private:
    void lookUp(double plate);
    void prepareNewReceipt(double plate);
    void fillFromReceipt();
    // Writes the receipt; false when nothing was written (the operator
    // answered No to the zero-weight question).
    bool writeReceipt(qint64 *id, bool *complete);
    void resetForNextVehicle();

    DataControl *Adodc4;
    QPushButton *Btn_EmptyW;
    // The plate in the box has been looked up. Until then (and after a
    // failed lookup, and after a save) the form does not know which receipt
    // the plate has, so the save stores nothing.
    bool m_lookedUp = false;
};

} // namespace edition1
