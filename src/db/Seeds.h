#pragma once

// The rows a new database starts with: the version stamp, the default
// administrator, the value lists in German and English, the preferences row and
// the breed list of the interface language.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>

namespace Seeds {

struct ValueListSeed {
    const char* list;  // column `value`: the list's name
    const char* entry; // column `name`
};

struct BreedSeed {
    const char* genre;
    const char* breed;
};

// The 166 value-list rows in the order of their `ID`s.
std::span<const ValueListSeed> valueLists();
// 829 rows ("Hund", "Katze", "Ziege", "Vogel") and 550 rows ("Dog", "Cat").
std::span<const BreedSeed> germanBreeds();
std::span<const BreedSeed> englishBreeds();

// The English dog breeds after "Cross", then "Unknown": the rows the fixed
// dog-breed popup list (Strings::kList_Dogs) must hold.
QStringList englishDogList();

// The entries of one seeded list, in the order written.
QStringList valueListEntries(const QString& list);

// The default animal-number scheme of each language (the fifth numbering entry).
inline constexpr const char* kGermanNumbering = "JJJJ-ART-xxxx";
inline constexpr const char* kEnglishNumbering = "YYYY-GENRE-xxxx";

struct AdminAccount {
    QString email;
    QString hash;
    QString salt;
};

// One statement of the creation and the values bound to its placeholders.
struct Step {
    QString sql;
    QList<QVariant> values;
};

// Every statement that makes a new database, in order: the 19 tables, the
// version stamp, the administrator, the 166 value-list rows, the preferences row
// and the breeds. 1,017 steps for German, 738 for any other language.
QList<Step> creationSteps(bool german, const QString& adminGuid, const QString& prefsGuid,
                          const AdminAccount& admin);

} // namespace Seeds
