#include "platform/report/report_viewer.h"

#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "platform/report/report_output.h"
#include "platform/seams.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <utility>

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
        setFocusPolicy(Qt::StrongFocus);
    }

    // Called whenever the page shown or the number of pages may have changed.
    std::function<void()> pageChanged;

    void setPages(Report *report, double zoom) {
        const bool same = m_report == report && m_step > 0;
        // The page at the top stays at the top when the zoom changes.
        const double top = same ? offset() / m_step : 0;
        // Sideways, the part of the page in view stays in view: an edge in
        // view stays in view, otherwise the point in the middle stays there.
        const QScrollBar *h = horizontalScrollBar();
        const int wasAt = h->value(), wasMax = h->maximum();
        const double middle = (wasAt + viewport()->width() / 2.0) / std::max(1.0, contentWidth());
        m_report = report;
        m_zoom = zoom;
        const Navigating navigating(this);
        if (!same)
            m_current = 0;
        updateRange();
        scrollToY(top * m_step);
        int x = 0;
        if (same && wasMax > 0 && wasAt >= wasMax)
            x = h->maximum();
        else if (same && wasMax > 0 && wasAt > 0)
            x = int(std::lround(middle * contentWidth() - viewport()->width() / 2.0));
        horizontalScrollBar()->setValue(x);
        viewport()->update();
        notify();
    }
    // The report has more pages than before (rows still coming in).
    // Painted again only when new pages come into sight, or when the read
    // is complete (the totals and the number of pages show): a report read
    // in many steps is not painted again at each.
    void pagesChanged() {
        const int before = m_knownPages;
        {
            const Navigating navigating(this);
            updateRange();
        }
        if (before == 0 || visiblePages().second >= before || !m_report || !m_report->reading())
            viewport()->update();
        notify();
    }

    QSizeF sheetSize() const {
        if (!m_report)
            return {};
        const QSizeF mm = m_report->pageSizeMm();
        return QSizeF(mm.width() / 25.4 * logicalDpiX() * m_zoom,
                      mm.height() / 25.4 * logicalDpiY() * m_zoom);
    }
    double contentHeight() const { return pages() == 0 ? 0 : pages() * m_step + kGap; }
    double contentWidth() const { return pages() == 0 ? 0 : std::ceil(sheetSize().width()) + 2 * kGap; }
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

    int currentPage() const { return pages() == 0 ? -1 : std::min(m_current, pages() - 1); }

    void scrollToPage(int page) {
        {
            const Navigating navigating(this);
            m_current = std::max(0, page);
            scrollToY(page * m_step);
        }
        notify();
    }

    // Where a page's sheet is painted in the viewport. Centred when the
    // sheet is narrower than the window; otherwise the scroll bar moves it.
    // In a right-to-left window the bar starts at its right end, where a
    // page starts: there the sheet's right edge is in view, and the handle
    // moved to the left brings its left part in.
    QRectF pageRect(int page) const {
        const QSizeF sheet = sheetSize();
        double left;
        if (sheet.width() + 2 * kGap <= viewport()->width())
            left = (viewport()->width() - sheet.width()) / 2;
        else if (isRightToLeft())
            left = viewport()->width() - kGap - sheet.width() + horizontalScrollBar()->value();
        else
            left = kGap - horizontalScrollBar()->value();
        return QRectF(left, kGap + page * m_step - offset(), sheet.width(), sheet.height());
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
        const auto [first, last] = visiblePages();
        if (first < 0)
            return;
        for (int i = first; i <= last; ++i) {
            const QRectF sheet = pageRect(i);
            painter.fillRect(sheet.translated(3, 3), QColor(0x40, 0x40, 0x40));
            m_report->renderPage(i, painter, sheet);
        }
    }
    void resizeEvent(QResizeEvent *event) override {
        QAbstractScrollArea::resizeEvent(event);
        const double y = offset();
        {
            const Navigating navigating(this);
            updateRange();
            scrollToY(y);
        }
        notify();
    }
    void scrollContentsBy(int, int dy) override {
        viewport()->update();
        if (dy != 0 && !m_navigating) {
            m_current = pageInSight();
            notify();
        }
    }

private:
    static constexpr int kGap = 12;
    // The scroll bar's range is an int: a longer report moves it in larger
    // steps of pixels.
    static constexpr double kMaxRange = 1e9;

    // While the viewer itself moves the pages (a page gone to, a new zoom),
    // the page it counts as shown stays the one it chose.
    struct Navigating {
        explicit Navigating(PageView *view) : view(view), was(view->m_navigating) {
            view->m_navigating = true;
        }
        ~Navigating() { view->m_navigating = was; }
        PageView *view;
        bool was;
    };

    void notify() {
        if (pageChanged)
            pageChanged();
    }

    // The page that takes most of the window (the first of equals), or the
    // last page in sight once the scroll bar is at its end.
    int pageInSight() const {
        const auto [first, last] = visiblePages();
        if (first < 0)
            return 0;
        const QScrollBar *v = verticalScrollBar();
        if (v->maximum() > 0 && v->value() >= v->maximum())
            return last;
        const double top = offset(), bottom = top + viewport()->height();
        const double height = sheetSize().height();
        int best = first;
        double most = -1;
        for (int i = first; i <= last; ++i) {
            const double y = kGap + i * m_step;
            const double seen = std::min(bottom, y + height) - std::max(top, y);
            if (seen > most + 0.5) {
                most = seen;
                best = i;
            }
        }
        return best;
    }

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
        h->setRange(0, std::max(0, int(contentWidth()) - viewport()->width()));
        h->setPageStep(viewport()->width());
        h->setSingleStep(40);
    }

    Report *m_report = nullptr;
    double m_zoom = 1.0;
    double m_step = 0;
    double m_unit = 1;
    int m_knownPages = 0;
    int m_current = 0;
    bool m_navigating = false;
};

// The window of a save or print under way: the page being painted of how
// many, a bar and the cancel button. Escape and the window's close button
// cancel as the button does (QDialog's reject).
class OutputProgress : public QDialog {
public:
    OutputProgress(QWidget *parent, const QString &title) : QDialog(parent) {
        setObjectName(QStringLiteral("outputProgress"));
        setWindowTitle(title);
        setLayoutDirection(Qt::RightToLeft);
        // Modal to the window it belongs to; a viewer that is a window of
        // its own has none to own its progress, which is then modal to the
        // whole program.
        setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(this);
        m_label = new QLabel(this);
        m_label->setObjectName(QStringLiteral("progressLabel"));
        m_label->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_label);
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("progressBar"));
        m_bar->setTextVisible(false);
        layout->addWidget(m_bar);
        auto *cancel = new QPushButton(QStringLiteral("انصراف"), this);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        cancel->setAutoDefault(false);
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        setMinimumWidth(m_label->fontMetrics().horizontalAdvance(QStringLiteral("صفحه 88888888 از 88888888")) +
                         80);
    }
    void setProgress(int done, int total) {
        m_label->setText(QStringLiteral("صفحه %1 از %2").arg(std::min(done + 1, total)).arg(total));
        m_bar->setRange(0, std::max(1, total));
        m_bar->setValue(done);
    }

private:
    QLabel *m_label;
    QProgressBar *m_bar;
};

} // namespace report

namespace {
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
// What the page area puts beside a sheet: the gap on each side and the
// sheet's shadow.
constexpr int kBesideSheet = 2 * 12 + 3;
const QString kAttention = QStringLiteral("توجه");
// The button row: the room between its controls, beside a button's text and
// beside the page label's; the digits the page box shows.
constexpr int kRowSpacing = 6;
constexpr int kButtonPadding = 10;
constexpr int kLabelMargin = 4;
constexpr int kBoxDigits = 7;
const QString kSaveFailed = QStringLiteral("فايل گزارش ذخيره نشد");
const QString kPrintFailed = QStringLiteral("چاپ گزارش انجام نشد");

QString &nextPrintFile() {
    static QString path;
    return path;
}

// The system's print dialog. Tests never reach it: in test mode the print
// goes to the file a test named, or is cancelled.
bool choosePrinter(QWidget *parent, QPrinter &printer, int pages) {
    if (seam::testing::enabled()) {
        const QString path = std::exchange(nextPrintFile(), QString());
        if (path.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, pages);
    return dialog.exec() == QDialog::Accepted;
}

// A page number as typed: Latin, Persian or Arabic digits; 0 for none.
qint64 typedNumber(const QString &text) {
    qint64 n = 0;
    for (const QChar c : text) {
        if (c.digitValue() < 0)
            return 0;
        n = n * 10 + c.digitValue();
    }
    return n;
}
} // namespace

ReportViewer::ReportViewer(QWidget *parent) : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // Every control of the button row has a width of its own text's, fixed:
    // nothing in the row moves as pages come in, their count grows or the
    // page shown changes, and the row fits the viewer of the smallest window
    // (the style's least width of a button would not).
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(kRowSpacing);
    auto makeButton = [&](const char *name, const QString &text) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        // A click leaves the keyboard with the pages.
        button->setFocusPolicy(Qt::TabFocus);
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(text) + 2 * kButtonPadding);
        buttons->addWidget(button);
        return button;
    };
    m_print = makeButton("printButton", QStringLiteral("چاپ"));
    m_savePdf = makeButton("savePdfButton", QStringLiteral("ذخيره PDF"));
    m_zoomIn = makeButton("zoomInButton", QStringLiteral("بزرگ نمايي"));
    m_zoomOut = makeButton("zoomOutButton", QStringLiteral("كوچك نمايي"));
    buttons->addSpacing(12);
    m_first = makeButton("firstPageButton", QStringLiteral("صفحه اول"));
    m_previous = makeButton("previousPageButton", QStringLiteral("صفحه قبل"));
    m_pageBox = new QLineEdit(this);
    m_pageBox->setObjectName(QStringLiteral("pageNumberBox"));
    m_pageBox->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9\\x{06F0}-\\x{06F9}\\x{0660}-\\x{0669}]{0,9}")), m_pageBox));
    m_pageBox->setAlignment(Qt::AlignCenter);
    m_pageBox->setFixedWidth(
        m_pageBox->fontMetrics().horizontalAdvance(QString(kBoxDigits, QLatin1Char('0'))) + 12);
    buttons->addWidget(m_pageBox);
    // Room for the page and the count of the longest report a page box
    // can name within its width, with a margin that keeps the text clear of
    // the box and of the next button.
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setContentsMargins(kLabelMargin, 0, kLabelMargin, 0);
    const QString widest = QStringLiteral("صفحه %1 از %1").arg(QString(kBoxDigits, QLatin1Char('8')));
    m_pageLabel->setFixedWidth(m_pageLabel->fontMetrics().horizontalAdvance(widest) + 2 * kLabelMargin);
    buttons->addWidget(m_pageLabel);
    m_next = makeButton("nextPageButton", QStringLiteral("صفحه بعد"));
    m_last = makeButton("lastPageButton", QStringLiteral("صفحه آخر"));
    buttons->addStretch();
    layout->addLayout(buttons);

    m_pages = new report::PageView(this);
    m_pages->setObjectName(QStringLiteral("pageScrollArea"));
    m_pages->viewport()->setObjectName(QStringLiteral("pageArea"));
    layout->addWidget(m_pages, 1);
    // The keyboard goes to the pages as the viewer's window opens.
    setFocusProxy(m_pages);
    m_pages->setFocus();

    connect(m_zoomIn, &QPushButton::clicked, this, &ReportViewer::zoomIn);
    connect(m_zoomOut, &QPushButton::clicked, this, &ReportViewer::zoomOut);
    connect(m_print, &QPushButton::clicked, this, &ReportViewer::printReport);
    connect(m_savePdf, &QPushButton::clicked, this, &ReportViewer::saveAsPdf);
    connect(m_first, &QPushButton::clicked, this, &ReportViewer::firstPage);
    connect(m_previous, &QPushButton::clicked, this, &ReportViewer::previousPage);
    connect(m_next, &QPushButton::clicked, this, &ReportViewer::nextPage);
    connect(m_last, &QPushButton::clicked, this, &ReportViewer::lastPage);
    connect(m_pageBox, &QLineEdit::returnPressed, this, &ReportViewer::goToTypedPage);
    m_pages->pageChanged = [this] { updateButtons(); };
    m_pages->setPages(nullptr, m_zoom);
    updateButtons();
    m_outputTimer = new QTimer(this);
    m_outputTimer->setObjectName(QStringLiteral("outputTimer"));
    m_outputTimer->setInterval(0);
    connect(m_outputTimer, &QTimer::timeout, this, &ReportViewer::outputNextStep);
}

ReportViewer::~ReportViewer() {
    // A save or print left unfinished leaves nothing behind. Its progress
    // window goes now: it may have no parent to take it along.
    delete m_progress;
    m_progress = nullptr;
    if (m_output)
        stopOutput(true, true);
    m_pages->pageChanged = nullptr;
}

void ReportViewer::setReportSource(Report *report) {
    // The report written must stay: another one ends the save or print.
    if (m_output && report != m_shown)
        stopOutput(true, true);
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

int ReportViewer::currentPage() const { return m_shown ? m_pages->currentPage() : -1; }

QRectF ReportViewer::pageRect(int page) const { return m_pages->pageRect(page); }

void ReportViewer::printNextToFile(const QString &pdfPath) { nextPrintFile() = pdfPath; }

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

// The keys the page area leaves to the viewer (it scrolls with Page Up,
// Page Down and the arrows itself).
void ReportViewer::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && key == Qt::Key_Home) {
        firstPage();
    } else if (mods == Qt::ControlModifier && key == Qt::Key_End) {
        lastPage();
    } else if (mods == Qt::ControlModifier && key == Qt::Key_P) {
        if (m_print->isEnabled())
            printReport();
    } else if (mods == Qt::NoModifier && key == Qt::Key_Escape) {
        window()->close();
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ReportViewer::zoomIn() { setZoom(m_zoom * kZoomStep); }
void ReportViewer::zoomOut() { setZoom(m_zoom / kZoomStep); }

void ReportViewer::goTo(int page) {
    if (!m_shown || m_shown->pageCount() == 0)
        return;
    m_pages->scrollToPage(std::clamp(page, 0, m_shown->pageCount() - 1));
    updateButtons();
}

void ReportViewer::firstPage() { goTo(0); }
void ReportViewer::previousPage() { goTo(currentPage() - 1); }
void ReportViewer::nextPage() { goTo(currentPage() + 1); }
void ReportViewer::lastPage() { goTo(m_shown ? m_shown->pageCount() - 1 : 0); }

void ReportViewer::goToTypedPage() {
    const QString text = m_pageBox->text().trimmed();
    // Return in the box hands the keys back to the pages, whatever the
    // number: Page Up, Page Down and the arrows page on at once, also after
    // a number refused (the message box, once closed, gives the keyboard
    // back to the control that had it before it opened).
    m_pageBox->clear();
    m_pages->setFocus();
    if (!m_shown || text.isEmpty())
        return;
    const qint64 page = typedNumber(text);
    const int pages = m_shown->pageCount();
    if (page < 1 || page > pages) {
        const QString why = m_shown->reading() && page > pages
                                ? QStringLiteral("صفحه %1 هنوز خوانده نشده است").arg(page)
                                : QStringLiteral("شماره صفحه بايد از 1 تا %1 باشد").arg(pages);
        seam::message(this, why, kAttention, seam::Icon::Exclamation);
        m_pages->setFocus();
        return;
    }
    goTo(int(page - 1));
}

void ReportViewer::printReport() {
    if (!m_shown || m_output)
        return;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!choosePrinter(this, *printer, m_shown->pageCount()))
        return;
    std::unique_ptr<ReportOutput> output;
    try {
        output = ReportOutput::toPrinter(*m_shown, *printer);
    } catch (const ReportError &e) {
        seam::message(this, kPrintFailed + QStringLiteral(": ") + e.message(), kAttention, seam::Icon::Critical);
        return;
    }
    m_printer = std::move(printer);
    startOutput(std::move(output), false);
}

void ReportViewer::saveAsPdf() {
    if (!m_shown || m_output)
        return;
    QString path = seam::saveFileName(this, QStringLiteral("ذخيره گزارش"), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    std::unique_ptr<ReportOutput> output;
    try {
        output = ReportOutput::toPdf(*m_shown, path);
    } catch (const ReportError &e) {
        seam::message(this, kSaveFailed + QStringLiteral(": ") + e.message(), kAttention, seam::Icon::Critical);
        return;
    }
    startOutput(std::move(output), true);
}

int &ReportViewer::outputStepMs() {
    // Well under the tenth of a second within which a window must answer.
    static int ms = 20;
    return ms;
}

bool ReportViewer::outputting() const { return m_output != nullptr; }

QWidget *ReportViewer::progressWindow() const { return m_progress.data(); }

void ReportViewer::startOutput(std::unique_ptr<ReportOutput> output, bool saving) {
    m_output = std::move(output);
    m_saving = saving;
    // The viewer takes no input while the pages go out: a click or a key
    // meant for it is not kept for afterwards. Its progress window belongs
    // to the viewer's window, so that it stays enabled.
    setEnabled(false);
    setCursor(Qt::BusyCursor);
    m_progress = new report::OutputProgress(isWindow() ? nullptr : window(),
                                            saving ? QStringLiteral("ذخيره گزارش") : QStringLiteral("چاپ گزارش"));
    m_progress->setProgress(0, m_output->pageCount());
    connect(m_progress, &QDialog::rejected, this, &ReportViewer::cancelOutput);
    m_progress->show();
    m_outputTimer->start();
}

void ReportViewer::outputNextStep() {
    if (!m_output) {
        m_outputTimer->stop();
        return;
    }
    try {
        if (m_output->step(outputStepMs())) {
            endOutput();
            return;
        }
        if (m_progress)
            m_progress->setProgress(m_output->pagesDone(), m_output->pageCount());
    } catch (const ReportError &e) {
        const bool saving = m_saving;
        endOutput();
        seam::message(this, (saving ? kSaveFailed : kPrintFailed) + QStringLiteral(": ") + e.message(),
                      kAttention, seam::Icon::Critical);
    }
}

void ReportViewer::cancelOutput() {
    if (m_output)
        stopOutput(true);
}

void ReportViewer::stopOutput(bool cancelled, bool quietly) {
    const bool saving = m_saving;
    if (cancelled && m_output)
        m_output->cancel();
    endOutput();
    if (cancelled && !quietly)
        seam::message(this,
                      saving ? QStringLiteral("ذخيره گزارش لغو شد و فايلي نوشته نشد")
                             : QStringLiteral("چاپ گزارش لغو شد"),
                      kAttention, seam::Icon::Information);
}

void ReportViewer::endOutput() {
    m_outputTimer->stop();
    // The output paints on the printer: it goes first.
    m_output.reset();
    m_printer.reset();
    if (m_progress) {
        disconnect(m_progress, nullptr, this, nullptr);
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    setEnabled(true);
    unsetCursor();
    updateButtons();
    m_pages->setFocus();
}

void ReportViewer::updateButtons() {
    // Printed and saved once every row is read.
    const bool shown = m_shown != nullptr;
    const bool whole = shown && !m_shown->reading();
    m_print->setEnabled(whole);
    m_savePdf->setEnabled(whole);
    m_zoomIn->setEnabled(shown && m_zoom < kMaxZoom - 1e-9);
    m_zoomOut->setEnabled(shown && m_zoom > kMinZoom + 1e-9);
    // While rows come in, the count of pages is not known yet.
    const int pages = shown ? m_shown->pageCount() : 0;
    const int current = currentPage();
    m_first->setEnabled(shown && current > 0);
    m_previous->setEnabled(shown && current > 0);
    m_next->setEnabled(shown && current < pages - 1);
    m_last->setEnabled(shown && current < pages - 1);
    m_pageBox->setEnabled(shown);
    m_pageLabel->setText(shown ? QStringLiteral("صفحه %1 از %2")
                                     .arg(current + 1)
                                     .arg(whole ? QString::number(pages) : QStringLiteral("..."))
                               : QString());
}
