#pragma once

// The breed list (table `breed`): each row a genre, an entry of the genre
// value list in the language it was written in, and a breed's name. Plain
// values in, plain structs out; DatabaseError with the engine's reason when a
// statement fails.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

class BreedStore {
public:
    struct Breed {
        qint64 id = 0;
        QString genre;
        QString breed;
    };

    explicit BreedStore(Database& db) : m_db(db) {}

    // The breeds whose genre is `genre` (compared exactly as stored: letter
    // case and blanks count), in the engine's byte order: capital letters
    // before small ones, letters outside A to Z ("Ü") after all of them; a
    // breed stored twice is listed twice. The animal record's breed popup.
    QStringList breeds(const QString& genre);
    static QString breedsStatement();
    // The same breeds in the order they were entered (ID): the filter's popup.
    QStringList breedsInEntryOrder(const QString& genre);
    // The row `id`, or none when there is no such row.
    std::optional<Breed> get(qint64 id);

    // Adds a row; answers its ID.
    qint64 insert(const QString& genre, const QString& breed);
    // Changes the row `id`. Raises DatabaseError (Strings::kError_RowGone)
    // when no row has that ID any more.
    void update(qint64 id, const QString& genre, const QString& breed);

    // The breeds whose name contains `text` by the engine's LIKE (A to Z in
    // either case, "%" and "_" as wildcards; a NULL name counts as empty, so
    // an empty text lists every row), ordered by genre and breed in the
    // engine's byte order (capitals before small letters, "Ä" after both).
    QList<Breed> search(const QString& text);
    // Deletes the row `id`. Raises DatabaseError (Strings::kError_RowGone)
    // when no row has that ID any more. Animals keep the breed's text.
    void remove(qint64 id);

private:
    Database& m_db;
};
