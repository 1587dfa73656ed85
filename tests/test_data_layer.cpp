// The data layer: opening the password-protected data files, the data control
// and its record set, the receipt view, the pick list and the grid.

#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/persian_names.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "tests/support/busy_files.h"
#include "tests/support/fixture.h"
#include "tests/support/statement_log.h"
#include "tests/support/typing.h"

#include <sqlcipher/sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Every file under a folder with a digest of its bytes: a failed open must
// leave this unchanged.
QMap<QString, QByteArray> snapshot(const QString &folder) {
    QMap<QString, QByteArray> files;
    // QDir::Hidden takes in dot-named files and Subdirectories walks every folder below, so the
    // snapshot also covers side files that sit beside the data file, such as the -wal log that a
    // later test checks for.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // Keys are paths relative to the folder, so two snapshots of the same folder compare as
        // equal maps. Each value is a SHA-256 digest of the whole file, so any changed byte, and
        // any added or removed file, makes the maps differ.
        files.insert(QDir(folder).relativeFilePath(path),
                     QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

// Builds a control named "Adodc1", gives it a connection and a record source, and refreshes it.
// The refresh is what opens and reads, so a bad connection or source throws DataError from here.
// The unique_ptr then frees the control, and the caller never receives a half-opened one.
std::unique_ptr<DataControl> openSource(const QString &connStr, const QString &sql) {
    auto c = std::make_unique<DataControl>(QStringLiteral("Adodc1"));
    c->setConnectionString(connStr);
    c->setRecordSource(sql);
    c->refresh();
    return c;
}

// A plain SQLite file, without any key, holding a users table.
void writePlainSqlite(const QString &file) {
    // Uses the raw sqlite3 API with no key, so the file starts with the ordinary SQLite header
    // that openFailure checks for. A failing QCOMPARE here returns from this helper only, and the
    // calling test goes on.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
             SQLITE_OK);
    // A single table with one row is enough to make the file a valid, readable plain database. The
    // row's content does not matter to the tests that use it.
    QCOMPARE(sqlite3_exec(db,
                          "CREATE TABLE tblkarbar (karbarid INTEGER PRIMARY KEY, karbarname TEXT);"
                          "INSERT INTO tblkarbar VALUES (1, 'x');",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    // Closing releases the file before the test opens it again through the data layer.
    sqlite3_close(db);
}

// n receipts with ids 1..n in one transaction: id i has plate 1000000+i and
// first weight 10*i.
void addReceipts(TestFolder &f, int n) {
    // All n inserts share one transaction, so 20000 rows (in manyRows) are committed once and not
    // 20000 times. Ids are given explicitly, so row i has id i. For i = 5 the row gets Tarikh
    // 14030101 + 5 % 28 = 14030106, Khodroid 1000005 and Firstw 50; for i = 28 the modulo wraps
    // back to 14030101.
    auto db = Database::open(f.connStr());
    db->begin();
    // Kalaid and Moshtariid are fixed at 1, which is the id of the "-" row every new file brings.
    // Joins to TblKala therefore find one goods row for each receipt.
    for (int i = 1; i <= n; ++i)
        db->execute(
            QStringLiteral("INSERT INTO TblMain (id, Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, "
                           "Firstw, Secendw, Compelet) VALUES (?, ?, ?, 'ب', 1, 1, ?, 0, 0)"),
            {i, 14030101 + i % 28, 1000000.0 + i, 10.0 * i});
    db->commit();
}

// Inserts one row per name, each in its own statement. The code is computed inside the statement
// as one more than the largest code at that moment, so names added in a row get consecutive codes.
// Ghaymat is the empty string and not null.
void addKala(TestFolder &f, const QStringList &names) {
    for (const QString &name : names)
        f.exec(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode, Ghaymat) "
                              "VALUES (?, (SELECT max(kalaCode) + 1 FROM TblKala), '')"),
               {name});
}

// min() picks the oldest id when a name is stored more than once. A name with no row gives a null
// value, which toLongLong turns into 0.
qint64 kalaId(TestFolder &f, const QString &name) {
    return f.scalar(QStringLiteral("SELECT min(kalaid) FROM TblKala WHERE kalaname=?"), {name}).toLongLong();
}

// The names a list of TblKala shows from its second row on (the first is
// the row every new data file brings).
QStringList listedNames(DataControl &c) {
    // Starts at row 1 so that the "-" row, which sorts first in these name-ordered sources, is
    // left out. Column 1 is kalaname, because "select *" on TblKala gives kalaid, kalaname,
    // kalaCode and Ghaymat in that order, as unknownFieldFails checks.
    QStringList n;
    for (long r = 1; r < c.recordCount(); ++r)
        n << c.recordset().value(r, 1).toString();
    return n;
}

} // namespace

// Each private slot is one QtTest case. A slot whose name ends in _data supplies the rows for the
// slot of the same name without the suffix, and that slot reads them with QFETCH. Tests that touch
// data build their own TestFolder, so no test sees another test's rows.
class TestDataLayer : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot. Tests that later call seam::testing::clear and failAt to
    // make a chosen step fail depend on this switch being on.
    void initTestCase() { seam::testing::enable(); }

    // --- opening the data files --------------------------------------------

    void openFailure_data() {
        // The kind names one way the file can be unreadable. openFailure branches on the exact
        // string, so a new row needs a matching branch there.
        QTest::addColumn<QString>("kind");
        QTest::newRow("wrong database password") << "wrong password";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("plain SQLite file") << "plain";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("not a database at all") << "text";
    }
    // For each kind, both the direct Database::open and a DataControl refresh must throw
    // DataError, and the folder must be byte for byte as it was before the attempt.
    void openFailure() {
        QFETCH(QString, kind);
        TestFolder f;
        const QString file = f.file(QStringLiteral("Data/db.mdb"));
        QString password = testDatabasePassword();
        if (kind == QLatin1String("wrong password")) {
            // Adding one character keeps the file itself valid and only makes the key wrong, so
            // this row exercises the password check on a real file.
            password += QLatin1Char('x');
        } else {
            // Every other kind starts by removing the file TestFolder made. The "missing" kind
            // stops at this point.
            QFile::remove(file);
            if (kind == QLatin1String("plain")) {
                writePlainSqlite(file);
                QFile plain(file);
                QVERIFY(plain.open(QIODevice::ReadOnly));
                // Reading the first 15 bytes shows that the helper really wrote an unkeyed file.
                // Otherwise this row would repeat the wrong-password case.
                QVERIFY(plain.read(15) == "SQLite format 3"); // really unencrypted
            } else if (kind == QLatin1String("empty")) {
                // Opening for writing creates the file with zero bytes, and nothing more is
                // written.
                QFile empty(file);
                QVERIFY(empty.open(QIODevice::WriteOnly));
            } else if (kind == QLatin1String("text")) {
                QFile text(file);
                QVERIFY(text.open(QIODevice::WriteOnly));
                // The 21-byte line is repeated 300 times, giving 6300 bytes of text. The file is
                // then far longer than any header, so the open cannot fail only because the file
                // is short.
                text.write(QByteArray("this is no data file\n").repeated(300));
            }
        }
        const QString connStr = makeConnectionString(file, password);
        // Taken after the damage is prepared and before any open. Comparing it at the end catches
        // a failed open that creates, rewrites or leaves behind any file, such as a side log or a
        // key written into the plain file.
        const auto before = snapshot(f.path());

        QVERIFY_THROWS_EXCEPTION(DataError, Database::open(connStr));
        // A default-constructed control is used here, and not openSource, so that refresh can be
        // called inside QVERIFY_THROWS_EXCEPTION.
        DataControl control;
        control.setConnectionString(connStr);
        control.setRecordSource(QStringLiteral("select * from tblkarbar"));
        QVERIFY_THROWS_EXCEPTION(DataError, control.refresh());
        // After the failed refresh, the control must report itself closed with no rows and an
        // empty record set, and not keep part of a reading.
        QVERIFY(!control.isOpen());
        QCOMPARE(control.recordCount(), 0L);
        QVERIFY(control.recordset().isEmpty());

        // Closes every connection first, so the second snapshot sees the folder with nothing held
        // open.
        Database::closeAll();
        QCOMPARE(snapshot(f.path()), before);
        // The open of a missing file must not create it.
        if (kind == QLatin1String("missing"))
            QVERIFY(!QFileInfo::exists(file));
    }

    void rightPasswordOpensAfterAWrongOne() {
        TestFolder f;
        const QString file = f.file(QStringLiteral("Data/db.mdb"));
        // The wrong password is tried first on the same file, so this checks that a failed open
        // leaves no remembered failure behind that would block the correct one.
        QVERIFY_THROWS_EXCEPTION(DataError,
                                 Database::open(makeConnectionString(file, QStringLiteral("nope"))));
        auto c = openSource(f.connStr(), QStringLiteral("select * from tblkarbar"));
        // The single row is the one that every new data file brings in tblkarbar.
        QCOMPARE(c->recordCount(), 1L);
    }

    void connectionStringRoundTrip_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        // The passwords hold characters that separate, quote or assign in a connection string,
        // plus surrounding blanks. The file paths hold a semicolon and non-Latin letters.
        QTest::newRow("plain") << "/a/Data/db.mdb"
                               << "Vir-Tolvar-1403";
        QTest::newRow("semicolon and quote in password") << "/a/Data/db.mdb"
                                                         << "p;w\"d";
        QTest::newRow("blanks around password") << "/a/Data/db.mdb"
                                                << " pw ";
        QTest::newRow("equals sign in password") << "/a/Data/db.mdb"
                                                 << "a=b";
        QTest::newRow("semicolon in folder") << "/a;b/Data/db.mdb"
                                             << "pw";
        QTest::newRow("Persian folder") << "/home/ترازو/Data/db.mdb"
                                        << "pw";
    }
    void connectionStringRoundTrip() {
        QFETCH(QString, file);
        QFETCH(QString, password);
        // Making and then parsing must return the path and password exactly. For example, " pw "
        // must come back with both blanks, and "p;w\"d" must come back whole and not split at the
        // semicolon.
        const QString s = makeConnectionString(file, password);
        QVERIFY(s.startsWith(QLatin1String("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")));
        const ConnectionInfo info = parseConnectionString(s);
        QCOMPARE(info.dataSource, file);
        QCOMPARE(info.password, password);
    }

    void closeFileThenReopen() {
        TestFolder f;
        auto c = openSource(f.connStr(), QStringLiteral("select * from TblKala"));
        // A new file's TblKala holds one row, and its name is "-".
        QCOMPARE(c->recordset().text(QStringLiteral("kalaname")), QStringLiteral("-"));
        // Drops the file's connection while the control made on it is still alive. The steps that
        // follow must reconnect without a new openSource.
        Database::closeFile(f.file(QStringLiteral("Data/db.mdb")));
        // A control that was open reads and writes again on the reopened file.
        c->recordset().addNew();
        c->recordset().setField(QStringLiteral("kalaname"), QStringLiteral("after close"));
        c->recordset().update();
        // After the refresh there are two rows: "-" and the one just written.
        c->refresh();
        QCOMPARE(c->recordCount(), 2L);
        // A second close followed by a fresh control shows the row was committed to the file, not
        // only kept by the first control.
        Database::closeFile(f.file(QStringLiteral("Data/db.mdb")));
        auto d = openSource(f.connStr(), QStringLiteral("select * from TblKala order by kalaid"));
        QCOMPARE(d->recordCount(), 2L);
        // With order by kalaid, the last row is the newest one, which is the row written after the
        // first close.
        d->recordset().moveLast();
        QCOMPARE(d->recordset().text(QStringLiteral("kalaname")), QStringLiteral("after close"));
    }

    // A connection with a statement still running cannot let go of its
    // file: the close says so and keeps the connection, and once the
    // statement is done the file is really closed.
    void closeFileWhileAStatementLives() {
        TestFolder f;
        const QString file = f.file(QStringLiteral("Data/db.mdb"));
        auto db = Database::open(f.connStr());
        // The insert is a write, so the file has a -wal log next to it, which the following check
        // relies on.
        addKala(f, {QStringLiteral("Sand")});
        // The log beside the file is there while a connection has it open.
        QVERIFY(QFile::exists(file + QStringLiteral("-wal")));
        {
            // The statement lives only inside this block. Its first step leaves it running when
            // closeFile is called.
            Database::Statement st(*db, QStringLiteral("SELECT kalaname FROM TblKala ORDER BY kalaid"));
            QVERIFY(st.step());
            // The close refuses with DataError. The next lines show it also kept the connection:
            // the same statement steps on and reads the second row.
            QVERIFY_THROWS_EXCEPTION(DataError, Database::closeFile(file));
            QVERIFY(st.step());
            QCOMPARE(st.column(0).toString(), QStringLiteral("Sand"));
            // The connection is still the program's: it goes on writing.
            addKala(f, {QStringLiteral("Gravel")});
        }
        // The statement has been destroyed at the end of the block, so this close succeeds. The
        // -wal file going away shows that the file was really let go.
        Database::closeFile(file);
        QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
        // The handle taken before the closes still answers. The three rows are "-", Sand and
        // Gravel, so the write made while the close was refused was kept.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM TblKala")).toInt(), 3);
    }

    // The first read of a new connection waits for a file that another
    // connection holds for a moment; held too long, the reason given is the
    // lock, not what a second try with another page size says.
    void firstReadWaitsForALock_data() {
        // A count of -1 asks BusyFiles to refuse access for as long as it lives.
        QTest::addColumn<int>("refusals"); // -1: for good
        QTest::addColumn<bool>("opens");
        QTest::newRow("held once") << 1 << true;
        QTest::newRow("held a few times") << 4 << true;
        QTest::newRow("held for good") << -1 << false;
    }
    void firstReadWaitsForALock() {
        QFETCH(int, refusals);
        QFETCH(bool, opens);
        TestFolder f;
        // Closes every connection beforehand, so the open below is the first read of a new
        // connection, which is the case under test.
        Database::closeAll();
        QString error;
        {
            // While this object lives, access to the data file is refused the given number of
            // times. The scope ends after closeAll, so no connection made during the refusals
            // outlives it.
            BusyFiles busy;
            busy.refuse(refusals);
            try {
                auto db = Database::open(f.connStr());
                QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM TblKala")).toInt(), 1);
            } catch (const DataError &e) {
                error = e.message();
            }
            // At least as many refusals as asked must have been met. With refusals for good, at
            // least two are required, which shows the open tried more than once before giving up.
            QVERIFY(busy.refused() >= (refusals < 0 ? 2 : refusals));
            Database::closeAll();
        }
        if (opens) {
            QCOMPARE(error, QString());
        } else {
            // The message must name the lock, not the error that a later retry produced.
            QVERIFY2(error.contains(QLatin1String("locked")), qPrintable(error));
        }
    }

    // --- names, positions and reading --------------------------------------

    void namesIgnoreCase_data() {
        // Each row reads a column under one spelling, writes it under another, and checks the file
        // through SQL under a third. All three must reach the same column.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("readName");
        QTest::addColumn<QString>("writeName");
        QTest::addColumn<QString>("check"); // reads the written value from the file
        QTest::newRow("TblMoshtari") << "select * from TblMoshtari"
                                     << "MoshtariName"
                                     << "moshtariname"
                                     << "SELECT moshtariname FROM tblmoshtari WHERE moshtariid=1";
        QTest::newRow("tblmoshtari") << "select * from tblmoshtari"
                                     << "moshtariname"
                                     << "MOSHTARINAME"
                                     << "SELECT moshtariname FROM tblmoshtari WHERE moshtariid=1";
        QTest::newRow("SW") << "select * from TblSeting"
                            << "SW"
                            << "sw"
                            << "SELECT SW FROM TblSeting";
        QTest::newRow("sw") << "SELECT * FROM tblseting"
                            << "sw"
                            << "Sw"
                            << "SELECT sw FROM tblseting";
    }
    void namesIgnoreCase() {
        QFETCH(QString, source);
        QFETCH(QString, readName);
        QFETCH(QString, writeName);
        QFETCH(QString, check);
        TestFolder f;
        auto c = openSource(f.connStr(), source);
        Recordset &rs = c->recordset();
        QVERIFY(rs.hasField(readName));
        QVERIFY(!rs.field(readName).isNull());
        // Looking the field up in upper case must give the same value as the original spelling.
        QCOMPARE(rs.field(readName), rs.field(readName.toUpper()));
        // The SW column gets the number 7 and the name columns get a text, so that every row
        // writes a value of the column's own kind.
        const QVariant written = readName.compare(QLatin1String("sw"), Qt::CaseInsensitive) == 0
                                     ? QVariant(7)
                                     : QVariant(QStringLiteral("نام تازه"));
        rs.setField(writeName, written);
        // Before update, the record set already shows the pending value.
        QCOMPARE(rs.field(readName).toString(), written.toString()); // kept until update
        rs.update();
        QCOMPARE(rs.field(readName).toString(), written.toString());
        // The check query runs through the TestFolder and not through the control, so it proves
        // the value reached the file.
        QCOMPARE(f.scalar(check).toString(), written.toString());
    }

    void unknownFieldFails() {
        TestFolder f;
        auto c = openSource(f.connStr(), QStringLiteral("select * from TblKala"));
        // hasField answers false for an unknown name without throwing, while field and setField
        // throw DataError.
        QVERIFY(!c->recordset().hasField(QStringLiteral("nosuchfield")));
        QVERIFY_THROWS_EXCEPTION(DataError, c->recordset().field(QStringLiteral("nosuchfield")));
        QVERIFY_THROWS_EXCEPTION(DataError, c->recordset().setField(QStringLiteral("nosuchfield"), 1));
        // The hidden row key of a writable source is no field of it.
        QVERIFY(!c->recordset().fieldNames().contains(QStringLiteral("__rowid__")));
        // The field names are exactly the table's four columns in the order of the table, so an
        // extra key the record set keeps for writing must never show among them.
        QCOMPARE(c->recordset().fieldNames(),
                 (QStringList{QStringLiteral("kalaid"), QStringLiteral("kalaname"),
                              QStringLiteral("kalaCode"), QStringLiteral("Ghaymat")}));
    }

    void missingTableFailsAtRefresh() {
        TestFolder f;
        DataControl c;
        c.setConnectionString(f.connStr());
        c.setRecordSource(QStringLiteral("select * from NoSuchTable"));
        // Neither a missing table nor a missing column is caught by setRecordSource. Each fails
        // only when refresh runs the statement.
        QVERIFY_THROWS_EXCEPTION(DataError, c.refresh());
        c.setRecordSource(QStringLiteral("select nosuchfield from TblKala"));
        QVERIFY_THROWS_EXCEPTION(DataError, c.refresh());
        // The control stays closed after both failures.
        QVERIFY(!c.isOpen());
    }

    void refreshPositionsOnFirstRow() {
        TestFolder f;
        addKala(f, {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")});
        auto c = openSource(f.connStr(),
                            QStringLiteral("select * from TblKala where kalaid > 1 order by kalaname"));
        Recordset &rs = c->recordset();
        // A refresh leaves the record set on row 0.
        QCOMPARE(rs.position(), 0L);
        QCOMPARE(rs.text(QStringLiteral("kalaname")), QStringLiteral("a"));
        rs.moveLast();
        QCOMPARE(rs.text(QStringLiteral("kalaname")), QStringLiteral("c"));
        // A new record source takes effect at the next refresh only.
        c->setRecordSource(QStringLiteral("select * from TblKala where kalaid > 1 order by kalaname desc"));
        // The Recordset reference taken before is the same object across setRecordSource and
        // refresh. Until the refresh, it still shows the row it was on, c.
        QCOMPARE(rs.text(QStringLiteral("kalaname")), QStringLiteral("c"));
        // The spy is attached after setRecordSource, so it counts only the one refresh that
        // follows.
        QSignalSpy refreshed(c.get(), &DataControl::refreshed);
        c->refresh();
        QCOMPARE(refreshed.size(), 1);
        QCOMPARE(rs.position(), 0L);
        // Under the descending order the first row is c, and the position is back to 0.
        QCOMPARE(rs.text(QStringLiteral("kalaname")), QStringLiteral("c"));
        QCOMPARE(c->recordCount(), 3L);
    }

    void emptyResult() {
        TestFolder f;
        // No row has kalaid 0, so the source opens with no rows.
        auto c = openSource(f.connStr(), QStringLiteral("select * from TblKala where kalaid=0"));
        Recordset &rs = c->recordset();
        QCOMPARE(c->recordCount(), 0L);
        QVERIFY(rs.isEmpty());
        QVERIFY(rs.eof());
        // An empty record set is at end of file with position -1. Reading, writing and deleting
        // all throw, because there is no current row.
        QCOMPARE(rs.position(), -1L);
        QVERIFY_THROWS_EXCEPTION(DataError, rs.field(QStringLiteral("kalaname")));
        QVERIFY_THROWS_EXCEPTION(DataError, rs.setField(QStringLiteral("kalaname"), QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(DataError, rs.deleteCurrent());
        // moveLast on an empty record set keeps position -1 and does not throw.
        rs.moveLast();
        QCOMPARE(rs.position(), -1L);
        // The count is still 1 ("-"), so the refused delete removed nothing.
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblKala")).toInt(), 1);
    }

    void nullFieldReadsEmpty() {
        TestFolder f;
        // kalaid 5 is given explicitly so the source can select exactly this row, which has both
        // kalaname and Ghaymat null.
        f.exec(QStringLiteral(
            "INSERT INTO TblKala (kalaid, kalaname, kalaCode, Ghaymat) VALUES (5, NULL, 5, NULL)"));
        auto c = openSource(f.connStr(), QStringLiteral("select * from TblKala where kalaid=5"));
        Recordset &rs = c->recordset();
        // field() gives a null QVariant for a null cell. The typed readers number, text and
        // integer throw DataError on it, whatever case the field name is written in.
        const QVariant v = rs.field(QStringLiteral("Ghaymat"));
        QVERIFY(v.isNull());
        QVERIFY_THROWS_EXCEPTION(DataError, rs.number(QStringLiteral("Ghaymat")));
        QVERIFY_THROWS_EXCEPTION(DataError, rs.text(QStringLiteral("kalaname")));
        QVERIFY_THROWS_EXCEPTION(DataError, rs.integer(QStringLiteral("ghaymat")));
        // The code 5 reads as the number 5.0 and as the text "5", with no decimal part.
        QCOMPARE(rs.number(QStringLiteral("kalaCode")), 5.0);
        QCOMPARE(rs.text(QStringLiteral("kalaCode")),
                 QStringLiteral("5")); // a whole number reads as its digits
    }

    // Every reading of a stored number as an integer checks its range: a
    // REAL column may hold infinities and numbers beyond 64 bits.
    void storedNumbersBeyondIntegers_data() {
        // literal is SQL text put straight into the INSERT, so SQLite itself turns it into the
        // stored value. Too large an exponent, such as 9e999, becomes an infinity.
        QTest::addColumn<QString>("literal");   // as SQL writes it into the file
        QTest::addColumn<QString>("text");      // Recordset::text
        QTest::addColumn<QString>("comboText"); // the pick list's text of it
        // integer is the value Recordset::integer must return when isInteger is true. Otherwise
        // integer must throw, and the 0 in the row is not used.
        QTest::addColumn<bool>("isInteger");    // Recordset::integer reads it
        QTest::addColumn<qint64>("integer");
        QTest::newRow("whole") << "1250.0"
                               << "1250"
                               << "1250" << true << qint64(1250);
        // integer rounds a fraction: 1250.5 reads as 1251. text keeps the fraction.
        QTest::newRow("fraction") << "1250.5"
                                  << "1250.5"
                                  << "1250.5" << true << qint64(1251);
        QTest::newRow("whole, 15 digits") << "999999999999999.0"
                                          << "999999999999999"
                                          << "999999999999999" << true << qint64(999999999999999);
        // text writes at most 15 significant digits before switching to an exponent, so 1e15,
        // which has 16 digits, reads as "1e+15". The pick list writes the whole number out in
        // full.
        QTest::newRow("whole, 16 digits") << "1e15"
                                          << "1e+15"
                                          << "1000000000000000" << true << qint64(1000000000000000);
        // 9223372036854774784 is 2^63 − 1024, the largest double below 2^63, so it still fits a
        // qint64. 2^63 itself is one past the qint64 maximum and must throw. −2^63 is exactly the
        // qint64 minimum and must read.
        QTest::newRow("largest below 2^63") << "9223372036854774784.0"
                                            << "9.22337203685477e+18"
                                            << "9223372036854774784" << true << qint64(9223372036854774784);
        QTest::newRow("2^63") << "9223372036854775808.0"
                              << "9.22337203685478e+18"
                              << "9223372036854776000" << false << qint64(0);
        QTest::newRow("-2^63") << "-9223372036854775808.0"
                               << "-9.22337203685478e+18"
                               << "-9223372036854775808" << true << std::numeric_limits<qint64>::min();
        QTest::newRow("1e300") << "1e300"
                               << "1e+300"
                               << "1e+300" << false << qint64(0);
        QTest::newRow("-1e300") << "-1e300"
                                << "-1e+300"
                                << "-1e+300" << false << qint64(0);
        QTest::newRow("infinity") << "9e999"
                                  << "inf"
                                  << "inf" << false << qint64(0);
        QTest::newRow("minus infinity") << "-9e999"
                                        << "-inf"
                                        << "-inf" << false << qint64(0);
    }
    void storedNumbersBeyondIntegers() {
        QFETCH(QString, literal);
        QFETCH(QString, text);
        QFETCH(QString, comboText);
        QFETCH(bool, isInteger);
        QFETCH(qint64, integer);
        TestFolder f;
        // arg() puts the literal into the SQL text and does not bind it, so SQLite parses it as it
        // would parse a literal in a file. The Mobile column receives whatever number that gives.
        f.exec(QStringLiteral("INSERT INTO tblmoshtari (moshtariid, moshtariname, moshtaricode, Mobile) "
                              "VALUES (5, 'x', 5, %1)")
                   .arg(literal));
        auto c = openSource(f.connStr(), QStringLiteral("select * from tblmoshtari where moshtariid=5"));
        Recordset &rs = c->recordset();
        QCOMPARE(rs.text(QStringLiteral("Mobile")), text);
        if (isInteger)
            QCOMPARE(rs.integer(QStringLiteral("Mobile")), integer);
        else
            QVERIFY_THROWS_EXCEPTION(DataError, rs.integer(QStringLiteral("Mobile")));
        // The pick list both shows and binds the Mobile column, so itemText(0), the only row, is
        // the pick list's own text of the stored number.
        DataCombo combo(QStringLiteral("DataCombo1"), DataCombo::PickOnly);
        combo.setListField(QStringLiteral("Mobile"));
        combo.setBoundColumn(QStringLiteral("Mobile"));
        combo.setRowSource(c.get());
        combo.refresh();
        QCOMPARE(combo.itemText(0), comboText);
    }

    // --- writing ------------------------------------------------------------

    void addNewAssignsKey() {
        TestFolder f;
        auto c = openSource(f.connStr(), QStringLiteral("select * from TblKala order by kalaid"));
        Recordset &rs = c->recordset();
        // Before adding, the source holds only the "-" row.
        QCOMPARE(c->recordCount(), 1L);
        rs.addNew();
        QVERIFY(rs.field(QStringLiteral("kalaid")).isNull()); // assigned when written
        rs.setField(QStringLiteral("KalaName"), QStringLiteral("سيمان"));
        rs.setField(QStringLiteral("kalacode"), 12);
        // setField only changes the pending row. The file still has one row until update writes
        // it.
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblKala")).toInt(),
                 1); // nothing before update
        rs.update();
        const qint64 id = rs.integer(QStringLiteral("kalaid"));
        // The new key is larger than 1, because 1 belongs to the "-" row.
        QVERIFY(id > 1);
        QCOMPARE(rs.text(QStringLiteral("kalaname")), QStringLiteral("سيمان"));
        // The name and code are read back from the file by the new key. This shows the lower-case
        // and mixed-case field names used above reached the right columns.
        QCOMPARE(f.scalar(QStringLiteral("SELECT kalaname FROM TblKala WHERE kalaid=?"), {id}).toString(),
                 QStringLiteral("سيمان"));
        QCOMPARE(f.scalar(QStringLiteral("SELECT kalaCode FROM TblKala WHERE kalaid=?"), {id}).toDouble(),
                 12.0);
        // recordCount includes the new row at once, without a refresh.
        QCOMPARE(c->recordCount(), 2L); // exact right after the write

        // A second row from the same record set gets its own key.
        rs.addNew();
        rs.setField(QStringLiteral("kalaname"), QStringLiteral("ماسه"));
        rs.update();
        // The second new row from the same record set gets a larger key, so the record set does
        // not reuse the key it wrote before.
        QVERIFY(rs.integer(QStringLiteral("kalaid")) > id);
        QCOMPARE(c->recordCount(), 3L);
    }

    // A write in one transaction is stored whole, or not at all when it
    // fails: a refused row (the code is unique) leaves nothing pending.
    void updateInTransaction() {
        TestFolder f;
        auto c = openSource(f.connStr(), QStringLiteral("select * from TblKala order by kalaid"));
        Recordset &rs = c->recordset();
        // The callback fills the row and updateInTransaction writes it, so the caller does not
        // call update.
        rs.updateInTransaction([](Recordset &row) {
            row.addNew();
            row.setField(QStringLiteral("kalaname"), QStringLiteral("سيمان"));
            row.setField(QStringLiteral("kalaCode"), 12);
        });
        QVERIFY(rs.integer(QStringLiteral("kalaid")) > 1);
        // The code 12 is already taken, so this write is refused. The call must throw and also
        // cancel the pending new row.
        QVERIFY_THROWS_EXCEPTION(DataError, rs.updateInTransaction([](Recordset &row) {
            row.addNew();
            row.setField(QStringLiteral("kalaname"), QStringLiteral("ماسه"));
            row.setField(QStringLiteral("kalaCode"), 12);
        }));
        QVERIFY(!rs.editing());
        // There are two rows, "-" and the first cement row. The refused row left nothing in the
        // file.
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblKala")).toInt(), 2);
        // The connection is out of the transaction: the next write works.
        rs.updateInTransaction([](Recordset &row) {
            row.addNew();
            row.setField(QStringLiteral("kalaname"), QStringLiteral("ماسه"));
            // Code 13 is free, so this write succeeds, which shows the failed one left no open
            // transaction behind.
            row.setField(QStringLiteral("kalaCode"), 13);
        });
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblKala")).toInt(), 3);
    }

    // A write that fails after its statement ran (reading the row back, the
    // commit) stores nothing, whether the caller opened a transaction or
    // not: the caller cancels and writes again, and the row is there once.
    // The stored empty weights have no unique plate to refuse a second row.
    void failedWriteStoresNothing_data() {
        QTest::addColumn<QString>("point");
        QTest::addColumn<bool>("transaction"); // updateInTransaction, or update() alone
        QTest::addColumn<bool>("adding");
        // Two failure points, with or without a transaction, and a new or a changed row: eight
        // rows in all.
        for (const char *point : {"read back", "commit"})
            for (bool transaction : {false, true})
                for (bool adding : {true, false})
                    QTest::addRow("%s, %s, %s", point, transaction ? "in a transaction" : "update alone",
                                  adding ? "new row" : "changed row")
                        << QString::fromLatin1(point) << transaction << adding;
    }
    void failedWriteStoresNothing() {
        QFETCH(QString, point);
        QFETCH(bool, transaction);
        QFETCH(bool, adding);
        TestFolder f;
        // Plate 7654321 already has a row. The adding case selects plate 1234567, which has none,
        // so that record set starts empty. The changing case selects the existing row.
        f.exec(QStringLiteral("INSERT INTO QrFixWeight (PelakID, EmptyWeight, EmptyDate, EmptyTime) "
                              "VALUES (7654321, 9000, '1403/07/01', '08:00:00')"));
        auto c =
            openSource(f.connStr(), QStringLiteral("select * from QrFixWeight where PelakID=") +
                                        (adding ? QStringLiteral("1234567") : QStringLiteral("7654321")));
        // rowChanged must stay silent for the failed write and fire once for the write that
        // succeeds.
        QSignalSpy changed(c.get(), &DataControl::rowChanged);
        Recordset &rs = c->recordset();
        // For a new row it adds first and sets the plate. For both cases it sets the empty weight
        // to 11500, which marks whether the write reached the file.
        auto fill = [adding](Recordset &row) {
            if (adding) {
                row.addNew();
                row.setField(QStringLiteral("PelakID"), 1234567);
            }
            row.setField(QStringLiteral("EmptyWeight"), 11500);
        };
        // The same write is used for the failing attempt and for the retry, so the retry repeats
        // exactly what failed.
        auto write = [&] {
            if (transaction) {
                rs.updateInTransaction(fill);
            } else {
                // As the master-data tabs do: set, update, cancel on failure.
                try {
                    fill(rs);
                    rs.update();
                } catch (const DataError &) {
                    rs.cancelUpdate();
                    throw;
                }
            }
        };
        // Counts rows of QrFixWeight that match a condition. The condition "1" counts every row.
        auto stored = [&f](const char *where) {
            return f.scalar(QStringLiteral("SELECT count(*) FROM QrFixWeight WHERE ") + QLatin1String(where))
                .toInt();
        };

        // Clears earlier seam settings, then makes the named step of the next write fail. The
        // retry further down succeeds without another clear, so the failure is met only once.
        seam::testing::clear();
        seam::testing::failAt(point);
        QVERIFY_THROWS_EXCEPTION(DataError, write());
        // No row holds 11500, and the table still holds exactly the one row it started with, so
        // nothing of the failed write is stored.
        QCOMPARE(stored("EmptyWeight = 11500"), 0);
        QCOMPARE(stored("1"), 1);
        // The connection opened for this file is not left inside a transaction, which would
        // otherwise hold back or swallow later writes.
        QVERIFY(!Database::open(f.connStr())->inTransaction());
        QCOMPARE(changed.count(), 0); // nothing changed, nothing to show

        // Written again, the row is there once.
        write();
        QCOMPARE(stored("EmptyWeight = 11500"), 1);
        QCOMPARE(stored("1"), adding ? 2 : 1);
        QCOMPARE(rs.integer(QStringLiteral("EmptyWeight")), 11500);
        QCOMPARE(changed.count(), 1);
    }

    // A write that fails after an earlier one of the same row was stored
    // leaves that row current, although it now sorts elsewhere: the retry
    // writes into it, never into the row that took its place in the order.
    void failedWriteKeepsTheCurrentRow_data() {
        QTest::addColumn<QString>("point");
        QTest::addColumn<bool>("transaction"); // updateInTransaction, or update() alone
        for (const char *point : {"read back", "commit"})
            for (bool transaction : {false, true})
                QTest::addRow("%s, %s", point, transaction ? "in a transaction" : "update alone")
                    << QString::fromLatin1(point) << transaction;
    }
    void failedWriteKeepsTheCurrentRow() {
        QFETCH(QString, point);
        QFETCH(bool, transaction);
        TestFolder f;
        // With "-" and a, b, c, the name order is "-", a, b, c, and b sits at position 2.
        addKala(f, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        const qint64 b = kalaId(f, QStringLiteral("b"));
        auto c = openSource(f.connStr(), QStringLiteral("select * from TblKala order by kalaname"));
        Recordset &rs = c->recordset();
        rs.move(2); // "-", a, b, c
        // Writes one field, either in updateInTransaction or with update and cancelUpdate on
        // failure, as failedWriteStoresNothing does.
        auto write = [&](const QString &field, const QString &value) {
            auto fill = [&](Recordset &row) { row.setField(field, value); };
            if (transaction) {
                rs.updateInTransaction(fill);
            } else {
                try {
                    fill(rs);
                    rs.update();
                } catch (const DataError &) {
                    rs.cancelUpdate();
                    throw;
                }
            }
        };
        // Renaming b to z moves it to the end of the order. The record set must stay on it and not
        // on c, which now takes position 2.
        write(QStringLiteral("kalaname"), QStringLiteral("z")); // now "-", a, c, z

        seam::testing::clear();
        seam::testing::failAt(point);
        // This write fails at the chosen step. Afterwards the current row must still be b, now
        // named z.
        QVERIFY_THROWS_EXCEPTION(DataError, write(QStringLiteral("Ghaymat"), QStringLiteral("100")));
        QCOMPARE(rs.integer(QStringLiteral("kalaid")), b);
        QCOMPARE(rs.text(QStringLiteral("kalaname")), QStringLiteral("z"));

        // The retry writes into b. Only b has a Ghaymat other than the empty string, so the failed
        // "100" landed nowhere and c was never touched.
        write(QStringLiteral("Ghaymat"), QStringLiteral("200"));
        QCOMPARE(rs.integer(QStringLiteral("kalaid")), b);
        QCOMPARE(f.scalar(QStringLiteral("SELECT Ghaymat FROM TblKala WHERE kalaid=?"), {b}).toString(),
                 QStringLiteral("200"));
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblKala WHERE Ghaymat <> ''")).toInt(), 1);
    }

    // Windows showing the rows (a grid re-reads them when told) hear of a
    // write once it is committed, never from inside its open transaction.
    void rowChangedAfterCommit_data() {
        QTest::addColumn<bool>("transaction");
        QTest::newRow("update alone") << false;
        QTest::newRow("in a transaction") << true;
    }
    void rowChangedAfterCommit() {
        QFETCH(bool, transaction);
        TestFolder f;
        auto c = openSource(f.connStr(), QStringLiteral("select * from TblKala order by kalaid"));
        // A second handle on the same file lets the handler ask whether a transaction is open and
        // what the file holds at that moment.
        auto db = Database::open(f.connStr());
        QList<bool> inTransaction;
        QList<int> rowsSeen;
        // The handler records both facts each time rowChanged fires, so the lists show how often
        // it fired and in what state.
        connect(c.get(), &DataControl::rowChanged, this, [&] {
            inTransaction << db->inTransaction();
            rowsSeen << db->scalar(QStringLiteral("SELECT count(*) FROM TblKala")).toInt();
        });
        Recordset &rs = c->recordset();
        auto fill = [](Recordset &row) {
            row.addNew();
            row.setField(QStringLiteral("kalaname"), QStringLiteral("سيمان"));
        };
        if (transaction) {
            rs.updateInTransaction(fill);
        } else {
            fill(rs);
            rs.update();
        }
        // One signal only, fired outside any transaction. At that point the file already holds two
        // rows ("-" and the new one), so a window that re-reads on the signal finds the new row.
        QCOMPARE(inTransaction, QList<bool>{false});
        QCOMPARE(rowsSeen, QList<int>{2});
    }

    void addNewOnEmptySource() {
        TestFolder f;
        // No receipt has id 0, so the source is empty and has no row to take a layout from when
        // adding.
        auto c = openSource(f.connStr(), QStringLiteral("select * from TblMain where id=0"));
        Recordset &rs = c->recordset();
        QVERIFY(rs.isEmpty());
        rs.addNew();
        rs.setField(QStringLiteral("Tarikh"), 14030105);
        rs.setField(QStringLiteral("Khodroid"), 1234567);
        rs.update();
        // The key assigned on write is read back and equals the largest id in the table.
        QCOMPARE(rs.integer(QStringLiteral("id")),
                 f.scalar(QStringLiteral("SELECT max(id) FROM TblMain")).toLongLong());
        // Compelet and Firstw were never set, yet they read as 0. The row is read back from the
        // file after the write, so the file's defaults show up in the record set.
        QCOMPARE(rs.integer(QStringLiteral("Compelet")), 0); // defaults of the file are read back too
        QCOMPARE(rs.number(QStringLiteral("Firstw")), 0.0);
    }

    void updateInPlace() {
        TestFolder f;
        addKala(f, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        const qint64 b = kalaId(f, QStringLiteral("b"));
        auto c = openSource(f.connStr(), QStringLiteral("select * from TblKala order by kalaname"));
        Recordset &rs = c->recordset();
        // The order is "-", a, b, c, so position 2 is b, which the next line confirms by its key.
        rs.move(2); // "-", a, b, c
        QCOMPARE(rs.integer(QStringLiteral("kalaid")), b);
        rs.setField(QStringLiteral("kalaname"), QStringLiteral("z"));
        rs.setField(QStringLiteral("Ghaymat"), QStringLiteral("2500"));
        rs.update();
        // The changed row stays current, even though it now sorts last.
        QCOMPARE(rs.integer(QStringLiteral("kalaid")), b);
        QCOMPARE(rs.text(QStringLiteral("kalaname")), QStringLiteral("z"));
        QCOMPARE(f.scalar(QStringLiteral("SELECT kalaname FROM TblKala WHERE kalaid=?"), {b}).toString(),
                 QStringLiteral("z"));
        // The other three names are unchanged, so the write touched only b.
        QCOMPARE(
            f.scalar(QStringLiteral("SELECT count(*) FROM TblKala WHERE kalaname IN ('a','c','-')")).toInt(),
            3);
        // The rename moves b to the end of the order, but the count stays 4.
        QCOMPARE(c->recordCount(), 4L);
        // A second change of the same row goes to the same row.
        rs.setField(QStringLiteral("Ghaymat"), QStringLiteral("3000"));
        rs.update();
        QCOMPARE(f.scalar(QStringLiteral("SELECT Ghaymat FROM TblKala WHERE kalaid=?"), {b}).toString(),
                 QStringLiteral("3000"));
        // Only b has a Ghaymat other than the empty string, and it holds 3000, so the second write
        // replaced the first on the same row.
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblKala WHERE Ghaymat <> ''")).toInt(), 1);
    }

    void updateAfterRowVanished() {
        // Another window deleted the row being edited; the write must fail
        // rather than crash or land on another row.
        TestFolder f;
        addKala(f, {QStringLiteral("a"), QStringLiteral("b")});
        auto c =
            openSource(f.connStr(), QStringLiteral("select * from TblKala where kalaid > 1 order by kalaid"));
        Recordset &rs = c->recordset();
        const qint64 a = rs.integer(QStringLiteral("kalaid"));
        rs.setField(QStringLiteral("Ghaymat"), QStringLiteral("10"));
        // The TestFolder deletes the row behind the record set after the edit began, so the record
        // set still believes it is there.
        f.exec(QStringLiteral("DELETE FROM TblKala WHERE kalaid=?"), {a});
        QVERIFY_THROWS_EXCEPTION(DataError, rs.update());
        // No row got the value 10, so the write did not fall onto another row.
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblKala WHERE Ghaymat='10'")).toInt(), 0);
    }

    void boundValuesArriveUnchanged_data() {
        // Each value contains characters that have meaning in SQL: quotes, a statement terminator,
        // comment marks, placeholder forms, and line breaks. Each must be stored as plain text.
        QTest::addColumn<QString>("value");
        QTest::newRow("single quote") << "O'Brien's";
        QTest::newRow("statement in a value") << "x'); DROP TABLE TblKala; --";
        QTest::newRow("semicolons") << "a;b;;c;";
        QTest::newRow("double quotes") << "\"quoted\" \"\"";
        QTest::newRow("question marks") << "? ?1 :a @b $c";
        QTest::newRow("Persian with blanks") << "  شركت «نمونه» ; تهران  ";
        QTest::newRow("line breaks") << "line1\r\nline2\n";
    }
    void boundValuesArriveUnchanged() {
        QFETCH(QString, value);
        TestFolder f;
        auto c = openSource(f.connStr(), QStringLiteral("select * from TblKala"));
        Recordset &rs = c->recordset();
        rs.addNew();
        rs.setField(QStringLiteral("kalaname"), value);
        rs.update();
        const qint64 id = rs.integer(QStringLiteral("kalaid"));
        // The stored text must equal the value exactly, including leading and trailing blanks and
        // both CR LF and LF line ends.
        QCOMPARE(f.scalar(QStringLiteral("SELECT kalaname FROM TblKala WHERE kalaid=?"), {id}).toString(),
                 value);
        // In place as well, on the settings row.
        auto s = openSource(f.connStr(), QStringLiteral("select * from TblSeting"));
        s->recordset().setField(QStringLiteral("CompanyDetail"), value);
        s->recordset().update();
        QCOMPARE(f.scalar(QStringLiteral("SELECT CompanyDetail FROM TblSeting")).toString(), value);
        // TblSeting still has one row, so writing the setting changed that row in place and did
        // not add one.
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblSeting")).toInt(), 1);
        // TblKala holds "-" plus the added row, so the DROP text in one value ran as nothing.
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblKala")).toInt(), 2);
    }

    void deleteCurrentOnly() {
        TestFolder f;
        addReceipts(f, 5);
        // Receipts 1 to 5 in descending order, so position 1 is receipt 4.
        auto c = openSource(f.connStr(), QStringLiteral("select * from TblMain order by id desc"));
        Recordset &rs = c->recordset();
        rs.move(1);
        QCOMPARE(rs.integer(QStringLiteral("id")), 4);
        rs.deleteCurrent();
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblMain")).toInt(), 4);
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblMain WHERE id=4")).toInt(), 0);
        // group_concat over an ordered subquery lists the remaining ids in order, so only 4 is
        // missing.
        QCOMPARE(f.scalar(QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM TblMain ORDER BY id)"))
                     .toString(),
                 QStringLiteral("1,2,3,5"));
        // After a refresh, the count agrees with the file.
        c->refresh();
        QCOMPARE(c->recordCount(), 4L);

        // The last row, and a row just added.
        rs.moveLast();
        // In descending order the last row is receipt 1, which is deleted next.
        QCOMPARE(rs.integer(QStringLiteral("id")), 1);
        rs.deleteCurrent();
        rs.addNew();
        rs.setField(QStringLiteral("Tarikh"), 14030101);
        rs.update();
        const qint64 added = rs.integer(QStringLiteral("id"));
        // A row added and written can be deleted right away through the same record set, using its
        // new key.
        rs.deleteCurrent();
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblMain WHERE id=?"), {added}).toInt(), 0);
        // Receipts 1 and 4 and the added row are gone. Receipts 2, 3 and 5 remain.
        QCOMPARE(f.scalar(QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM TblMain ORDER BY id)"))
                     .toString(),
                 QStringLiteral("2,3,5"));
    }

    void moving() {
        TestFolder f;
        addReceipts(f, 10);
        auto c = openSource(f.connStr(), QStringLiteral("select * from TblMain order by id"));
        Recordset &rs = c->recordset();
        // currentChanged carries the new position as its first argument.
        QSignalSpy moved(c.get(), &DataControl::currentChanged);
        rs.moveLast();
        QCOMPARE(rs.position(), 9L);
        QCOMPARE(rs.integer(QStringLiteral("id")), 10);
        rs.move(3);
        QCOMPARE(rs.integer(QStringLiteral("id")), 4);
        // moveLast and move(3) each fired once, and the last signal carried position 3.
        QCOMPARE(moved.size(), 2);
        QCOMPARE(moved.last().at(0).toLongLong(), 3LL);
        rs.moveNext();
        QCOMPARE(rs.integer(QStringLiteral("id")), 5);
        rs.movePrevious();
        rs.movePrevious();
        QCOMPARE(rs.integer(QStringLiteral("id")), 3);
        rs.moveFirst();
        QCOMPARE(rs.integer(QStringLiteral("id")), 1);
        // A position past the end stops at the last row, receipt 10, and does not throw.
        rs.move(50); // past the end: the last row
        QCOMPARE(rs.integer(QStringLiteral("id")), 10);
        // moveNext from the last row goes past the end: eof is true and reading throws.
        rs.moveNext();
        QVERIFY(rs.eof());
        QVERIFY_THROWS_EXCEPTION(DataError, rs.field(QStringLiteral("id")));
        // A negative position leaves no current row either.
        rs.move(-1);
        QVERIFY_THROWS_EXCEPTION(DataError, rs.field(QStringLiteral("id")));
    }

    // --- sources that are not one table -------------------------------------

    void readOnlySources_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<long>("rows");
        // Each source is a view, join, subquery, union, grouping or distinct. None of them maps to
        // single rows of one table, so each must be read-only.
        QTest::newRow("receipt view") << "select * from QrMain order by ID desc" << 3L;
        // Every receipt has Kalaid 1, the "-" row, so each join yields one row per receipt: 3.
        QTest::newRow("join")
            << "select m.id, k.kalaname from TblMain m inner join TblKala k on k.kalaid = m.Kalaid" << 3L;
        QTest::newRow("comma join") << "select * from TblMain, TblKala where TblKala.kalaid = TblMain.Kalaid"
                                    << 3L;
        QTest::newRow("subquery in the list")
            << "select id, (select kalaname from TblKala where kalaid = Kalaid) as n from TblMain" << 3L;
        // Only the "-" row has kalaid > 0, so the subquery gives one row.
        QTest::newRow("subquery as source") << "select * from (select * from TblKala where kalaid > 0)" << 1L;
        // The union gives goods id 1 and receipt id 2, which are two different values, so 2 rows.
        QTest::newRow("union")
            << "select kalaid from TblKala where kalaid = 1 union select id from TblMain where id = 2" << 2L;
        // Every receipt has Kalaid 1, so grouping and distinct both give one row.
        QTest::newRow("grouping") << "select Kalaid, count(*) as n from TblMain group by Kalaid" << 1L;
        QTest::newRow("grouping after a filter")
            << "select Kalaid, count(*) as n from TblMain where id > 1 group by Kalaid" << 1L;
        QTest::newRow("distinct") << "select distinct Kalaid from TblMain" << 1L;
    }
    void readOnlySources() {
        QFETCH(QString, source);
        QFETCH(long, rows);
        TestFolder f;
        addReceipts(f, 3);
        auto c = openSource(f.connStr(), source);
        Recordset &rs = c->recordset();
        QCOMPARE(c->recordCount(), rows);
        // The first field of the first row can be read, so the source opened properly before the
        // writes are refused.
        QVERIFY(!rs.field(rs.fieldNames().first()).isNull());
        // Puts the two counts and every goods name into one text, so one comparison afterwards
        // shows nothing at all was written.
        const auto before = f.scalar(QStringLiteral("SELECT (SELECT count(*) FROM TblKala) || '/' || "
                                                    "(SELECT count(*) FROM TblMain) || '/' || "
                                                    "(SELECT group_concat(kalaname) FROM TblKala)"));
        // Adding, setting a field, updating and deleting each throw DataError on a read-only
        // source.
        QVERIFY_THROWS_EXCEPTION(DataError, rs.addNew());
        QVERIFY_THROWS_EXCEPTION(DataError, rs.setField(rs.fieldNames().last(), QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(DataError, rs.update());
        QVERIFY_THROWS_EXCEPTION(DataError, rs.deleteCurrent());
        QCOMPARE(f.scalar(QStringLiteral("SELECT (SELECT count(*) FROM TblKala) || '/' || "
                                         "(SELECT count(*) FROM TblMain) || '/' || "
                                         "(SELECT group_concat(kalaname) FROM TblKala)")),
                 before);
    }

    // --- many rows ----------------------------------------------------------

    void manyRows_data() {
        QTest::addColumn<int>("receipts");
        QTest::addColumn<bool>("newestFirst");
        QTest::newRow("1000 newest first") << 1000 << true;
        QTest::newRow("1000 oldest first") << 1000 << false;
        // Exactly as many receipts as DataControl::BlockSize, so the last row is the last of a
        // full block.
        QTest::newRow("exactly one block") << int(DataControl::BlockSize) << true;
        // More rows than the record set keeps in memory at once.
        QTest::newRow("20000 newest first") << 20000 << true;
    }
    void manyRows() {
        QFETCH(int, receipts);
        QFETCH(bool, newestFirst);
        TestFolder f;
        addReceipts(f, receipts);
        auto c =
            openSource(f.connStr(), newestFirst ? QStringLiteral("select * from TblMain order by id desc")
                                                : QStringLiteral("select * from TblMain order by id"));
        Recordset &rs = c->recordset();
        // Maps a position to the receipt expected there. Newest first, with 1000 receipts,
        // position 0 is id 1000 and position 255 is id 745. Oldest first, position 255 is id 256.
        auto expectedId = [&](long row) { return newestFirst ? receipts - row : row + 1; };
        QCOMPARE(c->recordCount(), long(receipts));
        QCOMPARE(rs.integer(QStringLiteral("id")), expectedId(0));

        // A fixed seed gives the same 200 random positions on every run, so a failure can be
        // repeated.
        QRandomGenerator rng(12345);
        // Positions on both sides of 256 and 512, and the last two rows, are read as well as the
        // first ones.
        QList<long> positions{0, 1, 255, 256, 257, long(receipts) - 1, long(receipts) - 2, 511, 512};
        for (int i = 0; i < 200; ++i)
            positions << long(rng.bounded(receipts));
        // Ends with early rows after far ones, so rows read long before must still come back
        // right.
        positions << 0 << 300; // back to blocks read long ago
        const int idColumn = int(rs.fieldNames().indexOf(QStringLiteral("id")));
        const int weightColumn = int(rs.fieldNames().indexOf(QStringLiteral("Firstw")));
        for (long p : std::as_const(positions)) {
            // Skips any listed position at or past the row count.
            if (p >= receipts)
                continue;
            rs.move(p);
            QCOMPARE(rs.position(), p);
            QCOMPARE(rs.integer(QStringLiteral("id")), expectedId(p));
            QCOMPARE(rs.number(QStringLiteral("Firstw")), 10.0 * expectedId(p));
            // value(row, column) reads any row without moving the current row. It must agree with
            // the moved reading on id and weight.
            QCOMPARE(rs.value(p, idColumn).toLongLong(), qint64(expectedId(p)));
            QCOMPARE(rs.value(p, weightColumn).toDouble(), 10.0 * expectedId(p));
        }
        // A row index equal to the count is past the end and gives an invalid QVariant, not a
        // made-up row.
        QVERIFY(!rs.value(receipts, idColumn).isValid()); // no row past the end
        QCOMPARE(c->recordCount(), long(receipts));
        rs.moveLast();
        QCOMPARE(rs.integer(QStringLiteral("id")), expectedId(receipts - 1));

        // The count stays exact after a write, also when the last block is read first.
        rs.addNew();
        rs.setField(QStringLiteral("Tarikh"), 14030101);
        rs.update();
        // Row receipts + 5 is still past the end after one row was added, so it reads as null.
        QVERIFY(rs.value(receipts + 5, idColumn).isNull());
        // The count is exactly one more, both right after the write and after a refresh.
        QCOMPARE(c->recordCount(), long(receipts) + 1);
        c->refresh();
        QVERIFY(!rs.isEmpty());
        QCOMPARE(c->recordCount(), long(receipts) + 1);
    }

    void countAfterReadingPastTheEnd() {
        // Reading a row far past the end first must not make up a count.
        TestFolder f;
        addReceipts(f, 300);
        auto c = openSource(f.connStr(), QStringLiteral("select * from TblMain order by id"));
        Recordset &rs = c->recordset();
        // Refreshing gives a fresh reading. Reading row 5000 of 300 first must leave the count at
        // 300.
        c->refresh();
        QVERIFY(!rs.value(5000, 0).isValid());
        QCOMPARE(c->recordCount(), 300L);
    }

    // --- the receipt view ---------------------------------------------------

    void receiptView_data() {
        // net is what NetW must read. For a complete receipt it is the difference of the two
        // weights either way round: 32000 − 12000 and 32000 − 12000 give 20000, and 20500 − 8000
        // gives 12500. For an open receipt it is 0.
        QTest::addColumn<double>("plate");
        QTest::addColumn<QVariant>("letter");
        QTest::addColumn<double>("firstw");
        QTest::addColumn<int>("secendw");
        QTest::addColumn<int>("compelet");
        QTest::addColumn<double>("net");
        QTest::newRow("open receipt")
            << 1234567.0 << QVariant(QStringLiteral("ب")) << 12000.0 << 0 << 0 << 0.0;
        QTest::newRow("complete, loaded first")
            << 2345678.0 << QVariant(QStringLiteral("ج")) << 32000.0 << 12000 << 1 << 20000.0;
        QTest::newRow("complete, empty first")
            << 3456789.0 << QVariant(QStringLiteral("د")) << 12000.0 << 32000 << 1 << 20000.0;
        QTest::newRow("open, second weight only")
            << 4567891.0 << QVariant(QStringLiteral("-")) << 0.0 << 15000 << 0 << 0.0;
        // An invalid letter marks an edition-1 row, which the test inserts without the edition-3
        // columns.
        QTest::newRow("edition 1 row") << 12345.0 << QVariant() << 8000.0 << 20500 << 1 << 12500.0;
        QTest::newRow("nothing weighed")
            << 7654321.0 << QVariant(QStringLiteral("-")) << 0.0 << 0 << 0 << 0.0;
    }
    void receiptView() {
        QFETCH(double, plate);
        QFETCH(QVariant, letter);
        QFETCH(double, firstw);
        QFETCH(int, secendw);
        QFETCH(int, compelet);
        QFETCH(double, net);
        TestFolder f;
        // Goods 7 and customer 8 are given known names, so the view's joined KalaName and
        // MoshtariName can be checked.
        f.exec(QStringLiteral("INSERT INTO TblKala (kalaid, kalaname, kalaCode) VALUES (7, 'سيمان', 7)"));
        f.exec(QStringLiteral(
            "INSERT INTO tblmoshtari (moshtariid, moshtariname, moshtaricode) VALUES (8, 'احمدي', 8)"));
        if (letter.isValid())
            f.exec(
                QStringLiteral(
                    "INSERT INTO TblMain (Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Ranandeid, "
                    "Mabdaid, Maghsadid, Firstw, Secendw, Compelet) VALUES (14030105, ?, ?, 7, 8, 1, 1, 1, "
                    "?, ?, ?)"),
                {plate, letter, firstw, secendw, compelet});
        else // an edition-1 row leaves the edition-3 columns alone
            f.exec(
                QStringLiteral("INSERT INTO TblMain (Tarikh, Khodroid, Kalaid, Moshtariid, Firstw, Secendw, "
                               "Compelet) VALUES (14030105, ?, 7, 8, ?, ?, ?)"),
                {plate, firstw, secendw, compelet});
        auto c = openSource(f.connStr(), QStringLiteral("select * from QrMain order by ID desc"));
        Recordset &rs = c->recordset();
        QCOMPARE(c->recordCount(), 1L);
        // Every column the receipt view must offer, looked up by name. Both "ID" and "id" must be
        // found.
        for (const char *column :
             {"ID", "id", "Tarikh", "StrTarikh", "Khodroid", "pelak", "Kalaid", "KalaName", "Moshtariid",
              "MoshtariName", "Ranandeid", "Mabdaid", "Maghsadid", "Compelet", "Firstw", "Secendw", "NetW"})
            QVERIFY2(rs.hasField(QLatin1String(column)), column);
        QCOMPARE(rs.integer(QStringLiteral("id")),
                 f.scalar(QStringLiteral("SELECT id FROM TblMain")).toLongLong());
        QCOMPARE(rs.integer(QStringLiteral("Tarikh")), 14030105);
        // StrTarikh is a text form of the date that contains its year.
        QVERIFY(rs.text(QStringLiteral("StrTarikh")).contains(QLatin1String("1403")));
        QCOMPARE(rs.number(QStringLiteral("Khodroid")), plate);
        QCOMPARE(rs.text(QStringLiteral("KalaName")), QStringLiteral("سيمان"));
        QCOMPARE(rs.text(QStringLiteral("MoshtariName")), QStringLiteral("احمدي"));
        QCOMPARE(rs.number(QStringLiteral("Firstw")), firstw);
        QCOMPARE(rs.number(QStringLiteral("Secendw")), double(secendw));
        QCOMPARE(rs.integer(QStringLiteral("Compelet")), compelet);
        // NetW is always a number.
        QCOMPARE(rs.number(QStringLiteral("NetW")), net);
        if (letter.isValid()) {
            QCOMPARE(rs.integer(QStringLiteral("Ranandeid")), 1);
        } else {
            QCOMPARE(rs.integer(QStringLiteral("Ranandeid")), 0);
            QCOMPARE(rs.integer(QStringLiteral("Mabdaid")), 0);
            QCOMPARE(rs.integer(QStringLiteral("Maghsadid")), 0);
        }
        // The plate as a text with all its digits in order, and its letter.
        const QString pelak = rs.text(QStringLiteral("pelak"));
        QString digits;
        for (QChar ch : pelak)
            if (ch.isDigit())
                digits += ch;
        QCOMPARE(digits, QString::number(qint64(plate)));
        // A "-" letter does not have to appear in the plate text. Any other letter does.
        if (letter.isValid() && letter.toString() != QLatin1String("-"))
            QVERIFY2(pelak.contains(letter.toString()), qPrintable(pelak));
    }

    void receiptViewDateText() {
        TestFolder f;
        f.exec(QStringLiteral(
            "INSERT INTO TblMain (Tarikh, Khodroid, Khodroharf) VALUES (14030105, 1234567, 'ب')"));
        f.exec(QStringLiteral(
            "INSERT INTO TblMain (Tarikh, Khodroid, Khodroharf) VALUES (14021229, 1234567, 'ب')"));
        auto c = openSource(f.connStr(), QStringLiteral("select * from QrMain order by ID"));
        // The date 14030105 reads as "1403/01/05" and 14021229 as "1402/12/29": four digits of
        // year, then month and day, each two digits.
        QCOMPARE(c->recordset().text(QStringLiteral("StrTarikh")), QStringLiteral("1403/01/05"));
        c->recordset().moveNext();
        QCOMPARE(c->recordset().text(QStringLiteral("StrTarikh")), QStringLiteral("1402/12/29"));
    }

    // --- pick list ----------------------------------------------------------

    void comboStartsEmpty_data() {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editable") << true;
        QTest::newRow("pick-only") << false;
    }
    void comboStartsEmpty() {
        QFETCH(bool, editable);
        TestFolder f;
        addKala(f, {QStringLiteral("Cement"), QStringLiteral("Sand")});
        DataControl source(QStringLiteral("Adodc3"));
        DataCombo combo(QStringLiteral("DataCombo1"), editable ? DataCombo::Editable : DataCombo::PickOnly);
        // The pick list is tied to its source before the source has a connection. It fills when
        // the source refreshes, without a call on the pick list.
        combo.setRowSource(&source);
        combo.setListField(QStringLiteral("KalaName"));
        // The bound column is given in upper case and the list field in mixed case. Both must
        // still be found.
        combo.setBoundColumn(QStringLiteral("KALAID"));
        QSignalSpy changed(&combo, &DataCombo::changed);
        source.setConnectionString(f.connStr());
        source.setRecordSource(QStringLiteral("select * from TblKala order by kalaname"));
        source.refresh();
        // The three items are "-", Cement and Sand, and filling the list chooses none of them.
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.text(), QString());
        QCOMPARE(combo.boundText(), QString());
        QCOMPARE(combo.currentText(), QString());
        // Filling the list alone emits no changed signal.
        QCOMPARE(changed.size(), 0);
        // Refreshing again with nothing chosen still chooses nothing.
        source.refresh();
        QCOMPARE(combo.text(), QString());
        QCOMPARE(combo.boundText(), QString());
    }

    void comboText_data() {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chosenName"); // the row chosen; empty: none
        QTest::addColumn<QString>("shown");
        for (bool editable : {true, false}) {
            const char *style = editable ? "editable" : "pick-only";
            // Each row gives the text set, the name of the row that must be chosen, and the text
            // the pick list must then show.
            QTest::addRow("%s: a row's text", style) << editable << "Sand"
                                                     << "Sand"
                                                     << "Sand";
            QTest::addRow("%s: a Persian row's text", style) << editable << "سيمان"
                                                             << "سيمان"
                                                             << "سيمان";
            QTest::addRow("%s: the first of two equal texts", style) << editable << "Gravel"
                                                                     << "Gravel"
                                                                     << "Gravel";
            QTest::addRow("%s: empty text", style) << editable << ""
                                                   << ""
                                                   << "";
            // A text that matches no row chooses nothing. An editable list still shows the text; a
            // pick-only list shows nothing.
            QTest::addRow("%s: a text of no row", style) << editable << "Clay"
                                                         << "" << (editable ? "Clay" : "");
        }
    }
    void comboText() {
        QFETCH(bool, editable);
        QFETCH(QString, text);
        QFETCH(QString, chosenName);
        QFETCH(QString, shown);
        TestFolder f;
        // Gravel is stored twice, and in descending id order the newer Gravel is listed first.
        addKala(f, {QStringLiteral("Gravel"), QStringLiteral("Sand"), QStringLiteral("سيمان"),
                    QStringLiteral("Gravel")});
        auto source = openSource(f.connStr(), QStringLiteral("select * from TblKala order by kalaid desc"));
        DataCombo combo(QStringLiteral("DataCombo2"), editable ? DataCombo::Editable : DataCombo::PickOnly);
        combo.setListField(QStringLiteral("kalaname"));
        combo.setBoundColumn(QStringLiteral("kalaid"));
        combo.setRowSource(source.get());
        combo.refresh();
        QCOMPARE(combo.boundText(), QString());
        // Start from another choice so that each case is a change.
        combo.setText(QStringLiteral("-"));
        QCOMPARE(combo.boundText(), QStringLiteral("1"));
        QSignalSpy changed(&combo, &DataCombo::changed);
        combo.setText(text);
        QCOMPARE(combo.text(), shown);
        // The expected bound text: nothing for no row, the newer Gravel's key for Gravel,
        // otherwise the key of the named row.
        const QString bound = chosenName.isEmpty() ? QString()
                              : chosenName == QLatin1String("Gravel")
                                  // the list shows the newer Gravel first
                                  ? QString::number(f.scalar(QStringLiteral("SELECT max(kalaid) FROM TblKala "
                                                                            "WHERE kalaname='Gravel'"))
                                                        .toLongLong())
                                  : QString::number(kalaId(f, chosenName));
        QCOMPARE(combo.boundText(), bound);
        // Each case is exactly one change from "-". This includes the empty text and a text of no
        // row.
        QCOMPARE(changed.size(), 1);
        // The same text again is no change and keeps the choice.
        combo.setText(text);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(combo.boundText(), bound);
    }

    void comboFirstOfEqualTextsAfterPickingTheOther() {
        TestFolder f;
        addKala(f, {QStringLiteral("Gravel"), QStringLiteral("Sand"), QStringLiteral("Gravel")});
        // In id order the items are "-", Gravel, Sand, Gravel. Index 3 is the second Gravel.
        auto source = openSource(f.connStr(), QStringLiteral("select * from TblKala order by kalaid"));
        DataCombo combo(QStringLiteral("DataCombo2"), DataCombo::Editable);
        combo.setListField(QStringLiteral("kalaname"));
        combo.setBoundColumn(QStringLiteral("kalaid"));
        combo.setRowSource(source.get());
        combo.refresh();
        const QString first = QString::number(kalaId(f, QStringLiteral("Gravel")));
        const QString second = QString::number(
            f.scalar(QStringLiteral("SELECT max(kalaid) FROM TblKala WHERE kalaname='Gravel'")).toLongLong());
        // The user picks the second Gravel from the list: that row is chosen.
        combo.setCurrentIndex(3);
        QCOMPARE(combo.boundText(), second);
        // The program sets another text and then Gravel again: the first row.
        combo.setText(QStringLiteral("Sand"));
        combo.setText(QStringLiteral("Gravel"));
        QCOMPARE(combo.boundText(), first);
    }

    void comboUserTyping() {
        TestFolder f;
        addKala(f, {QStringLiteral("Sand"), QStringLiteral("Sandstone")});
        auto source = openSource(f.connStr(), QStringLiteral("select * from TblKala"));
        DataCombo combo(QStringLiteral("DataCombo3"), DataCombo::Editable);
        combo.setListField(QStringLiteral("kalaname"));
        combo.setBoundColumn(QStringLiteral("kalaid"));
        combo.setRowSource(source.get());
        combo.refresh();
        QVERIFY(combo.lineEdit());
        QStringList boundSeen;
        // Records the bound text at each changed signal, so the sequence shows what each key press
        // chose.
        connect(&combo, &DataCombo::changed, this, [&] { boundSeen << combo.boundText(); });
        QTest::keyClicks(combo.lineEdit(), QStringLiteral("Sand"));
        const QString sand = QString::number(kalaId(f, QStringLiteral("Sand")));
        // Four keys give four signals. "S", "Sa" and "San" choose nothing, and only the exact
        // "Sand" chooses its row. The prefix alone does not choose Sandstone or Sand.
        QCOMPARE(boundSeen, (QStringList{QString(), QString(), QString(), sand}));
        QCOMPARE(combo.text(), QStringLiteral("Sand"));
        // Typing one more "s" gives "Sands", which matches no row, so nothing is chosen.
        QTest::keyClicks(combo.lineEdit(), QStringLiteral("s"));
        QCOMPARE(combo.boundText(), QString());
        QTest::keyClick(combo.lineEdit(), Qt::Key_Backspace);
        QCOMPARE(combo.boundText(), sand);
        // Backspace returns to "Sand" and its row. That makes six signals in all, one per key.
        QCOMPARE(boundSeen.size(), 6);
    }

    void comboUserPicks() {
        TestFolder f;
        addKala(f, {QStringLiteral("Sand")});
        // In descending id order Sand comes first and "-" second, so the first Down chooses Sand.
        auto source = openSource(f.connStr(), QStringLiteral("select * from TblKala order by kalaid desc"));
        DataCombo combo(QStringLiteral("DataCombo1"), DataCombo::PickOnly);
        combo.setListField(QStringLiteral("kalaname"));
        combo.setBoundColumn(QStringLiteral("kalaid"));
        combo.setRowSource(source.get());
        combo.refresh();
        QSignalSpy changed(&combo, &DataCombo::changed);
        QTest::keyClick(&combo, Qt::Key_Down);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(combo.text(), QStringLiteral("Sand"));
        QCOMPARE(combo.boundText(), QString::number(kalaId(f, QStringLiteral("Sand"))));
        QTest::keyClick(&combo, Qt::Key_Down);
        QCOMPARE(changed.size(), 2);
        // The second Down moves to "-", whose key is 1.
        QCOMPARE(combo.boundText(), QStringLiteral("1"));
    }

    void comboRefreshKeepsText_data() {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editable") << true;
        QTest::newRow("pick-only") << false;
    }
    void comboRefreshKeepsText() {
        QFETCH(bool, editable);
        TestFolder f;
        addKala(f, {QStringLiteral("Sand"), QStringLiteral("Gravel")});
        // In name order the items are "-", Gravel, Sand.
        auto source = openSource(f.connStr(), QStringLiteral("select * from TblKala order by kalaname"));
        DataCombo combo(QStringLiteral("DataCombo1"), editable ? DataCombo::Editable : DataCombo::PickOnly);
        combo.setListField(QStringLiteral("kalaname"));
        combo.setBoundColumn(QStringLiteral("kalaid"));
        combo.setRowSource(source.get());
        combo.refresh();
        combo.setText(QStringLiteral("Sand"));
        const QString sand = combo.boundText();
        QVERIFY(!sand.isEmpty());
        QSignalSpy changed(&combo, &DataCombo::changed);

        // A new row sorting before the chosen one: the choice follows the text.
        addKala(f, {QStringLiteral("Clay")});
        // Clay sorts before Sand, so Sand moves down one place. The choice follows the text, and
        // no changed signal fires.
        source->refresh();
        QCOMPARE(combo.count(), 4);
        QCOMPARE(combo.text(), QStringLiteral("Sand"));
        QCOMPARE(combo.currentText(), QStringLiteral("Sand"));
        QCOMPARE(combo.boundText(), sand);
        QCOMPARE(changed.size(), 0);

        // The chosen row is renamed away: nothing is chosen any more.
        f.exec(QStringLiteral("UPDATE TblKala SET kalaname='Stone' WHERE kalaid=?"), {sand.toLongLong()});
        source->refresh();
        QCOMPARE(combo.boundText(), QString());
        if (editable) {
            QCOMPARE(combo.text(), QStringLiteral("Sand")); // the typed text stays
            QCOMPARE(changed.size(), 0);
        } else {
            QCOMPARE(combo.text(), QString()); // a pick-only list cannot show it
            QCOMPARE(changed.size(), 1);       // ... and says that its text changed
        }
    }

    // The order of names and the two ways of writing yeh and kaf, as every
    // connection compares them under the collation the lists use.
    void namesCompareAsPersian_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order"); // of a against b: -1, 0 or 1
        // Each row compares a with b and gives the expected sign of the comparison.
        const auto row = [](const char *name, const char *a, const char *b, int order) {
            QTest::newRow(name) << QString::fromUtf8(a) << QString::fromUtf8(b) << order;
        };
        row("Arabic yeh is the Persian yeh", "علي", "علی", 0);
        row("Arabic kaf is the Persian kaf", "كاظم", "کاظم", 0);
        row("both at once", "كريمي", "کریمی", 0);
        row("pe before te", "پرویز", "تقی", -1);
        row("che before he", "چمن", "حسن", -1);
        row("zhe after ze, before sin", "ژاله", "سارا", -1);
        row("ze before zhe", "زهرا", "ژاله", -1);
        row("kaf before gaf", "کاوه", "گلناز", -1);
        row("Arabic kaf before gaf", "كاوه", "گلناز", -1);
        row("gaf before lam", "گلناز", "لیلا", -1);
        row("yeh last", "یاسر", "هادی", 1);
        row("Arabic yeh last too", "ياسر", "هادی", 1);
        row("alef madda before alef", "آرش", "احمد", -1);
        row("shorter name first", "علی", "علیرضا", -1);
        // A name with a blank comes before the same letters without one.
        row("word before its longer word", "علی رضا", "علیرضا", -1);
        row("digits before letters", "12", "الف", -1);
        row("Latin before Persian", "Cement", "آهک", -1);
        row("different names", "علی", "علم", 1);
        row("Persian digits before letters", "۱۲", "الف", -1);
        // The zero-width joiner is passed over when ordering against a different name, but it
        // still separates two names that are otherwise the same.
        row("a joiner does not count in the order", "علی\u200cرضا", "علیزاده", -1);
        row("... but still tells two names apart", "علی\u200cرضا", "علیرضا", 1);
    }
    void namesCompareAsPersian() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        TestFolder f;
        auto db = Database::open(f.connStr());
        // ?1 and ?2 are numbered parameters, so each value is bound once and used in both tests.
        // COLLATE PERSIAN applies to each comparison.
        const QString sql = QStringLiteral("SELECT CASE WHEN ?1 = ?2 COLLATE PERSIAN THEN 0 "
                                           "WHEN ?1 < ?2 COLLATE PERSIAN THEN -1 ELSE 1 END");
        QCOMPARE(db->scalar(sql, {a, b}).toInt(), order);
        // Swapping the arguments must reverse the answer, so the collation gives opposite answers
        // for a against b and b against a.
        QCOMPARE(db->scalar(sql, {b, a}).toInt(), -order);
        // The sort key of a name orders names the same way.
        const QByteArray ka = persianNameKey(a.toUtf8()), kb = persianNameKey(b.toUtf8());
        QCOMPARE(ka < kb ? -1 : kb < ka ? 1 : 0, order);
    }

    // Keys order names as the comparison does for characters of every
    // length of their encoding and at the edges of the ranges the order
    // knows (signs, Persian letters, the rest), bytes that begin no whole
    // character included: every name of one or two of them against every
    // other.
    void nameKeysOrderAsTheComparison() {
        const QList<QByteArray> chars = [] {
            QList<QByteArray> c;
            // Around 0x7F/0x80, 0x7FF/0x800 and 0xFFFF/0x10000 the UTF-8 encoding grows from one
            // to two, two to three, and three to four bytes, so each length is covered on both
            // sides.
            for (const char32_t u : {0x01u,  0x20u,  0x30u,  0x5Au,   0x61u,   0x7Fu,    0x80u,    0x5FFu,
                                     0x600u, 0x60Cu, 0x622u, 0x64Au,  0x6A9u,  0x6CCu,   0x6F1u,   0x6FFu,
                                     0x700u, 0x7FFu, 0x800u, 0x200Cu, 0xFFFFu, 0x10000u, 0x10FFFFu})
                c << QString::fromUcs4(&u, 1).toUtf8();
            // A lone continuation byte, a lone lead byte, and the largest
            // character four bytes can write, past Unicode.
            c << QByteArray("\x80") << QByteArray("\xFF") << QByteArray("\xF7\xBF\xBF\xBF");
            return c;
        }();
        // 26 single pieces and all 26 × 26 pairs make 702 names. Every name is compared with every
        // other, 492804 pairs in all.
        QList<QByteArray> names = chars;
        for (const QByteArray &a : chars)
            for (const QByteArray &b : chars)
                names << a + b;
        QList<QByteArray> keys;
        for (const QByteArray &n : names)
            keys << persianNameKey(n);
        // comparePersianNames may return any negative or positive number, so only its sign is
        // compared with the key order.
        const auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
        for (int i = 0; i < names.size(); ++i)
            for (int j = 0; j < names.size(); ++j) {
                const int byKeys = keys[i] < keys[j] ? -1 : keys[j] < keys[i] ? 1 : 0;
                // On a mismatch both names are printed in hex, because they may not be valid
                // UTF-8.
                if (byKeys != sign(comparePersianNames(names[i], names[j])))
                    QFAIL(qPrintable(QStringLiteral("%1 / %2").arg(QString::fromLatin1(names[i].toHex()),
                                                                   QString::fromLatin1(names[j].toHex()))));
            }
    }

    // A list ordered by name follows the alphabet, whichever yeh or kaf a
    // name was typed with; what is stored stays as typed.
    void listOrderedByName() {
        TestFolder f;
        // Names with Arabic yeh or kaf are mixed among Persian ones, and one Latin name is
        // included.
        const QStringList names = {"یاسر", "ميخ", "پارس",  "بادام", "ژله", "كشمش", "چای",  "زرشک",
                                   "گچ",   "کاه", "سیمان", "آهک",   "اره", "قند",  "لوله", "Cement"};
        addKala(f, names);
        auto c = openSource(f.connStr(),
                            QStringLiteral("select * from TblKala order by kalaname collate PERSIAN"));
        QStringList read;
        for (long r = 0; r < c->recordCount(); ++r)
            read << c->recordset().value(r, 1).toString();
        // "-" and Latin come first. The Arabic-kaf name sits among the kaf names and the
        // Arabic-yeh name among the mim names, each in the place of its Persian spelling, and the
        // text read back keeps the letters it was typed with.
        QCOMPARE(read, (QStringList{"-", "Cement", "آهک", "اره", "بادام", "پارس", "چای", "زرشک", "ژله",
                                    "سیمان", "قند", "کاه", "كشمش", "گچ", "لوله", "ميخ", "یاسر"}));
        // Read from its end first, as a grid scrolled there does.
        auto d = openSource(f.connStr(),
                            QStringLiteral("select * from TblKala order by kalaname collate PERSIAN desc"));
        // Under the descending order the last row is "-" and the first is the last Persian name,
        // so reading from the end gives the same order reversed.
        d->recordset().moveLast();
        QCOMPARE(d->recordset().text(QStringLiteral("kalaname")), QStringLiteral("-"));
        d->recordset().moveFirst();
        QCOMPARE(d->recordset().text(QStringLiteral("kalaname")), QStringLiteral("یاسر"));
    }

    // A list sorted as it is read keeps exactly the order the collation
    // gives: names the same but for yeh or kaf, names with joiners, vowel
    // marks and tatweel, empty and missing names, Latin of either case,
    // digits of three scripts, and a name stored twice.
    void nameListOrderIsTheCollations() {
        TestFolder f;
        // The names include a name stored twice, empty and null names, Latin in three cases,
        // digits of three scripts, and names that differ only by joiner, vowel mark or tatweel.
        addKala(f,
                {"یاسر",   "ياسر",   "علی\u200cرضا", "علیرضا", "علی رضا", "علی", "علي", "عَلی", "علـی", "",
                 "Cement", "cement", "CEMENT",       "12",     "۱۲",      "١٢",  "آهک", "اهک", "مریم", "مریم",
                 "كاشی",   "کاشی",   "x\u00e9",      "\u4e2d", "؟",       "ة",   "ۀ",   "ه"});
        f.exec(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES (NULL, 9001)"));
        auto db = Database::open(f.connStr());
        QList<qint64> expected;
        // The expected order comes from the database's own ORDER BY, so the list must match
        // SQLite's use of the collation row for row.
        Database::Statement st(
            *db, QStringLiteral("SELECT kalaid FROM TblKala ORDER BY kalaname COLLATE PERSIAN"));
        while (st.step())
            expected << st.column(0).toLongLong();
        auto c = openSource(f.connStr(),
                            QStringLiteral("select * from TblKala order by kalaname collate PERSIAN"));
        QList<qint64> read;
        for (long r = 0; r < c->recordCount(); ++r)
            read << c->recordset().value(r, 0).toLongLong();
        QCOMPARE(read, expected);
    }

    // A name list is read with one statement however long it is, not read
    // again while its file is unchanged, and read by two lists of the same
    // source (written with other blanks and case) once.
    void nameListReadOncePerChange() {
        TestFolder f;
        // The recursive query counts from 1 to 1500 and inserts one name per number in a single
        // statement. With "-" this gives 1501 rows.
        f.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                           "INSERT INTO TblKala (kalaname, kalaCode, Ghaymat) "
                           "SELECT 'کالای ' || i, 1000 + i, '' FROM n"));
        auto db = Database::open(f.connStr());
        // StatementLog watches the statements run on this connection. listReads counts the full
        // readings of a list over the named table.
        StatementLog log(*db);
        auto a = openSource(f.connStr(),
                            QStringLiteral("select * from TblKala  order  by  kalaname collate PERSIAN "));
        DataCombo combo(QStringLiteral("DataCombo1"), DataCombo::Editable);
        combo.setListField(QStringLiteral("kalaname"));
        combo.setBoundColumn(QStringLiteral("kalaid"));
        combo.setRowSource(a.get());
        combo.refresh();
        QCOMPARE(combo.count(), 1501);
        // The names sort as text, so the one ending "999" comes after the one ending "1500" and is
        // last, at index 1500.
        QCOMPARE(combo.itemText(1500), QStringLiteral("کالای 999"));
        QCOMPARE(log.listReads(QStringLiteral("TblKala")), 1);

        log.clear();
        a->refresh(); // a click on the list
        auto b = openSource(f.connStr(),
                            QStringLiteral("SELECT * FROM tblkala ORDER BY KalaName COLLATE persian"));
        QCOMPARE(b->recordCount(), 1501);
        QCOMPARE(b->recordset().value(1500, 1).toString(), QStringLiteral("کالای 999"));
        QCOMPARE(combo.count(), 1501);
        // Refreshing the first list and opening the second, with the file unchanged, read nothing.
        QCOMPARE(log.listReads(QStringLiteral("TblKala")), 0);

        // A name saved: read again, once.
        addKala(f, {QStringLiteral("آجر")});
        // After one name is saved, both lists refresh with a single reading between them.
        a->refresh();
        b->refresh();
        QCOMPARE(log.listReads(QStringLiteral("TblKala")), 1);
        QCOMPARE(combo.count(), 1502);
        // The new name sorts right after "-".
        QCOMPARE(combo.itemText(1), QStringLiteral("آجر"));
        QCOMPARE(b->recordset().value(1, 1).toString(), QStringLiteral("آجر"));
    }

    // What a name list remembers never outlives a change of its rows: a
    // save on the same connection, another program's commit, a rename that
    // moves a row, a delete, and rows of a transaction that was rolled back.
    void nameListSeesEveryChange_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("expected"); // after "-", the first row
        // change selects how the names are altered. expected is the list after "-" that every
        // later reading must give.
        QTest::newRow("saved through a data control") << 0 << QStringList{"آجر", "بتن", "سیمان"};
        QTest::newRow("saved by another program") << 1 << QStringList{"آجر", "بتن", "سیمان"};
        QTest::newRow("renamed on the connection") << 2 << QStringList{"بتن", "یونولیت"};
        QTest::newRow("deleted on the connection") << 3 << QStringList{"سیمان"};
        QTest::newRow("added, then rolled back") << 4 << QStringList{"بتن", "سیمان"};
    }
    void nameListSeesEveryChange() {
        QFETCH(int, change);
        QFETCH(QStringList, expected);
        TestFolder f;
        addKala(f, {QStringLiteral("سیمان"), QStringLiteral("بتن")});
        const QString source = QStringLiteral("select * from TblKala order by kalaname collate PERSIAN");
        auto list = openSource(f.connStr(), source);
        QCOMPARE(listedNames(*list), (QStringList{"بتن", "سیمان"}));
        // The Database the list reads through. Changes 2 to 4 go straight through it.
        Database &db = list->database();
        switch (change) {
        case 0: {
            auto writer = openSource(f.connStr(), QStringLiteral("select * from TblKala where kalaid = 0"));
            writer->recordset().addNew();
            writer->recordset().setField(QStringLiteral("kalaname"), QStringLiteral("آجر"));
            writer->recordset().setField(QStringLiteral("kalaCode"), 77);
            writer->recordset().update();
            break;
        }
        case 1: {
            // A second, separate connection to the same file stands in for another program. Its
            // commit is unknown to the list's connection.
            auto other =
                Database::openFile(f.file(QStringLiteral("Data/db.mdb")), testDatabasePassword(), false);
            other->execute(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, 77)"),
                           {QStringLiteral("آجر")});
            break;
        }
        case 2:
            db.execute(QStringLiteral("UPDATE TblKala SET kalaname = ? WHERE kalaname = ?"),
                       {QStringLiteral("یونولیت"), QStringLiteral("سیمان")});
            break;
        case 3:
            db.execute(QStringLiteral("DELETE FROM TblKala WHERE kalaname = ?"), {QStringLiteral("بتن")});
            break;
        case 4: {
            db.begin();
            db.execute(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, 78)"),
                       {QStringLiteral("آجر")});
            // Inside the transaction its own row is read...
            auto inside = openSource(f.connStr(), source);
            QCOMPARE(listedNames(*inside), (QStringList{"آجر", "بتن", "سیمان"}));
            db.rollback();
            break; // ... and never remembered past the rollback.
        }
        }
        // After the change, both the refreshed list and a freshly opened one must give exactly the
        // expected names.
        list->refresh();
        QCOMPARE(listedNames(*list), expected);
        auto fresh = openSource(f.connStr(), source);
        QCOMPARE(listedNames(*fresh), expected);
    }

    // A cache handed out by the connection is as current as the file: a
    // write it was not told of (another program's, a statement of its own)
    // has emptied it before the caller sees it, with no step of the caller's.
    void cacheHandedOutCurrent_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("kept");
        QTest::newRow("nothing written") << 0 << true;
        QTest::newRow("written by another connection") << 1 << false;
        QTest::newRow("written on the connection, not told") << 2 << false;
        QTest::newRow("written by another connection, asked inside a transaction") << 3 << true;
    }
    void cacheHandedOutCurrent() {
        // A cache that remembers one number. Both being cleared and being told of a write reset it
        // to 0, so a 0 shows the connection emptied it.
        struct Remembered : Database::Cache {
            int value = 0;
            void clear() override { value = 0; }
            void written(Database &, const Database::WriteNote &) override { value = 0; }
        };
        QFETCH(int, change);
        QFETCH(bool, kept);
        TestFolder f;
        auto db = Database::open(f.connStr());
        // cache<T>() hands out the same instance each time on a connection, so the 7 set here is
        // read back.
        db->cache<Remembered>().value = 7;
        QCOMPARE(db->cache<Remembered>().value, 7);
        const auto insertKala = [](Database &on) {
            on.execute(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, 77)"),
                       {QStringLiteral("آجر")});
        };
        std::shared_ptr<Database> other;
        // Changes 1 and 3 write through a separate connection, and change 2 writes with execute on
        // the same connection, without telling the cache.
        if (change == 1 || change == 3) {
            other = Database::openFile(f.file(QStringLiteral("Data/db.mdb")), testDatabasePassword(), false);
            insertKala(*other);
        } else if (change == 2) {
            insertKala(*db);
        }
        if (change == 3) {
            // Inside a transaction the cache is handed out as it is: what
            // it holds is caught up once the transaction ends.
            db->begin();
            // Inside the transaction the cache is handed out as it is, still 7. Once the rollback
            // ends the transaction, it is caught up and reads 0.
            QCOMPARE(db->cache<Remembered>().value, 7);
            db->rollback();
            QCOMPARE(db->cache<Remembered>().value, 0);
            return;
        }
        // With nothing written the 7 is kept. After an untold write by either connection it has
        // been emptied.
        QCOMPARE(db->cache<Remembered>().value, kept ? 7 : 0);
    }

    // A name list is read again only when its own table may have changed:
    // the data layer's own writes to another table leave it, its own writes
    // to the list's table are mended into it, and a change the connection
    // was not told of (another program, a statement of its own, a rollback)
    // has it read whole again.
    void nameListReadAgainOnlyForItsTable_data() {
        QTest::addColumn<int>("change");
        // reads is the number of full readings of the list the refresh may take.
        QTest::addColumn<int>("reads");
        QTest::addColumn<bool>("added"); // "آجر" is among the names after it
        QTest::newRow("receipt saved through a data control") << 0 << 0 << false;
        QTest::newRow("name saved through a data control") << 1 << 0 << true;
        QTest::newRow("name saved by another program") << 2 << 1 << true;
        QTest::newRow("receipt saved by another program") << 3 << 1 << false;
        QTest::newRow("name saved by an untold statement") << 4 << 1 << true;
        QTest::newRow("name saved through a data control, rolled back") << 5 << 1 << false;
    }
    void nameListReadAgainOnlyForItsTable() {
        QFETCH(int, change);
        QFETCH(int, reads);
        QFETCH(bool, added);
        TestFolder f;
        addKala(f, {QStringLiteral("سیمان"), QStringLiteral("بتن")});
        const QString source = QStringLiteral("select * from TblKala order by kalaname collate PERSIAN");
        auto list = openSource(f.connStr(), source);
        QCOMPARE(listedNames(*list), (QStringList{"بتن", "سیمان"}));
        Database &db = list->database();
        StatementLog log(db);
        // Adds a row with the name used in the expected list and a free code. It does not call
        // update.
        const auto addName = [&](Recordset &rs) {
            rs.addNew();
            rs.setField(QStringLiteral("kalaname"), QStringLiteral("آجر"));
            rs.setField(QStringLiteral("kalaCode"), 77);
        };
        switch (change) {
        case 0: {
            // A receipt written through a data control goes to TblMain, another table, so the list
            // over TblKala is left as it is.
            auto receipt = openSource(f.connStr(), QStringLiteral("select * from TblMain where id=0"));
            receipt->recordset().addNew();
            receipt->recordset().setField(QStringLiteral("Tarikh"), 14030105);
            receipt->recordset().setField(QStringLiteral("Khodroid"), 1234567);
            receipt->recordset().update();
            break;
        }
        case 1: {
            auto writer = openSource(f.connStr(), QStringLiteral("select * from TblKala where kalaid = 0"));
            addName(writer->recordset());
            writer->recordset().update();
            break;
        }
        case 2:
        case 3: {
            auto other =
                Database::openFile(f.file(QStringLiteral("Data/db.mdb")), testDatabasePassword(), false);
            if (change == 2)
                other->execute(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, 77)"),
                               {QStringLiteral("آجر")});
            else
                other->execute(
                    QStringLiteral("INSERT INTO TblMain (Tarikh, Khodroid) VALUES (14030105, 1234567)"));
            break;
        }
        case 4:
            db.execute(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, 77)"),
                       {QStringLiteral("آجر")});
            break;
        case 5: {
            auto writer = openSource(f.connStr(), QStringLiteral("select * from TblKala where kalaid = 0"));
            bool failed = false;
            try {
                // The second callback throws after the first filled the row, so the whole
                // transaction rolls back. The list must then be read again, because a rollback is
                // not mended.
                writer->recordset().updateInTransaction(addName, [](Recordset &) {
                    throw DataError(QStringLiteral("the receipt that goes with it failed"));
                });
            } catch (const DataError &) {
                failed = true;
            }
            QVERIFY(failed);
            break;
        }
        }
        list->refresh();
        const QStringList expected = added ? QStringList{"آجر", "بتن", "سیمان"} : QStringList{"بتن", "سیمان"};
        QCOMPARE(listedNames(*list), expected);
        QCOMPARE(log.listReads(QStringLiteral("TblKala")), reads);
    }

    // A name list whose rows hang on more than one row of one table (a view,
    // a subquery in its filter) is read again after every write of the data
    // layer, whichever table it went to: a receipt saved puts its goods
    // among "the goods on receipts", a name saved shows in a view of names.
    void nameListOfOtherRowsSeesOwnWrites_data() {
        QTest::addColumn<QString>("source");
        // receipt chooses the write: a receipt for one of the goods, or a new name.
        QTest::addColumn<bool>("receipt"); // the write: a receipt of بتن, else the name آجر
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("goods on receipts, a receipt saved")
            << "select * from TblKala where kalaid in (select Kalaid from TblMain) "
               "order by kalaname collate PERSIAN"
            << true << QStringList{"سیمان"} << QStringList{"بتن", "سیمان"};
        QTest::newRow("a view of the names, a name saved")
            << "select * from KalaNames order by kalaname collate PERSIAN" << false
            << QStringList{"بتن", "سیمان"} << QStringList{"آجر", "بتن", "سیمان"};
        QTest::newRow("a view of the names, a receipt saved")
            << "select * from KalaNames order by kalaname collate PERSIAN" << true
            << QStringList{"بتن", "سیمان"} << QStringList{"بتن", "سیمان"};
    }
    void nameListOfOtherRowsSeesOwnWrites() {
        QFETCH(QString, source);
        QFETCH(bool, receipt);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        TestFolder f;
        addKala(f, {QStringLiteral("سیمان"), QStringLiteral("بتن")});
        // A view over TblKala, so a list over the view depends on rows of a table the list does
        // not name.
        f.exec(QStringLiteral("CREATE VIEW KalaNames AS SELECT kalaid, kalaname FROM TblKala"));
        // One receipt already uses the first goods, so the goods-on-receipts list starts with that
        // one name.
        f.exec(QStringLiteral("INSERT INTO TblMain (Tarikh, Khodroid, Kalaid) VALUES (14030105, 1234567, ?)"),
               {kalaId(f, QStringLiteral("سیمان"))});
        // Skips the "-" row wherever it sorts, since the first two sources may not contain it.
        const auto names = [](DataControl &c) {
            QStringList n;
            for (long r = 0; r < c.recordCount(); ++r)
                if (c.recordset().value(r, 1).toString() != QLatin1String("-"))
                    n << c.recordset().value(r, 1).toString();
            return n;
        };
        auto list = openSource(f.connStr(), source);
        QCOMPARE(names(*list), before);
        // A receipt for the second goods adds that name to the goods-on-receipts list. A new name
        // adds itself to the view of names, and the receipt leaves that view as it was.
        if (receipt) {
            auto writer = openSource(f.connStr(), QStringLiteral("select * from TblMain where id=0"));
            writer->recordset().addNew();
            writer->recordset().setField(QStringLiteral("Tarikh"), 14030105);
            writer->recordset().setField(QStringLiteral("Khodroid"), 7654321);
            writer->recordset().setField(QStringLiteral("Kalaid"), kalaId(f, QStringLiteral("بتن")));
            writer->recordset().update();
        } else {
            auto writer = openSource(f.connStr(), QStringLiteral("select * from TblKala where kalaid = 0"));
            writer->recordset().addNew();
            writer->recordset().setField(QStringLiteral("kalaname"), QStringLiteral("آجر"));
            writer->recordset().setField(QStringLiteral("kalaCode"), 77);
            writer->recordset().update();
        }
        list->refresh();
        QCOMPARE(names(*list), after);
    }

    // A list mended after the data layer's own write of one row is the list
    // a full reading gives: the same rows, values and order, names of the
    // same key (the same name, or the same but for yeh or kaf) in the order
    // of their ids, for a row added, renamed (to the top, into a tie, to the
    // other yeh, to nothing) and deleted, in a list of a few hundred names.
    void nameListMendedAsReadAfresh_data() {
        QTest::addColumn<int>("change");
        // change selects the write: 0 adds, 1 renames, 2 deletes. name is the new name, and an
        // empty name on rename keeps the old name.
        QTest::addColumn<QString>("name"); // the new name
        // row is the list position changed, and -1 means the last row.
        QTest::addColumn<int>("row");      // the row of the list changed
        QTest::newRow("added") << 0 << "ماسه 3" << 0;
        QTest::newRow("added, the name of others") << 0 << "سیمان" << 0;
        QTest::newRow("added, the other kaf of others") << 0 << "كاشی" << 0;
        QTest::newRow("added, empty") << 0 << "" << 0;
        QTest::newRow("renamed to the top") << 1 << "آ" << 150;
        QTest::newRow("renamed to the end") << 1 << "\u4e2d" << 3;
        QTest::newRow("renamed into a tie") << 1 << "بتن" << 200;
        QTest::newRow("renamed to the other yeh") << 1 << "علي 2" << 120;
        QTest::newRow("renamed, same place") << 1 << "" << 60;
        QTest::newRow("deleted") << 2 << "" << 150;
        QTest::newRow("deleted, the first of a tie") << 2 << "" << 1;
        QTest::newRow("deleted, the last row") << 2 << "" << -1;
    }
    void nameListMendedAsReadAfresh() {
        QFETCH(int, change);
        QFETCH(QString, name);
        QFETCH(int, row);
        TestFolder f;
        const QStringList pool{"سیمان", "بتن", "آجر",    "گچ",     "ماسه", "علی", "علي",         "کاشی",
                               "كاشی",  "",    "Cement", "cement", "12",   "۱۲",  "شن\u200cریزه"};
        {
            auto db = Database::open(f.connStr());
            db->begin();
            // Every fourth row takes a pool name alone, and the others add a blank and i % 5. For
            // example, row 0 is the first pool name, row 1 is the second with " 1", and row 9,
            // whose pool name is empty, becomes " 4". Ghaymat holds i as text and every code is
            // unique.
            for (int i = 0; i < 300; ++i)
                db->execute(
                    QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode, Ghaymat) VALUES (?, ?, ?)"),
                    {i % 4 == 0 ? pool[i % pool.size()]
                                : pool[i % pool.size()] + QLatin1Char(' ') + QString::number(i % 5),
                     2000 + i, QString::number(i)});
            db->commit();
        }
        const QString source = QStringLiteral("select * from TblKala order by kalaname collate PERSIAN");
        auto list = openSource(f.connStr(), source);
        Recordset &rs = list->recordset();
        // 300 rows plus "-".
        QCOMPARE(list->recordCount(), 301L);
        // The log starts after the first reading, so it counts only what the change and the
        // refresh read.
        StatementLog log(list->database());
        switch (change) {
        case 0: {
            auto writer = openSource(f.connStr(), QStringLiteral("select * from TblKala where kalaid = 0"));
            writer->recordset().addNew();
            writer->recordset().setField(QStringLiteral("kalaname"), name);
            writer->recordset().setField(QStringLiteral("kalaCode"), 9000);
            writer->recordset().update();
            break;
        }
        case 1:
            rs.move(row);
            // An empty name on a rename leaves the name as it was. Setting Ghaymat ensures the
            // update still writes the row.
            if (!name.isEmpty())
                rs.setField(QStringLiteral("kalaname"), name);
            rs.setField(QStringLiteral("Ghaymat"), QStringLiteral("changed"));
            rs.update();
            break;
        case 2:
            // -1 is turned into the last position, counted before the delete.
            rs.move(row < 0 ? list->recordCount() - 1 : row);
            rs.deleteCurrent();
            break;
        }
        list->refresh();
        // The list was mended after the write, not read again.
        QCOMPARE(log.listReads(QStringLiteral("TblKala")), 0);

        // The database's own sort, equal names in the order of their ids.
        Database::Statement st(
            list->database(),
            QStringLiteral("SELECT * FROM TblKala ORDER BY kalaname COLLATE PERSIAN, kalaid"));
        const QStringList fields = rs.fieldNames();
        QCOMPARE(fields.size(), st.columnCount());
        long r = 0;
        while (st.step()) {
            QVERIFY2(r < list->recordCount(), "fewer rows than the file holds");
            for (int c = 0; c < st.columnCount(); ++c)
                QVERIFY2(rs.value(r, c) == st.column(c),
                         qPrintable(QStringLiteral("row %1, %2: %3, not %4")
                                        .arg(r)
                                        .arg(fields[c], rs.value(r, c).toString(), st.column(c).toString())));
            ++r;
        }
        QCOMPARE(list->recordCount(), r);
    }

    // A name list gives every cell as the file holds it, of the same kind:
    // texts longer than the room kept for names and more names than fit in
    // one piece of it, empty texts apart from missing ones, whole numbers,
    // reals and bytes; read afresh and after its own writes mended it.
    void nameListKeepsCellsAsRead() {
        TestFolder f;
        {
            auto db = Database::open(f.connStr());
            db->begin();
            // Both texts are 70000 characters, longer than any room the list may set aside for a
            // name.
            db->execute(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode, Ghaymat) VALUES (?, 1, ?)"),
                        {QString(70000, QChar(0x0628)), QString(70000, QChar(0x0645))});
            // Codes are 5000 + i, with .5 added unless i is a multiple of 3. Ghaymat cycles
            // through null, an empty text, two raw bytes and an integer: row 2 has code 5002.5
            // with two bytes, row 3 has 5003.5 with the integer 3.
            for (int i = 0; i < 3000; ++i)
                db->execute(
                    QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode, Ghaymat) VALUES (?, ?, ?)"),
                    {QStringLiteral("مصالح ساختمانی شماره %1").arg(i), 5000 + i + (i % 3 ? 0.5 : 0.0),
                     i % 4 == 0   ? QVariant()
                     : i % 4 == 1 ? QVariant(QStringLiteral(""))
                     : i % 4 == 2 ? QVariant(QByteArray("\x00\xff", 2))
                                  : QVariant(qlonglong(i))});
            db->execute(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES ('', 2)"));
            db->execute(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES (NULL, 3)"));
            db->commit();
        }
        // Two cells are the same only when their types and values match and, for texts, both are
        // null or both are not. This keeps an empty name apart from a missing one.
        const auto same = [](const QVariant &a, const QVariant &b) {
            return a.typeId() == b.typeId() && a == b &&
                   (a.typeId() != QMetaType::QString || a.toString().isNull() == b.toString().isNull());
        };
        auto list = openSource(f.connStr(),
                               QStringLiteral("select * from TblKala order by kalaname collate PERSIAN"));
        Recordset &rs = list->recordset();
        for (int pass = 0; pass < 2; ++pass) {
            // The second pass renames row 1500 to a 50000-character name. The list must be mended
            // around it without reading again, and still match the file.
            if (pass == 1) {
                // One row written, the list mended, not read again.
                StatementLog log(list->database());
                rs.move(1500);
                rs.setField(QStringLiteral("kalaname"), QString(50000, QChar(0x067E)));
                rs.update();
                list->refresh();
                QCOMPARE(log.listReads(QStringLiteral("TblKala")), 0);
            }
            Database::Statement st(
                list->database(),
                QStringLiteral("SELECT * FROM TblKala ORDER BY kalaname COLLATE PERSIAN, kalaid"));
            long r = 0;
            while (st.step()) {
                QVERIFY2(r < list->recordCount(), "fewer rows than the file holds");
                for (int c = 0; c < st.columnCount(); ++c)
                    QVERIFY2(
                        same(rs.value(r, c), st.column(c)),
                        qPrintable(QStringLiteral("pass %1, row %2, column %3").arg(pass).arg(r).arg(c)));
                ++r;
            }
            QCOMPARE(list->recordCount(), r);
        }
    }

    // A name longer than a text's place among the column's characters can
    // say (a damaged or crafted file) is kept as it is, read afresh and after
    // the list's own write mended it.
    void nameListKeepsAHugeName() {
        TestFolder f;
        // 2^24 = 16777216 characters in one name.
        const qsizetype huge = qsizetype(1) << 24;
        // Removes every row, the "-" row included, so the list holds only the three names inserted
        // below.
        f.exec(QStringLiteral("DELETE FROM TblKala"));
        {
            QString name(huge, QLatin1Char('z'));
            // The first character differs from the z's that follow, which places the name second
            // in the order and lets the check below confirm both its start and its length.
            name[0] = QChar(0x0628);
            f.exec(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, 1)"), {name});
        }
        f.exec(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES ('آجر', 2)"));
        f.exec(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES ('سيمان', 3)"));
        auto list = openSource(f.connStr(),
                               QStringLiteral("select * from TblKala order by kalaname collate PERSIAN"));
        Recordset &rs = list->recordset();
        const int nameColumn = int(rs.fieldNames().indexOf(QStringLiteral("kalaname")));
        QVERIFY(nameColumn >= 0);
        // Three rows, the short name first and the huge name second with its length, first
        // character and z count unchanged.
        const auto check = [&] {
            QCOMPARE(list->recordCount(), 3L);
            QCOMPARE(rs.value(0, nameColumn).toString(), QStringLiteral("آجر"));
            const QString kept = rs.value(1, nameColumn).toString();
            QCOMPARE(kept.size(), huge);
            QCOMPARE(kept.front(), QChar(0x0628));
            QCOMPARE(kept.count(QLatin1Char('z')), huge - 1);
        };
        check();
        // Another row renamed: the list is mended around the huge name.
        rs.move(2);
        rs.setField(QStringLiteral("kalaname"), QStringLiteral("شن"));
        rs.update();
        list->refresh();
        check();
        QCOMPARE(rs.value(2, nameColumn).toString(), QStringLiteral("شن"));
    }

    // A pick list finds a name typed with the other yeh or kaf; a text that
    // is exactly a row's text keeps choosing that row.
    void comboFoldsYehAndKaf_data() {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("text");
        // The row column is the stored name the pick list must choose, and empty means none.
        QTest::addColumn<QString>("row"); // the stored name of the row chosen; empty: none
        for (bool editable : {true, false}) {
            const char *style = editable ? "editable" : "pick-only";
            QTest::addRow("%s: Arabic yeh typed, Persian stored", style) << editable << "علي"
                                                                         << "علی";
            QTest::addRow("%s: Persian kaf typed, Arabic stored", style) << editable << "کاشی"
                                                                         << "كاشی";
            QTest::addRow("%s: both mixed", style) << editable << "کاشي"
                                                   << "كاشی";
            QTest::addRow("%s: exact Arabic text of two", style) << editable << "مريم"
                                                                 << "مريم";
            QTest::addRow("%s: exact Persian text of two", style) << editable << "مریم"
                                                                  << "مریم";
            QTest::addRow("%s: another name", style) << editable << "علیرضا"
                                                     << "";
        }
    }
    void comboFoldsYehAndKaf() {
        QFETCH(bool, editable);
        QFETCH(QString, text);
        QFETCH(QString, row);
        TestFolder f;
        // One name is stored with Persian yeh, one with Arabic kaf, and one name twice, once with
        // each yeh.
        addKala(f, {"علی", "كاشی", "مريم", "مریم"});
        auto source = openSource(f.connStr(), QStringLiteral("select * from TblKala order by kalaid"));
        DataCombo combo(QStringLiteral("DataCombo1"), editable ? DataCombo::Editable : DataCombo::PickOnly);
        combo.setListField(QStringLiteral("kalaname"));
        combo.setBoundColumn(QStringLiteral("kalaid"));
        combo.setRowSource(source.get());
        combo.refresh();
        // The expected bound key of the stored name, found with kalaId, or nothing.
        const QString bound = row.isEmpty() ? QString() : QString::number(kalaId(f, row));
        combo.setText(text);
        QCOMPARE(combo.boundText(), bound);
        // An editable list shows what was typed; a pick-only one its row.
        QCOMPARE(combo.text(), editable ? text : row);
        // The list read again chooses the same row.
        source->refresh();
        QCOMPARE(combo.boundText(), bound);
        if (editable) {
            // Typed by the user, key by key.
            combo.setText(QString());
            combo.lineEdit()->setFocus();
            // Typed key by key into the line edit, the text must end with the same choice as when
            // it was set at once.
            typeText(combo.lineEdit(), text);
            QCOMPARE(combo.text(), text);
            QCOMPARE(combo.boundText(), bound);
        }
        // Nothing stored changed.
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblKala WHERE kalaname IN (?, ?, ?, ?)"),
                          {"علی", "كاشی", "مريم", "مریم"})
                     .toInt(),
                 4);
    }

    // An empty text in a list of names chooses the first row without a name
    // (missing names sort before empty ones), and none when every row has
    // one, also a name of marks and joiners alone.
    void comboFindsTheEmptyName_data() {
        QTest::addColumn<QStringList>("names"); // "null": a missing name
        // chosen is an index into names, and its key is the bound text expected. -1 means nothing
        // is chosen.
        QTest::addColumn<int>("chosen");        // which of them; -1: none
        QTest::newRow("a missing and an empty name") << QStringList{"بتن", "", "null", "آجر"} << 2;
        QTest::newRow("an empty name") << QStringList{"بتن", "", "آجر"} << 1;
        QTest::newRow("names of joiners and marks only") << QStringList{"\u200c", "\u0640", "\u064e"} << -1;
    }
    void comboFindsTheEmptyName() {
        QFETCH(QStringList, names);
        QFETCH(int, chosen);
        TestFolder f;
        // Removes every row, "-" included, so only the rows of this case can match the empty text.
        f.exec(QStringLiteral("DELETE FROM TblKala"));
        QList<qint64> ids;
        for (const QString &name : names) {
            f.exec(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, ?)"),
                   {name == QLatin1String("null") ? QVariant() : QVariant(name), 100 + ids.size()});
            ids << f.scalar(QStringLiteral("SELECT max(kalaid) FROM TblKala")).toLongLong();
        }
        auto source = openSource(f.connStr(),
                                 QStringLiteral("select * from TblKala order by kalaname collate PERSIAN"));
        DataCombo combo(QStringLiteral("DataCombo1"), DataCombo::Editable);
        combo.setListField(QStringLiteral("kalaname"));
        combo.setBoundColumn(QStringLiteral("kalaid"));
        combo.setRowSource(source.get());
        combo.refresh();
        // Setting "x" first makes the empty text a change that the pick list must look up.
        combo.setText(QStringLiteral("x"));
        combo.setText(QString());
        QCOMPARE(combo.boundText(), chosen < 0 ? QString() : QString::number(ids[chosen]));
    }

    // Rows that cannot be read at a refresh (here a row whose column fails in
    // SQLite, as a busy or replaced file fails part way) leave the list whole
    // as it was, its choice included; the failure stays inside the list.
    void comboKeepsItsRowsWhenTheyCannotBeRead_data() {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editable") << true;
        QTest::newRow("pick-only") << false;
    }
    void comboKeepsItsRowsWhenTheyCannotBeRead() {
        QFETCH(bool, editable);
        TestFolder f;
        QStringList names;
        // Zero-padded numbers make the text order the same as the number order. Kala 43 is at
        // index 43, after "-".
        for (int i = 1; i <= 44; ++i)
            names << QStringLiteral("Kala %1").arg(i, 2, 10, QLatin1Char('0'));
        addKala(f, names);
        // Ghaymat 'x' makes its row fail when read: abs() of the smallest integer.
        auto source =
            openSource(f.connStr(), QStringLiteral("select kalaid, kalaname, case when Ghaymat = 'x' "
                                                   "then abs(-9223372036854775807 - 1) else 0 end as v "
                                                   "from TblKala order by kalaname"));
        DataCombo combo(QStringLiteral("DataCombo1"), editable ? DataCombo::Editable : DataCombo::PickOnly);
        combo.setListField(QStringLiteral("kalaname"));
        combo.setBoundColumn(QStringLiteral("kalaid"));
        combo.setRowSource(source.get());
        combo.refresh();
        QCOMPARE(combo.count(), 45);
        combo.setCurrentIndex(43); // "Kala 43", in the second block of rows
        const QString bound = combo.boundText();
        QCOMPARE(combo.text(), QStringLiteral("Kala 43"));

        // Three rows are deleted and one is made unreadable, so a reading that worked would give
        // 42 rows but this one fails part way.
        f.exec(QStringLiteral("DELETE FROM TblKala WHERE kalaname IN ('Kala 01', 'Kala 02', 'Kala 03')"));
        f.exec(QStringLiteral("UPDATE TblKala SET Ghaymat = 'x' WHERE kalaname = 'Kala 40'"));
        // The failure is reported only as a warning whose text starts with the list's name.
        // ignoreMessage expects that warning, and refresh does not throw.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^pick list DataCombo1: ")));
        source->refresh();
        // The old 45 rows, the chosen Kala 43 and its key are all kept.
        QCOMPARE(combo.count(), 45);
        QCOMPARE(combo.itemText(44), QStringLiteral("Kala 44"));
        QCOMPARE(combo.text(), QStringLiteral("Kala 43"));
        QCOMPARE(combo.boundText(), bound);

        // Readable again: the next refresh brings the rows of now.
        f.exec(QStringLiteral("UPDATE TblKala SET Ghaymat = '' WHERE kalaname = 'Kala 40'"));
        source->refresh();
        // With the bad row readable again, the refresh gives the 42 rows of now and keeps the
        // choice by its text.
        QCOMPARE(combo.count(), 42);
        QCOMPARE(combo.text(), QStringLiteral("Kala 43"));
        QCOMPARE(combo.boundText(), bound);
    }

    // A refresh of the list's source that fails as a whole (the file held
    // by another program past the wait for its lock, the table gone) leaves
    // the list with its rows and its choice; the next refresh that works
    // brings the rows of now.
    void comboKeepsItsRowsWhenTheRefreshFails_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("editable");
        for (const char *cause : {"busy", "table gone"})
            for (bool editable : {true, false})
                QTest::addRow("%s, %s", cause, editable ? "editable" : "pick-only")
                    << QString::fromLatin1(cause) << editable;
    }
    void comboKeepsItsRowsWhenTheRefreshFails() {
        QFETCH(QString, cause);
        QFETCH(bool, editable);
        TestFolder f;
        addKala(f, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        const QString bound = QString::number(kalaId(f, QStringLiteral("b")));
        auto source = openSource(f.connStr(), QStringLiteral("select * from TblKala order by kalaname"));
        DataCombo combo(QStringLiteral("DataCombo1"), editable ? DataCombo::Editable : DataCombo::PickOnly);
        combo.setListField(QStringLiteral("kalaname"));
        combo.setBoundColumn(QStringLiteral("kalaid"));
        combo.setRowSource(source.get());
        combo.refresh();
        combo.setCurrentIndex(2); // "-", a, b, c
        QCOMPARE(combo.text(), QStringLiteral("b"));
        QSignalSpy changed(&combo, &DataCombo::changed);

        {
            std::unique_ptr<BusyFiles> busy;
            if (cause == QLatin1String("busy")) {
                // The file is closed so the refresh must open it anew and meet the refusals, which
                // last for good.
                Database::closeFile(f.file(QStringLiteral("Data/db.mdb")));
                busy = std::make_unique<BusyFiles>();
                busy->refuse(-1);
            } else {
                // Renaming the table makes the source's statement fail as a whole.
                f.exec(QStringLiteral("ALTER TABLE TblKala RENAME TO Gone"));
            }
            // The refresh throws and leaves the source closed, but the pick list keeps its four
            // rows, its choice and its silence.
            QVERIFY_THROWS_EXCEPTION(DataError, source->refresh());
            QVERIFY(!source->isOpen());
            QCOMPARE(combo.count(), 4);
            QCOMPARE(combo.itemText(3), QStringLiteral("c"));
            QCOMPARE(combo.text(), QStringLiteral("b"));
            QCOMPARE(combo.boundText(), bound);
            QCOMPARE(changed.count(), 0);
            if (busy) {
                // The refusals end before the file is closed, so no connection made while it was
                // busy lingers into the next steps.
                busy.reset();
                Database::closeFile(f.file(QStringLiteral("Data/db.mdb")));
            }
        }

        if (cause != QLatin1String("busy"))
            f.exec(QStringLiteral("ALTER TABLE Gone RENAME TO TblKala"));
        // Deleting a gives the working refresh something new to show: "-", b and c.
        f.exec(QStringLiteral("DELETE FROM TblKala WHERE kalaname = 'a'"));
        source->refresh();
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.text(), QStringLiteral("b"));
        QCOMPARE(combo.boundText(), bound);
    }

    // --- grid ---------------------------------------------------------------

    void gridColumnsAndFormat() {
        TestFolder f;
        // Receipt 1 is open, so NetW is 0. Receipt 2 weighs 32000 and 12000 and is complete, so
        // NetW is 20000. Both name goods 1, whose name is "-".
        f.exec(QStringLiteral(
            "INSERT INTO TblMain (id, Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Firstw, "
            "Secendw, Compelet) VALUES (1, 14030105, 1234567, 'ب', 1, 1, 1234567, 0, 0)"));
        f.exec(QStringLiteral(
            "INSERT INTO TblMain (id, Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Firstw, "
            "Secendw, Compelet) VALUES (2, 14030105, 2345678, 'ج', 1, 1, 32000, 12000, 1)"));
        auto source = openSource(f.connStr(), QStringLiteral("select * from QrMain order by ID"));
        DataGrid grid(QStringLiteral("DataGrid1"));
        grid.addColumn(QStringLiteral("شماره"), QStringLiteral("id"));
        // The field is given in upper case. The "#,##0" format groups digits by thousands, so
        // 1234567 shows as "1,234,567".
        grid.addColumn(QStringLiteral("وزن اول"), QStringLiteral("FIRSTW"), QStringLiteral("#,##0"));
        grid.addColumn(QStringLiteral("خالص"), QStringLiteral("NetW"), QStringLiteral("#,##0"));
        grid.addColumn(QStringLiteral("كالا"), QStringLiteral("KalaName"));
        grid.setDataSource(source.get());
        QCOMPARE(grid.columnCountBound(), 4);
        QCOMPARE(grid.columnCaption(1), QStringLiteral("وزن اول"));
        QCOMPARE(grid.columnField(1), QStringLiteral("FIRSTW"));
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("وزن اول"));
        QCOMPARE(grid.model()->rowCount(), 2);
        QCOMPARE(grid.cellText(0, 0), QStringLiteral("1"));
        QCOMPARE(grid.cellText(0, 1), QStringLiteral("1,234,567"));
        QCOMPARE(grid.cellText(0, 2), QStringLiteral("0"));
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("32,000"));
        QCOMPARE(grid.cellText(1, 2), QStringLiteral("20,000"));
        QCOMPARE(grid.cellText(1, 3), QStringLiteral("-"));

        // A refresh of the data control shows the new rows.
        f.exec(QStringLiteral(
            "INSERT INTO TblMain (id, Tarikh, Khodroid, Firstw) VALUES (3, 14030105, 1234567, 999)"));
        // A refresh of the data control alone brings the third row into the grid. Its weight 999
        // shows without a separator.
        source->refresh();
        QCOMPARE(grid.model()->rowCount(), 3);
        QCOMPARE(grid.cellText(2, 1), QStringLiteral("999"));
    }

    // Narrow columns keep the widths they are given (the header's own
    // minimum, the font's widest glyph and margins, is wider than several of
    // them). Columns sized to fill the grid stay within it: when a vertical
    // scroll bar takes its room, the last column gives it up, no sideways
    // scroll bar appears, and the widths come back when the list is short
    // again.
    void gridColumnWidths_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("short list") << 2;
        QTest::newRow("list longer than the grid") << 40;
    }
    void gridColumnWidths() {
        QFETCH(int, rows);
        TestFolder f;
        addReceipts(f, rows);
        auto source = openSource(f.connStr(), QStringLiteral("select * from TblMain order by id desc"));
        DataGrid grid(QStringLiteral("DataGrid1"));
        // Each column's width is given in twips and turned into pixels by twips::toPixels.
        const struct {
            const char *caption, *field;
            int twips;
        } columns[] = {{"سريال", "id", 1020},
                       {"توزين اول", "Firstw", 1050},
                       {"توزين دوم", "Secendw", 1125},
                       {"تاريخ", "Tarikh", 1275}};
        int given = 0;
        for (const auto &c : columns)
            grid.addColumn(QString::fromUtf8(c.caption), QLatin1String(c.field));
        grid.setDataSource(source.get());
        grid.verticalHeader()->hide();
        // Whatever the font: one whose widest glyph is wider than the
        // narrowest column.
        grid.setFont(QFont(QStringLiteral("Noto Sans Arabic"), 9));
        QVERIFY(QFontMetrics(grid.horizontalHeader()->font()).maxWidth() > twips::toPixels(1020));
        for (int i = 0; i < 4; ++i) {
            grid.setColumnWidthTwips(i, columns[i].twips);
            given += twips::toPixels(columns[i].twips);
        }
        // Columns sized to fill the grid must then stay within it.
        grid.setColumnsWithinGrid(true);
        // The grid is exactly the width of the columns plus its frame on both sides, so a vertical
        // scroll bar can only find room by taking it from a column.
        grid.resize(given + 2 * grid.frameWidth(), 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCoreApplication::processEvents();

        // A 200-pixel grid has no scroll bar for 2 rows and a vertical one for 40. Either way
        // there is no sideways bar, and the header fits the viewport.
        QCOMPARE(grid.verticalScrollBar()->isVisible(), rows > 2);
        QVERIFY(!grid.horizontalScrollBar()->isVisible());
        QVERIFY2(grid.horizontalHeader()->length() <= grid.viewport()->width(),
                 qPrintable(QStringLiteral("%1 in %2")
                                .arg(grid.horizontalHeader()->length())
                                .arg(grid.viewport()->width())));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(grid.columnWidth(i), twips::toPixels(columns[i].twips));
        // The first three columns keep their widths. Only the last one gives up room to the scroll
        // bar.
        if (rows > 2)
            QVERIFY(grid.columnWidth(3) < twips::toPixels(columns[3].twips));
        else
            QCOMPARE(grid.columnWidth(3), twips::toPixels(columns[3].twips));

        // With only two rows left, the scroll bar goes away and the last column gets its full
        // width back.
        f.exec(QStringLiteral("DELETE FROM TblMain WHERE id > 2"));
        source->refresh();
        QCoreApplication::processEvents();
        QVERIFY(!grid.verticalScrollBar()->isVisible());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(grid.columnWidth(i), twips::toPixels(columns[i].twips));
    }

    void gridSelectionMovesRecordset() {
        TestFolder f;
        addReceipts(f, 10);
        // Receipts in descending order: 10, 9, 8 and so on, so grid row 3 is receipt 7.
        auto source = openSource(f.connStr(), QStringLiteral("select * from TblMain order by id desc"));
        DataGrid grid(QStringLiteral("DataGrid1"));
        grid.addColumn(QStringLiteral("شماره"), QStringLiteral("id"));
        grid.addColumn(QStringLiteral("وزن"), QStringLiteral("Firstw"), QStringLiteral("#,##0"));
        grid.setDataSource(source.get());
        grid.resize(400, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        Recordset &rs = source->recordset();
        QCOMPARE(grid.currentIndex().row(), 0);

        // The user clicks the fourth row.
        const QRect cell = grid.visualRect(grid.model()->index(3, 1));
        // A click on the fourth row moves the record set to position 3.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(rs.position(), 3L);
        QCOMPARE(rs.integer(QStringLiteral("id")), 7);
        // Deleting through the record set acts on the row clicked.
        rs.deleteCurrent();
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblMain WHERE id=7")).toInt(), 0);
        // Deleting through the record set removes receipt 7, and the grid shows 9 rows at once.
        QCOMPARE(grid.model()->rowCount(), 9);

        // Moving the record set moves the grid's row.
        rs.move(5);
        QCOMPARE(grid.currentIndex().row(), 5);
        QVERIFY(grid.selectionModel()->isRowSelected(5, {}));
        // The keyboard moves both as well (rows now 10, 9, 8, 6, 5, 4 ...).
        QTest::keyClick(&grid, Qt::Key_Up);
        QCOMPARE(rs.position(), 4L);
        QCOMPARE(rs.integer(QStringLiteral("id")), 5);
    }

    void formatGridValue_data() {
        // Each row gives a value, a format string and the text formatGridValue must make of them.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        const QString n = QStringLiteral("#,##0");
        QTest::newRow("millions") << QVariant(1234567) << n << "1,234,567";
        QTest::newRow("millions as double") << QVariant(1234567.0) << n << "1,234,567";
        QTest::newRow("below a thousand") << QVariant(999) << n << "999";
        QTest::newRow("a thousand") << QVariant(1000) << n << "1,000";
        QTest::newRow("zero") << QVariant(0) << n << "0";
        QTest::newRow("negative") << QVariant(-1234567) << n << "-1,234,567";
        // "#,##0" rounds to a whole number: 1234.4 gives 1,234 and 1234.5 gives 1,235.
        QTest::newRow("fraction rounds down") << QVariant(1234.4) << n << "1,234";
        QTest::newRow("half rounds up") << QVariant(1234.5) << n << "1,235";
        QTest::newRow("ten digits of a fee") << QVariant(qlonglong(9876543210)) << n << "9,876,543,210";
        // A text made only of digits is formatted as its number. Other text is shown as it is.
        QTest::newRow("digits as text") << QVariant(QStringLiteral("2500")) << n << "2,500";
        QTest::newRow("empty field") << QVariant() << n << "";
        QTest::newRow("text that is no number") << QVariant(QStringLiteral("abc")) << n << "abc";
        // With no format, a whole double shows without ".0", a fraction keeps its digits, and text
        // stays as it is.
        QTest::newRow("no format, whole double") << QVariant(1250.0) << QString() << "1250";
        QTest::newRow("no format, fraction") << QVariant(679.4) << QString() << "679.4";
        QTest::newRow("no format, text")
            << QVariant(QStringLiteral("1403/01/05")) << QString() << "1403/01/05";
        QTest::newRow("no format, integer") << QVariant(qlonglong(1234567)) << QString() << "1234567";
        // A REAL column holds numbers no integer can: they show as they are.
        QTest::newRow("beyond the integers") << QVariant(1e300) << n << "1e+300";
        // 2^63 and −2^63 as doubles, 1e300 and infinities lie outside what the integer path takes,
        // so even with "#,##0" they show in the plain 15-digit form.
        QTest::newRow("two to the 63rd") << QVariant(9223372036854775808.0) << n << "9.22337203685478e+18";
        QTest::newRow("minus two to the 63rd")
            << QVariant(-9223372036854775808.0) << n << "-9.22337203685478e+18";
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << n << "inf";
        QTest::newRow("no format, beyond the integers") << QVariant(-1e300) << QString() << "-1e+300";
        QTest::newRow("no format, infinity")
            << QVariant(-std::numeric_limits<double>::infinity()) << QString() << "-inf";
    }
    void formatGridValue() {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        // The global formatGridValue is called directly, with no grid, data control or data file.
        QCOMPARE(::formatGridValue(value, format), text);
    }
};

// QTEST_MAIN creates the application object and runs every slot in order. The grid and pick list
// tests need it, since they build and show widgets.
QTEST_MAIN(TestDataLayer)
#include "test_data_layer.moc"
