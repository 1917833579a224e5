// Prints how long one account password hash takes at the older 500 iterations
// and at the current 600,000, and one check of each form. A save hashes once;
// past about half a second it would belong off the window's thread.

#include "app/PasswordHash.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

double seconds(const auto& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main() {
    const QString salt = QStringLiteral("5B1E2D3C4A5F60718293A4B5C6D7E8F9");
    const QString password = QStringLiteral("correct horse battery staple");
    QString legacy;
    QString current;
    const double t500 = seconds([&] {
        legacy = PasswordHash::ConvertToHex(PasswordHash::pbkdf2Sha256(
            password.toUtf8(), salt.toUtf8(), PasswordHash::kLegacyIterations));
    });
    const double t600k = seconds([&] { current = PasswordHash::make(password, salt); });
    bool ok = true;
    const double check500 = seconds([&] { ok &= PasswordHash::check(password, salt, legacy); });
    const double check600k = seconds([&] { ok &= PasswordHash::check(password, salt, current); });
    std::printf("hash, %7d iterations: %8.4f s\n", PasswordHash::kLegacyIterations, t500);
    std::printf("hash, %7d iterations: %8.4f s\n", PasswordHash::kIterations, t600k);
    std::printf("check, older form:        %8.4f s\n", check500);
    std::printf("check, current form:      %8.4f s\n", check600k);
    std::printf("checks %s\n", ok ? "accepted" : "REFUSED");
    return ok ? 0 : 1;
}
