#include "station/printing/frm_waiting.h"

#include "platform/seams.h"
#include "platform/twips.h"
#include "station/printing/frm_ghabz_print.h"
#include "station/printing/frm_total_report.h"
#include "station/shared_state.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

FrmWaiting::FrmWaiting(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmWaiting"));
    // Borderless; as a dialog owned by the caller it has no taskbar entry.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(twips::toPixels(5175), twips::toPixels(1440));
    if (QScreen *s = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(rect());
    Panel3->setAutoFillBackground(true);
    QPalette panel = Panel3->palette();
    panel.setColor(QPalette::Window, Qt::white);
    Panel3->setPalette(panel);

    Label5 = new QLabel(QStringLiteral("لطفا كمي صبر كنيد"), Panel3);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(Panel3->rect());
    Label5->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("B Titr"), 36);
    font.setBold(true);
    Label5->setFont(font);
    QPalette label = Label5->palette();
    label.setColor(QPalette::WindowText, Qt::blue);
    Label5->setPalette(label);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &FrmWaiting::onTimer1Tick);
    Timer1->start();
}

FrmWaiting::~FrmWaiting() {
    // A viewer still open goes with this window; its end must not reach a
    // window that is half destroyed.
    if (m_viewer)
        m_viewer->disconnect(this);
}

void FrmWaiting::onTimer1Tick() {
    if (m_viewerOpened)
        return;
    m_viewerOpened = true;
    Timer1->stop();

    ReportWindow *viewer = shared().IsGhabzPrint ? static_cast<ReportWindow *>(new FrmGhabzPrint(this))
                                                 : static_cast<ReportWindow *>(new FrmTotalReport(this));
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    m_viewer = viewer;
    connect(viewer, &ReportWindow::closed, this, &FrmWaiting::onViewerClosed);
    connect(viewer, &QObject::destroyed, this, &FrmWaiting::onViewerClosed);
    // Returns when the viewer has closed; nothing of this window is used
    // after it, since its close may already be under way.
    seam::showModal(viewer);
}

void FrmWaiting::onViewerClosed() {
    if (m_viewerClosed)
        return;
    m_viewerClosed = true;
    close();
}
