#pragma once
// How users' passwords are stored and compared. A password is a number; it is
// stored as "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>" (PBKDF2 with
// HMAC-SHA-256 over the number's canonical digits). Plain numbers stored by
// older data files are still accepted.

#include <QByteArray>
#include <QString>
#include <QVariant>

// The canonical digits of a typed password: blanks skipped, reading stops at
// the first other character, no leading zeros ("0" for zero or nothing).
QString CanonicalPasswordDigits(const QString &typed);

// PBKDF2 with HMAC-SHA-256 of the password's UTF-8 bytes: the derivation
// behind both the stored form and the comparison. Empty on failure.
QByteArray DerivePasswordKey(const QString &password, const QByteArray &salt, int iterations, int length);

// The hashed form of a password number with a fresh 16-byte salt.
QString HashPassword(const QString &passwordDigits);
QString HashPassword(qint64 password);

// True when the typed digits are the stored password.
bool PasswordMatches(const QString &typed, const QVariant &stored);

constexpr int PasswordIterations = 100000;
