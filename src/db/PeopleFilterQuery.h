#pragma once

// The people filter's statement: the criteria a person fills in become one
// SELECT on `people` with `?` placeholders and its values, which the people
// list and the people list report run.
//
// - One condition per filled criterion, joined with AND, in this order: first
//   name, last name, street, country, ZIP, city and note (each holding the
//   text anywhere), the three states, the marital status (each equal to the
//   chosen entry), the newsletter flag, the day of birth; then ORDER BY last
//   name and first name. "%" and "_" in a typed text are LIKE's wildcards;
//   texts are used as typed, blanks included.
// - Each state popup is compared with its own column.
// - The newsletter flag matches every form of "true" that is stored.
// - The day of birth matches the first ten characters of the stored day.
// - No criterion gives no statement (the list keeps its rows).
//
// Plain data in, plain data out: no window, no database.

#include "db/ListRows.h"

#include <QDate>
#include <QString>

struct PeopleFilterCriteria {
    // Typed texts, as typed; empty: no criterion.
    QString firstname;
    QString lastname;
    QString street;
    QString country; // a popup entry, matched like the typed texts
    QString zip;
    QString city;
    QString note;
    // Popup entries; empty: no criterion.
    QString status;
    QString status2;
    QString status3;
    QString martialStatus;
    bool infos = false; // receives the newsletter
    QDate born;         // invalid: no criterion
};

class PeopleFilterQuery {
public:
    // The statement of `criteria`; empty when no criterion is filled.
    static ListQuery build(const PeopleFilterCriteria& criteria);

    // The columns the statement selects: what the people list and its report
    // read, never the picture.
    static QString columns();
};
