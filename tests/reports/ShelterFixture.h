#pragma once

// A shelter's worth of made-up records, the rows `pawtrail-fixture --animals
// 300 --seed S --language L` writes (bench/Fixture.h), for the suites that
// print a full shelter's lists. Without the animals' pictures: they come from
// a random stream of their own, so every other row is the same.

#include "Fixture.h"

#include "db/Database.h"

#include <QDate>
#include <QString>

namespace ShelterFixture {

inline constexpr int kAnimals = 300;

// The seeds the lists are tried with: 41 in German, 42 in English.
inline quint32 seedFor(const QString& language) {
    return language == QLatin1String("de") ? 41 : 42;
}

// Fills `db` (created in `language`, as the program's first start does).
inline void fill(Database& db, const QString& language) {
    Fixture::Options options;
    options.animals = kAnimals;
    options.seed = seedFor(language);
    options.language = language;
    options.pictures = 0;
    Fixture::fill(db, options);
}

// The day the fixture's history ends on: its "today".
inline QDate today() {
    return Fixture::Options().today;
}

} // namespace ShelterFixture
