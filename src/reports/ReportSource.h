#pragma once

// What a report reads while it prints, beyond its rows: the database of the
// moment (an animal's name and the people it came from and went to, looked up
// by its GUID) and the shelter's address at the top of every page. Whoever
// makes a report hands them in: the commands that print, the program's.

#include <QString>

class CurrentShelter;
class Database;
class DatabaseProvider;

class ReportSource {
public:
    ReportSource(DatabaseProvider& data, const CurrentShelter& shelter)
        : mData(&data), mShelter(&shelter) {}

    // The open connection; raises when there is none.
    Database& database() const;
    QString shelterAddress() const;

private:
    DatabaseProvider* mData;
    const CurrentShelter* mShelter;
};
