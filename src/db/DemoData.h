#pragma once

// A fixed set of sample records: 23 people, 9 animals with a vaccination, a
// test, a treatment with its medication and a reminder, and the data of a
// fictitious association in the `prefs` row. German or English rows, so that
// they carry the value-list entries of the interface language.

class Database;

namespace DemoData {

// Writes the set into `db` in one transaction; raises DatabaseError (and writes
// nothing) when a statement fails.
void write(Database& db, bool german);

} // namespace DemoData
