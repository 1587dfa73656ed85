// Long lists through the data layer: rows read from any place of a list (its
// end first, a jump to the middle, backwards) are the rows of the source's
// own order; counts follow every change of the file; files with the older
// page size still open.

#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "tests/support/fixture.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QtTest>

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
    void oldPageSizeStillOpens();
    void gridPaintsAsTheStandardWay();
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

QTEST_MAIN(TestLargeLists)
#include "test_large_lists.moc"
