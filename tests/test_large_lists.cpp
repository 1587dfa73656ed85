// Long lists through the data layer: rows read from any place of a list (its
// end first, a jump to the middle, backwards) are the rows of the source's
// own order; counts follow every change of the file; files with the older
// page size still open.

#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "tests/support/fixture.h"
#include "tests/support/statement_log.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

constexpr int kReceipts = 1500; // some twenty blocks

// Receipts with ids 1..n: goods 2 for every third receipt, open every fifth.
void addReceipts(TestFolder &f, int n) {
    auto db = Database::open(f.connStr());
    f.exec(QStringLiteral("INSERT INTO TblKala (kalaid, kalaname, kalaCode) VALUES (2, 'شن', 1)"));
    db->begin();
    for (int i = 1; i <= n; ++i)
        db->execute(
            QStringLiteral("INSERT INTO TblMain (id, Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, "
                           "Firstw, Secendw, Compelet) VALUES (?, ?, ?, 'ب', ?, 1, ?, 0, ?)"),
            {i, 14030101 + i % 28, 1000000.0 + i % 97, i % 3 == 0 ? 2 : 1, 10.0 * i, i % 5 == 0 ? 0 : 1});
    db->commit();
}

std::unique_ptr<DataControl> openSource(const QString &connStr, const QString &sql) {
    auto c = std::make_unique<DataControl>();
    c->setConnectionString(connStr);
    c->setRecordSource(sql);
    c->refresh();
    return c;
}

// The first column of every row of a query, in its order.
QList<qint64> column(TestFolder &f, const QString &sql) {
    QList<qint64> ids;
    Database::Statement st(*Database::open(f.connStr()), sql);
    while (st.step())
        ids << st.column(0).toLongLong();
    return ids;
}

// The ids of a receipt list's source, in its order.
QString shapeless(const QString &source) {
    return QString(source).replace(QStringLiteral("select * from"), QStringLiteral("SELECT ID FROM"));
}

// The places of a list read in one order of visits.
enum class Visit { EndFirst, MiddleThenOut, Backwards, Random };

QList<long> visitOrder(Visit v, long n) {
    QList<long> rows;
    switch (v) {
    case Visit::EndFirst:
        for (long r = n - 1; r >= n - 70 && r >= 0; --r)
            rows << r;
        for (long r = 0; r < n; ++r)
            rows << r;
        break;
    case Visit::MiddleThenOut:
        for (long d = 0; d <= n / 2 + 1; ++d) {
            if (n / 2 + d < n)
                rows << n / 2 + d;
            if (n / 2 - d >= 0)
                rows << n / 2 - d;
        }
        break;
    case Visit::Backwards:
        for (long r = n - 1; r >= 0; --r)
            rows << r;
        break;
    case Visit::Random: {
        QRandomGenerator rng(7);
        for (int i = 0; i < 3000; ++i)
            rows << long(rng.bounded(int(n)));
        break;
    }
    }
    return rows;
}

} // namespace

class TestLargeLists : public QObject {
    Q_OBJECT
private slots:
    void rowsInTheSourcesOrder_data();
    void rowsInTheSourcesOrder();
    void countFollowsWrites();
    void countInsideAnUndoneTransaction();
    void listChangedByAnotherProgram();
    void ownWritesKeepTheCount_data();
    void ownWritesKeepTheCount();
    void farRowsOfAWholeList_data();
    void farRowsOfAWholeList();
    void gapsFollowWrites_data();
    void gapsFollowWrites();
    void oldPageSizeStillOpens();
    void gridPaintsAsTheStandardWay();
    void searchCountsAsTheView_data();
    void searchCountsAsTheView();
    void gridAfterTheListChanged_data();
    void gridAfterTheListChanged();
    void gridOnScreenFollowsItsList();
};

void TestLargeLists::rowsInTheSourcesOrder_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected"); // the same order, read plainly
    QTest::addColumn<int>("visit");
    struct Case {
        const char *name, *source, *expected;
    };
    const Case cases[] = {
        {"receipt view, newest first", "select * from QrMain  order  by  id desc",
         "SELECT ID FROM QrMain ORDER BY ID DESC"},
        {"receipt view, one goods, oldest first", "select * from QrMain  where Kalaid=2   order  by  ID",
         "SELECT ID FROM QrMain WHERE Kalaid=2 ORDER BY ID"},
        {"receipts table, newest first", "select * from TblMain order by id desc",
         "SELECT id FROM TblMain ORDER BY id DESC"},
        {"receipts table by rowid, open only", "select * from TblMain where Compelet=0 order by rowid",
         "SELECT id FROM TblMain WHERE Compelet=0 ORDER BY rowid"},
        // Not ordered by a key alone: read from the top only, still right.
        {"ordered by plate and id", "select * from QrMain order by Khodroid, id desc",
         "SELECT ID FROM QrMain ORDER BY Khodroid, ID DESC"},
        // A view whose ID repeats (a join) is no key: its rows must not be
        // read as if it were one.
        {"joined view, id repeats", "select * from Repeated order by ID desc",
         "SELECT ID FROM Repeated ORDER BY ID DESC"},
    };
    const struct {
        const char *name;
        Visit visit;
    } visits[] = {{"end first", Visit::EndFirst},
                  {"middle then out", Visit::MiddleThenOut},
                  {"backwards", Visit::Backwards},
                  {"random", Visit::Random}};
    for (const Case &c : cases)
        for (const auto &v : visits)
            QTest::addRow("%s, %s", c.name, v.name)
                << QString::fromUtf8(c.source) << QString::fromUtf8(c.expected) << int(v.visit);
}

void TestLargeLists::rowsInTheSourcesOrder() {
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QFETCH(int, visit);
    TestFolder f;
    addReceipts(f, kReceipts);
    // Each even receipt three times: the repeats straddle the blocks.
    f.exec(QStringLiteral("INSERT INTO TblKala (kalaid, kalaname, kalaCode) VALUES (3, 'ماسه', 2)"));
    f.exec(QStringLiteral("CREATE VIEW Repeated AS SELECT m.id AS ID, m.Kalaid AS Kalaid FROM TblMain m "
                          "JOIN TblKala k ON k.kalaid IN (1, 2, 3) WHERE m.id % 2 = 0"));
    const QList<qint64> ids = column(f, expected);
    QVERIFY(ids.size() > 2 * DataControl::BlockSize);

    auto c = openSource(f.connStr(), source);
    QCOMPARE(c->recordCount(), long(ids.size()));
    Recordset &rs = c->recordset();
    const int idColumn = int(rs.fieldNames().indexOf(
        QRegularExpression(QStringLiteral("^id$"), QRegularExpression::CaseInsensitiveOption)));
    QVERIFY(idColumn >= 0);
    for (long r : visitOrder(Visit(visit), ids.size())) {
        const qint64 got = rs.value(r, idColumn).toLongLong();
        if (got != ids[r])
            QFAIL(qPrintable(QStringLiteral("row %1: id %2, expected %3").arg(r).arg(got).arg(ids[r])));
    }
    // Moving there reads the same row.
    rs.moveLast();
    QCOMPARE(rs.integer(QStringLiteral("id")), ids.last());
    rs.move(ids.size() / 2);
    QCOMPARE(rs.integer(QStringLiteral("id")), ids[ids.size() / 2]);
    // Past the end there is nothing.
    QVERIFY(rs.value(ids.size(), idColumn).isNull());
}

void TestLargeLists::countFollowsWrites() {
    TestFolder f;
    addReceipts(f, 300);
    const QString source = QStringLiteral("select * from QrMain  order  by  id desc");
    auto list = openSource(f.connStr(), source);
    QCOMPARE(list->recordCount(), 300L);

    // Written on the program's own connection.
    f.exec(QStringLiteral(
        "INSERT INTO TblMain (Tarikh, Khodroid, Kalaid, Moshtariid) VALUES (14030101, 1234567, 1, 1)"));
    list->refresh();
    QCOMPARE(list->recordCount(), 301L);
    QCOMPARE(list->recordset().integer(QStringLiteral("ID")), 301);

    // Written by another program (another connection to the file).
    {
        auto other = Database::openFile(f.file(QStringLiteral("Data/db.mdb")), testDatabasePassword(), false);
        other->execute(QStringLiteral("DELETE FROM TblMain WHERE id <= 10"));
    }
    list->refresh();
    QCOMPARE(list->recordCount(), 291L);
    list->recordset().moveLast();
    QCOMPARE(list->recordset().integer(QStringLiteral("ID")), 11);

    // Through a data control of the same file: added, then deleted.
    auto table = openSource(f.connStr(), QStringLiteral("select * from TblMain where id=0"));
    table->recordset().addNew();
    table->recordset().setField(QStringLiteral("Khodroid"), 7654321.0);
    table->recordset().update();
    list->refresh();
    QCOMPARE(list->recordCount(), 292L);
    table->recordset().deleteCurrent();
    list->refresh();
    QCOMPARE(list->recordCount(), 291L);
}

void TestLargeLists::countInsideAnUndoneTransaction() {
    TestFolder f;
    addReceipts(f, 100);
    const QString source = QStringLiteral("select * from QrMain  where Kalaid=2   order  by  id desc");
    auto list = openSource(f.connStr(), source);
    QCOMPARE(list->recordCount(), 33L);
    Database &db = list->database();
    db.begin();
    db.execute(QStringLiteral(
        "INSERT INTO TblMain (Tarikh, Khodroid, Kalaid, Moshtariid) VALUES (14030101, 1234567, 2, 1)"));
    list->refresh();
    QCOMPARE(list->recordCount(), 34L);
    db.rollback();
    list->refresh();
    QCOMPARE(list->recordCount(), 33L);
}

void TestLargeLists::listChangedByAnotherProgram() {
    // Rows read by key from a place read before: another program deletes
    // rows meanwhile; the rows read afterwards are still the list's rows.
    TestFolder f;
    addReceipts(f, 600);
    auto list = openSource(f.connStr(), QStringLiteral("select * from QrMain  order  by  id desc"));
    Recordset &rs = list->recordset();
    const long n = list->recordCount();
    rs.value(n - 1, 0); // the end, read backwards
    {
        auto other = Database::openFile(f.file(QStringLiteral("Data/db.mdb")), testDatabasePassword(), false);
        other->execute(QStringLiteral("DELETE FROM TblMain WHERE id BETWEEN 100 AND 200"));
    }
    // A block before the end, read from the end's first key: short now.
    for (long r = n - 1 - DataControl::BlockSize; r > n - 1 - 3 * DataControl::BlockSize; --r) {
        const QVariant id = rs.value(r, 0);
        QVERIFY(!id.isNull());
        QVERIFY2(id.toLongLong() < 100 || id.toLongLong() > 200, "a deleted receipt shown");
    }
    list->refresh();
    QCOMPARE(list->recordCount(), 499L);
}

void TestLargeLists::ownWritesKeepTheCount_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("plainCount"); // the same rows, counted plainly
    QTest::addColumn<bool>("countedAgain");
    const QString whole = QStringLiteral("select * from QrMain  order  by  id desc");
    const QString wholeCount = QStringLiteral("SELECT count(*) FROM TblMain");
    // A save of the program itself moves the count of the whole list; a
    // filtered list, a write of another program, a write undone or a
    // statement nobody told of has the rows counted again.
    QTest::newRow("whole view, receipt added") << whole << "add" << wholeCount << false;
    QTest::newRow("whole view, receipt deleted") << whole << "delete" << wholeCount << false;
    QTest::newRow("whole view, receipt changed") << whole << "change" << wholeCount << false;
    QTest::newRow("whole table, receipt added")
        << QStringLiteral("select * from TblMain order by id desc") << "add" << wholeCount << false;
    QTest::newRow("whole table by rowid, two added")
        << QStringLiteral("select * from tblmain order by rowid") << "add twice" << wholeCount << false;
    QTest::newRow("filtered view, receipt added")
        << QStringLiteral("select * from QrMain  where Kalaid=2   order  by  id desc") << "add"
        << QStringLiteral("SELECT count(*) FROM TblMain WHERE Kalaid=2") << true;
    QTest::newRow("whole view, another program adds") << whole << "other program" << wholeCount << true;
    QTest::newRow("whole view, added then undone") << whole << "undone" << wholeCount << true;
    QTest::newRow("whole view, a statement of its own") << whole << "untold" << wholeCount << true;
}

void TestLargeLists::ownWritesKeepTheCount() {
    QFETCH(QString, source);
    QFETCH(QString, write);
    QFETCH(QString, plainCount);
    QFETCH(bool, countedAgain);
    TestFolder f;
    addReceipts(f, 300);
    auto list = openSource(f.connStr(), source);
    QCOMPARE(list->recordCount(), long(f.scalar(plainCount).toLongLong()));

    auto table = openSource(f.connStr(), QStringLiteral("select * from TblMain where id=150"));
    Recordset &row = table->recordset();
    auto add = [&] {
        row.addNew();
        row.setField(QStringLiteral("Khodroid"), 7654321.0);
        row.setField(QStringLiteral("Kalaid"), 2);
        row.update();
    };
    Database &db = list->database();
    if (write == QLatin1String("add")) {
        add();
    } else if (write == QLatin1String("add twice")) {
        add();
        add();
    } else if (write == QLatin1String("delete")) {
        row.deleteCurrent();
    } else if (write == QLatin1String("change")) {
        row.setField(QStringLiteral("Kalaid"), 1);
        row.update();
    } else if (write == QLatin1String("other program")) {
        auto other = Database::openFile(f.file(QStringLiteral("Data/db.mdb")), testDatabasePassword(), false);
        other->execute(
            QStringLiteral("INSERT INTO TblMain (Tarikh, Khodroid, Kalaid) VALUES (14030101, 1, 2)"));
    } else if (write == QLatin1String("undone")) {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 row.updateInTransaction(
                                     [](Recordset &r) {
                                         r.addNew();
                                         r.setField(QStringLiteral("Kalaid"), 2);
                                     },
                                     [](Recordset &) { throw std::runtime_error("stop"); }));
    } else if (write == QLatin1String("untold")) {
        db.execute(QStringLiteral("INSERT INTO TblMain (Tarikh, Khodroid, Kalaid) VALUES (14030101, 1, 2)"));
    }

    const long rows = long(f.scalar(plainCount).toLongLong());
    StatementLog trace(db);
    list->refresh();
    const long counted = list->recordCount();
    QCOMPARE(!trace.with(QStringLiteral("count(*)")).isEmpty(), countedAgain);
    QCOMPARE(counted, rows);
    // The next save after it is followed as well.
    add();
    list->refresh();
    QCOMPARE(list->recordCount(), long(f.scalar(plainCount).toLongLong()));
}

void TestLargeLists::farRowsOfAWholeList_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("deleted"); // receipts deleted first; empty for none
    QTest::addColumn<bool>("byKey");      // read without stepping over the rows before
    const char *view = "select * from QrMain  order  by  id desc";
    const char *viewIds = "SELECT ID FROM QrMain ORDER BY ID DESC";
    QTest::newRow("view, newest first") << view << viewIds << QString() << true;
    QTest::newRow("table, oldest first") << "select * from TblMain order by id"
                                         << "SELECT id FROM TblMain ORDER BY id" << QString() << true;
    QTest::newRow("view, the oldest deleted") << view << viewIds << "id <= 5" << true;
    // Deletes leave gaps: a row's key is found past the keys missing before it.
    QTest::newRow("view, gaps in the middle") << view << viewIds << "id % 97 = 3" << true;
    QTest::newRow("table, one gap") << "select * from TblMain order by id"
                                    << "SELECT id FROM TblMain ORDER BY id"
                                    << "id = 400" << true;
    QTest::newRow("view, gaps at both ends and runs")
        << view << viewIds << "id IN (2, 3, 1499) OR id BETWEEN 600 AND 1100 OR id % 50 = 7" << true;
    QTest::newRow("table, the newest deleted and gaps")
        << "select * from TblMain order by id"
        << "SELECT id FROM TblMain ORDER BY id"
        << "id > 1450 OR id % 3 = 1 OR id BETWEEN 10 AND 12" << true;
    QTest::newRow("view, every other receipt") << view << viewIds << "id % 2 = 0" << true;
    // Keys that lie too far apart to map (a huge one typed in): the plain way.
    QTest::newRow("view, a key far off") << view << viewIds << "id = 700" << false;
}

void TestLargeLists::farRowsOfAWholeList() {
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QFETCH(QString, deleted);
    QFETCH(bool, byKey);
    TestFolder f;
    addReceipts(f, kReceipts);
    if (!deleted.isEmpty())
        f.exec(QStringLiteral("DELETE FROM TblMain WHERE ") + deleted);
    if (QTest::currentDataTag() == QLatin1String("view, a key far off"))
        f.exec(QStringLiteral("UPDATE TblMain SET id = 900000000 WHERE id = 1500"));
    const QList<qint64> ids = column(f, expected);
    auto list = openSource(f.connStr(), source);
    Recordset &rs = list->recordset();
    QCOMPARE(list->recordCount(), long(ids.size()));
    const int idColumn = int(rs.fieldNames().indexOf(
        QRegularExpression(QStringLiteral("^id$"), QRegularExpression::CaseInsensitiveOption)));
    StatementLog trace(list->database());
    // The scroll bar dragged to places far from each other.
    for (const long r : {long(ids.size() / 2), long(ids.size() / 3), long(ids.size() * 3 / 4), 200L,
                         long(ids.size()) - 200}) {
        const qint64 got = rs.value(r, idColumn).toLongLong();
        if (got != ids[r])
            QFAIL(qPrintable(QStringLiteral("row %1: id %2, expected %3").arg(r).arg(got).arg(ids[r])));
    }
    // Then every place of the list, in jumps across it.
    const long n = ids.size();
    for (long i = 0; i < n; ++i) {
        const long r = (i * (7 * DataControl::BlockSize + 13)) % n;
        const qint64 got = rs.value(r, idColumn).toLongLong();
        if (got != ids[r])
            QFAIL(qPrintable(QStringLiteral("row %1: id %2, expected %3").arg(r).arg(got).arg(ids[r])));
    }
    if (byKey)
        QVERIFY2(trace.largestOffset() <= 2 * DataControl::BlockSize,
                 qPrintable(QStringLiteral("stepped over %1 rows").arg(trace.largestOffset())));
    else
        QVERIFY(trace.largestOffset() > 2 * DataControl::BlockSize);
}

void TestLargeLists::gapsFollowWrites_data() {
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("keysReadAgain");
    // The program's own deletes and saves keep what is known of the gaps;
    // a change of another program has the keys read again.
    QTest::newRow("own delete in the middle") << "delete 700" << false;
    QTest::newRow("own delete next to a gap") << "delete 291" << false;
    QTest::newRow("own delete of the newest") << "delete 1500" << false;
    QTest::newRow("own delete of the oldest") << "delete 1" << false;
    QTest::newRow("newest deleted, then a receipt added") << "delete 1500, add" << false;
    QTest::newRow("own receipt added") << "add" << false;
    QTest::newRow("another program deletes") << "other" << true;
}

void TestLargeLists::gapsFollowWrites() {
    QFETCH(QString, write);
    QFETCH(bool, keysReadAgain);
    TestFolder f;
    addReceipts(f, kReceipts);
    f.exec(QStringLiteral("DELETE FROM TblMain WHERE id BETWEEN 292 AND 310 OR id % 89 = 5"));
    auto list = openSource(f.connStr(), QStringLiteral("select * from QrMain  order  by  id desc"));
    Recordset &rs = list->recordset();
    const int idColumn = int(rs.fieldNames().indexOf(
        QRegularExpression(QStringLiteral("^id$"), QRegularExpression::CaseInsensitiveOption)));
    QCOMPARE(rs.value(list->recordCount() / 2, idColumn).toLongLong(),
             column(f, QStringLiteral("SELECT id FROM TblMain ORDER BY id DESC"))[list->recordCount() / 2]);

    for (const QString &step : write.split(QStringLiteral(", "))) {
        if (step.startsWith(QLatin1String("delete "))) {
            auto one =
                openSource(f.connStr(), QStringLiteral("select * from TblMain where id=") + step.mid(7));
            one->recordset().deleteCurrent();
        } else if (step == QLatin1String("add")) {
            auto one = openSource(f.connStr(), QStringLiteral("select * from TblMain where id=0"));
            one->recordset().addNew();
            one->recordset().setField(QStringLiteral("Khodroid"), 7654321.0);
            one->recordset().update();
        } else {
            auto other =
                Database::openFile(f.file(QStringLiteral("Data/db.mdb")), testDatabasePassword(), false);
            other->execute(QStringLiteral("DELETE FROM TblMain WHERE id IN (100, 1000, 1001)"));
        }
    }

    const QList<qint64> ids = column(f, QStringLiteral("SELECT id FROM TblMain ORDER BY id DESC"));
    StatementLog trace(list->database());
    list->refresh();
    QCOMPARE(list->recordCount(), long(ids.size()));
    for (const long r : {long(ids.size() / 2), long(ids.size() / 3), long(ids.size() * 3 / 4), 250L,
                         long(ids.size()) - 250, long(ids.size()) - 1}) {
        const qint64 got = rs.value(r, idColumn).toLongLong();
        if (got != ids[r])
            QFAIL(qPrintable(QStringLiteral("row %1: id %2, expected %3").arg(r).arg(got).arg(ids[r])));
    }
    QCOMPARE(!trace.with(QStringLiteral("SELECT rowid FROM")).isEmpty(), keysReadAgain);
    QVERIFY2(trace.largestOffset() <= 2 * DataControl::BlockSize,
             qPrintable(QStringLiteral("stepped over %1 rows").arg(trace.largestOffset())));
}

void TestLargeLists::oldPageSizeStillOpens() {
    // A file made with pages of 1 KiB (the size of files made before the
    // program chose 4 KiB) opens; a wrong password still does not.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.mdb"));
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_key(db, "secret", 6), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db,
                          "PRAGMA cipher_page_size=1024; CREATE TABLE t (a INTEGER); "
                          "INSERT INTO t VALUES (42);",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);

    auto opened = Database::openFile(file, QStringLiteral("secret"), false);
    QCOMPARE(opened->scalar(QStringLiteral("SELECT a FROM t")).toInt(), 42);
    QCOMPARE(opened->scalar(QStringLiteral("PRAGMA page_size")).toInt(), 1024);
    opened.reset();
    QVERIFY_THROWS_EXCEPTION(DataError, Database::openFile(file, QStringLiteral("wrong"), false));

    // A new file gets the larger pages.
    TestFolder f;
    QCOMPARE(f.scalar(QStringLiteral("PRAGMA page_size")).toInt(), 4096);
}

void TestLargeLists::gridPaintsAsTheStandardWay() {
    // The grid keeps the shaped text of its cells; what it paints is what
    // the standard painting of cells gives: Persian and digits, a selected
    // row, a name too long for its column.
    TestFolder f;
    addReceipts(f, 200);
    f.exec(QStringLiteral("UPDATE tblmoshtari SET moshtariname = ? WHERE moshtariid = 1"),
           {QStringLiteral("شركت حمل و نقل بين المللي خليج فارس و درياي عمان")});
    auto list = openSource(f.connStr(), QStringLiteral("select * from QrMain  order  by  id desc"));
    DataGrid grid(QStringLiteral("Dtg_Main"));
    const char *const columns[][3] = {{"سريال", "ID", ""},
                                      {"تاريخ", "StrTarikh", ""},
                                      {"پلاك", "pelak", "#,##0"},
                                      {"مشتري", "MoshtariName", ""},
                                      {"كالا", "KalaName", ""},
                                      {"توزين اول", "Firstw", "#,##0"},
                                      {"توزين دوم", "Secendw", "#,##0"},
                                      {"خالص", "NetW", "#,##0"}};
    for (const auto &c : columns)
        grid.addColumn(QString::fromUtf8(c[0]), QLatin1String(c[1]), QLatin1String(c[2]));
    grid.setDataSource(list.get());
    grid.resize(900, 300);
    grid.setColumnWidth(3, 90);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    list->recordset().move(2);
    for (int pass = 0; pass < 2; ++pass) { // shaped, then from the cache
        const QImage cached = grid.grab().toImage();
        QAbstractItemDelegate *own = grid.itemDelegate();
        QStyledItemDelegate standard;
        grid.setItemDelegate(&standard);
        const QImage plain = grid.grab().toImage();
        grid.setItemDelegate(own);
        QCOMPARE(cached, plain);
    }
}

void TestLargeLists::searchCountsAsTheView_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("onTable"); // counted on the view's table
    struct Case {
        const char *name, *view, *filter;
        bool onTable;
    };
    const Case cases[] = {
        // Columns the receipt view shows as the receipts table has them.
        {"goods", "QrMain", "Kalaid=2", true},
        {"goods, spaced, lower case", "QrMain", "kalaid = 2", true},
        {"open receipts of a goods", "QrMain", "Kalaid=2 and Compelet=0", true},
        {"days between", "QrMain", "Tarikh between 14030105 and 14030110", true},
        {"plates in a list", "QrMain", "Khodroid in (1000005, 1000010, 1000015)", true},
        {"either", "QrMain", "Kalaid=2 or Compelet=0", true},
        {"weight with a fraction", "QrMain", "Firstw > 100.5", true},
        {"plate letter", "QrMain", "Khodroharf = 'ب'", true},
        // Columns the view computes: counted through the view.
        {"goods name", "QrMain", "KalaName='شن'", false},
        {"date text", "QrMain", "StrTarikh='1403/01/05'", false},
        {"plate text", "QrMain", "pelak like '10%'", false},
        {"net weight", "QrMain", "NetW > 5000", false},
        {"goods and its name", "QrMain", "Kalaid=2 and KalaName='شن'", false},
        // Anything else the filter says is left to the view.
        {"a function", "QrMain", "abs(Kalaid)=2", false},
        {"a subquery", "QrMain", "Kalaid in (select kalaid from TblKala where kalaname='شن')", false},
        {"a qualified name", "QrMain", "QrMain.Kalaid=2", false},
        {"a quoted name", "QrMain", "\"Kalaid\"=2", false},
        // Views whose column is not the table's column of that name, or
        // that do not show every row.
        {"names swapped", "Swapped", "Kalaid=1", false},
        {"a name given twice", "Twice", "Kalaid=1", false},
        {"names after the view's name", "Renamed", "Kalaid=1", false},
        {"completed only", "Completed", "Kalaid=2", false},
        {"every column", "Everything", "Kalaid=2", false},
    };
    for (const Case &c : cases)
        QTest::newRow(c.name) << QString::fromUtf8(c.view) << QString::fromUtf8(c.filter) << c.onTable;
}

void TestLargeLists::searchCountsAsTheView() {
    // A search counts on the receipts table when that finds the same rows;
    // the count is the view's in every case.
    QFETCH(QString, view);
    QFETCH(QString, filter);
    QFETCH(bool, onTable);
    TestFolder f;
    addReceipts(f, kReceipts);
    f.exec(QStringLiteral("CREATE VIEW Swapped AS SELECT m.id AS ID, m.Moshtariid AS Kalaid, m.Kalaid AS "
                          "Moshtariid FROM TblMain m"));
    f.exec(QStringLiteral(
        "CREATE VIEW Twice AS SELECT m.id AS ID, m.Moshtariid AS Kalaid, m.Kalaid AS Kalaid FROM TblMain m"));
    f.exec(QStringLiteral("CREATE VIEW Renamed (ID, Kalaid) AS SELECT m.id, m.Moshtariid FROM TblMain m"));
    f.exec(QStringLiteral("CREATE VIEW Completed AS SELECT m.id AS ID, m.Kalaid AS Kalaid FROM TblMain m "
                          "WHERE m.Compelet = 1"));
    f.exec(QStringLiteral("CREATE VIEW Everything AS SELECT * FROM TblMain"));
    const long expected =
        long(f.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(view, filter)).toLongLong());
    const QList<qint64> ids =
        column(f, QStringLiteral("SELECT ID FROM %1 WHERE %2 ORDER BY ID DESC").arg(view, filter));

    DataControl list;
    list.setConnectionString(f.connStr());
    StatementLog trace(list.database());
    list.setRecordSource(
        QStringLiteral("select * from %1  where %2   order  by  id desc  ").arg(view, filter));
    list.refresh();
    QVERIFY(expected > DataControl::BlockSize); // else the first block tells the count
    QCOMPARE(list.recordCount(), expected);
    const QStringList counts = trace.with(QStringLiteral("count("));
    QCOMPARE(counts.size(), 1);
    QCOMPARE(!counts.first().contains(view, Qt::CaseInsensitive), onTable);
    // The rows are the view's.
    QList<qint64> shown;
    for (long r = 0; r < expected; ++r)
        shown << list.recordset().value(r, 0).toLongLong();
    QCOMPARE(shown, ids);
}

void TestLargeLists::gridAfterTheListChanged_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("deleteOne");
    QTest::addColumn<bool>("emptiedOnTheWay"); // the row header let go of all its rows first
    const QString whole = QStringLiteral("select * from QrMain  order  by  id desc");
    const QString goods = QStringLiteral("select * from QrMain  where Kalaid=2   order  by  id desc");
    const QString one = QStringLiteral("select * from QrMain  where ID=700   order  by  id desc");
    const QString none = QStringLiteral("select * from QrMain  where Kalaid=9   order  by  id desc");
    QTest::newRow("whole list to a goods") << whole << goods << false << true;
    QTest::newRow("whole list to one receipt") << whole << one << false << true;
    QTest::newRow("whole list to none") << whole << none << false << false;
    QTest::newRow("a goods to the whole list") << goods << whole << false << false;
    QTest::newRow("none to the whole list") << none << whole << false << false;
    // A save or a delete must not make the header anew for every row.
    QTest::newRow("whole list, one deleted") << whole << whole << true << false;
    QTest::newRow("whole list read again") << whole << whole << false << false;
}

void TestLargeLists::gridAfterTheListChanged() {
    // The grid after its list changed shows what a grid opened on the new
    // list shows: its rows, the first one current and in sight.
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, deleteOne);
    QFETCH(bool, emptiedOnTheWay);
    TestFolder f;
    addReceipts(f, kReceipts);
    auto makeGrid = [](DataControl *source) {
        auto grid = std::make_unique<DataGrid>(QStringLiteral("Dtg_Main"));
        grid->addColumn(QStringLiteral("سريال"), QStringLiteral("ID"));
        grid->addColumn(QStringLiteral("كالا"), QStringLiteral("KalaName"));
        grid->addColumn(QStringLiteral("توزين اول"), QStringLiteral("Firstw"), QStringLiteral("#,##0"));
        grid->setDataSource(source);
        grid->resize(500, 300);
        grid->show();
        return grid;
    };
    auto list = openSource(f.connStr(), before);
    auto grid = makeGrid(list.get());
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    // Somewhere down the list first.
    if (list->recordCount() > 40) {
        list->recordset().move(list->recordCount() - 20);
        grid->scrollToBottom();
    }
    if (deleteOne)
        f.exec(QStringLiteral("DELETE FROM TblMain WHERE id = 1000"));
    QSignalSpy counts(grid->verticalHeader(), &QHeaderView::sectionCountChanged);
    list->setRecordSource(after);
    list->refresh();

    const long rows = list->recordCount();
    QCOMPARE(rows, long(column(f, shapeless(after)).size()));
    QCOMPARE(grid->model()->rowCount(), int(rows));
    QCOMPARE(grid->verticalHeader()->count(), int(rows));
    bool emptied = false;
    for (int i = 0; i + 1 < counts.size(); ++i)
        emptied = emptied || (counts[i][1].toInt() == 0 && counts[i + 1][1].toInt() > 0);
    QCOMPARE(emptied, emptiedOnTheWay);

    auto fresh = openSource(f.connStr(), after);
    auto standard = makeGrid(fresh.get());
    QVERIFY(QTest::qWaitForWindowExposed(standard.get()));
    // The layouts the views put off to the event loop (a scroll bar shown
    // or hidden).
    QCoreApplication::processEvents();
    QCOMPARE(grid->verticalScrollBar()->maximum(), standard->verticalScrollBar()->maximum());
    QCOMPARE(grid->verticalScrollBar()->value(), standard->verticalScrollBar()->value());
    QCOMPARE(grid->currentIndex().row(), standard->currentIndex().row());
    QCOMPARE(grid->selectionModel()->selectedRows().size(),
             standard->selectionModel()->selectedRows().size());
    QCOMPARE(grid->grab().toImage(), standard->grab().toImage());
}

void TestLargeLists::gridOnScreenFollowsItsList() {
    // What the grid shows on the screen after each change of its list and
    // each move of its scroll bar is what it paints afresh: the scroll bar
    // is painted again whenever it would look different.
    TestFolder f;
    addReceipts(f, kReceipts);
    auto list = openSource(f.connStr(), QStringLiteral("select * from QrMain  order  by  id desc"));
    DataGrid grid(QStringLiteral("Dtg_Main"));
    grid.addColumn(QStringLiteral("سريال"), QStringLiteral("ID"));
    grid.addColumn(QStringLiteral("كالا"), QStringLiteral("KalaName"));
    grid.setDataSource(list.get());
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QScrollBar *bar = grid.verticalScrollBar();
    auto search = [&](const char *filter) {
        return [&, filter] {
            list->setRecordSource(
                QStringLiteral("select * from QrMain  %1   order  by  id desc").arg(QLatin1String(filter)));
            list->refresh();
        };
    };
    const struct {
        const char *name;
        std::function<void()> step;
    } steps[] = {
        {"whole list", [] {}},
        {"one goods", search("where Kalaid=1")},
        {"another goods", search("where Kalaid=2")},
        {"to its end", [&] { bar->setValue(bar->maximum()); }},
        {"back to the whole list", search("")},
        {"a step down", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"to the middle", [&] { bar->setValue(bar->maximum() / 2); }},
        {"a page down", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
        {"one receipt", search("where ID=700")},
        {"none", search("where Kalaid=9")},
        {"the whole list again", search("")},
        {"a last row", [&] { list->recordset().moveLast(); }},
        {"taller", [&] { grid.resize(300, 400); }},
    };
    for (const auto &s : steps) {
        s.step();
        // Shown the way the program's event loop shows it: the layouts put
        // off, then the paint.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        const QImage shown = grid.screen()->grabWindow(grid.winId()).toImage();
        const QImage painted = grid.grab().toImage().convertToFormat(shown.format());
        if (shown != painted)
            QFAIL(qPrintable(QStringLiteral("after \"%1\" the screen shows other than the grid paints")
                                 .arg(QLatin1String(s.name))));
        // The rows in sight are where the scroll bar says (at the end the
        // last row is shown whole, a part of the one above it over it).
        if (grid.model()->rowCount() > 0) {
            const int top = grid.verticalScrollMode() == QAbstractItemView::ScrollPerItem
                                ? bar->value()
                                : bar->value() / grid.rowHeight(0);
            if (grid.rowAt(0) != top && !(bar->value() == bar->maximum() && grid.rowAt(0) == top - 1))
                QFAIL(qPrintable(QStringLiteral("after \"%1\" row %2 is at the top, the scroll bar says %3")
                                     .arg(QLatin1String(s.name))
                                     .arg(grid.rowAt(0))
                                     .arg(top)));
        }
    }
}

QTEST_MAIN(TestLargeLists)
#include "test_large_lists.moc"
