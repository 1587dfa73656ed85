// The master-data window: the five coded tabs and their edit cycle, the
// stored empty weights, the tab switch, the hand-off values, help and exit;
// and a save done again after a failed write on every list whose chosen row
// it must find again (edition 1's window and the settings' users tab too).

#include "admin/admin_windows.h"
#include "admin/definitions/frm_define.h"
#include "admin/settings/frm_setting.h"
#include "edition1/frm_define.h"
#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/row_by_key.h"
#include "platform/seams.h"
#include "station/common/number_reading.h"
#include "station/shared_state.h"
#include "station/weighing/weighing_common.h"
#include "station/window_registry.h"
#include "tests/support/busy_files.h"
#include "tests/support/current_row.h"
#include "tests/support/fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <limits>
#include <map>
#include <optional>
#include <string_view>

namespace {

// Title that expectMessage compares against unless a test passes another one. The load and write
// failures below use a different title, which their tests pass explicitly. Every message constant
// is compared verbatim, leading and trailing blanks included, so a change of spacing in the
// window's text fails these tests.
const QString kTitle = QStringLiteral("توجه");
// Expected after a failed load, a failed insert or update, and a retried save whose chosen row is
// no longer stored. It always comes with the Critical icon and the title those tests pass.
const QString kDataFailure = QStringLiteral("خطايي در اتصال به بانك اطلاعات صورت گرفته است ");
// Expected when a save meets a second connection holding an open transaction on the data file.
const QString kHeldByAnother =
    QStringLiteral("بانك اطلاعات در اختيار برنامه ديگري است . تغييرات ثبت نشد ، لطفا دوباره سعي كنيد");
// Refusal for a code made only of zeros. The test rows use 0, 000 and 00, so the window judges the
// code's value, not its text.
const QString kCodeZero = QStringLiteral("كد 0 قابل تغيير نيست");
// Shown with the Information icon when CanEdit is zero. The rights check comes before the
// reserved-row check: a user without the right gets this text even on the row of code 0.
const QString kNoRight =
    QStringLiteral("شما دسترسي لازم جهت انجام تغييرات را نداريد . لطفا با مدير سيستم خود تماس بگيريد");
// Shown when Edit is pressed on the reserved row of code 0 by a user who does hold an edit right.
const QString kReserved = QStringLiteral("اين گزينه قابل تغيير نيست");
// Empty-weights refusal for an empty plate, an empty weight, a plate shorter than seven
// characters, or a plate with non-digits. One text covers all four cases.
const QString kPlateCheck =
    QStringLiteral(" پلاك را به صورت يك عدد 7 رقمي از چپ به راست  وارد نماييد و وزن را هم وارد كنيد");
// Used both by New and by Edit on the empty-weights tab when the typed plate is already stored on
// another row.
const QString kDuplicatePlate =
    QStringLiteral("پلاك وارد شده تكراري است جهت تغيير وزن خالي از دكمه اصلاح وزن استفاده نماييد");
// For a weight text that does not read as a number at all. Out-of-range numbers get
// weighing::weightOutOfRangeText instead.
const QString kWeightNotNumber =
    QStringLiteral("وزن خالي بايد يك عدد باشد . وزن را دوباره از باسكول بخوانيد يا وارد كنيد");
// Record source of the empty-weights list after a save, a Cancel or a tab switch. The source set
// at load differs from it by blanks, so a comparison of the exact text tells which path set the
// list.
const QString kEmptyWeightList = QStringLiteral("select * from QrFixWeight  order by id");
// Shown with the Exclamation icon when the largest stored code leaves no six-digit code to
// propose.
const QString kNoNextCode = QStringLiteral(
    "كد بعد از بزرگترين كد ثبت شده بيش از شش رقم مي شود . لطفا يك كد آزاد را خودتان وارد نماييد");

// What a test needs to know of each coded tab.
struct TabCase {
    // Position in the XTab1 tab widget. kTabs skips the empty-weights tab 4, so the vehicle types
    // entry at index 4 of kTabs has tab 5. Tests indexing kTabs and tests choosing tabs must not
    // mix the two numbers.
    int tab;
    // Column names of the table. A null thirdField makes addRow insert only name and code, and it
    // goes with a null thirdBox.
    const char *table, *key, *nameField, *codeField, *thirdField; // thirdField nullptr: no third box
    // Object names of the tab's DataControl and the grid bound to it, looked up by Fixture::data
    // and Fixture::grid.
    const char *dataControl, *grid;
    // Object names of the edit boxes. A null thirdBox is skipped by every loop and check that
    // reads it.
    const char *nameBox, *codeBox, *thirdBox;
    // Object names of the four buttons of the tab's add/edit/save/cancel cycle.
    const char *newButton, *saveButton, *editButton, *cancelButton;
    // The list's record source as set at load, after a refused new row, and after a save. The
    // three texts differ only in blanks and letter case, so each exact comparison shows which code
    // path last set the list.
    const char *loadSource, *refusedSource, *savedSource;
    // Refusal texts for incomplete input and for a code already stored. Tests turn them into
    // QStrings with u().
    const char *emptyMessage, *existsMessage;
    // Member of SharedState, read as shared().*(t.handOff). A save puts the new or edited row's
    // key there; opening the window sets it to 0.
    qint32 SharedState::*handOff;
};

// The five coded tabs in tab order. Each entry becomes one data row through addTabRows, so a test
// driven by it runs once per coded tab.
const TabCase kTabs[] = {
    {0,
     "TblKala",
     "kalaid",
     "kalaname",
     "kalaCode",
     "Ghaymat",
     "Adodc1",
     "Dtg_kala",
     "Txt_kala",
     "Code_kala",
     "Txt_Ghymat",
     "Btn_Addkala",
     "Btn_Savekala",
     "Btn_Editkala",
     "Btn_cancelkala",
     "select * from tblkala   order by kalacode ",
     "select * from tblkala  order by kalacode ",
     "select * from tblkala  order by kalacode",
     "اطلاعات مربوط به کالا حتما بايد به صورت كامل وارد شود ",
     "کالا با چنين کدي قبلا ثبت شده است ",
     &SharedState::NewKalaID},
    {1,
     "tblmoshtari",
     "moshtariid",
     "moshtariname",
     "moshtaricode",
     "Mobile",
     "Adodc2",
     "Dtg_moshtari",
     "Txt_moshtari",
     "Code_moshtari",
     "Tel_moshtari",
     "Btn_Addmoshtari",
     "Btn_Savemoshtari",
     "Btn_Editmoshtari",
     "Btn_cancelmoshtari",
     "select * from tblmoshtari   order by moshtaricode ",
     "select * from tblmoshtari  order by moshtaricode ",
     "select * from tblmoshtari  order by moshtaricode",
     "اطلاعات مربوط به مشتري حتما بايد به صورت كامل وارد شود ",
     "مشتري با چنين کدي قبلا ثبت شده است ",
     &SharedState::NewMoshtariID},
    {2,
     "tblRanande",
     "Ranandeid",
     "RanandeName",
     "RanandeCode",
     "Mobile",
     "Adodc4",
     "Dtg_ranande",
     "Txt_ranande",
     "Code_ranande",
     "Tel_ranande",
     "Btn_Addranande",
     "Btn_saveranande",
     "Btn_Editranande",
     "Btn_cancelranande",
     "select * from  tblRanande order by RanandeCode ",
     "select * from tblRanande  order by RanandeCode ",
     "select * from tblRanande  order by RanandeCode",
     "اطلاعات مربوط به راننده حتما بايد به صورت كامل وارد شود ",
     "راننده با چنين کدي قبلا ثبت شده است ",
     &SharedState::NewRanandeID},
    {3,
     "tblmabdamaghsad",
     "Mabdamaghsadid",
     "MabdamaghsadName",
     "MabdamaghsadCode",
     nullptr,
     "Adodc5",
     "Dtg_mabdamaghsad",
     "Txt_mabdamaghsad",
     "Code_mabdamaghsad",
     nullptr,
     "Btn_Addmabdamaghsad",
     "Btn_savemabdamaghsad",
     "Btn_editmabdamaghsad",
     "Btn_cancelmabdamaghsad",
     "select * from  tblmabdamaghsad order by mabdamaghsadCode ",
     "select * from tblmabdamaghsad  order by MabdamaghsadCode ",
     "select * from tblmabdamaghsad  order by MabdamaghsadCode",
     "اطلاعات مربوط به مبدا و مقصد حتما بايد به صورت كامل وارد شود ",
     "مبدا يا مقصد با چنين کدي قبلا ثبت شده است ",
     &SharedState::NewMabdamaghsadID},
    {5,
     "tblkhodrotype",
     "KhodroID",
     "KhodroName",
     "KhodroCode",
     "TarefeTozin",
     "Adodc9",
     "Dtg_khodrotype",
     "Txt_khodro",
     "Code_khodro",
     "Txt_tarefe",
     "Btn_AddKhodrotype",
     "Btn_SaveKhodrotype",
     "Btn_EditKhodrotype",
     "Btn_CancelKhodrotype",
     "select * from  tblkhodrotype order by KhodroCode ",
     "select * from tblkhodrotype  order by KhodroCode ",
     "select * from tblkhodrotype  order by KhodroCode",
     "نوع خودرو ، كد و تعرفه توزين را وارد نماييد",
     "خودرو با چنين کدي قبلا ثبت شده است ",
     &SharedState::NewKhodroID},
};

// The tables hold UTF-8 const char* texts, Persian ones included; every use turns them into
// QString through this helper.
QString u(const char *s) { return QString::fromUtf8(s); }

// Data column shared by the per-tab tests: "index" into kTabs, each row named after the entry's
// table.
void addTabRows() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kTabs)); ++i)
        QTest::newRow(kTabs[i].table) << i;
}

// A fresh program folder with the window open on it.
struct Fixture {
    // Program folder with the data file the window opens. Helpers below write to it directly,
    // outside the window's connections.
    TestFolder folder;
    // QPointer becomes null when the window deletes itself on exit, which
    // helpExitAndHandOffsAfterExit checks. Deleting a null QPointer does nothing, so open and the
    // destructor can delete unconditionally.
    QPointer<FrmDefine> form;

    // The default 255 grants both rights. Passing open = false lets a test add rows before calling
    // open, because the window reads its lists when it is built.
    explicit Fixture(quint8 canEdit = 255, quint8 canEnterWeight = 255, bool open = true) {
        // Rights are set before the window exists, since the load reads them; the weight box's
        // read-only state is fixed then.
        shared().CanEdit = canEdit;
        shared().CanEnterWeight = canEnterWeight;
        if (open)
            this->open();
    }
    // Clears the live-weight source and the fixed clock so the next test starts without the values
    // this one set.
    ~Fixture() {
        delete form;
        services().liveWeightText = nullptr;
        seam::testing::setNow({});
    }
    // Builds a new window, which loads every list, then clears the recorded messages, so load-time
    // messages are lost here. failedLoadLeavesTheWindowUsable therefore builds its window directly
    // to see the load's message.
    void open() {
        delete form;
        form = new FrmDefine;
        seam::testing::clear();
    }

    // A missing object name aborts the run with the name printed, instead of a null dereference
    // later in the test.
    template <class T> T *get(const QString &name) const {
        T *w = form->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QLineEdit *box(const char *name) const { return get<QLineEdit>(u(name)); }
    QPushButton *button(const char *name) const { return get<QPushButton>(u(name)); }
    DataControl *data(const char *name) const { return get<DataControl>(u(name)); }
    DataGrid *grid(const char *name) const { return get<DataGrid>(u(name)); }
    // Shows a tab and clicks a row of one of its grids, as the user chooses
    // a row.
    void clickRow(int tab, const char *gridName, int row) const {
        form->show(); // the grid lays its rows out when shown
        get<QTabWidget>(QStringLiteral("XTab1"))->setCurrentIndex(tab);
        DataGrid *g = grid(gridName);
        // Takes column 0 of the row and clicks the centre of its cell on the viewport. The click
        // moves the list's record position as a user's click does, which editKeepsKeyAndCode
        // checks.
        const QRect cell = g->visualRect(g->model()->index(row, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // A click as the user makes it: a disabled button does nothing.
    void click(const char *name) const { button(name)->click(); }

    // Adds a row to a coded table: name, code and (when given) third value.
    void addRow(const TabCase &t, const QString &name, int code, const QVariant &third = {}) {
        // Binds three values or two. A null QVariant as third stores a null, which the goods "no
        // price" case relies on.
        if (t.thirdField)
            folder.exec(QStringLiteral("insert into %1 (%2, %3, %4) values (?, ?, ?)")
                            .arg(u(t.table), u(t.nameField), u(t.codeField), u(t.thirdField)),
                        {name, code, third});
        else
            folder.exec(QStringLiteral("insert into %1 (%2, %3) values (?, ?)")
                            .arg(u(t.table), u(t.nameField), u(t.codeField)),
                        {name, code});
    }
    // TestFolder::scalar is non-const, so the const helper casts its folder. Tests compare this
    // count before and after a save to prove nothing was written.
    qint64 count(const QString &table) const {
        return const_cast<TestFolder &>(folder)
            .scalar(QStringLiteral("select count(*) from ") + table)
            .toLongLong();
    }
    // Empty weights get a fixed date and time; id is left to the table, so rows are numbered in
    // the order they are added.
    void addEmptyWeight(qint64 plate, double weight) {
        folder.exec(QStringLiteral("insert into QrFixWeight (PelakID, EmptyWeight, EmptyDate, EmptyTime) "
                                   "values (?, ?, '1402/01/01', '08:00:00')"),
                    {plate, weight});
    }
};

// The one message shown since the last clear.
void expectMessage(const QString &text, seam::Icon icon = seam::Icon::Critical,
                   const QString &title = kTitle) {
    // Requires exactly one message, then compares text, title and icon, and clears the record so
    // the next expectation starts empty. A failing comparison returns from this helper only; the
    // calling test goes on.
    const auto &shown = seam::testing::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, text);
    QCOMPARE(shown[0].title, title);
    QCOMPARE(shown[0].icon, icon);
    seam::testing::clear();
}

// A list whose chosen row a retried save must find again: a tab of a
// master-data window of either edition, or the users tab of the settings
// window. Its rows are made from a key and a two-digit number, so that key
// order, code order and name order are the same.
struct RetryCase {
    const char *name;
    int window; // 3, 1: that edition's master-data window; 0: the settings window
    int tab;
    const char *table, *key, *field; // the field the edit changes
    // ?2 is bound as the text of the number, so 'ك ' || ?2 for key 20 gives a name ending in 20.
    // For the plates, '10000' || '20' gives 1000020 in edition 3 and '100' || '20' gives 10020 in
    // edition 1.
    const char *insert;              // ?1 the key, ?2 the number
    const char *renumber;            // gives the row of key ?1 the number ?2, moving it in the list
    // Checked only for ChosenMoved: after the retried save the code must still be 35, the value
    // the other program gave it.
    const char *codeField;           // a code the edit shows locked, which it leaves as stored; or nullptr
    const char *grid, *editButton, *saveButton, *box;
    // Text that rowShowing looks for in the grid to find the row of key 20 wherever the list's
    // order puts it.
    const char *chosen; // how the grid shows the row of key 20
    const char *typed;
};

// Each case is driven through rows keyed 10, 20 and 30 with numbers 10, 20 and 30, so key 20 is
// the middle row in every order used. Keys 5 and 40, inserted meanwhile, land first and last.
const RetryCase kRetryCases[] = {
    {"goods, code order", 3, 0, "TblKala", "kalaid", "kalaname",
     "insert into TblKala (kalaid, kalaname, kalaCode, Ghaymat) values (?1, 'ك ' || ?2, ?2, '0')",
     "update TblKala set kalaCode = ?2 where kalaid = ?1", "kalaCode", "Dtg_kala", "Btn_Editkala",
     "Btn_Savekala", "Txt_kala", "ك 20", "نام تازه"},
    {"customers, code order", 3, 1, "tblmoshtari", "moshtariid", "moshtariname",
     "insert into tblmoshtari (moshtariid, moshtariname, moshtaricode, Mobile) values (?1, 'م ' || ?2, ?2, "
     "0)",
     "update tblmoshtari set moshtaricode = ?2 where moshtariid = ?1", "moshtaricode", "Dtg_moshtari",
     "Btn_Editmoshtari", "Btn_Savemoshtari", "Txt_moshtari", "م 20", "نام تازه"},
    {"drivers, code order", 3, 2, "tblRanande", "Ranandeid", "RanandeName",
     "insert into tblRanande (Ranandeid, RanandeName, RanandeCode, Mobile) values (?1, 'ر ' || ?2, ?2, 0)",
     "update tblRanande set RanandeCode = ?2 where Ranandeid = ?1", "RanandeCode", "Dtg_ranande",
     "Btn_Editranande", "Btn_saveranande", "Txt_ranande", "ر 20", "نام تازه"},
    {"places, code order", 3, 3, "tblmabdamaghsad", "Mabdamaghsadid", "MabdamaghsadName",
     "insert into tblmabdamaghsad (Mabdamaghsadid, MabdamaghsadName, MabdamaghsadCode) "
     "values (?1, 'پ ' || ?2, ?2)",
     "update tblmabdamaghsad set MabdamaghsadCode = ?2 where Mabdamaghsadid = ?1", "MabdamaghsadCode",
     "Dtg_mabdamaghsad", "Btn_editmabdamaghsad", "Btn_savemabdamaghsad", "Txt_mabdamaghsad", "پ 20",
     "نام تازه"},
    {"vehicle types, code order", 3, 5, "tblkhodrotype", "KhodroID", "KhodroName",
     "insert into tblkhodrotype (KhodroID, KhodroName, KhodroCode, TarefeTozin) values (?1, 'خ ' || ?2, ?2, "
     "0)",
     "update tblkhodrotype set KhodroCode = ?2 where KhodroID = ?1", "KhodroCode", "Dtg_khodrotype",
     "Btn_EditKhodrotype", "Btn_SaveKhodrotype", "Txt_khodro", "خ 20", "نام تازه"},
    {"empty weights, id order", 3, 4, "QrFixWeight", "id", "EmptyWeight",
     "insert into QrFixWeight (id, PelakID, EmptyWeight, EmptyDate, EmptyTime) "
     "values (?1, '10000' || ?2, 5000, '1403/01/01', '08:00:00')",
     "update QrFixWeight set PelakID = '10000' || ?2 where id = ?1", nullptr, "Dtg_empty", "Btn_Editempty",
     "Btn_Saveempty", "Txt_empty", "1000020", "7777"},
    {"edition 1 goods, name order", 1, 0, "TblKala", "kalaid", "kalaname",
     "insert into TblKala (kalaid, kalaname) values (?1, 'ك ' || ?2)",
     "update TblKala set kalaname = 'ك ' || ?2 where kalaid = ?1", nullptr, "Dtg_kala", "Btn_Editkala",
     "Btn_Savekala", "Txt_kala", "ك 20", "نام تازه"},
    {"edition 1 customers, name order", 1, 1, "tblmoshtari", "moshtariid", "moshtariname",
     "insert into tblmoshtari (moshtariid, moshtariname) values (?1, 'م ' || ?2)",
     "update tblmoshtari set moshtariname = 'م ' || ?2 where moshtariid = ?1", nullptr, "Dtg_moshtari",
     "Btn_Editmoshtari", "Btn_Savemoshtari", "Txt_moshtari", "م 20", "نام تازه"},
    {"edition 1 empty weights, id order", 1, 2, "QrFixWeight", "id", "EmptyWeight",
     "insert into QrFixWeight (id, PelakID, EmptyWeight, EmptyDate, EmptyTime) "
     "values (?1, '100' || ?2, 5000, '1403/01/01', '08:00:00')",
     "update QrFixWeight set PelakID = '100' || ?2 where id = ?1", nullptr, "Dtg_empty", "Btn_Editempty",
     "Btn_saveempty", "Txt_empty", "10020", "7777"},
    {"users, id order", 0, FrmSetting::UsersTab, "tblkarbar", "karbarid", "karbarname",
     "insert into tblkarbar (karbarid, karbarname, password, admin) values (?1, 'ك ' || ?2, '1234', 0)",
     "update tblkarbar set karbarname = 'ك ' || ?2 where karbarid = ?1", nullptr, "DataGrid1", "Edit", "Save",
     "user", "ك 20", "كاربر تازه"},
};

// What another program does to a list between a failed save and the save
// done again.
enum class Meanwhile {
    // Key 5 with number "05": it sorts before key 10 by key, code, plate or name, so the chosen
    // row's place moves from 1 to 2.
    AddedFirst,    // a row added that sorts first
    EarlierGone,   // an earlier row deleted
    // Renumbered to 35, after 30, so the chosen row moves from place 1 to place 2.
    ChosenMoved,   // the chosen row given another code (or plate, or name) that sorts it last
    // Key 20 deleted and key 40 inserted with number "20". The retried save must not take key 40
    // for the chosen row just because it shows the same number.
    ChosenReplaced // the chosen row deleted and its code (or plate, or name) given to a new row
};

// Closes the data files' connections when it goes: declared after a file
// layer of the test, before the windows, it runs before the layer goes.
struct CloseDataFiles {
    // Locals are destroyed in reverse order of declaration, so this runs after the windows
    // declared later and before a BusyFiles declared earlier.
    ~CloseDataFiles() { Database::closeAll(); }
};

// On failure, the first recorded message's text becomes the failure description, so the report
// shows what was shown.
void expectNoMessage() {
    const auto &shown = seam::testing::shown();
    QVERIFY2(shown.isEmpty(), shown.isEmpty() ? "" : qPrintable(shown[0].text));
}

} // namespace

// Registers the enum with QMetaType so it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Meanwhile)

class TestDefine : public QObject {
    Q_OBJECT

private slots:
    // --- Window and load -------------------------------------------------

    void windowAndTabs() {
        // Checks the window's fixed layout: title, right-to-left direction, tab captions with
        // their blanks, and the state of every coded tab at open.
        Fixture f;
        QCOMPARE(f.form->windowTitle(), QStringLiteral("تعــــاريـــــف"));
        QCOMPARE(f.form->layoutDirection(), Qt::RightToLeft);
        auto *tabs = f.get<QTabWidget>(QStringLiteral("XTab1"));
        const QStringList captions = {
            QStringLiteral("ثبت کالا"),           QStringLiteral("ثبت مشتري"),
            QStringLiteral(" ثبت راننده "),       QStringLiteral(" ثبت مبدا و مقصد "),
            QStringLiteral(" ثبت وزن خالي بار "), QStringLiteral(" ثبت نوع خودرو")};
        QCOMPARE(tabs->count(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(tabs->tabText(i), captions[i]);
        QCOMPARE(f.button("Btn_exit")->text(), QStringLiteral("خـــــروج"));
        QCOMPARE(f.button("XPButton1")->text(), QStringLiteral("كد كالا"));
        // At open, each coded tab is browsing: boxes locked, Save off, New and Edit on. Code boxes
        // take six characters and name boxes 255.
        for (const TabCase &t : kTabs) {
            for (const char *b : {t.nameBox, t.codeBox, t.thirdBox})
                if (b)
                    QVERIFY2(!f.box(b)->isEnabled(), b);
            QVERIFY(!f.button(t.saveButton)->isEnabled());
            QVERIFY(f.button(t.newButton)->isEnabled());
            QVERIFY(f.button(t.editButton)->isEnabled());
            QCOMPARE(f.box(t.codeBox)->maxLength(), 6);
            QCOMPARE(f.box(t.nameBox)->maxLength(), 255);
        }
        // Third boxes have their own limits: price 10, mobile 11, plate 7. The plate box is locked
        // at open while the weight box is enabled.
        QCOMPARE(f.box("Txt_Ghymat")->maxLength(), 10);
        QCOMPARE(f.box("Tel_moshtari")->maxLength(), 11);
        QCOMPARE(f.box("Txt_Pelak")->maxLength(), 7);
        // The empty-weights tab opens differently from the coded ones: Read and Save off, Cancel
        // on, and the weight box enabled even with the plate box locked.
        QVERIFY(!f.box("Txt_Pelak")->isEnabled());
        QVERIFY(f.box("Txt_empty")->isEnabled());
        QVERIFY(!f.button("Btn_WReading")->isEnabled());
        QVERIFY(!f.button("Btn_Saveempty")->isEnabled());
        QVERIFY(f.button("Btn_cancelempty")->isEnabled());
    }

    void loadReadsEveryListAndResetsHandOffs() {
        // Built without a window so the rows below exist before the load reads the lists.
        Fixture f(255, 255, false);
        f.addRow(kTabs[0], QStringLiteral("آهن"), 3, QStringLiteral("100"));
        f.addRow(kTabs[0], QStringLiteral("سيمان"), 2, QStringLiteral("100"));
        f.addEmptyWeight(1234567, 5000);
        f.addEmptyWeight(2345678, 6000);
        SharedState &s = shared();
        // Every hand-off is set to 7 so the loop below proves the load sets each back to 0.
        s.NewKalaID = s.NewMoshtariID = s.NewRanandeID = s.NewMabdamaghsadID = s.NewKhodroID = 7;
        f.open();
        expectNoMessage();
        for (const TabCase &t : kTabs) {
            DataControl *c = f.data(t.dataControl);
            QCOMPARE(c->recordSource(), u(t.loadSource));
            // Each list stands on its last row after the load, position equal to recordCount minus
            // 1.
            QCOMPARE(c->recordset().position(), c->recordCount() - 1);
            QCOMPARE(s.*(t.handOff), 0);
        }
        // Goods in code order: the last row holds the largest code.
        QCOMPARE(f.data("Adodc1")->recordCount(), 3);
        // The goods table starts with one row, so two added rows give 3. They were added as code 3
        // then code 2, and code order puts "3" in column 1 of row 2.
        QCOMPARE(f.grid("Dtg_kala")->cellText(2, 1), QStringLiteral("3"));
        DataControl *empty = f.data("Adodc3");
        // The load's source text differs from kEmptyWeightList by blanks. Position 1 is the last
        // of the two rows added.
        QCOMPARE(empty->recordSource(), QStringLiteral("select * from QrFixWeight order by id "));
        QCOMPARE(empty->recordset().position(), 1);
    }

    void weightBoxFollowsTheManualWeightRight_data() {
        // Any nonzero CanEnterWeight makes the weight box writable; 0 makes it read-only, so the
        // weight can then only come from the Read button.
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("no right") << 0 << true;
        QTest::newRow("granted") << 1 << false;
        QTest::newRow("administrator") << 255 << false;
    }
    void weightBoxFollowsTheManualWeightRight() {
        QFETCH(int, right);
        QFETCH(bool, readOnly);
        // The second constructor argument is CanEnterWeight; edit rights stay at 255.
        Fixture f(255, quint8(right));
        QCOMPARE(f.box("Txt_empty")->isReadOnly(), readOnly);
    }

    void registryOpensTheFormOnItsTab() {
        Fixture f(255, 255, false);
        shared().NewKalaID = 9;
        // Registration sets windows().define; the call then opens the window on the given tab, and
        // the test seam records it as a modal window instead of running it.
        registerAdminWindows();
        QVERIFY(windows().define);
        windows().define(nullptr, FrmDefine::EmptyWeightsTab);
        const auto modals = seam::testing::modalWindows();
        QCOMPARE(modals.size(), 1);
        auto *form = qobject_cast<FrmDefine *>(modals[0]);
        QVERIFY(form);
        // Handed to the fixture so its destructor deletes the window this test did not create.
        f.form = form;
        QCOMPARE(form->tabControl()->currentIndex(), 4);
        // Opening through the registry resets the hand-offs as a direct construction does.
        QCOMPARE(shared().NewKalaID, 0);
        // windows() outlives this test; clearing the callback keeps later tests from opening
        // windows through it.
        windows().define = nullptr;
    }

    // --- The coded tabs' edit cycle --------------------------------------

    void newProposesTheNextCode_data() { addTabRows(); }
    void newProposesTheNextCode() {
        QFETCH(int, index);
        const TabCase &t = kTabs[index];
        Fixture f(255, 255, false);
        // Added out of order: the list is in code order.
        for (int code : {7, 1, 2})
            f.addRow(t, QStringLiteral("رديف %1").arg(code), code, 0);
        // Codes 7, 1 and 2 were added out of order. The next code is the largest plus one, 8, not
        // the count of rows and not the last added plus one.
        f.open();
        f.get<QTabWidget>(QStringLiteral("XTab1"))->setCurrentIndex(t.tab);
        f.click(t.newButton);
        QCOMPARE(f.box(t.codeBox)->text(), QStringLiteral("8"));
        QCOMPARE(f.box(t.nameBox)->text(), QString());
        if (t.thirdBox) {
            // A new row on a tab with a third box starts that box at 0 and enables it.
            QCOMPARE(f.box(t.thirdBox)->text(), QStringLiteral("0"));
            QVERIFY(f.box(t.thirdBox)->isEnabled());
        }
        QVERIFY(f.form->IsNew);
        QVERIFY(f.box(t.nameBox)->isEnabled());
        QVERIFY(f.box(t.codeBox)->isEnabled());
        QVERIFY(f.button(t.saveButton)->isEnabled());
        QVERIFY(!f.button(t.newButton)->isEnabled());
        QVERIFY(!f.button(t.editButton)->isEnabled());
        // While adding, the grid is disabled, so a click cannot move the list away from the row
        // being typed.
        QVERIFY(!f.grid(t.grid)->isEnabled());
    }

    // The next code must fit the six digits of the code box: after a largest
    // code at the end of them (or beyond, up to the end of the 64-bit
    // integers, in a file edited by hand) none is proposed, the operator is
    // told so and types a free code.
    void newAfterTheLargestCode_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QVariant>("largest");
        QTest::addColumn<QString>("proposed"); // empty: none, with the message
        for (int i = 0; i < int(std::size(kTabs)); ++i) {
            // 999998 plus one still fits the six-digit box, so 999999 is proposed.
            QTest::addRow("%s, 999998", kTabs[i].table) << i << QVariant(999998) << "999999";
            // 999999 plus one would need seven digits, so the box is left empty and kNoNextCode is
            // shown.
            QTest::addRow("%s, 999999", kTabs[i].table) << i << QVariant(999999) << "";
            // Adding one to the largest 64-bit value would overflow, so no code is proposed.
            QTest::addRow("%s, top of the 64-bit range", kTabs[i].table)
                << i << QVariant(std::numeric_limits<qint64>::max()) << "";
            // A real number far beyond any integer is stored in the code column; it is treated
            // like a code past six digits.
            QTest::addRow("%s, a number beyond the integers", kTabs[i].table) << i << QVariant(1e300) << "";
        }
    }
    void newAfterTheLargestCode() {
        QFETCH(int, index);
        QFETCH(QVariant, largest);
        QFETCH(QString, proposed);
        const TabCase &t = kTabs[index];
        Fixture f(255, 255, false);
        f.addRow(t, QStringLiteral("رديف 1"), 1, 0);
        // The largest value is bound as the QVariant given (int, qint64 or double), so the stored
        // value keeps that type.
        f.folder.exec(QStringLiteral("insert into %1 (%2, %3) values ('آخر', ?)")
                          .arg(u(t.table), u(t.nameField), u(t.codeField)),
                      {largest});
        f.open();
        f.get<QTabWidget>(QStringLiteral("XTab1"))->setCurrentIndex(t.tab);
        f.click(t.newButton);
        // An empty box means no proposal; the tab still goes into adding, with the code box
        // enabled for a typed code.
        QCOMPARE(f.box(t.codeBox)->text(), proposed);
        // The message is checked only in the empty case; a proposed code must come with no
        // message.
        if (proposed.isEmpty())
            expectMessage(kNoNextCode, seam::Icon::Exclamation);
        else
            expectNoMessage();
        QVERIFY(f.form->IsNew);
        QVERIFY(f.box(t.codeBox)->isEnabled());
        QVERIFY(f.button(t.saveButton)->isEnabled());
    }

    void saveRefusesIncompleteOrBadInput_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("third");
        QTest::addColumn<bool>("zeroCode");
        // setText bypasses the boxes' key filtering, so these rows stand for pasted text that
        // typing could not produce.
        QTest::newRow("goods: empty name") << 0 << ""
                                           << "5"
                                           << "0" << false;
        QTest::newRow("goods: empty code") << 0 << "x"
                                           << ""
                                           << "0" << false;
        QTest::newRow("goods: empty price") << 0 << "x"
                                            << "5"
                                            << "" << false;
        QTest::newRow("goods: name of blanks") << 0 << "   "
                                               << "5"
                                               << "0" << false;
        // Codes 0, 000 and 00 all read as zero and get kCodeZero rather than the empty-input text.
        QTest::newRow("goods: code 0") << 0 << "x"
                                       << "0"
                                       << "0" << true;
        QTest::newRow("goods: code 000") << 0 << "x"
                                         << "000"
                                         << "0" << true;
        // A code with a letter fails as incomplete input, not as a zero code.
        QTest::newRow("goods: pasted code") << 0 << "x"
                                            << "1a"
                                            << "0" << false;
        QTest::newRow("goods: pasted price") << 0 << "x"
                                             << "5"
                                             << "12.5" << false;
        QTest::newRow("customers: pasted mobile") << 1 << "x"
                                                  << "5"
                                                  << "0912-123" << false;
        QTest::newRow("customers: code 000") << 1 << "x"
                                             << "000"
                                             << "0" << true;
        QTest::newRow("drivers: empty mobile") << 2 << "x"
                                               << "5"
                                               << "" << false;
        QTest::newRow("places: empty name") << 3 << ""
                                            << "5"
                                            << "" << false;
        // A code with a leading blank is refused, so the code text is not trimmed before it is
        // checked.
        QTest::newRow("places: pasted code") << 3 << "x"
                                             << " 5"
                                             << "" << false;
        // Index 4 of kTabs is the vehicle types tab, tab 5 of the window.
        QTest::newRow("vehicle types: empty fee") << 4 << "x"
                                                  << "5"
                                                  << "" << false;
        QTest::newRow("vehicle types: code 00") << 4 << "x"
                                                << "00"
                                                << "0" << true;
    }
    void saveRefusesIncompleteOrBadInput() {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, third);
        QFETCH(bool, zeroCode);
        const TabCase &t = kTabs[index];
        Fixture f;
        // Row count before the save; the refused save must leave it unchanged.
        const qint64 before = f.count(u(t.table));
        f.click(t.newButton);
        f.box(t.nameBox)->setText(name);
        f.box(t.codeBox)->setText(code);
        if (t.thirdBox)
            f.box(t.thirdBox)->setText(third);
        f.click(t.saveButton);
        // zeroCode chooses kCodeZero; every other row expects the tab's own incomplete-input text.
        expectMessage(zeroCode ? kCodeZero : u(t.emptyMessage));
        QCOMPARE(f.count(u(t.table)), before);
        // Still adding, with the boxes as typed.
        QVERIFY(f.button(t.saveButton)->isEnabled());
        QCOMPARE(f.box(t.nameBox)->text(), name);
        QCOMPARE(f.box(t.codeBox)->text(), code);
        // The refused save leaves the hand-off at the 0 the load set.
        QCOMPARE(shared().*(t.handOff), 0);
    }

    void existingCodeRefusedThenSavedWithAnotherCode_data() { addTabRows(); }
    void existingCodeRefusedThenSavedWithAnotherCode() {
        QFETCH(int, index);
        const TabCase &t = kTabs[index];
        Fixture f(255, 255, false);
        // Two rows with codes 5 and 6; the third value 100 is ignored by places, which has no
        // third column.
        f.addRow(t, QStringLiteral("الف"), 5, 100);
        f.addRow(t, QStringLiteral("ب"), 6, 100);
        f.open();
        DataControl *c = f.data(t.dataControl);
        const qint64 before = f.count(u(t.table));

        f.click(t.newButton);
        // Blanks around the name are kept in the box after a refusal but trimmed when stored, as
        // the check after the second save shows.
        f.box(t.nameBox)->setText(QStringLiteral("  نام تازه "));
        f.box(t.codeBox)->setText(QStringLiteral("5"));
        // Mobile numbers of 11 digits; prices and fees take at most 10.
        const QString typedThird =
            index == 1 || index == 2 ? QStringLiteral("09121234567") : QStringLiteral("0012345");
        if (t.thirdBox)
            f.box(t.thirdBox)->setText(typedThird);
        f.click(t.saveButton);
        expectMessage(u(t.existsMessage));
        // Code 5 is taken, so nothing is stored. The list is read again and stands on its first
        // row while the tab keeps adding.
        QCOMPARE(f.count(u(t.table)), before);
        // The whole table again, first row current; the tab keeps adding.
        QCOMPARE(c->recordSource(), u(t.refusedSource));
        QCOMPARE(c->recordCount(), before);
        QCOMPARE(c->recordset().position(), 0);
        QVERIFY(f.button(t.saveButton)->isEnabled());
        QCOMPARE(f.box(t.nameBox)->text(), QStringLiteral("  نام تازه "));
        QCOMPARE(f.box(t.codeBox)->text(), QStringLiteral("5"));

        // Only the code changes; the same save then goes through with code 9.
        f.box(t.codeBox)->setText(QStringLiteral("9"));
        f.click(t.saveButton);
        expectNoMessage();
        QCOMPARE(f.count(u(t.table)), before + 1);
        // The saved row is found by its new code, 9; its key is compared with the hand-off below.
        const qint64 key = f.folder
                               .scalar(QStringLiteral("select %1 from %2 where %3 = 9")
                                           .arg(u(t.key), u(t.table), u(t.codeField)))
                               .toLongLong();
        QVERIFY(key > 0);
        QCOMPARE(f.folder
                     .scalar(QStringLiteral("select %1 from %2 where %3 = %4")
                                 .arg(u(t.nameField), u(t.table), u(t.key))
                                 .arg(key))
                     .toString(),
                 QStringLiteral("نام تازه"));
        if (t.thirdField) {
            // The price is kept as typed; mobile numbers and fees as numbers,
            // without the leading 0.
            const QVariant third = f.folder.scalar(QStringLiteral("select %1 from %2 where %3 = %4")
                                                       .arg(u(t.thirdField), u(t.table), u(t.key))
                                                       .arg(key));
            // The goods price is stored as the typed text with its leading zeros; mobiles and fees
            // are stored as ReadNumber gives them, so 0012345 becomes 12345.
            if (index == 0)
                QCOMPARE(third.toString(), QStringLiteral("0012345"));
            else
                QCOMPARE(third.toLongLong(), ReadNumber(typedThird));
        }
        // The hand-off holds the new key narrowed to qint32. Only the saving tab's hand-off is
        // set; the other four stay 0.
        QCOMPARE(shared().*(t.handOff), qint32(key));
        for (const TabCase &other : kTabs)
            if (&other != &t)
                QCOMPARE(shared().*(other.handOff), 0);
        // Browsing the whole table from its last row, the boxes showing the
        // saved values.
        QCOMPARE(c->recordSource(), u(t.savedSource));
        // Codes 5, 6 and any reserved row sort before 9, so the new row is last, at index before,
        // and row before of the grid shows code 9 in column 1.
        QCOMPARE(c->recordset().position(), before);
        QCOMPARE(f.grid(t.grid)->cellText(int(before), 1), QStringLiteral("9"));
        QVERIFY(!f.button(t.saveButton)->isEnabled());
        QVERIFY(f.button(t.newButton)->isEnabled());
        QVERIFY(f.button(t.editButton)->isEnabled());
        QVERIFY(f.grid(t.grid)->isEnabled());
        QVERIFY(!f.box(t.nameBox)->isEnabled());
        QCOMPARE(f.box(t.codeBox)->text(), QStringLiteral("9"));
        // Cancel empties the boxes.
        f.click(t.cancelButton);
        QCOMPARE(f.box(t.nameBox)->text(), QString());
        QCOMPARE(f.box(t.codeBox)->text(), QString());
    }

    void editKeepsKeyAndCode_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QVariant>("stored"); // third value in the table
        QTest::addColumn<QString>("shown");   // what Edit shows of it
        // A null goods price or customer mobile shows as "0" in Edit.
        QTest::newRow("goods, no price") << 0 << QVariant() << "0";
        QTest::newRow("customers, no mobile") << 1 << QVariant() << "0";
        QTest::newRow("customers, mobile") << 1 << QVariant(9121234567LL) << "9121234567";
        QTest::newRow("drivers, mobile") << 2 << QVariant(9351112233LL) << "9351112233";
        // A null driver mobile shows as an empty box. The test then types 12, since an empty third
        // box would be refused.
        QTest::newRow("drivers, no mobile") << 2 << QVariant() << "";
        QTest::newRow("places") << 3 << QVariant() << "";
        QTest::newRow("vehicle types, fee") << 4 << QVariant(25000) << "25000";
    }
    void editKeepsKeyAndCode() {
        QFETCH(int, index);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        const TabCase &t = kTabs[index];
        Fixture f(1, 255, false);
        // The row of code 5 is the one edited; code 6 stays as a neighbour whose values must not
        // change.
        f.addRow(t, QStringLiteral("قديم"), 5, stored);
        f.addRow(t, QStringLiteral("ديگر"), 6, 1);
        f.open();
        const qint64 key = f.folder
                               .scalar(QStringLiteral("select %1 from %2 where %3 = 5")
                                           .arg(u(t.key), u(t.table), u(t.codeField)))
                               .toLongLong();
        // Row 0 is the reserved row of code 0, so the row of code 5 is grid row 1.
        f.clickRow(t.tab, t.grid, 1); // the reserved row is first
        QCOMPARE(f.data(t.dataControl)->recordset().position(), 1);
        // Set to true first, so the test proves that Edit clears it.
        f.form->IsNew = true;
        f.click(t.editButton);
        expectNoMessage();
        QVERIFY(!f.form->IsNew);
        QCOMPARE(f.box(t.nameBox)->text(), QStringLiteral("قديم"));
        QCOMPARE(f.box(t.codeBox)->text(), QStringLiteral("5"));
        QVERIFY(!f.box(t.codeBox)->isEnabled());
        QVERIFY(f.box(t.nameBox)->isEnabled());
        if (t.thirdBox) {
            QCOMPARE(f.box(t.thirdBox)->text(), shown);
            QVERIFY(f.box(t.thirdBox)->isEnabled());
            // An empty mobile would be refused as incomplete, so one is typed before saving.
            if (shown.isEmpty())
                f.box(t.thirdBox)->setText(QStringLiteral("12"));
        }
        QVERIFY(f.button(t.saveButton)->isEnabled());
        QVERIFY(!f.grid(t.grid)->isEnabled());

        f.box(t.nameBox)->setText(QStringLiteral("جديد"));
        f.click(t.saveButton);
        // The code is the row's own: no existing-code message.
        expectNoMessage();
        // Reserved row plus two added: the edit updated a row and inserted none.
        QCOMPARE(f.count(u(t.table)), 3);
        QCOMPARE(f.folder
                     .scalar(QStringLiteral("select %1 from %2 where %3 = %4")
                                 .arg(u(t.nameField), u(t.table), u(t.key))
                                 .arg(key))
                     .toString(),
                 QStringLiteral("جديد"));
        // The code box was locked during the edit, and the stored code of the same key is still 5.
        QCOMPARE(f.folder
                     .scalar(QStringLiteral("select %1 from %2 where %3 = %4")
                                 .arg(u(t.codeField), u(t.table), u(t.key))
                                 .arg(key))
                     .toLongLong(),
                 5);
        QCOMPARE(shared().*(t.handOff), qint32(key));
        QCOMPARE(f.data(t.dataControl)->recordSource(), u(t.savedSource));
    }

    // After a save the list stands on the row just saved, wherever its
    // order puts it: highlighted, in sight, and the row Edit loads. (Moved to
    // the last row instead, Edit loaded another row, and the name typed over
    // it renamed that row in every receipt.)
    void saveLeavesTheSavedRowCurrent_data() {
        QTest::addColumn<int>("index"); // into kTabs; -1: the empty weights
        QTest::addColumn<bool>("edit"); // a row edited, else a new row with a code below the largest
        // Each coded tab runs twice: a new row with a code below the largest, and an edited row.
        // The empty-weights tab has only the edit case.
        for (int i = 0; i < int(std::size(kTabs)); ++i) {
            QTest::addRow("%s, new", kTabs[i].table) << i << false;
            QTest::addRow("%s, edited", kTabs[i].table) << i << true;
        }
        QTest::newRow("empty weights, edited") << -1 << true;
    }
    void saveLeavesTheSavedRowCurrent() {
        QFETCH(int, index);
        QFETCH(bool, edit);
        const TabCase *t = index >= 0 ? &kTabs[index] : nullptr;
        Fixture f(255, 255, false);
        // More rows than the grid shows at once: the list opens on its last.
        for (int i = 1; i <= 30; ++i) {
            // Thirty rows with codes 10 to 300 and names padded to two digits, so name order and
            // code order agree.
            if (t)
                f.addRow(*t, QStringLiteral("رديف %1").arg(i, 2, 10, QLatin1Char('0')), i * 10, 0);
            else
                f.addEmptyWeight(1000000 + i, 5000 + i);
        }
        f.open();
        f.form->show();
        f.get<QTabWidget>(QStringLiteral("XTab1"))->setCurrentIndex(t ? t->tab : 4);
        DataGrid *grid = f.grid(t ? t->grid : "Dtg_empty");
        DataControl *list = f.data(t ? t->dataControl : "Adodc3");
        QLineEdit *nameBox = f.box(t ? t->nameBox : "Txt_empty");
        const char *editButton = t ? t->editButton : "Btn_Editempty";
        if (edit) {
            // The row of code 100 (after the reserved row), or of plate 1000010.
            const QModelIndex chosen = grid->model()->index(t ? 10 : 9, 0);
            // Thirty rows exceed what the grid shows, so the chosen row is scrolled into view
            // before its cell centre is clicked.
            grid->scrollTo(chosen);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                              grid->visualRect(chosen).center());
            f.click(editButton);
        } else {
            // Code 15 sorts after 0 and 10, so the new row lands at index 2, far from the last
            // row.
            f.click(t->newButton);
            f.box(t->codeBox)->setText(QStringLiteral("15"));
        }
        // Coded tabs change the name; the empty-weights tab changes the weight in Txt_empty.
        const QString typed = t ? QStringLiteral("تازه") : QStringLiteral("7777");
        nameBox->setText(typed);
        f.click(t ? t->saveButton : "Btn_Saveempty");
        expectNoMessage();

        // The grid shows the name on coded tabs and the plate on the empty-weights tab. Row 9
        // there holds plate 1000010, since the plates run from 1000001.
        const QString shown = t ? typed : QStringLiteral("1000010");
        expectCurrentRowShows(grid, list, shown);
        // The checks below only make sense if the saved row is current.
        if (QTest::currentTestFailed())
            return;
        // The saved row is not the last row, so a list left on its last row would fail here.
        QVERIFY(list->recordset().position() < list->recordCount() - 1);
        f.click(editButton);
        QCOMPARE(nameBox->text(), typed);
        if (!t)
            QCOMPARE(f.box("Txt_Pelak")->text(), shown);
    }

    // A save that fails at its start (the file held by another program), at
    // its commit or at the read-back of the row, while another program adds
    // a row that sorts before the chosen one or deletes one before it: the
    // save done again writes the row the operator chose, whatever its place
    // in the list read again, and no other row. (The list's place of the
    // chosen row was taken again: the next row got the new value.)
    void retryWritesTheChosenRow_data() {
        QTest::addColumn<int>("index"); // into kRetryCases
        QTest::addColumn<QString>("failure");
        QTest::addColumn<Meanwhile>("meanwhile");
        // Each failure runs with all four changes only for "start"; commit and read-back failures
        // run with the two changes that do not touch the chosen row. failure is a const char*, so
        // it is compared through string_view, not by address.
        const std::pair<Meanwhile, const char *> changes[] = {
            {Meanwhile::AddedFirst, "row added first"},
            {Meanwhile::EarlierGone, "earlier row deleted"},
            {Meanwhile::ChosenMoved, "chosen row renumbered"},
            {Meanwhile::ChosenReplaced, "chosen row deleted, its number on a new row"}};
        // The chosen row itself changed is tried after the file was held,
        // as an operator meets it; its retry is the same after any failure.
        for (int i = 0; i < int(std::size(kRetryCases)); ++i)
            for (const char *failure : {"start", "commit", "read back"})
                for (const auto &[meanwhile, change] : changes)
                    if (failure == std::string_view("start") || meanwhile == Meanwhile::AddedFirst ||
                        meanwhile == Meanwhile::EarlierGone)
                        QTest::addRow("%s, %s failed, %s", kRetryCases[i].name, failure, change)
                            << i << QString::fromLatin1(failure) << meanwhile;
    }
    void retryWritesTheChosenRow() {
        QFETCH(int, index);
        QFETCH(QString, failure);
        QFETCH(Meanwhile, meanwhile);
        const RetryCase &c = kRetryCases[index];
        // Edition 1's window needs an edition-1 folder; both edition 3's window and the settings
        // window use 3.
        TestFolder folder(c.window == 1 ? 1 : 3);
        // Logs in an administrator so the edit rights checks pass in all three windows.
        loginAdmin();
        for (int key : {10, 20, 30})
            folder.exec(u(c.insert), {key, QString::number(key)});
        // The file held by another program makes the engine wait: through
        // this file layer the wait costs no time.
        Database::closeAll();
        // The window's connections are opened after this, so they go through the busy-file layer
        // and waits on the held file take no time.
        BusyFiles files;
        // Declared after files so it is destroyed before it, closing the window's connections
        // while the layer still exists.
        const CloseDataFiles closeBeforeFilesGo;

        // Declared after closeBeforeFilesGo, so the window is destroyed first of the three.
        std::unique_ptr<QWidget> window;
        if (c.window == 3)
            window = std::make_unique<FrmDefine>();
        else if (c.window == 1)
            window = std::make_unique<edition1::FrmDefine>();
        else
            window = std::make_unique<FrmSetting>();
        window->show();
        window->findChild<QTabWidget *>(QStringLiteral("XTab1"))->setCurrentIndex(c.tab);
        auto *grid = window->findChild<DataGrid *>(u(c.grid));
        QVERIFY(grid);
        // The row of key 20 is found by its shown text; the list's order decides which grid row
        // that is.
        const QModelIndex chosen = grid->model()->index(rowShowing(grid, u(c.chosen)), 0);
        QVERIFY(chosen.isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(chosen).center());
        auto click = [&](const char *name) { window->findChild<QPushButton *>(u(name))->click(); };
        click(c.editButton);
        window->findChild<QLineEdit *>(u(c.box))->setText(u(c.typed));
        // Messages from loading and choosing are dropped so the checks below count only the saves.
        seam::testing::clear();

        // Meanwhile another program changes the list.
        auto other =
            Database::openFile(folder.file(QStringLiteral("Data/db.mdb")), testDatabasePassword(), false);
        // A "start" failure comes from a transaction left open on the second connection. The other
        // failures are set through the seam, so the second connection's writes are committed at
        // once.
        const bool held = failure == QLatin1String("start");
        if (held)
            other->begin();
        // Under held, these changes stay inside the second connection's open transaction until it
        // commits after the first save.
        switch (meanwhile) {
        case Meanwhile::AddedFirst:
            // Key 5 with number 05 sorts before key 10 in every order used, shifting the chosen
            // row down one place.
            other->execute(u(c.insert), {5, QStringLiteral("05")});
            break;
        case Meanwhile::EarlierGone:
            other->execute(QStringLiteral("delete from %1 where %2 = 10").arg(u(c.table), u(c.key)));
            break;
        case Meanwhile::ChosenMoved:
            // Renumbering key 20 to 35 puts it after key 30, so its place in the list changes
            // while its key stays the same.
            other->execute(u(c.renumber), {20, QStringLiteral("35")});
            break;
        case Meanwhile::ChosenReplaced:
            other->execute(QStringLiteral("delete from %1 where %2 = 20").arg(u(c.table), u(c.key)));
            // The new key 40 takes number 20, so it shows the text the chosen row showed.
            other->execute(u(c.insert), {40, QStringLiteral("20")});
            break;
        }
        // failAt makes the window's own commit or read-back fail once; it is not armed for
        // "start".
        if (!held)
            seam::testing::failAt(failure);
        const QString select = QStringLiteral("select %1, %2 from %3").arg(u(c.key), u(c.field), u(c.table));
        // Reads key and edited field through the second connection, so under held it sees that
        // connection's uncommitted changes.
        auto rows = [&] {
            std::map<qint64, QString> values;
            Database::Statement st(*other, select);
            while (st.step())
                values[st.column(0).toLongLong()] = st.column(1).toString();
            return values;
        };
        // Taken before the first save; both the failed save and, for ChosenReplaced, the retried
        // save must leave exactly these values.
        const std::map<qint64, QString> before = rows();
        click(c.saveButton);
        if (held)
            other->commit();
        // The first save fails with one Critical message and writes nothing. After the commit
        // under held, the snapshot already includes the other program's changes.
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown().first().icon, seam::Icon::Critical);
        QCOMPARE(rows(), before);

        seam::testing::clear();
        // The same Save clicked again, with the edit still open and the typed value still in the
        // box.
        click(c.saveButton);
        // Key 20 is gone. The retry must report kDataFailure and leave key 40, which shows the
        // same number, unchanged.
        if (meanwhile == Meanwhile::ChosenReplaced) {
            // The row chosen is no longer stored: the operator is told, and
            // the row that took its number is left alone.
            expectMessage(kDataFailure, seam::Icon::Critical, QStringLiteral("خطا"));
            QCOMPARE(rows(), before);
            return;
        }
        expectNoMessage();
        // Only key 20 gets the typed value; every other row, including the ones the other program
        // added, renamed or kept, is as before.
        std::map<qint64, QString> expected = before;
        expected[20] = u(c.typed);
        QCOMPARE(rows(), expected);
        // A code the edit showed locked stays as the other program gave it.
        if (c.codeField && meanwhile == Meanwhile::ChosenMoved)
            QCOMPARE(other
                         ->scalar(QStringLiteral("select %1 from %2 where %3 = 20")
                                      .arg(u(c.codeField), u(c.table), u(c.key)))
                         .toInt(),
                     35);
    }

    // A list's row found by its key, however the list is read, its place
    // counted in the file from the list's own filter and order: either way,
    // by codes with empty ones, by names without a collation, by keys, under
    // a filter. Orders a count cannot follow (a name list held whole, a
    // place number, two columns, none) and a list another program wrote to
    // since it was read are looked through. A key the list does not show
    // leaves the list where it stood.
    void moveToKeyFindsTheRow_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("counted");
        QTest::addColumn<bool>("addedSince"); // a row sorting first added after the list was read
        // A Persian-collated name order: the list holds its names whole, so rowsBefore gives no
        // count and moveToKey searches the list.
        QTest::newRow("name order, held whole")
            << "select * from tblmoshtari order by moshtariname collate PERSIAN" << false << false;
        QTest::newRow("code order") << "select * from tblmoshtari order by moshtaricode" << true << false;
        QTest::newRow("code order, descending")
            << "select * from tblmoshtari  order by MoshtariCode DESC " << true << false;
        QTest::newRow("name order") << "select * from tblmoshtari order by moshtariname asc" << true << false;
        QTest::newRow("key order, descending")
            << "select * from tblmoshtari order by moshtariid desc" << true << false;
        // The filter keeps codes up to 200 and the rows without a code, so counting must apply the
        // list's own where clause.
        QTest::newRow("filtered, code order")
            << "select * from tblmoshtari where moshtaricode <= 200 or moshtaricode is null "
               "order by moshtaricode"
            << true << false;
        // An ORDER BY by position, by two columns or no order cannot be counted in the file, so
        // rowsBefore must return nullopt.
        QTest::newRow("a place number") << "select * from tblmoshtari order by 3" << false << false;
        QTest::newRow("two columns") << "select * from tblmoshtari order by moshtaricode, moshtariname"
                                     << false << false;
        QTest::newRow("no order") << "select * from tblmoshtari" << false << false;
        // The list is read before key 300 with code 5 is added, so a count from the file would be
        // off by one; only moveToKey is checked then.
        QTest::newRow("code order, a row added since")
            << "select * from tblmoshtari order by moshtaricode" << true << true;
    }
    void moveToKeyFindsTheRow() {
        QFETCH(QString, source);
        QFETCH(bool, counted);
        QFETCH(bool, addedSince);
        Fixture f(255, 255, false);
        // Names in the reverse order of keys and codes; two rows without a
        // code (they sort first by code, last the other way).
        for (int i = 1; i <= 40; ++i)
            f.folder.exec(QStringLiteral("insert into tblmoshtari (moshtariid, moshtariname, moshtaricode) "
                                         "values (?, ?, ?)"),
                          {100 + i, QStringLiteral("م %1").arg(100 - i), i * 10});
        // Keys 201 and 202 have no code. They sort first by ascending code and last by descending
        // code, so they test the null handling.
        for (int key : {201, 202})
            f.folder.exec(QStringLiteral("insert into tblmoshtari (moshtariid, moshtariname) values (?, ?)"),
                          {key, QStringLiteral("ن %1").arg(key)});
        // A standalone DataControl not owned by any window, read once from the fixture's
        // connection string.
        DataControl list;
        list.setConnectionString(f.folder.connStr());
        list.setRecordSource(source);
        list.refresh();
        Recordset &rs = list.recordset();
        // Mixed case on purpose; the lookup below uses the lowercase name, so both spellings find
        // the key column.
        const QString key = QStringLiteral("MoshtariID");
        // With this row added, the counted branch is skipped and the test goes straight to
        // moveToKey.
        if (addedSince)
            f.folder.exec(QStringLiteral("insert into tblmoshtari (moshtariid, moshtariname, moshtaricode) "
                                         "values (300, 'ی', 5)"));
        else if (counted) {
            // Every row with a code at its place; rows without one share a
            // place and are looked for.
            const int keyColumn = int(rs.fieldNames().indexOf(QStringLiteral("moshtariid")));
            // The columns are located by name in the recordset's field list, not by fixed
            // position, so select * works whatever the column order.
            const int codeColumn = int(rs.fieldNames().indexOf(QStringLiteral("moshtaricode")));
            // Only a list ordered by a code puts the code-less rows at a shared place; those rows
            // expect -2, the nullopt marker.
            const bool byCode = source.contains(QStringLiteral("code"), Qt::CaseInsensitive);
            for (long row = 0; row < rs.recordCount(); ++row) {
                const qint64 k = rs.value(row, keyColumn).toLongLong();
                // For example, in ascending code order rows 0 and 1 are keys 201 and 202 with null
                // codes and expect -2, and row 2 is key 101 and expects 2.
                const long expected = byCode && rs.value(row, codeColumn).isNull() ? -2 : row;
                QCOMPARE(rowsBefore(list, key, k).value_or(-2), expected);
            }
        } else {
            // No count is possible for these orders, so the test only requires nullopt for a key
            // the list holds.
            QVERIFY(!rowsBefore(list, key, 103).has_value());
        }

        // Starts away from the target so a successful move is visible.
        rs.move(5);
        QVERIFY(moveToKey(list, key, 103));
        QCOMPARE(rs.integer(QStringLiteral("moshtariid")), 103);
        // Key 103 was inserted with name number 100 minus 3, so its row must show that name.
        QCOMPARE(rs.text(QStringLiteral("moshtariname")), QStringLiteral("م 97"));
        QVERIFY(moveToKey(list, key, 202));
        QCOMPARE(rs.text(QStringLiteral("moshtariname")), QStringLiteral("ن 202"));
        QVERIFY(moveToKey(list, key, 103));
        const long at = rs.position();
        // Key 999 is not in the list: moveToKey returns false and the position and current row
        // stay on key 103.
        QVERIFY(!moveToKey(list, QStringLiteral("moshtariid"), 999));
        QCOMPARE(rs.position(), at);
        QCOMPARE(rs.integer(QStringLiteral("moshtariid")), 103);
    }

    // Each tab's lists, as the tab reads them (at the load, after a refused
    // new row, after a save), find every row at its place without looking
    // through the list: counted in the file from the list's own order, or a
    // name list held whole. A tab whose list is given another order keeps
    // its rows found quickly, or fails here. (The count was a second text of
    // each order: a list ordered anew was looked through at every save.)
    void everyTabFindsItsRowsWithoutLookingThrough_data() {
        QTest::addColumn<int>("edition");
        QTest::addColumn<int>("index"); // into kTabs (edition 3), or 0, 1 for edition 1's goods and customers
        QTest::addColumn<bool>("emptyWeights");
        // Edition 3 runs every coded tab plus the empty weights; edition 1 runs goods, customers
        // and empty weights, indexed 0 and 1.
        for (int i = 0; i < int(std::size(kTabs)); ++i)
            QTest::newRow(kTabs[i].table) << 3 << i << false;
        QTest::newRow("empty weights") << 3 << 0 << true;
        QTest::newRow("edition 1 goods") << 1 << 0 << false;
        QTest::newRow("edition 1 customers") << 1 << 1 << false;
        QTest::newRow("edition 1 empty weights") << 1 << 0 << true;
    }
    void everyTabFindsItsRowsWithoutLookingThrough() {
        QFETCH(int, edition);
        QFETCH(int, index);
        QFETCH(bool, emptyWeights);
        // Each row needs a folder of its edition, since edition 1's window is built on edition 1's
        // tables.
        TestFolder folder(edition);
        loginAdmin();
        const TabCase &t = kTabs[index];
        // Only edition 3's coded tabs have code columns; edition 1's goods and customers lists
        // hold names only.
        const bool coded = edition == 3 && !emptyWeights;
        // Keys in the reverse order of codes, plates and names.
        for (int i = 1; i <= 40; ++i) {
            // Key 100+i with number 100-i, so i = 1 gives key 101 with number 99. Any order by
            // code, plate or name reverses key order.
            const qint64 key = 100 + i, number = 100 - i;
            // Edition 3 plates have seven digits (1000000 plus number); edition 1 plates have five
            // (10000 plus number).
            if (emptyWeights)
                folder.exec(QStringLiteral("insert into QrFixWeight (id, PelakID, EmptyWeight, EmptyDate, "
                                           "EmptyTime) values (?, ?, 4000, '1403/01/01', '08:00:00')"),
                            {key, (edition == 3 ? 1000000 : 10000) + number});
            else if (coded && t.thirdField)
                folder.exec(QStringLiteral("insert into %1 (%2, %3, %4, %5) values (?, ?, ?, 0)")
                                .arg(u(t.table), u(t.key), u(t.nameField), u(t.codeField), u(t.thirdField)),
                            {key, QStringLiteral("رديف %1").arg(number), number});
            else if (coded)
                folder.exec(QStringLiteral("insert into %1 (%2, %3, %4) values (?, ?, ?)")
                                .arg(u(t.table), u(t.key), u(t.nameField), u(t.codeField)),
                            {key, QStringLiteral("رديف %1").arg(number), number});
            else
                folder.exec(QStringLiteral("insert into %1 (%2, %3) values (?, ?)")
                                .arg(u(t.table), u(t.key), u(t.nameField)),
                            {key, QStringLiteral("رديف %1").arg(number)});
        }
        std::unique_ptr<QWidget> window;
        if (edition == 3)
            window = std::make_unique<FrmDefine>();
        else
            window = std::make_unique<edition1::FrmDefine>();
        // Messages from the load are dropped so expectMessage below sees only the refusal.
        seam::testing::clear();
        auto *list =
            window->findChild<DataControl *>(emptyWeights ? QStringLiteral("Adodc3") : u(t.dataControl));
        auto *grid = window->findChild<DataGrid *>(emptyWeights ? QStringLiteral("Dtg_empty") : u(t.grid));
        const QString keyField = emptyWeights ? QStringLiteral("id") : u(t.key);
        auto click = [&](const QString &name) { window->findChild<QPushButton *>(name)->click(); };
        // For each row of the list as read, rowsBefore must give the row's own index without
        // looking through the list. Name lists held whole are exempt.
        auto expectEveryRowPlaced = [&] {
            Recordset &rs = list->recordset();
            // A non-null sharedNames marks a name list held whole; only edition 1's goods and
            // customers lists are expected to be held that way.
            const bool heldWhole = rs.sharedNames() != nullptr;
            QCOMPARE(heldWhole, edition == 1 && !emptyWeights);
            // Column names can differ in case from keyField, so the key column is matched without
            // regard to case.
            int keyColumn = -1;
            for (int i = 0; i < rs.fieldNames().size(); ++i)
                if (rs.fieldNames()[i].compare(keyField, Qt::CaseInsensitive) == 0)
                    keyColumn = i;
            QVERIFY(rs.recordCount() > 0);
            for (long row = 0; row < rs.recordCount(); ++row) {
                const qint64 key = rs.value(row, keyColumn).toLongLong();
                if (!heldWhole)
                    QCOMPARE(rowsBefore(*list, keyField, key).value_or(-2), row);
            }
        };
        // The list as the load read it; the later calls check it after a refusal and after a save.
        expectEveryRowPlaced(); // the load's list
        if (QTest::currentTestFailed())
            return;
        window->show();
        // Edition 1's tabs are goods 0, customers 1 and empty weights 2; edition 3 uses the tab
        // numbers from kTabs.
        const int tab = emptyWeights ? (edition == 3 ? 4 : 2) : (edition == 3 ? t.tab : index);
        window->findChild<QTabWidget *>(QStringLiteral("XTab1"))->setCurrentIndex(tab);

        // A refused new row: a code or a plate already stored.
        if (coded) {
            // New on a coded tab with code 70, which already belongs to key 130, so the save is
            // refused.
            click(u(t.newButton));
            window->findChild<QLineEdit *>(u(t.nameBox))->setText(QStringLiteral("تازه"));
            window->findChild<QLineEdit *>(u(t.codeBox))->setText(QStringLiteral("70"));
            click(u(t.saveButton));
            // The refused save reads the list again from refusedSource; its rows must still be
            // counted at their places.
            expectMessage(u(t.existsMessage));
            expectEveryRowPlaced();
            QCOMPARE(list->recordSource(), u(t.refusedSource));
            // Cancel ends the add so the Edit below starts from browsing.
            click(u(t.cancelButton));
        } else if (emptyWeights) {
            // Plate 70 already exists, so the save is refused with kDuplicatePlate and the list is
            // narrowed to that one row.
            click(QStringLiteral("Btn_Addempty"));
            window->findChild<QLineEdit *>(QStringLiteral("Txt_Pelak"))
                ->setText(QString::number((edition == 3 ? 1000000 : 10000) + 70));
            window->findChild<QLineEdit *>(QStringLiteral("Txt_empty"))->setText(QStringLiteral("4100"));
            click(edition == 3 ? QStringLiteral("Btn_Saveempty") : QStringLiteral("Btn_saveempty"));
            // The list narrowed to the stored row of that plate is never
            // searched by key: a Save adds a row, a Cancel shows the whole
            // list again.
            expectMessage(kDuplicatePlate);
            // Cancel reads the whole list again; only that list is checked, never the narrowed
            // one.
            click(QStringLiteral("Btn_cancelempty"));
            // The whole list after Cancel must count its rows from the file like the load's list.
            expectEveryRowPlaced();
        }
        // The edit below depends on the lists checked so far.
        if (QTest::currentTestFailed())
            return;
        seam::testing::clear();

        // A row edited and saved.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->model()->index(3, 0)).center());
        // Grid row 3 is the row edited; the new name number 45 lies outside 60 to 99, so the
        // edited row moves in name order.
        click(emptyWeights ? QStringLiteral("Btn_Editempty") : u(t.editButton));
        if (emptyWeights)
            window->findChild<QLineEdit *>(QStringLiteral("Txt_empty"))->setText(QStringLiteral("4200"));
        else
            window->findChild<QLineEdit *>(u(t.nameBox))->setText(QStringLiteral("رديف 45"));
        click(emptyWeights
                  ? (edition == 3 ? QStringLiteral("Btn_Saveempty") : QStringLiteral("Btn_saveempty"))
                  : u(t.saveButton));
        // After the save the list is read again in its saved order and must still be counted row
        // by row.
        expectNoMessage();
        expectEveryRowPlaced();
        // Edition 1's name lists are reread in Persian collation order; edition 3 uses
        // savedSource, and the empty weights use kEmptyWeightList.
        QCOMPARE(list->recordSource(),
                 emptyWeights ? kEmptyWeightList
                 : coded      ? u(t.savedSource)
                 : index == 0
                     ? QStringLiteral("select * from tblkala  order by kalaname collate PERSIAN")
                     : QStringLiteral("select * from tblmoshtari  order by moshtariname collate PERSIAN"));
    }

    // Row 0 is the reserved row of code 0 that the fixture's tables start with; row 1 is the one
    // the test adds.
    void editRightsAndTheReservedRow_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("canEdit");
        QTest::addColumn<int>("row"); // 0: the reserved row of code 0
        QTest::addColumn<QString>("message");
        QTest::newRow("goods, no right") << 0 << 0 << 1 << kNoRight;
        // No right and the reserved row together give kNoRight, so the rights check runs first.
        QTest::newRow("goods, no right, reserved row") << 0 << 0 << 0 << kNoRight;
        QTest::newRow("goods, reserved row") << 0 << 255 << 0 << kReserved;
        // CanEdit 1 is enough for an edit, yet still meets the reserved-row refusal.
        QTest::newRow("customers, reserved row") << 1 << 1 << 0 << kReserved;
        QTest::newRow("drivers, no right") << 2 << 0 << 1 << kNoRight;
        QTest::newRow("places, reserved row") << 3 << 255 << 0 << kReserved;
        QTest::newRow("vehicle types, reserved row") << 4 << 255 << 0 << kReserved;
    }
    void editRightsAndTheReservedRow() {
        QFETCH(int, index);
        QFETCH(int, canEdit);
        QFETCH(int, row);
        QFETCH(QString, message);
        const TabCase &t = kTabs[index];
        Fixture f(quint8(canEdit), 255, false);
        // A single added row with code 4 becomes grid row 1, after the reserved row.
        f.addRow(t, QStringLiteral("الف"), 4, 1);
        f.open();
        f.clickRow(t.tab, t.grid, row);
        f.click(t.editButton);
        // Both refusals use the Information icon and the default title.
        expectMessage(message, seam::Icon::Information);
        QVERIFY(!f.button(t.saveButton)->isEnabled());
        QVERIFY(!f.box(t.nameBox)->isEnabled());
        // A refused Edit leaves the tab browsing with empty, locked boxes.
        QCOMPARE(f.box(t.nameBox)->text(), QString());
    }

    void editOnAnEmptyTableDoesNothing() {
        Fixture f(255, 255, false);
        // The vehicle types table is emptied before the window loads, so Edit has no current row.
        f.folder.exec(QStringLiteral("delete from tblkhodrotype"));
        f.open();
        // With no row to edit, Edit shows nothing and leaves Save disabled.
        f.click("Btn_EditKhodrotype");
        expectNoMessage();
        QVERIFY(!f.button("Btn_SaveKhodrotype")->isEnabled());
        // New on the empty table starts at code 1.
        f.click("Btn_AddKhodrotype");
        // With no stored code, the proposal starts at 1.
        QCOMPARE(f.box("Code_khodro")->text(), QStringLiteral("1"));
    }

    void enterRunsFromBoxToBox() {
        Fixture f;
        f.form->show();
        // Keyboard focus needs an active window; the test waits for activation before checking
        // hasFocus.
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form));
        struct Step {
            int tab;               // -1: stay on the tab
            const char *newButton; // clicked after the tab is chosen
            const char *from, *to;
        };
        // Goods then customers: on each tab, Return moves focus from name to code and from code to
        // the third box.
        const Step steps[] = {{0, "Btn_Addkala", "Txt_kala", "Code_kala"},
                              {-1, nullptr, "Code_kala", "Txt_Ghymat"},
                              {1, "Btn_Addmoshtari", "Txt_moshtari", "Code_moshtari"},
                              {-1, nullptr, "Code_moshtari", "Tel_moshtari"}};
        for (const Step &s : steps) {
            if (s.tab >= 0) {
                f.get<QTabWidget>(QStringLiteral("XTab1"))->setCurrentIndex(s.tab);
                f.click(s.newButton);
            }
            QLineEdit *from = f.box(s.from);
            from->setFocus();
            const QString before = from->text();
            // Return must move focus and leave the box's text unchanged.
            QTest::keyClick(from, Qt::Key_Return);
            QVERIFY2(f.box(s.to)->hasFocus(), s.from);
            QCOMPARE(from->text(), before);
        }
    }

    void numericBoxesTakeDigitsOnly_data() {
        QTest::addColumn<QString>("name");
        // Every code, number, plate and weight box of the window.
        for (const char *n :
             {"Code_kala", "Txt_Ghymat", "Code_moshtari", "Tel_moshtari", "Code_ranande", "Tel_ranande",
              "Code_mabdamaghsad", "Code_khodro", "Txt_tarefe", "Txt_Pelak", "Txt_empty"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void numericBoxesTakeDigitsOnly() {
        QFETCH(QString, name);
        Fixture f;
        auto *box = f.get<QLineEdit>(name);
        // Most of these boxes are locked at open; enabling them lets keyClicks reach the box.
        box->setEnabled(true);
        // Typed key by key, so the box's filtering applies, unlike setText in the save tests.
        QTest::keyClicks(box, QStringLiteral("1a2-3"));
        // Letters and the minus sign are dropped, leaving only the digits.
        QCOMPARE(box->text(), QStringLiteral("123"));
    }

    void tabSwitchCancelsEveryTab() {
        Fixture f;
        auto *tabs = f.get<QTabWidget>(QStringLiteral("XTab1"));
        f.click("Btn_Addkala");
        f.box("Txt_kala")->setText(QStringLiteral("نيمه کاره"));
        // Leaving the goods tab cancels its half-typed new row; coming back shows empty, locked
        // boxes.
        tabs->setCurrentIndex(1);
        tabs->setCurrentIndex(0);
        QCOMPARE(f.box("Txt_kala")->text(), QString());
        QCOMPARE(f.box("Code_kala")->text(), QString());
        QVERIFY(!f.box("Txt_kala")->isEnabled());
        QVERIFY(!f.button("Btn_Savekala")->isEnabled());
        QVERIFY(f.button("Btn_Addkala")->isEnabled());
        // The flag stays as the last New or Edit left it.
        QVERIFY(f.form->IsNew);

        // The same cancel applies to the empty-weights tab: plate cleared, both boxes locked, Save
        // off and the grid enabled again.
        tabs->setCurrentIndex(4);
        f.click("Btn_Addempty");
        f.box("Txt_Pelak")->setText(QStringLiteral("12"));
        tabs->setCurrentIndex(5);
        QCOMPARE(f.box("Txt_Pelak")->text(), QString());
        QVERIFY(!f.box("Txt_Pelak")->isEnabled());
        QVERIFY(!f.box("Txt_empty")->isEnabled());
        QVERIFY(!f.button("Btn_Saveempty")->isEnabled());
        QVERIFY(f.grid("Dtg_empty")->isEnabled());
        // The empty-weights list was reread to kEmptyWeightList by the switch.
        QCOMPARE(f.data("Adodc3")->recordSource(), kEmptyWeightList);
        // Only the vehicle types' Cancel re-reads its list.
        QCOMPARE(f.data("Adodc9")->recordSource(),
                 QStringLiteral("select * from tblkhodrotype  order by KhodroCode"));
        // The goods list keeps its load source text, while the vehicle types list has the text its
        // Cancel sets.
        QCOMPARE(f.data("Adodc1")->recordSource(),
                 QStringLiteral("select * from tblkala   order by kalacode "));
    }

    void helpExitAndHandOffsAfterExit() {
        Fixture f;
        // The help button opens Help/Define.htm in the program folder through the seam, which
        // records the path instead of showing a page.
        f.click("XPButton1");
        QCOMPARE(seam::testing::pagesOpened(), QStringList{f.folder.file(QStringLiteral("Help/Define.htm"))});

        // Places has no third box and New proposes a code, so a name alone is enough to save.
        f.click("Btn_Addmabdamaghsad");
        f.box("Txt_mabdamaghsad")->setText(QStringLiteral("اصفهان"));
        f.click("Btn_savemabdamaghsad");
        expectNoMessage();
        const qint32 key = shared().NewMabdamaghsadID;
        // Above 1, since the places table starts with its reserved row.
        QVERIFY(key > 1);
        f.click("Btn_exit");
        // Exit deletes the window with deleteLater; posting DeferredDelete events runs that
        // deletion so the QPointer can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.form.isNull());
        // No window opened this one to take the place: nothing stays
        // pending for a window opened later.
        QCOMPARE(shared().NewMabdamaghsadID, 0);
        // The next opening starts with nothing pending either.
        shared().NewMabdamaghsadID = key;
        // A hand-off left set before opening is cleared again by the load.
        f.open();
        QCOMPARE(shared().NewMabdamaghsadID, 0);
    }

    // --- Failures of the data file ---------------------------------------

    void failedLoadLeavesTheWindowUsable() {
        Fixture f(255, 255, false);
        // Points the connection string at a file that does not exist, so the load fails.
        shared().ConnStr =
            makeConnectionString(f.folder.file(QStringLiteral("Data/missing.mdb")), QStringLiteral("x"));
        shared().NewKalaID = 4;
        // Built directly instead of through open(), which would clear the load's failure message
        // before it is checked.
        delete f.form;
        f.form = new FrmDefine;
        // The load reports the failure with the error title and still clears the hand-off.
        expectMessage(kDataFailure, seam::Icon::Critical, QStringLiteral("خطا"));
        QCOMPARE(shared().NewKalaID, 0);
        f.click("Btn_Addkala");
        // With no list read, New proposes code 1.
        QCOMPARE(f.box("Code_kala")->text(), QStringLiteral("1"));
        f.box("Txt_kala")->setText(QStringLiteral("آهن"));
        f.click("Btn_Savekala");
        expectMessage(kDataFailure, seam::Icon::Critical, QStringLiteral("خطا"));
        // A failed save keeps Save enabled and the typed values, so the operator can try again.
        QVERIFY(f.button("Btn_Savekala")->isEnabled());
        QCOMPARE(shared().NewKalaID, 0);
        f.click("Btn_Addempty");
        f.box("Txt_Pelak")->setText(QStringLiteral("1234567"));
        f.box("Txt_empty")->setText(QStringLiteral("5000"));
        f.click("Btn_Saveempty");
        expectMessage(kDataFailure, seam::Icon::Critical, QStringLiteral("خطا"));
        QVERIFY(f.button("Btn_Saveempty")->isEnabled());
    }

    // Another program writing to the data file holds it while a tab saves:
    // the operator is told that the file is in use, nothing is stored, and
    // the same save goes through once the file is free.
    void saveWhileAnotherProgramHoldsTheFile_data() {
        QTest::addColumn<QString>("tab");
        QTest::newRow("goods") << "goods";
        QTest::newRow("empty weights") << "empty weights";
    }
    void saveWhileAnotherProgramHoldsTheFile() {
        QFETCH(QString, tab);
        // The goods tab and the empty-weights tab take different save paths, so both are run.
        const bool goods = tab == QLatin1String("goods");
        Fixture f(255, 255, false);
        // Waits for the file's locks cost no time.
        Database::closeAll();
        // Same setup as retryWritesTheChosenRow: the window's connections are opened after
        // BusyFiles, and the local struct below closes them before it goes.
        BusyFiles files;
        const struct Close {
            ~Close() { Database::closeAll(); }
        } closeBeforeFilesGo;
        f.open();
        const QString table = goods ? QStringLiteral("TblKala") : QStringLiteral("QrFixWeight");
        const qint64 before = f.count(table);
        if (goods) {
            f.click("Btn_Addkala");
            f.box("Txt_kala")->setText(QStringLiteral("آهن"));
        } else {
            f.click("Btn_Addempty");
            f.box("Txt_Pelak")->setText(QStringLiteral("1234567"));
            f.box("Txt_empty")->setText(QStringLiteral("5000"));
        }
        const char *save = goods ? "Btn_Savekala" : "Btn_Saveempty";
        // A second connection to the same data file; its open transaction holds the file during
        // the save.
        auto other =
            Database::openFile(f.folder.file(QStringLiteral("Data/db.mdb")), testDatabasePassword(), false);
        other->begin();
        f.click(save);
        // The held file gets kHeldByAnother, not kDataFailure, and Save stays enabled.
        expectMessage(kHeldByAnother, seam::Icon::Critical, QStringLiteral("خطا"));
        QVERIFY(f.button(save)->isEnabled());
        // Rolling back and dropping the connection frees the file; the count confirms the failed
        // save wrote nothing.
        other->rollback();
        other.reset();
        QCOMPARE(f.count(table), before);

        // The same Save, clicked again unchanged, now stores one row.
        f.click(save);
        expectNoMessage();
        QCOMPARE(f.count(table), before + 1);
    }

    void refusedWriteStoresNothingAndKeepsTheTab() {
        Fixture f;
        // A trigger that aborts every insert into the goods table makes the write itself fail
        // after the window's checks have passed.
        f.folder.exec(QStringLiteral("create trigger refuse before insert on TblKala begin "
                                     "select raise(abort, 'refused'); end"));
        f.click("Btn_Addkala");
        f.box("Txt_kala")->setText(QStringLiteral("آهن"));
        f.click("Btn_Savekala");
        expectMessage(kDataFailure, seam::Icon::Critical, QStringLiteral("خطا"));
        // Only the reserved row remains: nothing is stored and the hand-off stays 0.
        QCOMPARE(f.count(QStringLiteral("TblKala")), 1);
        QCOMPARE(shared().NewKalaID, 0);
        QVERIFY(f.button("Btn_Savekala")->isEnabled());
        QCOMPARE(f.box("Txt_kala")->text(), QStringLiteral("آهن"));
        // The list keeps its one row; a failed write does not narrow it or read it again.
        QCOMPARE(f.data("Adodc1")->recordCount(), 1);

        // With the trigger dropped, the same save stores the row and sets the hand-off.
        f.folder.exec(QStringLiteral("drop trigger refuse"));
        f.click("Btn_Savekala");
        expectNoMessage();
        QCOMPARE(f.count(QStringLiteral("TblKala")), 2);
        QVERIFY(shared().NewKalaID > 1);
    }

    // --- Stored empty weights --------------------------------------------

    void emptyWeightSaveChecks_data() {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("message");
        // An empty plate and an empty weight get the same plate-check text.
        QTest::newRow("no plate") << ""
                                  << "5000" << kPlateCheck;
        QTest::newRow("no weight") << "1234567"
                                   << "" << kPlateCheck;
        // Six digits is one short of the seven the plate needs.
        QTest::newRow("six characters") << "123456"
                                        << "5000" << kPlateCheck;
        QTest::newRow("pasted letters") << "12a4567"
                                        << "5000" << kPlateCheck;
        // Text copied from the scale display that is not a number gets kWeightNotNumber.
        QTest::newRow("error text from the display") << "1234567"
                                                     << "خطا" << kWeightNotNumber;
        // An inner blank makes the weight unreadable as a number, not out of range.
        QTest::newRow("pasted weight") << "1234567"
                                       << "50 00" << kWeightNotNumber;
        // A weight is a number of kilograms from 0 to what the box holds;
        // the read button copies a minus shown by the scale too.
        const QString range = weighing::weightOutOfRangeText();
        // Read as a number, but below 0.
        QTest::newRow("minus from the display") << "1234567"
                                                << "-800" << range;
        // An exponent reads as a number far beyond the box's range.
        QTest::newRow("exponent") << "1234567"
                                  << "1e99" << range;
        // Seven digits: one more than the largest weight the box accepts.
        QTest::newRow("beyond the box") << "1234567"
                                        << "1000000" << range;
    }
    void emptyWeightSaveChecks() {
        QFETCH(QString, plate);
        QFETCH(QString, weight);
        QFETCH(QString, message);
        Fixture f;
        // One stored row lets the test show that a refusal leaves the list and its source
        // unchanged.
        f.addEmptyWeight(7654321, 4000);
        f.open();
        DataControl *list = f.data("Adodc3");
        const QString source = list->recordSource();
        f.click("Btn_Addempty");
        f.box("Txt_Pelak")->setText(plate);
        f.box("Txt_empty")->setText(weight);
        f.click("Btn_Saveempty");
        expectMessage(message);
        QCOMPARE(f.count(QStringLiteral("QrFixWeight")), 1);
        // A refusal does not narrow the list or read it again.
        QCOMPARE(list->recordSource(), source);
        QCOMPARE(list->recordCount(), 1);
        QVERIFY(f.button("Btn_Saveempty")->isEnabled());
        // Read stays enabled so the operator can take the weight from the scale again.
        QVERIFY(f.button("Btn_WReading")->isEnabled());
        // The weight box keeps the refused text as typed.
        QCOMPARE(f.box("Txt_empty")->text(), weight);
    }

    void emptyWeightSavedFromTheLiveWeight() {
        // CanEnterWeight 0 makes the weight box read-only, so the weight here can only come from
        // the Read button.
        Fixture f(255, 0);
        f.addEmptyWeight(7654321, 4000);
        f.open();
        // A fixed clock; the stored date and time must come from it and not from the system clock.
        seam::testing::setNow(QDateTime(QDate(2024, 3, 20), QTime(14, 5, 9)));
        // The Read button takes its text from this callback; the destructor resets it.
        services().liveWeightText = [] { return QStringLiteral("12340"); };
        f.click("Btn_Addempty");
        QVERIFY(f.form->IsNew);
        QVERIFY(!f.grid("Dtg_empty")->isEnabled());
        QVERIFY(!f.button("Btn_Editempty")->isEnabled());
        // The plate keeps its leading zero in the box, but it is stored as the number 123456.
        f.box("Txt_Pelak")->setText(QStringLiteral("0123456"));
        QVERIFY(f.box("Txt_empty")->isReadOnly());
        f.click("Btn_WReading");
        // Read copies the live text into the read-only box.
        QCOMPARE(f.box("Txt_empty")->text(), QStringLiteral("12340"));
        f.click("Btn_Saveempty");
        expectNoMessage();
        QCOMPARE(f.count(QStringLiteral("QrFixWeight")), 2);
        const qint64 id = f.folder.scalar(QStringLiteral("select max(id) from QrFixWeight")).toLongLong();
        auto field = [&](const char *name) {
            return f.folder.scalar(QStringLiteral("select %1 from QrFixWeight where id = ?").arg(u(name)),
                                   {id});
        };
        QCOMPARE(field("PelakID").toLongLong(), 123456);
        QCOMPARE(field("EmptyWeight").toDouble(), 12340.0);
        QCOMPARE(field("EmptyDate").toString(), QStringLiteral("1403/01/01"));
        // The time is stored as hh:mm:ss from the fixed clock.
        QCOMPARE(field("EmptyTime").toString(), QStringLiteral("14:05:09"));
        DataControl *list = f.data("Adodc3");
        QCOMPARE(list->recordSource(), kEmptyWeightList);
        // The new row has the largest id, so in id order it is last, at position 1.
        QCOMPARE(list->recordset().position(), 1);
        QVERIFY(!f.box("Txt_Pelak")->isEnabled());
        // After saving, the plate box shows the saved plate as typed, locked.
        QCOMPARE(f.box("Txt_Pelak")->text(), QStringLiteral("0123456"));
        QVERIFY(!f.button("Btn_Saveempty")->isEnabled());
        QVERIFY(!f.button("Btn_WReading")->isEnabled());
        QVERIFY(f.button("Btn_Addempty")->isEnabled());
        // No hand-off value comes back from this tab.
        for (const TabCase &t : kTabs)
            QCOMPARE(shared().*(t.handOff), 0);
    }

    void readWeightCopiesAnyLiveText_data() {
        QTest::addColumn<QString>("live");
        // Read copies the text unchecked, even zeros, error text, text longer than the box, or a
        // fraction; the checks happen only at save.
        QTest::newRow("silent indicator") << "00000";
        QTest::newRow("error") << "خطا";
        QTest::newRow("longer than the box") << "1234567";
        QTest::newRow("fraction") << "679.4";
    }
    void readWeightCopiesAnyLiveText() {
        QFETCH(QString, live);
        // The weight box is read-only, and Read still fills it.
        Fixture f(255, 0);
        f.addEmptyWeight(7654321, 4000);
        f.open();
        // Captured by value, since the callback outlives this data row's local variables.
        services().liveWeightText = [live] { return live; };
        f.click("Btn_Editempty");
        f.click("Btn_WReading");
        // Edit enables Read, and the box ends up holding exactly the live text.
        QCOMPARE(f.box("Txt_empty")->text(), live);
    }

    void duplicatePlateRefusedWithTheListNarrowed() {
        Fixture f(255, 255, false);
        // Three plates; the second one is typed again below.
        f.addEmptyWeight(1111111, 4000);
        f.addEmptyWeight(2222222, 5000);
        f.addEmptyWeight(3333333, 6000);
        f.open();
        f.click("Btn_Addempty");
        f.box("Txt_Pelak")->setText(QStringLiteral("2222222"));
        f.box("Txt_empty")->setText(QStringLiteral("5500"));
        // The duplicate plate is refused and the list is narrowed to the stored row of that plate.
        f.click("Btn_Saveempty");
        expectMessage(kDuplicatePlate);
        QCOMPARE(f.count(QStringLiteral("QrFixWeight")), 3);
        DataControl *list = f.data("Adodc3");
        // The narrowed source has the plate inline, with the blanks compared here.
        QCOMPARE(list->recordSource(), QStringLiteral("select * from QrFixWeight  where PelakID=2222222"));
        QCOMPARE(list->recordCount(), 1);
        QCOMPARE(f.grid("Dtg_empty")->cellText(0, 0), QStringLiteral("2222222"));
        QVERIFY(f.button("Btn_Saveempty")->isEnabled());
        // The tab stays in adding after the refusal.
        QVERIFY(f.form->IsNew);
        // Cancel shows the whole list again, its first row current.
        f.click("Btn_cancelempty");
        // Cancel restores the whole list on its first row and clears the plate, but leaves IsNew
        // as it was.
        QCOMPARE(list->recordSource(), kEmptyWeightList);
        QCOMPARE(list->recordCount(), 3);
        QCOMPARE(list->recordset().position(), 0);
        QCOMPARE(f.box("Txt_Pelak")->text(), QString());
        QVERIFY(f.form->IsNew);
    }

    // Edit keeps one row per plate, as New does, in both editions: a plate
    // another row holds is refused with New's message and nothing is
    // written; the row's own plate, or a free one, is saved. (Edit stored
    // the plate again: two rows of one plate, and the weighing form offered
    // the older weight.)
    void editKeepsOnePlatePerRow_data() {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("typed"); // the plate typed over the edited row's
        QTest::addColumn<bool>("refused");
        for (int edition : {3, 1}) {
            // Edition 3 plates have seven digits and edition 1 plates five. own is the edited
            // row's plate, other belongs to row 1, free is stored nowhere.
            const QString own = edition == 3 ? QStringLiteral("2222222") : QStringLiteral("22222");
            const QString other = edition == 3 ? QStringLiteral("1111111") : QStringLiteral("11111");
            const QString free = edition == 3 ? QStringLiteral("3333333") : QStringLiteral("33333");
            QTest::addRow("edition %d, another row's plate", edition) << edition << other << true;
            QTest::addRow("edition %d, its own plate", edition) << edition << own << false;
            QTest::addRow("edition %d, a free plate", edition) << edition << free << false;
        }
    }
    void editKeepsOnePlatePerRow() {
        QFETCH(int, edition);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        // Each edition needs its own folder and window, built after the rows exist.
        TestFolder folder(edition);
        loginAdmin();
        const bool full = edition == 3;
        // Rows 1 and 2 in id order; row 2, with the second plate, is the one edited.
        const qint64 first = full ? 1111111 : 11111, second = full ? 2222222 : 22222;
        for (qint64 plate : {first, second})
            folder.exec(QStringLiteral("insert into QrFixWeight (PelakID, EmptyWeight, EmptyDate, EmptyTime) "
                                       "values (?, 4000, '1402/01/01', '08:00:00')"),
                        {plate});
        std::unique_ptr<QWidget> window;
        if (full)
            window = std::make_unique<FrmDefine>();
        else
            window = std::make_unique<edition1::FrmDefine>();
        seam::testing::clear();
        // The edit stores the clock's time, so row 2's time changes to 07:08:09 while row 1 keeps
        // 08:00:00.
        seam::testing::setNow(QDateTime(QDate(2025, 1, 1), QTime(7, 8, 9)));
        window->show();
        auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("XTab1"));
        tabs->setCurrentIndex(full ? 4 : 2);
        auto *grid = window->findChild<DataGrid *>(QStringLiteral("Dtg_empty"));
        auto *list = window->findChild<DataControl *>(QStringLiteral("Adodc3"));
        auto *plateBox = window->findChild<QLineEdit *>(QStringLiteral("Txt_Pelak"));
        auto *weightBox = window->findChild<QLineEdit *>(QStringLiteral("Txt_empty"));
        auto *save = window->findChild<QPushButton *>(full ? QStringLiteral("Btn_Saveempty")
                                                           : QStringLiteral("Btn_saveempty"));
        // Grid row 1 is id 2, the second plate.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->model()->index(1, 0)).center());
        window->findChild<QPushButton *>(QStringLiteral("Btn_Editempty"))->click();
        // Edit loads the chosen row's plate into the box.
        QCOMPARE(plateBox->text(), QString::number(second));
        plateBox->setText(typed);
        weightBox->setText(QStringLiteral("5100"));
        // Reads id, plate, weight and time through the window's own connection, in id order, as
        // one line per row.
        auto rows = [&] {
            QStringList all;
            Database::Statement st(
                list->database(),
                QStringLiteral("select id, PelakID, EmptyWeight, EmptyTime from QrFixWeight "
                               "order by id"));
            while (st.step())
                all << QStringLiteral("%1 %2 %3 %4")
                           .arg(st.column(0).toLongLong())
                           .arg(st.column(1).toLongLong())
                           .arg(st.column(2).toDouble())
                           .arg(st.column(3).toString());
            return all;
        };
        // Snapshot for the refused case, which must write nothing.
        const QStringList before = rows();
        const QString source = list->recordSource();
        save->click();

        // Another row's plate is refused; the edit stays open so the plate can be retyped.
        if (refused) {
            expectMessage(kDuplicatePlate);
            QCOMPARE(rows(), before);
            // Still editing, the boxes as typed and the list as it was: the
            // operator types another plate and saves again.
            QVERIFY(save->isEnabled());
            QVERIFY(!grid->isEnabled());
            QCOMPARE(plateBox->text(), typed);
            QCOMPARE(weightBox->text(), QStringLiteral("5100"));
            QCOMPARE(list->recordSource(), source);
            QCOMPARE(list->recordCount(), 2);
            // Typing the row's own plate back lets the same edit save.
            plateBox->setText(QString::number(second));
            save->click();
        }
        expectNoMessage();
        // After a refusal, the stored plate is the row's own; otherwise it is the typed one.
        const QString stored = refused ? QString::number(second) : typed;
        // Row 1 is untouched; row 2 gets the new weight and time, and the plate typed or kept.
        QCOMPARE(rows(), (QStringList{QStringLiteral("1 %1 4000 08:00:00").arg(first),
                                      QStringLiteral("2 %1 5100 07:08:09").arg(stored)}));
        QVERIFY(!save->isEnabled());
        // The first plate remains on a single row whatever was typed.
        QCOMPARE(folder.scalar(QStringLiteral("select count(*) from QrFixWeight where PelakID = ?"), {first})
                     .toInt(),
                 1);
    }

    void emptyWeightOnAnEmptyList() {
        // The default fixture's empty-weights list starts empty.
        Fixture f;
        // Edit with no row does nothing: no message and the plate box stays locked.
        f.click("Btn_Editempty");
        expectNoMessage();
        QVERIFY(f.button("Btn_Addempty")->isEnabled());
        QVERIFY(!f.box("Txt_Pelak")->isEnabled());
        // New on the empty list still saves a row.
        f.click("Btn_Addempty");
        f.box("Txt_Pelak")->setText(QStringLiteral("1234567"));
        f.box("Txt_empty")->setText(QStringLiteral("4500"));
        f.click("Btn_Saveempty");
        expectNoMessage();
        QCOMPARE(f.count(QStringLiteral("QrFixWeight")), 1);
        // Column 1 of the grid shows the weight, as the text 4500.
        QCOMPARE(f.grid("Dtg_empty")->cellText(0, 1), QStringLiteral("4500"));
    }

    void refusedEmptyWeightWriteKeepsTheListWhole() {
        Fixture f(255, 255, false);
        f.addEmptyWeight(1111111, 4000);
        f.open();
        // A trigger that aborts every insert into the empty-weights table, created after the load
        // so the list already shows its row.
        f.folder.exec(QStringLiteral("create trigger refuse before insert on QrFixWeight begin "
                                     "select raise(abort, 'refused'); end"));
        f.click("Btn_Addempty");
        f.box("Txt_Pelak")->setText(QStringLiteral("2222222"));
        f.box("Txt_empty")->setText(QStringLiteral("4500"));
        f.click("Btn_Saveempty");
        // The failed write reports kDataFailure and stores nothing.
        expectMessage(kDataFailure, seam::Icon::Critical, QStringLiteral("خطا"));
        QCOMPARE(f.count(QStringLiteral("QrFixWeight")), 1);
        // Unlike a duplicate plate, a failed write leaves the whole list with its one row.
        QCOMPARE(f.data("Adodc3")->recordCount(), 1);
        QCOMPARE(f.grid("Dtg_empty")->cellText(0, 0), QStringLiteral("1111111"));
        QVERIFY(f.button("Btn_Saveempty")->isEnabled());

        // With the trigger dropped, the same Save stores the second row.
        f.folder.exec(QStringLiteral("drop trigger refuse"));
        f.click("Btn_Saveempty");
        expectNoMessage();
        QCOMPARE(f.count(QStringLiteral("QrFixWeight")), 2);
    }
};

// Builds the application object and runs the slots; with QtWidgets included the object is a
// QApplication, which the windows need.
QTEST_MAIN(TestDefine)
#include "test_define.moc"
