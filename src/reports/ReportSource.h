#pragma once

// What a report reads while it prints, beyond its rows: the database of the
// moment (an animal's name and the people it came from and went to, looked up
// by its GUID) and the shelter's address at the top of every page. The
// commands that print hand in the program's; a report made without one reads
// the running program's application object when it prints (no address
// without one), as a tool that lays reports out on their own does.

#include <QString>

class CurrentShelter;
class Database;
class DatabaseProvider;

class ReportSource {
public:
    ReportSource() = default;
    ReportSource(DatabaseProvider& data, const CurrentShelter& shelter)
        : mData(&data), mShelter(&shelter) {}

    // The open connection; raises when there is none.
    Database& database() const;
    QString shelterAddress() const;

private:
    DatabaseProvider* mData = nullptr;
    const CurrentShelter* mShelter = nullptr;
};
