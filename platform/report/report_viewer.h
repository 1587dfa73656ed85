#pragma once
// The report viewer: shows the pages of a report one below the other in a
// scroll area, right to left, with buttons to zoom in and out, to print (the
// system's print dialog) and to save the report as a PDF file. Only the pages
// in sight are painted, so a report of many pages opens at once.

#include <QPair>
#include <QSizeF>
#include <QWidget>

class QPushButton;
class Report;

namespace report {
class PageView;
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

    double zoom() const { return m_zoom; }
    // The operator's zoom; from then on the viewer keeps it.
    void setZoom(double zoom);

    // The zoom at which a page pageWidth pixels wide at zoom 1, with the
    // gaps beside it, fits a viewport viewportWidth pixels wide: never above
    // 1 (a page is not enlarged beyond its size on a wide screen) and never
    // below the smallest zoom.
    static double fitZoom(int viewportWidth, double pageWidth);

public slots:
    void zoomIn();
    void zoomOut();
    // Asks for a printer with the system's print dialog, then prints.
    void printReport();
    // Asks for a file name (seam::saveFileName), then writes the PDF.
    void saveAsPdf();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateButtons();
    // Until the operator zooms, the shown report opens at the zoom at which
    // its page's width fits the viewer.
    void fitPageWidth();
    void applyZoom(double zoom);

    Report *m_report = nullptr;
    Report *m_shown = nullptr;
    double m_zoom = 1.0;
    bool m_zoomChosen = false;
    QPushButton *m_zoomIn = nullptr;
    QPushButton *m_zoomOut = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_savePdf = nullptr;
    report::PageView *m_pages = nullptr;
};
