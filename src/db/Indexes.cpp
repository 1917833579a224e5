#include "db/Indexes.h"

#include "base/DatabaseError.h"
#include "db/Database.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <numeric>

namespace Indexes {

const QStringList& statements() {
    static const QStringList list = {
        // The animal list in every search mode, ordered by name and genre, and
        // the finds by name (PetStore).
        QStringLiteral("CREATE INDEX IF NOT EXISTS pet_list ON pet (name, genre, state, "
                       "transponder, petID, breed, cross, intake_day, GUID)"),
        // The latest intakes, newest first (PetStore::latest).
        QStringLiteral("CREATE INDEX IF NOT EXISTS pet_latest ON pet (intake_day, GUID, petID, "
                       "name, genre, breed, cross, state, transponder)"),
        // One animal by its GUID: the record page, a reminder's animal.
        QStringLiteral("CREATE INDEX IF NOT EXISTS pet_guid ON pet (GUID)"),
        // The people list by name, city and country, ordered by last name, and
        // the finds by name (PeopleStore).
        QStringLiteral("CREATE INDEX IF NOT EXISTS people_list ON people (lastname, firstname, "
                       "city, country, status, status2, status3, zip, GUID)"),
        // One person by GUID: the people list's e-mail search (it holds the
        // list's columns), the record page, a reminder's person, the delete.
        QStringLiteral("CREATE INDEX IF NOT EXISTS people_guid ON people (GUID, lastname, "
                       "firstname, country, zip, city, status, status2, status3)"),
        // The e-mail addresses that the people list's e-mail search reads.
        QStringLiteral("CREATE INDEX IF NOT EXISTS com_mail ON com (kind, number, people_GUID)"),
        // A person's communication entries: the person page, the delete.
        QStringLiteral("CREATE INDEX IF NOT EXISTS com_people ON com (people_GUID)"),
        // A person's contact persons (ContactStore::contacts) and the links of
        // a person's animals (LinkStore::animalsOf), on the person page.
        QStringLiteral("CREATE INDEX IF NOT EXISTS contact_people ON contact (people_GUID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS people_x_pet_people ON people_x_pet "
                       "(people_GUID)"),
        // The due reminders in date order (ReminderStore::due).
        QStringLiteral("CREATE INDEX IF NOT EXISTS reminder_due ON reminder (datetime, GUID, "
                       "description, ref)"),
        // One reminder by its GUID: the reminder dialog's read, change and
        // delete.
        QStringLiteral("CREATE INDEX IF NOT EXISTS reminder_guid ON reminder (GUID)"),
        // The vaccinations coming due, earliest reminder first
        // (MedicalStore::upcomingVaccinationList).
        QStringLiteral("CREATE INDEX IF NOT EXISTS vaccination_due ON vaccination (reminder, "
                       "pet_GUID, GUID, vaccination)"),
        // The current medications and the printed schedules by their end day
        // (MedicalStore::currentMedicationList, MedicalStore::schedule).
        QStringLiteral("CREATE INDEX IF NOT EXISTS medication_end ON medication (date_end, "
                       "date_start, pet_GUID, GUID, medication, dosage)"),
        // The animal of a vaccination or medication, whether it is in care,
        // and what the medical lists show of it (MedicalStore).
        QStringLiteral("CREATE INDEX IF NOT EXISTS pet_care ON pet (GUID, day_of_death, "
                       "rehome_day, name, genre, breed, petID)"),
        // A year's intakes and rehomings, newest day first (MedicalStore::year).
        QStringLiteral("CREATE INDEX IF NOT EXISTS pet_intake ON pet (intake_day, intake_kind, "
                       "GUID, petID, name, genre, breed, transponder)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS pet_rehome ON pet (rehome_day, rehome_kind, "
                       "GUID, petID, name, genre, breed, transponder)"),
        // The count of a year's (month's) intakes, of one genre or all, that
        // a new animal's number is made from (PetStore::countIntakes).
        QStringLiteral("CREATE INDEX IF NOT EXISTS pet_number ON pet (intake_day, genre)"),
        // Whether an animal number is taken already (PetStore::petIDTaken).
        QStringLiteral("CREATE INDEX IF NOT EXISTS pet_petid ON pet (petID)"),
        // A record's files without their bytes (AttachmentStore::list), and
        // the delete of a record's files: the stored file stands before the
        // listed columns in the row, so reading the row would decrypt it.
        QStringLiteral("CREATE INDEX IF NOT EXISTS files_list ON files (file_GUID, section, GUID, "
                       "name, file_size)"),
        // One file by its GUID: written back, deleted (AttachmentStore).
        QStringLiteral("CREATE INDEX IF NOT EXISTS files_guid ON files (GUID)"),
        // The animal filter's list in petID order: the filtered animal list
        // and the printed animal list (PetFilterQuery, ReportStore::filtered).
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS pet_filter ON pet (petID, GUID, name, genre, "
            "breed, cross, state, transponder, intake_day, size, weight, neutered, sex)"),
        // The printed rehome list: the rehomed animals by intake day, newest
        // first (ReportStore::rehomeList).
        QStringLiteral("CREATE INDEX IF NOT EXISTS pet_rehomed ON pet (intake_day, rehome_day, "
                       "rehome_kind, GUID, petID, name, genre, breed, transponder)"),
        // One animal's printed reports, newest first: its treatments (also the
        // data sheet's), medications, tests and diary (ReportStore).
        QStringLiteral("CREATE INDEX IF NOT EXISTS treatment_pet ON treatment (pet_GUID, date)"),
        // (partial: only a statement that asks for "pet_GUID <> ''" can use
        // it, so that the medicine plan's schedules, ordered by pet_GUID,
        // keep their covering medication_end)
        QStringLiteral("CREATE INDEX IF NOT EXISTS medication_pet ON medication (pet_GUID, "
                       "date_start) WHERE pet_GUID <> ''"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS test_pet ON test (pet_GUID, date)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS diary_pet ON diary (pet_GUID, date)"),
        // One animal's vaccinations, newest first: its record page's list
        // (the other medical lists and the diary use the indexes above).
        QStringLiteral("CREATE INDEX IF NOT EXISTS vaccination_pet ON vaccination (pet_GUID, "
                       "date)"),
        // One medical or diary entry by its GUID: its dialog reads and
        // writes it, the record page's "-" deletes it.
        QStringLiteral("CREATE INDEX IF NOT EXISTS treatment_guid ON treatment (GUID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS medication_guid ON medication (GUID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS vaccination_guid ON vaccination (GUID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS test_guid ON test (GUID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS diary_guid ON diary (GUID)"),
        // The medications of one treatment (the treatment dialog's list, in the
        // order they were entered: the row ID the index ends with).
        QStringLiteral("CREATE INDEX IF NOT EXISTS medication_treatment ON medication "
                       "(treatment_GUID, pet_GUID)"),
        // An animal's former and new owner (LinkStore; the data sheet's
        // address blocks, twice a page).
        QStringLiteral("CREATE INDEX IF NOT EXISTS people_x_pet_pet ON people_x_pet (pet_GUID, "
                       "donor, receiver, people_GUID)"),
        // An animal's pictures and files without their bytes, in the order of
        // adding (PictureStore::list): the stored file stands before name and
        // path in the row, so reading the row would decrypt it.
        QStringLiteral("CREATE INDEX IF NOT EXISTS picture_list ON picture (pet_GUID, ID, GUID, "
                       "name, path)"),
        // One picture by its GUID: saved back, deleted (PictureStore).
        QStringLiteral("CREATE INDEX IF NOT EXISTS picture_guid ON picture (GUID)"),
        // One link by its own GUID: the People tab's status and delete
        // (LinkStore).
        QStringLiteral("CREATE INDEX IF NOT EXISTS people_x_pet_guid ON people_x_pet (GUID)"),
    };
    return list;
}

namespace {

const QRegularExpression& namePattern() {
    static const QRegularExpression name(
        QStringLiteral("^CREATE INDEX IF NOT EXISTS (\\w+) ON (\\w+)"));
    return name;
}

} // namespace

QStringList names() {
    QStringList result;
    for (const QString& statement : statements())
        result.append(namePattern().match(statement).captured(1));
    return result;
}

QStringList missing(Database& db) {
    const RowSet rows =
        db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    QSet<QString> present;
    for (int row = 0; row < rows.rowCount(); ++row)
        present.insert(rows.text(row, QStringLiteral("name")).toLower());
    QStringList result;
    for (const QString& statement : statements())
        if (!present.contains(namePattern().match(statement).captured(1).toLower()))
            result.append(statement);
    return result;
}

namespace {

// Each statement's rows, as rowsToIndex() counts them.
QList<qint64> rowsOf(Database& db, const QStringList& statements) {
    QHash<QString, qint64> tables;
    QList<qint64> rows;
    for (const QString& statement : statements) {
        const QString table = namePattern().match(statement).captured(2);
        if (!tables.contains(table))
            tables.insert(
                table, db.select(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) AS n FROM ") + table)
                           .integer(QStringLiteral("n")));
        rows.append(tables.value(table) + 1);
    }
    return rows;
}

} // namespace

qint64 rowsToIndex(Database& db, const QStringList& statements) {
    const QList<qint64> rows = rowsOf(db, statements);
    return std::accumulate(rows.cbegin(), rows.cend(), qint64(0));
}

namespace {

// The stop asked by the engine inside each statement, for as long as this
// lives. It goes before the transaction's rollback, which must not be
// broken off in turn.
class AskedInside {
public:
    AskedInside(Database& db, const Stop& stop) : m_db(stop ? &db : nullptr) {
        if (m_db)
            m_db->setProgressHandler([&stop] { return !stop(); });
    }
    ~AskedInside() {
        if (m_db)
            m_db->setProgressHandler({});
    }
    AskedInside(const AskedInside&) = delete;
    AskedInside& operator=(const AskedInside&) = delete;

private:
    Database* m_db;
};

} // namespace

bool build(Database& db, const QStringList& statements, const Progress& progress,
           const Stop& stop) {
    const QList<qint64> rows = rowsOf(db, statements);
    const qint64 total = std::accumulate(rows.cbegin(), rows.cend(), qint64(0));
    qint64 done = 0;
    if (progress)
        progress(done, total);
    Transaction transaction(db);
    {
        const AskedInside asked(db, stop);
        for (int i = 0; i < statements.size(); ++i) {
            if (stop && stop())
                return false;
            try {
                db.execute(statements.at(i));
            } catch (const DatabaseError& error) {
                if (error.interrupted() && stop && stop())
                    return false;
                throw;
            }
            done += rows.at(i);
            if (progress)
                progress(done, total);
        }
    }
    // Every index made: kept, whatever comes now.
    transaction.commit();
    return true;
}

void ensure(Database& db) {
    Transaction transaction(db);
    for (const QString& statement : statements())
        db.execute(statement);
    transaction.commit();
}

} // namespace Indexes
