// The report selection window: its load (lists and today's dates), the
// selection formula for a date range and each filter, the hand-over to the
// printing pipeline, its messages, its help and exit buttons, and its entry
// in the window registry.

#include "admin/admin_windows.h"
#include "admin/report_selection/frm_reports.h"
#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/database.h"
#include "platform/report/selection_formula.h"
#include "platform/seams.h"
#include "station/shared_state.h"
#include "station/window_registry.h"
#include "tests/support/fixture.h"
#include "tests/support/typing.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {
// Drives the report selection form through its test hooks. Each test gets a fresh data folder of
// five receipts and their lists, a fixed today, and a recorder in place of the waiting window; it
// then opens the form, fills its boxes and clicks its buttons. The recorder copies the shared
// hand-over fields at the moment the form asks for the waiting window, so a test sees what the
// printing pipeline would read. selectedIds turns a recorded formula into SQL against the receipt
// view to check which receipts it really picks. Messages, help pages and modal windows are read
// back from the seam recorders, which cleanup resets with the registry and the clock.
const QString kChooseReport = QStringLiteral("لطفا نوع گزارش را انتخاب نماييد ");
const QString kDatesRequired = QStringLiteral(" وارد کردن فيلدهاي تاريخ ضروري است ");
const QString kDataError = QStringLiteral("خطايي در اتصال به بانك اطلاعات صورت گرفته است ");
const QString kAttention = QStringLiteral("توجه");
const QString kError = QStringLiteral("خطا");

// kTotalReport and kBasculeReport come with the test folder's data file. kDailyReport is the row
// insertRows adds, with its own template file name. pickReport finds a report by these display
// texts.
const QString kTotalReport = QStringLiteral("گزارش توزين ها به ترتيب تاريخ");
const QString kBasculeReport = QStringLiteral("گزارش كلي باسكول");
const QString kDailyReport = QStringLiteral("آمار روزانه");

// Names for the master rows. The order in which insertRows adds them fixes their ids, and the
// expected formulas below spell those ids as numbers.
const QString Wheat = QStringLiteral("گندم"), Barley = QStringLiteral("جو");
const QString Ahmadi = QStringLiteral("احمدي"), Rezaei = QStringLiteral("رضايي");
const QString Karimi = QStringLiteral("كريمي"), Hosseini = QStringLiteral("حسيني");
const QString Tehran = QStringLiteral("تهران"), Qom = QStringLiteral("قم"),
              Isfahan = QStringLiteral("اصفهان");

// Master rows get ids 2, 3, (4) after the reserved "-" row 1.
//   id  day       plate    goods   customer  driver    origin   destination
//   1   14030105  1234567  wheat   Ahmadi    Karimi    Tehran   Qom
//   2   14030110  2345678  barley  Rezaei    Hosseini  Qom      Tehran
//   3   14030120  1234567  wheat   Rezaei    Karimi    Tehran   Isfahan
//   4   14030131  3456789  barley  Ahmadi    Hosseini  Isfahan  Qom
//   5   14030201  1234567  wheat   Ahmadi    Karimi    Tehran   Qom
void insertRows(TestFolder &f) {
    // The second column names the report's template file. handOver expects this exact name to
    // reach the shared ReportFile.
    f.exec("INSERT INTO tblreports (ReportName, RptName) VALUES (?, ?)", {kDailyReport, "RptDaily.rpt"});
    // Each code is one more than the largest in its table, so the insert relies on the reserved
    // row already being there. Wheat gets id 2 and Barley id 3.
    for (const QString &n : {Wheat, Barley})
        f.exec("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, (SELECT max(kalaCode) + 1 FROM TblKala))",
               {n});
    // Customers and drivers follow the same rule: Ahmadi 2, Rezaei 3, Karimi 2, Hosseini 3.
    for (const QString &n : {Ahmadi, Rezaei})
        f.exec("INSERT INTO tblmoshtari (moshtariname, moshtaricode) "
               "VALUES (?, (SELECT max(moshtaricode) + 1 FROM tblmoshtari))",
               {n});
    for (const QString &n : {Karimi, Hosseini})
        f.exec("INSERT INTO tblRanande (RanandeName, RanandeCode) "
               "VALUES (?, (SELECT max(RanandeCode) + 1 FROM tblRanande))",
               {n});
    // Three places, so origin and destination can point at different rows: Tehran 2, Qom 3,
    // Isfahan 4.
    for (const QString &n : {Tehran, Qom, Isfahan})
        f.exec("INSERT INTO tblmabdamaghsad (MabdamaghsadName, MabdamaghsadCode) "
               "VALUES (?, (SELECT max(MabdamaghsadCode) + 1 FROM tblmabdamaghsad))",
               {n});
    // Each list holds Tarikh, plate, goods, customer, driver, origin and destination, in that
    // order, for the seven placeholders of the insert below.
    const QList<QVariantList> receipts = {
        {14030105, 1234567, 2, 2, 2, 2, 3}, {14030110, 2345678, 3, 3, 3, 3, 2},
        {14030120, 1234567, 2, 3, 2, 2, 4}, {14030131, 3456789, 3, 2, 3, 4, 3},
        {14030201, 1234567, 2, 2, 2, 2, 3},
    };
    // Every receipt gets the same plate letter, user 1, weights 9000 and 3000 and the complete
    // flag. Only the bound columns tell the receipts apart.
    for (const QVariantList &r : receipts)
        f.exec("INSERT INTO TblMain (Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Ranandeid, Mabdaid, "
               "Maghsadid, Karbarid, Firstw, Secendw, Compelet) VALUES (?, ?, 'ب', ?, ?, ?, ?, ?, 1, 9000, "
               "3000, 1)",
               r);
}

// The receipts a formula selects, read the way the report engine reads it.
QList<int> selectedIds(TestFolder &f, const QString &formula) {
    // The view is opened as the report engine opens it, only to learn the field names the formula
    // parser must accept.
    DataControl view(QStringLiteral("view"));
    view.setConnectionString(f.connStr());
    view.setRecordSource(QStringLiteral("select * from QrMain"));
    view.refresh();
    // selectionSql splits the formula into a WHERE text with placeholders and a list of values.
    // For the month rows that is two conditions on Tarikh, bound to 14030101 and 14030131.
    const report::SelectionSql sql = report::selectionSql(formula, view.recordset().fieldNames());
    auto db = Database::open(f.connStr());
    // Ordering by ID lets the result be compared directly with the id lists in formula_data.
    Database::Statement st(*db, QStringLiteral("select ID from QrMain where ") + sql.where +
                                    QStringLiteral(" order by ID"));
    st.bindAll(sql.values);
    QList<int> ids;
    while (st.step())
        ids << st.column(0).toInt();
    return ids;
}

// What the waiting window saw when it was asked to open.
struct WaitingCall {
    // parent is the widget the form passed as owner. The strings and the flag copy the shared
    // hand-over fields at the moment of the call.
    QWidget *parent;
    QString formula, file, from, to;
    bool isGhabzPrint;
};

// Finds a named child control. qFatal ends the whole run at once, so a renamed control gives one
// clear message rather than a null dereference in every test.
template <typename T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Returns the display text of every entry in order. It is used to compare whole lists and to find
// an entry's index by its name.
QStringList items(QComboBox *c) {
    QStringList list;
    for (int i = 0; i < c->count(); ++i)
        list << c->itemText(i);
    return list;
}
} // namespace

// QtTest runs init before each private slot and cleanup after it, so every test gets its own
// folder, clock and recorder. f and waits belong to the test that is running.
class TestReportSelection : public QObject {
    Q_OBJECT

    std::unique_ptr<TestFolder> f;
    // Holds one entry for each time the form opened the waiting window during the current test.
    QList<WaitingCall> waits;

    // The form is shown so that its load runs before the test touches any control. The test owns
    // the form, which is destroyed when the pointer goes out of scope.
    std::unique_ptr<FrmReports> open() {
        auto form = std::make_unique<FrmReports>();
        form->show();
        return form;
    }

    // Picks a report by its name, the way the operator picks it from the list.
    void pickReport(FrmReports &form, const QString &name) {
        // DataCombo4 is the report list. A failed QVERIFY here returns only from this helper, but
        // QtTest has already marked the test as failed.
        auto *list = child<DataCombo>(&form, "DataCombo4");
        const int i = items(list).indexOf(name);
        QVERIFY(i >= 0);
        list->setCurrentIndex(i);
    }

    // Sentinels that show whether anything was handed over.
    static void presetHandOver() {
        SharedState &s = shared();
        // Every field gets a value the form never produces. IsGhabzPrint is set true because a
        // report hand-over sets it false.
        s.ReportFormula = QStringLiteral("before");
        s.ReportFile = QStringLiteral("before.rpt");
        s.ReportFromDate = QStringLiteral("before-from");
        s.ReportToDate = QStringLiteral("before-to");
        s.IsGhabzPrint = true;
    }
    static void verifyNothingHandedOver() {
        // Each field is compared with its own sentinel, so a partial write before a refused click
        // is caught, not only a complete hand-over.
        const SharedState &s = shared();
        QCOMPARE(s.ReportFormula, QStringLiteral("before"));
        QCOMPARE(s.ReportFile, QStringLiteral("before.rpt"));
        QCOMPARE(s.ReportFromDate, QStringLiteral("before-from"));
        QCOMPARE(s.ReportToDate, QStringLiteral("before-to"));
        QCOMPARE(s.IsGhabzPrint, true);
    }

private slots:
    void init() {
        // A fresh folder for each test, so rows, dropped tables and written files never reach the
        // next test.
        f = std::make_unique<TestFolder>();
        insertRows(*f);
        // The clock seam feeds the form's default dates: both boxes open on this day. handOver's
        // to-date and clearedFilterAddsNoPiece's formula depend on it.
        seam::testing::setNow(QDateTime(QDate(2024, 4, 4), QTime(10, 0))); // 1403/01/16
        waits.clear();
        // The registry's waiting entry is swapped for a recorder. Because it reads shared() inside
        // the call, it proves every value was set before the form asked for the waiting window.
        windows().waiting = [this](QWidget *parent) {
            const SharedState &s = shared();
            waits.append(
                {parent, s.ReportFormula, s.ReportFile, s.ReportFromDate, s.ReportToDate, s.IsGhabzPrint});
        };
    }
    void cleanup() {
        // A default registry removes the recorder and anything registerAdminWindows added, so no
        // test sees another test's entries. The clock goes back to real time.
        windows() = WindowRegistry();
        seam::testing::setNow({});
        f.reset();
    }

    void loadFillsListsAndDates() {
        auto form = open();
        // With every table in place, loading shows no message.
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(form->windowTitle(), QStringLiteral("فرم گزارشات کلي باسکول"));
        // Every list is filled from its table. The filter lists begin with the reserved dash row,
        // and the report list includes the row that insertRows added.
        QCOMPARE(items(child<DataCombo>(form.get(), "DataCombo4")),
                 QStringList({kDailyReport, kTotalReport, kBasculeReport}));
        QCOMPARE(items(child<DataCombo>(form.get(), "DataCombo1")), QStringList({"-", Barley, Wheat}));
        QCOMPARE(items(child<DataCombo>(form.get(), "DataCombo2")), QStringList({"-", Ahmadi, Rezaei}));
        QCOMPARE(items(child<DataCombo>(form.get(), "DtaC_Ranande")), QStringList({"-", Hosseini, Karimi}));
        // Origin and destination both read the place table, so they list the same entries.
        const QStringList places = {"-", Isfahan, Tehran, Qom};
        QCOMPARE(items(child<DataCombo>(form.get(), "DtaC_Mabda")), places);
        QCOMPARE(items(child<DataCombo>(form.get(), "DtaC_Maghsad")), places);
        // Only the report list is pick-only; every list starts with nothing shown.
        QVERIFY(!child<DataCombo>(form.get(), "DataCombo4")->isEditable());
        // The five filter lists accept typed names, and none of them shows a name until the
        // operator chooses one.
        for (const char *name : {"DataCombo1", "DataCombo2", "DtaC_Ranande", "DtaC_Mabda", "DtaC_Maghsad"}) {
            QVERIFY2(child<DataCombo>(form.get(), name)->isEditable(), name);
            QCOMPARE(child<DataCombo>(form.get(), name)->text(), QString());
        }
        // No report is bound on load, so clicking print at once is refused, as noReportChosen
        // shows.
        QCOMPARE(child<DataCombo>(form.get(), "DataCombo4")->boundText(), QString());
        // Both boxes show the fixed today, 2024-04-04, in the mask's year/month/day form.
        QCOMPARE(child<QLineEdit>(form.get(), "MaskEdBox1")->displayText(), QStringLiteral("1403/01/16"));
        QCOMPARE(child<QLineEdit>(form.get(), "MaskEdBox2")->displayText(), QStringLiteral("1403/01/16"));
    }

    void controlTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Each row pairs an object name with its expected text. The texts are UTF-8 literals,
        // turned into QString with fromUtf8.
        const char *rows[][2] = {
            {"Lbl_Report", "انتخاب نوع گزارش"},
            {"Lbl_FromDate", "از تاريخ "},
            {"Lbl_ToDate", "تا تاريخ "},
            {"Lbl_Kala", "انتخاب نام کالا"},
            {"Lbl_Moshtari", "انتخاب نام مشتري"},
            {"Lbl_Ranande", "نام راننده"},
            {"Lbl_Mabda", "نام مبدا"},
            {"Lbl_Maghsad", "نام مقصد"},
            {"Lbl_Pelak", "ورود شماره پلاک"},
            {"Lbl_Pelak_t", "فقط اعداد از چپ به راست"},
            {"Lbl_Note",
             "توجه : در صورتي که نيازي به فيلتر شدن هر يک از موارد فوق نيست جلوي آنرا خالي بگذاريد "
             "توجه نماييد فقط ورود تاريخ الزامي است"},
            {"Print_Btn", "تهيه گزارش"},
            {"exit", "خـــــروج"},
            {"XPButton1", "راهنما"},
        };
        // Each row is named after its control, so a failure reports which control's text differs.
        for (const auto &r : rows)
            QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromUtf8(r[1]);
    }
    void controlTexts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        auto form = open();
        QWidget *w = form->findChild<QWidget *>(name);
        QVERIFY(w);
        // Only labels and buttons are listed, so anything that is not a label is read as a button.
        if (auto *l = qobject_cast<QLabel *>(w))
            QCOMPARE(l->text(), text);
        else
            QCOMPARE(qobject_cast<QPushButton *>(w)->text(), text);
    }

    void plateBoxTakesSevenDigitsOnly() {
        auto form = open();
        auto *plate = child<QLineEdit>(form.get(), "Txt_Pelak");
        // The text is typed key by key so the key filter runs. Letters, the dash and the blank are
        // dropped, and of the digits 1 to 9 only the first seven are kept, giving 1234567.
        QTest::keyClicks(plate, "12a3-4 56789");
        QCOMPARE(plate->text(), QStringLiteral("1234567"));
        // The alignment is tested as a flag because the box may also carry a vertical alignment.
        QVERIFY(plate->alignment() & Qt::AlignHCenter);
    }

    void formula_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QStringList>("filters"); // goods, customer, driver, origin, destination
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QList<int>>("ids");

        // This is the formula both date boxes give for the whole first month, field before each
        // bound. Receipts 1 to 4 fall inside it; receipt 5, on 1403/02/01, does not.
        const QString month = QStringLiteral(" {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131");
        const QStringList none = {"", "", "", "", ""};
        // Dates only: no filter piece follows the two date conditions.
        QTest::newRow("dates only") << "1403/01/01"
                                    << "1403/01/31"
                                    << "" << none << month << QList<int>{1, 2, 3, 4};
        // With equal bounds the range still includes that day, so only receipt 3 is selected.
        QTest::newRow("one day") << "1403/01/20"
                                 << "1403/01/20"
                                 << "" << none
                                 << " {QrMain.Tarikh} >= 14030120 and {QrMain.Tarikh} <= 14030120"
                                 << QList<int>{3};
        // The plate piece follows the dates with two blanks before the brace, the spacing every
        // filter piece has. Receipts 1, 3 and 5 have plate 1234567, but receipt 5 lies past the
        // month.
        QTest::newRow("plate") << "1403/01/01"
                               << "1403/01/31"
                               << "1234567" << none << month + " and  {QrMain.Khodroid} = 1234567"
                               << QList<int>{1, 3};
        // The plate is read as a number, so 0034567 becomes 34567, which no receipt has.
        QTest::newRow("plate leading zeros")
            << "1403/01/01"
            << "1403/01/31"
            << "0034567" << none << month + " and  {QrMain.Khodroid} = 34567" << QList<int>{};
        // The plate filter is an equality, not a prefix match. 123 selects nothing, though three
        // receipts' plates begin with it.
        QTest::newRow("partial plate")
            << "1403/01/01"
            << "1403/01/31"
            << "123" << none << month + " and  {QrMain.Khodroid} = 123" << QList<int>{};
        // Wheat becomes its id 2, since the reserved row is id 1. The field is written in lower
        // case, and the parser matches it to the view's column regardless of case.
        QTest::newRow("goods") << "1403/01/01"
                               << "1403/01/31"
                               << "" << QStringList{Wheat, "", "", "", ""}
                               << month + " and  {QrMain.kalaid} = 2" << QList<int>{1, 3};
        // Rezaei is customer 3, on receipts 2 and 3.
        QTest::newRow("customer") << "1403/01/01"
                                  << "1403/01/31"
                                  << "" << QStringList{"", Rezaei, "", "", ""}
                                  << month + " and  {QrMain.moshtariid} = 3" << QList<int>{2, 3};
        // Hosseini is driver 3, on receipts 2 and 4.
        QTest::newRow("driver") << "1403/01/01"
                                << "1403/01/31"
                                << "" << QStringList{"", "", Hosseini, "", ""}
                                << month + " and  {QrMain.Ranandeid} = 3" << QList<int>{2, 4};
        // Tehran is place 2, the origin of receipts 1 and 3 within the month.
        QTest::newRow("origin") << "1403/01/01"
                                << "1403/01/31"
                                << "" << QStringList{"", "", "", Tehran, ""}
                                << month + " and  {QrMain.Mabdaid} = 2" << QList<int>{1, 3};
        // Qom is place 3, the destination of receipts 1 and 4 within the month. Receipt 5 also
        // goes there but falls outside the range.
        QTest::newRow("destination") << "1403/01/01"
                                     << "1403/01/31"
                                     << "" << QStringList{"", "", "", "", Qom}
                                     << month + " and  {QrMain.Maghsadid} = 3" << QList<int>{1, 4};
        // The pieces always come in the same order: dates, plate, goods, customer, driver, origin,
        // destination. Over two months only receipts 1 and 5 match every value, since receipt 3
        // has customer Rezaei.
        QTest::newRow("every filter")
            << "1403/01/01"
            << "1403/02/31"
            << "1234567" << QStringList{Wheat, Ahmadi, Karimi, Tehran, Qom}
            << " {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030231 and  {QrMain.Khodroid} = 1234567"
               " and  {QrMain.kalaid} = 2 and  {QrMain.moshtariid} = 2 and  {QrMain.Ranandeid} = 2"
               " and  {QrMain.Mabdaid} = 2 and  {QrMain.Maghsadid} = 3"
            << QList<int>{1, 5};
        // The names are stored with the Arabic yeh and kaf; today's
        // keyboards type the Persian letters.
        QTest::newRow("names typed with the other yeh and kaf")
            << "1403/01/01"
            << "1403/01/31"
            << "" << QStringList{"", QStringLiteral("احمدی"), QStringLiteral("کریمی"), "", ""}
            << month + " and  {QrMain.moshtariid} = 2 and  {QrMain.Ranandeid} = 2" << QList<int>{1};
        // A typed name that is no row asks for id 0, which no row has.
        QTest::newRow("unknown goods") << "1403/01/01"
                                       << "1403/01/31"
                                       << "" << QStringList{QStringLiteral("برنج"), "", "", "", ""}
                                       << month + " and  {QrMain.kalaid} = 0" << QList<int>{};
        // The dates only have to be complete.
        QTest::newRow("from after to")
            << "1403/02/01"
            << "1403/01/01"
            << "" << none << " {QrMain.Tarikh} >= 14030201 and {QrMain.Tarikh} <= 14030101" << QList<int>{};
        // Only the shape of the dates is checked. Month 13, day 45 still gives 14031345 and simply
        // selects nothing.
        QTest::newRow("no such day") << "1403/13/45"
                                     << "1403/13/45"
                                     << "" << none
                                     << " {QrMain.Tarikh} >= 14031345 and {QrMain.Tarikh} <= 14031345"
                                     << QList<int>{};
    }
    void formula() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, plate);
        QFETCH(QStringList, filters);
        QFETCH(QString, formula);
        QFETCH(QList<int>, ids);

        auto form = open();
        // A report must be chosen or print is refused; every row here uses the total report.
        pickReport(*form, kTotalReport);
        child<QLineEdit>(form.get(), "MaskEdBox1")->setText(from);
        child<QLineEdit>(form.get(), "MaskEdBox2")->setText(to);
        child<QLineEdit>(form.get(), "Txt_Pelak")->setText(plate);
        // The five filter lists, in the same order as the filters column.
        const char *lists[] = {"DataCombo1", "DataCombo2", "DtaC_Ranande", "DtaC_Mabda", "DtaC_Maghsad"};
        // setEditText types into the editable list without choosing an entry, as an operator
        // typing a name would. An empty text leaves that filter out.
        for (int i = 0; i < 5; ++i)
            child<DataCombo>(form.get(), lists[i])->setEditText(filters[i]);

        QTest::mouseClick(child<QPushButton>(form.get(), "Print_Btn"), Qt::LeftButton);

        // No message means the form accepted every input.
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(waits.size(), 1);
        QCOMPARE(waits[0].formula, formula);
        // The values stay in shared state after the waiting window has been called. The dates are
        // handed over as typed, slashes included.
        QCOMPARE(shared().ReportFormula, formula);
        QCOMPARE(shared().ReportFromDate, from);
        QCOMPARE(shared().ReportToDate, to);
        // The report engine reads it and it selects exactly these receipts.
        QCOMPARE(selectedIds(*f, formula), ids);
    }

    void handOver_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("file");
        // Each report name maps to its template file name. The daily row's file is the one
        // insertRows stored.
        QTest::newRow("total") << kTotalReport << "RptTotal.rpt";
        QTest::newRow("bascule") << kBasculeReport << "RptBasculeReport.rpt";
        QTest::newRow("added row") << kDailyReport << "RptDaily.rpt";
    }
    void handOver() {
        QFETCH(QString, report);
        QFETCH(QString, file);
        // Set true first, so the test shows that a report hand-over clears it.
        shared().IsGhabzPrint = true;
        auto form = open();
        pickReport(*form, report);
        // Only the from date is typed; the to date keeps today, 1403/01/16.
        child<QLineEdit>(form.get(), "MaskEdBox1")->setText(QStringLiteral("1403/01/05"));
        // Ahmadi is customer id 2, which becomes the only filter piece.
        child<DataCombo>(form.get(), "DataCombo2")->setEditText(Ahmadi);

        QTest::mouseClick(child<QPushButton>(form.get(), "Print_Btn"), Qt::LeftButton);

        // Every value is in place when the waiting window opens.
        QCOMPARE(waits.size(), 1);
        const WaitingCall &w = waits[0];
        // The form passes itself as the waiting window's parent.
        QCOMPARE(w.parent, form.get());
        QCOMPARE(w.file, file);
        QCOMPARE(w.from, QStringLiteral("1403/01/05"));
        QCOMPARE(w.to, QStringLiteral("1403/01/16"));
        QCOMPARE(w.formula, QStringLiteral(" {QrMain.Tarikh} >= 14030105 and {QrMain.Tarikh} <= 14030116"
                                           " and  {QrMain.moshtariid} = 2"));
        QCOMPARE(w.isGhabzPrint, false);
        // FromNum and ToNum are the dates with their slashes removed: 1403/01/05 becomes 14030105.
        QCOMPARE(form->FromNum, 14030105);
        QCOMPARE(form->ToNum, 14030116);
        // The window stays open behind the waiting window.
        QVERIFY(form->isVisible());
    }

    void noReportChosen() {
        auto form = open();
        // The sentinels go in after loading, so only what the click does is measured.
        presetHandOver();
        QTest::mouseClick(child<QPushButton>(form.get(), "Print_Btn"), Qt::LeftButton);
        QCOMPARE(seam::testing::shown().size(), 1);
        const seam::Shown &m = seam::testing::shown()[0];
        QCOMPARE(m.text, kChooseReport);
        QCOMPARE(m.title, kAttention);
        // The refusal uses the attention title with the critical icon.
        QCOMPARE(m.icon, seam::Icon::Critical);
        // Nothing reaches the waiting window, and the shared fields keep their sentinels.
        QVERIFY(waits.isEmpty());
        verifyNothingHandedOver();
    }

    void unreadableInput_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("plate");
        // Each row leaves a date box empty or short of its eight digits, or puts text that is not
        // all digits in the plate box.
        QTest::newRow("from empty") << ""
                                    << "1403/01/31"
                                    << "";
        QTest::newRow("to empty") << "1403/01/01"
                                  << ""
                                  << "";
        QTest::newRow("from without day") << "1403/01/"
                                          << "1403/01/31"
                                          << "";
        QTest::newRow("to one digit short") << "1403/01/01"
                                            << "1403/01/3"
                                            << "";
        QTest::newRow("year only") << "1403"
                                   << "1403/01/31"
                                   << "";
        // Pasted text bypasses the key filter; it never reaches the formula.
        QTest::newRow("pasted plate") << "1403/01/01"
                                      << "1403/01/31"
                                      << "12 or 1";
        // A decimal point is not a digit either, so 12.5 is refused like the pasted words.
        QTest::newRow("fractional plate") << "1403/01/01"
                                          << "1403/01/31"
                                          << "12.5";
    }
    void unreadableInput() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, plate);
        auto form = open();
        pickReport(*form, kTotalReport);
        child<QLineEdit>(form.get(), "MaskEdBox1")->setText(from);
        child<QLineEdit>(form.get(), "MaskEdBox2")->setText(to);
        child<QLineEdit>(form.get(), "Txt_Pelak")->setText(plate);
        // The sentinels are set after the boxes are filled, so only the click is measured.
        presetHandOver();

        QTest::mouseClick(child<QPushButton>(form.get(), "Print_Btn"), Qt::LeftButton);

        // Every unreadable field, the plate included, gives the same dates message with the error
        // title.
        QCOMPARE(seam::testing::shown().size(), 1);
        const seam::Shown &m = seam::testing::shown()[0];
        QCOMPARE(m.text, kDatesRequired);
        QCOMPARE(m.title, kError);
        QCOMPARE(m.icon, seam::Icon::Critical);
        QVERIFY(waits.isEmpty());
        verifyNothingHandedOver();
        // The numeric dates are stored only once every field has been read, so a refused click
        // leaves them at zero.
        QCOMPARE(form->FromNum, 0);
        QCOMPARE(form->ToNum, 0);
    }

    void typedDates() {
        // Dates typed over the mask, in Latin and in Persian digits.
        auto form = open();
        pickReport(*form, kTotalReport);
        auto *fromBox = child<QLineEdit>(form.get(), "MaskEdBox1");
        auto *toBox = child<QLineEdit>(form.get(), "MaskEdBox2");
        // The box is emptied and the cursor put at its start, so the typed digits fill the mask
        // from its first place. The mask adds the slashes.
        fromBox->clear();
        fromBox->setCursorPosition(0);
        QTest::keyClicks(fromBox, "14030102");
        toBox->clear();
        toBox->setCursorPosition(0);
        // typeText sends the Persian digits as text input, and the form reads them as the Latin
        // digits 14030110.
        typeText(toBox, QStringLiteral("۱۴۰۳۰۱۱۰"));
        QTest::mouseClick(child<QPushButton>(form.get(), "Print_Btn"), Qt::LeftButton);
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(waits.size(), 1);
        QCOMPARE(waits[0].formula,
                 QStringLiteral(" {QrMain.Tarikh} >= 14030102 and {QrMain.Tarikh} <= 14030110"));
        // The hand-over keeps the box's display: Latin digits with slashes.
        QCOMPARE(waits[0].from, QStringLiteral("1403/01/02"));
        // Receipts 1 (14030105) and 2 (14030110) fall in the range, whose upper bound is included.
        QCOMPARE(selectedIds(*f, waits[0].formula), QList<int>({1, 2}));
    }

    void clearedFilterAddsNoPiece() {
        auto form = open();
        pickReport(*form, kTotalReport);
        auto *goods = child<DataCombo>(form.get(), "DataCombo1");
        // Choosing Wheat binds its id 2 to the list.
        goods->setCurrentIndex(items(goods).indexOf(Wheat));
        QCOMPARE(goods->boundText(), QStringLiteral("2"));
        // Clearing the text leaves the id bound by the earlier choice, yet the formula gets no
        // goods piece. The filter follows what the list shows.
        goods->setEditText(QString());
        QTest::mouseClick(child<QPushButton>(form.get(), "Print_Btn"), Qt::LeftButton);
        QCOMPARE(waits.size(), 1);
        // Both dates keep today's default, so the formula covers the single day 1403/01/16.
        QCOMPARE(waits[0].formula,
                 QStringLiteral(" {QrMain.Tarikh} >= 14030116 and {QrMain.Tarikh} <= 14030116"));
    }

    void loadFailureLeavesWindowUsable() {
        // A list whose rows cannot be read: the operator is told once and the
        // other lists and the dates still serve.
        f->exec("DROP TABLE tblRanande");
        auto form = open();
        // The failed list produces exactly one message, not one per list.
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown()[0].text, kDataError);
        QCOMPARE(seam::testing::shown()[0].title, kError);
        QCOMPARE(seam::testing::shown()[0].icon, seam::Icon::Critical);
        QCOMPARE(items(child<DataCombo>(form.get(), "DtaC_Ranande")), QStringList());
        // The destination list, loaded after the failure, still has its dash row and three places.
        QCOMPARE(items(child<DataCombo>(form.get(), "DtaC_Maghsad")).size(), 4);
        QCOMPARE(child<QLineEdit>(form.get(), "MaskEdBox2")->displayText(), QStringLiteral("1403/01/16"));
        // Messages are cleared so the print click is judged on its own.
        seam::testing::clear();
        pickReport(*form, kTotalReport);
        // The empty driver list adds no piece, so the print goes ahead with the other inputs.
        QTest::mouseClick(child<QPushButton>(form.get(), "Print_Btn"), Qt::LeftButton);
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(waits.size(), 1);
    }

    void helpOpensReportsPage() {
        auto form = open();
        QTest::mouseClick(child<QPushButton>(form.get(), "XPButton1"), Qt::LeftButton);
        // The help page is found inside the program folder, which here is the test folder.
        QCOMPARE(seam::testing::pagesOpened(), QStringList{f->file(QStringLiteral("Help/Reports.htm"))});
        QVERIFY(QFile::exists(seam::testing::pagesOpened()[0]));
        QVERIFY(seam::testing::shown().isEmpty());
        // Help opens beside the form, and the form stays open.
        QVERIFY(form->isVisible());
    }

    void exitCloses() {
        auto form = open();
        QTest::mouseClick(child<QPushButton>(form.get(), "exit"), Qt::LeftButton);
        // Exit hides the form without handing anything over.
        QVERIFY(!form->isVisible());
        QVERIFY(waits.isEmpty());
    }

    void registryOpensModalWindowOwnedByCaller() {
        // Registering fills the registry's reports entry; cleanup resets it afterwards.
        registerAdminWindows();
        QVERIFY(windows().reports);
        QWidget main;
        // The entry opens the window through the seam, which records each modal window it is asked
        // to show.
        windows().reports(&main);
        QCOMPARE(seam::testing::modalWindows().size(), 1);
        QPointer<QWidget> shown = seam::testing::modalWindows()[0];
        QVERIFY(qobject_cast<FrmReports *>(shown.data()));
        // The window is owned by the caller's widget yet is still a top-level window.
        QCOMPARE(shown->parentWidget(), &main);
        QVERIFY(shown->isWindow());
        // Gone once closed.
        QTest::mouseClick(child<QPushButton>(shown.data(), "exit"), Qt::LeftButton);
        // No event loop is running, so deferred deletes are run by hand. The QPointer turns null
        // once the window is destroyed, which shows the window deletes itself after closing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(shown.isNull());
    }
};

// Creates the application QtTest needs for widgets and runs each private slot in turn.
QTEST_MAIN(TestReportSelection)
#include "test_report_selection.moc"
