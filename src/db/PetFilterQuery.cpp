/*
 * Builds the animal filter's statement in stages: without a criterion it stops at once, then it
 * reads the four typed bounds, and only when all of them are readable does it collect conditions.
 * Each helper call extends the shared lists of conditions and values, from which the SELECT is
 * joined at the end.
 */
#include "db/PetFilterQuery.h"

#include "base/TypedNumber.h"
#include "db/FilterClauses.h"

#include <optional>

namespace {

// A typed bound: absent when empty, else the number it reads as in `locale`.
// `ok` turns false when the text is no number.
std::optional<double> bound(const QString& text, const QLocale& locale, bool& ok) {
    // An absent result has two meanings, and `ok` tells them apart: an empty text is an open end
    // and leaves it true, a text such as "abc" turns it false. It is set anew on each call, so
    // build() can use one flag for all four bounds.
    ok = true;
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<double> value = TypedNumber::toDouble(text, locale);
    ok = value.has_value();
    return value;
}

// Has to name every criterion: one that is missing here would, when filled in alone, give no
// statement at all.
bool anyCriterion(const PetFilterCriteria& c) {
    return !c.state.isEmpty() || !c.genre.isEmpty() || !c.breed.isEmpty() || c.cross ||
           !c.sex.isEmpty() || !c.neutered.isEmpty() || !c.name.isEmpty() ||
           !c.transponder.isEmpty() || !c.sizeFrom.isEmpty() || !c.sizeTo.isEmpty() ||
           !c.weightFrom.isEmpty() || !c.weightTo.isEmpty() || c.bornFrom.isValid() ||
           c.bornTo.isValid() || c.intakeFrom.isValid() || c.intakeTo.isValid() ||
           c.rehomeFrom.isValid() || c.rehomeTo.isValid();
}

} // namespace

QString PetFilterQuery::columns() {
    return QStringLiteral("GUID, petID, name, genre, breed, cross, state, transponder, "
                          "intake_day, size, weight, neutered, sex");
}

PetFilterQuery::Result PetFilterQuery::build(const PetFilterCriteria& c, const QLocale& locale) {
    using Field = PetFilterQuery::Field;
    Result result;
    if (!anyCriterion(c))
        return result;

    // The typed numbers first, lower before upper: the first that is no
    // number is named, and nothing is built.
    bool ok = true;
    const std::optional<double> sizeFrom = bound(c.sizeFrom, locale, ok);
    if (!ok)
        return {{}, Field::SizeFrom};
    const std::optional<double> sizeTo = bound(c.sizeTo, locale, ok);
    if (!ok)
        return {{}, Field::SizeTo};
    const std::optional<double> weightFrom = bound(c.weightFrom, locale, ok);
    if (!ok)
        return {{}, Field::WeightFrom};
    const std::optional<double> weightTo = bound(c.weightTo, locale, ok);
    if (!ok)
        return {{}, Field::WeightTo};

    // The placeholders are filled by position, so conditions and values must grow in step; moving
    // a call below moves its values as well.
    QStringList conditions;
    SqlValues values;
    // A filled text criterion; NULL counts as the empty text.
    const auto like = [&](const char* column, const QString& text, const QString& pattern) {
        // Tests the typed text, not the pattern: for an empty name the pattern would still be "%",
        // and a needless condition would be added.
        if (!text.isEmpty())
            ListRows::addLike(conditions, values, QLatin1String(column), pattern);
    };
    // The popups' entries match the whole column (no wildcard added).
    like("state", c.state, c.state);
    like("genre", c.genre, c.genre);
    like("breed", c.breed, c.breed);
    // An unset flag adds no condition, so it lists cross-breeds and others alike.
    if (c.cross)
        FilterClauses::addFlagSet(conditions, values, QStringLiteral("cross"));
    like("sex", c.sex, c.sex);
    like("neutered", c.neutered, c.neutered);
    // "Mi" becomes "Mi%", and a chip number part "276" becomes "%276%".
    like("name", c.name, c.name + QLatin1Char('%'));
    like("transponder", c.transponder, QLatin1Char('%') + c.transponder + QLatin1Char('%'));
    FilterClauses::addNumberRange(conditions, values, QStringLiteral("size"), sizeFrom, sizeTo);
    FilterClauses::addNumberRange(conditions, values, QStringLiteral("weight"), weightFrom,
                                  weightTo);
    FilterClauses::addDayRange(conditions, values, QStringLiteral("day_of_birth"), c.bornFrom,
                               c.bornTo);
    FilterClauses::addDayRange(conditions, values, QStringLiteral("intake_day"), c.intakeFrom,
                               c.intakeTo);
    FilterClauses::addDayRange(conditions, values, QStringLiteral("rehome_day"), c.rehomeFrom,
                               c.rehomeTo);

    QString sql = QStringLiteral("SELECT ") + columns() + QStringLiteral(" FROM pet");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY petID");
    // `unreadable` keeps its default None, which tells this result from one with an unreadable
    // bound.
    result.query = {sql, values};
    return result;
}
