#include "db/BreedStore.h"

#include "db/Database.h"

QString BreedStore::breedsStatement() {
    return QStringLiteral("SELECT breed FROM breed WHERE genre = ? ORDER BY breed");
}

QStringList BreedStore::breeds(const QString& genre) {
    const RowSet rows = m_db.select(breedsStatement(), {genre});
    QStringList names;
    names.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        names.append(rows.text(row, QStringLiteral("breed")));
    return names;
}
