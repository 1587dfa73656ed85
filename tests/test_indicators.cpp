// The indicator tool: its load and controls, the raw capture with its file,
// row and copies, the live test of a library model (through a pseudo-terminal
// pair and frame by frame), the tab switch, adding a model by hand and
// replacing the library by a received file.

#include "admin/admin_windows.h"
#include "admin/indicators/frm_test_indicator.h"
#include "admin/settings/frm_setting.h"
#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/database.h"
#include "platform/install_settings.h"
#include "platform/program_folder.h"
#include "platform/seams.h"
#include "platform/serial_port.h"
#include "station/shared_state.h"
#include "support/fixture.h"
#include "support/number_order.h"
#include "support/pty_pair.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {
// Message texts the tool must show or display. They are compared exactly, so the trailing space in
// kSerialError counts. kErrorTitle and kError hold the same text: the first is checked as a
// message box title, the second as what Text1 or Command3 shows after a failure.
const QString kNotConnected = QStringLiteral("ارتباط با نمايشگر برقرار نيست");
const QString kSerialError =
    QStringLiteral("خطايي در پورت سريال رخ داده است پورت سريال سيستم را بررسي کنيد ");
const QString kErrorTitle = QStringLiteral("خطا");
const QString kError = QStringLiteral("خطا");
const QString kFillSettings = QStringLiteral("تمامي تنظيمات مقابل را انجام دهيد");
const QString kFillTest = QStringLiteral("نام نمايشگر و تنظيمات مربوط به آنرا به درستي وارد نماييد");
// Shown when a text copy is asked for before any capture file exists.
const QString kNothingCaptured =
    QStringLiteral("هنوز داده اي از نمايشگر دريافت نشده است . ابتدا با كليد برقراري ارتباط داده هاي "
                   "نمايشگر را دريافت كنيد");
// kCopyNoFolder and kCopyRefused are the copy refusals for a target folder that does not exist and
// a target file that already exists.
const QString kCopyNoFolder =
    QStringLiteral("فايل در مسير مشخص شده ذخيره نشد . اين مسير وجود ندارد يا اجازه نوشتن در آن داده نشده "
                   "است . لطفا مسير ديگري را انتخاب کنيد");
const QString kCopyRefused =
    QStringLiteral("فايل هم نامي در مسير مشخص شده شما وجود دارد لطفا نام فايل را تغيير دهيد");
const QString kFillBoxes = QStringLiteral("تمامي باکس ها را کامل کنيد");
// Outcomes of saving a model by hand: added; refused when SW, CN or Sgn is out of range; not saved
// when the library write fails.
const QString kModelAdded = QStringLiteral("نمايشگر جديد با موفقيت اضافه شد");
const QString kModelRefused = QStringLiteral("SW و CN بايد يك رقم و Sgn عددي از 0 تا 255 باشد");
const QString kModelNotSaved = QStringLiteral("نمايشگر جديد ذخيره نشد");
// The yes-or-no question shown before the library is replaced by a received file.
const QString kReplaceQuestion =
    QStringLiteral("باز کردن پشتيبان باعث حذف اطلاعات قبلي خواهد شد . آيا اطلاعات جايگزين گردد؟");
// Notice shown in Label17 once a capture of 100 characters ends.
const QString kCaptureDone = QStringLiteral(
    "داده ها دريافت شد. لطفا با استفاده از كليد تهيه فايل جهت ارسال فايل ايجاد شده را ذخيره كنيد");
// kAttention is the title of the add-model messages and of the nothing-captured notice.
const QString kAttention = QStringLiteral("توجه");

// Status label colours: red while not connected, green once data arrives. The green is (0, 192,
// 0), not pure green, and is compared exactly.
const QColor kRed(255, 0, 0), kGreen(0, 192, 0);
// The record source Tool gives the settings window's Adodc4. After a model is added or the library
// is replaced, the tool must switch Adodc4 to kSettingsById. listReread compares the strings,
// spaces included.
const QString kSettingsByName =
    QStringLiteral("select * from TblIndicators   order  by FarsiIndicator collate PERSIAN");
const QString kSettingsById = QStringLiteral("select * from TblIndicators   order  by id");

// The models that come with the library, by id.
const QStringList kLibraryIds = {"1", "2", "3", "4", "5", "21"};
// The capture tab's lists and the test tab's lists, each in the order port, baud rate, parity,
// data bits, stop bits.
const char *const kCaptureLists[5] = {"Combo21", "Combo22", "Combo23", "Combo24", "Combo25"};
const char *const kTestLists[5] = {"Combo1", "Combo2", "Combo3", "Combo4", "Combo5"};

// Status labels show their colour through the WindowText role of their palette.
QColor textColor(const QLabel *l) { return l->palette().color(QPalette::WindowText); }

// A missing or unreadable file reads as empty, so a comparison fails with a visible difference
// instead of aborting.
QByteArray fileBytes(const QString &name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY here returns only from this helper. A failed open is recorded as a failure, but the
// calling test carries on.
void writeFile(const QString &name, const QByteArray &bytes) {
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One row per model of a library: "id name".
QStringList modelsOf(Database &db) {
    QStringList out;
    Database::Statement st(db, QStringLiteral("SELECT ID, FarsiIndicator FROM TblIndicators ORDER BY ID"));
    while (st.step())
        out << st.column(0).toString() + QLatin1Char(' ') + st.column(1).toString();
    return out;
}

// A library file of this program's layout, with the given model names.
void makeLibrary(const QString &file, const QString &password, const QStringList &names, int fill = 0) {
    auto db = Database::openFile(file, password, true);
    db->exec(
        QStringLiteral("CREATE TABLE TblIndicators (ID INTEGER PRIMARY KEY AUTOINCREMENT, FarsiIndicator "
                       "TEXT, StartWeight INTEGER, CountNum INTEGER, Sign INTEGER, CountByte INTEGER);"
                       "CREATE TABLE GetIndicatorData (DataFrameByte TEXT, DataFrameChar TEXT, PortSeting "
                       "TEXT, \"date\" TEXT, \"time\" TEXT);"));
    for (const QString &n : names)
        db->execute(QStringLiteral("INSERT INTO TblIndicators (FarsiIndicator, StartWeight, CountNum, Sign, "
                                   "CountByte) VALUES (?, 2, 6, 13, 5)"),
                    {n});
    // Bulk that makes the file span many pages.
    for (int i = 0; i < fill; ++i)
        db->execute(QStringLiteral("INSERT INTO GetIndicatorData (DataFrameChar) VALUES (?)"),
                    {QString(500, QLatin1Char('a' + i % 26))});
}

// Leftovers of a replacement beside the library.
QStringList tempFilesIn(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("Indicators.mdb.*")}, QDir::Files);
}
} // namespace

// A macro rather than a function, so that QSKIP and QVERIFY2 leave the calling test. A row is
// skipped when socat is missing. Port 1, the lists' default, is pointed at the pair's station end
// through TOLVAR_PORT_1, which Tool's destructor unsets. The pair lives until the test function
// returns.
#define START_PAIR(pair)                                                                                     \
    PtyPair pair;                                                                                            \
    if (!PtyPair::available())                                                                               \
        QSKIP("socat is not installed (apt-get install socat): no pseudo-terminal pair to test with");       \
    QVERIFY2(pair.start(), qPrintable(pair.error()));                                                        \
    qputenv("TOLVAR_PORT_1", pair.stationEnd().toLocal8Bit())

// A fresh program folder with the tool opened on it over a stand-in for the
// settings window: its model source Adodc4 and model list DataCombo1. The
// main window's port is stood in for by a counter.
class Tool {
public:
    // Declared first, so the folder is made before the widgets and destroyed after them; the
    // library stays in place while the window shuts.
    TestFolder folder;
    // Counts calls of services().closeLiveWeightPort. Loading the tool makes exactly one.
    int portClosings = 0;
    // Parent of Adodc4, DataCombo1 and the tool window. Destroying it removes whichever of them
    // are still alive.
    QWidget settings;
    DataControl *settingsModels;
    DataCombo *settingsList;
    // The QPointer becomes null when the tool deletes itself, which closed() relies on.
    QPointer<FrmTestIndicator> w;

    Tool() {
        // The hook is set before the window is made, because loading the window calls it.
        services().closeLiveWeightPort = [this] { ++portClosings; };
        settingsModels = new DataControl(QStringLiteral("Adodc4"), &settings);
        settingsModels->setConnectionString(folder.indicatorConnStr());
        // Adodc4 starts on the by-name query on the folder's library.
        settingsModels->setRecordSource(kSettingsByName);
        settingsModels->refresh();
        // DataCombo1 shows FarsiIndicator and binds ID, and is filled from Adodc4 by refresh.
        settingsList = new DataCombo(QStringLiteral("DataCombo1"), DataCombo::PickOnly, &settings);
        settingsList->setRowSource(settingsModels);
        settingsList->setListField(QStringLiteral("FarsiIndicator"));
        settingsList->setBoundColumn(QStringLiteral("ID"));
        settingsList->refresh();
        // The window is made last, as a child of settings, and is shown so that the tests'
        // visibility checks hold.
        w = new FrmTestIndicator(&settings);
        w->show();
    }
    ~Tool() {
        // Deletes the window if it still exists; when the QPointer is already null this does
        // nothing.
        delete w;
        // Undoes process-wide state: the hook from the constructor, the port variable set by
        // START_PAIR, and the seam clock that captureThroughPort fixes.
        services().closeLiveWeightPort = nullptr;
        qunsetenv("TOLVAR_PORT_1");
        seam::testing::setNow(QDateTime());
    }

    // The settings window's list was read again, in id order.
    bool listReread() const { return settingsModels->recordSource() == kSettingsById; }
    // The texts of DataCombo1, in the order it shows them.
    QStringList settingsNames() const {
        QStringList names;
        for (int i = 0; i < settingsList->count(); ++i)
            names << settingsList->itemText(i);
        return names;
    }
    // The model names of the library, in id order.
    QStringList namesById() const {
        QStringList names;
        for (const QString &m : modelsOf(*library()))
            names << m.section(QLatin1Char(' '), 1);
        return names;
    }

    // Works like child in the help test: a missing control ends the run and names the control.
    template <class T> T *get(const char *name) const {
        T *c = w->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QPushButton *button(const char *name) const { return get<QPushButton>(name); }
    QLabel *label(const char *name) const { return get<QLabel>(name); }
    QComboBox *list(const char *name) const { return get<QComboBox>(name); }
    QLineEdit *box(const char *name) const { return get<QLineEdit>(name); }
    SerialPort *port(const char *name) const { return get<SerialPort>(name); }
    // Combo6 is the tool's model list.
    DataCombo *models() const { return get<DataCombo>("Combo6"); }

    // Opens a new connection on the folder's library on each call, so every read sees what the
    // tool has written.
    std::shared_ptr<Database> library() const { return Database::open(folder.indicatorConnStr()); }
    int captureRows() const {
        return library()->scalar(QStringLiteral("SELECT count(*) FROM GetIndicatorData")).toInt();
    }
    // True once the window was closed and deleted.
    bool closed() const {
        // Pending deferred deletes are delivered first, so a window that closed itself through
        // deleteLater reads as gone at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }
    void chooseModel(const QString &name) const {
        DataCombo *c = models();
        // findText returns -1 for an unknown name, and index -1 leaves no model chosen.
        c->setCurrentIndex(c->findText(name));
    }
    QString modelName(int id) const {
        return library()
            ->scalar(QStringLiteral("SELECT FarsiIndicator FROM TblIndicators WHERE ID = ?"), {id})
            .toString();
    }
    // True when any recorded message matches text, title and icon together; other messages may
    // also have been shown.
    bool shown(const QString &text, const QString &title, seam::Icon icon) const {
        for (const seam::Shown &s : seam::testing::shown())
            if (s.text == text && s.title == title && s.icon == icon)
                return true;
        return false;
    }
};

// Every slot builds its own Tool or TestFolder, and QtTest runs the slots in the order declared
// here.
class TestIndicators : public QObject {
    Q_OBJECT

private slots:
    void windowAndLoad();
    void controlTexts_data();
    void controlTexts();
    void loadPassesOverMissingLibrary();
    void openerShowsToolModally();
    void help();

    void connectRefused_data();
    void connectRefused();
    void captureThroughPort();
    void captureFailuresKeepPortClosed();
    void captureCopy_data();
    void captureCopy();
    void libraryCopyIsConsistent();

    void liveTestWeightReadsLeftToRight();
    void liveTestThroughPort_data();
    void liveTestThroughPort();
    void liveDecoder_data();
    void liveDecoder();
    void liveFrameBound();
    void liveModelFailure_data();
    void liveModelFailure();
    void tabSwitchAndCloseEndTests();
    void vanishingDeviceEndsTest_data();
    void vanishingDeviceEndsTest();

    void addModel_data();
    void addModel();
    void addModelKeyFilter();
    void addModelWriteFailure();
    void addModelFromSettingsWindow();

    void replaceCancelledOrNo();
    void replaceWithLibrary_data();
    void replaceWithLibrary();
    void replaceRefused_data();
    void replaceRefused();
};

// ---------------------------------------------------------------- the window

void TestIndicators::windowAndLoad() {
    Tool t;
    // A fresh installation names no web address: the title ends with the
    // window's own name.
    QVERIFY(InstallSettings::load().supplierWeb.isEmpty());
    QCOMPARE(t.w->windowTitle(), QStringLiteral("فرم تست و دريافت داده هاي نمايشگرهاي باسكول"));
    QCOMPARE(t.w->layoutDirection(), Qt::RightToLeft);
    // The size is given in twips and divided by 15: 11415/15 = 761 by 7695/15 = 513 pixels.
    QCOMPARE(t.w->size(), QSize(11415 / 15, 7695 / 15));
    // Neither the minimise nor the maximise hint is set.
    QVERIFY(!(t.w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    auto *tabs = t.get<QTabWidget>("XTab1");
    // Three tabs, with the capture tab first; the window opens on it.
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral(" دريافت داده هاي نمايشگر باسكول "));
    QCOMPARE(tabs->tabText(1), QStringLiteral(" تست پورت خروجي نمايشگر باسكول "));
    QCOMPARE(tabs->tabText(2), QStringLiteral(" اضافه نمودن نمايشگر جديد "));
    QCOMPARE(tabs->currentIndex(), 0);

    // The load: three data controls on the library, then the main port closed.
    const std::pair<const char *, QString> sources[] = {
        {"Adodc1", "select * from GetIndicatorData  "},
        {"Adodc2", "select * from TblIndicators  order by  FarsiIndicator collate PERSIAN"},
        {"Adodc3", "select * from TblIndicators   order  by id"},
    };
    for (const auto &[name, source] : sources) {
        auto *dc = t.get<DataControl>(name);
        QCOMPARE(dc->connectionString(), t.folder.indicatorConnStr());
        QCOMPARE(dc->recordSource(), source);
        QVERIFY(dc->isOpen());
    }
    // Loading closes the main window's live-weight port once, through the hook, and shows no
    // message.
    QCOMPARE(t.portClosings, 1);
    QVERIFY(seam::testing::shown().isEmpty());

    // Initial states of both port tabs.
    for (const auto *names : {kCaptureLists, kTestLists}) {
        const QStringList initial = {"1", "9600", "N", "8", "1"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(t.list(names[i])->currentText(), initial[i]);
            QVERIFY(t.list(names[i])->isEditable());
        }
        QCOMPARE(t.list(names[1])->count(), 16);
        QCOMPARE(t.list(names[1])->itemText(15), QStringLiteral("921600"));
    }
    // Command11 and Command22 connect and disconnect the capture tab; Command1 and Command2 do the
    // same for the test tab. Only the connect buttons start enabled.
    QVERIFY(t.button("Command11")->isEnabled());
    QVERIFY(!t.button("Command22")->isEnabled());
    QVERIFY(t.button("Command1")->isEnabled());
    QVERIFY(!t.button("Command2")->isEnabled());
    // Label16 and Label9 are the two tabs' status labels; both start red with kNotConnected.
    for (const char *status : {"Label16", "Label9"}) {
        QCOMPARE(t.label(status)->text(), kNotConnected);
        QCOMPARE(textColor(t.label(status)), kRed);
    }
    // Label17, the capture notice, starts empty.
    QVERIFY(t.label("Label17")->text().isEmpty());
    // Command3 is the weight display: 72-point bold, showing 123456 until a test starts.
    QCOMPARE(t.button("Command3")->text(), QStringLiteral("123456"));
    QCOMPARE(t.button("Command3")->font().pointSize(), 72);
    QVERIFY(t.button("Command3")->font().bold());
    // MSComm2 is the capture port and MSComm1 the test port; neither is opened at load.
    QVERIFY(!t.port("MSComm1")->portOpen());
    QVERIFY(!t.port("MSComm2")->portOpen());

    // The model list: every model, by name, none chosen.
    QCOMPARE(t.models()->count(), kLibraryIds.size());
    QVERIFY(t.models()->text().isEmpty());
    QCOMPARE(t.w->SelIndicatorID, 0);

    for (const char *name : {"Txt_indicator", "Txt_sw", "Txt_cn", "Txt_sgn"})
        QVERIFY(t.box(name)->text().isEmpty());
    // The name box takes 255 characters, Txt_sw and Txt_cn one each, and Txt_sgn three.
    QCOMPARE(t.box("Txt_indicator")->maxLength(), 255);
    QCOMPARE(t.box("Txt_sw")->maxLength(), 1);
    QCOMPARE(t.box("Txt_cn")->maxLength(), 1);
    QCOMPARE(t.box("Txt_sgn")->maxLength(), 3);
    // Label24 carries the support telephone from the installation settings.
    QVERIFY(t.label("Label24")->text().contains(InstallSettings::load().supportTelephone));
}

void TestIndicators::controlTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // Each row is tagged with the control's object name. The text is compared exactly, padding
    // included.
    auto row = [](const char *name, const char *text) {
        QTest::newRow(name) << name << QString::fromUtf8(text);
    };
    row("Command11", "برقراري ارتباط");
    row("Command22", "قطع ارتباط");
    row("Command4", "تهيه فايل تكست");
    row("Command5", "تهيه فايل اكسس");
    row("Command7", "راهنما");
    row("Label15", "وضعيت ارتباط");
    row("Label20", "تنظيمات نمايشگر را به دقت انجام دهيد");
    row("Frame2", " تنظيمات پورت نمايشگر باسكول            ");
    row("Command1", "برقراري ارتباط");
    row("Command2", "قطع ارتباط");
    row("Label10", "وضعيت ارتباط");
    row("Frame1", " تنظيمات پورت نمايشگر باسكول            ");
    row("Frame4", "  اضافه کردن نمايشگر جديد به نرم افزار");
    row("Frame3", "  اضافه کردن نمايشگر جديد با استفاده از فايل دريافتي از سايت");
    row("Label23",
        "جهت اضافه نمودن نمايشگرهاي جديد اضافه شده به نرم افزار به سايت فروشگاه مراجعه نموده و فايل "
        "مربوطه را دانلود کنيد و از اين قسمت به نرم افزار اضافه نماييد");
    row("Btn_Save", "ذخيره");
    row("Btn_AddFileIndicator", "فايل را از اين قسمت به نرم افزار اضافه نماييد");
}

void TestIndicators::controlTexts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    Tool t;
    QObject *c = t.w->findChild<QObject *>(name);
    QVERIFY(c);
    // Buttons and labels compare their text, group boxes their title; any other kind of control
    // fails the row.
    if (auto *b = qobject_cast<QPushButton *>(c))
        QCOMPARE(b->text(), text);
    else if (auto *l = qobject_cast<QLabel *>(c))
        QCOMPARE(l->text(), text);
    else if (auto *g = qobject_cast<QGroupBox *>(c))
        QCOMPARE(g->title(), text);
    else
        QFAIL("unexpected kind of control");
}

void TestIndicators::loadPassesOverMissingLibrary() {
    TestFolder f;
    int closings = 0;
    // There is no Tool here, so the hook is set and cleared by hand.
    services().closeLiveWeightPort = [&] { ++closings; };
    // The library connection is pointed at a file that does not exist in the folder.
    shared().IndicatorConnStr = makeConnectionString(f.file("Data/none.mdb"), testDatabasePassword());
    {
        // Loading must get past the missing library: the data controls stay closed, no message
        // appears, and the main port is still closed once.
        FrmTestIndicator w;
        QVERIFY(!w.findChild<DataControl *>(QStringLiteral("Adodc1"))->isOpen());
        QVERIFY(!w.findChild<DataControl *>(QStringLiteral("Adodc3"))->isOpen());
        QCOMPARE(closings, 1);
        QVERIFY(seam::testing::shown().isEmpty());
    }
    services().closeLiveWeightPort = nullptr;
}

void TestIndicators::openerShowsToolModally() {
    TestFolder f;
    QWidget settings;
    // openIndicatorTool must show exactly one modal FrmTestIndicator, parented to the given window
    // and set to delete itself on close.
    openIndicatorTool(&settings);
    const auto modals = seam::testing::modalWindows();
    QCOMPARE(modals.size(), 1);
    auto *tool = qobject_cast<FrmTestIndicator *>(modals.first());
    QVERIFY(tool);
    QCOMPARE(tool->parentWidget(), &settings);
    QVERIFY(tool->testAttribute(Qt::WA_DeleteOnClose));
}

void TestIndicators::help() {
    Tool t;
    // Command7 opens AddIndicator.htm under Help, the same page the help window's XPButton5 opens.
    t.button("Command7")->click();
    QCOMPARE(seam::testing::pagesOpened(),
             QStringList{programFolder::file(QStringLiteral("Help/AddIndicator.htm"))});
}

// ---------------------------------------------------------------- capture tab

void TestIndicators::connectRefused_data() {
    QTest::addColumn<int>("tab");
    // list is an index into the tab's five lists; -1 changes none of them.
    QTest::addColumn<int>("list"); // which of the five lists is changed
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Six rows per tab. An empty port or empty stop bits bring the tab's fill message. A port that
    // is not a number, a port with no device, an unknown parity or unknown data bits bring
    // kSerialError.
    for (int tab : {0, 1}) {
        const QString fill = tab == 0 ? kFillSettings : kFillTest;
        const QByteArray p = tab == 0 ? "capture: " : "test: ";
        QTest::newRow(p + "empty port") << tab << 0 << "" << fill;
        QTest::newRow(p + "empty stop bits") << tab << 4 << "" << fill;
        QTest::newRow(p + "letters in port") << tab << 0 << "COM1" << kSerialError;
        QTest::newRow(p + "no device") << tab << 0 << "1" << kSerialError;
        QTest::newRow(p + "unknown parity") << tab << 2 << "X" << kSerialError;
        QTest::newRow(p + "unknown data bits") << tab << 3 << "9" << kSerialError;
    }
    // On the test tab, valid lists with no model chosen also bring kFillTest.
    QTest::newRow("test: no model chosen") << 1 << -1 << "" << kFillTest;
}

// A refused connect shows its message and changes nothing.
void TestIndicators::connectRefused() {
    QFETCH(int, tab);
    QFETCH(int, list);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Tool t;
    // Port 1 now names a path that does not exist, so opening it fails.
    qputenv("TOLVAR_PORT_1", t.folder.file("no-such-tty").toLocal8Bit());
    const auto names = tab == 0 ? kCaptureLists : kTestLists;
    if (list >= 0)
        t.list(names[list])->setCurrentText(text);
    // Test-tab rows that change a list also choose model 1, so the changed list is the only fault.
    // The -1 row leaves no model chosen.
    if (tab == 1 && list >= 0)
        t.chooseModel(t.modelName(1));
    // The frames are preset to show that a refused connect leaves them alone; an accepted connect
    // empties them.
    t.w->CapCharFrame = QStringLiteral("abc");
    t.w->TestFrame = QStringLiteral("+00");

    t.button(tab == 0 ? "Command11" : "Command1")->click();

    // Exactly one message, the expected one, as a Critical box under kErrorTitle. The port stays
    // closed, the buttons are unchanged, and the display and model list stay as they were at load.
    QCOMPARE(seam::testing::shown().size(), 1);
    QVERIFY(t.shown(message, kErrorTitle, seam::Icon::Critical));
    QVERIFY(!t.port(tab == 0 ? "MSComm2" : "MSComm1")->portOpen());
    QVERIFY(t.button(tab == 0 ? "Command11" : "Command1")->isEnabled());
    QVERIFY(!t.button(tab == 0 ? "Command22" : "Command2")->isEnabled());
    QCOMPARE(t.w->CapCharFrame, QStringLiteral("abc"));
    QCOMPARE(t.w->TestFrame, QStringLiteral("+00"));
    QCOMPARE(t.button("Command3")->text(), QStringLiteral("123456"));
    QCOMPARE(t.models()->count(), kLibraryIds.size());
}

// 100 characters from an indicator: the displays follow, the 100th ends the
// capture, the file and one row are written; later characters are not read.
void TestIndicators::captureThroughPort() {
    Tool t;
    START_PAIR(pair);
    // A fixed clock makes the stored date and time predictable.
    seam::testing::setNow(QDateTime(QDate(2024, 3, 5), QTime(7, 4, 9)));
    t.list("Combo22")->setCurrentText(QStringLiteral("19200"));
    t.list("Combo23")->setCurrentText(QStringLiteral("Even"));
    t.list("Combo24")->setCurrentText(QStringLiteral("7"));
    t.list("Combo25")->setCurrentText(QStringLiteral("2"));
    auto *Text1 = t.get<QPlainTextEdit>("Text1");
    auto *Text2 = t.get<QPlainTextEdit>("Text2");

    t.button("Command11")->click();
    QVERIFY(seam::testing::shown().isEmpty());
    QVERIFY(t.port("MSComm2")->portOpen());
    // settings() joins baud rate, parity as chosen, data bits and stop bits: 19200, Even, 7 and 2
    // give 19200Even72.
    QCOMPARE(t.port("MSComm2")->settings(), QStringLiteral("19200Even72"));
    QVERIFY(!t.button("Command11")->isEnabled());
    QVERIFY(t.button("Command22")->isEnabled());
    // Connecting hides Label17 and leaves the status at kNotConnected until the first character
    // arrives.
    QVERIFY(t.label("Label17")->isHidden());
    QCOMPARE(t.label("Label16")->text(), kNotConnected);

    // 40 printable characters, 40 more with control codes, then characters
    // 81 to 100 with a frame end, a NUL and a byte above 127.
    QByteArray stream;
    // Letters A to Z, then A to N.
    for (int i = 0; i < 40; ++i)
        stream += char('A' + i % 26);
    // Every third character, starting with the first, is control code 2; the rest are digits.
    for (int i = 0; i < 40; ++i)
        stream += char(i % 3 == 0 ? 2 : '0' + i % 10);
    // 9 + 2 + 9 = 20 characters, bringing the stream to exactly 100.
    stream += QByteArray("+001250\r\n", 9) + QByteArray("\0\xff", 2) + QByteArray("ABCDEFGHI");
    QCOMPARE(stream.size(), 100);
    QByteArray codes;
    // Each byte becomes " - " followed by its unsigned decimal code, so 0xff reads 255, and A then
    // B gives " - 65 - 66".
    for (char c : stream)
        codes += " - " + QByteArray::number(uchar(c));

    // After 39 characters Text1 shows all of them, and Label16 turns green with its connected
    // text.
    QVERIFY(pair.write(stream.left(39)));
    QTRY_COMPARE(t.w->CapCharFrame.size(), 39);
    QCOMPARE(Text1->toPlainText(), QString::fromLatin1(stream.left(39)));
    QCOMPARE(t.label("Label16")->text(), QStringLiteral("ارتباط با دستگاه برقرار شد لطفا كمي صبر كنيد"));
    QCOMPARE(textColor(t.label("Label16")), kGreen);
    // The 40th character empties both Text1 and text1().
    QVERIFY(pair.write(stream.mid(39, 1)));
    QTRY_COMPARE(t.w->CapCharFrame.size(), 40);
    QVERIFY(t.w->text1().isEmpty());
    QVERIFY(Text1->toPlainText().isEmpty());

    // Up to the 99th character the capture continues: the port is open, Text2 has no byte codes,
    // and there is no file and no row.
    QVERIFY(pair.write(stream.mid(40, 59)));
    QTRY_COMPARE(t.w->CapCharFrame.size(), 99);
    QVERIFY(t.port("MSComm2")->portOpen());
    QVERIFY(Text2->toPlainText().isEmpty());
    QVERIFY(!QFile::exists(FrmTestIndicator::captureFile()));
    QCOMPARE(t.captureRows(), 0);

    // The 100th character and more after it, in one piece.
    QVERIFY(pair.write(stream.right(1) + "XYZ\r\n"));
    QTRY_VERIFY(!t.port("MSComm2")->portOpen());
    // The short wait gives any further read time to happen, so a frame of exactly 100 shows that
    // the extra bytes were left unread.
    QTest::qWait(100);
    QCOMPARE(t.w->CapCharFrame, QString::fromLatin1(stream));
    // CapByteFrame and Text2 hold the codes of all 100 bytes.
    QCOMPARE(t.w->CapByteFrame, QString::fromLatin1(codes));
    QVERIFY(t.w->CapByteFrame.startsWith(QStringLiteral(" - 65 - 66")));
    QCOMPARE(Text2->toPlainText(), QString::fromLatin1(codes));
    // text1() keeps the last 20 characters, numbers 81 to 100.
    QCOMPARE(t.w->text1(), QString::fromLatin1(stream.right(20)));
    // When the capture ends, connect is offered again, the status goes back to red kNotConnected,
    // and Label17 shows kCaptureDone in blue.
    QVERIFY(t.button("Command11")->isEnabled());
    QVERIFY(!t.button("Command22")->isEnabled());
    QCOMPARE(t.label("Label16")->text(), kNotConnected);
    QCOMPARE(textColor(t.label("Label16")), kRed);
    QVERIFY(!t.label("Label17")->isHidden());
    QCOMPARE(t.label("Label17")->text(), kCaptureDone);
    QCOMPARE(textColor(t.label("Label17")), QColor(0, 0, 255));

    // The file holds the maker line from the installation settings followed by three line ends,
    // then the byte codes, the last 20 raw characters, the port line with its settings joined by "
    // - ", and a closing empty line. Every line ends in CR LF.
    const QByteArray expected =
        InstallSettings::load().makerLine.toUtf8() + "\r\n\r\n\r\n" + codes + "\r\n" + stream.right(20) +
        "\r\n" + "ComPort-BaudRate-Parity-Databit-StopBit: 1 - 19200 - Even - 7 - 2\r\n" + "\r\n";
    QCOMPARE(fileBytes(FrmTestIndicator::captureFile()), expected);

    // One row holds the codes, the characters, the port settings, and the fixed date and time as
    // ISO text.
    QCOMPARE(t.captureRows(), 1);
    Database::Statement row(*t.library(), QStringLiteral("SELECT DataFrameByte, DataFrameChar, PortSeting, "
                                                         "\"date\", \"time\" FROM GetIndicatorData"));
    QVERIFY(row.step());
    QCOMPARE(row.column(0).toString(), QString::fromLatin1(codes));
    QCOMPARE(row.column(1).toString(), QString::fromLatin1(stream));
    QCOMPARE(row.column(2).toString(), QStringLiteral("1 - 19200 - Even - 7 - 2"));
    QCOMPARE(row.column(3).toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(row.column(4).toString(), QStringLiteral("07:04:09"));

    // A second capture replaces the file and adds a second row; its
    // connect empties what the first left.
    t.button("Command11")->click();
    QVERIFY(t.w->CapCharFrame.isEmpty());
    QVERIFY(t.w->CapByteFrame.isEmpty());
    QVERIFY(Text2->toPlainText().isEmpty());
    QVERIFY(t.label("Label17")->isHidden());
    QVERIFY(pair.write(QByteArray(100, '7')));
    QTRY_VERIFY(!t.port("MSComm2")->portOpen());
    // The second capture adds a second row and rewrites the file.
    QCOMPARE(t.captureRows(), 2);
    // The new file's 20 characters run straight into the port line, and nothing of the first
    // stream is left in it.
    QVERIFY(fileBytes(FrmTestIndicator::captureFile()).contains(QByteArray(20, '7') + "\r\nComPort"));
    QVERIFY(!fileBytes(FrmTestIndicator::captureFile()).contains("+001250"));
}

// A capture whose file or row cannot be written shows "خطا" in Text1; the
// port is closed and the notice shown all the same.
void TestIndicators::captureFailuresKeepPortClosed() {
    Tool t;
    // The capture file's name is taken by a folder: the file cannot be written.
    QVERIFY(QDir().mkpath(FrmTestIndicator::captureFile()));
    // Characters are fed straight to receiveCaptureCharacter without a port; the 100th ends the
    // capture.
    for (int i = 0; i < 100; ++i)
        t.w->receiveCaptureCharacter(QStringLiteral("5"));
    // The failed file write shows kError in Text1. The notice is still shown, and no row is
    // written.
    QCOMPARE(t.w->text1(), kError);
    QVERIFY(!t.label("Label17")->isHidden());
    QCOMPARE(t.captureRows(), 0);

    // The file is written but the library refuses the row.
    QVERIFY(QDir().rmdir(FrmTestIndicator::captureFile()));
    t.library()->exec(QStringLiteral("ALTER TABLE GetIndicatorData RENAME TO Gone"));
    // There is no connect click here, so the frames are emptied by hand.
    t.w->CapCharFrame.clear();
    t.w->CapByteFrame.clear();
    for (int i = 0; i < 100; ++i)
        t.w->receiveCaptureCharacter(QStringLiteral("6"));
    QVERIFY(QFile::exists(FrmTestIndicator::captureFile()));
    QCOMPARE(t.w->text1(), kError);

    // A read that yields no character.
    t.w->CapCharFrame.clear();
    // An empty read shows kError and adds nothing to the frame.
    t.w->receiveCaptureCharacter(QString());
    QCOMPARE(t.w->text1(), kError);
    QVERIFY(t.w->CapCharFrame.isEmpty());
}

void TestIndicators::captureCopy_data() {
    // captured decides whether a capture file exists before the click.
    QTest::addColumn<bool>("captured");
    QTest::addColumn<QString>("target"); // "new", "exists", "no folder"
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("text"); // what the tool says; empty: nothing
    QTest::addColumn<bool>("asked");   // whether a file name was asked for
    // Each row sets up one case: a successful copy; no capture file yet; a taken name; a missing
    // folder; or a cancelled dialog.
    QTest::newRow("copy") << true << "new" << false << QString() << true;
    // Nothing to copy yet: no name is asked for, and no file of that name
    // is blamed.
    QTest::newRow("no capture file yet") << false << "new" << false << kNothingCaptured << false;
    QTest::newRow("target exists") << true << "exists" << false << kCopyRefused << true;
    QTest::newRow("folder gone") << true << "no folder" << false << kCopyNoFolder << true;
    QTest::newRow("cancelled") << true << "new" << true << QString() << true;
}

void TestIndicators::captureCopy() {
    QFETCH(bool, captured);
    QFETCH(QString, target);
    QFETCH(bool, cancelled);
    QFETCH(QString, text);
    QFETCH(bool, asked);
    Tool t;
    // The capture file's bytes, which a successful copy must reproduce unchanged.
    const QByteArray capture("maker\r\n\r\n\r\n - 48\r\n0\r\nports\r\n\r\n");
    if (captured)
        writeFile(FrmTestIndicator::captureFile(), capture);
    // gone is never created, while send is made for every row.
    const QString file =
        t.folder.file(target == QLatin1String("no folder") ? "gone/capture.TxtBID" : "send/capture.TxtBID");
    QVERIFY(QDir().mkpath(t.folder.file("send")));
    if (target == QLatin1String("exists"))
        writeFile(file, "keep");
    // clear drops what the load recorded. With no file name queued, the save dialog counts as
    // cancelled.
    seam::testing::clear();
    if (!cancelled)
        seam::testing::fileName(file);

    t.button("Command4")->click();
    // The tool checks for an existing file itself: the dialog does not ask too.
    QCOMPARE(seam::testing::saveDialogs(), asked ? QList<seam::ExistingFile>{seam::ExistingFile::CallerChecks}
                                                 : QList<seam::ExistingFile>{});

    // With no expected text, nothing may be shown; otherwise exactly one message appears. Refusals
    // after a name was asked for are Critical under their own title. The nothing-captured notice
    // is Information under kAttention's text.
    if (text.isEmpty()) {
        QVERIFY(seam::testing::shown().isEmpty());
    } else {
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown()[0].text, text);
        if (asked)
            QVERIFY(t.shown(text, QStringLiteral("هشدار"), seam::Icon::Critical));
        else
            QVERIFY(t.shown(text, QStringLiteral("توجه"), seam::Icon::Information));
    }
    // An existing target keeps its old content, a successful copy matches the capture file byte
    // for byte, and every other case leaves no file behind.
    if (target == QLatin1String("exists"))
        QCOMPARE(fileBytes(file), QByteArray("keep"));
    else if (text.isEmpty() && !cancelled)
        QCOMPARE(fileBytes(file), capture);
    else
        QVERIFY(!QFile::exists(file));
}

// The copy of the library holds what the program wrote last, also what is
// still in the write-ahead log; an existing file is never overwritten.
void TestIndicators::libraryCopyIsConsistent() {
    Tool t;
    // The row is written through a separate connection, so the tool's copy must also include data
    // that another connection wrote.
    t.library()->execute(QStringLiteral("INSERT INTO GetIndicatorData (DataFrameChar) VALUES (?)"),
                         {"latest"});
    const QString target = t.folder.file("library.MdbBID");
    // The save dialog answers with this name.
    seam::testing::fileName(target);
    t.button("Command5")->click();
    QVERIFY(seam::testing::shown().isEmpty());
    {
        // The copy opens with the test password and holds the new row and the same models as the
        // library. It is closed at the end of the block, before the second attempt.
        auto copy = Database::openFile(target, testDatabasePassword(), false);
        QCOMPARE(copy->scalar(QStringLiteral("SELECT DataFrameChar FROM GetIndicatorData")).toString(),
                 QStringLiteral("latest"));
        QCOMPARE(modelsOf(*copy), modelsOf(*t.library()));
    }

    // A second copy to the same name is refused with kCopyRefused, and the first copy's bytes stay
    // unchanged.
    const QByteArray before = fileBytes(target);
    seam::testing::clear();
    seam::testing::fileName(target);
    t.button("Command5")->click();
    QCOMPARE(seam::testing::saveDialogs(), QList<seam::ExistingFile>{seam::ExistingFile::CallerChecks});
    QVERIFY(t.shown(kCopyRefused, QStringLiteral("هشدار"), seam::Icon::Critical));
    QCOMPARE(fileBytes(target), before);
}

// ---------------------------------------------------------------- live test

void TestIndicators::liveTestThroughPort_data() {
    // model is a library id; weight is what Command3 must show in the end.
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("weight");
    // Two frames: the display shows the later one, without its sign or leading zeros.
    QTest::newRow("simple sign and digits") << 1 << QByteArray("+001250\r+000900\r") << "900";
    QTest::newRow("XK3190-A9") << 4
                               << QByteArray("\x02+0012500"
                                             "1B\x03"
                                             "\x02+0032000"
                                             "1C\x03")
                               << "3200";
    // The last frame's +00680.0 is shown as 680.
    QTest::newRow("comma-separated status")
        << 5 << QByteArray("ST,GS,+00679.4Kg\r\nUS,GS,+00680.0Kg\r\n") << "680";
    // Decoded as the main window decodes the chosen model: the sign bit of
    // Toledo's status byte SWB, the backwards frames of XK3190-A26.
    const QByteArray stx(1, '\x02');
    QTest::newRow("Toledo, below zero") << 2 << stx + "12 000800000000\r"
                                        << "-800";
    QTest::newRow("Toledo with checksum, below zero")
        << 3 << "&" + stx + "10 012340000000\r&" + stx + "12 000800000000\r&"
        << "-800";
    // Model 21's digits arrive reversed: 043210 read backwards is 012340, shown as 12340. With the
    // minus, 008000 gives 000800, shown as -800.
    QTest::newRow("XK3190-A26") << 21 << QByteArray("=043210+=") << "12340";
    QTest::newRow("XK3190-A26, below zero") << 21 << QByteArray("=043210+=008000-=") << "-800";
}

// A weight below zero reads "-120" as on the indicator, never "120-", in the
// right-to-left program.
void TestIndicators::liveTestWeightReadsLeftToRight() {
    // The application's layout direction is saved and set to right-to-left, then restored once the
    // Tool block has destroyed the window.
    const Qt::LayoutDirection before = QApplication::layoutDirection();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    {
        Tool t;
        t.button("Command3")->setText(QStringLiteral("-120"));
        // minusDrawnLeft checks that the minus is painted to the left of the digits.
        QVERIFY(minusDrawnLeft(t.button("Command3")));
    }
    QApplication::setLayoutDirection(before);
}

// A library model tested on a port: the list offers only that model while the
// test runs, and the display follows the indicator's frames.
void TestIndicators::liveTestThroughPort() {
    QFETCH(int, model);
    QFETCH(QByteArray, stream);
    QFETCH(QString, weight);
    Tool t;
    START_PAIR(pair);
    // The test tab is selected first.
    t.get<QTabWidget>("XTab1")->setCurrentIndex(1);
    t.chooseModel(t.modelName(model));
    // Choosing a model sets SelIndicatorID to that model's id.
    QCOMPARE(t.w->SelIndicatorID, model);
    // A leftover frame, which connect must empty.
    t.w->TestFrame = QStringLiteral("left over");

    t.button("Command1")->click();
    QVERIFY(seam::testing::shown().isEmpty());
    QVERIFY(t.port("MSComm1")->portOpen());
    // The test tab's default lists give 9600N81.
    QCOMPARE(t.port("MSComm1")->settings(), QStringLiteral("9600N81"));
    QVERIFY(!t.button("Command1")->isEnabled());
    QVERIFY(t.button("Command2")->isEnabled());
    // Connect shows ----- and leaves the status text at kNotConnected until data arrives.
    QCOMPARE(t.button("Command3")->text(), QStringLiteral("-----"));
    QCOMPARE(t.label("Label9")->text(), kNotConnected);
    QVERIFY(t.w->TestFrame.isEmpty());
    // While the test runs, the list holds only the chosen model, and Adodc2 is filtered to its id.
    QCOMPARE(t.models()->count(), 1);
    QCOMPARE(t.models()->text(), t.modelName(model));
    QCOMPARE(t.get<DataControl>("Adodc2")->recordSource(),
             QStringLiteral("select * from TblIndicators  where ID = %1").arg(model));
    // The four decoding parameters must equal the chosen model's row.
    Database::Statement row(*t.library(), QStringLiteral("SELECT Sign, CountByte, StartWeight, CountNum FROM "
                                                         "TblIndicators WHERE ID = %1")
                                              .arg(model));
    QVERIFY(row.step());
    QCOMPARE(int(t.w->TestSign), row.column(0).toInt());
    QCOMPARE(int(t.w->TestCountByte), row.column(1).toInt());
    QCOMPARE(int(t.w->TestStartWeight), row.column(2).toInt());
    QCOMPARE(int(t.w->TestCountNum), row.column(3).toInt());

    QVERIFY(pair.write(stream));
    // QTRY waits for the display to reach the last frame's weight; the status has then turned
    // green with its connected text.
    QTRY_COMPARE(t.button("Command3")->text(), weight);
    QCOMPARE(t.label("Label9")->text(), QStringLiteral("ارتباط با نمايشگر برقرار است"));
    QCOMPARE(textColor(t.label("Label9")), kGreen);

    // Disconnect closes the port and restores the full list with the tested model still chosen.
    // The display keeps the last weight.
    t.button("Command2")->click();
    QVERIFY(!t.port("MSComm1")->portOpen());
    QVERIFY(t.button("Command1")->isEnabled());
    QVERIFY(!t.button("Command2")->isEnabled());
    QCOMPARE(t.label("Label9")->text(), kNotConnected);
    QCOMPARE(textColor(t.label("Label9")), kRed);
    QCOMPARE(t.models()->count(), kLibraryIds.size());
    QCOMPARE(t.models()->text(), t.modelName(model));
    QCOMPARE(t.button("Command3")->text(), weight);
}

void TestIndicators::liveDecoder_data() {
    // The four parameter columns set TestSign, TestCountByte, TestStartWeight and TestCountNum
    // directly, as a model row would. frame is what stays in TestFrame afterwards; it is empty
    // when every frame was consumed.
    QTest::addColumn<int>("sign");
    QTest::addColumn<int>("countByte");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("frame"); // left after the stream

    // +012345 with start 2 and six characters gives 12345.
    QTest::newRow("added model") << 13 << 5 << 2 << 6 << QByteArray("+012345\r") << "12345"
                                 << "";
    // A frame of two characters is not decoded, so the display keeps its initial 123456.
    QTest::newRow("two characters dropped") << 13 << 5 << 2 << 6 << QByteArray("1\r") << "123456"
                                            << "";
    // A later two-character frame leaves the earlier 1250 on show.
    QTest::newRow("short frame keeps last weight")
        << 13 << 5 << 2 << 6 << QByteArray("+001250\r1\r") << "1250"
        << "";
    // Three characters are decoded: 12 with start 1 shows 12.
    QTest::newRow("three characters decoded") << 13 << 5 << 1 << 6 << QByteArray("12\r") << "12"
                                              << "";
    // With CountByte 0, a lone delimiter is taken as a frame and shows 0.
    QTest::newRow("CountByte 0 takes a lone delimiter") << 13 << 0 << 2 << 6 << QByteArray("\r") << "0"
                                                        << "";
    // CountNum 0, or a start beyond the frame's end, shows 0.
    QTest::newRow("CountNum 0") << 13 << 5 << 2 << 0 << QByteArray("+001250\r") << "0"
                                << "";
    QTest::newRow("start beyond the frame") << 13 << 5 << 20 << 6 << QByteArray("+001250\r") << "0"
                                            << "";
    // Start 0 shows kError, and the unfinished +00 after the delimiter stays in the frame.
    QTest::newRow("start 0") << 13 << 5 << 0 << 6 << QByteArray("+001250\r+00") << kError << "+00";
    // A number too large to show gives kError.
    QTest::newRow("too large") << 13 << 5 << 1 << 6 << QByteArray("1E999\r") << kError << "";
    // An unfinished frame stays in TestFrame while the last whole frame's weight is shown.
    QTest::newRow("unfinished frame") << 13 << 5 << 2 << 6 << QByteArray("+001250\r+0009") << "1250"
                                      << "+0009";
    QTest::newRow("toledo") << 13 << 18 << 5 << 6 << QByteArray("\x02*8 001250000000\r") << "1250"
                            << "";
    // A minus sign just before the weight's characters stays with it.
    QTest::newRow("simple, minus") << 13 << 8 << 2 << 6 << QByteArray("-000800\r") << "-800"
                                   << "";
    QTest::newRow("xk3190-a9, minus") << 3 << 12 << 3 << 6
                                      << QByteArray("\x02-0008000"
                                                    "1B\x03")
                                      << "-800"
                                      << "";
    QTest::newRow("xk3190-a9, plus") << 3 << 12 << 3 << 6
                                     << QByteArray("\x02+0012500"
                                                   "1B\x03")
                                     << "1250"
                                     << "";
    QTest::newRow("avery, minus") << 10 << 18 << 7 << 8 << QByteArray("ST,GS,-00679.4Kg\r\n") << "-679.4"
                                  << "";
    // Sign 61 with a frame shaped like model 21's is read forwards: 052100 shows 2100.
    QTest::newRow("no model chosen, frame not reversed")
        << 61 << 8 << 3 << 6 << QByteArray("=052100+=") << "2100"
        << "";
}

void TestIndicators::liveDecoder() {
    QFETCH(int, sign);
    QFETCH(int, countByte);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QByteArray, stream);
    QFETCH(QString, display);
    QFETCH(QString, frame);
    Tool t;
    // Characters are fed one at a time without a port; each byte becomes the QChar of its unsigned
    // value.
    t.w->TestSign = quint8(sign);
    t.w->TestCountByte = quint8(countByte);
    t.w->TestStartWeight = quint8(start);
    t.w->TestCountNum = quint8(count);
    for (char c : stream)
        t.w->receiveTestCharacter(QString(QChar(ushort(uchar(c)))));
    QCOMPARE(t.button("Command3")->text(), display);
    QCOMPARE(t.w->TestFrame, frame);
    // Any decoded input switches the status to its connected text.
    QCOMPARE(t.label("Label9")->text(), QStringLiteral("ارتباط با نمايشگر برقرار است"));

    // A read that yields nothing fails that event only.
    t.w->receiveTestCharacter(QString());
    // An empty read shows kError but keeps the frame as it was.
    QCOMPARE(t.button("Command3")->text(), kError);
    QCOMPARE(t.w->TestFrame, frame);
}

void TestIndicators::liveFrameBound() {
    Tool t;
    // With Sign 10, none of these frames is ever completed, so the display keeps 123456.
    t.w->TestSign = 10;
    t.w->TestCountByte = 5;
    t.w->TestStartWeight = 2;
    t.w->TestCountNum = 6;
    QString sent;
    // 3000 frames of eight characters, +001000 to +003999, each ended by CR: 24000 characters in
    // all.
    for (int i = 0; i < 3000; ++i) {
        const QString frame = QStringLiteral("+%1\r").arg(1000 + i, 6, 10, QLatin1Char('0'));
        sent += frame;
        for (QChar c : frame)
            t.w->receiveTestCharacter(QString(c));
    }
    // TestFrame stays shorter than everything sent, and holds its most recent tail.
    QVERIFY(t.w->TestFrame.size() < sent.size());
    QVERIFY(sent.endsWith(t.w->TestFrame));
    QCOMPARE(t.button("Command3")->text(), QStringLiteral("123456"));
}

void TestIndicators::liveModelFailure_data() {
    // Each change spoils model 1 after it has been chosen: the row is deleted, Sign is pushed past
    // 255, or CountNum is emptied.
    QTest::addColumn<QString>("change");
    QTest::newRow("model deleted") << "DELETE FROM TblIndicators WHERE ID = 1";
    QTest::newRow("Sign above 255") << "UPDATE TblIndicators SET Sign = 300 WHERE ID = 1";
    QTest::newRow("empty CountNum") << "UPDATE TblIndicators SET CountNum = NULL WHERE ID = 1";
}

// A model row that cannot be read after the port opened: the serial-port
// message, the port left open with the buttons switched, the frame values
// untouched; disconnect returns to idle.
void TestIndicators::liveModelFailure() {
    QFETCH(QString, change);
    Tool t;
    START_PAIR(pair);
    t.chooseModel(t.modelName(1));
    // The change goes through another connection, after the choice and before connect.
    t.library()->exec(change);

    t.button("Command1")->click();
    // The port stays open with connect disabled and the display at -----, while all four
    // parameters stay 0.
    QVERIFY(t.shown(kSerialError, kErrorTitle, seam::Icon::Critical));
    QVERIFY(t.port("MSComm1")->portOpen());
    QVERIFY(!t.button("Command1")->isEnabled());
    QCOMPARE(t.button("Command3")->text(), QStringLiteral("-----"));
    QCOMPARE(int(t.w->TestSign), 0);
    QCOMPARE(int(t.w->TestCountByte), 0);
    QCOMPARE(int(t.w->TestStartWeight), 0);
    QCOMPARE(int(t.w->TestCountNum), 0);

    t.button("Command2")->click();
    QVERIFY(!t.port("MSComm1")->portOpen());
    QVERIFY(t.button("Command1")->isEnabled());
    // After disconnect, the list may hold one model fewer, because the deleted row is gone; at
    // least five remain.
    QVERIFY(t.models()->count() >= kLibraryIds.size() - 1);
}

// A tab switch ends a capture (nothing written) and a test (full list
// again); closing the window closes its ports.
void TestIndicators::tabSwitchAndCloseEndTests() {
    Tool t;
    START_PAIR(pair);
    auto *tabs = t.get<QTabWidget>("XTab1");

    // A partial capture of 50 characters.
    t.button("Command11")->click();
    QVERIFY(t.port("MSComm2")->portOpen());
    QVERIFY(pair.write(QByteArray(50, '1')));
    QTRY_COMPARE(t.w->CapCharFrame.size(), 50);
    // Leaving the capture tab closes its port and keeps the 50 characters, but writes neither file
    // nor row.
    tabs->setCurrentIndex(1);
    QVERIFY(!t.port("MSComm2")->portOpen());
    QVERIFY(t.button("Command11")->isEnabled());
    QCOMPARE(t.label("Label16")->text(), kNotConnected);
    QCOMPARE(t.w->CapCharFrame.size(), 50);
    QVERIFY(!QFile::exists(FrmTestIndicator::captureFile()));
    QCOMPARE(t.captureRows(), 0);

    t.chooseModel(t.modelName(1));
    t.button("Command1")->click();
    QVERIFY(t.port("MSComm1")->portOpen());
    QCOMPARE(t.models()->count(), 1);
    // Leaving the test tab closes its port and lists every model again.
    tabs->setCurrentIndex(2);
    QVERIFY(!t.port("MSComm1")->portOpen());
    QVERIFY(t.button("Command1")->isEnabled());
    QCOMPARE(t.models()->count(), kLibraryIds.size());

    tabs->setCurrentIndex(0);
    t.button("Command11")->click();
    QVERIFY(t.port("MSComm2")->portOpen());
    // The port is kept by pointer, because the window goes away when it closes.
    SerialPort *capturePort = t.port("MSComm2");
    // Closing the window closes the open capture port and deletes the window. The main port hook
    // is not called again.
    t.w->close();
    QVERIFY(!capturePort->portOpen());
    QVERIFY(t.closed());
    QCOMPARE(t.portClosings, 1);
}

// A device that vanishes during a capture or a live test puts that tab back
// as its disconnect button does: the port stays closed (the tool reopens
// nothing by itself), connect is offered again and the status says so.
void TestIndicators::vanishingDeviceEndsTest_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("connect");
    QTest::addColumn<QString>("disconnect");
    QTest::addColumn<QString>("status");
    // Each row names its tab's port, connect and disconnect buttons, and status label.
    QTest::newRow("capture") << 0 << "MSComm2"
                             << "Command11"
                             << "Command22"
                             << "Label16";
    QTest::newRow("live test") << 1 << "MSComm1"
                               << "Command1"
                               << "Command2"
                               << "Label9";
}
void TestIndicators::vanishingDeviceEndsTest() {
    QFETCH(int, tab);
    QFETCH(QString, port);
    QFETCH(QString, connect);
    QFETCH(QString, disconnect);
    QFETCH(QString, status);
    Tool t;
    START_PAIR(pair);
    t.get<QTabWidget>("XTab1")->setCurrentIndex(tab);
    if (tab == 1)
        t.chooseModel(t.modelName(1));
    t.button(qPrintable(connect))->click();
    QVERIFY(seam::testing::shown().isEmpty());
    QVERIFY(t.port(qPrintable(port))->portOpen());
    // Two characters are enough to turn either tab's status green.
    QVERIFY(pair.write("+0"));
    QTRY_COMPARE(textColor(t.label(qPrintable(status))), kGreen);

    // The port's warning on losing the device is expected, and it is kept out of the log.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^serial port 1: ")));
    // Stopping the pair removes the device from under the open port.
    pair.stop();
    // The port has up to five seconds to notice the loss and close.
    QTRY_VERIFY_WITH_TIMEOUT(!t.port(qPrintable(port))->portOpen(), 5000);
    QVERIFY(t.button(qPrintable(connect))->isEnabled());
    QVERIFY(!t.button(qPrintable(disconnect))->isEnabled());
    QCOMPARE(t.label(qPrintable(status))->text(), kNotConnected);
    QCOMPARE(textColor(t.label(qPrintable(status))), kRed);
    // The port is not waiting to reopen: reconnecting is left to the operator.
    QVERIFY(!t.port(qPrintable(port))->waitingToReopen());
    if (tab == 1)
        QCOMPARE(t.models()->count(), kLibraryIds.size()); // every model offered again
    QVERIFY(seam::testing::shown().isEmpty());
}

// ---------------------------------------------------------------- library tab

void TestIndicators::addModel_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sw");
    QTest::addColumn<QString>("cn");
    QTest::addColumn<QString>("sgn");
    // message is the expected Information text; kModelAdded means the row was saved.
    QTest::addColumn<QString>("message"); // kModelAdded: saved
    QTest::newRow("complete") << "X"
                              << "2"
                              << "6"
                              << "13" << kModelAdded;
    // SW 0 and Sgn 255 are the limits still accepted; Sgn 256 is refused.
    QTest::newRow("start 0") << "X"
                             << "0"
                             << "6"
                             << "13" << kModelAdded;
    QTest::newRow("sign 255") << "X"
                              << "9"
                              << "9"
                              << "255" << kModelAdded;
    QTest::newRow("empty name") << ""
                                << "2"
                                << "6"
                                << "13" << kFillBoxes;
    QTest::newRow("empty SW") << "X"
                              << ""
                              << "6"
                              << "13" << kFillBoxes;
    QTest::newRow("empty CN") << "X"
                              << "2"
                              << ""
                              << "13" << kFillBoxes;
    QTest::newRow("empty Sgn") << "X"
                               << "2"
                               << "6"
                               << "" << kFillBoxes;
    QTest::newRow("sign 256") << "X"
                              << "2"
                              << "6"
                              << "256" << kModelRefused;
    // setText bypasses the key filter, so a letter or a Persian digit in SW or CN reaches the save
    // check and is refused there.
    QTest::newRow("pasted letter") << "X"
                                   << "a"
                                   << "6"
                                   << "13" << kModelRefused;
    QTest::newRow("pasted Persian digit") << "X"
                                          << "2"
                                          << "۶"
                                          << "13" << kModelRefused;
}

void TestIndicators::addModel() {
    QFETCH(QString, name);
    QFETCH(QString, sw);
    QFETCH(QString, cn);
    QFETCH(QString, sgn);
    QFETCH(QString, message);
    Tool t;
    // The library's models before the save, kept for comparison.
    const QStringList before = modelsOf(*t.library());
    t.box("Txt_indicator")->setText(name);
    t.box("Txt_sw")->setText(sw);
    t.box("Txt_cn")->setText(cn);
    t.box("Txt_sgn")->setText(sgn);

    t.button("Btn_Save")->click();

    // Exactly one message, as Information under kAttention's text.
    QCOMPARE(seam::testing::shown().size(), 1);
    QVERIFY(t.shown(message, kAttention, seam::Icon::Information));
    const QStringList after = modelsOf(*t.library());
    // A refused save changes nothing: the models are the same, Adodc4 is not switched, and the
    // window stays open.
    if (message != kModelAdded) {
        QCOMPARE(after, before);
        QVERIFY(!t.listReread());
        QVERIFY(!t.closed());
        return;
    }
    QCOMPARE(after.size(), before.size() + 1);
    // The newest row holds the typed values, and CountByte is written as 5.
    Database::Statement row(*t.library(),
                            QStringLiteral("SELECT FarsiIndicator, StartWeight, CountNum, Sign, "
                                           "CountByte FROM TblIndicators ORDER BY ID DESC LIMIT 1"));
    QVERIFY(row.step());
    QCOMPARE(row.column(0).toString(), name);
    QCOMPARE(row.column(1).toInt(), sw.toInt());
    QCOMPARE(row.column(2).toInt(), cn.toInt());
    QCOMPARE(row.column(3).toInt(), sgn.toInt());
    QCOMPARE(row.column(4).toInt(), 5);
    // The settings window lists the library in id order, the new model last.
    QVERIFY(t.listReread());
    QCOMPARE(t.settingsNames(), t.namesById());
    QCOMPARE(t.settingsNames().last(), name);
    // A successful save closes and deletes the window.
    QVERIFY(t.closed());
}

void TestIndicators::addModelKeyFilter() {
    Tool t;
    t.get<QTabWidget>("XTab1")->setCurrentIndex(2);
    // Typed keys: SW takes digits only, so a7 gives 7.
    QTest::keyClicks(t.box("Txt_sw"), QStringLiteral("a7"));
    QCOMPARE(t.box("Txt_sw")->text(), QStringLiteral("7"));
    // Sgn drops non-digits, and its length of 3 stops the fourth digit: 1x2-34 gives 123.
    QTest::keyClicks(t.box("Txt_sgn"), QStringLiteral("1x2-34"));
    QCOMPARE(t.box("Txt_sgn")->text(), QStringLiteral("123"));
    // The name box takes any character.
    QTest::keyClicks(t.box("Txt_indicator"), QStringLiteral("A9x"));
    QCOMPARE(t.box("Txt_indicator")->text(), QStringLiteral("A9x"));
}

void TestIndicators::addModelWriteFailure() {
    Tool t;
    // Renaming the model table makes the insert fail.
    t.library()->exec(QStringLiteral("ALTER TABLE TblIndicators RENAME TO Gone"));
    t.box("Txt_indicator")->setText(QStringLiteral("X"));
    t.box("Txt_sw")->setText(QStringLiteral("2"));
    t.box("Txt_cn")->setText(QStringLiteral("6"));
    t.box("Txt_sgn")->setText(QStringLiteral("13"));
    t.button("Btn_Save")->click();
    QCOMPARE(seam::testing::shown().size(), 1);
    // The failure shows kModelNotSaved under kErrorTitle; the list is not reread and the window
    // stays open.
    QVERIFY(t.shown(kModelNotSaved, kErrorTitle, seam::Icon::Critical));
    QVERIFY(!t.listReread());
    QVERIFY(!t.closed());
}

// The real settings window: its port tab opens the tool, and the model added
// there shows at once in its model list, which is then in id order.
void TestIndicators::addModelFromSettingsWindow() {
    TestFolder f;
    // loginAdmin is called before the settings window is made.
    loginAdmin();
    auto settings = std::make_unique<FrmSetting>();
    settings->show();
    // FrmSetting's Btn_AddIndicator must open the tool as the only modal window.
    settings->findChild<QPushButton *>(QStringLiteral("Btn_AddIndicator"))->click();
    QCOMPARE(seam::testing::modalWindows().size(), 1);
    QPointer<FrmTestIndicator> tool = qobject_cast<FrmTestIndicator *>(seam::testing::modalWindows().first());
    QVERIFY(tool);
    tool->findChild<QLineEdit *>(QStringLiteral("Txt_indicator"))->setText(QStringLiteral("X"));
    tool->findChild<QLineEdit *>(QStringLiteral("Txt_sw"))->setText(QStringLiteral("2"));
    tool->findChild<QLineEdit *>(QStringLiteral("Txt_cn"))->setText(QStringLiteral("6"));
    tool->findChild<QLineEdit *>(QStringLiteral("Txt_sgn"))->setText(QStringLiteral("13"));
    // Saving deletes the tool, which shows once deferred deletes are delivered.
    tool->findChild<QPushButton *>(QStringLiteral("Btn_Save"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(tool.isNull());

    auto *list = settings->findChild<DataCombo *>(QStringLiteral("DataCombo1"));
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    QStringList byId;
    Database::Statement st(*Database::open(f.indicatorConnStr()),
                           QStringLiteral("SELECT FarsiIndicator FROM TblIndicators ORDER BY ID"));
    while (st.step())
        byId << st.column(0).toString();
    // The settings window's own list then matches the library in id order, with X last.
    QCOMPARE(shown, byId);
    QCOMPARE(shown.last(), QStringLiteral("X"));
}

void TestIndicators::replaceCancelledOrNo() {
    Tool t;
    const QString received = t.folder.file("received.MDB");
    makeLibrary(received, testDatabasePassword(), {"A"});
    const QStringList before = modelsOf(*t.library());

    // No name is queued, so the dialog counts as cancelled: nothing is shown and the window stays
    // open.
    t.button("Btn_AddFileIndicator")->click(); // the dialog cancelled
    QVERIFY(seam::testing::shown().isEmpty());
    QVERIFY(!t.closed());

    seam::testing::fileName(received);
    // A name is queued, and the question is answered no.
    seam::testing::answer(false);
    t.button("Btn_AddFileIndicator")->click();
    QCOMPARE(seam::testing::shown().size(), 1);
    const seam::Shown q = seam::testing::shown().first();
    // The only message is the question, with its text, title and Exclamation icon.
    QVERIFY(q.question);
    QCOMPARE(q.text, kReplaceQuestion);
    QCOMPARE(q.title, QStringLiteral("اخطار"));
    QCOMPARE(q.icon, seam::Icon::Exclamation);
    // Answering no still closes the window, but the list is not reread and the library is
    // unchanged.
    QVERIFY(t.closed());
    QVERIFY(!t.listReread());
    QCOMPARE(modelsOf(*t.library()), before);
}

void TestIndicators::replaceWithLibrary_data() {
    QTest::addColumn<QString>("name");
    // Both extensions are accepted: the library's own and the exchange copy's.
    QTest::newRow("library file") << "received.MDB";
    QTest::newRow("exchange copy") << "received.MdbBID";
}

// The received library takes the place of the old one whole; connections
// opened before see the new models, the received file is left as it was and
// nothing is left beside the library.
void TestIndicators::replaceWithLibrary() {
    QFETCH(QString, name);
    Tool t;
    const QString received = t.folder.file(name);
    makeLibrary(received, testDatabasePassword(), {"A", "B", "C"});
    // The received file's bytes, kept to show the file is left unchanged.
    const QByteArray receivedBytes = fileBytes(received);

    seam::testing::fileName(received);
    seam::testing::answer(true);
    t.button("Btn_AddFileIndicator")->click();

    // With yes answered, the question is the only message, and the window closes.
    QCOMPARE(seam::testing::shown().size(), 1); // the question only
    QVERIFY(t.closed());
    // The ids restart at 1 as in the received file, so its table replaced the old one whole.
    QCOMPARE(modelsOf(*t.library()), (QStringList{"1 A", "2 B", "3 C"}));
    // The settings window's list, open on the old library, shows the new one.
    QVERIFY(t.listReread());
    QCOMPARE(t.settingsNames(), (QStringList{"A", "B", "C"}));
    QCOMPARE(fileBytes(received), receivedBytes);
    // No file named like the library plus a suffix remains in Data.
    QCOMPARE(tempFilesIn(t.folder.file("Data")), QStringList());
    // The new library takes captures like the old one.
    t.library()->execute(QStringLiteral("INSERT INTO GetIndicatorData (DataFrameChar) VALUES ('x')"));
}

void TestIndicators::replaceRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // Three refusals: the file is not a library of this program, the library is in use, or the
    // copy was not written.
    const QString notValid =
        QStringLiteral("فايل انتخاب شده يک فايل پشتيبان معتبر نيست . اطلاعات قبلي تغيير نکرد");
    const QString inUse =
        QStringLiteral("بانک اطلاعات در حال استفاده است . اطلاعات قبلي تغيير نکرد . لطفا دوباره سعي کنيد");
    const QString notCopied =
        QStringLiteral("فايل انتخاب شده در پوشه بانک اطلاعات کپي نشد . اطلاعات قبلي تغيير نکرد");
    QTest::newRow("text file") << "text" << notValid;
    QTest::newRow("empty file") << "empty" << notValid;
    QTest::newRow("missing file") << "missing" << notValid;
    QTest::newRow("other password") << "password" << notValid;
    QTest::newRow("no model table") << "db" << notValid;
    QTest::newRow("models without their byte count") << "no CountByte" << notValid;
    QTest::newRow("no capture table") << "no captures" << notValid;
    QTest::newRow("captures without their port settings") << "no PortSeting" << notValid;
    QTest::newRow("truncated library") << "truncated" << notValid;
    QTest::newRow("library held open elsewhere") << "held" << inUse;
    QTest::newRow("copy not written") << "copy fails" << notCopied;
}

// A replacement that is refused never touches the library: its models and
// captures stay, the operator is told why (no library of this program, the
// library in use, the copy not written), and the tool ends as after a
// replacement.
void TestIndicators::replaceRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    Tool t;
    // A capture row that must survive a refused replacement.
    t.library()->execute(QStringLiteral("INSERT INTO GetIndicatorData (DataFrameChar) VALUES ('kept')"));
    const QStringList before = modelsOf(*t.library());
    const QString received = t.folder.file("received.MDB");
    // In the held row, keeps a second connection open until after the window has closed.
    std::shared_ptr<Database> elsewhere;
    if (kind == "text") {
        writeFile(received, "Standard Jet DB\nnot really");
    } else if (kind == "empty") {
        writeFile(received, QByteArray());
    } else if (kind == "password") {
        makeLibrary(received, QStringLiteral("another password"), {"A"});
    } else if (kind == "db") {
        // Data/db.mdb is another database in the folder, one without the model table.
        QVERIFY(QFile::copy(t.folder.file("Data/db.mdb"), received));
    } else if (kind.startsWith("no ")) {
        // The "no" rows start from a valid library and then remove one table or column.
        makeLibrary(received, testDatabasePassword(), {"A"});
        auto other = Database::openFile(received, testDatabasePassword(), false);
        if (kind == "no captures")
            other->exec(QStringLiteral("DROP TABLE GetIndicatorData"));
        else if (kind == "no CountByte")
            other->exec(QStringLiteral(
                "DROP TABLE TblIndicators; CREATE TABLE TblIndicators (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                "FarsiIndicator TEXT, StartWeight INTEGER, CountNum INTEGER, Sign INTEGER);"
                "INSERT INTO TblIndicators (FarsiIndicator, StartWeight, CountNum, Sign) VALUES ('A', 2, 6, "
                "13)"));
        else
            other->exec(
                QStringLiteral("DROP TABLE GetIndicatorData; CREATE TABLE GetIndicatorData "
                               "(DataFrameByte TEXT, DataFrameChar TEXT, \"date\" TEXT, \"time\" TEXT)"));
    } else if (kind == "truncated") {
        const QString whole = t.folder.file("whole.MDB");
        // 200 fill rows hold 100000 characters, making the file larger than 16 pages of 4096
        // bytes. Its first half is then written as the received file.
        makeLibrary(whole, testDatabasePassword(), {"A"}, 200);
        const QByteArray bytes = fileBytes(whole);
        QVERIFY(bytes.size() > 16 * 4096);
        writeFile(received, bytes.left(bytes.size() / 2));
    } else if (kind == "held") {
        makeLibrary(received, testDatabasePassword(), {"A"});
        // A second program on the same folder keeps the library open.
        elsewhere = Database::openFile(t.folder.file("Data/Indicators.mdb"), testDatabasePassword(), false);
        elsewhere->scalar(QStringLiteral("SELECT count(*) FROM TblIndicators"));
    } else if (kind == "copy fails") {
        makeLibrary(received, testDatabasePassword(), {"A"});
        // failAt makes the step named "library copy" fail.
        seam::testing::failAt(QStringLiteral("library copy"));
    }

    seam::testing::fileName(received);
    seam::testing::answer(true);
    t.button("Btn_AddFileIndicator")->click();

    // The question, then the refusal: never a silent end as if replaced.
    QCOMPARE(seam::testing::shown().size(), 2);
    // The second message is the refusal, never a second question.
    const seam::Shown refused = seam::testing::shown()[1];
    QVERIFY(!refused.question);
    QCOMPARE(refused.text, message);
    QCOMPARE(refused.title, QStringLiteral("خطا"));
    QCOMPARE(refused.icon, seam::Icon::Critical);
    // A refused replacement closes the window, just as a successful one does.
    QVERIFY(t.closed());
    // The held connection is released before the library is read again.
    elsewhere.reset();
    // The list is reread even after a refusal, and it matches the library in id order.
    QVERIFY(t.listReread());
    QCOMPARE(t.settingsNames(), t.namesById());
    // The models and the kept capture row are unchanged, and nothing is left beside the library.
    QCOMPARE(modelsOf(*t.library()), before);
    QCOMPARE(t.library()->scalar(QStringLiteral("SELECT DataFrameChar FROM GetIndicatorData")).toString(),
             QStringLiteral("kept"));
    QCOMPARE(tempFilesIn(t.folder.file("Data")), QStringList());
}

// QTEST_MAIN creates the application and runs the slots in the order declared.
QTEST_MAIN(TestIndicators)
#include "test_indicators.moc"
