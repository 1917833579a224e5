#pragma once

// The medical follow-up and the year lists of the animals (tables
// `vaccination`, `medication` and `pet`) as the control centre, the medicine
// plan and the intake and rehome page read them: the vaccinations coming due,
// the current medications, the printed medication schedules and one year's
// intakes or rehomings. Plain values in, row structs or row sets out;
// DatabaseError with the engine's reason when a statement fails.
//
// "Today" is the caller's local day (the clock service's), bound as a value:
// the engine's own 'now' is the day at Greenwich, which begins hours early or
// late for a shelter elsewhere. An animal is in the shelter's care while its
// day of death and its rehome day are both empty; NULL counts as empty.
// Days are "yyyy-MM-dd" texts and compare as texts.

#include "db/Database.h"
#include "db/ListRows.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <vector>

class MedicalStore {
public:
    // The period of a printed medication schedule.
    enum class Period { Today, Week };
    // The two year lists.
    enum class YearList { Intake, Rehome };

    explicit MedicalStore(Database& db) : m_db(db) {}

    // The vaccinations of the animals in care whose reminder day is not
    // earlier than the same day one month before `today` (the engine's month
    // step: on 31 May the window starts on 1 May), earliest reminder first,
    // as the list shows them (ListRows::VaccinationBlockFormat), read
    // straight from the statement into their compact form.
    RowBlock upcomingVaccinationList(const QDate& today, const QLocale& locale = {});
    // The medications of the animals in care that end on `today` or later,
    // whether they have started or not (current and coming ones), the one
    // stored last first, as the list shows them
    // (ListRows::MedicationBlockFormat), read straight from the statement
    // into their compact form.
    RowBlock currentMedicationList(const QDate& today);

    // A printed schedule: the medications of the animals in care that are
    // given on `today` (started, an empty start counting as started, and not
    // ended) or, for the week, on any of the seven days from `today` on; with
    // a non-empty `kind` only the animals whose genre is exactly that text.
    // Ordered by the animal, so that an animal's medications stand together.
    // The columns: GUID, pet_GUID, medication, dosage, date_end, name,
    // genre, breed, petID.
    RowSet schedule(Period period, const QString& kind, const QDate& today);

    // The animals taken in (rehomed) in `year`, four digits, newest day
    // first; a day the engine cannot read as a date belongs to no year.
    std::vector<YearListRow> year(YearList list, const QString& year);
    // The same selection as the printed lists read it: GUID, the day
    // (intake_day or rehome_day), the kind (intake_kind or rehome_kind),
    // petID, name, genre, breed, transponder.
    RowSet yearRows(YearList list, const QString& year);

    // ---- One animal's entries as its record page lists them, newest first
    // (the day texts, year first, order as the days do). Each reads the
    // columns its list shows: see entriesStatement().
    enum class Entry { Treatment, Vaccination, Test, Medication };
    RowSet entriesOf(Entry kind, const QString& pet);
    // Deletes the entry `guid` together with its attachments (table
    // `files`), in one transaction: both or neither. A treatment's
    // medications stay. Raises DatabaseError (Strings::kError_RowGone) when
    // no row has that GUID any more; nothing is deleted then.
    void remove(Entry kind, const QString& guid);

    // A day as the database stores it.
    static QString dayText(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

    // The statements, for the checks of their query plans, and their values.
    static QString upcomingVaccinationsStatement();
    static QString currentMedicationsStatement();
    static QString scheduleStatement(bool byKind);
    static SqlValues scheduleValues(Period period, const QString& kind, const QDate& today);
    static QString yearStatement(YearList list);
    // The columns: GUID, then treatments date, diagnosis, treatment, costs;
    // vaccinations date, reminder, vaccination; tests date, kind, result;
    // medications date_start, date_end, medication.
    static QString entriesStatement(Entry kind);
    static QString removeStatement(Entry kind);

private:
    Database& m_db;
};
