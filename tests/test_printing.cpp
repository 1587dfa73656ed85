// The printing pipeline: the main window's print button, the waiting window
// and its timer, the receipt and total-report viewer windows with their load,
// their one error message and their resize rule, and a receipt saved as PDF.

#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/report/report.h"
#include "platform/report/report_template.h"
#include "platform/report/report_viewer.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "station/common/number_words.h"
#include "station/main_window/frm_main.h"
#include "station/printing/frm_ghabz_print.h"
#include "station/printing/frm_total_report.h"
#include "station/printing/frm_waiting.h"
#include "station/shared_state.h"
#include "station/weighing/weighing_common.h"
#include "station/window_registry.h"
#include "tests/support/fixture.h"
#include "tests/support/pdf_text.h"
#include "tests/support/viewer_output.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>

#include <sys/resource.h>

namespace {

// The exact text of the single error message a failed viewer load shows; loadFailure compares it
// character for character, so the trailing space is part of the expected value.
const QString kLoadError = QStringLiteral("خطايي در نرم افزار گزارش گيري رخ داده است ");
// The title that loadFailure expects on that same error message.
const QString kAttention = QStringLiteral("توجه");
// The suffix that the receipt's "harf" formula field appends to the words. It has spaces on both
// sides, so the expected field is always words + kKilogram; with empty words (receiptWords'
// "empty" row) it is kKilogram alone.
const QString kKilogram = QStringLiteral(" کيلوگرم ");
// The selection handed over for total reports: Tarikh from 14030101 to 14030131 inclusive. A
// receipt dated 14030105 or 14030110 is selected and one dated 14030301 is not. Selection formulas
// are compared against this exact string, leading space included.
const QString kMonth = QStringLiteral(" {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131");

// A receipt with explicit id, day and weights (0 as second weight: open).
void addReceipt(TestFolder &f, int id, int tarikh, double firstw, int secendw) {
    // Compelet is derived from the second weight: a non-zero secendw stores 1, and 0 stores 0. For
    // example, addReceipt(f, 2, 14030110, 12000, 0) stores an open receipt. Khodroid is fixed at
    // 1234567, and the customer, goods and user ids are all 1.
    f.exec(
        QStringLiteral("INSERT INTO TblMain (id, Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Karbarid, "
                       "Firstw, Secendw, Compelet) VALUES (?, ?, 1234567, 'ب', 1, 1, 1, ?, ?, ?)"),
        {id, tarikh, firstw, secendw, secendw != 0 ? 1 : 0});
}

// Collects the ID column of each row in report order. A null report yields an empty list, so a
// viewer showing nothing compares equal to QList<int>{} (the failing row of totalReportSelection).
QList<int> ids(const Report *report) {
    QList<int> result;
    for (int i = 0; report && i < report->rowCount(); ++i)
        result << report->value(i, QStringLiteral("ID")).toInt();
    return result;
}

// Delivers pending DeferredDelete events so that windows scheduled with deleteLater are destroyed
// now. No event loop runs between the test's steps, so the QPointer checks that follow depend on
// this call.
void processDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The hand-over of a receipt print, as the main window fills it.
void handOverReceipt(int id, double net) {
    // Sets the three shared values a receipt print reads. For example, handOverReceipt(7, 8000)
    // gives the formula " {QrMain.ID} = 7", the words for 8000, and IsGhabzPrint true. ReportFile
    // and the dates are left as they were.
    SharedState &s = shared();
    s.ReportFormula = QStringLiteral(" {QrMain.ID} = ") + QString::number(id);
    s.NetWeightWords = NumberToWords(net);
    s.IsGhabzPrint = true;
}

// The hand-over of a total report, as the report form fills it.
void handOverTotal(const QString &file, const QString &formula = kMonth) {
    // The dates are in slash form, while kMonth compares Tarikh as plain digits. IsGhabzPrint
    // false makes the waiting window open FrmTotalReport rather than FrmGhabzPrint (see
    // waitingOpensOneViewer).
    SharedState &s = shared();
    s.ReportFormula = formula;
    s.ReportFile = file;
    s.ReportFromDate = QStringLiteral("1403/01/01");
    s.ReportToDate = QStringLiteral("1403/01/31");
    s.IsGhabzPrint = false;
}

// Receipts enough for a total report of many pages (the month of kMonth).
void addManyReceipts(TestFolder &f, int count) {
    // Inserts all rows in one transaction. Row i has Firstw 4000 + i and Secendw 4000, so its net
    // weight is i. All rows fall on 14030105, inside kMonth, and all are complete, so each row
    // reaches the total report.
    auto db = Database::open(f.connStr());
    db->begin();
    for (int i = 1; i <= count; ++i)
        db->execute(QStringLiteral("INSERT INTO TblMain (id, Tarikh, Khodroid, Kalaid, Moshtariid, Firstw, "
                                   "Secendw, Compelet) VALUES (?, 14030105, 1234567, 1, 1, ?, 4000, 1)"),
                    {i, 4000 + i});
    db->commit();
}

// The files of a folder, by name.
QStringList filesIn(const QString &folder) {
    // Hidden files are listed too, so no leftover output file, temporary or not, escapes the
    // "folder is empty" checks. Sorting by name keeps the comparisons with one-name lists stable.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A save or print paints one page per step, so that a test sees it under way.
struct OnePagePerStep {
    // Sets the output step budget to 0 for this object's lifetime; the test's own comments
    // describe that as one page painted per step.
    OnePagePerStep() { ReportViewer::outputStepMs() = 0; }
    // Restores 20, the value the other tests run with. Because this happens in a destructor, it
    // runs even when a failed QVERIFY returns from the test early.
    ~OnePagePerStep() { ReportViewer::outputStepMs() = 20; }
};

} // namespace

// Each test row gets a fresh TestFolder and window registry. The tests reach the code under test
// through shared(), windows() and seam::testing, and read back from those the windows and messages
// it produced.
class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test row. The registry is reset so a hook a previous row installed, such
    // as windows().waiting, cannot count or swallow this row's calls. outputCancelled replaces
    // this folder only when its edition is not 3.
    void init() {
        m_folder = std::make_unique<TestFolder>();
        windows() = WindowRegistry{};
    }
    // The registry is emptied before the folder is freed, so no hook captured by a finished row
    // outlives it.
    void cleanup() {
        windows() = WindowRegistry{};
        m_folder.reset();
    }

    // --- main window ----------------------------------------------------------

    void mainWindowEmptyListPrintsNothing() {
        // Counts calls to the waiting-window hook; the click on an empty list must leave it at 0.
        int opened = 0;
        windows().waiting = [&](QWidget *) { ++opened; };
        FrmMain main;
        seam::testing::clear(); // the serial port's message of the load
        SharedState &s = shared();
        // Sentinel values: any write by the print button to the hand-over would change one of them
        // and fail the comparisons below.
        s.ReportFormula = QStringLiteral("before");
        s.NetWeightWords = QStringLiteral("before");
        s.IsGhabzPrint = false;
        QTest::mouseClick(main.findChild<QPushButton *>(QStringLiteral("Btn_ghabzPrint")), Qt::LeftButton);
        QCOMPARE(opened, 0);
        QCOMPARE(s.ReportFormula, QStringLiteral("before"));
        QCOMPARE(s.NetWeightWords, QStringLiteral("before"));
        QCOMPARE(s.IsGhabzPrint, false);
        QVERIFY(seam::testing::shown().isEmpty());
    }

    // From the print button through the waiting window to the receipt
    // viewer, which shows the one chosen receipt with its words; closing the
    // viewer closes the waiting window.
    void mainWindowPrintsChosenReceipt() {
        // Three receipts whose net weights are 5000, 8000 and 5000. Only receipt 7 has 8000, so
        // the words check below proves that the chosen row, and not a neighbour, was handed over.
        addReceipt(*m_folder, 6, 14030105, 11000, 6000);
        addReceipt(*m_folder, 7, 14030105, 15000, 7000);
        addReceipt(*m_folder, 8, 14030106, 9000, 4000);
        // After this call the print button opens a real FrmWaiting, which the modalWindows check
        // below finds, instead of calling a counting hook.
        registerStationWindows();
        FrmMain main;
        main.resize(1280, 800);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        seam::testing::clear();
        main.findChild<QTabWidget *>(QStringLiteral("Tab_Main"))->setCurrentIndex(1);
        auto *grid = main.findChild<DataGrid *>(QStringLiteral("Dtg_Main"));
        QVERIFY(grid);
        grid->setCurrentIndex(grid->model()->index(1, 0)); // newest first: 8, 7, 6
        QCOMPARE(grid->cellText(1, 0), QStringLiteral("7"));
        // The data control's recordset position follows the grid selection: row 1 of the grid is
        // position 1, and the hand-over reads receipt 7 from there.
        QCOMPARE(main.findChild<DataControl *>(QStringLiteral("Adodc2"))->recordset().position(), 1L);

        QTest::mouseClick(main.findChild<QPushButton *>(QStringLiteral("Btn_ghabzPrint")), Qt::LeftButton);
        // Exactly one modal window, the waiting window, parented to the main window, and the
        // formula is already set before any tick.
        QCOMPARE(seam::testing::modalWindows().size(), 1);
        QPointer<FrmWaiting> waiting = qobject_cast<FrmWaiting *>(seam::testing::modalWindows().at(0));
        QVERIFY(waiting);
        QCOMPARE(waiting->parentWidget(), &main);
        QCOMPARE(shared().ReportFormula, QStringLiteral(" {QrMain.ID} = 7"));

        // Calls the tick slot directly instead of waiting the 500 ms interval; the tick is what
        // opens the viewer as a second modal window.
        waiting->onTimer1Tick();
        QCOMPARE(seam::testing::modalWindows().size(), 2);
        QPointer<FrmGhabzPrint> viewer = qobject_cast<FrmGhabzPrint *>(seam::testing::modalWindows().at(1));
        QVERIFY(viewer);
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(viewer->viewer()->shownReport(), viewer->report());
        QCOMPARE(ids(viewer->report()), QList<int>{7});
        // 15000 − 7000 = 8000: the words in the viewer are the words the main window computed for
        // the selected row.
        QCOMPARE(viewer->report()->formulaFieldValue(QStringLiteral("harf")),
                 NumberToWords(8000) + kKilogram);
        // The pipeline changes no hand-over value.
        QCOMPARE(shared().ReportFormula, QStringLiteral(" {QrMain.ID} = 7"));
        QCOMPARE(shared().NetWeightWords, NumberToWords(8000));
        QVERIFY(shared().IsGhabzPrint);

        // Closing the viewer schedules both windows for deletion; only after the deferred deletes
        // run do the QPointers read null.
        viewer->close();
        processDeferredDeletes();
        QVERIFY(!viewer);
        QVERIFY(!waiting); // closed and gone: the caller goes on
    }

    // --- waiting window -------------------------------------------------------

    void waitingWindowLooks() {
        FrmWaiting w;
        // Both sizes come from twips through twips::toPixels, so the expected pixels follow
        // whatever scale that function uses.
        QCOMPARE(w.size(), QSize(twips::toPixels(5175), twips::toPixels(1440)));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        auto *panel = w.findChild<QFrame *>(QStringLiteral("Panel3"));
        QVERIFY(panel);
        // The white panel covers the whole frameless window, so no other background shows.
        QCOMPARE(panel->geometry(), w.rect());
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(Qt::white));
        auto *label = w.findChild<QLabel *>(QStringLiteral("Label5"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("لطفا كمي صبر كنيد"));
        QCOMPARE(label->font().family(), QStringLiteral("B Titr"));
        QCOMPARE(label->font().pointSize(), 36);
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        auto *timer = w.findChild<QTimer *>(QStringLiteral("Timer1"));
        QVERIFY(timer);
        // The interval is 500 ms, and the timer already runs after construction, without any call
        // to show().
        QCOMPARE(timer->interval(), 500);
        QVERIFY(timer->isActive());
    }

    void waitingOpensOneViewer_data() {
        QTest::addColumn<bool>("ghabz");
        QTest::addColumn<QString>("viewerClass");
        // The bool becomes IsGhabzPrint through the two hand-over helpers, and the expected class
        // name is compared against the metaObject's className.
        QTest::newRow("receipt") << true << "FrmGhabzPrint";
        QTest::newRow("total report") << false << "FrmTotalReport";
    }

    // However often the tick comes, one viewer opens; when it closes the
    // waiting window closes.
    void waitingOpensOneViewer() {
        QFETCH(bool, ghabz);
        QFETCH(QString, viewerClass);
        addReceipt(*m_folder, 1, 14030105, 15000, 7000);
        if (ghabz)
            handOverReceipt(1, 8000);
        else
            handOverTotal(QStringLiteral("RptTotal.rpt"));

        FrmWaiting w;
        w.show();
        QVERIFY(seam::testing::modalWindows().isEmpty());
        // Two direct ticks: the second must open nothing, even though it bypasses the timer, so
        // opening is guarded by more than the timer's state.
        w.onTimer1Tick();
        w.onTimer1Tick();
        QCOMPARE(seam::testing::modalWindows().size(), 1);
        QWidget *viewer = seam::testing::modalWindows().at(0);
        QCOMPARE(QString::fromLatin1(viewer->metaObject()->className()), viewerClass);
        QCOMPARE(w.viewer(), viewer);
        QCOMPARE(viewer->parentWidget(), &w);
        QVERIFY(viewer->isVisible());
        // The first tick stops Timer1, so the real timer cannot open a second viewer later.
        QVERIFY(!w.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
        QVERIFY(seam::testing::shown().isEmpty());
        QVERIFY(w.isVisible());

        viewer->close();
        // Closing the viewer hides the waiting window at once, before any deferred delete runs.
        QVERIFY(!w.isVisible());
        processDeferredDeletes();
        QCOMPARE(w.viewer(), nullptr);
        // Even once viewer() is null again, a further tick opens nothing: the modal window count
        // stays at 1.
        w.onTimer1Tick();
        QCOMPARE(seam::testing::modalWindows().size(), 1);
    }

    // The one real-time test of Timer1: the viewer opens by itself.
    void waitingTimerOpensViewer() {
        // No receipt 1 is stored in this row; the test checks only that the timer alone opens a
        // receipt viewer.
        handOverReceipt(1, 0);
        FrmWaiting w;
        w.show();
        QVERIFY(seam::testing::modalWindows().isEmpty());
        // Polls for up to 5000 ms, which is ten of the timer's 500 ms intervals.
        QTRY_COMPARE_WITH_TIMEOUT(seam::testing::modalWindows().size(), 1, 5000);
        QVERIFY(qobject_cast<FrmGhabzPrint *>(seam::testing::modalWindows().at(0)));
    }

    // --- viewer windows -------------------------------------------------------

    void viewerWindowLooks_data() {
        QTest::addColumn<bool>("ghabz");
        QTest::addColumn<QString>("caption");
        QTest::newRow("receipt") << true << "فرم نمايش و چاپ قبض";
        QTest::newRow("total report") << false << "فرم نمايش و چاپ گزارشات کلي باسکول";
    }

    void viewerWindowLooks() {
        QFETCH(bool, ghabz);
        QFETCH(QString, caption);
        if (ghabz)
            handOverReceipt(1, 0);
        else
            handOverTotal(QStringLiteral("RptTotal.rpt"));
        // Owned through the base class, so a single unique_ptr deletes either viewer type; the
        // bool chooses the concrete class at run time.
        std::unique_ptr<ReportWindow> w(ghabz ? static_cast<ReportWindow *>(new FrmGhabzPrint)
                                              : static_cast<ReportWindow *>(new FrmTotalReport));
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->windowType(), Qt::Dialog);
        // A dialog with only a close button: neither minimize nor maximize is offered in the title
        // bar.
        QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(w->layoutDirection(), Qt::RightToLeft);
        auto *viewer = w->findChild<ReportViewer *>(QStringLiteral("CrystalReport"));
        QVERIFY(viewer);
        QCOMPARE(viewer, w->viewer());
        QCOMPARE(viewer->pos(), QPoint(0, 0));

        // Opens maximized, the viewer filling it less the margins.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->isMaximized());
        // Lets the resize after maximizing reach the window before the viewer's size is read.
        QCoreApplication::processEvents();
        // The rule: the viewer is the window's size converted to twips, less 100 twips of width
        // and 500 of height, then converted back to pixels.
        QCOMPARE(viewer->width(), twips::toPixels(twips::fromPixels(w->width()) - 100));
        QCOMPARE(viewer->height(), twips::toPixels(twips::fromPixels(w->height()) - 500));
    }

    // The viewer window opens with the keyboard on its pages, and Escape
    // closes it as its close button does: the waiting window closes too and
    // the caller goes on.
    void viewerWindowKeys_data() {
        QTest::addColumn<bool>("ghabz");
        QTest::newRow("receipt") << true;
        QTest::newRow("total report") << false;
    }
    void viewerWindowKeys() {
        QFETCH(bool, ghabz);
        addReceipt(*m_folder, 1, 14030105, 15000, 7000);
        if (ghabz)
            handOverReceipt(1, 8000);
        else
            handOverTotal(QStringLiteral("RptTotal.rpt"));
        FrmWaiting waiting;
        waiting.show();
        waiting.onTimer1Tick();
        QPointer<ReportWindow> viewer = qobject_cast<ReportWindow *>(waiting.viewer());
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowExposed(viewer.data()));
        auto *pages = viewer->findChild<QWidget *>(QStringLiteral("pageScrollArea"));
        QCOMPARE(viewer->focusWidget(), pages);
        viewer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(viewer.data()));
        QCOMPARE(QApplication::focusWidget(), pages);
        QCOMPARE(viewer->findChild<QLabel *>(QStringLiteral("pageLabel"))->text(),
                 QStringLiteral("صفحه 1 از 1"));

        QSignalSpy closed(viewer.data(), &ReportWindow::closed);
        QTest::keyClick(pages, Qt::Key_Escape);
        QCOMPARE(closed.size(), 1);
        QVERIFY(!waiting.isVisible());
        processDeferredDeletes();
        QVERIFY(!viewer);
        QVERIFY(seam::testing::shown().isEmpty());
    }

    void resizeRule_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("viewer");
        // 1000 px = 15000 twips, less 100 = 14900 twips = 993 px;
        // 700 px = 10500 twips, less 500 = 10000 twips = 666 px.
        QTest::newRow("1000 x 700") << QSize(1000, 700) << QSize(993, 666);
        // 640 px = 9600 twips, less 100 = 9500 twips = 633.3, taken as 633 px; 480 px = 7200
        // twips, less 500 = 6700 twips = 446.7, taken as 446 px. The fractions are dropped, not
        // rounded.
        QTest::newRow("640 x 480") << QSize(640, 480) << QSize(633, 446);
        // 5 px = 75 twips and 20 px = 300 twips, both below their margins; the negative results
        // become a viewer of 0 by 0.
        QTest::newRow("smaller than the margins") << QSize(5, 20) << QSize(0, 0);
    }

    void resizeRule() {
        QFETCH(QSize, window);
        QFETCH(QSize, viewer);
        handOverReceipt(1, 0);
        FrmGhabzPrint w;
        // Viewer windows open maximized (see viewerWindowLooks), so the state is cleared first or
        // the resize below would not take.
        w.setWindowState(Qt::WindowNoState);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(window);
        // QTRY because a resize of a shown window reaches it through the window system and may
        // take more than one event pass.
        QTRY_COMPARE(w.size(), window);
        QCOMPARE(w.viewer()->size(), viewer);

        // A minimized window leaves its viewer as it is.
        w.setWindowState(Qt::WindowMinimized);
        w.resize(1200, 900);
        QCoreApplication::processEvents();
        // Calling fitViewer directly proves that the minimized check is in the rule itself, not
        // only in when the resize event arrives.
        w.fitViewer();
        QCOMPARE(w.viewer()->size(), viewer);
    }

    // Every load opens the template again and reads the data file as it is.
    void everyLoadReadsTheDataFileAnew() {
        addReceipt(*m_folder, 7, 14030105, 15000, 7000);
        handOverReceipt(7, 8000);
        FrmGhabzPrint w;
        // NetW is 15000 − 7000 = 8000 from the stored row.
        QCOMPARE(w.report()->value(0, QStringLiteral("NetW")).toDouble(), 8000.0);
        // Changes the stored row to a net of 15000 − 5000 = 10000 and hands over the new words.
        // Only a fresh read of the data file can show 10000 below.
        m_folder->exec(QStringLiteral("UPDATE TblMain SET Secendw = 5000 WHERE id = 7"));
        handOverReceipt(7, 10000);
        // A second load on the same window must replace the report, its words and what the viewer
        // shows.
        w.load();
        QCOMPARE(w.report()->value(0, QStringLiteral("NetW")).toDouble(), 10000.0);
        QCOMPARE(w.report()->formulaFieldValue(QStringLiteral("harf")), NumberToWords(10000) + kKilogram);
        QCOMPARE(w.viewer()->shownReport(), w.report());
        QVERIFY(seam::testing::shown().isEmpty());
    }

    void receiptWords_data() {
        QTest::addColumn<QString>("words");
        QTest::newRow("words") << NumberToWords(8000);
        QTest::newRow("zero") << NumberToWords(0);
        // A null QString: the field then holds the suffix alone, and no error message is shown.
        QTest::newRow("empty") << QString();
    }

    void receiptWords() {
        QFETCH(QString, words);
        addReceipt(*m_folder, 1, 14030105, 15000, 7000);
        handOverReceipt(1, 0);
        // Overrides the words after the hand-over, so the field shows exactly this value whatever
        // net the row has.
        shared().NetWeightWords = words;
        FrmGhabzPrint w;
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(w.report()->formulaFieldValue(QStringLiteral("harf")), words + kKilogram);
    }

    // A receipt's words name the number it prints as its net weight, in
    // both editions, printed right after its save (the weighing forms'
    // hand-over, which reads the stored row back) or later from the main
    // window's list.
    void wordsNameThePrintedNetWeight_data() {
        QTest::addColumn<int>("edition");
        QTest::addColumn<bool>("fromMainWindow");
        QTest::addColumn<double>("firstw");
        QTest::addColumn<int>("secendw");
        QTest::addColumn<QString>("printed");
        // Edition 3: 15000 − 7000 = 8000, printed as "8,000".
        QTest::newRow("edition 3 after the save") << 3 << false << 15000.0 << 7000 << "8,000";
        QTest::newRow("edition 1 completed with a second weight of 0, after the save")
            << 1 << false << 15000.0 << 0 << "15,000";
        QTest::newRow("edition 1 completed with a first weight of 0, after the save")
            << 1 << false << 0.0 << 9000 << "9,000";
        QTest::newRow("edition 1 completed with a second weight of 0, from the main window")
            << 1 << true << 15000.0 << 0 << "15,000";
        // 1500.5 − 700 = 800.5, formatted "#,##0" as "801"; the words must name 801, the printed
        // number, not 800.5.
        QTest::newRow("edition 3 half a kilogram, after the save") << 3 << false << 1500.5 << 700 << "801";
        QTest::newRow("edition 3 half a kilogram, from the main window")
            << 3 << true << 1500.5 << 700 << "801";
    }
    void wordsNameThePrintedNetWeight() {
        QFETCH(int, edition);
        QFETCH(bool, fromMainWindow);
        QFETCH(double, firstw);
        QFETCH(int, secendw);
        QFETCH(QString, printed);
        // The old folder is freed before the new one of the row's edition is made.
        m_folder.reset();
        m_folder = std::make_unique<TestFolder>(edition);
        m_folder->exec(
            QStringLiteral("INSERT INTO TblMain (id, Tarikh, Khodroid, Kalaid, Moshtariid, Karbarid, "
                           "Firstw, Secendw, Compelet) VALUES (5, 14030105, ?, 1, 1, 1, ?, ?, 1)"),
            {edition == 1 ? 12345.0 : 1234567.0, firstw, secendw});
        int opened = 0;
        windows().waiting = [&](QWidget *) { ++opened; };
        if (fromMainWindow) {
            FrmMain main;
            main.findChild<QTabWidget *>(QStringLiteral("Tab_Main"))->setCurrentIndex(1);
            QTest::mouseClick(main.findChild<QPushButton *>(QStringLiteral("Btn_ghabzPrint")),
                              Qt::LeftButton);
        } else {
            // Hands receipt 5 over as the weighing forms do after a save, with no parent widget;
            // true means it was handed over.
            QVERIFY(weighing::handReceiptToPrint(nullptr, 5));
        }
        // Both routes call the waiting-window hook exactly once.
        QCOMPARE(opened, 1);
        QCOMPARE(shared().ReportFormula, QStringLiteral(" {QrMain.ID} = 5"));
        // Clears any messages from the hand-over phase, so the emptiness check below covers only
        // FrmGhabzPrint's load.
        seam::testing::clear();

        FrmGhabzPrint w;
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(w.report()->rowCount(), 1);
        // Reformats NetW with the same "#,##0" pattern to reproduce the digits as printed.
        const QString digits = report::formatNumber(w.report()->value(0, QStringLiteral("NetW")).toDouble(),
                                                    QStringLiteral("#,##0"));
        QCOMPARE(digits, printed);
        // The expected words come from the printed text with its commas removed: "15,000" becomes
        // 15000, and "801" stays 801.
        QCOMPARE(w.report()->formulaFieldValue(QStringLiteral("harf")),
                 NumberToWords(QString(printed).remove(QLatin1Char(',')).toDouble()) + kKilogram);
    }

    // A receipt that is no longer stored (deleted by another station after
    // the list was read) has no net weight to name: nothing is handed over,
    // from the main window's list or from a weighing form.
    void goneReceiptIsNotHandedOver_data() {
        QTest::addColumn<int>("edition");
        QTest::addColumn<bool>("fromMainWindow");
        for (int edition : {3, 1}) {
            // Four rows: editions 3 and 1, each through the main window and through a weighing
            // form.
            QTest::addRow("edition %d, main window", edition) << edition << true;
            QTest::addRow("edition %d, weighing form", edition) << edition << false;
        }
    }
    void goneReceiptIsNotHandedOver() {
        QFETCH(int, edition);
        QFETCH(bool, fromMainWindow);
        m_folder.reset();
        m_folder = std::make_unique<TestFolder>(edition);
        addReceipt(*m_folder, 5, 14030105, 15000, 7000);
        int opened = 0;
        windows().waiting = [&](QWidget *) { ++opened; };
        SharedState &s = shared();
        // The chained assignment sets both strings to "before" as sentinels.
        s.ReportFormula = s.NetWeightWords = QStringLiteral("before");
        s.IsGhabzPrint = false;
        if (fromMainWindow) {
            FrmMain main;
            main.findChild<QTabWidget *>(QStringLiteral("Tab_Main"))->setCurrentIndex(1);
            // The main window has already read its list while the row existed; deleting it now
            // leaves the selected list row without a stored receipt.
            m_folder->exec(QStringLiteral("DELETE FROM TblMain WHERE id = 5"));
            QTest::mouseClick(main.findChild<QPushButton *>(QStringLiteral("Btn_ghabzPrint")),
                              Qt::LeftButton);
        } else {
            m_folder->exec(QStringLiteral("DELETE FROM TblMain WHERE id = 5"));
            // The weighing-form route reports the missing receipt by returning false.
            QVERIFY(!weighing::handReceiptToPrint(nullptr, 5));
        }
        QCOMPARE(opened, 0);
        QCOMPARE(s.ReportFormula, QStringLiteral("before"));
        QCOMPARE(s.NetWeightWords, QStringLiteral("before"));
        QVERIFY(!s.IsGhabzPrint);
    }

    // Only the exact name "RptBasculeReport.rpt" keeps the template's own
    // selection and gets no dates; any other name, one that differs only in
    // letter case included, gets the formula and both dates.
    void totalReportSelection_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("copyOf"); // the name is a copy of this template
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("loadFails");

        // Receipts 1 (in the month, complete), 2 (in the month, open),
        // 3 (after the month, complete).
        QTest::newRow("RptBasculeReport.rpt") << "RptBasculeReport.rpt"
                                              << "" << false << QList<int>{1, 3} << false;
        // A dated template takes kMonth, which picks both receipts of the month, 1 and 2, open or
        // not.
        QTest::newRow("RptTotal.rpt") << "RptTotal.rpt"
                                      << "" << true << QList<int>{1, 2} << false;
        // A differently cased name holding RptTotal.rpt's content is treated as any other name:
        // formula and dates are set.
        QTest::newRow("case variant of a dated template")
            << "rptbasculereport.rpt"
            << "RptTotal.rpt" << true << QList<int>{1, 2} << false;
        // The Bascule template itself under another case has no date fields:
        // the formula is taken, the dates are not, and the load fails.
        QTest::newRow("case variant of the Bascule template")
            << "RPTBASCULEREPORT.RPT"
            << "RptBasculeReport.rpt" << true << QList<int>{} << true;
    }

    void totalReportSelection() {
        QFETCH(QString, file);
        QFETCH(QString, copyOf);
        QFETCH(bool, handedOver);
        QFETCH(QList<int>, rows);
        QFETCH(bool, loadFails);
        addReceipt(*m_folder, 1, 14030105, 15000, 7000);
        addReceipt(*m_folder, 2, 14030110, 12000, 0);
        addReceipt(*m_folder, 3, 14030301, 9000, 3000);
        // Only the case-variant rows copy a template; the other names already exist in Reports.
        if (!copyOf.isEmpty())
            QVERIFY(QFile::copy(m_folder->file("Reports/" + copyOf), m_folder->file("Reports/" + file)));
        handOverTotal(file);

        FrmTotalReport w;
        Report *report = w.report();
        QVERIFY(report);
        // True exactly when the window set kMonth as the selection formula rather than keeping the
        // template's own.
        QCOMPARE(report->selectionFormula() == kMonth, handedOver);
        if (handedOver && !loadFails) {
            QCOMPARE(report->formulaFieldValue(QStringLiteral("Stdate")), QStringLiteral("1403/01/01"));
            QCOMPARE(report->formulaFieldValue(QStringLiteral("Eddate")), QStringLiteral("1403/01/31"));
        }
        // A failing load shows exactly one message and leaves the viewer empty, so ids() below
        // yields the empty list.
        QCOMPARE(seam::testing::shown().size(), loadFails ? 1 : 0);
        QCOMPARE(w.viewer()->shownReport(), loadFails ? nullptr : report);
        QCOMPARE(ids(w.viewer()->shownReport()), rows);
        // The hand-over stays as the report form left it.
        QCOMPARE(shared().ReportFile, file);
        // The window reads the hand-over but does not write to it.
        QCOMPARE(shared().ReportFormula, kMonth);
    }

    // Every table the template reads is connected to the data file; a
    // template reading the settings first works as well.
    void everyTableConnected_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("reversed");
        QTest::newRow("receipt") << "RptGhabz.rpt" << false;
        QTest::newRow("receipt, settings table first") << "RptGhabz.rpt" << true;
        QTest::newRow("total") << "RptTotal.rpt" << false;
        QTest::newRow("bascule") << "RptBasculeReport.rpt" << false;
    }

    void everyTableConnected() {
        QFETCH(QString, file);
        QFETCH(bool, reversed);
        addReceipt(*m_folder, 1, 14030105, 15000, 7000);
        if (reversed) {
            QFile f(m_folder->file("Reports/" + file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QByteArray text = f.readAll();
            f.close();
            // The template is text with a "tables" list. The check first proves the expected order
            // is present, so the replace below cannot silently do nothing.
            QVERIFY(text.contains(R"("tables": ["QrMain", "TblSeting"])"));
            // Swaps the order so the settings table is connected first.
            text.replace(R"("tables": ["QrMain", "TblSeting"])", R"("tables": ["TblSeting", "QrMain"])");
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text);
        }
        const bool ghabz = file == QLatin1String("RptGhabz.rpt");
        if (ghabz)
            handOverReceipt(1, 8000);
        else
            handOverTotal(file);
        std::unique_ptr<ReportWindow> w(ghabz ? static_cast<ReportWindow *>(new FrmGhabzPrint)
                                              : static_cast<ReportWindow *>(new FrmTotalReport));
        QVERIFY(seam::testing::shown().isEmpty());
        // Both tables are listed and the report holds data, so neither table was left without a
        // connection.
        QCOMPARE(w->report()->tables().size(), 2);
        QVERIFY(w->report()->hasData());
        QCOMPARE(w->viewer()->shownReport(), w->report());
    }

    // A long total report is read in steps: the window is there at once,
    // pages appear as their rows come in, the first as soon as it is read,
    // and printing waits for the whole report, which is the same as one read
    // at once.
    void totalReportReadInSteps() {
        struct Steps {
            Steps() {
                // While set, FrmTotalReport reads rows in steps driven by readNextStep instead of
                // all at once.
                ReportWindow::readInSteps() = true;
                ReportWindow::stepBudgetMs() = 0; // 256 rows a step
            }
            ~Steps() {
                ReportWindow::readInSteps() = false;
                // Restored in the destructor, so other tests read whole reports even when this one
                // returns early.
                ReportWindow::stepBudgetMs() = 20;
            }
        } steps;
        // 1000 rows at 256 a step take four steps, which satisfies stepsRun > 2 and stays far
        // below the loop's cap of 100.
        constexpr int kReceipts = 1000;
        {
            auto db = Database::open(m_folder->connStr());
            db->begin();
            for (int i = 1; i <= kReceipts; ++i)
                db->execute(
                    QStringLiteral("INSERT INTO TblMain (id, Tarikh, Khodroid, Kalaid, Moshtariid, Firstw, "
                                   "Secendw, Compelet) VALUES (?, 14030105, 1234567, 1, 1, ?, 4000, 1)"),
                    {i, 4000 + i});
            db->commit();
        }
        handOverTotal(QStringLiteral("RptTotal.rpt"));
        FrmTotalReport w;
        QVERIFY(seam::testing::shown().isEmpty());
        QVERIFY(w.readingReport());
        Report *report = w.report();
        QVERIFY(report);
        auto *print = w.findChild<QPushButton *>(QStringLiteral("printButton"));
        auto *pdf = w.findChild<QPushButton *>(QStringLiteral("savePdfButton"));
        auto *label = w.findChild<QLabel *>(QStringLiteral("pageLabel"));
        QVERIFY(label);
        const QString printed = m_folder->file(QStringLiteral("printed.pdf"));

        // A reference report read in one go with the same selection, date fields and table
        // connections; every page of the stepped report is compared against it.
        Report whole = Report::open(m_folder->file(QStringLiteral("Reports/RptTotal.rpt")));
        whole.setSelectionFormula(kMonth);
        whole.setFormulaField(QStringLiteral("Stdate"), QStringLiteral("'1403/01/01'"));
        whole.setFormulaField(QStringLiteral("Eddate"), QStringLiteral("'1403/01/31'"));
        for (const QString &table : whole.tables())
            whole.setTableConnection(table, m_folder->file(QStringLiteral("Data/db.mdb")),
                                     testDatabasePassword());
        whole.readData();
        // The texts a page shows, as painted.
        auto texts = [](const Report &r, int page) {
            // Renders one page into a 600 × 424 image and keeps the placed texts in painting
            // order; two reports match when these lists match.
            QImage image(600, 424, QImage::Format_RGB32);
            QPainter p(&image);
            QList<TextPlacement> placed;
            r.renderPage(page, p, QRectF(0, 0, 600, 424), &placed);
            QStringList out;
            for (const TextPlacement &t : placed)
                out << t.text;
            return out;
        };
        const int perPage =
            report::loadTemplate(m_folder->file(QStringLiteral("Reports/RptTotal.rpt"))).rowsPerPage();
        // The page size must not divide 256, so some step ends in the middle of a page; that is
        // the case the page-count rule below is there for.
        QVERIFY(256 % perPage != 0); // a step ends within a page

        int stepsRun = 0, pages = 0;
        bool shownWhileReading = false, typedAhead = false;
        // Drives reading by hand. The cap of 100 stops an endless loop if readingReport never
        // turns false.
        while (w.readingReport() && stepsRun < 100) {
            w.readNextStep();
            ++stepsRun;
            // The page count never goes down between steps.
            QVERIFY(report->pageCount() >= pages);
            pages = report->pageCount();
            if (w.readingReport() && w.viewer()->shownReport() == report) {
                shownWhileReading = true;
                QVERIFY(!print->isEnabled());
                QVERIFY(!pdf->isEnabled());
                QVERIFY(w.viewer()->visiblePages().first == 0);
                // While reading, the label shows an unknown total instead of a number.
                QCOMPARE(label->text(), QStringLiteral("صفحه 1 از ..."));
                // Nor does Ctrl+P print a half-read report.
                ReportViewer::printNextToFile(printed);
                QTest::keyClick(w.findChild<QWidget *>(QStringLiteral("pageScrollArea")), Qt::Key_P,
                                Qt::ControlModifier);
                ReportViewer::printNextToFile(QString());
                QVERIFY(!QFile::exists(printed));
                // A page not read yet is refused as such, not as past the end.
                if (!typedAhead) {
                    typedAhead = true;
                    auto *box = w.findChild<QLineEdit *>(QStringLiteral("pageNumberBox"));
                    // Types the page just past the last one counted. Its own message, naming that
                    // page, must appear instead of any page change.
                    QTest::keyClicks(box, QString::number(pages + 1));
                    QTest::keyClick(box, Qt::Key_Return);
                    QCOMPARE(seam::testing::shown().size(), 1);
                    QCOMPARE(seam::testing::shown().at(0).text,
                             QStringLiteral("صفحه %1 هنوز خوانده نشده است").arg(pages + 1));
                    QCOMPARE(w.viewer()->currentPage(), 0);
                    // Clears the message and the box so the rest of the loop sees no leftover
                    // text.
                    seam::testing::clear();
                    box->clear();
                }
            }
            if (w.readingReport() && pages > 0) {
                // Every page counted while rows come in holds all its rows:
                // a page counted half read would not be painted again.
                QVERIFY2(
                    pages * perPage <= report->rowCount(),
                    qPrintable(QStringLiteral("%1 pages of %2 rows").arg(pages).arg(report->rowCount())));
                const QStringList shown = texts(*report, pages - 1), read = texts(whole, pages - 1);
                QCOMPARE(shown.size(), read.size());
                for (int i = 0; i < read.size(); ++i) {
                    // Texts containing "..." are left out, since those are allowed to differ while
                    // reading is unfinished; every other text of the last counted page must equal
                    // the reference.
                    if (!shown.at(i).contains(QLatin1String("...")))
                        QCOMPARE(shown.at(i), read.at(i));
                }
            }
        }
        QVERIFY(!w.readingReport());
        QVERIFY(stepsRun > 2);
        QVERIFY(shownWhileReading);
        QVERIFY(typedAhead);
        QVERIFY(seam::testing::shown().isEmpty());
        QVERIFY(report->hasData());
        QCOMPARE(w.viewer()->shownReport(), report);
        QVERIFY(print->isEnabled());
        QVERIFY(pdf->isEnabled());
        // Once reading ends, the label shows the full count, equal to the reference's page count.
        QCOMPARE(label->text(), QStringLiteral("صفحه 1 از %1").arg(whole.pageCount()));

        QCOMPARE(report->rowCount(), kReceipts);
        QCOMPARE(report->pageCount(), whole.pageCount());
        QCOMPARE(ids(report), ids(&whole));
        // The last page, its totals and page numbers, as read at once.
        QCOMPARE(texts(*report, whole.pageCount() - 1), texts(whole, whole.pageCount() - 1));
        QCOMPARE(texts(*report, 0), texts(whole, 0));
    }

    // Any failing load step: the one message, then the window with an empty
    // viewer; closing it ends the printout like any other.
    void loadFailure_data() {
        QTest::addColumn<bool>("ghabz");
        QTest::addColumn<QString>("reportFile");
        QTest::addColumn<QString>("damage");

        // The damage column is read in loadFailure: a "remove" or "garble" prefix acts on the
        // receipt template, "password" rewrites the settings file, and "formula" spoils the
        // handed-over formula.
        QTest::newRow("receipt template missing") << true << ""
                                                  << "remove Reports/RptGhabz.rpt";
        QTest::newRow("receipt template unreadable") << true << ""
                                                     << "garble Reports/RptGhabz.rpt";
        QTest::newRow("wrong database password") << true << ""
                                                 << "password";
        QTest::newRow("receipt formula does not parse") << true << ""
                                                        << "formula";
        QTest::newRow("total template missing") << false << "NoSuchReport.rpt"
                                                << "";
        QTest::newRow("no report chosen") << false << ""
                                          << "";
        // A relative name that leaves the Reports folder must fail even though it leads to an
        // existing template.
        QTest::newRow("path out of the Reports folder") << false << "../Reports/RptTotal.rpt"
                                                        << "";
        // A receipt template has no date fields, so using it as a total report fails when the
        // dates are set.
        QTest::newRow("template without dates") << false << "RptGhabz.rpt"
                                                << "";
    }

    void loadFailure() {
        QFETCH(bool, ghabz);
        QFETCH(QString, reportFile);
        QFETCH(QString, damage);
        addReceipt(*m_folder, 1, 14030105, 15000, 7000);
        const QString ghabzFile = m_folder->file(QStringLiteral("Reports/RptGhabz.rpt"));
        if (damage.startsWith(QLatin1String("remove"))) {
            QVERIFY(QFile::remove(ghabzFile));
        } else if (damage.startsWith(QLatin1String("garble"))) {
            QFile f(ghabzFile);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // A JSON object that is never closed, so the template cannot be read.
            f.write("{\"format\": \"tolvar-report\"");
        } else if (damage == QLatin1String("password")) {
            QFile ini(m_folder->file(QStringLiteral("Tolvar.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Replaces the settings file with a wrong database password, so connecting the tables
            // fails.
            ini.write("[Database]\nPassword=not-the-password\n");
        }
        if (ghabz) {
            handOverReceipt(1, 8000);
            if (damage == QLatin1String("formula"))
                shared().ReportFormula = QStringLiteral(" {QrMain.ID} = 1 or 1 = 1");
        } else {
            handOverTotal(reportFile);
        }

        FrmWaiting waiting;
        waiting.show();
        waiting.onTimer1Tick();
        // Each failing step gives exactly one message, critical, with the expected title and no
        // question.
        QCOMPARE(seam::testing::shown().size(), 1);
        const seam::Shown &m = seam::testing::shown().at(0);
        QCOMPARE(m.text, kLoadError);
        QCOMPARE(m.title, kAttention);
        QCOMPARE(m.icon, seam::Icon::Critical);
        QVERIFY(!m.question);

        // The viewer still opens despite the failure, empty, with save and print disabled because
        // there is nothing to output.
        QCOMPARE(seam::testing::modalWindows().size(), 1);
        auto *viewer = qobject_cast<ReportWindow *>(seam::testing::modalWindows().at(0));
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->viewer()->shownReport(), nullptr);
        QVERIFY(!viewer->findChild<QPushButton *>(QStringLiteral("savePdfButton"))->isEnabled());
        QVERIFY(!viewer->findChild<QPushButton *>(QStringLiteral("printButton"))->isEnabled());

        // Closing ends the printout as usual and adds no second message.
        viewer->close();
        QVERIFY(!waiting.isVisible());
        QCOMPARE(seam::testing::shown().size(), 1);
    }

    // --- the printout -------------------------------------------------------

    // The receipt saved from the viewer carries its number and its words.
    void receiptSavedAsPdf() {
        // Receipt 6, with 11000 as its first weight, is stored beside 7 so that the PDF can be
        // checked for holding 7 alone.
        addReceipt(*m_folder, 6, 14030105, 11000, 6000);
        addReceipt(*m_folder, 7, 14030105, 15000, 7000);
        m_folder->exec(QStringLiteral("UPDATE TblSeting SET CompanyName = ?"),
                       {QStringLiteral("باسكول مركزي")});
        handOverReceipt(7, 8000);
        FrmWaiting waiting;
        waiting.show();
        waiting.onTimer1Tick();
        auto *viewer = qobject_cast<FrmGhabzPrint *>(waiting.viewer());
        QVERIFY(viewer);
        QVERIFY(seam::testing::shown().isEmpty());

        const QString pdf = m_folder->file(QStringLiteral("receipt.pdf"));
        // The next save dialog returns this path.
        seam::testing::fileName(pdf);
        QTest::mouseClick(viewer->findChild<QPushButton *>(QStringLiteral("savePdfButton")), Qt::LeftButton);
        // Drives the stepwise output to its end before the file is read.
        QVERIFY(finishOutput(viewer->viewer()));
        QVERIFY(QFile::exists(pdf));
        const QString raw = pdfText(pdf);
        QVERIFY2(!raw.isEmpty(), "pdftotext gave nothing");
        const QString number = lineWith(raw, QStringLiteral("شماره قبض :"));
        QVERIFY(number.contains(QLatin1Char('7')));
        // The receipt line must not hold receipt 6's number.
        QVERIFY(!number.contains(QLatin1Char('6')));
        QVERIFY(lineWith(raw, QStringLiteral("وزن خالص به حروف :"))
                    .contains(comparable(NumberToWords(8000) + kKilogram)));
        QVERIFY(comparable(raw).contains(comparable(QStringLiteral("باسكول مركزي"))));
        // Receipt 6's first weight, formatted "11,000", must not appear anywhere in the text.
        QVERIFY(!comparable(raw).contains(QStringLiteral("11,000")));
        QVERIFY(seam::testing::shown().isEmpty());
    }

    // The company's details of several lines print line by line as the
    // settings box shows them: a telephone line after a Persian one keeps
    // its number as typed.
    void multiLineDetailsPrintAsTyped_data() {
        QTest::addColumn<QString>("lineEnd");
        QTest::newRow("line feed") << "\n";
        // Both line ends must give the same two printed lines.
        QTest::newRow("carriage return and line feed") << "\r\n";
    }
    void multiLineDetailsPrintAsTyped() {
        QFETCH(QString, lineEnd);
        addReceipt(*m_folder, 7, 14030105, 15000, 7000);
        m_folder->exec(
            QStringLiteral("UPDATE TblSeting SET CompanyDetail = ?"),
            {QStringLiteral("تهران خيابان آزادي") + lineEnd + QStringLiteral("021-66554433 تلفن")});
        handOverReceipt(7, 8000);
        FrmGhabzPrint w;
        QVERIFY(seam::testing::shown().isEmpty());
        const QString pdf = m_folder->file(QStringLiteral("receipt.pdf"));
        seam::testing::fileName(pdf);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("savePdfButton")), Qt::LeftButton);
        QVERIFY(finishOutput(w.viewer()));
        const QString raw = pdfText(pdf);
        QVERIFY2(!raw.isEmpty(), "pdftotext gave nothing");
        const QString phone = lineWith(raw, QStringLiteral("تلفن"));
        // The telephone number keeps its digits and dash in typed order on the line holding its
        // label.
        QVERIFY2(phone.contains(QStringLiteral("021-66554433")), qPrintable(phone));
        // The street text and the city text stay on one line, the first typed line.
        QVERIFY2(lineWith(raw, QStringLiteral("خيابان آزادي")).contains(comparable(QStringLiteral("تهران"))),
                 qPrintable(raw));
    }

    // --- a long report saved or printed in steps ---------------------------

    // The save and the print run in steps on the event loop behind their
    // progress window; a click or key meant for the viewer meanwhile does
    // nothing, now or later. A cancel (the button or Escape) leaves no file
    // of either name, says so, and the viewer is as it was and answers
    // again. Both editions use the same viewer.
    void outputCancelled_data() {
        QTest::addColumn<int>("edition");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("said");
        // The two cancel messages: one for a save and one for a print.
        const QString saveCancelled = QStringLiteral("ذخيره گزارش لغو شد و فايلي نوشته نشد");
        const QString printCancelled = QStringLiteral("چاپ گزارش لغو شد");
        QTest::newRow("save, cancel button") << 3 << false << false << saveCancelled;
        QTest::newRow("save, Escape") << 3 << false << true << saveCancelled;
        QTest::newRow("print, cancel button") << 3 << true << false << printCancelled;
        QTest::newRow("print, Escape") << 3 << true << true << printCancelled;
        // One edition 1 row; the same viewer code serves both editions.
        QTest::newRow("edition 1, save") << 1 << false << false << saveCancelled;
    }
    void outputCancelled() {
        QFETCH(int, edition);
        QFETCH(bool, print);
        QFETCH(bool, escape);
        QFETCH(QString, said);
        const OnePagePerStep steps;
        if (edition != 3) {
            m_folder.reset();
            m_folder = std::make_unique<TestFolder>(edition);
        }
        // 300 receipts are enough for more than six pages at one page a step, so output is still
        // under way after a few event passes.
        addManyReceipts(*m_folder, 300);
        handOverTotal(QStringLiteral("RptTotal.rpt"));
        FrmTotalReport w;
        w.show();
        // If the load failed, the first message's text is shown as the reason.
        QVERIFY2(w.report(), qPrintable(seam::testing::shown().value(0).text));
        ReportViewer *viewer = w.viewer();
        const int pages = w.report()->pageCount();
        QVERIFY(pages > 6);
        // Zoom, page and scroll position are changed from their defaults before output, so that
        // "as it was" below is a real check.
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("zoomInButton")), Qt::LeftButton);
        viewer->showPage(2);
        const int page = viewer->currentPage();
        const double zoom = viewer->zoom();
        auto *area = w.findChild<QWidget *>(QStringLiteral("pageScrollArea"));
        const int scrolled = w.findChild<QAbstractScrollArea *>(QStringLiteral("pageScrollArea"))
                                 ->verticalScrollBar()
                                 ->value();

        const QString folder = m_folder->file(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));
        const QString pdf = folder + QStringLiteral("/long.pdf");
        if (print) {
            ReportViewer::printNextToFile(pdf);
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("printButton")), Qt::LeftButton);
        } else {
            seam::testing::fileName(pdf);
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("savePdfButton")), Qt::LeftButton);
        }
        // Output has started but not finished when the click returns, and its window-modal
        // progress window is visible.
        QVERIFY(viewer->outputting());
        QWidget *progress = viewer->progressWindow();
        QVERIFY(progress);
        QCOMPARE(progress->objectName(), QStringLiteral("outputProgress"));
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->windowModality(), Qt::WindowModal);
        auto *label = progress->findChild<QLabel *>(QStringLiteral("progressLabel"));
        auto *bar = progress->findChild<QProgressBar *>(QStringLiteral("progressBar"));
        auto *cancel = progress->findChild<QPushButton *>(QStringLiteral("cancelButton"));
        QVERIFY(label && bar && cancel);
        QCOMPARE(cancel->text(), QStringLiteral("انصراف"));
        // Before any step the label names page 1 of the full count.
        QCOMPARE(label->text(), QStringLiteral("صفحه 1 از %1").arg(pages));

        // A few steps through the event loop: pages go out, the count and
        // the bar follow, the work is not done.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        QVERIFY(viewer->outputting());
        // The bar's value counts pages done, and the label names the next page: a value of 3 shows
        // page 4.
        QVERIFY(bar->value() > 0);
        QVERIFY(bar->value() < pages);
        QCOMPARE(label->text(), QStringLiteral("صفحه %1 از %2").arg(bar->value() + 1).arg(pages));

        // The operator clicks and types at the viewer meanwhile.
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("nextPageButton")), Qt::LeftButton);
        // Navigation by button and key is ignored while output runs, and none of it is carried out
        // later.
        QCOMPARE(viewer->currentPage(), page);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("lastPageButton")), Qt::LeftButton);
        QCOMPARE(viewer->currentPage(), page);
        QTest::keyClick(area, Qt::Key_PageDown);
        QCOMPARE(viewer->currentPage(), page);
        QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(viewer->currentPage(), page);
        // Escape on the viewer neither closes the window nor stops the output; only the progress
        // window takes Escape as a cancel.
        QTest::keyClick(area, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(viewer->outputting());
        QVERIFY(w.isVisible());
        QCOMPARE(viewer->currentPage(), page);

        if (escape)
            QTest::keyClick(progress, Qt::Key_Escape);
        else
            QTest::mouseClick(cancel, Qt::LeftButton);
        // The cancel takes effect at once, without waiting for another step: output stops and the
        // progress window is gone.
        QVERIFY(!viewer->outputting());
        QCOMPARE(viewer->progressWindow(), nullptr);
        // Ten more passes give any step still queued a chance to write a file; the folder must
        // stay empty.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        QVERIFY2(filesIn(folder).isEmpty(), qPrintable(filesIn(folder).join(QLatin1Char(' '))));
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown().at(0).text, said);

        // The viewer as it was: the same page, zoom and place, and it answers.
        QVERIFY(w.isVisible());
        QCOMPARE(viewer->currentPage(), page);
        QCOMPARE(viewer->zoom(), zoom);
        // The scroll position is the one recorded before output began.
        QCOMPARE(w.findChild<QAbstractScrollArea *>(QStringLiteral("pageScrollArea"))->verticalScrollBar()->value(),
                 scrolled);
        QCOMPARE(viewer->focusWidget(), area);
        // Navigation works again: Ctrl+End reaches the last page and the first-page button returns
        // to page 0.
        QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(viewer->currentPage(), pages - 1);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("firstPageButton")), Qt::LeftButton);
        QCOMPARE(viewer->currentPage(), 0);
        QVERIFY(w.findChild<QPushButton *>(QStringLiteral("savePdfButton"))->isEnabled());
        QVERIFY(w.findChild<QPushButton *>(QStringLiteral("printButton"))->isEnabled());
    }

    // Until the last page is out the PDF stands under its temporary name
    // only; once whole, under the chosen name only, with every page. The
    // same for a printer that writes a PDF file.
    void outputUnderTemporaryName_data() {
        QTest::addColumn<bool>("print");
        QTest::newRow("save") << false;
        QTest::newRow("print") << true;
    }
    void outputUnderTemporaryName() {
        QFETCH(bool, print);
        const OnePagePerStep steps;
        addManyReceipts(*m_folder, 300);
        handOverTotal(QStringLiteral("RptTotal.rpt"));
        FrmTotalReport w;
        w.show();
        const int pages = w.report()->pageCount();
        const QString folder = m_folder->file(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));
        const QString pdf = folder + QStringLiteral("/long.pdf");
        if (print) {
            ReportViewer::printNextToFile(pdf);
            QTest::keyClick(w.findChild<QWidget *>(QStringLiteral("pageScrollArea")), Qt::Key_P,
                            Qt::ControlModifier);
        } else {
            seam::testing::fileName(pdf);
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("savePdfButton")), Qt::LeftButton);
        }
        QVERIFY(w.viewer()->outputting());
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QVERIFY(w.viewer()->outputting());
        // During output, only the name with ".part" added exists.
        QCOMPARE(filesIn(folder), QStringList{QStringLiteral("long.pdf.part")});
        QVERIFY(finishOutput(w.viewer()));
        // After the last page, only the chosen name exists.
        QCOMPARE(filesIn(folder), QStringList{QStringLiteral("long.pdf")});
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(w.viewer()->progressWindow(), nullptr);
        const QString text = pdfText(pdf);
        // pdfText separates pages with form feeds, so their count equals the report's page count.
        QCOMPARE(text.count(QLatin1Char('\f')), pages);
    }

    // A write that fails half way (here the file may grow no further, as
    // on a full disk) ends the save: no file of either name, the message,
    // and the viewer answers again.
    void saveFailingHalfWay() {
        const OnePagePerStep steps;
        addManyReceipts(*m_folder, 300);
        handOverTotal(QStringLiteral("RptTotal.rpt"));
        FrmTotalReport w;
        w.show();
        const QString folder = m_folder->file(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));
        const QString pdf = folder + QStringLiteral("/long.pdf");
        seam::testing::fileName(pdf);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("savePdfButton")), Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QVERIFY(w.viewer()->outputting());
        // Some of the output has already been written under the temporary name.
        const qint64 written = QFileInfo(pdf + QStringLiteral(".part")).size();
        QVERIFY(written > 0);
        {
            // No file of this process grows beyond what is written now.
            struct Limit {
                // The limits in force before, restored by the destructor.
                rlimit before{};
                void (*handler)(int) = nullptr;
                explicit Limit(rlim_t size) {
                    getrlimit(RLIMIT_FSIZE, &before);
                    // With SIGXFSZ ignored, a write past the limit fails with an error instead of
                    // ending the test process.
                    handler = std::signal(SIGXFSZ, SIG_IGN);
                    rlimit to = before;
                    to.rlim_cur = size;
                    // Only the soft limit is lowered, so the destructor can raise it back.
                    setrlimit(RLIMIT_FSIZE, &to);
                }
                ~Limit() {
                    setrlimit(RLIMIT_FSIZE, &before);
                    std::signal(SIGXFSZ, handler);
                }
            } limit(rlim_t(written) + 1024);
            QVERIFY(finishOutput(w.viewer()));
        }
        // The failed save removes the temporary file and creates none under the chosen name.
        QVERIFY2(filesIn(folder).isEmpty(), qPrintable(filesIn(folder).join(QLatin1Char(' '))));
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown().at(0).icon, seam::Icon::Critical);
        // The message starts with the fixed save-failure text; the cause follows after the colon.
        QVERIFY2(seam::testing::shown().at(0).text.startsWith(QStringLiteral("فايل گزارش ذخيره نشد: ")),
                 qPrintable(seam::testing::shown().at(0).text));
        // After the failure the viewer answers navigation again.
        QTest::keyClick(w.findChild<QWidget *>(QStringLiteral("pageScrollArea")), Qt::Key_End,
                        Qt::ControlModifier);
        QCOMPARE(w.viewer()->currentPage(), w.report()->pageCount() - 1);
    }

    // A save that cannot be written leaves no file, says why, and the
    // viewer answers as before.
    void saveFailureNamesItsCause_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("makeFolder");
        QTest::addColumn<QString>("cause");
        QTest::newRow("folder missing") << "no such folder/long.pdf" << false
                                        << QStringLiteral("وجود ندارد");
        // The chosen path is made a folder itself, so no file can be written under it.
        QTest::newRow("name of a folder") << "long.pdf" << true << QStringLiteral("نام يك پوشه است");
    }
    void saveFailureNamesItsCause() {
        QFETCH(QString, name);
        QFETCH(bool, makeFolder);
        QFETCH(QString, cause);
        addManyReceipts(*m_folder, 300);
        handOverTotal(QStringLiteral("RptTotal.rpt"));
        FrmTotalReport w;
        w.show();
        const QString folder = m_folder->file(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QLatin1Char('/') + name;
        // Only the "name of a folder" row creates the path as a folder.
        if (makeFolder)
            QVERIFY(QDir().mkpath(path));
        seam::testing::fileName(path);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("savePdfButton")), Qt::LeftButton);
        QVERIFY(finishOutput(w.viewer()));
        QCOMPARE(seam::testing::shown().size(), 1);
        const seam::Shown said = seam::testing::shown().at(0);
        QCOMPARE(said.icon, seam::Icon::Critical);
        QVERIFY2(said.text.startsWith(QStringLiteral("فايل گزارش ذخيره نشد")), qPrintable(said.text));
        // The cause text from the data row must appear in the message.
        QVERIFY2(said.text.contains(cause), qPrintable(said.text));
        QVERIFY(filesIn(folder).isEmpty());
        // A failed save leaves a folder in place when there was one and creates nothing when there
        // was none.
        QCOMPARE(QFileInfo(path).isDir(), makeFolder);
        QTest::keyClick(w.findChild<QWidget *>(QStringLiteral("pageScrollArea")), Qt::Key_End,
                        Qt::ControlModifier);
        QCOMPARE(w.viewer()->currentPage(), w.report()->pageCount() - 1);
    }

private:
    // Replaced for each row by init(), and rebuilt in place by the tests that need another
    // edition.
    std::unique_ptr<TestFolder> m_folder;
};

// Expands to a main function that creates the application object and runs every slot of
// TestPrinting as a test.
QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
