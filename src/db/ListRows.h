#pragma once

// The rows of the program's lists as plain data, and the row formats that
// every list of animals, of people and of due reminders is filled in. The
// stores read the records; the functions here turn a whole load of them into
// rows once, so the loaders, the filters and the finds show the same cells.

#include "db/Database.h"
#include "db/RowBlock.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One row of a list as it is shown: the cell texts, the row's tag (the
// record's GUID as a rule), a tag per cell (a date column keeps its sort key
// there) and a help text per cell (shown when the pointer rests on it).
struct ListRow {
    QStringList cells;
    QVariant tag;
    QVariantList cellTags;  // by column; may be shorter than the row, or empty
    QStringList helpTags{}; // by column; may be shorter than the row, or empty
    quint64 checks = 0;     // the check-box cells (one bit per column) of lists that have them
};

// The statement of a filter dialog: a SELECT with `?` placeholders and its
// values in placeholder order. An empty statement means the user cancelled.
struct ListQuery {
    QString sql;
    SqlValues values;
    bool isEmpty() const { return sql.isEmpty(); }
};

// The columns an animal list shows, as stored (NULL reads as empty).
struct PetListRow {
    QString guid;
    QString name;
    QString genre;
    QString breed;
    QString cross;
    QString intakeDay;
    QString state;
    QString transponder;
    QString petID;
};

// The same columns in the engine's UTF-8, as a statement hands them (valid
// until its next step).
struct PetListBytes {
    std::string_view guid, name, genre, breed, cross, intakeDay, state, transponder, petID;
};

// The columns a people list shows, as stored.
struct PeopleListRow {
    QString guid;
    QString lastname;
    QString firstname;
    QString country;
    QString zip;
    QString city;
    QString status;
};

struct PeopleListBytes {
    std::string_view guid, lastname, firstname, country, zip, city, status;
};

// A due reminder as stored.
struct ReminderListRow {
    QString guid;
    QString datetime;
    QString description;
    QString ref;
};

// A vaccination coming due with its animal's name, in the engine's UTF-8, as
// a statement hands it.
struct VaccinationListBytes {
    std::string_view guid, name, vaccination, reminder;
};

// A current medication with its animal's name, genre, breed and number, in
// the engine's UTF-8, as a statement hands it.
struct MedicationListBytes {
    std::string_view guid, medication, dosage, dateEnd, name, genre, breed, petID;
};

// An animal of a year's intake or rehome list: the day and kind are the
// intake's or the rehoming's.
struct YearListRow {
    QString guid;
    QString day;
    QString kind;
    QString petID;
    QString name;
    QString genre;
    QString breed;
    QString transponder;
};

// An animal linked to a person, with the link's date and state.
struct LinkedAnimalRow {
    QString petGuid;
    QString name;
    QString genre;
    QString petID;
    QString state; // the link's state text, not the animal's own state
    QString date;  // as stored: a date, a date and time, empty, or (old data) anything
    QString linkGuid;
};

namespace ListRows {

// The sort key of a day: seconds from 1970-01-01, the same at every place on
// earth, so that keys compare as the days do.
double dayKey(const QDate& day);

// A stored day ("2020-01-02"), or an invalid date for anything else (empty,
// a half date, text).
QDate storedDay(const QString& text);
// A stored date and time ("2020-01-02 13:45:00"), or an invalid one.
QDateTime storedDateTime(const QString& text);

// Letter case in the searches. The engine's LIKE and lower() fold A to Z
// only, so "übermann" would not find "Übermann", nor "STRASSE" "Straße" or
// "ipek" "İpek". A pattern that could meet a letter the engine does not fold
// therefore compares through the connection's pt_fold (Database):
// `pt_fold(column) LIKE ?` with the pattern folded the same way (ß and ẞ as
// "ss", İ and ı as "i"), every letter in either case. Such a pattern holds a
// character beyond ASCII, an "i" or an "ss" (in either case). Every other
// ASCII pattern keeps the plain statement, its plan and its speed: its
// letters match in either case there already (the Kelvin sign and the long
// s, letters beyond ASCII that fold to "k" and "s", and half of a folded ß
// are left as the engine compares them). "%" and "_" stay wildcards either
// way, and a search keeps its shape (prefix, contains, suffix): only the
// letter case changes. On the folded side "_" stands for one letter of the
// folded text, so a ß counts as two there.
bool needsFolding(const QString& pattern);

// `expression LIKE ?` and the value to bind, for a search's `pattern`: as
// they are for a pattern that needs no folding, else through pt_fold, both
// sides folded.
// `expression` is the program's own SQL, never the user's.
struct Like {
    QString condition;
    QString value;
};
Like like(const QString& expression, const QString& pattern);

// The finds' comparison of `column` with "%" + text + "%": for a text that
// needs no folding `lower(column) LIKE ?` with A to Z lowered in the
// pattern, else through pt_fold.
Like findLike(const QString& column, const QString& text);

// Adds `column LIKE ?` with NULL counting as the empty text, in its cheapest
// form: nothing when `pattern` matches every text (it holds "%" signs only),
// the plain comparison when it cannot match the empty text (it holds anything
// else: then NULL and empty fail alike), and IFNULL only for the empty
// pattern; folded as like() folds. `column` is the program's own text, never
// the user's.
void addLike(QStringList& conditions, SqlValues& values, const QString& column,
             const QString& pattern);

// Whether a stored flag reads as set: "True" in any letter case, or "1".
bool isTrue(const QString& flag);

// The animal-list row format: name, genre, breed (with " (Cross)" behind it
// for a cross-breed), the day of intake as a short date of `locale` with its
// sort key in the cell tag, state, chip number, animal number; the GUID as
// the row tag. A day of intake that is empty or no date shows the stored
// text and sorts first (key 0). One formatter serves one load: it makes each
// day's cell once.
class PetRowFormat {
public:
    explicit PetRowFormat(const QLocale& locale = {});
    ~PetRowFormat();
    PetRowFormat(const PetRowFormat&) = delete;
    PetRowFormat& operator=(const PetRowFormat&) = delete;

    ListRow operator()(PetListRow&& row);

private:
    struct Day;
    const Day& day(const QString& stored);

    QLocale m_locale;
    QString m_crossMark;
    // The last cross-breed flag read and what it said: the flags are shared
    // texts, "True" or "False" down the whole list.
    QString m_lastCross;
    bool m_lastCrossSet = false;
    std::unique_ptr<QHash<QString, Day>> m_days;
};

// The same row format written straight into a RowBlock of 7 columns, the
// same cells and tags as PetRowFormat gives: the name, the chip and animal
// numbers and the GUID kept as each row's own texts, the genre, the breed
// (with or without the mark), the day with its sort key and the state
// shared.
class PetBlockFormat {
public:
    explicit PetBlockFormat(const QLocale& locale = {});
    void add(RowBlock& block, const PetListBytes& row);

private:
    RowBlock::Shared dayCell(std::string_view stored) const;
    quint32 dayId(RowBlock& block, std::string_view stored);

    QLocale m_locale;
    std::string m_crossMark;
    std::string m_scratch;
    // The shared value of each day stored as "YYYY-MM-DD", found by the
    // day's place in a range of days instead of by its text: a large list
    // meets thousands of days, one a row.
    std::vector<quint32> m_dayIds;
    int m_firstDay = 0;
};

// The vaccinations coming due written into a RowBlock of 3 columns: the
// animal's name, the vaccination (shared) and the reminder day as a short
// date with its sort key in the cell tag of column 2 (a day stored with its
// time counts as that day; anything else shows as stored and sorts first);
// the vaccination's GUID as the row tag.
class VaccinationBlockFormat {
public:
    explicit VaccinationBlockFormat(const QLocale& locale = {});
    void add(RowBlock& block, const VaccinationListBytes& row);

private:
    QLocale m_locale;
};

// The current medications written into a RowBlock of 3 columns: the
// animal's name (its help tag "genre / breed (number)"), the medication and
// the dosage (both shared); the medication's GUID as the row tag.
class MedicationBlockFormat {
public:
    void add(RowBlock& block, const MedicationListBytes& row);

private:
    std::string m_help;
};

// The people-list row format: last name, first name, country, ZIP, city and,
// with `withStatus`, the status; the GUID as the row tag. No cell carries a
// tag.
ListRow personRow(PeopleListRow&& row, bool withStatus);

// The same into a RowBlock of 6 (with the status) or 5 columns.
void addPerson(RowBlock& block, const PeopleListBytes& row, bool withStatus);

// The person picker's row format: last name, first name, ZIP, city; the GUID
// as the row tag.
ListRow pickerRow(PeopleListRow&& row);

// A whole load at once, in the formats above.
std::vector<ListRow> pets(std::vector<PetListRow> rows, const QLocale& locale = {});
std::vector<ListRow> people(std::vector<PeopleListRow> rows, bool withStatus);

// The due-reminder rows: the due day and time in short formats (sort key:
// seconds from 1970, in the cell tag), the text with the reference and the
// text as its help; the GUID as the row tag. A date and time that cannot be
// read shows the stored text and sorts first.
std::vector<ListRow> reminders(std::vector<ReminderListRow> rows, const QLocale& locale = {});

// A year's intakes: the day as a short date (sort key in the cell tag of
// column 0), the kind of intake, name, genre, chip number, animal number.
// A year's rehomings: the day, name, genre, breed, chip number, animal
// number. The animal's GUID as the row tag.
std::vector<ListRow> intakes(std::vector<YearListRow> rows, const QLocale& locale = {});
std::vector<ListRow> rehomes(std::vector<YearListRow> rows, const QLocale& locale = {});

// The animals of a person (the person record's Pets tab): the link's day as
// a short date (a date and time shows its day; the sort key in the cell tag
// of column 0 counts the time as well), name, genre, the link's state and
// the animal number; the animal's GUID as the row tag. Dated links come
// first in the order given, then the undated ones: an empty date shows an
// empty cell without a key, a text that is no date shows as stored, also
// without a key, so that both sort as undated (key 0).
std::vector<ListRow> linkedAnimals(std::vector<LinkedAnimalRow> rows, const QLocale& locale = {});

// In every list above a day that cannot be read as a date (a typing error, a
// text of an import) shows the stored text and sorts first, with key 0.

} // namespace ListRows
