#include "db/IntakeCounts.h"

IntakeCounts& IntakeCounts::of(Database& db) {
    return db.kept<IntakeCounts>();
}

QString IntakeCounts::condition(bool byMonth, bool byGenre, bool onRows) {
    // The range on the day of intake finds the year's (month's) animals
    // through an index; the strftime tests keep the count exactly what they
    // make it (a text of the range that is no date counts nowhere). On rows
    // chosen already, "+" keeps the engine from reaching for that index.
    const QString day = onRows ? QStringLiteral("+intake_day") : QStringLiteral("intake_day");
    QString sql = day + QStringLiteral(" >= ? AND ") + day +
                  QStringLiteral(" < ? AND strftime('%Y',intake_day) = ?");
    if (byMonth)
        sql += QStringLiteral(" AND strftime('%m',intake_day) = ?");
    if (byGenre)
        sql += QStringLiteral(" AND genre LIKE ? ESCAPE '\\'");
    return sql;
}

QString IntakeCounts::statement(bool byMonth, bool byGenre) {
    return QStringLiteral("SELECT COUNT(*) AS num FROM pet WHERE ") + condition(byMonth, byGenre);
}

SqlValues IntakeCounts::values(const Scope& scope) {
    const auto day = [](int y, int m) {
        return QStringLiteral("%1-%2-01")
            .arg(y, 4, 10, QLatin1Char('0'))
            .arg(m, 2, 10, QLatin1Char('0'));
    };
    const bool byMonth = scope.month >= 1 && scope.month <= 12;
    SqlValues values;
    if (byMonth) {
        values << day(scope.year, scope.month)
               << (scope.month == 12 ? day(scope.year + 1, 1) : day(scope.year, scope.month + 1));
    } else {
        values << day(scope.year, 1) << day(scope.year + 1, 1);
    }
    values << QStringLiteral("%1").arg(scope.year, 4, 10, QLatin1Char('0'));
    if (byMonth)
        values << QStringLiteral("%1").arg(scope.month, 2, 10, QLatin1Char('0'));
    if (scope.genre) {
        // The genre is matched as it stands: its "%" and "_" are no wildcards.
        QString pattern = *scope.genre;
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        values << pattern;
    }
    return values;
}

qint64 IntakeCounts::countNow(Database& db, const Scope& scope) {
    const bool byMonth = scope.month >= 1 && scope.month <= 12;
    return db.select(statement(byMonth, scope.genre.has_value()), values(scope))
        .integer(QStringLiteral("num"));
}

QString IntakeCounts::key(const Scope& scope) {
    const int month = scope.month >= 1 && scope.month <= 12 ? scope.month : 0;
    QString key = QStringLiteral("%1-%2").arg(scope.year).arg(month);
    if (scope.genre) {
        // LIKE takes A to Z for a to z and every other character as it is:
        // genres that it matches alike share one count.
        key += QLatin1Char('|');
        for (const QChar c : *scope.genre)
            key += c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c;
    }
    return key;
}

void IntakeCounts::checkFile(Database& db) {
    const qint64 version =
        db.select(QStringLiteral("PRAGMA data_version")).integer(QStringLiteral("data_version"));
    if (m_dataVersion && *m_dataVersion != version)
        forget();
    m_dataVersion = version;
}

qint64 IntakeCounts::count(Database& db, const Scope& scope) {
    checkFile(db);
    const QString k = key(scope);
    const auto found = m_counts.constFind(k);
    if (found != m_counts.constEnd())
        return found->count;
    const qint64 counted = countNow(db, scope);
    m_counts.insert(k, Kept{scope, counted});
    return counted;
}

IntakeCounts::Shares IntakeCounts::shares(Database& db, const QString& where,
                                          const SqlValues& bound) {
    Shares shares;
    try {
        for (auto kept = m_counts.constBegin(); kept != m_counts.constEnd(); ++kept) {
            const Scope& scope = kept->scope;
            const bool byMonth = scope.month >= 1 && scope.month <= 12;
            const QString sql = QStringLiteral("SELECT COUNT(*) AS num FROM pet WHERE (") + where +
                                QStringLiteral(") AND ") +
                                condition(byMonth, scope.genre.has_value(), true);
            const qint64 rows =
                db.select(sql, SqlValues(bound) << values(scope)).integer(QStringLiteral("num"));
            if (rows != 0)
                shares.byScope.insert(kept.key(), rows);
        }
    } catch (const DatabaseError&) {
        // The write itself stands; only the counts are no longer known.
        shares.known = false;
    }
    return shares;
}

void IntakeCounts::apply(const Shares& before, const Shares& after) {
    if (!before.known || !after.known) {
        forget();
        return;
    }
    for (auto kept = m_counts.begin(); kept != m_counts.end(); ++kept)
        kept->count += after.byScope.value(kept.key()) - before.byScope.value(kept.key());
}

void IntakeCounts::forget() {
    m_counts.clear();
    m_taken.clear();
}

qint64 IntakeCounts::firstToTry(const QString& series, qint64 from) const {
    const auto taken = m_taken.constFind(series);
    if (taken != m_taken.constEnd() && taken->from <= from && from < taken->free)
        return taken->free;
    return from;
}

void IntakeCounts::noteTaken(const QString& series, qint64 from, qint64 free) {
    const auto taken = m_taken.constFind(series);
    // A search that started inside the known stretch lengthens it.
    if (taken != m_taken.constEnd() && taken->from <= from && from <= taken->free)
        from = taken->from;
    m_taken.insert(series, Taken{from, free});
}
