/*
 * Turns the JSON text of a report template into a Template, checking every key, value type, range
 * and reference as it reads, and throwing ReportError whose message starts with a dotted path to
 * the faulty place (the origin, then keys and item indexes). A Reader wraps one JSON object
 * together with that path. parseTemplate reads the top level in a fixed order: page, tables,
 * selection, sort, formula fields, then the bands. That order matters because items check their
 * table and formula references against what was read before them, and their size against the
 * page's content width. The file also holds the quoted-literal parser for formula fields and the
 * number formatter behind the items' "format".
 */
#include "platform/report/report_template.h"

#include "platform/report/selection_formula.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace report {
namespace {

// Reads one JSON object of the template, naming the place of every fault.
class Reader {
public:
    // The path becomes the prefix of every message this reader raises; object() hands nested
    // readers a longer path.
    Reader(const QJsonObject &object, const QString &where) : m_object(object), m_where(where) {}

    // Being noreturn lets callers use fail() in a branch that would otherwise have to produce a
    // value.
    [[noreturn]] void fail(const QString &why) const {
        throw ReportError(QStringLiteral("%1: %2").arg(m_where, why));
    }
    // Key names are compared with case, so a key written "Height" is reported as unknown. Callers
    // run this once they know every valid key; readItem builds its list as the item's type is
    // learnt.
    void allowOnly(const QStringList &keys) const {
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            if (!keys.contains(it.key()))
                fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
        }
    }
    bool has(const QString &key) const { return m_object.contains(key); }
    QJsonValue value(const QString &key) const { return m_object.value(key); }

    // A missing key gives the fallback unless it is required. A present key that is not a text
    // fails, and so does a JSON null.
    QString string(const QString &key, const QString &fallback = {}, bool required = false) const {
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined()) {
            if (required)
                fail(QStringLiteral("\"%1\" is missing").arg(key));
            return fallback;
        }
        if (!v.isString())
            fail(QStringLiteral("\"%1\" must be a text").arg(key));
        return v.toString();
    }
    // A present value must be a JSON number, so a quoted "10" is refused rather than converted.
    double number(const QString &key, double fallback, bool required = false) const {
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined()) {
            if (required)
                fail(QStringLiteral("\"%1\" is missing").arg(key));
            return fallback;
        }
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            fail(QStringLiteral("\"%1\" must be a number").arg(key));
        return v.toDouble();
    }
    // Zero passes; only a negative value fails.
    double length(const QString &key, double fallback, bool required = false) const {
        const double v = number(key, fallback, required);
        if (v < 0)
            fail(QStringLiteral("\"%1\" must not be negative").arg(key));
        return v;
    }
    bool boolean(const QString &key, bool fallback) const {
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            fail(QStringLiteral("\"%1\" must be true or false").arg(key));
        return v.toBool();
    }
    // A missing key fails too, because an undefined value is not an object. Optional objects are
    // therefore read only after has().
    Reader object(const QString &key) const {
        const QJsonValue v = m_object.value(key);
        if (!v.isObject())
            fail(QStringLiteral("\"%1\" must be an object").arg(key));
        return Reader(v.toObject(), m_where + QLatin1Char('.') + key);
    }
    // A missing list reads as empty, so optional lists need no has() check.
    QJsonArray array(const QString &key) const {
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            fail(QStringLiteral("\"%1\" must be a list").arg(key));
        return v.toArray();
    }
    // Each entry must be a non-empty text. Duplicates are kept as they are.
    QStringList strings(const QString &key) const {
        QStringList result;
        for (const QJsonValue &v : array(key)) {
            if (!v.isString() || v.toString().isEmpty())
                fail(QStringLiteral("\"%1\" must be a list of names").arg(key));
            result << v.toString();
        }
        return result;
    }
    const QJsonObject &raw() const { return m_object; }
    const QString &where() const { return m_where; }

private:
    QJsonObject m_object;
    QString m_where;
};

// These canonical spellings are what tpl.tables and Item::table hold, so later checks can compare
// them exactly.
const QString kQrMain = QStringLiteral("QrMain");
const QString kTblSeting = QStringLiteral("TblSeting");

// With no "font" key the base is returned untouched. Otherwise each key overrides the base on its
// own: {"size": 8} over the default gives Tahoma 8, not bold. Unlike length(), a size of zero is
// refused.
FontSpec readFont(const Reader &parent, const FontSpec &base) {
    if (!parent.has(QStringLiteral("font")))
        return base;
    const Reader r = parent.object(QStringLiteral("font"));
    r.allowOnly({QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("bold")});
    FontSpec font = base;
    font.family = r.string(QStringLiteral("family"), base.family);
    font.size = r.number(QStringLiteral("size"), base.size);
    if (font.size <= 0)
        r.fail(QStringLiteral("\"size\" must be above 0"));
    font.bold = r.boolean(QStringLiteral("bold"), base.bold);
    return font;
}

// What an item is checked against: the template read so far, the font that text items inherit, and
// the content width, which is the page width minus both margins (A4 portrait with margin 10 gives
// 210 - 20 = 190 mm).
struct Context {
    const Template &tpl;
    FontSpec font;
    double contentWidth;
};

// "Table.Field" with a table of the template.
void readFieldRef(const Reader &r, const Context &ctx, Item &item) {
    const QString ref = r.string(QStringLiteral("field"), {}, true);
    // A dot at the start or at the end fails, so ".NetW" and "QrMain." are refused. Only the first
    // dot splits the name, so "QrMain.A.B" names the field "A.B".
    const int dot = ref.indexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == ref.size() - 1)
        r.fail(QStringLiteral("\"field\" must be written Table.Field, not \"%1\"").arg(ref));
    const QString table = ref.left(dot);
    item.field = ref.mid(dot + 1);
    // Matching ignores case, but the canonical table name is stored, while the field name is kept
    // as written.
    for (const QString &t : ctx.tpl.tables) {
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            item.table = t;
    }
    if (item.table.isEmpty())
        r.fail(QStringLiteral("table \"%1\" is not in the template's tables").arg(table));
}

// The band is passed in so items are checked against the height that readBand has just read.
Item readItem(const Reader &r, const Context &ctx, const QString &bandName, const BandSpec &band) {
    static const QHash<QString, ItemType> types{
        {QStringLiteral("text"), ItemType::Text},       {QStringLiteral("field"), ItemType::Field},
        {QStringLiteral("formula"), ItemType::Formula}, {QStringLiteral("count"), ItemType::Count},
        {QStringLiteral("sum"), ItemType::Sum},         {QStringLiteral("pageNumber"), ItemType::PageNumber},
        {QStringLiteral("line"), ItemType::Line},       {QStringLiteral("box"), ItemType::Box},
    };
    Item item;
    const QString typeName = r.string(QStringLiteral("type"), {}, true);
    // Type names are matched with case, unlike table and field names.
    if (!types.contains(typeName))
        r.fail(QStringLiteral("unknown item type \"%1\"").arg(typeName));
    item.type = types.value(typeName);

    QStringList keys{QStringLiteral("type"), QStringLiteral("right"), QStringLiteral("top"),
                     QStringLiteral("width"), QStringLiteral("height")};
    // Position and size are required for every item type.
    item.right = r.length(QStringLiteral("right"), 0, true);
    item.top = r.length(QStringLiteral("top"), 0, true);
    item.width = r.length(QStringLiteral("width"), 0, true);
    item.height = r.length(QStringLiteral("height"), 0, true);
    // The tolerance lets a sum that should equal the band height but rounds a hair above it still
    // pass. Top 2 with height 4 fits a band 6 high; top 3 with height 4 reaches 7 and fails.
    const double eps = 1e-6;
    if (item.top + item.height > band.height + eps)
        r.fail(QStringLiteral("the item reaches below its band (%1 mm high)").arg(band.height));
    // "right" is measured from the right margin, so overflowing the width means crossing the left
    // margin: with 190 mm, right 150 plus width 50 gives 200 and fails.
    if (item.right + item.width > ctx.contentWidth + eps)
        r.fail(QStringLiteral("the item reaches beyond the left margin (%1 mm wide)").arg(ctx.contentWidth));

    // Lines and boxes leave here, before the width and height check, so they may have a zero width
    // or height. A text-only key such as "align" on them fails in allowOnly.
    if (item.type == ItemType::Line || item.type == ItemType::Box) {
        keys << QStringLiteral("pen");
        item.pen = r.length(QStringLiteral("pen"), 0.2);
        r.allowOnly(keys);
        return item;
    }

    keys << QStringLiteral("align") << QStringLiteral("wrap") << QStringLiteral("shrink")
         << QStringLiteral("font") << QStringLiteral("format");
    const QString align = r.string(QStringLiteral("align"), QStringLiteral("right"));
    if (align == QLatin1String("right"))
        item.align = Qt::AlignRight;
    else if (align == QLatin1String("left"))
        item.align = Qt::AlignLeft;
    else if (align == QLatin1String("center"))
        item.align = Qt::AlignHCenter;
    else
        r.fail(QStringLiteral("\"align\" must be right, left or center"));
    item.wrap = r.boolean(QStringLiteral("wrap"), false);
    item.shrink = r.boolean(QStringLiteral("shrink"), false);
    // Without its own "font", an item inherits the template's top-level font, read into ctx.
    item.font = readFont(r, ctx.font);
    item.format = r.string(QStringLiteral("format"));
    // An unknown format is reported when the template opens instead of when formatNumber meets it.
    if (!item.format.isEmpty() && !isValidNumberFormat(item.format))
        r.fail(QStringLiteral("unknown number format \"%1\"").arg(item.format));
    if (item.width <= 0 || item.height <= 0)
        r.fail(QStringLiteral("a text item needs a width and a height"));

    switch (item.type) {
    case ItemType::Text:
    case ItemType::PageNumber:
        keys << QStringLiteral("text");
        // Text is required only for a text item. An empty pageNumber text becomes the plain page
        // number.
        item.text = r.string(QStringLiteral("text"), {}, item.type == ItemType::Text);
        if (item.type == ItemType::PageNumber && item.text.isEmpty())
            item.text = QStringLiteral("%1");
        break;
    case ItemType::Field:
    case ItemType::Sum:
        keys << QStringLiteral("field");
        readFieldRef(r, ctx, item);
        // Sums must add up a QrMain column. A QrMain field belongs only in the band named
        // "detail", while TblSeting fields may stand in any band.
        if (item.type == ItemType::Sum && item.table != kQrMain)
            r.fail(QStringLiteral("a sum adds up a field of QrMain"));
        if (item.type == ItemType::Field && item.table == kQrMain && bandName != QLatin1String("detail"))
            r.fail(QStringLiteral("a field of QrMain belongs in the detail band"));
        break;
    case ItemType::Formula: {
        keys << QStringLiteral("name");
        const QString name = r.string(QStringLiteral("name"), {}, true);
        // Matching ignores case and stores the declared spelling. When several declarations match,
        // the last one in the object's iteration order wins.
        for (const FormulaField &f : ctx.tpl.formulaFields) {
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                item.field = f.name;
        }
        if (item.field.isEmpty())
            r.fail(QStringLiteral("formula field \"%1\" is not declared in \"formulaFields\"").arg(name));
        break;
    }
    case ItemType::Count:
    case ItemType::Line:
    case ItemType::Box:
        break;
    }
    r.allowOnly(keys);
    return item;
}

// An optional band that is left out stays empty with height 0. That leaves the full page height to
// the other bands in rowsPerPage.
BandSpec readBand(const Reader &top, const QString &name, const Context &ctx, bool required) {
    BandSpec band;
    if (!top.has(name)) {
        if (required)
            top.fail(QStringLiteral("\"%1\" is missing").arg(name));
        return band;
    }
    const Reader r = top.object(name);
    r.allowOnly({QStringLiteral("height"), QStringLiteral("items")});
    // A band that is present must state its height; zero passes here, and only the detail band is
    // checked for it later.
    band.height = r.length(QStringLiteral("height"), 0, true);
    const QJsonArray items = r.array(QStringLiteral("items"));
    for (int i = 0; i < items.size(); ++i) {
        // The path names the item's index, as in "<origin>.detail.items[2]".
        const QString where = QStringLiteral("%1.items[%2]").arg(r.where()).arg(i);
        if (!items.at(i).isObject())
            throw ReportError(where + QStringLiteral(": an item must be an object"));
        band.items << readItem(Reader(items.at(i).toObject(), where), ctx, name, band);
    }
    return band;
}

} // namespace

// QPageSize reports the portrait size; landscape swaps it, so A4 turns from 210×297 into 297×210.
QSizeF Template::pageSizeMm() const {
    const QSizeF portrait = QPageSize(pageSize).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

// Detail rows fit into whatever the two margins, the page header and the page footer leave. For A4
// portrait with margin 10, header 30 and footer 8 that is 239 mm, and a 6 mm detail band gives
// floor(39.8) = 39 rows. The tiny addend keeps an exact fit from losing a row to rounding; a zero
// detail height returns 0 instead of dividing.
int Template::rowsPerPage() const {
    const double available = pageSizeMm().height() - 2 * margin - pageHeader.height - pageFooter.height;
    if (detail.height <= 0)
        return 0;
    return int(std::floor(available / detail.height + 1e-9));
}

Template parseTemplate(const QByteArray &text, const QString &origin) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw ReportError(QStringLiteral("%1: not a readable template (%2 at offset %3)")
                              .arg(origin, error.errorString())
                              .arg(error.offset));
    if (!doc.isObject())
        throw ReportError(QStringLiteral("%1: not a report template").arg(origin));
    const Reader r(doc.object(), origin);
    // The format is checked before allowOnly, so a foreign JSON file is reported as "not a report
    // template" instead of as a list of unknown keys.
    if (r.string(QStringLiteral("format")) != QLatin1String("tolvar-report"))
        r.fail(QStringLiteral("not a report template"));
    // The version is required and must equal 1; a JSON 1.0 equals 1 as well.
    if (r.number(QStringLiteral("version"), 0, true) != 1)
        r.fail(QStringLiteral("unknown template version"));
    r.allowOnly({QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("title"),
                 QStringLiteral("page"), QStringLiteral("font"), QStringLiteral("tables"),
                 QStringLiteral("selection"), QStringLiteral("sort"), QStringLiteral("formulaFields"),
                 QStringLiteral("pageHeader"), QStringLiteral("detail"), QStringLiteral("reportFooter"),
                 QStringLiteral("pageFooter")});

    Template tpl;
    tpl.title = r.string(QStringLiteral("title"));

    // "page" is required, because object() fails on a missing key.
    const Reader page = r.object(QStringLiteral("page"));
    page.allowOnly({QStringLiteral("size"), QStringLiteral("orientation"), QStringLiteral("margin")});
    static const QHash<QString, QPageSize::PageSizeId> sizes{{QStringLiteral("A3"), QPageSize::A3},
                                                             {QStringLiteral("A4"), QPageSize::A4},
                                                             {QStringLiteral("A5"), QPageSize::A5},
                                                             {QStringLiteral("Letter"), QPageSize::Letter}};
    const QString size = page.string(QStringLiteral("size"), QStringLiteral("A4"));
    if (!sizes.contains(size))
        page.fail(QStringLiteral("unknown page size \"%1\"").arg(size));
    tpl.pageSize = sizes.value(size);
    const QString orientation = page.string(QStringLiteral("orientation"), QStringLiteral("portrait"));
    if (orientation == QLatin1String("landscape"))
        tpl.orientation = QPageLayout::Landscape;
    else if (orientation != QLatin1String("portrait"))
        page.fail(QStringLiteral("\"orientation\" must be portrait or landscape"));
    tpl.margin = page.length(QStringLiteral("margin"), 10);
    const QSizeF pageMm = tpl.pageSizeMm();
    // The margins must leave room in both directions: an A5 page, 148 mm wide, fails with a margin
    // of 74.
    if (2 * tpl.margin >= pageMm.width() || 2 * tpl.margin >= pageMm.height())
        page.fail(QStringLiteral("the margins leave no room on the page"));

    // Names are mapped to their canonical spelling regardless of case. A name given twice fails
    // like an unknown one, because the second match finds it already listed.
    for (const QString &table : r.strings(QStringLiteral("tables"))) {
        if (table.compare(kQrMain, Qt::CaseInsensitive) == 0 && !tpl.tables.contains(kQrMain))
            tpl.tables << kQrMain;
        else if (table.compare(kTblSeting, Qt::CaseInsensitive) == 0 && !tpl.tables.contains(kTblSeting))
            tpl.tables << kTblSeting;
        else
            r.fail(QStringLiteral("a report reads the tables QrMain and TblSeting, not \"%1\"").arg(table));
    }
    if (!tpl.tables.contains(kQrMain))
        r.fail(QStringLiteral("\"tables\" must name QrMain"));

    // The selection is parsed only to check it; the parsed result is discarded and the text is
    // kept.
    tpl.selection = r.string(QStringLiteral("selection"));
    try {
        parseSelectionFormula(tpl.selection);
    } catch (const ReportError &e) {
        r.fail(QStringLiteral("\"selection\": %1").arg(e.message()));
    }
    // Sort names are stored without any check here.
    tpl.sort = r.strings(QStringLiteral("sort"));

    if (r.has(QStringLiteral("formulaFields"))) {
        const Reader fields = r.object(QStringLiteral("formulaFields"));
        for (auto it = fields.raw().begin(); it != fields.raw().end(); ++it) {
            if (!it.value().isString())
                fields.fail(QStringLiteral("\"%1\" must be a formula text").arg(it.key()));
            FormulaField f;
            f.name = it.key();
            try {
                f.value = stringLiteralValue(it.value().toString());
            } catch (const ReportError &e) {
                fields.fail(QStringLiteral("\"%1\": %2").arg(it.key(), e.message()));
            }
            tpl.formulaFields << f;
        }
    }

    // The context is built only now, because items look up the tables and formula fields read
    // above.
    const Context ctx{tpl, readFont(r, FontSpec()), pageMm.width() - 2 * tpl.margin};
    tpl.pageHeader = readBand(r, QStringLiteral("pageHeader"), ctx, false);
    tpl.detail = readBand(r, QStringLiteral("detail"), ctx, true);
    tpl.reportFooter = readBand(r, QStringLiteral("reportFooter"), ctx, false);
    tpl.pageFooter = readBand(r, QStringLiteral("pageFooter"), ctx, false);

    // readBand accepts a zero height, and rowsPerPage would return 0 for it, so the detail band is
    // checked here.
    if (tpl.detail.height <= 0)
        r.fail(QStringLiteral("the detail band needs a height"));
    const double available = pageMm.height() - 2 * tpl.margin - tpl.pageHeader.height - tpl.pageFooter.height;
    if (tpl.rowsPerPage() < 1)
        r.fail(QStringLiteral("the detail band does not fit on a page"));
    // The report footer must fit on one page together with the page header and footer, with the
    // same tolerance used for items.
    if (tpl.reportFooter.height > available + 1e-6)
        r.fail(QStringLiteral("the report footer does not fit on a page"));
    return tpl;
}

Template loadTemplate(const QString &path) {
    QFile file(path);
    if (!file.exists())
        throw ReportError(QStringLiteral("Report template not found: %1").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("Report template cannot be read: %1 (%2)").arg(path, file.errorString()));
    return parseTemplate(file.readAll(), path);
}

// Examples: "'it''s'" gives it's, "\"a\"" gives a, blanks alone give the empty text, and "'a'b'"
// fails. The other kind of quote may stand undoubled inside.
QString stringLiteralValue(const QString &formula) {
    const QString text = formula.trimmed();
    if (text.isEmpty())
        return {};
    const QChar quote = text.at(0);
    if ((quote != QLatin1Char('\'') && quote != QLatin1Char('"')) || text.size() < 2 || text.back() != quote)
        throw ReportError(QStringLiteral("Formula is not a text in quotes: %1").arg(formula));
    QString value;
    const int end = text.size() - 1;
    for (int i = 1; i < end; ++i) {
        if (text.at(i) == quote) {
            // The pair must end before the closing quote, so "'a''" fails rather than reading its
            // last two quotes as a doubled one.
            if (i + 1 < end && text.at(i + 1) == quote) {
                value += quote;
                ++i;
                continue;
            }
            throw ReportError(QStringLiteral("Formula is not a single text in quotes: %1").arg(formula));
        }
        value += text.at(i);
    }
    return value;
}

// Accepted are "0", "0.00", "#,##0" and "#,##0.0"; refused are "00", "0." and "0.##".
bool isValidNumberFormat(const QString &format) {
    static const QRegularExpression pattern(QStringLiteral("^(#,##0|0)(\\.0+)?$"));
    return pattern.match(format).hasMatch();
}

QString formatNumber(double value, const QString &format) {
    if (!std::isfinite(value))
        return {};
    // Without a format, whole values print as integers (3.0 gives "3"). Other values print with up
    // to six decimals and their trailing zeros stripped (2.5 gives "2.500000", then "2.5"). The
    // 1e15 bound keeps the conversion to qint64 in range.
    if (format.isEmpty()) {
        if (value == std::floor(value) && std::fabs(value) < 1e15)
            return QString::number(qint64(value));
        QString text = QString::number(value, 'f', 6);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    }
    if (!isValidNumberFormat(format))
        throw ReportError(QStringLiteral("Unknown number format \"%1\"").arg(format));
    const int point = format.indexOf(QLatin1Char('.'));
    // The decimals are the characters after the point: "#,##0.00" gives 2.
    const int decimals = point < 0 ? 0 : format.size() - point - 1;
    // The absolute value is formatted so that grouping never meets a minus sign; the sign is added
    // at the end.
    QString text = QString::number(std::fabs(value), 'f', decimals);
    bool negative = false;
    // The sign is kept only if the rounded text has a non-zero digit, so -0.004 in "0.00" prints
    // "0.00", not "-0.00".
    if (value < 0) {
        for (QChar c : std::as_const(text))
            negative = negative || (c.unicode() >= '1' && c.unicode() <= '9');
    }
    if (format.startsWith(QLatin1Char('#'))) {
        int intEnd = text.indexOf(QLatin1Char('.'));
        if (intEnd < 0)
            intEnd = text.size();
        // Commas go in every three digits, counting back from the end of the integer part:
        // 1234567.5 becomes "1,234,567.5". Stopping at i > 0 keeps "123456" from getting a leading
        // comma. The separator and the point are fixed characters, not taken from the locale.
        for (int i = intEnd - 3; i > 0; i -= 3)
            text.insert(i, QLatin1Char(','));
    }
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace report
