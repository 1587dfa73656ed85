// The edition-1 program: its weighing form (5-digit plate, goods and
// customer, an open receipt of any day completed at its second save), its
// receipt view-and-edit form, its master-data window, its report window,
// the main window's edition-1 list column and buttons, the login's reading
// of the indicator model, the restore's right, and the registry entries that
// put these windows in place of edition 3's.

#include "admin/admin_windows.h"
#include "admin/definitions/empty_weight_tab.h"
#include "admin/settings/frm_setting.h"
#include "edition1/edition1_windows.h"
#include "edition1/frm_define.h"
#include "edition1/frm_new.h"
#include "edition1/frm_reports.h"
#include "edition1/frm_view.h"
#include "edition1/named_tab.h"
#include "platform/data_combo.h"
#include "tests/support/statement_log.h"
#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/report/selection_formula.h"
#include "platform/seams.h"
#include "platform/settings_store.h"
#include "station/common/number_reading.h"
#include "station/common/number_words.h"
#include "station/login/frm_login.h"
#include "station/main_window/frm_main.h"
#include "station/shared_state.h"
#include "station/weighing/weighing_common.h"
#include "station/window_registry.h"
#include "support/busy_files.h"
#include "support/current_row.h"
#include "support/fixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

namespace {
// Turns a UTF-8 C string into a QString. The button table below keeps its expected captions as
// plain char literals, so each one passes through here before it is compared with a button's text.
QString utf8(const char *s) { return QString::fromUtf8(s); }

// 1403/07/01 is 2024-09-22; 10:00:00 on the clock.
QDateTime onDay() { return QDateTime(QDate(2024, 9, 22), QTime(10, 0, 0)); }
// The day of onDay() as the number that the forms keep in TodayNum and FrmReports keeps in
// FromNum, and that a new receipt stores in TblMain.Tarikh.
constexpr qint32 Today = 14030701;
// The same day as the slashed text that the forms stamp into Datefw and Datesw, that FrmView shows
// as TodayText, and that both report date boxes show on opening.
const QString TodayText = QStringLiteral("1403/07/01");

// The title that every refusal shown with an information icon is expected to carry.
const QString Attention = QStringLiteral("توجه");
// Expected on a weighing-form save when the plate is not five digits, begins with zero, or the
// goods or customer box is empty. FrmView gives the same text for a plate it refuses.
const QString PlateAndPicks =
    QStringLiteral("پلاك وارد شده بايد 5 رقمي و رقم اول صفر نباشد و نام كالا و مشتري از ليست انتخاب شود");
// Expected when the goods text matches no row of the list, and also when the row behind the chosen
// name was deleted after the list was read.
const QString ChooseKala = QStringLiteral(" نام كالا را از ليست انتخاب كنيد ");
const QString ChooseMoshtari = QStringLiteral(" نام مشتري را از ليست انتخاب كنيد ");
// Expected when the second weight box holds nothing at all, as distinct from holding zero.
const QString EmptyWeightBox = QStringLiteral(" باكس وزن ها نمي تواند خالي باشد ");
// Expected when both weights read as zero. Per the refusal table, "0" and "00000" both count.
const QString OneWeightRequired = QStringLiteral(" براي ثبت قبض وارد كردن يكي از وزن ها الزامي است ");
// Reserved for the form's own errors, such as a weight box holding text that is no number. The
// failure tests check that link, lock and disk failures never show it.
const QString SaveError =
    QStringLiteral("نام كالا و مشتري را با استفاده از كليد اضافه كردن نام كالا و مشتري ،  "
                   "در جدول اضافه كنيد و سپس از ليست انتخاب نماييد ");
// Expected when a step of the save fails after the row's statement ran. The save is then undone,
// so it can simply be done again.
const QString SaveFailed =
    QStringLiteral("خطايي در اتصال به بانك اطلاعات صورت گرفته است . قبض ثبت نشد ، لطفا دوباره سعي كنيد");
// Expected when another connection holds a transaction open on the data file while the save runs.
const QString SaveFailedInUse =
    QStringLiteral("بانك اطلاعات در اختيار برنامه ديگري است . قبض ثبت نشد ، لطفا دوباره سعي كنيد");
// Expected when the file layer reports a full disk during the save.
const QString SaveFailedDiskFull =
    QStringLiteral("فضاي خالي ديسك كافي نيست . قبض ثبت نشد ، لطفا فضاي ديسك را آزاد كنيد و دوباره سعي كنيد");
// Expected when the receipt the form is on has no row in TblMain any more. No row is inserted in
// its place.
const QString ReceiptGone = QStringLiteral(
    "اين قبض ديگر در بانك اطلاعات وجود ندارد و ممكن است از ايستگاه ديگري حذف شده باشد . تغييرات ثبت نشد");
// Asked when an open receipt is saved with a second weight of zero. The answer decides whether the
// row is completed or left as it was.
const QString ZeroQuestion =
    QStringLiteral("يكي از وزنها صفر مي باشد آيا ميخواهيد قبض با همين شرايط ثبت شود؟");
// Asked once a save leaves the receipt complete. A Yes leads to the waiting window, which is the
// printing path.
const QString PrintQuestion = QStringLiteral("اطلاعات قبض کامل شده است آيا ميخواهيد قبض چاپ شود؟");
// Shown when a save leaves the receipt open, such as a first weighing or a view save without a
// second weight.
const QString Saved = QStringLiteral("اطلاعات قبض با موفقيت ثبت شد");
// Asked on the fifth plate digit when QrFixWeight holds an empty weight for that plate. A Yes puts
// that weight and its stamp in as the first weighing.
const QString EmptyWeightQuestion =
    QStringLiteral("خودرو با اين شماره پلاك داراي وزن خالي ذخيره شده مي باشد آيا از وزن خالي استفاده شود؟");
// Taken from the shared weighing code, so these tests expect the very text that the other editions
// show for a weight out of range.
const QString WeightRange = weighing::weightOutOfRangeText();
// Expected whenever a change needs the CanEdit right and shared().CanEdit is 0.
const QString NoEditRight =
    QStringLiteral("شما دسترسي لازم جهت انجام تغييرات را نداريد . لطفا با مدير سيستم خود تماس بگيريد");

// Master rows beside the reserved "-" rows (id 1): kept by name alone.
const QString Wheat = QStringLiteral("گندم");   // goods 2
const QString Barley = QStringLiteral("جو");    // goods 3
const QString Ahmadi = QStringLiteral("احمدي"); // customer 2
const QString Rezaei = QStringLiteral("رضايي"); // customer 3

// Adds goods 2 and 3 and customers 2 and 3 beside the id-1 rows that the folder already holds.
// Receipt defaults and many checks rely on exactly these ids: the default receipt names goods 2
// and customer 3.
void seed(TestFolder &f) {
    f.exec(QStringLiteral("INSERT INTO TblKala (kalaid, kalaname) VALUES (2, ?), (3, ?)"), {Wheat, Barley});
    f.exec(QStringLiteral("INSERT INTO tblmoshtari (moshtariid, moshtariname) VALUES (2, ?), (3, ?)"),
           {Ahmadi, Rezaei});
}

// The row that addReceipt inserts. By default it is an open receipt of plate 12345, begun on the
// day before Today with a first weight of 12000 and a stored first-weighing stamp, with no second
// weighing and Compelet 0. Tests copy it and change single fields.
struct Receipt {
    // One day before Today, so that a completion can be checked to keep the receipt's own day
    // rather than take Today.
    qint32 tarikh = 14030631;
    double plate = 12345;
    qint32 kala = 2, moshtari = 3;
    double firstw = 12000;
    QString datefw = QStringLiteral("1403/06/31"), timefw = QStringLiteral("08:00:00");
    // A second weight of 0 on an open receipt is what makes the weighing form ask ZeroQuestion on
    // save.
    qint32 secendw = 0;
    QString datesw, timesw;
    qint32 compelet = 0;
};

// Inserts the row with Karbarid 1. Because init sets UserId 7, a later Karbarid of 7 shows that a
// save wrote the current user. The highest id after the insert is returned and used as the new
// row's id.
qint64 addReceipt(TestFolder &f, const Receipt &r) {
    f.exec(
        QStringLiteral("INSERT INTO TblMain (Tarikh, Khodroid, Kalaid, Moshtariid, Karbarid, Firstw, Datefw, "
                       "Timefw, Secendw, Datesw, Timesw, Compelet) VALUES (?,?,?,?,1,?,?,?,?,?,?,?)"),
        {r.tarikh, r.plate, r.kala, r.moshtari, r.firstw, r.datefw, r.timefw, r.secendw, r.datesw, r.timesw,
         r.compelet});
    return f.scalar(QStringLiteral("SELECT max(id) FROM TblMain")).toLongLong();
}

// The column name is spliced into the SQL text, so only the fixed column names written in these
// tests go there. The id is bound as a parameter.
QVariant column(TestFolder &f, qint64 id, const QString &name) {
    return f.scalar(QStringLiteral("SELECT %1 FROM TblMain WHERE id = ?").arg(name), {id});
}

// Counts every row in TblMain. Tests use it to show that a refused or failed save added nothing
// and that a repeated save did not add a second row.
int receipts(TestFolder &f) { return f.scalar(QStringLiteral("SELECT count(*) FROM TblMain")).toInt(); }

// Reads the new-receipt counter RN from the settings store, with "0" when it is unset. A first
// weighing raises it by one; a completion, a view save or a failed save leaves it as it was.
QString counter() {
    return settingsStore::get(QStringLiteral("VIR"), QStringLiteral("Setting"), QStringLiteral("RN"),
                              QStringLiteral("0"));
}

// The texts of the message boxes the seam recorded, in the order they were shown, so a whole
// sequence can be compared with one QStringList.
QStringList texts() {
    QStringList t;
    for (const seam::Shown &s : seam::testing::shown())
        t << s.text;
    return t;
}

// Missing controls end the run through qFatal, so a renamed or dropped control fails loudly at its
// name instead of crashing later on a null pointer.
template <class T = QWidget> T *child(QWidget *w, const QString &name) {
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Returns the last stop of the Window brush's gradient. With no gradient it returns an invalid
// QColor, which then fails any comparison with a real colour.
QColor panelColour(QWidget *panel) {
    const QGradient *g = panel->palette().brush(QPalette::Window).gradient();
    return g ? g->stops().last().second : QColor();
}

// Closes the data files' connections when it goes: declared after a file
// layer of the test, before the windows, it runs before the layer goes.
struct CloseDataFiles {
    ~CloseDataFiles() { Database::closeAll(); }
};

// A window shown and active, so that the focus moves as for an operator.
template <class W> std::unique_ptr<W> shownWindow() {
    auto w = std::make_unique<W>();
    w->show();
    w->activateWindow();
    // On platforms where a window cannot become active this only warns, so tests that depend on
    // where focus lands may then fail on their own checks.
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the window did not become active");
    return w;
}

// The form on the open receipt `id` of plate 12345: the view-and-edit form,
// or the weighing form that finds it by its plate.
std::unique_ptr<edition1::ReceiptForm> formOnReceipt(bool view, qint64 id) {
    // FrmView loads the receipt named by SelectedReceiptId while it is being built, so the id has
    // to be set before the window is made.
    if (view) {
        shared().SelectedReceiptId = qint32(id);
        return shownWindow<edition1::FrmView>();
    }
    // The weighing form looks the plate up when the fifth digit arrives. Typing the whole plate
    // therefore brings up the open receipt, or starts a new one.
    auto form = shownWindow<edition1::FrmNew>();
    QTest::keyClicks(child<QLineEdit>(form.get(), "Txt_Pelak"), QStringLiteral("12345"));
    return form;
}
} // namespace

// Each slot runs against a fresh data folder and settings folder made by init. The window registry
// and the station services are replaced by counting lambdas, so no real modal window opens unless
// a test registers the edition's windows itself.
class TestEdition1 : public QObject {
    Q_OBJECT

private slots:
    // Test mode keeps QStandardPaths from pointing at the user's own folders for the whole run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    // weighing form
    void weighingFormControls_data();
    void weighingFormControls();
    void lookupAtFifthDigit();
    void openReceiptOfAnyDayCompleted();
    void zeroWeightQuestion_data();
    void zeroWeightQuestion();
    void newReceiptThenSecondWeighing();
    void emptyWeightAsFirstWeighing();
    void saveRefusals_data();
    void saveRefusals();
    void newestOfTwoOpenReceipts();
    void handOffPickUp();
    void pickListsReadOncePerChange();
    void handOffRealTime();
    void twinNamesChosenByKey_data();
    void twinNamesChosenByKey();

    // view-and-edit form
    void viewShowsReceipt();
    void viewSaveNeedsEditRight();
    void viewChangeCustomerKeepsComplete();
    void viewCompletesOpenReceipt();
    void viewCompleteStaysCompleteAtZero();
    void viewPlateRefused_data();
    void viewPlateRefused();
    void passingThroughKeepsStamps_data();
    void passingThroughKeepsStamps();
    void viewMissingReceiptAddsNothing();
    void saveOfNoNumberKeepsItsText();
    void receiptDeletedMeanwhile_data();
    void receiptDeletedMeanwhile();
    void impossibleWeightNeverStored_data();
    void impossibleWeightNeverStored();
    void saveFailureStoresNothing_data();
    void saveFailureStoresNothing();
    void storedReceiptThatCannotBePrintedNow_data();
    void storedReceiptThatCannotBePrintedNow();

    // master data
    void defineControls();
    void defineAddByName_data();
    void defineAddByName();
    void defineEmptyNameRefused();
    void defineSaveWhileAnotherProgramHoldsTheFile();
    void defineEditRules_data();
    void defineEditRules();
    void defineEmptyWeights_data();
    void defineEmptyWeights();
    void defineTabSwitchCancels();
    void defineSaveLeavesTheSavedRowCurrent_data();
    void defineSaveLeavesTheSavedRowCurrent();
    void defineEditHandsBackToWeighingForm();
    void namesReachOnlyTheFormThatAsked();

    // report selection
    void reportControls();
    void reportFormula_data();
    void reportFormula();
    void reportDates_data();
    void reportDates();
    void reportCompletedOnly();

    // main window, login, restore, registry
    void mainWindowListAndSearchBox();
    void mainWindowViewAndNew();
    void registryOpensEdition1Windows();
    void loginReadsIndicatorModel_data();
    void loginReadsIndicatorModel();
    void restoreNeedsEditRight();
    void restoreChecksTheLayout_data();
    void restoreChecksTheLayout();

private:
    // Holds the QSettings files for one test. It is replaced in each init, so the RN counter of
    // one test never leaks into the next.
    std::unique_ptr<QTemporaryDir> m_settings;
    std::unique_ptr<TestFolder> m_folder;
    // The text that liveWeightText returns, which is what a scale-reading button puts into its
    // weight box.
    QString m_live;
    // Counts each call to the registry's waiting window, which is reached only when a print is
    // asked for and the printout could be prepared.
    int m_waiting = 0;
    // Count calls to the registry's view and weighing-form openers, as made by the main window's
    // buttons.
    int m_views = 0;
    int m_weighings = 0;
    // Counts refreshReceiptLists calls, which a successful save makes and a failed one must not.
    int m_refreshes = 0;
    // The tab each define opening asked for, in call order: 0 is goods, 1 is customers and 2 is
    // empty weights.
    QList<int> m_defineTabs;

    TestFolder &f() { return *m_folder; }
    void recordingRegistry();
};

void TestEdition1::init() {
    // The new-receipt counter lives in a settings folder of the test's own.
    // The store opened by the test before is let go, so that it opens there.
    settingsStore::close();
    m_settings = std::make_unique<QTemporaryDir>();
    // Both formats are pointed at the temporary folder, so the store lands there whichever format
    // it uses.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings->path());
    m_folder = std::make_unique<TestFolder>(1);
    // Seeded before any window opens, because the forms read their pick lists once, while they are
    // being built.
    seed(f());
    // The pinned clock makes every stamp a save takes comparable with TodayText and "10:00:00".
    // Tests move it forward to tell a fresh stamp from a stored one.
    seam::testing::setNow(onDay());
    SharedState &s = shared();
    // Receipts are inserted with Karbarid 1, so seeing 7 after a save proves the save wrote the
    // current user.
    s.UserId = 7;
    // Both rights are granted by default. Tests that need a refusal set the right to 0 before
    // building the window, because the forms read it when they are made.
    s.CanEnterWeight = 1;
    s.CanEdit = 1;
    // The idle reading until a test sets one.
    m_live = QStringLiteral("00000");
    m_waiting = m_views = m_weighings = m_refreshes = 0;
    m_defineTabs.clear();
    recordingRegistry();
    // Both lambdas capture this object. cleanup resets the services before the next test, so no
    // capture outlives its test.
    services().liveWeightText = [this] { return m_live; };
    services().refreshReceiptLists = [this] { ++m_refreshes; };
}

// Starts from an empty WindowRegistry, then records each opening instead of making a window. Tests
// that need the real windows call registerEdition1Windows afterwards, which overwrites these
// entries.
void TestEdition1::recordingRegistry() {
    windows() = WindowRegistry{};
    windows().waiting = [this](QWidget *) { ++m_waiting; };
    windows().define = [this](QWidget *, int tab) { m_defineTabs << tab; };
    windows().receiptView = [this](QWidget *) { ++m_views; };
    windows().weighingForm = [this](QWidget *) { ++m_weighings; };
}

void TestEdition1::cleanup() {
    // Windows shown modally are children of the test's own windows and
    // went with them.
    services() = StationServices{};
    // Services and registry are cleared before the folder goes, so nothing still holding this
    // test's lambdas can reach a deleted data folder.
    windows() = WindowRegistry{};
    m_folder.reset();
    // A null QDateTime returns the seam to the real clock. Clearing the seam also drops queued
    // answers and recorded messages.
    seam::testing::setNow(QDateTime());
    seam::testing::clear();
}

// ====================================================================
// weighing form

void TestEdition1::weighingFormControls_data() {
    // CanEnterWeight decides whether the two weight boxes take typing. Both values are run, since
    // the form reads the right while it is being built.
    QTest::addColumn<int>("enterWeight");
    QTest::newRow("manual weights refused") << 0;
    QTest::newRow("manual weights granted") << 1;
}

// The form is built without being shown: only its controls and its initial state are checked here,
// and no lookup or save runs.
void TestEdition1::weighingFormControls() {
    QFETCH(int, enterWeight);
    shared().CanEnterWeight = quint8(enterWeight);
    edition1::FrmNew form;
    QCOMPARE(form.windowTitle(), QStringLiteral("فرم ثبت قبض جديد"));
    QCOMPARE(child<QLineEdit>(&form, "Txt_Pelak")->maxLength(), 5);
    QCOMPARE(child<QLabel>(&form, "Label6")->text(),
             QStringLiteral("توجه : پلاك را به صورت يك عدد 5 رقمي وارد نماييد"));
    const QList<QPair<const char *, const char *>> buttons = {
        {"Btn_AddKala", "اضافه كردن نام كالا"},
        {"Btn_AddMoshtari", "اضافه كردن نام مشتري"},
        {"Btn_EmptyW", "ثبت وزن خالي بار"},
        {"Btn_1WReading", "خواندن وزن از باسكول"},
        {"Btn_2WReading", "خواندن وزن از باسكول"},
        {"Btn_Save", "ثبت قبض"},
        {"XPButton1", "راهنما"},
        {"Btn_Exit", "خـــــروج"},
    };
    for (const auto &b : buttons)
        QCOMPARE(child<QPushButton>(&form, QLatin1String(b.first))->text(), utf8(b.second));
    // Goods and customer only; one plate box.
    for (const char *name : {"DtaC_Ranande", "DtaC_khodrotype", "DtaC_Mabda", "DtaC_Maghsad", "Txt_Pelak_3",
                             "Txt_Pelak_harf", "Code_Kala", "Timer2"})
        QVERIFY2(!form.findChild<QObject *>(QLatin1String(name)), name);
    // Timer1 ticks every second, but it only runs once an add button has handed off to the
    // master-data window.
    QTimer *timer = child<QTimer>(&form, "Timer1");
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(!timer->isActive());
    for (const char *name : {"Txt_1W", "Txt_2W"}) {
        QLineEdit *b = child<QLineEdit>(&form, QLatin1String(name));
        QCOMPARE(b->text(), QStringLiteral("0"));
        QCOMPARE(b->isReadOnly(), enterWeight == 0);
    }
    // The weighing form's panel is green, which tells it apart from the olive FrmView panel
    // checked in viewShowsReceipt.
    QCOMPARE(panelColour(child(&form, "Panel3")), QColor(0x00, 0x80, 0x00));
    QVERIFY(seam::testing::shown().isEmpty());
}

// Shows that the lookup waits for the fifth digit. Four digits leave TodayNum at 0 and ask
// nothing; the fifth asks about the stored empty weight, starts a new receipt on the "-" rows,
// fills in the day and moves focus to Panel3.
void TestEdition1::lookupAtFifthDigit() {
    f().exec(QStringLiteral("INSERT INTO QrFixWeight (PelakID, EmptyWeight, EmptyDate, EmptyTime) VALUES "
                            "(12345, 9000, '1403/05/10', '07:30:00')"));
    auto form = shownWindow<edition1::FrmNew>();
    QLineEdit *plate = child<QLineEdit>(form.get(), "Txt_Pelak");
    QTest::keyClicks(plate, QStringLiteral("1234"));
    QCOMPARE(form->TodayNum, 0);
    QVERIFY(seam::testing::shown().isEmpty());

    QTest::keyClicks(plate, QStringLiteral("5"));
    QCOMPARE(texts(), QStringList{EmptyWeightQuestion});
    QVERIFY(form->IsNewGhabz);
    QCOMPARE(form->TodayNum, Today);
    QCOMPARE(form->TodayText, TodayText);
    // A new receipt names the "-" rows until the operator picks.
    QCOMPARE(child<DataCombo>(form.get(), "DtaC_Kala")->text(), QStringLiteral("-"));
    QCOMPARE(form->SelKalaId, 1);
    QCOMPARE(form->SelMoshtariId, 1);
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
             QStringLiteral("Panel3"));

    // Letters never reach the box; deleting and retyping the last digit looks up again.
    QTest::keyClicks(plate, QStringLiteral("x"));
    // The letter never reached the box, so the plate is still exactly five digits.
    QCOMPARE(plate->text(), QStringLiteral("12345"));
    plate->setFocus();
    QTest::keyClick(plate, Qt::Key_End);
    QTest::keyClick(plate, Qt::Key_Backspace);
    // Deleting a digit asks nothing, so the count stays at one.
    QCOMPARE(seam::testing::shown().size(), 1);
    QTest::keyClicks(plate, QStringLiteral("5"));
    // Reaching five digits again runs the lookup again, and the question is asked a second time.
    QCOMPARE(seam::testing::shown().size(), 2);
}

// The receipt is stored, but reading it back for its printout fails: the
// operator is told that it is stored and cannot be printed now; nothing goes
// to the printing pipeline.
void TestEdition1::storedReceiptThatCannotBePrintedNow_data() {
    // The same failure is run once on each form.
    QTest::addColumn<bool>("view");
    QTest::newRow("weighing form") << false;
    QTest::newRow("view form") << true;
}

void TestEdition1::storedReceiptThatCannotBePrintedNow() {
    QFETCH(bool, view);
    const qint64 id = addReceipt(f(), Receipt{});
    std::unique_ptr<edition1::ReceiptForm> form;
    if (view) {
        shared().SelectedReceiptId = qint32(id);
        form = shownWindow<edition1::FrmView>();
    } else {
        form = shownWindow<edition1::FrmNew>();
        QTest::keyClicks(child<QLineEdit>(form.get(), "Txt_Pelak"), QStringLiteral("12345"));
    }
    // Gives the open receipt a second weight of 4000, so the save completes it and then asks about
    // printing.
    m_live = QStringLiteral("4000");
    form->on2WReading();
    // Drops the messages of opening and lookup, so that texts() holds only what this save shows.
    seam::testing::clear();
    seam::testing::answer(true); // print
    // Makes only the read of the stored receipt for its printout fail. The save itself has already
    // gone through by that point.
    seam::testing::failAt(QStringLiteral("receipt for printing"));
    form->onSave();
    QCOMPARE(texts(),
             QStringList({PrintQuestion, QStringLiteral("قبض ثبت شده است ولي در حال حاضر امكان چاپ آن نيست . "
                                                        "لطفا بعدا از صفحه اصلي دوباره چاپ كنيد")}));
    // The second message carries a critical icon, and no waiting window opens.
    QCOMPARE(seam::testing::shown()[1].icon, seam::Icon::Critical);
    QCOMPARE(m_waiting, 0);
    QCOMPARE(receipts(f()), 1);
    // The row is stored complete with its second weight, in spite of the failed printout.
    QCOMPARE(column(f(), id, "Compelet").toInt(), 1);
    QCOMPARE(column(f(), id, "Secendw").toInt(), 4000);
}

// A receipt begun the day before is found by plate alone. Completing it adds the second weight
// with a fresh stamp and leaves the first weighing, Tarikh and the counter untouched. Net weight
// here is 12000 - 4000 = 8000, and that is the number whose words the printout gets.
void TestEdition1::openReceiptOfAnyDayCompleted() {
    // Begun yesterday; edition 1 finds it whatever its day.
    const qint64 id = addReceipt(f(), Receipt{});
    const QString before = counter();
    auto form = shownWindow<edition1::FrmNew>();
    QTest::keyClicks(child<QLineEdit>(form.get(), "Txt_Pelak"), QStringLiteral("12345"));
    QVERIFY(!form->IsNewGhabz);
    QCOMPARE(child<DataCombo>(form.get(), "DtaC_Kala")->text(), Wheat);
    QCOMPARE(child<DataCombo>(form.get(), "DtaC_Moshtari")->text(), Rezaei);
    QCOMPARE(form->SelKalaId, 2);
    QCOMPARE(form->SelMoshtariId, 3);
    QCOMPARE(child<QLineEdit>(form.get(), "Txt_1W")->text(), QStringLiteral("12000"));
    QCOMPARE(child<QLineEdit>(form.get(), "Txt_2W")->text(), QStringLiteral("0"));

    // One hour later, so the second stamp reads 11:00:00 and cannot be mistaken for the form's
    // opening time of 10:00:00.
    seam::testing::setNow(onDay().addSecs(3600));
    m_live = QStringLiteral("4000");
    form->on2WReading();
    QCOMPARE(child<QLineEdit>(form.get(), "Txt_2W")->text(), QStringLiteral("4000"));
    // Queues Yes for the print question. With that answer the save must set the report formula to
    // this id, fill NetWeightWords, set IsGhabzPrint and open the waiting window once.
    seam::testing::answer(true); // print
    form->onSave();

    QCOMPARE(texts(), QStringList{PrintQuestion});
    QCOMPARE(m_waiting, 1);
    const SharedState &s = shared();
    QCOMPARE(s.ReportFormula, QStringLiteral(" {QrMain.ID} = ") + QString::number(id));
    QCOMPARE(s.NetWeightWords, NumberToWords(8000));
    QVERIFY(s.IsGhabzPrint);
    QCOMPARE(receipts(f()), 1);
    QCOMPARE(column(f(), id, "Compelet").toInt(), 1);
    QCOMPARE(column(f(), id, "Secendw").toInt(), 4000);
    QCOMPARE(column(f(), id, "Datesw").toString(), TodayText);
    QCOMPARE(column(f(), id, "Timesw").toString(), QStringLiteral("11:00:00"));
    // The first weighing keeps its stored day and time; the receipt its day.
    QCOMPARE(column(f(), id, "Datefw").toString(), QStringLiteral("1403/06/31"));
    QCOMPARE(column(f(), id, "Timefw").toString(), QStringLiteral("08:00:00"));
    QCOMPARE(column(f(), id, "Tarikh").toInt(), 14030631);
    QCOMPARE(column(f(), id, "Karbarid").toInt(), 7);
    // Completing an open receipt is no new receipt, so RN stays as it was.
    QCOMPARE(counter(), before);
    // Ready for the next vehicle.
    QCOMPARE(child<QLineEdit>(form.get(), "Txt_Pelak")->text(), QString());
    QCOMPARE(child<DataCombo>(form.get(), "DtaC_Kala")->text(), QString());
    QCOMPARE(child<QLineEdit>(form.get(), "Txt_1W")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(form.get(), "Txt_2W")->text(), QStringLiteral("0"));
    QVERIFY(m_refreshes >= 1);
    QVERIFY(form->isVisible());
}

void TestEdition1::zeroWeightQuestion_data() {
    QTest::addColumn<bool>("yes");
    // No must leave both the stored row and the form's entries as they were. Yes must store the
    // customer change and complete the receipt.
    QTest::newRow("No keeps the stored row") << false;
    QTest::newRow("Yes completes it") << true;
}

void TestEdition1::zeroWeightQuestion() {
    QFETCH(bool, yes);
    const qint64 id = addReceipt(f(), Receipt{});
    auto form = shownWindow<edition1::FrmNew>();
    QTest::keyClicks(child<QLineEdit>(form.get(), "Txt_Pelak"), QStringLiteral("12345"));
    // Customer 2 typed over the stored 3, so a No that wrote anything would show up in Moshtariid.
    child<DataCombo>(form.get(), "DtaC_Moshtari")->setText(Ahmadi); // a change the No must not store
    seam::testing::answer(yes);
    // This second answer is used only in the Yes case, where the print question follows the zero
    // question.
    seam::testing::answer(true); // print
    form->onSave();

    QCOMPARE(seam::testing::shown().value(0).text, ZeroQuestion);
    QCOMPARE(seam::testing::shown().value(0).title, Attention);
    QCOMPARE(seam::testing::shown().value(0).icon, seam::Icon::Information);
    if (!yes) {
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(column(f(), id, "Compelet").toInt(), 0);
        QCOMPARE(column(f(), id, "Moshtariid").toInt(), 3);
        QCOMPARE(m_waiting, 0);
        // The form keeps what the operator entered.
        QCOMPARE(child<QLineEdit>(form.get(), "Txt_Pelak")->text(), QStringLiteral("12345"));
        QCOMPARE(child<DataCombo>(form.get(), "DtaC_Moshtari")->text(), Ahmadi);
        return;
    }
    QCOMPARE(texts(), (QStringList{ZeroQuestion, PrintQuestion}));
    QCOMPARE(column(f(), id, "Compelet").toInt(), 1);
    QCOMPARE(column(f(), id, "Moshtariid").toInt(), 2);
    QCOMPARE(m_waiting, 1);
    // The receipt prints the first weight as its net weight, and its words
    // say the same number.
    QCOMPARE(f().scalar(QStringLiteral("SELECT NetW FROM QrMain WHERE ID = ?"), {id}).toDouble(), 12000.0);
    QCOMPARE(shared().NetWeightWords, NumberToWords(12000));
}

// Follows a plate with no stored receipt through a first save and then a second visit. The first
// save writes a new row stamped with Today and 10:00:00 and raises RN by one. The second visit
// finds that row, adds 5000 and completes it without raising RN again.
void TestEdition1::newReceiptThenSecondWeighing() {
    const QString before = counter();
    auto form = shownWindow<edition1::FrmNew>();
    QLineEdit *plate = child<QLineEdit>(form.get(), "Txt_Pelak");
    QTest::keyClicks(plate, QStringLiteral("23456"));
    QVERIFY(form->IsNewGhabz);
    child<DataCombo>(form.get(), "DtaC_Kala")->setText(Barley);
    child<DataCombo>(form.get(), "DtaC_Moshtari")->setText(Ahmadi);
    m_live = QStringLiteral("15000");
    form->on1WReading();
    form->onSave();

    QCOMPARE(texts(), QStringList{Saved});
    QCOMPARE(receipts(f()), 1);
    const qint64 id = f().scalar(QStringLiteral("SELECT max(id) FROM TblMain")).toLongLong();
    QCOMPARE(column(f(), id, "Tarikh").toInt(), Today);
    QCOMPARE(column(f(), id, "Khodroid").toDouble(), 23456.0);
    QCOMPARE(column(f(), id, "Kalaid").toInt(), 3);
    QCOMPARE(column(f(), id, "Moshtariid").toInt(), 2);
    QCOMPARE(column(f(), id, "Firstw").toDouble(), 15000.0);
    QCOMPARE(column(f(), id, "Datefw").toString(), TodayText);
    QCOMPARE(column(f(), id, "Timefw").toString(), QStringLiteral("10:00:00"));
    QCOMPARE(column(f(), id, "Compelet").toInt(), 0);
    // Edition 1 never writes the edition-3 columns: they keep the file's defaults.
    QVERIFY(column(f(), id, "Khodroharf").isNull());
    for (const char *name : {"Ranandeid", "Mabdaid", "Maghsadid", "Khodrotypeid", "Tarefe"})
        QVERIFY2(column(f(), id, QLatin1String(name)).toDouble() == 0, name);
    QCOMPARE(counter().toInt(), before.toInt() + 1);

    // Save again at once: the plate box is empty.
    seam::testing::clear();
    form->onSave();
    QCOMPARE(texts(), QStringList{PlateAndPicks});

    // The second visit finds the open receipt and completes it.
    seam::testing::clear();
    QTest::keyClicks(plate, QStringLiteral("23456"));
    QVERIFY(!form->IsNewGhabz);
    QCOMPARE(child<QLineEdit>(form.get(), "Txt_1W")->text(), QStringLiteral("15000"));
    m_live = QStringLiteral("5000");
    form->on2WReading();
    // No print, so the waiting window is not opened.
    seam::testing::answer(false); // no print
    form->onSave();
    QCOMPARE(texts(), QStringList{PrintQuestion});
    QCOMPARE(m_waiting, 0);
    QCOMPARE(receipts(f()), 1);
    QCOMPARE(column(f(), id, "Compelet").toInt(), 1);
    QCOMPARE(column(f(), id, "Secendw").toInt(), 5000);
    QCOMPARE(counter().toInt(), before.toInt() + 1);
}

void TestEdition1::emptyWeightAsFirstWeighing() {
    // Plate 34567 has a stored empty weight of 9000. The Yes answer is queued before typing,
    // because the question comes on the fifth digit.
    f().exec(QStringLiteral("INSERT INTO QrFixWeight (PelakID, EmptyWeight, EmptyDate, EmptyTime) VALUES "
                            "(34567, 9000, '1403/05/10', '07:30:00')"));
    auto form = shownWindow<edition1::FrmNew>();
    seam::testing::answer(true); // use the empty weight
    QTest::keyClicks(child<QLineEdit>(form.get(), "Txt_Pelak"), QStringLiteral("34567"));
    QCOMPARE(child<QLineEdit>(form.get(), "Txt_1W")->text(), QStringLiteral("9000"));
    child<DataCombo>(form.get(), "DtaC_Kala")->setText(Wheat);
    child<DataCombo>(form.get(), "DtaC_Moshtari")->setText(Rezaei);
    m_live = QStringLiteral("25000");
    form->on2WReading();
    seam::testing::answer(false); // no print
    form->onSave();

    QCOMPARE(texts(), (QStringList{EmptyWeightQuestion, PrintQuestion}));
    const qint64 id = f().scalar(QStringLiteral("SELECT max(id) FROM TblMain")).toLongLong();
    QCOMPARE(column(f(), id, "Firstw").toDouble(), 9000.0);
    // The first weighing takes the empty weight's own date and time from QrFixWeight, not the
    // form's clock.
    QCOMPARE(column(f(), id, "Datefw").toString(), QStringLiteral("1403/05/10"));
    QCOMPARE(column(f(), id, "Timefw").toString(), QStringLiteral("07:30:00"));
    QCOMPARE(column(f(), id, "Secendw").toInt(), 25000);
    QCOMPARE(column(f(), id, "Compelet").toInt(), 1);
}

void TestEdition1::saveRefusals_data() {
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("kala");
    QTest::addColumn<QString>("moshtari");
    QTest::addColumn<QString>("w1");
    QTest::addColumn<QString>("w2");
    QTest::addColumn<bool>("deleteGoods");
    QTest::addColumn<QString>("message");
    // A plate with a leading zero is refused even though it has five digits.
    QTest::newRow("leading zero") << "01234" << Wheat << Ahmadi << "1000"
                                  << "0" << false << PlateAndPicks;
    QTest::newRow("four digits") << "1234" << Wheat << Ahmadi << "1000"
                                 << "0" << false << PlateAndPicks;
    QTest::newRow("no goods") << "12345"
                              << "" << Ahmadi << "1000"
                              << "0" << false << PlateAndPicks;
    QTest::newRow("no customer") << "12345" << Wheat << ""
                                 << "1000"
                                 << "0" << false << PlateAndPicks;
    QTest::newRow("goods not in the list") << "12345" << QStringLiteral("سيمان") << Ahmadi << "1000"
                                           << "0" << false << ChooseKala;
    QTest::newRow("customer not in the list") << "12345" << Wheat << QStringLiteral("كسي") << "1000"
                                              << "0" << false << ChooseMoshtari;
    QTest::newRow("empty weight box") << "12345" << Wheat << Ahmadi << "1000"
                                      << "" << false << EmptyWeightBox;
    // "00000" in the second box counts as zero, so neither weight is present.
    QTest::newRow("both weights 0") << "12345" << Wheat << Ahmadi << "0"
                                    << "00000" << false << OneWeightRequired;
    // The live-weight text is put straight into the first box. It is no number, so the form's own
    // SaveError text is expected.
    QTest::newRow("live weight error text")
        << "12345" << Wheat << Ahmadi << QStringLiteral("خطا") << "0" << false << SaveError;
    // Goods 2 is deleted after its name is typed. The name then matches no row, and the goods
    // refusal is given.
    QTest::newRow("goods row gone") << "12345" << Wheat << Ahmadi << "1000"
                                    << "0" << true << ChooseKala;
    // A weight is a number of kilograms from 0 to what the box holds.
    QTest::newRow("minus in the first") << "12345" << Wheat << Ahmadi << "-3000"
                                        << "7000" << false << WeightRange;
    QTest::newRow("minus in the second") << "12345" << Wheat << Ahmadi << "7000"
                                         << "-3000" << false << WeightRange;
    // An exponent is refused as well; "1e99" would otherwise read as a very large number.
    QTest::newRow("exponent in the first") << "12345" << Wheat << Ahmadi << "1e99"
                                           << "0" << false << WeightRange;
    QTest::newRow("exponent in the second") << "12345" << Wheat << Ahmadi << "1000"
                                            << "1e99" << false << WeightRange;
    // One million kilograms is more than the weight box holds.
    QTest::newRow("beyond the box") << "12345" << Wheat << Ahmadi << "1000000"
                                    << "0" << false << WeightRange;
}

void TestEdition1::saveRefusals() {
    QFETCH(QString, plate);
    QFETCH(QString, kala);
    QFETCH(QString, moshtari);
    QFETCH(QString, w1);
    QFETCH(QString, w2);
    QFETCH(bool, deleteGoods);
    QFETCH(QString, message);
    auto form = shownWindow<edition1::FrmNew>();
    // The plate is typed so the fifth-digit lookup runs as it would for an operator. The other
    // boxes are set directly, which bypasses the scale reading.
    QTest::keyClicks(child<QLineEdit>(form.get(), "Txt_Pelak"), plate);
    child<DataCombo>(form.get(), "DtaC_Kala")->setText(kala);
    child<DataCombo>(form.get(), "DtaC_Moshtari")->setText(moshtari);
    child<QLineEdit>(form.get(), "Txt_1W")->setText(w1);
    child<QLineEdit>(form.get(), "Txt_2W")->setText(w2);
    if (deleteGoods)
        f().exec(QStringLiteral("DELETE FROM TblKala WHERE kalaid = 2"));
    // Clears any lookup question, so that exactly one refusal is left to compare.
    seam::testing::clear();
    form->onSave();

    QCOMPARE(texts(), QStringList{message});
    QCOMPARE(seam::testing::shown().first().title, Attention);
    QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Information);
    // Each refusal shows one information box titled Attention, stores nothing, and leaves the
    // plate and the first weight as typed.
    QCOMPARE(receipts(f()), 0);
    QCOMPARE(child<QLineEdit>(form.get(), "Txt_Pelak")->text(), plate);
    QCOMPARE(child<QLineEdit>(form.get(), "Txt_1W")->text(), w1);
}

// Two open receipts of one plate: the newest is completed, whichever the
// plate's index gives first.
void TestEdition1::newestOfTwoOpenReceipts() {
    // The older open receipt has an earlier Tarikh and a first weight of 9000. A first box showing
    // 12000 therefore proves that the later row, b, was chosen.
    Receipt older;
    older.tarikh = 14030630;
    older.firstw = 9000;
    const qint64 a = addReceipt(f(), older);
    const qint64 b = addReceipt(f(), Receipt{});
    auto form = shownWindow<edition1::FrmNew>();
    QTest::keyClicks(child<QLineEdit>(form.get(), "Txt_Pelak"), QStringLiteral("12345"));
    QCOMPARE(child<QLineEdit>(form.get(), "Txt_1W")->text(), QStringLiteral("12000"));
    m_live = QStringLiteral("3000");
    form->on2WReading();
    form->onSave();
    QCOMPARE(column(f(), b, "Compelet").toInt(), 1);
    QCOMPARE(column(f(), b, "Secendw").toInt(), 3000);
    // The older receipt stays open, and completing b adds no third row.
    QCOMPARE(column(f(), a, "Compelet").toInt(), 0);
    QCOMPARE(receipts(f()), 2);
}

// Exercises the handover from the master-data window by ticking Timer1 by hand. The add buttons
// start the timer; a tick with nothing pending changes nothing; a tick after NewKalaID or
// NewMoshtariID is set fills the box, sets the Sel id, resets the shared id to 0 and stops the
// timer.
void TestEdition1::handOffPickUp() {
    edition1::FrmNew form;
    QTimer *timer = child<QTimer>(&form, "Timer1");
    DataCombo *kala = child<DataCombo>(&form, "DtaC_Kala");
    DataCombo *moshtari = child<DataCombo>(&form, "DtaC_Moshtari");

    // The empty-weight button opens tab 2 and leaves the timer alone.
    child<QPushButton>(&form, "Btn_EmptyW")->click();
    QCOMPARE(m_defineTabs, QList<int>{2});
    QVERIFY(!timer->isActive());

    child<QPushButton>(&form, "Btn_AddKala")->click();
    QCOMPARE(m_defineTabs, (QList<int>{2, 0}));
    QVERIFY(timer->isActive());
    // Nothing saved there yet: the tick changes nothing and the timer runs on.
    form.onTimer1();
    QVERIFY(timer->isActive());
    QCOMPARE(kala->text(), QString());

    // The master-data window is played here by inserting row 4 and setting NewKalaID, as its save
    // would.
    f().exec(QStringLiteral("INSERT INTO TblKala (kalaid, kalaname) VALUES (4, ?)"),
             {QStringLiteral("سيمان")});
    shared().NewKalaID = 4;
    form.onTimer1();
    QCOMPARE(kala->text(), QStringLiteral("سيمان"));
    QCOMPARE(form.SelKalaId, 4);
    QCOMPARE(shared().NewKalaID, 0);
    QVERIFY(!timer->isActive());

    child<QPushButton>(&form, "Btn_AddMoshtari")->click();
    QCOMPARE(m_defineTabs.last(), 1);
    // Customer 3 exists already, so a handover may name an existing row and not only a new one.
    shared().NewMoshtariID = 3;
    form.onTimer1();
    QCOMPARE(moshtari->text(), Rezaei);
    QCOMPARE(form.SelMoshtariId, 3);
    QCOMPARE(shared().NewMoshtariID, 0);
    QVERIFY(!timer->isActive());
}

void TestEdition1::pickListsReadOncePerChange() {
    // Each list is read once as the form opens; a click on a list whose
    // table did not change reads nothing; a customer saved in the
    // master-data window is read once when the form takes it up.
    auto db = Database::open(f().connStr());
    StatementLog log(*db);
    const auto reads = [&] {
        return QList<int>{log.listReads(QStringLiteral("TblKala")), log.listReads(QStringLiteral("TblMoshtari"))};
    };
    edition1::FrmNew form;
    // Building the form reads each list exactly once.
    QCOMPARE(reads(), (QList<int>{1, 1}));
    log.clear();
    DataCombo *moshtari = child<DataCombo>(&form, "DtaC_Moshtari");
    QTest::mouseClick(moshtari->lineEdit(), Qt::LeftButton);
    QTest::mouseClick(child<DataCombo>(&form, "DtaC_Kala")->lineEdit(), Qt::LeftButton);
    // Opening the lists by clicking, with neither table changed, reads nothing more.
    QCOMPARE(reads(), (QList<int>{0, 0}));

    f().exec(QStringLiteral("INSERT INTO tblmoshtari (moshtariid, moshtariname) VALUES (9, ?)"),
             {QStringLiteral("آرین")});
    form.onAdd(edition1::ReceiptForm::Moshtari);
    shared().NewMoshtariID = 9;
    form.onTimer1();
    QCOMPARE(moshtari->text(), QStringLiteral("آرین"));
    QCOMPARE(form.SelMoshtariId, 9);
    // Only the customers list is read again, once, when the tick takes up customer 9. The goods
    // count stays at 0.
    QCOMPARE(reads(), (QList<int>{0, 1}));
}

void TestEdition1::handOffRealTime() {
    edition1::FrmNew form;
    form.onAdd(edition1::ReceiptForm::Moshtari);
    shared().NewMoshtariID = 2;
    // Nothing ticks by hand here. Waiting up to 3000 ms lets the real one-second Timer1 that onAdd
    // started take up customer 2 on its own.
    QTRY_COMPARE_WITH_TIMEOUT(child<DataCombo>(&form, "DtaC_Moshtari")->text(), Ahmadi, 3000);
    QCOMPARE(shared().NewMoshtariID, 0);
}

// Two goods or two customers may bear one name. A receipt naming the second
// of them, or the second handed back from the master-data window, is chosen
// by its id: the box shows the name, and the save stores that row, not the
// first of the name.
void TestEdition1::twinNamesChosenByKey_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("way");
    // Two items times four ways gives eight rows.
    for (int item : {int(edition1::ReceiptForm::Kala), int(edition1::ReceiptForm::Moshtari)}) {
        const char *what = item == edition1::ReceiptForm::Kala ? "goods" : "customer";
        for (const char *way : {"second weighing", "second weighing, twin added after the form opened",
                                "view and edit", "hand-off of a new twin"})
            QTest::addRow("%s, %s", what, way) << item << QString::fromLatin1(way);
    }
}

// Row 4 gets the same name as goods 2 or customer 3. Except in the handover, the receipt names row
// 4, either added before the form opens or, in the "added after" way, after the form has read its
// lists. In the handover the receipt names the original row, and the master-data window saves the
// twin as new row 4.
void TestEdition1::twinNamesChosenByKey() {
    QFETCH(int, item);
    QFETCH(QString, way);
    // Real windows are registered, so onAdd opens an actual FrmDefine, which the seam records
    // among modalWindows.
    registerEdition1Windows();
    const bool kala = item == edition1::ReceiptForm::Kala;
    // The twin of goods 2 or customer 3, the rows the receipt names at first.
    const QString name = kala ? Wheat : Rezaei;
    const QString stored = kala ? QStringLiteral("Kalaid") : QStringLiteral("Moshtariid");
    const QString other = kala ? QStringLiteral("Moshtariid") : QStringLiteral("Kalaid");
    const auto addTwin = [&] {
        f().exec(kala ? QStringLiteral("INSERT INTO TblKala (kalaid, kalaname) VALUES (4, ?)")
                      : QStringLiteral("INSERT INTO tblmoshtari (moshtariid, moshtariname) VALUES (4, ?)"),
                 {name});
    };
    const bool handOff = way.startsWith(QLatin1String("hand-off"));
    const bool addedLater = way.contains(QLatin1String("added after"));
    const bool view = way == QLatin1String("view and edit");

    Receipt r;
    if (!handOff)
        (kala ? r.kala : r.moshtari) = 4;
    // In the "added after" way the twin is inserted only once the form is open, so the form has to
    // find an id that its lists did not hold when read.
    if (!handOff && !addedLater)
        addTwin();
    const qint64 id = addReceipt(f(), r);
    std::unique_ptr<edition1::ReceiptForm> form;
    if (addedLater) {
        // Another station adds the twin and the receipt naming it while
        // this form's lists are already read.
        form = shownWindow<edition1::FrmNew>();
        addTwin();
        QTest::keyClicks(child<QLineEdit>(form.get(), "Txt_Pelak"), QStringLiteral("12345"));
    } else {
        form = formOnReceipt(view, id);
    }
    if (handOff) {
        form->onAdd(edition1::ReceiptForm::Item(item));
        auto *define = qobject_cast<edition1::FrmDefine *>(seam::testing::modalWindows().value(0));
        QVERIFY(define);
        edition1::NamedTab *tab = kala ? define->goodsTab() : define->customersTab();
        if (!kala)
            define->tabControl()->setCurrentIndex(edition1::FrmDefine::CustomersTab);
        tab->onNew();
        child<QLineEdit>(define, kala ? "Txt_kala" : "Txt_moshtari")->setText(name);
        tab->onSave();
        // Row 4 follows the "-" row and the two seeded rows, and the save hands its id over
        // through the shared field.
        QCOMPARE(kala ? shared().NewKalaID : shared().NewMoshtariID, 4);
        form->onTimer1();
    }
    DataCombo *list = child<DataCombo>(form.get(), kala ? "DtaC_Kala" : "DtaC_Moshtari");
    QCOMPARE(list->text(), name);

    seam::testing::clear();
    // FrmView saves the receipt as shown and needs no second weight. On the weighing form a
    // reading of 3000 completes the receipt.
    if (!view) {
        m_live = QStringLiteral("3000");
        form->on2WReading();
    }
    form->onSave();
    // SaveError here would mean the form could not match the shown name to a row.
    QVERIFY(!texts().contains(SaveError));
    QCOMPARE(column(f(), id, stored).toInt(), 4);
    // The untouched item keeps the Receipt default: customer 3 when the goods were twinned, goods
    // 2 when the customer was.
    QCOMPARE(column(f(), id, other).toInt(), kala ? 3 : 2);
    QCOMPARE(receipts(f()), 1);
}

// ====================================================================
// view-and-edit form

void TestEdition1::viewShowsReceipt() {
    Receipt r;
    r.kala = 2;
    r.moshtari = 2;
    r.secendw = 4000;
    r.compelet = 1;
    shared().SelectedReceiptId = qint32(addReceipt(f(), r));
    // Opening the view needs no right; only its save checks CanEdit, as viewSaveNeedsEditRight
    // shows.
    shared().CanEdit = 0; // viewing needs no right
    edition1::FrmView form;
    QCOMPARE(form.windowTitle(), QStringLiteral("فرم مشاهده و ويرايش اطلاعات قبض"));
    QCOMPARE(child<QPushButton>(&form, "Btn_Save")->text(), QStringLiteral("ثبت تغييرات"));
    QVERIFY(!form.findChild<QPushButton *>(QStringLiteral("Btn_EmptyW")));
    // The olive panel and the absent empty-weight button tell the view form apart from the
    // weighing form.
    QCOMPARE(panelColour(child(&form, "Panel3")), QColor(0x80, 0x80, 0x00));
    QVERIFY(!child<QTimer>(&form, "Timer1")->isActive());
    QCOMPARE(child<QLineEdit>(&form, "Txt_Pelak")->text(), QStringLiteral("12345"));
    QCOMPARE(child<DataCombo>(&form, "DtaC_Kala")->text(), Wheat);
    QCOMPARE(child<DataCombo>(&form, "DtaC_Moshtari")->text(), Ahmadi);
    QCOMPARE(form.SelKalaId, 2);
    QCOMPARE(form.SelMoshtariId, 2);
    QCOMPARE(child<QLineEdit>(&form, "Txt_1W")->text(), QStringLiteral("12000"));
    QCOMPARE(child<QLineEdit>(&form, "Txt_2W")->text(), QStringLiteral("4000"));
    // Weight2W holds the stored second weight of 4000 as a number, beside the box's text.
    QCOMPARE(form.Weight2W, 4000);
    QCOMPARE(form.TodayText, TodayText);
    QVERIFY(seam::testing::shown().isEmpty());
    // The plate box takes five typed digits.
    QLineEdit *plate = child<QLineEdit>(&form, "Txt_Pelak");
    plate->clear();
    QTest::keyClicks(plate, QStringLiteral("123456"));
    QCOMPARE(plate->text(), QStringLiteral("12345"));
}

void TestEdition1::viewSaveNeedsEditRight() {
    const qint64 id = addReceipt(f(), Receipt{});
    shared().SelectedReceiptId = qint32(id);
    shared().CanEdit = 0;
    edition1::FrmView form;
    // The change is made, but the save must refuse it before writing. Moshtariid therefore stays
    // 3.
    child<DataCombo>(&form, "DtaC_Moshtari")->setText(Ahmadi);
    form.onSave();
    QCOMPARE(texts(), QStringList{NoEditRight});
    QCOMPARE(seam::testing::shown().first().title, Attention);
    QCOMPARE(column(f(), id, "Moshtariid").toInt(), 3);
}

// The receipt is already complete with stored second-weighing stamps. Changing only the customer
// must keep it complete, keep every stored stamp and Tarikh, write the current user, and prepare a
// print whose net weight is 12000 - 4000 = 8000.
void TestEdition1::viewChangeCustomerKeepsComplete() {
    Receipt r;
    r.secendw = 4000;
    r.datesw = QStringLiteral("1403/06/31");
    r.timesw = QStringLiteral("09:00:00");
    r.compelet = 1;
    const qint64 id = addReceipt(f(), r);
    shared().SelectedReceiptId = qint32(id);
    edition1::FrmView form;
    child<DataCombo>(&form, "DtaC_Moshtari")->setText(Ahmadi);
    seam::testing::answer(true); // print
    form.onSave();

    QCOMPARE(texts(), QStringList{PrintQuestion});
    QCOMPARE(m_waiting, 1);
    QCOMPARE(shared().ReportFormula, QStringLiteral(" {QrMain.ID} = ") + QString::number(id));
    QCOMPARE(shared().NetWeightWords, NumberToWords(8000));
    QVERIFY(shared().IsGhabzPrint);
    QCOMPARE(column(f(), id, "Moshtariid").toInt(), 2);
    QCOMPARE(column(f(), id, "Karbarid").toInt(), 7);
    QCOMPARE(column(f(), id, "Compelet").toInt(), 1);
    // The stored weighings go back unchanged; the day of the receipt too.
    QCOMPARE(column(f(), id, "Datefw").toString(), QStringLiteral("1403/06/31"));
    QCOMPARE(column(f(), id, "Timesw").toString(), QStringLiteral("09:00:00"));
    QCOMPARE(column(f(), id, "Tarikh").toInt(), 14030631);
    // The form stays on the receipt; a second save writes the same row.
    QCOMPARE(child<QLineEdit>(&form, "Txt_Pelak")->text(), QStringLiteral("12345"));
    // The view form stays on the receipt after a save, so a second save updates the same row. Each
    // save triggers a refresh, which gives at least two.
    form.onSave();
    QCOMPARE(receipts(f()), 1);
    QVERIFY(m_refreshes >= 2);
}

void TestEdition1::viewCompletesOpenReceipt() {
    const qint64 id = addReceipt(f(), Receipt{});
    shared().SelectedReceiptId = qint32(id);
    edition1::FrmView form;
    // The view form does not ask the zero question: it saves the open receipt as it stands and
    // reports Saved.
    form.onSave();
    QCOMPARE(texts(), QStringList{Saved});
    QCOMPARE(column(f(), id, "Compelet").toInt(), 0);

    seam::testing::clear();
    m_live = QStringLiteral("3000");
    // Only a second reading turns the row complete, stamped with Today.
    form.on2WReading();
    form.onSave();
    QCOMPARE(texts(), QStringList{PrintQuestion});
    QCOMPARE(column(f(), id, "Compelet").toInt(), 1);
    QCOMPARE(column(f(), id, "Secendw").toInt(), 3000);
    QCOMPARE(column(f(), id, "Datesw").toString(), TodayText);
    QCOMPARE(receipts(f()), 1);
}

void TestEdition1::viewCompleteStaysCompleteAtZero() {
    Receipt r;
    r.secendw = 4000;
    r.compelet = 1;
    const qint64 id = addReceipt(f(), r);
    shared().SelectedReceiptId = qint32(id);
    edition1::FrmView form;
    child<QLineEdit>(&form, "Txt_2W")->setText(QStringLiteral("0"));
    // After the box is set directly, keep2W is called so that the form takes up the typed value,
    // as this file does wherever it types a second weight.
    form.keep2W();
    // A complete receipt saved with a second weight of 0 is stored at 0 and stays complete. No
    // zero question is asked, only the print question.
    form.onSave();
    QCOMPARE(column(f(), id, "Secendw").toInt(), 0);
    QCOMPARE(column(f(), id, "Compelet").toInt(), 1);
    QCOMPARE(texts(), QStringList{PrintQuestion});
}

void TestEdition1::viewPlateRefused_data() {
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("typed"); // empty: the stored plate as shown
    QTest::newRow("leading zero") << 12345.0 << "01234";
    QTest::newRow("four digits") << 12345.0 << "1234";
    // A seven-digit plate stored in the file is shown whole but refused at save, just as a typed
    // plate that is too short is.
    QTest::newRow("stored plate of seven digits") << 1234567.0 << "";
}

void TestEdition1::viewPlateRefused() {
    QFETCH(double, stored);
    QFETCH(QString, typed);
    Receipt r;
    r.plate = stored;
    const qint64 id = addReceipt(f(), r);
    shared().SelectedReceiptId = qint32(id);
    edition1::FrmView form;
    QLineEdit *plate = child<QLineEdit>(&form, "Txt_Pelak");
    // A stored plate is shown whole, never cut to five digits.
    QCOMPARE(plate->text(), QString::number(qint64(stored)));
    if (!typed.isEmpty()) {
        plate->clear();
        QTest::keyClicks(plate, typed);
    }
    form.onSave();
    QCOMPARE(texts(), QStringList{PlateAndPicks});
    // Whatever the case, the stored plate stays as it was.
    QCOMPARE(column(f(), id, "Khodroid").toDouble(), stored);
}

// A weight stored before such weights were refused, or a minus typed now,
// is never written back: not when the open receipt is completed, not in the
// view-and-edit form.
void TestEdition1::impossibleWeightNeverStored_data() {
    QTest::addColumn<bool>("view"); // the view-and-edit form, or the weighing form on the open receipt
    QTest::addColumn<double>("storedFirst");
    QTest::addColumn<QString>("second"); // typed into the second box; empty: left as shown
    // In the weighing-form rows the stored first weight is -3000 or 12000. Completing the receipt
    // must be refused: for the minus, and for a second weight beyond the box.
    QTest::newRow("open receipt of a minus completed") << false << -3000.0 << "7000";
    QTest::newRow("open receipt completed beyond the box") << false << 12000.0 << "1000000";
    // An empty second value saves the receipt as it was loaded, so the stored minus alone must
    // cause the refusal.
    QTest::newRow("receipt of a minus saved as shown") << true << -3000.0 << "";
    QTest::newRow("receipt edited to a minus") << true << 12000.0 << "-5";
    QTest::newRow("receipt edited beyond the box") << true << 12000.0 << "1000000";
}

void TestEdition1::impossibleWeightNeverStored() {
    QFETCH(bool, view);
    QFETCH(double, storedFirst);
    QFETCH(QString, second);
    Receipt r;
    r.firstw = storedFirst;
    const qint64 id = addReceipt(f(), r);
    shared().SelectedReceiptId = qint32(id);
    std::unique_ptr<edition1::ReceiptForm> form = formOnReceipt(view, id);
    if (!view)
        QCOMPARE(child<QLineEdit>(form.get(), "Txt_1W")->text(), PlainNumberText(storedFirst));
    if (!second.isEmpty()) {
        child<QLineEdit>(form.get(), "Txt_2W")->setText(second);
        form->keep2W();
    }
    seam::testing::clear();
    form->onSave();
    QCOMPARE(texts(), QStringList{WeightRange});
    QCOMPARE(seam::testing::shown().first().title, Attention);
    QCOMPARE(receipts(f()), 1);
    // After the refusal the row is unchanged: the stored first weight stays, and the receipt
    // remains open with no second weight.
    QCOMPARE(column(f(), id, "Firstw").toDouble(), storedFirst);
    QCOMPARE(column(f(), id, "Secendw").toInt(), 0);
    QCOMPARE(column(f(), id, "Compelet").toInt(), 0);
}

void TestEdition1::passingThroughKeepsStamps_data() {
    // Both rows check that merely moving focus through the boxes stamps nothing new.
    QTest::addColumn<bool>("view"); // the view-and-edit form on a complete receipt, or the weighing form
    QTest::newRow("weighing form, open receipt") << false;
    QTest::newRow("view form, complete receipt") << true;
}

// Passing through the weight boxes of a receipt changes no weight, so the
// save writes its weighings' dates and times back as they were; a weight
// read from the scale is stamped with the form's day and the time.
void TestEdition1::passingThroughKeepsStamps() {
    QFETCH(bool, view);
    Receipt r;
    if (view) {
        r.secendw = 4000;
        r.datesw = QStringLiteral("1403/06/31");
        r.timesw = QStringLiteral("09:40:00");
        r.compelet = 1;
    }
    const qint64 id = addReceipt(f(), r);
    shared().SelectedReceiptId = qint32(id);
    std::unique_ptr<edition1::ReceiptForm> form = formOnReceipt(view, id);
    // The clock moves 90 seconds on, so any fresh stamp would read 10:01:30 instead of a stored
    // time.
    seam::testing::setNow(onDay().addSecs(90));
    // Each weight box receives focus twice, then the save button, as an operator tabbing through
    // would.
    for (const char *box : {"Txt_1W", "Txt_2W", "Txt_1W", "Txt_2W"})
        child<QLineEdit>(form.get(), QLatin1String(box))->setFocus(Qt::TabFocusReason);
    child<QPushButton>(form.get(), "Btn_Save")->setFocus(Qt::TabFocusReason);
    // Date1W and Time1W still hold the stored first-weighing stamp after all that focus movement.
    QCOMPARE(form->Date1W.value().toString(), QStringLiteral("1403/06/31"));
    QCOMPARE(form->Time1W.value().toString(), QStringLiteral("08:00:00"));
    if (!view) {
        m_live = QStringLiteral("3000");
        form->on2WReading();
    }
    seam::testing::answer(false); // no print
    form->onSave();
    QCOMPARE(column(f(), id, "Compelet").toInt(), 1);
    QCOMPARE(column(f(), id, "Firstw").toDouble(), 12000.0);
    QCOMPARE(column(f(), id, "Datefw").toString(), QStringLiteral("1403/06/31"));
    QCOMPARE(column(f(), id, "Timefw").toString(), QStringLiteral("08:00:00"));
    // In the view case the stored second weighing comes back unchanged. In the weighing case the
    // reading of 3000 is stamped with Today at 10:01:30.
    QCOMPARE(column(f(), id, "Secendw").toInt(), view ? 4000 : 3000);
    QCOMPARE(column(f(), id, "Datesw").toString(), view ? r.datesw : TodayText);
    QCOMPARE(column(f(), id, "Timesw").toString(), view ? r.timesw : QStringLiteral("10:01:30"));
}

// A step of the save that fails after the row's statement ran (reading the
// row back, reading what the save needs of it, the commit), the data file
// held by another program, a full disk: the operator is told that nothing
// was stored and why, and nothing was, so the save done again stores the
// visit once. The text about adding goods and customers is for the form's
// own errors, not for these.
void TestEdition1::saveFailureStoresNothing_data() {
    QTest::addColumn<bool>("view"); // the view-and-edit form, or the weighing form
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("text");
    // The label given to the seam for each step that can fail, and the text the operator should
    // then see.
    const struct {
        const char *failure;
        QString text;
    } cases[] = {
        {"read back", SaveFailed},
        {"saved receipt", SaveFailed},
        {"commit", SaveFailed},
        {"held by another program", SaveFailedInUse},
        {"disk full", SaveFailedDiskFull},
    };
    // Five failures on two forms gives ten rows.
    for (const auto &c : cases) {
        QTest::addRow("weighing form, %s", c.failure) << false << QString::fromLatin1(c.failure) << c.text;
        QTest::addRow("view form, %s", c.failure) << true << QString::fromLatin1(c.failure) << c.text;
    }
}

void TestEdition1::saveFailureStoresNothing() {
    QFETCH(bool, view);
    QFETCH(QString, failure);
    QFETCH(QString, text);
    const bool held = failure == QLatin1String("held by another program");
    const bool full = failure == QLatin1String("disk full");
    // The program's own connection goes through a file layer that fails as
    // a busy file or a full disk does, and whose waits cost no time.
    std::optional<BusyFiles> files;
    if (held || full) {
        Database::closeAll();
        files.emplace();
    }
    // Declared after the file layer, so it closes the connections first when the test ends.
    const CloseDataFiles closeBeforeFilesGo;
    // RN is taken before anything happens, to show that a failed first weighing did not raise it.
    const QString before = counter();
    std::unique_ptr<edition1::ReceiptForm> form;
    qint64 id = 0;
    if (view) {
        id = addReceipt(f(), Receipt{});
        shared().SelectedReceiptId = qint32(id);
        form = shownWindow<edition1::FrmView>();
        m_live = QStringLiteral("4000");
        form->on2WReading();
    } else {
        form = shownWindow<edition1::FrmNew>();
        QTest::keyClicks(child<QLineEdit>(form.get(), "Txt_Pelak"), QStringLiteral("23456"));
        child<DataCombo>(form.get(), "DtaC_Kala")->setText(Barley);
        child<DataCombo>(form.get(), "DtaC_Moshtari")->setText(Ahmadi);
        m_live = QStringLiteral("15000");
        form->on1WReading();
    }
    seam::testing::clear();
    // Another program writing to the data file holds it meanwhile.
    std::shared_ptr<Database> other;
    // Another connection opens the data file and begins a transaction, holding the file while
    // onSave runs.
    if (held) {
        other = Database::openFile(f().file(QStringLiteral("Data/db.mdb")), testDatabasePassword(), false);
        other->begin();
    } else if (full) {
        files->fullDisk(true);
    } else {
        seam::testing::failAt(failure);
    }
    form->onSave();
    QCOMPARE(texts(), QStringList{text});
    QCOMPARE(seam::testing::shown().first().title, QStringLiteral("خطا"));
    QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Critical);
    // Releases the hold, or the full disk, only after the failed save, so the second save below
    // meets a free file.
    if (other)
        other->rollback();
    if (files)
        files->fullDisk(false);
    // A failed save leaves no row on the weighing form, and the view receipt without its second
    // weight.
    QCOMPARE(receipts(f()), view ? 1 : 0);
    if (view)
        QCOMPARE(column(f(), id, "Secendw").toInt(), 0);
    // A failed save neither raises RN nor refreshes the receipt lists.
    QCOMPARE(counter(), before);
    QCOMPARE(m_refreshes, 0);

    // Saved again, the visit is stored once.
    seam::testing::clear();
    seam::testing::answer(false); // no print
    // The form kept its entries after the failure, so saving again stores the visit once: Saved
    // and RN plus one for a new receipt, the print question and a second weight of 4000 for the
    // view.
    form->onSave();
    QCOMPARE(texts(), QStringList{view ? PrintQuestion : Saved});
    QCOMPARE(receipts(f()), 1);
    QCOMPARE(counter().toInt(), before.toInt() + (view ? 0 : 1));
    if (view)
        QCOMPARE(column(f(), id, "Secendw").toInt(), 4000);
}

// The weighing form's own error (a weight box that holds no number) keeps
// the text about adding goods and customers.
void TestEdition1::saveOfNoNumberKeepsItsText() {
    auto form = shownWindow<edition1::FrmNew>();
    QTest::keyClicks(child<QLineEdit>(form.get(), "Txt_Pelak"), QStringLiteral("23456"));
    child<DataCombo>(form.get(), "DtaC_Kala")->setText(Barley);
    child<DataCombo>(form.get(), "DtaC_Moshtari")->setText(Ahmadi);
    // The scale reading is text that is no number. It goes into the first box through the reading
    // button, not by typing.
    m_live = QStringLiteral("خطا");
    form->on1WReading();
    seam::testing::clear();
    form->onSave();
    QCOMPARE(texts(), QStringList{SaveError});
    QCOMPARE(receipts(f()), 0);
}

void TestEdition1::viewMissingReceiptAddsNothing() {
    // No receipt has id 999, so the form opens with empty boxes.
    shared().SelectedReceiptId = 999;
    edition1::FrmView form;
    QCOMPARE(child<QLineEdit>(&form, "Txt_Pelak")->text(), QString());
    // Filled in by hand, it is still no receipt to change.
    QTest::keyClicks(child<QLineEdit>(&form, "Txt_Pelak"), QStringLiteral("12345"));
    child<DataCombo>(&form, "DtaC_Kala")->setText(Wheat);
    child<DataCombo>(&form, "DtaC_Moshtari")->setText(Ahmadi);
    child<QLineEdit>(&form, "Txt_1W")->setText(QStringLiteral("5000"));
    // Even a fully filled-in form has no receipt behind it. The save refuses with ReceiptGone and
    // inserts nothing.
    form.onSave();
    QCOMPARE(texts(), QStringList{ReceiptGone});
    QCOMPARE(receipts(f()), 0);
}

// A receipt deleted at another station while it is open here: each save
// says that it no longer exists (not a link failure to try again), and
// none brings it back.
void TestEdition1::receiptDeletedMeanwhile_data() {
    QTest::addColumn<bool>("view"); // the view-and-edit form, or the second weighing
    QTest::newRow("view form") << true;
    QTest::newRow("second weighing") << false;
}

void TestEdition1::receiptDeletedMeanwhile() {
    QFETCH(bool, view);
    const qint64 id = addReceipt(f(), Receipt{});
    std::unique_ptr<edition1::ReceiptForm> form = formOnReceipt(view, id);
    m_live = QStringLiteral("4000");
    form->on2WReading();
    // The row is deleted after the form has loaded it and read a second weight, as a deletion from
    // another station would be.
    f().exec(QStringLiteral("DELETE FROM TblMain WHERE id = ?"), {id});
    // Saving twice shows that a second attempt is still refused and still does not bring the row
    // back.
    for (int attempt = 0; attempt < 2; ++attempt) {
        seam::testing::clear();
        // Queued in case a zero question comes first; ReceiptGone is then checked as the last
        // message.
        seam::testing::answer(true); // a zero weight, if asked
        form->onSave();
        QCOMPARE(seam::testing::shown().last().text, ReceiptGone);
        QCOMPARE(seam::testing::shown().last().icon, seam::Icon::Critical);
        QCOMPARE(receipts(f()), 0);
    }
    // Neither refused save refreshes the receipt lists.
    QCOMPARE(m_refreshes, 0);
}

// ====================================================================
// master data

void TestEdition1::defineControls() {
    // With CanEnterWeight at 0, the empty-weight box does not take typing.
    shared().CanEnterWeight = 0;
    edition1::FrmDefine form;
    QCOMPARE(form.windowTitle(), QStringLiteral("تعــــاريـــــف"));
    QTabWidget *tabs = child<QTabWidget>(&form, "XTab1");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("تعريف کالا"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("تعريف مشتري"));
    QCOMPARE(tabs->tabText(2), QStringLiteral(" تعريف وزن خالي بار "));
    QCOMPARE(child<QLineEdit>(&form, "Txt_kala")->maxLength(), 255);
    QCOMPARE(child<QLineEdit>(&form, "Txt_Pelak")->maxLength(), 5);
    QVERIFY(child<QLineEdit>(&form, "Txt_empty")->isReadOnly());
    QCOMPARE(child<QPushButton>(&form, "Btn_saveempty")->text(), QStringLiteral("ثبـــــت"));
    QCOMPARE(child<QPushButton>(&form, "Btn_Editempty")->text(), QStringLiteral("اصـــلاح وزن"));
    QCOMPARE(child<QPushButton>(&form, "Btn_Editkala")->text(), QStringLiteral("اصـــلاح "));
    QCOMPARE(child<QPushButton>(&form, "XPButton1")->text(), QStringLiteral("راهنما"));
    QCOMPARE(child<QPushButton>(&form, "Btn_exit")->text(), QStringLiteral("خـــــروج"));
    // Each list grid shows only the name column, since these rows are kept by name alone.
    QCOMPARE(child<DataGrid>(&form, "Dtg_kala")->columnField(0), QStringLiteral("kalaname"));
    QCOMPARE(child<DataGrid>(&form, "Dtg_moshtari")->columnField(0), QStringLiteral("moshtariname"));
    // Kept by name alone.
    for (const char *name : {"Code_kala", "Txt_Ghymat", "Code_moshtari", "Tel_moshtari", "Dtg_ranande"})
        QVERIFY2(!form.findChild<QObject *>(QLatin1String(name)), name);
    child<QPushButton>(&form, "XPButton1")->click();
    // The help button opens one page, Help/Define.htm.
    QCOMPARE(seam::testing::pagesOpened().size(), 1);
    QVERIFY(seam::testing::pagesOpened().first().endsWith(QLatin1String("Help/Define.htm")));
}

void TestEdition1::defineAddByName_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    // The columns give the tab, the table, its key column, its name column and its code column.
    QTest::newRow("goods") << 0 << "TblKala"
                           << "kalaid"
                           << "kalaname"
                           << "kalaCode";
    QTest::newRow("customers") << 1 << "tblmoshtari"
                               << "moshtariid"
                               << "moshtariname"
                               << "moshtaricode";
}

void TestEdition1::defineAddByName() {
    QFETCH(int, tab);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, code);
    edition1::FrmDefine form;
    form.tabControl()->setCurrentIndex(tab);
    edition1::NamedTab *t = tab == 0 ? form.goodsTab() : form.customersTab();
    QLineEdit *box = child<QLineEdit>(&form, tab == 0 ? "Txt_kala" : "Txt_moshtari");
    // A member pointer picks the shared handover field that belongs to the tab under test.
    const qint32 SharedState::*handOff = tab == 0 ? &SharedState::NewKalaID : &SharedState::NewMoshtariID;

    // A name that exists already is stored again, as a new row.
    for (int round = 0; round < 2; ++round) {
        t->onNew();
        QCOMPARE(t->state(), edition1::NamedTab::State::New);
        QVERIFY(form.IsNew);
        // The padded name is stored trimmed, exactly as Wheat.
        box->setText(QStringLiteral("  ") + Wheat + QStringLiteral(" "));
        t->onSave();
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(t->state(), edition1::NamedTab::State::Browse);
        const qint64 stored =
            f().scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(key, table)).toLongLong();
        // The save hands over the newest key, which the form that asked will take up.
        QCOMPARE(shared().*handOff, qint32(stored));
        QCOMPARE(f().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(name, table, key), {stored})
                     .toString(),
                 Wheat);
        // The code column is left null, since the tab keeps names only.
        QVERIFY(f().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(code, table, key), {stored})
                    .isNull());
    }
    // For goods: the seeded Wheat plus two new rows gives 3. For customers no seeded row has that
    // name, so 2.
    QCOMPARE(
        f().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, name), {Wheat}).toInt(),
        tab == 0 ? 3 : 2);
}

// Another program writing to the data file holds it while a name is saved:
// the operator is told that the file is in use; once it is free, the same
// save stores the name.
void TestEdition1::defineSaveWhileAnotherProgramHoldsTheFile() {
    Database::closeAll();
    // The file layer makes lock waits cost no time, so a held file fails at once instead of after
    // a real wait.
    BusyFiles files; // waits for the file's locks cost no time
    // Declared after the file layer, so connections are closed before the layer goes.
    const CloseDataFiles closeBeforeFilesGo;
    const qint64 before = f().scalar(QStringLiteral("SELECT count(*) FROM TblKala")).toLongLong();
    edition1::FrmDefine form;
    form.goodsTab()->onNew();
    child<QLineEdit>(&form, "Txt_kala")->setText(Wheat);
    seam::testing::clear();
    auto other = Database::openFile(f().file(QStringLiteral("Data/db.mdb")), testDatabasePassword(), false);
    other->begin();
    form.goodsTab()->onSave();
    QCOMPARE(texts(),
             QStringList{QStringLiteral(
                 "بانك اطلاعات در اختيار برنامه ديگري است . تغييرات ثبت نشد ، لطفا دوباره سعي كنيد")});
    QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Critical);
    // The tab stays in New with the typed name after the failure, so the same save can simply be
    // repeated.
    QCOMPARE(form.goodsTab()->state(), edition1::NamedTab::State::New);
    other->rollback();
    other.reset();
    // The held save added no row. Once the hold is released, the repeated save adds exactly one.
    QCOMPARE(f().scalar(QStringLiteral("SELECT count(*) FROM TblKala")).toLongLong(), before);

    seam::testing::clear();
    form.goodsTab()->onSave();
    QVERIFY(seam::testing::shown().isEmpty());
    QCOMPARE(f().scalar(QStringLiteral("SELECT count(*) FROM TblKala")).toLongLong(), before + 1);
}

void TestEdition1::defineEmptyNameRefused() {
    edition1::FrmDefine form;
    // Both an empty name and a name of blanks only are refused, and the tab stays in New.
    for (const QString &typed : {QString(), QStringLiteral("   ")}) {
        seam::testing::clear();
        form.goodsTab()->onNew();
        QTest::keyClicks(child<QLineEdit>(&form, "Txt_kala"), typed);
        form.goodsTab()->onSave();
        QCOMPARE(texts(), QStringList{QStringLiteral("اطلاعات مربوط به کالا حتما بايد وارد شود ")});
        QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Critical);
        QCOMPARE(form.goodsTab()->state(), edition1::NamedTab::State::New);
    }
    // Three rows: the "-" row and the two seeded goods.
    QCOMPARE(f().scalar(QStringLiteral("SELECT count(*) FROM TblKala")).toInt(), 3);
}

void TestEdition1::defineEditRules_data() {
    QTest::addColumn<int>("canEdit");
    QTest::addColumn<int>("row"); // the list's row: 0 is "-" (id 1)
    QTest::addColumn<QString>("message");
    // The right is checked first, so without it even the reserved row gets the right message
    // rather than the reserved-row one.
    QTest::newRow("no right") << 0 << 2 << NoEditRight;
    QTest::newRow("no right, reserved row") << 0 << 0 << NoEditRight;
    QTest::newRow("reserved row") << 1 << 0 << QStringLiteral("اين گزينه قابل تغيير نيست");
    QTest::newRow("another row") << 1 << 2 << QString();
}

void TestEdition1::defineEditRules() {
    QFETCH(int, canEdit);
    QFETCH(int, row);
    QFETCH(QString, message);
    shared().CanEdit = quint8(canEdit);
    edition1::FrmDefine form;
    // Customers in name order: "-", احمدي (2), رضايي (3).
    form.tabControl()->setCurrentIndex(1);
    DataControl *rows = child<DataControl>(&form, "Adodc2");
    // Moving the recordset makes that customer the current row for Edit. Row 2 is customer 3,
    // Rezaei.
    rows->recordset().move(row);
    form.customersTab()->onEdit();
    if (!message.isEmpty()) {
        QCOMPARE(texts(), QStringList{message});
        QCOMPARE(form.customersTab()->state(), edition1::NamedTab::State::Browse);
        return;
    }
    QVERIFY(seam::testing::shown().isEmpty());
    QCOMPARE(form.customersTab()->state(), edition1::NamedTab::State::Edit);
    QLineEdit *box = child<QLineEdit>(&form, "Txt_moshtari");
    QCOMPARE(box->text(), Rezaei);
    box->setText(QStringLiteral("رضايي و پسران"));
    form.customersTab()->onSave();
    // An edit keeps the row's key: the rename is handed over as id 3, and the count stays at 3.
    QCOMPARE(shared().NewMoshtariID, 3);
    QCOMPARE(
        f().scalar(QStringLiteral("SELECT moshtariname FROM tblmoshtari WHERE moshtariid = 3")).toString(),
        QStringLiteral("رضايي و پسران"));
    QCOMPARE(f().scalar(QStringLiteral("SELECT count(*) FROM tblmoshtari")).toInt(), 3);
}

void TestEdition1::defineEmptyWeights_data() {
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("message");
    const QString fiveDigits =
        QStringLiteral(" پلاك را به صورت يك عدد 5 رقمي وارد نماييد و وزن را هم وارد كنيد");
    // Both the four-digit plate and the missing weight get the same five-digit-plate-and-weight
    // text.
    QTest::newRow("four digits") << "1234"
                                 << "9000" << fiveDigits;
    QTest::newRow("no weight") << "12345"
                               << "" << fiveDigits;
    // Plate 54321 is inserted by the test itself, so adding it again is refused as a duplicate.
    QTest::newRow("already stored")
        << "54321"
        << "9000"
        << QStringLiteral("پلاك وارد شده تكراري است جهت تغيير وزن خالي از دكمه اصلاح وزن استفاده نماييد");
    // A minus reading from the display is refused with the shared range text.
    QTest::newRow("minus from the display") << "12345"
                                            << "-800" << WeightRange;
    QTest::newRow("five digits") << "12345"
                                 << "9000" << QString();
}

void TestEdition1::defineEmptyWeights() {
    QFETCH(QString, plate);
    QFETCH(QString, weight);
    QFETCH(QString, message);
    f().exec(QStringLiteral("INSERT INTO QrFixWeight (PelakID, EmptyWeight, EmptyDate, EmptyTime) VALUES "
                            "(54321, 8000, '1403/01/01', '08:00:00')"));
    edition1::FrmDefine form;
    form.tabControl()->setCurrentIndex(edition1::FrmDefine::EmptyWeightsTab);
    // Starts a new empty-weight row, so that the plate box takes typing.
    child<QPushButton>(&form, "Btn_Addempty")->click();
    QLineEdit *box = child<QLineEdit>(&form, "Txt_Pelak");
    // A sixth digit is refused. For a four-digit plate, though, the "9" becomes the fifth digit:
    // "1234" typed as "12349" is set back to "1234".
    QTest::keyClicks(box, plate + QStringLiteral("9")); // a sixth digit is not taken
    if (plate.size() == 5)
        QCOMPARE(box->text(), plate);
    else
        box->setText(plate);
    m_live = weight;
    // The reading button puts m_live into the read-only weight box.
    child<QPushButton>(&form, "Btn_WReading")->click();
    child<QPushButton>(&form, "Btn_saveempty")->click();
    const int stored = f().scalar(QStringLiteral("SELECT count(*) FROM QrFixWeight")).toInt();
    if (!message.isEmpty()) {
        QCOMPARE(texts(), QStringList{message});
        QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Critical);
        // A refusal shows one critical box and leaves only the 54321 row. A save adds plate 12345
        // with 9000 stamped Today.
        QCOMPARE(stored, 1);
        return;
    }
    QVERIFY(seam::testing::shown().isEmpty());
    QCOMPARE(stored, 2);
    QCOMPARE(
        f().scalar(QStringLiteral("SELECT EmptyWeight FROM QrFixWeight WHERE PelakID = 12345")).toDouble(),
        9000.0);
    QCOMPARE(f().scalar(QStringLiteral("SELECT EmptyDate FROM QrFixWeight WHERE PelakID = 12345")).toString(),
             TodayText);
}

// After a save the list stands on the row just saved, wherever its order
// puts it: highlighted, in sight, and the row Edit loads. (Moved to the last
// row instead, Edit loaded the alphabetically last goods, and the name typed
// over it renamed that goods in every receipt.)
void TestEdition1::defineSaveLeavesTheSavedRowCurrent_data() {
    QTest::addColumn<int>("tab");
    // "chosen" is the row edited, as the list shows it; empty means a new row is added.
    QTest::addColumn<QString>("chosen"); // the row edited, as the list shows it; empty: a new row
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // how the list shows the row saved
    QTest::newRow("goods, new") << 0 << ""
                                << "سيمان سفيد"
                                << "سيمان سفيد";
    QTest::newRow("goods, edited") << 0 << "كالا 10"
                                   << "آجر"
                                   << "آجر";
    QTest::newRow("customers, new") << 1 << ""
                                    << "بهرامي"
                                    << "بهرامي";
    QTest::newRow("customers, edited") << 1 << "مشتري 10"
                                       << "آرش"
                                       << "آرش";
    // For empty weights the list shows the plate, so after the weight 7777 is typed the row is
    // still found as 10010.
    QTest::newRow("empty weights, edited") << 2 << "10010"
                                           << "7777"
                                           << "10010";
}

void TestEdition1::defineSaveLeavesTheSavedRowCurrent() {
    QFETCH(int, tab);
    QFETCH(QString, chosen);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // More rows than a grid shows at once: each list opens on its last.
    for (int i = 1; i <= 30; ++i) {
        // Padded to two digits, so that text order matches number order: "01" to "30".
        const QString n = QString::number(i).rightJustified(2, QLatin1Char('0'));
        f().exec(QStringLiteral("INSERT INTO TblKala (kalaname) VALUES (?)"), {QStringLiteral("كالا ") + n});
        f().exec(QStringLiteral("INSERT INTO tblmoshtari (moshtariname) VALUES (?)"),
                 {QStringLiteral("مشتري ") + n});
        // Plates 10001 to 10030, each stored with 8000.
        f().exec(QStringLiteral("INSERT INTO QrFixWeight (PelakID, EmptyWeight, EmptyDate, EmptyTime) VALUES "
                                "(?, 8000, '1403/01/01', '08:00:00')"),
                 {10000 + i});
    }
    auto form = shownWindow<edition1::FrmDefine>();
    form->tabControl()->setCurrentIndex(tab);
    const char *const grids[] = {"Dtg_kala", "Dtg_moshtari", "Dtg_empty"};
    const char *const lists[] = {"Adodc1", "Adodc2", "Adodc3"};
    const char *const boxes[] = {"Txt_kala", "Txt_moshtari", "Txt_empty"};
    const char *const buttons[][3] = {{"Btn_Addkala", "Btn_Editkala", "Btn_Savekala"},
                                      {"Btn_Addmoshtari", "Btn_Editmoshtari", "Btn_Savemoshtari"},
                                      {"Btn_Addempty", "Btn_Editempty", "Btn_saveempty"}};
    auto *grid = child<DataGrid>(form.get(), QLatin1String(grids[tab]));
    auto *list = child<DataControl>(form.get(), QLatin1String(lists[tab]));
    auto click = [&](int button) {
        child<QPushButton>(form.get(), QLatin1String(buttons[tab][button]))->click();
    };
    if (chosen.isEmpty()) {
        click(0);
    } else {
        // The chosen row is scrolled into view and clicked, as an operator would pick it.
        const QModelIndex row = grid->model()->index(rowShowing(grid, chosen), 0);
        grid->scrollTo(row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(row).center());
        click(1);
    }
    QLineEdit *box = child<QLineEdit>(form.get(), QLatin1String(boxes[tab]));
    box->setText(typed);
    click(2);
    QVERIFY(seam::testing::shown().isEmpty());

    // The helper checks that the current row shows the saved value and is highlighted and in
    // sight. If it fails, the steps below would only add noise, so the test stops.
    expectCurrentRowShows(grid, list, shown);
    if (QTest::currentTestFailed())
        return;
    // The saved row sorts before the list's end, so standing on it proves that the save did not
    // move to the last row.
    QVERIFY(list->recordset().position() < list->recordCount() - 1);
    click(1);
    // Edit loads the saved row, whose name is the typed text.
    QCOMPARE(box->text(), typed);
}

void TestEdition1::defineTabSwitchCancels() {
    edition1::FrmDefine form;
    // Goods is put in New and empty weights in Add before the tab changes.
    form.goodsTab()->onNew();
    child<QPushButton>(&form, "Btn_Addempty")->click();
    form.tabControl()->setCurrentIndex(1);
    form.tabControl()->setCurrentIndex(0);
    // Leaving and returning to a tab cancels both: both tabs are back in Browse, and the goods box
    // and save button are disabled and empty.
    QCOMPARE(form.goodsTab()->state(), edition1::NamedTab::State::Browse);
    QCOMPARE(form.emptyWeightTab()->state(), EmptyWeightTab::State::Browse);
    QLineEdit *box = child<QLineEdit>(&form, "Txt_kala");
    QVERIFY(!box->isEnabled());
    QVERIFY(box->text().isEmpty());
    QVERIFY(!child<QPushButton>(&form, "Btn_Savekala")->isEnabled());
}

void TestEdition1::defineEditHandsBackToWeighingForm() {
    registerEdition1Windows();
    // Wraps the registered opener, so the real window still opens while the tab asked for is
    // recorded.
    windows().define = [this, opener = windows().define](QWidget *parent, int tab) {
        opener(parent, tab);
        m_defineTabs << tab;
    };
    // A stale handover from an earlier opening is present, and loading the define window must
    // clear it.
    shared().NewKalaID = 3; // pending from an earlier opening: the load drops it
    edition1::FrmNew form;
    form.onAdd(edition1::ReceiptForm::Kala);
    QCOMPARE(m_defineTabs, QList<int>{0});
    QPointer<edition1::FrmDefine> define =
        qobject_cast<edition1::FrmDefine *>(seam::testing::modalWindows().value(0));
    QVERIFY(define);
    QCOMPARE(define->tabControl()->currentIndex(), 0);
    QCOMPARE(shared().NewKalaID, 0);
    // Goods in name order: "-", جو (3), گندم (2).
    child<DataControl>(define.data(), "Adodc1")->recordset().move(1);
    define->goodsTab()->onEdit();
    child<QLineEdit>(define.data(), "Txt_kala")->setText(QStringLiteral("جو دامي"));
    define->goodsTab()->onSave();
    QCOMPARE(shared().NewKalaID, 3);
    // Ticking while the master-data window is still open already brings the renamed goods into the
    // form.
    form.onTimer1(); // while the master-data window is still open
    QCOMPARE(child<DataCombo>(&form, "DtaC_Kala")->text(), QStringLiteral("جو دامي"));
    QCOMPARE(form.SelKalaId, 3);
}

// A name saved in the master-data window reaches the form whose add button
// opened it: the goods its timer took while the window was open, the
// customer saved afterwards at the window's close. Nothing stays pending, so
// a form opened afterwards on a stored receipt shows and saves its own names.
void TestEdition1::namesReachOnlyTheFormThatAsked() {
    registerEdition1Windows();
    // Names that the file does not hold yet, so both are saved as new rows.
    const QString goods = QStringLiteral("سيمان"), customer = QStringLiteral("مشتري تازه");
    {
        auto form = shownWindow<edition1::FrmNew>();
        form->onAdd(edition1::ReceiptForm::Kala);
        QPointer<edition1::FrmDefine> define =
            qobject_cast<edition1::FrmDefine *>(seam::testing::modalWindows().value(0));
        QVERIFY(define);
        define->goodsTab()->onNew();
        child<QLineEdit>(define.data(), "Txt_kala")->setText(goods);
        define->goodsTab()->onSave();
        // The goods are taken by this tick while the window is still open.
        form->onTimer1(); // taken while the window is open
        QCOMPARE(child<DataCombo>(form.get(), "DtaC_Kala")->text(), goods);
        define->tabControl()->setCurrentIndex(edition1::FrmDefine::CustomersTab);
        define->customersTab()->onNew();
        child<QLineEdit>(define.data(), "Txt_moshtari")->setText(customer);
        define->customersTab()->onSave();
        QVERIFY(seam::testing::shown().isEmpty());

        // The customer saved after that tick reaches the form when the window closes.
        child<QPushButton>(define.data(), "Btn_exit")->click();
        QCOMPARE(child<DataCombo>(form.get(), "DtaC_Moshtari")->text(), customer);
        QCOMPARE(form->SelMoshtariId,
                 f().scalar(QStringLiteral("SELECT max(moshtariid) FROM tblmoshtari")).toInt());
        // Both handover fields are back at 0, so nothing is left pending for later forms.
        QCOMPARE(shared().NewKalaID + shared().NewMoshtariID, 0);
        form->close();
    }

    // An open receipt of goods 2 and customer 3: viewed, or found by its
    // plate for its second weighing.
    const qint64 id = addReceipt(f(), Receipt{});
    for (bool view : {false, true}) {
        std::unique_ptr<edition1::ReceiptForm> form = formOnReceipt(view, id);
        // With nothing pending, a tick changes neither box of the stored receipt.
        form->onTimer1();
        QCOMPARE(child<DataCombo>(form.get(), "DtaC_Kala")->text(), Wheat);
        QCOMPARE(child<DataCombo>(form.get(), "DtaC_Moshtari")->text(), Rezaei);
        QCOMPARE(form->SelMoshtariId, 3);
        if (!view)
            continue;
        seam::testing::clear();
        form->onSave();
        QCOMPARE(texts(), QStringList{Saved});
        // The view save stores the receipt's own goods 2 and customer 3.
        QCOMPARE(column(f(), id, QStringLiteral("Kalaid")).toInt(), 2);
        QCOMPARE(column(f(), id, QStringLiteral("Moshtariid")).toInt(), 3);
    }
}

// ====================================================================
// report selection

void TestEdition1::reportControls() {
    edition1::FrmReports form;
    QCOMPARE(form.windowTitle(), QStringLiteral("فرم گزارشات کلي باسکول"));
    QCOMPARE(child<QLineEdit>(&form, "Txt_Pelak")->maxLength(), 5);
    QCOMPARE(child<QLineEdit>(&form, "MaskEdBox1")->displayText(), TodayText);
    QCOMPARE(child<QLineEdit>(&form, "MaskEdBox2")->displayText(), TodayText);
    QCOMPARE(child<QPushButton>(&form, "Print_Btn")->text(), QStringLiteral("تهيه گزارش"));
    QCOMPARE(child<QPushButton>(&form, "exit")->text(), QStringLiteral("خـــــروج"));
    for (const char *name : {"DtaC_Ranande", "DtaC_Mabda", "DtaC_Maghsad"})
        QVERIFY2(!form.findChild<QObject *>(QLatin1String(name)), name);
    // At least three goods rows: the "-" row and the two seeded goods.
    QVERIFY(child<DataCombo>(&form, "DataCombo1")->count() >= 3);
    QVERIFY(seam::testing::shown().isEmpty());
    child<QPushButton>(&form, "XPButton1")->click();
    QVERIFY(seam::testing::pagesOpened().value(0).endsWith(QLatin1String("Help/Reports.htm")));
}

void TestEdition1::reportFormula_data() {
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("kala");
    QTest::addColumn<QString>("moshtari");
    QTest::addColumn<QString>("formula");
    // Both date boxes start at Today, so the range is Today to Today.
    const QString days = QStringLiteral(" {QrMain.Tarikh} >= 14030701 and {QrMain.Tarikh} <= 14030701");
    const QString complete = QStringLiteral(" and  {QrMain.compelet} = 1");
    QTest::newRow("no filter") << ""
                               << ""
                               << "" << days + complete;
    // A plate adds a Khodroid term before the completed-only term.
    QTest::newRow("plate") << "12345"
                           << ""
                           << "" << days + " and  {QrMain.Khodroid} = 12345" + complete;
    // The chosen names become ids: Wheat gives kalaid 2 and Rezaei gives moshtariid 3.
    QTest::newRow("goods and customer")
        << "" << Wheat << Rezaei
        << days + " and  {QrMain.kalaid} = 2 and  {QrMain.moshtariid} = 3" + complete;
}

void TestEdition1::reportFormula() {
    QFETCH(QString, plate);
    QFETCH(QString, kala);
    QFETCH(QString, moshtari);
    QFETCH(QString, formula);
    edition1::FrmReports form;
    // DataCombo4 is set to its first entry in every report test.
    child<DataCombo>(&form, "DataCombo4")->setCurrentIndex(0);
    QTest::keyClicks(child<QLineEdit>(&form, "Txt_Pelak"), plate);
    child<DataCombo>(&form, "DataCombo1")->setText(kala);
    child<DataCombo>(&form, "DataCombo2")->setText(moshtari);
    child<QPushButton>(&form, "Print_Btn")->click();
    QVERIFY(seam::testing::shown().isEmpty());
    QCOMPARE(m_waiting, 1);
    const SharedState &s = shared();
    QCOMPARE(s.ReportFormula, formula);
    // A report is not a receipt print: IsGhabzPrint stays false, a report file is named, and both
    // dates are passed on as text.
    QVERIFY(!s.IsGhabzPrint);
    QVERIFY(!s.ReportFile.isEmpty());
    QCOMPARE(s.ReportFromDate, TodayText);
    QCOMPARE(s.ReportToDate, TodayText);
    QCOMPARE(form.FromNum, Today);
}

void TestEdition1::reportDates_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    const QString invalid = QStringLiteral("تاريخ هاي وارد شده معتبر نمي باشد ");
    // A thirteenth month is refused as an invalid date.
    QTest::newRow("month 13") << "1403/13/01"
                              << "1403/12/01" << invalid << Attention;
    // Year 1402 has no day 12/30, so that date is refused.
    QTest::newRow("no leap day") << "1402/01/01"
                                 << "1402/12/30" << invalid << Attention;
    // A date left part-typed leaves blanks in the mask, which gives the required-dates text under
    // the title خطا.
    QTest::newRow("blanks left in the mask")
        << "1403/0"
        << "1403/07/01" << QStringLiteral(" وارد کردن فيلدهاي تاريخ ضروري است ") << QStringLiteral("خطا");
    // A range running backwards is not refused.
    QTest::newRow("from after to is allowed") << "1403/07/01"
                                              << "1403/01/01" << QString() << QString();
    QTest::newRow("leap day") << "1403/12/30"
                              << "1403/12/30" << QString() << QString();
    // 1407 has no day 12/30, while 1408 does, so the two rows set the leap rule apart.
    QTest::newRow("1407 has no leap day") << "1407/01/01"
                                          << "1407/12/30" << invalid << Attention;
    QTest::newRow("leap day of 1408") << "1408/01/01"
                                      << "1408/12/30" << QString() << QString();
}

void TestEdition1::reportDates() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QString, title);
    edition1::FrmReports form;
    child<DataCombo>(&form, "DataCombo4")->setCurrentIndex(0);
    // A marker value: a refused date must leave the report formula as it was.
    shared().ReportFormula = QStringLiteral("before");
    for (const auto &[name, text] : {std::pair{"MaskEdBox1", from}, std::pair{"MaskEdBox2", to}}) {
        QLineEdit *box = child<QLineEdit>(&form, QLatin1String(name));
        box->clear();
        // The masked box supplies the slashes itself, so only the digits are typed.
        QTest::keyClicks(box, QString(text).remove(QLatin1Char('/')));
    }
    child<QPushButton>(&form, "Print_Btn")->click();
    if (message.isEmpty()) {
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(m_waiting, 1);
        return;
    }
    QCOMPARE(texts(), QStringList{message});
    QCOMPARE(seam::testing::shown().first().title, title);
    QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Critical);
    QCOMPARE(m_waiting, 0);
    QCOMPARE(shared().ReportFormula, QStringLiteral("before"));
}

void TestEdition1::reportCompletedOnly() {
    Receipt open;
    // Three receipts: one open in range, one complete in range, and one complete outside the
    // range.
    open.tarikh = 14030705;
    Receipt done = open;
    done.secendw = 4000;
    done.compelet = 1;
    Receipt outside = done;
    outside.tarikh = 14030801;
    addReceipt(f(), open);
    const qint64 complete = addReceipt(f(), done);
    addReceipt(f(), outside);

    edition1::FrmReports form;
    child<DataCombo>(&form, "DataCombo4")->setCurrentIndex(0);
    QLineEdit *from = child<QLineEdit>(&form, "MaskEdBox1");
    from->clear();
    QTest::keyClicks(from, QStringLiteral("14030701"));
    QLineEdit *to = child<QLineEdit>(&form, "MaskEdBox2");
    to->clear();
    QTest::keyClicks(to, QStringLiteral("14030730"));
    form.onPrint();

    // The formula as the report engine applies it to the receipt view.
    DataControl view;
    view.setConnectionString(shared().ConnStr);
    view.setRecordSource(QStringLiteral("select * from QrMain"));
    view.refresh();
    const report::SelectionSql sql =
        report::selectionSql(shared().ReportFormula, view.recordset().fieldNames());
    const QVariant only =
        f().scalar(QStringLiteral("SELECT group_concat(ID) FROM QrMain WHERE ") + sql.where, sql.values);
    // Only the completed receipt inside the range matches.
    QCOMPARE(only.toString(), QString::number(complete));
}

// ====================================================================
// main window, login, restore, registry

void TestEdition1::mainWindowListAndSearchBox() {
    Receipt r;
    r.secendw = 4000;
    r.compelet = 1;
    addReceipt(f(), r);
    FrmMain main;
    QCOMPARE(main.windowTitle(), QStringLiteral("نرم افزار باسکول تلوار V1"));
    DataGrid *grid = child<DataGrid>(&main, "Dtg_Main");
    QCOMPARE(grid->columnField(2), QStringLiteral("Khodroid"));
    QCOMPARE(grid->columnCaption(2), QStringLiteral("پلاك"));
    // The plate column shows the stored number with a group separator.
    QCOMPARE(grid->cellText(0, 2), QStringLiteral("12,345"));
    QCOMPARE(child<QLineEdit>(&main, "Txt_Pelak")->maxLength(), 5);
    QVERIFY(!main.findChild<QLabel *>(QStringLiteral("Lbl_Pelak_t")));

    // The base widths at 15480 twips, scaled on a wider window.
    const int base[8] = {1410, 1275, 900, 3825, 3840, 1020, 1050, 1125};
    for (double width : {15480.0, 30960.0}) {
        main.applyLayout(width, 11000);
        for (int i = 0; i < 8; ++i) {
            const double expected = base[i] * width / 15480;
            QVERIFY2(qAbs(grid->columnWidthTwips(i) - expected) < 15,
                     qPrintable(QStringLiteral("column %1: %2").arg(i).arg(grid->columnWidthTwips(i))));
        }
    }
    // The plate search of a 5-digit plate.
    QTest::keyClicks(child<QLineEdit>(&main, "Txt_Pelak"), QStringLiteral("123456"));
    QCOMPARE(child<QLineEdit>(&main, "Txt_Pelak")->text(), QStringLiteral("12345"));
    QCOMPARE(grid->cellText(0, 2), QStringLiteral("12,345"));
}

void TestEdition1::mainWindowViewAndNew() {
    FrmMain main;
    seam::testing::clear();
    shared().EditMode = false;
    QTabWidget *tabs = child<QTabWidget>(&main, "Tab_Main");
    QPushButton *view = child<QPushButton>(&main, "Btn_View");

    // With nothing picked in the first list, View asks for a pick and opens nothing.
    tabs->setCurrentIndex(0);
    view->click();
    QCOMPARE(texts(),
             QStringList{QStringLiteral("لطفا از ليست قبض هاي ثبت شده يكي از قبض ها را انتخاب نماييد")});
    QCOMPARE(m_views, 0);

    // An empty list: nothing happens.
    seam::testing::clear();
    // On an empty second list, View does nothing and shows nothing.
    tabs->setCurrentIndex(1);
    view->click();
    QVERIFY(seam::testing::shown().isEmpty());
    QCOMPARE(m_views, 0);

    const qint64 id = addReceipt(f(), Receipt{});
    // Refreshing lists the new receipt, so View can open it with its id.
    main.refreshReceiptList();
    view->click();
    QCOMPARE(m_views, 1);
    QCOMPARE(m_weighings, 0);
    QCOMPARE(shared().SelectedReceiptId, qint32(id));
    QVERIFY(!shared().EditMode);

    // New opens the weighing form. Neither button sets EditMode.
    child<QPushButton>(&main, "Btn_New")->click();
    QCOMPARE(m_weighings, 1);
    QCOMPARE(m_views, 1);
    QVERIFY(!shared().EditMode);
}

void TestEdition1::registryOpensEdition1Windows() {
    const qint64 id = addReceipt(f(), Receipt{});
    registerStationWindows();
    registerAdminWindows();
    // The edition's registration runs last, so its entries replace the station and admin ones.
    registerEdition1Windows();
    // The waiting entry is set back to counting, so the report button opens no real waiting
    // window.
    windows().waiting = [this](QWidget *) { ++m_waiting; };
    FrmMain main;
    seam::testing::clear();

    child<QPushButton>(&main, "Btn_New")->click();
    // Each opening is recorded in order in modalWindows, so index 0 to 3 follow the clicks and the
    // define call.
    QVERIFY(qobject_cast<edition1::FrmNew *>(seam::testing::modalWindows().value(0)));

    child<QTabWidget>(&main, "Tab_Main")->setCurrentIndex(1);
    child<QPushButton>(&main, "Btn_View")->click();
    auto *view = qobject_cast<edition1::FrmView *>(seam::testing::modalWindows().value(1));
    QVERIFY(view);
    QCOMPARE(child<QLineEdit>(view, "Txt_Pelak")->text(), QStringLiteral("12345"));
    QCOMPARE(shared().SelectedReceiptId, qint32(id));

    child<QPushButton>(&main, "Btn_Print")->click();
    QVERIFY(qobject_cast<edition1::FrmReports *>(seam::testing::modalWindows().value(2)));

    windows().define(&main, 2);
    auto *define = qobject_cast<edition1::FrmDefine *>(seam::testing::modalWindows().value(3));
    QVERIFY(define);
    // The define window opens on the tab it was asked for.
    QCOMPARE(define->tabControl()->currentIndex(), 2);
}

void TestEdition1::loginReadsIndicatorModel_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("failed");
    QTest::newRow("model 21") << QVariant(21) << 21 << false;
    QTest::newRow("no model stored") << QVariant() << 0 << true;
    // 40000 does not fit the 16-bit model field, so the read is treated as failed, just as a
    // missing value is.
    QTest::newRow("beyond 16 bits") << QVariant(40000) << 0 << true;
}

void TestEdition1::loginReadsIndicatorModel() {
    QFETCH(QVariant, stored);
    QFETCH(int, model);
    QFETCH(bool, failed);
    // Every TblSeting row gets the value under test before the login window reads it.
    f().exec(QStringLiteral("UPDATE TblSeting SET WIndicatorID = ?"), {stored});
    QPointer<FrmLogin> login = new FrmLogin;
    const SharedState &s = shared();
    QCOMPARE(int(s.IndicatorID), model);
    // The port settings come before the model, the frame after it.
    QCOMPARE(s.PortStopBits, QStringLiteral("1"));
    // The frame setting comes after the model, so a failed read leaves WeightStart at 0 instead of
    // 2.
    QCOMPARE(int(s.WeightStart), failed ? 0 : 2);
    if (failed) {
        QCOMPARE(texts(), QStringList{QStringLiteral("خطايي در اتصال به بانك اطلاعات صورت گرفته است ")});
        QCOMPARE(seam::testing::shown().first().title, Attention);
        QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Critical);
    } else {
        QVERIFY(seam::testing::shown().isEmpty());
    }
    // Deleted through QPointer, so nothing is deleted twice if the window went away on its own.
    delete login.data();
}

void TestEdition1::restoreNeedsEditRight() {
    shared().CanEdit = 0;
    FrmSetting settings;
    seam::testing::clear();
    // Without the edit right, the restore is refused with an information box before any file is
    // asked for.
    settings.onRunRestore();
    QCOMPARE(texts(), QStringList{QStringLiteral("شما دسترسي لازم جهت  بازکردن فايل پشتيبان را نداريد . لطفا "
                                                 "با مدير سيستم خود تماس بگيريد")});
    QCOMPARE(seam::testing::shown().first().title, Attention);
    QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Information);
}

void TestEdition1::restoreChecksTheLayout_data() {
    QTest::addColumn<QString>("column");
    // Each row drops one column of tblkarbar from the backup copy. An empty column name means the
    // whole backup is used.
    QTest::newRow("users without their password") << "password";
    QTest::newRow("users without the admin flag") << "admin";
    QTest::newRow("whole backup") << "";
}

// Edition 1's restore takes only a backup of the program's whole layout; any
// other leaves the data file as it was, byte for byte.
void TestEdition1::restoreChecksTheLayout() {
    QFETCH(QString, column);
    // A step interval of one hour keeps the bar's timer from firing on its own; the test ticks it
    // by hand.
    FrmSetting::ProgressStepInterval = 60 * 60 * 1000; // the test runs the bar's steps
    shared().CanEdit = 1;
    const QString backup = f().file(QStringLiteral("taken.BDB"));
    Database::open(f().connStr())->backupTo(backup);
    if (!column.isEmpty())
        dropColumn(*Database::openFile(backup, testDatabasePassword(), false), QStringLiteral("tblkarbar"),
                   column);
    // Changed after the backup, so that CompanyName shows whether the restore replaced the data.
    f().exec(QStringLiteral("UPDATE TblSeting SET CompanyName = 'after the backup'"));
    // All connections are closed, so the data file can be read whole and replaced.
    Database::closeAll();
    const QString data = f().file(QStringLiteral("Data/db.mdb"));
    auto bytes = [](const QString &file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    const QByteArray before = bytes(data);

    QPointer<FrmSetting> settings = new FrmSetting;
    settings->show();
    seam::testing::clear();
    seam::testing::fileName(backup);
    // The Yes answers the question that warns the old data will be replaced.
    seam::testing::answer(true);
    settings->onRunRestore();
    const QString company = f().scalar(QStringLiteral("SELECT CompanyName FROM TblSeting")).toString();
    if (column.isEmpty()) {
        QCOMPARE(texts().size(), 1); // the question only
        // The loop ends when the bar stops, when the window goes, or after 100 ticks, so a bar
        // that never finishes cannot hang the run.
        for (int step = 0; settings && settings->progressRunning() && step < 100; ++step)
            settings->onProgressTick();
        QVERIFY(!settings || !settings->isVisible());
        // The restore brought back the backup's company name.
        QCOMPARE(company, QStringLiteral("نام شركت"));
    } else {
        QCOMPARE(texts(),
                 (QStringList{QStringLiteral("باز کردن پشتيبان باعث حذف اطلاعات قبلي خواهد شد . آيا اطلاعات "
                                             "جايگزين گردد؟"),
                              QStringLiteral(
                                  "فايل انتخاب شده يک فايل پشتيبان معتبر نيست . اطلاعات قبلي تغيير نکرد")}));
        // A backup missing a column is refused after the question. The window stays usable, and
        // the data file keeps every byte it had before.
        QVERIFY(settings->isVisible());
        QVERIFY(settings->isEnabled());
        QCOMPARE(company, QStringLiteral("after the backup"));
        Database::closeAll();
        QVERIFY(bytes(data) == before);
    }
    delete settings.data();
}

QTEST_MAIN(TestEdition1)
#include "test_edition1.moc"
