#pragma once
// The settings window: the logged-in user's own password, backup and restore
// of the data file, the serial port and indicator model, the ordinary users
// and their rights, and the company's name and details. An administrator uses
// all five tabs; any other user only the first two.

#include <QWidget>

#include <functional>

class DataCombo;
class DataControl;
class DataGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

class FrmSetting : public QWidget {
    Q_OBJECT
public:
    // The tabs of XTab1.
    enum Tab { PasswordTab = 0, DatabaseTab, PortTab, UsersTab, CompanyTab };

    // Builds the window and runs its load.
    explicit FrmSetting(QWidget *parent = nullptr);

    QTabWidget *tabControl() const { return XTab1; }

    // Milliseconds between two steps of the progress bar.
    static int ProgressStepInterval;

    // Handlers, callable directly by tests.
    void load();
    void onHelp();
    void onExit();
    // Password tab.
    void onOldPassChanged();
    void onNewPassSave();
    // Users tab.
    void onAddUser();
    void onEditUser();
    void onSaveUser();
    void onCancelUser();
    // Company tab.
    void onInfoCoSave();
    // Database tab.
    void onRunBackup();
    void onRunRestore();
    // One step of the progress bar, as its timer runs it.
    void onProgressTick();
    bool progressRunning() const;
    // Port and indicator tab.
    void onPortSetting();
    void onAddIndicator();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    enum class UserState { Browse, New, Edit };

    void buildPasswordTab(QWidget *page);
    void buildDatabaseTab(QWidget *page);
    void buildPortTab(QWidget *page);
    void buildUsersTab(QWidget *page);
    void buildCompanyTab(QWidget *page);

    void disableAdminTabs();
    void setUserState(UserState s);
    void showCurrentUser();
    void showSettingsRow();
    void showPortSettings();
    void ShowProgress(std::function<void()> then);
    void showWriteFailure();

    QTabWidget *XTab1;
    QPushButton *XPButton1, *Btn_Exit;
    DataControl *Adodc1, *Adodc2, *Adodc3, *Adodc4, *Adodc5;

    // Password tab.
    QLabel *Lbl_karbar;
    QLineEdit *Txt_OldPass, *Txt_NewPass;
    QPushButton *Btn_NewPassSave;
    bool m_oldPassMatched = false;

    // Database tab.
    QPushButton *Cmd_RunBackup, *Cmd_RunRestore;
    QProgressBar *PBar;
    QTimer *m_progressTimer;
    std::function<void()> m_afterProgress;

    // Port and indicator tab.
    DataCombo *DataCombo1;
    QComboBox *Combo1, *Combo2, *Combo3, *Combo4, *Combo5;
    QPushButton *Btn_PortSetting, *Btn_AddIndicator;
    QLabel *Label7, *Label14, *Label19;

    // Users tab.
    DataGrid *DataGrid1;
    QLineEdit *user, *pass;
    QCheckBox *Check1, *Check2, *Check3;
    QPushButton *add, *Edit, *Save, *Cancel;
    UserState m_userState = UserState::Browse;
    // The key of the user an Edit chose: its save writes that user.
    qint64 m_editUserKey = 0;

    // Company tab.
    QLineEdit *Text3;
    QPlainTextEdit *Text4;
    QPushButton *Btn_InfoCoSave;
};
