#pragma once

// The user accounts (table `user`). The accounts page lists them; the user
// dialog reads and writes single accounts. Plain values in, plain structs
// out; DatabaseError with the engine's reason when a statement fails.

#include <QList>
#include <QString>

#include <optional>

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

    // One stored account as the user dialog opens it. Every column as its
    // text (NULL: empty), the flags as integers (NULL: 0); the rights levels
    // stay texts, as the dialog compares them with "15", "7", "3", "1", "0".
    struct User {
        QString guid;
        QString name;
        QString email;
        QString hash;
        QString salt;
        QString smtpPassword; // the column as stored (see SmtpSecrets)
        QString smtpPort;     // decimal digits, empty for NULL
        QString smtpServer;
        QString smtpUser;
        qint64 active = 0;
        qint64 admin = 0;
        QString uxFoster, uxMedic, uxPeople, uxPet, uxPrefs;
    };
    // The account `guid`; none when no row has that GUID.
    std::optional<User> load(const QString& guid);

    // The values a save writes: flags 0/1, levels 0, 1, 3, 7, 15.
    struct Values {
        QString guid;
        int active = 0;
        int admin = 0;
        QString email;
        QString hash;
        QString name;
        QString salt;
        QString smtpPassword;
        double smtpPort = 0;
        QString smtpServer;
        QString smtpUser;
        int uxFoster = 0, uxMedic = 0, uxPeople = 0, uxPet = 0, uxPrefs = 0;
    };
    void insert(const Values& values);
    // Updates the row of values.guid; DatabaseError when no row has it (the
    // account was deleted meanwhile), so that the user hears of it.
    void update(const Values& values);

    // One account as the user search lists it: nothing of its secrets.
    struct Found {
        QString guid;
        QString name;
        QString email;
        bool operator==(const Found&) const = default;
    };
    // The accounts whose name contains `text` (the engine's LIKE: ASCII case
    // ignored, "%" and "_" keep their wildcard meaning), in the order they were
    // stored. A NULL name counts as the empty text.
    QList<Found> search(const QString& text);

private:
    Database& m_db;
};
