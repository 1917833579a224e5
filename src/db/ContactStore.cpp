/*
 * Keeps the links between an owner and the contact persons in `contact`, and lists them joined
 * with each contact's row in `people`. Adding checks for an existing pair and inserts within one
 * transaction; changing and deleting address one link by its ID together with its owner, and raise
 * an error when no row matches both.
 */
#include "db/ContactStore.h"

#include "db/Database.h"
#include "text/strings/PagesStrings.h"

namespace {
constexpr int kNotFound = 12; // SQLITE_NOTFOUND
} // namespace

// The alias `people_GUID` is the contact person's own GUID from P, while `C.people_GUID` in the
// WHERE is the owner. contacts() finds its columns by these aliases, so a renamed one would read
// as empty.
QString ContactStore::contactsStatement() {
    // An outer join: a link whose contact person was deleted is still listed.
    return QStringLiteral("SELECT C.ID AS link_ID, C.GUID AS contact_GUID, C.kind AS kind, "
                          "P.GUID AS people_GUID, P.lastname AS lastname, P.firstname AS "
                          "firstname, P.country AS country, P.zip AS zip, P.city AS city FROM "
                          "contact C LEFT OUTER JOIN people P ON P.GUID = C.GUID WHERE "
                          "C.people_GUID = ? ORDER BY C.ID");
}

std::vector<ContactStore::Contact> ContactStore::contacts(const QString& owner) {
    Statement statement(m_db, contactsStatement());
    statement.bind({owner});
    // Looked up once before the loop, since each lookup compares the column names one by one.
    const int id = statement.columnIndex(QStringLiteral("link_ID"));
    const int contact = statement.columnIndex(QStringLiteral("contact_GUID"));
    const int kind = statement.columnIndex(QStringLiteral("kind"));
    const int person = statement.columnIndex(QStringLiteral("people_GUID"));
    const int lastname = statement.columnIndex(QStringLiteral("lastname"));
    const int firstname = statement.columnIndex(QStringLiteral("firstname"));
    const int country = statement.columnIndex(QStringLiteral("country"));
    const int zip = statement.columnIndex(QStringLiteral("zip"));
    const int city = statement.columnIndex(QStringLiteral("city"));
    std::vector<Contact> result;
    while (statement.step()) {
        // The values follow the member order of Contact, where `kind` comes last although the
        // SELECT has it third.
        result.push_back({statement.value(id).toLongLong(), statement.text(contact),
                          statement.text(person), statement.text(lastname),
                          statement.text(firstname), statement.text(country), statement.text(zip),
                          statement.text(city), statement.text(kind)});
    }
    return result;
}

ContactStore::AddResult ContactStore::add(const QString& owner, const QString& contact) {
    if (contact == owner)
        return AddResult::Self;
    // The pair is looked up and inserted under one transaction. The return for a duplicate leaves
    // it uncommitted, so its destructor rolls back.
    Transaction transaction(m_db);
    if (!m_db.select(QStringLiteral("SELECT 1 AS found FROM contact WHERE GUID = ? AND "
                                    "people_GUID = ? LIMIT 1"),
                     {contact, owner})
             .isEmpty())
        return AddResult::Duplicate;
    m_db.execute(QStringLiteral("INSERT INTO contact (GUID, people_GUID) VALUES (?, ?)"),
                 {contact, owner});
    transaction.commit();
    return AddResult::Added;
}

void ContactStore::setKind(qint64 id, const QString& owner, const QString& kind) {
    // An ID that exists but belongs to another owner also matches no row, and so raises the same
    // error as a deleted link.
    if (m_db.execute(QStringLiteral("UPDATE contact SET kind = ? WHERE ID = ? AND people_GUID = ?"),
                     {kind, id, owner}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

void ContactStore::remove(qint64 id, const QString& owner) {
    if (m_db.execute(QStringLiteral("DELETE FROM contact WHERE ID = ? AND people_GUID = ?"),
                     {id, owner}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}
