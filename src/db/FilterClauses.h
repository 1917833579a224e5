#pragma once

// The conditions the two filter statements share: ranges open at either end,
// numbers read from text columns, flags stored as text. Column names are the
// program's own texts, never the user's; every value is bound.

#include "db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace FilterClauses {

// A stored day as the record pages write it ("2024-03-01").
inline QString dayText(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The condition that a day column lies between `from` and `to`, either of
// which may be invalid (open). Empty and NULL days lie in no range: the text
// order puts "" before every day, so the upper bound alone excludes it.
inline void addDayRange(QStringList& conditions, SqlValues& values, const QString& column,
                        const QDate& from, const QDate& to) {
    if (from.isValid() && to.isValid()) {
        conditions.append(column + QStringLiteral(" BETWEEN ? AND ?"));
        values << dayText(from) << dayText(to);
    } else if (from.isValid()) {
        conditions.append(column + QStringLiteral(" >= ?"));
        values << dayText(from);
    } else if (to.isValid()) {
        conditions.append(QStringLiteral("(%1 <> '' AND %1 <= ?)").arg(column));
        values << dayText(to);
    }
}

// The number a text column holds, as SQL: the stored text, blanks at its ends
// dropped, a decimal comma read as a point. `isNumber` tests that this text is
// a plain number (digits with at most one point), so that an empty text, "n/a"
// or "45 cm" lies in no range instead of reading as 0 or 45.
inline QString storedNumber(const QString& column) {
    return QStringLiteral("TRIM(REPLACE(%1, ',', '.'))").arg(column);
}

inline QString isNumber(const QString& column) {
    const QString text = storedNumber(column);
    return QStringLiteral("%1 GLOB '*[0-9]*' AND %1 NOT GLOB '*[^0-9.]*' AND %1 NOT GLOB "
                          "'*.*.*'")
        .arg(text);
}

// The condition that the number in a text column lies between `from` and
// `to`, either of which may be absent (open). Bounds are bound as numbers, so
// the comparison never falls back to the order of texts.
inline void addNumberRange(QStringList& conditions, SqlValues& values, const QString& column,
                           const std::optional<double>& from, const std::optional<double>& to) {
    if (!from && !to)
        return;
    const QString number = QStringLiteral("CAST(%1 AS REAL)").arg(storedNumber(column));
    QString condition = isNumber(column) + QStringLiteral(" AND ");
    if (from && to) {
        condition += number + QStringLiteral(" BETWEEN ? AND ?");
        values << *from << *to;
    } else if (from) {
        condition += number + QStringLiteral(" >= ?");
        values << *from;
    } else {
        condition += number + QStringLiteral(" <= ?");
        values << *to;
    }
    conditions.append(QLatin1Char('(') + condition + QLatin1Char(')'));
}

// The condition that a flag column reads as set: "True" in any letter case,
// or "1", as the record pages and older imports store it.
inline void addFlagSet(QStringList& conditions, SqlValues& values, const QString& column) {
    conditions.append(QStringLiteral("(%1 LIKE ? OR %1 = ?)").arg(column));
    values << QStringLiteral("True") << QStringLiteral("1");
}

} // namespace FilterClauses
