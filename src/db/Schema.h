#pragma once

// The 19 tables of the database, as every database file is created with them.

#include <QStringList>

namespace Schema {

// The schema version this release writes and expects.
inline constexpr int kVersion = 30001;

// The CREATE TABLE statements of the 19 tables, in the order of creation.
const QStringList& tableStatements();

// The statement that (re)creates table `version` and the one that stamps it.
QString versionTableStatement();
QString versionStampStatement();

// The table names in the order of creation.
QStringList tableNames();

} // namespace Schema
