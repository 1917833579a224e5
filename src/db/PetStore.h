#pragma once

// The animals (table `pet`) as the lists read them: the animal list with its
// three search fields and two filters, the latest intakes, the find by name
// and the rows of a filter dialog's statement. Plain values in, row structs
// out; DatabaseError with the engine's reason when a statement fails.
//
// A NULL column counts as the empty text, so "%" lists every animal. Letter
// case is ignored for A to Z only (the engine's LIKE): "ömer" does not find
// "Ömer", "OMER" finds "omer".

#include "db/ListRows.h"

#include <QString>

#include <functional>
#include <vector>

class Database;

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
    // The 25 animals with the latest days of intake, newest first; animals
    // without one come last.
    std::vector<PetListRow> latest();
    // The animals whose name holds `text`, letter case of A to Z ignored, in
    // the table's order.
    std::vector<PetListRow> find(const QString& text);
    // The rows of a filter dialog's statement, in its order. The statement may
    // select its columns in any order; the list's columns are read by name and
    // a column it lacks reads as empty.
    std::vector<PetListRow> rows(const ListQuery& query);
    // Whether an animal with that GUID is stored.
    bool exists(const QString& guid);

    // The statements, for the checks of their query plans.
    // The list's statement for that search; the default is the statement with
    // every condition.
    static QString listStatement(SearchField field, const QString& text = QStringLiteral("x"),
                                 const QString& genre = QString(),
                                 const QString& state = QString());
    static QString latestStatement();
    static QString findStatement();

private:
    Database& m_db;
};
