#pragma once
// Stored numbers that become integers. A REAL column can hold any double,
// ±Inf and values of 2^63 and beyond among them, and converting such a double
// to a 64-bit integer is undefined: every conversion checks the range first.

#include <QVariant>
#include <QtGlobal>
#include <cmath>
#include <optional>

// True when d lies within the range of qint64 (NaN does not).
inline bool inInt64Range(double d) { return d >= -9223372036854775808.0 && d < 9223372036854775808.0; }

// d as an integer when it is a whole number within that range.
inline std::optional<qint64> wholeInt64(double d) {
    if (!inInt64Range(d) || d != std::trunc(d))
        return std::nullopt;
    return static_cast<qint64>(d);
}

// d rounded half away from zero, when the result is within that range.
inline std::optional<qint64> roundedInt64(double d) {
    const double r = std::round(d);
    if (!inInt64Range(r))
        return std::nullopt;
    return static_cast<qint64>(r);
}

// A stored value as an integer: an integer as it is, anything else read as a
// number and rounded; none when it is empty, no number or out of range.
inline std::optional<qint64> storedInt64(const QVariant &v) {
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return v.toLongLong();
    default:
        break;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return roundedInt64(d);
}
