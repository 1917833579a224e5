/*
 * Makes animal numbers from a fixed table of patterns. next() finds the pattern, has the store
 * count the intakes in its scope, and raises the counter until build() gives a number that the
 * store does not hold. The store is asked for a starting counter before the search and told the
 * outcome after it, so later searches in the same series can use it.
 */
#include "db/PetNumbering.h"

#include "db/PetStore.h"

const QList<PetNumbering::Pattern>& PetNumbering::patterns() {
    using S = Scope;
    // Both spellings share one entry and so one layout. The scope says which animals are counted,
    // `digits` repeats the run of "x" in the spellings; a new entry must keep these in agreement.
    static const QList<Pattern> list = {
        {QStringLiteral("JJJJ-ART-xxx"), QStringLiteral("YYYY-GENRE-xxx"), S::YearGenre, "Y-G-C",
         3},
        {QStringLiteral("JJJJ-ART-xxxx"), QStringLiteral("YYYY-GENRE-xxxx"), S::YearGenre, "Y-G-C",
         4},
        {QStringLiteral("JJJJ-ART-xxxxx"), QStringLiteral("YYYY-GENRE-xxxxx"), S::YearGenre,
         "Y-G-C", 5},
        {QStringLiteral("JJJJ-ART-xxxxxx"), QStringLiteral("YYYY-GENRE-xxxxxx"), S::YearGenre,
         "Y-G-C", 6},
        {QStringLiteral("JJJJ-MM-xxx"), QStringLiteral("YYYY-MM-xxx"), S::YearMonth, "Y-M-C", 3},
        {QStringLiteral("JJJJ-MM-xxxx"), QStringLiteral("YYYY-MM-xxxx"), S::YearMonth, "Y-M-C", 4},
        {QStringLiteral("JJJJ-MM-xxxxx"), QStringLiteral("YYYY-MM-xxxxx"), S::YearMonth, "Y-M-C",
         5},
        {QStringLiteral("JJJJ-MM-ART-xx"), QStringLiteral("YYYY-MM-GENRE-xx"), S::YearMonthGenre,
         "Y-M-G-C", 2},
        {QStringLiteral("JJJJ-MM-ART-xxx"), QStringLiteral("YYYY-MM-GENRE-xxx"), S::YearMonthGenre,
         "Y-M-G-C", 3},
        {QStringLiteral("JJJJ-MM-ART-xxxx"), QStringLiteral("YYYY-MM-GENRE-xxxx"),
         S::YearMonthGenre, "Y-M-G-C", 4},
        {QStringLiteral("JJ/xxx"), QStringLiteral("YY/xxx"), S::Year, "y/C", 3},
        {QStringLiteral("Axxx/JJ"), QStringLiteral("Gxxx/YY"), S::YearGenre, "IC/y", 3},
        {QStringLiteral("Axxxx/JJ"), QStringLiteral("Gxxxx/YY"), S::YearGenre, "IC/y", 4},
    };
    return list;
}

// The match is exact, letter case included. The pointer leads into the static list and stays
// valid.
const PetNumbering::Pattern* PetNumbering::find(const QString& text) {
    for (const Pattern& pattern : patterns()) {
        if (text == pattern.german || text == pattern.english)
            return &pattern;
    }
    return nullptr;
}

// For an intake in March 2024, genre "Cat" and counter 7, the layout "Y-M-G-C" with three digits
// gives 2024-03-Cat-007, and "IC/y" gives C007/24.
QString PetNumbering::build(const Pattern& pattern, const QDate& intake, const QString& genre,
                            qint64 counter) {
    const QString year = QString::number(intake.year());
    QString number;
    for (const char* part = pattern.layout; *part; ++part) {
        switch (*part) {
        case 'Y':
            number += year;
            break;
        case 'y':
            number += year.right(2);
            break;
        case 'M':
            number += QStringLiteral("%1").arg(intake.month(), 2, 10, QLatin1Char('0'));
            break;
        case 'G':
            number += genre;
            break;
        case 'I':
            // The first character as shown, a letter outside the basic plane
            // whole.
            if (!genre.isEmpty())
                number += genre.left(genre.at(0).isHighSurrogate() ? 2 : 1);
            break;
        case 'C':
            // Never cut: a counter wider than the pattern's digits is
            // written whole, so that numbers stay apart.
            number += QStringLiteral("%1").arg(counter, pattern.digits, 10, QLatin1Char('0'));
            break;
        default:
            number += QLatin1Char(*part);
            break;
        }
    }
    return number;
}

QString PetNumbering::next(PetStore& store, const QString& patternText, const QDate& intake,
                           const QString& genre) {
    const Pattern* pattern = find(patternText);
    if (!pattern)
        return {};
    const bool byMonth =
        pattern->scope == Scope::YearMonth || pattern->scope == Scope::YearMonthGenre;
    const bool byGenre =
        pattern->scope == Scope::YearGenre || pattern->scope == Scope::YearMonthGenre;
    // Month 0 and an absent genre widen the count to the whole year or to all genres; an empty
    // genre is still passed as a genre.
    const qint64 from = store.countIntakes(intake.year(), byMonth ? intake.month() : 0,
                                           byGenre ? std::optional<QString>(genre) : std::nullopt) +
                        1;
    // The numbers this pattern builds for this day and genre, told apart by
    // their counter alone.
    const QString series = pattern->english + QLatin1Char('\n') + build(*pattern, intake, genre, 0);
    // The series key holds the English spelling, so a search under the German one continues the
    // same series.
    qint64 counter = store.firstToTry(series, from);
    QString number = build(*pattern, intake, genre, counter);
    // Needed even when nothing was deleted: "Gxxx/YY" counts cats and cows apart but writes C for
    // both, so the first cow after cat C001/24 moves on to C002/24. Since the counter is never
    // cut, each step gives a new number.
    while (store.petIDTaken(number))
        number = build(*pattern, intake, genre, ++counter);
    // `counter` is now the one whose number was found free, not the last one taken.
    store.noteTaken(series, from, counter);
    return number;
}
