#include "station/common/number_words.h"

#include <QStringList>

#include <cmath>

namespace {

// Index 0 of each table is the empty text. The tens word for 5 carries a
// leading blank, and it shows in the result.
constexpr QStringView kOnes[] = {u"",       u"يك",     u"دو",     u"سه",   u"چهار",  u"پنج",    u"شش",
                                 u"هفت",    u"هشت",    u"نه",     u"ده",   u"يازده", u"دوازده", u"سيزده",
                                 u"چهارده", u"پانزده", u"شانزده", u"هفده", u"هيجده", u"نوزده"};
constexpr QStringView kTens[] = {u"",       u"ده",  u"بيست",  u"سي",    u"چهل",
                                 u" پنجاه", u"شصت", u"هفتاد", u"هشتاد", u"نود"};
constexpr QStringView kHundreds[] = {u"",      u"يكصد", u"دويست", u"سيصد",  u"چهارصد",
                                     u"پانصد", u"ششصد", u"هفتصد", u"هشتصد", u"نهصد"};

constexpr QStringView kZero = u"صفر";
constexpr QStringView kAnd = u" و ";
// Scale words of the groups of three digits, from the units group upwards.
constexpr QStringView kScales[] = {u"", u" هزار", u" ميليون", u" ميليارد"};
constexpr QStringView kOutOfRange = u"عدد وارد شده خارج از محدوده مي باشد ";

} // namespace

QString HundredsToWords(qint16 n) {
    if (n < 0 || n > 999)
        return {};
    const int h = n / 100;
    const int r = n % 100;
    QStringList parts;
    if (h != 0)
        parts << kHundreds[h].toString();
    if (r >= 20)
        parts << kTens[r / 10].toString();
    const int last = r < 20 ? r : r % 10;
    if (last != 0)
        parts << kOnes[last].toString();
    return parts.join(kAnd);
}

QString NumberToWords(double x) {
    // Weights are whole kilograms; a fraction coming from the scale is taken to
    // the nearest whole number first, a half to the even neighbour.
    const double v = std::nearbyint(x);
    if (v == 0)
        return kZero.toString();
    if (v >= 1 && v <= 999)
        return HundredsToWords(qint16(v));
    if (v >= 1000 && v <= 999999999999.0) {
        const qint64 n = qint64(v);
        QStringList parts;
        qint64 scale = 1000000000;
        for (int g = 3; g >= 0; --g, scale /= 1000) {
            const int group = int(n / scale % 1000);
            if (group != 0)
                parts << HundredsToWords(qint16(group)).append(kScales[g]);
        }
        return parts.join(kAnd);
    }
    if (v > 999999999999.0)
        return kOutOfRange.toString();
    return {}; // negative, or not a number
}
