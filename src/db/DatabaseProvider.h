#pragma once

// The program's database as it is at the moment of asking. Sleep and restore
// replace the connection, so a page or dialog keeps the provider it was given
// and asks it each time it reads or writes, never a `Database&` of its own.

class Database;

class DatabaseProvider {
public:
    virtual ~DatabaseProvider() = default;
    // The open connection; raises when there is none.
    virtual Database& database() = 0;

protected:
    DatabaseProvider() = default;
    DatabaseProvider(const DatabaseProvider&) = default;
    DatabaseProvider& operator=(const DatabaseProvider&) = default;
};

// A provider of one connection that is never replaced (a tool, a test).
class FixedDatabase final : public DatabaseProvider {
public:
    explicit FixedDatabase(Database& db) : mDb(db) {}
    Database& database() override { return mDb; }

private:
    Database& mDb;
};
