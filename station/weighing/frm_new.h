#pragma once
// The weighing form: one vehicle visit on a receipt. The operator types the
// plate, the form finds the plate's open receipt of today (second weighing)
// or prepares a new one (first weighing), the six pick lists name goods,
// customer, driver, vehicle type, origin and destination, the read buttons
// take the scale's live weight, and the save stores the receipt and offers to
// print it once both weighings are there.
//
// New mode serves one vehicle after another until the form is closed; edit
// mode (shared().EditMode) opens on shared().SelectedReceiptId and closes
// after its save.

#include "platform/data_control.h"
#include "station/shared_state.h"
#include "station/weighing/weighing_common.h"

#include <QVariant>
#include <QWidget>

#include <optional>

class DataCombo;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class FrmNew : public QWidget, public weighing::FormWeighings, public HandOffReceiver {
    Q_OBJECT
public:
    explicit FrmNew(QWidget *parent = nullptr);
    ~FrmNew() override;

    // The six items named on a receipt, top to bottom of the form.
    enum Item { Kala, Moshtari, Ranande, Khodrotype, Mabda, Maghsad, ItemCount };

    // Form state (see the class comment): all empty, false or 0 at creation.
    QString PelakDigits;
    bool IsNewGhabz = false;
    qint32 TodayNum = 0;
    qint32 SelKalaId = 0;
    qint32 SelMoshtariId = 0;
    qint32 SelRanandeId = 0;
    qint32 SelKhodrotypeId = 0;
    qint32 SelMabdaId = 0;
    qint32 SelMaghsadId = 0;

    // Handlers, callable directly by tests.
    void onTimer2(); // plate-complete poll and lookup (every 100 ms)
    void onTimer1(); // master-data hand-off pick-up (every 1000 ms)
    // The master-data form this form opened closes: every value still
    // pending is taken.
    void takeHandOffs() override;
    void onPlateChanged(QLineEdit *box);
    void onListChanged(Item item);
    void onListClicked(Item item);
    // Enter in a code box; false when the box is empty (nothing looked up).
    bool onCodeEnter(Item item);
    void onAdd(Item item);
    void onEmptyWeight();
    void on1WReading();
    void on2WReading();
    void onSave();
    void onExit();
    void onHelp();

    // The plate number: the number the leading digits of text form.
    static qint64 plateNumber(const QString &text);

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ItemRow {
        const char *listName, *codeName, *labelName, *addName;
        const char *caption, *addCaption;
        const char *table, *idColumn, *nameColumn, *codeColumn;
        DataControl *rows;
        DataCombo *list;
        QLineEdit *code;
        QPushButton *add;
        qint32 *chosen;
    };

    void buildControls();
    void load();
    void lookUp();
    void prepareNewReceipt(qint64 plate);
    void fillFromReceipt();
    // The name of the item's row of key `id`; none when no row has it.
    std::optional<QString> nameById(Item item, const QVariant &id);
    // Chooses the item's row of key `id` as a stored receipt or the
    // master-data form names it; nothing chosen when that row is gone.
    void chooseById(Item item, const QVariant &id);
    void setListText(Item item, const QString &text);
    // Chooses the row of `key` in the item's list, by that key; false when
    // the list, read again if need be, does not hold it.
    bool chooseRow(Item item, qint64 key, const QString &name);
    void refreshRows(Item item);
    void setPanelColour(const QColor &colour);
    void showDataError();

    // The save, step by step (frm_new_save.cpp).
    bool checkInput();
    bool chosenRowsExist();
    bool writeReceipt(qint64 *id, bool *complete);
    // A weighing that no receipt may hold (negative, beyond the box, no
    // finite number): told, nothing stored.
    void refuseWeight();
    void handOverToPrint(qint64 id);
    void resetForNextVehicle();

    ItemRow m_items[ItemCount];
    DataControl *Adodc1, *Adodc2, *Adodc3, *Adodc4, *Adodc5, *Adodc7, *Adodc8, *Adodc9;
    QFrame *Panel3;
    QLabel *Label1, *Label4, *Label5;
    QLineEdit *Txt_Pelak, *Txt_Pelak_3, *Txt_Pelak_harf, *Txt_Pelak_iran;
    QPushButton *Btn_EmptyW;
    QPushButton *Btn_1WReading, *Btn_2WReading;
    QPushButton *Btn_Save, *XPButton1, *Btn_Exit;
    QTimer *Timer1, *Timer2;
    // The last lookup failed: the form does not know which receipt the plate
    // has, so the save stores nothing until the plate is looked up again.
    bool m_lookupFailed = false;
};
