#pragma once
// The Jalali (Persian solar) calendar as the station uses it. A day is kept as
// the number year * 10000 + month * 100 + day (14030101) and shown as the text
// "1403/01/01". Esfand has 30 days in the calendar's real leap years (the
// 33-year cycles with their break years), 29 in the others.

#include <QDate>
#include <QString>

// Today, from the program's clock.
qint32 ShamsiToday();
QString ShamsiTodayText();

// The Jalali day of a Gregorian date, and the text form of a Jalali day.
qint32 ShamsiFromGregorian(const QDate &date);
QString ShamsiText(qint32 day);

// True when n (yyyymmdd) is a real day of the calendar.
bool ValidShamsiDate(qint32 n);

qint16 ShamsiYear(qint32 day);
quint8 ShamsiMonth(qint32 day);
quint8 ShamsiDay(qint32 day);

// Days in the month; 0 for a month outside 1..12.
int ShamsiMonthDays(qint32 year, quint8 month);
