// A saved receipt survives a killed program, and a backup taken while
// receipts are being saved is a whole, consistent copy.
//
// The saver is this test program itself, started again with --save-loop: it
// saves receipts through a data control (AddNew / Update on TblMain, then the
// completion of each) and prints each id once its save has returned. The test
// kills it with SIGKILL at random moments and checks the data file after each
// kill. Started with --backup-once it takes one backup, and with
// --backup-paused it stops itself while its copy is being written, until
// the test lets it go on.

#include "platform/backup.h"
#include "platform/data_control.h"
#include "platform/database.h"
#include "tests/support/backup_wait.h"
#include "tests/support/busy_files.h"
#include "tests/support/fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <unistd.h>

namespace {

const char *const kSaveLoop = "--save-loop";
const char *const kBackupLoop = "--backup-loop";
const char *const kBackupOnce = "--backup-once";
const char *const kBackupPaused = "--backup-paused";
constexpr double kPlateBase = 1000000;

// A receipt of the loop: its fields follow from one number, so that a row
// written only in part would show.
void fill(Recordset &rs, qint64 n) {
    rs.setField(QStringLiteral("Tarikh"), 14030701);
    rs.setField(QStringLiteral("Khodroid"), kPlateBase + double(n));
    rs.setField(QStringLiteral("Khodroharf"), QStringLiteral("ب"));
    for (const char *f :
         {"Kalaid", "Moshtariid", "Ranandeid", "Khodrotypeid", "Mabdaid", "Maghsadid", "Karbarid"})
        rs.setField(QLatin1String(f), 1);
    rs.setField(QStringLiteral("Firstw"), double(n));
    rs.setField(QStringLiteral("Datefw"), QStringLiteral("1403/07/01"));
    rs.setField(QStringLiteral("Timefw"), QStringLiteral("08:00:00"));
    rs.setField(QStringLiteral("Compelet"), 0);
}

void say(const QByteArray &line) {
    // Unbuffered: what is printed has been said before any kill.
    const QByteArray l = line + '\n';
    if (::write(STDOUT_FILENO, l.constData(), size_t(l.size())) != l.size())
        std::_Exit(3);
}

// The child: saves until it is killed. "a <id>" after a new receipt's save
// returned, "c <id>" after its completion returned.
int saveLoop(const QString &folder) {
    const QString connStr =
        makeConnectionString(QDir(folder).filePath(QStringLiteral("Data/db.mdb")), testDatabasePassword());
    try {
        DataControl adding, completing;
        adding.setConnectionString(connStr);
        adding.setRecordSource(QStringLiteral("select * from TblMain where id=0"));
        adding.refresh();
        completing.setConnectionString(connStr);
        for (qint64 n = 1;; ++n) {
            Recordset &rs = adding.recordset();
            rs.addNew();
            fill(rs, n);
            rs.update();
            const qint64 id = rs.integer(QStringLiteral("id"));
            say("a " + QByteArray::number(id));
            // Every other receipt gets its second weighing at once.
            if (n % 2)
                continue;
            completing.setRecordSource(QStringLiteral("select * from TblMain where id=") +
                                       QString::number(id));
            completing.refresh();
            Recordset &c = completing.recordset();
            c.setField(QStringLiteral("Secendw"), qint32(n + 1000));
            c.setField(QStringLiteral("Datesw"), QStringLiteral("1403/07/01"));
            c.setField(QStringLiteral("Timesw"), QStringLiteral("08:30:00"));
            c.setField(QStringLiteral("Compelet"), 1);
            c.update();
            say("c " + QByteArray::number(id));
        }
    } catch (const DataError &e) {
        std::fprintf(stderr, "save loop: %s\n", e.what());
        return 1;
    }
}

// The other child: backs the data file up into a folder, one new file after
// another, until it is killed. "b <n>" after each backup returned.
int backupLoop(const QString &folder, const QString &into) {
    try {
        auto db = Database::open(makeConnectionString(QDir(folder).filePath(QStringLiteral("Data/db.mdb")),
                                                      testDatabasePassword()));
        for (int n = 1;; ++n) {
            const QString name = QDir(into).filePath(QStringLiteral("backup-%1.BDB").arg(n));
            if (QFileInfo::exists(name))
                continue; // made by an earlier child
            db->backupTo(name);
            say("b " + QByteArray::number(n));
        }
    } catch (const DataError &e) {
        std::fprintf(stderr, "backup loop: %s\n", e.what());
        return 1;
    }
}

// Stops the process (SIGSTOP) at the first write to a backup's copy, after
// saying "p": the test holds a backup in the middle of its copy for as long
// as it likes.
class StopAtCopy {
public:
    StopAtCopy() { m_files.beforeWrite(stopAtCopy); }

private:
    static void stopAtCopy(const char *name) {
        if (s_stopped || !name || !std::strstr(name, ".part-") || std::strstr(name, "-journal"))
            return;
        s_stopped = true;
        say("p");
        ::raise(SIGSTOP);
    }
    BusyFiles m_files;
    static inline bool s_stopped = false;
};

// The third child: one backup of the data file to target, "b" once it
// returned; with paused, it stops in the middle of its copy first.
int backupOnce(const QString &folder, const QString &target, bool paused) {
    std::optional<StopAtCopy> stop;
    if (paused)
        stop.emplace();
    try {
        auto db = Database::open(makeConnectionString(QDir(folder).filePath(QStringLiteral("Data/db.mdb")),
                                                      testDatabasePassword()));
        db->backupTo(target);
        say("b");
        return 0;
    } catch (const DataError &e) {
        std::fprintf(stderr, "backup: %s\n", e.what());
        return 1;
    }
}

// What the saver said before it died.
struct Said {
    QSet<qint64> added, completed;
    void read(const QByteArray &output) {
        for (const QByteArray &line : output.split('\n')) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            if (parts.size() != 2)
                continue; // the last line may be cut by the kill
            bool ok = false;
            const qint64 id = parts[1].toLongLong(&ok);
            if (!ok)
                continue;
            if (parts[0] == "a")
                added.insert(id);
            else if (parts[0] == "c")
                completed.insert(id);
        }
    }
};

// A receipt as the file holds it.
struct Stored {
    qint64 id;
    double plate, firstw;
    qint64 secendw, compelet;
};

// Opens a data file on a connection of its own (recovering what a killed
// writer left), checks its integrity and reads every receipt.
QList<Stored> readChecked(const QString &file, QString *integrity) {
    auto db = Database::openFile(file, testDatabasePassword(), false);
    *integrity = db->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    QList<Stored> rows;
    Database::Statement st(*db,
                           QStringLiteral("SELECT id, Khodroid, Firstw, Secendw, Compelet FROM TblMain"));
    while (st.step())
        rows.append({st.column(0).toLongLong(), st.column(1).toDouble(), st.column(2).toDouble(),
                     st.column(3).toLongLong(), st.column(4).toLongLong()});
    return rows;
}

// Every receipt is whole: its fields agree with the number it was made from,
// and a completed one carries its second weighing.
QString wholeRowsFault(const QList<Stored> &rows) {
    for (const Stored &r : rows) {
        if (r.plate - kPlateBase != r.firstw)
            return QStringLiteral("receipt %1: plate %2 and first weighing %3 disagree")
                .arg(r.id)
                .arg(r.plate)
                .arg(r.firstw);
        if (r.compelet == 1 ? r.secendw != qint64(r.firstw) + 1000 : (r.compelet != 0 || r.secendw != 0))
            return QStringLiteral("receipt %1: completion %2 with second weighing %3")
                .arg(r.id)
                .arg(r.compelet)
                .arg(r.secendw);
    }
    return {};
}

class Saver {
public:
    explicit Saver(const QString &folder) : Saver(QStringList{QLatin1String(kSaveLoop), folder}) {}
    explicit Saver(const QStringList &arguments) {
        m_process.setProgram(QCoreApplication::applicationFilePath());
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
    }
    ~Saver() { kill(); }
    qint64 pid() const { return m_process.processId(); }
    // Waits until the child ended by itself; its exit code, -1 if it did not.
    int finished(int ms) {
        if (!m_process.waitForFinished(ms) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        m_output += m_process.readAllStandardOutput();
        return m_process.exitCode();
    }
    bool started() { return m_process.waitForStarted(10000); }
    // Waits until the saver has said at least n lines (or died, or time ran out).
    void waitForLines(int n, int ms) {
        QElapsedTimer t;
        t.start();
        while (m_output.count('\n') < n && t.elapsed() < ms && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(50);
            m_output += m_process.readAllStandardOutput();
        }
    }
    void kill() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill(); // SIGKILL
            m_process.waitForFinished(10000);
        }
        m_output += m_process.readAllStandardOutput();
    }
    bool killedBySignal() const { return m_process.exitStatus() == QProcess::CrashExit; }
    QByteArray output() const { return m_output; }
    QByteArray errors() { return m_process.readAllStandardError(); }

private:
    QProcess m_process;
    QByteArray m_output;
};

// n plain receipts in the folder's data file, the connection closed after.
void addReceipts(TestFolder &f, int n) {
    for (int i = 0; i < n; ++i)
        f.exec(QStringLiteral("INSERT INTO TblMain (Tarikh, Khodroid, Kalaid, Moshtariid, Firstw) "
                              "VALUES (14030101, ?, 1, 1, ?)"),
               {1000 + i, i});
    Database::closeAll();
}

} // namespace

class TestDurability : public QObject {
    Q_OBJECT
private slots:
    void killedSaverLosesNoSavedReceipt();
    void backupWhileSavingIsWholeAndConsistent();
    void backupNeverOverwrites();
    void killedBackupLeavesNothingALaterOneKeeps();
    void leftoverListRemovesOnlyBackupCopies_data();
    void leftoverListRemovesOnlyBackupCopies();
    void lockLeftHalfMadeHoldsUpNoBackup_data();
    void lockLeftHalfMadeHoldsUpNoBackup();
    void backupUnderWayIsNeverRemoved();
    void twoBackupsStartedTogetherBothEndWhole();
};

void TestDurability::killedSaverLosesNoSavedReceipt() {
    TestFolder f;
    const QString file = f.file(QStringLiteral("Data/db.mdb"));
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("kill moments from seed %u", seed);
    QRandomGenerator rng(seed);
    Said said;
    int killedWhileSaving = 0;
    QElapsedTimer budget;
    budget.start();
    // Many kills, each at another moment of the saver's life: while it
    // starts, opens the file, or saves.
    for (int round = 0; round < 60 && budget.elapsed() < 40000; ++round) {
        Saver saver(f.path());
        QVERIFY(saver.started());
        // Every other kill comes once saving is under way, however slowly
        // the saver started on a busy machine.
        if (round % 2)
            saver.waitForLines(1, 10000);
        QTest::qSleep(int(rng.bounded(round % 2 ? 0 : 5, round % 2 ? 150 : 300)));
        saver.kill();
        QVERIFY2(saver.killedBySignal(), saver.errors().constData());
        const int before = said.added.size();
        said.read(saver.output());
        if (said.added.size() > before)
            ++killedWhileSaving;

        QString integrity;
        const QList<Stored> rows = readChecked(file, &integrity);
        QCOMPARE(integrity, QStringLiteral("ok"));
        QSet<qint64> stored, complete;
        for (const Stored &r : rows) {
            stored.insert(r.id);
            if (r.compelet == 1)
                complete.insert(r.id);
        }
        for (qint64 id : std::as_const(said.added))
            QVERIFY2(stored.contains(id), qPrintable(QStringLiteral("receipt %1 saved, then lost").arg(id)));
        for (qint64 id : std::as_const(said.completed))
            QVERIFY2(complete.contains(id),
                     qPrintable(QStringLiteral("completion of %1 saved, then lost").arg(id)));
        const QString fault = wholeRowsFault(rows);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    // The kills really came while receipts were being saved.
    QVERIFY2(killedWhileSaving >= 10,
             qPrintable(QStringLiteral("only %1 kills during saves").arg(killedWhileSaving)));
    QVERIFY(said.completed.size() >= 10);
}

void TestDurability::backupWhileSavingIsWholeAndConsistent() {
    TestFolder f;
    const QString file = f.file(QStringLiteral("Data/db.mdb"));
    const QString backup = f.file(QStringLiteral("backup.BDB"));
    Said before;
    {
        Saver saver(f.path());
        QVERIFY(saver.started());
        saver.waitForLines(200, 20000);
        // Every save that returned before the backup began is in it.
        before.read(saver.output());
        QVERIFY(before.added.size() >= 50);
        Database::open(f.connStr())->backupTo(backup);
        saver.waitForLines(saver.output().count('\n') + 50, 5000);
        saver.kill();
    }
    Database::closeAll();
    QVERIFY(!QFile::exists(backup + QStringLiteral("-wal")));

    QString integrity;
    const QList<Stored> copied = readChecked(backup, &integrity);
    QCOMPARE(integrity, QStringLiteral("ok"));
    QString fault = wholeRowsFault(copied);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QSet<qint64> ids, complete;
    qint64 last = 0;
    for (const Stored &r : copied) {
        ids.insert(r.id);
        last = qMax(last, r.id);
        if (r.compelet == 1)
            complete.insert(r.id);
    }
    for (qint64 id : std::as_const(before.added))
        QVERIFY2(ids.contains(id), qPrintable(QStringLiteral("receipt %1 missing from the backup").arg(id)));
    for (qint64 id : std::as_const(before.completed))
        QVERIFY2(complete.contains(id), qPrintable(QStringLiteral("completion of %1 missing").arg(id)));
    // One moment of the file: every receipt up to the last one copied, none
    // half there.
    QCOMPARE(qint64(ids.size()), last);

    // The copy restores to the same receipts: in place of a program folder's
    // data file, the receipt view shows them.
    TestFolder restored;
    const QString target = restored.file(QStringLiteral("Data/db.mdb"));
    Database::closeAll();
    QVERIFY(QFile::remove(target));
    QVERIFY(QFile::copy(backup, target));
    DataControl list;
    list.setConnectionString(restored.connStr());
    list.setRecordSource(QStringLiteral("select * from QrMain  order  by  id desc"));
    list.refresh();
    QCOMPARE(list.recordCount(), long(copied.size()));
    QCOMPARE(list.recordset().integer(QStringLiteral("ID")), last);
}

void TestDurability::backupNeverOverwrites() {
    TestFolder f;
    const QString backup = f.file(QStringLiteral("taken.BDB"));
    {
        QFile existing(backup);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("an earlier backup");
    }
    QVERIFY_THROWS_EXCEPTION(DataError, Database::open(f.connStr())->backupTo(backup));
    QFile existing(backup);
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("an earlier backup"));
    // Nothing was left beside it.
    QCOMPARE(QDir(f.path()).entryList({QStringLiteral("taken.BDB*")}, QDir::Files), QStringList{"taken.BDB"});
}

// A backup killed at any moment (the program ended by force, a power cut)
// leaves nothing in the chosen folder, nor beside the data file, that the
// next backup does not remove: afterwards the folder holds whole backups
// only.
void TestDurability::killedBackupLeavesNothingALaterOneKeeps() {
    TestFolder f;
    const QString into = f.file(QStringLiteral("backups"));
    QVERIFY(QDir().mkpath(into));
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("kill moments from seed %u", seed);
    QRandomGenerator rng(seed);
    const QRegularExpression whole(QStringLiteral("^backup-\\d+\\.BDB$|^later2?\\.BDB$"));
    const auto strays = [&] {
        QStringList left;
        for (const QString &name : QDir(into).entryList(QDir::Files | QDir::Hidden))
            if (!whole.match(name).hasMatch())
                left << name;
        return left;
    };
    int killedWhileCopying = 0;
    QElapsedTimer budget;
    budget.start();
    for (int round = 0; round < 12 && budget.elapsed() < 30000; ++round) {
        Saver backer(QStringList{QLatin1String(kBackupLoop), f.path(), into});
        QVERIFY(backer.started());
        if (round % 2)
            backer.waitForLines(1, 10000);
        QTest::qSleep(int(rng.bounded(0, 300)));
        backer.kill();
        QVERIFY2(backer.killedBySignal(), backer.errors().constData());
        if (!strays().isEmpty())
            ++killedWhileCopying;
    }
    qInfo("%d kills came while a copy was being made", killedWhileCopying);
    // The kills really came while a copy was being made.
    QVERIFY2(killedWhileCopying >= 1, "no kill came while a backup was being made");

    Database::open(f.connStr())->backupTo(QDir(into).filePath(QStringLiteral("later.BDB")));
    QCOMPARE(strays(), QStringList{});
    const QStringList beside = QDir(f.file(QStringLiteral("Data")))
                                   .entryList({QStringLiteral("db.mdb*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : beside)
        QVERIFY2(name == QLatin1String("db.mdb") || name.startsWith(QLatin1String("db.mdb-")),
                 qPrintable(name));
    // A note beside the data file that names any other file (a damaged or
    // crafted one) removes nothing but itself.
    const QString other = f.file(QStringLiteral("Data/other.txt"));
    {
        QFile o(other);
        QVERIFY(o.open(QIODevice::WriteOnly));
        QFile note(f.file(QStringLiteral("Data/db.mdb.backups")));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write(other.toUtf8() + '\n');
    }
    Database::open(f.connStr())->backupTo(QDir(into).filePath(QStringLiteral("later2.BDB")));
    QVERIFY(QFile::exists(other));
    QVERIFY(!QFile::exists(f.file(QStringLiteral("Data/db.mdb.backups"))));
    // Every backup there is whole.
    for (const QString &name : QDir(into).entryList(QDir::Files)) {
        auto copy = Database::openFile(QDir(into).filePath(name), testDatabasePassword(), false);
        QCOMPARE(copy->scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    }
    Database::closeAll();
}

// The list of copies under way names files by their paths. Only a copy of
// the exact form a backup gives its copies ("<target>.part-<digits>") is
// removed, with its "-journal"; any other name a damaged or crafted list
// holds stays, whatever it looks like.
void TestDurability::leftoverListRemovesOnlyBackupCopies_data() {
    QTest::addColumn<QString>("name");   // in the backups' folder
    QTest::addColumn<bool>("folder");    // a folder of that name, not a file
    QTest::addColumn<bool>("removed");
    QTest::newRow("plain file") << "report.docx" << false << false;
    QTest::newRow("mark inside the name") << "report.part-2.docx" << false << false;
    QTest::newRow("no digits after the mark") << "x.part-final" << false << false;
    QTest::newRow("digits and more") << "x.part-12a" << false << false;
    QTest::newRow("mark only") << ".part-3" << false << false;
    QTest::newRow("folder of a copy's form") << "x.BDB.part-3" << true << false;
    QTest::newRow("copy left by a killed backup") << "old.BDB.part-482913" << false << true;
}

void TestDurability::leftoverListRemovesOnlyBackupCopies() {
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(bool, removed);
    TestFolder f;
    const QDir into(f.file(QStringLiteral("backups")));
    QVERIFY(QDir().mkpath(into.path()));
    const QString listed = into.filePath(name);
    const QString journal = listed + QStringLiteral("-journal");
    if (folder) {
        QVERIFY(QDir().mkpath(listed));
        QFile inside(QDir(listed).filePath(QStringLiteral("keep.txt")));
        QVERIFY(inside.open(QIODevice::WriteOnly));
    } else {
        QFile file(listed);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half a copy");
    }
    {
        QFile j(journal);
        QVERIFY(j.open(QIODevice::WriteOnly));
        QFile note(backup::copiesUnderWay(f.file(QStringLiteral("Data/db.mdb"))));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write(listed.toUtf8() + '\n');
    }
    const QString taken = into.filePath(QStringLiteral("taken.BDB"));
    Database::open(f.connStr())->backupTo(taken);
    QCOMPARE(QFileInfo::exists(listed), !removed);
    QCOMPARE(QFileInfo::exists(journal), !removed);
    if (folder)
        QVERIFY(QFileInfo::exists(QDir(listed).filePath(QStringLiteral("keep.txt"))));
    QVERIFY(!QFile::exists(backup::copiesUnderWay(f.file(QStringLiteral("Data/db.mdb")))));
    QVERIFY(!QFile::exists(backup::lockName(f.file(QStringLiteral("Data/db.mdb")))));
    auto copy = Database::openFile(taken, testDatabasePassword(), false);
    QCOMPARE(copy->scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    copy.reset();
    Database::closeAll();
}

// A backup killed in the moment between making its lock file and writing
// who holds it leaves a lock that names nobody; so may one killed while it
// cleared an earlier dead backup's lock (Qt's ".rmlock" beside it). Neither
// may hold up every later backup: the next one takes the data file's backup
// all the same.
void TestDurability::lockLeftHalfMadeHoldsUpNoBackup_data() {
    QTest::addColumn<QString>("lock");   // the lock file's text, "" for none
    QTest::addColumn<QString>("rmlock"); // the text of the one beside it
    QTest::addColumn<bool>("old");       // left a minute ago, not just now
    QTest::newRow("lock naming nobody") << "" << QString() << true;
    QTest::newRow("lock naming a dead backup, its clearing half made") << "dead" << "" << true;
}

void TestDurability::lockLeftHalfMadeHoldsUpNoBackup() {
    QFETCH(QString, lock);
    QFETCH(QString, rmlock);
    QFETCH(bool, old);
    TestFolder f;
    const QString lockName = backup::lockName(f.file(QStringLiteral("Data/db.mdb")));
    // A process that has ended: its number names no running program.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForStarted());
    const qint64 pid = gone.processId();
    QVERIFY(gone.waitForFinished());
    const QByteArray dead = QByteArray::number(pid) + "\n" +
                            QCoreApplication::applicationName().toUtf8() + "\n" +
                            QSysInfo::machineHostName().toUtf8() + "\n";
    const auto leave = [&](const QString &name, const QString &text) {
        if (text.isNull())
            return;
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text == QLatin1String("dead") ? dead : QByteArray());
        if (old)
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    };
    leave(lockName, lock);
    leave(lockName + QStringLiteral(".rmlock"), rmlock);
    WaitForOtherBackup shortWait(300);
    const QString taken = f.file(QStringLiteral("taken.BDB"));
    Database::open(f.connStr())->backupTo(taken);
    QVERIFY(QFileInfo::exists(taken));
    QVERIFY(!QFileInfo::exists(lockName));
    Database::closeAll();
}

// Another program backs the same data file up while a backup is in the
// middle of its copy: the later one does not touch the copy under way; it
// says that a backup is under way, and the first one ends whole.
void TestDurability::backupUnderWayIsNeverRemoved() {
    TestFolder f;
    addReceipts(f, 50);
    const QDir into(f.file(QStringLiteral("backups")));
    QVERIFY(QDir().mkpath(into.path()));
    const QString first = into.filePath(QStringLiteral("first.BDB"));
    Saver paused(QStringList{QLatin1String(kBackupPaused), f.path(), first});
    QVERIFY(paused.started());
    paused.waitForLines(1, 20000);
    QCOMPARE(paused.output(), QByteArray("p\n"));
    // The copy under way (and the journal of its writing).
    const QStringList underWay = into.entryList({QStringLiteral("first.BDB.part-*")}, QDir::Files);
    QCOMPARE(underWay.filter(QRegularExpression(QStringLiteral("^first\\.BDB\\.part-\\d+$"))).size(), 1);

    const WaitForOtherBackup noWait(0);
    const QString second = into.filePath(QStringLiteral("second.BDB"));
    QVERIFY_THROWS_EXCEPTION(BackupUnderWay, Database::open(f.connStr())->backupTo(second));
    QVERIFY(!QFile::exists(second));
    QCOMPARE(into.entryList({QStringLiteral("first.BDB.part-*")}, QDir::Files), underWay);

    QCOMPARE(::kill(pid_t(paused.pid()), SIGCONT), 0);
    QCOMPARE(paused.finished(20000), 0);
    QCOMPARE(paused.output(), QByteArray("p\nb\n"));
    Database::open(f.connStr())->backupTo(second);
    QCOMPARE(into.entryList(QDir::Files | QDir::Hidden), (QStringList{"first.BDB", "second.BDB"}));
    for (const QString &name : {first, second}) {
        auto copy = Database::openFile(name, testDatabasePassword(), false);
        QCOMPARE(copy->scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(copy->scalar(QStringLiteral("SELECT count(*) FROM TblMain")).toInt(), 50);
    }
    Database::closeAll();
}

// Two programs on one data folder back it up at the same moment: the later
// waits for the earlier, and both backups end whole.
void TestDurability::twoBackupsStartedTogetherBothEndWhole() {
    TestFolder f;
    addReceipts(f, 2000);
    const QDir into(f.file(QStringLiteral("backups")));
    QVERIFY(QDir().mkpath(into.path()));
    for (int round = 0; round < 5; ++round) {
        const QString a = into.filePath(QStringLiteral("a%1.BDB").arg(round));
        const QString b = into.filePath(QStringLiteral("b%1.BDB").arg(round));
        Saver one(QStringList{QLatin1String(kBackupOnce), f.path(), a});
        Saver two(QStringList{QLatin1String(kBackupOnce), f.path(), b});
        QCOMPARE(one.finished(30000), 0);
        QCOMPARE(two.finished(30000), 0);
        for (const QString &name : {a, b}) {
            auto copy = Database::openFile(name, testDatabasePassword(), false);
            QCOMPARE(copy->scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
            QCOMPARE(copy->scalar(QStringLiteral("SELECT count(*) FROM TblMain")).toInt(), 2000);
        }
    }
    QCOMPARE(into.entryList(QDir::Files | QDir::Hidden).size(), 10);
    Database::closeAll();
}

int main(int argc, char **argv) {
    if (argc == 3 && qstrcmp(argv[1], kSaveLoop) == 0) {
        QCoreApplication app(argc, argv);
        return saveLoop(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 4 && qstrcmp(argv[1], kBackupLoop) == 0) {
        QCoreApplication app(argc, argv);
        return backupLoop(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc == 4 && (qstrcmp(argv[1], kBackupOnce) == 0 || qstrcmp(argv[1], kBackupPaused) == 0)) {
        QCoreApplication app(argc, argv);
        return backupOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          qstrcmp(argv[1], kBackupPaused) == 0);
    }
    QApplication app(argc, argv);
    TestDurability t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_durability.moc"
