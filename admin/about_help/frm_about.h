#pragma once
// The about window: the supplier's name, logo, telephone, e-mail and web
// address, an invitation to send comments, and the date of the program's last
// edit, all from the installation settings. The web address button opens the
// supplier's site in the browser.

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

class FrmAbout : public QWidget {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget *parent = nullptr);

    // Handlers, callable directly by tests.
    void onWeb();
    void onExit();

private:
    QString m_web;
    QFrame *Panel1;
    QLabel *Lbl_Title, *Img_Logo, *Lbl_Tel, *Lbl_Email, *Lbl_WebTitle, *Lbl_Comments, *Lbl_LastEdit;
    QPushButton *XPButton3, *Btn_exit;
};
