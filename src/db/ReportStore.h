#pragma once

// The rows of the list reports, as cursors: each answer is a statement
// prepared and bound, not yet stepped, that the report engine steps through
// once (so a list of 100,000 animals holds one row at a time). The lists read
// only their own columns, never pet.* with its picture.

#include "db/Database.h"
#include "db/ListRows.h"

#include <memory>

class ReportStore {
public:
    explicit ReportStore(Database& db) : m_db(db) {}

    // Every animal, newest intake day first; animals without one (empty or
    // NULL) after all others.
    std::unique_ptr<Statement> intakeList();
    // The animals with a rehome day (neither empty nor NULL), by intake day,
    // newest first (not by rehome day).
    std::unique_ptr<Statement> rehomeList();
    // A filter's list statement run as it was built, with its values.
    std::unique_ptr<Statement> filtered(const ListQuery& query);

    // ---- one animal's reports, each bound to the animal's GUID
    // The data sheet: the animal's record with each of its treatments, newest
    // first; one row with empty treatment columns for an animal without
    // treatments; no row for an animal that has no stored record.
    std::unique_ptr<Statement> petData(const QString& pet);
    // The animal's treatments, tests and diary entries, newest first, each
    // with the animal's name and petID; none without the animal's record.
    std::unique_ptr<Statement> treatments(const QString& pet);
    std::unique_ptr<Statement> tests(const QString& pet);
    // The diary names its columns: the animal's row would bring its picture.
    std::unique_ptr<Statement> diary(const QString& pet);
    // The medications stored under the GUID, latest start first; the animal's
    // name and petID empty when it has no stored record.
    std::unique_ptr<Statement> medications(const QString& pet);

    // The animal's name for a report's title (empty without a record).
    QString petName(const QString& pet);

    // A person linked to an animal, as the data sheet's address blocks show
    // them: the first link that carries the flag, in the database's order.
    enum class Link { Donor, Receiver };
    struct LinkedPerson {
        QString salutation, firstname, lastname, street, zip, city;
    };
    // Empty fields when no person carries the flag.
    LinkedPerson linkedPerson(const QString& pet, Link link);

    static QString intakeStatement();
    static QString rehomeStatement();
    static QString petDataStatement();
    static QString treatmentsStatement();
    static QString medicationsStatement();
    static QString testsStatement();
    static QString diaryStatement();
    static QString petNameStatement();
    static QString linkedPersonStatement(Link link);

private:
    std::unique_ptr<Statement> open(const QString& sql, const SqlValues& values);

    Database& m_db;
};
