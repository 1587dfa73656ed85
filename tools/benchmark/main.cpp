// benchmark <program folder> [--runs N]
//
// Measures the station on a data file of realistic size (made by
// make-receipts) through the program's own layers and windows, offscreen: the
// login to the receipt list shown, the list's first screen and a scroll to its
// end, each search of the main window, the weighing form's plate lookup and
// saves, receipt and total reports, and the extra memory of the main window.
// Each figure is the median of N runs; beside it stands the median time of the
// bare SQLite query that the operation needs on the same file (the floor) and
// the ratio of the two. Nothing here is a test: it prints a table.

#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/install_settings.h"
#include "platform/program_folder.h"
#include "platform/report/fonts.h"
#include "platform/report/report.h"
#include "platform/seams.h"
#include "station/common/number_words.h"
#include "station/common/shamsi.h"
#include "station/data_files.h"
#include "station/login/frm_login.h"
#include "station/main_window/frm_main.h"
#include "station/shared_state.h"
#include "station/window_registry.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QTextStream out(stdout);

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds of one call.
double timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
qint64 procStatusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts a new peak: the kernel's high-water mark of the resident set is set
// back to the resident set now.
void resetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// ------------------------------------------------------------ bare queries

// The floor: one statement prepared, bound, stepped to its end with every
// column of every row read, and finalized, on the program's own connection.
struct Bare {
    QString connStr;
    // The shared connection of the data file, as the windows use it (the
    // login opens it anew).
    sqlite3 *handle() const { return Database::open(connStr)->handle(); }
    int query(const char *sql, const std::vector<qint64> &values = {}) const
    {
        sqlite3 *db = handle();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw DataError(QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(": ") + QString::fromUtf8(sql));
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_int64(st, int(i + 1), values[i]);
        int rows = 0;
        int rc;
        volatile qint64 sink = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ++rows;
            for (int c = 0, n = sqlite3_column_count(st); c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: sink = sink + sqlite3_column_int64(st, c); break;
                case SQLITE_FLOAT: sink = sink + qint64(sqlite3_column_double(st, c)); break;
                case SQLITE_TEXT: sink = sink + sqlite3_column_bytes(st, c); break;
                default: break;
                }
            }
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw DataError(QString::fromUtf8(sqlite3_errmsg(db)));
        return rows;
    }
    qint64 value(const char *sql, const std::vector<qint64> &values = {}) const
    {
        sqlite3 *db = handle();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw DataError(QString::fromUtf8(sqlite3_errmsg(db)));
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_int64(st, int(i + 1), values[i]);
        const qint64 v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_finalize(st);
        return v;
    }
};

// ------------------------------------------------------------------ table

struct Row {
    QString name;
    double ms = -1;     // median; -1: not measured
    double floor = -1;  // median of the bare query; -1: none
    QString target;
    QString note;
    QString unit = QStringLiteral("ms");
};

std::vector<Row> rows;

void add(const QString &name, const std::vector<double> &ms, const std::vector<double> &floor,
         const QString &target, const QString &note)
{
    rows.push_back({name, median(ms), floor.empty() ? -1 : median(floor), target, note});
    const Row &r = rows.back();
    out << "  " << r.name << ": " << QString::number(r.ms, 'f', 2) << " ms";
    if (r.floor >= 0)
        out << " (bare " << QString::number(r.floor, 'f', 3) << " ms)";
    out << "\n";
    out.flush();
}

void addMissing(const QString &name, const QString &target, const QString &note)
{
    rows.push_back({name, -1, -1, target, note});
}

void printTable(const QString &title)
{
    out << "\n" << title << "\n\n";
    out << "| operation | median | bare query | ratio | target | note |\n";
    out << "|---|---:|---:|---:|---|---|\n";
    for (const Row &r : rows) {
        const QString value = r.ms < 0 ? QStringLiteral("n/a")
                              : r.unit == QLatin1String("MB")
                                  ? QString::number(r.ms, 'f', 1) + QStringLiteral(" MB")
                                  : QString::number(r.ms, 'f', r.ms < 10 ? 2 : 1) + QStringLiteral(" ms");
        const QString floor = r.floor < 0 ? QStringLiteral("–") : QString::number(r.floor, 'f', 3) + QStringLiteral(" ms");
        const QString ratio =
            r.floor > 0 && r.ms >= 0 ? QString::number(r.ms / r.floor, 'f', 1) : QStringLiteral("–");
        out << "| " << r.name << " | " << value << " | " << floor << " | " << ratio << " | " << r.target << " | "
            << r.note << " |\n";
    }
    out.flush();
}

// -------------------------------------------------------------- the windows

template <class T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

FrmMain *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<FrmMain *>(w))
            return m;
    return nullptr;
}

// Paints a window now, as the screen would show it.
void paint(QWidget *w)
{
    QCoreApplication::processEvents();
    w->repaint();
}

struct Bench {
    QString folder;
    QString connStr;
    int runs = 11;
    std::shared_ptr<Database> db;
    Bare bare;
    qint64 receipts = 0;
    int visibleRows = 0;

    // What the searches look for: taken from the receipt in the middle of
    // the file, so each search finds a realistic number of receipts.
    qint64 serial = 0, plate = 0, customer = 0, goods = 0, day = 0;
    QString customerName, goodsName;

    void open()
    {
        const InstallSettings install =
            InstallSettings::load(QDir(folder).filePath(QLatin1String(InstallSettings::FileName)));
        programFolder::setPath(folder);
        connStr = makeConnectionString(QDir(folder).filePath(QStringLiteral("Data/db.mdb")), install.databasePassword);
        db = Database::open(connStr);
        bare.connStr = connStr;
        receipts = bare.value("SELECT count(*) FROM TblMain");
        serial = bare.value("SELECT id FROM TblMain ORDER BY id LIMIT 1 OFFSET ?", {receipts / 2});
        plate = bare.value("SELECT Khodroid FROM TblMain WHERE id=?", {serial});
        customer = bare.value("SELECT Moshtariid FROM TblMain WHERE id=?", {serial});
        goods = bare.value("SELECT Kalaid FROM TblMain WHERE id=?", {serial});
        day = bare.value("SELECT Tarikh FROM TblMain WHERE id=?", {serial});
        customerName = db->scalar(QStringLiteral("SELECT moshtariname FROM tblmoshtari WHERE moshtariid=?"),
                                  {customer})
                           .toString();
        goodsName = db->scalar(QStringLiteral("SELECT kalaname FROM TblKala WHERE kalaid=?"), {goods}).toString();
    }

    std::vector<double> floorOf(const std::function<void()> &f, int n = 0)
    {
        std::vector<double> v;
        for (int i = 0; i < (n ? n : runs * 3); ++i)
            v.push_back(timed(f));
        return v;
    }

    // The bare queries of a list with a condition: how many rows there are
    // (the scroll bar) and the rows of the first screen, newest first.
    void listFloor(const char *where, std::vector<qint64> values)
    {
        const QByteArray count = QByteArray("SELECT count(*) FROM TblMain") + (where ? " WHERE " : "") +
                                 (where ? where : "");
        const QByteArray page = QByteArray("SELECT * FROM QrMain") + (where ? " WHERE " : "") + (where ? where : "") +
                                " ORDER BY ID DESC LIMIT ?";
        bare.query(count.constData(), values);
        values.push_back(visibleRows);
        bare.query(page.constData(), values);
    }

    FrmLogin *newLogin()
    {
        Database::closeAll();
        resetShared();
        shared().Edition = 3;
        seam::testing::clear();
        auto *login = new FrmLogin;
        login->show();
        settle();
        child<DataCombo>(login, "DataCombo1")->setText(QString::fromUtf8(firstAdmin::Name));
        child<QLineEdit>(login, "Text1")->setText(QString::fromUtf8(firstAdmin::Password));
        return login;
    }

    void closeMain()
    {
        if (FrmMain *m = mainWindow())
            delete m;
        settle();
    }

    void loginToList()
    {
        out << "login and list\n";
        std::vector<double> check, toList, total;
        double extraMb = -1;
        for (int run = 0; run < runs; ++run) {
            FrmLogin *login = newLogin();
            if (run == 0) {
                settle();
                resetPeakMemory();
            }
            const qint64 before = procStatusKb("VmRSS");
            QElapsedTimer t;
            qint64 loggedIn = 0;
            QObject::connect(login, &FrmLogin::loggedIn, [&] { loggedIn = t.nsecsElapsed(); });
            t.start();
            child<QPushButton>(login, "Cmd_OK")->click();
            FrmMain *main = mainWindow();
            if (!main)
                qFatal("the login did not open the main window");
            child<QTabWidget>(main, "Tab_Main")->setCurrentIndex(1);
            paint(main);
            const qint64 shown = t.nsecsElapsed();
            check.push_back(loggedIn / 1e6);
            toList.push_back((shown - loggedIn) / 1e6);
            total.push_back(shown / 1e6);
            auto *grid = child<DataGrid>(main, "Dtg_Main");
            if (run == 0) {
                visibleRows = grid->rowAt(grid->viewport()->height() - 1) + 1;
                if (visibleRows <= 0)
                    visibleRows = int(std::min<qint64>(receipts, 1));
                // The main window with the list open, scrolled to its end and
                // back: its peak memory above what the login left.
                grid->scrollToBottom();
                paint(main);
                grid->scrollToTop();
                paint(main);
                extraMb = (procStatusKb("VmHWM") - before) / 1024.0;
            }
            closeMain();
        }
        // The floor: the list's count and its first screen, on a connection
        // that the login opened already.
        auto floor = floorOf([&] { listFloor(nullptr, {}); });
        add(QStringLiteral("login: password check (OK button to main window opening)"), check, {}, QString(),
            QStringLiteral("PBKDF2 of the password rule; deliberately slow"));
        add(QStringLiteral("login → receipt list shown (main window built, list tab shown and painted)"), toList, floor,
            QStringLiteral("< 300 ms"),
            QStringLiteral("%1 rows visible; floor: count + first screen").arg(visibleRows));
        rows.push_back({QStringLiteral("peak extra memory, main window with the list open"), extraMb, -1,
                        QStringLiteral("< 50 MB"), QStringLiteral("VmHWM above the resident set before the login"),
                        QStringLiteral("MB")});
        out << "  extra memory: " << extraMb << " MB\n";
    }

    void listAndSearches()
    {
        out << "list and searches\n";
        FrmLogin *login = newLogin();
        child<QPushButton>(login, "Cmd_OK")->click();
        FrmMain *main = mainWindow();
        auto *tab = child<QTabWidget>(main, "Tab_Main");
        tab->setCurrentIndex(1);
        paint(main);
        auto *grid = child<DataGrid>(main, "Dtg_Main");

        // The full list again (switching to the list tab re-reads it).
        std::vector<double> first, end;
        for (int run = 0; run < runs; ++run) {
            tab->setCurrentIndex(0);
            paint(main);
            first.push_back(timed([&] {
                tab->setCurrentIndex(1);
                paint(main);
            }));
            end.push_back(timed([&] {
                grid->scrollToBottom();
                paint(main);
            }));
        }
        add(QStringLiteral("list: first screen (list tab chosen, full list read and painted)"), first,
            floorOf([&] { listFloor(nullptr, {}); }), QStringLiteral("< 10 ms"),
            QStringLiteral("floor: count + first screen"));
        add(QStringLiteral("list: scroll to its end (oldest receipts painted)"), end,
            floorOf([&] { bare.query("SELECT * FROM QrMain ORDER BY ID ASC LIMIT ?", {visibleRows}); }),
            QStringLiteral("< 10 ms"), QStringLiteral("floor: the last screen's rows"));

        auto *serialBox = child<QLineEdit>(main, "Txt_serial");
        auto *dateBox = child<QLineEdit>(main, "Mask_date");
        auto *plateBox = child<QLineEdit>(main, "Txt_Pelak");
        auto *customerBox = child<DataCombo>(main, "DtaC_Moshtari");
        auto *goodsBox = child<DataCombo>(main, "DtaC_Kala");
        auto found = [&] { return main->findChild<DataControl *>(QStringLiteral("Adodc2"))->recordCount(); };

        struct Search {
            QString name;
            std::function<void()> clear, type;
            const char *where;
            std::vector<qint64> values;
        };
        const QString dayText = ShamsiText(qint32(day));
        const std::vector<Search> searches = {
            {QStringLiteral("search: serial"), [&] { serialBox->clear(); },
             [&] { serialBox->setText(QString::number(serial)); }, "ID=?", {serial}},
            {QStringLiteral("search: date"), [&] { dateBox->clear(); }, [&] { dateBox->setText(dayText); },
             "Tarikh=?", {day}},
            {QStringLiteral("search: plate"), [&] { plateBox->clear(); },
             [&] { plateBox->setText(QString::number(plate)); }, "Khodroid=?", {plate}},
            {QStringLiteral("search: customer"), [&] { customerBox->setText(QString()); },
             [&] { customerBox->setText(customerName); }, "Moshtariid=?", {customer}},
            {QStringLiteral("search: goods"), [&] { goodsBox->setText(QString()); },
             [&] { goodsBox->setText(goodsName); }, "Kalaid=?", {goods}},
        };
        for (const Search &s : searches) {
            std::vector<double> ms;
            long n = 0;
            for (int run = 0; run < runs; ++run) {
                s.clear();
                paint(main);
                ms.push_back(timed([&] {
                    s.type();
                    paint(main);
                }));
                n = found();
            }
            s.clear();
            paint(main);
            add(s.name, ms, floorOf([&] { listFloor(s.where, s.values); }), QStringLiteral("< 10 ms"),
                QStringLiteral("%1 receipts found; floor: count + first screen").arg(n));
        }
        closeMain();
    }

    // The weighing form's lookup of a plate, as its data controls run it:
    // today's open receipt of the plate and the names of its six lists, or
    // the plate's stored empty weight when it has none open.
    void plateLookup()
    {
        out << "plate lookup and saves\n";
        const qint64 today = bare.value("SELECT max(Tarikh) FROM TblMain");
        qint64 openPlate = bare.value("SELECT Khodroid FROM TblMain WHERE Tarikh=? AND Compelet=0 LIMIT 1", {today});
        if (!openPlate)
            openPlate = plate;
        DataControl receipt, names;
        receipt.setConnectionString(connStr);
        names.setConnectionString(connStr);
        const char *const lists[][3] = {
            {"select * from tblkala where kalaid = ", "Kalaid", "kalaname"},
            {"select * from tblmoshtari where moshtariid = ", "Moshtariid", "moshtariname"},
            {"select * from tblRanande where Ranandeid = ", "Ranandeid", "RanandeName"},
            {"select * from tblkhodrotype where KhodroID = ", "Khodrotypeid", "KhodroName"},
            {"select * from tblmabdamaghsad where Mabdamaghsadid = ", "Mabdaid", "MabdamaghsadName"},
            {"select * from tblmabdamaghsad where Mabdamaghsadid = ", "Maghsadid", "MabdamaghsadName"},
        };
        auto lookup = [&] {
            receipt.setRecordSource(QStringLiteral("select * from TblMain where Khodroid=%1 and Tarikh=%2 and Compelet=0")
                                        .arg(openPlate)
                                        .arg(today));
            receipt.refresh();
            Recordset &rs = receipt.recordset();
            if (rs.isEmpty()) {
                names.setRecordSource(QStringLiteral("select * from QrFixWeight where   PelakID=%1").arg(openPlate));
                names.refresh();
                if (!names.recordset().isEmpty())
                    names.recordset().field(QStringLiteral("EmptyWeight"));
                return;
            }
            for (const auto &l : lists) {
                names.setRecordSource(QLatin1String(l[0]) + rs.text(QLatin1String(l[1])));
                names.refresh();
                names.recordset().field(QLatin1String(l[2]));
            }
            rs.field(QStringLiteral("Firstw"));
            rs.field(QStringLiteral("Datefw"));
            rs.field(QStringLiteral("Secendw"));
        };
        std::vector<double> ms;
        for (int run = 0; run < runs * 3; ++run)
            ms.push_back(timed(lookup));
        const bool open = !receipt.recordset().isEmpty();
        std::vector<qint64> ids;
        if (open)
            for (const auto &l : lists)
                ids.push_back(receipt.recordset().integer(QLatin1String(l[1])));
        auto floor = floorOf([&] {
            const int found =
                bare.query("SELECT * FROM TblMain WHERE Khodroid=? AND Tarikh=? AND Compelet=0", {openPlate, today});
            if (!found) {
                bare.query("SELECT * FROM QrFixWeight WHERE PelakID=?", {openPlate});
                return;
            }
            bare.query("SELECT * FROM TblKala WHERE kalaid=?", {ids[0]});
            bare.query("SELECT * FROM tblmoshtari WHERE moshtariid=?", {ids[1]});
            bare.query("SELECT * FROM tblRanande WHERE Ranandeid=?", {ids[2]});
            bare.query("SELECT * FROM tblkhodrotype WHERE KhodroID=?", {ids[3]});
            bare.query("SELECT * FROM tblmabdamaghsad WHERE Mabdamaghsadid=?", {ids[4]});
            bare.query("SELECT * FROM tblmabdamaghsad WHERE Mabdamaghsadid=?", {ids[5]});
        });
        add(QStringLiteral("plate lookup through the data layer (the weighing form's data controls)"), ms, floor,
            QStringLiteral("< 10 ms"),
            open ? QStringLiteral("open receipt of today found, six names read")
                 : QStringLiteral("no open receipt; stored empty weight read"));
        // TODO: the same lookup through FrmNew (typing the plate into its
        // boxes and running its plate poll), once the weighing form exists.
        addMissing(QStringLiteral("plate lookup through the weighing form (FrmNew)"), QStringLiteral("< 10 ms"),
                   QStringLiteral("TODO: weighing form not built yet"));
    }

    // A new receipt and the completion of an open one, written through a data
    // control as the weighing form writes them. The rows are taken out again
    // afterwards, so the file stays as it was.
    void saves()
    {
        const qint64 today = bare.value("SELECT max(Tarikh) FROM TblMain");
        const QString todayText = ShamsiText(qint32(today));
        const qint64 lastBefore = bare.value("SELECT max(id) FROM TblMain");
        DataControl c;
        c.setConnectionString(connStr);
        c.setRecordSource(QStringLiteral("select * from TblMain where Khodroid=1234567 and Tarikh=%1 and Compelet=0")
                              .arg(today));
        std::vector<double> add1, complete;
        for (int run = 0; run < runs * 2; ++run) {
            c.refresh();
            Recordset &rs = c.recordset();
            add1.push_back(timed([&] {
                rs.addNew();
                rs.setField(QStringLiteral("Tarikh"), today);
                rs.setField(QStringLiteral("Khodroid"), 1234567.0);
                rs.setField(QStringLiteral("Khodroharf"), QStringLiteral("ب"));
                for (const char *f : {"Kalaid", "Moshtariid", "Ranandeid", "Khodrotypeid", "Mabdaid", "Maghsadid"})
                    rs.setField(QLatin1String(f), 2);
                rs.setField(QStringLiteral("Karbarid"), 1);
                rs.setField(QStringLiteral("Tarefe"), 50000.0);
                rs.setField(QStringLiteral("Firstw"), 14250.0);
                rs.setField(QStringLiteral("Datefw"), todayText);
                rs.setField(QStringLiteral("Timefw"), QStringLiteral("10:11:12"));
                rs.setField(QStringLiteral("Secendw"), 0);
                rs.setField(QStringLiteral("Datesw"), QString());
                rs.setField(QStringLiteral("Timesw"), QString());
                rs.setField(QStringLiteral("Compelet"), 0);
                rs.update();
                rs.field(QStringLiteral("id"));
            }));
            // The second weighing: the lookup finds the receipt just saved.
            c.refresh();
            complete.push_back(timed([&] {
                Recordset &r = c.recordset();
                r.setField(QStringLiteral("Karbarid"), 1);
                r.setField(QStringLiteral("Tarefe"), 50000.0);
                r.setField(QStringLiteral("Secendw"), 31870);
                r.setField(QStringLiteral("Datesw"), todayText);
                r.setField(QStringLiteral("Timesw"), QStringLiteral("10:41:02"));
                r.setField(QStringLiteral("Compelet"), 1);
                r.update();
            }));
        }
        // The bare statements, each with its own commit (as every save is).
        std::vector<double> bareAdd, bareComplete;
        const QByteArray dt = todayText.toUtf8();
        for (int run = 0; run < runs * 2; ++run) {
            sqlite3_stmt *st = nullptr;
            bareAdd.push_back(timed([&] {
                sqlite3_prepare_v2(bare.handle(),
                                   "INSERT INTO TblMain (Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Ranandeid, "
                                   "Khodrotypeid, Mabdaid, Maghsadid, Karbarid, Tarefe, Firstw, Datefw, Timefw, "
                                   "Secendw, Datesw, Timesw, Compelet) VALUES (?,1234567,'ب',2,2,2,2,2,2,1,50000,"
                                   "14250,?,'10:11:12',0,'','',0)",
                                   -1, &st, nullptr);
                sqlite3_bind_int64(st, 1, today);
                sqlite3_bind_text(st, 2, dt.constData(), dt.size(), SQLITE_TRANSIENT);
                sqlite3_step(st);
                sqlite3_finalize(st);
            }));
            const qint64 id = sqlite3_last_insert_rowid(bare.handle());
            bareComplete.push_back(timed([&] {
                sqlite3_prepare_v2(bare.handle(),
                                   "UPDATE TblMain SET Karbarid=1, Tarefe=50000, Secendw=31870, Datesw=?, "
                                   "Timesw='10:41:02', Compelet=1 WHERE id=?",
                                   -1, &st, nullptr);
                sqlite3_bind_text(st, 1, dt.constData(), dt.size(), SQLITE_TRANSIENT);
                sqlite3_bind_int64(st, 2, id);
                sqlite3_step(st);
                sqlite3_finalize(st);
            }));
        }
        Database::open(connStr)->execute(QStringLiteral("DELETE FROM TblMain WHERE id > ?"), {lastBefore});
        add(QStringLiteral("save of a new receipt through the data layer (AddNew, Update)"), add1, bareAdd,
            QStringLiteral("< 10 ms"), QStringLiteral("WAL, synchronous=FULL: one fsync per save"));
        add(QStringLiteral("save of a completion through the data layer (second weighing, Update)"), complete,
            bareComplete, QStringLiteral("< 10 ms"), QStringLiteral("WAL, synchronous=FULL"));
        // TODO: both saves through FrmNew's save button, once the weighing
        // form exists.
        addMissing(QStringLiteral("save of a new receipt through the weighing form (FrmNew)"),
                   QStringLiteral("< 10 ms"), QStringLiteral("TODO: weighing form not built yet"));
        addMissing(QStringLiteral("save of a completion through the weighing form (FrmNew)"),
                   QStringLiteral("< 10 ms"), QStringLiteral("TODO: weighing form not built yet"));
    }

    void reports()
    {
        // TODO: the receipt (RptGhabz) and the month's and year's total
        // reports (RptTotal) read and rendered through the report engine,
        // once it has landed.
        addMissing(QStringLiteral("receipt rendered (RptGhabz, first page)"), QString(),
                   QStringLiteral("TODO: report engine not landed yet"));
        addMissing(QStringLiteral("month's total report rendered (RptTotal)"), QStringLiteral("< 2 s"),
                   QStringLiteral("TODO: report engine not landed yet"));
        addMissing(QStringLiteral("year's total report rendered (RptTotal)"), QString(),
                   QStringLiteral("TODO: report engine not landed yet"));
    }
};

// The offscreen screen: a common operator's monitor, so the list shows as
// many rows as it does at the scale house.
void useScreen(const QString &dir)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const QString config = QDir(dir).filePath(QStringLiteral("offscreen-screen.json"));
    QFile f(config);
    if (f.open(QIODevice::WriteOnly))
        f.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", (QStringLiteral("offscreen:configfile=") + config).toUtf8());
}

} // namespace

int main(int argc, char **argv)
{
    Bench b;
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    bool ok = true;
    for (int i = 0; i < args.size() && ok; ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            b.runs = args[++i].toInt(&ok);
        else if (!args[i].startsWith(QLatin1String("--")) && b.folder.isEmpty())
            b.folder = QDir(args[i]).absolutePath();
        else
            ok = false;
    }
    if (!ok || b.folder.isEmpty() || b.runs < 1) {
        QTextStream(stderr) << "usage: benchmark <program folder made by make-receipts> [--runs N]\n";
        return 2;
    }
    useScreen(b.folder);
    // No real port: the live weight's port fails at once, and its message
    // (like every other) is recorded, not shown.
    qputenv("TOLVAR_PORT_1", "/nonexistent/tolvar-benchmark-port");
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    installPersianFonts();
    QApplication::setFont(QFont(QStringLiteral("Tahoma"), 9));
    seam::testing::enable();
    registerStationWindows();

    try {
        b.open();
        out << "data file: " << b.folder << "/Data/db.mdb, " << b.receipts << " receipts, " << b.runs
            << " runs per figure\n";
        b.loginToList();
        b.listAndSearches();
        b.plateLookup();
        b.saves();
        b.reports();
    } catch (const std::exception &e) {
        QTextStream(stderr) << "error: " << e.what() << "\n";
        return 1;
    }
    printTable(QStringLiteral("Medians of %1 runs on %2 receipts (bare query: the same work in plain SQLite on the "
                              "same connection)")
                   .arg(b.runs)
                   .arg(b.receipts));
    return 0;
}
