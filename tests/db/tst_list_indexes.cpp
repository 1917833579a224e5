// The list indexes: made at every opening without touching tables or the
// version stamp, used by every list query (covering it: the table rows and
// their pictures stay unread), and without any effect on what a query
// answers. File name keeps the lists it serves: petlist, peoplelist,
// reminder, medic, inout, the printed intake and rehome lists.

#include "ListData.h"

#include "base/Guid.h"
#include "db/ContactStore.h"
#include "db/Indexes.h"
#include "db/LinkStore.h"
#include "db/MedicalStore.h"
#include "db/PeopleStore.h"
#include "db/PetFilterQuery.h"
#include "db/PetStore.h"
#include "db/ReminderStore.h"
#include "db/ReportStore.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

namespace {

struct Case {
    QString sql;
    SqlValues values;
    QString index;      // the covering index the plan must use
    QStringList order;  // the columns of its ORDER BY
    bool sorts = false; // sorts its few hits rather than reading in order
};

ListQuery filterQuery(const PetFilterCriteria& criteria) {
    return PetFilterQuery::build(criteria, QLocale::c()).query;
}

QList<Case> listCases() {
    PetFilterCriteria byGenre;
    byGenre.genre = QStringLiteral("Dog");
    PetFilterCriteria byWeight;
    byWeight.weightFrom = QStringLiteral("2");
    byWeight.weightTo = QStringLiteral("30");
    PetFilterCriteria byPetName;
    byPetName.name = QStringLiteral("B");
    PetFilterCriteria byFoldedName;
    byFoldedName.name = QStringLiteral("Ö");
    using PetField = PetStore::SearchField;
    using PeopleField = PeopleStore::SearchField;
    const SqlValues byColumn{QStringLiteral("B%"), QStringLiteral("%%"), QStringLiteral("%%"),
                             QStringLiteral("%%")};
    const QStringList byName{QStringLiteral("name"), QStringLiteral("genre")};
    const QStringList byLastName{QStringLiteral("lastname")};
    return {
        {PetStore::listStatement(PetField::Name),
         {QStringLiteral("%el%"), QStringLiteral("%"), QStringLiteral("%")},
         "pet_list",
         byName},
        {PetStore::listStatement(PetField::Transponder),
         {QStringLiteral("%609%"), QStringLiteral("Dog"), QStringLiteral("%")},
         "pet_list",
         byName},
        {PetStore::listStatement(PetField::PetID),
         {QStringLiteral("%T%"), QStringLiteral("%"), QStringLiteral("Shelter")},
         "pet_list",
         byName},
        // The full lists: no condition that every row meets.
        {PetStore::listStatement(PetField::Name, {}, QStringLiteral("%"), QStringLiteral("%")),
         {},
         "pet_list",
         byName},
        {PeopleStore::listStatement(PeopleField::Name, {}, QStringLiteral("%")),
         {},
         "people_list",
         byLastName},
        {PetStore::latestStatement(), {}, "pet_latest", {QStringLiteral("intake_day")}},
        {PetStore::findStatement(), {QStringLiteral("%el%")}, "pet_", {}},
        {PeopleStore::listStatement(PeopleField::Name),
         {QStringLiteral("B%"), QStringLiteral("B%"), QStringLiteral("%%"), QStringLiteral("%%"),
          QStringLiteral("%%")},
         "people_list",
         byLastName},
        {PeopleStore::listStatement(PeopleField::City), byColumn, "people_list", byLastName},
        {PeopleStore::listStatement(PeopleField::Country), byColumn, "people_list", byLastName},
        {PeopleStore::listStatement(PeopleField::EMail), byColumn, "com_mail", byLastName, true},
        // The person picker: the people list's conditions, its own columns.
        {PeopleStore::pickStatement(PeopleField::Name, {}, QStringLiteral("%")),
         {},
         "people_list",
         byLastName},
        {PeopleStore::pickStatement(PeopleField::Name),
         {QStringLiteral("%er%"), QStringLiteral("%er%"), QStringLiteral("Member"),
          QStringLiteral("Member"), QStringLiteral("Member")},
         "people_list",
         byLastName},
        {PeopleStore::pickStatement(PeopleField::City, QStringLiteral("x"), QStringLiteral("%")),
         {QStringLiteral("Ber%")},
         "people_list",
         byLastName},
        {PeopleStore::pickStatement(PeopleField::EMail, QStringLiteral("x"), QStringLiteral("%")),
         {QStringLiteral("b%")},
         "com_mail",
         byLastName,
         true},
        {PeopleStore::findStatement(),
         {QStringLiteral("%er%"), QStringLiteral("%er%")},
         "people_",
         {}},
        // A text beyond ASCII: the same statements through pt_fold, on the
        // same covering indexes (the values stand for folded patterns).
        {PetStore::listStatement(PetField::Name, QStringLiteral("ö")),
         {QStringLiteral("%el%"), QStringLiteral("%"), QStringLiteral("%")},
         "pet_list",
         byName},
        {PetStore::findStatement(QStringLiteral("ö")), {QStringLiteral("%el%")}, "pet_", {}},
        {PeopleStore::listStatement(PeopleField::Name, QStringLiteral("ö")),
         {QStringLiteral("ber%"), QStringLiteral("ber%"), QStringLiteral("%%"),
          QStringLiteral("%%"), QStringLiteral("%%")},
         "people_list",
         byLastName},
        {PeopleStore::listStatement(PeopleField::EMail, QStringLiteral("ö")), byColumn, "com_mail",
         byLastName, true},
        {PeopleStore::findStatement(QStringLiteral("ö")),
         {QStringLiteral("%er%"), QStringLiteral("%er%")},
         "people_",
         {}},
        {filterQuery(byFoldedName).sql, {QStringLiteral("b%")}, "pet_filter", {"petID"}},
        {ReminderStore::dueStatement(),
         {QStringLiteral("2025-06-20")},
         "reminder_due",
         {QStringLiteral("datetime")}},
        {MedicalStore::upcomingVaccinationsStatement(),
         {QStringLiteral("2025-06-20")},
         "vaccination_due",
         {QStringLiteral("reminder")}},
        // The medications not yet ended from their covering index, sorted
        // into the order of storing (newest first): a scan of the whole
        // table backwards would outgrow the page cache.
        {MedicalStore::currentMedicationsStatement(),
         {QStringLiteral("2025-06-20")},
         "medication_end",
         {QStringLiteral("ID")},
         true},
        {MedicalStore::scheduleStatement(false),
         MedicalStore::scheduleValues(MedicalStore::Period::Week, {}, QDate(2025, 6, 20)),
         "medication_end",
         {QStringLiteral("pet_GUID")},
         true},
        {MedicalStore::scheduleStatement(true),
         MedicalStore::scheduleValues(MedicalStore::Period::Today, QStringLiteral("Dog"),
                                      QDate(2025, 6, 20)),
         "medication_end",
         {QStringLiteral("pet_GUID")},
         true},
        {MedicalStore::yearStatement(MedicalStore::YearList::Intake),
         {QStringLiteral("2020")},
         "pet_intake",
         {QStringLiteral("intake_day")}},
        {MedicalStore::yearStatement(MedicalStore::YearList::Rehome),
         {QStringLiteral("2021")},
         "pet_rehome",
         {QStringLiteral("rehome_day")}},
        // The counts a new animal's number is made from, and the look-up of
        // a number taken.
        {PetStore::countStatement(false, false),
         {QStringLiteral("2020-01-01"), QStringLiteral("2021-01-01"), QStringLiteral("2020")},
         "pet_number",
         {}},
        {PetStore::countStatement(true, false),
         {QStringLiteral("2020-02-01"), QStringLiteral("2020-03-01"), QStringLiteral("2020"),
          QStringLiteral("02")},
         "pet_number",
         {}},
        {PetStore::countStatement(false, true),
         {QStringLiteral("2020-01-01"), QStringLiteral("2021-01-01"), QStringLiteral("2020"),
          QStringLiteral("dog")},
         "pet_number",
         {}},
        {PetStore::countStatement(true, true),
         {QStringLiteral("2020-02-01"), QStringLiteral("2020-03-01"), QStringLiteral("2020"),
          QStringLiteral("02"), QStringLiteral("Dog")},
         "pet_number",
         {}},
        {PetStore::petIDStatement(), {QStringLiteral("2020-Dog-007")}, "pet_petid", {}},
        // An animal's former and new owner.
        {LinkStore::formerOwnerStatement(), {QStringLiteral("P3")}, "people_x_pet_pet", {}},
        {LinkStore::adopterStatement(), {QStringLiteral("P4")}, "people_x_pet_pet", {}},
        // The animal filter's lists (the animal list filtered, the printed
        // animal list), read in petID order without touching the rows.
        {filterQuery(byGenre).sql,
         filterQuery(byGenre).values,
         "pet_filter",
         {QStringLiteral("petID")}},
        {filterQuery(byWeight).sql,
         filterQuery(byWeight).values,
         "pet_filter",
         {QStringLiteral("petID")}},
        {filterQuery(byPetName).sql,
         filterQuery(byPetName).values,
         "pet_filter",
         {QStringLiteral("petID")}},
        // The printed intake and rehome lists of every animal.
        {ReportStore::intakeStatement(), {}, "pet_intake", {QStringLiteral("intake_day")}},
        {ReportStore::rehomeStatement(), {}, "pet_rehomed", {QStringLiteral("intake_day")}},
        // The person page's contacts and animals: the links by their person,
        // the people and the animals through their covering indexes.
        {ContactStore::contactsStatement(), {QStringLiteral("OWNER")}, "people_guid", {}},
        {LinkStore::animalsOfStatement(),
         {QStringLiteral("OWNER")},
         "pet_care",
         {QStringLiteral("date")},
         true},
    };
}

// Each row's cells of `columns` (all of them when empty), joined.
QStringList cellsOf(Database& db, const QString& sql, const SqlValues& values,
                    QStringList columns = {}) {
    const RowSet rows = db.select(sql, values);
    if (columns.isEmpty())
        columns = rows.columnNames();
    QStringList result;
    for (int row = 0; row < rows.rowCount(); ++row) {
        QStringList line;
        for (const QString& column : columns)
            line.append(rows.text(row, column));
        result.append(line.join(QLatin1Char('|')));
    }
    return result;
}

QStringList allCells(Database& db, const QString& sql, const SqlValues& values) {
    return cellsOf(db, sql, values);
}

} // namespace

class TestListIndexes : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }

private Q_SLOTS:
    void init() {
        m_home = std::make_unique<ListHome>();
        // Enough rows, with ties and NULLs, that an order or a filter that
        // differed would show.
        const QStringList names = {"Bello", "Elly", "Nelly", "bello", QString(), "Rex"};
        Transaction rows(db()); // one write to the disk
        for (int i = 0; i < 60; ++i) {
            const QString guid = ListData::pet(
                db(), {{QStringLiteral("name"), names.at(i % names.size()).isNull()
                                                    ? QVariant()
                                                    : QVariant(names.at(i % names.size()))},
                       {QStringLiteral("genre"), i % 3 ? QStringLiteral("Dog") : QString()},
                       {QStringLiteral("state"), QStringLiteral("Shelter")},
                       {QStringLiteral("intake_day"),
                        QDate(2020, 1, 1).addDays((i * 7) % 50).toString(Qt::ISODate)},
                       {QStringLiteral("transponder"), QStringLiteral("27609%1").arg(i)},
                       {QStringLiteral("rehome_day"),
                        i % 4 ? QVariant(QString())
                              : QVariant(QDate(2021, 1, 1).addDays(i * 5).toString(Qt::ISODate))},
                       {QStringLiteral("weight"), i % 5 ? QVariant(i * 0.7) : QVariant()},
                       {QStringLiteral("picture"), QByteArray(3000, char(i))}});
            const QString day = QDate(2025, 6, 1).addDays(i % 40).toString(Qt::ISODate);
            ListData::insert(db(), QStringLiteral("vaccination"),
                             {{QStringLiteral("pet_GUID"), guid},
                              {QStringLiteral("vaccination"), QStringLiteral("V%1").arg(i % 5)},
                              {QStringLiteral("reminder"), day}});
            ListData::insert(db(), QStringLiteral("medication"),
                             {{QStringLiteral("pet_GUID"), guid},
                              {QStringLiteral("medication"), QStringLiteral("M%1").arg(i % 5)},
                              {QStringLiteral("date_start"), day},
                              {QStringLiteral("date_end"),
                               i % 3 ? QDate(2025, 6, 10).addDays(i % 30).toString(Qt::ISODate)
                                     : QStringLiteral("2067-08-16")}});
            const QString person = ListData::person(
                db(), {{QStringLiteral("lastname"), QStringLiteral("Ber%1").arg(i % 7)},
                       {QStringLiteral("firstname"), i % 2 ? QStringLiteral("Anna") : QString()},
                       {QStringLiteral("city"), QStringLiteral("Berlin")},
                       {QStringLiteral("country"), QStringLiteral("Belgium")},
                       {QStringLiteral("status"), QStringLiteral("Member")}});
            if (i % 3 == 0)
                ListData::com(db(), person, QStringLiteral("eMail"),
                              QStringLiteral("b%1@example.org").arg(i));
            ListData::insert(db(), QStringLiteral("people_x_pet"),
                             {{QStringLiteral("people_GUID"), person},
                              {QStringLiteral("pet_GUID"), QStringLiteral("P%1").arg(i % 9)},
                              {QStringLiteral("donor"), i % 2},
                              {QStringLiteral("receiver"), (i + 1) % 2}});
            // Contacts and animals of one person, some of them gone.
            ListData::insert(db(), QStringLiteral("contact"),
                             {{QStringLiteral("GUID"), i % 5 ? person : Guid::make()},
                              {QStringLiteral("people_GUID"), QStringLiteral("OWNER")}});
            ListData::insert(db(), QStringLiteral("people_x_pet"),
                             {{QStringLiteral("people_GUID"), QStringLiteral("OWNER")},
                              {QStringLiteral("pet_GUID"), i % 7 ? guid : Guid::make()},
                              {QStringLiteral("date"),
                               i % 4 ? QVariant(QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate))
                                     : QVariant()}});
            ListData::reminder(
                db(),
                QStringLiteral("2025-06-%1 10:00:00").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                QStringLiteral("pet"), guid, QStringLiteral("R%1").arg(i));
        }
        ListData::pet(db(), {{QStringLiteral("petID"), QStringLiteral("2020-Dog-007")},
                             {QStringLiteral("genre"), QStringLiteral("Dog")},
                             {QStringLiteral("intake_day"), QStringLiteral("2020-02-03")}});
        rows.commit();
    }
    void cleanup() { m_home.reset(); }

    void everyListQueryUsesItsCoveringIndex_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<SqlValues>("values");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("sorts");
        for (const Case& item : listCases())
            QTest::newRow(qPrintable(item.sql.left(90)))
                << item.sql << item.values << item.index << item.order << item.sorts;
    }

    void everyListQueryUsesItsCoveringIndex() {
        QFETCH(QString, sql);
        QFETCH(SqlValues, values);
        QFETCH(QString, index);
        QFETCH(bool, sorts);
        const RowSet plan = db().select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
        QStringList steps;
        for (int row = 0; row < plan.rowCount(); ++row)
            steps.append(plan.text(row, QStringLiteral("detail")));
        const QString detail = steps.join(QStringLiteral(" / "));
        QVERIFY2(detail.contains(QStringLiteral("COVERING INDEX ") + index), qPrintable(detail));
        // Neither the pets' nor the people's rows are read: every step on
        // those tables goes through a covering index.
        static const QRegularExpression onRows(QStringLiteral("TABLE (pet|people)\\b"));
        for (const QString& step : steps) {
            if (step.contains(onRows))
                QVERIFY2(step.contains(QStringLiteral("COVERING INDEX")), qPrintable(detail));
        }
        QVERIFY2(sorts || !detail.contains(QStringLiteral("TEMP B-TREE")), qPrintable(detail));
    }

    // The control centre's newest people: the table itself is their index
    // (newest ID last, no files in the rows), read backwards and stopped
    // after 25 rows, never sorted.
    void theNewestPeopleAreReadNewestFirst() {
        const RowSet plan =
            db().select(QStringLiteral("EXPLAIN QUERY PLAN ") + PeopleStore::latestStatement());
        QCOMPARE(plan.rowCount(), 1);
        QCOMPARE(plan.text(0, QStringLiteral("detail")), QStringLiteral("SCAN TABLE people"));
    }

    // The medical lists of the control centre and the medicine plan read
    // their animals through pet_care, the only step on `pet`.
    void theMedicalListsReadTheirAnimalsThroughOneIndex_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<SqlValues>("values");
        QTest::newRow("vaccinations") << MedicalStore::upcomingVaccinationsStatement()
                                      << SqlValues{QStringLiteral("2025-06-20")};
        QTest::newRow("medications") << MedicalStore::currentMedicationsStatement()
                                     << SqlValues{QStringLiteral("2025-06-20")};
        QTest::newRow("today complete")
            << MedicalStore::scheduleStatement(false)
            << MedicalStore::scheduleValues(MedicalStore::Period::Today, {}, QDate(2025, 6, 20));
    }
    void theMedicalListsReadTheirAnimalsThroughOneIndex() {
        QFETCH(QString, sql);
        QFETCH(SqlValues, values);
        const RowSet plan = db().select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
        QStringList onPets;
        for (int row = 0; row < plan.rowCount(); ++row)
            if (plan.text(row, QStringLiteral("detail")).contains(QLatin1String("TABLE pet ")))
                onPets.append(plan.text(row, QStringLiteral("detail")));
        QCOMPARE(onPets, QStringList{QStringLiteral(
                             "SEARCH TABLE pet AS A USING COVERING INDEX pet_care (GUID=?)")});
    }

    void theIndexesChangeNoAnswer_data() { everyListQueryUsesItsCoveringIndex_data(); }

    // The same rows in the same order of the statement's ORDER BY; rows that
    // tie there come in no promised order, with or without an index.
    void theIndexesChangeNoAnswer() {
        QFETCH(QString, sql);
        QFETCH(SqlValues, values);
        QFETCH(QStringList, order);
        QStringList indexed = allCells(db(), sql, values);
        const QStringList indexedOrder = cellsOf(db(), sql, values, order);
        QVERIFY(!indexed.isEmpty());
        for (const QString& name : Indexes::names())
            db().execute(QStringLiteral("DROP INDEX ") + name);
        QStringList plain = allCells(db(), sql, values);
        if (!order.isEmpty())
            QCOMPARE(cellsOf(db(), sql, values, order), indexedOrder);
        if (!sql.contains(QLatin1String("LIMIT"))) {
            indexed.sort();
            plain.sort();
            QCOMPARE(plain, indexed);
        }
    }

    // Every opening makes the missing indexes and leaves the rest alone.
    void madeAtEveryOpeningAndNothingElseChanges() {
        const QString schema =
            allCells(
                db(),
                QStringLiteral(
                    "SELECT type, name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name"),
                {})
                .join(QLatin1Char('\n'));
        const QString version = db().select(QStringLiteral("SELECT version FROM version"))
                                    .text(QStringLiteral("version"));
        db().execute(QStringLiteral("DROP INDEX pet_list"));
        db().execute(QStringLiteral("DROP INDEX reminder_due"));

        m_home->core.DB_Connect(); // as the return from sleep or a restore does
        QStringList indexes;
        const RowSet rows =
            db().select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                       "sql IS NOT NULL ORDER BY name"));
        for (int row = 0; row < rows.rowCount(); ++row)
            indexes.append(rows.text(row, QStringLiteral("name")));
        QStringList expected = Indexes::names();
        expected.sort();
        QCOMPARE(indexes, expected);
        QCOMPARE(allCells(db(),
                          QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE "
                                         "type = 'table' ORDER BY name"),
                          {})
                     .join(QLatin1Char('\n')),
                 schema);
        QCOMPARE(db().select(QStringLiteral("SELECT version FROM version"))
                     .text(QStringLiteral("version")),
                 version);
        // A second run changes nothing.
        Indexes::ensure(db());
        QCOMPARE(db().select(QStringLiteral("SELECT COUNT(*) AS n FROM sqlite_master WHERE type "
                                            "= 'index' AND sql IS NOT NULL"))
                     .integer(QStringLiteral("n")),
                 qint64(Indexes::names().size()));
    }

    // A stop asked while one index is being made (the program is ending)
    // breaks that statement off at once, and the build leaves none of the
    // indexes of its run, those made before that one included. The
    // connection goes on: a later build makes them all.
    void aStopInsideAStatementLeavesNoIndex_data() {
        QTest::addColumn<QString>("index"); // the statement the stop is asked in
        QTest::newRow("the first, the animal list's") << QStringLiteral("pet_list");
        QTest::newRow("a later one, the animal filter's") << QStringLiteral("pet_filter");
    }

    void aStopInsideAStatementLeavesNoIndex() {
        QFETCH(QString, index);
        db().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "INSERT INTO pet (GUID, name, genre, petID, intake_day, state) "
            "SELECT printf('G%031d', i), 'Tier ' || i, 'Dog', printf('2024-Dog-%06d', i), "
            "'2024-01-01', 'Shelter' FROM n"));
        for (const QString& name : Indexes::names())
            db().execute(QStringLiteral("DROP INDEX ") + name);
        const QStringList statements = Indexes::missing(db());
        QCOMPARE(statements.size(), Indexes::names().size());

        // The stop answers yes from the third time the engine asks it inside
        // the chosen statement on. Obeyed there, it is asked once more (by
        // the build, as the broken-off statement returns); a statement that
        // went on to its end would have the engine ask it again and again.
        bool inside = false;
        int asked = 0;
        int askedSince = 0;
        QElapsedTimer sinceStop;
        Database::setTracer([&](const QString& sql) {
            inside = sql.startsWith(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ").arg(index));
        });
        const auto stop = [&] {
            if (sinceStop.isValid())
                ++askedSince;
            else if (inside && ++asked == 3)
                sinceStop.start();
            return sinceStop.isValid();
        };
        const bool built = Indexes::build(db(), statements, {}, stop);
        const qint64 returned = sinceStop.isValid() ? sinceStop.elapsed() : -1;
        Database::setTracer({});

        qInfo("returned %lld ms after the stop", returned);
        QVERIFY(!built);
        QVERIFY2(returned >= 0, "the stop was never asked inside the statement");
        QVERIFY2(askedSince <= 1,
                 qPrintable(QStringLiteral("the statement went on after the stop: asked %1 times "
                                           "more")
                                .arg(askedSince)));
        QCOMPARE(Indexes::missing(db()), statements);

        QVERIFY(Indexes::build(db(), statements, {}));
        QCOMPARE(Indexes::missing(db()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestListIndexes)
#include "tst_list_indexes.moc"
