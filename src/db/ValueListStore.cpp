#include "db/ValueListStore.h"

#include "db/Database.h"

QStringList ValueListStore::entries(const QString& listName) {
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT name FROM valuelist WHERE value = ? ORDER BY name"), {listName});
    QStringList names;
    names.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        names.append(rows.text(row, QStringLiteral("name")));
    return names;
}
