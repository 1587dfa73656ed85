#pragma once
// Edition 1's total-report window: one of the reports listed in the data
// file over a range of real days, optionally for one plate, goods or
// customer, and always of completed receipts only. The choice becomes the
// report's selection formula over QrMain, handed with the report's file name
// and the two date texts to the printing pipeline's waiting window.

#include <QWidget>

class DataCombo;
class DataControl;
class QLabel;
class QLineEdit;
class QPushButton;

namespace edition1 {

class FrmReports : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its load.
    explicit FrmReports(QWidget *parent = nullptr);

    // The two dates of the last report asked for, as day numbers yyyymmdd.
    qint32 FromNum = 0;
    qint32 ToNum = 0;

    // Handlers, callable directly by tests.
    void load();
    void onPrint();
    void onHelp();
    void onExit();

private:
    void buildControls();

    DataControl *Adodc1, *Adodc2, *Adodc3;
    DataCombo *DataCombo4, *DataCombo1, *DataCombo2;
    QLineEdit *MaskEdBox1, *MaskEdBox2, *Txt_Pelak;
    QLabel *Lbl_Report, *Lbl_FromDate, *Lbl_ToDate, *Lbl_Kala, *Lbl_Moshtari, *Lbl_Pelak, *Lbl_Pelak_t,
        *Lbl_Note;
    QPushButton *Print_Btn, *exitButton, *XPButton1; // exitButton: the control "exit"
};

} // namespace edition1
