#pragma once
// The help window: one button per help page of the program folder's Help
// folder, and a close button. Opening a page leaves the window open.

#include <QWidget>

class QFrame;
class QPushButton;

class FrmHelp : public QWidget {
    Q_OBJECT
public:
    explicit FrmHelp(QWidget *parent = nullptr);

    // Handlers, callable directly by tests. A page is opened with the
    // system's viewer; a missing page or viewer shows nothing.
    void onPage(const QString &file);
    void onExit();

private:
    QFrame *Panel1;
    QPushButton *Btn_exit;
};
