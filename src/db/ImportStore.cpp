#include "db/ImportStore.h"

#include "base/Guid.h"
#include "db/IntakeCounts.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A column name is written into the statement's text, so it must be a plain
// name; the values never are.
void checkColumn(const QString& column) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(column).hasMatch())
        throw DatabaseError(21 /* SQLITE_MISUSE */,
                            QStringLiteral("not a column name: %1").arg(column));
}

} // namespace

QString ImportStore::tableName(ImportTable table) {
    return table == ImportTable::Pet ? QStringLiteral("pet") : QStringLiteral("people");
}

int ImportStore::maxBoundValues(const Database& db) {
    // A closed connection binds nothing; the statement then fails as such.
    return db.isOpen() ? db.boundValueLimit() : 999;
}

bool ImportStore::Insert(Database& db, ImportTable table, const QStringList& columns,
                         const std::vector<QStringList>& rows, const Progress& progress) {
    for (const QString& column : columns)
        checkColumn(column);
    if (rows.empty())
        return true;

    const int valuesPerRow = int(columns.size()) + 1; // the GUID first
    const int rowsPerStatement = std::max(1, maxBoundValues(db) / valuesPerRow);
    QString head = QStringLiteral("INSERT INTO ") + tableName(table) + QStringLiteral(" (GUID");
    for (const QString& column : columns)
        head += QStringLiteral(", ") + column;
    head += QStringLiteral(") VALUES ");
    QString tuple = QStringLiteral("(?");
    for (qsizetype i = 0; i < columns.size(); ++i)
        tuple += QStringLiteral(", ?");
    tuple += QLatin1Char(')');

    const QString empty = QStringLiteral("");
    Transaction transaction(db);
    // The new animals come after every stored one: the kept intake counts
    // take them in by their row IDs once they are committed.
    IntakeCounts& counts = IntakeCounts::of(db);
    const bool counted = table == ImportTable::Pet && !counts.isEmpty();
    const qint64 lastBefore = counted ? db.select(QStringLiteral("SELECT MAX(ID) AS last FROM pet"))
                                            .integer(QStringLiteral("last"))
                                      : 0;
    const qsizetype total = qsizetype(rows.size());
    for (qsizetype first = 0; first < total; first += rowsPerStatement) {
        const qsizetype count = std::min<qsizetype>(rowsPerStatement, total - first);
        QString sql = head;
        sql.reserve(head.size() + count * (tuple.size() + 2));
        SqlValues values;
        values.reserve(count * valuesPerRow);
        for (qsizetype r = first; r < first + count; ++r) {
            if (r > first)
                sql += QStringLiteral(", ");
            sql += tuple;
            values.append(Guid::make());
            const QStringList& cells = rows[size_t(r)];
            for (qsizetype c = 0; c < columns.size(); ++c) {
                const QString text = c < cells.size() ? cells.at(c) : QString();
                // A null text would bind as NULL: an empty cell is stored as ''.
                values.append(text.isNull() ? empty : text);
            }
        }
        db.execute(sql, values);
        if (progress && !progress(first + count, total))
            return false; // the transaction rolls back
    }
    transaction.commit();
    if (counted) {
        const QString added = QStringLiteral("ID > ?");
        try {
            // Row IDs past the largest one are chosen at random and may fall
            // below it: then the counts cannot tell the new rows apart.
            const bool apart =
                db.select(QStringLiteral("SELECT COUNT(*) AS n FROM pet WHERE ") + added,
                          {lastBefore})
                    .integer(QStringLiteral("n")) == total;
            if (apart)
                counts.apply({}, counts.shares(db, added, {lastBefore}));
            else
                counts.forget();
        } catch (const DatabaseError&) {
            // The rows are stored; only the counts are no longer known.
            counts.forget();
        }
    }
    return true;
}
