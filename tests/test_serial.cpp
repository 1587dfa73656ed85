// The serial port layer: the settings text, and bytes received end to end
// through a pair of pseudo-terminals.

#include "platform/program_folder.h"
#include "platform/serial_port.h"
#include "support/pty_pair.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

// Qt Test class for the serial port. QtTest runs each private slot as a test, and a slot ending in
// _data supplies the rows of the slot of the same name. init and cleanup run around every test, so
// each test starts with no port variables set and with the shared temporary folder as the program
// folder.
class TestSerial : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test. It clears any device routing an earlier test left behind, then makes
    // the program folder this object's temporary folder.
    void init();
    void cleanup();

    void parseSettings_data();
    void parseSettings();
    void setSettingsRefusesText();

    void opening_data();
    void opening();
    void portInUse();
    void receivesEveryByteInOrder_data();
    void receivesEveryByteInOrder();
    void closingInHandlerEndsEvents();
    void settingsOfOpenPort();
    void vanishingDeviceClosesPort();
    void lostDeviceReopened_data();
    void lostDeviceReopened();
    void closingEndsReopening();
    void failingHandlerKeepsEventsComing();

private:
    // One temporary folder for the whole object, shared by every test as the program folder. It
    // holds Tolvar.ini only while a test writes one; init deletes it again so the next test starts
    // on the compiled defaults.
    QTemporaryDir m_folder;
};

void TestSerial::init() {
    // The environment variables give the device path of port 1 and port 2, as the opening rows
    // show. A value left over would send the next test's port to a device that may be gone.
    qunsetenv("TOLVAR_PORT_1");
    qunsetenv("TOLVAR_PORT_2");
    // A program folder without installation file: compiled defaults.
    programFolder::setPath(m_folder.path());
    // Removing Tolvar.ini also removes the Ports/2 entry written by the installation-file row of
    // opening.
    QFile::remove(m_folder.filePath(QStringLiteral("Tolvar.ini")));
}

// Clears the port variables again after each test, so nothing a test put in the environment
// outlives it.
void TestSerial::cleanup() {
    qunsetenv("TOLVAR_PORT_1");
    qunsetenv("TOLVAR_PORT_2");
}

// Declares a PtyPair under the given name in the caller's scope, so the pair lives until the test
// returns. The test is skipped when no pair can be made, and fails with the pair's own error text
// when starting fails. QSKIP and QVERIFY2 return from the enclosing function, so the macro only
// works directly inside a test slot.
#define START_PAIR(pair)                                                                                     \
    PtyPair pair;                                                                                            \
    if (!PtyPair::available())                                                                               \
        QSKIP("socat is not installed (apt-get install socat): no pseudo-terminal pair to test with");       \
    QVERIFY2(pair.start(), qPrintable(pair.error()))

// Settings text in the compact form: baud, then parity as a letter or a word, then data bits, then
// stop bits, with no separators. For example, 9600Even71.5 means 9600 baud, even parity, 7 data
// bits and 1.5 stop bits. A parity letter may be either case, as 9600n81 and 9600N81 both show.
void TestSerial::parseSettings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");

    // The enum values are held as int so the rows compare directly with the int-cast fields
    // checked in parseSettings.
    const int none = QSerialPort::NoParity, even = QSerialPort::EvenParity, odd = QSerialPort::OddParity;
    const int one = QSerialPort::OneStop, half = QSerialPort::OneAndHalfStop, two = QSerialPort::TwoStop;
    QTest::newRow("9600n81") << "9600n81" << true << 9600 << none << 8 << one;
    QTest::newRow("9600N81") << "9600N81" << true << 9600 << none << 8 << one;
    QTest::newRow("9600Even71.5") << "9600Even71.5" << true << 9600 << even << 7 << half;
    QTest::newRow("2400E71") << "2400E71" << true << 2400 << even << 7 << one;
    QTest::newRow("9600O82") << "9600O82" << true << 9600 << odd << 8 << two;
    QTest::newRow("19200Odd51.5") << "19200Odd51.5" << true << 19200 << odd << 5 << half;
    QTest::newRow("115200n62") << "115200n62" << true << 115200 << none << 6 << two;

    // The refused rows carry zeros that parseSettings never reads. Each row breaks one rule: a
    // missing, zero or too large baud, commas or a blank inside, an unknown parity letter, data
    // bits of 4 or 9, missing stop bits or stop bits of 3, a dangling dot, trailing text, or a
    // parity word that is not exactly Even.
    QTest::newRow("empty") << "" << false << 0 << 0 << 0 << 0;
    QTest::newRow("no baud") << "n81" << false << 0 << 0 << 0 << 0;
    QTest::newRow("baud 0") << "0n81" << false << 0 << 0 << 0 << 0;
    QTest::newRow("baud too large") << "99999999999n81" << false << 0 << 0 << 0 << 0;
    QTest::newRow("commas") << "9600,n,8,1" << false << 0 << 0 << 0 << 0;
    QTest::newRow("blank inside") << "9600 n81" << false << 0 << 0 << 0 << 0;
    QTest::newRow("mark parity") << "9600M81" << false << 0 << 0 << 0 << 0;
    QTest::newRow("no parity letter") << "960081" << false << 0 << 0 << 0 << 0;
    QTest::newRow("data bits 4") << "9600n41" << false << 0 << 0 << 0 << 0;
    QTest::newRow("data bits 9") << "9600n91" << false << 0 << 0 << 0 << 0;
    QTest::newRow("no stop bits") << "9600n8" << false << 0 << 0 << 0 << 0;
    QTest::newRow("stop bits 3") << "9600n83" << false << 0 << 0 << 0 << 0;
    QTest::newRow("stop bits 1.") << "9600n81." << false << 0 << 0 << 0 << 0;
    QTest::newRow("trailing text") << "9600n81x" << false << 0 << 0 << 0 << 0;
    QTest::newRow("Evens") << "9600Evens81" << false << 0 << 0 << 0 << 0;
}

// On a refused row only the return value is checked. What parse leaves in the output struct after
// a failure is not tested.
void TestSerial::parseSettings() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    SerialSettings s;
    QCOMPARE(SerialSettings::parse(text, &s), ok);
    if (!ok)
        return;
    QFETCH(int, baud);
    QFETCH(int, parity);
    QFETCH(int, dataBits);
    QFETCH(int, stopBits);
    QCOMPARE(s.baudRate, baud);
    QCOMPARE(int(s.parity), parity);
    QCOMPARE(int(s.dataBits), dataBits);
    QCOMPARE(int(s.stopBits), stopBits);
}

// A refused text throws SerialError and must not replace the settings text. settings() still
// returns the last accepted text exactly as it was given, here 2400E71.
void TestSerial::setSettingsRefusesText() {
    SerialPort port;
    port.setSettings(QStringLiteral("2400E71"));
    QVERIFY_THROWS_EXCEPTION(SerialError, port.setSettings(QStringLiteral("9600,n,8,1")));
    // The last good settings stay.
    QCOMPARE(port.settings(), QStringLiteral("2400E71"));
}

// How the port number finds its device, and what an opening refuses.
void TestSerial::opening_data() {
    // How the port is given its device. env sets TOLVAR_PORT_1; ini writes Ports/2 into the
    // installation file; missing points port 1 at a path that does not exist; none sets nothing.
    QTest::addColumn<QString>("route"); // env, ini, missing, none
    QTest::addColumn<int>("portNumber");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("opens");

    QTest::newRow("environment") << "env" << 1 << "9600n81" << true;
    QTest::newRow("installation file") << "ini" << 2 << "2400E71" << true;
    QTest::newRow("missing device") << "missing" << 1 << "9600n81" << false;
    // Port numbers 0 and 26 lie just outside 1 to 25, the numbers the settings window's port list
    // offers, and both must fail to open.
    QTest::newRow("port number 0") << "none" << 0 << "9600n81" << false;
    QTest::newRow("port number 26") << "none" << 26 << "9600n81" << false;
#ifndef Q_OS_WIN
    // This text parses, so setSettings accepts it, but the pseudo-terminal refuses it, so the
    // refusal has to come from the open.
    QTest::newRow("1.5 stop bits") << "env" << 1 << "9600n71.5" << false;
#endif
}

void TestSerial::opening() {
    QFETCH(QString, route);
    QFETCH(int, portNumber);
    QFETCH(QString, settings);
    QFETCH(bool, opens);
    // START_PAIR runs for every row, even rows that never use the pair, so every row is skipped
    // alike when no pair can be made.
    START_PAIR(pair);

    if (route == QLatin1String("env")) {
        qputenv("TOLVAR_PORT_1", pair.stationEnd().toLocal8Bit());
    } else if (route == QLatin1String("ini")) {
        QSettings ini(m_folder.filePath(QStringLiteral("Tolvar.ini")), QSettings::IniFormat);
        // QSettings writes the file when the object is destroyed at the end of this block, which
        // is before the port looks the number up.
        ini.setValue(QStringLiteral("Ports/2"), pair.stationEnd());
    } else if (route == QLatin1String("missing")) {
        qputenv("TOLVAR_PORT_1", m_folder.filePath(QStringLiteral("no-such-tty")).toLocal8Bit());
    }

    SerialPort port;
    port.setCommPort(portNumber);
    port.setSettings(settings);
    port.setRThreshold(1);
    port.setSThreshold(1);
    port.setInputLen(1);
    // Whether the open succeeds or throws, portOpen must agree with the outcome afterwards.
    if (opens) {
        port.setPortOpen(true);
        QVERIFY(port.portOpen());
        port.setPortOpen(false);
        QVERIFY(!port.portOpen());
    } else {
        // A refused open throws SerialError and leaves the port reporting closed, not half open.
        QVERIFY_THROWS_EXCEPTION(SerialError, port.setPortOpen(true));
        QVERIFY(!port.portOpen());
    }
}

// Two port objects on the same number. The second open throws while the first holds the device,
// and succeeds once the first has closed it, so opening claims the device for one port at a time
// and closing gives it back.
void TestSerial::portInUse() {
    START_PAIR(pair);
    qputenv("TOLVAR_PORT_1", pair.stationEnd().toLocal8Bit());
    SerialPort first, second;
    first.setCommPort(1);
    second.setCommPort(1);
    first.setPortOpen(true);
    QVERIFY_THROWS_EXCEPTION(SerialError, second.setPortOpen(true));
    QVERIFY(!second.portOpen());
    // Free again once the first one closes it.
    first.setPortOpen(false);
    second.setPortOpen(true);
    QVERIFY(second.portOpen());
}

// Each row is written in one go. The 256-value row covers every byte, including the control bytes
// and the bytes above 127 that a text conversion could change.
void TestSerial::receivesEveryByteInOrder_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    QTest::newRow("every byte value") << all;
    QTest::newRow("a frame") << QByteArray("+001250\r");
    QTest::newRow("above 127") << QByteArray("\x80\xff\xc8\x7f");
}

// Every byte must come back as exactly one onComm event whose input is one character. The
// character's code must equal the byte, e.g. 0xC8 arrives as U+00C8, so bytes map one to one onto
// the first 256 code points.
void TestSerial::receivesEveryByteInOrder() {
    QFETCH(QByteArray, bytes);
    START_PAIR(pair);
    qputenv("TOLVAR_PORT_1", pair.stationEnd().toLocal8Bit());

    SerialPort port;
    QList<int> codes;
    QList<int> events;
    // The handler reads commEvent and input inside the event, where both refer to the byte being
    // delivered. A QCOMPARE that fails here returns only from the lambda, but the failure is still
    // recorded for the test.
    connect(&port, &SerialPort::onComm, this, [&] {
        events << port.commEvent();
        const QString c = port.input();
        QCOMPARE(c.size(), 1);
        codes << c.at(0).unicode();
    });
    port.setCommPort(1);
    port.setSettings(QStringLiteral("9600n81"));
    port.setPortOpen(true);

    QVERIFY(pair.write(bytes));
    // The wait spins the event loop, which is where the port reads and raises onComm. Without the
    // wait no event would arrive.
    QTRY_COMPARE_WITH_TIMEOUT(codes.size(), bytes.size(), 5000);
    QList<int> expected;
    // The uchar cast is needed because char may be signed: 0x80 would otherwise become -128 rather
    // than the 128 the port reports.
    for (char b : bytes)
        expected << int(uchar(b));
    QCOMPARE(codes, expected);
    QVERIFY(std::all_of(events.begin(), events.end(), [](int e) { return e == SerialPort::EventReceive; }));
    // Nothing is left over, and outside an event there is no event code.
    QCOMPARE(port.input(), QString());
    QCOMPARE(port.commEvent(), 0);
    QVERIFY(port.portOpen());
}

// The port is closed from inside its own handler on the third byte. The other seven bytes of the
// same write must then raise no event, and input must stay empty afterwards.
void TestSerial::closingInHandlerEndsEvents() {
    START_PAIR(pair);
    qputenv("TOLVAR_PORT_1", pair.stationEnd().toLocal8Bit());

    SerialPort port;
    int events = 0;
    connect(&port, &SerialPort::onComm, this, [&] {
        // input() is called to take the byte, the same as the other handlers here.
        port.input();
        if (++events == 3)
            port.setPortOpen(false);
    });
    port.setCommPort(1);
    port.setPortOpen(true);
    // One write, so the bytes arrive together and the rest would be pending.
    QVERIFY(pair.write("0123456789"));
    // The test waits on the close rather than on a count, so a fourth event raised after the close
    // would show up in the count check.
    QTRY_VERIFY_WITH_TIMEOUT(!port.portOpen(), 5000);
    QCOMPARE(events, 3);
    QCOMPARE(port.input(), QString());
}

// A settings change on an open port is applied at once. Text that does not parse and text the
// device refuses both throw, and neither one closes the port, changes settings() or leaves a text
// in lastError().
void TestSerial::settingsOfOpenPort() {
    START_PAIR(pair);
    qputenv("TOLVAR_PORT_1", pair.stationEnd().toLocal8Bit());
    SerialPort port;
    port.setCommPort(1);
    port.setPortOpen(true);
    // 8 data bits and no parity, which a pseudo-terminal takes, so the change goes through while
    // the port is open.
    port.setSettings(QStringLiteral("2400n82"));
    QCOMPARE(port.settings(), QStringLiteral("2400n82"));
    QVERIFY_THROWS_EXCEPTION(SerialError, port.setSettings(QStringLiteral("2400X72")));
    // A pseudo-terminal runs with 8 data bits and no parity only: a device
    // that cannot take the settings refuses them, and the port runs on.
    QVERIFY_THROWS_EXCEPTION(SerialError, port.setSettings(QStringLiteral("2400E72")));
    QCOMPARE(port.settings(), QStringLiteral("2400n82"));
    QVERIFY(port.portOpen());
    QVERIFY(port.lastError().isEmpty());
}

// Stopping the pair removes the device from under an open port. The port must close itself, record
// a reason in lastError, emit closedItself once, and log one warning starting with "serial port 1:
// ".
void TestSerial::vanishingDeviceClosesPort() {
    START_PAIR(pair);
    qputenv("TOLVAR_PORT_1", pair.stationEnd().toLocal8Bit());
    SerialPort port;
    port.setCommPort(1);
    port.setPortOpen(true);
    QVERIFY(port.lastError().isEmpty());
    QSignalSpy closed(&port, &SerialPort::closedItself);
    // ignoreMessage must be set before the warning is raised. If the warning never comes, or any
    // other warning comes, the test fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^serial port 1: ")));
    pair.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!port.portOpen(), 5000);
    QVERIFY(!port.lastError().isEmpty());
    QCOMPARE(closed.size(), 1);
    // Not asked to, it waits for nobody.
    QVERIFY(!port.waitingToReopen());
    QVERIFY(!port.reopenTimer()->isActive());
}

// A port asked to reopen a lost device tries quietly until the device is
// back (the other end of the link started again on the same name), then
// receives again with the same settings.
void TestSerial::lostDeviceReopened_data() {
    // Two ways back to an open port: calling tryReopen directly, or waiting for the reopen timer
    // to fire by itself.
    QTest::addColumn<bool>("byTimer");
    QTest::newRow("tick called") << false;
    QTest::newRow("by its timer") << true;
}
// The settings are set to 4800n82 before opening, so the reopen can be checked to keep the
// settings rather than fall back to a default.
void TestSerial::lostDeviceReopened() {
    QFETCH(bool, byTimer);
    START_PAIR(pair);
    qputenv("TOLVAR_PORT_1", pair.stationEnd().toLocal8Bit());
    SerialPort port;
    port.setCommPort(1);
    port.setSettings(QStringLiteral("4800n82"));
    port.setReopenWhenLost(true);
    port.setPortOpen(true);
    QByteArray received;
    connect(&port, &SerialPort::onComm, this, [&] { received += port.input().toLatin1(); });
    QSignalSpy closed(&port, &SerialPort::closedItself);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^serial port 1: ")));
    pair.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!port.portOpen(), 5000);
    QCOMPARE(closed.size(), 1);
    // With reopening on, the loss leaves the port waiting, with its timer running at
    // ReopenInterval.
    QVERIFY(port.waitingToReopen());
    QVERIFY(port.reopenTimer()->isActive());
    QCOMPARE(port.reopenTimer()->interval(), SerialPort::ReopenInterval);
    // Still gone: nothing opens, nothing is said (a warning would fail the test).
    QVERIFY(!port.tryReopen());
    QVERIFY(!port.tryReopen());
    QVERIFY(port.waitingToReopen());

    // Starting the pair again gives its station end the same name, which the port finds through
    // the same TOLVAR_PORT_1 value.
    QVERIFY2(pair.start(), qPrintable(pair.error()));
    if (byTimer)
        QTRY_VERIFY_WITH_TIMEOUT(port.portOpen(), 5 * SerialPort::ReopenInterval);
    else
        QVERIFY(port.tryReopen());
    QVERIFY(port.portOpen());
    // After the reopen the wait ends and the timer stops, so the reopen does not happen again on a
    // later tick.
    QVERIFY(!port.waitingToReopen());
    QVERIFY(!port.reopenTimer()->isActive());
    QCOMPARE(port.settings(), QStringLiteral("4800n82"));
    QVERIFY(pair.write("+001250\r"));
    // Data arrives again through the handler connected before the loss, so onComm connections
    // survive a reopen.
    QTRY_COMPARE_WITH_TIMEOUT(received, QByteArray("+001250\r"), 5000);
}

// An explicit close while waiting cancels the wait. The timer stops, and tryReopen returns false
// even once the device is back, so a port closed on purpose stays closed.
void TestSerial::closingEndsReopening() {
    START_PAIR(pair);
    qputenv("TOLVAR_PORT_1", pair.stationEnd().toLocal8Bit());
    SerialPort port;
    port.setCommPort(1);
    port.setReopenWhenLost(true);
    port.setPortOpen(true);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^serial port 1: ")));
    pair.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!port.portOpen(), 5000);
    QVERIFY(port.waitingToReopen());
    port.setPortOpen(false);
    QVERIFY(!port.waitingToReopen());
    QVERIFY(!port.reopenTimer()->isActive());
    QVERIFY2(pair.start(), qPrintable(pair.error()));
    QVERIFY(!port.tryReopen());
    QVERIFY(!port.portOpen());
}

// A handler that fails on one byte: the port says so and goes on raising the
// events of the bytes after it.
void TestSerial::failingHandlerKeepsEventsComing() {
    START_PAIR(pair);
    qputenv("TOLVAR_PORT_1", pair.stationEnd().toLocal8Bit());
    SerialPort port;
    port.setCommPort(1);
    port.setPortOpen(true);
    QByteArray received;
    // The handler throws on the byte "1". The test expects the port to log the warning below with
    // the exception's message and to keep raising events for "2" and "3".
    connect(&port, &SerialPort::onComm, this, [&] {
        const QByteArray byte = port.input().toLatin1();
        received += byte;
        if (byte == "1")
            throw std::runtime_error("handler failed");
    });
    // The whole warning text is matched, including the exception's what() text at its end.
    QTest::ignoreMessage(QtWarningMsg, "serial port 1: a received byte's handler failed: handler failed");
    QVERIFY(pair.write("0123"));
    QTRY_COMPARE_WITH_TIMEOUT(received, QByteArray("0123"), 5000);
    // A second write after the failure checks that events still come for bytes read later, not
    // only for bytes already queued when the handler threw.
    QVERIFY(pair.write("45"));
    QTRY_COMPARE_WITH_TIMEOUT(received, QByteArray("012345"), 5000);
    // Outside any handler commEvent reads 0 again, the same as after handlers that did not throw.
    QCOMPARE(port.commEvent(), 0);
}

// Runs the tests under a QCoreApplication. The port needs an event loop but no widgets.
QTEST_GUILESS_MAIN(TestSerial)
#include "test_serial.moc"
