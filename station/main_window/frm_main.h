#pragma once
// The program's home window: the live weight, the toolbar that opens the
// other windows, and the list of saved receipts with its search, delete and
// print.

#include <QWidget>

class QTimer;

class DataCombo;
class DataControl;
class DataGrid;
class LiveWeightLink;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QFrame;

class FrmMain : public QWidget {
    Q_OBJECT
public:
    explicit FrmMain(QWidget *parent = nullptr);
    ~FrmMain() override;

    // The full list's record source.
    static QString fullListSource();

    // Handlers, callable directly by tests.
    void onSerialChanged();
    void onDateChanged();
    void onPelakChanged();
    void onMoshtariChanged();
    void onKalaChanged();
    void onTabChanged();
    void onView();
    void onNew();
    void onDelete();
    void onPrintReceipt();
    void onChangeUser();
    void onExit();

    // Re-runs the receipt list's current record source (a search stays).
    void refreshReceiptList();
    // Re-reads the goods and customer filter lists (once they were read).
    void refreshFilterLists();

    // Reads the goods and customer search lists, once. A hundred thousand
    // customers are not read before the window's first screen: the lists
    // are read at their first use (focused, clicked or typed into), or by
    // the timer once the window has shown and stands idle, so that the
    // weighing form finds them read. The timer's handler, callable by tests.
    void readSearchLists();
    QTimer *searchListsTimer() const { return m_searchListsTimer; }

    // Lays the window out for an outer width and height, in twips.
    void applyLayout(double W, double H);
    float ColumnScale = 0;

    // The low-resolution warning, asked for by the layout and shown from the
    // event loop (callable directly by tests).
    void showResolutionWarning();

    LiveWeightLink *liveWeight() const { return m_link; }

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void load();
    void showList(const QString &condition);
    void buildControls();
    // The window's outer size as the layout counts it.
    QSize outerSize() const;
    void relayout();
    void requestResolutionWarning();
    bool tooNarrow() const;
    double m_layoutWidth = 0;
    bool m_warningPending = false;

    DataControl *Adodc2, *Adodc3, *Adodc4, *Adodc5;
    QFrame *Menu_Panel;
    QPushButton *Btn_Weight;
    QLabel *Lbl_Weight, *Lbl_Kg;
    QPushButton *Btn_New, *Btn_View, *Btn_Print, *Btn_seting, *Btn_Help, *Btn_user, *Btn_Exit;
    QLabel *Lbl_New, *Lbl_View, *Lbl_Print, *Lbl_Seting, *Lbl_Help, *Lbl_User, *Lbl_Exit;
    QLineEdit *WidthBox, *HeightBox;
    QTabWidget *Tab_Main;
    QPushButton *Img_Main;
    QGroupBox *Frame_Search;
    QLineEdit *Txt_serial, *Mask_date, *Txt_Pelak;
    QLabel *Lbl_serial, *Lbl_date, *Lbl_Pelak, *Lbl_Pelak_t, *Lbl_moshtari, *Lbl_kala;
    DataCombo *DtaC_Moshtari, *DtaC_Kala;
    QPushButton *Btn_ghabzPrint, *Btn_deletrecord;
    DataGrid *Dtg_Main;
    LiveWeightLink *m_link;
    QTimer *m_searchListsTimer;
    bool m_searchListsRead = false;
    bool m_dataFileReported = false; // by the load
};
