// The help window (its page buttons, the pages shipped in the Help folder,
// its close button) and the about window (the supplier's details from the
// installation settings, the web address button), and their registry entries.

#include "admin/about_help/frm_about.h"
#include "admin/about_help/frm_help.h"
#include "admin/admin_windows.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "station/window_registry.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStringDecoder>
#include <QtTest>

namespace {
// Looks up a descendant of w by object name and type. When none matches, qFatal ends the whole
// test run and names the missing control, so callers can dereference the result without a null
// check and a renamed control is reported by name rather than by a crash.
template <typename T> T *child(QWidget *w, const QString &name) {
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Delivers only pending DeferredDelete events, so objects queued with deleteLater are destroyed
// now instead of at a later event-loop turn; registryOpensModalWindows needs this right after its
// close click so its QPointer can read null in the same step.
void processDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Each row holds a button's object name, its exact caption and the page under Help that it opens.
// Captions are compared with QCOMPARE, so their leading and trailing spaces are part of the
// expected text. The rows follow the buttons' top-to-bottom order in the window, which
// helpWindowShape checks with the same six names.
const char *const kPages[][3] = {
    // button, caption, page
    {"XPButton1", " راهنماي انجام تنظيمات نرم افزار", "Setting.htm"},
    {"XPButton5", "راهنماي تنظيمات نمايشگر باسكول", "AddIndicator.htm"},
    {"XPButton2", "       راهنماي ثبت جديد و ويرايش قبض        ", "NewGhabz.htm"},
    {"XPButton3", "راهنماي تعاريف نام كالا ، مشتري و توزين خالي بار", "Define.htm"},
    {"XPButton4", "               راهنماي گزارش گيري از نرم افزار ", "Reports.htm"},
    {"XPButton6", "راهنماي خريد نرم افزار از سايت", "BuySoft.htm"},
};
} // namespace

// QtTest runs init before and cleanup after every slot below, so each test starts with a fresh
// TestFolder and an empty window registry, whatever the previous test left behind.
class TestHelpAbout : public QObject {
    Q_OBJECT

    std::unique_ptr<TestFolder> f;

    // The supplier's details of this installation.
    void writeSettings(const QString &web, const QString &logo = {}) {
        // The file lands in the current test folder. QSettings may hold writes back, so the sync
        // at the end puts every value on disk before a window made afterwards reads them. The logo
        // key is written even when empty, replacing any earlier value.
        QSettings ini(f->file(QStringLiteral("Tolvar.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Supplier/Name"), QStringLiteral("شركت ترازوي نمونه"));
        ini.setValue(QStringLiteral("Supplier/Telephone"), QStringLiteral("031-12345678"));
        ini.setValue(QStringLiteral("Supplier/Email"), QStringLiteral("support@tarazoo.example"));
        ini.setValue(QStringLiteral("Supplier/Web"), web);
        ini.setValue(QStringLiteral("Supplier/Logo"), logo);
        ini.setValue(QStringLiteral("Version/LastEdit"), QStringLiteral("1404/05/06"));
        ini.sync();
    }

private slots:
    // Every slot gets its own folder; slots that need a particular edition replace it themselves.
    void init() { f = std::make_unique<TestFolder>(); }
    void cleanup() {
        // windows() hands out one shared registry. Assigning a default-constructed one drops the
        // openers registerAdminWindows installed, so the next test sees none unless it registers
        // them again.
        windows() = WindowRegistry();
        f.reset();
    }

    void helpButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("page");
        // One row per page, tagged with the page's file name. Object names and pages are ASCII and
        // read as Latin-1; captions are Persian and read as UTF-8.
        for (const auto &p : kPages)
            QTest::newRow(p[2]) << QString::fromLatin1(p[0]) << QString::fromUtf8(p[1])
                                << QString::fromLatin1(p[2]);
    }
    void helpButtons() {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, page);
        FrmHelp help;
        help.show();
        // If the object name is not found, child ends the run here rather than at the click.
        auto *b = child<QPushButton>(&help, button);
        QCOMPARE(b->text(), caption);
        QTest::mouseClick(b, Qt::LeftButton);
        // The whole list is compared, so one click must open exactly one page, given as its full
        // path under the folder's Help directory, with nothing opened before it.
        QCOMPARE(seam::testing::pagesOpened(), QStringList{f->file(QStringLiteral("Help/") + page)});
        // An existing page is opened without any message box.
        QVERIFY(seam::testing::shown().isEmpty());
        // The window stays open for the next page.
        QVERIFY(help.isVisible());
    }

    void helpPagesAreShipped_data() {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("page");
        // Twelve rows: the six pages for edition 3, then the same six for edition 1. The edition
        // is part of each tag so the tags stay distinct.
        for (int edition : {3, 1}) {
            for (const auto &p : kPages)
                QTest::newRow(qPrintable(QStringLiteral("edition %1 %2").arg(edition).arg(QLatin1String(p[2]))))
                    << edition << QString::fromLatin1(p[2]);
        }
    }
    void helpPagesAreShipped() {
        // Every page a button opens is in each edition's program folder
        // (names as the buttons spell them: file names are case-sensitive
        // here), as Persian right-to-left HTML in UTF-8.
        QFETCH(int, edition);
        QFETCH(QString, page);
        // The folder made by init is released before the edition's own folder is created, so the
        // pages read come from that edition alone.
        f.reset();
        f = std::make_unique<TestFolder>(edition);
        QFile file(f->file(QStringLiteral("Help/") + page));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray bytes = file.readAll();
        // A stateless decoder converts the whole file in one call, and hasError then reports any
        // byte sequence anywhere in it that is not valid UTF-8.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        QVERIFY(!utf8.hasError());
        QVERIFY(text.contains(QStringLiteral("dir=\"rtl\"")));
        // The charset may be written quoted or unquoted, in any letter case.
        QVERIFY(text.contains(QStringLiteral("charset=\"utf-8\""), Qt::CaseInsensitive) ||
                text.contains(QStringLiteral("charset=utf-8"), Qt::CaseInsensitive));
        QVERIFY(text.contains(QStringLiteral("<title>")));
        // The page must contain the Persian word that begins every caption in kPages.
        QVERIFY(text.contains(QStringLiteral("راهنما")));
    }

    // Each edition's pages tell of what that edition has: edition 1 takes a
    // plate of five digits, goods and customers only.
    void pagesTellTheirEdition_data() {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("untold");
        // Phrases that only edition 3 pages may contain; every edition 1 row forbids all of them.
        const QStringList edition3Only{"هفت رقم", "راننده", "نوع خودرو", "مبدا", "مقصد", "حرف پلاک", "کد کالا",
                                       "حق توزین"};
        // In each row every told phrase must appear and every untold phrase must be absent.
        // Edition 1 rows require the five-digit plate phrase that every edition 3 row forbids, so
        // a page from the wrong edition fails in either folder.
        QTest::newRow("edition 1 receipts") << 1 << "NewGhabz.htm"
                                           << QStringList{"پنج رقمی", "کالا", "مشتری", "فرم مشاهده و ویرایش"}
                                           << edition3Only;
        QTest::newRow("edition 1 reports") << 1 << "Reports.htm"
                                          << QStringList{"پنج رقمی", "کامل شده", "معتبر نمی باشد"}
                                          << edition3Only;
        QTest::newRow("edition 1 definitions") << 1 << "Define.htm"
                                              << QStringList{"پنج رقمی", "تعریف کالا", "تعریف مشتری"}
                                              << edition3Only;
        QTest::newRow("edition 3 receipts") << 3 << "NewGhabz.htm" << QStringList{"هفت رقم", "راننده", "مبدا"}
                                           << QStringList{"پنج رقمی"};
        QTest::newRow("edition 3 reports") << 3 << "Reports.htm" << QStringList{"هفت رقم", "راننده", "مقصد"}
                                          << QStringList{"پنج رقمی"};
        QTest::newRow("edition 3 definitions") << 3 << "Define.htm" << QStringList{"هفت رقمی", "نوع خودرو"}
                                              << QStringList{"پنج رقمی"};
    }
    void pagesTellTheirEdition() {
        QFETCH(int, edition);
        QFETCH(QString, page);
        QFETCH(QStringList, told);
        QFETCH(QStringList, untold);
        f.reset();
        f = std::make_unique<TestFolder>(edition);
        QFile file(f->file(QStringLiteral("Help/") + page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // helpPagesAreShipped already checks the encoding of these same pages, so a plain UTF-8
        // read is enough here.
        const QString text = QString::fromUtf8(file.readAll());
        // QVERIFY2 prints the phrase that was not found.
        for (const QString &t : told)
            QVERIFY2(text.contains(t), qPrintable(t));
        // The same check for phrases that must be absent.
        for (const QString &t : untold)
            QVERIFY2(!text.contains(t), qPrintable(t));
    }

    // The build lays out each program folder with the pages and templates
    // of its edition, the same files the test folders get.
    void builtProgramFolders_data() {
        QTest::addColumn<int>("edition");
        QTest::newRow("TolvarV3") << 3;
        QTest::newRow("TolvarV1") << 1;
    }
    void builtProgramFolders() {
        QFETCH(int, edition);
        // The built program folder is the TOLVAR_BUILD_DIR environment variable followed by
        // TolvarV and the edition number, the same names the row tags use.
        const QString built =
            qEnvironmentVariable("TOLVAR_BUILD_DIR") + QStringLiteral("/TolvarV%1").arg(edition);
        // Without a built Help folder the row is skipped rather than failed, so the test also runs
        // where the program folders have not been laid out.
        if (!QFileInfo::exists(built + QStringLiteral("/Help")))
            QSKIP("the program folder is not built");
        f.reset();
        f = std::make_unique<TestFolder>(edition);
        // The expected files are those in the test folder's Help and Reports. Each is compared
        // byte for byte with the built file of the same name. Files found only in the built folder
        // are not looked at.
        for (const QString &sub : {QStringLiteral("Help"), QStringLiteral("Reports")}) {
            const QStringList files = QDir(f->file(sub)).entryList(QDir::Files);
            // An empty listing would let the loop pass without comparing anything.
            QVERIFY(!files.isEmpty());
            for (const QString &name : files) {
                QFile expected(f->file(sub + QLatin1Char('/') + name));
                QFile actual(built + QLatin1Char('/') + sub + QLatin1Char('/') + name);
                // One check covers both opens, and its message names the built file in either
                // case.
                QVERIFY2(expected.open(QIODevice::ReadOnly) && actual.open(QIODevice::ReadOnly),
                         qPrintable(actual.fileName()));
                QVERIFY2(expected.readAll() == actual.readAll(), qPrintable(actual.fileName()));
            }
        }
    }

    void missingPageShowsNothing() {
        // The page behind XPButton3 is deleted first. The remove must succeed, which also confirms
        // the folder shipped that page.
        QVERIFY(QFile::remove(f->file(QStringLiteral("Help/Define.htm"))));
        FrmHelp help;
        help.show();
        QTest::mouseClick(child<QPushButton>(&help, QStringLiteral("XPButton3")), Qt::LeftButton);
        // A click whose page is gone shows no message box, and the window stays open.
        QVERIFY(seam::testing::shown().isEmpty());
        QVERIFY(help.isVisible());
    }

    void helpWindowShape() {
        FrmHelp help;
        QCOMPARE(help.windowTitle(), QStringLiteral("فرم راهنما"));
        QVERIFY(help.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(help.layoutDirection(), Qt::RightToLeft);
        // Sizes are stated in twips and converted with twips::toPixels, the same conversion the
        // window must apply.
        QCOMPARE(help.width(), twips::toPixels(8790));
        QCOMPARE(help.height(), twips::toPixels(6840));
        // One below the other in the order of the pages; the last page button
        // shares the bottom row with the narrower close button.
        int lastTop = -1;
        // The six buttons are listed in kPages order, and each must start strictly lower than the
        // one before it.
        for (const char *name :
             {"XPButton1", "XPButton5", "XPButton2", "XPButton3", "XPButton4", "XPButton6"}) {
            // mapTo gives the button's top relative to the window even when the button sits inside
            // nested containers, so buttons with different parents can still be compared.
            const int top = child<QPushButton>(&help, QLatin1String(name))->mapTo(&help, QPoint()).y();
            QVERIFY2(top > lastTop, name);
            lastTop = top;
        }
        auto *last = child<QPushButton>(&help, QStringLiteral("XPButton6"));
        auto *exit = child<QPushButton>(&help, QStringLiteral("Btn_exit"));
        // The close button sits on the same row as XPButton6, is narrower and does not overlap it.
        QCOMPARE(exit->y(), last->y());
        QVERIFY(exit->width() < last->width());
        QVERIFY(!exit->geometry().intersects(last->geometry()));
    }

    void helpExitCloses() {
        FrmHelp help;
        help.show();
        auto *exit = child<QPushButton>(&help, QStringLiteral("Btn_exit"));
        // The caption, stretched with tatweel characters, is compared exactly.
        QCOMPARE(exit->text(), QStringLiteral("خـــــروج"));
        QTest::mouseClick(exit, Qt::LeftButton);
        QVERIFY(!help.isVisible());
        // Closing the window opens no page.
        QVERIFY(seam::testing::pagesOpened().isEmpty());
    }

    void aboutShowsSupplier() {
        // A 40 by 20 red PNG is saved in the folder and named in the settings by its bare file
        // name, and the about window must still show it as a non-null pixmap.
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(f->file(QStringLiteral("logo.png"))));
        writeSettings(QStringLiteral("https://tarazoo.example/"), QStringLiteral("logo.png"));
        FrmAbout about;
        about.show();
        QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(about.width(), twips::toPixels(10215));
        QCOMPARE(about.height(), twips::toPixels(6855));
        // Each label only has to contain its value; any text around it is not checked.
        QVERIFY(child<QLabel>(&about, QStringLiteral("Lbl_Title"))
                    ->text()
                    .contains(QStringLiteral("شركت ترازوي نمونه")));
        QVERIFY(child<QLabel>(&about, QStringLiteral("Lbl_Tel"))
                    ->text()
                    .contains(QStringLiteral("031-12345678")));
        QVERIFY(child<QLabel>(&about, QStringLiteral("Lbl_Email"))
                    ->text()
                    .contains(QStringLiteral("support@tarazoo.example")));
        QVERIFY(child<QLabel>(&about, QStringLiteral("Lbl_LastEdit"))
                    ->text()
                    .contains(QStringLiteral("1404/05/06")));
        // The comments line is only checked for being non-empty.
        QVERIFY(!child<QLabel>(&about, QStringLiteral("Lbl_Comments"))->text().isEmpty());
        QVERIFY(!child<QLabel>(&about, QStringLiteral("Img_Logo"))->pixmap().isNull());
        auto *web = child<QPushButton>(&about, QStringLiteral("XPButton3"));
        // With a web address set, the button's text is the address itself, and the button carries
        // a tooltip.
        QCOMPARE(web->text(), QStringLiteral("https://tarazoo.example/"));
        QVERIFY(!web->toolTip().isEmpty());
        QCOMPARE(child<QPushButton>(&about, QStringLiteral("Btn_exit"))->text(), QStringLiteral("خـــــروج"));
    }

    void aboutWithoutSettingsFileShowsDefaults() {
        // A fresh folder has no settings file: the compiled defaults serve,
        // and a missing logo leaves the picture empty.
        QVERIFY(!QFile::exists(f->file(QStringLiteral("Tolvar.ini"))));
        FrmAbout about;
        about.show();
        // With no settings file, the web button's text is empty.
        QCOMPARE(child<QPushButton>(&about, QStringLiteral("XPButton3"))->text(), QString());
        QVERIFY(child<QLabel>(&about, QStringLiteral("Img_Logo"))->pixmap().isNull());
    }

    // The delivered settings name no supplier's telephone, e-mail or web
    // address: a line whose text is empty is left out (the invitation to use
    // them with the last of them), and the lines that stay close up.
    void aboutLeavesOutEmptyLines_data() {
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("web");
        // shown lists the visible lines by object name, in top-to-bottom order. Every row ends
        // with Lbl_LastEdit, which is always shown.
        QTest::addColumn<QStringList>("shown"); // from the top

        const QString tel = QStringLiteral("031-12345678"), mail = QStringLiteral("support@tarazoo.example"),
                      web = QStringLiteral("https://tarazoo.example/");
        // Lbl_Comments appears whenever at least one of telephone, e-mail or web address stays. It
        // disappears with them in the none and blanks rows.
        QTest::newRow("all") << tel << mail << web
                             << QStringList{"Lbl_Tel", "Lbl_Email", "XPButton3", "Lbl_Comments", "Lbl_LastEdit"};
        QTest::newRow("none") << QString() << QString() << QString() << QStringList{"Lbl_LastEdit"};
        QTest::newRow("telephone only") << tel << QString() << QString()
                                        << QStringList{"Lbl_Tel", "Lbl_Comments", "Lbl_LastEdit"};
        QTest::newRow("web only") << QString() << QString() << web
                                  << QStringList{"XPButton3", "Lbl_Comments", "Lbl_LastEdit"};
        // A telephone made only of spaces is left out, just like an empty one.
        QTest::newRow("blanks") << QStringLiteral("  ") << QString() << QString() << QStringList{"Lbl_LastEdit"};
    }
    void aboutLeavesOutEmptyLines() {
        QFETCH(QString, telephone);
        QFETCH(QString, email);
        QFETCH(QString, web);
        QFETCH(QStringList, shown);
        // All settings are written first with the row's web address; the telephone and e-mail are
        // then overwritten in a second pass.
        writeSettings(web);
        {
            // The inner scope ends before the window is made. QSettings writes its changes when
            // destroyed, so the overwritten values are on disk when FrmAbout reads them.
            QSettings ini(f->file(QStringLiteral("Tolvar.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Supplier/Telephone"), telephone);
            ini.setValue(QStringLiteral("Supplier/Email"), email);
        }
        FrmAbout about;
        about.show();
        // The five lines that may appear, in the order they must stand from top to bottom.
        const QStringList lines = {"Lbl_Tel", "Lbl_Email", "XPButton3", "Lbl_Comments", "Lbl_LastEdit"};
        QStringList seen;
        int lastTop = -1;
        for (const QString &name : lines) {
            QWidget *w = child<QWidget>(&about, name);
            // Hidden lines are left out of both seen and the order check.
            if (!w->isVisible())
                continue;
            seen << name;
            // Each visible line must stand strictly below the visible line before it.
            QVERIFY2(w->y() > lastTop, qPrintable(name));
            lastTop = w->y();
        }
        QCOMPARE(seen, shown);
        // The web title label is visible exactly when the web button is.
        QCOMPARE(child<QWidget>(&about, QStringLiteral("Lbl_WebTitle"))->isVisible(), shown.contains("XPButton3"));
        // The first line that stays stands where the first line belongs.
        QCOMPARE(child<QWidget>(&about, shown.first())->y(), twips::toPixels(1200));
    }

    void webButton_data() {
        QTest::addColumn<QString>("address");
        // opened holds the address expected to be handed on. An empty value means the click must
        // open nothing.
        QTest::addColumn<QString>("opened"); // empty: nothing is opened
        QTest::newRow("https") << "https://tarazoo.example/"
                               << "https://tarazoo.example/";
        QTest::newRow("http with path") << "http://tarazoo.example/buy?x=1"
                                        << "http://tarazoo.example/buy?x=1";
        // Addresses are normalised before they are handed on: the scheme is lowercased and
        // surrounding blanks are trimmed, as the upper-case and blanks rows show.
        QTest::newRow("upper-case scheme") << "HTTPS://tarazoo.example"
                                           << "https://tarazoo.example";
        QTest::newRow("blanks around") << "  https://tarazoo.example  "
                                       << "https://tarazoo.example";
        // Anything but a web page is never handed on.
        QTest::newRow("program") << "calc.exe"
                                 << "";
        // Only http and https addresses with a host are handed on. The program name, Windows path,
        // file and script addresses, the other scheme, the host without a scheme, the bare scheme,
        // the leading option and the empty address all open nothing.
        QTest::newRow("windows path") << "C:\\Windows\\System32\\cmd.exe"
                                      << "";
        QTest::newRow("file url") << "file:///etc/passwd"
                                  << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "";
        QTest::newRow("other scheme") << "ftp://tarazoo.example"
                                      << "";
        QTest::newRow("no scheme") << "www.tarazoo.example"
                                   << "";
        QTest::newRow("no host") << "https://"
                                 << "";
        QTest::newRow("option") << "--new-window https://tarazoo.example"
                                << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void webButton() {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        writeSettings(address);
        FrmAbout about;
        about.show();
        auto *web = child<QPushButton>(&about, QStringLiteral("XPButton3"));
        // The button shows the address exactly as stored, so in the blanks row its text keeps the
        // spaces while the opened address is trimmed.
        QCOMPARE(web->text(), address);
        QTest::mouseClick(web, Qt::LeftButton);
        // Whatever the address, at most one page is opened per click, no program is ever started
        // and no message appears; the window stays open.
        QCOMPARE(seam::testing::pagesOpened(), opened.isEmpty() ? QStringList() : QStringList{opened});
        QVERIFY(seam::testing::programsStarted().isEmpty());
        QVERIFY(seam::testing::shown().isEmpty());
        QVERIFY(about.isVisible());
    }

    void aboutExitCloses() {
        FrmAbout about;
        about.show();
        QTest::mouseClick(child<QPushButton>(&about, QStringLiteral("Btn_exit")), Qt::LeftButton);
        QVERIFY(!about.isVisible());
        // Closing the about window opens no page.
        QVERIFY(seam::testing::pagesOpened().isEmpty());
    }

    void registryOpensModalWindows_data() {
        // Each row maps a registry entry to the object name of the window that entry must open.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::newRow("help") << "help"
                              << "FrmHelp";
        QTest::newRow("about") << "about"
                               << "FrmAbout";
    }
    void registryOpensModalWindows() {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        // registerAdminWindows fills the shared registry; cleanup empties it again after each row.
        registerAdminWindows();
        // Picks the help or about opener by the row's entry. The reference points into the shared
        // registry.
        const WindowRegistry::Opener &open =
            entry == QLatin1String("help") ? windows().help : windows().about;
        // An opener that was never set tests false, so this fails if registration left the entry
        // out.
        QVERIFY(open);
        QWidget main;
        // Opening must record exactly one modal window: a top-level window whose parent is the
        // widget passed in.
        open(&main);
        QCOMPARE(seam::testing::modalWindows().size(), 1);
        // The QPointer lets the test see the window being deleted without touching a dangling
        // pointer.
        QPointer<QWidget> shown = seam::testing::modalWindows()[0];
        QCOMPARE(shown->objectName(), window);
        QCOMPARE(shown->parentWidget(), &main);
        QVERIFY(shown->isWindow());
        // Made when shown, gone when closed.
        QTest::mouseClick(child<QPushButton>(shown.data(), QStringLiteral("Btn_exit")), Qt::LeftButton);
        // The pointer only has to read null once deferred deletes are delivered, so closing must
        // delete the window, either directly or through deleteLater.
        processDeferredDeletes();
        QVERIFY(shown.isNull());
    }
};

// QTEST_MAIN builds the application object and runs every private slot in declaration order, each
// test fed by its data function.
QTEST_MAIN(TestHelpAbout)
#include "test_help_about.moc"
