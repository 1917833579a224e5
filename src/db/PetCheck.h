#pragma once

// The input check of an animal record before it is saved: five fields, each
// with its own rule. A field fails on its text alone (nothing is trimmed, the
// characters themselves are not examined); lengths count characters.
//
// - name, genre, state: fewer than 3 characters;
// - breed: fewer than 3 characters, while the breed popup offers any row
//   (a genre without breeds, or a database made in the other language, has
//   none to choose from, and its animals must still be saved);
// - chip number: 1 to 14 characters (empty, or 15 and more, passes).

#include "base/FormRules.h"

#include <QList>
#include <QString>

namespace PetCheck {

enum class Field { Name, Genre, Breed, State, Transponder };

struct Input {
    QString name;
    QString genre;
    QString breed;
    QString state;
    QString transponder;
    bool breedsOffered = true; // the breed popup has rows to choose from
};

// The failing rules with their messages, in the order name, genre, breed,
// state, chip number.
QList<FormRules::Rule<Field>> failingRules(const Input& input);

// The fields that fail, in the same order.
QList<Field> failing(const Input& input);

} // namespace PetCheck
