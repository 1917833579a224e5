#pragma once

// An animal's tests and examinations (table `test`): a day, the kind of test
// and its result, belonging to one animal by `pet_GUID`. The files kept with
// a test are AttachmentStore's (section "test"). Plain values in, plain
// structs out; DatabaseError with the engine's reason when a statement fails.
// Texts are stored as given, the day as the caller writes it ("yyyy-MM-dd").

#include <QString>

#include <optional>

class Database;

class TestStore {
public:
    struct Test {
        QString guid;
        QString petGuid;
        QString date;
        QString kind;
        QString result;
    };

    explicit TestStore(Database& db) : m_db(db) {}

    // The test `guid`, or none when there is no such row.
    std::optional<Test> get(const QString& guid);
    // Adds the test under its own GUID.
    void insert(const Test& test);
    // Changes the day, kind and result of the test `test.guid`; its animal
    // stays. Raises DatabaseError (Strings::kError_RowGone) when no row has
    // that GUID any more.
    void update(const Test& test);

private:
    Database& m_db;
};
