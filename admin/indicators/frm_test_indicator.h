#pragma once
// The indicator tool: for a scale indicator whose model is not yet in the
// model library. Tab 0 captures the first 100 characters an indicator sends
// (kept in Data/Output.txt and in GetIndicatorData, with copies for sending),
// tab 1 tests a library model live on a port, tab 2 adds a model by hand or
// replaces the whole library by a received library file. Opened modally by
// the settings window; opening it closes the main window's serial port until
// the next start of the program.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class DataCombo;
class DataControl;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class SerialPort;

class FrmTestIndicator : public QWidget {
    Q_OBJECT
public:
    enum Tab { CaptureTab = 0, LiveTestTab = 1, LibraryTab = 2 };
    // Characters in one capture, and the length at which Text1 starts again.
    static constexpr int CaptureLength = 100;
    static constexpr int Text1Length = 40;
    // Models added by hand: the live test shows frames of at least 3 characters.
    static constexpr int AddedCountByte = 5;

    // Builds the window and runs its load. The parent is the settings window,
    // whose model list (Adodc4 and DataCombo1) is re-read after a model was
    // added or the library replaced.
    explicit FrmTestIndicator(QWidget *parent = nullptr);
    ~FrmTestIndicator() override;

    QTabWidget *tabControl() const { return XTab1; }

    // Handlers, callable directly by tests.
    void load();
    void onTabChanged();

    // Capture tab.
    void onCaptureConnect();    // Command11
    void onCaptureDisconnect(); // Command22, end of a capture, tab switch
    void onCaptureComm();       // receive event of MSComm2
    void receiveCaptureCharacter(const QString &character);
    void onSaveCaptureCopy(); // Command4
    void onSaveLibraryCopy(); // Command5
    void onHelp();            // Command7
    // What Text1 holds, control characters included (the box only shows it).
    QString text1() const { return m_text1; }

    // The characters since the last connect (never more than 100), and for
    // each " - " followed by its decimal code.
    QString CapCharFrame;
    QString CapByteFrame;

    // Live test tab.
    void onModelChanged();   // Combo6
    void onTestConnect();    // Command1
    void onTestDisconnect(); // Command2, tab switch
    void onTestComm();       // receive event of MSComm1
    void receiveTestCharacter(const QString &character);

    // The ID of the model chosen in Combo6 (0: none). Kept whole, so that a
    // library with ids above 255 can be tested too.
    qint32 SelIndicatorID = 0;
    // The chosen model's frame parameters, taken at connect, and its ID, by
    // which the frames are decoded as the main window decodes that model's.
    qint32 TestIndicatorID = 0;
    quint8 TestSign = 0;
    quint8 TestCountByte = 0;
    quint8 TestStartWeight = 0;
    quint8 TestCountNum = 0;
    // The characters since the last frame ended.
    QString TestFrame;

    // Library tab.
    void onSaveModel();      // Btn_Save
    void onReplaceLibrary(); // Btn_AddFileIndicator

    // The capture file and the library file of the program folder.
    static QString captureFile();
    static QString libraryFile();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildCaptureTab(QWidget *page);
    void buildTestTab(QWidget *page);
    void buildLibraryTab(QWidget *page);

    void setText1(const QString &text);
    bool writeCaptureFile();
    void addCaptureRow();
    // Copies a file to a name from the save dialog, never over an existing file.
    void saveCopy(const QString &filter, const std::function<void(const QString &)> &copyTo);

    void showTestWeight(const QString &frame);
    void refreshTestModels(const QString &source);

    // Re-reads the model list of the settings window beneath, in id order.
    void refreshSettingsModelList();

    QPointer<QWidget> m_settingsWindow;
    QTabWidget *XTab1;
    DataControl *Adodc1, *Adodc2, *Adodc3;

    // Capture tab.
    QGroupBox *Frame2;
    std::array<QComboBox *, 5> m_captureLists; // Combo21 to Combo25
    QPushButton *Command11, *Command22, *Command4, *Command5, *Command7;
    QLabel *Label15, *Label16, *Label17, *Label20;
    QPlainTextEdit *Text1, *Text2;
    SerialPort *MSComm2;
    QString m_text1;

    // Live test tab.
    DataCombo *Combo6;
    QGroupBox *Frame1;
    std::array<QComboBox *, 5> m_testLists; // Combo1 to Combo5
    QPushButton *Command1, *Command2, *Command3;
    QLabel *Label10, *Label9;
    SerialPort *MSComm1;

    // Library tab.
    QGroupBox *Frame4, *Frame3;
    QLabel *Label24, *Label23;
    QLineEdit *Txt_indicator, *Txt_sw, *Txt_cn, *Txt_sgn;
    QPushButton *Btn_Save, *Btn_AddFileIndicator;
};
