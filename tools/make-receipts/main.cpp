// make-receipts <program folder> [--count N] [--per-day P] [--seed S]
//               [--customers N] [--goods N]
//
// Fills a fresh data file with receipts that look like those of a busy
// station: about P a day (default 300) over the years back from today, a few
// thousand plates of which the regulars come back again and again, a thousand
// customers and a hundred goods (or as many as asked), drivers, places and
// vehicle types, about 2% open receipts, and stored empty weights for the
// regulars. Used to measure the program on a data file of realistic size
// (tools/benchmark.sh).
//
// The data files are made when missing; a data file that holds receipts
// already is refused, so real data is never mixed with made-up rows.
//
// A folder that holds edition 1's program (TolvarV1) gets plates as that
// edition writes them: a 5-digit number without a letter. Any other folder
// gets edition 3's 7-digit plates with a letter.

#include "platform/database.h"
#include "platform/install_settings.h"
#include "station/common/shamsi.h"
#include "station/data_files.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A prepared statement that is bound, stepped and reset for every row.
class Insert {
public:
    Insert(sqlite3 *db, const char *sql) : m_db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw DataError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~Insert() { sqlite3_finalize(m_st); }
    Insert &i(qint64 v) {
        sqlite3_bind_int64(m_st, ++m_n, v);
        return *this;
    }
    Insert &d(double v) {
        sqlite3_bind_double(m_st, ++m_n, v);
        return *this;
    }
    Insert &t(const QByteArray &v) {
        sqlite3_bind_text(m_st, ++m_n, v.constData(), v.size(), SQLITE_TRANSIENT);
        return *this;
    }
    Insert &null() {
        sqlite3_bind_null(m_st, ++m_n);
        return *this;
    }
    void run() {
        if (sqlite3_step(m_st) != SQLITE_DONE)
            throw DataError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_reset(m_st);
        m_n = 0;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
    int m_n = 0;
};

const char *const kFirstNames[] = {"علي",  "محمد",  "حسين", "رضا",  "مهدي",  "احمد",  "حسن",   "مجيد",
                                   "سعيد", "جواد",  "امير", "ناصر", "بهروز", "كريم",  "يوسف",  "عباس",
                                   "محسن", "مرتضي", "هادي", "اكبر", "قاسم",  "فرهاد", "داوود", "ابراهيم"};
const char *const kLastNames[] = {"احمدي", "محمدي", "حسيني",  "رضايي",  "كريمي",   "موسوي", "جعفري", "صادقي",
                                  "رحيمي", "نوري",  "قاسمي",  "عباسي",  "اكبري",   "زماني", "طاهري", "كاظمي",
                                  "باقري", "يزدي",  "شيرازي", "تهراني", "اصفهاني", "فرجي",  "نادري", "سليمي",
                                  "مرادي", "حيدري", "سلطاني", "ملكي",   "بهرامي",  "اميني", "فتحي",  "هاشمي"};
const char *const kCompanies[] = {"شركت", "كارخانه", "فروشگاه", "بازرگاني", "كارگاه", "مصالح فروشي"};
const char *const kGoods[] = {"ماسه", "شن",   "سيمان",    "آهن آلات", "گندم",    "جو",     "ذرت",
                              "آجر",  "گچ",   "خاك",      "قلوه سنگ", "آهك",     "چغندر",  "سيب زميني",
                              "برنج", "شكر",  "آرد",      "كود",      "ضايعات",  "تيرآهن", "ميلگرد",
                              "پسته", "خرما", "سنگ لاشه", "بتن",      "آسفالت",  "كاشي",   "شيشه",
                              "چوب",  "كاغذ", "پلاستيك",  "روغن",     "گازوئيل", "نمك",    "پياز"};
const char *const kPlaces[] = {"تهران", "اصفهان", "شيراز", "مشهد",  "تبريز",  "كرج",
                               "قم",    "اهواز",  "كرمان", "يزد",   "رشت",    "ساري",
                               "اراك",  "همدان",  "قزوين", "زنجان", "سمنان",  "بندرعباس",
                               "بوشهر", "اروميه", "كاشان", "ساوه",  "بروجرد", "خرم آباد"};
const char *const kVehicles[] = {
    "تريلي", "كاميون",   "كاميونت", "وانت",     "ده چرخ",  "خاور", "جرثقيل",      "بونكر", "تانكر", "كمپرسي",
    "كفي",   "يخچالدار", "اتوبوس",  "ميني بوس", "تراكتور", "لودر", "بيل مكانيكي", "ميكسر", "نيسان", "سواري"};
const char *const kLetters[] = {"ب", "ج", "د", "س",  "ص", "ط", "ق",   "ل",
                                "م", "ن", "و", "هـ", "ي", "ع", "الف", "ت"};

template <size_t N> QString pick(const char *const (&list)[N], quint32 i) {
    return QString::fromUtf8(list[i % N]);
}

QByteArray timeText(int seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .toUtf8();
}

// A vehicle that comes to the scale: its plate and what it usually brings.
struct Vehicle {
    qint64 plate;
    QByteArray letter; // none on edition 1's plates
    int type, customer, goods, driver, origin, destination;
    int empty;     // kg
    int load;      // kg, typical
    bool loadsOut; // comes empty, leaves loaded
};

// Picks index i of n with a weight that falls as 1/(i+1)^s: a few plates
// (and customers, goods) account for most visits, as at a real station.
class Skewed {
public:
    Skewed(int n, double s) {
        m_cumulative.reserve(n);
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            sum += 1.0 / std::pow(i + 1.0, s);
            m_cumulative.push_back(sum);
        }
    }
    int operator()(QRandomGenerator &rng) const {
        const double x = rng.generateDouble() * m_cumulative.back();
        return int(std::lower_bound(m_cumulative.begin(), m_cumulative.end(), x) - m_cumulative.begin());
    }

private:
    std::vector<double> m_cumulative;
};

struct Options {
    QString folder;
    qint64 count = 1000000;
    int perDay = 300;
    quint32 seed = 1403;
    int customers = 1000;
    int goods = 100;
};

// Whether the program folder is edition 1's: its program is there.
bool editionOneFolder(const QString &folder) {
    const QDir dir(folder);
    return QFileInfo(dir.filePath(QStringLiteral("TolvarV1"))).isFile() ||
           QFileInfo(dir.filePath(QStringLiteral("TolvarV1.exe"))).isFile();
}

int run(const Options &o, QTextStream &out) {
    const bool editionOne = editionOneFolder(o.folder);
    const InstallSettings install =
        InstallSettings::load(QDir(o.folder).filePath(QLatin1String(InstallSettings::FileName)));
    const DataFilesResult made =
        createDataFiles(o.folder, install.databasePassword, QString::fromUtf8(firstAdmin::Password));
    if (!made.error.isEmpty())
        throw DataError(made.error);
    const QString file = QDir(o.folder).filePath(QStringLiteral("Data/db.mdb"));
    auto db = Database::openFile(file, install.databasePassword, false);
    if (db->scalar(QStringLiteral("SELECT count(*) FROM TblMain")).toLongLong() > 0)
        throw DataError(QStringLiteral("%1 holds receipts already; give a fresh program folder").arg(file));

    QElapsedTimer clock;
    clock.start();
    QRandomGenerator rng(o.seed);
    // One big transaction: no journal of pages that did not exist before, and
    // a cache that holds the indexes while they are filled.
    db->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    db->exec(QStringLiteral("PRAGMA cache_size=-400000"));
    db->begin();

    const int customers = o.customers, goods = o.goods, drivers = 600, places = 120, types = 20, plates = 4000;
    {
        Insert ins(db->handle(),
                   "INSERT INTO tblmoshtari (moshtariname, moshtaricode, Mobile) VALUES (?,?,?)");
        for (int i = 0; i < customers; ++i) {
            const QString name = i % 4 == 0
                                     ? pick(kCompanies, i / 4) + QLatin1Char(' ') + pick(kLastNames, i * 7)
                                     : pick(kFirstNames, i) + QLatin1Char(' ') + pick(kLastNames, i / 3);
            ins.t((name + QStringLiteral(" ") + QString::number(i + 1)).toUtf8())
                .d(i + 1)
                .d(9120000000.0 + rng.bounded(9999999))
                .run();
        }
    }
    {
        Insert ins(db->handle(), "INSERT INTO TblKala (kalaname, kalaCode, Ghaymat) VALUES (?,?,?)");
        for (int i = 0; i < goods; ++i) {
            const int n = int(sizeof kGoods / sizeof *kGoods);
            const QString name =
                i < n ? pick(kGoods, i)
                      : pick(kGoods, i) + QStringLiteral(" درجه ") + QString::number(i / n + 1);
            ins.t(name.toUtf8()).d(i + 1).t(QByteArray::number(1000 * (1 + rng.bounded(500)))).run();
        }
    }
    {
        Insert ins(db->handle(), "INSERT INTO tblRanande (RanandeName, RanandeCode, Mobile) VALUES (?,?,?)");
        for (int i = 0; i < drivers; ++i)
            ins.t((pick(kFirstNames, i * 5) + QLatin1Char(' ') + pick(kLastNames, i * 11 + 3) +
                   QLatin1Char(' ') + QString::number(i + 1))
                      .toUtf8())
                .d(i + 1)
                .d(9130000000.0 + rng.bounded(9999999))
                .run();
    }
    {
        Insert ins(db->handle(),
                   "INSERT INTO tblmabdamaghsad (MabdamaghsadName, MabdamaghsadCode) VALUES (?,?)");
        for (int i = 0; i < places; ++i) {
            const int n = int(sizeof kPlaces / sizeof *kPlaces);
            const QString name =
                i < n ? pick(kPlaces, i)
                      : pick(kPlaces, i) + QStringLiteral(" - انبار ") + QString::number(i / n);
            ins.t(name.toUtf8()).d(i + 1).run();
        }
    }
    std::vector<int> fee(types + 2, 0);
    {
        Insert ins(db->handle(),
                   "INSERT INTO tblkhodrotype (KhodroName, KhodroCode, TarefeTozin) VALUES (?,?,?)");
        for (int i = 0; i < types; ++i) {
            fee[i + 2] = 20000 + 5000 * int(rng.bounded(20));
            ins.t(pick(kVehicles, i).toUtf8()).d(i + 1).d(fee[i + 2]).run();
        }
    }

    // Master-data keys: row 1 of every table is the reserved "-" row, the
    // made-up rows follow from 2.
    const Skewed customerOf(customers, 0.7), goodsOf(goods, 0.8), placeOf(places, 0.9), typeOf(types, 0.8);
    std::vector<Vehicle> vehicles;
    vehicles.reserve(plates);
    std::vector<qint64> used;
    for (int i = 0; i < plates; ++i) {
        qint64 plate;
        do
            plate = editionOne ? 10000 + qint64(rng.bounded(90000)) : 1000000 + qint64(rng.bounded(8999999));
        while (std::find(used.begin(), used.end(), plate) != used.end());
        used.push_back(plate);
        Vehicle v;
        v.plate = plate;
        const QByteArray letter = pick(kLetters, rng.bounded(16u)).toUtf8();
        if (!editionOne)
            v.letter = letter;
        v.type = 2 + typeOf(rng);
        v.customer = 2 + customerOf(rng);
        v.goods = 2 + goodsOf(rng);
        v.driver = 2 + int(rng.bounded(drivers));
        v.origin = 2 + placeOf(rng);
        v.destination = 2 + placeOf(rng);
        v.empty = 3000 + int(rng.bounded(15000));
        v.load = 2000 + int(rng.bounded(28000));
        v.loadsOut = rng.bounded(3) == 0;
        vehicles.push_back(v);
    }

    // The regulars (the first plates, which come most often) have their empty
    // weight stored.
    {
        Insert ins(db->handle(),
                   "INSERT INTO QrFixWeight (PelakID, EmptyWeight, EmptyDate, EmptyTime) VALUES (?,?,?,?)");
        const QDate today = QDate::currentDate();
        for (int i = 0; i < 400; ++i) {
            const qint32 day = ShamsiFromGregorian(today.addDays(-qint64(rng.bounded(2000))));
            ins.d(double(vehicles[i].plate))
                .d(vehicles[i].empty)
                .t(ShamsiText(day).toUtf8())
                .t(timeText(6 * 3600 + int(rng.bounded(14 * 3600))))
                .run();
        }
    }

    // Receipts per day: about perDay, from the oldest day to today.
    std::vector<int> perDay;
    for (qint64 left = o.count; left > 0;) {
        const int n =
            int(std::min<qint64>(left, o.perDay * 7 / 10 + int(rng.bounded(o.perDay * 6 / 10 + 1))));
        perDay.push_back(n);
        left -= n;
    }
    std::reverse(perDay.begin(), perDay.end());

    // The busiest plate comes about four times a day, most plates now and
    // then.
    const Skewed vehicleOf(plates, 0.6);
    Insert ins(
        db->handle(),
        "INSERT INTO TblMain (Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Ranandeid, Khodrotypeid, "
        "Mabdaid, Maghsadid, Karbarid, Tarefe, Firstw, Datefw, Timefw, Secendw, Datesw, Timesw, Compelet) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const QDate first = QDate::currentDate().addDays(1 - qint64(perDay.size()));
    qint64 written = 0;
    std::vector<int> times;
    for (size_t d = 0; d < perDay.size(); ++d) {
        const qint32 day = ShamsiFromGregorian(first.addDays(qint64(d)));
        const QByteArray dayText = ShamsiText(day).toUtf8();
        times.clear();
        for (int k = 0; k < perDay[d]; ++k)
            times.push_back(6 * 3600 + int(rng.bounded(16 * 3600)));
        std::sort(times.begin(), times.end());
        for (int t1 : times) {
            const Vehicle &v = vehicles[vehicleOf(rng)];
            // Most visits repeat what the vehicle usually does; some differ.
            const int goodsId = rng.bounded(5) == 0 ? 2 + goodsOf(rng) : v.goods;
            const int customerId = rng.bounded(6) == 0 ? 2 + customerOf(rng) : v.customer;
            const int loaded = v.empty + std::max(500, v.load + int(rng.bounded(4001)) - 2000);
            const int empty = v.empty + int(rng.bounded(81)) - 40;
            const bool open = rng.bounded(50) == 0;
            const int firstW = v.loadsOut ? empty : loaded;
            const int secondW = open ? 0 : (v.loadsOut ? loaded : empty);
            const int t2 = std::min(t1 + 600 + int(rng.bounded(3000)), 24 * 3600 - 1);
            ins.i(day).d(double(v.plate));
            if (v.letter.isEmpty())
                ins.null();
            else
                ins.t(v.letter);
            ins.i(goodsId)
                .i(customerId)
                .i(v.driver)
                .i(v.type)
                .i(v.origin)
                .i(v.destination)
                .i(1)
                .d(fee[v.type])
                .d(firstW)
                .t(dayText)
                .t(timeText(t1))
                .i(secondW);
            if (open)
                ins.t("").t("").i(0);
            else
                ins.t(dayText).t(timeText(t2)).i(1);
            ins.run();
            if (++written % 100000 == 0) {
                out << written << " receipts\n";
                out.flush();
            }
        }
    }
    db->commit();
    db->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    out << "wrote " << written << " receipts over " << perDay.size() << " days into " << file << " in "
        << clock.elapsed() / 1000.0 << " s\n";
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    Options o;
    bool ok = true;
    for (int i = 0; i < args.size() && ok; ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--count") && hasValue)
            o.count = args[++i].toLongLong(&ok);
        else if (a == QLatin1String("--per-day") && hasValue)
            o.perDay = args[++i].toInt(&ok);
        else if (a == QLatin1String("--seed") && hasValue)
            o.seed = args[++i].toUInt(&ok);
        else if (a == QLatin1String("--customers") && hasValue)
            o.customers = args[++i].toInt(&ok);
        else if (a == QLatin1String("--goods") && hasValue)
            o.goods = args[++i].toInt(&ok);
        else if (!a.startsWith(QLatin1String("--")) && o.folder.isEmpty())
            o.folder = a;
        else
            ok = false;
    }
    if (!ok || o.folder.isEmpty() || o.count < 0 || o.perDay < 1 || o.customers < 2 || o.goods < 2) {
        err << "usage: make-receipts <program folder> [--count N] [--per-day P] [--seed S] [--customers N] "
               "[--goods N]\n";
        return 2;
    }
    try {
        return run(o, out);
    } catch (const DataError &e) {
        err << "error: " << e.message() << "\n";
        return 1;
    }
}
