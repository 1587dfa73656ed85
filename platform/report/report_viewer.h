#pragma once
// The report viewer: shows the pages of a report one below the other in a
// scroll area, right to left, with buttons to zoom in and out, to print (the
// system's print dialog), to save the report as a PDF file and to go to the
// first, previous, next and last page or to a page typed by number. Only the
// pages in sight are painted, so a report of many pages opens at once.
//
// The page area takes the keyboard as the viewer opens: Page Down and Page
// Up go one screen, the arrows scroll, Ctrl+Home and Ctrl+End go to the
// first and the last page, Ctrl+P prints and Escape closes the viewer's
// window as its close button does.
//
// A save as PDF or a print runs in steps on the event loop: a few pages at a
// time (see report_output.h), behind a progress window `outputProgress`
// that is modal to the viewer's window and shows "صفحه x از y"
// (`progressLabel`), a bar (`progressBar`) and "انصراف" (`cancelButton`,
// also Escape). Meanwhile the viewer is disabled, so no click or key
// reaches it; after a cancel the viewer is as it was.

#include <QPair>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <memory>

class QLabel;
class QPrinter;
class QTimer;
class ReportOutput;
class QLineEdit;
class QPushButton;
class Report;

namespace report {
class PageView;
class OutputProgress;
}

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // The report to show, not owned: it must stay alive while the viewer shows
    // it, or be replaced first. nullptr empties the viewer.
    void setReportSource(Report *report);
    Report *reportSource() const { return m_report; }
    // Shows the report source from its first page; its data must have been
    // read (Report::readData). A source without data leaves the viewer empty.
    void viewReport();
    // The report whose pages are shown (nullptr while empty).
    Report *shownReport() const { return m_shown; }

    // The report source has more pages than before (its rows still coming
    // in): shows them, and shows the report once its first page is there.
    void pagesChanged();

    // One sheet at the current zoom, in pixels; the first and last page in
    // sight (-1, -1 when none); scrolls a page to the top.
    QSizeF sheetSize() const;
    QPair<int, int> visiblePages() const;
    void showPage(int page);
    // The page the viewer counts as shown (0-based; -1 when empty): the one
    // gone to last, else the one that takes most of the window, the last
    // one once the scroll bar is at its end.
    int currentPage() const;
    // Where a page is painted, in the coordinates of the page area.
    QRectF pageRect(int page) const;

    double zoom() const { return m_zoom; }
    // The operator's zoom; from then on the viewer keeps it.
    void setZoom(double zoom);

    // The zoom at which a page pageWidth pixels wide at zoom 1, with the
    // gaps beside it, fits a viewport viewportWidth pixels wide: never above
    // 1 (a page is not enlarged beyond its size on a wide screen) and never
    // below the smallest zoom.
    static double fitZoom(int viewportWidth, double pageWidth);

    // Tests never see the system's print dialog: in test mode a print goes
    // to the PDF file named here (once), and is cancelled when none is.
    static void printNextToFile(const QString &pdfPath);

    // A save or a print under way, and its progress window (nullptr when
    // none). Each step paints pages for about outputStepMs() milliseconds
    // (one page when 0).
    bool outputting() const;
    QWidget *progressWindow() const;
    static int &outputStepMs();

public slots:
    void zoomIn();
    void zoomOut();
    // Asks for a printer with the system's print dialog, then prints.
    void printReport();
    // Asks for a file name (seam::saveFileName), then writes the PDF.
    void saveAsPdf();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    // Goes to the page typed in the page box; a number that names no page
    // is refused with a message.
    void goToTypedPage();
    // Stops the save or print under way (the progress window's cancel).
    void cancelOutput();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateButtons();
    // Until the operator zooms, the shown report opens at the zoom at which
    // its page's width fits the viewer.
    void fitPageWidth();
    void applyZoom(double zoom);
    void goTo(int page);

    Report *m_report = nullptr;
    Report *m_shown = nullptr;
    double m_zoom = 1.0;
    bool m_zoomChosen = false;
    QPushButton *m_zoomIn = nullptr;
    QPushButton *m_zoomOut = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_savePdf = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
    QLineEdit *m_pageBox = nullptr;
    QLabel *m_pageLabel = nullptr;
    report::PageView *m_pages = nullptr;

    // The save or print under way.
    void startOutput(std::unique_ptr<ReportOutput> output, bool saving);
    void outputNextStep();
    // Ends it: told to the operator unless quietly (the report went away).
    void stopOutput(bool cancelled, bool quietly = false);
    void endOutput();
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<ReportOutput> m_output;
    bool m_saving = false;
    // Not the viewer's child (a disabled viewer would disable it too): it
    // may go with the viewer's window first.
    QPointer<report::OutputProgress> m_progress;
    QTimer *m_outputTimer = nullptr;
};
