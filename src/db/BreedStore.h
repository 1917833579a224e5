#pragma once

// The breed list (table `breed`): the breeds of one genre for the animal
// record's breed popup. Genre words are compared exactly as stored (letter
// case and blanks count), and breeds come in the engine's byte order: capital
// letters before small ones, letters outside A to Z ("Ü") after all of them.

#include <QString>
#include <QStringList>

class Database;

class BreedStore {
public:
    explicit BreedStore(Database& db) : m_db(db) {}

    // The breeds whose genre is `genre`, in byte order, a breed stored twice
    // listed twice.
    QStringList breeds(const QString& genre);

    static QString breedsStatement();

private:
    Database& m_db;
};
