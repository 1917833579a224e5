// The data side of the import: the two column sets, the table choice, and
// the insert into a temporary SQLCipher database as all or nothing: distinct
// GUIDs, '' kept apart from NULL, statements split at the engine's limit, a
// failure or a cancel that leaves nothing, two imports that append, and a
// process killed in the middle.

#include "app/AppCore.h"
#include "db/ImportStore.h"
#include "exchange/SpreadsheetImport.h"
#include "text/Catalogue.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/IntakeStrings.h"
#include "text/strings/PeopleStrings.h"

#include "EndsWithSuite.h"
#include "FakeServices.h"
#include "Patience.h"
#include "TestHome.h"

// Must stand before sqlite3.h, because SQLCipher's header declares its key functions only when
// this macro is set. The tests themselves take just the result code SQLITE_FULL from it.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

// Each cell's text gives its own place, so row 2, column 5 holds "r2c5". No two cells of one call
// are alike, and a swapped row or column shows up in a comparison. Two calls repeat the same
// texts, which is how twoImportsAppend finds 'r0c0' twice.
std::vector<QStringList> makeRows(ImportTable table, int count) {
    std::vector<QStringList> rows;
    const int columns = SpreadsheetImport::columnCount(table);
    for (int i = 0; i < count; ++i) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << QStringLiteral("r%1c%2").arg(i).arg(c);
        rows.push_back(cells);
    }
    return rows;
}

// The table name and the condition are pasted into the statement as they stand, so pass only texts
// written in this file. An empty condition counts the whole table.
qint64 count(Database& db, const QString& table, const QString& where = {}) {
    return db
        .select(QStringLiteral("SELECT count(*) AS n FROM ") + table +
                (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
        .integer(QStringLiteral("n"));
}

// Counts the INSERT statements that reach the engine; the `failAt`-th fails
// as a full disk would.
class InsertLog {
public:
    // The tracer is set on the Database class, not on one connection, and holds a pointer to this
    // object, so the log must stay where it was made. With failAt 0 nothing fails, because the
    // list already has an entry when its size is compared.
    explicit InsertLog(int failAt = 0) : m_failAt(failAt) {
        Database::setTracer([this](const QString& sql) {
            if (!sql.startsWith(QLatin1String("INSERT")))
                return;
            // Counts placeholders in the statement's text, which equals the bound values as long
            // as no '?' stands for anything else. The entry is added before the comparison below,
            // so the failing statement is in the list too: failAt 3 leaves three entries.
            values.append(int(sql.count(QLatin1Char('?'))));
            if (values.size() == m_failAt)
                throw DatabaseError(SQLITE_FULL, QStringLiteral("database or disk is full"));
        });
    }
    // Without this the next statement would call into a destroyed object, also when a failed check
    // leaves the test early.
    ~InsertLog() { Database::setTracer({}); }
    QList<int> values; // bound values of each statement

private:
    // Counted from 1; 0 means that no statement fails.
    int m_failAt;
};

} // namespace

class TestSpreadsheetImport : public QObject {
    Q_OBJECT

private:
    // The three members are destroyed in reverse order, core first, which is the order that
    // cleanup() keeps as well.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<FakeServices> m_services;
    std::unique_ptr<AppCore> m_core;

    // Asked anew at each use: the reference dies with m_core, which
    // killedProcessLeavesAllOrNothing closes and makes again.
    Database& db() { return m_core->DB(); }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row. The language is set
    // every time because tableChoice leaves it at German.
    void init() {
        m_home = std::make_unique<TestHome>();
        m_services = std::make_unique<FakeServices>();
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        QDir().mkpath(AppCore::dataFolder());
        m_core = std::make_unique<AppCore>();
        m_core->DB_Connect();
    }
    // Runs after a failed test too. The core goes first, while the services and the home it was
    // made with still exist.
    void cleanup() {
        m_core.reset();
        m_services.reset();
        m_home.reset();
    }

    // ---- the column sets

    void columnSets_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("headings"); // some, by position below
        // Positions count from 0 and run parallel to the headings and the fields: the animals' 44
        // is the last of 45 columns, the people's 21 the last of 22.
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("animals") << int(ImportTable::Pet) << 45 << 80
                                 << QStringList{Strings::kPet_Number(), Strings::kPet_Name(),
                                                Strings::kPet_DOB(), Strings::kPet_Description()}
                                 << QList<int>{0, 1, 12, 44}
                                 << QStringList{QStringLiteral("petID"), QStringLiteral("name"),
                                                QStringLiteral("day_of_birth"),
                                                QStringLiteral("description")};
        QTest::newRow("people") << int(ImportTable::People) << 22 << 90
                                << QStringList{QStringLiteral("Salutation"),
                                               QStringLiteral("Status"), QStringLiteral("Status2"),
                                               QStringLiteral("Status3"),
                                               Strings::kPeople_Longitude()}
                                << QList<int>{0, 9, 10, 11, 21}
                                << QStringList{QStringLiteral("salutation"),
                                               QStringLiteral("status"), QStringLiteral("status2"),
                                               QStringLiteral("status3"),
                                               QStringLiteral("longitude")};
    }
    void columnSets() {
        QFETCH(int, table);
        QFETCH(int, columns);
        QFETCH(int, width);
        QFETCH(QStringList, headings);
        QFETCH(QList<int>, positions);
        QFETCH(QStringList, fields);
        const auto set = ImportTable(table);
        QCOMPARE(SpreadsheetImport::columnCount(set), columns);
        QCOMPARE(SpreadsheetImport::columnWidth(set), width);
        QCOMPARE(SpreadsheetImport::fields(set).size(), columns);
        const QStringList names = SpreadsheetImport::fields(set);
        // A set drops duplicates, so an equal size shows that no field is listed twice.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), columns);
        for (int i = 0; i < positions.size(); ++i) {
            QCOMPARE(SpreadsheetImport::heading(set, positions[i]), headings[i]);
            QCOMPARE(SpreadsheetImport::fields(set).at(positions[i]), fields[i]);
        }
        // Every field is a column of the table.
        const RowSet info = db().select(QStringLiteral("PRAGMA table_info(") +
                                        ImportStore::tableName(set) + QLatin1Char(')'));
        QSet<QString> known;
        for (int r = 0; r < info.rowCount(); ++r)
            known.insert(info.text(r, QStringLiteral("name")));
        for (const QString& field : SpreadsheetImport::fields(set))
            QVERIFY2(known.contains(field), qPrintable(field));
    }

    void tableChoice() {
        QCOMPARE(SpreadsheetImport::tableForChoice(Strings::kPet()), ImportTable::Pet);
        QCOMPARE(SpreadsheetImport::tableForChoice(Strings::kPeople()), ImportTable::People);
        QVERIFY(!SpreadsheetImport::tableForChoice(QStringLiteral("Reminders")));
        // Strings::kPet() is asked again after the switch, so the choice has to be recognised by
        // the word of the language now in use. Position 10 is the second of the three status
        // columns, whose heading is the translated word with a 2 behind it.
        Catalogue::setInterfaceLanguage(QStringLiteral("de"));
        QCOMPARE(SpreadsheetImport::tableForChoice(Strings::kPet()), ImportTable::Pet);
        QCOMPARE(SpreadsheetImport::heading(ImportTable::People, 10),
                 Strings::kPeople_Status() + QLatin1Char('2'));
    }

    // ---- the insert

    void thousandAnimalsAndPeople_data() {
        QTest::addColumn<int>("table");
        // One SQL condition joined by AND: a row counts only if every column named in it is NULL.
        QTest::addColumn<QString>("unlisted"); // columns the import leaves NULL
        QTest::newRow("animals") << int(ImportTable::Pet)
                                 << "agentGUID IS NULL AND check_open IS NULL AND community IS "
                                    "NULL AND cost_daily IS NULL AND picture IS NULL AND "
                                    "rehome_kind IS NULL AND tasso_refid IS NULL AND url IS NULL";
        QTest::newRow("people") << int(ImportTable::People) << "paypal IS NULL AND picture IS NULL";
    }
    void thousandAnimalsAndPeople() {
        QFETCH(int, table);
        QFETCH(QString, unlisted);
        const auto set = ImportTable(table);
        const QString name = ImportStore::tableName(set);
        // The later counts are taken relative to this one, so the test does not depend on the
        // table being empty at the start.
        const qint64 before = count(db(), name);
        std::vector<QStringList> rows = makeRows(set, 1000);
        // Empty cells, and texts that must arrive unchanged.
        rows[0][1] = QString();
        // Empty but not null, unlike the cell of row 0 above. Both must be stored as '' and not as
        // NULL.
        rows[1][1] = QStringLiteral("");
        // Quotes, a semicolon and a comma would break a statement that had the text pasted in; as
        // a bound value it arrives unchanged.
        rows[2][1] = QStringLiteral("O'Malley \"Kater\"; a, b");
        const QStringList fields = SpreadsheetImport::fields(set);

        QVERIFY(SpreadsheetImport::Import(db(), set, rows));

        QCOMPARE(count(db(), name), before + 1000);
        const RowSet stored = db().select(QStringLiteral("SELECT GUID, ") + fields.join(u',') +
                                          QStringLiteral(" FROM ") + name +
                                          QStringLiteral(" ORDER BY ID DESC LIMIT 1000"));
        QSet<QString> guids;
        // 32 upper-case hexadecimal digits, without dashes or braces.
        static const QRegularExpression guid(QStringLiteral("^[0-9A-F]{32}$"));
        for (int r = 0; r < stored.rowCount(); ++r) {
            QVERIFY(guid.match(stored.text(r, QStringLiteral("GUID"))).hasMatch());
            guids.insert(stored.text(r, QStringLiteral("GUID")));
            // The rows come back newest first, so stored row 0 is input row 999 and stored row 999
            // is input row 0. This relies on the IDs rising in the order of the input.
            const QStringList& expected = rows[size_t(999 - r)];
            for (int c = 0; c < fields.size(); ++c)
                QCOMPARE(stored.text(r, fields[c]), expected[c].isNull() ? QString() : expected[c]);
        }
        QCOMPARE(guids.size(), 1000);
        // The comparison above cannot tell NULL from '', since a null QString equals an empty one.
        // These two counts do: no NULL, and exactly two empty texts, from rows 0 and 1.
        QCOMPARE(count(db(), name, fields[1] + QStringLiteral(" IS NULL")), 0);
        QCOMPARE(count(db(), name, fields[1] + QStringLiteral(" = ''")), 2);
        QCOMPARE(count(db(), name, unlisted), before + 1000);
    }

    void statementsStayWithinTheEnginesLimit() {
        // SQLCipher 3.4 runs on SQLite 3.15: at most 999 values per statement.
        db().setBoundValueLimit(999);
        QCOMPARE(ImportStore::maxBoundValues(db()), 999);
        InsertLog log;
        QVERIFY(
            SpreadsheetImport::Import(db(), ImportTable::Pet, makeRows(ImportTable::Pet, 1000)));
        // An animal binds its 45 fields and a GUID, 46 values. 21 animals make 966, while 22 would
        // make 1012 and pass the limit of 999. 47 full statements carry 987 animals, and a 48th
        // takes the rest.
        QCOMPARE(log.values.size(), 48); // 21 animals of 46 values each per statement
        for (int values : std::as_const(log.values))
            QVERIFY(values <= 999);
        QCOMPARE(log.values.first(), 21 * 46);
        // 1000 - 987 leaves 13 animals, so the last statement binds 598 values.
        QCOMPARE(log.values.last(), (1000 - 47 * 21) * 46);
        QCOMPARE(count(db(), QStringLiteral("pet")), 1000);
    }

    void aFailureStoresNothing() {
        db().setBoundValueLimit(999);
        // 100 animals at 21 per statement need five statements. Failing the third means that 42
        // animals have already been inserted, so an empty table afterwards shows that they were
        // rolled back.
        InsertLog log(3);
        try {
            SpreadsheetImport::Import(db(), ImportTable::Pet, makeRows(ImportTable::Pet, 100));
            QFAIL("the import went through");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.message(), QStringLiteral("database or disk is full"));
        }
        // No further INSERT was sent after the failure.
        QCOMPARE(log.values.size(), 3);
        QCOMPARE(count(db(), QStringLiteral("pet")), 0);
        // The connection is usable again afterwards.
        QVERIFY(SpreadsheetImport::Import(db(), ImportTable::Pet, makeRows(ImportTable::Pet, 2)));
        // The log is still at work here, but its list has grown past three entries, so the failure
        // does not come again.
        QCOMPARE(count(db(), QStringLiteral("pet")), 2);
    }

    void aConstraintFailureStoresNothing() {
        // The engine's own refusal, from the middle of the rows.
        db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON people WHEN "
                                    "NEW.lastname = 'stop' BEGIN SELECT RAISE(ABORT, 'refused'); "
                                    "END"));
        std::vector<QStringList> rows = makeRows(ImportTable::People, 50);
        // Cell 3 has to be the lastname column. If the field order changed, the trigger would not
        // fire and the expected exception would be missing. RAISE(ABORT) undoes only the statement
        // it stops, so removing rows of earlier statements is up to the import.
        rows[40][3] = QStringLiteral("stop");
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 SpreadsheetImport::Import(db(), ImportTable::People, rows));
        QCOMPARE(count(db(), QStringLiteral("people")), 0);
    }

    void cancellingStoresNothing() {
        db().setBoundValueLimit(999);
        int reports = 0;
        const bool stored =
            SpreadsheetImport::Import(db(), ImportTable::Pet, makeRows(ImportTable::Pet, 100),
                                      [&reports](qsizetype done, qsizetype total) {
                                          Q_UNUSED(done);
                                          Q_UNUSED(total);
                                          // Returning true lets the import go on, false cancels
                                          // it: the first report gives 1 < 2, the second 2 < 2.
                                          return ++reports < 2;
                                      });
        // A cancel is reported by the return value and not by an exception.
        QVERIFY(!stored);
        // Exactly two, so the callback is not called again once it has said no.
        QCOMPARE(reports, 2);
        QCOMPARE(count(db(), QStringLiteral("pet")), 0);
    }

    void twoImportsAppend() {
        QVERIFY(SpreadsheetImport::Import(db(), ImportTable::Pet, makeRows(ImportTable::Pet, 3)));
        QVERIFY(SpreadsheetImport::Import(db(), ImportTable::Pet, makeRows(ImportTable::Pet, 2)));
        QCOMPARE(count(db(), QStringLiteral("pet")), 5);
        // Both imports brought an animal with this petID. Rows are added as they come, and an
        // equal petID neither replaces nor blocks one.
        QCOMPARE(count(db(), QStringLiteral("pet"), QStringLiteral("petID = 'r0c0'")), 2);
    }

    // Column names cannot be bound like values and have to stand in the statement's text. Import()
    // takes them from its own lists, so the test calls Insert() directly with a name that would
    // close the column list and turn the rest into a comment.
    void columnNamesArePlainNames() {
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 ImportStore::Insert(db(), ImportTable::Pet,
                                                     {QStringLiteral("petID) VALUES (1); --")},
                                                     {{QStringLiteral("x")}}));
        QCOMPARE(count(db(), QStringLiteral("pet")), 0);
    }

    // ---- a killed process

    void killedProcessLeavesAllOrNothing_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("rows");
        // The mode is handed to the child as its only argument; the number is what the table must
        // hold after the kill.
        QTest::newRow("in the middle") << "mid" << 0;
        QTest::newRow("after the commit") << "after" << 3000;
    }
    void killedProcessLeavesAllOrNothing() {
        QFETCH(QString, mode);
        QFETCH(int, rows);
        m_core.reset(); // the child opens the same file
        QProcess child;
        // It waits to be killed: killed alone, the suite takes it along.
        EndsWithSuite::arrange(child, SIGKILL);
        // The macro must expand to a string literal, the path of the child program, or
        // QStringLiteral does not compile.
        child.start(QStringLiteral(PAWTRAIL_IMPORT_CHILD), {mode});
        QVERIFY(child.waitForStarted(-1));
        // The child's import may take minutes on a slow or sanitized build;
        // only the suite's time bounds the wait.
        const QByteArray ready =
            Patience::nextLine(child, "the import child's ready line", __FILE__, __LINE__);
        // Killed before its line is checked, so that a child which reported something else is not
        // left running when the check below ends the test.
        child.kill(); // SIGKILL: no clean-up of any kind
        QVERIFY2(ready == "ready", child.readAllStandardError().constData());
        // kill() only sends the signal. The process must be gone, and its file locks with it,
        // before the database is opened here again.
        QVERIFY(Patience::ended(child, "the killed child", __FILE__, __LINE__));

        // Opening the file after the kill is part of the test: SQLite undoes an unfinished
        // transaction from its journal when the database is next read.
        m_core = std::make_unique<AppCore>();
        m_core->DB_Connect();
        QCOMPARE(count(db(), QStringLiteral("pet")), rows);
        // The check answers with the single row "ok" when it finds no damage.
        QCOMPARE(db().select(QStringLiteral("PRAGMA integrity_check"))
                     .text(QStringLiteral("integrity_check")),
                 QStringLiteral("ok"));
    }
};

// A QCoreApplication is enough, as no window is opened. The moc file is included below because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSpreadsheetImport)
#include "tst_spreadsheetimport.moc"
