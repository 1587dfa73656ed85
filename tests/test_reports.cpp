// The report engine: selection formulas, templates, reading the data file,
// pages in PDF, and the viewer.

#include "platform/database.h"
#include "platform/report/fonts.h"
#include "platform/report/report.h"
#include "platform/report/report_template.h"
#include "platform/report/report_viewer.h"
#include "platform/report/selection_formula.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "tests/support/fixture.h"
#include "tests/support/pdf_text.h"
#include "tests/support/typing.h"
#include "tests/support/viewer_output.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace report;

namespace {

// The columns of the receipt view, as the data file spells them.
const QStringList kViewColumns{"ID",       "Tarikh",     "StrTarikh", "Khodroid", "pelak",
                               "Kalaid",   "Moshtariid", "Ranandeid", "Mabdaid",  "Maghsadid",
                               "Compelet", "Firstw",     "Secendw",   "NetW",     "Tarefe"};

// Exercises the report engine and its viewer, using the templates the program installs and data
// folders built for each test. Selection formulas are checked both as text turned into SQL and by
// the rows they read. Templates are opened, parsed and refused. Reads go through connectAll and
// readData, and pages are checked three ways: as PDF text, as images with the placement list
// renderPage fills, and in a shown ReportViewer driven by mouse, keys and its own slots. The
// helpers in the unnamed namespace build receipts, master rows, long texts of made-up words, and
// the sheet checks.
const QString kKilogram = QStringLiteral(" کيلوگرم ");

// Shipped templates are read from the source tree named by TOLVAR_SOURCE_DIR, not from a test
// folder's copy.
QString templatePath(const QString &name) {
    return qEnvironmentVariable("TOLVAR_SOURCE_DIR") + QStringLiteral("/install/Reports/") + name;
}

// Every table the template names is pointed at the folder's one data file with the test password.
// readData needs a connection for each table, as readDataFailures shows.
void connectAll(Report &report, const TestFolder &folder) {
    for (const QString &table : report.tables())
        report.setTableConnection(table, folder.file(QStringLiteral("Data/db.mdb")), testDatabasePassword());
}

// `count` complete receipts of one day, ids 1 to count.
void addReceipts(TestFolder &f, int count) {
    // A recursive CTE counts i from 1 to count in SQL, so thousands of rows take one statement.
    // For count 3 the ids are 1 to 3, the plates 1000001 to 1000003 and the first weights 9001 to
    // 9003. Each has second weight 4000 and is flagged complete.
    f.exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO TblMain (id, Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Firstw, "
                       "Secendw, Compelet) SELECT i, 14030105, 1000000 + i, 'ب', 1, 1, 9000 + i, 4000, 1 "
                       "FROM n"),
        {count});
}

// The total report of every receipt of the folder, read.
Report totalOfAll(const TestFolder &f) {
    Report report = Report::open(f.file(QStringLiteral("Reports/RptTotal.rpt")));
    // An empty formula makes the read take every receipt in the folder.
    report.setSelectionFormula(QString());
    connectAll(report, f);
    report.readData();
    return report;
}

// The total report with a detail band as tall as a page: one receipt a
// page, so that a page count of five digits takes no more than as many
// receipts. Not read yet.
Report onePerPage(const TestFolder &f) {
    // The folder's copy of the total template is edited in place, so only this folder sees the
    // taller band.
    const QString path = f.file(QStringLiteral("Reports/RptTotal.rpt"));
    QFile file(path);
    // If the copy cannot be read, the template is returned as it stands, with no formula or
    // connections set.
    if (!file.open(QIODevice::ReadOnly))
        return Report::open(path);
    QByteArray text = file.readAll();
    file.close();
    // These are the exact bytes that open the detail band. A template spelt any other way is left
    // as it is.
    const QByteArray band = "\"detail\": {\"height\": 6.5,";
    if (text.contains(band)) {
        // With the band 100 mm tall, 45455 receipts give at least 45455 pages, a count of five
        // digits.
        text.replace(band, "\"detail\": {\"height\": 100,");
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        file.close();
    }
    Report report = Report::open(path);
    report.setSelectionFormula(QString());
    connectAll(report, f);
    return report;
}

// The controls of the viewer's button row, by name.
QList<QWidget *> buttonRow(ReportViewer &viewer) {
    // The ten controls in the order of the layout. A name the viewer lacks comes back as a null
    // entry.
    QList<QWidget *> row;
    for (const char *name :
         {"printButton", "savePdfButton", "zoomInButton", "zoomOutButton", "firstPageButton",
          "previousPageButton", "pageNumberBox", "pageLabel", "nextPageButton", "lastPageButton"})
        row << viewer.findChild<QWidget *>(QLatin1String(name));
    return row;
}

// Receipt 7 read into the receipt template, its net weight in words given.
Report receiptSeven(const TestFolder &f) {
    Report report = Report::open(f.file(QStringLiteral("Reports/RptGhabz.rpt")));
    report.setSelectionFormula(QStringLiteral(" {QrMain.ID} = 7"));
    // The value is quoted so setFormulaField accepts it. receiptPdf finds it on the same line as
    // its label.
    report.setFormulaField(QStringLiteral("harf"), "'هشت هزار" + kKilogram + "'");
    connectAll(report, f);
    report.readData();
    return report;
}

// The viewer shown on the screen, `width` by 700, with `report` in it; false
// when the window system never showed it.
bool showReport(ReportViewer &viewer, Report &report, int width) {
    viewer.resize(width, 700);
    viewer.show();
    // A false return lets the caller fail through QVERIFY rather than measure a window that never
    // appeared.
    if (!QTest::qWaitForWindowExposed(&viewer))
        return false;
    viewer.setReportSource(&report);
    viewer.viewReport();
    return true;
}

// Builds the label for a zero-based page: pageLabel(3, 12) shows the numbers 4 and 12.
QString pageLabel(int page, int pages) { return QStringLiteral("صفحه %1 از %2").arg(page + 1).arg(pages); }

// Where the style draws a scroll bar's handle.
QRect handleRect(QScrollBar *bar) {
    // The option as the bar fills it for its own painting (its filler is
    // protected).
    QStyleOptionSlider option;
    // initFrom copies the bar's state, palette, rectangle and direction. The range, position and
    // steps are then copied field by field.
    option.initFrom(bar);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    // Asking the style gives the handle where it is actually painted, whatever style and direction
    // are in use.
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
}

// One TblMain row for addReceipt. Brace initialisers fill the fields in order: id, date, plate,
// goods, customer, weights, fee, then driver, origin and destination. Plate, first weight and fee
// are double, so values past the int range, such as a fee of 9999999999, can be given.
struct Receipt {
    int id;
    int tarikh;
    double plate;
    int kala = 1;
    int moshtari = 1;
    double firstw = 0;
    int secendw = 0;
    double tarefe = 0;
    int ranande = 1;
    int mabda = 1;
    int maghsad = 1;
};

void addReceipt(TestFolder &f, const Receipt &r) {
    // Tarikh 14030105 splits into 1403, 1 and 5, written as 1403/01/05 with a two-digit month and
    // day.
    const int y = r.tarikh / 10000, m = r.tarikh / 100 % 100, d = r.tarikh % 100;
    const QString date =
        QStringLiteral("%1/%2/%3").arg(y).arg(m, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'));
    // A receipt counts as complete only when both weights are non-zero.
    const bool complete = r.firstw != 0 && r.secendw != 0;
    // The first weighing always gets the day and 08:15:00. The second weighing's day and 09:40:30
    // are set only when a second weight is given, and the vehicle type is always 1.
    f.exec(QStringLiteral(
               "INSERT INTO TblMain (id, Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Ranandeid, "
               "Khodrotypeid, Mabdaid, Maghsadid, Karbarid, Tarefe, Firstw, Datefw, Timefw, Secendw, "
               "Datesw, Timesw, Compelet) VALUES (?, ?, ?, 'ب', ?, ?, ?, 1, ?, ?, 1, ?, ?, ?, '08:15:00', "
               "?, ?, ?, ?)"),
           {r.id, r.tarikh, r.plate, r.kala, r.moshtari, r.ranande, r.mabda, r.maghsad, r.tarefe, r.firstw,
            date, r.secendw, r.secendw ? date : QString(), r.secendw ? QStringLiteral("09:40:30") : QString(),
            complete ? 1 : 0});
}

// Goods 2 and 3, customers 2 and 3, a driver and two places, the company.
void addMasterData(TestFolder &f) {
    // Ids 2 and 3 are given explicitly, leaving id 1 to the row the folder already holds. Two
    // kinds of goods let a receipt of the other goods be shown absent.
    f.exec(QStringLiteral(
        "INSERT INTO TblKala (kalaid, kalaname, kalaCode) VALUES (2, 'سيمان', 10), (3, 'آهن', 11)"));
    f.exec(QStringLiteral("INSERT INTO tblmoshtari (moshtariid, moshtariname, moshtaricode) VALUES "
                          "(2, 'شركت البرز', 20), (3, 'حسين رضايي', 21)"));
    f.exec(QStringLiteral(
        "INSERT INTO tblRanande (Ranandeid, RanandeName, RanandeCode) VALUES (2, 'علي كريمي', 30)"));
    f.exec(QStringLiteral(
        "INSERT INTO tblmabdamaghsad (Mabdamaghsadid, MabdamaghsadName, MabdamaghsadCode) VALUES "
        "(2, 'تهران', 40), (3, 'قزوين', 41)"));
    // The company detail holds a newline, so it prints on two lines; receiptPdf looks for a part
    // of each.
    f.exec(QStringLiteral("UPDATE TblSeting SET CompanyName = ?, CompanyDetail = ?"),
           {QStringLiteral("باسكول مركزي"), QStringLiteral("تهران، جاده مخصوص\nتلفن 021-44556677")});
}

// Returns the ID of every read row in report order, as 64-bit integers.
QList<qlonglong> ids(const Report &report) {
    QList<qlonglong> result;
    for (int i = 0; i < report.rowCount(); ++i)
        result << report.value(i, QStringLiteral("ID")).toLongLong();
    return result;
}

// Made-up words of three to six letters, different from each other, from
// the label texts and from the words of every other seed: a text of them
// shows in a PDF's text exactly when every word of it was printed whole.
QStringList madeUpWords(int seed, int count) {
    // Letters only, with no digit or space, so every word is one unbroken run of letters.
    static const QString letters = QStringLiteral("بپتثجچحخدذرزژسشصضطظعغفقلمنهو");
    // One set is shared by every call in the run, so no word repeats across seeds or calls. A
    // second call with the same seed yields later words, not the same ones.
    static QSet<QString> taken;
    QStringList words;
    // Each seed starts from its own fixed state, so a seed's words are the same from run to run,
    // apart from words already taken.
    quint32 state = 2654435761u * quint32(seed + 1);
    while (words.size() < count) {
        state = state * 1664525u + 1013904223u;
        // The top four bits modulo 4 give 0 to 3, so words are 3 to 6 letters long.
        const int length = 3 + int(state >> 28) % 4;
        QString word;
        for (int i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            // Bits from the middle of the state pick each letter from the list.
            word += letters.at(int((state >> 16) % quint32(letters.size())));
        }
        // A word already taken is skipped, and drawing goes on until count new words are found.
        if (!taken.contains(word)) {
            taken.insert(word);
            words << word;
        }
    }
    return words;
}

// Words joined by blanks up to exactly `length` characters; the words that
// the text holds whole.
struct LongText {
    QString text;
    QStringList words;
};
LongText longText(int seed, int length, int lines = 1) {
    LongText t;
    // length words are drawn, more than can ever fit, since each word has at least three letters.
    const QStringList words = madeUpWords(seed, length);
    int line = 1;
    for (const QString &word : words) {
        // No separator comes before the first word. A newline comes once the text reaches the next
        // line's share of the length, otherwise a blank. For 255 characters on 4 lines, lines
        // break after 63, 127 and 191 characters.
        const QString sep = t.text.isEmpty()                         ? QString()
                            : t.text.size() >= line * length / lines ? QStringLiteral("\n")
                                                                     : QStringLiteral(" ");
        // The line count grows only when a newline is chosen, which moves the next break further
        // on.
        if (sep == QLatin1String("\n"))
            ++line;
        // The first word that would overrun the length ends the text, so every word kept is whole.
        if (t.text.size() + sep.size() + word.size() > length)
            break;
        t.text += sep + word;
        t.words << word;
    }
    // Dots pad the text to exactly length characters, while words holds only the real words to
    // look for.
    while (t.text.size() < length)
        t.text += QLatin1Char('.');
    return t;
}

// A text's lines lie within its place's width, and within its height unless
// it is one line (centred on its place, its ink smaller than its line).
bool fitsItsPlace(const TextPlacement &t) {
    // Half a unit of slack allows for rounding in the rendered coordinates.
    const double slack = 0.5;
    // A single line may be taller than its place, so the height is bounded by the larger of place
    // and line height. The ink must still be centred vertically within the slack.
    return t.textRect.left() >= t.place.left() - slack && t.textRect.right() <= t.place.right() + slack &&
           t.textRect.height() <= std::max(t.place.height(), t.lineHeight) + slack &&
           std::abs(t.textRect.center().y() - t.place.center().y()) <= slack;
}

// Every text item of every page fits its place whole (a text is clipped to
// its place, so one that does not fit loses letters at its edge) and lies on
// the sheet, and nothing is painted off the sheet: the page is painted in the
// middle of a larger image whose border must stay untouched.
void checkPagesStayOnTheSheet(const Report &report, const QString &what) {
    // At 4 pixels per millimetre an A4 portrait sheet is 840 by 1188 pixels, drawn inside an image
    // 80 pixels larger each way.
    const QSizeF mm = report.pageSizeMm();
    const double scale = 4; // pixels per millimetre, about 100 dpi
    const int border = 40;
    const QRectF sheet(border, border, mm.width() * scale, mm.height() * scale);
    for (int page = 0; page < report.pageCount(); ++page) {
        QImage image(int(sheet.width()) + 2 * border, int(sheet.height()) + 2 * border,
                     QImage::Format_ARGB32);
        // The border is filled with a green the report never paints, so touched pixels stand out.
        const QRgb untouched = qRgb(0, 200, 0);
        image.fill(untouched);
        QList<TextPlacement> placed;
        {
            QPainter painter(&image);
            // renderPage fills placed with each text it drew, its place and the rectangle its ink
            // covers. The painter's scope closes before the image is read.
            report.renderPage(page, painter, sheet, &placed);
        }
        // A page with no texts would pass the other checks trivially, so at least one text is
        // required.
        QVERIFY2(!placed.isEmpty(), qPrintable(what));
        for (const TextPlacement &t : std::as_const(placed)) {
            const QString where = QStringLiteral("%1 page %2: \"%3\" %4").arg(what).arg(page + 1).arg(t.text);
            QVERIFY2(fitsItsPlace(t), qPrintable(where + QStringLiteral(" runs out of its place")));
            QVERIFY2(sheet.contains(t.textRect), qPrintable(where + QStringLiteral(" runs off the sheet")));
        }
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The sheet is grown by one pixel so that antialiased edges on its border are not
                // counted. Pixel centres are tested.
                if (!sheet.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5)) &&
                    image.pixel(x, y) != untouched)
                    ++outside;
            }
        }
        QVERIFY2(outside == 0, qPrintable(QStringLiteral("%1 page %2: %3 pixels painted off the sheet")
                                              .arg(what)
                                              .arg(page + 1)
                                              .arg(outside)));
    }
}

} // namespace

// Declared here so templateRejected_data can call it; the definition follows the class.
void templateRejectedRows();

class TestReports : public QObject {
    Q_OBJECT

private slots:
    // Installed once before any test, since every page drawn, measured or exported below needs
    // these fonts.
    void initTestCase() { installPersianFonts(); }

    // --- selection formulas -------------------------------------------------

    void formulaToSql_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("values");

        // A formula is field, operator and number joined by and. The WHERE text names the view's
        // columns in double quotes and puts a placeholder for each number; whole numbers are bound
        // as 64-bit integers.
        QTest::newRow("receipt") << " {QrMain.ID} = 7"
                                 << "\"ID\" = ?" << QVariantList{7LL};
        QTest::newRow("date range") << " {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131"
                                    << "\"Tarikh\" >= ? AND \"Tarikh\" <= ?"
                                    << QVariantList{14030101LL, 14030131LL};
        // Field names are matched to kViewColumns regardless of case and come out in the view's
        // spelling: moshtariid becomes Moshtariid.
        QTest::newRow("range and customer")
            << " {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131 and  {QrMain.moshtariid} = 12"
            << "\"Tarikh\" >= ? AND \"Tarikh\" <= ? AND \"Moshtariid\" = ?"
            << QVariantList{14030101LL, 14030131LL, 12LL};
        QTest::newRow("every filter")
            << " {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14031229 and  {QrMain.Khodroid} = 1234567"
               " and  {QrMain.kalaid} = 3 and  {QrMain.moshtariid} = 4 and  {QrMain.Ranandeid} = 5"
               " and  {QrMain.Mabdaid} = 6 and  {QrMain.Maghsadid} = 7"
            << "\"Tarikh\" >= ? AND \"Tarikh\" <= ? AND \"Khodroid\" = ? AND \"Kalaid\" = ? AND "
               "\"Moshtariid\" = ? "
               "AND \"Ranandeid\" = ? AND \"Mabdaid\" = ? AND \"Maghsadid\" = ?"
            << QVariantList{14030101LL, 14031229LL, 1234567LL, 3LL, 4LL, 5LL, 6LL, 7LL};
        // compelet becomes Compelet by the same case-blind match.
        QTest::newRow("completed only")
            << " {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131 and  "
               "{QrMain.compelet} = 1"
            << "\"Tarikh\" >= ? AND \"Tarikh\" <= ? AND \"Compelet\" = ?"
            << QVariantList{14030101LL, 14030131LL, 1LL};
        // Table, field and keyword are all matched regardless of case, and every and comes out as
        // AND.
        QTest::newRow("letter case") << "{qrmain.id} = 7 AND {QRMAIN.KALAID} = 2 And {QrMain.NetW} = 0"
                                     << "\"ID\" = ? AND \"Kalaid\" = ? AND \"NetW\" = ?"
                                     << QVariantList{7LL, 2LL, 0LL};
        // Blanks, tabs and line ends may stand between any tokens, even inside the braces, and are
        // dropped.
        QTest::newRow("blanks anywhere") << "\t{ QrMain . ID }\n=\r\n7   and{QrMain.Tarikh}>=14030101  "
                                         << "\"ID\" = ? AND \"Tarikh\" >= ?" << QVariantList{7LL, 14030101LL};
        // Tokens need no blanks between them: 7and splits into the number 7 and the keyword.
        QTest::newRow("no blanks") << "{QrMain.ID}<>7and{QrMain.ID}<9"
                                   << "\"ID\" <> ? AND \"ID\" < ?" << QVariantList{7LL, 9LL};
        QTest::newRow("operators")
            << "{QrMain.ID} < 1 and {QrMain.ID} <= 2 and {QrMain.ID} > 3 and {QrMain.ID} >= 4"
            << "\"ID\" < ? AND \"ID\" <= ? AND \"ID\" > ? AND \"ID\" >= ?"
            << QVariantList{1LL, 2LL, 3LL, 4LL};
        // A minus sign is allowed. A value with a decimal point is bound as a double; one without
        // stays an integer.
        QTest::newRow("negative and decimal")
            << "{QrMain.NetW} > -2.5 and {QrMain.Firstw} = -3"
            << "\"NetW\" > ? AND \"Firstw\" = ?" << QVariantList{-2.5, -3LL};
        // Leading zeros are dropped, so 007 binds 7.
        QTest::newRow("leading zeros") << " {QrMain.ID} = 007"
                                       << "\"ID\" = ?" << QVariantList{7LL};
        // A whole number too large for 64 bits is bound as a double rather than refused.
        QTest::newRow("too long for an integer") << "{QrMain.ID} = 123456789012345678901234"
                                                 << "\"ID\" = ?" << QVariantList{123456789012345678901234.0};
        // An empty or blank formula gives an empty WHERE text and no values.
        QTest::newRow("empty") << ""
                               << "" << QVariantList{};
        QTest::newRow("only blanks") << " \t\n "
                                     << "" << QVariantList{};
    }
    void formulaToSql() {
        QFETCH(QString, formula);
        QFETCH(QString, where);
        QFETCH(QVariantList, values);
        // The formula is checked against the fixed column list, so no data file is needed.
        const SelectionSql sql = selectionSql(formula, kViewColumns);
        QCOMPARE(sql.where, where);
        QCOMPARE(sql.values.size(), values.size());
        for (int i = 0; i < values.size(); ++i) {
            // The types are compared first, so a 7 bound as a double would fail even though it
            // equals 7.
            QCOMPARE(sql.values.at(i).typeId(), values.at(i).typeId());
            QCOMPARE(sql.values.at(i), values.at(i));
        }
    }

    void formulaRejected_data() {
        QTest::addColumn<QString>("formula");
        // Each of these must throw ReportError. The cases are missing parts, names not in the view
        // or not on QrMain, or, unbalanced braces, stray text, quoted or field values, operators
        // other than the six accepted, numbers not written as plain digits, and parentheses.
        QTest::newRow("missing value") << " {QrMain.ID} = ";
        QTest::newRow("missing value before and") << " {QrMain.ID} = and {QrMain.Tarikh} = 1";
        QTest::newRow("filter without its id")
            << " {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131 and  "
               "{QrMain.moshtariid} = ";
        QTest::newRow("missing operator") << "{QrMain.ID} 7";
        QTest::newRow("field alone") << "{QrMain.ID}";
        QTest::newRow("value alone") << "7";
        QTest::newRow("unknown field") << "{QrMain.Nothing} = 1";
        QTest::newRow("unknown table") << "{TblMain.id} = 1";
        QTest::newRow("no table") << "{ID} = 1";
        QTest::newRow("empty field") << "{QrMain.} = 1";
        QTest::newRow("or") << "{QrMain.ID} = 1 or {QrMain.ID} = 2";
        QTest::newRow("trailing and") << "{QrMain.ID} = 1 and";
        QTest::newRow("leading and") << "and {QrMain.ID} = 1";
        QTest::newRow("stray text") << "{QrMain.ID} = 7 x";
        QTest::newRow("two numbers") << "{QrMain.ID} = 7 8";
        QTest::newRow("open brace") << "{QrMain.ID = 7";
        QTest::newRow("close brace") << "QrMain.ID} = 7";
        QTest::newRow("double braces") << "{{QrMain.ID}} = 7";
        // Text after a condition, such as a second statement or a comment, is refused like any
        // other stray text.
        QTest::newRow("statement after") << "{QrMain.ID} = 1; drop table TblMain";
        QTest::newRow("always true") << "{QrMain.ID} = 1 or 1=1";
        QTest::newRow("comment") << "{QrMain.ID} = 1 -- x";
        QTest::newRow("quoted value") << "{QrMain.ID} = '1'";
        QTest::newRow("quote in field") << "{QrMain.ID\"} = 1";
        QTest::newRow("field as value") << "{QrMain.ID} = {QrMain.Tarikh}";
        QTest::newRow("double equals") << "{QrMain.ID} == 1";
        QTest::newRow("not equals C style") << "{QrMain.ID} != 1";
        QTest::newRow("split operator") << "{QrMain.ID} < = 1";
        QTest::newRow("point without digits") << "{QrMain.ID} = 1.";
        QTest::newRow("digits without whole part") << "{QrMain.ID} = .5";
        QTest::newRow("plus sign") << "{QrMain.ID} = +1";
        QTest::newRow("exponent") << "{QrMain.ID} = 1e3";
        QTest::newRow("parentheses") << "({QrMain.ID} = 1)";
        // Only Latin digits count as numbers here. typedDates shows that the form turns Persian
        // digits into Latin ones before it builds a formula.
        QTest::newRow("Persian digits") << "{QrMain.ID} = ۷";
    }
    void formulaRejected() {
        QFETCH(QString, formula);
        QVERIFY_THROWS_EXCEPTION(ReportError, selectionSql(formula, kViewColumns));
    }

    // --- template pieces ----------------------------------------------------

    void stringLiteral_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        // A formula field's value must be one quoted literal. The quotes are removed and the text
        // is kept as written, inner blanks included.
        QTest::newRow("words") << "'هشت هزار" + kKilogram + "'"
                               << "هشت هزار" + kKilogram << true;
        QTest::newRow("date") << "'1403/01/01'"
                              << "1403/01/01" << true;
        // Blanks outside the quotes are ignored.
        QTest::newRow("blanks around") << "  '1403/01/31' "
                                       << "1403/01/31" << true;
        // A doubled quote inside the literal stands for one quote.
        QTest::newRow("doubled quote") << "'it''s'"
                                       << "it's" << true;
        // Double quotes work as well as single ones.
        QTest::newRow("double quotes") << "\"x\""
                                       << "x" << true;
        QTest::newRow("empty literal") << "''"
                                       << "" << true;
        // An empty formula is accepted and gives an empty value.
        QTest::newRow("empty formula") << ""
                                       << "" << true;
        // Anything other than one whole literal is refused: bare text, an unclosed or mismatched
        // quote, two literals joined, or a lone quote inside.
        QTest::newRow("no quotes") << "1403/01/01"
                                   << "" << false;
        QTest::newRow("unclosed") << "'1403/01/01"
                                  << "" << false;
        QTest::newRow("mixed quotes") << "'x\""
                                      << "" << false;
        QTest::newRow("two texts") << "'a' + 'b'"
                                   << "" << false;
        QTest::newRow("inner quote") << "'a'b'"
                                     << "" << false;
    }
    void stringLiteral() {
        QFETCH(QString, formula);
        QFETCH(QString, value);
        QFETCH(bool, valid);
        if (valid)
            QCOMPARE(stringLiteralValue(formula), value);
        else
            QVERIFY_THROWS_EXCEPTION(ReportError, stringLiteralValue(formula));
    }

    void numberFormat_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        // The format #,##0 groups thousands with commas and rounds to a whole number.
        QTest::newRow("groups") << 1234567.0 << "#,##0"
                                << "1,234,567";
        QTest::newRow("small") << 950.0 << "#,##0"
                               << "950";
        QTest::newRow("exactly a thousand") << 1000.0 << "#,##0"
                                            << "1,000";
        QTest::newRow("zero") << 0.0 << "#,##0"
                              << "0";
        // Rounding comes before grouping: 999.6 becomes 1000 and gets its comma.
        QTest::newRow("rounded up into a group") << 999.6 << "#,##0"
                                                 << "1,000";
        // Two decimal places keep their trailing zero and the minus sign: -1234.5 prints as
        // -1,234.50.
        QTest::newRow("negative") << -1234.5 << "#,##0.00"
                                  << "-1,234.50";
        // A value that rounds to zero prints without a minus sign.
        QTest::newRow("negative rounding to zero") << -0.4 << "#,##0"
                                                   << "0";
        // A plain 0 format rounds the value without grouping.
        QTest::newRow("no groups") << 1234567.0 << "0"
                                   << "1234567";
        QTest::newRow("one decimal") << 1234.56 << "0.0"
                                     << "1234.6";
        // An empty format prints a whole number with no point and a fraction as it is.
        QTest::newRow("plain whole") << 15000.0 << ""
                                     << "15000";
        QTest::newRow("plain fraction") << 12.25 << ""
                                        << "12.25";
    }
    void numberFormat() {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(formatNumber(value, format), text);
    }

    // The rows come from templateRejectedRows, which is defined outside the class.
    void templateRejected_data() { templateRejectedRows(); }
    void templateRejected() {
        QFETCH(QString, text);
        // The text is parsed from bytes under the name test.rpt, so no file needs to be written.
        QVERIFY_THROWS_EXCEPTION(ReportError, parseTemplate(text.toUtf8(), QStringLiteral("test.rpt")));
    }

    void shippedTemplates() {
        // The receipt reads the receipt view and the settings table and has no selection of its
        // own, so a caller must set one.
        const Report receipt = Report::open(templatePath(QStringLiteral("RptGhabz.rpt")));
        QCOMPARE(receipt.tables(), (QStringList{"QrMain", "TblSeting"}));
        QCOMPARE(receipt.selectionFormula(), QString());

        for (const char *name : {"RptTotal.rpt", "RptBasculeReport.rpt"}) {
            Report total = Report::open(templatePath(QLatin1String(name)));
            QCOMPARE(total.tables(), (QStringList{"QrMain", "TblSeting"}));
            // Only the receipt declares the harf field, so setting it on either report template
            // throws.
            QVERIFY_THROWS_EXCEPTION(ReportError,
                                     total.setFormulaField(QStringLiteral("harf"), QStringLiteral("''")));
        }
        Report total = Report::open(templatePath(QStringLiteral("RptTotal.rpt")));
        // Formula field names match regardless of case: set as Stdate and Eddate, read as stdate
        // and Eddate.
        total.setFormulaField(QStringLiteral("Stdate"), QStringLiteral("'1403/01/01'"));
        total.setFormulaField(QStringLiteral("eddate"), QStringLiteral("'1403/01/31'"));
        QCOMPARE(total.formulaFieldValue(QStringLiteral("stdate")), QStringLiteral("1403/01/01"));
        QCOMPARE(total.formulaFieldValue(QStringLiteral("Eddate")), QStringLiteral("1403/01/31"));

        Report bascule = Report::open(templatePath(QStringLiteral("RptBasculeReport.rpt")));
        // The bascule report declares no date field but carries its own selection.
        QVERIFY_THROWS_EXCEPTION(ReportError,
                                 bascule.setFormulaField(QStringLiteral("Stdate"), QStringLiteral("''")));
        QVERIFY(!bascule.selectionFormula().isEmpty());
    }

    void templateFileProblems() {
        QTemporaryDir dir;
        // A missing file throws rather than giving an empty report.
        QVERIFY_THROWS_EXCEPTION(ReportError, Report::open(dir.filePath(QStringLiteral("RptGhabz.rpt"))));
        QFile garbage(dir.filePath(QStringLiteral("garbage.rpt")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // Bytes that are not a template at all, starting with control characters.
        static const char bytes[] = "\x00\x01\x02 not a template";
        garbage.write(bytes, sizeof bytes - 1); // the bytes without the closing zero
        garbage.close();
        QVERIFY_THROWS_EXCEPTION(ReportError, Report::open(garbage.fileName()));
    }

    void badFormulaOrFieldNameFailsEarly() {
        Report receipt = Report::open(templatePath(QStringLiteral("RptGhabz.rpt")));
        // Each setter checks its input at once. A formula that does not parse, an undeclared
        // formula field, a value that is not a quoted literal and a table the template does not
        // read all throw before any data is read.
        QVERIFY_THROWS_EXCEPTION(ReportError, receipt.setSelectionFormula(QStringLiteral(" {QrMain.ID} = ")));
        QVERIFY_THROWS_EXCEPTION(ReportError,
                                 receipt.setFormulaField(QStringLiteral("Stdate"), QStringLiteral("''")));
        QVERIFY_THROWS_EXCEPTION(ReportError,
                                 receipt.setFormulaField(QStringLiteral("harf"), QStringLiteral("words")));
        QVERIFY_THROWS_EXCEPTION(ReportError,
                                 receipt.setTableConnection(QStringLiteral("TblMain"), "x", "y"));
    }

    // --- reading the data file ----------------------------------------------

    void receiptSelectsOneRow() {
        TestFolder f;
        addMasterData(f);
        // Five receipts, ids 5 to 9, each with goods and customer 2 and weights 15000 and 7000;
        // only receipt 7 is selected.
        for (int id = 5; id <= 9; ++id)
            addReceipt(f, {id, 14030105, 1234500.0 + id, 2, 2, 15000, 7000, 250000});
        Report report = Report::open(f.file(QStringLiteral("Reports/RptGhabz.rpt")));
        report.setSelectionFormula(QStringLiteral(" {QrMain.ID} = 7"));
        connectAll(report, f);
        // Nothing is paginated before the first read.
        QCOMPARE(report.pageCount(), 0);
        report.readData();
        QCOMPARE(ids(report), (QList<qlonglong>{7}));
        QCOMPARE(report.value(0, QStringLiteral("kalaname")).toString(), QStringLiteral("سيمان"));
        // NetW comes from the view: 15000 - 7000 = 8000.
        QCOMPARE(report.value(0, QStringLiteral("NetW")).toDouble(), 8000.0);
        // One receipt takes one page.
        QCOMPARE(report.pageCount(), 1);
    }

    void readDataReadsTheFileAsItIsNow() {
        TestFolder f;
        addReceipt(f, {1, 14030105, 1234501, 1, 1, 15000, 7000});
        Report report = Report::open(f.file(QStringLiteral("Reports/RptTotal.rpt")));
        report.setSelectionFormula(
            QStringLiteral(" {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131"));
        connectAll(report, f);
        report.readData();
        QCOMPARE(report.rowCount(), 1);
        // This receipt is added after the first read. The second readData queries the file again
        // and sees it.
        addReceipt(f, {2, 14030106, 1234502, 1, 1, 12000, 5000});
        report.readData();
        QCOMPARE(ids(report), (QList<qlonglong>{1, 2}));
    }

    void selectionAndOrder() {
        TestFolder f;
        addMasterData(f);
        // Inserted out of date order; one receipt on each side of the month.
        addReceipt(f, {1, 14030120, 1111111, 2, 2, 20000, 8000});
        addReceipt(f, {2, 14030105, 2222222, 3, 2, 15000, 7000});
        addReceipt(f, {3, 14030105, 1111111, 2, 3, 0, 0});
        addReceipt(f, {4, 14021229, 1111111, 2, 2, 9000, 4000});
        addReceipt(f, {5, 14030201, 1111111, 2, 2, 9000, 4000});
        // Receipt 6 has goods and customer 3, weights 30000 and 10000, no fee, driver 2, origin 2
        // and destination 3. Receipt 3 has no weights and is therefore incomplete.
        addReceipt(f, {6, 14030131, 3333333, 3, 3, 30000, 10000, 0, 2, 2, 3});

        struct Case {
            const char *formula;
            QList<qlonglong> ids;
        };
        // Rows come back ordered by Tarikh, then ID. The month gives 2 and 3 (both 14030105), then
        // 1 (14030120), then 6 (14030131). The reversed range selects nothing, and the empty
        // formula selects all six, from 4 (14021229) to 5 (14030201).
        const Case cases[] = {
            {" {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131", {2, 3, 1, 6}},
            {" {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131 and  {QrMain.moshtariid} = 2",
             {2, 1}},
            {" {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131 and  {QrMain.Khodroid} = 1111111",
             {3, 1}},
            {" {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131 and  {QrMain.kalaid} = 3", {2, 6}},
            {" {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131 and  {QrMain.compelet} = 1",
             {2, 1, 6}},
            {" {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131 and  {QrMain.Ranandeid} = 2 and  "
             "{QrMain.Mabdaid} = 2 and  {QrMain.Maghsadid} = 3",
             {6}},
            {" {QrMain.Tarikh} >= 14030131 and {QrMain.Tarikh} <= 14030101", {}},
            {"", {4, 2, 3, 1, 6, 5}},
        };
        for (const Case &c : cases) {
            // A new Report for each case, so no selection or data carries over.
            Report report = Report::open(f.file(QStringLiteral("Reports/RptTotal.rpt")));
            report.setSelectionFormula(QLatin1String(c.formula));
            connectAll(report, f);
            report.readData();
            QVERIFY2(ids(report) == c.ids, c.formula);
            // Every case fits on one page, the empty result included.
            QCOMPARE(report.pageCount(), 1);
        }
    }

    void ownSelectionStandsWithoutFormula() {
        TestFolder f;
        addReceipt(f, {1, 14030105, 1234501, 1, 1, 15000, 7000});
        addReceipt(f, {2, 14030105, 1234502, 1, 1, 15000, 0});
        addReceipt(f, {3, 13990105, 1234503, 1, 1, 12000, 5000});
        Report report = Report::open(f.file(QStringLiteral("Reports/RptBasculeReport.rpt")));
        connectAll(report, f);
        report.readData();
        // With no formula the template's own selection applies. It leaves out receipt 2, which has
        // no second weight, and keeps receipt 3 from 1399, listed first by date.
        QCOMPARE(ids(report), (QList<qlonglong>{3, 1}));
        // A formula set by the caller replaces the template's own selection.
        report.setSelectionFormula(QStringLiteral("{QrMain.Tarikh} >= 14030101"));
        report.readData();
        // Receipt 2 now comes in, and receipt 3, dated before 1403, drops out.
        QCOMPARE(ids(report), (QList<qlonglong>{1, 2}));
    }

    void readDataFailures() {
        TestFolder f;
        addReceipt(f, {7, 14030105, 1234507, 1, 1, 15000, 7000});
        const QString dataFile = f.file(QStringLiteral("Data/db.mdb"));

        // A table without connection.
        Report report = Report::open(f.file(QStringLiteral("Reports/RptGhabz.rpt")));
        // Table names match regardless of case, so qrmain connects QrMain, but TblSeting is still
        // unconnected.
        report.setTableConnection(QStringLiteral("qrmain"), dataFile, testDatabasePassword());
        QVERIFY_THROWS_EXCEPTION(ReportError, report.readData());
        // A failed read leaves neither data nor pages.
        QVERIFY(!report.hasData());
        QCOMPARE(report.pageCount(), 0);

        // Every table connected, but a field the view does not have: an
        // error, never every row. The rows read before stay.
        report.setTableConnection(QStringLiteral("TblSeting"), dataFile, testDatabasePassword());
        report.setSelectionFormula(QStringLiteral(" {QrMain.ID} = 7"));
        report.readData();
        report.setSelectionFormula(QStringLiteral(" {QrMain.Nothing} = 7"));
        QVERIFY_THROWS_EXCEPTION(ReportError, report.readData());
        QCOMPARE(ids(report), (QList<qlonglong>{7}));

        // A wrong password and a missing data file.
        Report wrong = Report::open(f.file(QStringLiteral("Reports/RptGhabz.rpt")));
        for (const QString &table : wrong.tables())
            wrong.setTableConnection(table, dataFile, QStringLiteral("not the password"));
        QVERIFY_THROWS_EXCEPTION(ReportError, wrong.readData());
        Report missing = Report::open(f.file(QStringLiteral("Reports/RptGhabz.rpt")));
        for (const QString &table : missing.tables())
            missing.setTableConnection(table, f.file(QStringLiteral("Data/none.mdb")),
                                       testDatabasePassword());
        QVERIFY_THROWS_EXCEPTION(ReportError, missing.readData());
        // A read never creates a missing data file.
        QVERIFY(!QFile::exists(f.file(QStringLiteral("Data/none.mdb"))));
        // The failed reads wrote nothing: the folder still holds its one receipt.
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM TblMain")).toInt(), 1);
    }

    // --- pages --------------------------------------------------------------

    void receiptPdf() {
        TestFolder f;
        addMasterData(f);
        // Receipt 6 has goods and customer 3 and weights 11000 and 6000. None of this may appear
        // on receipt 7's page.
        addReceipt(f, {6, 14030105, 1234506, 3, 3, 11000, 6000, 100000});
        // Receipt 7 has goods and customer 2, weights 15000 and 7000, fee 250000, driver 2, origin
        // 2 and destination 3. addMasterData names every one of these.
        addReceipt(f, {7, 14030105, 1234567, 2, 2, 15000, 7000, 250000, 2, 2, 3});
        Report report = receiptSeven(f);
        const QString pdf = f.file(QStringLiteral("receipt.pdf"));
        QVERIFY(report.exportPdf(pdf));
        const QString raw = pdfText(pdf);
        // Expected strings go through comparable just as the extracted text does, so both are
        // matched in the same form.
        const QString text = comparable(raw);
        QVERIFY2(!text.isEmpty(), "pdftotext gave nothing");
        for (const QString &expected :
             {QStringLiteral("باسكول مركزي"), QStringLiteral("جاده مخصوص"), QStringLiteral("44556677"),
              QStringLiteral("شماره قبض"), QStringLiteral("1403/01/05"), QStringLiteral("سيمان"),
              QStringLiteral("شركت البرز"), QStringLiteral("علي كريمي"), QStringLiteral("تهران"),
              QStringLiteral("قزوين"), QStringLiteral("250,000"), QStringLiteral("15,000"),
              QStringLiteral("7,000"), QStringLiteral("8,000"), QStringLiteral("09:40:30"),
              QStringLiteral("هشت هزار كيلوگرم"), QStringLiteral("امضاء راننده")}) {
            QVERIFY2(text.contains(comparable(expected)), qPrintable(expected));
        }
        // The receipt number and the words stand next to their labels; the
        // other receipt is not there.
        const QString numberLine = lineWith(raw, QStringLiteral("شماره قبض :"));
        QVERIFY(numberLine.contains(QStringLiteral("7")));
        QVERIFY(!numberLine.contains(QStringLiteral("6")));
        QVERIFY(
            lineWith(raw, QStringLiteral("وزن خالص به حروف :")).contains(comparable("هشت هزار" + kKilogram)));
        // The net weight 15000 - 7000 = 8000 is grouped by the template's format.
        QVERIFY(lineWith(raw, QStringLiteral("وزن خالص")).contains(QStringLiteral("8,000")));
        // Goods 3 and receipt 6's first weight would appear only if receipt 6 were printed.
        QVERIFY(!text.contains(comparable(QStringLiteral("آهن"))));
        QVERIFY(!text.contains(QStringLiteral("11,000")));
    }

    void monthReportPdf() {
        TestFolder f;
        addMasterData(f);
        // The 62 inserts run in one transaction.
        f.exec(QStringLiteral("BEGIN"));
        // 60 receipts in the month, net weights 1000 + 10 * i, fees 50,000
        // each; one before and one after the month.
        int id = 1;
        // This receipt, one day before the month, has first weight 90000 and net 89000, and
        // neither may appear.
        addReceipt(f, {id++, 14021229, 9999999, 2, 2, 90000, 1000, 70000});
        for (int i = 0; i < 60; ++i) {
            // Receipt i has net weight 1000 + 10i and a first weight 5000 higher. The last, i =
            // 59, has 1590 and 6590.
            const int net = 1000 + 10 * i;
            // Two receipts a day from 1403/01/01, so the last two fall on 1403/01/30. Goods and
            // customer alternate between 2 and 3.
            addReceipt(
                f, {id++, 14030101 + i / 2, 1000000.0 + i, 2 + i % 2, 2 + i % 2, 5000.0 + net, 5000, 50000});
        }
        // The same weights one day after the month.
        addReceipt(f, {id++, 14030201, 8888888, 2, 2, 90000, 1000, 70000});
        f.exec(QStringLiteral("COMMIT"));

        Report report = Report::open(f.file(QStringLiteral("Reports/RptTotal.rpt")));
        report.setSelectionFormula(
            QStringLiteral(" {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131"));
        // The header's date range comes from these two formula fields, not from the selection.
        report.setFormulaField(QStringLiteral("Stdate"), QStringLiteral("'1403/01/01'"));
        report.setFormulaField(QStringLiteral("Eddate"), QStringLiteral("'1403/01/31'"));
        connectAll(report, f);
        report.readData();
        QCOMPARE(report.rowCount(), 60);
        // Sixty rows need at least three pages.
        QVERIFY(report.pageCount() >= 3);

        const QString pdf = f.file(QStringLiteral("month.pdf"));
        QVERIFY(report.exportPdf(pdf));
        const QString raw = pdfText(pdf);
        QCOMPARE(raw.count(QChar(0x0C)), report.pageCount()); // one form feed per page
        const QString text = comparable(raw);
        const QString pages = QString::number(report.pageCount());
        for (const QString &expected :
             {QStringLiteral("گزارش توزين ها به ترتيب تاريخ"), QStringLiteral("1403/01/01"),
              QStringLiteral("1403/01/31"), QStringLiteral("1403/01/30"), QStringLiteral("آهن"),
              QStringLiteral("حسين رضايي"), QStringLiteral("1,590"), QStringLiteral("6,590"),
              QStringLiteral("صفحه 1 از ") + pages, QStringLiteral("صفحه %1 از %1").arg(pages)}) {
            QVERIFY2(text.contains(comparable(expected)), qPrintable(expected));
        }
        // The totals line shows 60 receipts, net weights of 60 × 1000 + 10 × (0 + … + 59) =
        // 77,700, and fees of 60 × 50,000 = 3,000,000.
        const QString totals = lineWith(raw, QStringLiteral("تعداد قبض ها :"));
        for (const char *total : {"60", "77,700", "3,000,000"})
            QVERIFY2(totals.contains(QLatin1String(total)), total);
        // Neither receipt outside the month reaches the PDF.
        QVERIFY(!text.contains(QStringLiteral("90,000")));
        QVERIFY(!text.contains(QStringLiteral("89,000")));
    }

    void emptyReportHasOnePage() {
        TestFolder f;
        Report report = Report::open(f.file(QStringLiteral("Reports/RptTotal.rpt")));
        report.setSelectionFormula(QStringLiteral(" {QrMain.ID} = 1"));
        connectAll(report, f);
        report.readData();
        QCOMPARE(report.rowCount(), 0);
        // An empty read still makes one page, which holds the totals.
        QCOMPARE(report.pageCount(), 1);
        const QString pdf = f.file(QStringLiteral("empty.pdf"));
        QVERIFY(report.exportPdf(pdf));
        QVERIFY(comparable(pdfText(pdf)).contains(comparable(QStringLiteral("تعداد قبض ها :"))));
        // exportPdf returns false when the target folder does not exist.
        QVERIFY(!report.exportPdf(f.file(QStringLiteral("no such folder/empty.pdf"))));
    }

    // The totals go on a page of their own when the last page is full.
    void totalsAfterAFullPage() {
        TestFolder f;
        const Template tpl = loadTemplate(f.file(QStringLiteral("Reports/RptTotal.rpt")));
        // rowsPerPage is the number of detail rows one page holds, so exactly one full page of
        // receipts is added.
        const int perPage = tpl.rowsPerPage();
        f.exec(QStringLiteral("BEGIN"));
        for (int i = 1; i <= perPage; ++i)
            addReceipt(f, {i, 14030105, 1000000.0 + i, 1, 1, 2000, 1000});
        f.exec(QStringLiteral("COMMIT"));
        Report report = Report::open(f.file(QStringLiteral("Reports/RptTotal.rpt")));
        connectAll(report, f);
        report.readData();
        // The last page of rows is full, so the totals move to a second page.
        QCOMPARE(report.pageCount(), 2);
        const QString pdf = f.file(QStringLiteral("full.pdf"));
        QVERIFY(report.exportPdf(pdf));
        // value gives an empty string for a missing part, so a missing page fails the check rather
        // than crashing.
        const QStringList pages = pdfText(pdf).split(QChar(0x0C));
        QVERIFY(!comparable(pages.value(0)).contains(comparable(QStringLiteral("تعداد قبض ها"))));
        QVERIFY(comparable(pages.value(1)).contains(comparable(QStringLiteral("تعداد قبض ها"))));
    }

    // --- long texts ---------------------------------------------------------

    // The longest texts the data file is given (names of 100 characters, the
    // company's details of 255 on four lines) print whole, every word of
    // them, and nothing of any page lies off its sheet.
    void longTextsPrintWhole_data() {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("file");
        // Edition 3 first, then edition 1, each with the three templates.
        for (int edition : {3, 1}) {
            for (const char *file : {"RptGhabz.rpt", "RptTotal.rpt", "RptBasculeReport.rpt"})
                QTest::newRow(
                    qPrintable(QStringLiteral("edition %1 %2").arg(edition).arg(QLatin1String(file))))
                    << edition << QString::fromLatin1(file);
        }
    }
    void longTextsPrintWhole() {
        QFETCH(int, edition);
        QFETCH(QString, file);
        // The folder is set up for the given edition, with that edition's templates.
        TestFolder f(edition);
        // Nine texts, each with its own seed, so no word is shared between them. The names are 100
        // characters, the company detail 255 on four lines, and the user name 50.
        const LongText company = longText(1, 100), detail = longText(2, 255, 4), goods = longText(3, 100),
                       customer = longText(4, 100), driver = longText(5, 100), truck = longText(6, 100),
                       origin = longText(7, 100), destination = longText(8, 100), user = longText(9, 50);
        // Four lines means three line breaks.
        QCOMPARE(detail.text.count(QLatin1Char('\n')), 3);
        f.exec(QStringLiteral("UPDATE TblSeting SET CompanyName = ?, CompanyDetail = ?"),
               {company.text, detail.text});
        f.exec(QStringLiteral("UPDATE tblkarbar SET karbarname = ? WHERE karbarid = 1"), {user.text});
        f.exec(QStringLiteral("INSERT INTO TblKala (kalaid, kalaname, kalaCode) VALUES (2, ?, 10)"),
               {goods.text});
        f.exec(QStringLiteral(
                   "INSERT INTO tblmoshtari (moshtariid, moshtariname, moshtaricode) VALUES (2, ?, 20)"),
               {customer.text});
        f.exec(
            QStringLiteral("INSERT INTO tblRanande (Ranandeid, RanandeName, RanandeCode) VALUES (2, ?, 30)"),
            {driver.text});
        f.exec(
            QStringLiteral("INSERT INTO tblkhodrotype (KhodroID, KhodroName, KhodroCode) VALUES (2, ?, 40)"),
            {truck.text});
        f.exec(
            QStringLiteral("INSERT INTO tblmabdamaghsad (Mabdamaghsadid, MabdamaghsadName, MabdamaghsadCode) "
                           "VALUES (2, ?, 50), (3, ?, 51)"),
            {origin.text, destination.text});
        f.exec(QStringLiteral("BEGIN"));
        // Forty receipts, each with first weight 999990 and a fee of 9999999999, the widest
        // numbers. Edition 1 keeps a five-digit plate and master rows 1; edition 3 gets a
        // seven-digit plate and the long-named rows 2 and 3.
        for (int id = 1; id <= 40; ++id)
            addReceipt(f, {id, 14030105, edition == 1 ? 12345.0 : 1234567.0, 2, 2, 999990, 7000, 9999999999.0,
                           edition == 1 ? 1 : 2, edition == 1 ? 1 : 2, edition == 1 ? 1 : 3});
        // The vehicle type is set afterwards because addReceipt always writes type 1.
        f.exec(QStringLiteral("UPDATE TblMain SET Khodrotypeid = ?"), {edition == 1 ? 1 : 2});
        f.exec(QStringLiteral("COMMIT"));

        Report report = Report::open(f.file(QStringLiteral("Reports/") + file));
        const bool receipt = file == QLatin1String("RptGhabz.rpt");
        // The receipt prints one receipt with a net weight in words and the total report prints
        // the month, while the bascule report keeps its own selection.
        if (receipt) {
            report.setSelectionFormula(QStringLiteral(" {QrMain.ID} = 7"));
            report.setFormulaField(QStringLiteral("harf"),
                                   "'نهصد و نود و دو هزار و نهصد و نود" + kKilogram + "'");
        } else if (file == QLatin1String("RptTotal.rpt")) {
            report.setSelectionFormula(
                QStringLiteral(" {QrMain.Tarikh} >= 14030101 and {QrMain.Tarikh} <= 14030131"));
        }
        connectAll(report, f);
        report.readData();
        QVERIFY(report.rowCount() > 0);

        // Every template prints the company, goods and customer. Only the receipt prints the
        // detail and the user, and only edition 3's receipt prints the driver, vehicle type and
        // places.
        QList<LongText> expected{company, goods, customer};
        if (receipt)
            expected << detail << user;
        if (receipt && edition == 3)
            expected << driver << truck << origin << destination;
        const QString pdf = f.file(QStringLiteral("long.pdf"));
        QVERIFY(report.exportPdf(pdf));
        const QString text = comparable(pdfText(pdf));
        QVERIFY2(!text.isEmpty(), "pdftotext gave nothing");
        for (const LongText &t : std::as_const(expected)) {
            // Each word is looked for on its own, so a word cut at the edge of its place fails
            // with that word named.
            for (const QString &word : t.words)
                QVERIFY2(text.contains(comparable(word)), qPrintable(word + QStringLiteral(" of ") + t.text));
        }
        // Then every page is rendered to check that placements and ink stay on the sheet.
        checkPagesStayOnTheSheet(report, file);
    }

    // A text that fits its place keeps the template's size; a long one
    // shrinks only as far as it must, and wraps only where the item wraps.
    void shrinkAndWrap_data() {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("shrink");
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<bool>("lines");
        // Columns: whether the item wraps, whether it may shrink, the word count, and whether the
        // text should then fit, come out smaller than 12 points and take more than one line. Two
        // words fit at full size.
        QTest::newRow("short text") << false << true << 2 << true << false << false;
        // Fourteen words on one line fit only by shrinking.
        QTest::newRow("long text shrinks on one line") << false << true << 14 << true << true << false;
        // When the item may wrap, the same words take several lines and still shrink.
        QTest::newRow("long text wraps and shrinks") << true << true << 14 << true << true << true;
        // Thirty words that may not shrink overrun their place even when wrapped at 12 points.
        QTest::newRow("long text without shrink runs out") << true << false << 30 << false << false << true;
    }
    void shrinkAndWrap() {
        QFETCH(bool, wrap);
        QFETCH(bool, shrink);
        QFETCH(int, words);
        QFETCH(bool, fits);
        QFETCH(bool, smaller);
        QFETCH(bool, lines);
        TestFolder f;
        // Seed 100 + words keeps these words apart from the long texts' seeds.
        const QString text = madeUpWords(100 + words, words).join(QLatin1Char(' '));
        // One text item, 60 by 10 mm and 20 mm from the right edge, inside a 14 mm page header.
        const QString item =
            QStringLiteral(R"({"type": "text", "text": "%1", "right": 20, "top": 2, "width": 60, "height": 10,
                               "wrap": %2, "shrink": %3, "font": {"size": 12}})")
                .arg(text, wrap ? QStringLiteral("true") : QStringLiteral("false"),
                     shrink ? QStringLiteral("true") : QStringLiteral("false"));
        QFile file(f.file(QStringLiteral("Reports/Test.rpt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An A5 landscape page, 210 by 148 mm, with 8 mm margins and an empty detail band.
        file.write(QStringLiteral(R"({"format": "tolvar-report", "version": 1,
            "page": {"size": "A5", "orientation": "landscape", "margin": 8}, "tables": ["QrMain"],
            "pageHeader": {"height": 14, "items": [%1]}, "detail": {"height": 6, "items": []}})")
                       .arg(item)
                       .toUtf8());
        file.close();
        Report report = Report::open(file.fileName());
        connectAll(report, f);
        report.readData();
        // 840 by 592 pixels is 4 pixels per millimetre on the 210 by 148 mm sheet.
        QImage image(840, 592, QImage::Format_ARGB32);
        QList<TextPlacement> placed;
        {
            QPainter painter(&image);
            report.renderPage(0, painter, QRectF(0, 0, 840, 592), &placed);
        }
        // The header holds the only item, so exactly one placement is recorded.
        QCOMPARE(placed.size(), 1);
        const TextPlacement &t = placed.at(0);
        QCOMPARE(t.text, text);
        QCOMPARE(fitsItsPlace(t), fits);
        QCOMPARE(t.pointSize < 12, smaller);
        // Shrinking stops above 3 points.
        if (smaller)
            QVERIFY(t.pointSize > 3);
        // Ink more than one and a half line heights tall means the text wrapped.
        QCOMPARE(t.textRect.height() > 1.5 * t.lineHeight, lines);
    }

    // Edition 1's templates name only what edition 1 keeps: no plate letter,
    // vehicle type, driver, origin, destination or fee.
    void editionTemplatesNameTheirFields_data() {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("file");
        // Every template that reaches a program folder.
        const QStringList files =
            QDir(qEnvironmentVariable("TOLVAR_SOURCE_DIR") + QStringLiteral("/install/Reports"))
                .entryList({QStringLiteral("*.rpt")}, QDir::Files);
        // Guards against an empty file list, which would make the test pass with no rows at all.
        QVERIFY(files.contains(QStringLiteral("RptGhabz.rpt")));
        for (int edition : {1, 3}) {
            for (const QString &file : files)
                QTest::newRow(qPrintable(QStringLiteral("edition %1 %2").arg(edition).arg(file)))
                    << edition << file;
        }
    }
    void editionTemplatesNameTheirFields() {
        QFETCH(int, edition);
        QFETCH(QString, file);
        // The edition's folder holds its own copy of each template, and that copy is what is
        // checked.
        TestFolder f(edition);
        const Template tpl = loadTemplate(f.file(QStringLiteral("Reports/") + file));
        // Fields and label words that only edition 3 records.
        const QStringList edition3Fields{"pelak",       "Khodroharf",   "RanandeName", "Ranandeid",
                                         "KhodroName",  "Khodrotypeid", "MabdaName",   "Mabdaid",
                                         "MaghsadName", "Maghsadid",    "Tarefe"};
        const QStringList edition3Labels{"حرف", "نوع خودرو", "نام راننده", "مبدا", "مقصد", "تعرفه"};
        QStringList fields, labels;
        // Collects the field names of QrMain items and the texts of text items across all four
        // bands.
        for (const BandSpec *band : {&tpl.pageHeader, &tpl.detail, &tpl.reportFooter, &tpl.pageFooter}) {
            for (const Item &item : band->items) {
                if (item.table == QLatin1String("QrMain"))
                    fields << item.field;
                if (item.type == ItemType::Text)
                    labels << item.text;
            }
        }
        QStringList found;
        for (const QString &field : edition3Fields) {
            // Fields match regardless of case. A label matches when its text contains one of the
            // words.
            if (fields.contains(field, Qt::CaseInsensitive))
                found << field;
        }
        for (const QString &label : edition3Labels) {
            for (const QString &text : std::as_const(labels)) {
                if (text.contains(label))
                    found << text;
            }
        }
        // Edition 1 must name none of them; edition 3 must name at least one.
        if (edition == 1)
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(", "))));
        else
            QVERIFY(!found.isEmpty()); // edition 3 shows them
        // The plate: edition 1's five digits as a number, edition 3's plate text.
        QVERIFY(fields.contains(edition == 1 ? QStringLiteral("Khodroid") : QStringLiteral("pelak")));
        // Every item whose text comes from the data file keeps it whole.
        for (const BandSpec *band : {&tpl.pageHeader, &tpl.detail, &tpl.reportFooter, &tpl.pageFooter}) {
            for (const Item &item : band->items) {
                // Fields, formula values, sums and counts all show data of any length, so each one
                // must be allowed to shrink.
                if (item.type == ItemType::Field || item.type == ItemType::Formula ||
                    item.type == ItemType::Sum || item.type == ItemType::Count)
                    QVERIFY2(item.shrink, qPrintable(item.field));
            }
        }
    }

    // An edition-1 receipt and report show its plate, goods and customer
    // and no empty lines of what edition 1 does not record.
    void edition1Printouts_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("receipt") << "RptGhabz.rpt";
        QTest::newRow("report by date") << "RptTotal.rpt";
        QTest::newRow("report of all") << "RptBasculeReport.rpt";
    }
    void edition1Printouts() {
        QFETCH(QString, file);
        TestFolder f(1);
        addMasterData(f);
        // Inserted directly, leaving out the plate letter, driver, vehicle type, places and fee,
        // which edition 1 does not keep.
        f.exec(QStringLiteral(
            "INSERT INTO TblMain (id, Tarikh, Khodroid, Kalaid, Moshtariid, Karbarid, Firstw, "
            "Datefw, Timefw, Secendw, Datesw, Timesw, Compelet) VALUES (7, 14030105, 12345, 2, 2, "
            "1, 15000, '1403/01/05', '08:15:00', 7000, '1403/01/05', '09:40:30', 1)"));
        Report report = Report::open(f.file(QStringLiteral("Reports/") + file));
        if (file == QLatin1String("RptGhabz.rpt")) {
            report.setSelectionFormula(QStringLiteral(" {QrMain.ID} = 7"));
            report.setFormulaField(QStringLiteral("harf"), "'هشت هزار" + kKilogram + "'");
        }
        connectAll(report, f);
        report.readData();
        const QString pdf = f.file(QStringLiteral("edition1.pdf"));
        QVERIFY(report.exportPdf(pdf));
        const QString text = comparable(pdfText(pdf));
        // The plate, goods, customer and the three weights appear.
        for (const QString &shown :
             {QStringLiteral("12345"), QStringLiteral("سيمان"), QStringLiteral("شركت البرز"),
              QStringLiteral("15,000"), QStringLiteral("7,000"), QStringLiteral("8,000")})
            QVERIFY2(text.contains(comparable(shown)), qPrintable(shown));
        // None of these labels may appear on an edition-1 printout.
        for (const QString &absent :
             {QStringLiteral("نوع خودرو"), QStringLiteral("نام راننده"), QStringLiteral("مبدا"),
              QStringLiteral("مقصد"), QStringLiteral("تعرفه"), QStringLiteral("ريال")})
            QVERIFY2(!text.contains(comparable(absent)), qPrintable(absent));
    }

    // --- viewer -------------------------------------------------------------

    // A report opens at the zoom at which its page's width fits the viewer,
    // with no sideways scrolling, and never enlarged beyond its size; the
    // zoom buttons then work from there, and the operator's zoom stays.
    void viewerOpensAtPageWidth_data() {
        QTest::addColumn<int>("width");
        // Viewer widths in pixels: two below the page's full-size width and one well above it.
        QTest::newRow("narrower than the page") << 600;
        QTest::newRow("a little narrower than the page") << 820;
        QTest::newRow("wider than the page") << 1400;
    }
    void viewerOpensAtPageWidth() {
        QFETCH(int, width);
        TestFolder f;
        addMasterData(f);
        addReceipt(f, {7, 14030105, 1234567, 2, 2, 15000, 7000, 250000});
        Report report = receiptSeven(f);

        ReportViewer viewer;
        QVERIFY(showReport(viewer, report, width));
        // Pending events are processed so the fitting done on showing is complete before anything
        // is measured.
        QCoreApplication::processEvents();
        auto *scroll = viewer.findChild<QAbstractScrollArea *>(QStringLiteral("pageScrollArea"));
        QVERIFY(scroll);
        const auto sheetWidth = [&] { return viewer.sheetSize().width(); };
        QVERIFY2(sheetWidth() <= scroll->viewport()->width(),
                 qPrintable(QStringLiteral("%1 in %2").arg(sheetWidth()).arg(scroll->viewport()->width())));
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        // The page's width at zoom 1 in screen pixels is its millimetres over 25.4, times the
        // logical dots per inch. For example, 210 mm at 96 dpi is about 794 pixels.
        const double pageWidth = report.pageSizeMm().width() / 25.4 * scroll->logicalDpiX();
        // With 60 pixels to spare, the page shows at full size and is never enlarged; otherwise it
        // is scaled down to fit the width.
        if (pageWidth + 60 < width) {
            QCOMPARE(viewer.zoom(), 1.0);
        } else {
            QVERIFY(viewer.zoom() < 1.0);
            // As wide as the viewer allows beside a vertical scroll bar,
            // not smaller.
            const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            QVERIFY2(
                sheetWidth() >= scroll->viewport()->width() - bar - 40,
                qPrintable(QStringLiteral("%1 in %2").arg(sheetWidth()).arg(scroll->viewport()->width())));
        }

        const double fitted = viewer.zoom();
        const double before = sheetWidth();
        QTest::mouseClick(viewer.findChild<QPushButton *>(QStringLiteral("zoomInButton")), Qt::LeftButton);
        QVERIFY(viewer.zoom() > fitted);
        QVERIFY(sheetWidth() > before);
        // A wider window does not refit the page: the zoom chosen with the button is kept.
        viewer.resize(width + 200, 700);
        QCoreApplication::processEvents();
        QVERIFY(viewer.zoom() > fitted);
        // Two steps out after one step in end below the fitted zoom.
        QTest::mouseClick(viewer.findChild<QPushButton *>(QStringLiteral("zoomOutButton")), Qt::LeftButton);
        QTest::mouseClick(viewer.findChild<QPushButton *>(QStringLiteral("zoomOutButton")), Qt::LeftButton);
        QVERIFY(viewer.zoom() < fitted);
    }

    // The rows are kept compactly, and read back as the file holds them
    // whatever comes after: a fraction or a number beyond 32 bits after
    // whole numbers, numbers below zero, more distinct texts than 16 bits
    // count (a plate of its own per receipt).
    void rowsKeptAsRead_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstw"); // SQL of the first weight of receipt i
        // Each row gives the receipt count and the SQL for receipt i's first weight, where i is
        // the CTE's counter.
        QTest::newRow("whole numbers") << 300 << "i * 10";
        // Receipt 250 alone gets a fraction, after 249 whole numbers.
        QTest::newRow("a fraction after whole numbers") << 300 << "CASE WHEN i = 250 THEN 1234.5 ELSE i END";
        // From receipt 201 on, the weights exceed 5000000000, past 32 bits.
        QTest::newRow("beyond 32 bits") << 300 << "CASE WHEN i > 200 THEN 5000000000 + i ELSE i END";
        // Every seventh weight is 0 and the rest are negative.
        QTest::newRow("below zero") << 300 << "CASE WHEN i % 7 = 0 THEN 0 ELSE -i END";
        // 70000 receipts, each with its own plate, more than 65536 distinct texts.
        QTest::newRow("more distinct plates than 16 bits") << 70000 << "i";
    }
    void rowsKeptAsRead() {
        QFETCH(int, rows);
        QFETCH(QString, firstw);
        TestFolder f;
        // firstw is pasted into the SQL as text, while the count is bound.
        f.exec(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO TblMain (id, Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Firstw, "
                   "Secendw, Compelet) SELECT i, 14030105, 1000000 + i, 'ب', 1, 1, ") +
                   firstw + QStringLiteral(", 4000, 1 FROM n"),
               {rows});
        // The shipped template from the source tree, connected to this folder.
        Report report = Report::open(templatePath(QStringLiteral("RptTotal.rpt")));
        report.setSelectionFormula(QString());
        connectAll(report, f);
        report.readData();
        QCOMPARE(report.rowCount(), rows);
        // The view is read directly, in the report's own order of date then id, so the rows can be
        // compared one by one.
        Database::Statement st(*Database::open(f.connStr()),
                               QStringLiteral("SELECT Firstw, pelak, ID FROM QrMain ORDER BY Tarikh, ID"));
        for (int r = 0; st.step(); ++r) {
            const QVariant weight = report.value(r, QStringLiteral("Firstw"));
            // A null must stay null, and other values must match as numbers.
            QCOMPARE(weight.isNull(), st.column(0).isNull());
            if (!weight.isNull())
                QCOMPARE(weight.toDouble(), st.column(0).toDouble());
            // pelak is compared as text.
            QCOMPARE(report.value(r, QStringLiteral("pelak")).toString(), st.column(1).toString());
            QCOMPARE(report.value(r, QStringLiteral("ID")).toLongLong(), st.column(2).toLongLong());
        }
    }

    // A report taller than any widget can be (one tall sheet per receipt,
    // past Qt's height limit at the largest zoom): its last page is reached
    // by the scroll bar and by page number, at every zoom.
    void everyPageReached_data() {
        QTest::addColumn<int>("zoomSteps"); // + in, - out
        // Eight steps out, the zoom on opening, and eight steps in.
        QTest::newRow("smallest") << -8;
        QTest::newRow("as opened") << 0;
        QTest::newRow("largest") << 8;
    }
    void everyPageReached() {
        QFETCH(int, zoomSteps);
        TestFolder f;
        QFile source(templatePath(QStringLiteral("RptTotal.rpt")));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray text = source.readAll();
        // The source template is edited in memory to an A3 portrait sheet with a 250 mm detail
        // band, one receipt per page.
        text.replace(R"("size": "A4", "orientation": "landscape")",
                     R"("size": "A3", "orientation": "portrait")");
        text.replace(R"("detail": {"height": 6.5,)", R"("detail": {"height": 250,)");
        QFile tall(f.file(QStringLiteral("Reports/Tall.rpt")));
        QVERIFY(tall.open(QIODevice::WriteOnly));
        tall.write(text);
        tall.close();
        // Enough pages that, at the largest zoom, their total height passes 16777215 pixels, the
        // largest height Qt allows a widget.
        constexpr int kReceipts = 2700;
        {
            // All inserts run in one transaction, inside a scope, so the connection is gone before
            // the report opens the file.
            auto db = Database::open(f.connStr());
            db->begin();
            for (int i = 1; i <= kReceipts; ++i)
                db->execute(
                    QStringLiteral("INSERT INTO TblMain (id, Tarikh, Khodroid, Kalaid, Moshtariid, Firstw, "
                                   "Secendw, Compelet) VALUES (?, 14030105, 1234567, 1, 1, 9000, 4000, 1)"),
                    {i});
            db->commit();
        }
        Report report = Report::open(tall.fileName());
        report.setSelectionFormula(QString());
        connectAll(report, f);
        report.readData();
        QVERIFY(report.pageCount() >= kReceipts);

        ReportViewer viewer;
        viewer.resize(900, 700);
        viewer.show();
        viewer.setReportSource(&report);
        viewer.viewReport();
        // zoomIn and zoomOut are called directly rather than through the buttons.
        for (int i = 0; i < std::abs(zoomSteps); ++i)
            zoomSteps > 0 ? viewer.zoomIn() : viewer.zoomOut();
        // At the largest zoom the pages together are taller than any widget may be, which is the
        // case under test.
        if (zoomSteps > 0)
            QVERIFY(double(report.pageCount()) * viewer.sheetSize().height() > 16777215);
        const int last = report.pageCount() - 1;
        QCOMPARE(viewer.visiblePages().first, 0);

        // The scroll bar dragged to its end shows the last page.
        auto *area = viewer.findChild<QAbstractScrollArea *>(QStringLiteral("pageScrollArea"));
        QVERIFY(area);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QCOMPARE(viewer.visiblePages().second, last);
        // Dragged to its middle: the middle page.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
        // Within two pages of the middle page.
        QVERIFY(qAbs(viewer.visiblePages().first - last / 2) <= 2);
        // Asked for by number: any page, the last one too.
        for (int page : {last, last - 1, last / 3, 0}) {
            // Each requested page must lie within the visible range, whatever page was shown
            // before.
            viewer.showPage(page);
            const auto [first, lastShown] = viewer.visiblePages();
            QVERIFY2(first <= page && page <= lastShown, qPrintable(QString::number(page)));
        }
        viewer.showPage(last);
        // It is painted: dark ink on its white sheet.
        const QImage image = viewer.findChild<QWidget *>(QStringLiteral("pageArea"))->grab().toImage();
        int white = 0;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                white += image.pixel(x, y) == qRgb(255, 255, 255);
        // Every third pixel is sampled; a few pure white ones show the sheet was painted.
        QVERIFY(white > 10);
    }

    void viewer() {
        TestFolder f;
        addMasterData(f);
        addReceipt(f, {7, 14030105, 1234567, 2, 2, 15000, 7000, 250000});
        ReportViewer viewer;
        viewer.resize(900, 700);
        viewer.show();
        auto button = [&](const char *name) { return viewer.findChild<QPushButton *>(QLatin1String(name)); };
        auto *pages = viewer.findChild<QWidget *>(QStringLiteral("pageArea"));
        QVERIFY(pages);
        // Before any report, the four action buttons are disabled.
        for (const char *name : {"printButton", "savePdfButton", "zoomInButton", "zoomOutButton"}) {
            QVERIFY2(button(name), name);
            QVERIFY2(!button(name)->isEnabled(), name);
        }
        viewer.viewReport(); // no source: stays empty
        QCOMPARE(viewer.shownReport(), nullptr);

        Report report = receiptSeven(f);
        viewer.setReportSource(&report);
        viewer.viewReport();
        QCOMPARE(viewer.shownReport(), &report);
        QVERIFY(button("savePdfButton")->isEnabled());
        QVERIFY(button("printButton")->isEnabled());
        const QSizeF before = viewer.sheetSize();
        // At the starting zoom the receipt's sheet is over 300 pixels tall.
        QVERIFY(before.height() > 300);
        QTest::mouseClick(button("zoomInButton"), Qt::LeftButton);
        QVERIFY(viewer.sheetSize().height() > before.height());
        QTest::mouseClick(button("zoomOutButton"), Qt::LeftButton);
        QTest::mouseClick(button("zoomOutButton"), Qt::LeftButton);
        QVERIFY(viewer.sheetSize().height() < before.height());

        // The page is painted: dark text on the white sheet.
        const QImage image = pages->grab().toImage();
        // Pixels darker than grey level 60, sampled at every second pixel, show printed text.
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2)
                dark += qGray(image.pixel(x, y)) < 60;
        }
        QVERIFY(dark > 100);

        // Save as PDF through the file dialog seam: cancelled, saved, failed.
        seam::testing::clear();
        // No file name has been set yet, so the dialog counts as cancelled: no message and no
        // file.
        QTest::mouseClick(button("savePdfButton"), Qt::LeftButton);
        QVERIFY(seam::testing::shown().isEmpty());
        // Nothing here asks about an existing file: the dialog does.
        QCOMPARE(seam::testing::saveDialogs(), QList<seam::ExistingFile>{seam::ExistingFile::DialogAsks});
        // The name is given without an extension, and the file appears as saved.pdf.
        seam::testing::fileName(f.file(QStringLiteral("saved")));
        QTest::mouseClick(button("savePdfButton"), Qt::LeftButton);
        // The save must finish successfully before the file is looked for.
        QVERIFY(finishOutput(&viewer));
        QVERIFY(QFile::exists(f.file(QStringLiteral("saved.pdf"))));
        QVERIFY(comparable(pdfText(f.file(QStringLiteral("saved.pdf"))))
                    .contains(comparable(QStringLiteral("سيمان"))));
        QVERIFY(seam::testing::shown().isEmpty());
        // A folder that does not exist makes the save fail.
        seam::testing::fileName(f.file(QStringLiteral("no such folder/x.pdf")));
        QTest::mouseClick(button("savePdfButton"), Qt::LeftButton);
        // The failed save leaves no output running and shows one critical message.
        QVERIFY(!viewer.outputting());
        QCOMPARE(seam::testing::shown().size(), 1);
        QCOMPARE(seam::testing::shown().at(0).icon, seam::Icon::Critical);

        // Another source empties the viewer until it is shown.
        viewer.setReportSource(nullptr);
        QCOMPARE(viewer.shownReport(), nullptr);
        QVERIFY(!button("savePdfButton")->isEnabled());
    }

    // The pages to go to: buttons, the keys, a typed number (Latin or
    // Persian digits), each from a page in the middle; a number that names no
    // page is refused with a message and leaves the page shown. The label
    // and the buttons follow the page shown.
    void viewerNavigation_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("expected"); // -1: the last page
        QTest::addColumn<QString>("message");
        // The refusal text, with the page count filled in when it is compared.
        const QString refused = QStringLiteral("شماره صفحه بايد از 1 تا %1 باشد");
        // Every action starts from page index 3, so previous gives 2 and next gives 4.
        QTest::newRow("first page button") << "button"
                                           << "firstPageButton" << 0 << "";
        QTest::newRow("previous page button") << "button"
                                              << "previousPageButton" << 2 << "";
        QTest::newRow("next page button") << "button"
                                          << "nextPageButton" << 4 << "";
        QTest::newRow("last page button") << "button"
                                          << "lastPageButton" << -1 << "";
        QTest::newRow("Ctrl+Home") << "key"
                                   << "Home" << 0 << "";
        QTest::newRow("Ctrl+End") << "key"
                                  << "End" << -1 << "";
        // Typed numbers count from 1: 8 shows index 7 and the Persian 10 shows index 9.
        QTest::newRow("typed 8") << "type"
                                 << "8" << 7 << "";
        QTest::newRow("typed in Persian digits") << "type"
                                                 << "۱۰" << 9 << "";
        // 0 and one past the last page are refused, and the page stays at index 3.
        QTest::newRow("typed 0") << "type"
                                 << "0" << 3 << refused;
        QTest::newRow("typed past the last page") << "type"
                                                  << "past" << 3 << refused;
        // An empty box is ignored, with no message.
        QTest::newRow("nothing typed") << "type"
                                       << "" << 3 << "";
    }
    void viewerNavigation() {
        QFETCH(QString, action);
        QFETCH(QString, argument);
        QFETCH(int, expected);
        QFETCH(QString, message);
        TestFolder f;
        // 300 receipts give more than ten pages of the total report.
        addReceipts(f, 300);
        Report report = totalOfAll(f);
        const int pages = report.pageCount();
        QVERIFY(pages > 10);
        if (expected < 0)
            expected = pages - 1;
        ReportViewer viewer;
        QVERIFY(showReport(viewer, report, 1000));
        // The window must be active for key presses to reach it.
        viewer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        auto *area = viewer.findChild<QAbstractScrollArea *>(QStringLiteral("pageScrollArea"));
        auto *label = viewer.findChild<QLabel *>(QStringLiteral("pageLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), pageLabel(0, pages));
        // Index 3 is the starting page for every row.
        viewer.showPage(3);
        QCOMPARE(label->text(), pageLabel(3, pages));
        seam::testing::clear();

        if (action == QLatin1String("button")) {
            QTest::mouseClick(viewer.findChild<QPushButton *>(argument), Qt::LeftButton);
        } else if (action == QLatin1String("key")) {
            // The scroll area holds the keyboard, so Ctrl+Home and Ctrl+End go to it.
            QCOMPARE(viewer.focusWidget(), viewer.findChild<QWidget *>(QStringLiteral("pageScrollArea")));
            QTest::keyClick(viewer.focusWidget(),
                            argument == QLatin1String("Home") ? Qt::Key_Home : Qt::Key_End,
                            Qt::ControlModifier);
        } else {
            auto *box = viewer.findChild<QLineEdit *>(QStringLiteral("pageNumberBox"));
            QVERIFY(box);
            // A click puts the keyboard in the number box before anything is typed.
            QTest::mouseClick(box, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), box);
            // past is typed as the page count plus one.
            typeText(box, argument == QLatin1String("past") ? QString::number(pages + 1) : argument);
            QTest::keyClick(box, Qt::Key_Return);
        }
        QCOMPARE(viewer.currentPage(), expected);
        const auto [first, last] = viewer.visiblePages();
        QVERIFY(first <= expected && expected <= last);
        QCOMPARE(label->text(), pageLabel(expected, pages));
        if (message.isEmpty()) {
            QVERIFY(seam::testing::shown().isEmpty());
        } else {
            QCOMPARE(seam::testing::shown().size(), 1);
            QCOMPARE(seam::testing::shown().at(0).text, message.arg(pages));
            QCOMPARE(seam::testing::shown().at(0).title, QStringLiteral("توجه"));
        }
        // First and previous are enabled only away from the first page; next and last only away
        // from the last.
        for (const char *name : {"firstPageButton", "previousPageButton"})
            QCOMPARE(viewer.findChild<QPushButton *>(QLatin1String(name))->isEnabled(), expected > 0);
        for (const char *name : {"nextPageButton", "lastPageButton"})
            QCOMPARE(viewer.findChild<QPushButton *>(QLatin1String(name))->isEnabled(), expected < pages - 1);

        // The keys act on the pages again, whatever the box made of the
        // number.
        QWidget *keys = QApplication::focusWidget();
        QCOMPARE(keys, area);
        {
            const double top = viewer.pageRect(0).top();
            // On the last page Page Down cannot move, so Page Up goes first. The second key must
            // return the page exactly to where it was.
            const bool atEnd = expected == pages - 1;
            QTest::keyClick(keys, atEnd ? Qt::Key_PageUp : Qt::Key_PageDown);
            QVERIFY(atEnd ? viewer.pageRect(0).top() > top : viewer.pageRect(0).top() < top);
            QTest::keyClick(keys, atEnd ? Qt::Key_PageDown : Qt::Key_PageUp);
            QCOMPARE(viewer.pageRect(0).top(), top);
        }
    }

    // The button row at every size the viewer's window takes (its normal
    // size, maximized on the smallest screen and on a larger one), with a
    // page count of five digits and the last page shown: every control
    // wholly in the viewer and as wide as its text, none over another, a gap
    // between neighbours. The one report serves every size.
    void viewerButtonRowKeepsApart() {
        TestFolder f;
        // 45455 receipts at one per page give a five-digit page count.
        addReceipts(f, 45455);
        Report report = onePerPage(f);
        report.readData();
        const int pages = report.pageCount();
        QVERIFY(pages >= 45455 && pages < 100000);
        // In a window as the report window holds it: sized by the window,
        // whatever its own layout would ask.
        QWidget host;
        // The host is right-to-left, so the row is checked in that direction.
        host.setLayoutDirection(Qt::RightToLeft);
        auto *viewer = new ReportViewer(&host);
        for (const QSize window : {QSize(800, 600), QSize(1024, 768), QSize(1280, 1024)}) {
            const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
            host.resize(window);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            // What the report window leaves its viewer.
            viewer->resize(twips::toPixels(twips::fromPixels(window.width()) - 100),
                           twips::toPixels(twips::fromPixels(window.height()) - 500));
            // The viewer is 100 twips narrower and 500 twips shorter than the window, converted
            // through twips. The source is set again at each size.
            viewer->setReportSource(&report);
            viewer->viewReport();
            // On the last page the label holds its longest text, the five-digit count twice.
            viewer->lastPage();
            // Posted layout requests are applied before positions are read.
            QCoreApplication::sendPostedEvents();
            auto *label = viewer->findChild<QLabel *>(QStringLiteral("pageLabel"));
            QCOMPARE(label->text(), pageLabel(pages - 1, pages));
            QList<QWidget *> row = buttonRow(*viewer);
            for (QWidget *w : row) {
                const QString what = size + QLatin1Char(' ') + w->objectName();
                QVERIFY2(w->isVisible(), qPrintable(what));
                // Each control lies wholly inside the viewer.
                QVERIFY2(w->x() >= 0 && w->geometry().right() < viewer->width(), qPrintable(what));
                // A button as wide as its text with the frame beside it, the
                // label's text within its margins.
                int room = w->width(), needed = 0;
                if (auto *button = qobject_cast<QPushButton *>(w)) {
                    // A button's room is its width less the style's margin on each side.
                    room -= 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
                    needed = button->fontMetrics().horizontalAdvance(button->text());
                } else if (w == label) {
                    // The label's room is its contents rectangle, inside its margins.
                    room = label->contentsRect().width();
                    needed = label->fontMetrics().horizontalAdvance(label->text());
                }
                QVERIFY2(room >= needed,
                         qPrintable(QStringLiteral("%1: %2 of room, needs %3").arg(what).arg(room).arg(needed)));
            }
            // Sorted by x so that neighbours are compared whatever the layout direction.
            std::sort(row.begin(), row.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
            for (int i = 1; i < row.size(); ++i) {
                // The space between one control's right edge and the next control's left edge must
                // be at least 4 pixels.
                const int gap = row.at(i)->x() - row.at(i - 1)->geometry().right() - 1;
                QVERIFY2(gap >= 4, qPrintable(QStringLiteral("%1: %2 and %3 %4 px apart")
                                                  .arg(size, row.at(i - 1)->objectName(),
                                                       row.at(i)->objectName())
                                                  .arg(gap)));
            }
        }
    }

    // Nothing in the button row moves while a report is read: from the
    // viewer still empty, through pages coming in and their count growing by
    // a digit, to the read complete.
    void viewerButtonRowStillWhileRead() {
        TestFolder f;
        // 1500 receipts at one per page, so the page count grows from one digit to four during the
        // read.
        addReceipts(f, 1500);
        Report report = onePerPage(f);
        ReportViewer viewer;
        viewer.resize(1000, 700);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        const QList<QWidget *> row = buttonRow(viewer);
        const auto geometries = [&] {
            QCoreApplication::sendPostedEvents(); // the layout's own requests
            QList<QRect> g;
            for (QWidget *w : row)
                g << w->geometry();
            return g;
        };
        // The read is begun but not run, so the viewer first shows a report with no pages yet.
        report.beginRead();
        viewer.setReportSource(&report);
        viewer.viewReport();
        const QList<QRect> start = geometries();
        int steps = 0;
        bool shownWhileReading = false;
        // readStep returns true once the read is complete; after each step the viewer is told the
        // pages changed.
        while (!report.readStep(0)) {
            viewer.pagesChanged();
            ++steps;
            shownWhileReading = shownWhileReading || viewer.shownReport() == &report;
            // After every step the row's geometry must equal the starting geometry.
            QCOMPARE(geometries(), start);
        }
        viewer.pagesChanged();
        // More than three steps show the read came in pieces, and the report was shown before it
        // was complete.
        QVERIFY(steps > 3);
        QVERIFY(shownWhileReading);
        QVERIFY(report.pageCount() >= 1000);
        QCOMPARE(viewer.findChild<QLabel *>(QStringLiteral("pageLabel"))->text(),
                 pageLabel(0, report.pageCount()));
        QCOMPARE(geometries(), start);
        // Nor does paging move it.
        viewer.lastPage();
        QCOMPARE(geometries(), start);
    }

    // The page shown follows the scroll bar: at its end the last page, in
    // its middle a middle page, at its start the first; Page Down and Page
    // Up move one screen, the arrows a little, sideways too.
    void viewerFollowsScrollBarAndKeys() {
        TestFolder f;
        addReceipts(f, 300);
        Report report = totalOfAll(f);
        const int pages = report.pageCount();
        ReportViewer viewer;
        QVERIFY(showReport(viewer, report, 1000));
        // At zoom 2 the page overflows the view in both directions, so both bars can move.
        viewer.setZoom(2.0);
        auto *area = viewer.findChild<QAbstractScrollArea *>(QStringLiteral("pageScrollArea"));
        auto *label = viewer.findChild<QLabel *>(QStringLiteral("pageLabel"));
        QScrollBar *bar = area->verticalScrollBar();
        // With the bar at its end the last page is shown, and next is disabled there.
        bar->setValue(bar->maximum());
        QCOMPARE(viewer.currentPage(), pages - 1);
        QCOMPARE(label->text(), pageLabel(pages - 1, pages));
        QVERIFY(!viewer.findChild<QPushButton *>(QStringLiteral("nextPageButton"))->isEnabled());
        bar->setValue(bar->maximum() / 2);
        // At the bar's middle, the current page is within one of the middle page.
        QVERIFY(qAbs(viewer.currentPage() - pages / 2) <= 1);
        QCOMPARE(label->text(), pageLabel(viewer.currentPage(), pages));
        QVERIFY(viewer.findChild<QPushButton *>(QStringLiteral("nextPageButton"))->isEnabled());
        QVERIFY(viewer.findChild<QPushButton *>(QStringLiteral("previousPageButton"))->isEnabled());

        // The keys go to the page area, which has the keyboard from the start.
        QWidget *keys = viewer.focusWidget();
        QCOMPARE(keys, area);
        // One viewport height is the Page Down step.
        const int screen = area->viewport()->height();
        struct Move {
            Qt::Key key;
            double down, left; // how far the page moves, in pixels
        };
        QScrollBar *sideways = area->horizontalScrollBar();
        // The horizontal bar is centred so that Left and Right both have room to move.
        sideways->setValue(sideways->maximum() / 2);
        // Page Down moves the page up by one screen and Page Up moves it back. The arrows move it
        // 40 pixels: Left brings the left part in by moving the page right.
        for (const Move &m :
             {Move{Qt::Key_PageDown, -double(screen), 0}, Move{Qt::Key_PageUp, double(screen), 0},
              Move{Qt::Key_Down, -40, 0}, Move{Qt::Key_Up, 40, 0}, Move{Qt::Key_Left, 0, 40},
              Move{Qt::Key_Right, 0, -40}}) {
            const QRectF before = viewer.pageRect(0);
            QTest::keyClick(keys, m.key);
            const QRectF after = viewer.pageRect(0);
            // Each move must be right to within a pixel in both directions.
            QVERIFY2(qAbs(after.top() - before.top() - m.down) <= 1 &&
                         qAbs(after.left() - before.left() - m.left) <= 1,
                     qPrintable(QStringLiteral("key %1: moved %2 down, %3 left")
                                    .arg(m.key)
                                    .arg(after.top() - before.top())
                                    .arg(after.left() - before.left())));
        }
        // Back at the top, the first page and its label return.
        bar->setValue(0);
        QCOMPARE(viewer.currentPage(), 0);
        QCOMPARE(label->text(), pageLabel(0, pages));
    }

    // Zoomed in wider than the window, a right-to-left page shows its right
    // edge first, with the scroll bar's handle at the bar's right end; the
    // handle moved to the left brings the page's left part in; a zoom keeps
    // the part of the page in view.
    void viewerRightToLeftOffset_data() {
        QTest::addColumn<int>("zoomIns");
        // Zoom steps taken before the checks; both counts leave the sheet wider than the view.
        QTest::newRow("zoomed in twice") << 2;
        QTest::newRow("zoomed in six times") << 6;
    }
    void viewerRightToLeftOffset() {
        QFETCH(int, zoomIns);
        TestFolder f;
        addReceipts(f, 30);
        Report report = totalOfAll(f);
        ReportViewer viewer;
        QVERIFY(showReport(viewer, report, 1000));
        // Zoomed through the button, as an operator would.
        for (int i = 0; i < zoomIns; ++i)
            QTest::mouseClick(viewer.findChild<QPushButton *>(QStringLiteral("zoomInButton")),
                              Qt::LeftButton);
        QCoreApplication::processEvents();
        auto *area = viewer.findChild<QAbstractScrollArea *>(QStringLiteral("pageScrollArea"));
        QScrollBar *bar = area->horizontalScrollBar();
        const int width = area->viewport()->width();
        QVERIFY(viewer.sheetSize().width() > width);
        QVERIFY(bar->isVisible());

        // The right edge in view, the handle at the right end of its bar.
        QRectF page = viewer.pageRect(0);
        // The page's right edge lies within 30 pixels of the view's right edge, and its left edge
        // is off screen.
        QVERIFY2(page.right() <= width && page.right() > width - 30,
                 qPrintable(QString::number(page.right())));
        QVERIFY(page.left() < 0);
        QRect handle = handleRect(bar);
        // The handle's right edge lies within half its width plus 20 pixels of the bar's end.
        QVERIFY2(handle.right() >= bar->width() - handle.width() / 2 - 20,
                 qPrintable(QString::number(handle.x())));
        // As painted: the grey beside the sheet's right edge, white within.
        const QImage image = area->viewport()->grab().toImage();
        // 40 pixels below the page's top, inside the sheet.
        const int y = int(page.top() + 40);
        // 3 pixels in from the viewport's right edge is the grey beside the sheet, and 4 pixels
        // inside the page's right edge is white paper. Near the left edge the sheet fills the
        // view.
        QCOMPARE(QColor(image.pixel(width - 3, y)), QColor(0x80, 0x80, 0x80));
        QCOMPARE(QColor(image.pixel(int(page.right()) - 4, y)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(2, y)), QColor(Qt::white));

        // The handle moved to the left moves the page to the right.
        for (int value : {bar->maximum() / 3, 2 * bar->maximum() / 3, bar->maximum()}) {
            // Raising the bar's value moves its handle left and the page right, the reverse of a
            // left-to-right bar.
            const QRectF before = viewer.pageRect(0);
            const QRect handleBefore = handleRect(bar);
            bar->setValue(value);
            QVERIFY(handleRect(bar).x() < handleBefore.x());
            QVERIFY(viewer.pageRect(0).left() > before.left());
        }
        page = viewer.pageRect(0);
        // At the maximum the page's left edge is in view, within 30 pixels.
        QVERIFY2(page.left() >= 0 && page.left() < 30, qPrintable(QString::number(page.left())));
        QVERIFY(page.right() > width);

        // A zoom keeps the part in view: the point in the middle of the
        // window, and an edge in view stays in view.
        bar->setValue(bar->maximum() / 2);
        // The fraction of the page's width under the view's middle; 0.5 means the page's own
        // middle.
        auto middle = [&] {
            const QRectF r = viewer.pageRect(0);
            return (width / 2.0 - r.left()) / r.width();
        };
        const double before = middle();
        viewer.zoomIn();
        // A zoom keeps that point within 2% of where it was.
        QVERIFY2(qAbs(middle() - before) < 0.02,
                 qPrintable(QStringLiteral("%1 %2").arg(before).arg(middle())));
        // The bar at its minimum shows the right edge, which stays in view after the zoom.
        bar->setValue(bar->minimum());
        viewer.zoomIn();
        page = viewer.pageRect(0);
        QVERIFY(page.right() <= width && page.right() > width - 30);
    }

    // Ctrl+P prints the shown report, through the print seam of the tests;
    // with no printer chosen nothing is printed.
    void viewerPrintsWithCtrlP() {
        TestFolder f;
        addMasterData(f);
        addReceipt(f, {7, 14030105, 1234567, 2, 2, 15000, 7000, 250000});
        Report report = receiptSeven(f);
        ReportViewer viewer;
        viewer.resize(900, 700);
        viewer.show();
        viewer.setReportSource(&report);
        viewer.viewReport();
        seam::testing::clear();
        // The scroll area holds the keyboard, so Ctrl+P reaches the viewer.
        QCOMPARE(viewer.focusWidget(), viewer.findChild<QWidget *>(QStringLiteral("pageScrollArea")));
        // No printer has been chosen yet, so nothing is printed and no file appears.
        QTest::keyClick(viewer.focusWidget(), Qt::Key_P, Qt::ControlModifier);
        const QString pdf = f.file(QStringLiteral("printed.pdf"));
        QVERIFY(!QFile::exists(pdf));
        // The next print goes to this PDF file instead of a printer.
        ReportViewer::printNextToFile(pdf);
        QTest::keyClick(viewer.focusWidget(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(finishOutput(&viewer));
        QVERIFY(QFile::exists(pdf));
        QVERIFY(comparable(pdfText(pdf)).contains(comparable(QStringLiteral("سيمان"))));
        // A successful print shows no message.
        QVERIFY(seam::testing::shown().isEmpty());
    }
};

// Templates that must not open. Kept out of the test class: moc does not
// read raw string literals.
void templateRejectedRows() {
    QTest::addColumn<QString>("text");
    // A valid head for an A4 portrait page with 10 mm margins, reading two tables and declaring
    // harf. Each row adds or changes one thing.
    QString head = R"({"format": "tolvar-report", "version": 1,
        "page": {"size": "A4", "orientation": "portrait", "margin": 10},
        "tables": ["QrMain", "TblSeting"], "formulaFields": {"harf": "''"},)";
    // A 10 mm detail band whose items replace %1; the band also closes the template.
    const QString detail = R"("detail": {"height": 10, "items": [%1]}})";
    // Puts the given items into the detail band after the head.
    auto with = [&](const QString &items) { return head + detail.arg(items); };

    QTest::newRow("not JSON") << "<report/>";
    QTest::newRow("empty file") << "";
    QTest::newRow("other format") << R"({"format": "crystal", "version": 1})";
    // A key outside the template's format is refused, not ignored.
    QTest::newRow("unknown key") << head + R"("colour": "red", )" + detail.arg("");
    // A template without a detail band.
    QTest::newRow("no detail") << head + R"("title": "x"})";
    QTest::newRow("unknown item") << with(
        R"({"type": "image", "right": 0, "top": 0, "width": 5, "height": 5})");
    // A misspelt key counts as an unknown key.
    QTest::newRow("misspelt item key")
        << with(R"({"type": "text", "text": "x", "rigth": 0, "top": 0, "width": 5, "height": 5})");
    // Top 8 plus height 5 is 13 mm, below the bottom of the 10 mm band.
    QTest::newRow("below its band") << with(
        R"({"type": "text", "text": "x", "right": 0, "top": 8, "width": 5, "height": 5})");
    // Right 180 plus width 20 is 200 mm, more than the 190 mm left between A4's 210 mm and two 10
    // mm margins.
    QTest::newRow("beyond the margin")
        << with(R"({"type": "text", "text": "x", "right": 180, "top": 0, "width": 20, "height": 5})");
    // A field must name its table.
    QTest::newRow("field without table")
        << with(R"({"type": "field", "field": "NetW", "right": 0, "top": 0, "width": 5, "height": 5})");
    // The table must be one the template reads.
    QTest::newRow("table not read") << with(
        R"({"type": "field", "field": "TblMain.id", "right": 0, "top": 0, "width": 5, "height": 5})");
    // A formula item must name a declared formula field.
    QTest::newRow("undeclared formula field")
        << with(R"({"type": "formula", "name": "Stdate", "right": 0, "top": 0, "width": 5, "height": 5})");
    // Only known number formats are accepted.
    QTest::newRow("unknown number format")
        << with(R"({"type": "sum", "field": "QrMain.NetW", "format": "#.##0", "right": 0, "top": 0,
                    "width": 5, "height": 5})");
    // A field of the current row may not stand in the page header.
    QTest::newRow("row field in the page header")
        << head + R"("pageHeader": {"height": 10, "items": [{"type": "field", "field": "QrMain.ID",
                      "right": 0, "top": 0, "width": 5, "height": 5}]}, )" +
               detail.arg("");
    // The template's own selection is parsed when the template opens.
    QTest::newRow("own selection does not parse")
        << head + R"("selection": "{QrMain.ID} = ", )" + detail.arg("");
    // TblMain takes TblSeting's place in the tables list, and that is refused.
    QTest::newRow("unknown table") << QString(head).replace("\"TblSeting\"", "\"TblMain\"") + detail.arg("");
    // A 300 mm band is taller than the 297 mm A4 page.
    QTest::newRow("detail taller than the page") << head + R"("detail": {"height": 300, "items": []}})";
    // harf's value becomes bare text instead of a quoted literal.
    QTest::newRow("bad formula text") << QString(head).replace("\"''\"", "\"harf\"") + detail.arg("");
}

// Creates the application QtTest needs for widgets and runs each private slot in turn.
QTEST_MAIN(TestReports)
#include "test_reports.moc"
