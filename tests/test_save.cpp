// The weighing form's save: its checks in order, the receipt row as stored,
// the new-receipt counter, completion with the print hand-over, the reset
// for the next vehicle, edit mode, a failing data file, and the exit and
// help buttons.

#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "station/common/number_words.h"
#include "station/weighing/form_texts.h"
#include "station/weighing/weighing_common.h"
#include "station/window_registry.h"
#include "support/weighing_form.h"

#include <QClipboard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace weighingTest;
using namespace weighingTexts;

namespace {
// Decodes a narrow text constant as UTF-8, so that it compares equal to the text a recorded notice
// carries.
QString utf8(const char *s) { return QString::fromUtf8(s); }

// Reads the new-receipt count from the settings store under VIR, Setting and RN, as text, with "0"
// when the key is absent. The tests expect it to grow by one for each new receipt stored, and not
// when an open receipt is completed or edited.
QString counter() {
    return settingsStore::get(QStringLiteral("VIR"), QStringLiteral("Setting"), QStringLiteral("RN"),
                              QStringLiteral("0"));
}

// kCodeBoxes, kCodes and kLists are parallel arrays in the order of FrmNew::Item, so entry i of
// each belongs to item i. Reordering one array without the others would pair a code with the wrong
// box or list.
const char *const kCodeBoxes[] = {"Code_Kala",       "Code_Moshtari", "Code_Ranande",
                                  "Code_khodrotype", "Code_Mabda",    "Code_Maghsad"};
const char *const kCodes[] = {"7", "5", "3", "2", "1", "4"};
// kChoose and kChooseExisting are indexed in the same order as this array, so a row named after a
// list here expects that list's notice.
const char *const kLists[] = {"DtaC_Kala",       "DtaC_Moshtari", "DtaC_Ranande",
                              "DtaC_khodrotype", "DtaC_Mabda",    "DtaC_Maghsad"};

// Chooses the six seeded items by their codes.
void chooseAll(Form &form) {
    // The loop runs FrmNew::ItemCount times, so each array above needs at least that many entries.
    for (int i = 0; i < FrmNew::ItemCount; ++i) {
        form.box(QLatin1String(kCodeBoxes[i]))->setText(QLatin1String(kCodes[i]));
        // Setting the text alone chooses nothing; onCodeEnter is what resolves the typed code into
        // a chosen row and fills the matching list.
        form->onCodeEnter(FrmNew::Item(i));
    }
}

// Each setText is followed at once by its keep call, because setText does not run the form's own
// handling of an edited weight. The keep call has the form take in the value and its stamp, as
// newVisitRowAndReset shows.
void setWeights(Form &form, const QString &w1, const QString &w2) {
    form.box(QStringLiteral("Txt_1W"))->setText(w1);
    form->keep1W();
    form.box(QStringLiteral("Txt_2W"))->setText(w2);
    form->keep2W();
}

// Plate 12 345 67 looked up, every item chosen, the weights typed.
void fillVisit(Form &form, const QString &w1, const QString &w2) {
    // lookUp with no arguments uses the plate 12 345 67. It runs before the picks, so that an open
    // receipt it finds can load its own picks, and the picks and weights typed afterwards are the
    // ones saved.
    form.lookUp();
    chooseAll(form);
    setWeights(form, w1, w2);
}

// Counts every row in TblMain, so each test reads it against the rows it added itself: 0 for a
// fresh folder, 1 after one new receipt.
int receipts(TestFolder &f) { return f.scalar(QStringLiteral("SELECT count(*) FROM TblMain")).toInt(); }

// The column name is spliced into the statement and only the id is bound. Callers pass literal
// column names only.
QVariant column(TestFolder &f, qint64 id, const QString &name) {
    return f.scalar(QStringLiteral("SELECT %1 FROM TblMain WHERE id = ?").arg(name), {id});
}

// Takes the newest receipt's id from the largest id. On an empty table max() gives NULL, which
// toLongLong turns into 0.
qint64 lastId(TestFolder &f) { return f.scalar(QStringLiteral("SELECT max(id) FROM TblMain")).toLongLong(); }
} // namespace

class TestSave : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void plateAndPicks_data();
    void plateAndPicks();
    void editRight_data();
    void editRight();
    void chosenIds_data();
    void chosenIds();
    void weightBoxes_data();
    void weightBoxes();
    void impossibleWeightNeverStored_data();
    void impossibleWeightNeverStored();
    void pasteIntoWeightBoxes_data();
    void pasteIntoWeightBoxes();
    void chosenRowGone_data();
    void chosenRowGone();
    void newVisitRowAndReset();
    void completeReceipt_data();
    void completeReceipt();
    void storedReceiptThatCannotBePrintedNow();
    void counter();
    void secondWeighingCompletesOpenReceipt();
    void editModeBackToOpen();
    void viewedReceiptKeepsItsTimes();
    void failingWrite_data();
    void failingWrite();
    void failingCheck();
    void receiptDeletedMeanwhile_data();
    void receiptDeletedMeanwhile();
    void failedLookupRefusesSave();
    void vehicleTypeWithoutFee();
    void exitAndHelp();

private:
    // A fresh data folder for each test, built in init and dropped in cleanup, so no receipt
    // carries over from one test to the next.
    std::unique_ptr<TestFolder> m_folder;
    // A temporary directory that QSettings is pointed at, so the counter each test reads starts
    // absent, that is "0".
    std::unique_ptr<QTemporaryDir> m_settings;
    // The ids of the seeded rows, used to check the stored foreign keys and to delete a chosen
    // row.
    Ids m_ids;
    // The text the live-weight service returns; on1WReading and on2WReading copy it into a weight
    // box. init sets it to "00000".
    QString m_live;
    // Counts calls to refreshReceiptLists. A completed new-visit save, a closing edit save and the
    // exit button each add one; a refused or failed save adds none.
    int m_refreshes = 0;
    // The parent of each waiting window opened, in order. Only a print hand-over adds one here.
    QList<QWidget *> m_waiting;
};

// Test mode sends QStandardPaths to test locations for the whole run, so nothing the form writes
// there lands in the user's folders.
void TestSave::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

// The order matters: the store is closed before the paths move, and the folder exists before seed
// fills it.
void TestSave::init() {
    // The counter lives in a settings folder of the test's own.
    // The store opened by the test before is let go, so that it opens there.
    settingsStore::close();
    m_settings = std::make_unique<QTemporaryDir>();
    // Both formats are redirected, so whichever format settingsStore uses lands in the temporary
    // directory.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings->path());
    m_folder = std::make_unique<TestFolder>(3);
    m_ids = seed(*m_folder);
    // Fixes the clock, so stamps are predictable. A weight kept under this clock is stamped
    // 10:00:00, which newVisitRowAndReset and secondWeighingCompletesOpenReceipt expect.
    seam::testing::setNow(onDay());
    // User 1 is what newVisitRowAndReset expects in Karbarid. CanEnterWeight and CanEdit at 255
    // grant both rights, so editRight and pasteIntoWeightBoxes change only the right they test.
    shared().UserId = 1;
    shared().CanEnterWeight = 255;
    shared().CanEdit = 255;
    m_live = QStringLiteral("00000");
    m_refreshes = 0;
    m_waiting.clear();
    // The services and the window hook capture this, so cleanup must replace them before the test
    // object goes.
    services().liveWeightText = [this] { return m_live; };
    services().refreshReceiptLists = [this] { ++m_refreshes; };
    windows().waiting = [this](QWidget *parent) { m_waiting << parent; };
}

void TestSave::cleanup() {
    // Services and windows go back to defaults first, since their lambdas point into this test.
    // setNow({}) releases the fixed clock, and clear drops what was recorded.
    services() = StationServices();
    windows() = WindowRegistry();
    seam::testing::setNow({});
    seam::testing::clear();
    // The folder is dropped before the settings directory, whose deletion removes the counter file
    // with it.
    m_folder.reset();
    m_settings.reset();
}

// Each row gives the three plate boxes, an optional list to empty after the picks, and whether the
// save goes through.
void TestSave::plateAndPicks_data() {
    QTest::addColumn<QString>("two");
    QTest::addColumn<QString>("three");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("clearedList");
    QTest::addColumn<bool>("saved");
    QTest::newRow("12 345 67") << "12"
                               << "345"
                               << "67" << QString() << true;
    // A plate refused for its first digit: "02" + "345" + "67".
    QTest::newRow("first digit 0") << "02"
                                   << "345"
                                   << "67" << QString() << false;
    // "12" + "34" + "67" makes six digits, one short of the seven that "1234567" has.
    QTest::newRow("six digits") << "12"
                                << "34"
                                << "67" << QString() << false;
    // A letter in the middle box is refused like a wrong digit count, with the same notice.
    QTest::newRow("pasted letter") << "12"
                                   << "3e4"
                                   << "56" << QString() << false;
    // An emptied list is refused with the shared plate-and-picks notice, not the per-item notice
    // that chosenIds expects for a name no row carries.
    QTest::newRow("no goods") << "12"
                              << "345"
                              << "67"
                              << "DtaC_Kala" << false;
    QTest::newRow("no customer") << "12"
                                 << "345"
                                 << "67"
                                 << "DtaC_Moshtari" << false;
}

void TestSave::plateAndPicks() {
    QFETCH(QString, two);
    QFETCH(QString, three);
    QFETCH(QString, region);
    QFETCH(QString, clearedList);
    QFETCH(bool, saved);
    // Every row is filled as a valid visit first, so the change made below is the only reason a
    // save can fail.
    Form form;
    fillVisit(form, QStringLiteral("0"), QStringLiteral("8000"));
    form.box(QStringLiteral("Txt_Pelak"))->setText(two);
    form.box(QStringLiteral("Txt_Pelak_3"))->setText(three);
    form.box(QStringLiteral("Txt_Pelak_iran"))->setText(region);
    if (!clearedList.isEmpty())
        form.list(clearedList)->setText(QString());
    // Notices shown during the filling are dropped, so the single notice counted is the save's
    // own.
    seam::testing::clear();
    form->onSave();
    QCOMPARE(receipts(*m_folder), saved ? 1 : 0);
    // Success and refusal each show exactly one notice, both with the Information icon and the
    // form's title.
    QCOMPARE(seam::testing::shown().size(), 1);
    const seam::Shown n = seam::testing::shown().first();
    QCOMPARE(n.text, saved ? utf8(kSaved) : utf8(kPlateAndPicks));
    QCOMPARE(n.title, utf8(kTitle));
    QCOMPARE(n.icon, seam::Icon::Information);
    // PelakDigits is the plate boxes joined, e.g. "02" + "345" + "67" gives "0234567". After a
    // save it still reads "1234567", although the boxes are cleared for the next vehicle.
    QCOMPARE(form->PelakDigits, saved ? QStringLiteral("1234567") : two + three + region);
}

// Without the edit right, only an edit-mode save is refused. A new visit goes through with CanEdit
// 0 and adds a second receipt.
void TestSave::editRight_data() {
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("refused");
    QTest::newRow("edit mode without the right") << true << 0 << true;
    QTest::newRow("edit mode with the right") << true << 1 << false;
    QTest::newRow("new visit without the right") << false << 0 << false;
}

void TestSave::editRight() {
    QFETCH(bool, editMode);
    QFETCH(int, right);
    QFETCH(bool, refused);
    Receipt r;
    // A complete receipt with its second weighing at 7000, so a refused edit can be seen to leave
    // 7000 in place.
    r.secendw = 7000;
    r.compelet = 1;
    const qint64 id = addReceipt(*m_folder, m_ids, r);
    shared().CanEdit = quint8(right);
    shared().EditMode = editMode;
    shared().SelectedReceiptId = qint32(id);
    Form form;
    if (editMode) {
        // In edit mode the form takes in the selected receipt when Timer2's handler runs, so the
        // handler is called directly before the weights change.
        form->onTimer2();
        setWeights(form, QStringLiteral("12340"), QStringLiteral("6000"));
    } else {
        fillVisit(form, QStringLiteral("0"), QStringLiteral("8000"));
    }
    seam::testing::clear();
    form->onSave();
    const QString first = seam::testing::shown().value(0).text;
    if (refused) {
        QCOMPARE(first, utf8(kNoEditRight));
        // A refusal writes nothing and keeps the form open.
        QCOMPARE(column(*m_folder, id, QStringLiteral("Secendw")).toInt(), 7000);
        QVERIFY(form->isVisible());
    } else {
        QVERIFY(first != utf8(kNoEditRight));
        // A permitted edit updates the one receipt, while the new visit adds a second receipt
        // beside it.
        QCOMPARE(receipts(*m_folder), editMode ? 1 : 2);
    }
}

// One row per item, named after its list.
void TestSave::chosenIds_data() {
    QTest::addColumn<int>("item");
    for (int i = 0; i < FrmNew::ItemCount; ++i)
        QTest::newRow(kLists[i]) << i;
}

void TestSave::chosenIds() {
    QFETCH(int, item);
    Form form;
    fillVisit(form, QStringLiteral("0"), QStringLiteral("8000"));
    // A typed name that no row carries leaves nothing chosen.
    form.list(QLatin1String(kLists[item]))->lineEdit()->setText(QStringLiteral("نامعلوم"));
    seam::testing::clear();
    form->onSave();
    QCOMPARE(seam::testing::shown().size(), 1);
    // Each item has its own notice, taken from kChoose at the item's index.
    QCOMPARE(seam::testing::shown().first().text, utf8(kChoose[item]));
    QCOMPARE(seam::testing::shown().first().title, utf8(kTitle));
    QCOMPARE(receipts(*m_folder), 0);
}

void TestSave::weightBoxes_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("notice");
    // "00000", the live-weight text as init sets it, counts as zero, so both rows have no weight
    // at all and get the one-weight notice.
    QTest::newRow("both 0") << "0"
                            << "0" << utf8(kOneWeightRequired);
    QTest::newRow("both without a frame") << "00000"
                                          << "0" << utf8(kOneWeightRequired);
    QTest::newRow("first empty") << ""
                                 << "8000" << utf8(kEmptyWeightBox);
    QTest::newRow("second empty") << "8000"
                                  << "" << utf8(kEmptyWeightBox);
    // The receive-error text in a box is refused as not a number, the same as pasted text.
    QTest::newRow("receive error in the first") << "خطا"
                                                << "8000" << utf8(kWeightNotNumber);
    QTest::newRow("receive error in the second") << "15000"
                                                 << "خطا" << utf8(kWeightNotNumber);
    QTest::newRow("pasted text") << "12a"
                                 << "8000" << utf8(kWeightNotNumber);
    // One weight of 8000 with the other at 0 is enough to store an open receipt.
    QTest::newRow("first 0, second 8000") << "0"
                                          << "8000" << utf8(kSaved);
    // A weight is a number of kilograms from 0 to what the box holds.
    const QString range = weighing::weightOutOfRangeText();
    QTest::newRow("minus in the first") << "-5000"
                                        << "8000" << range;
    QTest::newRow("minus in the second") << "15000"
                                         << "-800" << range;
    QTest::newRow("exponent in the first") << "1e99"
                                           << "8000" << range;
    QTest::newRow("exponent in the second") << "8000"
                                            << "1e99" << range;
    // 1000000 has seven digits, one more than the box holds. The next row's 999999 is the largest
    // weight stored.
    QTest::newRow("beyond the box") << "1000000"
                                    << "0" << range;
    QTest::newRow("largest weight") << "999999"
                                    << "0" << utf8(kSaved);
}

void TestSave::weightBoxes() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, notice);
    Form form;
    fillVisit(form, first, second);
    seam::testing::clear();
    form->onSave();
    QCOMPARE(seam::testing::shown().size(), 1);
    QCOMPARE(seam::testing::shown().first().text, notice);
    // Only the saved-notice rows store a receipt; every other row stores none.
    const bool saved = notice == utf8(kSaved);
    QCOMPARE(receipts(*m_folder), saved ? 1 : 0);
    if (saved) {
        // Every saved row here has one weight at zero, so its receipt stays open with Compelet 0.
        QCOMPARE(column(*m_folder, lastId(*m_folder), QStringLiteral("Compelet")).toInt(), 0);
    } else {
        // Refused: the form keeps what was entered.
        QCOMPARE(form.box(QStringLiteral("Txt_1W"))->text(), first);
        QCOMPARE(form.box(QStringLiteral("Txt_Pelak"))->text(), QStringLiteral("12"));
        QCOMPARE(form.list(QStringLiteral("DtaC_Kala"))->text(), goods());
    }
}

// A minus from the scale, or a weight stored before such weights were
// refused, is never written into a receipt: not for a new visit, not when an
// open receipt is completed, not when a receipt is edited.
void TestSave::impossibleWeightNeverStored_data() {
    // NaN marks a row with no stored receipt. It is tested with std::isnan, because NaN never
    // compares equal to itself.
    QTest::addColumn<double>("storedFirst"); // the stored receipt's first weighing; NaN: a new visit
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<QString>("live");   // read from the scale into the first box, when given
    QTest::addColumn<QString>("second"); // typed into the second box
    const double none = std::nan("");
    QTest::newRow("new visit, minus read from the scale") << none << false << "-800"
                                                          << "0";
    QTest::newRow("new visit, exponent read from the scale") << none << false << "1e99"
                                                             << "8000";
    QTest::newRow("open receipt of a minus completed") << -800.0 << false << ""
                                                       << "20000";
    QTest::newRow("open receipt beyond the box completed") << 2e6 << false << ""
                                                           << "20000";
    QTest::newRow("open receipt completed with a minus") << 12340.0 << false << ""
                                                         << "-800";
    QTest::newRow("receipt edited to a minus") << 12340.0 << true << ""
                                               << "-5";
    QTest::newRow("receipt of a minus edited") << -800.0 << true << ""
                                               << "7000";
}

void TestSave::impossibleWeightNeverStored() {
    QFETCH(double, storedFirst);
    QFETCH(bool, editMode);
    QFETCH(QString, live);
    QFETCH(QString, second);
    // Edit mode is set for this row and restored after the form's scope ends, before the stored
    // row is checked.
    const bool wasEditMode = shared().EditMode;
    shared().EditMode = editMode;
    qint64 id = 0;
    if (!std::isnan(storedFirst)) {
        Receipt r;
        r.firstw = storedFirst;
        // An edited receipt is complete with 7000 as its second weighing, so the check after the
        // refusal can see that neither field changed.
        if (editMode) {
            r.secendw = 7000;
            r.compelet = 1;
        }
        id = addReceipt(*m_folder, m_ids, r);
        shared().SelectedReceiptId = qint32(id);
    }
    {
        Form form;
        if (editMode) {
            // In edit mode the selected receipt is taken in through Timer2's handler, not through
            // a plate lookup.
            form->onTimer2();
        } else {
            form.lookUp();
            // The lookup finds the seeded open receipt for this plate, so the visit is new exactly
            // when no receipt was added.
            QCOMPARE(form->IsNewGhabz, id == 0);
            chooseAll(form);
        }
        if (!live.isEmpty()) {
            // The scale's text goes through the read button, as on the station, rather than being
            // typed into the box.
            m_live = live;
            form->on1WReading();
            // The read button copies what the scale shows.
            QCOMPARE(form.box(QStringLiteral("Txt_1W"))->text(), live);
        }
        // The second weight goes in as typed, and keep2W has the form take it in.
        form.box(QStringLiteral("Txt_2W"))->setText(second);
        form->keep2W();
        seam::testing::clear();
        form->onSave();
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown().first().text, weighing::weightOutOfRangeText());
        QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Information);
        QVERIFY(form->isVisible());
        // A refused save leaves the typed second weight in its box.
        QCOMPARE(form.box(QStringLiteral("Txt_2W"))->text(), second);
    }
    shared().EditMode = wasEditMode;
    // The refused save neither adds a row nor changes the stored one. Firstw keeps its impossible
    // value, e.g. -800, and Secendw and Compelet keep 7000 and 1 in edit mode, 0 and 0 otherwise.
    QCOMPARE(receipts(*m_folder), id ? 1 : 0);
    if (id) {
        QCOMPARE(column(*m_folder, id, QStringLiteral("Firstw")).toDouble(), storedFirst);
        QCOMPARE(column(*m_folder, id, QStringLiteral("Secendw")).toInt(), editMode ? 7000 : 0);
        QCOMPARE(column(*m_folder, id, QStringLiteral("Compelet")).toInt(), editMode ? 1 : 0);
    }
    // The counter has not moved, since no new receipt was stored.
    QCOMPARE(::counter(), QStringLiteral("0"));
}

// A user with the manual-weight right pastes into a weight box: the paste
// takes the filter of typed keys and the box's six characters.
void TestSave::pasteIntoWeightBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    // Each case runs for both weight boxes.
    for (const char *box : {"Txt_1W", "Txt_2W"}) {
        QTest::addRow("%s, Persian digits", box)
            << box << QStringLiteral("\u06F8\u06F0\u06F0\u06F0") << "8000";
        QTest::addRow("%s, minus", box) << box << "-5000"
                                        << "";
        QTest::addRow("%s, exponent", box) << box << "1e99"
                                           << "";
        QTest::addRow("%s, fraction", box) << box << "0.0001"
                                           << "";
        QTest::addRow("%s, seven digits", box) << box << "1234567"
                                               << "";
    }
}

void TestSave::pasteIntoWeightBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    Form form;
    // The lookup leaves the weight boxes open for typing to a user with the manual-weight right,
    // which the read-only check below confirms.
    form.lookUp();
    QLineEdit *weight = form.box(box);
    QVERIFY(!weight->isReadOnly());
    weight->clear();
    // The system clipboard is set, and Ctrl+V goes through the line edit's own paste.
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(weight, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(weight->text(), shown);
}

void TestSave::chosenRowGone_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("item");
    // Only three of the six items are covered here. The item index picks both the id to delete and
    // the notice expected.
    QTest::newRow("goods") << "TblKala"
                           << "kalaid" << int(FrmNew::Kala);
    QTest::newRow("vehicle type") << "tblkhodrotype"
                                  << "KhodroID" << int(FrmNew::Khodrotype);
    QTest::newRow("destination") << "tblmabdamaghsad"
                                 << "Mabdamaghsadid" << int(FrmNew::Maghsad);
}

void TestSave::chosenRowGone() {
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(int, item);
    Form form;
    fillVisit(form, QStringLiteral("0"), QStringLiteral("8000"));
    // The ids are listed in FrmNew::Item order, so ids[item] is the row chosen for that item.
    const qint64 ids[] = {m_ids.kala,   m_ids.moshtari, m_ids.ranande,
                          m_ids.khodro, m_ids.mabda,    m_ids.maghsad};
    // The chosen row is deleted after it was chosen, so the save finds it gone.
    m_folder->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {ids[item]});
    seam::testing::clear();
    form->onSave();
    QCOMPARE(seam::testing::shown().size(), 1);
    QCOMPARE(seam::testing::shown().first().text, utf8(kChooseExisting[item]));
    QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Information);
    QCOMPARE(receipts(*m_folder), 0);
}

void TestSave::newVisitRowAndReset() {
    Form form;
    fillVisit(form, QStringLiteral("0"), QStringLiteral("8000"));
    // A plate letter left empty is stored as "-" in Khodroharf.
    QCOMPARE(form.box(QStringLiteral("Txt_Pelak_harf"))->text(), QString());
    // Entering the destination code, the last of the six, moves the focus to the first weight box.
    QCOMPARE(form.focusName(), QStringLiteral("Txt_1W")); // after the destination code
    // The click takes the focus from the first weight box; its weight (0,
    // never weighed) did not change, so it gets no date or time.
    seam::testing::setNow(onDay(10, 30, 15));
    seam::testing::clear();
    QTest::mouseClick(form.button(QStringLiteral("Btn_Save")), Qt::LeftButton);

    QCOMPARE(receipts(*m_folder), 1);
    const qint64 id = lastId(*m_folder);
    // Values are compared as text, so 1234567.0 matches however the column stores the plate digits
    // in Khodroid.
    const QList<std::pair<const char *, QVariant>> fields{
        {"Tarikh", Today},
        {"Kalaid", m_ids.kala},
        {"Moshtariid", m_ids.moshtari},
        {"Ranandeid", m_ids.ranande},
        {"Mabdaid", m_ids.mabda},
        {"Maghsadid", m_ids.maghsad},
        {"Karbarid", 1},
        {"Khodroid", 1234567.0},
        {"Khodroharf", QStringLiteral("-")},
        {"Khodrotypeid", m_ids.khodro},
        {"Tarefe", 15000.0},
        {"Firstw", 0.0},
        {"Datefw", QString()},
        {"Timefw", QString()},
        {"Secendw", 8000},
        {"Datesw", todayText()},
        {"Timesw", QStringLiteral("10:00:00")},
        {"Compelet", 0},
    };
    for (const auto &[name, value] : fields) {
        const QVariant stored = column(*m_folder, id, QLatin1String(name));
        QVERIFY2(stored.toString() == value.toString(),
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), stored.toString())));
    }
    QCOMPARE(seam::testing::shown().size(), 1);
    QCOMPARE(seam::testing::shown().first().text, utf8(kSaved));

    // Ready for the next vehicle; the code boxes stay.
    for (const char *b : {"Txt_Pelak", "Txt_Pelak_3", "Txt_Pelak_iran", "Txt_Pelak_harf"})
        QCOMPARE(form.box(QLatin1String(b))->text(), QString());
    // The lists and chosen ids are cleared, while each code box keeps its code.
    for (int i = 0; i < FrmNew::ItemCount; ++i) {
        QCOMPARE(form.list(QLatin1String(kLists[i]))->text(), QString());
        QCOMPARE(form.box(QLatin1String(kCodeBoxes[i]))->text(), QLatin1String(kCodes[i]));
    }
    // The six chosen ids are summed to check them at once after the reset.
    QCOMPARE(form->SelKalaId + form->SelMoshtariId + form->SelRanandeId + form->SelKhodrotypeId +
                 form->SelMabdaId + form->SelMaghsadId,
             0);
    QCOMPARE(form.box(QStringLiteral("Txt_1W"))->text(), QStringLiteral("0"));
    QCOMPARE(form.box(QStringLiteral("Txt_2W"))->text(), QStringLiteral("0"));
    QCOMPARE(form->Weight1W.value(), QVariant(0));
    QCOMPARE(form->Date1W.value().toString(), QString());
    QCOMPARE(form->Weight2W, 0);
    QCOMPARE(form->Time2W, QString());
    QCOMPARE(form.focusName(), QStringLiteral("Txt_Pelak"));
    // Timer2 is running again, the receipt lists are refreshed once, and a new-visit form stays
    // open for the next vehicle.
    QVERIFY(form.timer(QStringLiteral("Timer2"))->isActive());
    QCOMPARE(m_refreshes, 1);
    QVERIFY(form->isVisible());

    // Save again at once: the empty plate stops it.
    seam::testing::clear();
    form->onSave();
    QCOMPARE(seam::testing::shown().first().text, utf8(kPlateAndPicks));
    QCOMPARE(receipts(*m_folder), 1);
}

void TestSave::completeReceipt_data() {
    QTest::addColumn<bool>("print");
    QTest::newRow("print") << true;
    QTest::newRow("no print") << false;
}

void TestSave::completeReceipt() {
    QFETCH(bool, print);
    Form form;
    // Both weights at once complete the receipt, with a net weight of 15000 - 7000 = 8000.
    fillVisit(form, QStringLiteral("15000"), QStringLiteral("7000"));
    form.box(QStringLiteral("Txt_Pelak_harf"))->setText(QStringLiteral("ع"));
    seam::testing::clear();
    // The reply to the print question is set before the save asks it.
    seam::testing::answer(print);
    form->onSave();

    const qint64 id = lastId(*m_folder);
    QCOMPARE(column(*m_folder, id, QStringLiteral("Compelet")).toInt(), 1);
    QCOMPARE(column(*m_folder, id, QStringLiteral("Khodroharf")).toString(), QStringLiteral("ع"));
    // A completed receipt shows only the print question; no saved notice follows the answer.
    QCOMPARE(seam::testing::shown().size(), 1); // the question, and no notice after it
    const seam::Shown q = seam::testing::shown().first();
    QVERIFY(q.question);
    QCOMPARE(q.text, utf8(kPrintQuestion));
    QCOMPARE(q.title, utf8(kTitle));
    QCOMPARE(q.icon, seam::Icon::Information);
    if (print) {
        // The report filter names the new receipt's id, and the net 8000 is put into words for the
        // printout. The form is handed to the waiting window as its parent.
        QCOMPARE(shared().ReportFormula, QStringLiteral(" {QrMain.ID} = ") + QString::number(id));
        QCOMPARE(shared().NetWeightWords, NumberToWords(8000));
        QVERIFY(shared().IsGhabzPrint);
        QCOMPARE(m_waiting, QList<QWidget *>{form.get()});
    } else {
        // Declining leaves the print state untouched and opens no waiting window.
        QCOMPARE(shared().ReportFormula, QString());
        QVERIFY(!shared().IsGhabzPrint);
        QVERIFY(m_waiting.isEmpty());
    }
    // The form resets for the next vehicle whatever the answer.
    QCOMPARE(form.box(QStringLiteral("Txt_1W"))->text(), QStringLiteral("0")); // reset all the same
}

// The receipt is stored, but reading it back for its printout fails: the
// operator is told that it is stored and cannot be printed now, not that the
// save failed; nothing goes to the printing pipeline.
void TestSave::storedReceiptThatCannotBePrintedNow() {
    Form form;
    fillVisit(form, QStringLiteral("15000"), QStringLiteral("7000"));
    seam::testing::clear();
    seam::testing::answer(true); // print
    // The failure point makes reading the receipt back for printing fail after it was stored.
    seam::testing::failAt(QStringLiteral("receipt for printing"));
    form->onSave();
    QStringList shown;
    for (const seam::Shown &m : seam::testing::shown())
        shown << m.text;
    QCOMPARE(shown, QStringList({utf8(kPrintQuestion),
                                 QStringLiteral("قبض ثبت شده است ولي در حال حاضر امكان چاپ آن نيست . لطفا "
                                                "بعدا از صفحه اصلي دوباره چاپ كنيد")}));
    // The second notice, the one after the question, carries the Critical icon. The receipt stays
    // complete and was counted as new, so the counter reads "1".
    QCOMPARE(seam::testing::shown()[1].icon, seam::Icon::Critical);
    QVERIFY(m_waiting.isEmpty());
    QCOMPARE(receipts(*m_folder), 1);
    QCOMPARE(column(*m_folder, lastId(*m_folder), QStringLiteral("Compelet")).toInt(), 1);
    QCOMPARE(::counter(), QStringLiteral("1"));
}

void TestSave::counter() {
    // Inside this slot, counter names the slot itself; the global qualifier reaches the namespace
    // helper.
    QCOMPARE(::counter(), QStringLiteral("0"));
    Form form;
    fillVisit(form, QStringLiteral("12340"), QStringLiteral("0"));
    form->onSave();
    QCOMPARE(::counter(), QStringLiteral("1"));
    // A second vehicle.
    form.lookUp(QStringLiteral("22"), QStringLiteral("345"), QStringLiteral("67"));
    chooseAll(form);
    setWeights(form, QStringLiteral("9000"), QStringLiteral("0"));
    form->onSave();
    QCOMPARE(receipts(*m_folder), 2);
    QCOMPARE(::counter(), QStringLiteral("2"));
    // The first vehicle back for its second weighing: no new receipt.
    form.lookUp();
    QVERIFY(!form->IsNewGhabz);
    setWeights(form, QStringLiteral("12340"), QStringLiteral("30000"));
    form->onSave();
    QCOMPARE(receipts(*m_folder), 2);
    QCOMPARE(::counter(), QStringLiteral("2"));
}

void TestSave::secondWeighingCompletesOpenReceipt() {
    Form form;
    // The first weighing comes from the scale at 10:00:00, so Timefw records that time.
    m_live = QStringLiteral("12340");
    form.lookUp();
    chooseAll(form);
    form->on1WReading();
    form->onSave();
    const qint64 id = lastId(*m_folder);
    QCOMPARE(column(*m_folder, id, QStringLiteral("Timefw")).toString(), QStringLiteral("10:00:00"));

    // An hour later the vehicle is back, loaded.
    seam::testing::setNow(onDay(11, 0, 0));
    shared().UserId = 2;
    form.lookUp();
    QVERIFY(!form->IsNewGhabz);
    QCOMPARE(form->SelKalaId, qint32(m_ids.kala));
    // The scale reports "30500.5"; the stored Secendw reads back as 30500 through toInt.
    m_live = QStringLiteral("30500.5");
    form->on2WReading();
    seam::testing::clear();
    seam::testing::answer(false);
    // Completing the receipt keeps its first weighing and its Timefw of 10:00:00. Timesw takes the
    // completion time, Karbarid takes the completing user, and Tarikh becomes Today.
    form->onSave();
    QCOMPARE(receipts(*m_folder), 1);
    QCOMPARE(column(*m_folder, id, QStringLiteral("Compelet")).toInt(), 1);
    QCOMPARE(column(*m_folder, id, QStringLiteral("Firstw")).toDouble(), 12340.0);
    QCOMPARE(column(*m_folder, id, QStringLiteral("Timefw")).toString(), QStringLiteral("10:00:00"));
    QCOMPARE(column(*m_folder, id, QStringLiteral("Secendw")).toInt(), 30500);
    QCOMPARE(column(*m_folder, id, QStringLiteral("Timesw")).toString(), QStringLiteral("11:00:00"));
    QCOMPARE(column(*m_folder, id, QStringLiteral("Karbarid")).toInt(), 2);
    QCOMPARE(column(*m_folder, id, QStringLiteral("Tarikh")).toInt(), Today);
}

void TestSave::editModeBackToOpen() {
    Receipt r;
    // A complete receipt from the day before, with its second weighing at 7000.
    r.tarikh = Yesterday;
    r.secendw = 7000;
    r.compelet = 1;
    const qint64 id = addReceipt(*m_folder, m_ids, r);
    shared().EditMode = true;
    shared().SelectedReceiptId = qint32(id);
    Form form;
    form->onTimer2();
    // Timer2's handler loads the stored second weighing into its box.
    QCOMPARE(form.box(QStringLiteral("Txt_2W"))->text(), QStringLiteral("7000"));
    // Only the second weighing is touched: the first keeps its stored stamp.
    form.box(QStringLiteral("Txt_2W"))->setText(QStringLiteral("0"));
    form->keep2W();
    seam::testing::clear();
    // Setting the second weight to 0 turns the receipt back into an open one, with Compelet 0 and
    // Secendw 0.
    form->onSave();
    QCOMPARE(receipts(*m_folder), 1);
    QCOMPARE(column(*m_folder, id, QStringLiteral("Compelet")).toInt(), 0);
    QCOMPARE(column(*m_folder, id, QStringLiteral("Secendw")).toInt(), 0);
    // Tarikh stays at Yesterday, and the first weighing keeps its stored time, 08:15:00.
    QCOMPARE(column(*m_folder, id, QStringLiteral("Tarikh")).toInt(), Yesterday);
    QCOMPARE(column(*m_folder, id, QStringLiteral("Timefw")).toString(), QStringLiteral("08:15:00"));
    QCOMPARE(seam::testing::shown().size(), 1);
    QCOMPARE(seam::testing::shown().first().text, utf8(kSaved));
    // An edit-mode save closes the form, refreshes the lists at least once, and does not count a
    // new receipt.
    QVERIFY(!form->isVisible());
    QVERIFY(m_refreshes >= 1);
    QCOMPARE(::counter(), QStringLiteral("0"));
}

// A complete receipt opened from the main window and saved untouched: the
// focus starts in the second weight box and leaves it for the save button,
// and the receipt keeps the dates and times it was weighed at.
void TestSave::viewedReceiptKeepsItsTimes() {
    Receipt r;
    r.tarikh = Yesterday;
    r.datefw = QStringLiteral("1403/06/31");
    r.secendw = 7000;
    r.compelet = 1;
    const qint64 id = addReceipt(*m_folder, m_ids, r);
    // The second weighing's stamp is set directly, so it can be told apart from anything a save
    // would write.
    m_folder->exec(
        QStringLiteral("UPDATE TblMain SET Datesw = '1403/06/31', Timesw = '09:40:00' WHERE id = ?"), {id});
    shared().EditMode = true;
    shared().SelectedReceiptId = qint32(id);
    Form form;
    form->onTimer2();
    // For a complete receipt, the focus starts in the second weight box.
    QCOMPARE(form.focusName(), QStringLiteral("Txt_2W"));
    // The clock moves to 16:45 before the click. Any stamp written by the save would show that
    // time instead of the stored one.
    seam::testing::setNow(onDay(16, 45, 0));
    seam::testing::clear();
    seam::testing::answer(false); // no print
    // The click takes the focus from the unchanged second weight box, so no new stamp is taken.
    // The form asks the print question and then closes.
    QTest::mouseClick(form.button(QStringLiteral("Btn_Save")), Qt::LeftButton);
    QCOMPARE(seam::testing::shown().size(), 1);
    QCOMPARE(seam::testing::shown().first().text, utf8(kPrintQuestion));
    QVERIFY(!form->isVisible());
    const QList<std::pair<const char *, QString>> stamps{{"Datefw", QStringLiteral("1403/06/31")},
                                                         {"Timefw", QStringLiteral("08:15:00")},
                                                         {"Datesw", QStringLiteral("1403/06/31")},
                                                         {"Timesw", QStringLiteral("09:40:00")}};
    for (const auto &[name, value] : stamps)
        QCOMPARE(column(*m_folder, id, QLatin1String(name)).toString(), value);
    QCOMPARE(column(*m_folder, id, QStringLiteral("Secendw")).toInt(), 7000);
    QCOMPARE(column(*m_folder, id, QStringLiteral("Compelet")).toInt(), 1);
}

// The write refused by the file, or a step after the row's statement that
// fails (reading the row back, reading the new receipt's id, the commit):
// a save that tells of a failure has stored nothing, so that saving again
// stores the visit once.
void TestSave::failingWrite_data() {
    QTest::addColumn<bool>("openReceipt");
    QTest::addColumn<QString>("failure"); // a failure point, or "" for a refusing trigger
    // Four failure kinds, each for a new and an open receipt, make eight rows. An empty failure
    // point means the trigger refuses the write.
    for (const char *failure : {"", "read back", "saved receipt", "commit"}) {
        const char *name = *failure ? failure : "write refused";
        QTest::addRow("new receipt, %s", name) << false << QString::fromLatin1(failure);
        QTest::addRow("open receipt, %s", name) << true << QString::fromLatin1(failure);
    }
}

void TestSave::failingWrite() {
    QFETCH(bool, openReceipt);
    QFETCH(QString, failure);
    const qint64 id = openReceipt ? addReceipt(*m_folder, m_ids, Receipt()) : 0;
    Form form;
    fillVisit(form, QStringLiteral("12340"), QStringLiteral("7000"));
    QCOMPARE(form->IsNewGhabz, !openReceipt);
    if (failure.isEmpty())
        m_folder->exec(
            QStringLiteral(
                "CREATE TRIGGER refuse BEFORE %1 ON TblMain BEGIN SELECT RAISE(ABORT, 'disk'); END")
                .arg(openReceipt ? QStringLiteral("UPDATE") : QStringLiteral("INSERT")));
    seam::testing::clear();
    if (!failure.isEmpty())
        seam::testing::failAt(failure);
    form->onSave();

    // Every failure shows one Critical save-failed notice. No new row stays behind, an open
    // receipt stays open, and the counter and refresh count stay at 0.
    QCOMPARE(seam::testing::shown().size(), 1);
    QCOMPARE(seam::testing::shown().first().text, utf8(kSaveFailed));
    QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Critical);
    QCOMPARE(receipts(*m_folder), openReceipt ? 1 : 0);
    if (openReceipt)
        QCOMPARE(column(*m_folder, id, QStringLiteral("Compelet")).toInt(), 0);
    QCOMPARE(::counter(), QStringLiteral("0"));
    // The form keeps every input.
    QVERIFY(form->isVisible());
    QCOMPARE(form.box(QStringLiteral("Txt_Pelak_3"))->text(), QStringLiteral("345"));
    QCOMPARE(form.list(QStringLiteral("DtaC_Kala"))->text(), goods());
    QCOMPARE(form.box(QStringLiteral("Txt_2W"))->text(), QStringLiteral("7000"));
    QCOMPARE(m_refreshes, 0);

    // Once the file takes writes again, the same save goes through.
    if (failure.isEmpty())
        m_folder->exec(QStringLiteral("DROP TRIGGER refuse"));
    seam::testing::clear();
    form->onSave();
    // Saving again stores the visit once. Only a new receipt moves the counter, to "1".
    QCOMPARE(receipts(*m_folder), 1);
    QCOMPARE(column(*m_folder, lastId(*m_folder), QStringLiteral("Compelet")).toInt(), 1);
    QCOMPARE(::counter(), openReceipt ? QStringLiteral("0") : QStringLiteral("1"));
}

// A receipt deleted at another station while it is open here (opened from
// the main window, or found for its second weighing): each save says that
// it no longer exists, not a link failure to try again, and none brings it
// back.
void TestSave::receiptDeletedMeanwhile_data() {
    QTest::addColumn<bool>("editMode");
    QTest::newRow("opened from the main window") << true;
    QTest::newRow("second weighing") << false;
}

void TestSave::receiptDeletedMeanwhile() {
    QFETCH(bool, editMode);
    // An open receipt, selected for edit mode and found by the plate for a second weighing.
    const qint64 id = addReceipt(*m_folder, m_ids, Receipt());
    shared().EditMode = editMode;
    shared().SelectedReceiptId = qint32(id);
    Form form;
    if (editMode) {
        form->onTimer2();
        // In edit mode, only the second weight is typed after Timer2's handler has loaded the
        // receipt.
        form.box(QStringLiteral("Txt_2W"))->setText(QStringLiteral("7000"));
        form->keep2W();
    } else {
        fillVisit(form, QStringLiteral("12340"), QStringLiteral("7000"));
        QVERIFY(!form->IsNewGhabz);
    }
    // The receipt is deleted after the form took it in.
    m_folder->exec(QStringLiteral("DELETE FROM TblMain WHERE id = ?"), {id});
    // The second attempt repeats the first, so retrying neither changes the notice nor brings the
    // row back.
    for (int attempt = 0; attempt < 2; ++attempt) {
        seam::testing::clear();
        form->onSave();
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown().first().text, utf8(kReceiptGone));
        QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Critical);
        QCOMPARE(receipts(*m_folder), 0);
    }
    QCOMPARE(m_refreshes, 0);
}

void TestSave::failingCheck() {
    Form form;
    fillVisit(form, QStringLiteral("12340"), QStringLiteral("0"));
    // The drivers' table is renamed, so the save's check of the chosen driver cannot read it.
    m_folder->exec(QStringLiteral("ALTER TABLE tblRanande RENAME TO tblRanandeGone"));
    seam::testing::clear();
    form->onSave();
    QCOMPARE(seam::testing::shown().size(), 1);
    QCOMPARE(seam::testing::shown().first().text, utf8(kSaveFailed));
    QCOMPARE(receipts(*m_folder), 0);
    // The failed check keeps the chosen driver's text and counts nothing.
    QCOMPARE(form.list(QStringLiteral("DtaC_Ranande"))->text(), driver());
    QCOMPARE(::counter(), QStringLiteral("0"));
}

void TestSave::failedLookupRefusesSave() {
    // The seeded open receipt is the one this plate's lookup is meant to find.
    addReceipt(*m_folder, m_ids, Receipt()); // the plate's open receipt, which the lookup cannot read
    Form form;
    // The lookup runs while TblMain is missing, so it reports a data error. The table is renamed
    // back afterwards.
    m_folder->exec(QStringLiteral("ALTER TABLE TblMain RENAME TO TblMainGone"));
    form.lookUp();
    QCOMPARE(seam::testing::shown().first().text, utf8(kDataError));
    m_folder->exec(QStringLiteral("ALTER TABLE TblMainGone RENAME TO TblMain"));
    chooseAll(form);
    setWeights(form, QStringLiteral("0"), QStringLiteral("30000"));
    seam::testing::clear();
    // A plate whose lookup failed is refused with its own notice, so no second receipt is stored
    // beside the open one.
    form->onSave();
    QCOMPARE(seam::testing::shown().first().text, utf8(kLookupFailed));
    QCOMPARE(receipts(*m_folder), 1);

    // The plate typed again finds the open receipt; the save completes it.
    form.box(QStringLiteral("Txt_Pelak_iran"))->setText(QStringLiteral("6"));
    QTest::keyClicks(form.box(QStringLiteral("Txt_Pelak_iran")), QStringLiteral("7"));
    form->onTimer2();
    QVERIFY(!form->IsNewGhabz);
    setWeights(form, QStringLiteral("12340"), QStringLiteral("30000"));
    form->onSave();
    QCOMPARE(receipts(*m_folder), 1);
    // The open receipt is now found and completed, still the only row.
    QCOMPARE(m_folder->scalar(QStringLiteral("SELECT Compelet FROM TblMain")).toInt(), 1);
}

void TestSave::vehicleTypeWithoutFee() {
    // With no fee on any vehicle type, the receipt stores 0 as its fee.
    m_folder->exec(QStringLiteral("UPDATE tblkhodrotype SET TarefeTozin = NULL"));
    Form form;
    fillVisit(form, QStringLiteral("12340"), QStringLiteral("0"));
    form->onSave();
    QCOMPARE(receipts(*m_folder), 1);
    QCOMPARE(column(*m_folder, lastId(*m_folder), QStringLiteral("Tarefe")).toDouble(), 0.0);
}

void TestSave::exitAndHelp() {
    Form form;
    // The help button opens the form's help page from the program folder and does not refresh the
    // lists.
    QTest::mouseClick(form.button(QStringLiteral("XPButton1")), Qt::LeftButton);
    QCOMPARE(seam::testing::pagesOpened(),
             QStringList{programFolder::file(QStringLiteral("Help/NewGhabz.htm"))});
    QCOMPARE(m_refreshes, 0);
    // The exit button closes the form, refreshes the receipt lists once, and stops both timers.
    QTest::mouseClick(form.button(QStringLiteral("Btn_Exit")), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QCOMPARE(m_refreshes, 1);
    QVERIFY(!form.timer(QStringLiteral("Timer1"))->isActive());
    QVERIFY(!form.timer(QStringLiteral("Timer2"))->isActive());
}

// QTEST_MAIN builds the application the widgets need and runs every private slot. The moc include
// is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestSave)
#include "test_save.moc"
