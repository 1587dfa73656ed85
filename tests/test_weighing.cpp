// The weighing form: its controls, the plate entry and open-receipt lookup,
// the pick lists with their codes and the master-data hand-off, and the
// capture of the two weighings.

#include "admin/admin_windows.h"
#include "admin/definitions/coded_tab.h"
#include "admin/definitions/frm_define.h"
#include "platform/database.h"
#include "station/weighing/form_texts.h"
#include "station/window_registry.h"
#include "support/statement_log.h"
#include "support/weighing_form.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>

using namespace weighingTest;
using namespace weighingTexts;

namespace {
// Narrow literals, the Persian row texts and the weighingTexts constants, are decoded as UTF-8 so
// they compare equal to the text the widgets and the message capture hold.
QString utf8(const char *s) { return QString::fromUtf8(s); }

// Counts only the recorded messages flagged as questions, so a test can tell an asked question
// apart from a plain notice when both may be recorded.
int questionsAsked() {
    int n = 0;
    for (const seam::Shown &s : seam::testing::shown())
        n += s.question ? 1 : 0;
    return n;
}

// The panel's colour is the last stop of its Window brush gradient; a brush with no gradient gives
// an invalid QColor, which then fails the comparison.
QColor panelColour(QWidget *panel) {
    const QGradient *g = panel->palette().brush(QPalette::Window).gradient();
    return g ? g->stops().last().second : QColor();
}
} // namespace

// A QtTest suite: QtTest runs init before and cleanup after every slot, and each slot named with
// _data feeds rows to the slot of the same name without the suffix.
class TestWeighing : public QObject {
    Q_OBJECT

private slots:
    // Gives every test a freshly seeded folder, a pinned clock and full rights, so each test
    // starts from known rows and stamps.
    void init();
    // Puts services and the window registry back to default-constructed values, unpins the clock,
    // clears recorded messages and only then releases the folder.
    void cleanup();

    // the window
    void controls_data();
    void controls();
    void openState();
    void openedByTheRegistry();
    void weightBoxLock_data();
    void weightBoxLock();

    // plate entry and lookup
    void plateEntry();
    void pollRealTime();
    void incompletePlateWaits();
    void lookup_data();
    void lookup();
    void foundReceiptFillsForSecondWeighing();
    void emptyWeightQuestion_data();
    void emptyWeightQuestion();
    void retypedDigitLooksUpAgain();
    void editMode();
    void receiptNamingMissingRow();
    void lookupDataFailure();
    void letterBoxEnterAndPlateClick();

    // pick lists and codes
    void codeLookup_data();
    void codeLookup();
    void destinationCodes();
    void listChoice();
    void codeChoosesItsRow_data();
    void codeChoosesItsRow();
    void choiceKeptByKey_data();
    void choiceKeptByKey();
    void listClickRereadsRows();
    void pickListsReadOncePerChange();
    void openMasterData_data();
    void openMasterData();
    void handOffWhileMasterDataOpen_data();
    void handOffWhileMasterDataOpen();
    void handOffRealTime();
    void handOffEdges();
    void namesReachOnlyTheFormThatAsked_data();
    void namesReachOnlyTheFormThatAsked();

    // weight capture
    void readButtons_data();
    void readButtons();
    void keepRounding_data();
    void keepRounding();
    void lockedBoxFilledByButton();
    void passingThroughKeepsStamps_data();
    void passingThroughKeepsStamps();
    void weighingKeepsLookupDay();
    void typedWeightKeysFiltered();

private:
    // The per-test folder holding the database; replaced by init and released by cleanup.
    std::unique_ptr<TestFolder> m_folder;
    // Keys of the rows that seed wrote, used to check which row a list or receipt chose.
    Ids m_ids;
    // The text the live-weight service returns; a test sets it before pressing a read button to
    // stand for what the scale shows, and "00000" is the idle reading.
    QString m_live;
};

void TestWeighing::init() {
    m_folder = std::make_unique<TestFolder>(3);
    m_ids = seed(*m_folder);
    // With the clock pinned, Today, todayText and every stamp the form writes are the same on each
    // run; tests move it with setNow to check stamps.
    seam::testing::setNow(onDay());
    shared().UserId = 1;
    // 255 grants both rights; weightBoxLock shows that 0 locks the weight boxes.
    shared().CanEnterWeight = 255;
    shared().CanEdit = 255;
    m_live = QStringLiteral("00000");
    // The lambda captures this, so a later change to m_live changes what the next read returns
    // without touching the service again.
    services().liveWeightText = [this] { return m_live; };
    // Hooks are nulled so that a test which does not install its own hook opens no window and
    // refreshes nothing.
    services().refreshReceiptLists = nullptr;
    windows().define = nullptr;
    windows().waiting = nullptr;
}

void TestWeighing::cleanup() {
    services() = StationServices();
    windows() = WindowRegistry();
    seam::testing::setNow({});
    seam::testing::clear();
    m_folder.reset();
}

// ------------------------------------------------------------------ window

void TestWeighing::controls_data() {
    // Each row names a widget by object name and the caption it must show; the leading and
    // trailing spaces in the button captions are part of the expected text and are compared
    // exactly.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // The widget's object name doubles as the row name, so a failure names the widget.
    auto row = [](const char *name, const char *text) {
        QTest::newRow(name) << QString::fromLatin1(name) << utf8(text);
    };
    row("Label1", "شماره پلاك");
    row("Btn_EmptyW", "ثبت وزن خالي بار");
    row("Label8", "كد و نام كالا");
    row("Btn_AddKala", " ثبت كالا      ");
    row("Label2", "كد و نام مشتري");
    row("Btn_AddMoshtari", " ثبت مشتري");
    row("Label7", "كد و نام راننده");
    row("Btn_Addranande", " ثبت راننده   ");
    row("Label6", "كد و نوع خودرو");
    row("Btn_Addkhodro", " ثبت نوع خودرو");
    row("Label9", "كد و نام مبدا");
    row("Btn_Addmabda", " ثبت مبدا      ");
    row("Label10", "كد و نام مقصد");
    row("Btn_Addmaghsad", " ثبت مقصد    ");
    row("Label4", "توزين اول");
    row("Btn_1WReading", "خواندن وزن از باسكول");
    row("Label5", "توزين دوم");
    row("Btn_2WReading", "خواندن وزن از باسكول");
    row("Btn_Save", "ثبت قبض");
    row("XPButton1", "راهنما");
    row("Btn_Exit", "خـــــروج");
}

// Labels are checked through QLabel::text; any other widget is fetched through form.button, so a
// named widget that is neither a label nor a button fails there.
void TestWeighing::controls() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    Form form;
    QWidget *w = form.find(name);
    if (auto *l = qobject_cast<QLabel *>(w))
        QCOMPARE(l->text(), text);
    else
        QCOMPARE(form.button(name)->text(), text);
    // Each control must also be visible on the opened form, not just present.
    QVERIFY(w->isVisible());
}

void TestWeighing::openState() {
    Form form;
    QCOMPARE(form->windowTitle(), QStringLiteral("فرم ثبت قبض جديد"));
    QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
    // The size is compared as the two divisions written here, not as a rounded figure.
    QCOMPARE(form->size(), QSize(10860 / 15, 8970 / 15));
    // A new receipt's header panel is green; editMode checks that an edited receipt gets a
    // different colour.
    QCOMPARE(panelColour(form.find(QStringLiteral("Panel3"))), QColor(0x00, 0x80, 0x00));
    // The cursor starts in the first plate box, where the operator begins typing.
    QCOMPARE(form.focusName(), QStringLiteral("Txt_Pelak"));

    // Expected limits and font size for each of the four plate boxes.
    struct Box {
        const char *name;
        int maxLength;
        double points;
    };
    // The letter box Txt_Pelak_harf takes up to three characters while the other boxes take only
    // digits; its font is slightly smaller than the two leading boxes.
    for (const Box &b : {Box{"Txt_Pelak", 2, 27.75}, Box{"Txt_Pelak_3", 3, 27.75},
                         Box{"Txt_Pelak_harf", 3, 26.25}, Box{"Txt_Pelak_iran", 2, 20.25}}) {
        QLineEdit *e = form.box(QLatin1String(b.name));
        QCOMPARE(e->maxLength(), b.maxLength);
        QCOMPARE(e->font().family(), QStringLiteral("B Titr"));
        QCOMPARE(e->font().pointSizeF(), b.points);
        QCOMPARE(e->alignment(), Qt::AlignCenter);
        QCOMPARE(e->palette().color(QPalette::Text), QColor(0xC0, 0x40, 0x00));
    }
    // Only the region box is also checked for bold.
    QVERIFY(form.box(QStringLiteral("Txt_Pelak_iran"))->font().bold());
    // Every code box takes at most six characters.
    for (const char *code :
         {"Code_Kala", "Code_Moshtari", "Code_Ranande", "Code_khodrotype", "Code_Mabda", "Code_Maghsad"})
        QCOMPARE(form.box(QLatin1String(code))->maxLength(), 6);
    // Both weight boxes open showing "0", which the read buttons treat as no weight yet.
    for (const char *w : {"Txt_1W", "Txt_2W"})
        QCOMPARE(form.box(QLatin1String(w))->text(), QStringLiteral("0"));

    // Every list starts empty, nothing chosen.
    for (const char *l :
         {"DtaC_Kala", "DtaC_Moshtari", "DtaC_Ranande", "DtaC_khodrotype", "DtaC_Mabda", "DtaC_Maghsad"}) {
        // Text is empty while count is positive: the rows were read as the form opened, but none
        // is shown or chosen.
        QCOMPARE(form.list(QLatin1String(l))->text(), QString());
        QVERIFY(form.list(QLatin1String(l))->count() > 0);
    }
    // 0 means no goods chosen; the reserved "-" row has id 1, as plateEntry shows.
    QCOMPARE(form->SelKalaId, 0);

    // Timer2 polls the plate boxes every 100 ms and starts a lookup once they are complete; most
    // tests call onTimer2 by hand instead of waiting.
    QCOMPARE(form.timer(QStringLiteral("Timer2"))->interval(), 100);
    QVERIFY(form.timer(QStringLiteral("Timer2"))->isActive());
    // Timer1 ticks every second to take names handed over from the master-data window; it is
    // running as the form opens.
    QCOMPARE(form.timer(QStringLiteral("Timer1"))->interval(), 1000);
    QVERIFY(form.timer(QStringLiteral("Timer1"))->isActive());
    // Every listed data control shares the station's connection string.
    for (const char *dc : {"Adodc1", "Adodc2", "Adodc3", "Adodc4", "Adodc5", "Adodc7", "Adodc8", "Adodc9"})
        QCOMPARE(form.find<DataControl>(QLatin1String(dc))->connectionString(), shared().ConnStr);
    // The goods list reads TblKala sorted by name with Persian collation, so a name typed into it
    // matches the first row in that order.
    QCOMPARE(form.find<DataControl>(QStringLiteral("Adodc2"))->recordSource(),
             QStringLiteral("select * from TblKala  order  by  kalaname collate PERSIAN "));
}

// Only the registry opens the form here: registerStationWindows fills the registry, and the opened
// window must be the one recorded modal window, parented to the caller and deleted on close.
void TestWeighing::openedByTheRegistry() {
    registerStationWindows();
    QWidget parent;
    windows().weighingForm(&parent);
    const QList<QWidget *> modals = seam::testing::modalWindows();
    QCOMPARE(modals.size(), 1);
    auto *form = qobject_cast<FrmNew *>(modals.first());
    QVERIFY(form);
    QCOMPARE(form->parentWidget(), &parent);
    QVERIFY(form->testAttribute(Qt::WA_DeleteOnClose));
}

// CanEnterWeight is a byte right: 0 locks both weight boxes, and each nonzero value tried unlocks
// them.
void TestWeighing::weightBoxLock_data() {
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("locked");
    QTest::newRow("no right") << 0 << true;
    QTest::newRow("granted") << 1 << false;
    QTest::newRow("administrator") << 255 << false;
}

void TestWeighing::weightBoxLock() {
    QFETCH(int, right);
    QFETCH(bool, locked);
    // The row holds an int; quint8 keeps 255 within the byte the right is stored in.
    shared().CanEnterWeight = quint8(right);
    Form form;
    QCOMPARE(form.box(QStringLiteral("Txt_1W"))->isReadOnly(), locked);
    QCOMPARE(form.box(QStringLiteral("Txt_2W"))->isReadOnly(), locked);
}

// -------------------------------------------------------- plate and lookup

void TestWeighing::plateEntry() {
    // Timer2 is taken first so the test can see it stop once the plate is complete.
    Form form;
    QTimer *poll = form.timer(QStringLiteral("Timer2"));
    // The "x" is dropped because the box takes digits; the second digit fills the two-character
    // box and moves the cursor to the next one.
    QTest::keyClicks(form.box(QStringLiteral("Txt_Pelak")), QStringLiteral("1x2"));
    QCOMPARE(form.box(QStringLiteral("Txt_Pelak"))->text(), QStringLiteral("12"));
    // The cursor order is Txt_Pelak, Txt_Pelak_3, Txt_Pelak_iran and then the letter box, so the
    // letter is typed last.
    QCOMPARE(form.focusName(), QStringLiteral("Txt_Pelak_3"));
    QTest::keyClicks(form.box(QStringLiteral("Txt_Pelak_3")), QStringLiteral("345"));
    QCOMPARE(form.focusName(), QStringLiteral("Txt_Pelak_iran"));
    QTest::keyClicks(form.box(QStringLiteral("Txt_Pelak_iran")), QStringLiteral("67"));
    QCOMPARE(form.focusName(), QStringLiteral("Txt_Pelak_harf"));
    // Typing alone starts nothing; the lookup waits for a tick.
    QVERIFY(poll->isActive());

    // One tick with all digit boxes full joins them as 12, 345 and 67 into "1234567", records the
    // day and queries Adodc1 for the newest open receipt of that plate and day.
    form->onTimer2();
    // The letter is not part of the digits used for the lookup.
    QCOMPARE(form->PelakDigits, QStringLiteral("1234567"));
    QCOMPARE(form->TodayNum, Today);
    QCOMPARE(form->TodayText, todayText());
    // Timer2 stops after the lookup, so the same plate is not looked up again on every tick.
    QVERIFY(!poll->isActive()); // one lookup per completed plate
    QVERIFY(form->IsNewGhabz);
    QCOMPARE(form.find<DataControl>(QStringLiteral("Adodc1"))->recordSource(),
             QStringLiteral("select * from TblMain where Khodroid=1234567 and Tarikh=14030701 and Compelet=0 "
                            "order by id desc"));
    // A new receipt: every list "-" (the reserved rows, id 1), codes empty,
    // both weighings 0, the focus left in the letter box.
    for (const char *l :
         {"DtaC_Kala", "DtaC_Moshtari", "DtaC_Ranande", "DtaC_khodrotype", "DtaC_Mabda", "DtaC_Maghsad"})
        QCOMPARE(form.list(QLatin1String(l))->text(), QStringLiteral("-"));
    // Each id is 1, the reserved "-" row of each list.
    for (qint32 id : {form->SelKalaId, form->SelMoshtariId, form->SelRanandeId, form->SelKhodrotypeId,
                      form->SelMabdaId, form->SelMaghsadId})
        QCOMPARE(id, 1);
    QCOMPARE(form.box(QStringLiteral("Txt_1W"))->text(), QStringLiteral("0"));
    QCOMPARE(form.box(QStringLiteral("Txt_2W"))->text(), QStringLiteral("0"));
    // Weight1W holds a QVariant; a new receipt keeps the integer 0, and the stamps stay empty
    // until a weight is taken.
    QCOMPARE(form->Weight1W.value(), QVariant(0));
    QCOMPARE(form->Date1W.value().toString(), QString());
    QCOMPARE(form->Weight2W, 0);
    QCOMPARE(form.focusName(), QStringLiteral("Txt_Pelak_harf"));
    // No empty weight is stored for this plate, so nothing is asked.
    QCOMPARE(questionsAsked(), 0);

    // The letter starts no lookup.
    form.box(QStringLiteral("Txt_Pelak_harf"))->setText(QStringLiteral("ب"));
    QVERIFY(!poll->isActive());
}

// The stored empty weight makes the lookup ask one question, which is how the test sees that the
// lookup ran on its own.
void TestWeighing::pollRealTime() {
    // The one test that lets Timer2 tick by itself.
    addEmptyWeight(*m_folder, 1234567, 8500, QStringLiteral("1403/06/20"), QStringLiteral("07:00:00"));
    Form form;
    // typePlate fills the three digit boxes.
    form.typePlate(QStringLiteral("12"), QStringLiteral("345"), QStringLiteral("67"));
    // Waits up to 2000 ms, plenty for Timer2's 100 ms ticks; exactly one question proves the
    // stopped timer did not look up again.
    QTRY_COMPARE_WITH_TIMEOUT(questionsAsked(), 1, 2000);
    QVERIFY(!form.timer(QStringLiteral("Timer2"))->isActive());
    QCOMPARE(form->PelakDigits, QStringLiteral("1234567"));
}

// The middle box holds two of its three digits, so the plate is incomplete.
void TestWeighing::incompletePlateWaits() {
    Form form;
    form.typePlate(QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("67"));
    // The tick finds the plate incomplete: Timer2 keeps running and neither the digits nor the day
    // are recorded.
    form->onTimer2();
    QVERIFY(form.timer(QStringLiteral("Timer2"))->isActive());
    QCOMPARE(form->PelakDigits, QString());
    QCOMPARE(form->TodayNum, 0);
}

// Only a receipt of Today with Compelet 0 for the same plate is found, the same conditions as the
// query checked in plateEntry.
void TestWeighing::lookup_data() {
    QTest::addColumn<qint32>("tarikh");
    QTest::addColumn<qint32>("compelet");
    QTest::addColumn<double>("plate");
    QTest::addColumn<bool>("found");
    QTest::newRow("open receipt of today") << Today << 0 << 1234567.0 << true;
    QTest::newRow("open receipt of yesterday") << Yesterday << 0 << 1234567.0 << false;
    QTest::newRow("complete receipt of today") << Today << 1 << 1234567.0 << false;
    QTest::newRow("another plate") << Today << 0 << 1234568.0 << false;
}

void TestWeighing::lookup() {
    QFETCH(qint32, tarikh);
    QFETCH(qint32, compelet);
    QFETCH(double, plate);
    QFETCH(bool, found);
    Receipt r;
    r.tarikh = tarikh;
    r.compelet = compelet;
    r.plate = plate;
    // A complete receipt also gets a second weight, as stored receipts that are closed have one.
    r.secendw = compelet ? 7000 : 0;
    addReceipt(*m_folder, m_ids, r);
    Form form;
    // The lookup runs once on the Form helper's plate.
    form.lookUp();
    QCOMPARE(form->IsNewGhabz, !found);
    // A found receipt fills the goods list and the first weight 12340 from the Receipt fixture;
    // otherwise the lists show "-" and the weight stays "0".
    QCOMPARE(form.list(QStringLiteral("DtaC_Kala"))->text(), found ? goods() : QStringLiteral("-"));
    QCOMPARE(form.box(QStringLiteral("Txt_1W"))->text(),
             found ? QStringLiteral("12340") : QStringLiteral("0"));
}

// Both receipts are open and of the same plate and day; the earlier one differs in letter, first
// weight and time so any field read from it would show.
void TestWeighing::foundReceiptFillsForSecondWeighing() {
    // Two open receipts of today: the newest is completed.
    Receipt earlier;
    earlier.harf = QStringLiteral("د");
    earlier.firstw = 9999;
    earlier.timefw = QStringLiteral("07:00:00");
    addReceipt(*m_folder, m_ids, earlier);
    Receipt r;
    r.harf = QStringLiteral("ج");
    addReceipt(*m_folder, m_ids, r);
    Form form;
    // The code boxes are preset so the test can see the lookup clear them.
    for (const char *code : {"Code_Kala", "Code_Moshtari"})
        form.box(QLatin1String(code))->setText(QStringLiteral("99"));
    // The clock moves on so a restamped first weighing would show 11:30 instead of the stored
    // time.
    seam::testing::setNow(onDay(11, 30, 0));
    form.lookUp();

    QVERIFY(!form->IsNewGhabz);
    // The letter comes from the newer receipt, showing the query's newest-first order decides
    // which receipt fills the form.
    QCOMPARE(form.box(QStringLiteral("Txt_Pelak_harf"))->text(), QStringLiteral("ج"));
    const QList<std::pair<const char *, QString>> names{
        {"DtaC_Kala", goods()},       {"DtaC_Moshtari", customer()}, {"DtaC_Ranande", driver()},
        {"DtaC_khodrotype", truck()}, {"DtaC_Mabda", origin()},      {"DtaC_Maghsad", destination()}};
    // Every list shows the name of the row the receipt stores, and each Sel id is that row's key.
    for (const auto &[list, name] : names)
        QCOMPARE(form.list(QLatin1String(list))->text(), name);
    QCOMPARE(form->SelKalaId, qint32(m_ids.kala));
    QCOMPARE(form->SelMoshtariId, qint32(m_ids.moshtari));
    QCOMPARE(form->SelRanandeId, qint32(m_ids.ranande));
    QCOMPARE(form->SelKhodrotypeId, qint32(m_ids.khodro));
    QCOMPARE(form->SelMabdaId, qint32(m_ids.mabda));
    QCOMPARE(form->SelMaghsadId, qint32(m_ids.maghsad));
    // The codes are cleared rather than filled from the chosen rows.
    for (const char *code : {"Code_Kala", "Code_Moshtari"})
        QCOMPARE(form.box(QLatin1String(code))->text(), QString());

    QCOMPARE(form.box(QStringLiteral("Txt_1W"))->text(), QStringLiteral("12340"));
    QCOMPARE(form->Weight1W.value().toDouble(), 12340.0);
    // The first weighing keeps its stored date and time: a reference to the
    // receipt's columns.
    QVERIFY(form->Date1W.isReference());
    QCOMPARE(form->Date1W.value().toString(), QStringLiteral("1403/07/01"));
    QCOMPARE(form->Time1W.value().toString(), QStringLiteral("08:15:00"));
    QCOMPARE(form.box(QStringLiteral("Txt_2W"))->text(), QStringLiteral("0"));
    QCOMPARE(form->Weight2W, 0);
    // The cursor waits in the second weight box with its "0" selected, so the weight typed next
    // replaces it.
    QCOMPARE(form.focusName(), QStringLiteral("Txt_2W"));
    QCOMPARE(form.box(QStringLiteral("Txt_2W"))->selectedText(), QStringLiteral("0"));
}

// One row per answer to the empty-weight question.
void TestWeighing::emptyWeightQuestion_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestWeighing::emptyWeightQuestion() {
    QFETCH(bool, yes);
    // A stored empty weight for the plate is what makes the lookup ask.
    addEmptyWeight(*m_folder, 1234567, 8500, QStringLiteral("1403/06/20"), QStringLiteral("07:00:00"));
    Form form;
    // The answer is queued before the lookup, since the question is asked during it.
    seam::testing::answer(yes);
    form.lookUp();
    // Exactly one message: an Information question asking whether to use the stored empty weight.
    QCOMPARE(seam::testing::shown().size(), 1);
    const seam::Shown q = seam::testing::shown().first();
    QCOMPARE(q.text, utf8(kUseEmptyWeight));
    QCOMPARE(q.title, utf8(kTitle));
    QCOMPARE(q.icon, seam::Icon::Information);
    QVERIFY(q.question);
    // Yes copies the stored weight and its stored date and time into the first weighing; No leaves
    // the weight 0 and both stamps empty.
    QCOMPARE(form.box(QStringLiteral("Txt_1W"))->text(), yes ? QStringLiteral("8500") : QStringLiteral("0"));
    QCOMPARE(form->Weight1W.value().toDouble(), yes ? 8500.0 : 0.0);
    QCOMPARE(form->Date1W.value().toString(), yes ? QStringLiteral("1403/06/20") : QString());
    QCOMPARE(form->Time1W.value().toString(), yes ? QStringLiteral("07:00:00") : QString());
    // Either way the cursor is left in the letter box, as for a new receipt.
    QCOMPARE(form.focusName(), QStringLiteral("Txt_Pelak_harf"));
}

// The first lookup asks once; changing the region box restarts polling, so the completed plate is
// looked up again.
void TestWeighing::retypedDigitLooksUpAgain() {
    addEmptyWeight(*m_folder, 1234567, 8500, QStringLiteral("1403/06/20"), QStringLiteral("07:00:00"));
    Form form;
    form.lookUp();
    QLineEdit *region = form.box(QStringLiteral("Txt_Pelak_iran"));
    // Shortening the region box leaves the plate incomplete.
    region->setText(QStringLiteral("6"));
    form->onTimer2(); // incomplete: waits
    region->setText(QStringLiteral("67"));
    // Setting a digit box back to full restarts Timer2, which had stopped after the first lookup.
    QVERIFY(form.timer(QStringLiteral("Timer2"))->isActive());
    form->onTimer2();
    // Two questions: one from each lookup of the same plate.
    QCOMPARE(questionsAsked(), 2);
}

// An edited receipt is loaded by SelectedReceiptId, not by plate, so the newer open receipt of the
// same plate and day is not the one shown.
void TestWeighing::editMode() {
    Receipt r;
    r.secendw = 7000;
    r.compelet = 1;
    const qint64 id = addReceipt(*m_folder, m_ids, r);
    addReceipt(*m_folder, m_ids, Receipt()); // an open receipt of the same plate and day
    shared().EditMode = true;
    shared().SelectedReceiptId = qint32(id);
    Form form;
    // In edit mode the header panel is olive instead of green.
    QCOMPARE(panelColour(form.find(QStringLiteral("Panel3"))), QColor(0x80, 0x80, 0x00));
    // The digits and plate boxes are filled from the stored receipt as the form opens.
    QCOMPARE(form->PelakDigits, QStringLiteral("1234567"));
    QCOMPARE(form.box(QStringLiteral("Txt_Pelak"))->text(), QStringLiteral("12"));
    QCOMPARE(form.box(QStringLiteral("Txt_Pelak_3"))->text(), QStringLiteral("345"));
    QCOMPARE(form.box(QStringLiteral("Txt_Pelak_iran"))->text(), QStringLiteral("67"));
    // Nothing else until the first tick.
    QCOMPARE(form.list(QStringLiteral("DtaC_Kala"))->text(), QString());
    // The first tick loads the receipt by id.
    form->onTimer2();
    QCOMPARE(form.find<DataControl>(QStringLiteral("Adodc1"))->recordSource(),
             QStringLiteral("select * from TblMain where id=") + QString::number(id));
    // The receipt is not new, and its stored second weight 7000 is shown.
    QVERIFY(!form->IsNewGhabz);
    QCOMPARE(form.list(QStringLiteral("DtaC_Kala"))->text(), goods());
    QCOMPARE(form.box(QStringLiteral("Txt_2W"))->text(), QStringLiteral("7000"));
    // Editing the digits looks nothing up.
    form.box(QStringLiteral("Txt_Pelak"))->setText(QStringLiteral("13"));
    QVERIFY(!form.timer(QStringLiteral("Timer2"))->isActive());
}

// A receipt whose driver row is gone still loads.
void TestWeighing::receiptNamingMissingRow() {
    addReceipt(*m_folder, m_ids, Receipt());
    m_folder->exec(QStringLiteral("DELETE FROM tblRanande WHERE Ranandeid = ?"), {m_ids.ranande});
    Form form;
    form.lookUp();
    QVERIFY(!form->IsNewGhabz);
    // The missing driver shows no name and id 0, while the other lists are still named and no
    // message is shown.
    QCOMPARE(form.list(QStringLiteral("DtaC_Ranande"))->text(), QString());
    QCOMPARE(form->SelRanandeId, 0);
    QCOMPARE(form.list(QStringLiteral("DtaC_Mabda"))->text(), origin());
    QVERIFY(seam::testing::shown().isEmpty());
}

// Dropping QrFixWeight makes the lookup's read fail.
void TestWeighing::lookupDataFailure() {
    Form form;
    m_folder->exec(QStringLiteral("DROP TABLE QrFixWeight"));
    form.lookUp();
    // The failure is reported once as a Critical kDataError message and the form stays open.
    QCOMPARE(seam::testing::shown().size(), 1);
    QCOMPARE(seam::testing::shown().first().text, utf8(kDataError));
    QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Critical);
    QVERIFY(form->isVisible());
    // The form stays usable.
    form.box(QStringLiteral("Code_Kala"))->setText(QStringLiteral("7"));
    // onCodeEnter returns true when it ran a lookup; the code lookup still works after the
    // failure.
    QVERIFY(form->onCodeEnter(FrmNew::Kala));
    QCOMPARE(form.list(QStringLiteral("DtaC_Kala"))->text(), goods());
}

// Return in the letter box moves on to the first code box.
void TestWeighing::letterBoxEnterAndPlateClick() {
    Form form;
    QLineEdit *harf = form.box(QStringLiteral("Txt_Pelak_harf"));
    harf->setFocus();
    QTest::keyClick(harf, Qt::Key_Return);
    QCOMPARE(form.focusName(), QStringLiteral("Code_Kala"));

    QLineEdit *pelak = form.box(QStringLiteral("Txt_Pelak"));
    pelak->setText(QStringLiteral("12"));
    // A click in a plate box selects its whole text, so typing replaces the old digits.
    QTest::mouseClick(pelak, Qt::LeftButton);
    QCOMPARE(form.focusName(), QStringLiteral("Txt_Pelak"));
    QCOMPARE(pelak->selectedText(), QStringLiteral("12"));
}

// ---------------------------------------------------- pick lists and codes

void TestWeighing::codeLookup_data() {
    // A row with an empty name is an unknown code: one kNoSuchCode message, the box cleared, the
    // list left as it was and the cursor kept in the box.
    QTest::addColumn<QString>("codeBox");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("name"); // empty: unknown code
    QTest::addColumn<QString>("next");
    // A known code fills its list and moves the cursor to the next code box; the destination code
    // moves it to the first weight box instead.
    QTest::newRow("goods 7") << "Code_Kala"
                             << "7"
                             << "DtaC_Kala" << goods() << "Code_Moshtari";
    // "007" finds the same row as "7", so leading zeros do not matter.
    QTest::newRow("goods 007") << "Code_Kala"
                               << "007"
                               << "DtaC_Kala" << goods() << "Code_Moshtari";
    QTest::newRow("customer 5") << "Code_Moshtari"
                                << "5"
                                << "DtaC_Moshtari" << customer() << "Code_Ranande";
    QTest::newRow("driver 3") << "Code_Ranande"
                              << "3"
                              << "DtaC_Ranande" << driver() << "Code_khodrotype";
    QTest::newRow("vehicle type 2") << "Code_khodrotype"
                                    << "2"
                                    << "DtaC_khodrotype" << truck() << "Code_Mabda";
    QTest::newRow("origin 1") << "Code_Mabda"
                              << "1"
                              << "DtaC_Mabda" << origin() << "Code_Maghsad";
    QTest::newRow("destination 4") << "Code_Maghsad"
                                   << "4"
                                   << "DtaC_Maghsad" << destination() << "Txt_1W";
    QTest::newRow("unknown customer") << "Code_Moshtari"
                                      << "99"
                                      << "DtaC_Moshtari" << QString() << "Code_Moshtari";
    // Text that is not all digits is treated as an unknown code.
    QTest::newRow("pasted text") << "Code_Kala"
                                 << "7x"
                                 << "DtaC_Kala" << QString() << "Code_Kala";
}

// The codeBox, list and next columns hold object names used to find the widgets.
void TestWeighing::codeLookup() {
    QFETCH(QString, codeBox);
    QFETCH(QString, code);
    QFETCH(QString, listName);
    QFETCH(QString, name);
    QFETCH(QString, next);
    Form form;
    DataCombo *list = form.list(listName);
    list->setText(goods2()); // a name the list does not hold: unchanged by an unknown code
    QLineEdit *box = form.box(codeBox);
    box->setFocus();
    box->setText(code);
    // Return in the code box runs the lookup.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(form.focusName(), next);
    if (name.isEmpty()) {
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown().first().text, utf8(kNoSuchCode));
        QCOMPARE(seam::testing::shown().first().title, utf8(kTitle));
        QCOMPARE(box->text(), QString());
        QCOMPARE(list->text(), goods2());
    } else {
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(list->text(), name);
        // A known code also binds the row's key, not only its shown name.
        QVERIFY(!list->boundText().isEmpty());
        QCOMPARE(box->text(), code);
    }
    // Landing in the first weight box selects its "0", as in foundReceiptFillsForSecondWeighing.
    if (next == QLatin1String("Txt_1W"))
        QCOMPARE(form.box(next)->selectedText(), QStringLiteral("0"));
}

// The destination list has its own rule for an unknown code.
void TestWeighing::destinationCodes() {
    Form form;
    QLineEdit *box = form.box(QStringLiteral("Code_Maghsad"));
    box->setText(QStringLiteral("4"));
    QVERIFY(form->onCodeEnter(FrmNew::Maghsad));
    // Code 4 chooses the seeded destination.
    QCOMPARE(form->SelMaghsadId, qint32(m_ids.maghsad));
    // An unknown destination code also sets the list to "-" (id 1).
    box->setText(QStringLiteral("44"));
    // An unknown destination code still runs a lookup and also sets the list to the reserved "-"
    // row.
    QVERIFY(form->onCodeEnter(FrmNew::Maghsad));
    QCOMPARE(form.list(QStringLiteral("DtaC_Maghsad"))->text(), QStringLiteral("-"));
    QCOMPARE(form->SelMaghsadId, 1);
    // Enter in an empty box looks nothing up.
    QVERIFY(!form->onCodeEnter(FrmNew::Maghsad));
    QCOMPARE(seam::testing::shown().size(), 1);
}

// The twin takes code 9 and a higher key than the seeded goods row.
void TestWeighing::listChoice() {
    // Two goods rows of one name: a name typed chooses the first in the
    // list's order (a code tells them apart: codeChoosesItsRow).
    m_folder->exec(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, 9)"), {goods()});
    const qint64 twin = m_folder->scalar(QStringLiteral("SELECT max(kalaid) FROM TblKala")).toLongLong();
    QVERIFY(twin != m_ids.kala);
    Form form;
    DataCombo *list = form.list(QStringLiteral("DtaC_Kala"));
    list->lineEdit()->setText(goods());
    // Typing the name into the list chooses the seeded row, the first of the two in the list's
    // order.
    QCOMPARE(form->SelKalaId, qint32(m_ids.kala));
    // A typed name that matches no row chooses nothing.
    list->lineEdit()->setText(QStringLiteral("آهن"));
    // A name that matches no row resets the choice to 0.
    QCOMPARE(form->SelKalaId, 0);
    // goods2 names a second seeded goods row, which its name finds.
    list->lineEdit()->setText(goods2());
    QCOMPARE(form->SelKalaId, qint32(m_ids.kala2));
}

namespace {
// The coded lists of the form, as the receipt stores their choice.
struct CodedList {
    // Which list this entry describes, as the FrmNew::Item used by onCodeEnter.
    FrmNew::Item item;
    const char *codeBox, *list, *table, *idColumn, *nameColumn, *codeColumn, *receiptColumn;
};
// Entries follow the FrmNew::Item order, so kCodedLists[item] finds an item's entry; origin and
// destination share tblmabdamaghsad but store their choice in different TblMain columns.
const CodedList kCodedLists[] = {
    {FrmNew::Kala, "Code_Kala", "DtaC_Kala", "TblKala", "kalaid", "kalaname", "kalaCode", "Kalaid"},
    {FrmNew::Moshtari, "Code_Moshtari", "DtaC_Moshtari", "tblmoshtari", "moshtariid", "moshtariname",
     "moshtaricode", "Moshtariid"},
    {FrmNew::Ranande, "Code_Ranande", "DtaC_Ranande", "tblRanande", "Ranandeid", "RanandeName", "RanandeCode",
     "Ranandeid"},
    {FrmNew::Khodrotype, "Code_khodrotype", "DtaC_khodrotype", "tblkhodrotype", "KhodroID", "KhodroName",
     "KhodroCode", "Khodrotypeid"},
    {FrmNew::Mabda, "Code_Mabda", "DtaC_Mabda", "tblmabdamaghsad", "Mabdamaghsadid", "MabdamaghsadName",
     "MabdamaghsadCode", "Mabdaid"},
    {FrmNew::Maghsad, "Code_Maghsad", "DtaC_Maghsad", "tblmabdamaghsad", "Mabdamaghsadid", "MabdamaghsadName",
     "MabdamaghsadCode", "Maghsadid"},
};

// Pointers to the Sel id members in the same item order; item must be below ItemCount.
qint32 chosenId(const FrmNew &form, FrmNew::Item item) {
    const qint32 FrmNew::*ids[FrmNew::ItemCount] = {&FrmNew::SelKalaId,    &FrmNew::SelMoshtariId,
                                                    &FrmNew::SelRanandeId, &FrmNew::SelKhodrotypeId,
                                                    &FrmNew::SelMabdaId,   &FrmNew::SelMaghsadId};
    // Reads the chosen id of item through its member pointer.
    return form.*ids[item];
}

// A row of a coded table with the key, name and code given; a vehicle type
// weighs for a fee of its own (its key times 1000).
void addCodedRow(Database &db, const CodedList &l, qint64 key, const QString &name, int code) {
    // The key is inserted explicitly, so a test can refer to rows 11, 12 and 13 by key.
    db.execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                   .arg(QLatin1String(l.table), QLatin1String(l.idColumn), QLatin1String(l.nameColumn),
                        QLatin1String(l.codeColumn)),
               {key, name, code});
    // The fee is the key times 1000: key 12 gives 12000, checked after a save in
    // codeChoosesItsRow.
    if (l.item == FrmNew::Khodrotype)
        db.execute(QStringLiteral("UPDATE tblkhodrotype SET TarefeTozin = ? WHERE KhodroID = ?"),
                   {double(key * 1000), key});
}

// A column of the receipt saved last.
QVariant lastReceipt(TestFolder &f, const char *column) {
    // The receipt saved last is the one with the highest id.
    return f.scalar(
        QStringLiteral("SELECT %1 FROM TblMain ORDER BY id DESC LIMIT 1").arg(QLatin1String(column)));
}

// A first weighing saved: the save says so and the receipt stores the row
// of key in the list's column.
void saveStores(Form &form, TestFolder &f, const CodedList &l, qint64 key) {
    // keep1W takes the typed weight, so the save has a first weighing of 12340.
    form.box(QStringLiteral("Txt_1W"))->setText(QStringLiteral("12340"));
    form->keep1W();
    form->onSave();
    // Exactly one kSaved message means the save succeeded and nothing else was shown.
    QCOMPARE(seam::testing::shown().size(), 1);
    QCOMPARE(seam::testing::shown().first().text, utf8(kSaved));
    QCOMPARE(lastReceipt(f, l.receiptColumn).toLongLong(), key);
}

// Renames one row of the list's table, found by key.
void renameCodedRow(Database &db, const CodedList &l, qint64 key, const QString &name) {
    db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                   .arg(QLatin1String(l.table), QLatin1String(l.nameColumn), QLatin1String(l.idColumn)),
               {name, key});
}
} // namespace

// The list column is an index into kCodedLists.
void TestWeighing::codeChoosesItsRow_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("change");
    const char *names[] = {"goods", "customer", "driver", "vehicle type", "origin", "destination"};
    // Six lists by three changes give eighteen rows.
    for (int i = 0; i < FrmNew::ItemCount; ++i)
        for (const char *change : {"twin names", "renamed meanwhile", "added meanwhile"})
            QTest::addRow("%s, %s", names[i], change) << i << QString::fromLatin1(change);
}

// A leading comment covers the three cases; the checks below hold for all six lists.
void TestWeighing::codeChoosesItsRow() {
    // Rows 11 and 12 of the list's table, codes 61 and 62; the operator
    // types 62. Twin names: both rows carry one name. Renamed meanwhile:
    // another program renames 11 and gives 12 the name 11 had, which the
    // form's list still holds for 11. Added meanwhile: another program adds
    // 12 after the form read its list. Each time row 12 is chosen, shown
    // with its name as stored now, and stored on the receipt.
    QFETCH(int, list);
    QFETCH(QString, change);
    const CodedList &l = kCodedLists[list];
    const QString reza = QStringLiteral("رضا قاسمی"), ali = QStringLiteral("علی رضایی"),
                  hamid = QStringLiteral("حمید");
    // The form's own connection, through which rows present before the form opens are written.
    auto own = Database::open(m_folder->connStr());
    addCodedRow(*own, l, 11, reza, 61);
    if (change == QLatin1String("twin names"))
        addCodedRow(*own, l, 12, reza, 62);
    else if (change == QLatin1String("renamed meanwhile"))
        addCodedRow(*own, l, 12, ali, 62);

    Form form;
    // The lookup finds no receipt, so every list starts from a new receipt.
    form.lookUp();
    {
        // A second connection straight on the database file stands for another program; the block
        // ends before the form reads again, so its writes are closed first.
        auto other =
            Database::openFile(m_folder->file(QStringLiteral("Data/db.mdb")), testDatabasePassword(), false);
        if (change == QLatin1String("renamed meanwhile")) {
            renameCodedRow(*other, l, 11, hamid);
            renameCodedRow(*other, l, 12, reza);
        } else if (change == QLatin1String("added meanwhile")) {
            addCodedRow(*other, l, 12, ali, 62);
        }
    }
    // Row 12 ends up named as added in the added case and as renamed in the other two, where the
    // renamed case hands it the old name of row 11.
    const QString shown = change == QLatin1String("added meanwhile") ? ali : reza;

    form.box(QLatin1String(l.codeBox))->setText(QStringLiteral("62"));
    // Code 62 chooses row 12 in every case, with no message.
    QVERIFY(form->onCodeEnter(l.item));
    QVERIFY(seam::testing::shown().isEmpty());
    QCOMPARE(form.list(QLatin1String(l.list))->text(), shown);
    // The list binds key 12 as text, whatever name it shows.
    QCOMPARE(form.list(QLatin1String(l.list))->boundText(), QStringLiteral("12"));
    QCOMPARE(chosenId(*form.get(), l.item), 12);

    // The saved receipt stores key 12 in the list's own column.
    saveStores(form, *m_folder, l, 12);
    // The fee is the chosen vehicle type's.
    if (l.item == FrmNew::Khodrotype)
        QCOMPARE(lastReceipt(*m_folder, "Tarefe").toDouble(), 12000.0);
}

// Five ways of choosing row 12; each must survive what follows it and reach the saved receipt.
void TestWeighing::choiceKeptByKey_data() {
    QTest::addColumn<QString>("way");
    for (const char *way :
         {"code, then a click in the list", "code, then a click after another program wrote",
          "origin code, then a destination added meanwhile", "handed over from the master-data form",
          "open receipt of the plate"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

void TestWeighing::choiceKeptByKey() {
    // Rows 11 and 12 of one name (goods, or places for the origin); row 12
    // is chosen one way or another and stays chosen through what follows,
    // up to the stored receipt.
    QFETCH(QString, way);
    // The origin row uses the places table; every other row uses goods.
    const bool places = way.startsWith(QLatin1String("origin"));
    const CodedList &l = kCodedLists[places ? FrmNew::Mabda : FrmNew::Kala];
    const QString twin = QStringLiteral("رضا قاسمی");
    auto own = Database::open(m_folder->connStr());
    addCodedRow(*own, l, 11, twin, 61);
    // When the row comes from the master-data form it is added later, while the weighing form is
    // open.
    const bool handedOver = way.startsWith(QLatin1String("handed"));
    if (!handedOver)
        addCodedRow(*own, l, 12, twin, 62);
    // The open receipt stores goods key 12, so the plate lookup chooses row 12.
    if (way.startsWith(QLatin1String("open receipt"))) {
        Ids ids = m_ids;
        ids.kala = 12;
        addReceipt(*m_folder, ids, Receipt());
    }

    Form form;
    form.lookUp();
    auto typeCode = [&form](const CodedList &list, const char *code) {
        form.box(QLatin1String(list.codeBox))->setText(QLatin1String(code));
        QVERIFY(form->onCodeEnter(list.item));
    };
    auto other = [this] {
        return Database::openFile(m_folder->file(QStringLiteral("Data/db.mdb")), testDatabasePassword(),
                                  false);
    };
    // A click in the list reads its rows again; the twin names must not move the choice to row 11,
    // even after a write to another table.
    if (way.startsWith(QLatin1String("code"))) {
        typeCode(l, "62");
        if (way.contains(QLatin1String("another program")))
            addCodedRow(*other(), kCodedLists[FrmNew::Moshtari], 40, QStringLiteral("حمید"), 40);
        QTest::mouseClick(form.list(QLatin1String(l.list))->lineEdit(), Qt::LeftButton);
    } else if (places) {
        typeCode(l, "62");
        addCodedRow(*other(), l, 13, QStringLiteral("حمید"), 63);
        typeCode(kCodedLists[FrmNew::Maghsad], "63");
        QCOMPARE(form->SelMaghsadId, 13);
    } else if (handedOver) {
        // Saved in the master-data form while the weighing form is open.
        addCodedRow(*own, l, 12, twin, 62);
        shared().NewKalaID = 12;
        form->onTimer1();
    }
    // Both rows show the same name, so only the id tells that row 12 stayed chosen.
    QCOMPARE(form.list(QLatin1String(l.list))->text(), twin);
    QCOMPARE(chosenId(*form.get(), l.item), 12);

    saveStores(form, *m_folder, l, 12);
}

// A name typed before its row exists chooses nothing.
void TestWeighing::listClickRereadsRows() {
    Form form;
    DataCombo *list = form.list(QStringLiteral("DtaC_Mabda"));
    const int before = list->count();
    list->lineEdit()->setText(QStringLiteral("شيراز"));
    QCOMPARE(form->SelMabdaId, 0);
    m_folder->exec(
        QStringLiteral("INSERT INTO tblmabdamaghsad (MabdamaghsadName, MabdamaghsadCode) VALUES (?, 6)"),
        {QStringLiteral("شيراز")});
    // The click reads the list again and picks up the new row.
    QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
    QCOMPARE(list->count(), before + 1);
    // The shown name now names a row: its id follows; the shared rows of the
    // destination list are read again too.
    QVERIFY(form->SelMabdaId > 1);
    // The destination list is read again too and counts one more row, since it shares the places
    // table with the origin list.
    QCOMPARE(form.list(QStringLiteral("DtaC_Maghsad"))->count(), before + 1);
}

// Counts reads of each pick-list table through a log on a connection of the test's own.
void TestWeighing::pickListsReadOncePerChange() {
    // Each list is read once as the form opens; a second window of the same
    // lists, a click on a list whose table did not change, read nothing.
    auto db = Database::open(m_folder->connStr());
    StatementLog log(*db);
    // Origin and destination share tblmabdamaghsad, which is read once for both lists.
    const QStringList tables{"TblKala", "tblmoshtari", "tblRanande", "tblmabdamaghsad", "tblkhodrotype"};
    const auto reads = [&] {
        QList<int> n;
        for (const QString &t : tables)
            n << log.listReads(t);
        return n;
    };
    Form form;
    // Opening the first form reads each table once.
    QCOMPARE(reads(), (QList<int>{1, 1, 1, 1, 1}));
    log.clear();
    Form second;
    DataCombo *list = form.list(QStringLiteral("DtaC_Moshtari"));
    QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
    // A second form and a click on an unchanged list read nothing, yet the second form shows the
    // same rows.
    QCOMPARE(reads(), (QList<int>{0, 0, 0, 0, 0}));
    QCOMPARE(second.list(QStringLiteral("DtaC_Moshtari"))->count(), list->count());

    // A customer saved in the master-data window: its list is read once
    // when the form takes it up.
    const int before = list->count();
    m_folder->exec(QStringLiteral("INSERT INTO tblmoshtari (moshtariname, moshtaricode) VALUES (?, 55)"),
                   {QStringLiteral("آرین")});
    shared().NewMoshtariID =
        m_folder->scalar(QStringLiteral("SELECT moshtariid FROM tblmoshtari WHERE moshtaricode = 55")).toInt();
    // The tick takes NewMoshtariID and reads only the customer table again.
    form->onTimer1();
    QCOMPARE(list->text(), QStringLiteral("آرین"));
    QCOMPARE(list->count(), before + 1);
    QCOMPARE(reads(), (QList<int>{0, 1, 0, 0, 0}));
}

// Each add button opens the master-data window on its own tab; forMabda tells whether the button
// sets AddForMabda.
void TestWeighing::openMasterData_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("forMabda"); // -1: unchanged
    QTest::addColumn<bool>("timerOn");
    QTest::newRow("goods") << "Btn_AddKala" << 0 << -1 << true;
    QTest::newRow("customers") << "Btn_AddMoshtari" << 1 << -1 << true;
    QTest::newRow("drivers") << "Btn_Addranande" << 2 << -1 << true;
    // Origin and destination share tab 3; the flag tells the master-data window which list its new
    // place is for.
    QTest::newRow("origin") << "Btn_Addmabda" << 3 << 1 << true;
    QTest::newRow("destination") << "Btn_Addmaghsad" << 3 << 0 << true;
    // The empty-weight button does not start the hand-off timer.
    QTest::newRow("empty weights") << "Btn_EmptyW" << 4 << -1 << false;
    QTest::newRow("vehicle types") << "Btn_Addkhodro" << 5 << -1 << true;
}

void TestWeighing::openMasterData() {
    QFETCH(QString, button);
    QFETCH(int, tab);
    QFETCH(int, forMabda);
    QFETCH(bool, timerOn);
    Form form;
    QTimer *handOff = form.timer(QStringLiteral("Timer1"));
    // The timer is stopped first, so seeing it active inside the window proves the click started
    // it.
    handOff->stop();
    // AddForMabda is preset to the opposite of what the button sets, so a button that sets nothing
    // leaves it true and a set value shows as a change.
    const bool before = !(forMabda == 1); // the opposite of what the button sets
    shared().AddForMabda = before;
    QList<int> opened;
    bool runningWhileOpen = false;
    // The stub stands in for opening the window: the click calls it with the form as parent and
    // the tab, and the timer is read while it runs.
    windows().define = [&](QWidget *parent, int t) {
        QCOMPARE(parent, static_cast<QWidget *>(form.get()));
        opened << t;
        runningWhileOpen = handOff->isActive();
    };
    QTest::mouseClick(form.button(button), Qt::LeftButton);
    QCOMPARE(opened, QList<int>{tab});
    QCOMPARE(runningWhileOpen, timerOn);
    QCOMPARE(shared().AddForMabda, forMabda < 0 ? before : forMabda == 1);
}

void TestWeighing::handOffWhileMasterDataOpen_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("otherList");
    QTest::newRow("origin") << "Btn_Addmabda"
                            << "DtaC_Mabda"
                            << "DtaC_Maghsad";
    QTest::newRow("destination") << "Btn_Addmaghsad"
                                 << "DtaC_Maghsad"
                                 << "DtaC_Mabda";
}

// The master-data window saves a place and the form takes it while the window is still open.
void TestWeighing::handOffWhileMasterDataOpen() {
    QFETCH(QString, button);
    QFETCH(QString, listName);
    QFETCH(QString, otherList);
    Form form;
    const QString place = QStringLiteral("قم");
    QString shownWhileOpen;
    windows().define = [&](QWidget *, int) {
        // The master-data form saves a place and is still open.
        m_folder->exec(QStringLiteral("INSERT INTO tblmabdamaghsad (MabdamaghsadName, MabdamaghsadCode) "
                                      "VALUES (?, 9)"),
                       {place});
        shared().NewMabdamaghsadID =
            m_folder->scalar(QStringLiteral("SELECT max(Mabdamaghsadid) FROM tblmabdamaghsad")).toInt();
        // Timer1's handler is called inside the window's run, standing for a tick while the window
        // is open.
        form->onTimer1();
        shownWhileOpen = form.list(listName)->text();
    };
    QTest::mouseClick(form.button(button), Qt::LeftButton);
    // The place goes to the list whose button opened the window and the other list stays empty.
    QCOMPARE(shownWhileOpen, place);
    QCOMPARE(form.list(otherList)->text(), QString());
    // The chosen id is the new row's key.
    const qint32 id = listName == QLatin1String("DtaC_Mabda") ? form->SelMabdaId : form->SelMaghsadId;
    QCOMPARE(id, m_folder->scalar(QStringLiteral("SELECT max(Mabdamaghsadid) FROM tblmabdamaghsad")).toInt());
    // The handed value is cleared once taken and the timer stops.
    QCOMPARE(shared().NewMabdamaghsadID, 0);
    QVERIFY(!form.timer(QStringLiteral("Timer1"))->isActive());
}

// While the stub runs, QTRY processes events, so Timer1's one-second ticks fire on their own.
void TestWeighing::handOffRealTime() {
    // The one test that lets Timer1 tick by itself, while the master-data
    // form is still open.
    Form form;
    const QString name = QStringLiteral("گچ");
    bool shown = false;
    windows().define = [&](QWidget *, int tab) {
        QCOMPARE(tab, 0);
        m_folder->exec(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, 12)"), {name});
        shared().NewKalaID = m_folder->scalar(QStringLiteral("SELECT max(kalaid) FROM TblKala")).toInt();
        // Waits up to 3000 ms, room for at least two one-second ticks.
        QTRY_COMPARE_WITH_TIMEOUT(form.list(QStringLiteral("DtaC_Kala"))->text(), name, 3000);
        shown = true;
    };
    QTest::mouseClick(form.button(QStringLiteral("Btn_AddKala")), Qt::LeftButton);
    QVERIFY(shown);
    // The tick cleared NewKalaID and chose the new row.
    QCOMPARE(shared().NewKalaID, 0);
    QCOMPARE(form->SelKalaId, m_folder->scalar(QStringLiteral("SELECT max(kalaid) FROM TblKala")).toInt());
}

void TestWeighing::handOffEdges() {
    Form form;
    QTimer *handOff = form.timer(QStringLiteral("Timer1"));
    // Nothing pending: the tick does nothing and the timer keeps running.
    form->onTimer1();
    QVERIFY(handOff->isActive());
    QVERIFY(seam::testing::shown().isEmpty());

    // Every pending value is taken in one tick; the code boxes stay.
    form.box(QStringLiteral("Code_Kala"))->setText(QStringLiteral("8"));
    shared().NewKalaID = qint32(m_ids.kala);
    shared().NewMoshtariID = qint32(m_ids.moshtari);
    shared().NewRanandeID = qint32(m_ids.ranande);
    shared().NewKhodroID = qint32(m_ids.khodro);
    form->onTimer1();
    QCOMPARE(form.list(QStringLiteral("DtaC_Kala"))->text(), goods());
    QCOMPARE(form.list(QStringLiteral("DtaC_Moshtari"))->text(), customer());
    QCOMPARE(form.list(QStringLiteral("DtaC_Ranande"))->text(), driver());
    QCOMPARE(form.list(QStringLiteral("DtaC_khodrotype"))->text(), truck());
    QCOMPARE(form->SelKhodrotypeId, qint32(m_ids.khodro));
    QCOMPARE(form.box(QStringLiteral("Code_Kala"))->text(), QStringLiteral("8"));
    // Every handed value is cleared in the same tick, and the timer then stops.
    QCOMPARE(shared().NewKalaID + shared().NewMoshtariID + shared().NewRanandeID + shared().NewKhodroID, 0);
    QVERIFY(!handOff->isActive());

    // A value naming a row that is gone: no name, taken all the same.
    shared().NewKalaID = 9999;
    form->onTimer1();
    QCOMPARE(form.list(QStringLiteral("DtaC_Kala"))->text(), QString());
    QCOMPARE(form->SelKalaId, 0);
    QCOMPARE(shared().NewKalaID, 0);

    // The empty-weight button neither starts the timer nor changes a list.
    windows().define = [](QWidget *, int) {};
    QTest::mouseClick(form.button(QStringLiteral("Btn_EmptyW")), Qt::LeftButton);
    QVERIFY(!handOff->isActive());
}

// A name saved in the master-data window reaches the form whose add button
// opened it: one its timer took while the window was open, and at the
// window's close the last saved of each list that it had not taken. Nothing
// stays pending, so a form opened afterwards on a stored receipt (to view and
// edit it, or for its second weighing) shows and saves that receipt's own
// names.
void TestWeighing::namesReachOnlyTheFormThatAsked_data() {
    // The data columns are annotated; the two rows cover a hand-off across tabs and a renamed row.
    QTest::addColumn<QString>("button"); // the add button that opens the window
    QTest::addColumn<int>("laterTab");   // where the name taken at the close is saved
    QTest::addColumn<bool>("rename");    // ... as the first name renamed, else a new row there
    QTest::addColumn<QString>("list");   // the form's list that shows it
    // A place is saved on the origin tab, then a new vehicle type on tab 5, which the form must
    // show at the close.
    QTest::newRow("a place taken, then a vehicle type") << "Btn_Addmabda" << 5 << false << "DtaC_khodrotype";
    // A goods row is saved, then renamed on the same tab; the rename is what the form must show at
    // the close.
    QTest::newRow("goods added, then renamed") << "Btn_AddKala" << 0 << true << "DtaC_Kala";
}

void TestWeighing::namesReachOnlyTheFormThatAsked() {
    QFETCH(QString, button);
    QFETCH(int, laterTab);
    QFETCH(bool, rename);
    QFETCH(QString, list);
    // With the admin windows registered, the add button opens the real master-data window.
    registerAdminWindows();
    const QString first = QStringLiteral("نام اول"), later = QStringLiteral("abc");
    {
        Form form;
        QTest::mouseClick(form.button(button), Qt::LeftButton);
        // QPointer reads null if the window is deleted, so the checks after the save do not touch
        // a deleted window.
        QPointer<FrmDefine> define = qobject_cast<FrmDefine *>(seam::testing::modalWindows().value(0));
        QVERIFY(define);
        // Saves on a tab of the real window: new or edit, then the name box named by the tab's
        // spec, then save, which must leave the tab browsing.
        auto save = [&](int tab, bool edit, const QString &name) {
            define->tabControl()->setCurrentIndex(tab);
            CodedTab *t = define->codedTab(tab);
            edit ? t->onEdit() : t->onNew();
            define->findChild<QLineEdit *>(QString::fromUtf8(t->spec().nameBox))->setText(name);
            t->onSave();
            QCOMPARE(t->state(), CodedTab::State::Browse);
        };
        save(define->tabControl()->currentIndex(), false, first);
        // The first name is taken by a tick while the window is open.
        form->onTimer1(); // taken while the window is open
        QCOMPARE(form.list(button == QLatin1String("Btn_AddKala") ? QStringLiteral("DtaC_Kala")
                                                                  : QStringLiteral("DtaC_Mabda"))
                     ->text(),
                 first);
        save(laterTab, rename, later);
        // Neither save showed a message.
        QVERIFY(seam::testing::shown().isEmpty());

        // Closing the window hands the later name to the form, and nothing stays pending.
        define->findChild<QPushButton *>(QStringLiteral("Btn_exit"))->click();
        QCOMPARE(form.list(list)->text(), later);
        const SharedState &s = shared();
        QCOMPARE(s.NewKalaID + s.NewMoshtariID + s.NewRanandeID + s.NewMabdamaghsadID + s.NewKhodroID, 0);
        form->close();
    }

    // The receipt's own names, goods and vehicle type (fee 15000), stay: an
    // open receipt of today, which its plate finds for the second weighing.
    const qint64 id = addReceipt(*m_folder, m_ids, Receipt());
    // The same open receipt is opened twice: once found by its plate for the second weighing, once
    // in edit mode by id.
    for (bool view : {false, true}) {
        shared().EditMode = view;
        shared().SelectedReceiptId = qint32(id);
        Form form;
        if (view)
            form->onTimer2();
        else
            form.lookUp(); // the plate of the receipt: its second weighing
        // A tick after opening must take nothing, so the receipt's own names stay.
        form->onTimer1();
        QCOMPARE(form.list(QStringLiteral("DtaC_Kala"))->text(), goods());
        QCOMPARE(form.list(QStringLiteral("DtaC_khodrotype"))->text(), truck());
        QCOMPARE(form->SelKalaId, qint32(m_ids.kala));
        QCOMPARE(form->SelKhodrotypeId, qint32(m_ids.khodro));
        // Only the edit-mode form is saved.
        if (!view)
            continue;
        seam::testing::clear();
        form->onSave();
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown().first().text, utf8(kSaved));
        // The saved receipt keeps its own goods, vehicle type and fee.
        QCOMPARE(
            m_folder->scalar(QStringLiteral("SELECT Kalaid FROM TblMain WHERE id = ?"), {id}).toLongLong(),
            m_ids.kala);
        QCOMPARE(m_folder->scalar(QStringLiteral("SELECT Khodrotypeid FROM TblMain WHERE id = ?"), {id})
                     .toLongLong(),
                 m_ids.khodro);
        QCOMPARE(m_folder->scalar(QStringLiteral("SELECT Tarefe FROM TblMain WHERE id = ?"), {id}).toInt(),
                 15000);
    }
}

// ---------------------------------------------------------- weight capture

void TestWeighing::readButtons_data() {
    // Six rows for each weighing; second chooses the box and the read button.
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("live");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("after");
    QTest::addColumn<double>("kept");
    for (bool second : {false, true}) {
        const char *w = second ? "second " : "first ";
        auto name = [w](const char *s) { return QByteArray(w) + s; };
        // newRow copies the name.
        QTest::newRow(name("box 0: no question").constData())
            << second << "0"
            << "15000" << false << false << "15000" << 15000.0;
        QTest::newRow(name("box empty: no question").constData())
            << second << ""
            << "15000" << false << false << "15000" << 15000.0;
        // A box holding a weight asks first: No keeps the box and its weight, Yes takes the live
        // reading.
        QTest::newRow(name("box 12340, No").constData()) << second << "12340"
                                                         << "15000" << false << true << "12340" << 12340.0;
        QTest::newRow(name("box 12340, Yes").constData()) << second << "12340"
                                                          << "15000" << true << true << "15000" << 15000.0;
        // A reading of "00000" or the error text is shown in the box but kept as weight 0.
        QTest::newRow(name("no frame").constData()) << second << "0"
                                                    << "00000" << false << false << "00000" << 0.0;
        QTest::newRow(name("receive error").constData()) << second << "0"
                                                         << "خطا" << false << false << "خطا" << 0.0;
    }
}

void TestWeighing::readButtons() {
    QFETCH(bool, second);
    QFETCH(QString, before);
    QFETCH(QString, live);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    QFETCH(QString, after);
    QFETCH(double, kept);
    Form form;
    // A lookup with no receipt prepares a new one.
    form.lookUp();
    QLineEdit *box = form.box(second ? QStringLiteral("Txt_2W") : QStringLiteral("Txt_1W"));
    box->setText(before);
    // What the box kept before the click, stamped at 10:00:00.
    second ? form->keep2W() : form->keep1W();
    // The read happens at a later time than the kept weight's stamp.
    seam::testing::setNow(onDay(10, 5, 30));
    m_live = live;
    // The queued answer is used only if a question is asked.
    seam::testing::answer(yes);
    second ? form->on2WReading() : form->on1WReading();

    QCOMPARE(questionsAsked(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(seam::testing::shown().first().text, utf8(second ? kReplaceSecond : kReplaceFirst));
        QCOMPARE(seam::testing::shown().first().title, utf8(kTitle));
    }
    // The box shows the reading or the old weight as the answer decides.
    QCOMPARE(box->text(), after);
    const double weight = second ? form->Weight2W : form->Weight1W.value().toDouble();
    QCOMPARE(weight, kept);
    const QString time = second ? form->Time2W : form->Time1W.value().toString();
    // The stamp keeps its old time only when the operator refused the reading; otherwise it is the
    // read time.
    QCOMPARE(time, asked && !yes ? QStringLiteral("10:00:00") : QStringLiteral("10:05:30"));
    const QString date = second ? form->Date2W : form->Date1W.value().toString();
    QCOMPARE(date, todayText());
}

// The first weighing keeps the reading as a double; the second is stored as an integer.
void TestWeighing::keepRounding_data() {
    QTest::addColumn<QString>("live");
    QTest::addColumn<double>("first");
    QTest::addColumn<int>("second");
    // The second weight rounds half to even: 1234.5 gives 1234 and 1235.5 gives 1236, while 1234.4
    // gives 1234.
    QTest::newRow("half to even, down") << "1234.5" << 1234.5 << 1234;
    QTest::newRow("half to even, up") << "1235.5" << 1235.5 << 1236;
    QTest::newRow("below half") << "1234.4" << 1234.4 << 1234;
    // A leading blank is ignored: " 8000" keeps 8000.
    QTest::newRow("leading blanks") << " 8000" << 8000.0 << 8000;
}

void TestWeighing::keepRounding() {
    QFETCH(QString, live);
    QFETCH(double, first);
    QFETCH(int, second);
    Form form;
    m_live = live;
    form->on1WReading();
    form->on2WReading();
    QCOMPARE(form->Weight1W.value().toDouble(), first);
    QCOMPARE(form->Weight2W, second);
    // An empty box keeps the whole number 0.
    form.box(QStringLiteral("Txt_1W"))->clear();
    form->keep1W();
    QCOMPARE(form->Weight1W.value(), QVariant(0));
}

// A locked box cannot be typed into, but the read button still fills it and keeps the reading.
void TestWeighing::lockedBoxFilledByButton() {
    shared().CanEnterWeight = 0;
    Form form;
    QLineEdit *box = form.box(QStringLiteral("Txt_1W"));
    QVERIFY(box->isReadOnly());
    m_live = QStringLiteral("123456");
    form->on1WReading();
    QCOMPARE(box->text(), QStringLiteral("123456"));
    QCOMPARE(form->Weight1W.value().toDouble(), 123456.0);
}

// Each row starts the form a different way and names the stamps both weighings must keep.
void TestWeighing::passingThroughKeepsStamps_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("first");  // date and time of the first weighing as kept
    QTest::addColumn<QStringList>("second"); // of the second
    // A stored empty weight, taken with Yes, stamps only the first weighing.
    QTest::newRow("stored empty weight")
        << "empty weight" << QStringList{"1403/06/20", "07:00:00"} << QStringList{"", ""};
    QTest::newRow("open receipt") << "open receipt" << QStringList{"1403/07/01", "08:15:00"}
                                  << QStringList{"", ""};
    // An edited complete receipt carries stamps for both weighings.
    QTest::newRow("edit mode, complete receipt")
        << "edit mode" << QStringList{"1403/07/01", "08:15:00"} << QStringList{"1403/06/31", "09:40:00"};
}

// Passing through a weight box without changing its weight keeps the date
// and time of that weighing; a weight typed there is stamped with the form's
// day and the time of leaving the box.
void TestWeighing::passingThroughKeepsStamps() {
    // Focus alone, with no change to a weight, must not restamp a weighing.
    QFETCH(QString, start);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    if (start == QLatin1String("empty weight")) {
        addEmptyWeight(*m_folder, 1234567, 8500, QStringLiteral("1403/06/20"), QStringLiteral("07:00:00"));
        // Yes takes the stored empty weight as the first weighing.
        seam::testing::answer(true);
    }
    qint64 id = 0;
    if (start != QLatin1String("empty weight")) {
        Receipt r;
        if (start == QLatin1String("edit mode")) {
            r.secendw = 7000;
            r.compelet = 1;
        }
        id = addReceipt(*m_folder, m_ids, r);
        // The second weighing's stamps are written straight to the stored receipt.
        m_folder->exec(QStringLiteral("UPDATE TblMain SET Datesw = ?, Timesw = ? WHERE id = ?"),
                       {second[0], second[1], id});
    }
    shared().EditMode = start == QLatin1String("edit mode");
    shared().SelectedReceiptId = qint32(id);
    Form form;
    // Edit mode loads the receipt by id on the first tick; otherwise the plate lookup runs.
    if (shared().EditMode)
        form->onTimer2();
    else
        form.lookUp();
    QLineEdit *w1 = form.box(QStringLiteral("Txt_1W")), *w2 = form.box(QStringLiteral("Txt_2W"));
    QLineEdit *code = form.box(QStringLiteral("Code_Kala"));
    const QString weight1 = w1->text();
    const qint32 weight2 = form->Weight2W;

    seam::testing::setNow(onDay(10, 20, 0));
    // Tabbing through both weight boxes and out again at a later time leaves the weights and all
    // four stamps unchanged.
    for (QLineEdit *b : {w1, w2, w1})
        b->setFocus(Qt::TabFocusReason);
    code->setFocus(Qt::TabFocusReason);
    QCOMPARE(form->Weight1W.value().toDouble(), weight1.toDouble());
    QCOMPARE((QStringList{form->Date1W.value().toString(), form->Time1W.value().toString()}), first);
    QCOMPARE(form->Weight2W, weight2);
    QCOMPARE((QStringList{form->Date2W, form->Time2W}), second);

    // A weight typed into the first box: that weighing alone is stamped.
    w1->setFocus(Qt::TabFocusReason);
    // The typed weight replaces the whole box text.
    w1->selectAll();
    QTest::keyClicks(w1, QStringLiteral("9100"));
    seam::testing::setNow(onDay(10, 21, 0));
    // Leaving the first box with a changed weight stamps it with the form's day and the time of
    // leaving.
    w2->setFocus(Qt::TabFocusReason);
    QCOMPARE(form->Weight1W.value().toDouble(), 9100.0);
    QCOMPARE((QStringList{form->Date1W.value().toString(), form->Time1W.value().toString()}),
             (QStringList{todayText(), "10:21:00"}));
    QCOMPARE((QStringList{form->Date2W, form->Time2W}), second);
    // Then one typed into the second.
    w2->selectAll();
    QTest::keyClicks(w2, QStringLiteral("4000"));
    seam::testing::setNow(onDay(10, 22, 0));
    // Leaving the second box stamps it alone; the first weighing keeps its earlier time.
    code->setFocus(Qt::TabFocusReason);
    QCOMPARE(form->Weight2W, 4000);
    QCOMPARE((QStringList{form->Date2W, form->Time2W}), (QStringList{todayText(), "10:22:00"}));
    QCOMPARE(form->Time1W.value().toString(), QStringLiteral("10:21:00"));
}

// The lookup happens ten seconds before midnight and the weight is read ten seconds after it.
void TestWeighing::weighingKeepsLookupDay() {
    seam::testing::setNow(onDay(23, 59, 50));
    Form form;
    form.lookUp();
    seam::testing::setNow(onDay(23, 59, 50).addSecs(20)); // past midnight: 1403/07/02
    m_live = QStringLiteral("14000");
    form->on1WReading();
    // The date stays the lookup's day while the time is the read time.
    QCOMPARE(form->Date1W.value().toString(), todayText());
    QCOMPARE(form->Time1W.value().toString(), QStringLiteral("00:00:10"));
}

void TestWeighing::typedWeightKeysFiltered() {
    Form form;
    QLineEdit *box = form.box(QStringLiteral("Txt_1W"));
    box->clear();
    box->setFocus();
    // Letters, the dot and the minus are dropped; the digits 1 to 6 fill the box and the last two
    // are refused.
    QTest::keyClicks(box, QStringLiteral("12a.3-45678"));
    QCOMPARE(box->text(), QStringLiteral("123456")); // digits only, six at most
}

// Creates the application and runs every test slot of the suite.
QTEST_MAIN(TestWeighing)
#include "test_weighing.moc"
