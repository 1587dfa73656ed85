#include "platform/report/report_viewer.h"

#include "platform/report/report.h"
#include "platform/seams.h"

#include <QAbstractScrollArea>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace report {

// The sheets of the shown report at the viewer's zoom, one below the other.
// The area is as big as the window shows, not as the pages: a report of tens
// of thousands of pages would pass the largest height a widget can have. It
// paints the sheets in sight from their numbers, and its vertical scroll bar
// counts the height of all pages in steps of `unit` pixels, so that every
// page can be reached at every zoom.
class PageView : public QAbstractScrollArea {
public:
    explicit PageView(QWidget *parent) : QAbstractScrollArea(parent) {
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    void setPages(Report *report, double zoom) {
        // The page at the top stays at the top when the zoom changes.
        const double top = m_report == report && m_step > 0 ? offset() / m_step : 0;
        m_report = report;
        m_zoom = zoom;
        updateRange();
        scrollToY(top * m_step);
        viewport()->update();
    }
    // The report has more pages than before (rows still coming in).
    // Painted again only when new pages come into sight, or when the read
    // is complete (the totals and the number of pages show): a report read
    // in many steps is not painted again at each.
    void pagesChanged() {
        const int before = m_knownPages;
        updateRange();
        if (before == 0 || visiblePages().second >= before || !m_report || !m_report->reading())
            viewport()->update();
    }

    QSizeF sheetSize() const {
        if (!m_report)
            return {};
        const QSizeF mm = m_report->pageSizeMm();
        return QSizeF(mm.width() / 25.4 * logicalDpiX() * m_zoom,
                      mm.height() / 25.4 * logicalDpiY() * m_zoom);
    }
    double contentHeight() const { return pages() == 0 ? 0 : pages() * m_step + kGap; }
    int pages() const { return m_report ? m_report->pageCount() : 0; }

    // The first and last page in sight (-1, -1 when none).
    QPair<int, int> visiblePages() const {
        if (pages() == 0 || m_step <= 0)
            return {-1, -1};
        const double top = offset(), bottom = top + viewport()->height();
        int first = std::max(0, int((top - kGap) / m_step));
        while (first < pages() && kGap + first * m_step + sheetSize().height() <= top)
            ++first;
        const int last = std::min(pages() - 1, int((bottom - kGap) / m_step));
        if (first > last)
            return {-1, -1};
        return {first, last};
    }

    void scrollToPage(int page) { scrollToY(page * m_step); }

protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
        const auto [first, last] = visiblePages();
        if (first < 0)
            return;
        const QSizeF page = sheetSize();
        const double top = offset();
        // Centred when narrower than the window; otherwise the scroll bar
        // moves it, its right edge first in a right-to-left window.
        const double width = page.width() + 2 * kGap;
        double left = kGap;
        if (width <= viewport()->width())
            left = (viewport()->width() - page.width()) / 2;
        else
            left = kGap - horizontalScrollBar()->value();
        for (int i = first; i <= last; ++i) {
            const QRectF sheet(left, kGap + i * m_step - top, page.width(), page.height());
            painter.fillRect(sheet.translated(3, 3), QColor(0x40, 0x40, 0x40));
            m_report->renderPage(i, painter, sheet);
        }
    }
    void resizeEvent(QResizeEvent *event) override {
        QAbstractScrollArea::resizeEvent(event);
        const double y = offset();
        updateRange();
        scrollToY(y);
    }
    void scrollContentsBy(int, int) override { viewport()->update(); }

private:
    static constexpr int kGap = 12;
    // The scroll bar's range is an int: a longer report moves it in larger
    // steps of pixels.
    static constexpr double kMaxRange = 1e9;

    double offset() const {
        const double y = verticalScrollBar()->value() * m_unit;
        return std::max(0.0, std::min(y, contentHeight() - viewport()->height()));
    }
    void scrollToY(double y) { verticalScrollBar()->setValue(int(std::llround(y / m_unit))); }
    void updateRange() {
        m_knownPages = pages();
        const QSizeF page = sheetSize();
        m_step = page.height() + kGap;
        const double height = contentHeight();
        m_unit = std::max(1.0, std::ceil(height / kMaxRange));
        const double room = std::max(0.0, height - viewport()->height());
        QScrollBar *v = verticalScrollBar();
        v->setRange(0, int(std::ceil(room / m_unit)));
        v->setPageStep(std::max(1, int(viewport()->height() / m_unit)));
        v->setSingleStep(std::max(1, int(40 / m_unit)));
        QScrollBar *h = horizontalScrollBar();
        const int width = pages() == 0 ? 0 : int(std::ceil(page.width())) + 2 * kGap;
        h->setRange(0, std::max(0, width - viewport()->width()));
        h->setPageStep(viewport()->width());
        h->setSingleStep(40);
    }

    Report *m_report = nullptr;
    double m_zoom = 1.0;
    double m_step = 0;
    double m_unit = 1;
    int m_knownPages = 0;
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

    m_pages = new report::PageView(this);
    m_pages->setObjectName(QStringLiteral("pageScrollArea"));
    m_pages->viewport()->setObjectName(QStringLiteral("pageArea"));
    layout->addWidget(m_pages, 1);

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
    m_pages->scrollToPage(0);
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

void ReportViewer::pagesChanged() {
    if (!m_shown && m_report && m_report->pageCount() > 0)
        viewReport();
    else if (m_shown)
        m_pages->pagesChanged();
    updateButtons();
}

QSizeF ReportViewer::sheetSize() const { return m_pages->sheetSize(); }

QPair<int, int> ReportViewer::visiblePages() const { return m_pages->visiblePages(); }

void ReportViewer::showPage(int page) { m_pages->scrollToPage(page); }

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
        m_pages->maximumViewportSize().width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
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
    // Printed and saved once every row is read.
    const bool shown = m_shown != nullptr;
    const bool whole = shown && !m_shown->reading();
    m_print->setEnabled(whole);
    m_savePdf->setEnabled(whole);
    m_zoomIn->setEnabled(shown && m_zoom < kMaxZoom - 1e-9);
    m_zoomOut->setEnabled(shown && m_zoom > kMinZoom + 1e-9);
}
