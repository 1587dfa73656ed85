#include "station/common/number_reading.h"

#include <QByteArray>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

struct Scan {
    QByteArray number; // what was read, in the C form (exponent as 'e')
    bool digits = false;
    qsizetype end = 0; // index of the first character not read
};

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads a number from the start of text. With skipBlanks, blanks, tabs and line
// feeds are passed over wherever they stand.
Scan scanNumber(const QString &text, bool skipBlanks) {
    Scan s;
    qsizetype i = 0;
    const auto skip = [&] {
        while (skipBlanks && i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n'))
            ++i;
    };
    const auto at = [&](qsizetype k) { return k < text.size() ? text[k] : QChar(); };

    skip();
    if (at(i) == u'+' || at(i) == u'-') {
        s.number += char(at(i).unicode());
        ++i;
    }
    bool point = false;
    for (skip(); isDigit(at(i)) || (at(i) == u'.' && !point); skip()) {
        point = point || at(i) == u'.';
        s.digits = s.digits || isDigit(at(i));
        s.number += char(at(i).unicode());
        ++i;
    }
    s.end = i;
    // An exponent counts only when at least one digit follows its letter and sign.
    if (s.digits && (at(i).toUpper() == u'E' || at(i).toUpper() == u'D')) {
        QByteArray exponent = "e";
        ++i;
        skip();
        if (at(i) == u'+' || at(i) == u'-') {
            exponent += char(at(i).unicode());
            ++i;
        }
        bool expDigits = false;
        for (skip(); isDigit(at(i)); skip()) {
            expDigits = true;
            exponent += char(at(i).unicode());
            ++i;
        }
        if (expDigits) {
            s.number += exponent;
            s.end = i;
        }
    }
    return s;
}

// The power of ten of the number's leading digit: above 0 for a number of
// 10 or more, below 0 for one below 1. Only its sign is needed.
long long magnitude(const QByteArray &number) {
    const qsizetype e = number.indexOf('e');
    const QByteArray mantissa = e < 0 ? number : number.left(e);
    long long exponent = 0;
    for (qsizetype i = e < 0 ? number.size() : e + 1; i < number.size(); ++i) {
        if (number[i] >= '0' && number[i] <= '9' && exponent < 1000000)
            exponent = exponent * 10 + (number[i] - '0');
    }
    if (e >= 0 && number.indexOf('-', e) > e)
        exponent = -exponent;
    long long position = 0; // of the first non-zero digit, 0 = units
    qsizetype point = mantissa.indexOf('.');
    if (point < 0)
        point = mantissa.size();
    for (qsizetype i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] >= '1' && mantissa[i] <= '9') {
            position = i < point ? point - i - 1 : point - i;
            break;
        }
    }
    return position + exponent;
}

double toDouble(const Scan &s) {
    if (!s.digits)
        return 0.0;
    const QByteArray number = s.number.startsWith('+') ? s.number.mid(1) : s.number;
    double v = 0;
    const auto result = std::from_chars(number.constData(), number.constData() + number.size(), v);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large for a double gives an infinity, which callers check; too
        // small reads as 0.
        const bool negative = number.startsWith('-');
        const double limit = magnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -limit : limit;
    }
    return v;
}

} // namespace

double ReadNumber(const QString &text) { return toDouble(scanNumber(text, true)); }

bool ReadNumberChecked(const QString &text, double *out) {
    const double v = ReadNumber(text);
    *out = v;
    return std::isfinite(v);
}

bool StrictNumber(const QString &text, double *out) {
    const QString t = text.trimmed();
    const Scan s = scanNumber(t, false);
    if (!s.digits || s.end != t.size())
        return false;
    const double v = toDouble(s);
    if (!std::isfinite(v))
        return false;
    *out = v;
    return true;
}

QString PlainNumberText(double v) {
    if (v == 0)
        return QStringLiteral("0"); // also for -0
    return QLocale::c().toString(v, 'f', QLocale::FloatingPointShortest);
}
