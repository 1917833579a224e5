/*
 * Derives a key from a password and salt, writes it as text, and tests a password against such
 * text. make() and check() both go through pbkdf2Sha256(), so the same password, salt and count
 * give the same key. check() only works out which count the stored text calls for; matches() does
 * the comparison for both forms.
 */
#include "app/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace PasswordHash {

namespace {

const QString kPrefix = QStringLiteral("pbkdf2-sha256$");

bool isHex(const QString& text) {
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f')))
            return false;
    }
    return true;
}

bool matches(const QString& password, const QString& salt, int iterations, const QString& hexKey) {
    // The digits are checked before decoding because fromHex() skips characters that are not hex.
    // The size test (2 * 32 = 64) also stops the empty text, which isHex() would accept, and both
    // come before the costly derivation.
    if (hexKey.size() != 2 * kKeyLength || !isHex(hexKey))
        return false;
    const QByteArray expected = QByteArray::fromHex(hexKey.toLatin1());
    const QByteArray derived = pbkdf2Sha256(password.toUtf8(), salt.toUtf8(), iterations);
    return expected.size() == derived.size() &&
           CRYPTO_memcmp(expected.constData(), derived.constData(), size_t(derived.size())) == 0;
}

} // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        int length) {
    if (iterations < 1 || length < 1)
        throw std::runtime_error("PBKDF2 needs at least one iteration and one byte");
    QByteArray key(length, '\0');
    // An empty salt is passed as a valid pointer of length 0.
    static const unsigned char kEmpty = 0;
    const auto* saltBytes =
        salt.isEmpty() ? &kEmpty : reinterpret_cast<const unsigned char*>(salt.constData());
    // The library returns 1 for success; any other result must not leave here as a key of zero
    // bytes.
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), saltBytes, int(salt.size()),
                          iterations, EVP_sha256(), length,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw std::runtime_error("PBKDF2 failed in the crypto library");
    return key;
}

QString ConvertToHex(const QByteArray& data) {
    static const char kDigits[] = "0123456789ABCDEF";
    QString hex;
    hex.reserve(data.size() * 2);
    for (const char byte : data) {
        // char may be signed; without the cast a byte such as 0xAF could give a negative index. As
        // 175 it gives 10 and 15, hence "AF".
        const auto value = static_cast<unsigned char>(byte);
        hex.append(QLatin1Char(kDigits[value >> 4]));
        hex.append(QLatin1Char(kDigits[value & 0x0f]));
    }
    return hex;
}

// The count has to lie between 1 and kMaxIterations: below that the derivation throws, above it
// check() refuses the text made here.
QString make(const QString& password, const QString& salt, int iterations) {
    return kPrefix + QString::number(iterations) + QLatin1Char('$') +
           ConvertToHex(pbkdf2Sha256(password.toUtf8(), salt.toUtf8(), iterations));
}

bool check(const QString& password, const QString& salt, const QString& stored) {
    // Text without the prefix is taken as the older form; unless it is exactly 64 hex digits,
    // matches() turns it down.
    if (!stored.startsWith(kPrefix))
        return matches(password, salt, kLegacyIterations, stored);
    const QString rest = stored.mid(kPrefix.size());
    const qsizetype dollar = rest.indexOf(QLatin1Char('$'));
    // Covers a missing second "$" (-1) and an empty count (0).
    if (dollar <= 0)
        return false;
    const QString count = rest.left(dollar);
    // Plain decimal digits, no sign, blank or leading zero: one spelling per count.
    for (const QChar c : count) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // Nine digits give at most 999999999, which fits an int, so toInt() below cannot overflow; the
    // range check then applies the real limit.
    if (count.startsWith(QLatin1Char('0')) || count.size() > 9)
        return false;
    const int iterations = count.toInt();
    if (iterations < 1 || iterations > kMaxIterations)
        return false;
    return matches(password, salt, iterations, rest.mid(dollar + 1));
}

} // namespace PasswordHash
