#pragma once
// Edition 1's view-and-edit form: shows the receipt chosen in the main
// window's list (shared().SelectedReceiptId) and, for a user with the edit
// right, saves changes of its plate, goods, customer and weighings into the
// same row. A receipt whose two weights are then present becomes complete
// and may be printed; the form stays open on the receipt until it is closed.

#include "edition1/receipt_form.h"

namespace edition1 {

class FrmView : public ReceiptForm {
    Q_OBJECT
public:
    explicit FrmView(QWidget *parent = nullptr);

    // Handlers, callable directly by tests.
    void onSave() override;

private:
    void showReceipt();
    void writeReceipt(qint64 *id, bool *complete);
};

} // namespace edition1
