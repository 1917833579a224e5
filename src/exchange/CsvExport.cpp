/*
 * Exports one table as text: each field stands in double quotes with a semicolon after it, and a
 * carriage return separates the records. A static list gives every exported table its columns and
 * their titles; titles and headerRecord make the first record from it, and write pairs it by
 * position with the rows of an ExportStore reader. write gathers records in a block, passes full
 * blocks to an atomic file and commits at the end, so a cancelled run returns without a commit. An
 * optional callback receives the progress and can cancel.
 */
#include "exchange/CsvExport.h"

#include "base/SafeFiles.h"
#include "db/Database.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/IntakeStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/RemindersStrings.h"
#include "text/strings/TransportStrings.h"
#include "text/strings/TreatmentStrings.h"

#include <QIODevice>

#include <cstring>
#include <stdexcept>

namespace CsvExport {

namespace {

using namespace Strings;

// The records go to the file in blocks of about this size.
constexpr qsizetype kBlockBytes = 256 * 1024;
// Rows between two progress reports.
constexpr qint64 kProgressRows = 256;

// The order of the columns is binding: write reads the values by index, and checkColumns refuses a
// query that differs. An entry holds the column name, the function for its title, and where needed
// a suffix and a transform. A nullptr title means that the column name itself is the title. The
// list is built at the first call and then shared.
const QList<Definition>& definitions() {
    static const QList<Definition> all = {
        {Table::Pet,
         kPet,
         {{"ID", nullptr},
          {"GUID", nullptr},
          {"petID", kPet_Number},
          {"name", kPet_Name},
          {"genre", kPet_Genre},
          {"breed", kPet_Breed},
          {"cross", kPet_Cross},
          {"fur", kPet_Fur},
          {"colour", kPet_Colour},
          {"sex", kPet_Sex},
          {"neutered", kPet_Neutered},
          {"size", kPet_Size},
          {"weight", kPet_Weight},
          {"marks", kPet_Marks},
          {"day_of_birth", kPet_DOB},
          {"place_of_birth", kPet_PlaceofBirth},
          {"day_of_death", kPet_DOD},
          {"death_reason", kPet_DeathReason},
          {"state", kPet_State},
          {"rehoming", kPet_Rehome},
          {"check_day", kPet_RecheckDay},
          {"check_person", kPet_RecheckPerson},
          {"check_result", kPet_RecheckResult},
          {"transponder", kPet_Transponder},
          {"tattoo", kPet_Tattoo},
          {"ring", kPet_Ring},
          {"passport", kPet_Passport},
          {"traces", kPet_Traces},
          {"note", kPet_NoteBox},
          {"characteristics", kPet_Characteristics},
          {"tolerance", kPet_Tolerance},
          {"behavior", kPet_Behavior},
          {"particularity", kPet_Particularity},
          {"intake_kind", kPet_Intake},
          {"intake_day", kPet_IntakeDay},
          {"housing", kPet_Housing},
          {"intake_reason", kPet_IntakeReason},
          {"transport_day", kPet_TransportDay},
          {"transport_kind", kPet_TransportKind},
          {"transport_number", kPet_TransportNumber},
          {"transport_place", kPet_TransportPlace},
          {"transport_peopleGUID", kPet_TransportPeopleID},
          {"day_of_registration", kPet_DOR},
          {"register", kPet_Register},
          {"rehome_day", kPet_RehomeDay},
          {"rehome_note", kPet_RehomeNote},
          {"description", kPet_Description}}},
        {Table::People,
         kPeople,
         {{"ID", nullptr},
          {"GUID", nullptr},
          {"salutation", kPeople_Salutation},
          {"title", kPeople_Title},
          {"firstname", kPeople_FirstName},
          {"lastname", kPeople_LastName},
          {"birth_name", kPeople_BirthName},
          {"street", kPeople_Street},
          {"country", kPeople_Country},
          {"zip", kPeople_ZIP},
          {"city", kPeople_City},
          {"status", kPeople_Status},
          {"status2", kPeople_Status, "2"},
          {"status3", kPeople_Status, "3"},
          {"education", kPeople_Education},
          {"job", kPeople_Job},
          {"identity_card", kPeople_IdentityCard},
          {"martial_status", kPeople_MartialStatus},
          {"day_of_birth", kPeople_DOB},
          {"place_of_birth", kPeople_PlaceofBirth},
          {"infos", kPeople_Infos},
          {"note", kPeople_Note},
          {"latitude", kPeople_Latitude},
          {"longitude", kPeople_Longitude}}},
        {Table::Treatment,
         kTreatment,
         {{"ID", nullptr},
          {"GUID", nullptr},
          {"people_GUID", kPeople},
          {"pet_GUID", kPet},
          {"costs", kTreatment_Costs},
          {"date", kDate},
          {"diagnosis", kTreatment_Diagnosis},
          {"medication", kTreatment_Medication},
          {"note", kTreatment_Note},
          {"reminder", kReminder},
          {"result", kTreatment_Result},
          {"treatment", kTreatment}}},
        {Table::Medication,
         kMedication,
         {{"ID", nullptr},
          {"GUID", nullptr},
          {"pet_GUID", kPet},
          {"treatment_GUID", kTreatment},
          {"costs", kMedication_Costs},
          {"date_start", kStart_Date},
          {"date_end", kEnd_Date},
          {"dosage", kMedication_Dosage},
          {"medication", kPet_Medication},
          {"note", kMedication_Note}}},
        {Table::Vaccination,
         kVaccination,
         {{"ID", nullptr},
          {"GUID", nullptr},
          {"pet_GUID", kPet},
          {"date", kDate},
          {"note", kVaccination_Note},
          {"reminder", kReminder},
          {"vaccination", kPet_Vacc}}},
        {Table::Test,
         kTest,
         {{"ID", nullptr},
          {"GUID", nullptr},
          {"pet_GUID", kPet},
          {"date", kDate},
          {"kind", kTest_Kind},
          {"result", kTest_Result, "", Transform::QuotesToApostrophes}}},
        {Table::Diary,
         kDiary,
         {{"ID", nullptr},
          {"GUID", nullptr},
          {"pet_GUID", kPet},
          {"author", kDiary_Author},
          {"date", kDate},
          {"entry", kDiary_Entry}}},
    };
    return all;
}

// The titles go with the values only when the query reads the columns of the
// list in its order; a difference is a mistake in the program, caught before
// a file is touched.
void checkColumns(const Statement& rows, const Definition& definition) {
    // A different count makes this false before the loop starts, so the loop never asks either
    // side for a column it lacks.
    bool same = rows.columnCount() == definition.columns.size();
    for (int c = 0; same && c < definition.columns.size(); ++c)
        same = rows.columnName(c) == QLatin1String(definition.columns.at(c).column);
    if (!same)
        throw std::logic_error("the export's query does not read the columns of its list");
}

// Hands the block to the file; false when the file refused it (the file
// remembers why, and its commit fails).
bool flush(QIODevice& out, QByteArray& block) {
    // A partial write counts as a refusal too. The block is emptied in either case, so after false
    // its records are gone and the caller must stop. resize(0) keeps the allocated memory for the
    // next block, which clear() would release.
    const bool ok = out.write(block) == block.size();
    block.resize(0);
    return ok;
}

} // namespace

// The reference points into the static list and stays valid while the program runs. Each Table
// value passed in needs an entry there: reaching the end of the loop is undefined behaviour, not
// an error that is reported.
const Definition& definition(Table table) {
    for (const Definition& d : definitions()) {
        if (d.table == table)
            return d;
    }
    Q_UNREACHABLE();
}

QStringList titles(Table table, const QString& language) {
    QStringList result;
    for (const Column& column : definition(table).columns) {
        // The suffix keeps columns with a shared title apart: status, status2 and status3 all use
        // kPeople_Status, and the last two get "2" and "3" added.
        result.append(column.title ? column.title(language) + QLatin1String(column.suffix)
                                   : QLatin1String(column.column));
    }
    return result;
}

QString proposedFileName(Table table, const QString& language) {
    return definition(table).name(language) + QStringLiteral("_Export.csv");
}

// Appends the text as one quoted field. Semicolons and line breaks inside it are copied unchanged,
// since the quotes enclose them; an empty text skips the loop and gives two quotes and the
// semicolon.
void appendField(QByteArray& record, QByteArrayView text) {
    record.append('"');
    const char* data = text.data();
    qsizetype left = text.size();
    // A quote inside the text is doubled, the rest copied in runs.
    while (left > 0) {
        const auto* quote = static_cast<const char*>(std::memchr(data, '"', size_t(left)));
        if (!quote) {
            record.append(data, left);
            break;
        }
        // The run includes the quote that was found, and the append after it adds the second one.
        // For a"b the first pass has run = 2 and copies a" plus another quote; left is then 1, no
        // further quote is found, and b is copied as the rest.
        const qsizetype run = quote - data + 1;
        record.append(data, run);
        record.append('"');
        data += run;
        left -= run;
    }
    // The closing quote and the separator; the last field of a record gets the semicolon as well.
    record.append("\";", 2);
}

// Ends without a line break, because write puts one in front of each row.
QByteArray headerRecord(Table table, const QString& language) {
    QByteArray record;
    for (const QString& title : titles(table, language))
        appendField(record, title.toUtf8());
    return record;
}

Result write(Database& db, Table table, const QString& path, const Progress& progress) {
    const Definition& list = definition(table);
    ExportStore store(db);
    // The statement used below is a reference obtained from this reader, so the reader has to live
    // until the last row is read.
    const std::unique_ptr<ExportStore::Reader> reader = store.read(table);
    Statement& rows = reader->rows();
    // Runs before the file is opened, so a mismatch throws without touching an existing export.
    checkColumns(rows, list);

    Result result;
    // Captures the result by reference, so what it returns carries the number of rows counted up
    // to the stop.
    const auto stopped = [&result](Result::Status status, QString reason = {}) {
        result.status = status;
        result.reason = std::move(reason);
        return result;
    };

    SafeFiles::AtomicFile file(path, SafeFiles::Access::Document);
    if (!file.open())
        return stopped(Result::Status::Failed, file.errorString());
    QIODevice& out = *file.device();

    // Taken once, before the first row; the progress reports use it as their fixed total.
    const qint64 total = reader->count();
    if (progress && !progress(0, total))
        return stopped(Result::Status::Cancelled); // the file drops what it has

    QByteArray block;
    // The size is tested after a whole row, so a block can pass kBlockBytes by up to one record.
    // The extra 64 KiB takes that in (262144 + 65536 = 327680 bytes); a longer record just makes
    // the array grow.
    block.reserve(kBlockBytes + 64 * 1024);
    block.append(headerRecord(table));
    const int columns = int(list.columns.size());
    // Lives outside the loops because value may become a view into it, and that view must still be
    // valid when appendField reads it.
    QByteArray changed;
    bool refused = false;
    while (!refused && rows.step()) {
        // The break comes before the row, so the file does not end with one, and a table without
        // rows gives the header alone.
        block.append('\r');
        for (int c = 0; c < columns; ++c) {
            QByteArrayView value = rows.utf8(c);
            if (list.columns.at(c).transform == Transform::QuotesToApostrophes &&
                value.contains('"')) {
                changed = value.toByteArray();
                changed.replace('"', '\'');
                value = changed;
            }
            appendField(block, value);
        }
        ++result.rows;
        // Blocks are handed over between rows, so a record is never split across two of them.
        if (block.size() >= kBlockBytes)
            refused = !flush(out, block);
        // With 600 rows the callback hears 0, 256, 512 and, after the loop, 600. With 512 rows it
        // hears 512 twice, so it must accept a repeated count.
        if (!refused && progress && result.rows % kProgressRows == 0 &&
            !progress(result.rows, total))
            return stopped(Result::Status::Cancelled);
    }
    // The result can be ignored here: when the file refuses this last block, the commit below
    // fails and reports it.
    if (!refused && !block.isEmpty())
        flush(out, block);
    // The last chance to cancel, with the data already handed over but not committed. After a
    // refusal it is skipped, so the run ends as failed and not as cancelled.
    if (!refused && progress && !progress(result.rows, total))
        return stopped(Result::Status::Cancelled);
    if (!file.commit())
        return stopped(Result::Status::Failed, file.errorString());
    return result;
}

} // namespace CsvExport
