#pragma once

// The shelter's account at the TASSO pet registry: the one row of table
// `tasso` (17 text columns beside its integer key), and the shelter's master
// data that fills the account form while no account is stored. Plain values
// in, plain structs out; DatabaseError with the engine's reason when a
// statement fails.

#include <QList>
#include <QString>

#include <optional>

class Database;

class TassoStore {
public:
    // The 17 columns, every one a text (NULL reads as empty).
    struct Account {
        QString city;
        QString country;
        QString firstname;
        QString lastname;
        QString mail;
        QString mobileInternational;
        QString mobileNumber;
        QString mobilePrefix;
        QString name; // the organisation
        QString phoneInternational;
        QString phoneNumber;
        QString phonePrefix;
        QString salutation;
        QString street;
        QString tassoKey;
        QString title;
        QString zip;
        bool operator==(const Account&) const = default;
    };

    // What the master data (`prefs`) gives the form.
    struct ShelterContact {
        QString email;
        QString name;
        QString street;
        QString country;
        QString zip;
        QString city;
        QString phone;
        QString mobile;
    };

    explicit TassoStore(Database& db) : m_db(db) {}

    // Every stored account row, in the order the table gives them. Only
    // exactly one row counts as the shelter's account.
    QList<Account> accounts();
    // The one stored account; nothing when the table holds none or more
    // than one row.
    std::optional<Account> account();
    // The master data's first row; nothing when `prefs` has no row.
    std::optional<ShelterContact> shelterContact();

    // Makes `account` the table's only row, in one transaction: every row
    // goes (also a second one that an earlier run left behind), then the
    // account is inserted. On an error nothing changes.
    void store(const Account& account);

private:
    Database& m_db;
};
