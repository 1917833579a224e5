// An animal's medical and diary entries as its record page lists them: the
// stores' queries (this animal only, newest first, the listed columns), the
// deletes (the entry with its attachments in one transaction, a treatment's
// medications kept, a row that is gone reported), the row format (days,
// long-term medications, amounts in two locales) and the indexes the
// statements use.

#include "ListData.h"

#include "base/Guid.h"
#include "db/AttachmentStore.h"
#include "db/DiaryStore.h"
#include "db/MedicalStore.h"
#include "db/MedicationStore.h"
#include "db/PetEntryRows.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/PagesStrings.h"

#include <QTest>

#include <cmath>
#include <memory>

using Entry = MedicalStore::Entry;

// Lets the kind travel as a test data column and come back through QFETCH.
Q_DECLARE_METATYPE(MedicalStore::Entry)

namespace {

// The table names are spelled out here rather than asked of the store, so the checks on the rows
// don't depend on the code under test.
QString tableOf(Entry kind) {
    switch (kind) {
    case Entry::Treatment:
        return QStringLiteral("treatment");
    case Entry::Vaccination:
        return QStringLiteral("vaccination");
    case Entry::Test:
        return QStringLiteral("test");
    case Entry::Medication:
        return QStringLiteral("medication");
    }
    return {};
}

QString dayColumnOf(Entry kind) {
    return kind == Entry::Medication ? QStringLiteral("date_start") : QStringLiteral("date");
}

// Returns a reference, so every path has to end at a real column list. Medication therefore leaves
// the switch and shares the final return, which also covers a value outside the enum.
const PetEntryRows::Columns& columnsOf(Entry kind) {
    switch (kind) {
    case Entry::Treatment:
        return PetEntryRows::treatmentColumns();
    case Entry::Vaccination:
        return PetEntryRows::vaccinationColumns();
    case Entry::Test:
        return PetEntryRows::testColumns();
    case Entry::Medication:
        break;
    }
    return PetEntryRows::medicationColumns();
}

// Keeps the order of the result, so comparing this list with an expected one checks the sorting as
// well as the selection.
QStringList guids(const RowSet& rows) {
    QStringList list;
    for (int row = 0; row < rows.rowCount(); ++row)
        list.append(rows.text(row, QStringLiteral("GUID")));
    return list;
}

} // namespace

// Each test fills a fresh database through the small insert helpers, calls a store or the row
// formatter, and then checks the outcome, for deletes with SQL of its own rather than through the
// store. The animals are bare GUIDs: no record is inserted for them, since the entries refer to
// them only by pet_GUID.
class TestPetEntries : public QObject {
    Q_OBJECT

private:
    // Exists only between init() and cleanup(), so db() may be used only from within a running
    // test.
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }

    // The animal and the day are put in last and replace values of the same name in more, which is
    // a copy of the caller's map. The result is used as the new row's GUID.
    QString entry(Entry kind, const QString& pet, const QString& day, QVariantMap more = {}) {
        more.insert(QStringLiteral("pet_GUID"), pet);
        more.insert(dayColumnOf(kind), day);
        return ListData::insert(db(), tableOf(kind), more);
    }
    // Takes the date as a QVariant so that a test can store NULL or a text that is no date.
    QString diary(const QString& pet, const QVariant& when) {
        return ListData::insert(db(), QStringLiteral("diary"),
                                {{QStringLiteral("pet_GUID"), pet},
                                 {QStringLiteral("date"), when},
                                 {QStringLiteral("author"), QStringLiteral("Anna")},
                                 {QStringLiteral("entry"), QStringLiteral("Walked")}});
    }
    // The text "treatment" is passed whatever kind the record is, so a delete that clears these
    // files for a vaccination or a test has to find them by the record's GUID.
    void attach(const QString& record) {
        AttachmentStore(db()).insert({Guid::make(), record, QStringLiteral("treatment"),
                                      QStringLiteral("x-ray.png"), QByteArray(2048, 'x'),
                                      QStringLiteral("2025-06-30 14:05:09")});
    }
    // COUNT(*) yields one row even when nothing matches, so the value can be read without first
    // checking for an empty result.
    qint64 filesOf(const QString& record) {
        return db()
            .select(QStringLiteral("SELECT COUNT(*) AS n FROM files WHERE file_GUID = ?"), {record})
            .integer(QStringLiteral("n"));
    }
    // A table name can't be bound as a parameter, so it is put into the text; the callers pass
    // names fixed in this test.
    qint64 rowsWith(const QString& table, const QString& guid) {
        return db()
            .select(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE GUID = ?").arg(table),
                    {guid})
            .integer(QStringLiteral("n"));
    }

    // Shared by the _data slots of the tests that run once for each kind. It stands outside the
    // private slots, as QTest would otherwise run it as a test.
    static void kinds() {
        QTest::addColumn<Entry>("kind");
        QTest::newRow("treatment") << Entry::Treatment;
        QTest::newRow("vaccination") << Entry::Vaccination;
        QTest::newRow("test") << Entry::Test;
        QTest::newRow("medication") << Entry::Medication;
    }

private Q_SLOTS:
    // QTest calls this before each data row too, so no row sees the entries of another.
    void init() { m_home = std::make_unique<ListHome>(); }
    // Runs after a failed test as well, where a failed check has returned early. The tracer and
    // the default locale are global and would carry over to the next test; the tracer may also
    // hold a reference to a local of the finished test, so it goes before the database does.
    void cleanup() {
        Database::setTracer({});
        QLocale::setDefault(QLocale::c());
        m_home.reset();
    }

    // ------------------------------------------------------------ queries

    // The animal's entries only, newest day first, with the columns the list
    // shows.
    void anAnimalsEntriesNewestFirst_data() { kinds(); }
    void anAnimalsEntriesNewestFirst() {
        QFETCH(Entry, kind);
        const QString pet = Guid::make();
        // Inserted as older, newest, middle, so neither the insertion order nor its reverse gives
        // the expected list. The days also cross a year's end: sorted by month and day alone,
        // 12-31 would come before 01-09.
        const QString older = entry(kind, pet, QStringLiteral("2023-05-01"));
        const QString newest = entry(kind, pet, QStringLiteral("2025-01-09"));
        const QString middle = entry(kind, pet, QStringLiteral("2024-12-31"));
        entry(kind, Guid::make(), QStringLiteral("2025-02-01")); // another animal's
        const RowSet rows = MedicalStore(db()).entriesOf(kind, pet);
        QCOMPARE(guids(rows), (QStringList{newest, middle, older}));
        // The query has to return GUID first and then exactly the columns of the list, in their
        // order. A column added on one side only fails here.
        QStringList expected{QStringLiteral("GUID")};
        for (const PetEntryRows::Column& column : columnsOf(kind))
            expected.append(QString::fromLatin1(column.name));
        QCOMPARE(rows.columnNames(), expected);
        // An animal without entries gives an empty result, not an error.
        QVERIFY(MedicalStore(db()).entriesOf(kind, Guid::make()).isEmpty());
    }

    void diaryEntriesNewestFirst() {
        const QString pet = Guid::make();
        // Both entries fall on one day, so only a sort that includes the time of day puts the
        // evening first.
        const QString morning = diary(pet, QStringLiteral("2025-06-30 08:00:00"));
        const QString evening = diary(pet, QStringLiteral("2025-06-30 19:30:00"));
        diary(Guid::make(), QStringLiteral("2025-07-01 08:00:00"));
        const RowSet rows = DiaryStore(db()).entriesOf(pet);
        QCOMPARE(guids(rows), (QStringList{evening, morning}));
        QCOMPARE(rows.columnNames(), (QStringList{"GUID", "author", "date", "entry"}));
    }

    // ------------------------------------------------------------ deletes

    // The entry goes with its attachments; another entry's stay, and a
    // treatment's medications keep their rows and their treatment.
    void anEntryGoesWithItsAttachments_data() { kinds(); }
    void anEntryGoesWithItsAttachments() {
        QFETCH(Entry, kind);
        const QString pet = Guid::make();
        const QString doomed = entry(kind, pet, QStringLiteral("2025-01-01"));
        const QString kept = entry(kind, pet, QStringLiteral("2025-01-02"));
        attach(doomed);
        attach(doomed);
        attach(kept);
        // The link names the doomed entry for every kind, so removing a vaccination or a test is
        // also shown to leave medications alone.
        const QString medication = entry(Entry::Medication, pet, QStringLiteral("2025-01-01"),
                                         {{QStringLiteral("treatment_GUID"), doomed}});

        MedicalStore(db()).remove(kind, doomed);
        QCOMPARE(rowsWith(tableOf(kind), doomed), 0);
        QCOMPARE(filesOf(doomed), 0);
        QCOMPARE(rowsWith(tableOf(kind), kept), 1);
        QCOMPARE(filesOf(kept), 1);
        // The link must still equal the deleted GUID, neither cleared nor removed along with its
        // row. When the kind is a medication, the linked row is not looked at.
        if (kind != Entry::Medication) {
            QCOMPARE(db().select(QStringLiteral("SELECT treatment_GUID FROM medication WHERE "
                                                "GUID = ?"),
                                 {medication})
                         .text(QStringLiteral("treatment_GUID")),
                     doomed);
        }
    }

    // A failure at either step leaves both the entry and its attachments.
    void aFailedDeleteKeepsEverything_data() {
        // Each text is the beginning of the statement that is to fail. Whichever delete comes
        // first, one of the two rows fails after the other delete has run, so that one passes only
        // if the earlier step is rolled back.
        QTest::addColumn<QString>("failing");
        QTest::newRow("the attachments") << "DELETE FROM files";
        QTest::newRow("the entry") << "DELETE FROM test";
    }
    void aFailedDeleteKeepsEverything() {
        QFETCH(QString, failing);
        const QString guid = entry(Entry::Test, Guid::make(), QStringLiteral("2025-01-01"));
        attach(guid);
        // The exception thrown from the tracer leaves remove() just as an error of the database
        // would, without needing a damaged file.
        Database::setTracer([&](const QString& sql) {
            if (sql.startsWith(failing))
                throw DatabaseError(10, QStringLiteral("disk I/O error"));
        });
        QVERIFY_THROWS_EXCEPTION(DatabaseError, MedicalStore(db()).remove(Entry::Test, guid));
        // Taken off before the counts, so they run on an undisturbed database.
        Database::setTracer({});
        QCOMPARE(rowsWith(QStringLiteral("test"), guid), 1);
        QCOMPARE(filesOf(guid), 1);
    }

    // An entry deleted meanwhile is reported, and the files that still name
    // it are not touched by the failed delete.
    void aDeleteThatFindsNoRowIsReported() {
        // This GUID has a file but no entry in any table, which is the state after someone else
        // has deleted the entry. The count after the failed call shows that its file survived.
        const QString gone = Guid::make();
        attach(gone);
        try {
            MedicalStore(db()).remove(Entry::Vaccination, gone);
            // Reached only if remove() returned normally; QFAIL then ends the test as failed.
            QFAIL("no error");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.message(), Strings::kError_RowGone());
        }
        QCOMPARE(filesOf(gone), 1);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DiaryStore(db()).remove(gone));

        // Here gone serves as the animal's GUID, while the diary entry gets one of its own. It
        // shows that the same call succeeds when the row exists.
        const QString entry = diary(gone, QStringLiteral("2025-01-01"));
        DiaryStore(db()).remove(entry);
        QCOMPARE(rowsWith(QStringLiteral("diary"), entry), 0);
    }

    // ------------------------------------------------------------ row format

    // Days in the locale's short form with their keys; a diary's time of day
    // left out; a text that is no day as stored, without a key.
    void daysAndTheirKeys() {
        // Fixes the short date form the test expects; cleanup() sets the C locale again.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString pet = Guid::make();
        diary(pet, QStringLiteral("2025-06-30 19:30:00"));
        diary(pet, QStringLiteral("soon"));
        diary(pet, QVariant());
        const std::vector<ListRow> rows =
            PetEntryRows::rows(DiaryStore(db()).entriesOf(pet), PetEntryRows::diaryColumns());
        QCOMPARE(rows.size(), size_t(3));
        // The stored texts sort in descending order: "soon" comes before "2025-..." because
        // letters rank above digits, and NULL comes last because SQLite treats it as the smallest
        // value. The unreadable day is shown as it was stored.
        QCOMPARE(rows[0].cells, (QStringList{"soon", "Anna", "Walked"}));
        QVERIFY(!rows[0].cellTags.value(0).isValid());
        QCOMPARE(rows[1].cells, (QStringList{"6/30/25", "Anna", "Walked"}));
        // The key is built from the day alone, so 19:30 leaves no trace in it. The list can then
        // sort by date, where the shown text "6/30/25" would sort by month.
        QCOMPARE(rows[1].cellTags.value(0).toDouble(), ListRows::dayKey(QDate(2025, 6, 30)));
        QCOMPARE(rows[2].cells.value(0), QString()); // NULL
        QVERIFY(!rows[2].cellTags.value(0).isValid());
        // Only the length of the tag is checked, not which entry it names.
        QCOMPARE(rows[1].tag.toString().size(), 32);
    }

    // A medication whose end begins with the long-term day shows the
    // long-term text and has no end key; its start is shown and keyed.
    void aLongTermMedication_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("longTerm");
        // The first ten characters decide, so a time after the day changes nothing. The day after
        // is an ordinary end, which rules out a test for "this day or later".
        QTest::newRow("the day") << "2067-08-16" << true;
        QTest::newRow("with a time") << "2067-08-16 00:00:00" << true;
        QTest::newRow("the day after") << "2067-08-17" << false;
        QTest::newRow("an ordinary end") << "2025-07-14" << false;
    }
    void aLongTermMedication() {
        QFETCH(QString, end);
        QFETCH(bool, longTerm);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString pet = Guid::make();
        entry(Entry::Medication, pet, QStringLiteral("2025-07-01"),
              {{QStringLiteral("date_end"), end},
               {QStringLiteral("medication"), QStringLiteral("Thyroxin")}});
        const std::vector<ListRow> rows =
            PetEntryRows::rows(MedicalStore(db()).entriesOf(Entry::Medication, pet),
                               PetEntryRows::medicationColumns());
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].cells[0], QStringLiteral("7/1/25"));
        QCOMPARE(rows[0].cellTags.value(0).toDouble(), ListRows::dayKey(QDate(2025, 7, 1)));
        // Each comparison yields a bool that must equal longTerm, so the same line demands the
        // long-term text in one case and forbids it in the other. The next line does the same for
        // the missing key.
        QCOMPARE(rows[0].cells[1] == Strings::kMedication_Permanent(), longTerm);
        QCOMPARE(!rows[0].cellTags.value(1).isValid(), longTerm);
        // value() gives an empty text where no help tag was set, which is what an ordinary end
        // expects.
        QCOMPARE(rows[0].helpTags.value(1),
                 longTerm ? Strings::kMedication_Permanent() : QString());
        QCOMPARE(rows[0].cells[2], QStringLiteral("Thyroxin"));
    }

    // Costs with the locale's separators and two decimals, read back alike.
    void costs_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        const QString en = QStringLiteral("en_US");
        const QString de = QStringLiteral("de_DE");
        QTest::newRow("en grouped") << en << QVariant(1234.5) << "1,234.50";
        QTest::newRow("de grouped") << de << QVariant(1234.5) << "1.234,50";
        QTest::newRow("en millions") << en << QVariant(1234567.891) << "1,234,567.89";
        QTest::newRow("en negative") << en << QVariant(-12.3) << "-12.30";
        QTest::newRow("de negative") << de << QVariant(-1500.0) << "-1.500,00";
        QTest::newRow("en zero") << en << QVariant(0.0) << "0.00";
        QTest::newRow("de zero") << de << QVariant(0.0) << "0,00";
        // Rounded to cents, -0.001 is a negative zero; the minus sign must not be shown.
        QTest::newRow("rounds to nothing") << en << QVariant(-0.001) << "0.00";
        QTest::newRow("NULL") << en << QVariant() << "0.00";
        // 0.125 is exact in binary, so this is a true tie. It must round away from zero to 0.13;
        // rounding half to even would give 0.12.
        QTest::newRow("a half cent") << en << QVariant(0.125) << "0.13";
    }
    void costs() {
        QFETCH(QString, locale);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        // Set before the rows are made and kept for amountValue(), so writing and reading use the
        // same separators.
        QLocale::setDefault(QLocale(locale));
        const QString pet = Guid::make();
        entry(Entry::Treatment, pet, QStringLiteral("2025-07-01"),
              {{QStringLiteral("costs"), stored}});
        const std::vector<ListRow> rows = PetEntryRows::rows(
            MedicalStore(db()).entriesOf(Entry::Treatment, pet), PetEntryRows::treatmentColumns());
        // The costs are the fourth cell of a treatment's row.
        QCOMPARE(rows.at(0).cells.at(3), shown);
        // Reading the shown text back must give the stored value rounded to cents: 1234567.891
        // becomes 123456789.1, then 123456789, then 1234567.89. Adding 0.0 turns a negative zero
        // into a plain one, as for -0.001, where round(-0.1) is -0.0.
        QCOMPARE(PetEntryRows::amountValue(shown) + 0.0,
                 std::round(stored.toDouble() * 100) / 100 + 0.0);
    }

    // ------------------------------------------------------------ indexes

    // Each statement finds its rows through an index, and the lists come in
    // order without a sort of their own.
    void theStatementsUseTheirIndexes_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        // The texts come from the stores' own functions where there is one, so a changed query is
        // checked without touching this table.
        QTest::newRow("treatments")
            << MedicalStore::entriesStatement(Entry::Treatment) << "treatment_pet";
        QTest::newRow("vaccinations")
            << MedicalStore::entriesStatement(Entry::Vaccination) << "vaccination_pet";
        QTest::newRow("tests") << MedicalStore::entriesStatement(Entry::Test) << "test_pet";
        QTest::newRow("medications")
            << MedicalStore::entriesStatement(Entry::Medication) << "medication_pet";
        QTest::newRow("diary") << DiaryStore::entriesStatement() << "diary_pet";
        QTest::newRow("a treatment's medications")
            << MedicationStore::linkedStatement() << "medication_treatment";
        QTest::newRow("delete treatment")
            << MedicalStore::removeStatement(Entry::Treatment) << "treatment_guid";
        QTest::newRow("delete medication")
            << MedicalStore::removeStatement(Entry::Medication) << "medication_guid";
        QTest::newRow("delete vaccination")
            << MedicalStore::removeStatement(Entry::Vaccination) << "vaccination_guid";
        QTest::newRow("delete test") << MedicalStore::removeStatement(Entry::Test) << "test_guid";
        QTest::newRow("delete diary")
            << QStringLiteral("DELETE FROM diary WHERE GUID = ?") << "diary_guid";
        QTest::newRow("delete files") << AttachmentStore::removeByOwnerStatement() << "files_list";
    }
    void theStatementsUseTheirIndexes() {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        SqlValues values;
        // Every placeholder needs a value before the statement can run. Any GUID will do, as no
        // rows have to match. The count takes each question mark in the text for a placeholder, so
        // a statement with one inside a literal would get too many values.
        for (qsizetype n = sql.count(QLatin1Char('?')); n > 0; --n)
            values.push_back(Guid::make());
        // SQLite only describes the plan and doesn't carry out the statement, so the deletes can
        // be tried here too. It returns one row per step, with the description in the detail
        // column.
        const RowSet plan = db().select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
        QStringList steps;
        for (int row = 0; row < plan.rowCount(); ++row)
            steps.append(plan.text(row, QStringLiteral("detail")));
        const QString detail = steps.join(QStringLiteral(" / "));
        // A search through an index reads like "SEARCH diary USING INDEX diary_pet (pet_GUID=?)".
        // The space after the name keeps a longer index name with the same beginning from
        // matching, and "INDEX " also matches a covering index.
        QVERIFY2(detail.contains(QStringLiteral("INDEX ") + index + QLatin1Char(' ')),
                 qPrintable(detail));
        // SQLite names a temporary B-tree in the plan when it has to sort the rows itself, so its
        // absence shows that the index already delivers them in order. The whole plan is printed
        // if the check fails.
        QVERIFY2(!detail.contains(QStringLiteral("TEMP B-TREE")), qPrintable(detail));
    }
};

// The stores and the row format need no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestPetEntries)
#include "tst_pet_entries.moc"
