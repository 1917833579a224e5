#pragma once

// The user accounts (table `user`). The accounts page lists them; the user
// dialog reads and writes single accounts. Plain values in, plain structs
// out; DatabaseError with the engine's reason when a statement fails.

#include <QList>
#include <QString>

class Database;

class UserStore {
public:
    explicit UserStore(Database& db) : m_db(db) {}

    // One account as the accounts page lists it.
    struct Account {
        QString guid;
        QString name;
        QString email;
        bool admin = false;  // `admin` is 1
        bool active = false; // `active` is 1
        bool operator==(const Account&) const = default;
    };

    // Every account, inactive ones too, in the order they were stored. A flag
    // counts only when it is 1 (NULL, 0, 2 do not); NULL texts read as empty.
    QList<Account> list();

private:
    Database& m_db;
};
