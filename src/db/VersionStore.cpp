/*
 * Tells from SQLite's own table catalogue which of the program's tables a file holds, and reads
 * and writes the schema version stamped in it.
 */
#include "db/VersionStore.h"

#include "db/Database.h"
#include "db/Schema.h"

bool VersionStore::hasProgramTables() {
    // Table names are unique in the catalogue, so a count of 3 means all three exist; without
    // `people` it is 2.
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT count(*) AS found FROM sqlite_master WHERE type = 'table' AND "
                       "name IN (?, ?, ?)"),
        {QStringLiteral("prefs"), QStringLiteral("pet"), QStringLiteral("people")});
    return rows.integer(QStringLiteral("found")) == 3;
}

QStringList VersionStore::missingTables() {
    const RowSet rows =
        m_db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    QStringList present;
    // Both sides are compared in lower case, as SQLite ignores case in table names: "Pet" counts
    // as `pet`.
    for (int row = 0; row < rows.rowCount(); ++row)
        present.append(rows.text(row, QStringLiteral("name")).toLower());
    QStringList missing;
    for (const QString& table : Schema::tableNames())
        if (!present.contains(table.toLower()))
            missing.append(table);
    return missing;
}

long long VersionStore::version() {
    const RowSet rows = m_db.select(QStringLiteral("SELECT version FROM version"));
    // Two rows answer 0 just as none does, since neither would be the one to believe.
    return rows.rowCount() == 1 ? rows.integer(QStringLiteral("version")) : 0;
}

void VersionStore::stamp(long long version) {
    // A table that lost its row gets a new one: left empty, the file would
    // stay unstamped for good, and its backups would not restore.
    if (m_db.execute(QStringLiteral("UPDATE version SET version = ?"), {version}) == 0)
        m_db.execute(QStringLiteral("INSERT INTO version (version) VALUES (?)"), {version});
}
