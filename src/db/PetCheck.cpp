/*
 * Applies the input rules of an animal record as one table of condition and message per field; the
 * plain field list is drawn from that same table, so both answers agree.
 */
#include "db/PetCheck.h"

#include "text/strings/MedicationStrings.h"

namespace PetCheck {

QList<FormRules::Rule<Field>> failingRules(const Input& input) {
    using FormRules::fewerCharacters;
    // Counted once for both bounds: 0 passes as no number given, 14 fails, 15 passes.
    const int chip = FormRules::characters(input.transponder);
    return FormRules::failing<Field>({
        {Field::Name, fewerCharacters(input.name, 3), Strings::kError_PetName()},
        {Field::Genre, fewerCharacters(input.genre, 3), Strings::kError_PetGenre()},
        {Field::Breed, input.breedsOffered && fewerCharacters(input.breed, 3),
         Strings::kError_PetBreed()},
        {Field::State, fewerCharacters(input.state, 3), Strings::kError_PetState()},
        {Field::Transponder, chip > 0 && chip < 15, Strings::kError_PetTransponder()},
    });
}

QList<Field> failing(const Input& input) {
    QList<Field> fields;
    for (const FormRules::Rule<Field>& rule : failingRules(input))
        fields.append(rule.field);
    return fields;
}

} // namespace PetCheck
