#pragma once

// Who is logged in on this computer, as a new diary entry names its author:
// the person's full name from the account's details (the first field of the
// comment that passwd keeps), or the login name where the account gives none.

#include <QString>

namespace SystemUser {

// The full name of the user the program runs as; the login name when the
// account has no name of a person; empty only when the system knows neither.
QString fullName();

// The name in an account's comment field ("Anna Meyer,Room 4,,": its fields
// are separated by commas, the first is the name), else `login`.
QString nameFromGecos(const QString& gecos, const QString& login);

} // namespace SystemUser
