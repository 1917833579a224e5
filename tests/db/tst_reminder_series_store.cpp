// The reminder dialog's rows in ReminderStore: a series stored all at once
// (each row its own GUID, the other columns equal) or not at all when a
// statement fails midway, so that a retry stores exactly one series; one
// reminder read back, changed (a gone row is an error) and a recipient's
// name.

#include "ListData.h"

#include "app/ReminderSeries.h"
#include "db/ReminderStore.h"

#include <QSet>
#include <QTest>

#include <memory>

// Runs ReminderStore against a database that each test function gets new from init() and loses in
// cleanup(). The tests write through insertSeries() with the shared record from values() and one
// date-time per row, then look at the table by SQL of their own or read the reminder back through
// the store. One test makes a statement throw through the database's tracer, which is set on the
// Database class and not on one object, so it has to be taken off again before the next test.
class TestReminderSeriesStore : public QObject {
    Q_OBJECT

private:
    // Set only between init() and cleanup(); db() dereferences it unchecked, so it must not be
    // called outside a test.
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }
    qint64 rows() {
        return db().select("SELECT COUNT(*) AS n FROM reminder").integer(0, QStringLiteral("n"));
    }
    // Leaves guid and datetime unset: insertSeries() returns the GUIDs it stored, and the moments
    // are passed beside the record.
    static ReminderStore::Reminder values() {
        ReminderStore::Reminder r;
        r.description = "Worming";
        r.interval = "Daily";
        r.priority = "High";
        r.ref = "Bello 2024-001";
        r.tabname = "pet";
        r.tabGuid = "pet-1";
        r.userGuid = "";
        return r;
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    // Qt Test calls this even when a failed check has left a test early. The tracer goes first,
    // because one left behind would hold a reference to a local counter that no longer exists.
    void cleanup() {
        Database::setTracer({});
        m_home.reset();
    }

    void aSeriesIsStoredRowByRow() {
        // The 2 counts the repetitions after the first moment, hence three rows below.
        const QStringList moments =
            ReminderSeries::dateTimes("Daily", 2, QDate(2023, 12, 31), 10, 0, 0);
        const QStringList guids = ReminderStore(db()).insertSeries(values(), moments);
        QCOMPARE(guids.size(), 3);
        QCOMPARE(QSet<QString>(guids.begin(), guids.end()).size(), 3);
        // Year-first text sorts by time, so row n of the result belongs to guids[n] and
        // moments[n].
        const RowSet stored = db().select(
            "SELECT GUID, datetime, description, interval, priority, ref, tabname, tab_GUID, "
            "user_GUID FROM reminder ORDER BY datetime");
        QCOMPARE(stored.rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(stored.text(row, "GUID"), guids[row]);
            QCOMPARE(stored.text(row, "datetime"), moments[row]);
            QCOMPARE(stored.text(row, "description"), "Worming");
            QCOMPARE(stored.text(row, "interval"), "Daily");
            QCOMPARE(stored.text(row, "priority"), "High");
            QCOMPARE(stored.text(row, "ref"), "Bello 2024-001");
            QCOMPARE(stored.text(row, "tabname"), "pet");
            QCOMPARE(stored.text(row, "tab_GUID"), "pet-1");
            QVERIFY(!stored.value(row, "user_GUID").isNull()); // no recipient: ''
            QCOMPARE(stored.text(row, "user_GUID"), "");
        }
    }

    // A failure at the third repetition leaves no row; the retry stores the
    // whole series once, under GUIDs of its own.
    void aFailedSeriesLeavesNothing() {
        const QStringList moments =
            ReminderSeries::dateTimes("Weekly", 5, QDate(2024, 1, 4), 9, 5, 0);
        int inserts = 0;
        // The && counts only inserts into reminder. The first moment is insert 1, so insert 4 is
        // the third repetition; three rows have gone before it and have to be undone.
        Database::setTracer([&inserts](const QString& sql) {
            if (sql.startsWith("INSERT INTO reminder") && ++inserts == 4)
                throw DatabaseError(13, "database or disk is full");
        });
        QStringList failed;
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 failed = ReminderStore(db()).insertSeries(values(), moments));
        // Shows that the exception came from the planned insert and that no further one was tried
        // after it.
        QCOMPARE(inserts, 4);
        QCOMPARE(rows(), 0);
        Database::setTracer({});
        const QStringList guids = ReminderStore(db()).insertSeries(values(), moments);
        QCOMPARE(rows(), 6);
        QCOMPARE(guids.size(), 6);
        QCOMPARE(QSet<QString>(guids.begin(), guids.end()).size(), 6);
    }

    void aReminderIsReadAndChanged() {
        ReminderStore store(db());
        // A list of one moment stores a single reminder, whose GUID is the only one returned.
        const QString guid = store.insertSeries(values(), {"2024-05-17 08:30:05"}).constFirst();
        auto read = store.get(guid);
        QVERIFY(read);
        QCOMPARE(read->guid, guid);
        QCOMPARE(read->datetime, "2024-05-17 08:30:05");
        QCOMPARE(read->interval, "Daily");
        QCOMPARE(read->tabGuid, "pet-1");
        store.update(guid, "2024-06-01 10:00:00", "Changed", "Low");
        read = store.get(guid);
        QCOMPARE(read->datetime, "2024-06-01 10:00:00");
        QCOMPARE(read->description, "Changed");
        QCOMPARE(read->priority, "Low");
        QCOMPARE(read->interval, "Daily"); // not changed
        QCOMPARE(read->ref, "Bello 2024-001");
        QVERIFY(!store.get("gone"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, store.update("gone", "", "", ""));
    }

    // An unknown GUID gives an empty optional, which a caller can tell from a user whose name is
    // empty.
    void aRecipientsName() {
        const QString user = ListData::insert(db(), "user", {{"name", "Max Mustermann"}});
        QCOMPARE(ReminderStore(db()).userName(user), std::optional<QString>("Max Mustermann"));
        QVERIFY(!ReminderStore(db()).userName("gone"));
    }
};

QTEST_GUILESS_MAIN(TestReminderSeriesStore)
#include "tst_reminder_series_store.moc"
