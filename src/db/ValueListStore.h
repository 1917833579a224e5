#pragma once

// The value lists (table `valuelist`): the entries of the choice popups and
// filters. Each list is stored twice, under its German and its English name;
// callers pass the name of the interface language (Strings::kVL_PetGenre()).

#include <QString>
#include <QStringList>

class Database;

class ValueListStore {
public:
    explicit ValueListStore(Database& db) : m_db(db) {}

    // The entries of the list `listName`, in the database's text order.
    QStringList entries(const QString& listName);

private:
    Database& m_db;
};
