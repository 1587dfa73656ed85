// The windows as an operator at a Persian station meets them: pictures on the
// main window's toolbar with their captions centred under them, Qt's own
// buttons and dialogs in Persian, Enter pressing the focused button, digits
// typed with the Persian keyboard layout, and signed numbers read left to
// right.

#include "admin/settings/frm_setting.h"
#include "edition1/frm_new.h"
#include "platform/data_combo.h"
#include "platform/data_grid.h"
#include "platform/enter_key.h"
#include "platform/qt_translation.h"
#include "platform/seams.h"
#include "platform/station_style.h"
#include "station/login/frm_login.h"
#include "station/main_window/frm_main.h"
#include "station/shared_state.h"
#include "station/window_registry.h"
#include "support/fixture.h"
#include "support/number_order.h"
#include "support/typing.h"
#include "support/weighing_form.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

// The seven toolbar buttons with the labels under them.
const char *const Toolbar[][2] = {{"Btn_New", "Lbl_New"},   {"Btn_Print", "Lbl_Print"},
                                  {"Btn_View", "Lbl_View"}, {"Btn_seting", "Lbl_Seting"},
                                  {"Btn_Help", "Lbl_Help"}, {"Btn_user", "Lbl_User"},
                                  {"Btn_Exit", "Lbl_Exit"}};

// Looks the control up by object name among all descendants of w. A missing name stops the whole
// test run through qFatal, not just the current test, so a renamed control is noticed at once.
template <class T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// True when a text holds Persian letters and no Latin ones.
bool persian(QString text) {
    text.remove(QLatin1Char('&'));
    // A Latin character ends the scan with false at once. Digits, spaces and punctuation count
    // neither way, so "بله ۱" passes, while "Yes" fails, and so do an empty text and one of
    // punctuation alone.
    bool arabicScript = false;
    for (QChar c : text) {
        if (c.script() == QChar::Script_Latin)
            return false;
        arabicScript = arabicScript || c.script() == QChar::Script_Arabic;
    }
    return arabicScript;
}

} // namespace

// A Qt Test fixture in which each private slot is a test and each _data slot supplies that test's
// rows. cleanup runs after every test, and after every row of a data-driven one. As a result each
// test starts with no window, folder, registry entries or port variable left over from the one
// before.
class TestOperatorView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void toolbarPictures_data();
    void toolbarPictures();
    void qtTextsInPersian();
    void dialogButtonsWithoutIcons();
    void passwordBoxesShowStars_data();
    void passwordBoxesShowStars();
    void enterPressesFocusedButton_data();
    void enterPressesFocusedButton();
    void enterStaysWithBoxesThatTakeIt();
    void loginWithPersianDigitsAndEnter();
    void persianDigitsInWindows_data();
    void persianDigitsInWindows();
    void signedWeightsReadLeftToRight_data();
    void signedWeightsReadLeftToRight();
    void signedNumbersInListReadLeftToRight();

private:
    // Opens a window of the edition on a fresh program folder: the main
    // window or a weighing form, shown and active.
    QWidget *open(int edition, const QString &window);

    // The program folder the window under test reads; it must outlive m_window, which is why
    // cleanup resets it afterwards.
    std::unique_ptr<TestFolder> m_folder;
    // Owns the window under test; assigning a new one destroys the previous window.
    std::unique_ptr<QWidget> m_window;
};

// Runs once before any test, so every window built later gets the right-to-left direction, the
// station style and the Enter handling, in the order the program's start applies them.
void TestOperatorView::initTestCase() {
    // As at the program's start.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    installStationStyle();
    installEnterPressesButtons();
}

// The window goes first, then the window registry is emptied, then the folder is removed, so no
// window still points at a registry or folder that is gone. The port variable set by open is also
// removed here.
void TestOperatorView::cleanup() {
    m_window.reset();
    windows() = WindowRegistry{};
    m_folder.reset();
    qunsetenv("TOLVAR_PORT_1");
}

// Steps run in this order: a fresh folder for the edition, then port 1 pointed through
// TOLVAR_PORT_1 at a path inside that folder, then the weighing data seeded. Only after all of
// that is the window built. A "main" window is FrmMain for any edition; any other name gives the
// weighing form, edition1::FrmNew for edition 1 and FrmNew otherwise.
QWidget *TestOperatorView::open(int edition, const QString &window) {
    m_folder = std::make_unique<TestFolder>(edition);
    qputenv("TOLVAR_PORT_1", m_folder->file(QStringLiteral("no-such-tty")).toLocal8Bit());
    shared().PortNumber = QStringLiteral("1");
    weighingTest::seed(*m_folder);
    if (window == QLatin1String("main"))
        m_window = std::make_unique<FrmMain>();
    else if (edition == 1)
        m_window = std::make_unique<edition1::FrmNew>();
    else
        m_window = std::make_unique<FrmNew>();
    if (window == QLatin1String("main"))
        m_window->resize(1280, 800); // wide enough for no resolution warning
    m_window->show();
    m_window->activateWindow();
    // Failing to become active only warns, so a test that depends on focus fails at its own later
    // check instead of here.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("the window did not become active");
    // Drops the messages recorded while the window was built, so a test's later look at
    // seam::testing::shown() sees only what the test itself caused.
    seam::testing::clear(); // the main window's port message
    return m_window.get();
}

// --------------------------------------------------------------- toolbar

void TestOperatorView::toolbarPictures_data() {
    QTest::addColumn<int>("edition");
    QTest::newRow("edition 3") << 3;
    QTest::newRow("edition 1") << 1;
}

// Each toolbar button shows a picture of its own, not its caption; the
// caption is in the label under it, centred, at every window width.
void TestOperatorView::toolbarPictures() {
    QFETCH(int, edition);
    auto *main = static_cast<FrmMain *>(open(edition, QStringLiteral("main")));
    QList<QImage> pictures;
    for (const auto &t : Toolbar) {
        auto *button = child<QPushButton>(main, t[0]);
        auto *label = child<QLabel>(main, t[1]);
        QVERIFY2(button->text().isEmpty(), t[0]);
        QVERIFY2(!button->icon().isNull(), t[0]);
        const QSize side = button->iconSize();
        // The icon must be at least 32 pixels wide and leave at least 12 pixels of button on each
        // axis; a 64 by 50 button, for example, accepts icons 32 to 52 wide and at most 38 high.
        QVERIFY2(side.width() >= 32 && side.width() <= button->width() - 12 &&
                     side.height() <= button->height() - 12,
                 t[0]);
        // The icon is rendered at exactly its display size; the size check right after catches an
        // icon that has only a smaller picture to offer.
        const QImage picture = button->icon().pixmap(side).toImage();
        QCOMPARE(picture.size(), side);
        // Counts pixels with any opacity. More than a quarter of the area must be drawn, so a 32
        // by 32 icon needs over 256 such pixels and a nearly empty picture fails.
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 0;
        QVERIFY2(drawn > side.width() * side.height() / 4, t[0]);
        // QImage compares by pixel content, so each button's picture must differ from the pictures
        // of all buttons checked before it.
        QVERIFY2(!pictures.contains(picture), t[0]);
        pictures << picture;
        // The caption names the button for screen readers too.
        QVERIFY(!label->text().isEmpty());
        QCOMPARE(button->accessibleName(), label->text());
    }
    // The layout is applied at three widths with one fixed height. At each of them every label
    // must be centred under its button.
    for (double W : {15480.0, 19320.0, 28800.0}) {
        main->applyLayout(W, 11520);
        for (const auto &t : Toolbar) {
            const QRect button = child<QWidget>(main, t[0])->geometry();
            const QRect label = child<QWidget>(main, t[1])->geometry();
            // One pixel of tolerance allows for rounding when the centres are computed. The
            // label's top must lie strictly below the button's bottom edge.
            QVERIFY2(qAbs(label.center().x() - button.center().x()) <= 1, t[1]);
            QVERIFY2(label.top() > button.bottom(), t[1]);
        }
    }
}

// ------------------------------------------------------ Qt's own texts

// After the start's translation step Qt's message box buttons and dialogs
// read Persian.
void TestOperatorView::qtTextsInPersian() {
    // Qt's Persian translation must load first; every check below depends on it.
    QVERIFY(loadQtPersianTranslation());
    QMessageBox box(QMessageBox::Question, QStringLiteral("توجه"), QStringLiteral("؟"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
        QVERIFY2(persian(box.button(b)->text()), qPrintable(box.button(b)->text()));
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Close | QDialogButtonBox::Open);
    for (QAbstractButton *b : buttons.buttons())
        QVERIFY2(persian(b->text()), qPrintable(b->text()));

    // A non-native dialog is built from Qt widgets, which is why a QDialogButtonBox exists among
    // its children to be found and checked.
    QFileDialog dialog(nullptr, QStringLiteral("ذخيره"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QList<QAbstractButton *> dialogButtons = dialog.findChild<QDialogButtonBox *>()->buttons();
    QVERIFY(!dialogButtons.isEmpty());
    for (QAbstractButton *b : dialogButtons)
        QVERIFY2(persian(b->text()), qPrintable(b->text()));
}

// Buttons of message boxes and of Qt's dialogs show their caption alone,
// centred, with no icon beside it.
void TestOperatorView::dialogButtonsWithoutIcons() {
    // A desktop whose theme puts icons on dialog buttons, as Linux desktops
    // do (the offscreen platform does not), and the program's start after.
    class IconsOnButtons : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        // Reports 1 for the dialog-button-icons hint and defers every other hint to Fusion.
        int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                      QStyleHintReturn *returnData) const override {
            return hint == SH_DialogButtonBox_ButtonsHaveIcons
                       ? 1
                       : QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    };
    // The proxy style is installed before the station style, mirroring the program's start. The
    // check that follows then proves the station style turns the hint back to 0 even when the
    // style beneath it asks for icons.
    QApplication::setStyle(new IconsOnButtons(QStringLiteral("Fusion")));
    installStationStyle();
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);
    QMessageBox box(QMessageBox::Question, QStringLiteral("توجه"), QStringLiteral("؟"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    QList<QAbstractButton *> all = box.buttons();
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Close | QDialogButtonBox::Open);
    all += buttons.buttons();
    QFileDialog dialog(nullptr, QStringLiteral("ذخيره"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    all += dialog.findChild<QDialogButtonBox *>()->buttons();
    // Nine buttons are expected: four from the message box, three from the button box, and the
    // remaining two from the save dialog's button box.
    QCOMPARE(all.size(), 9);
    for (QAbstractButton *b : all)
        QVERIFY2(b->icon().isNull(), qPrintable(b->text()));
}

// Every password box shows "*" for each character typed.
void TestOperatorView::passwordBoxesShowStars_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::newRow("login") << "login"
                           << "Text1";
    QTest::newRow("settings, old password") << "settings"
                                            << "Txt_OldPass";
    QTest::newRow("settings, new password") << "settings"
                                            << "Txt_NewPass";
    QTest::newRow("settings, user's password") << "settings"
                                               << "pass";
}

void TestOperatorView::passwordBoxesShowStars() {
    QFETCH(QString, window);
    QFETCH(QString, box);
    // These windows are never shown; echo mode and display text do not need a visible window. The
    // user state is set before construction, for the window to read.
    m_folder = std::make_unique<TestFolder>();
    shared().UserId = 1;
    shared().IsAdmin = true;
    if (window == QLatin1String("login"))
        m_window = std::make_unique<FrmLogin>();
    else
        m_window = std::make_unique<FrmSetting>();
    auto *edit = child<QLineEdit>(m_window.get(), qPrintable(box));
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    edit->setText(QStringLiteral("1234"));
    // Four typed characters give four stars: displayText follows the echo mode, while text() keeps
    // "1234".
    QCOMPARE(edit->displayText(), QStringLiteral("****"));
}

// ----------------------------------------------------------- Enter key

void TestOperatorView::enterPressesFocusedButton_data() {
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    // The key is stored as an int and cast back to Qt::Key when it is sent.
    QTest::addColumn<int>("key");
    QTest::newRow("main window, toolbar, Return") << 3 << "main"
                                                  << "Btn_New" << int(Qt::Key_Return);
    QTest::newRow("main window, toolbar, keypad Enter") << 3 << "main"
                                                        << "Btn_Help" << int(Qt::Key_Enter);
    QTest::newRow("main window, delete") << 3 << "main"
                                         << "Btn_deletrecord" << int(Qt::Key_Return);
    QTest::newRow("edition 1 main window") << 1 << "main"
                                           << "Btn_View" << int(Qt::Key_Enter);
    QTest::newRow("weighing form, read weight") << 3 << "weighing"
                                                << "Btn_1WReading" << int(Qt::Key_Return);
    QTest::newRow("weighing form, help") << 3 << "weighing"
                                         << "XPButton1" << int(Qt::Key_Enter);
    QTest::newRow("edition 1 weighing form") << 1 << "weighing"
                                             << "XPButton1" << int(Qt::Key_Return);
}

void TestOperatorView::enterPressesFocusedButton() {
    QFETCH(int, edition);
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(int, key);
    QWidget *w = open(edition, window);
    auto *b = w->findChild<QPushButton *>(button);
    QVERIFY(b);
    // Switching to the tab at index 1 is assumed to bring the list's buttons into view; the next
    // check fails if it does not.
    if (!b->isVisible()) // the list's buttons are on the list's tab
        child<QTabWidget>(w, "Tab_Main")->setCurrentIndex(1);
    QVERIFY(b->isVisible());
    b->setFocus();
    QVERIFY(b->hasFocus());
    QSignalSpy clicked(b, &QPushButton::clicked);
    // Keypad Enter carries KeypadModifier, as it does when it comes from the keypad; Return
    // carries none.
    QTest::keyClick(b, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(clicked.count(), 1);
    // Held down, the key presses the button once.
    QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(b, &repeat);
    QCOMPARE(clicked.count(), 1);
}

// Boxes that act on Enter keep doing so, and no button is pressed by it.
void TestOperatorView::enterStaysWithBoxesThatTakeIt() {
    QWidget *w = open(3, QStringLiteral("weighing"));
    // QSignalSpy cannot be copied, so each spy is held through a shared_ptr to keep it in a QList.
    // Every push button of the form is watched.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (QPushButton *b : w->findChildren<QPushButton *>())
        spies << std::make_shared<QSignalSpy>(b, &QPushButton::clicked);

    // The plate letter moves on to the goods code.
    auto *letter = child<QLineEdit>(w, "Txt_Pelak_harf");
    letter->setFocus();
    QTest::keyClick(letter, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "Code_Kala"));
    // A code looks its row up.
    auto *code = child<QLineEdit>(w, "Code_Kala");
    // Typing 7 and then keypad Enter must select, in the goods combo, the goods that
    // weighingTest::seed put in the folder.
    QTest::keyClicks(code, "7");
    QTest::keyClick(code, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(child<QComboBox>(w, "DtaC_Kala")->currentText(), weighingTest::goods());

    // Neither Enter press above may have clicked any button of the form.
    for (const auto &s : spies)
        QCOMPARE(s->count(), 0);
}

// The password typed with the Persian layout, Enter in the password box
// logs in: the box's own Enter, no button pressed.
void TestOperatorView::loginWithPersianDigitsAndEnter() {
    m_folder = std::make_unique<TestFolder>();
    // The window deletes itself when it closes after the login.
    QPointer<FrmLogin> login = new FrmLogin;
    auto guard = qScopeGuard([&login] { delete login.data(); });
    login->show();
    login->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(login.data()));
    // The spies are attached before anything is typed, so they catch every emission.
    QSignalSpy loggedIn(login.data(), &FrmLogin::loggedIn);
    QSignalSpy ok(child<QPushButton>(login.data(), "Cmd_OK"), &QPushButton::clicked);
    QSignalSpy exit(child<QPushButton>(login.data(), "Cmd_Exit"), &QPushButton::clicked);
    child<DataCombo>(login.data(), "DataCombo1")->setText(QString::fromUtf8(TestFolder::AdminName));
    auto *password = child<QLineEdit>(login.data(), "Text1");
    password->setFocus();
    typeText(password, QStringLiteral("\u06F1\u06F2\u06F3\u06F4")); // the password 1234
    // The Extended Arabic-Indic digits typed must reach text() already converted, since the result
    // is compared with the stored password.
    QCOMPARE(password->text(), QString::fromUtf8(TestFolder::AdminPassword));
    QTest::keyClick(password, Qt::Key_Return);
    // An empty list of shown messages means the login raised no error message.
    QVERIFY(seam::testing::shown().isEmpty());
    QCOMPARE(loggedIn.count(), 1);
    QCOMPARE(shared().UserName, QString::fromUtf8(TestFolder::AdminName));
    // Neither button is clicked, so the login can only have come from the password box's own Enter
    // handling.
    QCOMPARE(ok.count(), 0);
    QCOMPARE(exit.count(), 0);
}

// ------------------------------------------------------ Persian digits

void TestOperatorView::persianDigitsInWindows_data() {
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("main window, serial search") << 3 << "main"
                                                << "Txt_serial"
                                                << "\u06F1\u06F2"
                                                << "12";
    // This row mixes an Extended Arabic-Indic seven with an Arabic-Indic four; both must land as
    // "74".
    QTest::newRow("main window, plate search") << 3 << "main"
                                               << "Txt_Pelak"
                                               << "\u06F7\u0664"
                                               << "74";
    QTest::newRow("weighing form, plate") << 3 << "weighing"
                                          << "Txt_Pelak"
                                          << "\u06F3\u06F8"
                                          << "38";
    QTest::newRow("weighing form, goods code") << 3 << "weighing"
                                               << "Code_Kala"
                                               << "\u06F7"
                                               << "7";
    QTest::newRow("edition 1 weighing form, plate") << 1 << "weighing"
                                                    << "Txt_Pelak"
                                                    << "\u06F1\u06F2\u06F3\u06F4\u06F5"
                                                    << "12345";
}

// Typed with the Persian layout, a digit lands in the box as the digit 0 to 9
// the program stores and compares.
void TestOperatorView::persianDigitsInWindows() {
    QFETCH(int, edition);
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QWidget *w = open(edition, window);
    auto *b = w->findChild<QLineEdit *>(box);
    QVERIFY(b);
    b->setFocus();
    // Typing is done through typeText, key by key into the focused box, instead of setText, so the
    // box's own input handling does the conversion.
    typeText(b, typed);
    QCOMPARE(b->text(), shown);
}

// -------------------------------------------------------------- numbers

void TestOperatorView::signedWeightsReadLeftToRight_data() {
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::newRow("main window, live weight") << 3 << "main"
                                              << "Btn_Weight";
    QTest::newRow("edition 1 main window, live weight") << 1 << "main"
                                                        << "Btn_Weight";
    QTest::newRow("weighing form, first weight") << 3 << "weighing"
                                                 << "Txt_1W";
    QTest::newRow("weighing form, second weight") << 3 << "weighing"
                                                  << "Txt_2W";
    QTest::newRow("edition 1 weighing form, first weight") << 1 << "weighing"
                                                           << "Txt_1W";
    QTest::newRow("edition 1 weighing form, second weight") << 1 << "weighing"
                                                            << "Txt_2W";
}

// A weight below zero reads "-120" in the right-to-left windows, as on the
// indicator, never "120-".
void TestOperatorView::signedWeightsReadLeftToRight() {
    QFETCH(int, edition);
    QFETCH(QString, window);
    QFETCH(QString, control);
    QWidget *w = open(edition, window);
    QWidget *c = w->findChild<QWidget *>(control);
    QVERIFY(c);
    const QString weight = QStringLiteral("-120");
    // The control is either a button or a line edit. Any other type would make the qobject_cast
    // return null.
    if (auto *button = qobject_cast<QPushButton *>(c))
        button->setText(weight);
    else
        qobject_cast<QLineEdit *>(c)->setText(weight);
    // The control must override the application's right-to-left direction set in initTestCase.
    QCOMPARE(c->layoutDirection(), Qt::LeftToRight);
    QVERIFY(minusDrawnLeft(c));
}

// The receipt list shows a weight below zero as "-12,340" too.
void TestOperatorView::signedNumbersInListReadLeftToRight() {
    auto *main = static_cast<FrmMain *>(open(3, QStringLiteral("main")));
    // Adds one receipt whose first weight is -12340; column 5 of the list must show it with its
    // thousands separator.
    m_folder->exec("INSERT INTO TblMain (Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Karbarid, Firstw, "
                   "Secendw, Compelet) VALUES (14030701, 1234567, 'ب', 1, 1, 1, -12340, 0, 0)");
    // The list is on the tab at index 1, which must be current before the grid is read.
    child<QTabWidget>(main, "Tab_Main")->setCurrentIndex(1);
    auto *grid = child<DataGrid>(main, "Dtg_Main");
    QCOMPARE(grid->cellText(0, 5), QStringLiteral("-12,340"));
    const QModelIndex cell = grid->model()->index(0, 5);
    // A selected cell draws its text in the highlighted-text colour and any other cell in the
    // plain text colour. The pixel check must look for the colour actually drawn.
    const bool selected = grid->selectionModel()->isSelected(cell);
    const QColor text = grid->palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
    // Only the cell's own rectangle of the viewport is grabbed, so a minus sign from another cell
    // cannot affect the check.
    QVERIFY(minusDrawnLeft(grid->viewport()->grab(grid->visualRect(cell)), text, 2));
}

// QTEST_MAIN creates the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestOperatorView)
#include "test_operator_view.moc"
