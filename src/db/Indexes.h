#pragma once

// The indexes that make the lists and look-ups fast, kept beside the schema.
//
// They are created at every opening of the database (the start, the return
// from sleep, a restore), each with CREATE INDEX IF NOT EXISTS, so a file made
// by an older release or restored from a backup gets them without a version
// change. They add no table or column, leave the version stamp alone and never
// change what a query answers, only how fast.
//
// The list indexes cover their queries: every column a list reads is in the
// index, so a list never touches the table rows and with them the pictures
// that sit inside the `pet` and `people` rows.
//
// To add one: append its statement to the table in Indexes.cpp (name it
// <table>_<purpose>) and write down which statement it serves.

#include <QStringList>

#include <functional>

class Database;

namespace Indexes {

// The CREATE INDEX IF NOT EXISTS statements, in the order they are run.
const QStringList& statements();

// The index names, in the same order.
QStringList names();

// Creates every missing index in one transaction. Raises DatabaseError (and
// creates none) when a statement fails.
void ensure(Database& db);

// The statements of the indexes that the file lacks, in the order they are
// run; none when every index is there.
QStringList missing(Database& db);

// How far a build has come: `done` of `total`, both in rows of the tables
// indexed (each statement counts the rows of its table, so that the share
// follows the time spent).
using Progress = std::function<void(qint64 done, qint64 total)>;

// The rows `statements` will index: each statement counts the rows of its
// table (the largest row ID, which the engine finds without reading the
// table). The total is what build() reports against.
qint64 rowsToIndex(Database& db, const QStringList& statements);

// Whether a build is to stop now (the program is ending). Asked before each
// statement and, while one runs, every few thousand of its steps, on the
// thread that runs the build: it reads a flag and nothing more.
using Stop = std::function<bool()>;

// Runs `statements` (some of statements()) in one transaction, reporting
// before the first and after each. Raises DatabaseError (and creates none)
// when a statement fails. Answers false, having created none, when `stop`
// answered true: also in the middle of a statement, which the engine then
// breaks off, so a stop asked during one index over a large table is obeyed
// within a fraction of a second; the transaction is undone.
bool build(Database& db, const QStringList& statements, const Progress& progress,
           const Stop& stop = {});

} // namespace Indexes
