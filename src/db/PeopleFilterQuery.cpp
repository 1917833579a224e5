/*
 * Builds the people filter's SELECT by walking through the criteria once. Each filled criterion
 * adds its condition and its bound value together, so the n-th `?` belongs to the n-th value, and
 * the fixed parts of the statement are put around the conditions at the end.
 */
#include "db/PeopleFilterQuery.h"

#include "db/FilterClauses.h"

QString PeopleFilterQuery::columns() {
    return QStringLiteral(
        "GUID, lastname, firstname, street, country, zip, city, status, status2, status3");
}

ListQuery PeopleFilterQuery::build(const PeopleFilterCriteria& c) {
    QStringList conditions;
    SqlValues values;
    // Kept apart from `conditions`, because addLike() may leave out a condition that every row
    // meets. Such a filter is still filled: it gives a SELECT without WHERE instead of no
    // statement.
    bool any = false;
    // A typed text found anywhere in its column; NULL counts as the empty text.
    const auto contains = [&](const char* column, const QString& text) {
        if (text.isEmpty())
            return;
        any = true;
        ListRows::addLike(conditions, values, QLatin1String(column),
                          QLatin1Char('%') + text + QLatin1Char('%'));
    };
    // A chosen entry, equal to the whole column.
    const auto equals = [&](const char* column, const QString& entry) {
        if (entry.isEmpty())
            return;
        any = true;
        conditions.append(QLatin1String(column) + QStringLiteral(" = ?"));
        values.append(entry);
    };
    contains("firstname", c.firstname);
    contains("lastname", c.lastname);
    contains("street", c.street);
    contains("country", c.country);
    contains("zip", c.zip);
    contains("city", c.city);
    contains("note", c.note);
    equals("status", c.status);
    equals("status2", c.status2);
    equals("status3", c.status3);
    equals("martial_status", c.martialStatus);
    if (c.infos) {
        any = true;
        FilterClauses::addFlagSet(conditions, values, QStringLiteral("infos"));
    }
    if (c.born.isValid()) {
        any = true;
        // Cutting to ten characters lets a stored "1980-05-17 00:00:00" match the day
        // "1980-05-17".
        conditions.append(QStringLiteral("substr(day_of_birth, 1, 10) = ?"));
        values.append(FilterClauses::dayText(c.born));
    }
    if (!any)
        return {};

    QString sql = QStringLiteral("SELECT ") + columns() + QStringLiteral(" FROM people");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY lastname, firstname");
    return {sql, values};
}
