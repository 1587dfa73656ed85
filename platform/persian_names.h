#pragma once
// Names as the operators type them. Older Persian keyboard layouts type the
// Arabic yeh and kaf (U+064A, U+0643), today's type the Persian ones (U+06CC,
// U+06A9); one station's names carry both, and both are one letter to the
// people reading them. Stored names stay as typed: only comparisons fold.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <string>

// The name of the collation every connection to a data file knows: record
// sources order lists by name with "order by <name column> collate PERSIAN".
inline constexpr const char *kPersianCollation = "PERSIAN";

// True when two names are the same once the Arabic yeh and kaf are read as
// the Persian letters.
bool samePersianName(QStringView a, QStringView b);

// Orders names by the Persian alphabet (آ ا ب پ ت ث ج چ ح خ د ذ ر ز ژ س ش ص
// ض ط ظ ع غ ف ق ک گ ل م ن و ه ی): blanks, digits (Latin, Arabic-Indic or
// Persian alike) and Latin letters (either case) come before the Persian
// letters, every other sign after them. Joiners, tatweel and vowel marks do
// not count in the order. Names that differ in none of that are ordered by
// their folded text, so the result is 0 exactly for names that are the same
// once folded. Both texts are UTF-8, as the data files hold them. Negative,
// 0 or positive like strcmp.
int comparePersianNames(QByteArrayView a, QByteArrayView b);

// The key of a name in that same order: two names compare as their keys do
// byte by byte (a key that is the beginning of another comes first), so a
// list is sorted once by keys made once per name instead of folding both
// names at every comparison.
QByteArray persianNameKey(QByteArrayView name);
// The same key, added to the end of `key`.
void appendPersianNameKey(std::string &key, QByteArrayView name);
