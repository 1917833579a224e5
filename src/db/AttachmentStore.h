#pragma once

// The files kept with medical records (table `files`): each row holds one
// file whole, tied to its record by the record's GUID (`file_GUID`) and to
// the kind of record by a section text ("medication", "test", "treatment",
// "vaccination"). Plain values in, plain structs out; DatabaseError with the
// engine's reason when a statement fails.
//
// The bytes sit in the row before its size, name and section: the list reads
// its columns from the covering index files_list (Indexes.cpp), so listing a
// record's files never decrypts a stored file. Only content() reads the bytes,
// of one file.

#include "db/Database.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class AttachmentStore {
public:
    // One row of a record's list of files.
    struct Listed {
        QString guid;
        QString name;
        double sizeKB = 0; // the stored size, 1,536 bytes as 1.5
    };

    // A file to store.
    struct File {
        QString guid;       // the row's own GUID
        QString recordGuid; // the record it belongs to (file_GUID)
        QString section;
        QString name; // as the file system gives it, with its extension
        QByteArray content;
        QString storedAt; // local "yyyy-MM-dd HH:mm:ss"
    };

    // The most a stored file may hold: 1,000 KB.
    static constexpr qint64 kMaxBytes = 1000 * 1024;

    explicit AttachmentStore(Database& db) : m_db(db) {}

    // The files of the record `recordGuid` in `section`, without their bytes,
    // in the order the database gives them.
    std::vector<Listed> list(const QString& recordGuid, const QString& section);
    // Stores the file; its size is written in KB (bytes / 1024.0).
    void insert(const File& file);
    // Deletes the file `guid`. Raises DatabaseError (Strings::kError_RowGone)
    // when no row has that GUID any more.
    void remove(const QString& guid);
    // Deletes every file of the record `recordGuid`, whatever its section
    // (a record that is dropped takes its files along); answers how many.
    int removeByOwner(const QString& recordGuid);
    // The bytes of the file `guid`; none when there is no such row. A row
    // without bytes answers an empty block.
    std::optional<QByteArray> content(const QString& guid);

    // The statements, for the checks of their query plans.
    static QString listStatement();
    static QString contentStatement();
    static QString removeByOwnerStatement();

private:
    Database& m_db;
};
