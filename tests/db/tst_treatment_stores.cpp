// The stores of the medication and treatment dialogs: round trips of every
// column, the treatment's three writes (a reminder day, NULL when added
// without one, the empty text once changed without one; no vet as the empty
// text), updates that keep the animal and treatment, a row gone meanwhile
// reported as an error, the medications of one treatment, the vet's address,
// and a medication deleted together with its files or not at all.

#include "ListData.h"

#include "base/Guid.h"
#include "db/AttachmentStore.h"
#include "db/MedicalStore.h"
#include "db/MedicationStore.h"
#include "db/PetEntryRows.h"
#include "db/TreatmentStore.h"

#include <QTest>

#include <memory>

// ListHome is built anew for each case in init() and dropped in cleanup(), so rows of one case
// never reach the next. The helpers write through the stores, while column() and count() read the
// tables directly. That direct look matters wherever NULL and the empty text differ, since a
// QString compares equal to "" in both cases.
class TestTreatmentStores : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }

    // Placeholders can stand only for values, so the table and column names go into the SQL text
    // and just the GUID is bound; pass fixed names here. The result stays a QVariant so that
    // isNull() can still tell NULL from ''.
    QVariant column(const QString& table, const QString& name, const QString& guid) {
        return db()
            .select(QStringLiteral("SELECT %1 AS v FROM %2 WHERE GUID = ?").arg(name, table),
                    {guid})
            .value(0, QStringLiteral("v"));
    }
    // The query must name its result column n, as in SELECT COUNT(*) AS n.
    qint64 count(const QString& sql, const SqlValues& values = {}) {
        return db().select(sql, values).integer(0, QStringLiteral("n"));
    }
    // Inserts the row and returns the same values to compare with. A new GUID on each call lets
    // several medications share one animal and treatment; costs, end, dosage and note are the same
    // for all of them.
    MedicationStore::Medication medication(const QString& pet, const QString& treatment,
                                           const QString& start, const QString& name) {
        MedicationStore::Medication m;
        m.guid = Guid::make();
        m.petGuid = pet;
        m.treatmentGuid = treatment;
        m.costs = 12.5;
        m.dateStart = start;
        m.dateEnd = "2025-07-10";
        m.dosage = "twice a day";
        m.medication = name;
        m.note = "with food";
        MedicationStore(db()).insert(m);
        return m;
    }
    // The treatment dialog's "-": the medication with its files.
    void remove(const QString& guid) {
        // The deletion goes through MedicalStore, not MedicationStore, because it covers two
        // tables: the medication's row and the rows of its files.
        MedicalStore(db()).remove(MedicalStore::Entry::Medication, guid);
    }
    // Only fills a record and does not insert it, so a case can change fields first or use it as a
    // row that was never stored. The reminder and the vet are left unset.
    TreatmentStore::Treatment treatment() {
        TreatmentStore::Treatment t;
        t.guid = Guid::make();
        t.petGuid = "pet-1";
        t.costs = -5;
        t.date = "2025-06-30";
        t.diagnosis = "Otitis";
        t.medication = "drops";
        t.note = "left ear";
        t.result = "better";
        t.treatment = "cleaned";
        return t;
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    void cleanup() {
        // The tracer is set on the Database class, not on one connection, so it would outlast the
        // case. A failed check leaves the case before its own reset, which is why it is cleared
        // here as well.
        Database::setTracer({});
        m_home.reset();
    }

    // ------------------------------------------------------------ medication

    void aMedicationRoundTrips() {
        const MedicationStore::Medication m = medication("pet-1", "", "2025-06-30", "Amoxicillin");
        const auto read = MedicationStore(db()).get(m.guid);
        QVERIFY(read);
        QCOMPARE(read->petGuid, "pet-1");
        QCOMPARE(read->treatmentGuid, ""); // belongs to no treatment: empty, not NULL
        // The check before this one would pass for NULL too, as a null QString equals "". Only the
        // raw column shows that an empty text was stored.
        QVERIFY(!column("medication", "treatment_GUID", m.guid).isNull());
        QCOMPARE(read->costs, 12.5);
        QCOMPARE(read->dateStart, "2025-06-30");
        QCOMPARE(read->dateEnd, "2025-07-10");
        QCOMPARE(read->dosage, "twice a day");
        QCOMPARE(read->medication, "Amoxicillin");
        QCOMPARE(read->note, "with food");
        // Reading an unknown GUID gives an empty result, whereas updating one throws.
        QVERIFY(!MedicationStore(db()).get("no-such-guid"));
    }

    // The record handed to update() carries another animal and another treatment on purpose. Both
    // must be ignored while the other changed fields are written, so an edit cannot move a
    // medication elsewhere.
    void anUpdateKeepsAnimalAndTreatment() {
        MedicationStore::Medication m = medication("pet-1", "treat-1", "2025-06-30", "A");
        m.petGuid = "pet-2";
        m.treatmentGuid = "treat-2";
        m.dateEnd = MedicationStore::longTermEnd();
        m.medication = "B";
        m.costs = 0;
        MedicationStore(db()).update(m);
        const auto read = MedicationStore(db()).get(m.guid);
        QCOMPARE(read->petGuid, "pet-1");
        QCOMPARE(read->treatmentGuid, "treat-1");
        QCOMPARE(read->medication, "B");
        // The long-term end is stored as an ordinary date. The literal pins that date, so a
        // changed longTermEnd() shows here, and isLongTerm() must recognise the value read back
        // from the row.
        QCOMPARE(*MedicationStore(db()).dateEnd(m.guid), "2067-08-16");
        QVERIFY(PetEntryRows::isLongTerm(read->dateEnd));
    }

    void anUpdateOfAGoneRowIsAnError() {
        MedicationStore::Medication m;
        m.guid = "gone";
        QVERIFY_THROWS_EXCEPTION(DatabaseError, MedicationStore(db()).update(m));
        // treatment() makes a new GUID but inserts nothing, so this update matches no row either.
        TreatmentStore::Treatment t = treatment();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TreatmentStore(db()).update(t));
    }

    // The medications of one animal and treatment, in the order stored.
    void theMedicationsOfATreatment() {
        // B is stored first although it starts a month after A. Sorting by start day or by name
        // would put A first; only the stored order gives B, then A.
        const auto b = medication("pet-1", "treat-1", "2025-07-01", "B");
        // Each of the next three rows misses one condition: another treatment, no treatment,
        // another animal. All start on 2025-06-01, so none is left out because of its date.
        medication("pet-1", "treat-2", "2025-06-01", "other treatment");
        medication("pet-1", "", "2025-06-01", "no treatment");
        medication("pet-2", "treat-1", "2025-06-01", "other animal");
        const auto a = medication("pet-1", "treat-1", "2025-06-01", "A");
        const RowSet rows = MedicationStore(db()).linked("pet-1", "treat-1");
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.text(0, "GUID"), b.guid);
        QCOMPARE(rows.text(0, "medication"), "B");
        QCOMPARE(rows.text(1, "GUID"), a.guid);
        QCOMPARE(rows.text(1, "date_start"), "2025-06-01");
        QCOMPARE(rows.text(1, "date_end"), "2025-07-10");
    }

    // A medication goes with its files; when one statement fails, both stay.
    void aMedicationIsDeletedWithItsFiles_data() {
        QTest::addColumn<QString>("failing"); // the statement that fails, or none
        QTest::newRow("both go") << "";
        // The two refusals cover both orders of the two DELETE statements. Whichever runs second,
        // one row makes it fail after the first has already run, and the first must then be
        // undone.
        QTest::newRow("files refused") << "DELETE FROM files";
        QTest::newRow("medication refused") << "DELETE FROM medication";
    }
    void aMedicationIsDeletedWithItsFiles() {
        QFETCH(QString, failing);
        const auto m = medication("pet-1", "treat-1", "2025-06-30", "A");
        const auto other = medication("pet-1", "treat-1", "2025-06-30", "B");
        // Two files belong to the medication to be deleted and one to its neighbour. A count of 2
        // after a failure shows that nothing was lost, and the neighbour's 1 shows that the
        // deletion keeps to one owner.
        for (const QString& owner : {m.guid, m.guid, other.guid})
            AttachmentStore(db()).insert(
                {Guid::make(), owner, "medication", "a.pdf", "bytes", "2025-06-30 10:00:00"});
        if (!failing.isEmpty()) {
            // An exception thrown from the tracer comes out as the failure of the statement being
            // traced. Matching the start of the SQL lets all other statements of the deletion
            // through.
            Database::setTracer([failing](const QString& sql) {
                if (sql.startsWith(failing))
                    throw DatabaseError(13, "database or disk is full");
            });
            QVERIFY_THROWS_EXCEPTION(DatabaseError, remove(m.guid));
            Database::setTracer({});
        } else {
            remove(m.guid);
        }
        const bool gone = failing.isEmpty();
        // The medication and its files must agree: both gone after a success, both there after a
        // failure.
        QCOMPARE(bool(MedicationStore(db()).get(m.guid)), !gone);
        QCOMPARE(count("SELECT COUNT(*) AS n FROM files WHERE file_GUID = ?", {m.guid}),
                 gone ? 0 : 2);
        QCOMPARE(count("SELECT COUNT(*) AS n FROM files WHERE file_GUID = ?", {other.guid}), 1);
        QVERIFY(MedicationStore(db()).get(other.guid));
    }

    // Deleting nothing counts as an error, not as work already done, just as with the updates.
    void deletingAGoneMedicationIsAnError() {
        QVERIFY_THROWS_EXCEPTION(DatabaseError, remove("gone"));
    }

    // ------------------------------------------------------------ treatment

    // Added with a reminder day: the day; without: NULL; changed without: ''.
    // No vet is the empty text either way.
    void theReminderDayAndTheVetAsStored() {
        TreatmentStore store(db());
        TreatmentStore::Treatment with = treatment();
        with.reminder = "2025-09-30";
        // The second argument decides whether the day is written. With true the column holds
        // 2025-09-30; with false it holds NULL, though the record below carries the same day.
        store.insert(with, true);
        TreatmentStore::Treatment without = treatment();
        without.reminder = "2025-09-30"; // not written without the day
        store.insert(without, false);
        QCOMPARE(column("treatment", "reminder", with.guid).toString(), "2025-09-30");
        QVERIFY(column("treatment", "reminder", without.guid).isNull());
        // NULL turned into a string is empty too, so the NULL check has to stand beside the
        // comparison with "".
        QVERIFY(!column("treatment", "people_GUID", without.guid).isNull());
        QCOMPARE(column("treatment", "people_GUID", without.guid).toString(), "");

        // update() takes no flag: a cleared day is written as '' and not as the NULL of an insert
        // without a day.
        with.reminder.clear();
        // A null QString, not merely an empty one, so the store itself has to see that '' and not
        // NULL reaches the column.
        with.peopleGuid = QString();
        store.update(with);
        QVERIFY(!column("treatment", "reminder", with.guid).isNull());
        QCOMPARE(column("treatment", "reminder", with.guid).toString(), "");
        QVERIFY(!column("treatment", "people_GUID", with.guid).isNull());
        // Both read as no day.
        QCOMPARE(store.get(with.guid)->reminder, "");
        QCOMPARE(store.get(without.guid)->reminder, "");
    }

    void aTreatmentRoundTrips() {
        TreatmentStore store(db());
        TreatmentStore::Treatment t = treatment();
        t.peopleGuid = "vet-1";
        // Inserted without a reminder, so the day read back at the end can only come from the
        // update.
        store.insert(t, false);
        t.petGuid = "pet-2"; // an update keeps the animal
        t.diagnosis = "Changed";
        t.peopleGuid = "vet-2";
        t.costs = 1234.5;
        t.reminder = "2025-12-01";
        store.update(t);
        const auto read = store.get(t.guid);
        QVERIFY(read);
        QCOMPARE(read->petGuid, "pet-1");
        QCOMPARE(read->peopleGuid, "vet-2");
        QCOMPARE(read->costs, 1234.5);
        QCOMPARE(read->date, "2025-06-30");
        QCOMPARE(read->reminder, "2025-12-01");
        QCOMPARE(read->diagnosis, "Changed");
        QCOMPARE(read->medication, "drops");
        QCOMPARE(read->note, "left ear");
        QCOMPARE(read->result, "better");
        QCOMPARE(read->treatment, "cleaned");
        QVERIFY(!store.get("no-such-guid"));
    }

    void theVetsAddress() {
        const QString vet = ListData::insert(
            db(), "people",
            {{"firstname", "Eva"}, {"lastname", "Roth"}, {"zip", "10115"}, {"city", "Berlin"}});
        const auto address = TreatmentStore(db()).vet(vet);
        QVERIFY(address);
        // The person has a name, a zip and a city only, and the lines of absent parts are kept:
        // the first is a single blank, the third is empty.
        QCOMPARE(address->block(), " \nEva Roth\n\n10115 Berlin");
        QVERIFY(!TreatmentStore(db()).vet("gone"));
    }
};

// Runs without a GUI application, as the stores need no window.
QTEST_GUILESS_MAIN(TestTreatmentStores)
#include "tst_treatment_stores.moc"
