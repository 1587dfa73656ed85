#include "station/common/shamsi.h"

#include "platform/seams.h"

namespace {

// The years in which the calendar's 33-year cycle starts afresh; between two
// of them the leap years follow the cycle from the earlier one. They make the
// calendar agree with the March equinox as observed in Tehran, which is the
// calendar's own definition.
constexpr int kBreaks[] = {-61,  9,    38,   199,  426,  686,  756,  818,  1111, 1181,
                           1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};
constexpr int kBreakCount = int(sizeof kBreaks / sizeof kBreaks[0]);
// Beyond the last break year the cycle simply goes on; no calendar date of a
// receipt comes near it.
constexpr int kOpenEnded = 33 * 1000000;

// Division and remainder rounding toward zero, as the calendar's arithmetic
// is defined with them.
int quot(int a, int b) { return a / b; }
int rem(int a, int b) { return a - quot(a, b) * b; }

struct YearStart {
    bool leap = false; // Esfand has 30 days
    int march = 21;    // the day of March (Gregorian) on which Farvardin 1 falls
};

// Where the Jalali year jy begins in Gregorian year jy + 621, and whether it
// is a leap year. jy must not lie before the first break year.
YearStart yearStart(int jy) {
    int leapJ = -14;
    int jp = kBreaks[0];
    int jump = kOpenEnded;
    for (int i = 1; i < kBreakCount; ++i) {
        const int jm = kBreaks[i];
        if (jy < jm) {
            jump = jm - jp;
            break;
        }
        const int span = jm - jp;
        leapJ += quot(span, 33) * 8 + quot(rem(span, 33), 4);
        jp = jm;
    }
    int n = jy - jp;
    leapJ += quot(n, 33) * 8 + quot(rem(n, 33) + 3, 4);
    if (rem(jump, 33) == 4 && jump - n == 4)
        ++leapJ;
    const int gy = jy + 621;
    const int leapG = quot(gy, 4) - quot((quot(gy, 100) + 1) * 3, 4) - 150;

    YearStart start;
    start.march = 20 + leapJ - leapG;
    if (jump - n < 6)
        n = n - jump + quot(jump + 4, 33) * 33;
    int position = rem(rem(n + 1, 33) - 1, 4);
    if (position == -1)
        position = 4;
    start.leap = position == 0;
    return start;
}

bool isLeapYear(qint32 year) {
    // A year before the calendar's first break year is no year of a receipt.
    return year >= kBreaks[0] && yearStart(year).leap;
}

} // namespace

qint32 ShamsiToday() {
    // One read of the clock, so a call just before midnight cannot mix two days.
    return ShamsiFromGregorian(seam::now().toLocalTime().date());
}

QString ShamsiTodayText() { return ShamsiText(ShamsiToday()); }

qint32 ShamsiFromGregorian(const QDate &date) {
    // Days are counted from the Jalali new year that falls in the date's
    // Gregorian year: Farvardin 1 of year gy - 621.
    int jy = date.year() - 621;
    const YearStart start = yearStart(jy);
    qint64 k = date.toJulianDay() - QDate(date.year(), 3, start.march).toJulianDay();
    int month, day;
    if (k >= 0 && k <= 185) {
        // The first six months have 31 days.
        month = 1 + int(k / 31);
        day = int(k % 31) + 1;
    } else {
        if (k >= 0) {
            k -= 186;
        } else {
            // Before the new year: the last months of the year before, whose
            // Esfand has 30 days in a leap year.
            --jy;
            k += 179;
            if (isLeapYear(jy))
                ++k;
        }
        month = 7 + int(k / 30);
        day = int(k % 30) + 1;
    }
    return jy * 10000 + month * 100 + day;
}

QString ShamsiText(qint32 day) {
    return QStringLiteral("%1/%2/%3")
        .arg(int(ShamsiYear(day)))
        .arg(int(ShamsiMonth(day)), 2, 10, QLatin1Char('0'))
        .arg(int(ShamsiDay(day)), 2, 10, QLatin1Char('0'));
}

bool ValidShamsiDate(qint32 n) {
    // Above 327,679,999 the year no longer fits its 16-bit type: no such day.
    if (n <= 100100 || n > 327679999)
        return false;
    const int day = n % 100;
    const int month = (n % 10000) / 100;
    if (day == 0 || month < 1 || month > 12)
        return false;
    return day <= ShamsiMonthDays(ShamsiYear(n), quint8(month));
}

qint16 ShamsiYear(qint32 day) { return qint16(day / 10000); }

quint8 ShamsiMonth(qint32 day) { return quint8((day % 10000) / 100); }

quint8 ShamsiDay(qint32 day) { return quint8(day % 100); }

int ShamsiMonthDays(qint32 year, quint8 month) {
    if (month >= 1 && month <= 6)
        return 31;
    if (month >= 7 && month <= 11)
        return 30;
    if (month == 12)
        return isLeapYear(year) ? 30 : 29;
    return 0;
}
