#pragma once

// The breed list (table `breed`): each row a genre, an entry of the genre
// value list in the language it was written in, and a breed's name. Plain
// values in, plain structs out; DatabaseError with the engine's reason when a
// statement fails.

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

    // The breeds of `genre`, in the order they were entered (ID).
    QStringList breeds(const QString& genre);
    // The row `id`, or none when there is no such row.
    std::optional<Breed> get(qint64 id);

    // Adds a row; answers its ID.
    qint64 insert(const QString& genre, const QString& breed);
    // Changes the row `id`. Raises DatabaseError (Strings::kError_RowGone)
    // when no row has that ID any more.
    void update(qint64 id, const QString& genre, const QString& breed);

private:
    Database& m_db;
};
