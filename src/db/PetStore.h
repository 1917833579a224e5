#pragma once

// The animals (table `pet`) as the lists read them: the animal list with its
// three search fields and two filters, the latest intakes, the find by name
// and the rows of a filter dialog's statement. Plain values in, row structs
// out; DatabaseError with the engine's reason when a statement fails.
//
// A NULL column counts as the empty text, so "%" lists every animal. Letter
// case is ignored for every letter: "ömer" finds "Ömer", "OMER" finds "omer",
// "STRASSE" finds "Straße" (ListRows::like).

#include "db/ListRows.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class Database;

// One animal's row as the record page shows it: every text column by name
// (NULL reads as the empty text, `weight` as the engine writes the number,
// "12.5" or "12.0"), and the stored bytes of the picture (empty for none).
struct PetRecord {
    QHash<QString, QString> columns;
    QByteArray picture;
    QString text(const QString& column) const { return columns.value(column); }
};

class PetStore {
public:
    // The column the animal list's search text is looked for in.
    enum class SearchField { Name, Transponder, PetID };

    explicit PetStore(Database& db) : m_db(db) {}

    // The animals whose searched column holds `text` anywhere (LIKE: "%" and
    // "_" typed by the user are wildcards) and whose genre and state match the
    // patterns `genre` and `state` ("%" for all, or a value-list entry),
    // ordered by name and genre.
    std::vector<PetListRow> list(SearchField field, const QString& text, const QString& genre,
                                 const QString& state);
    // The same rows handed to `each` one by one, as they are read (a list of
    // 100,000 animals then needs no second copy of itself).
    void list(SearchField field, const QString& text, const QString& genre, const QString& state,
              const std::function<void(PetListRow&&)>& each);
    // The same rows read straight into the list's compact form
    // (ListRows::PetBlockFormat), the days in `locale`'s short format.
    RowBlock listBlock(SearchField field, const QString& text, const QString& genre,
                       const QString& state, const QLocale& locale = {});
    // The 25 animals with the latest days of intake, newest first; animals
    // without one come last.
    std::vector<PetListRow> latest();
    // The animals whose name holds `text`, letter case ignored, in the
    // table's order.
    std::vector<PetListRow> find(const QString& text);
    // The rows of a filter dialog's statement, in its order. The statement may
    // select its columns in any order; the list's columns are read by name and
    // a column it lacks reads as empty.
    std::vector<PetListRow> rows(const ListQuery& query);
    // Whether an animal with that GUID is stored.
    bool exists(const QString& guid);

    // ---- one animal, for the record page

    // The record of the animal `guid`, read with one statement; nothing when
    // no row has that GUID (of several, the first the engine returns).
    std::optional<PetRecord> record(const QString& guid);
    // Stores `png` (the 80 x 53 picture as PNG) as the animal's picture.
    // Raises DatabaseError, also when no row has that GUID.
    void setPicture(const QString& guid, const QByteArray& png);
    // Removes the animal's picture (the column holds the empty text then).
    // Raises DatabaseError, also when no row has that GUID.
    void clearPicture(const QString& guid);

    // ---- saving the record page

    // The record page's values by column: the 47 columns of saveColumns(),
    // each a text as it is stored (a date "yyyy-MM-dd" or empty, the flag
    // "True" or "False"). Every value is bound as a text, the empty text
    // never as NULL; a missing column is bound as the empty text.
    using PetValues = QHash<QString, QString>;
    // Inserts the new animal `guid` in one transaction: its number made by
    // `number` (called inside the transaction, so that counting and
    // inserting see the same rows), the row with `values`, and `picture`
    // (PNG bytes) when one is given; without one the picture stays NULL.
    // The agent `agent` (picked before the first save) when one is given;
    // without one the agent, like the registry's reference and the two
    // unused columns, stays NULL. Answers the number. Raises DatabaseError;
    // then nothing is stored.
    QString insert(const QString& guid, const std::function<QString()>& number,
                   const PetValues& values, const QByteArray& picture = {},
                   const QString& agent = {});
    // Rewrites the 47 columns of the animal `guid`; its number, picture,
    // agent and registry reference stay. Raises DatabaseError, also
    // (Strings::kError_RowGone) when no row has that GUID.
    void update(const QString& guid, const PetValues& values);
    // What a registration stored: `register`, `day_of_registration` and
    // `tasso_refid` of the animal (empty texts when no row has that GUID).
    struct Registration {
        QString registry;
        QString day;
        QString reference;
    };
    Registration registration(const QString& guid);
    // Sets the agent of the animal `guid` (the empty text: none). Raises
    // DatabaseError, also (Strings::kError_RowGone) when no row has that GUID.
    void setAgent(const QString& guid, const QString& agent);
    // Deletes in one transaction the pictures and the people links of a new
    // animal `guid` that was never saved; nothing while a row has that GUID.
    void discardUnsaved(const QString& guid);

    // ---- registering the animal with a pet registry

    // The animal's data that the registration windows show (NULL reads as
    // the empty text, `day_of_birth` as stored); nothing when no row has
    // that GUID.
    struct RegistryPet {
        QString name;
        QString genre;
        QString breed;
        QString colour;
        QString sex;
        QString neutered;
        QString marks;
        QString dayOfBirth;
        QString transponder;
        QString passport;
    };
    std::optional<RegistryPet> registryPet(const QString& guid);
    // Records the registry's acceptance: `register` "Tasso", the day and the
    // reference, in exactly the row `guid`. Raises DatabaseError (then
    // nothing changed), also (Strings::kError_RowGone) when no row, or more
    // than one, has that GUID.
    void storeTassoRegistration(const QString& guid, const QDate& day, qint64 reference);

    // ---- numbering

    // The number of stored animals taken in during `year` (and `month`, 1 to
    // 12; 0 for the whole year) whose genre is `genre` (letter case of A to Z
    // ignored; "%" and "_" are plain characters; no genre: every genre). A
    // day of intake that is no date counts nowhere. Counted at its first use
    // on the connection, then kept up to date by this store's inserts and
    // updates and by the import (IntakeCounts).
    qint64 countIntakes(int year, int month, const std::optional<QString>& genre);
    // The same, counted now by the statement, whatever is kept.
    qint64 countIntakesNow(int year, int month, const std::optional<QString>& genre);
    // Whether a stored animal holds the number `petID`.
    bool petIDTaken(const QString& petID);
    // The counters of a series of numbers known to be taken on this
    // connection (IntakeCounts): the first worth trying from `from`, and
    // what a search from `from` found taken below `free`.
    qint64 firstToTry(const QString& series, qint64 from);
    void noteTaken(const QString& series, qint64 from, qint64 free);

    // The statements, for the checks of their query plans.
    // The list's statement for that search; the default is the statement with
    // every condition.
    static QString listStatement(SearchField field, const QString& text = QStringLiteral("x"),
                                 const QString& genre = QString(),
                                 const QString& state = QString());
    // The same with its values, as list() runs it.
    static ListQuery listQuery(SearchField field, const QString& text, const QString& genre,
                               const QString& state);
    static QString latestStatement();
    // The find's statement for `text` (folded where ListRows::needsFolding).
    static QString findStatement(const QString& text = QStringLiteral("x"));
    static QString recordStatement();
    static QString insertStatement();
    static QString updateStatement();
    static QString countStatement(bool byMonth, bool byGenre);
    static QString petIDStatement();
    // The 47 columns the record page writes, in the statements' order.
    static const QStringList& saveColumns();
    // The columns of the record, in the statement's order (the picture
    // among them).
    static const QStringList& recordColumns();

private:
    Database& m_db;
};
