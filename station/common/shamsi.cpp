#include "station/common/shamsi.h"

#include "platform/seams.h"

qint32 ShamsiToday() {
    // One read of the clock, so a call just before midnight cannot mix two days.
    return ShamsiFromGregorian(seam::now().toLocalTime().date());
}

QString ShamsiTodayText() { return ShamsiText(ShamsiToday()); }

qint32 ShamsiFromGregorian(const QDate &date) {
    static const int gregorianMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int gy = date.year();
    const int gm = date.month();
    // Every Gregorian year divisible by 4 counts as a leap year here, century
    // years included; the Jalali year starts on 20 March in those years.
    int doy = date.day();
    for (int m = 1; m < gm; ++m)
        doy += (m == 2 && gy % 4 == 0) ? 29 : gregorianMonth[m - 1];

    int jy, jd;
    if (doy < 80) {
        jy = gy - 622;
        jd = doy + (gy % 4 == 1 ? 287 : 286);
    } else {
        jy = gy - 621;
        jd = doy - 79;
    }
    int month = 1;
    for (;;) {
        const int length = month <= 6 ? 31 : 30;
        if (jd <= length || month == 12)
            break;
        jd -= length;
        ++month;
    }
    return jy * 10000 + month * 100 + jd;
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
        return year % 4 == 3 ? 30 : 29; // a negative year's remainder is never 3
    return 0;
}
