/*
 * Turns a typed numeric password into canonical digits and stores or checks it against a user row.
 * HashPassword stores those digits as scheme$iterations$salt$key, with a 16-byte random salt and a
 * 32-byte PBKDF2-HMAC-SHA256 key, both in lowercase hex. PasswordMatches accepts a stored number,
 * a stored text of digits, or that hashed form.
 */
#include "station/login/password.h"

#include "platform/int_range.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QStringList>

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// A stored count above this is no form this program writes; refusing it keeps
// a tampered row from stalling the login.
constexpr qint64 kMaxIterations = 10000000;

QByteArray derive(const QString &digits, const QByteArray &salt, int iterations)
{
    return DerivePasswordKey(digits, salt, iterations, kKeyBytes);
}

bool isLowerHex(const QString &s, int length)
{
    if (s.size() != length)
        return false;
    for (QChar c : s)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

// Leading zeros go but the last digit stays: "0012" gives "12", "000" gives "0", and an empty text
// gives "0".
QString stripZeros(const QString &digits)
{
    int i = 0;
    while (i < digits.size() - 1 && digits[i] == QLatin1Char('0'))
        ++i;
    return digits.isEmpty() ? QStringLiteral("0") : digits.mid(i);
}
} // namespace

QByteArray DerivePasswordKey(const QString &password, const QByteArray &salt, int iterations, int length)
{
    // An empty key means failure, both for arguments below 1 and when OpenSSL reports an error.
    if (iterations < 1 || length < 1)
        return {};
    const QByteArray pw = password.toUtf8();
    QByteArray key(length, '\0');
    if (PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(), reinterpret_cast<const unsigned char *>(salt.constData()),
                          salt.size(), iterations, EVP_sha256(), key.size(),
                          reinterpret_cast<unsigned char *>(key.data())) != 1)
        return {};
    return key;
}

QString CanonicalPasswordDigits(const QString &typed)
{
    QString digits;
    for (QChar c : typed) {
        // Spaces, tabs and newlines are skipped, and the first other non-digit ends the digits. "
        // 0012a3" gives "0012", then "12"; a text with no leading digit gives "0".
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        digits += c;
    }
    return stripZeros(digits);
}

QString HashPassword(const QString &passwordDigits)
{
    const QString digits = CanonicalPasswordDigits(passwordDigits);
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), salt.size()) != 1)
        return {};  // no random source: write nothing rather than a weak hash
    const QByteArray key = derive(digits, salt, PasswordIterations);
    if (key.isEmpty())
        return {};
    return kScheme + QLatin1Char('$') + QString::number(PasswordIterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toHex()) + QLatin1Char('$') + QString::fromLatin1(key.toHex());
}

QString HashPassword(qint64 password) { return HashPassword(QString::number(password < 0 ? -password : password)); }

bool PasswordMatches(const QString &typed, const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return false;
    const QString digits = CanonicalPasswordDigits(typed);
    if (stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::LongLong ||
        stored.typeId() == QMetaType::Int) {
        // A number matches only when wholeInt64 or toLongLong gives a value that is not negative
        // and whose decimal text equals the digits, so a stored 1234 matches a typed "01234".
        const std::optional<qint64> v = stored.typeId() == QMetaType::Double ? wholeInt64(stored.toDouble())
                                                                               : stored.toLongLong();
        if (!v || *v < 0)
            return false;
        return QString::number(*v) == digits;
    }
    const QString text = stored.toString().trimmed();
    if (text.isEmpty())
        return false;
    bool allDigits = true;
    for (QChar c : text)
        allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // A text of digits is compared without its leading zeros, so a stored "0012" matches a typed
    // "12".
    if (allDigits)
        return stripZeros(text) == digits;

    const QStringList parts = text.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const qint64 iterations = parts[1].toLongLong(&ok);
    // With exact lengths of lowercase hex, fromHex below decodes every character, giving a 16-byte
    // salt and a 32-byte key.
    if (!ok || iterations < 1 || iterations > kMaxIterations || !isLowerHex(parts[2], 2 * kSaltBytes) ||
        !isLowerHex(parts[3], 2 * kKeyBytes))
        return false;
    // The cast keeps the count whole, as it is at most ten million.
    const QByteArray key = derive(digits, QByteArray::fromHex(parts[2].toLatin1()), static_cast<int>(iterations));
    const QByteArray want = QByteArray::fromHex(parts[3].toLatin1());
    // CRYPTO_memcmp takes the same time wherever the bytes differ; an empty derived key fails the
    // size check.
    return key.size() == want.size() && CRYPTO_memcmp(key.constData(), want.constData(), key.size()) == 0;
}
