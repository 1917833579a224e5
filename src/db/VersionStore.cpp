#include "db/VersionStore.h"

#include "db/Database.h"

bool VersionStore::hasProgramTables() {
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT count(*) AS found FROM sqlite_master WHERE type = 'table' AND "
                       "name IN (?, ?, ?)"),
        {QStringLiteral("prefs"), QStringLiteral("pet"), QStringLiteral("people")});
    return rows.integer(QStringLiteral("found")) == 3;
}

long long VersionStore::version() {
    const RowSet rows = m_db.select(QStringLiteral("SELECT version FROM version"));
    return rows.rowCount() == 1 ? rows.integer(QStringLiteral("version")) : 0;
}

void VersionStore::stamp(long long version) {
    m_db.execute(QStringLiteral("UPDATE version SET version = ?"), {version});
}
