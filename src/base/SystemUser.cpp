/*
 * Looks up the account of the process's real user id and reduces its comment field to a name, with
 * the login name as the fallback.
 */
#include "base/SystemUser.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace SystemUser {

QString nameFromGecos(const QString& gecos, const QString& login) {
    const QString name = gecos.section(QLatin1Char(','), 0, 0).trimmed();
    return name.isEmpty() ? login : name;
}

QString fullName() {
    // getpwuid_r: the program's other threads may ask the user database too.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A failed call and a user without an entry (found stays null) end alike, in the environment's
    // USER, which may be empty.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return qEnvironmentVariable("USER");
    const QString login = QString::fromLocal8Bit(found->pw_name ? found->pw_name : "");
    return nameFromGecos(QString::fromLocal8Bit(found->pw_gecos ? found->pw_gecos : ""), login);
}

} // namespace SystemUser
