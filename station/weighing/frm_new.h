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

#include <QPointer>
#include <QVariant>
#include <QWidget>

class DataCombo;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// A value the save will store: either a plain value, or a column of the
// current row of a data control, whose value is read when it is needed (an
// open receipt keeps its stored first-weighing date and time, a stored empty
// weight brings its own).
class FormValue {
public:
    FormValue() = default;
    FormValue(const QVariant &value) : m_value(value) {}
    static FormValue column(DataControl *source, const QString &name);

    bool isReference() const { return !m_column.isEmpty(); }
    DataControl *source() const { return m_source; }
    QString columnName() const { return m_column; }
    // The plain value, or the column's value now; fails with DataError when
    // the data control has no current row any more.
    QVariant value() const;

private:
    QVariant m_value;
    QPointer<DataControl> m_source;
    QString m_column;
};

class FrmNew : public QWidget {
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
    QString TodayText;
    FormValue Weight1W = QVariant(0);
    FormValue Date1W = QVariant(QString());
    FormValue Time1W = QVariant(QString());
    qint32 Weight2W = 0;
    QString Date2W;
    QString Time2W;
    qint32 SelKalaId = 0;
    qint32 SelMoshtariId = 0;
    qint32 SelRanandeId = 0;
    qint32 SelKhodrotypeId = 0;
    qint32 SelMabdaId = 0;
    qint32 SelMaghsadId = 0;

    // Handlers, callable directly by tests.
    void onTimer2(); // plate-complete poll and lookup (every 100 ms)
    void onTimer1(); // master-data hand-off pick-up (every 1000 ms)
    void onPlateChanged(QLineEdit *box);
    void onListChanged(Item item);
    void onListClicked(Item item);
    // Enter in a code box; false when the box is empty (nothing looked up).
    bool onCodeEnter(Item item);
    void onAdd(Item item);
    void onEmptyWeight();
    void on1WReading();
    void on2WReading();
    // Txt_1W / Txt_2W lost the focus: a changed weight is kept with the
    // form's day and the time now; an unchanged one keeps its stamp.
    void keep1W();
    void keep2W();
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
    QString nameById(Item item, const QVariant &id);
    void setListText(Item item, const QString &text);
    void refreshRows(Item item);
    void setPanelColour(const QColor &colour);
    void showDataError();
    // The weight of a box kept with the form's day and the time now, changed
    // or not (a weight read from the scale, a receipt looked up).
    void stamp1W();
    void stamp2W();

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
    QLineEdit *Txt_1W, *Txt_2W;
    QPushButton *Btn_Save, *XPButton1, *Btn_Exit;
    QTimer *Timer1, *Timer2;
    // The last lookup failed: the form does not know which receipt the plate
    // has, so the save stores nothing until the plate is looked up again.
    bool m_lookupFailed = false;
};
