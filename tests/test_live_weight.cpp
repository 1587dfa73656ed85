// The live weight: the frame decoder, the watchdog, and the whole link from a
// pseudo-terminal (socat, and the scale simulator) to the caption.

#include "platform/database.h"
#include "platform/program_folder.h"
#include "station/data_files.h"
#include "station/main_window/live_weight.h"
#include "station/shared_state.h"
#include "support/pty_pair.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
const QString Error = QStringLiteral("خطا");
const QString Silent = QStringLiteral("00000");

// Writes the frame layout into the shared settings that the link reads when it decodes: the
// delimiter code, the 1-based start of the weight, its length, the edition and the indicator
// model. The watchdog test changes WeightStart between frames, and the next frame already uses the
// new value.
void setFrame(int sgn, int sw, int cn, int edition = 3, int model = 0) {
    shared().FrameSign = quint8(sgn);
    shared().WeightStart = quint8(sw);
    shared().WeightLength = quint8(cn);
    shared().Edition = edition;
    shared().IndicatorID = qint16(model);
}

// The port settings are fixed at 9600 baud, 8 data bits and 1 stop bit, and only parity varies.
// The tests point TOLVAR_PORT_1 at a pseudo-terminal so that port number "1" opens it.
void setPort(const QString &number, const QString &parity = QStringLiteral("n")) {
    shared().PortNumber = number;
    shared().PortBaudRate = QStringLiteral("9600");
    shared().PortParity = parity;
    shared().PortDataBits = QStringLiteral("8");
    shared().PortStopBits = QStringLiteral("1");
}

// Each byte goes through uchar before it becomes a QChar, so a byte above 127 keeps its code. For
// example, '\xc8' arrives as character 200 and matches the delimiter 200 in that decoder row,
// instead of becoming a negative char.
void feed(LiveWeightLink &link, const QByteArray &bytes) {
    for (char b : bytes)
        link.receiveCharacter(QString(QChar(ushort(uchar(b)))));
}

// A model of the library that comes with the program, with the frame values
// the settings copy from it.
struct DeliveredModel {
    // These mirror the ID, Sign, StartWeight and CountNum columns of TblIndicators.
    int id, sign, start, count;
};

// Every model of the delivered library, by id, read from the library's own
// schema and first rows.
QList<DeliveredModel> deliveredModels() {
    // A fresh database file in a temporary folder gets the library schema and rows, and then every
    // model is read back in ID order.
    QList<DeliveredModel> out;
    const QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("models.mdb"));
    {
        auto db = Database::openFile(file, QStringLiteral("x"), true);
        db->exec(QString::fromUtf8(indicatorsSchemaSql()));
        Database::Statement st(
            *db, QStringLiteral("SELECT ID, Sign, StartWeight, CountNum FROM TblIndicators ORDER BY ID"));
        while (st.step())
            out.append(
                {st.column(0).toInt(), st.column(1).toInt(), st.column(2).toInt(), st.column(3).toInt()});
    }
    Database::closeAll();
    return out;
}

DeliveredModel deliveredModel(int id) {
    for (const DeliveredModel &m : deliveredModels())
        if (m.id == id)
            return m;
    // An id that is not in the library gets sign 0; simulatorFormats_data takes that as "no such
    // model".
    return {id, 0, 0, 0};
}
} // namespace

// When socat is missing the test is skipped, not failed. When the pair fails to start, the pair's
// own error becomes the failure message.
#define START_PAIR(pair)                                                                                     \
    PtyPair pair;                                                                                            \
    if (!PtyPair::available())                                                                               \
        QSKIP("socat is not installed (apt-get install socat): no pseudo-terminal pair to test with");       \
    QVERIFY2(pair.start(), qPrintable(pair.error()))

class TestLiveWeight : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void decoder_data();
    void decoder();
    void deliveredModelsKeepTheSign_data();
    void deliveredModelsKeepTheSign();
    void emptyReadKeepsBuffer();
    void bufferKeepsNewestCharacters();
    void watchdog();
    void openFailures_data();
    void openFailures();

    void liveStreamAndSilence();
    void pluggedInAgain();
    void simulatorFormats_data();
    void simulatorFormats();

private:
    // Every caption the link reports, in order, collected by the callback that init installs.
    QStringList m_captions;
    std::unique_ptr<LiveWeightLink> m_link;
    // This is the program folder for every test, and openFailures uses it to build a tty path that
    // does not exist.
    QTemporaryDir m_folder;
};

// Shared state is reset before the link is built. The port variable is cleared so that a device
// set by an earlier test cannot reach this one.
void TestLiveWeight::init() {
    resetShared();
    m_captions.clear();
    programFolder::setPath(m_folder.path());
    qunsetenv("TOLVAR_PORT_1");
    m_link = std::make_unique<LiveWeightLink>([this](const QString &c) { m_captions << c; });
}

// The link is destroyed first so that any port it holds is released before the next test. Edition
// goes back to 3, the default of setFrame.
void TestLiveWeight::cleanup() {
    m_link.reset();
    qunsetenv("TOLVAR_PORT_1");
    shared().Edition = 3;
}

void TestLiveWeight::decoder_data() {
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("sgn");
    QTest::addColumn<int>("sw");
    QTest::addColumn<int>("cn");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("buffer"); // left after the stream

    using L = QStringList;
    const QString none;
    // Start 2 and length 6 cut characters 2 to 7 of "+001250", which gives "001250" and so 1250.
    // The leading '+' lies outside the cut.
    QTest::newRow("+001250") << 3 << 0 << 13 << 2 << 6 << QByteArray("+001250\r") << L{"1250"} << none;
    // The minus sits just before the cut and still makes the reading negative.
    QTest::newRow("-000800 keeps its sign")
        << 3 << 0 << 13 << 2 << 6 << QByteArray("-000800\r") << L{"-800"} << none;
    QTest::newRow("minus zero") << 3 << 0 << 13 << 2 << 6 << QByteArray("-000000\r") << L{"0"} << none;
    QTest::newRow("minus, blanks") << 3 << 0 << 13 << 2 << 6 << QByteArray("-   800\r") << L{"-800"} << none;
    // A cut that comes out empty, blank or with no digits reads as 0, not as the error caption.
    QTest::newRow("minus, no digits") << 3 << 0 << 13 << 2 << 6 << QByteArray("-\r") << L{"0"} << none;
    QTest::newRow("sign inside the cut")
        << 3 << 0 << 13 << 1 << 7 << QByteArray("-000800\r") << L{"-800"} << none;
    QTest::newRow("delimiter alone") << 3 << 0 << 13 << 2 << 6 << QByteArray("\r") << L{"0"} << none;
    QTest::newRow("blanks and zeros")
        << 3 << 0 << 13 << 2 << 6 << QByteArray("+  0350\r") << L{"350"} << none;
    QTest::newRow("letters") << 3 << 0 << 13 << 2 << 6 << QByteArray("+ABCDEF\r") << L{"0"} << none;
    QTest::newRow("blanks") << 3 << 0 << 13 << 2 << 6 << QByteArray("+      \r") << L{"0"} << none;
    // A length that runs past the frame takes what is there; the trailing CR does not spoil the
    // number.
    QTest::newRow("length past delimiter")
        << 3 << 0 << 13 << 2 << 10 << QByteArray("+001250\r") << L{"1250"} << none;
    // The delimiter stays part of the frame, so the digit delimiter '5' in "+125" is read as the
    // last digit and gives 125.
    QTest::newRow("digit delimiter") << 3 << 0 << int('5') << 2 << 6 << QByteArray("+125") << L{"125"}
                                     << none;
    QTest::newRow("delimiter above 127")
        << 3 << 0 << 200 << 2 << 6 << QByteArray("+001250\xc8") << L{"1250"} << none;
    // A start beyond the end of the frame gives 0.
    QTest::newRow("start beyond frame")
        << 3 << 0 << 13 << 20 << 6 << QByteArray("+001250\r") << L{"0"} << none;
    QTest::newRow("frames in a row") << 3 << 0 << 13 << 2 << 6 << QByteArray("+001250\r+000900\r+032000\r")
                                     << L{"1250", "900", "32000"} << none;
    // The part after the last delimiter stays in SerialBuffer and waits for the rest of its frame.
    QTest::newRow("unfinished frame")
        << 3 << 0 << 13 << 2 << 6 << QByteArray("+001250\r+0009") << L{"1250"} << QString("+0009");
    // "1E999" is too large to read, so it gives the error caption. The next frame still decodes,
    // so one bad frame does not block the link.
    QTest::newRow("too large, then good")
        << 3 << 0 << 13 << 1 << 6 << QByteArray("1E999\r001250\r") << L{Error, "1250"} << none;
    // Start 0 is invalid because positions are 1-based. Even the delimiter alone gives the error
    // caption.
    QTest::newRow("start 0") << 3 << 0 << 13 << 0 << 6 << QByteArray("+001250\r+00") << L{Error}
                             << QString("+00");

    // The formats of real indicators.
    QTest::newRow("toledo") << 3 << 0 << 13 << 5 << 6 << QByteArray("\x02*8 001250000000\r") << L{"1250"}
                            << none;
    // ETX (3) ends the frame. Start 3 skips STX and the sign, and "001250" gives 1250.
    QTest::newRow("xk3190-a9") << 3 << 0 << 3 << 3 << 6
                               << QByteArray("\x02+00125000"
                                             "1B\x03")
                               << L{"1250"} << none;
    // LF ends the frame. Start 7, length 8 cuts "+00679.4", so the decimal point is kept.
    QTest::newRow("avery") << 3 << 0 << 10 << 7 << 8 << QByteArray("ST,GS,+00679.4Kg\r\n") << L{"679.4"}
                           << none;
    // The first '=' ends an empty frame, hence "0". Model 21 reads the digits backwards: "052100"
    // reversed is "001250", giving 1250.
    QTest::newRow("xk3190-a26 edition 1 model 21")
        << 1 << 21 << 61 << 3 << 6 << QByteArray("=052100+=052100+=") << L{"0", "1250", "1250"} << none;
    QTest::newRow("xk3190-a26 edition 3 model 21")
        << 3 << 21 << 61 << 3 << 6 << QByteArray("=043210+=008000-=") << L{"0", "12340", "-800"} << none;
    // Model 20 does not reverse, so the same characters read as sent give 2100.
    QTest::newRow("xk3190-a26 edition 1 model 20")
        << 1 << 20 << 61 << 3 << 6 << QByteArray("=052100+=") << L{"0", "2100"} << none;
    // Toledo: the sign is bit 1 of the status byte SWB (the third byte after
    // STX); SWC just before the digits is no sign, whatever its character.
    QTest::newRow("toledo model 2, SWC reads as a minus")
        << 3 << 2 << 13 << 5 << 6 << QByteArray("\x02*0-001250000000\r") << L{"1250"} << none;
    // SWB ':' has bit 1 set, as '2' does in the next row, so the reading is negative.
    QTest::newRow("toledo model 2, negative in motion")
        << 1 << 2 << 13 << 5 << 6 << QByteArray("\x02*: 000800000000\r") << L{"-800"} << none;
    QTest::newRow("toledo model 2, negative zero")
        << 3 << 2 << 13 << 5 << 6 << QByteArray("\x02*2 000000000000\r") << L{"0"} << none;
    // A frame too short to hold SWB reads 0.
    QTest::newRow("toledo model 2, frame too short for SWB")
        << 3 << 2 << 13 << 5 << 6 << QByteArray("\x02\r") << L{"0"} << none;
    // Model 1 ignores SWB, so the '2' that would mean negative for model 2 leaves 800.
    QTest::newRow("sign bit of another model")
        << 3 << 1 << 13 << 5 << 6 << QByteArray("\x02*2 000800000000\r") << L{"800"} << none;
}

void TestLiveWeight::decoder() {
    QFETCH(int, edition);
    QFETCH(int, model);
    QFETCH(int, sgn);
    QFETCH(int, sw);
    QFETCH(int, cn);
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, captions);
    QFETCH(QString, buffer);

    setFrame(sgn, sw, cn, edition, model);
    feed(*m_link, stream);
    QCOMPARE(m_captions, captions);
    QCOMPARE(m_link->SerialBuffer, buffer);
    // SerialInput holds only the last character received.
    QCOMPARE(m_link->SerialInput, QString(QChar(ushort(uchar(stream.back())))));
    // Only a decoded frame counts as one for the watchdog.
    QCOMPARE(m_link->WeightReceived, captions.last() != Error);
}

// Every model of the delivered library, read with its own frame values in
// both editions: a reading above zero as sent, one below zero negative (and
// so refused by the save's weight rule as a minus typed is).
void TestLiveWeight::deliveredModelsKeepTheSign_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("sgn");
    QTest::addColumn<int>("sw");
    QTest::addColumn<int>("cn");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("caption");

    // Toledo: STX, SWA, SWB, SWC, six weight and six tare digits, CR. SWB is
    // "0" above zero and "2" (bit 1 set) below. The checksum byte of model 3
    // follows CR and so starts the next frame; the stream starts with the
    // previous frame's ("&" is the checksum of both frames).
    auto toledo = [](char swb, const char *weight) {
        return QByteArray(1, '\x02') + '1' + swb + ' ' + weight + "000000\r";
    };
    const QByteArray toledoPositive = toledo('0', "012340");
    const QByteArray toledoNegative = toledo('2', "000800");
    const struct {
        int model;
        const char *name;
        QByteArray positive, negative;
        const char *shownPositive, *shownNegative;
    } cases[] = {
        {1, "simple", "+012340\r", "-000800\r", "12340", "-800"},
        {2, "toledo", toledoPositive, toledoNegative, "12340", "-800"},
        {3, "toledo with checksum", "&" + toledoPositive + "&", "&" + toledoNegative + "&", "12340", "-800"},
        {4, "xk3190-a9",
         "\x02+0123400"
         "1B\x03",
         "\x02-0008000"
         "1B\x03",
         "12340", "-800"},
        {5, "avery", "ST,GS,+12340.0Kg\r\n", "ST,GS,-00679.4Kg\r\n", "12340", "-679.4"},
        // Sent backwards, sign last: the second frame is the first whole one.
        {21, "xk3190-a26", "=043210+=", "=008000-=", "12340", "-800"},
    };
    // The rows come from the library, not from the table. A library model with no entry in the
    // table gets an empty stream, and the test then fails on it.
    for (const DeliveredModel &m : deliveredModels()) {
        const auto *c =
            std::find_if(std::begin(cases), std::end(cases), [&](const auto &c) { return c.model == m.id; });
        // Every model is tried in both editions with the same frames.
        for (int edition : {3, 1}) {
            const QString row = QStringLiteral("model %1 edition %2 ").arg(m.id).arg(edition);
            if (c == std::end(cases)) {
                // A model added to the library needs its frames here.
                QTest::newRow(qPrintable(row + QStringLiteral("has no frames in this table")))
                    << m.id << edition << m.sign << m.start << m.count << QByteArray() << QString();
                continue;
            }
            const QString name = row + QLatin1String(c->name);
            QTest::newRow(qPrintable(name + QStringLiteral(" positive")))
                << m.id << edition << m.sign << m.start << m.count << c->positive
                << QString::fromLatin1(c->shownPositive);
            QTest::newRow(qPrintable(name + QStringLiteral(" negative")))
                << m.id << edition << m.sign << m.start << m.count << c->negative
                << QString::fromLatin1(c->shownNegative);
        }
    }
}

void TestLiveWeight::deliveredModelsKeepTheSign() {
    QFETCH(int, model);
    QFETCH(int, edition);
    QFETCH(int, sgn);
    QFETCH(int, sw);
    QFETCH(int, cn);
    QFETCH(QByteArray, stream);
    QFETCH(QString, caption);
    // An empty stream only comes from a library model that has no frames in the table.
    QVERIFY2(!stream.isEmpty(), "a delivered model without frames to test");

    setFrame(sgn, sw, cn, edition, model);
    feed(*m_link, stream);
    QVERIFY(!m_captions.isEmpty());
    // Only the last caption is compared, because an earlier partial frame may already have given
    // "0": a leading "&" or "=".
    QCOMPARE(m_captions.last(), caption);
    QVERIFY(!m_captions.contains(Error));
}

void TestLiveWeight::emptyReadKeepsBuffer() {
    setFrame(13, 2, 6);
    feed(*m_link, "+00");
    // An empty read gives the error caption but leaves the partial "+00" in place. Adding "1250\r"
    // then completes "+001250\r", which reads 1250.
    m_link->receiveCharacter(QString());
    QCOMPARE(m_captions, QStringList{Error});
    QCOMPARE(m_link->SerialBuffer, QStringLiteral("+00"));
    QCOMPARE(m_link->SerialInput, QString());
    feed(*m_link, "1250\r");
    QCOMPARE(m_captions.last(), QStringLiteral("1250"));
}

void TestLiveWeight::bufferKeepsNewestCharacters() {
    // A wrong delimiter code: frames never end.
    setFrame(10, 2, 6);
    QByteArray stream;
    // i % 9000 keeps the numbers at four digits, 1000 to 9999, so every frame is the 8 bytes
    // "+00NNNN\r". The stream reaches at least three times BufferLimit.
    for (int i = 0; stream.size() < 3 * LiveWeightLink::BufferLimit; ++i)
        stream += "+00" + QByteArray::number(1000 + i % 9000) + '\r';
    feed(*m_link, stream);
    QVERIFY(m_captions.isEmpty());
    // The buffer is capped at BufferLimit and keeps the newest characters, dropping the oldest.
    QCOMPARE(m_link->SerialBuffer, QString::fromLatin1(stream.right(LiveWeightLink::BufferLimit)));
    // The delimiter still ends a frame and empties the buffer.
    feed(*m_link, "\n");
    QCOMPARE(m_captions.size(), 1);
    QVERIFY(m_link->SerialBuffer.isEmpty());
}

void TestLiveWeight::watchdog() {
    setFrame(13, 2, 6);
    // The watchdog ticks once a second. The object names are checked as they stand.
    QCOMPARE(m_link->Timer1()->interval(), 1000);
    QCOMPARE(m_link->Timer1()->objectName(), QStringLiteral("Timer1"));
    QCOMPARE(m_link->MSComm1()->objectName(), QStringLiteral("MSComm1"));

    // With no frame since the last tick, the caption becomes the silent one.
    m_link->watchdogTick(); // nothing received yet
    QCOMPARE(m_captions, QStringList{Silent});

    feed(*m_link, "+001250\r");
    // The first tick after a frame keeps the reading and clears WeightReceived. The second tick
    // then finds nothing and shows the silent caption.
    m_link->watchdogTick(); // a frame in the last period: the reading stays
    QCOMPARE(m_captions.last(), QStringLiteral("1250"));
    QVERIFY(!m_link->WeightReceived);
    m_link->watchdogTick(); // a silent period
    QCOMPARE(m_captions.last(), Silent);

    // A failed frame is no frame.
    shared().WeightStart = 0;
    feed(*m_link, "+001250\r");
    QCOMPARE(m_captions.last(), Error);
    m_link->watchdogTick();
    QCOMPARE(m_captions.last(), Silent);

    m_link->startWatchdog();
    QVERIFY(m_link->Timer1()->isActive());
}

void TestLiveWeight::openFailures_data() {
    QTest::addColumn<QString>("portNumber");
    QTest::addColumn<QString>("parity");
    QTest::newRow("empty port number") << ""
                                       << "n";
    QTest::newRow("not a number") << "COM1"
                                  << "n";
    QTest::newRow("no such device") << "1"
                                    << "n";
    QTest::newRow("unknown parity") << "1"
                                    << "X";
}

void TestLiveWeight::openFailures() {
    QFETCH(QString, portNumber);
    QFETCH(QString, parity);
    // The port variable points at a path that does not exist, so even port "1" cannot open.
    qputenv("TOLVAR_PORT_1", m_folder.filePath(QStringLiteral("no-such-tty")).toLocal8Bit());
    setPort(portNumber, parity);
    // Each failing case must throw SerialError and leave the link closed.
    QVERIFY_THROWS_EXCEPTION(SerialError, m_link->open());
    QVERIFY(!m_link->isOpen());
}

// Ten frames a second keep the reading on the display; when they stop, the
// watchdog shows "00000" within two seconds.
void TestLiveWeight::liveStreamAndSilence() {
    START_PAIR(pair);
    qputenv("TOLVAR_PORT_1", pair.stationEnd().toLocal8Bit());
    setPort(QStringLiteral("1"));
    setFrame(13, 2, 6);
    m_link->open();
    QVERIFY(m_link->isOpen());
    m_link->startWatchdog();

    QStringList expected;
    QTimer indicator;
    QElapsedTimer sinceLastFrame;
    // This simulates an indicator sending a frame every 100 ms. The weights are 1000, 1020, … up
    // to 1480 over 25 frames, padded as "+001000\r".
    connect(&indicator, &QTimer::timeout, this, [&] {
        const int weight = 1000 + 20 * expected.size();
        QVERIFY(pair.write('+' + QByteArray::number(weight).rightJustified(6, '0') + '\r'));
        expected << QString::number(weight);
        sinceLastFrame.start();
        if (expected.size() == 25)
            indicator.stop();
    });
    indicator.start(100);
    QTRY_VERIFY_WITH_TIMEOUT(
        !indicator.isActive() && !m_captions.isEmpty() && m_captions.last() == expected.last(), 10000);
    // The whole list must match exactly. A silent caption slipped in between frames would mean the
    // watchdog fired while frames were arriving at ten a second.
    QCOMPARE(m_captions, expected);

    // The tick after the last frame only clears the flag, and the following tick shows the silent
    // caption. So it arrives between one and two seconds later; 2500 ms leaves some slack.
    QTRY_COMPARE_WITH_TIMEOUT(m_captions.last(), Silent, 2500);
    // 900 ms rather than 1000 allows for timer jitter while still catching a clear that comes too
    // early.
    QVERIFY2(sinceLastFrame.elapsed() >= 900, "the watchdog cleared a reading that had just arrived");
    m_link->close();
    QVERIFY(!m_link->isOpen());
}

// The indicator's link goes away (a USB adapter pulled out, the simulator
// restarted on the same link): the caption falls back to "00000", the port
// tries to open the device again without a word, and once it is back the
// next frame shows its weight.
void TestLiveWeight::pluggedInAgain() {
    START_PAIR(pair);
    qputenv("TOLVAR_PORT_1", pair.stationEnd().toLocal8Bit());
    setPort(QStringLiteral("1"));
    setFrame(13, 2, 6);
    m_link->open();
    QVERIFY(pair.write("+001250\r"));
    // value() returns an empty string when the list is empty, where last() would need a caption to
    // exist.
    QTRY_COMPARE_WITH_TIMEOUT(m_captions.value(m_captions.size() - 1), QStringLiteral("1250"), 5000);

    // Losing the device logs a warning that starts with "serial port 1: ". It is declared here so
    // that it does not count as an unexpected message.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^serial port 1: ")));
    pair.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!m_link->isOpen(), 5000);
    // The first tick may still see the frame received before the unplug, so two ticks are needed
    // to be sure the caption is silent.
    m_link->watchdogTick();
    m_link->watchdogTick();
    QCOMPARE(m_captions.last(), Silent);
    SerialPort *port = m_link->MSComm1();
    QVERIFY(port->waitingToReopen());
    // While the device is gone, a reopen attempt simply returns false.
    QVERIFY(!port->tryReopen()); // still unplugged: quietly nothing

    QVERIFY2(pair.start(), qPrintable(pair.error()));
    QVERIFY(port->tryReopen());
    QVERIFY(m_link->isOpen());
    QVERIFY(pair.write("+002480\r"));
    QTRY_COMPARE_WITH_TIMEOUT(m_captions.last(), QStringLiteral("2480"), 5000);

    // Closed on purpose (the indicator tool takes the port): no reopening.
    m_link->close();
    // A deliberate close clears the pending reopen, so later tryReopen calls do nothing.
    QVERIFY(!port->waitingToReopen());
    QVERIFY(!port->tryReopen());
    QVERIFY(!m_link->isOpen());
}

void TestLiveWeight::simulatorFormats_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("sgn");
    QTest::addColumn<int>("sw");
    QTest::addColumn<int>("cn");
    QTest::addColumn<QString>("weight");

    // Each format read with the frame values of its delivered model.
    const struct {
        const char *format;
        int model;
    } formats[] = {{"simple", 1}, {"toledo", 2}, {"xk3190-a9", 4}, {"xk3190-a26", 21}, {"avery", 5}};
    for (const auto &f : formats) {
        const DeliveredModel m = deliveredModel(f.model);
        // Sign 0 means deliveredModel did not find the id.
        QVERIFY2(m.sign != 0, "no such model in the delivered library");
        for (int edition : {3, 1})
            for (const char *weight : {"12340", "-800"})
                QTest::addRow("%s edition %d %s", f.format, edition, weight)
                    << QStringList{"--format", QLatin1String(f.format)} << edition << f.model << m.sign
                    << m.start << m.count << QString::fromLatin1(weight);
    }
    // The custom layout ends frames with ';' (59). Start 3, length 8 skips "W:" and cuts the
    // eight-character number.
    for (const char *weight : {"12340", "-800"})
        QTest::addRow("custom %s", weight) << QStringList{"--layout", "W:%08.1fkg", "--delimiter", "59"} << 3
                                           << 0 << 59 << 3 << 8 << QString::fromLatin1(weight);
}

// The scale simulator sends a weight above and one below zero in each
// format; the link shows them with their sign.
void TestLiveWeight::simulatorFormats() {
    QFETCH(QStringList, arguments);
    QFETCH(int, edition);
    QFETCH(int, model);
    QFETCH(int, sgn);
    QFETCH(int, sw);
    QFETCH(int, cn);
    QFETCH(QString, weight);

    // The simulator's path is only known from the build directory that ctest supplies. Without it
    // the test is skipped, not failed.
    const QString buildDir = qEnvironmentVariable("TOLVAR_BUILD_DIR");
    if (buildDir.isEmpty())
        QSKIP("TOLVAR_BUILD_DIR is not set: run through ctest to find the scale simulator");
    const QString program = QDir(buildDir).filePath(QStringLiteral("tools/scale-simulator"));
    QVERIFY2(QFileInfo::exists(program), qPrintable(program));

    QProcess simulator;
    simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulator.start(program, arguments + QStringList{QStringLiteral("--weight"), weight});
    QVERIFY(simulator.waitForStarted(5000));
    QVERIFY(simulator.waitForReadyRead(5000));
    // The simulator's first output line is the device path it serves. It must be absolute, checked
    // by the leading '/'.
    const QByteArray device = simulator.readLine().trimmed();
    QVERIFY(device.startsWith('/'));

    qputenv("TOLVAR_PORT_1", device);
    setPort(QStringLiteral("1"));
    setFrame(sgn, sw, cn, edition, model);
    m_link->open();
    // The ternary avoids last() on an empty list while the link is still waiting for its first
    // frame.
    QTRY_COMPARE_WITH_TIMEOUT(m_captions.isEmpty() ? QString() : m_captions.last(), weight, 5000);
    QVERIFY(!m_captions.contains(Error));

    m_link->close();
    simulator.terminate();
    QVERIFY(simulator.waitForFinished(5000));
    // The simulator must exit cleanly with code 0 after being terminated.
    QCOMPARE(simulator.exitCode(), 0);
}

// No display is needed, but the event loop still runs the timers, the port reads and the QTRY
// waits.
QTEST_GUILESS_MAIN(TestLiveWeight)
#include "test_live_weight.moc"
