// The rows of one animal's reports (ReportStore): each statement's columns
// and order, the animal's own columns only (never its picture), the rows of
// other animals left out, a person's flags for the address blocks, and the
// indexes that find an animal's rows without reading whole tables.

#include "ListData.h"

#include "db/Indexes.h"
#include "db/ReportStore.h"

#include <QTest>

#include <memory>

namespace {

// Reads the names from the prepared statement without stepping it, so it works for a result
// without rows too.
QStringList columnsOf(Statement& statement) {
    QStringList names;
    for (int i = 0; i < statement.columnCount(); ++i)
        names.append(statement.columnName(i));
    return names;
}

// One column of every row, in order.
QStringList stepped(std::unique_ptr<Statement> statement, const QString& column) {
    // Takes the statement over and runs it to its end; it is destroyed on return, so each call
    // needs a newly opened one.
    QStringList values;
    // Stays -1 if no column has the name, and is then passed to text() as it is: the caller must
    // name a column of the statement. With two columns of one name the last one counts.
    int index = -1;
    for (int i = 0; i < statement->columnCount(); ++i)
        if (statement->columnName(i) == column)
            index = i;
    while (statement->step())
        values.append(statement->text(index));
    return values;
}

} // namespace

// Every test starts from the two animals that init() stores with the same rows, so a statement
// that forgets to filter by animal shows up as extra rows. The tests open statements through
// ReportStore and drain them with stepped(); the index test takes only their SQL text and asks
// SQLite for its plan.
class TestReportStore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    // The GUID of the animal under test, new for each run of init().
    QString m_rex;
    Database& db() { return m_home->db(); }

private Q_SLOTS:
    // Also runs before each data row, so no row sees what another has written.
    void init() {
        m_home = std::make_unique<ListHome>();
        m_rex = ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Rex")},
                                     {QStringLiteral("picture"), QByteArray(5000, 'p')}});
        const QString other =
            ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Other")}});
        for (const QString& pet : {m_rex, other}) {
            // Neither ascending nor descending, with the empty date in the middle: rows returned
            // in the order of insertion cannot pass for sorted ones.
            for (const char* day : {"2024-01-02", "2024-03-04", "", "2024-02-03"}) {
                // These three tables share the column names pet_GUID and date, so one map serves
                // them all; medication keeps its day in date_start and gets a map of its own.
                const QVariantMap row{{QStringLiteral("pet_GUID"), pet},
                                      {QStringLiteral("date"), QString::fromLatin1(day)}};
                ListData::insert(db(), QStringLiteral("treatment"), row);
                ListData::insert(db(), QStringLiteral("test"), row);
                ListData::insert(db(), QStringLiteral("diary"), row);
                ListData::insert(db(), QStringLiteral("medication"),
                                 {{QStringLiteral("pet_GUID"), pet},
                                  {QStringLiteral("date_start"), QString::fromLatin1(day)}});
            }
        }
    }
    void cleanup() { m_home.reset(); }

    // Each statement's columns (the ones its report reads by name) and its
    // rows: the animal's only, newest first, an empty date last.
    void columnsAndOrder_data() {
        // Qt Test calls a _data function before init(), while m_home is still null. The rows
        // therefore carry a statement's name, and the test opens it later.
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("dateColumn");
        // The animal's columns come first, then those of a treatment from date on. The result has
        // one row per treatment, so Rex's four treatments repeat his own columns four times.
        QTest::newRow("petData") << "petData"
                                 << QStringList{"GUID",         "name",         "petID",
                                                "genre",        "breed",        "colour",
                                                "day_of_birth", "day_of_death", "death_reason",
                                                "intake_day",   "intake_kind",  "neutered",
                                                "passport",     "rehome_day",   "rehome_kind",
                                                "sex",          "tattoo",       "traces",
                                                "transponder",  "size",         "weight",
                                                "date",         "reminder",     "diagnosis",
                                                "medication",   "treatment",    "result",
                                                "note"}
                                 << "date";
        QTest::newRow("treatments")
            << "treatments"
            << QStringList{"GUID",      "name",       "petID",     "date",   "reminder", "costs",
                           "diagnosis", "medication", "treatment", "result", "note"}
            << "date";
        QTest::newRow("medications")
            << "medications" << QStringList{"GUID",   "name",       "petID",   "medication",
                                            "dosage", "date_start", "date_end"}
            << "date_start";
        QTest::newRow("tests") << "tests"
                               << QStringList{"GUID", "name", "petID", "date", "kind", "result"}
                               << "date";
        QTest::newRow("diary") << "diary" << QStringList{"GUID",  "pet_GUID", "author", "date",
                                                         "entry", "name",     "petID"}
                               << "date";
    }
    void columnsAndOrder() {
        QFETCH(QString, which);
        QFETCH(QStringList, columns);
        QFETCH(QString, dateColumn);
        ReportStore store(db());
        // Opens a new statement on each call, since stepped() uses one up. A name not listed here
        // falls through to the diary, so a new data row needs a branch of its own.
        const auto open = [&]() -> std::unique_ptr<Statement> {
            if (which == QLatin1String("petData"))
                return store.petData(m_rex);
            if (which == QLatin1String("treatments"))
                return store.treatments(m_rex);
            if (which == QLatin1String("medications"))
                return store.medications(m_rex);
            if (which == QLatin1String("tests"))
                return store.tests(m_rex);
            return store.diary(m_rex);
        };
        auto statement = open();
        // Compares names and order exactly, so a column added to a statement has to be added to
        // its data row as well.
        QCOMPARE(columnsOf(*statement), columns);
        // The actual columns equal the expected ones by now, so testing the expected list is
        // enough.
        QVERIFY(!columns.contains(QStringLiteral("picture")));
        // Four values also prove that the other animal's four rows are left out. Descending text
        // order puts '' after every date.
        QCOMPARE(stepped(open(), dateColumn),
                 (QStringList{"2024-03-04", "2024-02-03", "2024-01-02", ""}));
        QCOMPARE(stepped(open(), QStringLiteral("name")), QStringList(4, QStringLiteral("Rex")));
    }

    // Without the animal's record only the medications have rows (with an
    // empty name); the data sheet of an animal without treatments is one
    // row.
    void animalsWithoutRows() {
        // Two different gaps: a GUID that has no animal record at all, and further down an animal
        // that has a record but no treatments.
        ReportStore store(db());
        const QString unsaved = QStringLiteral("NOT-SAVED");
        ListData::insert(db(), QStringLiteral("medication"),
                         {{QStringLiteral("pet_GUID"), unsaved}});
        QVERIFY(stepped(store.petData(unsaved), QStringLiteral("name")).isEmpty());
        QVERIFY(stepped(store.treatments(unsaved), QStringLiteral("name")).isEmpty());
        QVERIFY(stepped(store.tests(unsaved), QStringLiteral("name")).isEmpty());
        QVERIFY(stepped(store.diary(unsaved), QStringLiteral("name")).isEmpty());
        // A list holding one empty string, not an empty list: the medication row must come back
        // although no animal matches it.
        QCOMPARE(stepped(store.medications(unsaved), QStringLiteral("name")),
                 QStringList{QString()});
        const QString bare =
            ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Bare")}});
        QCOMPARE(stepped(store.petData(bare), QStringLiteral("date")), QStringList{QString()});
        QCOMPARE(store.petName(m_rex), QStringLiteral("Rex"));
        // An unknown animal gives an empty name and no error.
        QCOMPARE(store.petName(unsaved), QString());
    }

    // The address blocks take the first person that carries the flag for
    // the animal, stored as 1; a link without the flag or of another animal
    // is not taken.
    void linkedPeople() {
        ReportStore store(db());
        // Stores a person and the link to an animal in one go. The GUID of the animal is used as
        // given and needs no record, which is how "OTHER" can be linked.
        const auto person = [&](const QString& last, const QString& pet, const QVariant& donor,
                                const QVariant& receiver) {
            const QString guid =
                ListData::person(db(), {{QStringLiteral("lastname"), last},
                                        {QStringLiteral("salutation"), QStringLiteral("Mr")}});
            ListData::insert(db(), QStringLiteral("people_x_pet"),
                             {{QStringLiteral("people_GUID"), guid},
                              {QStringLiteral("pet_GUID"), pet},
                              {QStringLiteral("donor"), donor},
                              {QStringLiteral("receiver"), receiver}});
        };
        // With no link at all the result is a record with empty fields, not an error.
        QCOMPARE(store.linkedPerson(m_rex, ReportStore::Link::Donor).lastname, QString());
        // Three links that must not match: flags of 0, flags of NULL, and both flags set but for
        // another animal. They are stored before the right ones, so a query that ignored the flags
        // could not pass by luck of order.
        person(QStringLiteral("Neither"), m_rex, 0, 0);
        person(QStringLiteral("NoFlags"), m_rex, QVariant(), QVariant());
        person(QStringLiteral("Elsewhere"), QStringLiteral("OTHER"), 1, 1);
        QCOMPARE(store.linkedPerson(m_rex, ReportStore::Link::Donor).lastname, QString());
        person(QStringLiteral("Giver"), m_rex, 1, 0);
        person(QStringLiteral("Taker"), m_rex, 0, 1);
        // Giver carries only the donor flag and Taker only the receiver flag, so mixing up the two
        // columns would swap the names.
        const ReportStore::LinkedPerson donor = store.linkedPerson(m_rex, ReportStore::Link::Donor);
        QCOMPARE(donor.lastname, QStringLiteral("Giver"));
        QCOMPARE(donor.salutation, QStringLiteral("Mr"));
        QCOMPARE(store.linkedPerson(m_rex, ReportStore::Link::Receiver).lastname,
                 QStringLiteral("Taker"));
    }

    // An animal's rows come through its index: no table is read whole (a
    // shelter keeps hundreds of thousands of treatments and diary entries).
    void throughTheirIndexes_data() {
        QTest::addColumn<QString>("sql");
        // The statement texts come from static functions, which need no database; none is open yet
        // when the data rows are made.
        QTest::newRow("petData") << ReportStore::petDataStatement();
        QTest::newRow("treatments") << ReportStore::treatmentsStatement();
        QTest::newRow("medications") << ReportStore::medicationsStatement();
        QTest::newRow("tests") << ReportStore::testsStatement();
        QTest::newRow("diary") << ReportStore::diaryStatement();
        QTest::newRow("name") << ReportStore::petNameStatement();
        QTest::newRow("donor") << ReportStore::linkedPersonStatement(ReportStore::Link::Donor);
        QTest::newRow("receiver") << ReportStore::linkedPersonStatement(
            ReportStore::Link::Receiver);
    }
    void throughTheirIndexes() {
        QFETCH(QString, sql);
        // SQLite answers with the steps of its plan and does not run the statement. Each statement
        // takes the animal's GUID as its single parameter.
        const RowSet plan = db().select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {m_rex});
        QStringList steps;
        for (int row = 0; row < plan.rowCount(); ++row)
            steps.append(plan.text(row, QStringLiteral("detail")));
        const QString detail = steps.join(QStringLiteral(" / "));
        // SQLite describes a step that walks a whole table or index as "SCAN ..." and a keyed
        // lookup as "SEARCH ...". One SCAN in any step fails the row, and the joined plan is
        // printed to show which table it was.
        QVERIFY2(!detail.contains(QStringLiteral("SCAN")), qPrintable(detail));
    }
};

// Supplies a main() with a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestReportStore)
#include "tst_report_store.moc"
