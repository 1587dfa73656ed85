#include "platform/persian_names.h"

#include <array>

namespace {
constexpr char16_t kArabicYeh = 0x064A, kPersianYeh = 0x06CC;
constexpr char16_t kArabicKaf = 0x0643, kPersianKaf = 0x06A9;

char16_t fold(char16_t c) { return c == kArabicYeh ? kPersianYeh : c == kArabicKaf ? kPersianKaf : c; }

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

bool ignorable(char16_t c) {
    return c == 0x200C || c == 0x200D      // joiners
           || c == 0x0640                  // tatweel
           || (c >= 0x064B && c <= 0x065F) // vowel marks
           || c == 0x0670;                 // superscript alef
}

// The weight of a character in the order of names: blanks, digits, Latin and
// the rest of the signs below the Arabic block keep their place, the Persian
// letters come after them in alphabet order, every other character after
// those.
quint32 weight(char16_t c) {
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
    return 0x20000 + c;
}
} // namespace

QString foldPersianLetters(QString name) {
    for (QChar &c : name)
        c = QChar(fold(c.unicode()));
    return name;
}

bool samePersianName(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (fold(a[i].unicode()) != fold(b[i].unicode()))
            return false;
    return true;
}

int comparePersianNames(QStringView a, QStringView b) {
    qsizetype i = 0, j = 0;
    for (;;) {
        while (i < a.size() && ignorable(a[i].unicode()))
            ++i;
        while (j < b.size() && ignorable(b[j].unicode()))
            ++j;
        if (i == a.size() || j == b.size())
            break;
        const quint32 wa = weight(a[i].unicode()), wb = weight(b[j].unicode());
        if (wa != wb)
            return wa < wb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i != a.size() || j != b.size())
        return i == a.size() ? -1 : 1; // the shorter name first
    // Equal in the order of names: the folded texts decide.
    for (qsizetype k = 0; k < a.size() && k < b.size(); ++k) {
        const char16_t ca = fold(a[k].unicode()), cb = fold(b[k].unicode());
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}
