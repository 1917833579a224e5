#pragma once

// The pictures and files kept with an animal (table `picture`): each row
// holds one file whole (`content`), with the file's name and the native path
// it was taken from. Plain values in, plain structs out; DatabaseError with
// the engine's reason when a statement fails.
//
// The bytes sit in the row before `name` and `path`: the list reads its
// columns from the covering index picture_list (Indexes.cpp), so listing an
// animal's files never decrypts a stored file. Only content() reads the
// bytes, of one file.

#include "db/Database.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class PictureStore {
public:
    // One row of an animal's list of pictures and files.
    struct Listed {
        QString guid;
        QString name;
        QString path;
    };

    // The most a file may hold: dropped on the list, and chosen through "+".
    static constexpr qint64 kMaxDroppedBytes = 1024000;
    static constexpr qint64 kMaxChosenBytes = 2048000;

    explicit PictureStore(Database& db) : m_db(db) {}

    // The files of the animal `pet`, without their bytes, in the order they
    // were added.
    std::vector<Listed> list(const QString& pet);
    // Stores a file of the animal `pet` under the new row GUID `guid`.
    void insert(const QString& guid, const QString& pet, const QByteArray& content,
                const QString& name, const QString& path);
    // Deletes the file `guid`. Raises DatabaseError (Strings::kError_RowGone)
    // when no row has that GUID any more.
    void remove(const QString& guid);
    // The bytes of the file `guid`; none when there is no such row. A row
    // without bytes answers an empty block.
    std::optional<QByteArray> content(const QString& guid);
    // Deletes the files of `pet` while no animal row has that GUID: the files
    // of a new animal that was never saved. Runs inside the caller's
    // transaction (PetStore::discardUnsaved); answers how many went.
    int removeOfUnsavedPet(const QString& pet);

    // The statements, for the checks of their query plans.
    static QString listStatement();
    static QString contentStatement();
    static QString removeStatement();

private:
    Database& m_db;
};
