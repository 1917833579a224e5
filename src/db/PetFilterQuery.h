#pragma once

// The animal filter's statement: the criteria a person fills in become one
// SELECT on `pet` with `?` placeholders and its values, which the animal list
// and the animal list report run.
//
// - One condition per filled criterion, joined with AND, in this order:
//   state, genre, breed, cross-breed, sex, neutered (each LIKE the chosen
//   entry), name (beginning with the text), chip number (holding the text),
//   size, weight, day of birth, day of intake, day of rehoming; then ORDER BY
//   petID. "%" and "_" in a typed text are LIKE's wildcards.
// - A range may be open at either end: a lower bound alone is >=, an upper
//   bound alone <=, both BETWEEN. An invalid date is no bound (an unchecked
//   date field). Size and weight compare as numbers: the stored text read
//   with a decimal comma as a point; a stored text that is empty or no number
//   lies in no range. Empty and NULL dates lie in no range.
// - The cross-breed flag matches every form of "true" that is stored.
// - No criterion gives no statement (the list keeps its rows); a typed bound
//   that is no number gives no statement and names its field.
//
// Plain data in, plain data out: no window, no database.

#include "db/ListRows.h"

#include <QDate>
#include <QLocale>
#include <QString>

struct PetFilterCriteria {
    // Popup entries as chosen; empty: no criterion.
    QString state;
    QString genre;
    QString breed;
    bool cross = false;
    QString sex;
    QString neutered;
    // Typed texts, as typed; empty: no criterion.
    QString name;        // names that begin with it
    QString transponder; // chip numbers that hold it
    // Typed numbers in the user's locale; empty: that end is open.
    QString sizeFrom;
    QString sizeTo;
    QString weightFrom;
    QString weightTo;
    // Invalid: that end is open.
    QDate bornFrom;
    QDate bornTo;
    QDate intakeFrom;
    QDate intakeTo;
    QDate rehomeFrom;
    QDate rehomeTo;
};

class PetFilterQuery {
public:
    // The typed bounds that can fail to read.
    enum class Field { None, SizeFrom, SizeTo, WeightFrom, WeightTo };

    struct Result {
        ListQuery query;                // empty: no criterion, or a bound unreadable
        Field unreadable = Field::None; // the first bound that is no number
    };

    // The statement of `criteria`; typed numbers are read in `locale`.
    static Result build(const PetFilterCriteria& criteria, const QLocale& locale = {});

    // The columns the statement selects: what the animal list and its report
    // read, never the picture.
    static QString columns();
};
