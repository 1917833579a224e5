#pragma once

// Account passwords are kept as salted PBKDF2-HMAC-SHA256 keys, never in the
// clear. Two stored forms exist:
//
//   "pbkdf2-sha256$<iterations>$<64 upper-case hex digits>"  what make() writes
//   "<64 hex digits>"                                         older accounts and
//                                                             the seeded
//                                                             administrator: 500
//                                                             iterations
//
// The older form names no parameters, so its count stays 500 for good; raising
// it in place would make every stored hash unverifiable. Salt and password are
// the UTF-8 bytes of their texts. check() is the one place that compares a
// password with a stored hash.

#include <QByteArray>
#include <QString>

namespace PasswordHash {

constexpr int kIterations = 600000;
constexpr int kLegacyIterations = 500;
constexpr int kKeyLength = 32;
// A stored count above this is refused rather than run (a damaged or
// planted row must not keep the program busy for minutes).
constexpr int kMaxIterations = 10000000;

// RFC 8018 PBKDF2 with HMAC-SHA-256; raises std::runtime_error when the
// crypto library refuses.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        int length = kKeyLength);

// Each byte as two upper-case hex digits, first byte first.
QString ConvertToHex(const QByteArray& data);

// The stored form of `password` under `salt` (the current form).
QString make(const QString& password, const QString& salt, int iterations = kIterations);

// Whether `password` under `salt` gives the stored hash `stored` (either
// form). The keys are compared in constant time; anything malformed is false.
bool check(const QString& password, const QString& salt, const QString& stored);

} // namespace PasswordHash
