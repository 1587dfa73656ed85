#include "platform/report/report.h"

#include "platform/database.h"
#include "platform/report/paragraphs.h"
#include "platform/report/report_output.h"
#include "platform/report/report_template.h"
#include "platform/report/selection_formula.h"

#include <sqlcipher/sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextOption>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

using namespace report;

namespace {

constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

// Grows a vector by a quarter, not by its double: a million rows of ten
// columns would otherwise carry up to as much empty room again.
template <class T> void pushCompact(std::vector<T> &v, T value) {
    if (v.size() == v.capacity())
        v.reserve(v.size() + std::max<size_t>(v.size() / 4, 1024));
    v.push_back(value);
}

// One column of the rows read, kept as plain values: a number per row and,
// for texts, an index into the column's distinct texts. Numbers are whole numbers of 32 bits (weights, dates,
// ids) until a row holds another, when the column keeps doubles from then on; an empty row is kNoInt or NaN.
// Either vector is only as long as its last filled row.
struct Column {
    static constexpr qint32 kNoInt = std::numeric_limits<qint32>::min();
    QString name; // as the data file spells it
    std::vector<qint32> ints;
    std::vector<double> numbers; // used instead of ints once wide
    bool wide = false;
    // Text indexes take 16 bits while the column has fewer distinct texts
    // than that (dates, names of goods and customers), 32 bits after.
    static constexpr quint16 kNoShort = 0xFFFF;
    std::vector<quint16> shortTexts;
    std::vector<qint32> texts; // used instead of shortTexts once wideTexts
    bool wideTexts = false;
    QStringList pool;
    QHash<QString, qint32> poolIndex;

    void widen() {
        wide = true;
        numbers.reserve(ints.size() + 1024);
        for (const qint32 i : ints)
            numbers.push_back(i == kNoInt ? kNoNumber : double(i));
        std::vector<qint32>().swap(ints);
    }
    void addNumber(int row, double n) {
        if (!wide &&
            (n != std::floor(n) || n <= double(kNoInt) || n > double(std::numeric_limits<qint32>::max())))
            widen();
        if (wide) {
            if (numbers.size() < size_t(row))
                numbers.resize(row, kNoNumber);
            pushCompact(numbers, n);
        } else {
            if (ints.size() < size_t(row))
                ints.resize(row, kNoInt);
            pushCompact(ints, qint32(n));
        }
    }
    void add(int row, sqlite3_stmt *stmt, int col) {
        switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            addNumber(row, sqlite3_column_double(stmt, col));
            break;
        case SQLITE_TEXT: {
            const QString text =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                                  sqlite3_column_bytes(stmt, col));
            auto it = poolIndex.constFind(text);
            qint32 index;
            if (it == poolIndex.cend()) {
                index = qint32(pool.size());
                pool << text;
                poolIndex.insert(text, index);
            } else {
                index = it.value();
            }
            if (!wideTexts && index >= kNoShort) {
                wideTexts = true;
                texts.reserve(shortTexts.size() + 1024);
                for (const quint16 t : shortTexts)
                    texts.push_back(t == kNoShort ? -1 : qint32(t));
                std::vector<quint16>().swap(shortTexts);
            }
            if (wideTexts) {
                if (texts.size() < size_t(row))
                    texts.resize(row, -1);
                pushCompact(texts, index);
            } else {
                if (shortTexts.size() < size_t(row))
                    shortTexts.resize(row, kNoShort);
                pushCompact(shortTexts, quint16(index));
            }
            break;
        }
        default: // null (and blobs, which no column of the view holds)
            break;
        }
    }
    void finish() {
        ints.shrink_to_fit();
        numbers.shrink_to_fit();
        texts.shrink_to_fit();
        shortTexts.shrink_to_fit();
        // Only needed while rows come in.
        poolIndex = QHash<QString, qint32>();
    }
    double number(int row) const {
        if (wide)
            return size_t(row) < numbers.size() ? numbers[row] : kNoNumber;
        return size_t(row) < ints.size() && ints[row] != kNoInt ? double(ints[row]) : kNoNumber;
    }
    qint32 text(int row) const {
        if (wideTexts)
            return size_t(row) < texts.size() ? texts[row] : -1;
        return size_t(row) < shortTexts.size() && shortTexts[row] != kNoShort ? qint32(shortTexts[row]) : -1;
    }

    QVariant value(int row) const {
        const qint32 t = text(row);
        if (t >= 0)
            return pool.at(t);
        const double n = number(row);
        return std::isnan(n) ? QVariant() : QVariant(n);
    }
    QString display(int row, const QString &format) const {
        const qint32 t = text(row);
        if (t >= 0)
            return pool.at(t);
        const double n = number(row);
        return std::isnan(n) ? QString() : formatNumber(n, format);
    }
};

bool isNumber(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

struct Data {
    int rows = 0;
    std::vector<Column> columns;
    QHash<QString, int> columnIndex;   // lower-case field -> columns
    QHash<QString, QVariant> settings; // lower-case field -> value of the settings row
    QHash<QString, double> sums;       // lower-case field -> sum over the rows
    int pages = 1;
    int footerPage = 0;
    double footerTop = 0; // below the page header of footerPage

    const Column *column(const QString &field) const {
        const auto it = columnIndex.constFind(field.toLower());
        return it == columnIndex.cend() ? nullptr : &columns[it.value()];
    }
};

struct Connection {
    QString dataSource;
    QString password;
};

QString findName(const QStringList &names, const QString &name) {
    for (const QString &candidate : names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return {};
}

std::shared_ptr<Database> openConnection(const QString &table, const Connection &c) {
    try {
        return Database::open(makeConnectionString(c.dataSource, c.password));
    } catch (const DataError &e) {
        throw ReportError(QStringLiteral("Table %1 cannot read its data file: %2").arg(table, e.message()));
    }
}

QStringList columnNames(Database &db, const QString &table) {
    Database::Statement st(db, QStringLiteral("SELECT * FROM %1").arg(quoteName(table)));
    QStringList names;
    for (int i = 0; i < st.columnCount(); ++i)
        names << st.columnName(i);
    return names;
}

} // namespace

struct Report::Impl {
    QString path;
    Template tpl;
    bool formulaSet = false;
    QString formula;
    QList<Comparison> comparisons;
    QHash<QString, QString> formulaValues;  // lower-case name -> text
    QHash<QString, Connection> connections; // canonical table name
    std::unique_ptr<Data> data;

    // A read under way (beginRead .. the last readStep): the rows come into
    // `reading`; `data` keeps the last complete read until then.
    std::unique_ptr<Data> reading;
    std::shared_ptr<Database> readDb;
    std::unique_ptr<Database::Statement> readStatement;
    void finishRead();
    void stopRead();
    // The rows shown: those coming in while a read is under way.
    const Data *cur() const { return reading ? reading.get() : data.get(); }
    void layOut(Data &d, bool complete) const;

    // Sizes found for texts that had to be measured, by item and text, at
    // the item's full size on the device they were measured for: a report
    // repeats its names on many rows and pages. Kept small.
    struct Fit {
        double full;
        QSizeF place;
        double size;
    };
    mutable QHash<QPair<quintptr, QString>, Fit> fits;
    // Per item, at its full size: the widest advance of the characters of a
    // plain number or date.
    struct NumberBox {
        double full;
        double widest;
    };
    mutable QHash<quintptr, NumberBox> numberBoxes;

    QString itemText(const Item &item, int row, int page) const;
    QFont fitted(QPainter &p, const Item &item, const QRectF &place, const QString &text,
                 const QTextOption &option, const QFont &font) const;
    void drawBand(QPainter &p, const BandSpec &band, const QList<QFont> &fonts, double topMm, int row,
                  int page, const QRectF &target, double sx, double sy,
                  QList<TextPlacement> *placements) const;
};

Report::Report(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Report::Report(Report &&other) noexcept = default;
Report &Report::operator=(Report &&other) noexcept = default;
Report::~Report() = default;

Report Report::open(const QString &path) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->tpl = loadTemplate(path);
    for (const FormulaField &f : std::as_const(impl->tpl.formulaFields))
        impl->formulaValues.insert(f.name.toLower(), f.value);
    return Report(std::move(impl));
}

QString Report::path() const { return d->path; }
QString Report::title() const { return d->tpl.title; }

void Report::setSelectionFormula(const QString &formula) {
    d->comparisons = parseSelectionFormula(formula);
    d->formula = formula;
    d->formulaSet = true;
}

QString Report::selectionFormula() const { return d->formulaSet ? d->formula : d->tpl.selection; }

void Report::setFormulaField(const QString &name, const QString &formula) {
    const QString key = name.toLower();
    if (!d->formulaValues.contains(key))
        throw ReportError(QStringLiteral("The report has no formula field \"%1\"").arg(name));
    d->formulaValues.insert(key, stringLiteralValue(formula));
}

QString Report::formulaFieldValue(const QString &name) const {
    return d->formulaValues.value(name.toLower());
}

QStringList Report::tables() const { return d->tpl.tables; }

void Report::setTableConnection(const QString &table, const QString &dataSource, const QString &password) {
    const QString canonical = findName(d->tpl.tables, table);
    if (canonical.isEmpty())
        throw ReportError(QStringLiteral("The report reads no table \"%1\"").arg(table));
    d->connections.insert(canonical, Connection{dataSource, password});
}

void Report::readData() {
    beginRead();
    while (!readStep(-1)) {
    }
}

namespace {

const QString kQrMain = QStringLiteral("QrMain");
const QString kTblSeting = QStringLiteral("TblSeting");

std::array<const BandSpec *, 4> allBands(const Template &tpl) {
    return {&tpl.pageHeader, &tpl.detail, &tpl.reportFooter, &tpl.pageFooter};
}

// The columns of QrMain that the template shows or sums, as the data file
// spells them, in the order the bands name them first.
QStringList usedColumns(const Template &tpl, const QStringList &available) {
    QStringList used;
    for (const BandSpec *band : allBands(tpl)) {
        for (const Item &item : band->items) {
            if ((item.type != ItemType::Field && item.type != ItemType::Sum) || item.table != kQrMain)
                continue;
            const QString column = findName(available, item.field);
            if (column.isEmpty())
                throw ReportError(
                    QStringLiteral("Report template: QrMain has no field \"%1\"").arg(item.field));
            if (!used.contains(column))
                used << column;
        }
    }
    return used;
}

// The template's order, for the database to sort by: a field only sorted by
// is not kept.
QStringList sortOrder(const Template &tpl, const QStringList &available) {
    QStringList order;
    for (const QString &field : tpl.sort) {
        const QString column = findName(available, field);
        if (column.isEmpty())
            throw ReportError(QStringLiteral("Report sort order: QrMain has no field \"%1\"").arg(field));
        order << quoteName(column);
    }
    return order;
}

QString rowsSql(const QStringList &used, const QString &where, const QStringList &order) {
    QStringList selected;
    for (const QString &column : used)
        selected << quoteName(column);
    QString sql = QStringLiteral("SELECT %1 FROM QrMain")
                      .arg(selected.isEmpty() ? QStringLiteral("1") : selected.join(QLatin1String(", ")));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QLatin1String(", "));
    return sql;
}

// The settings row, into data; every field of it that the template names
// must be there.
void readSettingsRow(Data &data, const Template &tpl, const Connection &connection) {
    const auto db = openConnection(kTblSeting, connection);
    Database::Statement s(*db, QStringLiteral("SELECT * FROM TblSeting ORDER BY rowid LIMIT 1"));
    QStringList names;
    for (int i = 0; i < s.columnCount(); ++i)
        names << s.columnName(i);
    if (s.step()) {
        for (int i = 0; i < names.size(); ++i)
            data.settings.insert(names.at(i).toLower(), s.column(i));
    }
    for (const BandSpec *band : allBands(tpl)) {
        for (const Item &item : band->items) {
            if (item.type == ItemType::Field && item.table == kTblSeting &&
                findName(names, item.field).isEmpty())
                throw ReportError(
                    QStringLiteral("Report template: TblSeting has no field \"%1\"").arg(item.field));
        }
    }
}

} // namespace

void Report::beginRead() {
    d->stopRead();
    const Template &tpl = d->tpl;
    for (const QString &table : tpl.tables) {
        if (!d->connections.contains(table))
            throw ReportError(QStringLiteral("Table %1 of the report has no connection").arg(table));
    }

    auto data = std::make_unique<Data>();
    try {
        const auto db = openConnection(kQrMain, d->connections.value(kQrMain));
        const QStringList available = columnNames(*db, kQrMain);
        const QStringList used = usedColumns(tpl, available);
        const QStringList order = sortOrder(tpl, available);
        const SelectionSql where =
            selectionSql(d->formulaSet ? d->comparisons : parseSelectionFormula(tpl.selection), available);
        data->columns.resize(used.size());
        for (int i = 0; i < used.size(); ++i) {
            data->columns[i].name = used.at(i);
            data->columnIndex.insert(used.at(i).toLower(), i);
        }
        if (tpl.tables.contains(kTblSeting))
            readSettingsRow(*data, tpl, d->connections.value(kTblSeting));
        auto statement = std::make_unique<Database::Statement>(*db, rowsSql(used, where.where, order));
        statement->bindAll(where.values);
        d->readDb = db;
        d->readStatement = std::move(statement);
    } catch (const DataError &e) {
        throw ReportError(QStringLiteral("The report cannot read its data: %1").arg(e.message()));
    }
    d->reading = std::move(data);
}

bool Report::reading() const { return d->reading != nullptr; }

bool Report::readStep(int budgetMs) {
    if (!d->reading)
        return true;
    Data &data = *d->reading;
    sqlite3_stmt *raw = d->readStatement->raw();
    const int columns = int(data.columns.size());
    QElapsedTimer clock;
    clock.start();
    try {
        for (int n = 1;; ++n) {
            if (!d->readStatement->step()) {
                d->finishRead();
                return true;
            }
            for (int i = 0; i < columns; ++i)
                data.columns[i].add(data.rows, raw, i);
            ++data.rows;
            // The clock is asked now and then, not for every row.
            if (budgetMs >= 0 && n % 256 == 0 && clock.elapsed() >= budgetMs)
                break;
        }
    } catch (const DataError &e) {
        d->stopRead();
        throw ReportError(QStringLiteral("The report cannot read its data: %1").arg(e.message()));
    }
    d->layOut(data, false);
    return false;
}

void Report::Impl::stopRead() {
    readStatement.reset();
    readDb.reset();
    reading.reset();
}

void Report::Impl::finishRead() {
    Data &d = *reading;
    for (auto &c : d.columns)
        c.finish();
    // Totals.
    for (const BandSpec *band : allBands(tpl)) {
        for (const Item &item : band->items) {
            if (item.type != ItemType::Sum || d.sums.contains(item.field.toLower()))
                continue;
            const Column *column = d.column(item.field);
            double sum = 0;
            for (int r = 0; r < d.rows; ++r) {
                const double n = column->number(r);
                if (!std::isnan(n))
                    sum += n;
            }
            d.sums.insert(item.field.toLower(), sum);
        }
    }
    layOut(d, true);
    data = std::move(reading);
    readStatement.reset();
    readDb.reset();
}

// Pages: the detail rows fill each page between header and footer; the
// totals follow the last row, on a page of their own when they do not fit.
// While rows still come in, only the pages whose rows are all read are
// there, and no page holds the totals yet.
void Report::Impl::layOut(Data &d, bool complete) const {
    const int perPage = tpl.rowsPerPage();
    if (!complete) {
        d.pages = d.rows / perPage;
        d.footerPage = -1;
        return;
    }
    const double available =
        tpl.pageSizeMm().height() - 2 * tpl.margin - tpl.pageHeader.height - tpl.pageFooter.height;
    if (d.rows == 0) {
        d.pages = 1;
        d.footerPage = 0;
        d.footerTop = 0;
    } else {
        const int full = (d.rows + perPage - 1) / perPage;
        const double used = (d.rows - (full - 1) * perPage) * tpl.detail.height;
        if (used + tpl.reportFooter.height <= available + 1e-6) {
            d.pages = full;
            d.footerPage = full - 1;
            d.footerTop = used;
        } else {
            d.pages = full + 1;
            d.footerPage = full;
            d.footerTop = 0;
        }
    }
}

bool Report::hasData() const { return d->data != nullptr; }

int Report::rowCount() const { return d->cur() ? d->cur()->rows : 0; }

QVariant Report::value(int row, const QString &field) const {
    const Data *data = d->cur();
    if (!data || row < 0 || row >= data->rows)
        return {};
    const Column *column = data->column(field);
    return column ? column->value(row) : QVariant();
}

int Report::pageCount() const { return d->cur() ? d->cur()->pages : 0; }

QSizeF Report::pageSizeMm() const { return d->tpl.pageSizeMm(); }

QString Report::Impl::itemText(const Item &item, int row, int page) const {
    switch (item.type) {
    case ItemType::Text:
        return item.text;
    case ItemType::Field:
        if (item.table == QLatin1String("QrMain")) {
            const Column *column = cur()->column(item.field);
            return column && row >= 0 ? column->display(row, item.format) : QString();
        } else {
            const QVariant v = cur()->settings.value(item.field.toLower());
            return isNumber(v) ? formatNumber(v.toDouble(), item.format) : v.toString();
        }
    case ItemType::Formula:
        return formulaValues.value(item.field.toLower());
    // Totals are known once every row is read.
    case ItemType::Count:
        return reading ? QString() : formatNumber(cur()->rows, item.format);
    case ItemType::Sum:
        return reading ? QString() : formatNumber(cur()->sums.value(item.field.toLower()), item.format);
    case ItemType::PageNumber: {
        QString text = item.text;
        text.replace(QLatin1String("%1"), QString::number(page + 1));
        text.replace(QLatin1String("%2"), reading ? QStringLiteral("...") : QString::number(cur()->pages));
        return text;
    }
    case ItemType::Line:
    case ItemType::Box:
        break;
    }
    return {};
}

// The fonts of a band's items at the painter's scale. Font sizes are points
// of the sheet; the painter's units are sy per millimetre, which the device
// turns into pixels at its own resolution.
QList<QFont> bandFonts(const BandSpec &band, const QPainter &p, double sy) {
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96;
    QList<QFont> fonts;
    for (const Item &item : band.items) {
        QFont font(item.font.family);
        font.setPointSizeF(item.font.size * 25.4 / 72.0 * sy * 72.0 / dpi);
        font.setBold(item.font.bold);
        fonts << font;
    }
    return fonts;
}

// The largest size, down from the font's own, at which the text fits its
// place: within its width (wrapped when the option wraps) and its height.
// One line always fits the height: its ink is smaller than its line, whose
// height holds the font's ascent and descent for every script, and the line
// is centred in its place. The painter keeps the font found.
QFont fittedFont(QPainter &p, const QRectF &place, const QString &text, const QTextOption &option,
                 const QFont &font) {
    // A hair of room for the rounding of the measured rectangle.
    const double slackW = place.width() * 1e-3, slackH = place.height() * 1e-3;
    auto fits = [&](double size) {
        QFont f = font;
        f.setPointSizeF(size);
        p.setFont(f);
        const QRectF used = paragraphsRect(p, place, text, option);
        const double height = std::max(place.height(), QFontMetricsF(f, p.device()).height());
        return used.width() <= place.width() + slackW && used.height() <= height + slackH;
    };
    const double full = font.pointSizeF();
    if (fits(full))
        return font;
    // Text widths do not grow strictly with the size (hinting, line breaks
    // that move), so search between a size that fits and one that does not.
    double low = full / 2, high = full;
    while (!fits(low) && low > full / 256) {
        high = low;
        low /= 2;
    }
    for (int i = 0; i < 12; ++i) {
        const double mid = (low + high) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid;
    }
    QFont f = font;
    f.setPointSizeF(low);
    p.setFont(f);
    return f;
}

namespace {
const QString kNumberCharacters = QStringLiteral("0123456789,./:-");

bool plainNumberText(const QString &text) {
    for (const QChar c : text) {
        if (!kNumberCharacters.contains(c))
            return false;
    }
    return true;
}
} // namespace

// fittedFont with two short cuts that give the same answer: a number or date
// narrower than its place even in its widest digits fits without a layout,
// and a text measured before on the same device is not measured again.
QFont Report::Impl::fitted(QPainter &p, const Item &item, const QRectF &place, const QString &text,
                           const QTextOption &option, const QFont &font) const {
    const double full = font.pointSizeF();
    const quintptr key = quintptr(&item);
    if (plainNumberText(text)) {
        auto box = numberBoxes.find(key);
        if (box == numberBoxes.end() || box->full != full) {
            const QFontMetricsF metrics(font, p.device());
            double widest = 0;
            for (const QChar c : kNumberCharacters)
                widest = std::max(widest, metrics.horizontalAdvance(QString(c)));
            box = numberBoxes.insert(key, NumberBox{full, widest});
        }
        if (text.size() * box->widest <= place.width() * 0.95)
            return font;
        return fittedFont(p, place, text, option, font);
    }
    const auto cacheKey = qMakePair(key, text);
    const auto it = fits.constFind(cacheKey);
    if (it != fits.cend() && it->full == full && it->place == place.size()) {
        QFont f = font;
        f.setPointSizeF(it->size);
        return f;
    }
    const QFont f = fittedFont(p, place, text, option, font);
    if (fits.size() > 20000)
        fits.clear();
    fits.insert(cacheKey, Fit{full, place.size(), f.pointSizeF()});
    return f;
}

void Report::Impl::drawBand(QPainter &p, const BandSpec &band, const QList<QFont> &fonts, double topMm,
                            int row, int page, const QRectF &target, double sx, double sy,
                            QList<TextPlacement> *placements) const {
    const double contentRight = tpl.pageSizeMm().width() - tpl.margin;
    for (int i = 0; i < band.items.size(); ++i) {
        const Item &item = band.items.at(i);
        const QRectF rect(target.left() + (contentRight - item.right - item.width) * sx,
                          target.top() + (topMm + item.top) * sy, item.width * sx, item.height * sy);
        if (item.type == ItemType::Line || item.type == ItemType::Box) {
            QPen pen(Qt::black);
            pen.setWidthF(item.pen * sy);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            if (item.type == ItemType::Line)
                p.drawLine(rect.topRight(), rect.bottomLeft());
            else
                p.drawRect(rect);
            continue;
        }
        const QString text = itemText(item, row, page);
        if (text.isEmpty())
            continue;
        QTextOption option(item.align | Qt::AlignVCenter | Qt::AlignAbsolute);
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(item.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        // A text that may shrink keeps a little room from the sides of its
        // place, where boxes draw their lines.
        const QRectF textPlace =
            item.shrink ? rect.adjusted(rect.width() / 100, 0, -rect.width() / 100, 0) : rect;
        QFont font = fonts.at(i);
        if (item.shrink)
            font = fitted(p, item, textPlace, text, option, font);
        p.setFont(font);
        p.setPen(Qt::black);
        drawParagraphs(p, textPlace, text, option);
        if (placements) {
            const double scale = font.pointSizeF() / fonts.at(i).pointSizeF();
            placements->append(TextPlacement{text, rect, paragraphsRect(p, textPlace, text, option),
                                             QFontMetricsF(font, p.device()).height(),
                                             item.font.size * scale});
        }
    }
}

void Report::renderPage(int page, QPainter &painter, const QRectF &target,
                        QList<TextPlacement> *placements) const {
    if (!d->cur() || page < 0 || page >= d->cur()->pages || target.isEmpty())
        return;
    const Template &tpl = d->tpl;
    const QSizeF pageMm = tpl.pageSizeMm();
    const double sx = target.width() / pageMm.width();
    const double sy = target.height() / pageMm.height();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(target, Qt::white);

    const double top = tpl.margin;
    d->drawBand(painter, tpl.pageHeader, bandFonts(tpl.pageHeader, painter, sy), top, -1, page, target, sx,
                sy, placements);
    const double rowsTop = top + tpl.pageHeader.height;
    const int perPage = tpl.rowsPerPage();
    const int first = page * perPage;
    const int last = std::min(d->cur()->rows, first + perPage);
    const QList<QFont> detailFonts = bandFonts(tpl.detail, painter, sy);
    for (int row = first; row < last; ++row) {
        d->drawBand(painter, tpl.detail, detailFonts, rowsTop + (row - first) * tpl.detail.height, row, page,
                    target, sx, sy, placements);
    }
    if (page == d->cur()->footerPage) {
        d->drawBand(painter, tpl.reportFooter, bandFonts(tpl.reportFooter, painter, sy),
                    rowsTop + d->cur()->footerTop, -1, page, target, sx, sy, placements);
    }
    d->drawBand(painter, tpl.pageFooter, bandFonts(tpl.pageFooter, painter, sy),
                pageMm.height() - tpl.margin - tpl.pageFooter.height, -1, page, target, sx, sy, placements);
    painter.restore();
}

bool Report::exportPdf(const QString &path) const {
    try {
        const auto output = ReportOutput::toPdf(*this, path);
        return output->step(-1);
    } catch (const ReportError &) {
        return false;
    }
}

bool Report::print(QPrinter &printer) const {
    try {
        const auto output = ReportOutput::toPrinter(*this, printer);
        return output->step(-1);
    } catch (const ReportError &) {
        return false;
    }
}
