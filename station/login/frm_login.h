#pragma once
// The login window: the program's first window, and again the change of user.

#include <QWidget>

class DataControl;
class DataCombo;
class QLineEdit;
class QPushButton;
class QLabel;

class FrmLogin : public QWidget {
    Q_OBJECT
public:
    explicit FrmLogin(QWidget *parent = nullptr);

    // The window's start: connection strings, the settings row into the
    // shared state, the user list. Runs when the window is made.
    void start();
    void onUserChosen();
    void onOk();
    void onExit();

    // What the start says of a data file, a file beside it or their folder
    // that the program may not write.
    static QString unwritableFileText(const QString &file);

    // The id of the name last chosen in the list (0 before any choice). Kept
    // at full width: an id above 255 must not wrap onto another user.
    qint32 SelKarbarId = 0;

signals:
    void loggedIn();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    bool m_loggedIn = false;
    void showDataFileError();

    DataCombo *DataCombo1;
    QLineEdit *Text1;
    QPushButton *Cmd_OK;
    QPushButton *Cmd_Exit;
    QLabel *Label1;
    QLabel *Label2;
    DataControl *Adodc1;
    DataControl *Adodc2;
};
