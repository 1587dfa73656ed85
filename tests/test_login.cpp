// Start-up and login: the password rule and the login window, driven through
// its named controls the way an operator uses it.

#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/database.h"
#include "platform/seams.h"
#include "platform/writable_files.h"
#include "station/login/frm_login.h"
#include "station/login/password.h"
#include "station/shared_state.h"
#include "station/window_registry.h"
#include "tests/support/fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QWindow>
#include <QtTest>

namespace {

// The texts the window is expected to show are compared exactly, leading and trailing blanks
// included, so one changed space in the window's message fails expectShown. The tests pair them as
// kChooseName and kTypePassword with kLoginTitle, kWrongPassword with kWrongTitle, and
// kDataFileError with kDataFileTitle.
const QString kChooseName = QStringLiteral(" لطفا نام کاربري را انتخاب نمائيد ");
const QString kTypePassword = QStringLiteral(" لطفا کلمه عبور را وارد نمائيد ");
const QString kLoginTitle = QStringLiteral("خطاي ورود");
const QString kWrongPassword = QStringLiteral(" کلمه عبور شما اشتباه است ");
const QString kWrongTitle = QStringLiteral("خطا");
const QString kDataFileError = QStringLiteral("خطايي در اتصال به بانك اطلاعات صورت گرفته است ");
const QString kDataFileTitle = QStringLiteral("توجه");

// The administrator every fresh TestFolder holds, decoded from the fixture's UTF-8 bytes so it
// compares equal to the text the user list shows.
QString admin() { return QString::fromUtf8(TestFolder::AdminName); }

// Asserts that exactly one message was shown since the last seam::testing::clear(), with this
// text, title and icon, and that it was not a question. A QCOMPARE failure returns only from this
// helper, not from the calling test, so a caller that would go on to index shown() must check
// QTest::currentTestFailed() itself, as unwritableDataStopsTheStart does.
void expectShown(const QString &text, const QString &title, seam::Icon icon) {
    const auto &shown = seam::testing::shown();
    // The size is compared first because the lines below read shown[0]; an empty record therefore
    // fails here before anything is indexed.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, text);
    QCOMPARE(shown[0].title, title);
    QCOMPARE(shown[0].icon, icon);
    QVERIFY(!shown[0].question);
}

// A user row; the password as stored.
void addUser(TestFolder &f, int id, const QString &name, const QVariant &password, int isAdmin = 0,
             int enter = 0, int edit = 0, int del = 0) {
    // The values bind by position in the order of the column list. The password goes in as the
    // QVariant it is given, so a test can store a hash, plain digit text, a number or null and see
    // how the login reads each. The three rights default to 0; tests pass -1 or 1 to set them.
    f.exec(QStringLiteral(
               "INSERT INTO tblkarbar (karbarid, karbarname, password, admin, EnterWeight, EditRecord, "
               "DeleteRecord) VALUES (?, ?, ?, ?, ?, ?, ?)"),
           {id, name, password, isAdmin, enter, edit, del});
}

// The login window as the program shows it; deleted with the test if it did
// not close itself.
class LoginWindow {
public:
    // The window is made on the heap and held by a QPointer because a login may close or delete
    // it; the pointer then turns null, and tests such as adminLogsIn check for that. It is shown
    // and activated so that focus and key clicks land as they do for an operator.
    LoginWindow() : m_window(new FrmLogin) {
        m_window->show();
        m_window->activateWindow();
    }
    // If the window already deleted itself, data() is null and the delete does nothing, so it is
    // never freed twice.
    ~LoginWindow() { delete m_window.data(); }
    FrmLogin *window() const { return m_window.data(); }
    // Controls are found by object name on every call and not cached. A control renamed in the
    // form makes its lookup return null, and the test using it then fails.
    DataCombo *list() const { return m_window->findChild<DataCombo *>(QStringLiteral("DataCombo1")); }
    QLineEdit *password() const { return m_window->findChild<QLineEdit *>(QStringLiteral("Text1")); }
    QPushButton *ok() const { return m_window->findChild<QPushButton *>(QStringLiteral("Cmd_OK")); }
    QPushButton *exit() const { return m_window->findChild<QPushButton *>(QStringLiteral("Cmd_Exit")); }
    DataControl *users() const { return m_window->findChild<DataControl *>(QStringLiteral("Adodc1")); }

    // Chooses a name and types a password the way the operator does.
    void logIn(const QString &name, const QString &typed) {
        list()->setText(name);
        password()->clear();
        QTest::keyClicks(password(), typed);
        QTest::mouseClick(ok(), Qt::LeftButton);
    }

private:
    // Set to null by Qt when the window is destroyed, so the accessors and the destructor can tell
    // a deleted window from a live one.
    QPointer<FrmLogin> m_window;
};

} // namespace

// QtTest calls initTestCase once, then init before each test function and each of its data rows;
// slots ending in _data only build rows.
class TestLogin : public QObject {
    Q_OBJECT

    int m_mainWindows = 0;

private slots:
    // enable() makes the seams record message boxes and requests to end the program instead of
    // acting on them. The mainWindow hook of the window registry is replaced by a counter, so no
    // real main window opens and m_mainWindows counts how often one was asked for.
    void initTestCase() {
        seam::testing::enable();
        windows().mainWindow = [this](QWidget *) { ++m_mainWindows; };
    }
    // The count and the record of shown messages start empty for every row. shared() is not reset
    // here, so tests that set IsUserSwitch or UserId put them back themselves, as
    // systemCloseEndsTheProgram and closedAfterLogin do.
    void init() {
        m_mainWindows = 0;
        seam::testing::clear();
    }

    // --- the password rule ---------------------------------------------------

    void hashForm() {
        // The stored form has four fields joined by '$': the scheme name, the iteration count in
        // decimal, a 16-byte salt as 32 lower-case hex digits and a 32-byte key as 64. Capture 1
        // is the count, which must be at least 100000 for a fresh hash.
        static const QRegularExpression form(
            QStringLiteral("^pbkdf2-sha256\\$(\\d+)\\$[0-9a-f]{32}\\$[0-9a-f]{64}$"));
        // Two hashes of the text and one of the number 1234 must all accept "1234" and refuse
        // "1235", so the qint64 overload hashes the same password as its digit text.
        const QString a = HashPassword(QStringLiteral("1234"));
        const QString b = HashPassword(QStringLiteral("1234"));
        const QString c = HashPassword(qint64(1234));
        for (const QString &h : {a, b, c}) {
            const auto m = form.match(h);
            QVERIFY2(m.hasMatch(), qPrintable(h));
            QVERIFY(m.captured(1).toLongLong() >= 100000);
            QVERIFY(PasswordMatches(QStringLiteral("1234"), h));
            QVERIFY(!PasswordMatches(QStringLiteral("1235"), h));
        }
        // A fresh salt every time.
        QVERIFY(a != b);
        // Field 2 is the salt and field 3 the key. Both differ between two hashes of the same
        // password, so the salt is drawn anew on each call and changes the key.
        QVERIFY(a.section(QLatin1Char('$'), 2, 2) != b.section(QLatin1Char('$'), 2, 2));
        QVERIFY(a.section(QLatin1Char('$'), 3, 3) != b.section(QLatin1Char('$'), 3, 3));
        // The canonical digits are hashed: leading zeros make no other password.
        QVERIFY(PasswordMatches(QStringLiteral("1234"), HashPassword(QStringLiteral("0001234"))));
    }

    // The derivation itself against published PBKDF2-HMAC-SHA-256 vectors,
    // so that hashing and comparing cannot agree on a wrong derivation.
    void derivationGivesPublishedKeys_data() {
        // Each row gives a password, a salt, an iteration count and the expected key. The key's
        // length sets how many bytes DerivePasswordKey is asked for: 128 hex digits, so 64 bytes,
        // which is two SHA-256 outputs. Output that runs over more than one block is therefore
        // checked too.
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("passwd, salt, 1 iteration")
            << "passwd" << QByteArray("salt") << 1
            << QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c2"
                                   "0dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd50911"
                                   "2041d3a19783");
        QTest::newRow("Password, NaCl, 80000 iterations")
            << "Password" << QByteArray("NaCl") << 80000
            << QByteArray::fromHex(
                   "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833"
                   "549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    }
    void derivationGivesPublishedKeys() {
        QFETCH(QString, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, key);
        // Compared as hex so that a failure prints readable text.
        QCOMPARE(DerivePasswordKey(password, salt, iterations, int(key.size())).toHex(), key.toHex());
    }

    // A stored form made elsewhere by the same standard derivation is
    // accepted, and a fresh hash holds exactly that derivation of its salt.
    void storedFormIsTheStandardDerivation() {
        // This value has a count of 1000, below the 100000 that hashForm requires of fresh hashes.
        // Its acceptance shows that PasswordMatches takes the count from the stored text instead
        // of assuming its own.
        const QString made =
            QStringLiteral("pbkdf2-sha256$1000$000102030405060708090a0b0c0d0e0f$"
                           "2240ea2a22754a3c4610356ef8e4d7acf25af2ac3d2d11866de97a8b7812c52c");
        QVERIFY(PasswordMatches(QStringLiteral("1234"), made));
        QVERIFY(!PasswordMatches(QStringLiteral("1235"), made));

        // A fresh hash is split into its four fields, and the key is derived again from field 2
        // (the salt, hex-decoded) and field 1 (the count), asking for 32 bytes. The result must
        // equal field 3, so the stored key is exactly that derivation with no further encoding.
        const QStringList parts = HashPassword(QStringLiteral("1234")).split(QLatin1Char('$'));
        QCOMPARE(parts.size(), 4);
        QCOMPARE(DerivePasswordKey(QStringLiteral("1234"), QByteArray::fromHex(parts[2].toLatin1()),
                                   parts[1].toInt(), 32)
                     .toHex(),
                 parts[3].toLatin1());
    }

    // Each row gives the typed text, the stored value as the user table may hold it (a double, an
    // integer, digit text, a hash, null or nothing) and whether the two match.
    void passwordMatches_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("matches");
        const QString hash1234 = HashPassword(QStringLiteral("1234"));
        const QString hash0 = HashPassword(QStringLiteral("0"));
        const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
        const QString key = QString(64, QLatin1Char('a'));

        // Every form of a stored 1234 accepts "1234". Digit forms compare by number, so leading
        // zeros on either side drop out: typed "001234" reads as 1234, which equals 1234.0, the
        // text "1234" and the hash of "1234". "000" matches the hash of "0" the same way.
        QTest::newRow("number") << "1234" << QVariant(1234.0) << true;
        QTest::newRow("whole number") << "1234" << QVariant(qlonglong(1234)) << true;
        QTest::newRow("digit text") << "1234" << QVariant(QStringLiteral("1234")) << true;
        QTest::newRow("eight digits") << "87654321" << QVariant(87654321.0) << true;
        QTest::newRow("hash") << "1234" << QVariant(hash1234) << true;
        QTest::newRow("leading zeros vs number") << "001234" << QVariant(1234.0) << true;
        QTest::newRow("leading zeros vs digit text") << "001234" << QVariant(QStringLiteral("1234")) << true;
        QTest::newRow("leading zeros vs hash") << "001234" << QVariant(hash1234) << true;
        QTest::newRow("stored with leading zeros") << "1234" << QVariant(QStringLiteral("001234")) << true;
        QTest::newRow("zero") << "0" << QVariant(0.0) << true;
        QTest::newRow("zeros vs hash of zero") << "000" << QVariant(hash0) << true;

        // A different number, a prefix and "12340" are refused; the trailing zero makes another
        // number, not 1234 followed by something that is ignored.
        QTest::newRow("wrong vs number") << "1235" << QVariant(1234.0) << false;
        QTest::newRow("wrong vs digit text") << "1235" << QVariant(QStringLiteral("1234")) << false;
        QTest::newRow("wrong vs hash") << "1235" << QVariant(hash1234) << false;
        QTest::newRow("prefix vs hash") << "123" << QVariant(hash1234) << false;
        QTest::newRow("trailing zero is another number") << "12340" << QVariant(1234.0) << false;

        // These rows expect an empty, blank, null or absent stored value to match nothing, not
        // even typed text that reads as zero, so an empty password column does not admit a user
        // who types nothing.
        QTest::newRow("empty stored text") << "0" << QVariant(QString()) << false;
        QTest::newRow("empty stored text, typed nothing") << "" << QVariant(QStringLiteral("")) << false;
        QTest::newRow("blank stored text") << "0" << QVariant(QStringLiteral("   ")) << false;
        QTest::newRow("null stored") << "0" << QVariant(QMetaType(QMetaType::QString)) << false;
        QTest::newRow("no stored value") << "0" << QVariant() << false;

        // Unlike the typed side, stored text must be plain digits: "12a4" is not read as 12, and
        // "12.0" is not read as 12. Negative and fractional numbers are refused as well.
        QTest::newRow("letters stored") << "0" << QVariant(QStringLiteral("abc")) << false;
        QTest::newRow("digits and letters stored") << "12" << QVariant(QStringLiteral("12a4")) << false;
        QTest::newRow("negative number stored") << "1234" << QVariant(-1234.0) << false;
        QTest::newRow("fraction stored") << "1234" << QVariant(1234.5) << false;
        QTest::newRow("decimal text stored") << "12" << QVariant(QStringLiteral("12.0")) << false;
        // Numbers beyond the integers, which a REAL column can hold, match nothing.
        QTest::newRow("2^63 stored") << "9223372036854775808" << QVariant(9223372036854775808.0) << false;
        // A double at or beyond 2^63 cannot be a 64-bit signed integer, so 2^63, 1e300 and
        // infinity match nothing. 9223372036854774784 is 2^63 minus 1024, the largest double below
        // 2^63, and it still matches, so the limit sits exactly at the end of the integer range.
        QTest::newRow("1e300 stored") << "1" << QVariant(1e300) << false;
        QTest::newRow("infinity stored") << "0" << QVariant(std::numeric_limits<double>::infinity()) << false;
        QTest::newRow("largest whole stored")
            << "9223372036854774784" << QVariant(9223372036854774784.0) << true;
        // The hash form has a fixed shape. Another scheme name, upper-case hex, a salt or key of
        // the wrong length, a count that is zero, not a number or too large, an extra field or the
        // scheme name alone each make the stored value match nothing, instead of being read some
        // other way.
        QTest::newRow("another scheme")
            << "1234" << QVariant(QString(hash1234).replace(QLatin1String("sha256"), QLatin1String("sha1")))
            << false;
        // After toUpper the scheme name is put back in lower case, so the only difference left is
        // in the hex digits.
        QTest::newRow("upper-case hex")
            << "1234"
            << QVariant(
                   hash1234.toUpper().replace(QLatin1String("PBKDF2-SHA256"), QLatin1String("pbkdf2-sha256")))
            << false;
        QTest::newRow("short salt") << "1234" << QVariant(QStringLiteral("pbkdf2-sha256$100000$0011$") + key)
                                    << false;
        QTest::newRow("short key") << "1234"
                                   << QVariant(QStringLiteral("pbkdf2-sha256$100000$") + salt +
                                               QStringLiteral("$aa"))
                                   << false;
        QTest::newRow("zero iterations")
            << "1234" << QVariant(QStringLiteral("pbkdf2-sha256$0$") + salt + QLatin1Char('$') + key)
            << false;
        QTest::newRow("iterations not a number")
            << "1234" << QVariant(QStringLiteral("pbkdf2-sha256$many$") + salt + QLatin1Char('$') + key)
            << false;
        QTest::newRow("too many iterations")
            << "1234"
            << QVariant(QStringLiteral("pbkdf2-sha256$99999999999$") + salt + QLatin1Char('$') + key)
            << false;
        QTest::newRow("extra part") << "1234" << QVariant(hash1234 + QStringLiteral("$00")) << false;
        QTest::newRow("scheme only") << "1234" << QVariant(QStringLiteral("pbkdf2-sha256")) << false;
        // The salt is kept and the key replaced by 64 'a' digits. The shape is right, but the key
        // is not the derivation of "1234" from that salt.
        QTest::newRow("hash of another key, same salt")
            << "1234" << QVariant(hash1234.left(hash1234.size() - 64) + key) << false;

        // The typed text is read leniently.
        QTest::newRow("blanks around") << "  1234 " << QVariant(1234.0) << true;
        QTest::newRow("blanks inside") << "12 34" << QVariant(QStringLiteral("1234")) << true;
        QTest::newRow("tab and line feed") << "\t12\n34" << QVariant(hash1234) << true;
        QTest::newRow("stops at a letter") << "1234abc" << QVariant(1234.0) << true;
        QTest::newRow("stops at a sign") << "12-34" << QVariant(12.0) << true;
        QTest::newRow("stops at a point") << "12.34" << QVariant(12.0) << true;
        QTest::newRow("nothing typed is zero") << "" << QVariant(0.0) << true;
        QTest::newRow("letters only are zero") << "abc" << QVariant(hash0) << true;
        QTest::newRow("nothing typed vs a password") << "" << QVariant(1234.0) << false;
    }
    void passwordMatches() {
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(bool, matches);
        QCOMPARE(PasswordMatches(typed, stored), matches);
    }

    // --- start of the window ---------------------------------------------------

    void startReadsSettings_data() {
        // Each edition of the test folder gets an indicator id of 21 in its settings row before
        // the start, and both must read it as the same value.
        QTest::addColumn<int>("edition");
        QTest::addColumn<int>("indicatorId");
        QTest::newRow("edition 3 reads the model") << 3 << 21;
        QTest::newRow("edition 1 reads the model") << 1 << 21;
    }
    void startReadsSettings() {
        QFETCH(int, edition);
        QFETCH(int, indicatorId);
        TestFolder f(edition);
        // The indicator id is written into the settings row, so the 21 checked below comes from
        // the file and not from a default.
        f.exec(QStringLiteral("UPDATE TblSeting SET WIndicatorID=21"));
        addUser(f, 2, QStringLiteral("علي"), HashPassword(QStringLiteral("5555")));
        // The connection strings are emptied so that the checks below see values written by this
        // start, not ones left by an earlier test.
        shared().ConnStr.clear();
        shared().IndicatorConnStr.clear();
        // By the time the window is shown it has read the settings and filled the list; a clean
        // start shows no message at all.
        LoginWindow w;
        QVERIFY(seam::testing::shown().isEmpty());
        const SharedState &s = shared();
        QCOMPARE(s.PortNumber, QStringLiteral("1"));
        QCOMPARE(s.PortBaudRate, QStringLiteral("9600"));
        QCOMPARE(s.PortParity, QStringLiteral("n"));
        QCOMPARE(s.PortDataBits, QStringLiteral("8"));
        QCOMPARE(s.PortStopBits, QStringLiteral("1"));
        QCOMPARE(int(s.WeightStart), 2);
        QCOMPARE(int(s.WeightLength), 6);
        QCOMPARE(int(s.FrameSign), 13);
        QCOMPARE(int(s.IndicatorID), indicatorId);
        // The connection strings of the program folder's two files.
        QVERIFY(s.ConnStr.startsWith(QLatin1String("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")));
        // The data sources are compared as canonical paths, so a relative path or a temporary
        // folder reached through a link still compares equal. Both strings must carry the test
        // database password.
        QCOMPARE(QFileInfo(parseConnectionString(s.ConnStr).dataSource).canonicalFilePath(),
                 QFileInfo(f.file(QStringLiteral("Data/db.mdb"))).canonicalFilePath());
        QCOMPARE(QFileInfo(parseConnectionString(s.IndicatorConnStr).dataSource).canonicalFilePath(),
                 QFileInfo(f.file(QStringLiteral("Data/Indicators.mdb"))).canonicalFilePath());
        QCOMPARE(parseConnectionString(s.ConnStr).password, testDatabasePassword());
        QCOMPARE(parseConnectionString(s.IndicatorConnStr).password, testDatabasePassword());
        // The list holds every user and shows no name; nobody is logged in.
        QCOMPARE(w.list()->count(), 2);
        QCOMPARE(w.list()->text(), QString());
        QCOMPARE(w.list()->boundText(), QString());
        QCOMPARE(w.window()->SelKarbarId, 0);
        QCOMPARE(s.UserId, 0);
        QCOMPARE(s.UserName, QString());
        QVERIFY(!s.IsAdmin);
        QCOMPARE(w.password()->echoMode(), QLineEdit::Password);
        // The field masks what is typed and takes at most eight characters, the length of the
        // eight-digit row in passwordMatches.
        QCOMPARE(w.password()->maxLength(), 8);
    }

    // A settings value that does not fit stops the start at that field; the
    // values before it are read, those after it keep what they held.
    void badSettings_data() {
        // Each row spoils one column of the settings row. textsRead and framesRead count the port
        // texts and frame bytes read before the read stops. The rows imply the order: the five
        // texts, the indicator id, then SW, CN and Sgn. For example, "CN 300" gives 5 and 1: all
        // texts, then SW read as 2, then CN stops the read because 300 does not fit in a byte,
        // leaving CN and Sgn at 99.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("textsRead");  // of the five port texts
        QTest::addColumn<int>("framesRead"); // of SW, CN, Sgn
        QTest::newRow("model id empty") << "WIndicatorID" << QVariant() << 5 << 0;
        QTest::newRow("model id beyond 16 bits") << "WIndicatorID" << QVariant(40000) << 5 << 0;
        QTest::newRow("SW 300") << "SW" << QVariant(300) << 5 << 0;
        QTest::newRow("SW 256") << "SW" << QVariant(256) << 5 << 0;
        QTest::newRow("SW negative") << "SW" << QVariant(-1) << 5 << 0;
        QTest::newRow("CN 300") << "CN" << QVariant(300) << 5 << 1;
        QTest::newRow("Sgn 1000") << "Sgn" << QVariant(1000) << 5 << 2;
        QTest::newRow("SW empty") << "SW" << QVariant() << 5 << 0;
        QTest::newRow("Sgn not a number") << "Sgn" << QVariant(QStringLiteral("x")) << 5 << 2;
        QTest::newRow("ComPort empty") << "ComPort" << QVariant() << 0 << 0;
        QTest::newRow("ComPort blank text") << "ComPort" << QVariant(QStringLiteral("")) << 0 << 0;
        QTest::newRow("Parity empty") << "Parity" << QVariant() << 2 << 0;
        QTest::newRow("Stopbit empty") << "Stopbit" << QVariant() << 4 << 0;
    }
    void badSettings() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(int, textsRead);
        QFETCH(int, framesRead);
        TestFolder f;
        // The column name has to be placed in the SQL text because a name cannot be bound; the
        // value is bound, so QVariant() writes a null.
        f.exec(QStringLiteral("UPDATE TblSeting SET \"%1\"=?").arg(column), {value});
        SharedState &s = shared();
        // Pointers to the shared fields let one loop fill them with markers ("before", 99) and
        // another check each field by position, against the value read or the marker.
        QString *texts[] = {&s.PortNumber, &s.PortBaudRate, &s.PortParity, &s.PortDataBits, &s.PortStopBits};
        quint8 *frames[] = {&s.WeightStart, &s.WeightLength, &s.FrameSign};
        for (QString *t : texts)
            *t = QStringLiteral("before");
        for (quint8 *b : frames)
            *b = 99;
        LoginWindow w;
        // The stopped read shows the data-file error once, yet the window still opens.
        expectShown(kDataFileError, kDataFileTitle, seam::Icon::Critical);
        const QStringList read{QStringLiteral("1"), QStringLiteral("9600"), QStringLiteral("n"),
                               QStringLiteral("8"), QStringLiteral("1")};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(*texts[i], i < textsRead ? read[i] : QStringLiteral("before"));
        const int frameValues[] = {2, 6, 13};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(int(*frames[i]), i < framesRead ? frameValues[i] : 99);
        // The window is there, with its user list, and still logs in.
        QVERIFY(w.window()->isVisible());
        // Only the administrator is listed. Logging in still works with the settings half read, so
        // a bad settings row does not keep users out.
        QCOMPARE(w.list()->count(), 1);
        seam::testing::clear();
        w.logIn(admin(), QString::fromUtf8(TestFolder::AdminPassword));
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(s.UserId, 1);
    }

    // kind chooses how the data file is spoiled; users is the number of names listed afterwards.
    // It is none when the file cannot be opened, and one when only the settings are gone.
    void dataFileFailure_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("users"); // in the list afterwards
        QTest::newRow("data file missing") << "missing" << 0;
        QTest::newRow("wrong database password") << "password" << 0;
        QTest::newRow("no settings row") << "no settings" << 1;
        QTest::newRow("settings table missing") << "no settings table" << 1;
    }
    void dataFileFailure() {
        QFETCH(QString, kind);
        QFETCH(int, users);
        TestFolder f;
        const QString file = f.file(QStringLiteral("Data/db.mdb"));
        if (kind == QLatin1String("missing")) {
            QVERIFY(QFile::remove(file));
        } else if (kind == QLatin1String("password")) {
            // A different password in Tolvar.ini makes the start open the data file with a
            // password the file does not accept.
            QFile ini(f.file(QStringLiteral("Tolvar.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[Database]\nPassword=not-the-password\n");
        } else if (kind == QLatin1String("no settings")) {
            f.exec(QStringLiteral("DELETE FROM TblSeting"));
        } else {
            f.exec(QStringLiteral("DROP TABLE TblSeting"));
        }
        // Connections are closed before the bytes are taken and again before they are compared, so
        // both reads see the file with no connection of this process open on it.
        Database::closeAll();
        QByteArray bytes;
        if (QFile::exists(file)) {
            QFile data(file);
            QVERIFY(data.open(QIODevice::ReadOnly));
            bytes = data.readAll();
        }
        // Markers in two shared fields must survive the failure, showing that nothing was taken
        // from the settings.
        shared().PortNumber = QStringLiteral("before");
        shared().WeightStart = 99;
        LoginWindow w;
        expectShown(kDataFileError, kDataFileTitle, seam::Icon::Critical);
        QVERIFY(w.window()->isVisible());
        QCOMPARE(w.list()->count(), users);
        QCOMPARE(shared().PortNumber, QStringLiteral("before"));
        QCOMPARE(int(shared().WeightStart), 99);
        Database::closeAll();
        // The failed open must not create a missing file, and a file opened with the wrong
        // password must be left byte for byte as it was.
        if (kind == QLatin1String("missing")) {
            QVERIFY(!QFile::exists(file));
        } else if (kind == QLatin1String("password")) {
            QFile data(file);
            QVERIFY(data.open(QIODevice::ReadOnly));
            QVERIFY(data.readAll() == bytes);
        }
        // OK on an empty list asks for a name; nobody logs in.
        seam::testing::clear();
        // With an empty list, OK must ask for a name and not log anyone in; with names listed, no
        // login is tried here.
        if (users == 0) {
            QTest::mouseClick(w.ok(), Qt::LeftButton);
            expectShown(kChooseName, kLoginTitle, seam::Icon::Exclamation);
        }
        QCOMPARE(shared().UserId, 0);
        QCOMPARE(m_mainWindows, 0);
    }

    // A data file, a file the engine keeps beside it or the data folder that
    // the program may not write is named at the start of both editions,
    // before anything is opened: nobody logs in to saves that would all
    // fail, and nothing is left beside the files. Once it may be written
    // again, the next start logs in. (Root may write anything, so the check
    // of rights answers as for an ordinary user; the real check is in
    // test_data_files.)
    void unwritableDataStopsTheStart_data() {
        // Every pairing of edition and target: the two data files, one side file with a '-' suffix
        // for each, and the Data folder itself.
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("target");
        for (int edition : {3, 1})
            for (const char *target :
                 {"Data/db.mdb", "Data/Indicators.mdb", "Data/db.mdb-shm", "Data/Indicators.mdb-wal", "Data"})
                QTest::addRow("edition %d, %s", edition, target) << edition << QString::fromLatin1(target);
    }
    void unwritableDataStopsTheStart() {
        QFETCH(int, edition);
        QFETCH(QString, target);
        TestFolder f(edition);
        Database::closeAll();
        // The absolute path is what the replaced check of rights refuses, and what the message
        // must name.
        const QString path = QFileInfo(f.file(target)).absoluteFilePath();
        if (target.contains(QLatin1Char('-'))) {
            // Opening for writing creates the side file empty, and it is closed again when 'left'
            // goes out of scope at the brace.
            QFile left(path); // left by an earlier run
            QVERIFY(left.open(QIODevice::WriteOnly));
        }
        const QDir data(f.file(QStringLiteral("Data")));
        // The listing takes in hidden files and is sorted by name, so comparing it after the start
        // shows whether any file was added beside the data.
        const QStringList before = data.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // The replacement check refuses exactly the target path and allows every other. The scope
        // guard puts the real check back even when a QVERIFY returns early, so later tests do not
        // run with rights refused.
        writableFiles::testing::setCanWrite(
            [&](const QString &p) { return QFileInfo(p).absoluteFilePath() != path; });
        auto rightsBack = qScopeGuard([] { writableFiles::testing::setCanWrite(nullptr); });
        {
            LoginWindow w;
            // The expected text comes from FrmLogin::unwritableFileText for this path. If
            // expectShown failed, the test stops here before reading shown()[0], which may not
            // exist.
            expectShown(FrmLogin::unwritableFileText(path), kDataFileTitle, seam::Icon::Critical);
            if (QTest::currentTestFailed())
                return;
            // The path appears in the message with the platform's own separators.
            QVERIFY(seam::testing::shown()[0].text.contains(QDir::toNativeSeparators(path)));
            QVERIFY(w.window()->isVisible());
            // Nothing was opened, so the list is empty, and OK can only ask for a name. The folder
            // listing is checked after the start and again after the click.
            QCOMPARE(w.list()->count(), 0);
            QCOMPARE(data.entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
            seam::testing::clear();
            QTest::mouseClick(w.ok(), Qt::LeftButton);
            expectShown(kChooseName, kLoginTitle, seam::Icon::Exclamation);
            QCOMPARE(data.entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
        }
        QCOMPARE(shared().UserId, 0);
        QCOMPARE(m_mainWindows, 0);

        // The real check is back before a second start in the same folder, which must then log in,
        // emit loggedIn once and ask for the main window once.
        writableFiles::testing::setCanWrite(nullptr);
        seam::testing::clear();
        LoginWindow w;
        QSignalSpy loggedIn(w.window(), &FrmLogin::loggedIn);
        w.logIn(admin(), QString::fromUtf8(TestFolder::AdminPassword));
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(loggedIn.size(), 1);
        QCOMPARE(shared().UserId, 1);
        QCOMPARE(m_mainWindows, 1);
    }

    // A data file of another layout: at start and at the OK button it is the
    // data-file failure, never a wrong password, and nobody logs in.
    void fileOfAnotherLayout_data() {
        // Each row removes one column from the data file, in the user table or in other tables the
        // program uses.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("users without their password") << "tblkarbar"
                                                      << "password";
        QTest::newRow("users without the admin flag") << "tblkarbar"
                                                      << "admin";
        QTest::newRow("receipts without completion") << "TblMain"
                                                     << "Compelet";
        QTest::newRow("master data without codes") << "TblKala"
                                                   << "kalaCode";
    }
    void fileOfAnotherLayout() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        TestFolder f;
        // The column is dropped through a connection to the test folder's data file before the
        // window opens.
        dropColumn(*Database::open(f.connStr()), table, column);
        LoginWindow w;
        expectShown(kDataFileError, kDataFileTitle, seam::Icon::Critical);
        // The list still shows the administrator in every row, but OK gives the data-file error
        // for the right password and for a wrong one alike, never kWrongPassword, and the window
        // stays up.
        QCOMPARE(w.list()->count(), 1);
        seam::testing::clear();
        w.logIn(admin(), QString::fromUtf8(TestFolder::AdminPassword));
        expectShown(kDataFileError, kDataFileTitle, seam::Icon::Critical);
        seam::testing::clear();
        w.logIn(admin(), QStringLiteral("9999"));
        expectShown(kDataFileError, kDataFileTitle, seam::Icon::Critical);
        QCOMPARE(shared().UserId, 0);
        QCOMPARE(m_mainWindows, 0);
        QVERIFY(w.window()->isVisible());
    }

    // --- the OK button ---------------------------------------------------------

    void noNameChosen_data() {
        // Whether or not digits were typed, OK without a chosen name asks for a name.
        QTest::addColumn<QString>("typed");
        QTest::newRow("no password") << "";
        QTest::newRow("a right password typed") << "1234";
    }
    void noNameChosen() {
        QFETCH(QString, typed);
        TestFolder f;
        LoginWindow w;
        // Waiting for the window to be active comes before any focus check, since a widget only
        // reports focus in the active window.
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        QTest::keyClicks(w.password(), typed);
        QTest::mouseClick(w.ok(), Qt::LeftButton);
        expectShown(kChooseName, kLoginTitle, seam::Icon::Exclamation);
        // After the message, focus is back on the name list.
        QVERIFY(w.list()->hasFocus());
        QCOMPARE(shared().UserId, 0);
        QCOMPARE(m_mainWindows, 0);
        QVERIFY(w.window()->isVisible());
    }

    void blankPassword_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("nothing") << "";
        QTest::newRow("blanks only") << "   ";
    }
    void blankPassword() {
        QFETCH(QString, password);
        TestFolder f;
        LoginWindow w;
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        w.list()->setText(admin());
        w.password()->setText(password); // blanks can only be pasted in
        // Focus is moved away from the password field first, so the later check that focus
        // returned to it shows the window moved it there.
        w.list()->setFocus();
        QTest::mouseClick(w.ok(), Qt::LeftButton);
        expectShown(kTypePassword, kLoginTitle, seam::Icon::Exclamation);
        QVERIFY(w.password()->hasFocus());
        QCOMPARE(shared().UserId, 0);
        QCOMPARE(m_mainWindows, 0);
    }

    void wrongPassword() {
        TestFolder f;
        // One user stores a hash and another plain digits, so the list holds three names with the
        // administrator.
        addUser(f, 2, QStringLiteral("علي"), HashPassword(QStringLiteral("5555")));
        addUser(f, 3, QStringLiteral("رضا"), QStringLiteral("4321"));
        LoginWindow w;
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        w.logIn(QStringLiteral("علي"), QStringLiteral("9999"));
        expectShown(kWrongPassword, kWrongTitle, seam::Icon::Critical);
        QCOMPARE(shared().UserId, 0);
        QCOMPARE(shared().UserName, QString());
        QCOMPARE(m_mainWindows, 0);
        QVERIFY(w.window()->isVisible());
        // The list holds every user again and the typed text is selected.
        QCOMPARE(w.list()->count(), 3);
        // The window's user list and its data control both hold all three rows again after the
        // failed check.
        QCOMPARE(w.users()->recordCount(), 3L);
        // The wrong text is left selected with focus in the field, so the next keys replace it
        // instead of appending; Return then acts as OK.
        QCOMPARE(w.password()->selectedText(), QStringLiteral("9999"));
        QVERIFY(w.password()->hasFocus());
        // Typing replaces it; another try, with no limit, succeeds.
        seam::testing::clear();
        QTest::keyClicks(w.password(), QStringLiteral("5555"));
        QCOMPARE(w.password()->text(), QStringLiteral("5555"));
        QTest::keyClick(w.password(), Qt::Key_Return);
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(shared().UserId, 2);
        QCOMPARE(shared().UserName, QStringLiteral("علي"));
        // A first login, not a change of user, so the main window is asked for once.
        QCOMPARE(m_mainWindows, 1);
    }

    void adminLogsIn() {
        TestFolder f;
        addUser(f, 2, QStringLiteral("علي"), HashPassword(QStringLiteral("5555")));
        LoginWindow w;
        QSignalSpy loggedIn(w.window(), &FrmLogin::loggedIn);
        w.logIn(admin(), QString::fromUtf8(TestFolder::AdminPassword));
        QVERIFY(seam::testing::shown().isEmpty());
        const SharedState &s = shared();
        QCOMPARE(s.UserName, admin());
        QCOMPARE(s.UserId, 1);
        QVERIFY(s.IsAdmin);
        // An administrator gets 255 in each of the three rights bytes, whatever the user's row
        // holds.
        QCOMPARE(int(s.CanEnterWeight), 255);
        QCOMPARE(int(s.CanEdit), 255);
        QCOMPARE(int(s.CanDelete), 255);
        QCOMPARE(loggedIn.size(), 1);
        QCOMPARE(m_mainWindows, 1);
        QVERIFY(!w.window() || !w.window()->isVisible());
    }

    // In these rows the admin flag counts only as -1 or 1, and a right is 1 when its column is -1
    // or 1 and 0 when it is 0. An administrator gets 255 in all three. For example, "admin 2" is
    // no administrator, and its enter of -1 gives canEnter 1.
    void rights_data() {
        QTest::addColumn<int>("isAdmin");
        QTest::addColumn<int>("enter");
        QTest::addColumn<int>("edit");
        QTest::addColumn<int>("del");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<int>("canEnter");
        QTest::addColumn<int>("canEdit");
        QTest::addColumn<int>("canDelete");
        QTest::newRow("two flags set") << 0 << -1 << -1 << 0 << false << 1 << 1 << 0;
        QTest::newRow("all flags set") << 0 << -1 << -1 << -1 << false << 1 << 1 << 1;
        QTest::newRow("no rights") << 0 << 0 << 0 << 0 << false << 0 << 0 << 0;
        QTest::newRow("rights stored as 1") << 0 << 0 << 1 << 1 << false << 0 << 1 << 1;
        QTest::newRow("admin flag -1") << -1 << 0 << 0 << 0 << true << 255 << 255 << 255;
        QTest::newRow("admin 1") << 1 << 0 << -1 << 0 << true << 255 << 255 << 255;
        QTest::newRow("admin 2 is no administrator") << 2 << -1 << 0 << 0 << false << 1 << 0 << 0;
    }
    void rights() {
        QFETCH(int, isAdmin);
        QFETCH(int, enter);
        QFETCH(int, edit);
        QFETCH(int, del);
        QFETCH(bool, admin);
        QFETCH(int, canEnter);
        QFETCH(int, canEdit);
        QFETCH(int, canDelete);
        TestFolder f;
        addUser(f, 7, QStringLiteral("كاربر"), QStringLiteral("2020"), isAdmin, enter, edit, del);
        // Values of an earlier login are replaced.
        shared().IsAdmin = !admin;
        shared().CanEnterWeight = shared().CanEdit = shared().CanDelete = 77;
        LoginWindow w;
        w.logIn(QStringLiteral("كاربر"), QStringLiteral("2020"));
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(shared().UserId, 7);
        QCOMPARE(shared().IsAdmin, admin);
        QCOMPARE(int(shared().CanEnterWeight), canEnter);
        QCOMPARE(int(shared().CanEdit), canEdit);
        QCOMPARE(int(shared().CanDelete), canDelete);
    }

    void storedForms_data() {
        // A stored value starting with "hash:" is replaced by HashPassword of the rest; mid(5)
        // skips those five characters.
        QTest::addColumn<QString>("stored"); // "hash:N" for the hash of N
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("logsIn");
        QTest::newRow("plain digits, typed with zeros") << "4321"
                                                        << "0004321" << true;
        QTest::newRow("hash, typed with zeros") << "hash:4321"
                                                << "004321" << true;
        QTest::newRow("plain digits stored with zeros") << "004321"
                                                        << "4321" << true;
        QTest::newRow("plain, wrong") << "4321"
                                      << "4322" << false;
        QTest::newRow("empty stored password") << ""
                                               << "0" << false;
        QTest::newRow("empty stored password, any digits") << ""
                                                           << "1234" << false;
        // A value that starts like a hash but is malformed is refused, not read as digits.
        QTest::newRow("garbage stored") << "pbkdf2-sha256$x"
                                        << "1234" << false;
    }
    void storedForms() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, logsIn);
        TestFolder f;
        const QVariant value = stored.startsWith(QLatin1String("hash:"))
                                   ? QVariant(HashPassword(stored.mid(5)))
                                   : QVariant(stored);
        addUser(f, 5, QStringLiteral("حسن"), value);
        LoginWindow w;
        w.logIn(QStringLiteral("حسن"), typed);
        if (logsIn) {
            QVERIFY(seam::testing::shown().isEmpty());
            QCOMPARE(shared().UserId, 5);
        } else {
            expectShown(kWrongPassword, kWrongTitle, seam::Icon::Critical);
            QCOMPARE(shared().UserId, 0);
        }
    }

    // A null password column refuses even "0", which is what an empty typed field would read as.
    void nullStoredPasswordMatchesNothing() {
        TestFolder f;
        addUser(f, 5, QStringLiteral("حسن"), QVariant());
        LoginWindow w;
        w.logIn(QStringLiteral("حسن"), QStringLiteral("0"));
        expectShown(kWrongPassword, kWrongTitle, seam::Icon::Critical);
        QCOMPARE(shared().UserId, 0);
    }

    void onlyDigitsReachThePassword() {
        TestFolder f;
        LoginWindow w;
        w.list()->setText(admin());
        QTest::keyClicks(w.password(), QStringLiteral("1a2B- 3.4+"));
        // Key input admits digits only, so "1a2B- 3.4+" leaves "1234", and typing alone logs
        // nobody in. Return then logs in with those digits as the administrator's password.
        QCOMPARE(w.password()->text(), QStringLiteral("1234"));
        QCOMPARE(shared().UserId, 0);
        QTest::keyClick(w.password(), Qt::Key_Return);
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(shared().UserId, 1);
        QCOMPARE(m_mainWindows, 1);
    }

    void choosingByKeyboardMovesToPassword() {
        TestFolder f;
        LoginWindow w;
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        w.list()->setFocus();
        // Down in the list chooses the first name, the administrator, sets SelKarbarId to its id 1
        // and moves focus to the password field; the keypad's Enter acts as OK.
        QTest::keyClick(w.list(), Qt::Key_Down);
        QCOMPARE(w.list()->text(), admin());
        QCOMPARE(w.window()->SelKarbarId, 1);
        QVERIFY(w.password()->hasFocus());
        QTest::keyClicks(w.password(), QString::fromUtf8(TestFolder::AdminPassword));
        QTest::keyClick(w.password(), Qt::Key_Enter);
        QCOMPARE(shared().UserId, 1);
    }

    void userSwitch() {
        TestFolder f;
        addUser(f, 2, QStringLiteral("علي"), QStringLiteral("5555"), 0, -1, 0, 0);
        // The shared state is set up as after an administrator's login with IsUserSwitch on, which
        // is how the window finds things when it is opened to change user.
        shared().UserId = 1;
        shared().UserName = admin();
        shared().IsAdmin = true;
        shared().IsUserSwitch = true;
        {
            // A wrong password keeps the old login in force.
            LoginWindow w;
            w.logIn(QStringLiteral("علي"), QStringLiteral("1"));
            QCOMPARE(shared().UserId, 1);
            QVERIFY(shared().IsAdmin);
            seam::testing::clear();
            w.logIn(QStringLiteral("علي"), QStringLiteral("5555"));
            QVERIFY(seam::testing::shown().isEmpty());
        }
        // After the inner window is gone, the new user's row replaces the administrator's login.
        // Its enter right of -1 becomes 1, and IsUserSwitch stays set for the next change.
        QCOMPARE(shared().UserId, 2);
        QCOMPARE(shared().UserName, QStringLiteral("علي"));
        QVERIFY(!shared().IsAdmin);
        QCOMPARE(int(shared().CanEnterWeight), 1);
        QCOMPARE(m_mainWindows, 0); // the main window is already open
        QVERIFY(shared().IsUserSwitch);
        {
            // ... and every later change of user as well.
            LoginWindow w;
            w.logIn(admin(), QString::fromUtf8(TestFolder::AdminPassword));
        }
        QCOMPARE(shared().UserId, 1);
        QCOMPARE(m_mainWindows, 0);
        QVERIFY(shared().IsUserSwitch);
    }

    void exitEndsTheProgram_data() {
        QTest::addColumn<bool>("switching");
        QTest::newRow("at start") << false;
        QTest::newRow("change of user") << true;
    }
    void exitEndsTheProgram() {
        QFETCH(bool, switching);
        TestFolder f;
        shared().IsUserSwitch = switching;
        LoginWindow w;
        w.list()->setText(admin());
        QTest::keyClicks(w.password(), QString::fromUtf8(TestFolder::AdminPassword));
        // Exit is clicked with a right name and password in place: the program is asked to end
        // once, and nobody logs in.
        QTest::mouseClick(w.exit(), Qt::LeftButton);
        QCOMPARE(seam::testing::endRequests(), 1);
        QCOMPARE(shared().UserId, 0);
        QCOMPARE(m_mainWindows, 0);
        QVERIFY(seam::testing::shown().isEmpty());
    }

    // Alt+F4 or the task bar's close: the window system closes the login
    // window. Before a login, at start or for a change of user, that ends the
    // program as the exit button does; the old user never gets the main
    // window back.
    void systemCloseEndsTheProgram_data() {
        QTest::addColumn<int>("edition");
        QTest::addColumn<bool>("switching");
        for (int edition : {3, 1}) {
            QTest::addRow("edition %d, at start", edition) << edition << false;
            QTest::addRow("edition %d, change of user", edition) << edition << true;
        }
    }
    void systemCloseEndsTheProgram() {
        QFETCH(int, edition);
        QFETCH(bool, switching);
        TestFolder f(edition);
        shared().IsUserSwitch = switching;
        shared().UserId = switching ? 1 : 0;
        LoginWindow w;
        QTest::keyClicks(w.password(), QString::fromUtf8(TestFolder::AdminPassword));
        // The close is sent through the QWindow, as the window system would send it, and not
        // through the widget.
        w.window()->windowHandle()->close();
        QCOMPARE(seam::testing::endRequests(), 1);
        // Still up, in front of the main window, until the program has ended.
        QVERIFY(w.window());
        QVERIFY(w.window()->isVisible());
        QCOMPARE(shared().UserId, switching ? 1 : 0);
        QCOMPARE(m_mainWindows, 0);
        QVERIFY(seam::testing::shown().isEmpty());
        // Put back by hand, because init does not reset shared().
        shared().IsUserSwitch = false;
        shared().UserId = 0;
    }

    // After a login the window closes and stays closed.
    void closedAfterLogin() {
        TestFolder f;
        // With IsUserSwitch set, a successful login hides the window without asking the program to
        // end, unlike a close before any login.
        shared().IsUserSwitch = true;
        LoginWindow w;
        w.logIn(admin(), QString::fromUtf8(TestFolder::AdminPassword));
        QVERIFY(!w.window()->isVisible());
        QCOMPARE(seam::testing::endRequests(), 0);
        QCOMPARE(shared().UserId, 1);
        shared().IsUserSwitch = false;
    }

    void idAbove255LogsInAsItself() {
        TestFolder f;
        // 300 would wrap to 44 in eight bits; 44 has the same password.
        addUser(f, 44, QStringLiteral("چهل و چهار"), QStringLiteral("777"), 1, 0, 0, 0);
        // User 300 stores a hash, and user 44 is an administrator with the same password in plain
        // digits. A login as 44 would pass the password check too, so only UserId 300, no
        // administrator flag and CanEnterWeight 1 show which row was used.
        addUser(f, 300, QStringLiteral("سيصد"), HashPassword(QStringLiteral("777")), 0, -1, 0, 0);
        LoginWindow w;
        w.logIn(QStringLiteral("سيصد"), QStringLiteral("777"));
        QVERIFY(seam::testing::shown().isEmpty());
        QCOMPARE(shared().UserId, 300);
        QCOMPARE(shared().UserName, QStringLiteral("سيصد"));
        QVERIFY(!shared().IsAdmin);
        QCOMPARE(int(shared().CanEnterWeight), 1);
    }

    void userDeletedBeforeOk() {
        TestFolder f;
        addUser(f, 2, QStringLiteral("علي"), QStringLiteral("5555"));
        LoginWindow w;
        w.list()->setText(QStringLiteral("علي"));
        // Choosing the name sets SelKarbarId at once. The row is then deleted, so OK looks up an
        // id that has no row, and that is reported as a wrong password.
        QCOMPARE(w.window()->SelKarbarId, 2);
        f.exec(QStringLiteral("DELETE FROM tblkarbar WHERE karbarid=2"));
        QTest::keyClicks(w.password(), QStringLiteral("5555"));
        QTest::mouseClick(w.ok(), Qt::LeftButton);
        expectShown(kWrongPassword, kWrongTitle, seam::Icon::Critical);
        QCOMPARE(shared().UserId, 0);
        QCOMPARE(m_mainWindows, 0);
        QCOMPARE(w.list()->count(), 1); // every user still there
        // The vanished name is no choice any more.
        seam::testing::clear();
        QTest::mouseClick(w.ok(), Qt::LeftButton);
        expectShown(kChooseName, kLoginTitle, seam::Icon::Exclamation);
    }

    // Frameless, the window shows its own edge: a green frame round a white
    // face, so that it stands out from whatever lies behind it.
    void visibleFrame() {
        TestFolder f;
        LoginWindow w;
        // The frame colour is rgb 0,128,0. The points sampled are the middle of each edge and one
        // pixel in on the left and right, so the side edges are at least two pixels wide; (4,4)
        // lies on the white face.
        const QImage face = w.window()->grab().toImage();
        const QColor edge(0x00, 0x80, 0x00);
        const int h = face.height(), wd = face.width();
        for (const QPoint &p : {QPoint(0, h / 2), QPoint(wd - 1, h / 2), QPoint(wd / 2, 0),
                                QPoint(wd / 2, h - 1), QPoint(1, h / 2), QPoint(wd - 2, h / 2)})
            QVERIFY2(face.pixelColor(p) == edge,
                     qPrintable(
                         QStringLiteral("%1,%2 is %3").arg(p.x()).arg(p.y()).arg(face.pixelColor(p).name())));
        QCOMPARE(face.pixelColor(4, 4), QColor(Qt::white));
    }
};

QTEST_MAIN(TestLogin)
#include "test_login.moc"
