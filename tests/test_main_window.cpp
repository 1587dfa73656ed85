// The main window: its load, the receipt list and its search, the view, new,
// delete, print, change-of-user and exit buttons, the layout, and the live
// weight shown in it.

#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "station/common/number_words.h"
#include "station/main_window/frm_main.h"
#include "station/main_window/live_weight.h"
#include "station/shared_state.h"
#include "station/window_registry.h"
#include "support/fixture.h"
#include "support/pty_pair.h"
#include "support/statement_log.h"
#include "support/typing.h"

#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {
// Tests the main window FrmMain under QtTest, opening it on a fresh TestFolder data file for each
// test. The registry's window openers are replaced by recorders that log the window's name, the
// shared EditMode and the shared SelectedReceiptId, so a test can see which window was opened and
// with what. Messages go through the seam testing hooks, which record what was shown, answer
// questions ahead of time and count end requests. Helpers seed five receipts, point port 1 at a
// device, and fill search fields by typing, pasting, choosing or an input-method commit. Layout
// tests call applyLayout with twips sizes and read widget geometry back in twips. Live-weight
// tests write frames into a pseudo-terminal pair.
const QString SerialPortError =
    QStringLiteral("خطايي در پورت سريال رخ داده است پورت سريال سيستم را بررسي کنيد ");
const QString ResolutionWarning = QStringLiteral("رزولوشن تصوير پايين است براي مشاهده درست صفحه نرم افزار "
                                                 "رزولوشن را حداقل بايد روي 768*1024 تنظيم نماييد");
const QString ChooseReceipt = QStringLiteral("لطفا از ليست قبض هاي ثبت شده يكي از قبض ها را انتخاب نماييد");
const QString NoDeleteRight =
    QStringLiteral("شما دسترسي لازم جهت حذف رکوردها را نداريد . لطفا با مدير سيستم خود تماس بگيريد");
const QString DeleteQuestion = QStringLiteral("آيا مطمئن به حذف رکورد انتخاب شده هستيد؟");
const QString UserQuestion = QStringLiteral("آيا مطمئن به خروج از قسمت کاربري خود هستيد؟");
const QString Attention = QStringLiteral("توجه");
const QString ErrorTitle = QStringLiteral("خطا");
// loadFailures expects this text once for a failed receipt load, and once more when only the
// search lists fail.
const QString DataFileError = QStringLiteral("خطايي در اتصال به بانك اطلاعات صورت گرفته است ");

const QString Wheat = QStringLiteral("گندم");   // goods 2
const QString Barley = QStringLiteral("جو");    // goods 3
const QString Ahmadi = QStringLiteral("احمدي"); // customer 2
const QString Rezaei = QStringLiteral("رضايي"); // customer 3

// The receipts of most tests, newest last; the list shows them newest first.
//   id  day       plate    goods   customer  first  second  complete
//   1   14030105  1234567  wheat   Ahmadi    12000  4000    yes (net 8000)
//   2   14030106  2345678  barley  Rezaei    15500  0       no  (net 0)
//   3   14030106  1234567  wheat   Rezaei    20000  5000    yes (net 15000)
//   4   14030107  3456789  barley  Ahmadi    9000   3000    yes (net 6000)
//   5   14030106  4567890  wheat   Ahmadi    7000   0       no  (net 0)
void insertReceipts(TestFolder &f) {
    // The codes given here are not the ids the receipts use: the receipt rows below refer to wheat
    // and barley by the ids noted beside the names above.
    f.exec("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, ?)", {Wheat, 1});
    f.exec("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, ?)", {Barley, 2});
    f.exec("INSERT INTO tblmoshtari (moshtariname, moshtaricode) VALUES (?, ?)", {Ahmadi, 1});
    f.exec("INSERT INTO tblmoshtari (moshtariname, moshtaricode) VALUES (?, ?)", {Rezaei, 2});
    // Each row holds, in order, the day, Khodroid, Kalaid, Moshtariid, Firstw, Secendw and
    // Compelet. Karbarid is fixed at 1 and Khodroharf at one letter in the insert below, and the
    // rows go in in order, so their ids run 1 to 5.
    const QList<QVariantList> rows = {
        {14030105, 1234567, 2, 2, 12000, 4000, 1}, {14030106, 2345678, 3, 3, 15500, 0, 0},
        {14030106, 1234567, 2, 3, 20000, 5000, 1}, {14030107, 3456789, 3, 2, 9000, 3000, 1},
        {14030106, 4567890, 2, 2, 7000, 0, 0},
    };
    for (const QVariantList &r : rows)
        f.exec("INSERT INTO TblMain (Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Karbarid, Firstw, "
               "Secendw, "
               "Compelet) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?)",
               {r[0], r[1], QStringLiteral("ب"), r[2], r[3], r[4], r[5], r[6]});
}

// The ids the list shows with no search in force: all five receipts, highest id first.
const QStringList FullList = {"5", "4", "3", "2", "1"};

// Points port 1 at device through the TOLVAR_PORT_1 environment variable and sets the framing the
// live weight reads: 9600 baud, parity n, 8 data bits, 1 stop bit, frames ended by byte 13, and a
// weight field given by start 2 and length 6. With these settings, liveWeight shows the frame
// +001250 followed by a carriage return as 1250.
void setPort(const QString &device) {
    qputenv("TOLVAR_PORT_1", device.toLocal8Bit());
    SharedState &s = shared();
    s.PortNumber = QStringLiteral("1");
    s.PortBaudRate = QStringLiteral("9600");
    s.PortParity = QStringLiteral("n");
    s.PortDataBits = QStringLiteral("8");
    s.PortStopBits = QStringLiteral("1");
    s.FrameSign = 13;
    s.WeightStart = 2;
    s.WeightLength = 6;
}

// Erases a box from its end with Backspace. The cursor check stops the loop in the masked date
// box, whose text never becomes empty because the separators stay; without that check the loop
// would not end.
void eraseAll(QLineEdit *box) {
    QTest::keyClick(box, Qt::Key_End);
    while (!box->text().isEmpty() && box->cursorPosition() > 0)
        QTest::keyClick(box, Qt::Key_Backspace);
}

// The texts of the recorded messages, in the order they were shown.
QStringList messages(const QList<seam::Shown> &shown) {
    QStringList texts;
    for (const seam::Shown &s : shown)
        texts << s.text;
    return texts;
}

// The layout rules are written in twips, so these convert widget geometry from pixels before any
// comparison.
int twipsLeft(QWidget *w) { return twips::fromPixels(w->x()); }
int twipsTop(QWidget *w) { return twips::fromPixels(w->y()); }
int twipsWidth(QWidget *w) { return twips::fromPixels(w->width()); }
int twipsHeight(QWidget *w) { return twips::fromPixels(w->height()); }

// One pixel is 15 twips: a twips value lands on the pixel below it.
#define COMPARE_TWIPS(actual, expected)                                                                      \
    do {                                                                                                     \
        const double a_ = (actual), e_ = (expected);                                                         \
        QVERIFY2(qAbs(a_ - e_) < twips::PerPixel,                                                            \
                 qPrintable(QStringLiteral(#actual " is %1 twips, expected %2").arg(a_).arg(e_)));           \
    } while (false)

// The designed widths in twips of the eight list columns. Scaling multiplies each by W / 15480; at
// W = 19320, column 0 becomes 1410 × 1.248 ≈ 1760.
const int BaseWidths[8] = {1410, 1275, 1400, 3825, 3700, 1020, 1050, 1125};
} // namespace

// Each private slot is one QtTest case; a slot ending in _data supplies the rows its case runs
// once per row, and init and cleanup run around every case.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void load();
    void loadFailures_data();
    void loadFailures();

    void search_data();
    void search();
    void searchCleared_data();
    void searchCleared();
    void tabSwitchShowsFullList();
    void filterListsInAlphabetOrder();
    void searchListsReadAtFirstUse_data();
    void searchListsReadAtFirstUse();

    void view_data();
    void view();
    void newReceipt();
    void toolbarOpeners_data();
    void toolbarOpeners();
    void deleteReceipt_data();
    void deleteReceipt();
    void changeUser_data();
    void changeUser();
    void exitEndsProgram();
    void printReceipt_data();
    void printReceipt();
    void printEmptyList();
    void printReceiptThatCannotBeReadNow();

    void layoutWarningAndColumns_data();
    void layoutWarningAndColumns();
    void layoutColumnsKeepLastWideWidths();
    void layoutPositions();
    void layoutSkipsNegativeSizes();
    void layoutOnEveryResize();
    void resolutionWarningOneAtATime();

    void refreshServices();
    void liveWeight();

private:
    // Opens the window on the data file as it is now, as it stands a moment
    // after it showed (its search lists read by its idle timer); the
    // serial-port message of the load (no device behind port 1) is taken
    // away unless keepLoadMessages.
    FrmMain *openWindow(bool show = true, bool keepLoadMessages = false);
    // Finds a child of the window by object name. A missing name stops the whole run through
    // qFatal rather than letting a test dereference null.
    template <class T> T *control(const char *name) {
        T *c = m_win->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    // The text of column 0 (ID) of every grid row, from top to bottom.
    QStringList listIds();
    // Ends by checking both the grid's current row and the Adodc2 recordset position, so it fails
    // if the two drift apart.
    void selectRow(int row, bool withKeys = false);
    // How a search field gets its text. An input method commits its text
    // past the key filter; a paste the filter refuses leaves the box as it
    // was.
    enum How { Type, Choose, Paste, PasteRefused, InputMethod };
    // Combos accept only Choose or typing; any other How on a combo types the text.
    void search(const QString &field, const QString &text, How how = Type);

    // A new data folder for each test, created in init and dropped last in cleanup.
    std::unique_ptr<TestFolder> m_folder;
    // The window under test; openWindow replaces it, and cleanup destroys it before the folder.
    std::unique_ptr<FrmMain> m_win;
    QStringList m_opened; // windows opened through the registry, with what they were handed
};

// Gives each test a new data folder and points port 1 at a file that does not exist in it, so the
// port's open fails and the load shows the serial-port message.
void TestMainWindow::init() {
    m_folder = std::make_unique<TestFolder>();
    setPort(m_folder->file(QStringLiteral("no-such-tty")));
    // Clears every opener left by an earlier test before the recorders are set.
    windows() = WindowRegistry{};
    m_opened.clear();
    // Builds an opener for one window name. When called, it checks that the main window passed
    // itself as parent and logs the name with EditMode as 0 or 1 and the selected id; "weighing 1
    // 5" is the weighing form opened in edit mode on receipt 5.
    auto record = [this](const QString &name) {
        return [this, name](QWidget *parent) {
            QCOMPARE(parent, static_cast<QWidget *>(m_win.get()));
            const SharedState &s = shared();
            m_opened << QStringLiteral("%1 %2 %3").arg(name).arg(int(s.EditMode)).arg(s.SelectedReceiptId);
        };
    };
    windows().weighingForm = record(QStringLiteral("weighing"));
    windows().reports = record(QStringLiteral("reports"));
    windows().settings = record(QStringLiteral("settings"));
    windows().help = record(QStringLiteral("help"));
    windows().about = record(QStringLiteral("about"));
    windows().waiting = record(QStringLiteral("waiting"));
    windows().login = record(QStringLiteral("login"));
}

// The window goes first, while the registry and the folder it reads still exist; the port variable
// is removed so the next test sets its own.
void TestMainWindow::cleanup() {
    m_win.reset();
    windows() = WindowRegistry{};
    qunsetenv("TOLVAR_PORT_1");
    m_folder.reset();
}

// A hidden window is never exposed, so tests that only call applyLayout or read controls pass show
// as false.
FrmMain *TestMainWindow::openWindow(bool show, bool keepLoadMessages) {
    m_win = std::make_unique<FrmMain>();
    if (show) {
        m_win->resize(1280, 800); // wide enough for no resolution warning
        m_win->show();
        if (!QTest::qWaitForWindowExposed(m_win.get()))
            qWarning("main window not exposed");
    }
    // Reads the goods and customer lists at once instead of waiting for the window's idle timer;
    // searchListsReadAtFirstUse shows that a later call reads nothing again.
    m_win->readSearchLists();
    // Tests that check the load's own messages pass keepLoadMessages; all others start with no
    // recorded messages.
    if (!keepLoadMessages)
        seam::testing::clear();
    return m_win.get();
}

// Reads the grid as it is now, so the result follows whatever search is in force.
QStringList TestMainWindow::listIds() {
    auto *grid = control<DataGrid>("Dtg_Main");
    QStringList ids;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        ids << grid->cellText(r, 0);
    return ids;
}

void TestMainWindow::selectRow(int row, bool withKeys) {
    // As the operator does: a click on the row, or the arrow keys from the
    // row selected now.
    auto *grid = control<DataGrid>("Dtg_Main");
    if (withKeys) {
        grid->setFocus();
        // One Down press per row from the current row to the target. A target above the current
        // row gets no presses, and the check below then fails.
        for (int r = grid->currentIndex().row(); r < row; ++r)
            QTest::keyClick(grid, Qt::Key_Down);
    } else {
        // The cell rectangle is invalid for a row that is not laid out, for example on a hidden
        // window or past the end of the list, and the QVERIFY catches that before the click.
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QVERIFY(cell.isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QCOMPARE(grid->currentIndex().row(), row);
    // The recordset position is compared as a long, 0 for the top row, the same as the grid row.
    QCOMPARE(control<DataControl>("Adodc2")->recordset().position(), long(row));
}

// Types into a search field, pastes into it, or chooses a name from a pick
// list.
void TestMainWindow::search(const QString &field, const QString &text, How how) {
    // The customer and goods fields are pick lists; every other field is a line edit.
    if (field == QLatin1String("DtaC_Moshtari") || field == QLatin1String("DtaC_Kala")) {
        auto *combo = control<DataCombo>(field.toLatin1().constData());
        // Choose needs the name to be in the list, so the search lists must have been read
        // already.
        if (how == Choose) {
            const int i = combo->findText(text);
            QVERIFY2(i >= 0, qPrintable(text));
            combo->setCurrentIndex(i);
        } else {
            typeText(combo->lineEdit(), text);
        }
        // After either way the combo must show exactly the given text.
        QCOMPARE(combo->text(), text);
        return;
    }
    auto *box = control<QLineEdit>(field.toLatin1().constData());
    box->setFocus();
    // Home first, so in the masked date box the digits fill from its first position.
    QTest::keyClick(box, Qt::Key_Home);
    // Paste goes through the clipboard and Ctrl+V. For PasteRefused the box must keep the text it
    // had before.
    if (how == Paste || how == PasteRefused) {
        const QString before = box->text();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), how == Paste ? text : before);
    } else if (how == InputMethod) {
        // A committed input-method string enters the box without passing the key filter.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        QCOMPARE(box->text(), text);
    } else {
        // Type sends one key click per character, each one through the filter.
        QTest::keyClicks(box, text);
    }
}

// --- load -----------------------------------------------------------------

void TestMainWindow::load() {
    // Five receipts are seeded, and the one below is added with id 1234, so it tops a list ordered
    // by id descending.
    insertReceipts(*m_folder);
    // A receipt whose every column shows: numbers with and without format.
    m_folder->exec(
        "INSERT INTO TblMain (id, Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Karbarid, Firstw, "
        "Secendw, Compelet) VALUES (1234, 14030210, 7654321, ?, 3, 3, 1, 123456, 7890, 1)",
        {QStringLiteral("الف")});
    // Hidden, and with its load messages kept, so the serial-port message can be checked.
    openWindow(false, true);

    // Port 1 has no device: the one serial-port message, and the window
    // stays with everything that was loaded before the port.
    QCOMPARE(seam::testing::shown().size(), 1);
    QCOMPARE(seam::testing::shown()[0].text, SerialPortError);
    QCOMPARE(seam::testing::shown()[0].title, ErrorTitle);
    QCOMPARE(seam::testing::shown()[0].icon, seam::Icon::Critical);
    QVERIFY(!seam::testing::shown()[0].question);
    // The port failed to open, yet Timer1 runs all the same.
    QVERIFY(!m_win->liveWeight()->isOpen());
    QVERIFY(m_win->liveWeight()->Timer1()->isActive());

    // The four data controls, each bound to the folder's connection string, with its record source
    // compared verbatim, double spaces included.
    const struct {
        const char *name;
        QString source;
    } controls[] = {
        {"Adodc2", QStringLiteral("select * from QrMain  order  by  id desc")},
        {"Adodc3", QStringLiteral("select * from TblKala  order  by  Kalaname collate PERSIAN ")},
        {"Adodc4", QStringLiteral("select * from TblMoshtari  order  by  Moshtariname collate PERSIAN ")},
        {"Adodc5", QStringLiteral("select * from tblMain  ")},
    };
    for (const auto &c : controls) {
        auto *dc = control<DataControl>(c.name);
        QCOMPARE(dc->connectionString(), m_folder->connStr());
        QCOMPARE(dc->recordSource(), c.source);
        QVERIFY2(dc->isOpen(), c.name);
    }
    // Adodc5 reads tblMain unfiltered: the five seeded receipts plus 1234 make 6.
    QCOMPARE(control<DataControl>("Adodc5")->recordCount(), 6L);

    // The pick lists of the search.
    QCOMPARE(control<DataCombo>("DtaC_Kala")->count(), 3); // "-", barley, wheat in name order
    QCOMPARE(control<DataCombo>("DtaC_Kala")->itemText(1), Barley);
    QCOMPARE(control<DataCombo>("DtaC_Moshtari")->count(), 3);
    QCOMPARE(control<DataCombo>("DtaC_Moshtari")->itemText(1), Ahmadi);
    // No customer is chosen at load.
    QVERIFY(control<DataCombo>("DtaC_Moshtari")->text().isEmpty());

    auto *grid = control<DataGrid>("Dtg_Main");
    const QStringList captions = {"سريال", "تاريخ",     "پلاك",      "مشتري",
                                  "كالا",  "توزين اول", "توزين دوم", "خالص"};
    const QStringList fields = {"ID",       "StrTarikh", "pelak",   "MoshtariName",
                                "KalaName", "Firstw",    "Secendw", "NetW"};
    // The grid binds eight columns, with captions and fields in this order.
    QCOMPARE(grid->columnCountBound(), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(grid->columnCaption(i), captions[i]);
        QCOMPARE(grid->columnField(i), fields[i]);
    }
    QCOMPARE(listIds(), (QStringList{"1234", "5", "4", "3", "2", "1"}));
    // The plate joins Khodroid 7654321 and the Khodroharf letter as shown; the weights carry
    // thousands separators, and the net is 123456 − 7890 = 115566.
    const QStringList firstRow = {"1234", "1403/02/10", "76 الف 543 - 21", Rezaei,
                                  Barley, "123,456",    "7,890",           "115,566"};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(grid->cellText(0, i), firstRow[i]);

    // Before any reading arrives, the weight button shows 123456.
    QCOMPARE(control<QPushButton>("Btn_Weight")->text(), QStringLiteral("123456"));
    QCOMPARE(control<QTabWidget>("Tab_Main")->currentIndex(), 0);
    QCOMPARE(m_win->windowTitle(), QStringLiteral("نرم افزار باسكول تلوار V3"));
    // The window offers no maximize button.
    QVERIFY(!(m_win->windowFlags() & Qt::WindowMaximizeButtonHint));

    // The first watchdog tick: the port is closed, so no weight.
    m_win->liveWeight()->watchdogTick();
    // With the port closed, a watchdog tick replaces the initial 123456 with 00000.
    QCOMPARE(control<QPushButton>("Btn_Weight")->text(), QStringLiteral("00000"));
}

// Each row breaks the data file in one way, or not at all, and says which data controls still open
// and how many receipts the list shows.
void TestMainWindow::loadFailures_data() {
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<bool>("device");        // a device behind the port
    QTest::addColumn<QStringList>("opened"); // data controls that loaded
    QTest::addColumn<int>("rows");           // in the receipt list

    const QStringList all{"Adodc2", "Adodc3", "Adodc4", "Adodc5"};
    // The file overwritten with bytes that are no data file: nothing opens.
    QTest::newRow("not a data file") << "garbage" << true << QStringList{} << 0;
    QTest::newRow("wrong password") << "password" << true << QStringList{} << 0;
    // Dropping QrMain stops only Adodc2, so the list is empty while the other three open.
    QTest::newRow("receipt view missing") << "view" << true << QStringList{"Adodc3", "Adodc4", "Adodc5"} << 0;
    // Only the customer table goes, so Adodc4 fails while the receipt list still shows all five
    // rows.
    QTest::newRow("customer table missing")
        << "customers" << true << QStringList{"Adodc2", "Adodc3", "Adodc5"} << 5;
    QTest::newRow("not a data file, no device") << "garbage" << false << QStringList{} << 0;
    // Nothing broken and no device: every list opens, and only the port fails.
    QTest::newRow("no device") << "" << false << all << 5;
}

// A list that fails to load tells of the data file, a port that fails tells
// of the serial port; the other lists load, the port opens whatever the
// lists did, and the window stays open.
void TestMainWindow::loadFailures() {
    QFETCH(QString, breakage);
    QFETCH(bool, device);
    QFETCH(QStringList, opened);
    QFETCH(int, rows);

    // Constructed in every case but started only when the row wants a device.
    PtyPair pair;
    if (device) {
        if (!PtyPair::available())
            QSKIP("socat is not installed (apt-get install socat): no pseudo-terminal pair to test with");
        QVERIFY2(pair.start(), qPrintable(pair.error()));
        // The window's port is the station end of the pair; the test writes frames into the other
        // end.
        setPort(pair.stationEnd());
    }
    insertReceipts(*m_folder);
    if (breakage == QLatin1String("garbage")) {
        // Every open handle is closed first, so the file can be overwritten with 8192 bytes of x.
        Database::closeAll();
        QFile file(m_folder->file(QStringLiteral("Data/db.mdb")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(8192, 'x'));
        file.close();
    } else if (breakage == QLatin1String("password")) {
        // A wrong password is put into the shared connection string before the window opens; the
        // data controls take that string, as checked below.
        shared().ConnStr = makeConnectionString(m_folder->file(QStringLiteral("Data/db.mdb")),
                                                QStringLiteral("not-the-password"));
    } else if (breakage == QLatin1String("view")) {
        m_folder->exec("DROP VIEW QrMain");
    } else if (breakage == QLatin1String("customers")) {
        // A receipt view that needs no customers, and no customer table.
        m_folder->exec("DROP VIEW QrMain");
        // A replacement view with only ID and Tarikh, so Adodc2 still opens without the customer
        // table.
        m_folder->exec("CREATE VIEW QrMain AS SELECT id AS ID, Tarikh AS Tarikh FROM TblMain");
        m_folder->exec("ALTER TABLE tblmoshtari RENAME TO tblmoshtari_gone");
    }

    openWindow(false, true);
    // The search lists are read after the load: a failure of theirs alone
    // is told after the port's.
    const bool loadFailed =
        !opened.contains(QLatin1String("Adodc2")) || !opened.contains(QLatin1String("Adodc5"));
    QStringList expected;
    if (loadFailed)
        expected << DataFileError;
    if (!device)
        expected << SerialPortError;
    if (!loadFailed && opened.size() < 4)
        expected << DataFileError;
    QCOMPARE(messages(seam::testing::shown()), expected);
    for (const seam::Shown &s : seam::testing::shown()) {
        QCOMPARE(s.title, ErrorTitle);
        QCOMPARE(s.icon, seam::Icon::Critical);
    }

    for (const char *name : {"Adodc2", "Adodc3", "Adodc4", "Adodc5"}) {
        QCOMPARE(control<DataControl>(name)->isOpen(), opened.contains(QLatin1String(name)));
        QCOMPARE(control<DataControl>(name)->connectionString(), shared().ConnStr);
    }
    QCOMPARE(control<DataControl>("Adodc5")->recordSource(), QStringLiteral("select * from tblMain  "));
    // The port opens exactly when a device is there, whatever happened to the lists.
    QCOMPARE(m_win->liveWeight()->isOpen(), device);
    QCOMPARE(listIds().size(), rows);
    QVERIFY(m_win->liveWeight()->Timer1()->isActive());
    // Nothing has been read yet, so the weight button still shows its initial text.
    QCOMPARE(control<QPushButton>("Btn_Weight")->text(), QStringLiteral("123456"));
    if (device) {
        // The scale's weight shows although the lists failed.
        QVERIFY(pair.write("+001250\r"));
        // QTRY polls while the event loop runs, until the frame has been read and shown.
        QTRY_COMPARE(control<QPushButton>("Btn_Weight")->text(), QStringLiteral("1250"));
    }

    // The window goes on: a later search either works or tells of the data
    // file, and never ends the program.
    seam::testing::clear();
    control<QTabWidget>("Tab_Main")->setCurrentIndex(1);
    search(QStringLiteral("Txt_serial"), QStringLiteral("3"));
    // With rows there, the serial search narrows to receipt 3 quietly; with none, it shows only
    // critical messages.
    if (rows > 0) {
        QCOMPARE(listIds(), QStringList{"3"});
        QVERIFY(seam::testing::shown().isEmpty());
    } else {
        QVERIFY(listIds().isEmpty());
        QVERIFY(!seam::testing::shown().isEmpty());
        for (const seam::Shown &s : seam::testing::shown())
            QCOMPARE(s.icon, seam::Icon::Critical);
    }
    // A failing search leaves the program running.
    QCOMPARE(seam::testing::endRequests(), 0);
}

// --- search ---------------------------------------------------------------

void TestMainWindow::search_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("how");
    QTest::addColumn<QStringList>("ids");

    using L = QStringList;
    // QTest columns hold the How values as ints; the test casts them back to How.
    const int type = Type, choose = Choose, paste = Paste, pasteRefused = PasteRefused,
              inputMethod = InputMethod;
    QTest::newRow("serial") << "Txt_serial"
                            << "3" << type << L{"3"};
    // Ids start at 1, so serial 0 matches nothing; other tests use it to empty the list.
    QTest::newRow("serial 0") << "Txt_serial"
                              << "0" << type << L{};
    // Leading zeros are read as the number 4.
    QTest::newRow("serial with leading zeros") << "Txt_serial"
                                               << "0004" << type << L{"4"};
    QTest::newRow("serial not in list") << "Txt_serial"
                                        << "99" << type << L{};
    // An incomplete date is no search at all, so the full list shows; the impossible month and day
    // rows below behave the same way.
    QTest::newRow("date typed in part") << "Mask_date"
                                        << "140301" << type << FullList;
    QTest::newRow("date month 13") << "Mask_date"
                                   << "14031306" << type << FullList;
    QTest::newRow("date day 32") << "Mask_date"
                                 << "14030132" << type << FullList;
    QTest::newRow("date valid") << "Mask_date"
                                << "14030106" << type << L{"5", "3", "2"};
    // Persian digits, pasted with the separators, are read as the same date as the row above.
    QTest::newRow("date in Persian digits") << "Mask_date"
                                            << QString::fromUtf8("۱۴۰۳/۰۱/۰۶") << paste << L{"5", "3", "2"};
    // A valid day with no receipts empties the list.
    QTest::newRow("date without receipts") << "Mask_date"
                                           << "14030108" << type << L{};
    QTest::newRow("date Esfand 30 of 1407, no such day") << "Mask_date"
                                                         << "14071230" << type << FullList;
    QTest::newRow("date Esfand 30 of leap year 1408") << "Mask_date"
                                                      << "14081230" << type << L{};
    QTest::newRow("plate") << "Txt_Pelak"
                           << "1234567" << type << L{"3", "1"};
    // The plate matches only the whole value, so a part of one finds nothing.
    QTest::newRow("plate in part") << "Txt_Pelak"
                                   << "123" << type << L{};
    // A name not in the list matches no receipt.
    QTest::newRow("customer typed, not in list") << "DtaC_Moshtari"
                                                 << "ناشناس" << type << L{};
    QTest::newRow("customer typed in full") << "DtaC_Moshtari" << Ahmadi << type << L{"5", "4", "1"};
    QTest::newRow("customer chosen") << "DtaC_Moshtari" << Rezaei << choose << L{"3", "2"};
    // The names are stored with the Arabic yeh; today's keyboards type the
    // Persian one.
    QTest::newRow("customer typed with the other yeh")
        << "DtaC_Moshtari" << QStringLiteral("احمدی") << type << L{"5", "4", "1"};
    QTest::newRow("customer typed with both yehs")
        << "DtaC_Moshtari" << QStringLiteral("رضایي") << type << L{"3", "2"};
    QTest::newRow("goods typed, not in list") << "DtaC_Kala"
                                              << "برنج" << type << L{};
    QTest::newRow("goods chosen") << "DtaC_Kala" << Barley << choose << L{"4", "2"};
    QTest::newRow("goods typed in full") << "DtaC_Kala" << Wheat << type << L{"5", "3", "1"};
    // An input method's text is not filtered: the lenient reading takes the
    // leading number, and a number too large to write matches no receipt.
    QTest::newRow("serial with letters from an input method") << "Txt_serial"
                                                              << "4 kg" << inputMethod << L{"4"};
    QTest::newRow("serial too large from an input method") << "Txt_serial"
                                                           << "1E999" << inputMethod << L{};
    QTest::newRow("plate too large from an input method") << "Txt_Pelak"
                                                          << "-1D999" << inputMethod << L{};
    // Pasted text goes through the key filter: refused, it changes nothing,
    // and the search before stays in force.
    QTest::newRow("serial pasted with letters") << "Txt_serial"
                                                << "4 kg" << pasteRefused << L{"2"};
    QTest::newRow("serial pasted too large") << "Txt_serial"
                                             << "1E999" << pasteRefused << L{"2"};
    QTest::newRow("plate pasted too large") << "Txt_Pelak"
                                            << "-1D999" << pasteRefused << L{"2"};
}

// Each field searches alone: the newest search replaces the one before,
// whose field keeps showing what was typed.
void TestMainWindow::search() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, how);
    QFETCH(QStringList, ids);

    insertReceipts(*m_folder);
    openWindow();
    control<QTabWidget>("Tab_Main")->setCurrentIndex(1);
    QCOMPARE(listIds(), FullList);

    // A search before, in another field, that shows one receipt.
    const char *before = field == QLatin1String("Txt_Pelak") ? "Txt_serial" : "Txt_Pelak";
    const QString beforeText =
        field == QLatin1String("Txt_Pelak") ? QStringLiteral("2") : QStringLiteral("2345678");
    search(QLatin1String(before), beforeText);
    QCOMPARE(listIds(), QStringList{"2"});

    search(field, text, How(how));
    QCOMPARE(listIds(), ids);
    // The replaced search's field keeps showing its text.
    QCOMPARE(control<QLineEdit>(before)->text(), beforeText);
    // No search shows a message of its own.
    QVERIFY(seam::testing::shown().isEmpty());
    // A refresh from another window keeps the search in force.
    services().refreshReceiptLists();
    QCOMPARE(listIds(), ids);
}

void TestMainWindow::searchCleared_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("serial 0") << "Txt_serial"
                              << "0";
    QTest::newRow("plate") << "Txt_Pelak"
                           << "1234567";
    QTest::newRow("date") << "Mask_date"
                          << "14030106";
    QTest::newRow("customer") << "DtaC_Moshtari" << Rezaei;
    QTest::newRow("goods") << "DtaC_Kala" << Barley;
}

// Erasing what was typed, down to the last digit, shows the full list again.
// A save re-reads the receipt list only; closing a weighing form also
// re-reads the goods and customer lists it may have added to.
void TestMainWindow::refreshServices() {
    insertReceipts(*m_folder);
    openWindow(false);
    auto *goods = control<DataCombo>("DtaC_Kala");
    QCOMPARE(goods->count(), 3);
    // A new goods row and a receipt that uses it; the receipt becomes id 6.
    m_folder->exec("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, ?)", {QStringLiteral("ذرت"), 3});
    m_folder->exec("INSERT INTO TblMain (Tarikh, Khodroid, Kalaid, Moshtariid, Firstw, Secendw, Compelet) "
                   "VALUES (14030108, 5678901, 4, 2, 100, 0, 0)");
    // Only the receipt list is read again: 6 comes to the top while the goods list stays at 3
    // entries.
    services().refreshReceiptLists();
    QCOMPARE(listIds().first(), QStringLiteral("6"));
    QCOMPARE(goods->count(), 3);
    // The master-list refresh picks up the new goods, making 4 entries with the "-".
    services().refreshMasterLists();
    QCOMPARE(goods->count(), 4);
}

void TestMainWindow::searchCleared() {
    QFETCH(QString, field);
    QFETCH(QString, text);

    insertReceipts(*m_folder);
    openWindow();
    control<QTabWidget>("Tab_Main")->setCurrentIndex(1);
    search(field, text);
    // Every row's search narrows the list, so the check after erasing means something.
    QVERIFY(listIds() != FullList);

    // The pick lists are erased through their line edit.
    QLineEdit *box = field.startsWith(QLatin1String("DtaC"))
                         ? control<DataCombo>(field.toLatin1().constData())->lineEdit()
                         : control<QLineEdit>(field.toLatin1().constData());
    eraseAll(box);
    if (field == QLatin1String("Mask_date")) {
        // The date box keeps its separators; the digits are gone.
        QCOMPARE(box->displayText(), QStringLiteral("____/__/__"));
        QTest::keyClick(box, Qt::Key_Home);
        // Seven digits are one short of a full date, so the full list stays.
        QTest::keyClicks(box, QStringLiteral("1403011")); // one digit short: no day
        QCOMPARE(listIds(), FullList);
    } else {
        QVERIFY(box->text().isEmpty());
    }
    QCOMPARE(listIds(), FullList);
}

// The window's first screen does not wait for the goods and customer lists:
// they are read once, at the first use of a search list or by the timer a
// moment after the window showed, and a search works at once.
void TestMainWindow::searchListsReadAtFirstUse_data() {
    // Each row triggers the first reading of the search lists in a different way.
    QTest::addColumn<QString>("use");
    QTest::newRow("idle timer") << "timer";
    QTest::newRow("customer typed") << "type";
    QTest::newRow("goods list clicked") << "click";
    QTest::newRow("goods list focused") << "focus";
    QTest::newRow("customer list opened by key") << "popup";
}

void TestMainWindow::searchListsReadAtFirstUse() {
    QFETCH(QString, use);
    insertReceipts(*m_folder);
    // A handle of the test's own on the same data file, whose StatementLog counts the reads of
    // each list's table.
    auto db = Database::open(m_folder->connStr());
    StatementLog log(*db);
    const auto reads = [&] {
        return QList<int>{log.listReads(QStringLiteral("TblKala")),
                          log.listReads(QStringLiteral("TblMoshtari"))};
    };
    // The window is opened directly, because openWindow would read the search lists itself.
    m_win = std::make_unique<FrmMain>();
    m_win->resize(1280, 800);
    m_win->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_win.get()));
    control<QTabWidget>("Tab_Main")->setCurrentIndex(1);
    // Showing the window and switching tabs read neither list.
    QCOMPARE(reads(), (QList<int>{0, 0}));
    // The idle timer is pending, ready to read the lists.
    QVERIFY(m_win->searchListsTimer()->isActive());
    // A window that may have added a name asks for the lists again: not
    // read yet, they wait for their first use.
    services().refreshMasterLists();
    QCOMPARE(reads(), (QList<int>{0, 0}));

    auto *customers = control<DataCombo>("DtaC_Moshtari");
    auto *goods = control<DataCombo>("DtaC_Kala");
    if (use == QLatin1String("timer")) {
        // The event loop runs the window's own timer.
        QSignalSpy fired(m_win->searchListsTimer(), &QTimer::timeout);
        QVERIFY(fired.wait(5000));
    } else if (use == QLatin1String("type")) {
        typeText(customers->lineEdit(), Ahmadi);
        QCOMPARE(customers->text(), Ahmadi);
        // Typing a customer before the lists were read still filters at once, to Ahmadi's receipts
        // 5, 4 and 1.
        QCOMPARE(listIds(), (QStringList{"5", "4", "1"}));
    } else if (use == QLatin1String("click")) {
        QTest::mouseClick(goods->lineEdit(), Qt::LeftButton);
    } else if (use == QLatin1String("focus")) {
        // The focus event is sent straight to the combo, with no click.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(goods, &in);
    } else if (use == QLatin1String("popup")) {
        // F4 opens the customer popup, and hidePopup closes it again.
        QTest::keyClick(customers->lineEdit(), Qt::Key_F4);
        customers->hidePopup();
    }
    // Whichever way triggered it, each table was read exactly once, and both lists at the same
    // time.
    QCOMPARE(reads(), (QList<int>{1, 1}));
    // The timer is stopped after the read, so it does not read a second time.
    QVERIFY(!m_win->searchListsTimer()->isActive());
    QCOMPARE(goods->count(), 3);
    QCOMPARE(customers->count(), 3);

    // Read once: later uses and the timer's handler read nothing again.
    typeText(goods->lineEdit(), Barley);
    // Barley filters to receipts 4 and 2.
    QCOMPARE(listIds(), (QStringList{"4", "2"}));
    m_win->readSearchLists();
    QCOMPARE(reads(), (QList<int>{1, 1}));
}

// The filter lists follow the Persian alphabet, where the code points put
// پ چ ژ ک گ ی after the Arabic letters, and the Arabic kaf and yeh sort as
// the Persian ones.
void TestMainWindow::filterListsInAlphabetOrder() {
    insertReceipts(*m_folder);
    // Codes count up from 11, clear of the two used by insertReceipts.
    int code = 10;
    for (const char *name : {"كاه", "پنبه", "لوبيا", "یونجه", "چغندر", "ژلاتین"})
        m_folder->exec("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, ?)",
                       {QString::fromUtf8(name), ++code});
    for (const char *name : {"کریمی", "كاظمي", "پارسا", "یزدانی", "ژیان", "باقري"})
        m_folder->exec("INSERT INTO tblmoshtari (moshtariname, moshtaricode) VALUES (?, ?)",
                       {QString::fromUtf8(name), ++code});
    openWindow();
    auto items = [this](const char *list) {
        auto *combo = control<DataCombo>(list);
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    // The "-" entry stays first; the names follow after it.
    QCOMPARE(items("DtaC_Kala"),
             (QStringList{"-", "پنبه", "جو", "چغندر", "ژلاتین", "كاه", "گندم", "لوبيا", "یونجه"}));
    QCOMPARE(items("DtaC_Moshtari"),
             (QStringList{"-", "احمدي", "باقري", "پارسا", "رضايي", "ژیان", "كاظمي", "کریمی", "یزدانی"}));
}

void TestMainWindow::tabSwitchShowsFullList() {
    insertReceipts(*m_folder);
    openWindow();
    auto *tabs = control<QTabWidget>("Tab_Main");
    tabs->setCurrentIndex(1);
    // Two searches in a row; only the later one, barley, is in force, so the plate is ignored.
    search(QStringLiteral("Txt_Pelak"), QStringLiteral("1234567"));
    search(QStringLiteral("DtaC_Kala"), Barley, Choose);
    QCOMPARE(listIds(), (QStringList{"4", "2"}));

    // Leaving the search tab shows the full list, and so does coming back, while each field keeps
    // its text.
    tabs->setCurrentIndex(0);
    QCOMPARE(listIds(), FullList);
    tabs->setCurrentIndex(1);
    QCOMPARE(listIds(), FullList);
    QCOMPARE(control<QLineEdit>("Txt_Pelak")->text(), QStringLiteral("1234567"));
    QCOMPARE(control<DataCombo>("DtaC_Kala")->text(), Barley);
}

// --- buttons --------------------------------------------------------------

void TestMainWindow::view_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("serial"); // search in force, "" none
    QTest::addColumn<int>("row");        // selected on the list tab, -1 none
    QTest::addColumn<bool>("withKeys");  // selected with the arrow keys
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("opened");

    using L = QStringList;
    // On the picture tab the view button asks for a receipt to be chosen, even though a row was
    // selected on the list tab.
    QTest::newRow("picture tab, a row selected before") << 0 << "" << 2 << false << L{ChooseReceipt} << L{};
    // Under serial 0 the list is empty, so the view button does nothing and says nothing.
    QTest::newRow("list tab, empty list") << 1 << "0" << -1 << false << L{} << L{};
    // With no row clicked, the top row, id 5, is opened in edit mode.
    QTest::newRow("list tab, first row") << 1 << "" << -1 << false << L{} << L{"weighing 1 5"};
    // Row 3 from the top is id 2; with the keys, row 2 is id 3.
    QTest::newRow("list tab, row clicked") << 1 << "" << 3 << false << L{} << L{"weighing 1 2"};
    QTest::newRow("list tab, row chosen with keys") << 1 << "" << 2 << true << L{} << L{"weighing 1 3"};
    QTest::newRow("list tab, under a search") << 1 << "4" << -1 << false << L{} << L{"weighing 1 4"};
}

void TestMainWindow::view() {
    QFETCH(int, tab);
    QFETCH(QString, serial);
    QFETCH(int, row);
    QFETCH(bool, withKeys);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, opened);

    insertReceipts(*m_folder);
    openWindow();
    // Preset values that must stay untouched whenever nothing is opened.
    shared().EditMode = false;
    shared().SelectedReceiptId = 77;
    auto *tabs = control<QTabWidget>("Tab_Main");
    tabs->setCurrentIndex(1);
    if (!serial.isEmpty())
        search(QStringLiteral("Txt_serial"), serial);
    if (row >= 0)
        selectRow(row, withKeys);
    // The tab is switched only after the selection, so the picture-tab row has a row selected
    // before.
    tabs->setCurrentIndex(tab);

    QTest::mouseClick(control<QPushButton>("Btn_View"), Qt::LeftButton);
    QCOMPARE(messages(seam::testing::shown()), shown);
    for (const seam::Shown &s : seam::testing::shown()) {
        QCOMPARE(s.title, Attention);
        QCOMPARE(s.icon, seam::Icon::Information);
    }
    QCOMPARE(m_opened, opened);
    if (opened.isEmpty()) {
        QCOMPARE(shared().EditMode, false);
        QCOMPARE(shared().SelectedReceiptId, 77);
    }
}

void TestMainWindow::newReceipt() {
    insertReceipts(*m_folder);
    openWindow();
    // Edit mode and a selected id are set beforehand; New clears edit mode and leaves the id at 3.
    shared().EditMode = true;
    shared().SelectedReceiptId = 3;
    QTest::mouseClick(control<QPushButton>("Btn_New"), Qt::LeftButton);
    QCOMPARE(m_opened, QStringList{"weighing 0 3"});
    QCOMPARE(shared().EditMode, false);
}

void TestMainWindow::toolbarOpeners_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("reports") << "Btn_Print"
                             << "reports";
    QTest::newRow("settings") << "Btn_seting"
                              << "settings";
    QTest::newRow("help") << "Btn_Help"
                          << "help";
    // The picture button opens the about window.
    QTest::newRow("about") << "Img_Main"
                           << "about";
}

void TestMainWindow::toolbarOpeners() {
    QFETCH(QString, button);
    QFETCH(QString, window);
    openWindow();
    QTest::mouseClick(control<QPushButton>(button.toLatin1().constData()), Qt::LeftButton);
    // Each opener sees edit mode off and an id of 0.
    QCOMPARE(m_opened, QStringList{window + QStringLiteral(" 0 0")});
    QVERIFY(seam::testing::shown().isEmpty());
}

void TestMainWindow::deleteReceipt_data() {
    QTest::addColumn<int>("canDelete");
    QTest::addColumn<QString>("plate"); // search in force, "" none
    QTest::addColumn<int>("row");       // selected, -1 none
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("deleted"); // the receipt gone, "" none
    QTest::addColumn<QStringList>("ids"); // the list afterwards

    using L = QStringList;
    // Without the right, the button refuses even on an empty list.
    QTest::newRow("no right, empty list") << 0 << "0" << -1 << true << L{NoDeleteRight} << "" << L{};
    QTest::newRow("no right") << 0 << "" << 1 << true << L{NoDeleteRight} << "" << FullList;
    // With the right and an empty list, nothing is asked and nothing is deleted.
    QTest::newRow("right, empty list") << 1 << "0" << -1 << true << L{} << "" << L{};
    QTest::newRow("answered No") << 1 << "" << 1 << false << L{DeleteQuestion} << "" << FullList;
    // Under the plate search the list shows 3 and 1; row 1 is receipt 1, and only 3 is left after
    // it goes.
    QTest::newRow("yes, under a search") << 1 << "1234567" << 1 << true << L{DeleteQuestion} << "1" << L{"3"};
    // 255 counts as a delete right too, and with no selection the top row, 5, is deleted.
    QTest::newRow("administrator, first row")
        << 255 << "" << -1 << true << L{DeleteQuestion} << "5" << L{"4", "3", "2", "1"};
    QTest::newRow("yes, a row in the middle")
        << 1 << "" << 2 << true << L{DeleteQuestion} << "3" << L{"5", "4", "2", "1"};
}

void TestMainWindow::deleteReceipt() {
    QFETCH(int, canDelete);
    QFETCH(QString, plate);
    QFETCH(int, row);
    QFETCH(bool, yes);
    QFETCH(QStringList, shown);
    QFETCH(QString, deleted);
    QFETCH(QStringList, ids);

    insertReceipts(*m_folder);
    // Set before the window opens.
    shared().CanDelete = quint8(canDelete);
    openWindow();
    control<QTabWidget>("Tab_Main")->setCurrentIndex(1);
    if (!plate.isEmpty())
        search(QStringLiteral("Txt_Pelak"), plate);
    if (row >= 0)
        selectRow(row);

    // The answer is given ahead of time to the next question shown.
    seam::testing::answer(yes);
    QTest::mouseClick(control<QPushButton>("Btn_deletrecord"), Qt::LeftButton);
    QCOMPARE(messages(seam::testing::shown()), shown);
    for (const seam::Shown &s : seam::testing::shown()) {
        QCOMPARE(s.title, Attention);
        QCOMPARE(s.icon, seam::Icon::Information);
        // Only the delete question is a question; the no-right text is a plain message.
        QCOMPARE(s.question, s.text == DeleteQuestion);
    }

    // Counts each id in the table itself, apart from what the grid shows.
    QStringList left;
    for (int id = 1; id <= 5; ++id)
        if (m_folder->scalar("SELECT count(*) FROM TblMain WHERE id = ?", {id}).toInt() == 1)
            left << QString::number(id);
    QStringList expectedLeft = {"1", "2", "3", "4", "5"};
    expectedLeft.removeAll(deleted);
    QCOMPARE(left, expectedLeft);
    QCOMPARE(listIds(), ids);
    // The search field keeps its text after the delete.
    if (!plate.isEmpty())
        QCOMPARE(control<QLineEdit>("Txt_Pelak")->text(), plate);
}

void TestMainWindow::changeUser_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestMainWindow::changeUser() {
    QFETCH(bool, yes);
    openWindow();
    seam::testing::answer(yes);
    QTest::mouseClick(control<QPushButton>("Btn_user"), Qt::LeftButton);
    QCOMPARE(seam::testing::shown().size(), 1);
    const seam::Shown &q = seam::testing::shown()[0];
    QCOMPARE(q.text, UserQuestion);
    QCOMPARE(q.title, Attention);
    QCOMPARE(q.icon, seam::Icon::Information);
    QVERIFY(q.question);
    // The shared user-switch flag follows the answer.
    QCOMPARE(shared().IsUserSwitch, yes);
    // Login opens only on Yes.
    QCOMPARE(m_opened, yes ? QStringList{"login 0 0"} : QStringList{});
    // Neither answer ends the program.
    QCOMPARE(seam::testing::endRequests(), 0);
}

void TestMainWindow::exitEndsProgram() {
    openWindow();
    QTest::mouseClick(control<QPushButton>("Btn_Exit"), Qt::LeftButton);
    // Exit asks for the program to end once, with no question and no window.
    QCOMPARE(seam::testing::endRequests(), 1);
    QVERIFY(seam::testing::shown().isEmpty());
    QVERIFY(m_opened.isEmpty());
}

// Each row gives the receipt that should be printed and its net weight.
void TestMainWindow::printReceipt_data() {
    QTest::addColumn<QString>("serial"); // search in force, "" none
    QTest::addColumn<int>("row");        // selected, -1 none
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("net");

    // The top row, 5, is incomplete, so its net is 0.
    QTest::newRow("first row") << "" << -1 << 5 << 0.0;
    // Row 2 is receipt 3: 20000 − 5000 = 15000.
    QTest::newRow("complete receipt") << "" << 2 << 3 << 15000.0;
    // Serial 1 leaves receipt 1: 12000 − 4000 = 8000.
    QTest::newRow("under a search") << "1" << -1 << 1 << 8000.0;
}

void TestMainWindow::printReceipt() {
    QFETCH(QString, serial);
    QFETCH(int, row);
    QFETCH(int, id);
    QFETCH(double, net);

    insertReceipts(*m_folder);
    openWindow();
    control<QTabWidget>("Tab_Main")->setCurrentIndex(1);
    if (!serial.isEmpty())
        search(QStringLiteral("Txt_serial"), serial);
    if (row >= 0)
        selectRow(row);
    QString formula, words;
    bool ghabz = false;
    // The waiting opener is replaced here to capture the shared print fields at the moment the
    // window opens it.
    windows().waiting = [&](QWidget *) {
        formula = shared().ReportFormula;
        words = shared().NetWeightWords;
        ghabz = shared().IsGhabzPrint;
        m_opened << QStringLiteral("waiting");
    };
    QTest::mouseClick(control<QPushButton>("Btn_ghabzPrint"), Qt::LeftButton);
    QCOMPARE(m_opened, QStringList{"waiting"});
    // The formula's text is exact, leading space included: for receipt 3 it is " {QrMain.ID} = 3".
    QCOMPARE(formula, QStringLiteral(" {QrMain.ID} = ") + QString::number(id));
    QCOMPARE(words, NumberToWords(net));
    // The words must not be empty, even for a net of 0.
    QVERIFY(!words.isEmpty());
    QVERIFY(ghabz);
    QVERIFY(seam::testing::shown().isEmpty());
}

void TestMainWindow::printEmptyList() {
    insertReceipts(*m_folder);
    openWindow();
    control<QTabWidget>("Tab_Main")->setCurrentIndex(1);
    search(QStringLiteral("Txt_serial"), QStringLiteral("0"));
    QVERIFY(listIds().isEmpty());
    SharedState &s = shared();
    // Sentinel values, which show that printing from an empty list writes no shared field.
    s.ReportFormula = QStringLiteral("before");
    s.NetWeightWords = QStringLiteral("before");
    s.IsGhabzPrint = false;
    QTest::mouseClick(control<QPushButton>("Btn_ghabzPrint"), Qt::LeftButton);
    QCOMPARE(s.ReportFormula, QStringLiteral("before"));
    QCOMPARE(s.NetWeightWords, QStringLiteral("before"));
    QCOMPARE(s.IsGhabzPrint, false);
    QVERIFY(m_opened.isEmpty());
    QVERIFY(seam::testing::shown().isEmpty());
}

// The chosen receipt cannot be read for its printout: the operator is told
// so, and nothing goes to the printing pipeline.
void TestMainWindow::printReceiptThatCannotBeReadNow() {
    insertReceipts(*m_folder);
    openWindow();
    control<QTabWidget>("Tab_Main")->setCurrentIndex(1);
    shared().IsGhabzPrint = false;
    seam::testing::clear();
    // Makes the step labelled "receipt for printing" fail, so the chosen receipt cannot be read.
    seam::testing::failAt(QStringLiteral("receipt for printing"));
    QTest::mouseClick(control<QPushButton>("Btn_ghabzPrint"), Qt::LeftButton);
    QCOMPARE(
        messages(seam::testing::shown()),
        QStringList{QStringLiteral(
            "قبض ثبت شده است ولي در حال حاضر امكان چاپ آن نيست . لطفا بعدا از صفحه اصلي دوباره چاپ كنيد")});
    QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Critical);
    QVERIFY(m_opened.isEmpty());
    // The print flag is not set when nothing goes to printing.
    QVERIFY(!shared().IsGhabzPrint);
}

// --- layout ---------------------------------------------------------------

void TestMainWindow::layoutWarningAndColumns_data() {
    // W is the window width in twips. Columns scale from 15480 up; the warning comes from 2501 to
    // 15449. From 15450 to 15479, and at 2500 and below, there is neither.
    QTest::addColumn<double>("W");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<bool>("scaled");

    QTest::newRow("15480: base widths") << 15480.0 << false << true;
    QTest::newRow("19320: wider columns") << 19320.0 << false << true;
    QTest::newRow("15479") << 15479.0 << false << false;
    QTest::newRow("15450") << 15450.0 << false << false;
    QTest::newRow("15449") << 15449.0 << true << false;
    QTest::newRow("10000") << 10000.0 << true << false;
    QTest::newRow("2501") << 2501.0 << true << false;
    QTest::newRow("2500") << 2500.0 << false << false;
    QTest::newRow("1000") << 1000.0 << false << false;
}

void TestMainWindow::layoutWarningAndColumns() {
    QFETCH(double, W);
    QFETCH(bool, warning);
    QFETCH(bool, scaled);

    openWindow(false);
    auto *grid = control<DataGrid>("Dtg_Main");
    // Columns that no rule gave: the layout must leave them or scale them.
    for (int i = 0; i < 8; ++i)
        grid->setColumnWidthTwips(i, 600);
    // A sentinel scale, which a width that is not scaled must leave as it is.
    m_win->ColumnScale = -1;

    // The warning comes again at every resize in its range, from the event
    // loop, not from inside the layout.
    for (int resize = 1; resize <= 2; ++resize) {
        m_win->applyLayout(W, 11520);
        // Inside applyLayout no new warning is shown; the pending one appears only once
        // processEvents runs, one more per resize.
        QCOMPARE(seam::testing::shown().size(), warning ? resize - 1 : 0);
        QCoreApplication::processEvents();
        QCOMPARE(seam::testing::shown().size(), warning ? resize : 0);
    }
    for (const seam::Shown &s : seam::testing::shown()) {
        QCOMPARE(s.text, ResolutionWarning);
        QCOMPARE(s.title, ErrorTitle);
        QCOMPARE(s.icon, seam::Icon::Critical);
        QVERIFY(!s.question);
    }

    if (scaled) {
        // The scale is (W − 15480) / 15480, and each width is its base times (1 + scale); at 19320
        // that is 3840 / 15480 ≈ 0.248.
        QVERIFY(qAbs(m_win->ColumnScale - float((W - 15480) / 15480)) < 1e-6f);
        for (int i = 0; i < 8; ++i)
            COMPARE_TWIPS(grid->columnWidthTwips(i), BaseWidths[i] * W / 15480);
    } else {
        QCOMPARE(m_win->ColumnScale, -1.0f);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(grid->columnWidthTwips(i), 600);
    }
    if (W == 19320) {
        QVERIFY(qAbs(m_win->ColumnScale - 0.248f) < 0.001f);
        COMPARE_TWIPS(grid->columnWidthTwips(0), 1760);
    }
    // The size boxes show the width and height that were laid out.
    QCOMPARE(control<QLineEdit>("WidthBox")->text(), QString::number(W));
    QCOMPARE(control<QLineEdit>("HeightBox")->text(), QStringLiteral("11520"));
}

void TestMainWindow::layoutColumnsKeepLastWideWidths() {
    openWindow(false);
    auto *grid = control<DataGrid>("Dtg_Main");
    // As designed, before any layout.
    for (int i = 0; i < 8; ++i)
        COMPARE_TWIPS(grid->columnWidthTwips(i), BaseWidths[i]);

    m_win->applyLayout(19320, 11520);
    // 23220 / 15480 = 1.5, a scale of 0.5. The widths are computed from the base widths, not from
    // the 19320 widths before them.
    m_win->applyLayout(23220, 11520);
    QVector<int> wide;
    for (int i = 0; i < 8; ++i) {
        COMPARE_TWIPS(grid->columnWidthTwips(i), BaseWidths[i] * 1.5);
        wide << grid->columnWidthTwips(i);
    }
    // Narrower sizes keep the last wide widths and the scale of 0.5.
    for (double W : {15479.0, 15450.0, 12000.0}) {
        m_win->applyLayout(W, 11520);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(grid->columnWidthTwips(i), wide[i]);
        QCOMPARE(m_win->ColumnScale, 0.5f);
    }
    // A refresh of the list keeps the widths too.
    services().refreshReceiptLists();
    for (int i = 0; i < 8; ++i)
        QCOMPARE(grid->columnWidthTwips(i), wide[i]);
}

void TestMainWindow::layoutPositions() {
    openWindow(false);
    const double W = 19320, H = 11520;
    // 19320 is wide enough that no warning comes.
    m_win->applyLayout(W, H);
    QVERIFY(seam::testing::shown().isEmpty());

    auto *panel = control<QFrame>("Menu_Panel");
    auto *tabs = control<QTabWidget>("Tab_Main");
    auto *grid = control<DataGrid>("Dtg_Main");
    auto *frame = control<QGroupBox>("Frame_Search");
    auto *picture = control<QPushButton>("Img_Main");
    // Sizes follow the window by fixed margins, and heights the same way; at H = 11520 the grid is
    // 11520 − 6000 = 5520 twips high.
    COMPARE_TWIPS(twipsWidth(panel), W - 200);
    COMPARE_TWIPS(twipsWidth(tabs), W - 200);
    COMPARE_TWIPS(twipsHeight(tabs), H - 3040);
    COMPARE_TWIPS(twipsWidth(grid), W - 400);
    COMPARE_TWIPS(twipsHeight(grid), H - 6000);
    COMPARE_TWIPS(twipsWidth(frame), W - 400);
    COMPARE_TWIPS(twipsTop(frame), H - 5300);
    COMPARE_TWIPS(twipsWidth(picture), W - 300);
    COMPARE_TWIPS(twipsHeight(picture), H - 4000);

    // Each left follows the control named before it, as just placed.
    const struct {
        const char *name, *from;
        int offset;
    } chain[] = {
        {"Btn_user", "Btn_Exit", -1600},       {"Btn_Help", "Btn_user", -1600},
        {"Btn_seting", "Btn_Help", -1700},     {"Btn_View", "Btn_seting", -1700},
        {"Btn_Print", "Btn_View", -1600},      {"Btn_New", "Btn_Print", -1800},
        {"Mask_date", "Txt_serial", -1500},
        {"Lbl_date", "Lbl_serial", -1500},     {"Txt_Pelak", "Mask_date", -1500},
        {"Lbl_Pelak", "Lbl_date", -1500},      {"Lbl_Pelak_t", "Lbl_Pelak", -1000},
        {"DtaC_Moshtari", "Txt_Pelak", -3900}, {"Lbl_moshtari", "Lbl_Pelak", -2700},
        {"DtaC_Kala", "DtaC_Moshtari", -4050}, {"Lbl_kala", "Lbl_moshtari", -3850},
    };
    // The anchors of the chains: at W = 19320, Btn_Exit sits at 17520, so Btn_user sits at 15920.
    COMPARE_TWIPS(twipsLeft(control<QWidget>("Btn_Exit")), W - 1800);
    COMPARE_TWIPS(twipsLeft(control<QWidget>("Txt_serial")), W - 2200);
    COMPARE_TWIPS(twipsLeft(control<QWidget>("Lbl_serial")), W - 1700);
    for (const auto &c : chain) {
        QWidget *w = control<QWidget>(c.name);
        // A left is only comparable between controls with the same parent.
        QCOMPARE(w->parentWidget(), control<QWidget>(c.from)->parentWidget());
        COMPARE_TWIPS(twipsLeft(w), twipsLeft(control<QWidget>(c.from)) + c.offset);
    }
    // Each toolbar caption is centred under its button.
    const char *const toolbar[][2] = {{"Lbl_Exit", "Btn_Exit"},     {"Lbl_User", "Btn_user"},
                                      {"Lbl_Help", "Btn_Help"},     {"Lbl_Seting", "Btn_seting"},
                                      {"Lbl_View", "Btn_View"},     {"Lbl_Print", "Btn_Print"},
                                      {"Lbl_New", "Btn_New"}};
    for (const auto &t : toolbar) {
        const QRect label = control<QWidget>(t[0])->geometry(), button = control<QWidget>(t[1])->geometry();
        // Centred to within a pixel, with the label below the button.
        QVERIFY2(qAbs(label.center().x() - button.center().x()) <= 1, t[0]);
        QVERIFY2(label.top() > button.bottom(), t[0]);
    }
    // The toolbar lies on the panel, the search fields on the frame.
    QCOMPARE(control<QWidget>("Btn_Exit")->parentWidget(), static_cast<QWidget *>(panel));
    QCOMPARE(control<QWidget>("Txt_serial")->parentWidget(), static_cast<QWidget *>(frame));
}

// A minimized window reports sizes too small for the rules: those rules are
// skipped, the others still apply.
void TestMainWindow::layoutSkipsNegativeSizes() {
    openWindow(false);
    m_win->applyLayout(19320, 11520);
    const int gridHeight = twipsHeight(control<QWidget>("Dtg_Main"));
    const int tabHeight = twipsHeight(control<QWidget>("Tab_Main"));
    // At height 450 the grid's 450 − 6000 and the tabs' 450 − 3040 would be negative, so those
    // heights stay. The panel width of 300 − 200 = 100 still applies, and so does the negative
    // left of the exit button, −1500.
    m_win->applyLayout(300, 450);
    QCOMPARE(twipsHeight(control<QWidget>("Dtg_Main")), gridHeight);
    QCOMPARE(twipsHeight(control<QWidget>("Tab_Main")), tabHeight);
    COMPARE_TWIPS(twipsWidth(control<QWidget>("Menu_Panel")), 100);
    COMPARE_TWIPS(twipsLeft(control<QWidget>("Btn_Exit")), 300 - 1800);
    QCOMPARE(control<QLineEdit>("WidthBox")->text(), QStringLiteral("300"));
    QCOMPARE(control<QLineEdit>("HeightBox")->text(), QStringLiteral("450"));
    // 300 twips is below 2501, so no warning comes.
    QVERIFY(seam::testing::shown().isEmpty());
}

// The window lays itself out from its outer size whenever that changes.
void TestMainWindow::layoutOnEveryResize() {
    // The size boxes show the frame geometry, window decorations included, in twips.
    openWindow(); // 1280 x 800 pixels
    const QRect outer = m_win->frameGeometry();
    QCOMPARE(control<QLineEdit>("WidthBox")->text(), QString::number(twips::fromPixels(outer.width())));
    QCOMPARE(control<QLineEdit>("HeightBox")->text(), QString::number(twips::fromPixels(outer.height())));
    COMPARE_TWIPS(twipsLeft(control<QWidget>("Btn_Exit")), twips::fromPixels(outer.width()) - 1800);

    // 900 pixels is 13500 twips, inside the warning's range.
    m_win->resize(900, 700);
    // QTRY waits for the resize event to reach the layout.
    QTRY_COMPARE(control<QLineEdit>("WidthBox")->text(),
                 QString::number(twips::fromPixels(m_win->frameGeometry().width())));
    // The warning is shown only once the event loop runs.
    QCoreApplication::processEvents();
    QCOMPARE(messages(seam::testing::shown()), QStringList{ResolutionWarning});
    COMPARE_TWIPS(twipsWidth(control<QWidget>("Menu_Panel")),
                  twips::fromPixels(m_win->frameGeometry().width()) - 200);
}

// The warning's box is modal: resizes while it is open (or before it opens)
// lay the window out but open no second box over it; a resize after it has
// closed warns again, and one that made the window wide enough meanwhile
// calls the warning off.
void TestMainWindow::resolutionWarningOneAtATime() {
    openWindow(false);
    // Runs the block while the next message box is open: its resizes lay the window out, up to
    // 12000, but open no second box.
    seam::testing::whileNextMessage([&] {
        m_win->applyLayout(11000, 11520);
        m_win->applyLayout(12000, 11520);
        QCoreApplication::processEvents();
    });
    // Both resizes come before the box opens; they leave one warning pending, not two.
    m_win->applyLayout(10000, 11520);
    m_win->applyLayout(10500, 11520);
    QVERIFY(seam::testing::shown().isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(messages(seam::testing::shown()), QStringList{ResolutionWarning});
    QCoreApplication::processEvents();
    // Nothing more was pending.
    QCOMPARE(seam::testing::shown().size(), 1);
    // The resizes made while the box was open took effect; the last one laid out was 12000.
    QCOMPARE(control<QLineEdit>("WidthBox")->text(), QStringLiteral("12000"));

    // After the box has closed, a narrow size warns again.
    m_win->applyLayout(10000, 11520);
    QCoreApplication::processEvents();
    QCOMPARE(seam::testing::shown().size(), 2);

    m_win->applyLayout(10000, 11520);
    // The wide size calls off the warning left pending by the narrow one before it.
    m_win->applyLayout(19320, 11520);
    QCoreApplication::processEvents();
    QCOMPARE(seam::testing::shown().size(), 2);
}

// --- live weight ----------------------------------------------------------

void TestMainWindow::liveWeight() {
    PtyPair pair;
    if (!PtyPair::available())
        QSKIP("socat is not installed (apt-get install socat): no pseudo-terminal pair to test with");
    QVERIFY2(pair.start(), qPrintable(pair.error()));
    setPort(pair.stationEnd());
    insertReceipts(*m_folder);

    openWindow(true, true);
    // The port opened, so no serial-port message was shown.
    QVERIFY(seam::testing::shown().isEmpty()); // the port opened
    QVERIFY(m_win->liveWeight()->isOpen());
    auto *weight = control<QPushButton>("Btn_Weight");
    QCOMPARE(weight->text(), QStringLiteral("123456"));
    // The services show the same text as the button.
    QCOMPARE(services().liveWeightText(), QStringLiteral("123456"));

    QVERIFY(pair.write("+001250\r"));
    QTRY_COMPARE(weight->text(), QStringLiteral("1250"));
    QCOMPARE(services().liveWeightText(), QStringLiteral("1250"));
    // A frame split over two writes is put together until its end byte arrives.
    QVERIFY(pair.write("+000"));
    QVERIFY(pair.write("980\r"));
    QTRY_COMPARE(weight->text(), QStringLiteral("980"));
    QCOMPARE(services().liveWeightText(), QStringLiteral("980"));
    // A reading below zero shows its sign, and the forms copy it so.
    QVERIFY(pair.write("-000800\r"));
    QTRY_COMPARE(weight->text(), QStringLiteral("-800"));
    QCOMPARE(services().liveWeightText(), QStringLiteral("-800"));

    // The indicator tool takes the port: nothing more arrives, and the
    // watchdog shows the silence.
    services().closeLiveWeightPort();
    QVERIFY(!m_win->liveWeight()->isOpen());
    m_win->liveWeight()->watchdogTick();
    m_win->liveWeight()->watchdogTick();
    // After the watchdog ticks with no frames, the shown weight falls back to 00000, still with no
    // message.
    QCOMPARE(services().liveWeightText(), QStringLiteral("00000"));
    QVERIFY(seam::testing::shown().isEmpty());

    // Without the window the services offer nothing.
    m_win.reset();
    QVERIFY(!services().liveWeightText);
    QVERIFY(!services().refreshReceiptLists);
    QVERIFY(!services().refreshMasterLists);
    QVERIFY(!services().closeLiveWeightPort);
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
