#pragma once

// The animal number (column `petID`) a new animal gets at its first save,
// built by the shelter's numbering pattern (the preferences' choice, one of
// the 26 texts below) from the day of intake, the genre and a counter.
//
// The counter is the number of stored animals in the pattern's scope (the
// intake year; year and month; year and genre; year, month and genre) plus
// one. It is written with at least as many digits as the pattern has "x"
// (leading zeros), and whole when it is wider: the thousandth cat of 2024
// under "JJJJ-ART-xxx" is 2024-Cat-1000. A number that a stored animal
// already holds (an animal deleted, a two-digit year shared by 1924 and
// 2024) steps the counter on to the next free number.
//
// German and English spellings of a pattern build the same number; a text
// that is no pattern builds the empty number and asks the database nothing.

#include <QDate>
#include <QList>
#include <QString>

class PetStore;

class PetNumbering {
public:
    enum class Scope { Year, YearMonth, YearGenre, YearMonthGenre };

    struct Pattern {
        QString german;  // "JJJJ-ART-xxx"
        QString english; // "YYYY-GENRE-xxx"
        Scope scope;
        // The parts of the number in order: Y year, y two-digit year, M month,
        // G genre, I the genre's first character, C the counter; "-" and "/"
        // stand for themselves.
        const char* layout;
        int digits; // the pattern's run of "x"
    };

    // The 13 patterns, each in both spellings.
    static const QList<Pattern>& patterns();
    // The pattern spelled exactly `text`, nullptr for none.
    static const Pattern* find(const QString& text);

    // The number `pattern` builds for the intake day, the genre (as shown,
    // letter case kept) and the counter.
    static QString build(const Pattern& pattern, const QDate& intake, const QString& genre,
                         qint64 counter);

    // The next free number under `patternText` for an animal taken in on
    // `intake` of `genre`; empty for a text that is no pattern. Counts and
    // looks up through `store` (the scope's count and the numbers known to
    // be taken are kept with the connection: IntakeCounts); raises
    // DatabaseError.
    static QString next(PetStore& store, const QString& patternText, const QDate& intake,
                        const QString& genre);
};
