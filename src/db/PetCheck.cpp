#include "db/PetCheck.h"

namespace PetCheck {

int characters(const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The second half of a surrogate pair belongs to the first.
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

QList<Field> failing(const Input& input) {
    QList<Field> fields;
    if (characters(input.name) < 3)
        fields.append(Field::Name);
    if (characters(input.genre) < 3)
        fields.append(Field::Genre);
    if (input.breedsOffered && characters(input.breed) < 3)
        fields.append(Field::Breed);
    if (characters(input.state) < 3)
        fields.append(Field::State);
    const int chip = characters(input.transponder);
    if (chip > 0 && chip < 15)
        fields.append(Field::Transponder);
    return fields;
}

} // namespace PetCheck
