// The station's common routines: Jalali calendar, number words, numeric key
// filter and number reading.

#include "platform/seams.h"
#include "station/common/number_filter.h"
#include "station/common/number_reading.h"
#include "station/common/number_words.h"
#include "station/common/shamsi.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Sends one key press and release carrying the whole text and the modifiers,
// as one key of a keyboard layout may type several characters (QTest can
// only type Latin-1).
void sendOneKey(QWidget *w, const QString &text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The key code is 0, so the receiving widget can only go by the event's text, as it must for
    // characters that have no Qt key.
    QKeyEvent press(QEvent::KeyPress, 0, mods, text);
    QKeyEvent release(QEvent::KeyRelease, 0, mods, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

} // namespace

// Covers the Jalali calendar, number words, the numeric key filter installed on line edits, and
// number reading. Each _data function feeds the test of the same name row by row.
class TestCommon : public QObject {
    Q_OBJECT

private slots:
    // Seams are switched on once for the whole run. cleanup then resets the fixed clock to an
    // empty QDateTime and calls clear, so a time or record set by one test does not reach the
    // next.
    void initTestCase() { seam::testing::enable(); }
    void cleanup() {
        seam::testing::setNow({});
        seam::testing::clear();
    }

    // --- Jalali calendar -------------------------------------------------

    void shamsiToday_data() {
        QTest::addColumn<QDate>("gregorian");
        QTest::addColumn<qint32>("day");
        QTest::addColumn<QString>("text");
        // Days are yyyymmdd integers: 14021229 is year 1402, month 12, day 29. ShamsiText writes
        // that day with slashes and a two-digit month and day.
        QTest::newRow("last day of 1402") << QDate(2024, 3, 19) << 14021229 << "1402/12/29";
        QTest::newRow("new year in a year divisible by 4") << QDate(2024, 3, 20) << 14030101 << "1403/01/01";
        QTest::newRow("first day of month 7") << QDate(2024, 9, 22) << 14030701 << "1403/07/01";
        QTest::newRow("end of a Gregorian year") << QDate(2024, 12, 31) << 14031011 << "1403/10/11";
        QTest::newRow("start of a Gregorian year") << QDate(2025, 1, 1) << 14031012 << "1403/10/12";
        // 1403 is a leap year, so its month 12 has a day 30, and 1404 begins on 21 March, a day
        // later in the Gregorian year than 1403 began.
        QTest::newRow("Esfand 30 of a leap year") << QDate(2025, 3, 20) << 14031230 << "1403/12/30";
        QTest::newRow("new year in another year") << QDate(2025, 3, 21) << 14040101 << "1404/01/01";
        QTest::newRow("Esfand 29") << QDate(2026, 3, 20) << 14041229 << "1404/12/29";
        QTest::newRow("new year 1407") << QDate(2028, 3, 20) << 14070101 << "1407/01/01";
        QTest::newRow("last day of 1407") << QDate(2029, 3, 19) << 14071229 << "1407/12/29";
        // 1407 is not a leap year, and the gap between leap years 1403 and 1408 is five years.
        // These rows therefore fail any plain every-fourth-year rule.
        QTest::newRow("new year 1408 on 20 March") << QDate(2029, 3, 20) << 14080101 << "1408/01/01";
        QTest::newRow("Esfand 30 of 1408") << QDate(2030, 3, 20) << 14081230 << "1408/12/30";
        QTest::newRow("new year 1409") << QDate(2030, 3, 21) << 14090101 << "1409/01/01";
        QTest::newRow("new year 1412") << QDate(2033, 3, 20) << 14120101 << "1412/01/01";
        // Rows from 1370 and 1371 reach back before the other rows, so the conversion is checked
        // on both sides of the Gregorian 2000s.
        QTest::newRow("Esfand 30 of 1370") << QDate(1992, 3, 20) << 13701230 << "1370/12/30";
        QTest::newRow("new year 1371") << QDate(1992, 3, 21) << 13710101 << "1371/01/01";
    }

    void shamsiToday() {
        QFETCH(QDate, gregorian);
        QFETCH(qint32, day);
        QFETCH(QString, text);
        QCOMPARE(ShamsiFromGregorian(gregorian), day);
        QCOMPARE(ShamsiText(day), text);
        // Through the clock, one second before midnight.
        seam::testing::setNow(QDateTime(gregorian, QTime(23, 59, 59)));
        // With the clock fixed at 23:59:59, ShamsiToday must still give the same day, so the time
        // part never rolls the day over.
        QCOMPARE(ShamsiToday(), day);
        QCOMPARE(ShamsiTodayText(), text);
    }

    // A year under 1000 is written with three digits and is not padded: 9990105 gives 999/01/05.
    void shamsiTextOfShortYear() { QCOMPARE(ShamsiText(9990105), QStringLiteral("999/01/05")); }

    void validShamsiDate_data() {
        QTest::addColumn<qint32>("n");
        QTest::addColumn<bool>("valid");
        // Every row is a yyyymmdd integer. Day 30 of month 12 is valid only in a leap year, and
        // day 31 only in months 1 to 6.
        QTest::newRow("Esfand 30 of a leap year") << 14031230 << true;
        QTest::newRow("Esfand 30 of a common year") << 14041230 << false;
        QTest::newRow("day 31 of month 6") << 14030631 << true;
        QTest::newRow("day 31 of month 7") << 14030731 << false;
        QTest::newRow("Esfand 29 of a common year") << 14041229 << true;
        QTest::newRow("month 13") << 14031301 << false;
        QTest::newRow("month 0") << 14030001 << false;
        QTest::newRow("day 0") << 14030100 << false;
        // 100100 is year 10, month 1, day 0 and is refused for its day. 100101, year 10, month 1,
        // day 1, is taken.
        QTest::newRow("100100") << 100100 << false;
        QTest::newRow("smallest day") << 100101 << true;
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("largest eight digits") << 99991231 << false;
        QTest::newRow("Esfand 30 of 1407, no leap year") << 14071230 << false;
        QTest::newRow("Esfand 30 of 1408, a leap year") << 14081230 << true;
        QTest::newRow("Esfand 30 of 1370, a leap year") << 13701230 << true;
        QTest::newRow("Esfand 30 of 1371, no leap year") << 13711230 << false;
        // Year 32767 is the largest a qint16 holds, which is ShamsiYear's return type. Day 29 of
        // month 12 is valid in that year, day 31 never is, and 327680101, one year past it, is
        // refused.
        QTest::newRow("year 32767, Esfand 31") << 327671231 << false;
        QTest::newRow("year 32767, Esfand 29") << 327671229 << true;
        // Negative numbers and numbers whose year would not fit in 16 bits are refused, up to the
        // largest qint32.
        QTest::newRow("negative") << -14030101 << false;
        QTest::newRow("minus one") << -1 << false;
        QTest::newRow("year beyond 16 bits") << 400000000 << false;
        QTest::newRow("just beyond the year's range") << 327680101 << false;
        QTest::newRow("largest 32-bit") << std::numeric_limits<qint32>::max() << false;
    }

    void validShamsiDate() {
        QFETCH(qint32, n);
        QFETCH(bool, valid);
        QCOMPARE(ValidShamsiDate(n), valid);
        // The check shows no seam message for any row, valid or invalid.
        QVERIFY(seam::testing::shown().isEmpty()); // no message, whatever the value
    }

    void shamsiParts() {
        // 14031230 splits into year 1403, month 12 and day 30. The expected values are cast to
        // qint16 and quint8 because QCOMPARE needs both sides to have the same type.
        QCOMPARE(ShamsiYear(14031230), qint16(1403));
        QCOMPARE(ShamsiMonth(14031230), quint8(12));
        QCOMPARE(ShamsiDay(14031230), quint8(30));
        QCOMPARE(ShamsiYear(99991231), qint16(9999));
    }

    void shamsiMonthDays_data() {
        QTest::addColumn<qint32>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        // Months 1 to 6 have 31 days, months 7 to 11 have 30, and month 12 has 30 in a leap year
        // and 29 otherwise. A negative year gives 29, and months 0 and 13 give 0.
        QTest::newRow("month 1") << 1403 << 1 << 31;
        QTest::newRow("month 6") << 1403 << 6 << 31;
        QTest::newRow("month 7") << 1403 << 7 << 30;
        QTest::newRow("month 11") << 1403 << 11 << 30;
        QTest::newRow("Esfand of leap year 1403") << 1403 << 12 << 30;
        QTest::newRow("Esfand of 1404") << 1404 << 12 << 29;
        QTest::newRow("Esfand of 1402") << 1402 << 12 << 29;
        QTest::newRow("Esfand of 1407") << 1407 << 12 << 29;
        QTest::newRow("Esfand of leap year 1408") << 1408 << 12 << 30;
        QTest::newRow("Esfand, negative year") << -1 << 12 << 29;
        QTest::newRow("month 0") << 1403 << 0 << 0;
        QTest::newRow("month 13") << 1403 << 13 << 0;
    }

    void shamsiMonthDays() {
        QFETCH(qint32, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QCOMPARE(ShamsiMonthDays(year, quint8(month)), days);
    }

    // The leap years of the calendar as published, not every fourth year.
    void leapYears() {
        // The expected leap years from 1365 to 1424. Each year in the range is checked through
        // ShamsiMonthDays and again through ValidShamsiDate of day 30 of month 12, so the two
        // functions must agree.
        const QList<int> leap = {1366, 1370, 1375, 1379, 1383, 1387, 1391, 1395,
                                 1399, 1403, 1408, 1412, 1416, 1420, 1424};
        for (int year = 1365; year <= 1424; ++year) {
            const int expected = leap.contains(year) ? 30 : 29;
            // QFAIL names the first wrong year with both day counts, which a bare QCOMPARE would
            // not.
            if (ShamsiMonthDays(year, 12) != expected)
                QFAIL(qPrintable(QStringLiteral("Esfand of %1 has %2 days, expected %3")
                                     .arg(year)
                                     .arg(ShamsiMonthDays(year, 12))
                                     .arg(expected)));
            QCOMPARE(ValidShamsiDate(year * 10000 + 1230), expected == 30);
        }
    }

    // Every day of 1901 to 2099 is a valid Jalali day, one after the other.
    void consecutiveDays() {
        // Starts from the day before the range, so the first step already has a previous day to
        // compare against.
        qint32 previous = ShamsiFromGregorian(QDate(1900, 12, 31));
        for (QDate d(1901, 1, 1); d <= QDate(2099, 12, 31); d = d.addDays(1)) {
            const qint32 day = ShamsiFromGregorian(d);
            const int y = ShamsiYear(previous), m = ShamsiMonth(previous);
            qint32 next;
            // The expected next day is built from the previous one: the next day of the same
            // month, else day 1 of the next month, else month 1, day 1 of the next year. For
            // example 14031230 is followed by 14040101.
            if (ShamsiDay(previous) < ShamsiMonthDays(y, quint8(m)))
                next = previous + 1;
            else if (m < 12)
                next = y * 10000 + (m + 1) * 100 + 1;
            else
                next = (y + 1) * 10000 + 101;
            // Fails on the first Gregorian day whose result is invalid or does not follow the
            // previous day, and reports it in ISO form.
            if (!ValidShamsiDate(day) || day != next)
                QFAIL(qPrintable(QStringLiteral("%1 gives %2, expected %3")
                                     .arg(d.toString(Qt::ISODate))
                                     .arg(day)
                                     .arg(next)));
            previous = day;
        }
        // The last day must be 14781011, so the walk reached the end of the range on the right
        // Jalali day.
        QCOMPARE(previous, 14781011);
    }

    // --- Number words ----------------------------------------------------

    void numberToWords_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("words");
        // The expected strings are exact, blanks included. The text for 50 starts with a blank
        // that stays inside larger numbers, so the rows for 150 and 1,050 have two blanks before
        // that word.
        QTest::newRow("zero") << double(0) << QStringLiteral("صفر");
        QTest::newRow("21") << double(21) << QStringLiteral("بيست و يك");
        QTest::newRow("50 keeps its blank") << double(50) << QStringLiteral(" پنجاه");
        QTest::newRow("100") << double(100) << QStringLiteral("يكصد");
        QTest::newRow("110") << double(110) << QStringLiteral("يكصد و ده");
        QTest::newRow("150") << double(150) << QStringLiteral("يكصد و  پنجاه");
        QTest::newRow("999") << double(999) << QStringLiteral("نهصد و نود و نه");
        QTest::newRow("1,000") << double(1000) << QStringLiteral("يك هزار");
        QTest::newRow("1,050") << double(1050) << QStringLiteral("يك هزار و  پنجاه");
        QTest::newRow("12,345") << double(12345) << QStringLiteral("دوازده هزار و سيصد و چهل و پنج");
        QTest::newRow("50,000") << double(50000) << QStringLiteral(" پنجاه هزار");
        // Zero groups add no words: 2,000,500 names only millions and hundreds. The largest row,
        // 999,999,999,999, fills all four groups.
        QTest::newRow("2,000,500") << double(2000500) << QStringLiteral("دو ميليون و پانصد");
        QTest::newRow("1,000,000") << double(1000000) << QStringLiteral("يك ميليون");
        QTest::newRow("1,000,000,000") << double(1000000000) << QStringLiteral("يك ميليارد");
        QTest::newRow("1,000,000,001") << double(1000000001) << QStringLiteral("يك ميليارد و يك");
        QTest::newRow("1,002,000,000") << double(1002000000) << QStringLiteral("يك ميليارد و دو ميليون");
        QTest::newRow("1,000,003,000") << double(1000003000) << QStringLiteral("يك ميليارد و سه هزار");
        QTest::newRow("999,999,999,999") << double(999999999999.0)
                                         << QStringLiteral("نهصد و نود و نه ميليارد و نهصد و نود و نه ميليون "
                                                           "و نهصد و نود و نه هزار و نهصد و نود و نه");
        // 10^12 and above give a fixed out-of-range message with a trailing blank instead of
        // words. Negative values give an empty string.
        QTest::newRow("10^12") << double(1e12) << QStringLiteral("عدد وارد شده خارج از محدوده مي باشد ");
        QTest::newRow("negative") << double(-5) << QStringLiteral("");
        QTest::newRow("negative large") << double(-12345) << QStringLiteral("");
        // Fractions are rounded to the nearest whole number, with halves going to the even one:
        // 0.5 gives zero, 1.5 and 2.5 both give two, 999.5 gives 1,000, and 1234.4 gives 1,234.
        QTest::newRow("0.5 to even 0") << double(0.5) << QStringLiteral("صفر");
        QTest::newRow("1.5 to 2") << double(1.5) << QStringLiteral("دو");
        QTest::newRow("2.5 to even 2") << double(2.5) << QStringLiteral("دو");
        QTest::newRow("999.5 to 1,000") << double(999.5) << QStringLiteral("يك هزار");
        QTest::newRow("1,234.4") << double(1234.4) << QStringLiteral("يك هزار و دويست و سي و چهار");
    }

    void numberToWords() {
        QFETCH(double, x);
        QFETCH(QString, words);
        QCOMPARE(NumberToWords(x), words);
    }

    void hundredsToWords_data() {
        QTest::addColumn<qint16>("n");
        QTest::addColumn<QString>("words");
        // A single group of up to three digits. 0 gives an empty string here, whereas
        // NumberToWords(0) gives the word for zero.
        QTest::newRow("0") << qint16(0) << QStringLiteral("");
        QTest::newRow("7") << qint16(7) << QStringLiteral("هفت");
        QTest::newRow("19") << qint16(19) << QStringLiteral("نوزده");
        QTest::newRow("20") << qint16(20) << QStringLiteral("بيست");
        QTest::newRow("305") << qint16(305) << QStringLiteral("سيصد و پنج");
        QTest::newRow("420") << qint16(420) << QStringLiteral("چهارصد و بيست");
        QTest::newRow("555") << qint16(555) << QStringLiteral("پانصد و  پنجاه و پنج");
    }

    void hundredsToWords() {
        QFETCH(qint16, n);
        QFETCH(QString, words);
        QCOMPARE(HundredsToWords(n), words);
    }

    void numberToWordsNotANumber() {
        // NaN and minus infinity give an empty string, as negative values do.
        QCOMPARE(NumberToWords(std::nan("")), QString());
        QCOMPARE(NumberToWords(-INFINITY), QString());
    }

    // --- Numeric key filter ----------------------------------------------

    void filterNumberKey_data() {
        // FilterNumberKey returns the code to pass on, or 0 to drop the key. It may also rewrite
        // the code it is given, which keyAfter checks.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("keyAfter"); // the key code after the call
        // Digits and control codes 1 to 26, which include Backspace, Tab and Enter, pass
        // unchanged. Escape, space and the other ASCII rows are dropped.
        for (char c = '0'; c <= '9'; ++c)
            QTest::addRow("digit %c", c) << int(c) << int(c) << int(c);
        for (int c = 1; c <= 26; ++c)
            QTest::addRow("control %d", c) << c << c << c;
        QTest::newRow("escape") << 27 << 0 << 27;
        QTest::newRow("space") << 32 << 0 << 32;
        // Lower-case letters are still dropped, but the code is made upper-case first: 'a' (97)
        // leaves the call as 'A' (65) with a result of 0.
        QTest::newRow("a, made upper-case") << int('a') << 0 << int('A');
        QTest::newRow("z, made upper-case") << int('z') << 0 << int('Z');
        QTest::newRow("A") << int('A') << 0 << int('A');
        QTest::newRow("minus") << int('-') << 0 << int('-');
        QTest::newRow("decimal point") << int('.') << 0 << int('.');
        QTest::newRow("comma") << int(',') << 0 << int(',');
        // The digits of the Persian keyboard and the Arabic-Indic ones are
        // delivered as the digits 0 to 9 of the same value.
        for (int d = 0; d <= 9; ++d) {
            // Persian digit 0x06F0 + d and Arabic-Indic digit 0x0660 + d both come back as '0' +
            // d, in the result and in the code. For example 0x06F3 becomes '3' (51).
            QTest::addRow("Persian digit %d", d) << 0x06F0 + d << '0' + d << '0' + d;
            QTest::addRow("Arabic-Indic digit %d", d) << 0x0660 + d << '0' + d << '0' + d;
        }
        // Other Arabic-script characters are dropped and left unchanged, including the percent
        // sign and the two separators that sit next to the digits.
        QTest::newRow("Persian letter beh") << 0x0628 << 0 << 0x0628;
        QTest::newRow("Arabic percent sign") << 0x066A << 0 << 0x066A;
        QTest::newRow("Persian decimal separator") << 0x066B << 0 << 0x066B;
        QTest::newRow("Persian thousands separator") << 0x066C << 0 << 0x066C;
    }

    void filterNumberKey() {
        QFETCH(int, key);
        QFETCH(int, result);
        QFETCH(int, keyAfter);
        // The key is narrowed to qint16, the type FilterNumberKey takes. Every row's key fits in
        // it.
        qint16 code = qint16(key);
        QCOMPARE(int(FilterNumberKey(code)), result);
        QCOMPARE(int(code), keyAfter);
    }

    void numberBoxTyping() {
        QLineEdit box;
        installNumberFilter(&box);
        QSignalSpy returns(&box, &QLineEdit::returnPressed);
        // Letters, minus, point, blank, comma and plus are all dropped, so only 123456 remains,
        // and a keypad digit counts as a digit.
        QTest::keyClicks(&box, "12ab-3.4 5,AZ+6");
        QCOMPARE(box.text(), QStringLiteral("123456"));
        QTest::keyClick(&box, Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(box.text(), QStringLiteral("1234565"));
        // Enter passes as a control key when no Enter handler is set.
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(returns.count(), 1);
        // Editing keys keep working.
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Home);
        QTest::keyClick(&box, Qt::Key_Delete);
        QTest::keyClick(&box, Qt::Key_Right);
        QTest::keyClick(&box, Qt::Key_9);
        QCOMPARE(box.text(), QStringLiteral("293456"));
        // Escape is dropped by the filter, so it neither clears nor changes the text.
        QTest::keyClick(&box, Qt::Key_Escape);
        QCOMPARE(box.text(), QStringLiteral("293456"));
    }

    // Each row sends one key event whose text a number box must refuse. The rows cover a letter, a
    // separator, a format character sent with Ctrl+Shift, a code above 0x7FFF, a character typed
    // with Ctrl+Alt, and one outside the BMP, which is two QChars in one event.
    void numberBoxRefusesOtherScripts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Persian letter") << QStringLiteral("\u0628") << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("Persian thousands separator")
            << QStringLiteral("\u066C") << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("zero-width non-joiner, Ctrl+Shift")
            << QStringLiteral("\u200C") << (Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("character above 0x7FFF")
            << QStringLiteral("\uFE8D") << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("AltGr character") << QStringLiteral("@") << (Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("character outside the BMP")
            << QStringLiteral("\U0001F600") << Qt::KeyboardModifiers(Qt::NoModifier);
    }

    void numberBoxRefusesOtherScripts() {
        QFETCH(QString, text);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QLineEdit box;
        installNumberFilter(&box);
        sendOneKey(&box, text, modifiers);
        sendOneKey(&box, QStringLiteral("7"));
        // The box must end holding only 7: the refused key inserted nothing, and the 7 after it
        // still got through.
        QCOMPARE(box.text(), QStringLiteral("7"));
    }

    // Digits typed with the Persian keyboard layout land in the box as the
    // digits 0 to 9, in the order typed, next to Latin ones.
    void numberBoxTakesPersianDigits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Persian and Arabic-Indic digits become ASCII digits in the order typed, mixed freely
        // with Latin ones. Letters and minus in between are dropped.
        QTest::newRow("Persian digits")
            << QStringLiteral("\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9\u06F0")
            << QStringLiteral("1234567890");
        QTest::newRow("Arabic-Indic digits")
            << QStringLiteral("\u0660\u0661\u0662\u0669") << QStringLiteral("0129");
        QTest::newRow("mixed with Latin digits")
            << QStringLiteral("4\u06F25\u06609") << QStringLiteral("42509");
        QTest::newRow("letters still refused")
            << QStringLiteral("\u06F1\u0628\u06F2-") << QStringLiteral("12");
    }

    void numberBoxTakesPersianDigits() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit box;
        box.setMaxLength(20);
        installNumberFilter(&box);
        // textEdited fires once per character taken, so its count equals the length of the shown
        // text. A converted digit is one edit, and a refused key is none.
        QSignalSpy edits(&box, &QLineEdit::textEdited);
        for (QChar c : typed)
            sendOneKey(&box, QString(c));
        QCOMPARE(box.text(), shown);
        QCOMPARE(edits.count(), shown.size());
    }

    // The line edit of an editable list takes them the same way.
    void numberListTakesPersianDigits() {
        QComboBox combo;
        combo.setEditable(true);
        // The filter sits on the combo's line edit, but keys are sent to the combo itself and
        // reach the filtered line edit through it.
        installNumberFilter(combo.lineEdit());
        sendOneKey(&combo, QStringLiteral("\u06F3"));
        sendOneKey(&combo, QStringLiteral("\u0667"));
        QCOMPARE(combo.currentText(), QStringLiteral("37"));
    }

    void numberBoxShortcuts() {
        QLineEdit box;
        installNumberFilter(&box);
        QTest::keyClicks(&box, "42");
        // Ctrl+A, C, X and Z pass the filter as control keys, so select all, copy, cut and undo
        // still work.
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("42"));
        QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(box.text(), QString());
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("42"));
        // Pasted text goes through the filter: refused whole.
        QApplication::clipboard()->setText(QStringLiteral("a-1"));
        QTest::keyClick(&box, Qt::Key_End);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        // The text 42 stays as it was, without the 1 from the pasted a-1.
        QCOMPARE(box.text(), QStringLiteral("42"));
    }

    // Pasted text goes through the filter as typed keys do, and is taken
    // whole or not at all: a number copied from elsewhere is never stored
    // as another one.
    void numberBoxPaste_data() {
        QTest::addColumn<QString>("before"); // the box's text, all of it selected when "selected"
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        // The box's max length is six in every row, with the cursor at the end of the before text
        // unless all of it is selected.
        const int six = 6;
        QTest::newRow("Persian digits")
            << "" << false << six << QStringLiteral("\u06F1\u06F2\u06F3\u06F4") << "1234";
        QTest::newRow("Arabic-Indic digits") << "" << false << six << QStringLiteral("\u0660\u0669") << "09";
        QTest::newRow("exponent") << "" << false << six << "1e99"
                                  << "";
        QTest::newRow("minus") << "" << false << six << "-5000"
                               << "";
        QTest::newRow("fraction") << "" << false << six << "0.0001"
                                  << "";
        QTest::newRow("blank inside") << "" << false << six << "50 00"
                                      << "";
        QTest::newRow("Persian letter") << "" << false << six << QStringLiteral("12\u0628") << "";
        // Only a line end after the digits is tolerated: 8000 followed by CR LF gives 8000, while
        // a blank inside the digits refuses the whole paste.
        QTest::newRow("line end of a copied cell") << "" << false << six << "8000\r\n"
                                                   << "8000";
        QTest::newRow("longer than the box") << "" << false << six << "1234567"
                                             << "";
        // A paste that would make the text longer than the box is refused rather than cut short.
        // 12 plus 3456 fills the box to 123456, but 12 plus 34567 stays 12.
        QTest::newRow("fills the box") << "12" << false << six << "3456"
                                       << "123456";
        QTest::newRow("one too many for the box") << "12" << false << six << "34567"
                                                  << "12";
        // With all text selected, the pasted digits replace it. A refused paste leaves the old
        // text and its selection.
        QTest::newRow("in place of the selection") << "999999" << true << six << "42"
                                                   << "42";
        QTest::newRow("refused, the selection stays") << "999999" << true << six << "-42"
                                                      << "999999";
    }

    void numberBoxPaste() {
        QFETCH(QString, before);
        QFETCH(bool, selected);
        QFETCH(int, maxLength);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QLineEdit box;
        box.setMaxLength(maxLength);
        installNumberFilter(&box);
        box.setText(before);
        if (selected)
            box.selectAll();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), after);
    }

    // Every way text gets into a box without typing takes the one filter:
    // the paste keys, the box's own menu, a drop, the line edit of an
    // editable list.
    void numberBoxPasteWays_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        // Every way gets two rows, Persian digits that become 8000 and a minus that refuses the
        // whole paste, so each way converts and refuses alike.
        for (const char *way : {"Ctrl+V", "Shift+Insert", "menu", "drop", "list Ctrl+V", "list menu"}) {
            QTest::addRow("%s, Persian digits", way)
                << QString::fromLatin1(way) << QStringLiteral("\u06F8\u06F0\u06F0\u06F0") << "8000";
            QTest::addRow("%s, minus", way) << QString::fromLatin1(way) << "-5000"
                                            << "";
        }
    }

    void numberBoxPasteWays() {
        QFETCH(QString, way);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QComboBox combo;
        combo.setEditable(true);
        QLineEdit plain;
        // Both widgets are built, but only the one the row names is used. The filter goes on the
        // line edit, while keys and the menu go to the shown widget, so for a list they reach the
        // line edit through the combo.
        const bool inList = way.startsWith(QLatin1String("list"));
        QLineEdit *box = inList ? combo.lineEdit() : &plain;
        QWidget *shown = inList ? static_cast<QWidget *>(&combo) : &plain;
        box->setMaxLength(6);
        installNumberFilter(box);
        // Shown so that the context menu can open as a popup that activePopupWidget then finds.
        shown->show();
        QApplication::clipboard()->setText(pasted);
        if (way.endsWith(QLatin1String("Ctrl+V"))) {
            QTest::keyClick(shown, Qt::Key_V, Qt::ControlModifier);
        } else if (way == QLatin1String("Shift+Insert")) {
            QTest::keyClick(shown, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (way.endsWith(QLatin1String("menu"))) {
            // The menu opens without waiting; its Paste is chosen.
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                      shown->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(shown, &menuKey);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction *paste = nullptr;
            for (QAction *a : menu->actions())
                if (a->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
                    paste = a;
            QVERIFY(paste);
            paste->trigger();
            // Closed so the popup does not stay open into the next row.
            menu->close();
        } else {
            // As a drag brings it: it enters the box, then drops there.
            QMimeData data;
            data.setText(pasted);
            // The enter event goes first and the drop second, in the order a real drag delivers
            // them to the box.
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &drop);
        }
        QCOMPARE(box->text(), after);
    }

    // A box the operator may not type into takes nothing pasted either.
    void numberBoxPasteReadOnly() {
        QLineEdit box;
        installNumberFilter(&box);
        box.setText(QStringLiteral("0"));
        // Read-only is set after the text so that setText still fills the box. Ctrl+V must then
        // leave 0 in place.
        box.setReadOnly(true);
        QApplication::clipboard()->setText(QStringLiteral("8000"));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("0"));
    }

    void numberBoxEnter() {
        QLineEdit box;
        int entered = 0;
        bool handled = true;
        // The handler runs on Return and on keypad Enter. Returning true swallows the key, so
        // returnPressed never fires, and returning false lets Enter through like any control key.
        installNumberFilter(&box, [&] {
            ++entered;
            return handled;
        });
        QSignalSpy returns(&box, &QLineEdit::returnPressed);
        QTest::keyClicks(&box, "8q");
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(entered, 2);
        QCOMPARE(returns.count(), 0); // swallowed
        // The q was dropped on the way in, so only 8 is left.
        QCOMPARE(box.text(), QStringLiteral("8"));
        // A handler that leaves Enter alone lets it on like any control key.
        handled = false;
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(entered, 3);
        QCOMPARE(returns.count(), 1);
    }

    void numberBoxInComboBox() {
        QComboBox combo;
        combo.setEditable(true);
        int entered = 0;
        installNumberFilter(combo.lineEdit(), [&] {
            ++entered;
            return true;
        });
        // x and y are dropped whether the keys go to the combo or to its line edit.
        QTest::keyClicks(&combo, "4x2");
        QTest::keyClicks(combo.lineEdit(), "y3");
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("423"));
        QTest::keyClick(&combo, Qt::Key_Return);
        QCOMPARE(entered, 1);
        // An editable QComboBox adds its text as an item when Enter reaches it. With the handler
        // swallowing Enter, no item is added.
        QCOMPARE(combo.count(), 0); // Enter never reached the combo's own handling
    }

    // --- Number reading --------------------------------------------------

    void readNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // ReadNumber skips leading blanks, takes one sign and reads digits with blanks, tabs and
        // line feeds inside, one point and an exponent marked E or D. It stops at the first other
        // character, and the value read so far is the result, 0 when nothing was read.
        QTest::newRow("leading blanks and zeros") << "  0350" << 350.0;
        QTest::newRow("plus sign and zeros") << "+001250" << 1250.0;
        QTest::newRow("minus sign") << "-000800" << -800.0;
        QTest::newRow("stops at a letter") << "12a3" << 12.0;
        QTest::newRow("second point stops") << "1.5.3" << 1.5;
        QTest::newRow("exponent E") << "1e3" << 1000.0;
        QTest::newRow("exponent D") << "1D2" << 100.0;
        QTest::newRow("exponent with sign") << "15E-1" << 1.5;
        QTest::newRow("exponent d with plus") << "2d+2" << 200.0;
        // An exponent marker with no digits after it is ignored, so 7e and 7e+x both read as 7.
        QTest::newRow("exponent without digits") << "7e" << 7.0;
        QTest::newRow("exponent sign without digits") << "7e+x" << 7.0;
        QTest::newRow("blank between sign and digits") << " - 5" << -5.0;
        QTest::newRow("blanks, tabs, line feeds inside") << "1 2\t3\n4" << 1234.0;
        QTest::newRow("blanks inside an exponent") << "1 e 3" << 1000.0;
        QTest::newRow("carriage return stops") << "12\r34" << 12.0;
        QTest::newRow("starts with a point") << ".5" << 0.5;
        QTest::newRow("ends with a point") << "5." << 5.0;
        QTest::newRow("letters only") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks only") << "   " << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("point only") << "." << 0.0;
        // A second sign ends the reading before any digit, so +-5 reads as 0. Non-ASCII digits are
        // not digits here either.
        QTest::newRow("two signs") << "+-5" << 0.0;
        QTest::newRow("Persian digits are no digits") << QStringLiteral("\u06F1\u06F2") << 0.0;
        QTest::newRow("error caption") << QStringLiteral("\u062E\u0637\u0627") << 0.0;
    }

    void readNumber() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(ReadNumber(text), value);
        double checked = -1;
        // ReadNumberChecked succeeds on every row, even empty text or letters only, and gives the
        // same value as ReadNumber. readNumberTooLarge shows where it fails.
        QVERIFY(ReadNumberChecked(text, &checked));
        QCOMPARE(checked, value);
    }

    void readNumberTooLarge_data() {
        QTest::addColumn<QString>("text");
        // Each text is beyond the largest double. 1000e306 overflows only once mantissa and
        // exponent are combined, as 1e309.
        QTest::newRow("exponent") << "1e400";
        QTest::newRow("negative exponent form") << "-1D999";
        QTest::newRow("400 digits") << QString(400, u'9');
        QTest::newRow("long mantissa") << "1000e306";
        QTest::newRow("huge exponent") << "1e99999999999999999999";
    }

    void readNumberTooLarge() {
        QFETCH(QString, text);
        double v = 0;
        QVERIFY(!ReadNumberChecked(text, &v));
        // The lenient reading gives infinity, while the checked and strict readings both report
        // failure.
        QVERIFY(std::isinf(ReadNumber(text)));
        QVERIFY(!StrictNumber(text, &v));
    }

    void readNumberExtremes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // A value too small for a double reads as 0 and still succeeds. 0.0001e310 gives 1e306, in
        // range even though 1e310 alone would overflow.
        QTest::newRow("underflow") << "1e-400" << 0.0;
        QTest::newRow("underflow with a long mantissa") << "123456e-400" << 0.0;
        QTest::newRow("negative underflow") << "-0.001D-400" << 0.0;
        QTest::newRow("small mantissa, large exponent") << "0.0001e310" << 1e306;
        QTest::newRow("largest double") << "1.7976931348623157e308" << 1.7976931348623157e308;
    }

    void readNumberExtremes() {
        QFETCH(QString, text);
        QFETCH(double, value);
        double v = -1;
        QVERIFY(ReadNumberChecked(text, &v));
        QCOMPARE(v, value);
    }

    void strictNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        // StrictNumber takes the whole text or nothing. Blanks around the number are allowed; any
        // other leftover fails it, whether a blank inside, a second point, a bare sign or point,
        // an exponent with no digits, a group separator, or the words inf and nan.
        QTest::newRow("whole") << "1250" << true << 1250.0;
        QTest::newRow("blanks around") << "  12.5 " << true << 12.5;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("plus") << "+3" << true << 3.0;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("exponent D") << "1D2" << true << 100.0;
        QTest::newRow("leading zeros") << "007" << true << 7.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks") << "  " << false << 0.0;
        QTest::newRow("trailing letter") << "12a" << false << 0.0;
        QTest::newRow("blank inside") << "1 2" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("point only") << "." << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("exponent without digits") << "1e" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("infinity word") << "inf" << false << 0.0;
        QTest::newRow("nan word") << "nan" << false << 0.0;
        QTest::newRow("group separator") << "1,000" << false << 0.0;
        QTest::newRow("error caption") << QStringLiteral("\u062E\u0637\u0627") << false << 0.0;
    }

    void strictNumber() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        double v = -1;
        QCOMPARE(StrictNumber(text, &v), ok);
        // The output value is compared only when the call succeeds; on failure it is not checked.
        if (ok)
            QCOMPARE(v, value);
    }

    void plainNumberText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // PlainNumberText never uses an exponent or a group separator, drops trailing zeros and
        // writes minus zero as 0. For example 1e20 gives all 21 digits.
        QTest::newRow("whole") << 1250.0 << "1250";
        QTest::newRow("negative") << -800.0 << "-800";
        QTest::newRow("fraction") << 679.4 << "679.4";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("small fraction") << 0.05 << "0.05";
        QTest::newRow("negative fraction") << -0.5 << "-0.5";
        QTest::newRow("large, no exponent") << 1e20 << "100000000000000000000";
        QTest::newRow("large, no group separator") << 1234567.0 << "1234567";
    }

    void plainNumberText() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(PlainNumberText(value), text);
    }

    void readThenShow() {
        // The live weight path: read leniently, show plainly.
        QCOMPARE(PlainNumberText(ReadNumber("  0350")), QStringLiteral("350"));
        // Leading zeros and the fraction's trailing zero both go, so 001250.50 shows as 1250.5.
        // Empty text reads 0 and shows as 0.
        QCOMPARE(PlainNumberText(ReadNumber("001250.50")), QStringLiteral("1250.5"));
        QCOMPARE(PlainNumberText(ReadNumber("")), QStringLiteral("0"));
    }
};

// QTEST_MAIN starts an application object, which these tests need for their widgets, popups and
// the clipboard.
QTEST_MAIN(TestCommon)
#include "test_common.moc"
