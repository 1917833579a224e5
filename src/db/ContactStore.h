#pragma once

// The contact persons of people (table `contact`): each row links a person,
// the owner (`people_GUID`), to another person, the contact person (`GUID`,
// that person's GUID), with a kind from the contact value list (NULL until
// one is chosen). A link is addressed by its row's ID, so that the kind or
// the delete of one link never touches another, also where older data holds
// the same pair twice. Plain values in, plain structs out; DatabaseError
// with the engine's reason when a statement fails.

#include <QString>

#include <vector>

class Database;

class ContactStore {
public:
    struct Contact {
        qint64 id = 0;       // the link's row
        QString contactGuid; // the contact person as the link names them
        QString personGuid;  // that person's row as found; empty when it is gone
        QString lastname;
        QString firstname;
        QString country;
        QString zip;
        QString city;
        QString kind; // empty while none is chosen
    };

    enum class AddResult {
        Added,
        Self,      // a person is not his or her own contact person
        Duplicate, // the owner has this contact person already
    };

    explicit ContactStore(Database& db) : m_db(db) {}

    // The links of `owner` in the order they were made, each with what the
    // contact person's row holds (empty columns when that row is gone).
    std::vector<Contact> contacts(const QString& owner);
    // Links `contact` to `owner` without a kind; refuses the owner itself and
    // a contact person the owner has already, and then writes nothing.
    AddResult add(const QString& owner, const QString& contact);
    // Sets the kind of the link `id` of `owner`. Raises DatabaseError
    // (Strings::kError_RowGone) when that link is gone.
    void setKind(qint64 id, const QString& owner, const QString& kind);
    // Deletes the link `id` of `owner`; the same error when it is gone.
    void remove(qint64 id, const QString& owner);

    // The list's statement, for the check of its query plan.
    static QString contactsStatement();

private:
    Database& m_db;
};
