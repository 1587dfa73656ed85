#include "platform/persian_names.h"

#include <QByteArrayView>

#include <array>

namespace {
constexpr char16_t kArabicYeh = 0x064A, kPersianYeh = 0x06CC;
constexpr char16_t kArabicKaf = 0x0643, kPersianKaf = 0x06A9;

char32_t fold(char32_t c) { return c == kArabicYeh ? kPersianYeh : c == kArabicKaf ? kPersianKaf : c; }

// The letters of the Arabic block in the order of the Persian alphabet; the
// forms of a letter that Persian names borrow from Arabic (hamza on alef, teh
// marbuta, alef maksura) follow their letter.
constexpr char16_t kAlphabet[] = {
    0x0622, 0x0627, 0x0623, 0x0625, 0x0671, 0x0621, // آ ا أ إ ٱ ء
    0x0628, 0x067E, 0x062A, 0x062B, 0x062C, 0x0686, // ب پ ت ث ج چ
    0x062D, 0x062E, 0x062F, 0x0630, 0x0631, 0x0632, // ح خ د ذ ر ز
    0x0698, 0x0633, 0x0634, 0x0635, 0x0636, 0x0637, // ژ س ش ص ض ط
    0x0638, 0x0639, 0x063A, 0x0641, 0x0642, 0x06A9, // ظ ع غ ف ق ک
    0x06AF, 0x0644, 0x0645, 0x0646, 0x0648, 0x0624, // گ ل م ن و ؤ
    0x0647, 0x0629, 0x06C0, 0x06CC, 0x0649, 0x0626, // ه ة ۀ ی ى ئ
};

// The place of each character of the Arabic block in kAlphabet, plus one; 0
// for a character that is no letter there.
const std::array<quint8, 0x100> &alphabetPlaces() {
    static const std::array<quint8, 0x100> places = [] {
        std::array<quint8, 0x100> p{};
        for (size_t i = 0; i < std::size(kAlphabet); ++i)
            p[kAlphabet[i] - 0x0600] = quint8(i + 1);
        return p;
    }();
    return places;
}

bool ignorable(char32_t c) {
    return c == 0x200C || c == 0x200D      // joiners
           || c == 0x0640                  // tatweel
           || (c >= 0x064B && c <= 0x065F) // vowel marks
           || c == 0x0670;                 // superscript alef
}

// The weight of a character in the order of names: blanks, digits, Latin and
// the rest of the signs below the Arabic block keep their place, the Persian
// letters come after them in alphabet order, every other character after
// those.
quint32 weight(char32_t c) {
    c = fold(c);
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + u'a';
    if (c >= 0x0660 && c <= 0x0669)
        return u'0' + (c - 0x0660);
    if (c >= 0x06F0 && c <= 0x06F9)
        return u'0' + (c - 0x06F0);
    if (c < 0x0600)
        return c;
    if (c <= 0x06FF) {
        if (const quint8 place = alphabetPlaces()[c - 0x0600])
            return 0x10000 + place;
    }
    return 0x200000 + c;
}

// Reads the character at i of a UTF-8 text and moves i past it. A byte that
// begins no whole character stands for itself, so that every text has an
// order.
char32_t next(QByteArrayView s, qsizetype &i) {
    const quint8 lead = quint8(s[i++]);
    const int more = lead < 0xC0 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : 0;
    if (more == 0 || i + more > s.size())
        return lead;
    char32_t c = lead & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        const quint8 b = quint8(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return lead;
        c = (c << 6) | (b & 0x3F);
    }
    i += more;
    return c;
}

// Moves i past the characters that do not count in the order of names;
// true when the text ends there.
bool skipUncounted(QByteArrayView s, qsizetype &i) {
    while (i < s.size()) {
        qsizetype k = i;
        if (!ignorable(next(s, k)))
            return false;
        i = k;
    }
    return true;
}

} // namespace

bool samePersianName(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (fold(a[i].unicode()) != fold(b[i].unicode()))
            return false;
    return true;
}

int comparePersianNames(QByteArrayView a, QByteArrayView b) {
    // Read as the text goes, without a copy: a sort by name compares many
    // times more often than it reads a row.
    qsizetype i = 0, j = 0;
    for (;;) {
        const bool endA = skipUncounted(a, i), endB = skipUncounted(b, j);
        if (endA || endB) {
            if (endA != endB)
                return endA ? -1 : 1; // the shorter name first
            break;
        }
        const quint32 wa = weight(next(a, i)), wb = weight(next(b, j));
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // Equal in the order of names: the folded texts decide.
    i = j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = fold(next(a, i)), cb = fold(next(b, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return i < a.size() ? 1 : j < b.size() ? -1 : 0;
}

namespace {
// A number of up to 26 bits in one to five bytes, as UTF-8 writes a
// character: the bytes of two numbers compare as the numbers do, and a
// number's bytes never begin another's, so keys made of them compare as the
// sequences of numbers do. Persian letters and their weights take two
// bytes, blanks, digits and Latin one.
void appendKeyPart(std::string &key, quint32 v) {
    if (v < 0x80) {
        key += char(v);
    } else if (v < 0x800) {
        const char part[2] = {char(0xC0 | (v >> 6)), char(0x80 | (v & 0x3F))};
        key.append(part, 2);
    } else if (v < 0x10000) {
        const char part[3] = {char(0xE0 | (v >> 12)), char(0x80 | ((v >> 6) & 0x3F)),
                              char(0x80 | (v & 0x3F))};
        key.append(part, 3);
    } else if (v < 0x200000) {
        const char part[4] = {char(0xF0 | (v >> 18)), char(0x80 | ((v >> 12) & 0x3F)),
                              char(0x80 | ((v >> 6) & 0x3F)), char(0x80 | (v & 0x3F))};
        key.append(part, 4);
    } else {
        const char part[5] = {char(0xF8 | ((v >> 24) & 0x03)), char(0x80 | ((v >> 18) & 0x3F)),
                              char(0x80 | ((v >> 12) & 0x3F)), char(0x80 | ((v >> 6) & 0x3F)),
                              char(0x80 | (v & 0x3F))};
        key.append(part, 5);
    }
}

// A weight as a smaller number of the same order, one and above: the signs
// below the Arabic block, then the Persian letters, then every other
// character (weight() gives these three ranges).
quint32 keyWeight(quint32 w) {
    if (w < 0x10000)
        return w + 1; // 1 .. 0x600
    if (w < 0x200000)
        return 0x600 + (w - 0x10000); // 0x601 .. 0x630
    return 0x700 + (w - 0x200000);    // 0x700 .. 0x2006FF
}
} // namespace

QByteArray persianNameKey(QByteArrayView name) {
    std::string key;
    appendPersianNameKey(key, name);
    return QByteArray(key.data(), qsizetype(key.size()));
}

void appendPersianNameKey(std::string &key, QByteArrayView name) {
    // The weights of the characters that count, each one above zero, then a
    // zero that ends them (a name whose weights are the beginning of
    // another's comes first, as in the comparison), then the folded
    // characters that decide between names of the same weights.
    qsizetype i = 0;
    while (!skipUncounted(name, i))
        appendKeyPart(key, keyWeight(weight(next(name, i))));
    appendKeyPart(key, 0);
    i = 0;
    while (i < name.size())
        appendKeyPart(key, fold(next(name, i)));
}
