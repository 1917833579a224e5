#pragma once

// The animals taken in per numbering scope (a year; a year and month; each
// with one genre or all), counted once per connection and then kept up to
// date by the program's own writes of animals, so that a new animal's number
// does not count a year's animals again at every save.
//
// - A scope is counted on first use, with the counting statement, and kept
//   with the connection (Database::kept): a restore and the return from sleep
//   open a new connection, which counts afresh.
// - The stores tell it what they write: the record page's insert and update
//   (PetStore) and the import (ImportStore). It measures which kept scopes
//   the written rows fall in with the scopes' own conditions, read by the
//   engine on those rows alone, so that a day of intake that is no date, a
//   genre in other letter case, a "%" in a genre count exactly as the
//   counting statement counts them.
// - A change that another connection made to the file (another program, the
//   sqlcipher shell, an index built beside) drops every kept count
//   (PRAGMA data_version), and so does anything it could not measure.
//
// It also keeps, per series of numbers, how far the numbers are known to be
// taken, so that a counter that meets numbers still held (animals deleted
// elsewhere, numbers imported) steps past them once, not at every save.
// Numbers only ever become taken while a connection is open: the program
// deletes no animal and never changes a stored number.

#include "db/Database.h"

#include <QHash>
#include <QString>

#include <optional>

class IntakeCounts {
public:
    struct Scope {
        int year = 0;
        int month = 0;                // 1 to 12; 0 for the whole year
        std::optional<QString> genre; // letter case of A to Z ignored; none: every genre
    };

    // The kept counts of `db`'s connection.
    static IntakeCounts& of(Database& db);

    // The animals of `scope` as the statement counts them now, nothing kept.
    // Raises DatabaseError.
    static qint64 countNow(Database& db, const Scope& scope);
    // The same, kept: counted at its first use on this connection.
    qint64 count(Database& db, const Scope& scope);

    // The counting statement's condition on the animals of a scope, with the
    // values count() binds to it; `onRows` when the rows are already chosen
    // by another condition (then the day of intake is not looked up in an
    // index).
    static QString condition(bool byMonth, bool byGenre, bool onRows = false);
    // The whole counting statement (one column, `num`) over the animals table.
    static QString statement(bool byMonth, bool byGenre);
    static SqlValues values(const Scope& scope);

    // How many of the rows that `where` (with `bound`) chooses each kept
    // scope holds. Taken before and after a write, on the rows it touches.
    struct Shares {
        QHash<QString, qint64> byScope;
        bool known = true; // false: a statement failed
    };
    Shares shares(Database& db, const QString& where, const SqlValues& bound);
    // Adds `after` and takes away `before`, both measured around one write
    // that has been committed; drops every count when either is unknown.
    void apply(const Shares& before, const Shares& after);
    // Drops every kept count and series.
    void forget();
    bool isEmpty() const { return m_counts.isEmpty() && m_taken.isEmpty(); }

    // The first counter of `series` worth trying when the count gives
    // `from`: past the numbers known to be taken since an earlier search
    // from at most `from`.
    qint64 firstToTry(const QString& series, qint64 from) const;
    // Every counter of `series` from `from` up to `free` (exclusive) is taken.
    void noteTaken(const QString& series, qint64 from, qint64 free);

private:
    static QString key(const Scope& scope);
    // Drops everything when another connection has changed the file since
    // the counts were made.
    void checkFile(Database& db);

    struct Kept {
        Scope scope;
        qint64 count = 0;
    };
    struct Taken {
        qint64 from = 0;
        qint64 free = 0;
    };
    QHash<QString, Kept> m_counts;
    QHash<QString, Taken> m_taken;
    std::optional<qint64> m_dataVersion;
};
