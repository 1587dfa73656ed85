#pragma once
// Whole numbers in Persian words, for the net weight printed on a receipt.

#include <QString>

// 0 to 999,999,999,999 in words ("صفر" for 0); above that a fixed notice that
// the number is out of range; a negative number gives the empty text. A
// fraction is taken to the nearest whole number first (a half to the even one).
QString NumberToWords(double x);

// One group of three digits (0 to 999) in words; empty for 0.
QString HundredsToWords(qint16 n);
