#pragma once
// The small "please wait" window of every printout. The caller fills the
// print hand-over values and shows it modally; half a second later its timer
// opens the receipt viewer or the total-report viewer modally, and when that
// viewer has closed the waiting window closes itself, which hands control
// back to the caller.

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

class FrmWaiting : public QWidget {
    Q_OBJECT
public:
    explicit FrmWaiting(QWidget *parent = nullptr);
    ~FrmWaiting() override;

    // Timer1's tick: the first opens the viewer (FrmGhabzPrint when
    // IsGhabzPrint, else FrmTotalReport); every later one does nothing.
    void onTimer1Tick();

    // The viewer opened by the first tick, while it exists.
    QWidget *viewer() const { return m_viewer; }

public slots:
    // The viewer has closed: the waiting window closes too.
    void onViewerClosed();

private:
    QFrame *Panel3;
    QLabel *Label5;
    QTimer *Timer1;
    bool m_viewerOpened = false;
    bool m_viewerClosed = false;
    QPointer<QWidget> m_viewer;
};
