#pragma once
// What every edition's total-report window shares: the operator picks one of
// the reports listed in the data file, a range of days, an optional plate and
// the optional filter lists of the edition. The choice becomes the report's
// selection formula over QrMain, which goes with the report's file name and
// the two date texts to the printing pipeline's waiting window.

#include <QList>
#include <QString>
#include <QWidget>

#include <vector>

class DataCombo;
class DataControl;
class QLabel;
class QLineEdit;
class QPushButton;

class ReportSelectionForm : public QWidget {
    Q_OBJECT
public:
    // One optional filter: a list of names whose id narrows the report.
    struct FilterList {
        const char *list;    // the list's control
        int rows;            // which record source fills it (0 is Adodc1)
        const char *shown;   // the field the operator sees
        const char *handed;  // the id field it hands over
        const char *label;   // the label's control
        const char *caption; // the label's text
        const char *piece;   // the formula's piece that comes before the id
    };
    struct Layout {
        std::vector<const char *> sources; // the queries of Adodc1, Adodc2, ...; Adodc1 lists the reports
        std::vector<FilterList> filters;   // in the order of the rows and of the formula
        int plateDigits;
    };

    // The two dates of the last report asked for, as day numbers yyyymmdd.
    qint32 FromNum = 0;
    qint32 ToNum = 0;

    // Handlers, callable directly by tests.
    void load();
    void onPrint();
    void onHelp();
    void onExit();

protected:
    // Builds the window and runs its load.
    ReportSelectionForm(const Layout &layout, QWidget *parent);

    // Checks the two days once read; false (after telling the operator) stops
    // the report. Every day reads by default.
    virtual bool daysAccepted() { return true; }
    // What the edition adds at the end of every formula.
    virtual QString formulaEnd() const { return {}; }

private:
    void buildControls(const Layout &layout);

    QList<const char *> sqls;
    QList<const char *> pieces;
    QList<DataControl *> Adodcs;
    QList<DataCombo *> filterLists;
    DataCombo *DataCombo4;
    QLineEdit *MaskEdBox1, *MaskEdBox2, *Txt_Pelak;
    QLabel *Lbl_Report, *Lbl_FromDate, *Lbl_ToDate, *Lbl_Pelak, *Lbl_Pelak_t, *Lbl_Note;
    QPushButton *Print_Btn, *exitButton, *XPButton1; // exitButton: the control "exit"
};
