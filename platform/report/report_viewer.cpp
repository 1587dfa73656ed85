#include "platform/report/report_viewer.h"

#include "platform/report/report.h"
#include "platform/seams.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace report {

// The sheets of the shown report at the viewer's zoom, one below the other.
class PageArea : public QWidget {
public:
    explicit PageArea(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    void setPages(Report *report, double zoom) {
        m_report = report;
        m_zoom = zoom;
        const QSizeF page = pageSize();
        const int pages = m_report ? m_report->pageCount() : 0;
        if (pages == 0) {
            setFixedSize(0, 0);
        } else {
            setFixedSize(int(std::ceil(page.width())) + 2 * kGap,
                         int(std::ceil(pages * (page.height() + kGap))) + kGap);
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
        if (!m_report || m_report->pageCount() == 0)
            return;
        const QSizeF page = pageSize();
        const double step = page.height() + kGap;
        const int first = std::max(0, int((event->rect().top() - kGap) / step));
        const int last = std::min(m_report->pageCount() - 1, int(event->rect().bottom() / step));
        for (int i = first; i <= last; ++i) {
            const QRectF sheet(kGap, kGap + i * step, page.width(), page.height());
            painter.fillRect(sheet.translated(3, 3), QColor(0x40, 0x40, 0x40));
            m_report->renderPage(i, painter, sheet);
        }
    }

private:
    static constexpr int kGap = 12;
    QSizeF pageSize() const {
        if (!m_report)
            return {};
        const QSizeF mm = m_report->pageSizeMm();
        return QSizeF(mm.width() / 25.4 * logicalDpiX() * m_zoom,
                      mm.height() / 25.4 * logicalDpiY() * m_zoom);
    }

    Report *m_report = nullptr;
    double m_zoom = 1.0;
};

} // namespace report

namespace {
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
// What the page area puts beside a sheet: the gap on each side and the
// sheet's shadow.
constexpr int kBesideSheet = 2 * 12 + 3;

// The system's print dialog. Tests never reach it: in test mode it answers
// "cancelled" without showing anything.
bool choosePrinter(QWidget *parent, QPrinter &printer, int pages) {
    if (seam::testing::enabled())
        return false;
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, pages);
    return dialog.exec() == QDialog::Accepted;
}
} // namespace

ReportViewer::ReportViewer(QWidget *parent) : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto *buttons = new QHBoxLayout;
    auto makeButton = [&](const char *name, const QString &text) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        buttons->addWidget(button);
        return button;
    };
    m_print = makeButton("printButton", QStringLiteral("چاپ"));
    m_savePdf = makeButton("savePdfButton", QStringLiteral("ذخيره PDF"));
    m_zoomIn = makeButton("zoomInButton", QStringLiteral("بزرگ نمايي"));
    m_zoomOut = makeButton("zoomOutButton", QStringLiteral("كوچك نمايي"));
    buttons->addStretch();
    layout->addLayout(buttons);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageScrollArea"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pages = new report::PageArea(m_scroll);
    m_pages->setObjectName(QStringLiteral("pageArea"));
    m_scroll->setWidget(m_pages);
    layout->addWidget(m_scroll, 1);

    connect(m_zoomIn, &QPushButton::clicked, this, &ReportViewer::zoomIn);
    connect(m_zoomOut, &QPushButton::clicked, this, &ReportViewer::zoomOut);
    connect(m_print, &QPushButton::clicked, this, &ReportViewer::printReport);
    connect(m_savePdf, &QPushButton::clicked, this, &ReportViewer::saveAsPdf);
    m_pages->setPages(nullptr, m_zoom);
    updateButtons();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReportSource(Report *report) {
    m_report = report;
    if (m_shown && m_shown != report) {
        m_shown = nullptr;
        m_pages->setPages(nullptr, m_zoom);
        updateButtons();
    }
}

void ReportViewer::viewReport() {
    m_shown = (m_report && m_report->pageCount() > 0) ? m_report : nullptr;
    m_pages->setPages(m_shown, m_zoom);
    fitPageWidth();
    m_scroll->ensureVisible(0, 0);
    updateButtons();
}

void ReportViewer::setZoom(double zoom) {
    m_zoomChosen = true;
    applyZoom(zoom);
}

void ReportViewer::applyZoom(double zoom) {
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    m_pages->setPages(m_shown, m_zoom);
    updateButtons();
}

double ReportViewer::fitZoom(int viewportWidth, double pageWidth) {
    if (pageWidth <= 0)
        return 1.0;
    return std::clamp((viewportWidth - kBesideSheet) / pageWidth, kMinZoom, 1.0);
}

void ReportViewer::fitPageWidth() {
    if (m_zoomChosen || !m_shown || !isVisible())
        return;
    // The room beside the vertical scroll bar, which a page taller than the
    // viewer always brings.
    const int room =
        m_scroll->maximumViewportSize().width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const double pageWidth = m_shown->pageSizeMm().width() / 25.4 * m_pages->logicalDpiX();
    applyZoom(fitZoom(room, pageWidth));
}

void ReportViewer::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    fitPageWidth();
}

void ReportViewer::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fitPageWidth();
}

void ReportViewer::zoomIn() { setZoom(m_zoom * kZoomStep); }
void ReportViewer::zoomOut() { setZoom(m_zoom / kZoomStep); }

void ReportViewer::printReport() {
    if (!m_shown)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(this, printer, m_shown->pageCount()))
        return;
    if (!m_shown->print(printer))
        seam::message(this, QStringLiteral("چاپ گزارش انجام نشد"), QStringLiteral("توجه"),
                      seam::Icon::Critical);
}

void ReportViewer::saveAsPdf() {
    if (!m_shown)
        return;
    QString path = seam::saveFileName(this, QStringLiteral("ذخيره گزارش"), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    if (!m_shown->exportPdf(path))
        seam::message(this, QStringLiteral("فايل گزارش ذخيره نشد"), QStringLiteral("توجه"),
                      seam::Icon::Critical);
}

void ReportViewer::updateButtons() {
    const bool shown = m_shown != nullptr;
    m_print->setEnabled(shown);
    m_savePdf->setEnabled(shown);
    m_zoomIn->setEnabled(shown && m_zoom < kMaxZoom - 1e-9);
    m_zoomOut->setEnabled(shown && m_zoom > kMinZoom + 1e-9);
}
