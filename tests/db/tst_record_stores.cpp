// The stores of the medical record dialogs: the files kept with a record
// (listed without their bytes, from the covering index; stored and read back
// byte for byte; deleted one by one and by their record across sections)
// and the diary, test and vaccination rows (round trips, updates that keep
// the animal, an update or delete of a row that is gone reported as an
// error).

#include "ListData.h"

#include "base/Guid.h"
#include "db/AttachmentStore.h"
#include "db/DiaryStore.h"
#include "db/TestStore.h"
#include "db/VaccinationStore.h"
#include "text/strings/PagesStrings.h"

#include <QRandomGenerator>
#include <QTest>

#include <memory>

namespace {

// The buffer starts uninitialized because the loop writes every byte. Values run from 0 to 255, so
// larger contents will hold zero bytes and sequences that are not valid text, which any conversion
// to a string on the way would damage. A size of 0 gives an empty array.
QByteArray someBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

} // namespace

class TestRecordStores : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }
    // Makes a new store object on the same database for each call, so a file inserted through one
    // object is read back through another.
    AttachmentStore files() { return AttachmentStore(db()); }

    // Makes the file's own GUID and returns it as the handle for reading or removing the file
    // later; record is the GUID of the owner. A DatabaseError from the insert passes through to
    // the caller, which the test of the failing insert relies on.
    QString store(const QString& record, const QString& section, const QString& name,
                  const QByteArray& content) {
        AttachmentStore::File file;
        file.guid = Guid::make();
        file.recordGuid = record;
        file.section = section;
        file.name = name;
        file.content = content;
        file.storedAt = QStringLiteral("2025-06-30 14:05:09");
        files().insert(file);
        return file.guid;
    }
    // Sorted here, so the expected lists do not depend on the order in which the store returns the
    // files.
    QStringList names(const QString& record, const QString& section) {
        QStringList list;
        for (const AttachmentStore::Listed& row : files().list(record, section))
            list.append(row.name);
        list.sort();
        return list;
    }
    // The statement must name its result column n, since the value is read from the first row
    // under that name.
    qint64 count(const QString& sql, const SqlValues& values = {}) {
        return db().select(sql, values).integer(0, QStringLiteral("n"));
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    void cleanup() {
        // The tracer is set on the class, not on one database, so it would outlive m_home. Without
        // this reset, the tracer that refuses inserts into files would also break the tests that
        // run after it. cleanup() runs after a failed test as well.
        Database::setTracer({});
        m_home.reset();
    }

    // ------------------------------------------------------------ files

    // The size is stored in KB as a real number; the row keeps the time of
    // storing as given.
    void aFileIsListedWithItsSizeInKB_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<double>("kilobytes");
        QTest::newRow("empty") << 0 << 0.0;
        // Dividing by 1024.0 keeps the fraction, about 0.999; an integer division would give 0,
        // and rounding would give 1. Likewise 1,536 bytes must come out as 1.5, not as 1 or 2.
        QTest::newRow("1,023 B") << 1023 << 1023 / 1024.0;
        QTest::newRow("1,536 B") << 1536 << 1.5;
        QTest::newRow("1,000 KB") << 1024000 << 1000.0;
    }
    void aFileIsListedWithItsSizeInKB() {
        QFETCH(int, bytes);
        QFETCH(double, kilobytes);
        const QString record = Guid::make();
        const QString guid = store(record, "test", "blood.pdf", someBytes(bytes));
        const std::vector<AttachmentStore::Listed> rows = files().list(record, "test");
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].guid, guid);
        QCOMPARE(rows[0].name, QStringLiteral("blood.pdf"));
        // QCOMPARE allows doubles a small relative difference, so the fractions need not match to
        // the last bit. For the empty file that leaves no room: only an exact 0 equals 0.0.
        QCOMPARE(rows[0].sizeKB, kilobytes);
        // Reads the table directly, past the store. GUID is the file's own key, while file_GUID
        // holds the record it belongs to.
        const RowSet row = db().select("SELECT file_date, section, file_GUID FROM files "
                                       "WHERE GUID = ?",
                                       {guid});
        QCOMPARE(row.text(0, "file_date"), QStringLiteral("2025-06-30 14:05:09"));
        QCOMPARE(row.text(0, "file_GUID"), record);
    }

    void theContentComesBackByteForByte_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        // The length has to be given: without it the constructor would stop at the first zero byte
        // and keep only "a". The five bytes are a, 0, b, 0 and 0xff.
        QTest::newRow("zero bytes inside") << QByteArray("a\0b\0\xff", 5);
        QTest::newRow("1,000 KB") << someBytes(1024000);
    }
    void theContentComesBackByteForByte() {
        QFETCH(QByteArray, content);
        const QString guid = store(Guid::make(), "vaccination", "x.bin", content);
        const std::optional<QByteArray> back = files().content(guid);
        // An empty file must still come back as a value with no bytes in it; having no value at
        // all is kept for a GUID that is not stored, as checked at the end.
        QVERIFY(back.has_value());
        QCOMPARE(back->size(), content.size());
        QCOMPARE(*back, content);
        QVERIFY(!files().content(Guid::make()).has_value());
    }

    // A record lists only its own files of its own section; its close
    // without saving deletes them whatever their section, and nobody
    // else's.
    void aRecordsFilesGoTogetherAcrossSections() {
        const QString test = Guid::make();
        const QString other = Guid::make();
        store(test, "test", "a.txt", "a");
        store(test, "test", "b.txt", "b");
        store(test, "treatment", "c.txt", "c");
        store(other, "test", "d.txt", "d");
        QCOMPARE(names(test, "test"), (QStringList{"a.txt", "b.txt"}));
        QCOMPARE(names(test, "treatment"), (QStringList{"c.txt"}));
        QCOMPARE(names(test, "vaccination"), QStringList());
        // The count covers both sections: a.txt and b.txt under "test" and c.txt under
        // "treatment". The other record's d.txt must survive, which is checked below.
        QCOMPARE(files().removeByOwner(test), 3);
        QCOMPARE(count("SELECT COUNT(*) AS n FROM files WHERE file_GUID = ?", {test}), 0);
        QCOMPARE(names(other, "test"), (QStringList{"d.txt"}));
        QCOMPARE(files().removeByOwner(test), 0); // nothing left: no error
    }

    void aDeleteTakesOneFileAndFailsForOneGone() {
        const QString record = Guid::make();
        const QString first = store(record, "test", "a.txt", "a");
        store(record, "test", "b.txt", "b");
        files().remove(first);
        QCOMPARE(names(record, "test"), (QStringList{"b.txt"}));
        // The first remove() took the row, so the second finds none and must throw. QFAIL is
        // reached only if it returns normally, and then the test fails.
        try {
            files().remove(first);
            QFAIL("a file deleted twice was reported as deleted");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.message(), Strings::kError_RowGone());
        }
    }

    // The list and the owner's delete read the index, never the rows with
    // their stored bytes.
    void theListReadsOnlyTheCoveringIndex_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("list") << AttachmentStore::listStatement() << "COVERING INDEX files_list";
        // Not asked to be a covering index: the stored bytes are wanted here, so the row itself
        // has to be read after the index has found it.
        QTest::newRow("one file") << AttachmentStore::contentStatement() << "INDEX files_guid";
        QTest::newRow("owner's delete")
            << AttachmentStore::removeByOwnerStatement() << "COVERING INDEX files_list";
    }
    void theListReadsOnlyTheCoveringIndex() {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        // The engine prefers an index once it knows the table holds rows.
        for (int i = 0; i < 50; ++i)
            store(Guid::make(), i % 2 ? "test" : "vaccination", "f.txt", "x");
        // Collects the statistics that the planner consults, so it has to run after the rows are
        // in and before the plan is asked for.
        db().execute("ANALYZE");
        // The number of bound values must match the placeholders: the owner alone for one, the
        // owner and a section for two. The new GUID matches no row, which does not matter because
        // the plan is only explained and the query is not run.
        SqlValues values{Guid::make()};
        if (sql.count(QLatin1Char('?')) == 2)
            values.append(QStringLiteral("test"));
        // For the owner's delete, the plan is taken from a SELECT with a condition on file_GUID,
        // written out here. If the condition of the DELETE changes, this text has to change with
        // it.
        const QString query = sql.startsWith("DELETE")
                                  ? QStringLiteral("SELECT ID FROM files WHERE file_GUID = ?")
                                  : sql;
        // Each row of the answer describes one step of the plan in its detail column. The steps
        // are joined, so a failure prints the whole plan and not just the missing index name.
        const RowSet plan = db().select(QStringLiteral("EXPLAIN QUERY PLAN ") + query, values);
        QStringList steps;
        for (int row = 0; row < plan.rowCount(); ++row)
            steps.append(plan.text(row, QStringLiteral("detail")));
        const QString detail = steps.join(QStringLiteral(" / "));
        QVERIFY2(detail.contains(index), qPrintable(detail));
    }

    void aFailingInsertRaisesTheEnginesReason() {
        // Stands in for a full disk: the tracer sees the text of the statement and throws the
        // engine's error before the insert can succeed. Other statements pass. The match is on the
        // beginning of the text, so if the store worded its INSERT differently, nothing would be
        // thrown and QFAIL would be reached.
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith(QStringLiteral("INSERT INTO files")))
                throw DatabaseError(13, QStringLiteral("database or disk is full"));
        });
        try {
            store(Guid::make(), "test", "a.txt", "a");
            QFAIL("a refused insert was reported as stored");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.message(), QStringLiteral("database or disk is full"));
        }
    }

    // ------------------------------------------------------------ records

    void aDiaryEntryRoundTrips() {
        DiaryStore diary(db());
        // The fields are given by position: GUID, animal, author, date, text. The line break in
        // the text must survive the round trip.
        const DiaryStore::Entry entry{Guid::make(), "pet-1", "Anna Meyer", "2025-06-30 14:05:09",
                                      "Ate well.\nSlept in the sun."};
        diary.insert(entry);
        std::optional<DiaryStore::Entry> back = diary.get(entry.guid);
        QVERIFY(back.has_value());
        QCOMPARE(back->petGuid, QStringLiteral("pet-1"));
        QCOMPARE(back->author, entry.author);
        QCOMPARE(back->date, entry.date);
        QCOMPARE(back->entry, entry.entry);
        // An update keeps the animal, whatever the caller hands in.
        diary.update({entry.guid, "pet-2", "", "2025-07-01 08:00:00", ""});
        back = diary.get(entry.guid);
        QCOMPARE(back->petGuid, QStringLiteral("pet-1"));
        // Empty strings passed to update() overwrite the old author and text; they do not mean
        // "leave as it is". QString() equals an empty string here, so it makes no difference
        // whether the column comes back as NULL or "".
        QCOMPARE(back->author, QString());
        QCOMPARE(back->date, QStringLiteral("2025-07-01 08:00:00"));
        QCOMPARE(back->entry, QString());
        QVERIFY(!diary.get(Guid::make()).has_value());
    }

    void aTestRoundTrips() {
        TestStore tests(db());
        const TestStore::Test test{Guid::make(), "pet-1", "2025-06-30", "Blood count",
                                   "Line one\nLine two"};
        tests.insert(test);
        std::optional<TestStore::Test> back = tests.get(test.guid);
        QVERIFY(back.has_value());
        QCOMPARE(back->petGuid, test.petGuid);
        QCOMPARE(back->date, test.date);
        QCOMPARE(back->kind, test.kind);
        QCOMPARE(back->result, test.result);
        tests.update({test.guid, "pet-2", "2025-07-02", "Urine", "clear"});
        back = tests.get(test.guid);
        // The update handed in "pet-2", yet the row stays with the animal it was inserted for,
        // while its date and kind change.
        QCOMPARE(back->petGuid, QStringLiteral("pet-1"));
        QCOMPARE(back->date, QStringLiteral("2025-07-02"));
        QCOMPARE(back->kind, QStringLiteral("Urine"));
        QVERIFY(!tests.get(Guid::make()).has_value());
    }

    void aVaccinationRoundTrips() {
        VaccinationStore vaccinations(db());
        // A reminder before the day itself is stored as given.
        const VaccinationStore::Vaccination row{Guid::make(), "pet-1",      "2025-06-30",
                                                "left leg",   "2025-01-01", "Rabies"};
        vaccinations.insert(row);
        std::optional<VaccinationStore::Vaccination> back = vaccinations.get(row.guid);
        QVERIFY(back.has_value());
        QCOMPARE(back->petGuid, row.petGuid);
        QCOMPARE(back->date, row.date);
        QCOMPARE(back->note, row.note);
        QCOMPARE(back->reminder, row.reminder);
        QCOMPARE(back->vaccination, row.vaccination);
        // Moves the reminder to a year after the new date and empties the note; "pet-2" must again
        // be ignored.
        vaccinations.update({row.guid, "pet-2", "2025-07-01", "", "2026-07-01", "SHPPi"});
        back = vaccinations.get(row.guid);
        QCOMPARE(back->petGuid, QStringLiteral("pet-1"));
        QCOMPARE(back->reminder, QStringLiteral("2026-07-01"));
        QCOMPARE(back->vaccination, QStringLiteral("SHPPi"));
        QVERIFY(!vaccinations.get(Guid::make()).has_value());
    }

    // An update whose row is gone changes nothing and says so.
    void anUpdateOfNoRowFails_data() {
        // The kind serves twice: it picks the store to call, and it is the name of the table
        // counted at the end. A new row here therefore needs its own branch as well, since
        // anything unknown falls through to the vaccinations.
        QTest::addColumn<QString>("kind");
        QTest::newRow("diary") << "diary";
        QTest::newRow("test") << "test";
        QTest::newRow("vaccination") << "vaccination";
    }
    void anUpdateOfNoRowFails() {
        QFETCH(QString, kind);
        // This GUID was never inserted, which to the store looks the same as a row deleted in the
        // meantime.
        const QString gone = Guid::make();
        try {
            if (kind == "diary")
                DiaryStore(db()).update({gone, "pet", "a", "2025-06-30 10:00:00", "e"});
            else if (kind == "test")
                TestStore(db()).update({gone, "pet", "2025-06-30", "k", "r"});
            else
                VaccinationStore(db()).update({gone, "pet", "2025-06-30", "", "2026-06-30", "abc"});
            QFAIL("an update of no row was reported as done");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.message(), Strings::kError_RowGone());
        }
        // The table starts empty for each data row, so a count of 0 shows that the failed update
        // did not insert the row instead. A table name cannot be bound as a value, so it is put
        // into the text.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(kind)), 0);
    }
};

// Runs the tests under a QCoreApplication, without a display. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecordStores)
#include "tst_record_stores.moc"
