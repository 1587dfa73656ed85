#pragma once
// The application of both programs. Every handler catches the failures its
// window expects; notify() is the last guard, so that a failure nobody
// expected never ends the operator's program.

#include <QApplication>

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The message shown for a failure that reached notify().
    static QString failureText();

private:
    // Shows the failures caught since the last showing, as one message.
    void showFailure();

    // A message is waiting to be shown or is open: failures caught
    // meanwhile are part of it.
    bool m_failurePending = false;
};
