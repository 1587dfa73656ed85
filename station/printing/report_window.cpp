/*
 * Runs the report load shared by both viewers and keeps the viewer sized to the window. showReport
 * stops any running read and detaches the viewer, then opens a fresh Report into m_report. It lets
 * the subclass apply its values, points every table at Data/db.mdb and starts reading. The rows
 * are read either whole at once or in budgeted steps by readNextStep, which a zero-interval timer
 * drives. Any exception along the way ends in failLoad, which empties the viewer and shows one
 * message.
 */
#include "station/printing/report_window.h"

#include "platform/install_settings.h"
#include "platform/program_folder.h"
#include "platform/report/report_viewer.h"
#include "platform/seams.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {
// The size the window takes when it is not maximized.
constexpr int kNormalWidth = 12000; // twips
constexpr int kNormalHeight = 9000;
constexpr int kViewerWidthMargin = 100;
constexpr int kViewerHeightMargin = 500;
} // namespace

bool &ReportWindow::readInSteps() {
    // Decided once, on the first call; the reference lets tests switch it afterwards.
    static bool steps = !seam::testing::enabled();
    return steps;
}

int &ReportWindow::stepBudgetMs() {
    // Well under the tenth of a second within which a window must answer.
    static int budget = 20;
    return budget;
}

const QString &ReportWindow::loadErrorText() {
    static const QString text = QStringLiteral("خطايي در نرم افزار گزارش گيري رخ داده است ");
    return text;
}

ReportWindow::ReportWindow(const QString &objectName, const QString &caption, QWidget *parent)
    : QWidget(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    // A fixed dialog border with only the close button; as a dialog owned by
    // the waiting window it has no taskbar entry of its own.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setLayoutDirection(Qt::RightToLeft);
    resize(twips::toPixels(kNormalWidth), twips::toPixels(kNormalHeight));
    if (QScreen *s = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    CrystalReport = new ReportViewer(this);
    CrystalReport->setObjectName(QStringLiteral("CrystalReport"));
    CrystalReport->move(0, 0);
    // The viewer must exist before the first fit, since fitViewer resizes it.
    fitViewer();
    m_readTimer = new QTimer(this);
    m_readTimer->setObjectName(QStringLiteral("readTimer"));
    m_readTimer->setInterval(0);
    connect(m_readTimer, &QTimer::timeout, this, &ReportWindow::readNextStep);
    // Maximizing resizes the window, and resizeEvent fits the viewer again.
    setWindowState(Qt::WindowMaximized);
}

ReportWindow::~ReportWindow() {
    // The viewer must not outlive the report it points at.
    CrystalReport->setReportSource(nullptr);
}

Report *ReportWindow::report() { return m_report ? &*m_report : nullptr; }

void ReportWindow::showReport(const std::function<QString()> &templatePath,
                              const std::function<void(Report &)> &apply) {
    // The viewer lets go of the last load's report before it is replaced.
    m_readTimer->stop();
    CrystalReport->setReportSource(nullptr);
    CrystalReport->viewReport();
    m_report.reset();
    try {
        // templatePath is called inside the try, so a ReportError it throws also ends in failLoad.
        m_report.emplace(Report::open(templatePath()));
        Report &report = *m_report;
        apply(report);
        const QString dataFile = programFolder::file(QStringLiteral("Data/db.mdb"));
        const QString password = InstallSettings::load().databasePassword;
        for (const QString &table : report.tables())
            report.setTableConnection(table, dataFile, password);
        report.beginRead();
        CrystalReport->setReportSource(&report);
        // In steps the viewer is shown at once, so the first page appears while the timer reads
        // the rest.
        if (readInSteps()) {
            CrystalReport->viewReport();
            m_readTimer->start();
            return;
        }
        // A budget of -1 is passed until readStep returns true, the same end signal readNextStep
        // waits for.
        while (!report.readStep(-1)) {
        }
        CrystalReport->viewReport();
    } catch (const std::exception &) {
        failLoad();
    }
}

bool ReportWindow::readingReport() const { return m_report && m_report->reading(); }

void ReportWindow::readNextStep() {
    // A tick with no report, or with its read finished, only stops the timer.
    if (!readingReport()) {
        m_readTimer->stop();
        return;
    }
    try {
        if (m_report->readStep(stepBudgetMs()))
            m_readTimer->stop();
        // Runs after every step, the last one included, so the viewer picks up the pages read so
        // far.
        CrystalReport->pagesChanged();
    } catch (const std::exception &) {
        m_readTimer->stop();
        failLoad();
    }
}

void ReportWindow::failLoad() {
    CrystalReport->setReportSource(nullptr);
    CrystalReport->viewReport();
    seam::message(this, loadErrorText(), QStringLiteral("توجه"), seam::Icon::Critical);
}

void ReportWindow::fitViewer() {
    if (isMinimized())
        return;
    // The margins are applied in twips; a window smaller than the margins gives a size of 0, not a
    // negative one.
    const int width = twips::fromPixels(this->width()) - kViewerWidthMargin;
    const int height = twips::fromPixels(this->height()) - kViewerHeightMargin;
    CrystalReport->resize(twips::toPixels(std::max(0, width)), twips::toPixels(std::max(0, height)));
}

void ReportWindow::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    fitViewer();
}

void ReportWindow::closeEvent(QCloseEvent *e) {
    QWidget::closeEvent(e);
    // Only an accepted close emits closed, so the waiting window does not close while this one
    // stays open.
    if (e->isAccepted())
        emit closed();
}
