// The data files that come with a program folder: made only when missing,
// their first rows, their indexes, the installation settings file, and the
// make-data-files tool.

#include "platform/database.h"
#include "platform/install_settings.h"
#include "platform/writable_files.h"
#include "station/data_files.h"
#include "station/login/password.h"
#include "tests/support/fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

#ifdef Q_OS_UNIX
#include <grp.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QByteArray digest(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Builds the path Data/<name> under the folder and opens it through a connection string. The
// default is the test password, so a test passes another one only to see a wrong key refused or a
// folder's own key accepted. As the tests show, a wrong key makes the open throw DataError.
std::shared_ptr<Database> openData(const QString &folder, const QString &name,
                                   const QString &password = testDatabasePassword()) {
    return Database::open(
        makeConnectionString(QDir(folder).filePath(QStringLiteral("Data/") + name), password));
}

// The rows of a query, each as its columns joined by '|'.
QStringList rows(Database &db, const QString &sql) {
    // Reads every row until step() reports no more. Each row's columns are turned to text and
    // joined, so a row (1, '-', 0) becomes "1|-|0". Callers compare these strings, and the
    // query-plan checks cut them back apart at '|'.
    Database::Statement st(db, sql);
    QStringList out;
    while (st.step()) {
        QStringList cols;
        for (int i = 0; i < st.columnCount(); ++i)
            cols << st.column(i).toString();
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

// The tool is found under the build folder named by TOLVAR_BUILD_DIR. When that variable is unset
// the path starts at "/tools", which the tool test catches with its check that the file exists.
QString toolPath() {
    return qEnvironmentVariable("TOLVAR_BUILD_DIR") + QStringLiteral("/tools/make-data-files");
}

// Runs the tool; its exit code, or -1 when it did not run.
int runTool(const QStringList &arguments, QString *output = nullptr) {
    // Gives the tool up to 120000 ms. A start that fails, a timeout or a crash all give -1, so a
    // caller that needs a refusal asks for a code above zero. Standard output and then standard
    // error are read only after the tool has finished, and are joined into one text.
    QProcess p;
    p.start(toolPath(), arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
}

// Compares port devices 1 through 25, the same range that portDevice answers for in
// installationFileOverrides, and then each named field. It answers false at the first difference.
bool sameSettings(const InstallSettings &a, const InstallSettings &b) {
    for (int n = 1; n <= 25; ++n)
        if (a.portDevice(n) != b.portDevice(n))
            return false;
    return a.databasePassword == b.databasePassword && a.supplierName == b.supplierName &&
           a.supplierTelephone == b.supplierTelephone && a.supplierEmail == b.supplierEmail &&
           a.supplierWeb == b.supplierWeb && a.supplierLogo == b.supplierLogo && a.makerLine == b.makerLine &&
           a.supportTelephone == b.supportTelephone && a.lastEditDate == b.lastEditDate;
}

// The argument that main looks for as argv[1], with exactly two more arguments, to run rightsChild
// in place of the tests.
const char *const kRightsChild = "--rights-child";

// The child of dataFilesOfAnOrdinaryUser: as an ordinary user (it leaves
// root's rights first, which let it write anything), what the program finds
// unwritable in a program folder, whether each data file opens, and which
// files are beside them once every connection is closed again.
int rightsChild(const QString &folder, const QString &password) {
#ifdef Q_OS_UNIX
    // Rights are dropped only when the effective user is root. The supplementary groups and the
    // group go first because once the user is no longer root the process may not change them any
    // more. Exit code 3 tells the parent that it could not become an ordinary user, and the parent
    // then skips the test.
    if (::geteuid() == 0) {
        const gid_t nobodyGroup = 65534;
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 || ::setuid(nobody) != 0)
            return 3;
            // A change of user makes the process one that may not be traced,
            // which a leak checker in it needs to do to itself.
#ifdef Q_OS_LINUX
        ::prctl(PR_SET_DUMPABLE, 1);
#endif
    }
#endif
    const QString data = QDir(folder).filePath(QStringLiteral("Data"));
    // The order db.mdb then Indicators.mdb fixes the order of the "opened/refused" lines that the
    // parent compares.
    const QStringList files = {data + QStringLiteral("/db.mdb"), data + QStringLiteral("/Indicators.mdb")};
    QStringList out;
    // Uses the check without an injected test, so the system itself judges the rights of the user
    // this process now runs as.
    const QString unwritable = writableFiles::firstUnwritable(files);
    // A hit is printed relative to the program folder, e.g. "Data/db.mdb-shm" or "Data", to match
    // the expected lines.
    out << QStringLiteral("unwritable: ") +
               (unwritable.isEmpty() ? QStringLiteral("none") : QDir(folder).relativeFilePath(unwritable));
    for (const QString &file : files) {
        // The query makes the open really read the keyed file. A refusal arrives as DataError and
        // is printed as "refused". Any other exception is not caught here.
        try {
            Database::open(makeConnectionString(file, password))
                ->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            out << QFileInfo(file).fileName() + QStringLiteral(": opened");
        } catch (const DataError &) {
            out << QFileInfo(file).fileName() + QStringLiteral(": refused");
        }
    }
    // Connections are closed before the listing, so "beside" shows only what is left on disk once
    // nothing holds the files open. With everything writable that is just the two data files.
    Database::closeAll();
    out << QStringLiteral("beside: ") +
               QDir(data).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(QLatin1Char(' '));
    // All lines go out in one write to standard output. The parent splits them at '\n' and drops
    // empty parts, which removes the trailing newline.
    std::printf("%s\n", qPrintable(out.join(QLatin1Char('\n'))));
    return 0;
}

} // namespace

// Qt Test runs the private slots in the order they are declared: initTestCase once, then each
// test, with cleanup after each one. m_fresh holds one freshly made program folder. Tests that
// only read open it directly. Tests that change a file first copy it out, so that the folder stays
// fresh.
class TestDataFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_fresh; // one folder made once, read by the tests of first rows

private slots:
    void initTestCase() {
        QVERIFY(m_fresh.isValid());
        // Both data files are made once, with the test database password and the first admin
        // password. An empty error string means that both were made.
        const DataFilesResult r =
            createDataFiles(m_fresh.path(), testDatabasePassword(), QString::fromUtf8(firstAdmin::Password));
        QCOMPARE(r.error, QString());
    }
    // Closes every connection after each test so that none carries over to the next test, which
    // may copy, remove or check the same files.
    void cleanup() { Database::closeAll(); }

    // --- rights to write the data ---------------------------------------------

    // What is found unwritable: the folder first, then each data file and
    // the files beside it, in that order; a file that is not there is never
    // named.
    void firstUnwritableInOrder_data() {
        // Files created empty, in addition to the two data files that every row has.
        QTest::addColumn<QStringList>("present");    // besides Data/db.mdb and Data/Indicators.mdb
        // Paths, relative to the temporary folder, for which the injected check answers "not
        // writable".
        QTest::addColumn<QStringList>("unwritable"); // what the check of rights refuses
        // The relative path that firstUnwritable must return. An empty string means that nothing
        // is reported.
        QTest::addColumn<QString>("named");
        const QStringList none;
        QTest::newRow("everything writable") << none << none << "";
        QTest::newRow("data file") << none << QStringList{"Data/db.mdb"} << "Data/db.mdb";
        QTest::newRow("library") << none << QStringList{"Data/Indicators.mdb"} << "Data/Indicators.mdb";
        QTest::newRow("index of the log") << QStringList{"Data/db.mdb-wal", "Data/db.mdb-shm"}
                                          << QStringList{"Data/db.mdb-shm"} << "Data/db.mdb-shm";
        QTest::newRow("log") << QStringList{"Data/db.mdb-wal"} << QStringList{"Data/db.mdb-wal"}
                             << "Data/db.mdb-wal";
        QTest::newRow("journal of the library")
            << QStringList{"Data/Indicators.mdb-journal"} << QStringList{"Data/Indicators.mdb-journal"}
            << "Data/Indicators.mdb-journal";
        QTest::newRow("folder before its files")
            << none << QStringList{"Data/Indicators.mdb", "Data", "Data/db.mdb"} << "Data";
        QTest::newRow("data file before the library")
            << none << QStringList{"Data/Indicators.mdb", "Data/db.mdb"} << "Data/db.mdb";
        QTest::newRow("a companion that is not there")
            << none << QStringList{"Data/db.mdb-shm", "Data/Indicators.mdb-wal"} << "";
    }
    void firstUnwritableInOrder() {
        QFETCH(QStringList, present);
        QFETCH(QStringList, unwritable);
        QFETCH(QString, named);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Data")));
        // Opening WriteOnly creates each file empty. Only its presence matters to the check.
        for (const QString &f : QStringList{"Data/db.mdb", "Data/Indicators.mdb"} + present) {
            QFile file(dir.filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList asked;
        const QString found =
            writableFiles::firstUnwritable({dir.filePath(QStringLiteral("Data/db.mdb")),
                                            dir.filePath(QStringLiteral("Data/Indicators.mdb"))},
                                           [&](const QString &path) {
                                               const QString relative =
                                                   QDir(dir.path()).relativeFilePath(path);
                                               asked << relative;
                                               return !unwritable.contains(relative);
                                           });
        // An empty result stays empty. Anything else is made relative so that it can be compared
        // with the row's "named".
        QCOMPARE(found.isEmpty() ? QString() : QDir(dir.path()).relativeFilePath(found), named);
        // Only files that are there are asked about.
        for (const QString &path : asked)
            QVERIFY2(QFileInfo::exists(dir.filePath(path)), qPrintable(path));
    }

    // The check and the opening of a data file as an ordinary user, whose
    // rights the system really checks (root's are not: a run as root checks
    // in a child that leaves them). A data file, a file beside it or the
    // folder that cannot be written is named and not opened, and no file is
    // left beside the data files that was not there before; a writable
    // folder opens and is left as it was.
    void dataFilesOfAnOrdinaryUser_data() {
        // Which name is made read-only: a file under Data, or "Data" itself for the folder. Empty
        // means none.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("everything writable")
            << ""
            << QStringList{"unwritable: none", "db.mdb: opened", "Indicators.mdb: opened",
                           "beside: Indicators.mdb db.mdb"};
        QTest::newRow("data file read-only")
            << "db.mdb"
            << QStringList{"unwritable: Data/db.mdb", "db.mdb: refused", "Indicators.mdb: opened",
                           "beside: Indicators.mdb db.mdb"};
        QTest::newRow("library read-only")
            << "Indicators.mdb"
            << QStringList{"unwritable: Data/Indicators.mdb", "db.mdb: opened", "Indicators.mdb: refused",
                           "beside: Indicators.mdb db.mdb"};
        QTest::newRow("index of the log left read-only")
            << "db.mdb-shm"
            << QStringList{"unwritable: Data/db.mdb-shm", "db.mdb: refused", "Indicators.mdb: opened",
                           "beside: Indicators.mdb db.mdb db.mdb-shm"};
        QTest::newRow("folder read-only")
            << "Data"
            << QStringList{"unwritable: Data", "db.mdb: refused", "Indicators.mdb: refused",
                           "beside: Indicators.mdb db.mdb"};
    }
    void dataFilesOfAnOrdinaryUser() {
#ifndef Q_OS_UNIX
        QSKIP("file modes of an ordinary user are checked on Unix");
#else
        QFETCH(QString, change);
        QFETCH(QStringList, expected);
        // Under /tmp, which every user may pass through.
        QTemporaryDir dir(QStringLiteral("/tmp/tolvar-rights-XXXXXX"));
        QVERIFY(dir.isValid());
        const QString data = dir.filePath(QStringLiteral("Data"));
        QVERIFY(QDir().mkpath(data));
        // The test copies the fresh files rather than making new ones, so every row starts from
        // the same bytes.
        for (const char *name : {"db.mdb", "Indicators.mdb"})
            QVERIFY(QFile::copy(m_fresh.filePath(QStringLiteral("Data/") + QLatin1String(name)),
                                data + QLatin1Char('/') + QLatin1String(name)));
        // Only the row for the log index creates that file, empty, before the modes are set.
        if (change == QLatin1String("db.mdb-shm")) {
            QFile shm(data + QStringLiteral("/db.mdb-shm"));
            QVERIFY(shm.open(QIODevice::WriteOnly));
        }
        // Everybody may read and write, but the file changed; the folder
        // changed may only be read and passed through.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        // Data gets mode 0555, readable and enterable but not writable, only for the folder row.
        // Otherwise it gets 0777, so that anyone may create files beside the data files.
        QVERIFY(::chmod(QFile::encodeName(data).constData(), change == QLatin1String("Data") ? 0555 : 0777) ==
                0);
        // The listing includes hidden files, so any companion file present also gets a mode. The
        // changed file gets 0444 and every other file gets 0666.
        for (const QString &name : QDir(data).entryList(QDir::Files | QDir::Hidden))
            QVERIFY(::chmod(QFile::encodeName(data + QLatin1Char('/') + name).constData(),
                            name == change ? 0444 : 0666) == 0);

        // The child is this same test program started with kRightsChild, the folder and the
        // password. Its error output is forwarded to the log, and its standard output is captured
        // for the comparison.
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kRightsChild), dir.path(), testDatabasePassword()});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // Exit code 3 is rightsChild's sign that it was root and could not leave root's rights.
        if (child.exitCode() == 3)
            QSKIP("root here may not become an ordinary user: file modes cannot be checked");
        QCOMPARE(child.exitCode(), 0);
        const QStringList lines =
            QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, expected);
        ::chmod(QFile::encodeName(data).constData(), 0755);
#endif
    }

    // --- made only when missing ----------------------------------------------

    void madeOnlyWhenMissing() {
        QTemporaryDir dir;
        const QString pw = testDatabasePassword();
        const QString db = dir.filePath(QStringLiteral("Data/db.mdb"));
        const QString ind = dir.filePath(QStringLiteral("Data/Indicators.mdb"));

        // A first run in an empty folder makes both files, listed in the order db then Indicators,
        // and keeps none.
        DataFilesResult r = createDataFiles(dir.path(), pw, QStringLiteral("1234"));
        QCOMPARE(r.error, QString());
        QCOMPARE(r.created, (QStringList{db, ind}));
        QVERIFY(r.kept.isEmpty());

        // A marker row in each file shows later whether a run remade the file.
        openData(dir.path(), QStringLiteral("db.mdb"))
            ->execute(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES ('marker', 99)"));
        openData(dir.path(), QStringLiteral("Indicators.mdb"))
            ->execute(QStringLiteral("INSERT INTO GetIndicatorData (DataFrameChar) VALUES ('marker')"));
        // Connections are closed before hashing, so that the hash sees the bytes as they stay on
        // disk.
        Database::closeAll();
        const QByteArray dbBytes = digest(db);
        const QByteArray indBytes = digest(ind);

        // A second run touches neither file, whatever admin password it is given.
        r = createDataFiles(dir.path(), pw, QStringLiteral("9999"));
        QCOMPARE(r.error, QString());
        QVERIFY(r.created.isEmpty());
        QCOMPARE(r.kept, (QStringList{db, ind}));
        QCOMPARE(digest(db), dbBytes);
        QCOMPARE(digest(ind), indBytes);
        QCOMPARE(openData(dir.path(), QStringLiteral("db.mdb"))
                     ->scalar(QStringLiteral("SELECT count(*) FROM TblKala WHERE kalaname='marker'"))
                     .toInt(),
                 1);
        // The stored admin password still matches "1234" from the first run, so "9999" was not
        // applied to the kept file.
        QVERIFY(PasswordMatches(QStringLiteral("1234"),
                                openData(dir.path(), QStringLiteral("db.mdb"))
                                    ->scalar(QStringLiteral("SELECT password FROM tblkarbar"))));
        // Closed before the library file is removed, so that no open connection still uses it.
        Database::closeAll();

        // Only the missing one is made again.
        QVERIFY(QFile::remove(ind));
        // With Indicators.mdb gone, only that file is made again. The data file is kept byte for
        // byte, and the new library starts with no GetIndicatorData rows, so the marker is gone.
        r = createDataFiles(dir.path(), pw, QStringLiteral("1234"));
        QCOMPARE(r.error, QString());
        QCOMPARE(r.created, QStringList{ind});
        QCOMPARE(r.kept, QStringList{db});
        QCOMPARE(digest(db), dbBytes);
        QCOMPARE(openData(dir.path(), QStringLiteral("Indicators.mdb"))
                     ->scalar(QStringLiteral("SELECT count(*) FROM GetIndicatorData"))
                     .toInt(),
                 0);
        Database::closeAll();
        // Nothing is left behind but the two files.
        QStringList left = QDir(dir.filePath(QStringLiteral("Data"))).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, (QStringList{QStringLiteral("Indicators.mdb"), QStringLiteral("db.mdb")}));
    }

    // A plain SQLite file begins with the text "SQLite format 3". Each file's first 16 bytes must
    // not begin with it. The files must also refuse a wrong key and open with the test key.
    void filesAreKeyed() {
        for (const char *name : {"db.mdb", "Indicators.mdb"}) {
            const QString file = m_fresh.filePath(QStringLiteral("Data/") + QLatin1String(name));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.read(16).startsWith("SQLite format 3"), name);
            QVERIFY_THROWS_EXCEPTION(DataError,
                                     openData(m_fresh.path(), QLatin1String(name), QStringLiteral("wrong")));
            QVERIFY(openData(m_fresh.path(), QLatin1String(name)));
        }
    }

    // --- layout -----------------------------------------------------------------

    // Fresh files hold the whole layout of their schema; a file that lacks a
    // table, a view or one column of them is named for it.
    void layoutOfAFile_data() {
        // Which fresh file the row changes.
        QTest::addColumn<QString>("file");
        // Either "Table.column", for one column to be dropped, or SQL to run. Empty leaves the
        // file fresh.
        QTest::addColumn<QString>("change");
        // What missingFromLayout must report, in its order.
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("fresh data file") << "db.mdb"
                                         << "" << QStringList();
        QTest::newRow("fresh library") << "Indicators.mdb"
                                       << "" << QStringList();
        QTest::newRow("other case of names")
            << "db.mdb"
            << "ALTER TABLE tblreports RENAME TO r; ALTER TABLE r RENAME TO TBLREPORTS" << QStringList();
        // An extra column is not reported. Only what the schema lacks counts.
        QTest::newRow("extra column") << "db.mdb"
                                      << "ALTER TABLE tblkarbar ADD COLUMN note TEXT" << QStringList();
        QTest::newRow("user password") << "db.mdb"
                                       << "tblkarbar.password" << QStringList{"tblkarbar.password"};
        QTest::newRow("model byte count")
            << "Indicators.mdb"
            << "TblIndicators.CountByte" << QStringList{"TblIndicators.CountByte"};
        // The receipt view reads the names of the lost table too.
        QTest::newRow("table") << "db.mdb"
                               << "DROP TABLE tblRanande" << QStringList{"tblRanande", "QrMain"};
        QTest::newRow("view") << "db.mdb"
                              << "DROP VIEW QrMain" << QStringList{"QrMain"};
        QTest::newRow("view column")
            << "db.mdb"
            << "DROP VIEW QrMain; CREATE VIEW QrMain AS SELECT m.*, 0 AS NetW FROM TblMain m"
            << QStringList{"QrMain.StrTarikh",    "QrMain.pelak",       "QrMain.KalaName",
                           "QrMain.MoshtariName", "QrMain.RanandeName", "QrMain.KhodroName",
                           "QrMain.MabdaName",    "QrMain.MaghsadName", "QrMain.KarbarName"};
        // The view reads a column the table lost: it cannot be read at all.
        QTest::newRow("column under a view")
            << "db.mdb"
            << "TblMain.Compelet" << QStringList{"TblMain.Compelet", "QrMain"};
    }
    void layoutOfAFile() {
        QFETCH(QString, file);
        QFETCH(QString, change);
        QFETCH(QStringList, missing);
        QTemporaryDir dir;
        // The file is changed in a copy under a temporary folder, so m_fresh stays fresh for the
        // other tests.
        QVERIFY(QFile::copy(m_fresh.filePath(QStringLiteral("Data/") + file), dir.filePath(file)));
        auto db = Database::openFile(dir.filePath(file), testDatabasePassword(), false);
        // A change made of two word runs around one dot is a column to drop, e.g.
        // "TblMain.Compelet" becomes table TblMain and column Compelet. SQL with spaces or
        // semicolons never matches and is run as it is.
        static const QRegularExpression column(QStringLiteral("^\\w+\\.\\w+$"));
        if (column.match(change).hasMatch())
            dropColumn(*db, change.section(QLatin1Char('.'), 0, 0), change.section(QLatin1Char('.'), 1));
        else if (!change.isEmpty())
            db->exec(change);
        // The file name chooses which schema text the file is checked against.
        const char *schema = file == QLatin1String("db.mdb") ? dbSchemaSql() : indicatorsSchemaSql();
        QCOMPARE(missingFromLayout(*db, schema), missing);
    }

    // --- first rows ----------------------------------------------------------

    void adminRow() {
        auto db = openData(m_fresh.path(), QStringLiteral("db.mdb"));
        const QStringList users =
            rows(*db, QStringLiteral("SELECT karbarid, karbarname, abs(admin) FROM tblkarbar"));
        QCOMPARE(users, QStringList{QStringLiteral("1|") + QString::fromUtf8(TestFolder::AdminName) +
                                    QStringLiteral("|1")});
        const QString stored = db->scalar(QStringLiteral("SELECT password FROM tblkarbar")).toString();
        // The stored password must have the form "pbkdf2-sha256$", a decimal number, "$", 32
        // lowercase hex digits, "$" and 64 lowercase hex digits.
        static const QRegularExpression form(
            QStringLiteral("^pbkdf2-sha256\\$\\d+\\$[0-9a-f]{32}\\$[0-9a-f]{64}$"));
        QVERIFY2(form.match(stored).hasMatch(), qPrintable(stored));
        QVERIFY(PasswordMatches(QString::fromUtf8(TestFolder::AdminPassword), stored));
        // A password one digit off must not match.
        QVERIFY(!PasswordMatches(QStringLiteral("1235"), stored));
    }

    void settingsRow() {
        auto db = openData(m_fresh.path(), QStringLiteral("db.mdb"));
        // The settings table holds exactly one row, with these values for port, line settings and
        // frame fields.
        QCOMPARE(
            rows(*db, QStringLiteral(
                          "SELECT ComPort, BaudRate, Parity, Databit, Stopbit, SW, CN, Sgn FROM TblSeting")),
            QStringList{QStringLiteral("1|9600|n|8|1|2|6|13")});
        // The chosen model is one of the library's, with the same frame values.
        const QStringList chosen =
            rows(*db, QStringLiteral("SELECT WIndicatorID, WIndicatorName, SW, CN, Sgn FROM TblSeting"));
        QCOMPARE(chosen.size(), 1);
        // The first joined column is WIndicatorID. It goes through toInt, so the id is put into
        // the query as a bare number.
        const QStringList parts = chosen[0].split(QLatin1Char('|'));
        auto ind = openData(m_fresh.path(), QStringLiteral("Indicators.mdb"));
        // The library's row with that id must give, column for column, the same joined text as the
        // chosen model: id, name, start, count and sign.
        QCOMPARE(rows(*ind, QStringLiteral(
                                "SELECT ID, FarsiIndicator, StartWeight, CountNum, Sign FROM TblIndicators "
                                "WHERE ID=") +
                                QString::number(parts[0].toInt())),
                 QStringList{chosen[0]});
    }

    // Each row gives a table and its key, name and code columns. These are filled into the queries
    // in masterRows.
    void masterRows_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("goods") << "TblKala"
                               << "kalaid"
                               << "kalaname"
                               << "kalaCode";
        QTest::newRow("customers") << "tblmoshtari"
                                   << "moshtariid"
                                   << "moshtariname"
                                   << "moshtaricode";
        QTest::newRow("drivers") << "tblRanande"
                                 << "Ranandeid"
                                 << "RanandeName"
                                 << "RanandeCode";
        QTest::newRow("places") << "tblmabdamaghsad"
                                << "Mabdamaghsadid"
                                << "MabdamaghsadName"
                                << "MabdamaghsadCode";
        QTest::newRow("vehicle types") << "tblkhodrotype"
                                       << "KhodroID"
                                       << "KhodroName"
                                       << "KhodroCode";
    }
    void masterRows() {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, code);
        auto db = openData(m_fresh.path(), QStringLiteral("db.mdb"));
        // Each of these tables starts with one row: key 1, name "-", code 0.
        QCOMPARE(rows(*db, QStringLiteral("SELECT %1, %2, %3 FROM %4").arg(key, name, code, table)),
                 QStringList{QStringLiteral("1|-|0")});
        // The code 0 is reserved: a second row with it is refused.
        QVERIFY_THROWS_EXCEPTION(
            DataError,
            db->execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('x', 0)").arg(table, name, code)));
    }

    void otherTablesStartEmpty() {
        auto db = openData(m_fresh.path(), QStringLiteral("db.mdb"));
        // The receipts and the two Qr* sources read here start with no rows.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM TblMain")).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM QrFixWeight")).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM QrMain")).toInt(), 0);
        auto ind = openData(m_fresh.path(), QStringLiteral("Indicators.mdb"));
        QCOMPARE(ind->scalar(QStringLiteral("SELECT count(*) FROM GetIndicatorData")).toInt(), 0);
    }

    void reportRows() {
        auto db = openData(m_fresh.path(), QStringLiteral("db.mdb"));
        // The report files are ordered by their titles. RptBasculeReport.rpt must be among them.
        const QStringList files =
            rows(*db, QStringLiteral("SELECT RptName FROM tblreports ORDER BY ReportName"));
        QVERIFY(files.contains(QStringLiteral("RptBasculeReport.rpt")));
        const QStringList titles = rows(*db, QStringLiteral("SELECT ReportName FROM tblreports"));
        for (const QString &t : titles)
            QVERIFY(!t.trimmed().isEmpty());
        // Every report offered has its template in the installation.
        const QString source = qEnvironmentVariable("TOLVAR_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        for (const QString &f : files)
            QVERIFY2(QFile::exists(source + QStringLiteral("/install/Reports/") + f), qPrintable(f));
    }

    void indicatorModels() {
        auto ind = openData(m_fresh.path(), QStringLiteral("Indicators.mdb"));
        // The model with id 21 must hold these exact three values, as "Sign|StartWeight|CountNum".
        QCOMPARE(
            rows(*ind, QStringLiteral("SELECT Sign, StartWeight, CountNum FROM TblIndicators WHERE ID=21")),
            QStringList{QStringLiteral("61|3|6")});
        // Every model fits what the windows hold: ids 1 to 255, one-digit
        // positions and counts, a delimiter code of one byte, a name.
        QVERIFY(ind->scalar(QStringLiteral("SELECT count(*) FROM TblIndicators")).toInt() > 1);
        // Counts the models that break any of the bounds. The count must be zero, and more than
        // one model must exist.
        QCOMPARE(
            ind->scalar(QStringLiteral("SELECT count(*) FROM TblIndicators WHERE NOT (ID BETWEEN 1 AND 255 "
                                       "AND StartWeight BETWEEN 1 AND 9 AND CountNum BETWEEN 1 AND 9 "
                                       "AND Sign BETWEEN 0 AND 255 AND CountByte > 0 "
                                       "AND length(trim(FarsiIndicator)) > 0)"))
                .toInt(),
            0);
    }

    // --- indexes: the lookups of the windows never scan a whole table ---------

    void lookupsUseIndexes_data() {
        // Each row is a lookup that the windows make. Its query plan is checked for whole-table
        // scans.
        QTest::addColumn<QString>("query");
        QTest::newRow("open receipt of a plate on a day")
            << "SELECT * FROM TblMain WHERE Khodroid=1234567 AND Compelet=0 AND Tarikh=14030105";
        QTest::newRow("receipts of a plate") << "SELECT * FROM TblMain WHERE Khodroid=1234567";
        QTest::newRow("date range")
            << "SELECT * FROM TblMain WHERE Tarikh >= 14030101 AND Tarikh <= 14030131";
        QTest::newRow("receipt by id") << "SELECT * FROM QrMain WHERE ID=5";
        QTest::newRow("receipts of a date range in the view")
            << "SELECT * FROM QrMain WHERE Tarikh >= 14030101 AND Tarikh <= 14030131";
        QTest::newRow("goods of receipts") << "SELECT * FROM TblMain WHERE Kalaid=5";
        QTest::newRow("customer of receipts") << "SELECT * FROM TblMain WHERE Moshtariid=5";
        QTest::newRow("empty weight of a plate") << "SELECT * FROM QrFixWeight WHERE PelakID=1234567";
        QTest::newRow("goods by code") << "SELECT * FROM TblKala WHERE kalaCode=5";
        QTest::newRow("customer by code") << "SELECT * FROM tblmoshtari WHERE moshtaricode=5";
        QTest::newRow("driver by code") << "SELECT * FROM tblRanande WHERE RanandeCode=5";
        QTest::newRow("place by code") << "SELECT * FROM tblmabdamaghsad WHERE MabdamaghsadCode=5";
        QTest::newRow("vehicle type by code") << "SELECT * FROM tblkhodrotype WHERE KhodroCode=5";
        QTest::newRow("user by id") << "SELECT * FROM tblkarbar WHERE karbarid=5";
    }
    // SQLite's EXPLAIN QUERY PLAN gives rows of id, parent, an unused field and detail. section(…,
    // 3) takes the detail, e.g. "SEARCH TblMain USING INDEX …". A detail that starts with "SCAN"
    // reads the whole table and fails the test.
    void lookupsUseIndexes() {
        QFETCH(QString, query);
        auto db = openData(m_fresh.path(), QStringLiteral("db.mdb"));
        const QStringList plan = rows(*db, QStringLiteral("EXPLAIN QUERY PLAN ") + query);
        QVERIFY(!plan.isEmpty());
        for (const QString &step : plan)
            QVERIFY2(!step.section(QLatin1Char('|'), 3).startsWith(QLatin1String("SCAN")), qPrintable(step));
    }

    // The weighing forms' lookup of a plate's newest open receipt, of today
    // or of any day: found and ordered by the plate's index, never by
    // reading or sorting the receipts.
    void openReceiptLookupNeedsNoSort_data() {
        // The two lookups, one with the day given and one over any day, each ordered newest first.
        QTest::addColumn<QString>("query");
        QTest::newRow("of today") << "SELECT * FROM TblMain WHERE Khodroid=1234567 AND Tarikh=14030701 AND "
                                     "Compelet=0 ORDER BY id DESC";
        QTest::newRow("of any day")
            << "SELECT * FROM TblMain WHERE Khodroid=12345 AND Compelet=0 ORDER BY Tarikh DESC, id DESC";
    }
    // Every plan step must name the TblMain_plate index. None may contain "TEMP B-TREE", which
    // SQLite shows when it must sort rows itself.
    void openReceiptLookupNeedsNoSort() {
        QFETCH(QString, query);
        auto db = openData(m_fresh.path(), QStringLiteral("db.mdb"));
        const QStringList plan = rows(*db, QStringLiteral("EXPLAIN QUERY PLAN ") + query);
        QVERIFY(!plan.isEmpty());
        for (const QString &step : plan) {
            QVERIFY2(step.contains(QLatin1String("TblMain_plate")), qPrintable(step));
            QVERIFY2(!step.contains(QLatin1String("TEMP B-TREE")), qPrintable(step));
        }
    }

    void receiptListNeedsNoSort() {
        // The main window pages through the newest receipts first: the order
        // comes from the key, never from sorting every receipt.
        auto db = openData(m_fresh.path(), QStringLiteral("db.mdb"));
        // A page of 256 newest receipts from the view, read in key order. The plan must show no
        // temporary sort.
        const QStringList plan = rows(
            *db,
            QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM QrMain ORDER BY id DESC LIMIT 256 OFFSET 0"));
        QVERIFY(!plan.isEmpty());
        for (const QString &step : plan)
            QVERIFY2(!step.contains(QLatin1String("TEMP B-TREE")), qPrintable(step));
    }

    // --- the installation settings file ---------------------------------------

    void installationFileHoldsTheDefaults() {
        const QString source = qEnvironmentVariable("TOLVAR_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        const QString ini = source + QStringLiteral("/install/Tolvar.ini");
        QVERIFY(QFile::exists(ini));
        // Loading a path that does not exist gives the built-in defaults. The shipped file must
        // equal them in every compared field.
        const InstallSettings fromFile = InstallSettings::load(ini);
        const InstallSettings defaults = InstallSettings::load(QStringLiteral("/nonexistent/Tolvar.ini"));
        QVERIFY(sameSettings(fromFile, defaults));
        QVERIFY(!defaults.databasePassword.isEmpty());
        // The supplier name is also compared on its own, so that a mismatch in that text shows
        // both values.
        QCOMPARE(fromFile.supplierName, defaults.supplierName); // Persian text read back alike

        // The file the build writes holds them too.
        QTemporaryDir dir;
        const QString written = dir.filePath(QStringLiteral("Tolvar.ini"));
        // The file that writeDefaults produces must also load back as the defaults.
        QVERIFY(InstallSettings::writeDefaults(written));
        QVERIFY(sameSettings(InstallSettings::load(written), defaults));
    }

    void installationFileOverrides() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Tolvar.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file sets only the password and port 1. Everything else must fall back to the
        // defaults.
        f.write("[Database]\nPassword=another\n[Ports]\n1=/dev/ttyUSB0\n");
        f.close();
        const InstallSettings s = InstallSettings::load(ini);
        const InstallSettings defaults = InstallSettings::load(QStringLiteral("/nonexistent/Tolvar.ini"));
        QCOMPARE(s.databasePassword, QStringLiteral("another"));
        QCOMPARE(s.supplierName, defaults.supplierName);
        // Port 1 is checked only when the TOLVAR_PORT_1 environment variable is empty.
        if (qEnvironmentVariableIsEmpty("TOLVAR_PORT_1"))
            QCOMPARE(s.portDevice(1), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(s.portDevice(2), defaults.portDevice(2));
        // Numbers outside 1 to 25 give an empty device.
        QCOMPARE(s.portDevice(0), QString());
        QCOMPARE(s.portDevice(26), QString());
    }

    // --- the make-data-files tool ---------------------------------------------

    void toolMakesFilesWithTheGivenAdminPassword() {
        QVERIFY2(QFile::exists(toolPath()), qPrintable(toolPath()));
        QTemporaryDir dir;
        QString out;
        // The tool is run in an empty folder with the admin password 5678. It must exit with 0 and
        // make both files.
        QCOMPARE(runTool({dir.path(), QStringLiteral("--admin-password"), QStringLiteral("5678")}, &out), 0);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Data/db.mdb"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Data/Indicators.mdb"))));
        const QVariant stored = openData(dir.path(), QStringLiteral("db.mdb"))
                                    ->scalar(QStringLiteral("SELECT password FROM tblkarbar"));
        QVERIFY(PasswordMatches(QStringLiteral("5678"), stored));
        // The stored password must match the given 5678, not "1234".
        QVERIFY(!PasswordMatches(QStringLiteral("1234"), stored));
        // Connections are closed before hashing, so that the hash sees the final bytes.
        Database::closeAll();

        // Run again: both files kept as they are.
        const QByteArray bytes = digest(dir.filePath(QStringLiteral("Data/db.mdb")));
        // A second run with only the folder must exit with 0, report "kept" and leave the bytes of
        // db.mdb unchanged.
        QCOMPARE(runTool({dir.path()}, &out), 0);
        QVERIFY2(out.contains(QLatin1String("kept")), qPrintable(out));
        QCOMPARE(digest(dir.filePath(QStringLiteral("Data/db.mdb"))), bytes);
    }

    // The maker of test receipts writes plates as the folder's edition
    // writes them: edition 1's program in the folder, 5-digit numbers and
    // no letter; otherwise 7 digits and a letter.
    void receiptMakerPlatesOfTheEdition_data() {
        // A file of this name is placed in the folder before the maker runs. Empty means none is
        // placed.
        QTest::addColumn<QString>("program"); // in the folder; empty: none
        // Smallest plate number allowed.
        QTest::addColumn<qint64>("lowest");
        // Largest plate number allowed.
        QTest::addColumn<qint64>("highest");
        // Whether every receipt must carry a letter.
        QTest::addColumn<bool>("letters");
        QTest::newRow("no program") << QString() << qint64(1000000) << qint64(9999999) << true;
        QTest::newRow("edition 3") << QStringLiteral("TolvarV3") << qint64(1000000) << qint64(9999999)
                                   << true;
        QTest::newRow("edition 1") << QStringLiteral("TolvarV1") << qint64(10000) << qint64(99999) << false;
        QTest::newRow("edition 1 on Windows")
            << QStringLiteral("TolvarV1.exe") << qint64(10000) << qint64(99999) << false;
    }
    void receiptMakerPlatesOfTheEdition() {
        QFETCH(QString, program);
        QFETCH(qint64, lowest);
        QFETCH(qint64, highest);
        QFETCH(bool, letters);
        const QString maker =
            qEnvironmentVariable("TOLVAR_BUILD_DIR") + QStringLiteral("/tools/make-receipts");
        QVERIFY2(QFile::exists(maker), qPrintable(maker));
        QTemporaryDir dir;
        if (!program.isEmpty()) {
            // The program file is created empty. Only its name and presence are given to the
            // maker.
            QFile p(dir.filePath(program));
            QVERIFY(p.open(QIODevice::WriteOnly));
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The maker runs in a folder that has no data files. The test then reads the data files
        // from the folder, which come from this run: 600 receipts, 20 customers and 5 goods.
        p.start(maker,
                {dir.path(), QStringLiteral("--count"), QStringLiteral("600"), QStringLiteral("--customers"),
                 QStringLiteral("20"), QStringLiteral("--goods"), QStringLiteral("5")});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        auto db = openData(dir.path(), QStringLiteral("db.mdb"));
        for (const char *table : {"TblMain", "QrFixWeight"}) {
            // The plate column is named differently in the two sources. Each is checked with its
            // own name.
            const QString plate = QLatin1String(table) == QLatin1String("TblMain")
                                      ? QStringLiteral("Khodroid")
                                      : QStringLiteral("PelakID");
            // Counts plates below the lowest, above the highest, or missing. The two bounds are
            // bound to the placeholders, and the count must be zero.
            QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 < ? OR %2 > ? OR %2 IS NULL")
                                    .arg(QLatin1String(table), plate),
                                {lowest, highest})
                         .toLongLong(),
                     0LL);
            QVERIFY(
                db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toLongLong() >
                0);
        }
        // With letters, every one of the 600 receipts has one. Without them, none has one.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM TblMain WHERE Khodroharf IS NOT NULL"))
                     .toLongLong(),
                 letters ? 600LL : 0LL);
    }

    void toolUsesTheFoldersDatabasePassword() {
        QTemporaryDir dir;
        QFile ini(dir.filePath(QStringLiteral("Tolvar.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The folder's own settings file gives a database password. The tool, run with no other
        // options, must key both files with that password.
        ini.write("[Database]\nPassword=Folder-Own-Password\n");
        ini.close();
        QCOMPARE(runTool({dir.path()}), 0);
        // The test password no longer opens the data file, while the folder's password opens both.
        QVERIFY_THROWS_EXCEPTION(DataError, openData(dir.path(), QStringLiteral("db.mdb")));
        const QVariant stored =
            openData(dir.path(), QStringLiteral("db.mdb"), QStringLiteral("Folder-Own-Password"))
                ->scalar(QStringLiteral("SELECT password FROM tblkarbar"));
        // No --admin-password was given, so the stored password must be firstAdmin::Password.
        QVERIFY(PasswordMatches(QString::fromUtf8(firstAdmin::Password), stored));
        QVERIFY(
            openData(dir.path(), QStringLiteral("Indicators.mdb"), QStringLiteral("Folder-Own-Password")));
    }

    void toolRefusesBadArguments_data() {
        // The arguments added after the folder, each of which the tool must refuse.
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("letters in the password") << QStringList{"--admin-password", "12ab"};
        QTest::newRow("empty password") << QStringList{"--admin-password", ""};
        QTest::newRow("nine digits") << QStringList{"--admin-password", "123456789"};
        QTest::newRow("negative") << QStringList{"--admin-password", "-5"};
        QTest::newRow("Persian digits") << QStringList{"--admin-password", QStringLiteral("۱۲۳۴")};
        QTest::newRow("password option without value") << QStringList{"--admin-password"};
        QTest::newRow("unknown option") << QStringList{"--force"};
    }
    void toolRefusesBadArguments() {
        QFETCH(QStringList, extra);
        QTemporaryDir dir;
        QString out;
        // A refusal is a positive exit code. A run that fails to start or crashes gives -1 from
        // runTool, so it fails here too.
        const int code = runTool(QStringList{dir.path()} + extra, &out);
        QVERIFY2(code > 0, qPrintable(out));
        // A refused run makes neither data file.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Data/db.mdb"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Data/Indicators.mdb"))));
    }

    // With no arguments at all the tool must exit with a positive code.
    void toolNeedsAFolder() { QVERIFY(runTool({}) > 0); }
};

int main(int argc, char **argv) {
    // The child run is picked out before any application object exists and before Qt Test reads
    // the arguments. The folder and the password come in as argv[2] and argv[3].
    if (argc == 4 && qstrcmp(argv[1], kRightsChild) == 0)
        return rightsChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QCoreApplication app(argc, argv);
    // The test object is made only on the ordinary run. qExec then runs its slots with the
    // command-line options of Qt Test.
    TestDataFiles t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "test_data_files.moc"
