#pragma once

// The people (table `people`) as the lists read them, and the delete of a
// person: the people list with its four search fields and the state filter,
// the 25 newest people, the find by name and the rows of a filter dialog's
// statement. Plain values in, row structs out; DatabaseError with the
// engine's reason when a statement fails.
//
// A NULL column counts as the empty text. Letter case is ignored for every
// letter (ListRows::like).

#include "db/ListRows.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Database;

// A person's postal address as the record pages' people boxes show it.
struct PersonAddress {
    QString salutation;
    QString title;
    QString firstname;
    QString lastname;
    QString street;
    QString zip;
    QString city;
    // Four lines: salutation and title, first and last name, street, ZIP
    // and city; each pair joined by one blank, nothing trimmed and nothing
    // left out (an empty street leaves an empty line), no line feed after
    // the last line.
    QString block() const;
};

// One person as the person record page shows and stores it: the row's GUID
// and its 20 data columns as text. A null QString stands for NULL, an empty
// one for the empty text, both ways.
struct PersonRecord {
    QString guid;
    QString salutation;
    QString title;
    QString firstname;
    QString lastname;
    QString birthName;
    QString street;
    QString country;
    QString zip;
    QString city;
    QString status;
    QString status2;
    QString status3;
    QString education;
    QString job;
    QString identityCard;
    QString martialStatus;
    QString dayOfBirth;
    QString placeOfBirth;
    QString infos;
    QString note;
};

class PeopleStore {
public:
    // What the people list's search text is looked for in.
    enum class SearchField { Name, City, Country, EMail };

    explicit PeopleStore(Database& db) : m_db(db) {}

    // The people whose searched column begins with `text` (LIKE: "%" and "_"
    // are wildcards; the name field is the last or the first name, the e-mail
    // field any of the person's e-mail addresses) and one of whose three
    // states begins with `state` ("%" for all). Ordered by last name, from Z
    // to A, in the e-mail field from A to Z; one row per person.
    std::vector<PeopleListRow> list(SearchField field, const QString& text, const QString& state);
    // The same rows handed to `each` one by one, as they are read.
    void list(SearchField field, const QString& text, const QString& state,
              const std::function<void(PeopleListRow&&)>& each);
    // The same rows read straight into the list's compact form, six columns
    // with the status (ListRows::addPerson).
    RowBlock listBlock(SearchField field, const QString& text, const QString& state);
    // The person picker's search: the people whose last or first name holds
    // `text` anywhere, or whose city, country or any e-mail address begins
    // with it (LIKE: "%" and "_" are wildcards), and one of whose three states
    // is `status` ("%" for all). The same conditions as list(), other columns
    // (GUID, last and first name, ZIP, city), the same order; one row per
    // person. NULL counts as the empty text, so "%" lists everybody.
    std::vector<PeopleListRow> pick(SearchField field, const QString& text, const QString& status);
    void pick(SearchField field, const QString& text, const QString& status,
              const std::function<void(PeopleListRow&&)>& each);
    // The 25 people entered last, newest first.
    std::vector<PeopleListRow> latest();
    // The people whose last or first name holds `text`, letter case ignored,
    // in the table's order; each person once.
    std::vector<PeopleListRow> find(const QString& text);
    // The rows of a filter dialog's statement, in its order, read by column
    // name (a column it lacks reads as empty).
    std::vector<PeopleListRow> rows(const ListQuery& query);
    bool exists(const QString& guid);

    // ---- the person record page
    // The person `guid` (the first row with that GUID), or none.
    std::optional<PersonRecord> record(const QString& guid);
    // Adds the person under its GUID; answers the rows written (1).
    int insertRecord(const PersonRecord& person);
    // Writes the 20 data columns of the person with that GUID and answers
    // the rows changed. Raises DatabaseError (Strings::kError_RowGone) when
    // no row has that GUID any more: an update that stores nothing is no
    // success.
    int updateRecord(const PersonRecord& person);
    // A person started on the record page and never stored: its
    // communication entries and contacts (added while it was shown) go, in
    // one transaction. Does nothing while a person row has that GUID.
    void discardUnsaved(const QString& guid);

    // Deletes the person with what belongs to it, in one transaction: the
    // communication entries, the contacts on either side, the links to
    // animals and the reminders about the person. Raises DatabaseError, and
    // deletes nothing, when a statement fails or no person has that GUID.
    void remove(const QString& guid);

    // ---- one person's address (the people boxes of the animal record)

    // The address of the person `guid`; all parts empty when no person has
    // that GUID.
    PersonAddress address(const QString& guid);
    static QString addressStatement();

    // ---- the holder of a registry registration
    struct RegistryHolder {
        QString salutation;
        QString title;
        QString firstname;
        QString lastname;
        QString street;
        QString country;
        QString zip;
        QString city;
    };
    // The person `guid` as holder; nothing unless exactly one row has that
    // GUID.
    std::optional<RegistryHolder> registryHolder(const QString& guid);

    // The statements, for the checks of their query plans.
    // The list's statement for that search; the default is the statement with
    // every condition.
    static QString listStatement(SearchField field, const QString& text = QStringLiteral("x"),
                                 const QString& state = QStringLiteral("x"));
    // The same with its values, as list() runs it.
    static ListQuery listQuery(SearchField field, const QString& text, const QString& state);
    // The picker's statement for that search, and with its values.
    static ListQuery pickQuery(SearchField field, const QString& text, const QString& status);
    static QString pickStatement(SearchField field, const QString& text = QStringLiteral("x"),
                                 const QString& status = QStringLiteral("x"));
    static QString latestStatement();
    // The find's statement for `text` (folded where ListRows::needsFolding).
    static QString findStatement(const QString& text = QStringLiteral("x"));
    static QString recordStatement();

private:
    Database& m_db;
};
