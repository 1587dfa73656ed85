// The settings window: its load and close, the own-password tab, the users
// and their rights, the company details, backup and restore of the data file,
// and the port and indicator choice.

#include "admin/admin_windows.h"
#include "admin/settings/frm_setting.h"
#include "platform/backup.h"
#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/seams.h"
#include "station/login/password.h"
#include "station/shared_state.h"
#include "station/window_registry.h"
#include "tests/support/backup_wait.h"
#include "tests/support/busy_files.h"
#include "tests/support/fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStorageInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include <optional>
#include <utility>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// The expected captions and message texts are compared exactly with what the window shows through
// the message seam, including the trailing blanks some texts carry. Any change of wording or
// spacing in the window has to be repeated here.
const QString kTitle = QStringLiteral("توجه");
const QString kSaved = QStringLiteral("تغييرات با موفقيت ثبت شد ");
const QString kNoNewPassword = QStringLiteral("براي ذخيره تنظيمات مي بايست رمز عبور جديد وارد شده باشد ");
const QString kUserEmpty = QStringLiteral("نام کاربري و کلمه عبور نمي توانند خالي باشند ");
const QString kLoadFailure =
    QStringLiteral("خطايي در ارتباط با بانک اطلاعات رخ داده است ممکن است مربوط به بانک "
                   "نمايشگرها باشد با فروشگاه اينترنتي تاروند تماس بگيريد ");
const QString kBackupExists =
    QStringLiteral("فايل هم نامي در مسير مشخص شده شما وجود دارد لطفا نام فايل را تغيير دهيد");
const QString kBackupNoFolder =
    QStringLiteral("فايل در مسير مشخص شده ذخيره نشد . اين مسير وجود ندارد يا اجازه نوشتن در آن داده نشده "
                   "است . لطفا مسير ديگري را انتخاب کنيد");
const QString kBackupDiskFull =
    QStringLiteral("فايل در مسير مشخص شده ذخيره نشد . فضاي خالي ديسک کافي نيست . لطفا فضاي ديسک را آزاد "
                   "کنيد يا مسير ديگري را انتخاب کنيد");
const QString kRestoreInUse =
    QStringLiteral("بانک اطلاعات در حال استفاده است . اطلاعات قبلي تغيير نکرد . لطفا دوباره سعي کنيد");
const QString kRestoreDiskFull = QStringLiteral(
    "فضاي خالي ديسک کافي نيست . اطلاعات قبلي تغيير نکرد . لطفا فضاي ديسک را آزاد کنيد و دوباره "
    "سعي کنيد");
const QString kNoRestoreRight = QStringLiteral(
    "شما دسترسي لازم جهت  بازکردن فايل پشتيبان را نداريد . لطفا با مدير سيستم خود تماس بگيريد");
const QString kRestoreQuestion =
    QStringLiteral("باز کردن پشتيبان باعث حذف اطلاعات قبلي خواهد شد . آيا اطلاعات جايگزين گردد؟");
const QString kPortSaved =
    QStringLiteral("تغييرات با موفقيت ثبت شد براي شناسايي نمايشگر برنامه بسته خواهد شد . "
                   "لطفا مجددا برنامه را اجرا نماييد");
const QString kPortFailure =
    QStringLiteral("خطايي در باز کردن پورت اتفاق افتاده است شماره پورت را بررسي کنيد");

// The models of a fresh library used below.
const QString kModel5 = QStringLiteral("نمايشگر با وضعيت و ويرگول (اوري)");
// kModel1 is the model a fresh settings row names, as the port tab's label shows. kModel5 is the
// model the port tests pick, and it is stored with WIndicatorID 5.
const QString kModel1 = QStringLiteral("نمايشگر ساده (علامت و شش رقم)");

// Closes the data files' connections when it goes: declared after a file
// layer of the test, it runs before the layer goes.
struct CloseDataFiles {
    // Closing in a destructor means the connections are also closed when a failing QVERIFY returns
    // early from the test.
    ~CloseDataFiles() { Database::closeAll(); }
};

// Looks a control up by object name among all of the window's descendants. A missing name stops
// the whole run with qFatal rather than returning null, so a renamed control is reported by name
// instead of crashing on a null pointer later.
template <typename T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// An ordinary user, stored and logged in.
void loginUser(TestFolder &f, bool canEdit) {
    // Stores an ordinary user with password 55 and EditRecord -1 or 0, then points the shared
    // session at that user, so the next window opens with their rights. loginAdmin switches the
    // session back when a test needs it.
    f.exec(
        QStringLiteral("INSERT INTO tblkarbar (karbarname, password, admin, EditRecord) VALUES (?, ?, 0, ?)"),
        {QStringLiteral("اپراتور"), HashPassword(QStringLiteral("55")), canEdit ? -1 : 0});
    SharedState &s = shared();
    // max(karbarid) picks the row just inserted, because this user is the newest row in the table.
    s.UserId = f.scalar(QStringLiteral("SELECT max(karbarid) FROM tblkarbar")).toInt();
    s.UserName = QStringLiteral("اپراتور");
    s.IsAdmin = false;
    s.CanEnterWeight = s.CanDelete = 0;
    // CanEdit is the right the restore checks. A user stored with canEdit false is refused the
    // restore in restoreNeedsTheEditRight.
    s.CanEdit = canEdit ? 1 : 0;
}

// SHA-256 of the whole file. A file that cannot be opened gives an empty array; no real digest is
// empty, because SHA-256 always gives 32 bytes.
QByteArray digest(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Inserts count receipts whose Khodroid and Firstw come from the loop index, so the rows differ.
// For example, the third row gets 1234569 and 1002.
void addReceipts(TestFolder &f, int count) {
    for (int i = 0; i < count; ++i)
        f.exec(
            QStringLiteral(
                "INSERT INTO TblMain (Tarikh, Khodroid, Kalaid, Moshtariid, Firstw) VALUES (?, ?, 1, 1, ?)"),
            {14030101, 1234567 + i, 1000 + i});
}

int receipts(TestFolder &f) { return f.scalar(QStringLiteral("SELECT count(*) FROM TblMain")).toInt(); }

// A backup of three receipts, taken before two more were added: a restore
// of it goes back to three. Returns the backup's path.
QString backupOfThreeThenFive(TestFolder &f) {
    // backupTo copies through the open connection, so the backup is taken while the program keeps
    // the data file open.
    addReceipts(f, 3);
    const QString backup = f.file(QStringLiteral("b.BDB"));
    Database::open(f.connStr())->backupTo(backup);
    addReceipts(f, 2);
    return backup;
}

// A disk of its own, small enough to be filled, mounted on a temporary
// folder for the object's life (a memory file system: needs the right to
// mount, which the tests' machine gives).
class SmallDisk {
public:
    // mount returns 0 on success. On failure m_mounted stays false, the destructor leaves the
    // folder alone, and callers check mounted() to skip. The 16 MB size is the disk's whole room.
    SmallDisk() {
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=16m") == 0;
    }
    // MNT_DETACH unmounts lazily, so the call succeeds even while a file on the disk is still
    // open. m_dir is destroyed after this body, so the folder is removed only once the disk is off
    // it.
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // Asked afresh on every call, so it counts the blocks fill has just written.
    qint64 room() const { return QStorageInfo(m_dir.path()).bytesAvailable(); }
    // Takes all the room but `left` bytes, with a file of its own.
    bool fill(qint64 left) {
        QFile filler(QDir(m_dir.path()).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        // Writes 4096-byte blocks while a whole block still fits above left, flushing each so the
        // free count drops. For example, with 10000 bytes free and left 3000, one block brings
        // room to 5904; 5904 minus 3000 is below 4096, so the loop stops.
        const QByteArray block(4096, '\0');
        while (room() - left >= block.size())
            if (filler.write(block) != block.size() || !filler.flush())
                return false;
        // Succeeds only if the room ended between left and left + 4095. It fails if the file
        // system took more than the blocks written, or if a write or flush failed.
        return room() >= left && room() - left < block.size();
    }

private:
    // Members are built before the constructor body runs, so the temporary folder exists as a
    // mount point before mount is called.
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// Closed by the window itself: hidden, and gone once deferred deletes ran.
bool closedAndGone(QPointer<FrmSetting> &w) {
    // A window still shown has not closed. Otherwise, delivering the deferred deletes lets a
    // deleteLater from the close take effect, and the QPointer turns null once the window is
    // destroyed. A window that is hidden but not deleted gives false.
    if (w && w->isVisible())
        return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return w.isNull();
}

// Runs the progress bar to its end the way its timer does, one step at a
// time; the number of steps it took.
int runProgress(QPointer<FrmSetting> &w) {
    // Calls onProgressTick directly, as the bar's timer would, until the bar stops or the window
    // is gone. The QPointer is checked on every turn because the last step closes and deletes the
    // window. The cap of 1000 keeps a bar that never ends from hanging the test. A full run
    // returns 100, one step per percent.
    int steps = 0;
    while (w && w->progressRunning() && steps < 1000) {
        w->onProgressTick();
        ++steps;
    }
    return steps;
}

} // namespace

// init gives each test a fresh TestFolder and an administrator session. A test opens its window
// through open(), and cleanup deletes whatever window is still alive before the folder goes.
class TestSettings : public QObject {
    Q_OBJECT

private:
    // Held in a unique_ptr so init can build a new folder for each test, and so cleanup, or a test
    // that moves the folder onto another disk, can drop it.
    std::unique_ptr<TestFolder> m_folder;
    // The QPointer turns null when the window deletes itself on closing, so cleanup's delete then
    // does nothing.
    QPointer<FrmSetting> m_window;

    // Shows the window so that visibility, enabling and close handling behave the way they do for
    // the operator.
    FrmSetting *open() {
        m_window = new FrmSetting;
        m_window->show();
        return m_window;
    }
    TestFolder &folder() { return *m_folder; }

private slots:
    void init() {
        // An hour per step keeps the bar's own timer from firing during a test, so the tests drive
        // the steps with onProgressTick. The value is static, so it is reset here for every test
        // after progressBarRunsOnItsTimer lowers it.
        FrmSetting::ProgressStepInterval = 60 * 60 * 1000; // the tests run the bar's steps
        m_folder = std::make_unique<TestFolder>();
        // The session becomes the administrator stored in the folder: the user with karbarid 1,
        // whose password the tests type as 1234.
        loginAdmin();
    }

    void cleanup() {
        // The window is deleted while the folder still exists. The receipt-list hook is cleared
        // because the lambdas tests put there capture locals of a test that has ended.
        delete m_window;
        services().refreshReceiptLists = nullptr;
        m_folder.reset();
    }

    // ------------------------------------------------------------ window

    void windowOpensOnFirstTabWithCaptions() {
        // For the administrator all five tabs are enabled, their captions keep their padding
        // blanks, the first tab is current, the user label shows the administrator's name, and
        // loading raises no message.
        FrmSetting *w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("  تنظيمات برنامه"));
        QTabWidget *tabs = child<QTabWidget>(w, "XTab1");
        const QStringList captions = {
            QStringLiteral("  تغيير کلمه عبور  "), QStringLiteral("  بانک اطلاعاتي  "),
            QStringLiteral("  تنظيمات پورت و نمايشگر "), QStringLiteral("  مديريت کاربران  "),
            QStringLiteral("  ويرايش اطلاعات شرکت  ")};
        QCOMPARE(tabs->count(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(tabs->tabText(i), captions[i]);
            QVERIFY(tabs->isTabEnabled(i));
        }
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(child<QLabel>(w, "Lbl_karbar")->text(), QString::fromUtf8(TestFolder::AdminName));
        // shown() lists every message box the window raised through the seam, in order, so an
        // empty list means the load went through quietly.
        QVERIFY(seam::testing::shown().isEmpty());
    }

    void nonAdministratorUsesOnlyTheFirstTwoTabs_data() {
        QTest::addColumn<bool>("libraryMissing");
        QTest::newRow("load succeeds") << false;
        QTest::newRow("indicator library missing") << true;
    }
    // An ordinary user gets only the first two tabs; the other three stay present with their
    // captions, but disabled. Without the indicator library the window still opens with the same
    // tabs and shows one information message with the load-failure text.
    void nonAdministratorUsesOnlyTheFirstTwoTabs() {
        QFETCH(bool, libraryMissing);
        loginUser(folder(), false);
        // Removing Data/Indicators.mdb makes the window's load fail. The window still opens.
        if (libraryMissing)
            QVERIFY(QFile::remove(folder().file(QStringLiteral("Data/Indicators.mdb"))));
        FrmSetting *w = open();
        QTabWidget *tabs = child<QTabWidget>(w, "XTab1");
        QCOMPARE(tabs->count(), 5);
        QVERIFY(tabs->isTabEnabled(0));
        QVERIFY(tabs->isTabEnabled(1));
        QVERIFY(!tabs->isTabEnabled(2));
        QVERIFY(!tabs->isTabEnabled(3));
        QVERIFY(!tabs->isTabEnabled(4));
        QCOMPARE(tabs->tabText(3), QStringLiteral("  مديريت کاربران  "));
        if (libraryMissing) {
            QCOMPARE(seam::testing::shown().size(), 1);
            QCOMPARE(seam::testing::shown()[0].text, kLoadFailure);
            QCOMPARE(seam::testing::shown()[0].title, kTitle);
            QCOMPARE(seam::testing::shown()[0].icon, seam::Icon::Information);
        } else {
            QVERIFY(seam::testing::shown().isEmpty());
        }
    }

    // Closing through the exit button calls the refreshReceiptLists service. The check is for at
    // least one call, so the window may refresh from more than one place on its way out.
    void closeRefreshesTheReceiptList() {
        int refreshes = 0;
        services().refreshReceiptLists = [&refreshes] { ++refreshes; };
        open();
        child<QPushButton>(m_window, "Btn_Exit")->click();
        QVERIFY(closedAndGone(m_window));
        QVERIFY(refreshes >= 1);
    }

    void helpOpensTheSettingsPage() {
        FrmSetting *w = open();
        // The help button opens one page, whose path ends in Help/Setting.htm. The page seam
        // records it instead of opening a browser.
        child<QPushButton>(w, "XPButton1")->click();
        QCOMPARE(seam::testing::pagesOpened().size(), 1);
        QVERIFY(seam::testing::pagesOpened()[0].endsWith(QStringLiteral("/Help/Setting.htm")));
    }

    // registerAdminWindows fills windows().settings. Calling that entry opens a FrmSetting through
    // the modal seam, which records the window and returns. Keeping it in m_window lets cleanup
    // delete it.
    void registryOpensTheWindowModally() {
        registerAdminWindows();
        QVERIFY(windows().settings);
        windows().settings(nullptr);
        QCOMPARE(seam::testing::modalWindows().size(), 1);
        auto *w = qobject_cast<FrmSetting *>(seam::testing::modalWindows()[0]);
        QVERIFY(w);
        m_window = w;
    }

    // ---------------------------------------------------------- password

    void oldPasswordUnlocksTheNewPassword_data() {
        // Leading zeros are ignored when the old password is checked, so 001234 matches the stored
        // 1234. A prefix such as 123 does not match, and neither does an empty box.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("unlocks");
        QTest::newRow("right") << "1234" << true;
        QTest::newRow("leading zeros") << "001234" << true;
        QTest::newRow("prefix") << "123" << false;
        QTest::newRow("wrong") << "4321" << false;
        QTest::newRow("empty") << "" << false;
    }
    // The new-password box and its save button unlock only when the old password matches. A match
    // also turns the old box's background from light yellow (255, 255, 192) to green (128, 255,
    // 128).
    void oldPasswordUnlocksTheNewPassword() {
        QFETCH(QString, typed);
        QFETCH(bool, unlocks);
        FrmSetting *w = open();
        auto *oldPass = child<QLineEdit>(w, "Txt_OldPass");
        auto *newPass = child<QLineEdit>(w, "Txt_NewPass");
        auto *save = child<QPushButton>(w, "Btn_NewPassSave");
        QCOMPARE(oldPass->echoMode(), QLineEdit::Password);
        QCOMPARE(oldPass->maxLength(), 15);
        QCOMPARE(newPass->maxLength(), 8);
        QCOMPARE(oldPass->palette().color(QPalette::Base), QColor(255, 255, 192));
        QVERIFY(!newPass->isEnabled());
        QVERIFY(!save->isEnabled());

        // The trailing letter tests the box's input filter: only digits get in, so the box ends up
        // holding exactly typed.
        QTest::keyClicks(oldPass, typed + QStringLiteral("x")); // a letter never reaches the box
        QCOMPARE(oldPass->text(), typed);
        QCOMPARE(newPass->isEnabled(), unlocks);
        QCOMPARE(save->isEnabled(), unlocks);
        QCOMPARE(oldPass->palette().color(QPalette::Base) == QColor(128, 255, 128), unlocks);
        if (unlocks) {
            // More digits after the match change nothing: the boxes stay open.
            QTest::keyClicks(oldPass, QStringLiteral("9"));
            QVERIFY(newPass->isEnabled());
            QCOMPARE(oldPass->palette().color(QPalette::Base), QColor(128, 255, 128));
        }
    }

    void newPasswordIsStoredHashed() {
        FrmSetting *w = open();
        QTest::keyClicks(child<QLineEdit>(w, "Txt_OldPass"), QStringLiteral("1234"));
        auto *newPass = child<QLineEdit>(w, "Txt_NewPass");
        auto *save = child<QPushButton>(w, "Btn_NewPassSave");

        // Nothing typed: the notice, and the stored password stays.
        save->click();
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown()[0].text, kNoNewPassword);
        QCOMPARE(seam::testing::shown()[0].title, kTitle);
        QCOMPARE(seam::testing::shown()[0].icon, seam::Icon::Information);
        const QString before =
            folder().scalar(QStringLiteral("SELECT password FROM tblkarbar WHERE karbarid=1")).toString();
        QVERIFY(PasswordMatches(QStringLiteral("1234"), before));

        // clear() empties the seam's records, so the next count starts from zero.
        seam::testing::clear();
        QTest::keyClicks(newPass, QStringLiteral("7788"));
        save->click();
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown()[0].text, kSaved);
        const QString stored =
            folder().scalar(QStringLiteral("SELECT password FROM tblkarbar WHERE karbarid=1")).toString();
        // The stored value is a pbkdf2-sha256$ string that does not contain 7788 in plain text. It
        // verifies for 7788 and no longer for 1234.
        QVERIFY(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
        QVERIFY(!stored.contains(QStringLiteral("7788")));
        QVERIFY(PasswordMatches(QStringLiteral("7788"), stored));
        QVERIFY(!PasswordMatches(QStringLiteral("1234"), stored));
        // The boxes keep their contents and states.
        QCOMPARE(newPass->text(), QStringLiteral("7788"));
        QVERIFY(save->isEnabled());
    }

    void newPasswordNeedsTheOldOne() {
        // The save button stays locked, and its handler writes nothing while
        // the old password has not been typed.
        FrmSetting *w = open();
        QTest::keyClicks(child<QLineEdit>(w, "Txt_OldPass"), QStringLiteral("9999"));
        child<QLineEdit>(w, "Txt_NewPass")->setText(QStringLiteral("1111"));
        // Calling the handler directly gets round the disabled button. 9999 did not unlock the
        // boxes, so the handler must refuse on its own, without a message, leaving the stored
        // 1234.
        w->onNewPassSave();
        const QString stored =
            folder().scalar(QStringLiteral("SELECT password FROM tblkarbar WHERE karbarid=1")).toString();
        QVERIFY(PasswordMatches(QStringLiteral("1234"), stored));
        QVERIFY(seam::testing::shown().isEmpty());
    }

    // ------------------------------------------------------------- users

    void usersGridListsOrdinaryUsersWithMaskedPasswords() {
        // loginUser stores an operator with the edit right, and f_addUser adds a second user with
        // none. loginAdmin puts the session back on the administrator, whose row the grid leaves
        // out.
        loginUser(folder(), true);
        f_addUser(QStringLiteral("دوم"), QStringLiteral("12345678"));
        loginAdmin();
        FrmSetting *w = open();
        auto *grid = child<DataGrid>(w, "DataGrid1");
        QCOMPARE(grid->model()->rowCount(), 2); // the administrator is not listed
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("اپراتور"));
        QCOMPARE(grid->cellText(1, 0), QStringLiteral("دوم"));
        for (int row = 0; row < 2; ++row)
            QCOMPARE(grid->cellText(row, 1), QStringLiteral("****"));
        // The boxes follow the current row; the password box stays empty.
        QCOMPARE(child<QLineEdit>(w, "user")->text(), QStringLiteral("اپراتور"));
        QVERIFY(child<QLineEdit>(w, "pass")->text().isEmpty());
        // Check2 follows EditRecord and Check1 follows EnterWeight, so the first row, the operator
        // with the edit right, shows only Check2 ticked.
        QVERIFY(child<QCheckBox>(w, "Check2")->isChecked());
        QVERIFY(!child<QCheckBox>(w, "Check1")->isChecked());
        // Moving the current row to the second user refills the name box and the right boxes from
        // that user.
        grid->selectionModel()->setCurrentIndex(grid->model()->index(1, 0),
                                                QItemSelectionModel::ClearAndSelect);
        QCOMPARE(child<QLineEdit>(w, "user")->text(), QStringLiteral("دوم"));
        QVERIFY(!child<QCheckBox>(w, "Check2")->isChecked());
    }

    void addUserNeedsNameAndPassword_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        // Names made only of whitespace count as empty. Blanks, and a tab with a no-break space
        // (U+00A0), are all refused, so the check trims more than ASCII blanks.
        QTest::newRow("no name") << ""
                                 << "12";
        QTest::newRow("no password") << "علي"
                                     << "";
        QTest::newRow("name of blanks") << "   "
                                        << "12";
        QTest::newRow("name of a tab and a no-break space") << QStringLiteral("\t\u00a0 ") << "12";
    }
    // The refusal leaves the form in entering mode with what was typed still in the boxes. Nothing
    // is stored, so tblkarbar still holds only the administrator.
    void addUserNeedsNameAndPassword() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        FrmSetting *w = open();
        child<QPushButton>(w, "add")->click();
        child<QLineEdit>(w, "user")->setText(name);
        QTest::keyClicks(child<QLineEdit>(w, "pass"), password);
        child<QPushButton>(w, "Save")->click();
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown()[0].text, kUserEmpty);
        QCOMPARE(seam::testing::shown()[0].title, QStringLiteral("خطا"));
        QCOMPARE(seam::testing::shown()[0].icon, seam::Icon::Critical);
        // Still entering, with what was typed.
        QVERIFY(child<QPushButton>(w, "Save")->isEnabled());
        QCOMPARE(child<QLineEdit>(w, "user")->text(), name);
        QCOMPARE(child<QLineEdit>(w, "pass")->text(), password);
        QCOMPARE(folder().scalar(QStringLiteral("SELECT count(*) FROM tblkarbar")).toInt(), 1);
    }

    // An edited name turned into blanks is refused the same way; the
    // stored name stays.
    void editUserNeedsAName() {
        // The operator is stored and its id kept, then the session goes back to the administrator,
        // so Edit opens on the operator's row.
        loginUser(folder(), false);
        const int id = shared().UserId;
        loginAdmin();
        FrmSetting *w = open();
        child<QPushButton>(w, "Edit")->click();
        child<QLineEdit>(w, "user")->setText(QStringLiteral("  "));
        child<QPushButton>(w, "Save")->click();
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown()[0].text, kUserEmpty);
        QVERIFY(child<QPushButton>(w, "Save")->isEnabled());
        QCOMPARE(folder()
                     .scalar(QStringLiteral("SELECT karbarname FROM tblkarbar WHERE karbarid=?"), {id})
                     .toString(),
                 QStringLiteral("اپراتور"));
    }

    void addUserStoresRightsAndHashedPassword_data() {
        QTest::addColumn<bool>("weight");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::newRow("no rights") << false << false << false;
        QTest::newRow("weight only") << true << false << false;
        QTest::newRow("edit and delete") << false << true << true;
        QTest::newRow("all") << true << true << true;
    }
    // While a user is being added, the grid and the add and edit buttons are disabled. The
    // password box drops the letter of 0042a, and the stored hash verifies for 42, so leading
    // zeros are dropped before hashing.
    void addUserStoresRightsAndHashedPassword() {
        QFETCH(bool, weight);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        FrmSetting *w = open();
        auto *grid = child<DataGrid>(w, "DataGrid1");
        child<QPushButton>(w, "add")->click();
        QVERIFY(!grid->isEnabled());
        QVERIFY(!child<QPushButton>(w, "add")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "Edit")->isEnabled());
        QVERIFY(child<QLineEdit>(w, "user")->isEnabled());
        child<QLineEdit>(w, "user")->setText(QStringLiteral("علي"));
        QTest::keyClicks(child<QLineEdit>(w, "pass"), QStringLiteral("0042a"));
        QCOMPARE(child<QLineEdit>(w, "pass")->text(), QStringLiteral("0042"));
        child<QCheckBox>(w, "Check1")->setChecked(weight);
        child<QCheckBox>(w, "Check2")->setChecked(edit);
        child<QCheckBox>(w, "Check3")->setChecked(remove);
        child<QPushButton>(w, "Save")->click();
        QVERIFY(seam::testing::shown().isEmpty());

        Database &db = *Database::open(folder().connStr());
        Database::Statement st(db,
                               QStringLiteral("SELECT password, admin, EnterWeight, EditRecord, DeleteRecord "
                                              "FROM tblkarbar WHERE karbarname=?"));
        st.bind(1, QStringLiteral("علي"));
        // Exactly one row carries the name: the new user is stored once, with admin 0, and the
        // second step() finds nothing.
        QVERIFY(st.step());
        QVERIFY(st.column(0).toString().startsWith(QStringLiteral("pbkdf2-sha256$")));
        QVERIFY(PasswordMatches(QStringLiteral("42"), st.column(0)));
        QCOMPARE(st.column(1).toInt(), 0);
        QCOMPARE(st.column(2).toInt() != 0, weight);
        QCOMPARE(st.column(3).toInt() != 0, edit);
        QCOMPARE(st.column(4).toInt() != 0, remove);
        QVERIFY(!st.step());

        // Back to browsing; the list shows the new user, masked.
        QVERIFY(grid->isEnabled());
        QVERIFY(!child<QPushButton>(w, "Save")->isEnabled());
        QVERIFY(!child<QLineEdit>(w, "pass")->isEnabled());
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("علي"));
        QCOMPARE(grid->cellText(0, 1), QStringLiteral("****"));
    }

    void editUserKeepsOrReplacesThePassword_data() {
        QTest::addColumn<QString>("newPassword");
        QTest::newRow("pass left empty") << "";
        QTest::newRow("new pass") << "8080";
    }
    // On edit, an empty password box keeps the old hash, so 55 still matches, and a typed password
    // replaces it. Rights follow the boxes: Check2 and Check3 ticked, Check1 left unticked gives
    // EnterWeight 0, and admin stays 0.
    void editUserKeepsOrReplacesThePassword() {
        QFETCH(QString, newPassword);
        loginUser(folder(), false);
        const int id = shared().UserId;
        loginAdmin();
        FrmSetting *w = open();
        child<QPushButton>(w, "Edit")->click();
        QVERIFY(child<QLineEdit>(w, "pass")->text().isEmpty());
        QCOMPARE(child<QLineEdit>(w, "user")->text(), QStringLiteral("اپراتور"));
        child<QLineEdit>(w, "user")->setText(QStringLiteral("اپراتور شب"));
        child<QCheckBox>(w, "Check2")->setChecked(true);
        child<QCheckBox>(w, "Check3")->setChecked(true);
        QTest::keyClicks(child<QLineEdit>(w, "pass"), newPassword);
        child<QPushButton>(w, "Save")->click();
        QVERIFY(seam::testing::shown().isEmpty());

        const QVariantList key{id};
        QCOMPARE(folder()
                     .scalar(QStringLiteral("SELECT karbarname FROM tblkarbar WHERE karbarid=?"), key)
                     .toString(),
                 QStringLiteral("اپراتور شب"));
        QVERIFY(folder()
                    .scalar(QStringLiteral("SELECT EditRecord FROM tblkarbar WHERE karbarid=?"), key)
                    .toInt() != 0);
        QVERIFY(folder()
                    .scalar(QStringLiteral("SELECT DeleteRecord FROM tblkarbar WHERE karbarid=?"), key)
                    .toInt() != 0);
        QCOMPARE(folder()
                     .scalar(QStringLiteral("SELECT EnterWeight FROM tblkarbar WHERE karbarid=?"), key)
                     .toInt(),
                 0);
        QCOMPARE(folder().scalar(QStringLiteral("SELECT admin FROM tblkarbar WHERE karbarid=?"), key).toInt(),
                 0);
        const QVariant stored =
            folder().scalar(QStringLiteral("SELECT password FROM tblkarbar WHERE karbarid=?"), key);
        // 55 must match exactly when the box was left empty, and stop matching when a new password
        // was typed.
        QCOMPARE(PasswordMatches(QStringLiteral("55"), stored), newPassword.isEmpty());
        if (!newPassword.isEmpty())
            QVERIFY(PasswordMatches(newPassword, stored));
        // The administrator's row is never touched.
        QVERIFY(PasswordMatches(
            QStringLiteral("1234"),
            folder().scalar(QStringLiteral("SELECT password FROM tblkarbar WHERE karbarid=1"))));
    }

    // Cancel drops the row being added. The table keeps its two users, the grid goes back to the
    // operator, and the boxes are locked again.
    void cancelDropsTheNewUser() {
        loginUser(folder(), false);
        loginAdmin();
        FrmSetting *w = open();
        child<QPushButton>(w, "add")->click();
        child<QLineEdit>(w, "user")->setText(QStringLiteral("موقت"));
        QTest::keyClicks(child<QLineEdit>(w, "pass"), QStringLiteral("1"));
        child<QPushButton>(w, "Cancel")->click();
        QCOMPARE(folder().scalar(QStringLiteral("SELECT count(*) FROM tblkarbar")).toInt(), 2);
        auto *grid = child<DataGrid>(w, "DataGrid1");
        QVERIFY(grid->isEnabled());
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(child<QLineEdit>(w, "user")->text(), QStringLiteral("اپراتور"));
        QVERIFY(!child<QLineEdit>(w, "user")->isEnabled());
        // A Save after the cancel has nothing to store.
        w->onSaveUser();
        QCOMPARE(folder().scalar(QStringLiteral("SELECT count(*) FROM tblkarbar")).toInt(), 2);
    }

    // With only the administrator stored the grid is empty, so Edit finds no row and the form
    // stays browsing, with add still enabled.
    void editWithNoUsersDoesNothing() {
        FrmSetting *w = open();
        child<QPushButton>(w, "Edit")->click();
        QVERIFY(!child<QLineEdit>(w, "user")->isEnabled());
        QVERIFY(child<QPushButton>(w, "add")->isEnabled());
    }

    // ----------------------------------------------------------- company

    // The address box is right to left like the one-line boxes: each line
    // starts at the right, one that starts with a telephone number too, and
    // so does the cursor of the empty box.
    void companyAddressIsRightToLeft() {
        FrmSetting *w = open();
        auto *address = child<QPlainTextEdit>(w, "Text4");
        // Switching to the address box's tab and processing events lays the box out, so its
        // viewport width is the real one.
        w->findChild<QTabWidget *>()->setCurrentWidget(address->parentWidget());
        QCoreApplication::processEvents();
        QVERIFY(address->isVisible());
        const int right = address->viewport()->width();
        address->clear();
        // With nothing typed, the cursor sits in the right half of the viewport.
        QVERIFY2(address->cursorRect().center().x() > right / 2, "the cursor of the empty box");
        // Three lines: one starting with a telephone number, one of words, and one starting with
        // digits followed by a word.
        address->setPlainText(QStringLiteral("021-88776655\nتهران ، خيابان آزادي\n12 متري"));
        QTextDocument *doc = address->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            QTextLayout *layout = b.layout();
            QVERIFY(layout && layout->lineCount() > 0);
            const QRectF line = layout->lineAt(0).naturalTextRect();
            // The first line of each paragraph must end within 12 pixels of the right edge and
            // start past the first third of the width. For example, with a width of 300, right
            // must exceed 288 and left must exceed 100.
            QVERIFY2(line.right() > doc->textWidth() - 12 && line.left() > doc->textWidth() / 3,
                     qPrintable(b.text()));
        }
    }

    void companyDetailsAreSaved() {
        FrmSetting *w = open();
        // Text3 starts with the fresh row's company name. Saving writes the name and the
        // multi-line detail into the one TblSeting row, keeps the row count at one, and leaves the
        // port fields untouched.
        QCOMPARE(child<QLineEdit>(w, "Text3")->text(), QStringLiteral("نام شركت"));
        child<QLineEdit>(w, "Text3")->setText(QStringLiteral("باسكول نمونه"));
        child<QPlainTextEdit>(w, "Text4")->setPlainText(QStringLiteral("تهران\nتلفن 021"));
        child<QPushButton>(w, "Btn_InfoCoSave")->click();
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown()[0].text, kSaved);
        QCOMPARE(seam::testing::shown()[0].icon, seam::Icon::Information);
        QCOMPARE(folder().scalar(QStringLiteral("SELECT CompanyName FROM TblSeting")).toString(),
                 QStringLiteral("باسكول نمونه"));
        QCOMPARE(folder().scalar(QStringLiteral("SELECT CompanyDetail FROM TblSeting")).toString(),
                 QStringLiteral("تهران\nتلفن 021"));
        QCOMPARE(folder().scalar(QStringLiteral("SELECT count(*) FROM TblSeting")).toInt(), 1);
        // The port fields of the row stay.
        QCOMPARE(folder().scalar(QStringLiteral("SELECT BaudRate FROM TblSeting")).toString(),
                 QStringLiteral("9600"));
    }

    // A row stored whose window cannot read it again at once (the file
    // changed under it) is reported as saved, not as a failed save that the
    // operator would repeat.
    void saveStoredThoughNotReadAgain_data() {
        QTest::addColumn<QString>("tab");
        QTest::newRow("new password") << "password";
        QTest::newRow("company details") << "company";
    }
    void saveStoredThoughNotReadAgain() {
        QFETCH(QString, tab);
        const bool password = tab == QLatin1String("password");
        FrmSetting *w = open();
        // The password tab saves through data control Adodc1 into tblkarbar, and the company tab
        // through Adodc2 into TblSeting.
        const QString table = password ? QStringLiteral("tblkarbar") : QStringLiteral("TblSeting");
        auto *source =
            w->findChild<DataControl *>(password ? QStringLiteral("Adodc1") : QStringLiteral("Adodc2"));
        QVERIFY(source);
        // When the window's data source reports a row change, the handler renames the table away,
        // so the window's next read of the row fails. The message must still be the saved one.
        connect(source, &DataControl::rowChanged, this,
                [&] { folder().exec(QStringLiteral("ALTER TABLE %1 RENAME TO gone").arg(table)); });
        if (password) {
            QTest::keyClicks(child<QLineEdit>(w, "Txt_OldPass"), QStringLiteral("1234"));
            QTest::keyClicks(child<QLineEdit>(w, "Txt_NewPass"), QStringLiteral("7788"));
        } else {
            child<QLineEdit>(w, "Text3")->setText(QStringLiteral("باسكول نمونه"));
        }
        seam::testing::clear();
        child<QPushButton>(w, password ? "Btn_NewPassSave" : "Btn_InfoCoSave")->click();
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown()[0].text, kSaved);
        // The handler is dropped before the table is renamed back, so the checks that follow read
        // the table under its own name.
        disconnect(source, &DataControl::rowChanged, this, nullptr);
        folder().exec(QStringLiteral("ALTER TABLE gone RENAME TO %1").arg(table));
        if (password)
            QVERIFY(
                PasswordMatches(QStringLiteral("7788"),
                                folder()
                                    .scalar(QStringLiteral("SELECT password FROM tblkarbar WHERE karbarid=1"))
                                    .toString()));
        else
            QCOMPARE(folder().scalar(QStringLiteral("SELECT CompanyName FROM TblSeting")).toString(),
                     QStringLiteral("باسكول نمونه"));
    }

    // ------------------------------------------------------------ backup

    void backupIsACompleteCopy() {
        // Saves 25 receipts, then records every value of the bar. The file name comes from the
        // seam's queue instead of a dialog.
        addReceipts(folder(), 25);
        FrmSetting *w = open();
        QList<int> bar;
        connect(child<QProgressBar>(w, "PBar"), &QProgressBar::valueChanged, this,
                [&bar](int v) { bar << v; });
        const QString target = folder().file(QStringLiteral("copy.BDB"));
        seam::testing::fileName(target);
        child<QPushButton>(w, "Cmd_RunBackup")->click();
        // runProgress takes 100 steps. The window then closes itself without a message.
        QCOMPARE(runProgress(m_window), 100);
        QVERIFY(seam::testing::shown().isEmpty());
        QVERIFY(closedAndGone(m_window));
        // The bar counted to 100 in steps of 1.
        QCOMPARE(bar.size(), 101);
        for (int i = 0; i <= 100; ++i)
            QCOMPARE(bar[i], i);

        // The copy opens with the test password and holds the 25 rows both in TblMain and in the
        // QrMain view. The wrong password throws DataError, so the copy keeps the data file's
        // protection.
        auto copy = Database::openFile(target, testDatabasePassword(), false);
        QCOMPARE(copy->scalar(QStringLiteral("SELECT count(*) FROM TblMain")).toInt(), 25);
        QCOMPARE(copy->scalar(QStringLiteral("SELECT count(*) FROM QrMain")).toInt(), 25);
        QVERIFY_THROWS_EXCEPTION(DataError, Database::openFile(target, QStringLiteral("wrong"), false));
    }

    // A name typed without an extension gets ".BDB", so that the restore's
    // dialog lists the backup; a name with an extension keeps it.
    void backupNameGetsItsExtension_data() {
        // Only the file name's own part decides about an extension. copy. becomes copy.BDB, not
        // copy..BDB; another extension is kept; a dot in a folder name does not count as one.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no extension") << "copy"
                                      << "copy.BDB";
        QTest::newRow("a dot, no extension") << "copy."
                                             << "copy.BDB";
        QTest::newRow("its extension") << "copy.BDB"
                                       << "copy.BDB";
        QTest::newRow("another extension") << "copy.bak"
                                           << "copy.bak";
        QTest::newRow("a dot in the folder") << "in.folder/copy"
                                             << "in.folder/copy.BDB";
    }
    void backupNameGetsItsExtension() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The in.folder folder must exist before the window writes into it.
        QVERIFY(QDir(folder().path()).mkpath(QStringLiteral("in.folder")));
        FrmSetting *w = open();
        seam::testing::fileName(folder().file(typed));
        child<QPushButton>(w, "Cmd_RunBackup")->click();
        runProgress(m_window);
        QVERIFY(seam::testing::shown().isEmpty());
        const QFileInfo file(folder().file(stored));
        QVERIFY2(file.isFile(), qPrintable(stored));
        // Nothing else beside it; the restore's filter lists a ".BDB" name.
        const QDir dir(file.absolutePath());
        // Exactly one file starting with copy, so no second name and no leftover partial file sits
        // next to the backup.
        QCOMPARE(dir.entryList({QStringLiteral("copy*")}, QDir::Files), QStringList{file.fileName()});
        QCOMPARE(dir.entryList({QStringLiteral("*.BDB")}, QDir::Files).contains(file.fileName()),
                 stored.endsWith(QLatin1String(".BDB")));
        auto copy = Database::openFile(file.filePath(), testDatabasePassword(), false);
        QVERIFY(copy->scalar(QStringLiteral("SELECT count(*) FROM TblSeting")).toInt() >= 1);
    }

    // Whoever may read the data file may read its backup, no more and no
    // less.
    void backupHasTheDataFilesPermissions_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("0640") << 0640;
        QTest::newRow("0664") << 0664;
        QTest::newRow("0644") << 0644;
    }
    // QSKIP returns from the test, so off Unix the fetch and chmod below never run.
    void backupHasTheDataFilesPermissions() {
#ifndef Q_OS_UNIX
        QSKIP("permissions of this kind are a Unix matter");
#endif
        QFETCH(int, mode);
        const QString data = folder().file(QStringLiteral("Data/db.mdb"));
        // The data file's mode is set first; the backup's mode bits must then equal it. For
        // example, 0640 gives a backup that others cannot read.
        QCOMPARE(::chmod(QFile::encodeName(data).constData(), mode_t(mode)), 0);
        FrmSetting *w = open();
        const QString target = folder().file(QStringLiteral("copy.BDB"));
        seam::testing::fileName(target);
        child<QPushButton>(w, "Cmd_RunBackup")->click();
        runProgress(m_window);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        // Masking with 0777 keeps the permission bits and drops the file-type bits of st_mode.
        QCOMPARE(int(st.st_mode & 0777), mode);
    }

    // An existing file at the chosen name is refused, with a critical message. Its content stays
    // byte for byte, and the window stays open and enabled.
    void backupNeverOverwrites() {
        FrmSetting *w = open();
        const QString target = folder().file(QStringLiteral("old.BDB"));
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("an older backup");
        }
        seam::testing::clear();
        seam::testing::fileName(target);
        child<QPushButton>(w, "Cmd_RunBackup")->click();
        // The window says itself that the file exists; the dialog does not ask too.
        QCOMPARE(seam::testing::saveDialogs(), QList<seam::ExistingFile>{seam::ExistingFile::CallerChecks});
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown()[0].text, kBackupExists);
        QCOMPARE(seam::testing::shown()[0].title, QStringLiteral("هشدار"));
        QCOMPARE(seam::testing::shown()[0].icon, seam::Icon::Critical);
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("an older backup"));
        QVERIFY(w->isVisible());
        QVERIFY(w->isEnabled());
    }

    // A backup that cannot be written for another reason than an existing
    // name says why, and leaves the window usable for another try.
    void backupNotWrittenSaysWhy_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing folder") << "missing folder" << kBackupNoFolder;
        QTest::newRow("folder that is a file") << "file as folder" << kBackupNoFolder;
        QTest::newRow("full disk") << "full disk" << kBackupDiskFull;
    }
    void backupNotWrittenSaysWhy() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        // The optional keeps BusyFiles off except for the full-disk row. That row first closes
        // every connection, then sets up BusyFiles with fullDisk(true).
        std::optional<BusyFiles> files;
        if (kind == QLatin1String("full disk")) {
            Database::closeAll();
            files.emplace();
            files->fullDisk(true);
        }
        // Declared after files, so the window's connections are closed before BusyFiles goes.
        const CloseDataFiles closeBeforeFilesGo;
        FrmSetting *w = open();
        // By default the target lies in a folder that does not exist.
        QString target = folder().file(QStringLiteral("gone/copy.BDB"));
        if (kind == QLatin1String("file as folder")) {
            // A plain file named plain makes plain/copy.BDB a path that goes through a file, which
            // must get the same message as a missing folder.
            QFile plain(folder().file(QStringLiteral("plain")));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            target = folder().file(QStringLiteral("plain/copy.BDB"));
        } else if (kind == QLatin1String("full disk")) {
            target = folder().file(QStringLiteral("copy.BDB"));
        }
        seam::testing::clear();
        seam::testing::fileName(target);
        child<QPushButton>(w, "Cmd_RunBackup")->click();
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown()[0].text, text);
        QCOMPARE(seam::testing::shown()[0].title, QStringLiteral("هشدار"));
        QCOMPARE(seam::testing::shown()[0].icon, seam::Icon::Critical);
        // Nothing is written at the target. The window stays shown and enabled, and the bar does
        // not start, so the operator can try again.
        QVERIFY(!QFile::exists(target));
        QVERIFY(w->isVisible());
        QVERIFY(w->isEnabled());
        QVERIFY(!w->progressRunning());
    }

    // Another program on the same data folder is taking a backup: this one
    // says so once it has waited, writes nothing, and goes through once the
    // other has ended.
    void backupWhileAnotherIsUnderWaySaysSo() {
        // Holds the data file's backup lock, as another program taking a backup would. noWait(0)
        // makes this program stop waiting at once.
        QLockFile other(backup::lockName(folder().file(QStringLiteral("Data/db.mdb"))));
        QVERIFY(other.tryLock(0));
        const WaitForOtherBackup noWait(0);
        FrmSetting *w = open();
        const QString target = folder().file(QStringLiteral("copy.BDB"));
        seam::testing::clear();
        seam::testing::fileName(target);
        child<QPushButton>(w, "Cmd_RunBackup")->click();
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown()[0].text,
                 QStringLiteral("فايل در مسير مشخص شده ذخيره نشد . پشتيبان گيري ديگري از بانک اطلاعات در حال "
                                "انجام است . لطفا پس از پايان آن دوباره سعي کنيد"));
        QCOMPARE(seam::testing::shown()[0].title, QStringLiteral("هشدار"));
        QCOMPARE(seam::testing::shown()[0].icon, seam::Icon::Critical);
        QVERIFY(!QFile::exists(target));
        // No file starting with copy.BDB, so no partial or temporary file is left behind.
        QVERIFY(QDir(folder().path()).entryList({QStringLiteral("copy.BDB*")}).isEmpty());
        QVERIFY(w->isEnabled());
        QVERIFY(!w->progressRunning());

        // Once the lock is released, the same click goes through. The copy exists before the bar
        // has run, and SQLite's quick_check on it reports ok.
        other.unlock();
        seam::testing::clear();
        seam::testing::fileName(target);
        child<QPushButton>(w, "Cmd_RunBackup")->click();
        QVERIFY(seam::testing::shown().isEmpty());
        QVERIFY(w->progressRunning());
        QCOMPARE(digest(target).isEmpty(), false);
        auto copy = Database::openFile(target, testDatabasePassword(), false);
        QCOMPARE(copy->scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    }

    void backupCancelledChangesNothing() {
        FrmSetting *w = open();
        child<QPushButton>(w, "Cmd_RunBackup")->click(); // no file name queued: cancelled
        QVERIFY(seam::testing::shown().isEmpty());
        QVERIFY(w->isVisible());
        QVERIFY(w->isEnabled());
        // The bar stays hidden, because it only shows once a copy has been made.
        QVERIFY(!child<QProgressBar>(w, "PBar")->isVisible());
    }

    // The bar runs after the copy, from its timer: the click returns at once,
    // the window stays disabled and refuses to close until the bar's last
    // step, and only then closes itself.
    void progressBarHoldsTheWindowUntilItEnds_data() {
        QTest::addColumn<bool>("restore");
        QTest::newRow("backup") << false;
        QTest::newRow("restore") << true;
    }
    void progressBarHoldsTheWindowUntilItEnds() {
        QFETCH(bool, restore);
        addReceipts(folder(), 4);
        const QString file = folder().file(QStringLiteral("taken.BDB"));
        // For the restore row, a backup of the 4 receipts is taken, 3 more are added, and the
        // restore question is answered yes.
        if (restore) {
            Database::open(folder().connStr())->backupTo(file);
            addReceipts(folder(), 3);
            seam::testing::answer(true);
        }
        int refreshes = 0;
        services().refreshReceiptLists = [&refreshes] { ++refreshes; };
        FrmSetting *w = open();
        auto *bar = child<QProgressBar>(w, "PBar");
        QList<int> values;
        connect(bar, &QProgressBar::valueChanged, this, [&values](int v) { values << v; });
        seam::testing::fileName(file);
        child<QPushButton>(w, restore ? "Cmd_RunRestore" : "Cmd_RunBackup")->click();

        // The copy is done before the bar starts.
        QCOMPARE(receipts(folder()), 4);
        QVERIFY(QFile::exists(file));
        QVERIFY(w->progressRunning());
        QVERIFY(!bar->isHidden());
        QCOMPARE(bar->value(), 0);
        QVERIFY(!w->isEnabled());

        // 99 steps by hand. At steps 33, 66 and 99 a close is tried and refused, and the window
        // survives the deferred deletes.
        for (int step = 1; step <= 99; ++step) {
            w->onProgressTick();
            if (step % 33 == 0) {
                // The close box or Alt+F4 meanwhile: refused.
                QVERIFY(!w->close());
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QVERIFY(m_window);
                QVERIFY(w->isVisible());
            }
        }
        // No refresh before the last step: the receipt lists are refreshed when the window closes,
        // not when the copy ends.
        QCOMPARE(refreshes, 0);
        QVERIFY(w->isVisible());
        QVERIFY(!bar->isHidden());
        QVERIFY(!w->isEnabled());
        w->onProgressTick(); // the last step closes the window
        QVERIFY(closedAndGone(m_window));
        QVERIFY(refreshes >= 1);
        QCOMPARE(values.size(), 101);
        for (int i = 0; i <= 100; ++i)
            QCOMPARE(values[i], i);
        // The restore shows one message, its question; the backup shows none.
        QVERIFY(seam::testing::shown().size() == (restore ? 1 : 0));
    }

    // The bar's own timer runs it to the end and the window closes.
    void progressBarRunsOnItsTimer() {
        // 1 ms per step, so the bar's own timer runs its 100 steps. The 30 second limit leaves
        // room for a slow machine.
        FrmSetting::ProgressStepInterval = 1;
        FrmSetting *w = open();
        seam::testing::fileName(folder().file(QStringLiteral("timed.BDB")));
        child<QPushButton>(w, "Cmd_RunBackup")->click();
        QVERIFY(m_window);
        QTRY_VERIFY_WITH_TIMEOUT(closedAndGone(m_window), 30000);
    }

    // ----------------------------------------------------------- restore

    void restoreNeedsTheEditRight() {
        // loginUser with canEdit false. The restore is refused with an information message, and
        // the window stays open.
        loginUser(folder(), false);
        FrmSetting *w = open();
        seam::testing::fileName(folder().file(QStringLiteral("any.BDB")));
        child<QPushButton>(w, "Cmd_RunRestore")->click();
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown()[0].text, kNoRestoreRight);
        QCOMPARE(seam::testing::shown()[0].title, kTitle);
        QCOMPARE(seam::testing::shown()[0].icon, seam::Icon::Information);
        QVERIFY(w->isVisible());
    }

    void restoreRefusesWhatIsNoBackup_data() {
        QTest::addColumn<QString>("kind");
        // Each kind is a file the restore must refuse: not a database, a database under another
        // password or of another kind, a cut-off backup, or no file at all.
        QTest::newRow("text file") << "text";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("other password") << "password";
        QTest::newRow("indicator library") << "library";
        QTest::newRow("cut short") << "truncated";
        QTest::newRow("missing") << "missing";
        // Backups that open and hold every table, but not every column.
        QTest::newRow("users without their password") << "tblkarbar.password";
        QTest::newRow("users without a right") << "tblkarbar.EditRecord";
        QTest::newRow("receipts without completion") << "TblMain.Compelet";
        QTest::newRow("settings without the frame sign") << "TblSeting.Sgn";
        QTest::newRow("reports without their file") << "tblreports.RptName";
        QTest::newRow("receipt view short of columns") << "QrMain";
    }
    void restoreRefusesWhatIsNoBackup() {
        QFETCH(QString, kind);
        // The data file holds 300 receipts, and the test checks that they are still there at the
        // end.
        addReceipts(folder(), 300);
        const QString chosen = folder().file(QStringLiteral("chosen.BDB"));
        if (kind == QLatin1String("text") || kind == QLatin1String("empty")) {
            QFile f(chosen);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("text"))
                f.write(QByteArray(8192, 'x'));
        } else if (kind == QLatin1String("password")) {
            // A database under another password, holding a table named TblMain.
            auto other = Database::openFile(chosen, QStringLiteral("another password"), true);
            other->exec(QStringLiteral("CREATE TABLE TblMain (id INTEGER)"));
        } else if (kind == QLatin1String("library")) {
            // A copy of the indicator library, which is a real database file of another kind.
            QVERIFY(QFile::copy(folder().file(QStringLiteral("Data/Indicators.mdb")), chosen));
        } else if (kind == QLatin1String("QrMain") || kind.contains(QLatin1Char('.'))) {
            // A true backup, then altered: QrMain is replaced by a view of only two columns, or
            // one column is dropped from one table.
            Database::open(folder().connStr())->backupTo(chosen);
            auto other = Database::openFile(chosen, testDatabasePassword(), false);
            if (kind == QLatin1String("QrMain"))
                other->exec(QStringLiteral("DROP VIEW QrMain; CREATE VIEW QrMain AS SELECT id AS ID, Tarikh "
                                           "AS Tarikh FROM TblMain"));
            else
                dropColumn(*other, kind.section(QLatin1Char('.'), 0, 0), kind.section(QLatin1Char('.'), 1));
        } else if (kind == QLatin1String("truncated")) {
            const QString whole = folder().file(QStringLiteral("whole.BDB"));
            Database::open(folder().connStr())->backupTo(whole);
            QFile in(whole);
            QVERIFY(in.open(QIODevice::ReadOnly));
            const QByteArray bytes = in.readAll();
            QFile out(chosen);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // Only the first half of a complete backup's bytes.
            out.write(bytes.left(bytes.size() / 2));
        }
        // Everything written back into the data file, so that its bytes can
        // be compared.
        Database::closeAll();
        const QString data = folder().file(QStringLiteral("Data/db.mdb"));
        const QByteArray before = digest(data);

        FrmSetting *w = open();
        seam::testing::fileName(chosen);
        seam::testing::answer(true);
        child<QPushButton>(w, "Cmd_RunRestore")->click();
        // Two messages: the question first, then the error. Only the error's caption and icon are
        // compared.
        QCOMPARE(seam::testing::shown().size(), 2);
        QCOMPARE(seam::testing::shown()[0].text, kRestoreQuestion);
        QCOMPARE(seam::testing::shown()[0].title, QStringLiteral("اخطار"));
        QCOMPARE(seam::testing::shown()[0].icon, seam::Icon::Exclamation);
        QCOMPARE(seam::testing::shown()[1].title, QStringLiteral("خطا"));
        QCOMPARE(seam::testing::shown()[1].icon, seam::Icon::Critical);
        QVERIFY(w->isVisible());
        QVERIFY(w->isEnabled());

        Database::closeAll();
        // The data file's bytes are unchanged, its receipts are still 300, and no .restore file is
        // left next to it.
        QCOMPARE(digest(data), before);
        QCOMPARE(receipts(folder()), 300);
        QVERIFY(!QFile::exists(data + QStringLiteral(".restore")));
    }

    void restoreAnsweredNoCopiesNothing() {
        // Answering no closes the window and leaves all 5 receipts.
        const QString backup = backupOfThreeThenFive(folder());
        FrmSetting *w = open();
        seam::testing::fileName(backup);
        seam::testing::answer(false);
        child<QPushButton>(w, "Cmd_RunRestore")->click();
        QVERIFY(closedAndGone(m_window));
        QCOMPARE(receipts(folder()), 5);
    }

    // A query of the program still running on the data file holds it open:
    // that restore is refused and changes nothing, and once the query is
    // done the same restore goes through.
    void restoreAfterARunningQueryEnded() {
        const QString backup = backupOfThreeThenFive(folder());
        {
            // The statement has stepped one row and stays open until the end of this block, so the
            // data file is in use during the first restore.
            Database::Statement running(*Database::open(folder().connStr()),
                                        QStringLiteral("SELECT id FROM TblMain ORDER BY id"));
            QVERIFY(running.step());
            FrmSetting *w = open();
            seam::testing::fileName(backup);
            seam::testing::answer(true);
            child<QPushButton>(w, "Cmd_RunRestore")->click();
            QCOMPARE(seam::testing::shown().size(), 2);
            QCOMPARE(
                seam::testing::shown()[1].text,
                QStringLiteral("بانک اطلاعات در حال استفاده است . اطلاعات قبلي تغيير نکرد . لطفا دوباره سعي "
                               "کنيد"));
            QCOMPARE(seam::testing::shown()[1].title, QStringLiteral("خطا"));
            QCOMPARE(seam::testing::shown()[1].icon, seam::Icon::Critical);
            QVERIFY(w->isVisible());
            QVERIFY(w->isEnabled());
            QCOMPARE(receipts(folder()), 5);
            // After the refusal the statement still steps on to its second row, so the file was
            // not replaced under it.
            QVERIFY(running.step());
            QCOMPARE(running.column(0).toInt(), 2);
        }
        // Leaving the block finishes the statement. The same restore then asks its question, runs
        // its bar and brings the count back to 3.
        seam::testing::clear();
        seam::testing::fileName(backup);
        seam::testing::answer(true);
        child<QPushButton>(m_window, "Cmd_RunRestore")->click();
        QCOMPARE(seam::testing::shown().size(), 1); // the question only
        runProgress(m_window);
        QVERIFY(closedAndGone(m_window));
        QCOMPARE(receipts(folder()), 3);
    }

    // Another program that has the data file open (another copy of the
    // station on it): the restore is refused as the data file in use, not
    // as a file that is no backup, and goes through once it lets go.
    void restoreWhileAnotherProgramHoldsTheFile() {
        const QString backup = backupOfThreeThenFive(folder());
        {
            // A second connection opened straight on the data file, as another copy of the station
            // would hold it.
            auto other = Database::openFile(folder().file(QStringLiteral("Data/db.mdb")),
                                            testDatabasePassword(), false);
            QCOMPARE(other->scalar(QStringLiteral("SELECT count(*) FROM TblMain")).toInt(), 5);
            FrmSetting *w = open();
            seam::testing::fileName(backup);
            seam::testing::answer(true);
            child<QPushButton>(w, "Cmd_RunRestore")->click();
            QCOMPARE(seam::testing::shown().size(), 2);
            QCOMPARE(seam::testing::shown()[1].text, kRestoreInUse);
            QCOMPARE(seam::testing::shown()[1].title, QStringLiteral("خطا"));
            QCOMPARE(seam::testing::shown()[1].icon, seam::Icon::Critical);
            QVERIFY(w->isVisible());
            QVERIFY(w->isEnabled());
            QCOMPARE(receipts(folder()), 5);
        }
        seam::testing::clear();
        seam::testing::fileName(backup);
        seam::testing::answer(true);
        child<QPushButton>(m_window, "Cmd_RunRestore")->click();
        QCOMPARE(seam::testing::shown().size(), 1); // the question only
        runProgress(m_window);
        QVERIFY(closedAndGone(m_window));
        QCOMPARE(receipts(folder()), 3);
    }

    // The disk has no room for the copy of the backup: the operator is told
    // that the disk is full, not that the backup is invalid, and the data
    // file is as it was.
    void restoreOnAFullDiskSaysSo() {
        const QString backup = backupOfThreeThenFive(folder());
        FrmSetting *w = open();
        seam::testing::fileName(backup);
        seam::testing::answer(true);
        // The seam makes the restore's copy step fail with DiskFull, which must produce the
        // disk-full text rather than the invalid-backup text.
        seam::testing::failAt(QStringLiteral("restore copy"), DataError::Cause::DiskFull);
        child<QPushButton>(w, "Cmd_RunRestore")->click();
        QCOMPARE(seam::testing::shown().size(), 2);
        QCOMPARE(seam::testing::shown()[1].text, kRestoreDiskFull);
        QCOMPARE(seam::testing::shown()[1].title, QStringLiteral("خطا"));
        QCOMPARE(seam::testing::shown()[1].icon, seam::Icon::Critical);
        QVERIFY(w->isVisible());
        QVERIFY(w->isEnabled());
        QCOMPARE(receipts(folder()), 5);
        // No .restore file is left in the data folder after the failed copy.
        QVERIFY(!QFile::exists(folder().file(QStringLiteral("Data/db.mdb.restore"))));
    }

    // The data folder's disk has room for only part of the copy, or for the
    // copy but not for its check: either way the operator is told that the
    // disk is full (not that the backup is no backup), and nothing changed.
    void restoreShortOfRoomSaysTheDiskIsFull_data() {
        QTest::addColumn<bool>("roomForTheCopy");
        QTest::newRow("room runs out at the copy") << false;
        QTest::newRow("room runs out at the check") << true;
    }
    void restoreShortOfRoomSaysTheDiskIsFull() {
        QFETCH(bool, roomForTheCopy);
        // Needs the right to mount; without it the test is skipped.
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP("no right to mount a small disk here");
        // The program folder on the small disk, the backup elsewhere.
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(disk.path()));
        m_folder.reset();
        m_folder = std::make_unique<TestFolder>();
        // isNull tells an unset variable from one set to an empty value, so either state is put
        // back exactly as it was.
        if (tmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmp);
        QVERIFY(m_folder->path().startsWith(disk.path()));
        loginAdmin();
        QTemporaryDir elsewhere;
        addReceipts(folder(), 3);
        const QString backup = QDir(elsewhere.path()).filePath(QStringLiteral("b.BDB"));
        Database::open(folder().connStr())->backupTo(backup);
        addReceipts(folder(), 2);
        FrmSetting *w = open();
        // Every connection closed: the data file's log written back and
        // gone, so the room left is the room the restore finds.
        Database::closeAll();
        const QByteArray before = digest(folder().file(QStringLiteral("Data/db.mdb")));
        const QStringList files = QDir(folder().file(QStringLiteral("Data"))).entryList(QDir::Files);
        const qint64 size = QFileInfo(backup).size();
        // Leaves the backup's size, or half of it, as free room. For example, a 200000-byte backup
        // leaves 200000 or 100000 bytes free, plus at most 4095 from fill's rounding.
        QVERIFY(disk.fill(roomForTheCopy ? size : size / 2));

        seam::testing::clear();
        seam::testing::fileName(backup);
        seam::testing::answer(true);
        child<QPushButton>(w, "Cmd_RunRestore")->click();
        QCOMPARE(seam::testing::shown().size(), 2);
        QCOMPARE(seam::testing::shown()[1].text, kRestoreDiskFull);
        QCOMPARE(seam::testing::shown()[1].title, QStringLiteral("خطا"));
        QVERIFY(w->isEnabled());
        QVERIFY(!w->progressRunning());
        Database::closeAll();
        QCOMPARE(digest(folder().file(QStringLiteral("Data/db.mdb"))), before);
        // The Data folder lists the same files as before, so the restore left nothing behind.
        QCOMPARE(QDir(folder().file(QStringLiteral("Data"))).entryList(QDir::Files), files);
        // The window and the folder are released here, while the disk is still mounted. The disk
        // unmounts when this function ends, which is before cleanup runs.
        delete m_window;
        m_folder.reset();
    }

    void restorePutsTheBackupInPlace() {
        addReceipts(folder(), 40);
        folder().exec(QStringLiteral("UPDATE TblSeting SET CompanyName='پيش از پشتيبان'"));
        const QString backup = folder().file(QStringLiteral("good.BDB"));
        Database::open(folder().connStr())->backupTo(backup);
        // Work after the backup that the restore takes back.
        folder().exec(QStringLiteral("DELETE FROM TblMain WHERE id > 10"));
        addReceipts(folder(), 7);
        folder().exec(QStringLiteral("UPDATE TblSeting SET CompanyName='پس از پشتيبان'"));
        // 40 receipts, of which the delete keeps 10, and 7 more make 17.
        QCOMPARE(receipts(folder()), 17);

        // A list of receipts open meanwhile, as the main window holds one.
        DataControl list(QStringLiteral("Adodc2"));
        list.setConnectionString(shared().ConnStr);
        list.setRecordSource(QStringLiteral("select * from QrMain order by ID desc"));
        list.refresh();
        QCOMPARE(list.recordCount(), 17);
        int refreshes = 0;
        services().refreshReceiptLists = [&] {
            ++refreshes;
            list.refresh();
        };

        FrmSetting *w = open();
        QList<int> bar;
        connect(child<QProgressBar>(w, "PBar"), &QProgressBar::valueChanged, this,
                [&bar](int v) { bar << v; });
        seam::testing::fileName(backup);
        seam::testing::answer(true);
        child<QPushButton>(w, "Cmd_RunRestore")->click();
        QCOMPARE(runProgress(m_window), 100);
        QCOMPARE(seam::testing::shown().size(), 1); // the question only
        QVERIFY(closedAndGone(m_window));
        QCOMPARE(bar.size(), 101);
        QVERIFY(refreshes >= 1);

        // The open list sees the restored rows, and the program goes on
        // writing to the restored file.
        QCOMPARE(list.recordCount(), 40);
        QCOMPARE(receipts(folder()), 40);
        QCOMPARE(folder().scalar(QStringLiteral("SELECT CompanyName FROM TblSeting")).toString(),
                 QStringLiteral("پيش از پشتيبان"));
        addReceipts(folder(), 1);
        list.refresh();
        QCOMPARE(list.recordCount(), 41);
        QVERIFY(!QFile::exists(folder().file(QStringLiteral("Data/db.mdb.restore"))));
        // The backup itself is left as it was.
        auto copy = Database::openFile(backup, testDatabasePassword(), false);
        QCOMPARE(copy->scalar(QStringLiteral("SELECT count(*) FROM TblMain")).toInt(), 40);
    }

    // -------------------------------------------------------------- port

    void portTabShowsTheStoredSettings() {
        // The labels show the stored row in comma form (9600,n,8,1), port 1 and kModel1. Every
        // list starts with no current item and cannot be edited, and the port list runs from 1 to
        // 25.
        FrmSetting *w = open();
        QCOMPARE(child<QLabel>(w, "Label14")->text(), QStringLiteral("9600,n,8,1"));
        QCOMPARE(child<QLabel>(w, "Label19")->text(), QStringLiteral("1"));
        QCOMPARE(child<QLabel>(w, "Label7")->text(), kModel1);
        auto *models = child<DataCombo>(w, "DataCombo1");
        QVERIFY(models->text().isEmpty());
        QVERIFY(models->count() >= 6);
        const std::pair<const char *, QStringList> lists[] = {
            {"Combo1",
             {"110", "300", "1200", "2400", "4800", "9600", "14400", "19200", "28800", "38400", "57600",
              "76800", "115200", "230400", "460800", "921600"}},
            {"Combo3", {"n", "E", "O"}},
            {"Combo4", {"8", "7"}},
            {"Combo5", {"1", "1.5"}}};
        for (const auto &[name, items] : lists) {
            auto *c = child<QComboBox>(w, name);
            QCOMPARE(c->currentIndex(), -1);
            QVERIFY(!c->isEditable());
            QStringList shownItems;
            for (int i = 0; i < c->count(); ++i)
                shownItems << c->itemText(i);
            QCOMPARE(shownItems, items);
        }
        auto *ports = child<QComboBox>(w, "Combo2");
        QCOMPARE(ports->count(), 25);
        QCOMPARE(ports->itemText(0), QStringLiteral("1"));
        QCOMPARE(ports->itemText(24), QStringLiteral("25"));
        QCOMPARE(ports->currentIndex(), -1);
    }

    // The hint names the installation's support telephone; a fresh
    // installation has none, and then there is no hint.
    void portTabSupportHint_data() {
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<bool>("shown");
        QTest::newRow("delivered: none") << QString() << false;
        QTest::newRow("blank") << QStringLiteral(" ") << false;
        QTest::newRow("a number") << QStringLiteral("031-12345678") << true;
    }
    void portTabSupportHint() {
        QFETCH(QString, telephone);
        QFETCH(bool, shown);
        // A null telephone writes nothing to Tolvar.ini. A single blank must count as no
        // telephone.
        if (!telephone.isNull()) {
            QSettings ini(folder().file(QStringLiteral("Tolvar.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Support/Telephone"), telephone);
        }
        FrmSetting *w = open();
        // The hint lies on tab 2, and isVisible is true only while that tab is shown.
        w->findChild<QTabWidget *>(QStringLiteral("XTab1"))->setCurrentIndex(2);
        auto *hint = child<QLabel>(w, "Lbl_SupportHint");
        QCOMPARE(hint->isVisible(), shown);
        // The telephone is wrapped in U+2066 and U+2069, the left-to-right isolate marks, so its
        // digits and dash keep their order inside the right-to-left text.
        if (shown)
            QCOMPARE(hint->text(), QStringLiteral("در صورتي که نمايشگر شما در ليست وجود ندارد با شماره ") +
                                       QChar(0x2066) + telephone + QChar(0x2069) +
                                       QStringLiteral(" تماس بگيريد"));
    }

    void portSaveWritesTheSettingsRow_data() {
        QTest::addColumn<bool>("pickModel");
        QTest::addColumn<QStringList>("choices"); // Combo1, Combo3, Combo4, Combo5, Combo2; "" = none
        QTest::addColumn<QStringList>("port");    // BaudRate, Parity, Databit, Stopbit, ComPort stored after
        // An empty choice keeps the stored value. Model only stores 9600, n, 8, 1 on port 1, along
        // with the new model.
        QTest::newRow("model only") << true << QStringList{"", "", "", "", ""}
                                    << QStringList{"9600", "n", "8", "1", "1"};
        QTest::newRow("port only") << false << QStringList{"19200", "E", "7", "1.5", "12"}
                                   << QStringList{"19200", "E", "7", "1.5", "12"};
        QTest::newRow("model and stop bits")
            << true << QStringList{"", "", "", "1.5", ""} << QStringList{"9600", "n", "8", "1.5", "1"};
        QTest::newRow("all") << true << QStringList{"921600", "O", "7", "1", "25"}
                             << QStringList{"921600", "O", "7", "1", "25"};
    }
    void portSaveWritesTheSettingsRow() {
        QFETCH(bool, pickModel);
        QFETCH(QStringList, choices);
        QFETCH(QStringList, port);
        FrmSetting *w = open();
        if (pickModel)
            child<DataCombo>(w, "DataCombo1")->setText(kModel5);
        const char *combos[] = {"Combo1", "Combo3", "Combo4", "Combo5", "Combo2"};
        for (int i = 0; i < 5; ++i) {
            auto *c = child<QComboBox>(w, combos[i]);
            if (!choices[i].isEmpty())
                c->setCurrentIndex(c->findText(choices[i]));
        }
        // After saving, the operator is told the program will close, and one end request is made.
        child<QPushButton>(w, "Btn_PortSetting")->click();

        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown()[0].text, kPortSaved);
        QCOMPARE(seam::testing::shown()[0].title, kTitle);
        QCOMPARE(seam::testing::shown()[0].icon, seam::Icon::Information);
        QCOMPARE(seam::testing::endRequests(), 1);

        Database &db = *Database::open(folder().connStr());
        Database::Statement st(
            db, QStringLiteral("SELECT BaudRate, Parity, Databit, Stopbit, ComPort, WIndicatorID, "
                               "WIndicatorName, SW, CN, Sgn FROM TblSeting"));
        QVERIFY(st.step());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(st.column(i).toString(), port[i]);
        // With a model picked, its other columns are stored with it. Without a pick, the row keeps
        // model 1's values.
        if (pickModel) {
            QCOMPARE(st.column(5).toInt(), 5);
            QCOMPARE(st.column(6).toString(), kModel5);
            QCOMPARE(st.column(7).toInt(), 7);
            QCOMPARE(st.column(8).toInt(), 8);
            QCOMPARE(st.column(9).toInt(), 10);
        } else {
            QCOMPARE(st.column(5).toInt(), 1);
            QCOMPARE(st.column(6).toString(), kModel1);
            QCOMPARE(st.column(7).toInt(), 2);
            QCOMPARE(st.column(8).toInt(), 6);
            QCOMPARE(st.column(9).toInt(), 13);
        }
        QVERIFY(!st.step());
        // Label14 then shows the stored values in comma form, for example 19200,E,7,1.5.
        QCOMPARE(child<QLabel>(w, "Label14")->text(), port[0] + QLatin1Char(',') + port[1] +
                                                          QLatin1Char(',') + port[2] + QLatin1Char(',') +
                                                          port[3]);
    }

    // With no model and no list chosen, save does nothing: no message and no end request.
    void portSaveWithNothingChosenDoesNothing() {
        FrmSetting *w = open();
        child<QPushButton>(w, "Btn_PortSetting")->click();
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(seam::testing::endRequests(), 0);
    }

    void failedPortSaveStoresNothing() {
        FrmSetting *w = open();
        child<DataCombo>(w, "DataCombo1")->setText(kModel5);
        // Model 5 is deleted from the library after the window read its list. The save then fails
        // with the port error, makes no end request, and the window stays.
        child<QComboBox>(w, "Combo1")->setCurrentIndex(0);
        // The model leaves the library after the list was read.
        Database::open(folder().indicatorConnStr())
            ->execute(QStringLiteral("DELETE FROM TblIndicators WHERE ID=5"));
        child<QPushButton>(w, "Btn_PortSetting")->click();
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown()[0].text, kPortFailure);
        QCOMPARE(seam::testing::shown()[0].title, QStringLiteral("خطا"));
        QCOMPARE(seam::testing::shown()[0].icon, seam::Icon::Critical);
        QCOMPARE(seam::testing::endRequests(), 0);
        QVERIFY(w->isVisible());

        // A later company save does not carry the failed save's values.
        child<QPushButton>(w, "Btn_InfoCoSave")->click();
        QCOMPARE(folder().scalar(QStringLiteral("SELECT WIndicatorName FROM TblSeting")).toString(), kModel1);
        QCOMPARE(folder().scalar(QStringLiteral("SELECT BaudRate FROM TblSeting")).toString(),
                 QStringLiteral("9600"));
    }

    void addIndicatorOpensTheToolModally() {
        FrmSetting *w = open();
        child<QPushButton>(w, "Btn_AddIndicator")->click();
        // The tool opens through the modal seam under the object name FrmTestIndicator. The test
        // deletes it itself, because cleanup only deletes m_window.
        QCOMPARE(seam::testing::modalWindows().size(), 1);
        QWidget *tool = seam::testing::modalWindows()[0];
        QCOMPARE(tool->objectName(), QStringLiteral("FrmTestIndicator"));
        delete tool;
    }

private:
    // Stores a user with admin 0 and a hashed password. The right columns are left out, so they
    // take whatever the table gives them, which the grid shows as unticked.
    void f_addUser(const QString &name, const QString &password) {
        folder().exec(QStringLiteral("INSERT INTO tblkarbar (karbarname, password, admin) VALUES (?, ?, 0)"),
                      {name, HashPassword(password)});
    }
};

// QTEST_MAIN creates a QApplication, which the window's widgets need.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"
