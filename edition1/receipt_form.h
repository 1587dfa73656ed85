#pragma once
// What edition 1's two receipt windows share: the weighing form (FrmNew) and
// the view-and-edit form (FrmView) are twins of one size and look, with a
// 5-digit plate box, the goods and customer pick lists and their add buttons,
// the master-data hand-off timer, the two weighings with their read buttons,
// and a save that checks the same input, writes the same fields and offers
// to print a complete receipt.

#include "platform/twips.h"
#include "station/shared_state.h"
#include "station/weighing/weighing_common.h"

#include <QValidator>
#include <QWidget>

class DataCombo;
class DataControl;
class Recordset;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace edition1 {

namespace receiptTexts {
inline constexpr const char *kTitle = "توجه";
inline constexpr const char *kPlateHint = "توجه : پلاك را به صورت يك عدد 5 رقمي وارد نماييد";
inline constexpr const char *kPlateAndPicks =
    "پلاك وارد شده بايد 5 رقمي و رقم اول صفر نباشد و نام كالا و مشتري از ليست انتخاب شود";
inline constexpr const char *kChooseKala = " نام كالا را از ليست انتخاب كنيد ";
inline constexpr const char *kChooseMoshtari = " نام مشتري را از ليست انتخاب كنيد ";
inline constexpr const char *kEmptyWeightBox = " باكس وزن ها نمي تواند خالي باشد ";
inline constexpr const char *kOneWeightRequired = " براي ثبت قبض وارد كردن يكي از وزن ها الزامي است ";
inline constexpr const char *kPrintQuestion = "اطلاعات قبض کامل شده است آيا ميخواهيد قبض چاپ شود؟";
inline constexpr const char *kSaved = "اطلاعات قبض با موفقيت ثبت شد";
// The save's one error path: whatever failed, the operator is sent to the
// add buttons and the lists.
inline constexpr const char *kSaveError =
    "نام كالا و مشتري را با استفاده از كليد اضافه كردن نام كالا و مشتري "
    "،  در جدول اضافه كنيد و سپس از ليست انتخاب نماييد ";
} // namespace receiptTexts

using weighing::TypedLength;

class ReceiptForm : public QWidget, public weighing::FormWeighings, public HandOffReceiver {
    Q_OBJECT
public:
    ~ReceiptForm() override;

    enum Item { Kala, Moshtari };

    // Form state (the names of the edition-3 form).
    qint32 SelKalaId = 0;
    qint32 SelMoshtariId = 0;

    // Handlers, callable directly by tests.
    void onTimer1(); // master-data hand-off pick-up (every 1000 ms while on)
    // The master-data form this form opened closes: every value still
    // pending is taken.
    void takeHandOffs() override;
    void onListChanged(Item item);
    void onListClicked(Item item);
    void onAdd(Item item);
    void on1WReading();
    void on2WReading();
    virtual void onSave() = 0;
    void onExit();
    void onHelp();

protected:
    // Builds the controls common to both forms; saveCaption is the save
    // button's text, panelColour the lower colour of the panel.
    ReceiptForm(const QString &name, const QString &caption, const QString &saveCaption,
                const QColor &panelColour, QWidget *parent);

    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The load's common steps: every data control gets the connection, the
    // receipt control its source, the two lists their rows; the weight boxes
    // take typing for a user with the manual-weight right. False (the
    // operator told) when the data file failed.
    bool loadCommon(const QString &receiptSource, const QList<DataControl *> &connectionOnly);

    // Points Adodc5 (goods) or Adodc6 (customers) at the row of an id; true
    // when it is stored. Throws DataError.
    bool rowExists(Item item, qint64 id);
    // Sets a list's shown text; the chosen id follows it.
    void setListText(Item item, const QString &text);
    // Chooses the row of a stored id in its list, by the id and not by its
    // name (two rows may bear one name); the list is read again when it does
    // not hold that row as stored now. A receipt that names no row, or a row
    // that is gone, shows no name. Throws DataError.
    void chooseById(Item item, const QVariant &id);

    // The checks both saves make, in their order: plate and lists, chosen
    // ids, weight boxes, chosen rows still stored. False after the refusal's
    // notice; throws for a run-time error (a weight box that is no number, a
    // failing data file), which the save reports on its one error path.
    bool checkInput();
    // Step by step of the write: the fields both forms write.
    void setReceiptFields(Recordset &rs);
    // The numbers of the two weight boxes (checkInput() has read them).
    double box1() const;
    double box2() const;
    // Asks the print question for a complete receipt and hands it to the
    // printing pipeline on Yes; otherwise confirms the save.
    void afterWrite(qint64 id, bool complete);
    void showSaveError();
    void showDataError();
    void notice(const char *text);

    // Places a control in twips within its container.
    static void place(QWidget *w, int left, int top, int width, int height) {
        twips::place(w, left, top, width, height);
    }
    static QString fieldText(const QVariant &v);
    static QString weightText(const QVariant &v);
    // The number of a plate text, as the lookups and the save read it; 0
    // for a text that gives no finite number.
    static double plateNumber(const QString &text);

    DataControl *Adodc1, *Adodc2, *Adodc3, *Adodc5, *Adodc6;
    QFrame *Panel3;
    QLabel *Label1, *Label6, *Label8, *Label2, *Label4, *Label5;
    QLineEdit *Txt_Pelak;
    DataCombo *DtaC_Kala, *DtaC_Moshtari;
    QPushButton *Btn_AddKala, *Btn_AddMoshtari, *Btn_1WReading, *Btn_2WReading, *Btn_Save, *XPButton1,
        *Btn_Exit;
    QTimer *Timer1;

private:
    DataCombo *list(Item item) const { return item == Kala ? DtaC_Kala : DtaC_Moshtari; }
    DataControl *rows(Item item) const { return item == Kala ? Adodc2 : Adodc3; }
    DataControl *byId(Item item) const { return item == Kala ? Adodc5 : Adodc6; }
    qint32 *chosen(Item item) { return item == Kala ? &SelKalaId : &SelMoshtariId; }
};

} // namespace edition1
