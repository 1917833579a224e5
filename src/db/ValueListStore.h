#pragma once

// The value lists (table `valuelist`): the entries of the choice popups and
// filters. Each list is stored twice, under its German and its English name;
// callers pass the name of the interface language (Strings::kVL_PetGenre()).

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

class ValueListStore {
public:
    explicit ValueListStore(Database& db) : m_db(db) {}

    // One stored entry.
    struct Entry {
        qint64 id = 0;
        QString list; // the list's name (column `value`)
        QString name; // the entry
    };

    // The entries of the list `listName`, in the database's text order.
    QStringList entries(const QString& listName);
    // The entries of the list `listName` in the order they were entered (ID):
    // the order of the dialogs' choice popups.
    QStringList entriesAsEntered(const QString& listName);
    // The entry `id`, or none when there is no such row.
    std::optional<Entry> get(qint64 id);

    // Adds `name` to the list `listName`; answers its ID. A list may hold the
    // same entry twice.
    qint64 insert(const QString& listName, const QString& name);
    // Renames the entry `id`; its list stays. Raises DatabaseError
    // (Strings::kError_RowGone) when no row has that ID any more.
    void rename(qint64 id, const QString& name);

    // The entries of the list `listName` with their IDs, in the order they
    // were entered: the value-lists page shows a list this way.
    struct Item {
        qint64 id = 0;
        QString name;
        bool operator==(const Item&) const = default;
    };
    QList<Item> items(const QString& listName);
    // Deletes the entry `id`. Raises DatabaseError (Strings::kError_RowGone)
    // when no row has that ID any more. Records that hold the entry's text
    // keep it.
    void remove(qint64 id);

private:
    Database& m_db;
};
