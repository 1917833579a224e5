// The people list's queries (PeopleStore) and the delete of a person with
// what belongs to it: search fields, prefix and state prefix, NULL columns,
// the e-mail field, the newest people, the find, and the delete's cascade.

#include "ListData.h"

#include "db/PeopleStore.h"

#include <QTest>

#include <memory>

using Field = PeopleStore::SearchField;

// Makes the enum usable as a test data column: addColumn<Field>() and QFETCH(Field, field) in
// searchesAndStates store and read it as a metatype.
Q_DECLARE_METATYPE(PeopleStore::SearchField)

class TestPeopleListStore : public QObject {
    Q_OBJECT

private:
    // Exists only between init() and cleanup(). Qt Test calls a _data function before init(), so
    // the data tables must not use db() or m_guid; they name people by last name instead.
    std::unique_ptr<ListHome> m_home;
    // Filled by add(), so the last names must stay distinct: a second Adler would replace the
    // first one's GUID here.
    QHash<QString, QString> m_guid; // by last name

    Database& db() { return m_home->db(); }

    // Keeps the order and any repeats of the rows, so comparing the result also checks the sorting
    // and that nobody is listed twice.
    static QStringList lastNames(const std::vector<PeopleListRow>& rows) {
        QStringList result;
        for (const PeopleListRow& row : rows)
            result.append(row.lastname);
        return result;
    }

    // An invalid QVariant stands for a NULL column, which is what the defaults of status2 and
    // status3 give. The zip is the same for everybody and turns up again in the cells that
    // theRowCarriesTheListsColumns expects.
    void add(const QString& last, const QVariant& first, const QVariant& city,
             const QVariant& country, const QVariant& status, const QVariant& status2 = {},
             const QVariant& status3 = {}) {
        m_guid.insert(last, ListData::person(db(), {{QStringLiteral("lastname"), last},
                                                    {QStringLiteral("firstname"), first},
                                                    {QStringLiteral("city"), city},
                                                    {QStringLiteral("country"), country},
                                                    {QStringLiteral("zip"), QStringLiteral("1")},
                                                    {QStringLiteral("status"), status},
                                                    {QStringLiteral("status2"), status2},
                                                    {QStringLiteral("status3"), status3}}));
    }

private Q_SLOTS:
    // Runs before each data row too, so every row starts from the same five people and five com
    // entries. The delete tests count on these totals; another person or address here changes
    // their numbers.
    void init() {
        m_home = std::make_unique<ListHome>();
        m_guid.clear();
        add(QStringLiteral("Adler"), QStringLiteral("Bernd"), QStringLiteral("Berlin"),
            QStringLiteral("DE"), QStringLiteral("Member"));
        add(QStringLiteral("Berger"), QStringLiteral("Anna"), QStringLiteral("Neuberg"),
            QStringLiteral("DE"), QStringLiteral("Member (former)"));
        // The only person whose "Member" is in the second state, so a state search that reads just
        // the first column would miss Cole.
        add(QStringLiteral("Cole"), QStringLiteral("Ömer"), QStringLiteral("London"),
            QStringLiteral("GB"), QStringLiteral("Vet"), QStringLiteral("Member"));
        // Everything but the last name and zip is NULL, to show whether a comparison with NULL
        // drops a person from the list.
        add(QStringLiteral("Dunn"), QVariant(), QVariant(), QVariant(), QVariant());
        // The first name is in lower case on purpose: a search for "Ber" has to find it regardless
        // of case.
        add(QStringLiteral("Evans"), QStringLiteral("bert"), QStringLiteral("Bern"),
            QStringLiteral("CH"), QStringLiteral("Adopter"));

        // Addresses: Adler two matching ones, Berger one, Cole a phone only.
        ListData::com(db(), m_guid.value("Adler"), QStringLiteral("eMail"),
                      QStringLiteral("adler@example.org"));
        ListData::com(db(), m_guid.value("Adler"), QStringLiteral("eMail"),
                      QStringLiteral("adler.b@example.org"));
        ListData::com(db(), m_guid.value("Berger"), QStringLiteral("eMail"),
                      QStringLiteral("anna@example.org"));
        // Begins like Adler's addresses but is of another kind, so it must not bring Cole into an
        // e-mail search.
        ListData::com(db(), m_guid.value("Cole"), QStringLiteral("Phone"),
                      QStringLiteral("adler 0815"));
        ListData::com(db(), m_guid.value("Dunn"), QStringLiteral("eMail"), QVariant());
    }
    void cleanup() { m_home.reset(); }

    // The text and the state are both prefixes in which % and _ act as wildcards. Searches by
    // name, city and country expect last names from Z to A, the e-mail search from A to Z.
    void searchesAndStates_data() {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("expected"); // in the list's order
        QTest::newRow("everybody, Z to A")
            << Field::Name << ""
            << "%" << QStringList{"Evans", "Dunn", "Cole", "Berger", "Adler"};
        // Each person matches in a different way: Evans by the first name "bert", Berger by the
        // last name, Adler by the first name "Bernd".
        QTest::newRow("last or first name begins")
            << Field::Name << "Ber"
            << "%" << QStringList{"Evans", "Berger", "Adler"};
        QTest::newRow("no middle letters") << Field::Name << "erg"
                                           << "%" << QStringList{};
        // The stored name is "Ömer", so ignoring case has to work beyond the ASCII letters.
        QTest::newRow("umlaut in either case") << Field::Name << "ömer"
                                               << "%" << QStringList{"Cole"};
        QTest::newRow("umlaut as stored") << Field::Name << "Öm"
                                          << "%" << QStringList{"Cole"};
        QTest::newRow("city prefix") << Field::City << "Ber"
                                     << "%" << QStringList{"Evans", "Adler"};
        // The typed % is not escaped: it takes up the "Neu" of "Neuberg". Without it, "berg" would
        // have to start the city.
        QTest::newRow("leading % finds inside") << Field::City << "%berg"
                                                << "%" << QStringList{"Berger"};
        // The _ takes the "l" of "Berlin" and the "n" of "Bern", and the rest of the city may
        // follow. Read as a literal underscore it would find neither.
        QTest::newRow("_ is one character") << Field::City << "Ber_"
                                            << "%" << QStringList{"Evans", "Adler"};
        QTest::newRow("country") << Field::Country << "de"
                                 << "%" << QStringList{"Berger", "Adler"};
        // Cole matches by status2, Berger because "Member (former)" begins with the text. Evans is
        // an "Adopter" and Dunn has no state, so both are left out.
        QTest::newRow("state prefix, any of three")
            << Field::Name << ""
            << "Member" << QStringList{"Cole", "Berger", "Adler"};
        // In SQL, NULL LIKE '%' is not true, so a bare LIKE would lose Dunn, whose city and states
        // are all NULL.
        QTest::newRow("NULL states are listed with %")
            << Field::City << ""
            << "%" << QStringList{"Evans", "Dunn", "Cole", "Berger", "Adler"};
        // Both of Adler's addresses begin with "a", yet Adler appears once.
        QTest::newRow("e-mail: once per person, A to Z") << Field::EMail << "a"
                                                         << "%" << QStringList{"Adler", "Berger"};
        QTest::newRow("e-mail: other kinds are not searched") << Field::EMail << "adler"
                                                              << "%" << QStringList{"Adler"};
        // An e-mail entry is still needed: Dunn has one with a NULL address and is listed, while
        // Cole with only a phone and Evans with no entry are not.
        QTest::newRow("e-mail: a NULL address counts as empty")
            << Field::EMail << ""
            << "%" << QStringList{"Adler", "Berger", "Dunn"};
        // Adler's plain "Member" is shorter than the prefix and drops out; Dunn's NULL states do
        // not match either.
        QTest::newRow("e-mail with state") << Field::EMail << ""
                                           << "Member (" << QStringList{"Berger"};
    }

    void searchesAndStates() {
        QFETCH(Field, field);
        QFETCH(QString, text);
        QFETCH(QString, state);
        QFETCH(QStringList, expected);
        QCOMPARE(lastNames(PeopleStore(db()).list(field, text, state)), expected);
    }

    void theRowCarriesTheListsColumns() {
        const std::vector<PeopleListRow> rows =
            PeopleStore(db()).list(Field::EMail, QStringLiteral("anna"), QStringLiteral("%"));
        QCOMPARE(rows.size(), size_t(1));
        const PeopleListRow& row = rows.front();
        QCOMPARE(row.guid, m_guid.value("Berger"));
        QCOMPARE(row.firstname, QStringLiteral("Anna"));
        QCOMPARE(row.city, QStringLiteral("Neuberg"));
        QCOMPARE(row.status, QStringLiteral("Member (former)"));

        // The cells follow the list's columns, not the order of the fields in the row. The flag
        // appends the status as a sixth cell; without it there are five.
        const std::vector<ListRow> withStatus = ListRows::people(rows, true);
        QCOMPARE(withStatus.front().cells,
                 (QStringList{"Berger", "Anna", "DE", "1", "Neuberg", "Member (former)"}));
        QCOMPARE(withStatus.front().tag.toString(), row.guid);
        QCOMPARE(ListRows::people(rows, false).front().cells.size(), 5);
    }

    // The list's compact rows hold what the row format makes of the same
    // statement, in each search field.
    void theBlockHoldsTheSameRows_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("all") << int(PeopleStore::SearchField::Name) << QString();
        QTest::newRow("name") << int(PeopleStore::SearchField::Name) << QStringLiteral("B");
        QTest::newRow("city") << int(PeopleStore::SearchField::City) << QStringLiteral("Ber");
        QTest::newRow("e-mail") << int(PeopleStore::SearchField::EMail) << QString();
    }

    void theBlockHoldsTheSameRows() {
        QFETCH(int, field);
        QFETCH(QString, text);
        const auto search = PeopleStore::SearchField(field);
        const std::vector<ListRow> rows =
            ListRows::people(PeopleStore(db()).list(search, text, QStringLiteral("%")), true);
        const RowBlock block = PeopleStore(db()).listBlock(search, text, QStringLiteral("%"));
        // Has to come before the loop, which indexes the block by the size of the other list.
        QCOMPARE(block.rowCount(), rows.size());
        for (size_t row = 0; row < rows.size(); ++row) {
            // Six columns, because the rows were made with the status and the block carries it
            // too.
            for (int column = 0; column < 6; ++column) {
                QCOMPARE(block.text(row, column), rows[row].cells.at(column));
                QVERIFY(!block.cellTag(row, column).isValid());
            }
            QCOMPARE(block.tag(row), rows[row].tag.toString());
        }
    }

    void newestPeople() {
        // With the five people from init() there are now 35. The newest 25 run from P29 down to
        // P5, so P0 to P4 and the five others fall off the end.
        for (int i = 0; i < 30; ++i)
            ListData::person(db(), {{QStringLiteral("lastname"), QStringLiteral("P%1").arg(i)}});
        const std::vector<PeopleListRow> latest = PeopleStore(db()).latest();
        QCOMPARE(latest.size(), size_t(25));
        QCOMPARE(latest.front().lastname, QStringLiteral("P29"));
        QCOMPARE(latest.back().lastname, QStringLiteral("P5"));
    }

    // Unlike list(), the find also matches inside a name: "er" finds Cole through "Ömer".
    void theFind_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // sorted
        QTest::newRow("last or first name, any case")
            << "BER" << QStringList{"Adler", "Berger", "Evans"};
        // Adler and Bernd both hold "er": Adler is found once.
        QTest::newRow("both names match: once")
            << "er" << QStringList{"Adler", "Berger", "Cole", "Evans"};
        QTest::newRow("Ömer as typed") << "Ömer" << QStringList{"Cole"};
        QTest::newRow("nothing") << "xyz" << QStringList{};
    }

    void theFind() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // Sorted here, so the order in which find() returns people is not part of this test.
        QStringList found = lastNames(PeopleStore(db()).find(text));
        found.sort();
        QCOMPARE(found, expected);
    }

    void aFilterStatementIsReadByName() {
        // The statement selects city first and leaves out firstname. Values must therefore be
        // taken by column name, and a column that was not selected reads as empty. The order is
        // the statement's own, here A to Z.
        const std::vector<PeopleListRow> rows = PeopleStore(db()).rows(
            {QStringLiteral("SELECT city, GUID, lastname FROM people WHERE country = ? ORDER BY "
                            "lastname"),
             {QStringLiteral("DE")}});
        QCOMPARE(lastNames(rows), (QStringList{"Adler", "Berger"}));
        QCOMPARE(rows.front().city, QStringLiteral("Berlin"));
        QVERIFY(rows.front().firstname.isEmpty());
    }

    // ---- the delete

    void deletingTakesWhatBelongsToThePerson() {
        // Nearly every row of Adler's has a counterpart that must stay, so the counts at the end
        // show both a delete that misses rows and one that takes too many.
        const QString adler = m_guid.value("Adler");
        const QString berger = m_guid.value("Berger");
        const QString pet = ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Rex")}});
        // Adler's contacts on either side, Adler's links, reminders.
        ListData::insert(db(), QStringLiteral("contact"),
                         {{QStringLiteral("GUID"), berger},
                          {QStringLiteral("people_GUID"), adler},
                          {QStringLiteral("kind"), QStringLiteral("Partner")}});
        ListData::insert(db(), QStringLiteral("contact"),
                         {{QStringLiteral("GUID"), adler},
                          {QStringLiteral("people_GUID"), berger},
                          {QStringLiteral("kind"), QStringLiteral("Partner")}});
        // Does not involve Adler on either side, so it is the one contact of three that remains.
        ListData::insert(db(), QStringLiteral("contact"),
                         {{QStringLiteral("GUID"), m_guid.value("Cole")},
                          {QStringLiteral("people_GUID"), berger},
                          {QStringLiteral("kind"), QStringLiteral("Vet")}});
        ListData::insert(
            db(), QStringLiteral("people_x_pet"),
            {{QStringLiteral("people_GUID"), adler}, {QStringLiteral("pet_GUID"), pet}});
        ListData::insert(
            db(), QStringLiteral("people_x_pet"),
            {{QStringLiteral("people_GUID"), berger}, {QStringLiteral("pet_GUID"), pet}});
        ListData::reminder(db(), QStringLiteral("2025-01-01 10:00:00"), QStringLiteral("people"),
                           adler);
        ListData::reminder(db(), QStringLiteral("2025-01-01 10:00:00"), QStringLiteral("people"),
                           berger);
        // Belongs to the animal, not to Adler, and stays although Adler is linked to that animal.
        ListData::reminder(db(), QStringLiteral("2025-01-01 10:00:00"), QStringLiteral("pet"), pet);

        PeopleStore(db()).remove(adler);

        QVERIFY(!PeopleStore(db()).exists(adler));
        QVERIFY(PeopleStore(db()).exists(berger));
        QCOMPARE(ListData::count(db(), QStringLiteral("people")), 4);
        // Five entries less Adler's two addresses.
        QCOMPARE(ListData::count(db(), QStringLiteral("com")), 3);     // Berger's, Cole's, Dunn's
        QCOMPARE(ListData::count(db(), QStringLiteral("contact")), 1); // Berger - Cole
        QCOMPARE(ListData::count(db(), QStringLiteral("people_x_pet")), 1);
        QCOMPARE(ListData::count(db(), QStringLiteral("reminder")), 2);
        // Only Adler's link to the animal goes; the animal itself is kept.
        QCOMPARE(ListData::count(db(), QStringLiteral("pet")), 1);
    }

    void deletingNobodyIsAnError() {
        // The error must also leave the tables alone, which the two counts below check against the
        // totals from init().
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 PeopleStore(db()).remove(QStringLiteral("NO-SUCH-GUID")));
        QCOMPARE(ListData::count(db(), QStringLiteral("people")), 5);
        QCOMPARE(ListData::count(db(), QStringLiteral("com")), 5);
    }

    // A failure at any statement of the delete leaves every row.
    void aFailedDeleteLeavesEveryRow_data() {
        QTest::addColumn<int>("failAt"); // the DELETE statement that fails, from 1
        // Each step needs the delete to reach that many DELETE statements; with fewer, nothing is
        // thrown and QVERIFY(failed) stops the test. If the delete gains a statement, raise the
        // limit so that its failure is covered too.
        for (int step = 1; step <= 5; ++step)
            QTest::addRow("statement %d", step) << step;
    }

    void aFailedDeleteLeavesEveryRow() {
        QFETCH(int, failAt);
        const QString adler = m_guid.value("Adler");
        ListData::insert(db(), QStringLiteral("contact"),
                         {{QStringLiteral("GUID"), m_guid.value("Berger")},
                          {QStringLiteral("people_GUID"), adler}});
        ListData::reminder(db(), QStringLiteral("2025-01-01 10:00:00"), QStringLiteral("people"),
                           adler);
        const QStringList tables = {"people", "com", "contact", "people_x_pet", "reminder"};
        // Counted after the extra contact and reminder are in, so these must survive as well.
        QList<qint64> before;
        for (const QString& table : tables)
            before.append(ListData::count(db(), table));

        int deletes = 0;
        // The tracer sees the text of each statement, and throwing from it makes that statement
        // fail. Only DELETE statements raise the counter: with failAt 3, two go through and the
        // third throws, so the first two have to be undone.
        Database::setTracer([&](const QString& sql) {
            if (sql.startsWith(QLatin1String("DELETE")) && ++deletes == failAt)
                throw DatabaseError(13, QStringLiteral("database or disk is full"));
        });
        bool failed = false;
        try {
            PeopleStore(db()).remove(adler);
        } catch (const DatabaseError& error) {
            // Another DatabaseError leaves this false, so a delete that fails for a different
            // reason does not pass as the planned failure.
            failed = error.message() == QLatin1String("database or disk is full");
        }
        // Must come before the checks: a failing QVERIFY returns at once, and the tracer is static
        // and refers to local variables of this function. The counts below also need to run
        // without it.
        Database::setTracer({});
        QVERIFY(failed);
        for (int i = 0; i < tables.size(); ++i)
            QCOMPARE(ListData::count(db(), tables.at(i)), before.at(i));
    }
};

// Supplies a main() without a GUI application. The .moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPeopleListStore)
#include "tst_peoplelist_store.moc"
