/*
 * Reads and replaces the account kept in table `tasso`, and reads the shelter's own contact data
 * from `prefs`. Rows are looked up by column name and copied into plain structs. Reading accepts a
 * single row as the account, and writing clears the table before it inserts, so one write brings
 * the table back to the state that reading expects.
 */
#include "db/TassoStore.h"

#include "db/Database.h"

namespace {

// The order is that of the column list in store()'s INSERT, alphabetical from city to zip, because
// the 17 placeholders are bound by position. A new column needs its value here at the same place
// as in that list.
SqlValues valuesOf(const TassoStore::Account& a) {
    return {a.city,         a.country,
            a.firstname,    a.lastname,
            a.mail,         a.mobileInternational,
            a.mobileNumber, a.mobilePrefix,
            a.name,         a.phoneInternational,
            a.phoneNumber,  a.phonePrefix,
            a.salutation,   a.street,
            a.tassoKey,     a.title,
            a.zip};
}

} // namespace

// Each field is fetched by column name, so the order of the SELECT list does not matter to the
// struct. Without an ORDER BY the rows have no promised order.
QList<TassoStore::Account> TassoStore::accounts() {
    // The column list of the form's prefill: mail comes first and again last
    // (the address the stored account is bound to).
    const RowSet rows = m_db.select(QStringLiteral(
        "SELECT mail, name, salutation, title, firstname, lastname, street, country, zip, city, "
        "phone_international, phone_number, phone_prefix, mobile_international, mobile_number, "
        "mobile_prefix, tasso_key, mail FROM tasso"));
    QList<Account> accounts;
    for (int row = 0; row < rows.rowCount(); ++row) {
        Account a;
        a.mail = rows.text(row, QStringLiteral("mail"));
        a.name = rows.text(row, QStringLiteral("name"));
        a.salutation = rows.text(row, QStringLiteral("salutation"));
        a.title = rows.text(row, QStringLiteral("title"));
        a.firstname = rows.text(row, QStringLiteral("firstname"));
        a.lastname = rows.text(row, QStringLiteral("lastname"));
        a.street = rows.text(row, QStringLiteral("street"));
        a.country = rows.text(row, QStringLiteral("country"));
        a.zip = rows.text(row, QStringLiteral("zip"));
        a.city = rows.text(row, QStringLiteral("city"));
        a.phoneInternational = rows.text(row, QStringLiteral("phone_international"));
        a.phoneNumber = rows.text(row, QStringLiteral("phone_number"));
        a.phonePrefix = rows.text(row, QStringLiteral("phone_prefix"));
        a.mobileInternational = rows.text(row, QStringLiteral("mobile_international"));
        a.mobileNumber = rows.text(row, QStringLiteral("mobile_number"));
        a.mobilePrefix = rows.text(row, QStringLiteral("mobile_prefix"));
        a.tassoKey = rows.text(row, QStringLiteral("tasso_key"));
        accounts.append(a);
    }
    return accounts;
}

// Counts the rows through accounts() instead of taking the first: with two rows nothing tells
// which one holds, so the answer is none, as with an empty table, until store() leaves a single
// row again.
std::optional<TassoStore::Account> TassoStore::account() {
    const QList<Account> all = accounts();
    if (all.size() != 1)
        return std::nullopt;
    return all.first();
}

std::optional<TassoStore::ShelterContact> TassoStore::shelterContact() {
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT email, name, street, country, zip, city, phone, mobile FROM prefs"));
    // No preferences row means no contact at all, which callers can tell from a row with empty
    // columns.
    if (rows.isEmpty())
        return std::nullopt;
    ShelterContact c;
    c.email = rows.text(QStringLiteral("email"));
    c.name = rows.text(QStringLiteral("name"));
    c.street = rows.text(QStringLiteral("street"));
    c.country = rows.text(QStringLiteral("country"));
    c.zip = rows.text(QStringLiteral("zip"));
    c.city = rows.text(QStringLiteral("city"));
    c.phone = rows.text(QStringLiteral("phone"));
    c.mobile = rows.text(QStringLiteral("mobile"));
    return c;
}

void TassoStore::store(const Account& account) {
    Transaction transaction(m_db);
    m_db.execute(QStringLiteral("DELETE FROM tasso"));
    m_db.execute(QStringLiteral(
                     "INSERT INTO tasso (city, country, firstname, lastname, mail, "
                     "mobile_international, mobile_number, mobile_prefix, name, "
                     "phone_international, phone_number, phone_prefix, salutation, street, "
                     "tasso_key, title, zip) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?)"),
                 valuesOf(account));
    // The delete and the insert take effect together here. An exception from either statement
    // leaves the function before this line, and the old account stays.
    transaction.commit();
}
