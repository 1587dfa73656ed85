// What the data layer reads of a SELECT text: its order, whether it reads
// one table and can be written back, and what a view's SELECT says of its
// rows. Each table of cases holds texts that are accepted and texts that
// must be refused.

#include "platform/sql_shape.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The SELECT the receipt view of a new data file is made of, as the file
// keeps it ("CREATE VIEW QrMain AS SELECT ...").
QString receiptViewSql() {
    // The schema is looked up under the directory named by TOLVAR_SOURCE_DIR. If that variable is
    // unset, Qt returns an empty string, so the path starts at "/install". If the file cannot be
    // opened, the empty result makes receiptViewPassesThrough stop at its first QVERIFY.
    QFile schema(qEnvironmentVariable("TOLVAR_SOURCE_DIR") + QStringLiteral("/install/db-schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(schema.readAll());
    // The view runs from its CREATE text up to, but not counting, the first ';' after it. For
    // example, a start of 100 and a ';' at 900 give the 800 characters between them.
    const qsizetype start = text.indexOf(QStringLiteral("CREATE VIEW QrMain"));
    const qsizetype end = text.indexOf(QLatin1Char(';'), start);
    // Both positions are tested, so a schema without the view, or without a ';' after it, yields
    // an empty string rather than a stray slice.
    return start < 0 || end < 0 ? QString() : text.mid(start, end - start);
}

// Splits on commas, drops empty pieces and trims each name, so "a, b" gives {a, b} and "" gives
// the empty set. The expected "nothing passes" rows rely on that empty set, and a repeated name
// counts once.
QSet<QString> setOf(const QString &names) {
    QSet<QString> s;
    for (const QString &n : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
        s.insert(n.trimmed());
    return s;
}

} // namespace

// Each slot ending in _data fills a table of rows, and QtTest runs the slot of the same name
// without the suffix once per row. QFETCH reads a column by the name and type given to addColumn,
// so these must match exactly or the fetch fails at run time.
class TestSqlShape : public QObject {
    Q_OBJECT

private slots:
    // The order of a source, and the source without it (what is counted and
    // read from a key on); a compound select or a LIMIT at the outer level
    // is never taken apart.
    void sourceShape_data() {
        // plain tells whether shapeOf could take the source apart. unordered is the text with its
        // outer ORDER BY cut off. orderName and descending are filled only when that order is one
        // bare or quoted name.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("unordered");
        QTest::addColumn<QString>("orderName");
        QTest::addColumn<bool>("descending");
        // With no ORDER BY the text comes back unchanged and no name is given.
        QTest::newRow("no order") << "select * from TblKala" << true << "select * from TblKala"
                                  << "" << false;
        // Traced: "order by ID desc" is cut off together with the space before it, giving "select
        // * from QrMain", with name "ID" and descending true.
        QTest::newRow("order by a key, descending")
            << "select * from QrMain order by ID desc" << true << "select * from QrMain"
            << "ID" << true;
        // Key words are read in any case, while the name keeps the case it was written in ("id");
        // ASC leaves descending false.
        QTest::newRow("view with a filter") << "select * from QrMain where Tarikh >= 14030101 ORDER BY id ASC"
                                            << true << "select * from QrMain where Tarikh >= 14030101"
                                            << "id" << false;
        // Two terms or an expression are still cut from the text, but they yield no single name,
        // so orderName stays empty and descending false.
        QTest::newRow("two terms") << "select * from t order by a, b" << true << "select * from t"
                                   << "" << false;
        QTest::newRow("an expression") << "select * from t order by a + 1" << true << "select * from t"
                                       << "" << false;
        // Double quotes are taken off the name, and the space inside it is kept.
        QTest::newRow("quoted name") << "select * from t order by \"the key\" desc" << true
                                     << "select * from t"
                                     << "the key" << true;
        // ORDER BY inside a string literal or after "--" is not an order, so the text passes
        // through whole, including the comment's closing newline.
        QTest::newRow("order words in a string") << "select * from t where n = 'x order by y'" << true
                                                 << "select * from t where n = 'x order by y'"
                                                 << "" << false;
        QTest::newRow("order words in a comment") << "select * from t -- order by y\n"
                                                  << true << "select * from t -- order by y\n"
                                                  << "" << false;
        // A LIMIT or ORDER BY inside parentheses is not at the outer level. Only the trailing
        // order is cut, and the source stays plain.
        QTest::newRow("limit inside a subquery of the filter")
            << "select * from t where id in (select id from u order by id limit 3) order by id" << true
            << "select * from t where id in (select id from u order by id limit 3)"
            << "id" << false;
        QTest::newRow("common table expression")
            << "with r as (select * from t order by x limit 5) select * from r order by id" << true
            << "with r as (select * from t order by x limit 5) select * from r"
            << "id" << false;
        // On refusal every field keeps its empty value: no text, no name and not descending.
        QTest::newRow("limit refused") << "select * from t order by id limit 10" << false << ""
                                       << "" << false;
        QTest::newRow("union refused") << "select a from t union select b from u order by a" << false << ""
                                       << "" << false;
        QTest::newRow("except refused") << "select a from t except select b from u" << false << ""
                                        << "" << false;
    }
    void sourceShape() {
        QFETCH(QString, sql);
        QFETCH(bool, plain);
        QFETCH(QString, unordered);
        QFETCH(QString, orderName);
        QFETCH(bool, descending);
        // shapeOf is compared on all four fields, so a refused source must also leave unordered
        // empty.
        const sqlShape::SourceShape s = sqlShape::shapeOf(sql);
        QCOMPARE(s.plain, plain);
        QCOMPARE(s.unordered, unordered);
        QCOMPARE(s.orderName, orderName);
        QCOMPARE(s.descending, descending);
    }

    // A name list is a source whose one order is a name in the Persian
    // order, as the windows write it.
    void persianOrder_data() {
        // An empty column means persianOrderName refused the source.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("column");
        // Runs of spaces and a trailing space are accepted, and the collation name is matched in
        // any case.
        QTest::newRow("as the windows write it")
            << "select * from TblKala  order  by  Kalaname collate PERSIAN "
            << "Kalaname";
        QTest::newRow("ascending, any case") << "SELECT * FROM t ORDER BY name COLLATE persian ASC"
                                             << "name";
        QTest::newRow("with a filter") << "select * from t where id > 1 order by name collate PERSIAN"
                                       << "name";
        // Only an ascending Persian order names a list. DESC, another collation or no collation
        // gives "".
        QTest::newRow("descending") << "select * from t order by name collate PERSIAN desc"
                                    << "";
        QTest::newRow("another collation") << "select * from t order by name collate NOCASE"
                                           << "";
        QTest::newRow("no collation") << "select * from t order by name"
                                      << "";
        // A second term, an outer LIMIT or a compound select each refuse the source, as for
        // shapeOf.
        QTest::newRow("two terms") << "select * from t order by a, name collate PERSIAN"
                                   << "";
        QTest::newRow("limit") << "select * from t order by name collate PERSIAN limit 5"
                               << "";
        QTest::newRow("union") << "select * from t union select * from u order by name collate PERSIAN"
                               << "";
        // Words inside a string literal are not read as an order.
        QTest::newRow("collation in a string") << "select * from t where n = 'order by x collate PERSIAN'"
                                               << "";
    }
    void persianOrder() {
        QFETCH(QString, sql);
        QFETCH(QString, column);
        QCOMPARE(sqlShape::persianOrderName(sql), column);
    }

    // A source over one table is written back row by row; anything whose
    // rows are not rows of one table is refused. A list of it is mended row
    // by row only while no subquery makes its rows hang on other rows.
    void oneTable_data() {
        // filtered means the source has a WHERE. rowsAlone means no subquery appears anywhere in
        // the text outside string literals.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<bool>("rowsAlone");
        QTest::newRow("all rows") << "select * from TblKala" << true << "TblKala" << false << true;
        // An ORDER BY alone does not make a source filtered.
        QTest::newRow("name list") << "select * from TblMoshtari   order  by  Moshtariname collate PERSIAN "
                                   << true << "TblMoshtari" << false << true;
        // Any WHERE counts as a filter, even one like "kalaid = 0".
        QTest::newRow("filter") << "select * from TblKala where kalaid = 0" << true << "TblKala" << true
                                << true;
        // A plain column list with an ORDER BY without a collation is still one table.
        QTest::newRow("columns, filter and order")
            << "SELECT kalaid, kalaname FROM TblKala WHERE kalaCode > 3 ORDER BY kalaname" << true
            << "TblKala" << true << true;
        // A subquery written inside a string literal leaves rowsAlone true.
        QTest::newRow("a string that reads like a subquery")
            << "select * from TblKala where kalaname = 'select x from y'" << true << "TblKala" << true
            << true;
        // The table name comes back as written, here in lower case. The subquery in the filter
        // keeps the source accepted but clears rowsAlone.
        QTest::newRow("subquery on another table in the filter")
            << "select * from tblmoshtari where moshtariid in (select Moshtariid from TblMain) "
               "order by moshtariname collate PERSIAN"
            << true << "tblmoshtari" << true << false;
        // A subquery on the same table clears rowsAlone just as one on another table does.
        QTest::newRow("subquery on its own table in the filter")
            << "select * from TblKala where kalaid = (select max(kalaid) from TblKala)" << true << "TblKala"
            << true << false;
        // A subquery in the order clears rowsAlone even without a WHERE.
        QTest::newRow("subquery in the order")
            << "select * from TblKala order by (select count(*) from TblMain where Kalaid = kalaid)" << true
            << "TblKala" << false << false;
        // Anything that reads more than one table or derives its rows is refused, whatever else it
        // holds.
        QTest::newRow("join refused") << "select * from TblMain m join TblKala k on k.kalaid = m.Kalaid"
                                      << false << "" << false << false;
        QTest::newRow("comma join refused")
            << "select * from TblMain, TblKala" << false << "" << false << false;
        QTest::newRow("subquery in the list refused")
            << "select id, (select kalaname from TblKala where kalaid = Kalaid) from TblMain" << false << ""
            << false << false;
        QTest::newRow("subquery as source refused")
            << "select * from (select * from TblKala)" << false << "" << false << false;
        QTest::newRow("union refused") << "select kalaid from TblKala where kalaid = 1 union select id from "
                                          "TblMain"
                                       << false << "" << false << false;
        QTest::newRow("grouping refused")
            << "select Kalaid, count(*) from TblMain group by Kalaid" << false << "" << false << false;
        QTest::newRow("grouping after a filter refused")
            << "select Kalaid, count(*) from TblMain where id > 0 group by Kalaid" << false << "" << false
            << false;
        QTest::newRow("distinct refused")
            << "select distinct Kalaid from TblMain" << false << "" << false << false;
        // A LIMIT is refused here even without an ORDER BY.
        QTest::newRow("limit without order refused")
            << "select * from TblKala limit 3" << false << "" << false << false;
        QTest::newRow("common table expression refused")
            << "with k as (select * from TblKala) select * from k" << false << "" << false << false;
        // A quoted table is refused here, though the view rows below accept quoted names.
        QTest::newRow("quoted table refused") << "select * from \"TblKala\"" << false << "" << false << false;
    }
    void oneTable() {
        QFETCH(QString, sql);
        QFETCH(bool, accepted);
        QFETCH(QString, table);
        QFETCH(bool, filtered);
        QFETCH(bool, rowsAlone);
        // An empty optional means refused, and its fields are then not checked.
        const std::optional<sqlShape::OneTable> one = sqlShape::oneTableSource(sql);
        QCOMPARE(one.has_value(), accepted);
        if (!one)
            return;
        // For "select * from TblKala where kalaid = 0", the rebuild check below needs list to hold
        // the text between select and from. tail must start with its own space, as in " where
        // kalaid = 0".
        QCOMPARE(one->table, table);
        QCOMPARE(one->filtered, filtered);
        QCOMPARE(one->rowsAlone, rowsAlone);
        // The source is rebuilt from its pieces with the key in front.
        QCOMPARE((QStringLiteral("select ") + one->list + QStringLiteral(" from ") + one->table + one->tail)
                     .simplified()
                     .toLower(),
                 sql.simplified().toLower());
    }

    // Views: the table a view reads row for row, whether a column carries
    // that table's key, and whether it reads all of the table's rows.
    void views_data() {
        // An empty rowsTable means the view's rows cannot be matched one for one to a table. An
        // empty wholeTable means it does not read all of that table's rows.
        QTest::addColumn<QString>("viewSql");
        QTest::addColumn<QString>("rowsTable");  // one row per row of it
        QTest::addColumn<QString>("wholeTable"); // ... and all of them
        QTest::addColumn<bool>("idIsKey");       // column ID carries t's key "id"
        // Traced: t.id is t's key, renamed to ID, and with no filter the view reads every row of
        // t.
        QTest::newRow("plain") << "CREATE VIEW v AS SELECT t.id AS ID, t.n FROM t"
                               << "t"
                               << "t" << true;
        // An alias with or without AS is resolved back to the table.
        QTest::newRow("alias, no AS") << "CREATE VIEW v AS SELECT m.id ID, m.n FROM t m"
                                      << "t"
                                      << "t" << true;
        QTest::newRow("star") << "CREATE VIEW v AS SELECT * FROM t"
                              << "t"
                              << "t" << true;
        // rowid is taken as carrying the key "id".
        QTest::newRow("rowid") << "CREATE VIEW v AS SELECT rowid AS ID, n FROM t"
                               << "t"
                               << "t" << true;
        // ID bound to another column is not the key, even though the real id column is also
        // listed.
        QTest::newRow("another column named ID") << "CREATE VIEW v AS SELECT n AS ID, id FROM t"
                                                 << "t"
                                                 << "t" << false;
        // A qualifier naming a table outside the FROM does not carry t's key. The rows are still
        // t's.
        QTest::newRow("key of another table") << "CREATE VIEW v AS SELECT u.id AS ID FROM t m"
                                              << "t"
                                              << "t" << false;
        // A filter keeps the rows one for one but clears the whole table, even when it holds a
        // subquery.
        QTest::newRow("with a filter") << "CREATE VIEW v AS SELECT id AS ID FROM t WHERE n > 3"
                                       << "t"
                                       << "" << true;
        QTest::newRow("subquery in the filter")
            << "CREATE VIEW v AS SELECT id AS ID FROM t WHERE n IN (SELECT n FROM u)"
            << "t"
            << "" << true;
        // A subquery in the select list adds a value per row, so both tables stay t.
        QTest::newRow("subquery in the list")
            << "CREATE VIEW v AS SELECT id AS ID, (SELECT x FROM u WHERE u.k = t.k) AS X FROM t"
            << "t"
            << "t" << true;
        QTest::newRow("join") << "CREATE VIEW v AS SELECT t.id AS ID FROM t JOIN u ON u.k = t.k"
                              << ""
                              << "" << false;
        QTest::newRow("left join") << "CREATE VIEW v AS SELECT m.id AS ID FROM t m LEFT JOIN u ON u.k = m.k"
                                   << ""
                                   << "" << false;
        QTest::newRow("comma join") << "CREATE VIEW v AS SELECT t.id AS ID FROM t, u"
                                    << ""
                                    << "" << false;
        // GROUP BY or DISTINCT breaks the row match, while a lone aggregate keeps rowsTable t but
        // reads no whole table and gives no key.
        QTest::newRow("grouping") << "CREATE VIEW v AS SELECT max(id) AS ID FROM t GROUP BY n"
                                  << ""
                                  << "" << false;
        QTest::newRow("aggregate") << "CREATE VIEW v AS SELECT count(*) AS ID FROM t"
                                   << "t"
                                   << "" << false;
        QTest::newRow("distinct") << "CREATE VIEW v AS SELECT DISTINCT id AS ID FROM t"
                                  << ""
                                  << "" << false;
        // LIMIT, UNION and a WITH clause each clear both tables.
        QTest::newRow("limit") << "CREATE VIEW v AS SELECT id AS ID FROM t LIMIT 5"
                               << ""
                               << "" << false;
        QTest::newRow("union") << "CREATE VIEW v AS SELECT id AS ID FROM t UNION SELECT id FROM u"
                               << ""
                               << "" << false;
        // A column list after the view name keeps the whole table, yet gives no row table and no
        // key.
        QTest::newRow("renamed columns") << "CREATE VIEW v(ID, n) AS SELECT id, n FROM t"
                                         << ""
                                         << "t" << false;
        QTest::newRow("common table expression")
            << "CREATE VIEW v AS WITH t AS (SELECT * FROM u) SELECT id AS ID FROM t"
            << ""
            << "" << false;
        // Quotes are taken off every name before matching.
        QTest::newRow("quoted names") << "CREATE VIEW \"v\" AS SELECT \"t\".\"id\" AS \"ID\" FROM \"t\""
                                      << "t"
                                      << "t" << true;
        // Key words inside a string literal are not read as grouping.
        QTest::newRow("a key word in quotes") << "CREATE VIEW v AS SELECT id AS ID, 'group by' AS g FROM t"
                                              << "t"
                                              << "t" << true;
    }
    void views() {
        QFETCH(QString, viewSql);
        QFETCH(QString, rowsTable);
        QFETCH(QString, wholeTable);
        QFETCH(bool, idIsKey);
        QCOMPARE(sqlShape::rowsTableOfView(viewSql), rowsTable);
        QCOMPARE(sqlShape::wholeTableOfView(viewSql), wholeTable);
        // Every row asks whether view column "ID" carries t's key column "id".
        QCOMPARE(sqlShape::isViewKey(viewSql, QStringLiteral("ID"), QStringLiteral("id")), idIsKey);
    }

    // The receipt view passes these columns of TblMain through as they are:
    // a search on them is counted on TblMain. Its names, dates as texts, the
    // plate text and the net weight are made by the view.
    void receiptViewPassesThrough() {
        // The real schema text is used, so a change to that view in the install schema shows up
        // here.
        const QString sql = receiptViewSql();
        QVERIFY(!sql.isEmpty());
        // The names are given in lower case while the view writes them in other cases, so matching
        // must ignore case.
        const QSet<QString> tblMain =
            setOf(QStringLiteral("id,tarikh,khodroid,khodroharf,kalaid,moshtariid,ranandeid,khodrotypeid,"
                                 "mabdaid,maghsadid,karbarid,tarefe,firstw,datefw,timefw,secendw,datesw,"
                                 "timesw,compelet"));
        // The receipt view must read every row of TblMain for a count on TblMain to equal a count
        // on the view.
        QCOMPARE(sqlShape::wholeTableOfView(sql), QStringLiteral("TblMain"));
        QVERIFY(sqlShape::isViewKey(sql, QStringLiteral("ID"), QStringLiteral("id")));
        // A passed-through column that is not the key is not taken as the key.
        QVERIFY(!sqlShape::isViewKey(sql, QStringLiteral("Tarikh"), QStringLiteral("id")));
        // Every listed TblMain column must pass through; none may be lost.
        const QSet<QString> passed = sqlShape::passedThroughColumns(sql, QStringLiteral("TblMain"), tblMain);
        QCOMPARE(passed, tblMain);
        QVERIFY(!passed.contains(QStringLiteral("kalaname")));
        QVERIFY(!passed.contains(QStringLiteral("strtarikh")));
        QVERIFY(!passed.contains(QStringLiteral("pelak")));
        QVERIFY(!passed.contains(QStringLiteral("netw")));
    }

    // Other views: a column passes through only under its own name, from
    // the view's own table, named once.
    void passedThrough_data() {
        QTest::addColumn<QString>("viewSql");
        QTest::addColumn<QString>("passed");
        // Traced: m is t, and a and b keep their own names, so both pass.
        QTest::newRow("own names") << "CREATE VIEW v AS SELECT m.a AS a, m.b AS b FROM t m"
                                   << "a,b";
        // Swapping names passes neither, since each would show another column's values.
        QTest::newRow("renamed") << "CREATE VIEW v AS SELECT m.a AS b, m.b AS a FROM t m"
                                 << "";
        // An expression does not pass, even under the column's own name.
        QTest::newRow("expression") << "CREATE VIEW v AS SELECT a + 1 AS a, b FROM t"
                                    << "b";
        QTest::newRow("another table's column") << "CREATE VIEW v AS SELECT u.a AS a, b FROM t"
                                                << "b";
        // Only names in the given set {a, b} can pass, so z is left out.
        QTest::newRow("no such column") << "CREATE VIEW v AS SELECT a, z FROM t"
                                        << "a";
        // The output names are a, a and b. a is named twice and dropped, and b passes once.
        QTest::newRow("named twice") << "CREATE VIEW v AS SELECT a, b AS a, b FROM t"
                                     << "b";
        // A star anywhere in the list stops every column from passing.
        QTest::newRow("star") << "CREATE VIEW v AS SELECT *, a FROM t"
                              << "";
        // A column list after the view name, or a view over a table other than t, passes nothing.
        QTest::newRow("renamed columns") << "CREATE VIEW v(a, b) AS SELECT a, b FROM t"
                                         << "";
        QTest::newRow("another table") << "CREATE VIEW v AS SELECT a, b FROM u"
                                       << "";
    }
    void passedThrough() {
        QFETCH(QString, viewSql);
        QFETCH(QString, passed);
        // Every row asks about table t with columns {a, b}, and the expected text is parsed by
        // setOf, so "" is the empty set.
        QCOMPARE(sqlShape::passedThroughColumns(viewSql, QStringLiteral("t"), setOf(QStringLiteral("a,b"))),
                 setOf(passed));
    }

    // A filter is counted on the view's table only when it reads nothing but
    // passed-through columns, numbers and strings.
    void filterOnly_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("only");
        QTest::newRow("comparison") << "Kalaid = 3" << true;
        QTest::newRow("range and strings")
            << "Tarikh between 14030101 and 14030131 and Khodroharf = 'ب' or not Compelet" << true;
        QTest::newRow("real number") << "Firstw > 2.5" << true;
        QTest::newRow("in a list") << "Kalaid in (1, 2, 3)" << true;
        QTest::newRow("is null") << "Datesw is null" << true;
        // A name outside the given set, here one the view makes, refuses the filter.
        QTest::newRow("a column the view makes") << "KalaName = 'x'" << false;
        QTest::newRow("function") << "abs(Firstw) > 1" << false;
        // A passed name followed by "(" is read as a function call and refused.
        QTest::newRow("a passed name used as a function") << "Kalaid(1) = 1" << false;
        QTest::newRow("subquery") << "Kalaid in (select kalaid from TblKala)" << false;
        // Qualified, quoted and parameter names are refused even when the bare name would pass.
        QTest::newRow("qualified name") << "m.Kalaid = 3" << false;
        QTest::newRow("quoted name") << "\"Kalaid\" = 3" << false;
        QTest::newRow("parameter") << "Kalaid = ?" << false;
        // An empty filter is refused rather than taken as matching all rows.
        QTest::newRow("empty") << "" << false;
    }
    void filterOnly() {
        QFETCH(QString, filter);
        QFETCH(bool, only);
        // The set is in lower case while the filters use mixed case, so the names are matched
        // ignoring case.
        QCOMPARE(sqlShape::filterOnlyOn(filter, setOf(QStringLiteral("kalaid,tarikh,khodroharf,compelet,"
                                                                     "firstw,datesw"))),
                 only);
    }

    // The filter of a search of all a name's columns, as the count on the
    // view's table takes it.
    void filterOfAllColumns_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("filter");
        // The result is the text after WHERE, taken only from a "select *" on the named view.
        QTest::newRow("search") << "select * from QrMain where Kalaid = 3"
                                << "Kalaid = 3";
        // Both the key words and the view name are matched in any case.
        QTest::newRow("other case") << "SELECT * FROM qrmain WHERE Tarikh > 1"
                                    << "Tarikh > 1";
        QTest::newRow("no filter") << "select * from QrMain"
                                   << "";
        // A column list, a missing WHERE or another source each give "".
        QTest::newRow("some columns") << "select ID from QrMain where Kalaid = 3"
                                      << "";
        QTest::newRow("another name") << "select * from TblMain where Kalaid = 3"
                                      << "";
    }
    void filterOfAllColumns() {
        QFETCH(QString, sql);
        QFETCH(QString, filter);
        // The result is trimmed before the compare, so the space after WHERE does not matter.
        QCOMPARE(sqlShape::filterOfAllColumns(sql, QStringLiteral("QrMain")).trimmed(), filter);
    }
};

// QTEST_MAIN supplies main() and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSqlShape)
#include "test_sql_shape.moc"
