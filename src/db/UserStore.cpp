/*
 * Runs one statement per call on table `user` and turns rows into plain structs and back. The
 * written values bind by position, so insert() and update() take them from one helper and must
 * name their columns in its order. A load that finds no row answers an empty optional, while an
 * update that hits none raises an error. Nothing is kept between calls but the reference to the
 * database.
 */
#include "db/UserStore.h"

#include "db/Database.h"
#include "text/strings/PagesStrings.h"

namespace {
constexpr int kNotFound = 12; // SQLITE_NOTFOUND

// The written columns after GUID, in the order of both statements.
SqlValues written(const UserStore::Values& v) {
    // The order is alphabetical by column name. A new column needs its value here and its name and
    // placeholder at the same position in both statements, or every later value lands in the wrong
    // column.
    return {v.active,   v.admin,        v.email,    v.hash,       v.name,
            v.salt,     v.smtpPassword, v.smtpPort, v.smtpServer, v.smtpUser,
            v.uxFoster, v.uxMedic,      v.uxPeople, v.uxPet,      v.uxPrefs};
}
} // namespace

QList<UserStore::Account> UserStore::list() {
    // Hash, salt and mail password are left out of the query, as the list has no use for them.
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT GUID, name, email, admin, active FROM user ORDER BY ID"));
    QList<Account> accounts;
    accounts.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        // A flag stored as text ("1") counts as well as the integer.
        const auto isOne = [&](const char* column) {
            // Compared as trimmed text, the integer 1 and the text " 1 " both count, while 0, 2
            // and NULL do not.
            const QVariant value = rows.value(row, QString::fromLatin1(column));
            return value.isValid() && !value.isNull() &&
                   value.toString().trimmed() == QLatin1String("1");
        };
        accounts.append({rows.text(row, QStringLiteral("GUID")),
                         rows.text(row, QStringLiteral("name")),
                         rows.text(row, QStringLiteral("email")), isOne("admin"), isOne("active")});
    }
    return accounts;
}

std::optional<UserStore::User> UserStore::load(const QString& guid) {
    // Lists the columns by name, and the fields below are read by name too, so their order here is
    // free.
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT GUID, name, email, hash, salt, smtp_password, smtp_port, "
                       "smtp_server, smtp_user, active, admin, ux_foster, ux_medic, ux_people, "
                       "ux_pet, ux_prefs FROM user WHERE GUID = ?"),
        {guid});
    if (rows.isEmpty())
        return std::nullopt;
    const auto text = [&](const char* column) { return rows.text(QString::fromLatin1(column)); };
    User user;
    user.guid = text("GUID");
    user.name = text("name");
    user.email = text("email");
    user.hash = text("hash");
    user.salt = text("salt");
    user.smtpPassword = text("smtp_password");
    user.smtpPort = text("smtp_port");
    user.smtpServer = text("smtp_server");
    user.smtpUser = text("smtp_user");
    // The flags stay numbers here: a stored 2 arrives as 2, whereas list() counts it as false.
    user.active = rows.integer(QStringLiteral("active"));
    user.admin = rows.integer(QStringLiteral("admin"));
    user.uxFoster = text("ux_foster");
    user.uxMedic = text("ux_medic");
    user.uxPeople = text("ux_people");
    user.uxPet = text("ux_pet");
    user.uxPrefs = text("ux_prefs");
    return user;
}

void UserStore::insert(const Values& values) {
    // The GUID goes first, then the 15 shared values: 16 values for 16 placeholders.
    SqlValues bound{values.guid};
    bound.append(written(values));
    m_db.execute(QStringLiteral("INSERT INTO user (GUID, active, admin, email, hash, name, salt, "
                                "smtp_password, smtp_port, smtp_server, smtp_user, ux_foster, "
                                "ux_medic, ux_people, ux_pet, ux_prefs) VALUES (?, ?, ?, ?, ?, ?, "
                                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 bound);
}

void UserStore::update(const Values& values) {
    // Here the GUID goes last, since its placeholder stands in the WHERE clause behind the 15
    // assignments.
    SqlValues bound = written(values);
    bound.append(values.guid);
    const int changed = m_db.execute(
        QStringLiteral("UPDATE user SET active = ?, admin = ?, email = ?, hash = ?, name = ?, "
                       "salt = ?, smtp_password = ?, smtp_port = ?, smtp_server = ?, smtp_user = "
                       "?, ux_foster = ?, ux_medic = ?, ux_people = ?, ux_pet = ?, ux_prefs = ? "
                       "WHERE GUID = ?"),
        bound);
    // To the engine an UPDATE that matches no row is a success, so the error has to be made here.
    if (changed == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

QList<UserStore::Found> UserStore::search(const QString& text) {
    // Without IFNULL a NULL name would fail every LIKE. The text "an" becomes the pattern "%an%";
    // an empty text becomes "%%" and finds every account.
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT GUID, name, email FROM user WHERE IFNULL(name,'') LIKE ? "
                       "ORDER BY ID"),
        {QLatin1Char('%') + text + QLatin1Char('%')});
    QList<Found> found;
    found.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        found.append({rows.text(row, QStringLiteral("GUID")),
                      rows.text(row, QStringLiteral("name")),
                      rows.text(row, QStringLiteral("email"))});
    return found;
}
