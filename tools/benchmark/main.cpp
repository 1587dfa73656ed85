// benchmark <program folder> [--runs N] [--only login|list|weighing|reports|names|big|save[,...]]
//
// (benchmark <program folder> --first-login: one login of a fresh start, run
// by the benchmark itself in a new process for each run of that figure.)
//
// Measures the station on a data file of realistic size (made by
// make-receipts) through the program's own layers and windows, offscreen: the
// login to the receipt list shown, the list's first screen and a scroll to its
// end, each search of the main window, the weighing form's plate lookup and
// saves, receipt and total reports, the all-years report saved as PDF, and the
// extra memory of the main window.
// Each figure is the median of N runs; beside it stands the median time of the
// bare SQLite query that the operation needs on the same file (the floor) and
// the ratio of the two. Nothing here is a test: it prints a table.

#include "admin/admin_windows.h"
#include "edition1/edition1_windows.h"
#include "edition1/receipt_form.h"
#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/install_settings.h"
#include "platform/program_folder.h"
#include "platform/report/fonts.h"
#include "platform/report/report.h"
#include "platform/report/report_viewer.h"
#include "platform/seams.h"
#include "platform/station_style.h"
#include "station/common/number_words.h"
#include "station/common/shamsi.h"
#include "station/data_files.h"
#include "station/login/frm_login.h"
#include "station/main_window/frm_main.h"
#include "station/printing/frm_total_report.h"
#include "station/printing/report_window.h"
#include "station/shared_state.h"
#include "station/weighing/frm_new.h"
#include "station/window_registry.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QTextStream out(stdout);

double median(std::vector<double> v) {
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds of one call.
double timed(const std::function<void()> &f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// The longest the event loop stood still while it ran: the largest gap
// between ticks of a 10 ms timer, in milliseconds.
class StallMeter {
public:
    StallMeter() {
        m_ticker.setInterval(10);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed() / 1e6);
            m_sinceTick.restart();
        });
    }
    void start() {
        m_longest = 0;
        m_sinceTick.start();
        m_ticker.start();
    }
    double stop() {
        m_ticker.stop();
        return m_longest;
    }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    double m_longest = 0;
};

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
qint64 procStatusKb(const char *key) {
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
void resetPeakMemory() {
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
    int query(const char *sql, const std::vector<qint64> &values = {}) const {
        sqlite3 *db = handle();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw DataError(QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(": ") +
                            QString::fromUtf8(sql));
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_int64(st, int(i + 1), values[i]);
        int rows = 0;
        int rc;
        volatile qint64 sink = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ++rows;
            for (int c = 0, n = sqlite3_column_count(st); c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    sink = sink + sqlite3_column_int64(st, c);
                    break;
                case SQLITE_FLOAT:
                    sink = sink + qint64(sqlite3_column_double(st, c));
                    break;
                case SQLITE_TEXT:
                    sink = sink + sqlite3_column_bytes(st, c);
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw DataError(QString::fromUtf8(sqlite3_errmsg(db)));
        return rows;
    }
    qint64 value(const char *sql, const std::vector<qint64> &values = {}) const {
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
    double ms = -1;    // median of the whole operation; -1: not measured
    double layer = -1; // median of its data-layer part alone; -1: none
    double floor = -1; // median of the bare query; -1: none
    QString target;
    QString note;
    bool megabytes = false;
};

std::vector<Row> rows;

QString millis(double ms) {
    if (ms < 0)
        return QStringLiteral("–");
    return QString::number(ms, 'f', ms < 1 ? 3 : ms < 10 ? 2 : 1) + QStringLiteral(" ms");
}

QString ratio(double a, double b) {
    return a >= 0 && b > 0 ? QString::number(a / b, 'f', 1) : QStringLiteral("–");
}

void add(const QString &name, const std::vector<double> &ms, const std::vector<double> &layer,
         const std::vector<double> &floor, const QString &target, const QString &note) {
    rows.push_back({name, median(ms), layer.empty() ? -1 : median(layer), floor.empty() ? -1 : median(floor),
                    target, note});
    const Row &r = rows.back();
    out << "  " << r.name << ": " << millis(r.ms) << ", data layer " << millis(r.layer) << ", bare "
        << millis(r.floor) << "\n";
    out.flush();
}

// A row whose code has not landed yet: printed as n/a.
void addMissing(const QString &name, const QString &target, const QString &note) {
    rows.push_back({name, -1, -1, -1, target, note});
}

void printTable(const QString &title) {
    out << "\n" << title << "\n\n";
    out << "| operation | median | data layer | bare query | ratio | layer ratio | target | note |\n";
    out << "|---|---:|---:|---:|---:|---:|---|---|\n";
    for (const Row &r : rows) {
        const QString value = r.ms < 0      ? QStringLiteral("n/a")
                              : r.megabytes ? QString::number(r.ms, 'f', 1) + QStringLiteral(" MB")
                                            : millis(r.ms);
        out << "| " << r.name << " | " << value << " | " << millis(r.layer) << " | " << millis(r.floor)
            << " | " << ratio(r.ms, r.floor) << " | " << ratio(r.layer, r.floor) << " | " << r.target << " | "
            << r.note << " |\n";
    }
    out.flush();
}

// -------------------------------------------------------------- the windows

template <class T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

FrmMain *mainWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<FrmMain *>(w))
            return m;
    return nullptr;
}

// Lets a window paint what changed, as the screen would show it: the
// pending events, the update requests among them, are handled now.
void paint(QWidget *) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The operator looks at the first screen a moment: the main window reads its
// goods and customer search lists meanwhile, by its idle timer.
void lookAMoment(FrmMain *main) {
    QElapsedTimer t;
    t.start();
    while (main->searchListsTimer()->isActive() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    paint(main);
}

// The Gregorian day of a Jalali day (within the last 30 years).
QDate gregorianOf(qint64 jalali) {
    const QDate today = QDate::currentDate();
    for (int back = -400; back < 11000; ++back)
        if (ShamsiFromGregorian(today.addDays(-back)) == jalali)
            return today.addDays(-back);
    return today;
}

struct Bench {
    QString folder;
    QString connStr;
    QString dataFile;
    QString password;
    int runs = 11;
    Bare bare;
    qint64 receipts = 0;
    int visibleRows = 0;
    QStringList gridFields;

    // What the searches look for: taken from the receipt in the middle of
    // the file, so each search finds a realistic number of receipts.
    qint64 serial = 0, plate = 0, customer = 0, goods = 0, day = 0;
    QString customerName, goodsName;
    qint64 lastDay = 0; // the file's "today": the day of its newest receipt

    void open() {
        const InstallSettings install =
            InstallSettings::load(QDir(folder).filePath(QLatin1String(InstallSettings::FileName)));
        programFolder::setPath(folder);
        dataFile = QDir(folder).filePath(QStringLiteral("Data/db.mdb"));
        password = install.databasePassword;
        connStr = makeConnectionString(dataFile, password);
        bare.connStr = connStr;
        receipts = bare.value("SELECT count(*) FROM TblMain");
        if (receipts == 0)
            throw DataError(QStringLiteral("the data file holds no receipts; make it with make-receipts"));
        serial = bare.value("SELECT id FROM TblMain ORDER BY id LIMIT 1 OFFSET ?", {receipts / 2});
        plate = bare.value("SELECT Khodroid FROM TblMain WHERE id=?", {serial});
        customer = bare.value("SELECT Moshtariid FROM TblMain WHERE id=?", {serial});
        goods = bare.value("SELECT Kalaid FROM TblMain WHERE id=?", {serial});
        day = bare.value("SELECT Tarikh FROM TblMain WHERE id=?", {serial});
        lastDay = bare.value("SELECT max(Tarikh) FROM TblMain");
        auto db = Database::open(connStr);
        customerName =
            db->scalar(QStringLiteral("SELECT moshtariname FROM tblmoshtari WHERE moshtariid=?"), {customer})
                .toString();
        goodsName =
            db->scalar(QStringLiteral("SELECT kalaname FROM TblKala WHERE kalaid=?"), {goods}).toString();
    }

    std::vector<double> floorOf(const std::function<void()> &f) {
        std::vector<double> v;
        for (int i = 0; i < runs * 3; ++i)
            v.push_back(timed(f));
        return v;
    }

    // The bare queries of a list: how many rows there are (the grid's scroll
    // bar) and the rows of the first screen, newest first.
    void listFloor(const char *where, std::vector<qint64> values) {
        const QByteArray cond = where ? QByteArray(" WHERE ") + where : QByteArray();
        bare.query(("SELECT count(*) FROM TblMain" + cond).constData(), values);
        values.push_back(visibleRows);
        bare.query(("SELECT * FROM QrMain" + cond + " ORDER BY ID DESC LIMIT ?").constData(), values);
    }

    // The data-layer part of showing a list: the main window's record
    // source refreshed, its rows counted and the first screen's cells read.
    std::vector<double> listLayer(const QString &source) {
        std::vector<double> v;
        for (int i = 0; i < runs * 3; ++i) {
            DataControl c;
            c.setConnectionString(connStr);
            c.setRecordSource(source);
            touch();
            v.push_back(timed([&] {
                c.refresh();
                Recordset &rs = c.recordset();
                const long n = rs.recordCount();
                const QStringList names = rs.fieldNames();
                QVector<int> columns;
                for (const QString &f : gridFields)
                    for (int k = 0; k < names.size(); ++k)
                        if (names[k].compare(f, Qt::CaseInsensitive) == 0) {
                            columns << k;
                            break;
                        }
                for (long r = 0; r < std::min<long>(n, visibleRows); ++r)
                    for (int k : columns)
                        rs.value(r, k);
            }));
        }
        return v;
    }

    static QString searchSource(const QString &condition) {
        return QStringLiteral("select * from QrMain  where ") + condition +
               QStringLiteral("   order  by  id desc  ");
    }

    FrmLogin *newLogin() {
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

    // Logs in and shows the receipt list, as an operator starts the day.
    FrmMain *loggedIn() {
        FrmMain *main = clickToList(newLogin()).main;
        lookAMoment(main);
        learnScreen(main);
        return main;
    }

    // How many rows the list shows, and its columns.
    void learnScreen(FrmMain *main) {
        if (!gridFields.isEmpty())
            return;
        auto *grid = child<DataGrid>(main, "Dtg_Main");
        visibleRows = std::max(1, grid->rowAt(grid->viewport()->height() - 1) + 1);
        for (int c = 0; c < grid->columnCountBound(); ++c)
            gridFields << grid->columnField(c);
    }

    // Makes the file change as a save would, so that the next list counts
    // its rows afresh: a list read again with nothing saved in between is not
    // counted again, which would flatter every figure after the first run.
    // It is written through the data layer, as the program's own saves are:
    // those keep the count of the whole list current instead of having it
    // counted again (a filtered list is still counted afresh).
    void touch() {
        DataControl c;
        c.setConnectionString(connStr);
        c.setRecordSource(QStringLiteral("select * from TblSeting"));
        c.refresh();
        Recordset &rs = c.recordset();
        rs.setField(QStringLiteral("CompanyName"), rs.field(QStringLiteral("CompanyName")));
        rs.update();
    }
    // A write of another program on the file: every count is made again.
    void touchByAnotherProgram() {
        auto other = Database::openFile(dataFile, password, false);
        other->execute(QStringLiteral("UPDATE TblSeting SET CompanyName = CompanyName"));
    }

    void closeMain() {
        if (FrmMain *m = mainWindow())
            delete m;
        settle();
    }

    struct LoginTimes {
        FrmMain *main = nullptr;
        double checkMs = 0;  // OK button to the password accepted
        double toListMs = 0; // password accepted to the receipt list painted
    };
    // Presses the login's OK button and shows the receipt list, timed.
    LoginTimes clickToList(FrmLogin *login) {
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
        return {main, loggedIn / 1e6, (shown - loggedIn) / 1e6};
    }

    static void scrollToEndAndBack(FrmMain *main) {
        auto *grid = child<DataGrid>(main, "Dtg_Main");
        grid->scrollToBottom();
        paint(main);
        grid->scrollToTop();
        paint(main);
    }

    // The first login of a freshly started program, as an operator meets it
    // each morning: this process has read nothing of the file yet. Prints
    // the time from the password accepted to the receipt list painted and the
    // peak memory above the resident set before the OK button.
    int firstLoginChild() {
        programFolder::setPath(folder);
        FrmLogin *login = newLogin();
        settle();
        resetPeakMemory();
        const qint64 before = procStatusKb("VmRSS");
        const LoginTimes times = clickToList(login);
        FrmMain *main = times.main;
        // What the idle timer does a moment later, timed: the event loop
        // waits that long once.
        const double lists = timed([&] {
            main->readSearchLists();
            paint(main);
        });
        // As in the repeated login: the list scrolled to its end and back.
        scrollToEndAndBack(main);
        const double extraMb = (procStatusKb("VmHWM") - before) / 1024.0;
        out << "first login: " << times.toListMs << " " << extraMb << " " << lists << "\n";
        out.flush();
        closeMain();
        return 0;
    }

    // Each run a new process of this program that logs in once.
    void firstLogins() {
        std::vector<double> ms, mb, lists;
        for (int run = 0; run < runs; ++run) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QCoreApplication::applicationFilePath(), {folder, QStringLiteral("--first-login")});
            if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                qFatal("the first login's process failed");
            const QList<QByteArray> fields =
                p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
            if (fields.size() != 5 || fields[0] != "first" || fields[1] != "login:")
                qFatal("the first login's process printed no figures");
            ms.push_back(fields[2].toDouble());
            mb.push_back(fields[3].toDouble());
            lists.push_back(fields[4].toDouble());
        }
        add(QStringLiteral("first login of a fresh start (login → receipt list)"), ms, {}, {},
            QStringLiteral("< 300 ms"),
            QStringLiteral("a new process each run, nothing of the file read before the OK button; from the "
                           "password accepted to the list painted"));
        add(QStringLiteral("first login of a fresh start: search lists read after the first screen"), lists,
            {}, {}, QString(),
            QStringLiteral(
                "the main window's idle timer, 0.3 s after it showed: the goods and customer lists "
                "read and sorted"));
        rows.push_back(
            {QStringLiteral("peak extra memory, first login of a fresh start"), median(mb), -1, -1,
             QStringLiteral("< 50 MB"),
             QStringLiteral("the list open and scrolled to its end, the search lists read; VmHWM above the "
                            "resident set before the OK button"),
             true});
        out << "  extra memory, first login: " << median(mb) << " MB\n";
    }

    void loginToList() {
        out << "login and list\n";
        std::vector<double> check, toList;
        double extraMb = -1;
        for (int run = 0; run < runs; ++run) {
            FrmLogin *login = newLogin();
            if (run == 0) {
                settle();
                resetPeakMemory();
            }
            const qint64 before = procStatusKb("VmRSS");
            const LoginTimes times = clickToList(login);
            FrmMain *main = times.main;
            check.push_back(times.checkMs);
            toList.push_back(times.toListMs);
            if (run == 0) {
                lookAMoment(main);
                learnScreen(main);
                // The main window with the list open, its search lists read,
                // scrolled to its end and back: its peak memory above what
                // the login left.
                scrollToEndAndBack(main);
                extraMb = (procStatusKb("VmHWM") - before) / 1024.0;
            }
            closeMain();
        }
        add(QStringLiteral("login: password check (OK button to the main window opening)"), check, {}, {},
            QString(), QStringLiteral("PBKDF2 of the password rule, slow on purpose; not part of the list"));
        add(QStringLiteral(
                "login → receipt list shown (main window built and loaded, list tab shown, painted)"),
            toList, listLayer(FrmMain::fullListSource()), floorOf([&] { listFloor(nullptr, {}); }),
            QStringLiteral("< 300 ms"),
            QStringLiteral(
                "%1 rows on screen; the window reads the list at its load and again for the list tab; "
                "data layer: one read")
                .arg(visibleRows));
        rows.push_back(
            {QStringLiteral("peak extra memory, main window with the list open and scrolled to its end"),
             extraMb, -1, -1, QStringLiteral("< 50 MB"),
             QStringLiteral("VmHWM above the resident set before the OK button"), true});
        out << "  extra memory: " << extraMb << " MB\n";
        firstLogins();
    }

    void listAndSearches() {
        out << "list and searches\n";
        FrmMain *main = loggedIn();
        auto *tab = child<QTabWidget>(main, "Tab_Main");
        auto *grid = child<DataGrid>(main, "Dtg_Main");

        // The full list again (choosing the list tab re-reads it).
        std::vector<double> first, end;
        for (int run = 0; run < runs; ++run) {
            tab->setCurrentIndex(0);
            paint(main);
            touch();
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
            listLayer(FrmMain::fullListSource()), floorOf([&] { listFloor(nullptr, {}); }),
            QStringLiteral("< 10 ms"), QStringLiteral("bare: count + first screen"));
        std::vector<double> endLayer;
        for (int run = 0; run < runs * 3; ++run) {
            DataControl c;
            c.setConnectionString(connStr);
            c.setRecordSource(FrmMain::fullListSource());
            c.refresh();
            const long n = c.recordCount();
            endLayer.push_back(timed([&] {
                for (long r = std::max<long>(0, n - visibleRows); r < n; ++r)
                    for (int k = 0; k < gridFields.size(); ++k)
                        c.recordset().value(r, k);
            }));
        }
        add(QStringLiteral("list: scroll to its end (oldest receipts painted)"), end, endLayer,
            floorOf([&] { bare.query("SELECT * FROM QrMain ORDER BY ID ASC LIMIT ?", {visibleRows}); }),
            QStringLiteral("< 10 ms"), QStringLiteral("bare: the last screen's rows"));

        auto *serialBox = child<QLineEdit>(main, "Txt_serial");
        auto *dateBox = child<QLineEdit>(main, "Mask_date");
        auto *plateBox = child<QLineEdit>(main, "Txt_Pelak");
        auto *customerBox = child<DataCombo>(main, "DtaC_Moshtari");
        auto *goodsBox = child<DataCombo>(main, "DtaC_Kala");
        auto found = [&] { return main->findChild<DataControl *>(QStringLiteral("Adodc2"))->recordCount(); };

        struct Search {
            QString name;
            std::function<void()> clear, type;
            QString condition;
            const char *where;
            std::vector<qint64> values;
        };
        const QString dayText = ShamsiText(qint32(day));
        const std::vector<Search> searches = {
            {QStringLiteral("search: serial"),
             [&] { serialBox->clear(); },
             [&] { serialBox->setText(QString::number(serial)); },
             QStringLiteral("ID=%1").arg(serial),
             "ID=?",
             {serial}},
            {QStringLiteral("search: date"),
             [&] { dateBox->clear(); },
             [&] { dateBox->setText(dayText); },
             QStringLiteral("tarikh=%1").arg(day),
             "Tarikh=?",
             {day}},
            {QStringLiteral("search: plate"),
             [&] { plateBox->clear(); },
             [&] { plateBox->setText(QString::number(plate)); },
             QStringLiteral("Khodroid=%1").arg(plate),
             "Khodroid=?",
             {plate}},
            {QStringLiteral("search: customer"),
             [&] { customerBox->setText(QString()); },
             [&] { customerBox->setText(customerName); },
             QStringLiteral("Moshtariid=%1").arg(customer),
             "Moshtariid=?",
             {customer}},
            {QStringLiteral("search: goods"),
             [&] { goodsBox->setText(QString()); },
             [&] { goodsBox->setText(goodsName); },
             QStringLiteral("Kalaid=%1").arg(goods),
             "Kalaid=?",
             {goods}},
        };
        for (const Search &s : searches) {
            std::vector<double> ms;
            long n = 0;
            for (int run = 0; run < runs; ++run) {
                s.clear();
                paint(main);
                touch();
                ms.push_back(timed([&] {
                    s.type();
                    paint(main);
                }));
                n = found();
            }
            s.clear();
            paint(main);
            add(s.name + QStringLiteral(" (typed, list re-read and painted)"), ms,
                listLayer(searchSource(s.condition)), floorOf([&] { listFloor(s.where, s.values); }),
                QStringLiteral("< 10 ms"),
                QStringLiteral("%1 receipts found; bare: count + first screen").arg(n));
        }
        closeMain();
    }

    // ------------------------------------------------------ weighing form

    // The weighing form's lookup as its data controls run it: the plate's
    // open receipt of today and the names of its six lists, or, for a new
    // receipt, the plate's stored empty weight.
    std::vector<double> lookupLayer(qint64 plateNo) {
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
        std::vector<double> v;
        for (int run = 0; run < runs * 3; ++run)
            v.push_back(timed([&] {
                receipt.setRecordSource(QStringLiteral("select * from TblMain where Khodroid=%1 and "
                                                       "Tarikh=%2 and Compelet=0 order by id desc")
                                            .arg(plateNo)
                                            .arg(lastDay));
                receipt.refresh();
                Recordset &rs = receipt.recordset();
                if (rs.isEmpty()) {
                    names.setRecordSource(
                        QStringLiteral("select * from QrFixWeight where   PelakID=%1").arg(plateNo));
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
                for (const char *f :
                     {"Khodroharf", "Firstw", "Datefw", "Timefw", "Secendw", "Datesw", "Timesw"})
                    rs.field(QLatin1String(f));
            }));
        return v;
    }

    std::vector<double> lookupFloor(qint64 plateNo) {
        return floorOf([&] {
            sqlite3 *db = bare.handle();
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(
                db, "SELECT * FROM TblMain WHERE Khodroid=? AND Tarikh=? AND Compelet=0 ORDER BY id DESC", -1,
                &st, nullptr);
            sqlite3_bind_int64(st, 1, plateNo);
            sqlite3_bind_int64(st, 2, lastDay);
            std::vector<qint64> ids;
            if (sqlite3_step(st) == SQLITE_ROW)
                for (int c : {4, 5, 6, 7, 8, 9}) // Kalaid .. Maghsadid
                    ids.push_back(sqlite3_column_int64(st, c));
            sqlite3_finalize(st);
            if (ids.empty()) {
                bare.query("SELECT * FROM QrFixWeight WHERE PelakID=?", {plateNo});
                return;
            }
            bare.query("SELECT * FROM TblKala WHERE kalaid=?", {ids[0]});
            bare.query("SELECT * FROM tblmoshtari WHERE moshtariid=?", {ids[1]});
            bare.query("SELECT * FROM tblRanande WHERE Ranandeid=?", {ids[2]});
            bare.query("SELECT * FROM tblkhodrotype WHERE KhodroID=?", {ids[3]});
            bare.query("SELECT * FROM tblmabdamaghsad WHERE Mabdamaghsadid=?", {ids[4]});
            bare.query("SELECT * FROM tblmabdamaghsad WHERE Mabdamaghsadid=?", {ids[5]});
        });
    }

    // The bare statements of a save, each with its own commit (as every save
    // is): the new receipt's INSERT and its completion's UPDATE.
    struct BareSave {
        Bare &bare;
        qint64 plate, day;
        QByteArray dayText;
        qint64 id = 0;
        double insert() {
            sqlite3 *db = bare.handle();
            const double ms = timed([&] {
                sqlite3_stmt *st = nullptr;
                sqlite3_prepare_v2(
                    db,
                    "INSERT INTO TblMain (Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Ranandeid, "
                    "Khodrotypeid, Mabdaid, Maghsadid, Karbarid, Tarefe, Firstw, Datefw, Timefw, "
                    "Secendw, Datesw, Timesw, Compelet) VALUES (?,?,'ب',1,1,1,1,1,1,1,50000,"
                    "14250,?,'10:11:12',0,'','',0)",
                    -1, &st, nullptr);
                sqlite3_bind_int64(st, 1, day);
                sqlite3_bind_int64(st, 2, plate);
                sqlite3_bind_text(st, 3, dayText.constData(), dayText.size(), SQLITE_TRANSIENT);
                sqlite3_step(st);
                sqlite3_finalize(st);
                id = sqlite3_last_insert_rowid(db);
            });
            // A write of the station's own, told as its data layer tells
            // them: the receipt list's count stays current, as after a save.
            Database::open(bare.connStr)->noteWrite(QStringLiteral("TblMain"), id, Database::Write::Added, 1);
            return ms;
        }
        double complete() {
            sqlite3 *db = bare.handle();
            const double ms = timed([&] {
                sqlite3_stmt *st = nullptr;
                sqlite3_prepare_v2(db,
                                   "UPDATE TblMain SET Karbarid=1, Tarefe=50000, Secendw=31870, Datesw=?, "
                                   "Timesw='10:41:02', Compelet=1 WHERE id=?",
                                   -1, &st, nullptr);
                sqlite3_bind_text(st, 1, dayText.constData(), dayText.size(), SQLITE_TRANSIENT);
                sqlite3_bind_int64(st, 2, id);
                sqlite3_step(st);
                sqlite3_finalize(st);
            });
            Database::open(bare.connStr)
                ->noteWrite(QStringLiteral("TblMain"), id, Database::Write::Changed, 1);
            return ms;
        }
    };

    // A new receipt and the completion of an open one, written through a data
    // control as the weighing form writes them (AddNew / Update in a
    // transaction, then Update), each followed by its bare statement: a save
    // waits for the disk, so the two are timed side by side, under the same
    // load of the disk.
    void saveLayer(qint64 plateNo, BareSave &floor, std::vector<double> &added,
                   std::vector<double> &completed, std::vector<double> &bareAdded,
                   std::vector<double> &bareCompleted) {
        const QString todayText = ShamsiText(qint32(lastDay));
        DataControl c;
        c.setConnectionString(connStr);
        c.setRecordSource(
            QStringLiteral(
                "select * from TblMain where Khodroid=%1 and Tarikh=%2 and Compelet=0 order by id desc")
                .arg(plateNo)
                .arg(lastDay));
        for (int run = 0; run < runs * 3; ++run) {
            c.refresh();
            Recordset &rs = c.recordset();
            added.push_back(timed([&] {
                Database &db = c.database();
                db.begin();
                rs.addNew();
                rs.setField(QStringLiteral("Tarikh"), lastDay);
                for (const char *f :
                     {"Kalaid", "Moshtariid", "Ranandeid", "Mabdaid", "Maghsadid", "Karbarid"})
                    rs.setField(QLatin1String(f), 1);
                rs.setField(QStringLiteral("Khodroid"), double(plateNo));
                rs.setField(QStringLiteral("Khodroharf"), QStringLiteral("ب"));
                rs.setField(QStringLiteral("Khodrotypeid"), 1);
                rs.setField(QStringLiteral("Tarefe"), 50000.0);
                rs.setField(QStringLiteral("Firstw"), 14250.0);
                rs.setField(QStringLiteral("Datefw"), todayText);
                rs.setField(QStringLiteral("Timefw"), QStringLiteral("10:11:12"));
                rs.setField(QStringLiteral("Secendw"), 0);
                rs.setField(QStringLiteral("Datesw"), QString());
                rs.setField(QStringLiteral("Timesw"), QString());
                rs.setField(QStringLiteral("Compelet"), 0);
                rs.update();
                rs.integer(QStringLiteral("id"));
                db.commit();
            }));
            bareAdded.push_back(floor.insert());
            // The second weighing: the lookup finds the receipt just saved.
            c.refresh();
            completed.push_back(timed([&] {
                Database &db = c.database();
                db.begin();
                Recordset &r = c.recordset();
                r.setField(QStringLiteral("Karbarid"), 1);
                r.setField(QStringLiteral("Tarefe"), 50000.0);
                r.setField(QStringLiteral("Secendw"), 31870);
                r.setField(QStringLiteral("Datesw"), todayText);
                r.setField(QStringLiteral("Timesw"), QStringLiteral("10:41:02"));
                r.setField(QStringLiteral("Compelet"), 1);
                r.update();
                db.commit();
            }));
            bareCompleted.push_back(floor.complete());
        }
    }

    // A plate number from `from` on that the file knows nothing of.
    qint64 unknownPlate(qint64 from) {
        while (bare.value("SELECT count(*) FROM TblMain WHERE Khodroid=?", {from}) +
                   bare.value("SELECT count(*) FROM QrFixWeight WHERE PelakID=?", {from}) >
               0)
            ++from;
        return from;
    }

    void weighing() {
        out << "weighing form\n";
        const qint64 lastBefore = bare.value("SELECT max(id) FROM TblMain");
        const qint64 openPlate = bare.value(
            "SELECT Khodroid FROM TblMain WHERE Tarikh=? AND Compelet=0 ORDER BY id DESC LIMIT 1", {lastDay});
        const qint64 emptyPlate = bare.value(
            "SELECT PelakID FROM QrFixWeight WHERE PelakID NOT IN (SELECT Khodroid FROM TblMain WHERE "
            "Tarikh=? AND Compelet=0) LIMIT 1",
            {lastDay});
        // Three plates of their own: the form's saves, the data layer's and
        // the bare statements'.
        const qint64 freePlate = unknownPlate(1000001);
        const qint64 layerPlate = unknownPlate(freePlate + 1);
        BareSave floor{bare, unknownPlate(layerPlate + 1), lastDay, ShamsiText(qint32(lastDay)).toUtf8()};

        // As at the scale: logged in, the receipt list open behind the form,
        // the clock on the file's last day; the form opened by the new-receipt
        // button.
        FrmMain *main = loggedIn();
        shared().CanEnterWeight = 255;
        seam::testing::setNow(QDateTime(gregorianOf(lastDay), QTime(12, 0)));
        seam::testing::clear();
        child<QPushButton>(main, "Btn_New")->click();
        FrmNew *form = nullptr;
        for (QWidget *w : seam::testing::modalWindows())
            if (auto *f = qobject_cast<FrmNew *>(w))
                form = f;
        if (!form)
            qFatal("the new-receipt button opened no weighing form");
        paint(form);
        auto box = [&](const char *name) { return child<QLineEdit>(form, name); };
        auto typePlate = [&](qint64 p) {
            const QString d = QString::number(p);
            box("Txt_Pelak")->setText(d.left(2));
            box("Txt_Pelak_3")->setText(d.mid(2, 3));
            box("Txt_Pelak_iran")->setText(d.mid(5, 2));
        };
        auto lookUp = [&](qint64 p) {
            std::vector<double> v;
            for (int run = 0; run < runs * 3; ++run) {
                typePlate(p);
                seam::testing::clear();
                v.push_back(timed([&] {
                    form->onTimer2();
                    paint(form);
                }));
            }
            return v;
        };
        if (openPlate) {
            add(QStringLiteral("plate lookup in the weighing form: open receipt of today found"),
                lookUp(openPlate), lookupLayer(openPlate), lookupFloor(openPlate), QStringLiteral("< 10 ms"),
                QStringLiteral("plate poll tick: receipt read, six names shown, form painted"));
        } else {
            addMissing(QStringLiteral("plate lookup in the weighing form: open receipt of today found"),
                       QStringLiteral("< 10 ms"), QStringLiteral("no open receipt on the file's last day"));
        }
        const qint64 newPlate = emptyPlate ? emptyPlate : freePlate;
        add(QStringLiteral("plate lookup in the weighing form: new receipt"), lookUp(newPlate),
            lookupLayer(newPlate), lookupFloor(newPlate), QStringLiteral("< 10 ms"),
            emptyPlate ? QStringLiteral("no open receipt; stored empty weight found (question answered No)")
                       : QStringLiteral("no open receipt, no stored empty weight"));

        // Saves through the form's save button: a first weighing of a plate
        // the file does not know, then its completion. The main window's list
        // is re-read by each save, as in the program.
        std::vector<double> added, completed, addFloor, completeFloor;
        for (int run = 0; run < runs * 2; ++run) {
            typePlate(freePlate);
            form->onTimer2();
            box("Txt_1W")->setText(QStringLiteral("14250"));
            form->keep1W();
            seam::testing::clear();
            added.push_back(timed([&] {
                form->onSave();
                paint(form);
            }));
            addFloor.push_back(floor.insert());
            typePlate(freePlate);
            form->onTimer2();
            box("Txt_2W")->setText(QStringLiteral("31870"));
            form->keep2W();
            seam::testing::clear();
            completed.push_back(timed([&] {
                form->onSave();
                paint(form);
            }));
            completeFloor.push_back(floor.complete());
        }
        const qint64 saved =
            bare.value("SELECT count(*) FROM TblMain WHERE id > ? AND Compelet=1 AND Khodroid=?",
                       {lastBefore, freePlate});
        if (saved != runs * 2)
            qFatal("the weighing form saved %lld complete receipts, not %d", saved, runs * 2);
        std::vector<double> addLayer, completeLayer;
        saveLayer(layerPlate, floor, addLayer, completeLayer, addFloor, completeFloor);
        Database::open(connStr)->execute(QStringLiteral("DELETE FROM TblMain WHERE id > ?"), {lastBefore});
        add(QStringLiteral("save of a new receipt (weighing form's save button)"), added, addLayer, addFloor,
            QStringLiteral("< 10 ms"),
            QStringLiteral(
                "checks, one transaction, the main window's receipt list re-read; WAL, synchronous=FULL; "
                "bare: the INSERT, timed between the saves"));
        add(QStringLiteral("save of a completion (second weighing, save button)"), completed, completeLayer,
            completeFloor, QStringLiteral("< 10 ms"),
            QStringLiteral("as above; print question answered No; bare: the UPDATE"));
        delete form;
        closeMain();
        seam::testing::setNow(QDateTime());
    }

    // ------------------------------------------------------------- reports

    QString templatePath(const QString &name) const {
        const QString own = QDir(folder).filePath(QStringLiteral("Reports/") + name);
        if (QFile::exists(own))
            return own;
        return QStringLiteral(TOLVAR_INSTALL_DIR "/Reports/") + name;
    }

    // Opens a template, reads its rows and paints its first page, as the
    // viewer shows a report; returns the number of pages.
    int render(const QString &name, const QString &formula, const QList<QPair<QString, QString>> &fields) {
        Report report = Report::open(templatePath(name));
        report.setSelectionFormula(formula);
        for (const auto &f : fields)
            report.setFormulaField(f.first, f.second);
        for (const QString &table : report.tables())
            report.setTableConnection(table, dataFile, password);
        report.readData();
        const QSizeF mm = report.pageSizeMm();
        QImage page(int(mm.width() / 25.4 * 96), int(mm.height() / 25.4 * 96),
                    QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        QPainter painter(&page);
        report.renderPage(0, painter, QRectF(0, 0, page.width(), page.height()));
        return report.pageCount();
    }

    void reports() {
        out << "reports\n";
        int pages = 0;
        std::vector<double> ms;
        const QString words = QStringLiteral("'") + NumberToWords(12345) + QStringLiteral("'");
        for (int run = 0; run < runs * 3; ++run)
            ms.push_back(timed([&] {
                pages =
                    render(QStringLiteral("RptGhabz.rpt"), QStringLiteral(" {QrMain.ID} = %1").arg(serial),
                           {{QStringLiteral("harf"), words}});
            }));
        add(QStringLiteral("receipt rendered (RptGhabz: template read, receipt read, page painted)"), ms, {},
            floorOf([&] {
                bare.query("SELECT * FROM QrMain WHERE ID=?", {serial});
                bare.query("SELECT * FROM TblSeting LIMIT 1");
            }),
            QString(), QStringLiteral("%1 page").arg(pages));

        // The last whole month and the last whole year before the file's
        // last day.
        const int y = int(lastDay / 10000), m = int(lastDay / 100 % 100);
        const int monthY = m == 1 ? y - 1 : y, month = m == 1 ? 12 : m - 1;
        struct Range {
            QString name, target;
            qint64 from, to;
        };
        const Range ranges[] = {
            {QStringLiteral("month's total report rendered (RptTotal, %1/%2)")
                 .arg(monthY)
                 .arg(month, 2, 10, QLatin1Char('0')),
             QStringLiteral("< 2 s"), monthY * 10000LL + month * 100 + 1,
             monthY * 10000LL + month * 100 + 31},
            {QStringLiteral("year's total report rendered (RptTotal, %1)").arg(y - 1), QString(),
             (y - 1) * 10000LL + 101, (y - 1) * 10000LL + 1231},
        };
        for (const Range &r : ranges) {
            std::vector<double> t;
            const QString formula =
                QStringLiteral("{QrMain.Tarikh} >= %1 and {QrMain.Tarikh} <= %2").arg(r.from).arg(r.to);
            const QString from = QStringLiteral("'") + ShamsiText(qint32(r.from)) + QStringLiteral("'");
            const QString to = QStringLiteral("'") + ShamsiText(qint32(r.to)) + QStringLiteral("'");
            for (int run = 0; run < runs; ++run)
                t.push_back(timed([&] {
                    pages = render(QStringLiteral("RptTotal.rpt"), formula,
                                   {{QStringLiteral("Stdate"), from}, {QStringLiteral("Eddate"), to}});
                }));
            const qint64 n =
                bare.value("SELECT count(*) FROM TblMain WHERE Tarikh >= ? AND Tarikh <= ?", {r.from, r.to});
            add(r.name, t, {}, floorOf([&] {
                    bare.query(
                        "SELECT ID, StrTarikh, pelak, KalaName, MoshtariName, Firstw, Secendw, NetW, Tarefe "
                        "FROM QrMain WHERE Tarikh >= ? AND Tarikh <= ? ORDER BY Tarikh, ID",
                        {r.from, r.to});
                    bare.query("SELECT * FROM TblSeting LIMIT 1");
                }),
                r.target,
                QStringLiteral("%1 receipts, %2 pages laid out, first page painted; bare: the report's rows")
                    .arg(n)
                    .arg(pages));
        }
    }

    // -------------------------------------------------------- name lists

    // The window that the last click opened (shown modally).
    QWidget *lastOpened() {
        const QList<QWidget *> w = seam::testing::modalWindows();
        if (w.isEmpty())
            qFatal("no window opened");
        return w.last();
    }

    // A click on a pick list, where an operator clicks to drop it down: the
    // form re-reads the list, and the list shows its rows.
    static void clickList(DataCombo *list) {
        const QPointF at(list->layoutDirection() == Qt::RightToLeft ? 8 : list->width() - 8,
                         list->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, list->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
        QApplication::sendEvent(list, &release);
    }

    // The name lists of both editions, as at a station with many customers:
    // the login to the receipt list, the new-receipt form opened, a click on
    // its customer list, a customer added in the master-data window and
    // picked up by the form, the form closed, the report window opened.
    void nameLists() {
        out << "name lists\n";
        const qint64 customers = bare.value("SELECT count(*) FROM tblmoshtari");
        const qint64 goodsCount = bare.value("SELECT count(*) FROM TblKala");
        const QString counts = QStringLiteral("%1 customers, %2 goods").arg(customers).arg(goodsCount);
        const std::vector<double> wholeList = floorOf([&] { bare.query("SELECT * FROM tblmoshtari"); });
        qint64 nextCode = bare.value("SELECT max(moshtaricode) FROM tblmoshtari") + 1;
        const qint64 firstAdded = nextCode;
        for (int edition : {3, 1}) {
            const QString ed = QStringLiteral(", edition %1").arg(edition);
            std::vector<double> toList, opened, clicked, picked, closed, reportsOpened;
            for (int run = 0; run < runs; ++run) {
                registerStationWindows();
                registerAdminWindows();
                if (edition == 1)
                    registerEdition1Windows();
                FrmLogin *login = newLogin();
                shared().Edition = edition;
                // A save since the last run: nothing is read from what the
                // run before read.
                touch();
                toList.push_back(timed([&] {
                    child<QPushButton>(login, "Cmd_OK")->click();
                    FrmMain *m = mainWindow();
                    if (!m)
                        qFatal("the login did not open the main window");
                    child<QTabWidget>(m, "Tab_Main")->setCurrentIndex(1);
                    paint(m);
                }));
                FrmMain *main = mainWindow();
                lookAMoment(main);
                seam::testing::clear();
                QPointer<QWidget> form;
                opened.push_back(timed([&] {
                    child<QPushButton>(main, "Btn_New")->click();
                    form = lastOpened();
                    paint(form);
                }));
                auto *list = child<DataCombo>(form, "DtaC_Moshtari");
                clicked.push_back(timed([&] {
                    clickList(list);
                    paint(form);
                }));
                list->hidePopup();
                paint(form);
                // A customer saved in the master-data window, as it saves one;
                // the form's hand-off timer picks it up.
                DataControl adder;
                adder.setConnectionString(connStr);
                adder.setRecordSource(QStringLiteral("select * from tblmoshtari where moshtariid=0"));
                adder.refresh();
                Recordset &rs = adder.recordset();
                const QString name = QStringLiteral("مشتري تازه %1").arg(nextCode);
                rs.addNew();
                rs.setField(QStringLiteral("moshtariname"), name);
                rs.setField(QStringLiteral("moshtaricode"), double(nextCode++));
                rs.update();
                shared().NewMoshtariID = qint32(rs.integer(QStringLiteral("moshtariid")));
                picked.push_back(timed([&] {
                    if (auto *f = qobject_cast<FrmNew *>(form.data()))
                        f->onTimer1();
                    else if (auto *r = qobject_cast<edition1::ReceiptForm *>(form.data()))
                        r->onTimer1();
                    paint(form);
                }));
                if (list->text() != name)
                    qFatal("the new customer was not picked up");
                closed.push_back(timed([&] {
                    form->close();
                    paint(main);
                }));
                delete form.data();
                seam::testing::clear();
                QPointer<QWidget> report;
                reportsOpened.push_back(timed([&] {
                    child<QPushButton>(main, "Btn_Print")->click();
                    report = lastOpened();
                    paint(report);
                }));
                report->close();
                delete report.data();
                closeMain();
            }
            add(QStringLiteral("login → receipt list shown") + ed, toList, {}, {}, QStringLiteral("< 300 ms"),
                counts + QStringLiteral("; the main window's goods and customer lists read a moment after"));
            add(QStringLiteral("new receipt form opened") + ed, opened, {}, {}, QStringLiteral("< 100 ms"),
                QStringLiteral("new-receipt button to the form painted; its lists as the main window read "
                               "them"));
            add(QStringLiteral("pick list opened (customers)") + ed, clicked, {}, {},
                QStringLiteral("< 50 ms"),
                QStringLiteral("click on the customer list: list re-read (unchanged), drop-down shown"));
            add(QStringLiteral("new name picked up") + ed, picked, {}, wholeList, QStringLiteral("< 100 ms"),
                QStringLiteral("a customer saved, the form's hand-off tick: customer list read and sorted, "
                               "the new name chosen; bare: every customer read"));
            add(QStringLiteral("weighing form closed") + ed, closed, {}, {}, QString(),
                QStringLiteral("the main window's receipt, goods and customer lists re-read"));
            add(QStringLiteral("report window opened") + ed, reportsOpened, {}, {},
                QStringLiteral("< 100 ms"),
                QStringLiteral("report button to the window painted: five lists"));
        }
        registerStationWindows();
        // The customers added here go again: the file stays as it was made.
        bare.query("DELETE FROM tblmoshtari WHERE moshtaricode >= ?", {firstAdded});
    }

    // ------------------------------------------- long lists and long reports

    // The list's scroll bar dragged to its middle, and the list read after
    // another program wrote to the file (counted again).
    void bigList() {
        out << "big list\n";
        FrmMain *main = loggedIn();
        auto *tab = child<QTabWidget>(main, "Tab_Main");
        auto *grid = child<DataGrid>(main, "Dtg_Main");
        std::vector<double> middle, again, foreign;
        for (int run = 0; run < runs; ++run) {
            tab->setCurrentIndex(0);
            paint(main);
            touch();
            tab->setCurrentIndex(1);
            paint(main);
            QScrollBar *bar = grid->verticalScrollBar();
            middle.push_back(timed([&] {
                bar->setValue(bar->maximum() / 2);
                paint(main);
            }));
            // Again after a save of the station itself: what was learnt of
            // the keys (the gaps deletes left) holds.
            tab->setCurrentIndex(0);
            paint(main);
            touch();
            tab->setCurrentIndex(1);
            paint(main);
            bar->setValue(0);
            paint(main);
            again.push_back(timed([&] {
                bar->setValue(bar->maximum() / 2);
                paint(main);
            }));
            tab->setCurrentIndex(0);
            paint(main);
            touchByAnotherProgram();
            foreign.push_back(timed([&] {
                tab->setCurrentIndex(1);
                paint(main);
            }));
        }
        std::vector<double> layer;
        for (int run = 0; run < runs * 3; ++run) {
            DataControl c;
            c.setConnectionString(connStr);
            c.setRecordSource(FrmMain::fullListSource());
            c.refresh();
            const long n = c.recordCount();
            layer.push_back(timed([&] {
                for (long r = n / 2; r < std::min(n, n / 2 + visibleRows); ++r)
                    for (int k = 0; k < gridFields.size(); ++k)
                        c.recordset().value(r, k);
            }));
        }
        const qint64 middleId = bare.value("SELECT max(id) FROM TblMain") - receipts / 2;
        add(QStringLiteral("list: scroll bar dragged to the middle (middle screen read and painted)"), middle,
            layer, floorOf([&] {
                bare.query("SELECT * FROM QrMain WHERE ID <= ? ORDER BY ID DESC LIMIT ?",
                           {middleId, visibleRows});
            }),
            QStringLiteral("< 20 ms"),
            QStringLiteral("bare: the middle screen's rows by key; after another program wrote, so the keys "
                           "are read again where receipts were deleted"));
        add(QStringLiteral("list: scroll bar dragged to the middle again after a save of the station"), again,
            {}, floorOf([&] {
                bare.query("SELECT * FROM QrMain WHERE ID <= ? ORDER BY ID DESC LIMIT ?",
                           {middleId, visibleRows});
            }),
            QStringLiteral("< 20 ms"), QStringLiteral("bare: the middle screen's rows by key"));
        add(QStringLiteral("list: first screen after another program wrote to the file (counted again)"),
            foreign, {}, floorOf([&] { listFloor(nullptr, {}); }), QString(),
            QStringLiteral("a save of the station itself keeps the count; bare: count + first screen"));
        closeMain();
    }

    // The all-years report handed to the report window as the report form
    // hands it, its rows to be read in steps; the window opens its template
    // from the program folder's Reports.
    void handOverAllYearsReport() {
        ReportWindow::readInSteps() = true;
        QDir(folder).mkpath(QStringLiteral("Reports"));
        QFile::copy(templatePath(QStringLiteral("RptBasculeReport.rpt")),
                    QDir(folder).filePath(QStringLiteral("Reports/RptBasculeReport.rpt")));
        SharedState &s = shared();
        s.ReportFile = QStringLiteral("RptBasculeReport.rpt");
        s.IsGhabzPrint = false;
    }

    // The all-years report opened as the operator opens it: the window,
    // its rows read in steps while the program repaints, its first page,
    // then the last page asked for.
    void bigReport() {
        out << "all-years report\n";
        handOverAllYearsReport();
        std::vector<double> first, whole, stall, last;
        double peakMb = -1;
        int pages = 0;
        const int reportRuns = std::min(runs, 3);
        for (int run = 0; run < reportRuns; ++run) {
            settle();
            const qint64 before = procStatusKb("VmRSS");
            resetPeakMemory();
            QElapsedTimer clock;
            StallMeter stalls;
            clock.start();
            stalls.start();
            auto *w = new FrmTotalReport;
            w->show();
            double shown = -1;
            while (w->readingReport() || shown < 0) {
                if (!w->readingReport() && !w->viewer()->shownReport())
                    qFatal("the all-years report did not load");
                QCoreApplication::processEvents();
                if (shown < 0 && w->viewer()->shownReport()) {
                    paint(w);
                    shown = clock.nsecsElapsed() / 1e6;
                }
            }
            paint(w);
            whole.push_back(clock.nsecsElapsed() / 1e6);
            first.push_back(shown);
            stall.push_back(stalls.stop());
            pages = w->report()->pageCount();
            last.push_back(timed([&] {
                w->viewer()->showPage(pages - 1);
                paint(w);
                w->viewer()->grab();
            }));
            peakMb = std::max(peakMb, (procStatusKb("VmHWM") - before) / 1024.0);
            delete w;
            settle();
        }
        add(QStringLiteral("all-years report (RptBasculeReport): first page shown"), first, {}, {}, QString(),
            QStringLiteral("%1 pages").arg(pages));
        add(QStringLiteral("all-years report: every row read and laid out"), whole, {}, {}, QString(),
            QStringLiteral("read in steps, the window painted in between"));
        add(QStringLiteral("all-years report: longest stall of the event loop while it is read"), stall, {},
            {}, QStringLiteral("< 100 ms"), QStringLiteral("largest gap between ticks of a 10 ms timer"));
        add(QStringLiteral("all-years report: last page reached and painted"), last, {}, {}, QString(),
            QStringLiteral("page %1").arg(pages));
        rows.push_back({QStringLiteral("peak extra memory, all-years report read and its last page shown"),
                        peakMb, -1, -1, QStringLiteral("< 100 MB"),
                        QStringLiteral("VmHWM above the resident set before the window opened"), true});
        out << "  extra memory: " << peakMb << " MB\n";
    }

    // The all-years report saved as PDF as the operator saves it: the
    // window's report read whole, then the viewer's save button, its pages
    // written in steps behind the progress window while the program
    // repaints. One run: at a million receipts it takes minutes.
    void bigReportSaved() {
        out << "all-years report saved as PDF\n";
        handOverAllYearsReport();
        auto *w = new FrmTotalReport;
        w->show();
        while (w->readingReport())
            QCoreApplication::processEvents();
        if (!w->viewer()->shownReport())
            qFatal("the all-years report did not load");
        paint(w);
        const int pages = w->report()->pageCount();
        const QString pdf = QDir(folder).filePath(QStringLiteral("all-years.pdf"));
        QFile::remove(pdf);
        settle();
        const qint64 before = procStatusKb("VmRSS");
        resetPeakMemory();
        QElapsedTimer clock;
        StallMeter stalls;
        // What the parts before showed does not count here.
        seam::testing::clear();
        seam::testing::fileName(pdf);
        clock.start();
        stalls.start();
        child<QPushButton>(w, "savePdfButton")->click();
        if (!w->viewer()->outputting())
            qFatal("the save did not start");
        while (w->viewer()->outputting())
            QCoreApplication::processEvents();
        const double ms = clock.nsecsElapsed() / 1e6;
        const double longest = stalls.stop();
        const double peakMb = (procStatusKb("VmHWM") - before) / 1024.0;
        if (!QFile::exists(pdf) || !seam::testing::shown().isEmpty())
            qFatal("the all-years report was not saved: %s",
                   qPrintable(seam::testing::shown().isEmpty() ? QString() : seam::testing::shown().at(0).text));
        const double fileMb = QFileInfo(pdf).size() / 1048576.0;
        QFile::remove(pdf);
        delete w;
        settle();
        add(QStringLiteral("all-years report saved as PDF: time per 1,000 pages"), {ms * 1000.0 / pages}, {}, {},
            QString(),
            QStringLiteral("one run: %1 pages in %2 s, a file of %3 MB; written in steps behind the progress "
                           "window")
                .arg(pages)
                .arg(ms / 1000.0, 0, 'f', 1)
                .arg(fileMb, 0, 'f', 0));
        add(QStringLiteral("all-years report saved as PDF: longest stall of the event loop"), {longest}, {}, {},
            QStringLiteral("< 100 ms"), QStringLiteral("largest gap between ticks of a 10 ms timer"));
        rows.push_back({QStringLiteral("peak extra memory, all-years report saved as PDF"), peakMb, -1, -1,
                        QStringLiteral("< 150 MB"),
                        QStringLiteral("VmHWM above the resident set before the save (the report read and shown)"),
                        true});
        out << "  extra memory: " << peakMb << " MB\n";
    }
};

// The offscreen screen: a common operator's monitor, so the list shows as
// many rows as it does at the scale house.
void useScreen(const QString &dir) {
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

int main(int argc, char **argv) {
    Bench b;
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    bool ok = true;
    QString only;
    bool firstLogin = false;
    for (int i = 0; i < args.size() && ok; ++i) {
        if (args[i] == QLatin1String("--first-login"))
            firstLogin = true;
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            b.runs = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i];
        else if (!args[i].startsWith(QLatin1String("--")) && b.folder.isEmpty())
            b.folder = QDir(args[i]).absolutePath();
        else
            ok = false;
    }
    if (!ok || b.folder.isEmpty() || b.runs < 1) {
        QTextStream(stderr) << "usage: benchmark <program folder made by make-receipts> [--runs N] "
                               "[--only login|list|weighing|reports|names|big|save[,...]]\n";
        return 2;
    }
    useScreen(b.folder);
    // No real port: the live weight's port fails at once, and its message
    // (like every other) is recorded, not shown.
    qputenv("TOLVAR_PORT_1", "/nonexistent/tolvar-benchmark-port");
    // The new-receipt counter that each save raises goes to a settings store
    // of the benchmark's own, not the user's.
    qputenv("XDG_CONFIG_HOME", QDir(b.folder).filePath(QStringLiteral("benchmark-settings")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    installInterfaceFont();
    installStationStyle();
    seam::testing::enable();
    registerStationWindows();

    if (firstLogin)
        return b.firstLoginChild();
    try {
        b.open();
        out << "data file: " << b.folder << "/Data/db.mdb, " << b.receipts << " receipts, " << b.runs
            << " runs per figure\n";
        const QStringList parts = only.split(QLatin1Char(','), Qt::SkipEmptyParts);
        auto part = [&](const char *name) { return parts.isEmpty() || parts.contains(QLatin1String(name)); };
        if (part("login"))
            b.loginToList();
        if (part("list"))
            b.listAndSearches();
        if (part("weighing"))
            b.weighing();
        if (part("reports"))
            b.reports();
        if (part("names"))
            b.nameLists();
        if (part("big")) {
            b.bigList();
            b.bigReport();
        }
        if (part("save"))
            b.bigReportSaved();
    } catch (const std::exception &e) {
        QTextStream(stderr) << "error: " << e.what() << "\n";
        return 1;
    }
    printTable(
        QStringLiteral("Medians of %1 runs on %2 receipts (bare query: the same work in plain SQLite on the "
                       "same connection)")
            .arg(b.runs)
            .arg(b.receipts));
    return 0;
}
