// The animal list's queries (PetStore) and its row format (ListRows::pets):
// the three search fields, the filters, NULL columns, letter case, the latest
// intakes, the find, a filter dialog's statement and the day of intake.

#include "ListData.h"

#include "db/PetStore.h"
#include "db/ValueListStore.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/GeneralStrings.h"

#include <QTest>

#include <memory>

using Field = PetStore::SearchField;

// Lets the enum travel in a QVariant, as the data tables need for their Field column and its
// QFETCH. It stands at global scope ahead of the class, because the macro specializes a template
// that must be known before its first use.
Q_DECLARE_METATYPE(PetStore::SearchField)

class TestPetListStore : public QObject {
    Q_OBJECT

private:
    // Made anew by init() for each data row, and once more in the middle of latestIntakes(), which
    // wants a database without the animals of init().
    std::unique_ptr<ListHome> m_home;

    Database& db() { return m_home->db(); }

    // Keeps the order of the rows, so searchesAndFilters() checks the sorting as well. A NULL name
    // comes out as an empty string, and the unnamed animal holds its place in the result.
    static QStringList names(const std::vector<PetListRow>& rows) {
        QStringList result;
        for (const PetListRow& row : rows)
            result.append(row.name);
        return result;
    }

    // The parameters are QVariant so that a test can pass QVariant() for a NULL, as distinct from
    // an empty text. petID is left out of the insert altogether when it is not given.
    void add(const QVariant& name, const QVariant& genre, const QVariant& state,
             const QVariant& transponder = {}, const QVariant& petID = {}) {
        QVariantMap columns{{QStringLiteral("name"), name},
                            {QStringLiteral("genre"), genre},
                            {QStringLiteral("state"), state},
                            {QStringLiteral("transponder"), transponder}};
        if (petID.isValid())
            columns.insert(QStringLiteral("petID"), petID);
        ListData::pet(db(), columns);
    }

private Q_SLOTS:
    // Ten animals that the expected lists below spell out, so adding one here changes several of
    // them. Between them they bring a genre in capitals (DOG), an umlaut in both cases, the two
    // LIKE wildcards inside names, NULLs and a leading blank.
    void init() {
        m_home = std::make_unique<ListHome>();
        add(QStringLiteral("Bello"), QStringLiteral("Dog"), QStringLiteral("Shelter"),
            QStringLiteral("276098100000001"), QStringLiteral("2020-Dog-0001"));
        add(QStringLiteral("Elly"), QStringLiteral("Cat"), QStringLiteral("Shelter"),
            QStringLiteral("276098200000002"), QStringLiteral("2021-Cat-0001"));
        add(QStringLiteral("Nelly"), QStringLiteral("DOG"), QStringLiteral("Rehomed"));
        add(QStringLiteral("Ömer"), QStringLiteral("Dog"), QStringLiteral("Shelter"));
        add(QStringLiteral("ömer"), QStringLiteral("Cat"), QStringLiteral("Shelter"));
        add(QStringLiteral("Max_1"), QStringLiteral("Cat"), QStringLiteral("Shelter"));
        add(QStringLiteral("Max%2"), QStringLiteral("Cat"), QStringLiteral("Shelter"));
        add(QStringLiteral("Rex"), QVariant(), QVariant(), QVariant());
        add(QVariant(), QStringLiteral("Rabbit"), QStringLiteral("Shelter"));
        add(QStringLiteral(" Lucky"), QStringLiteral("Dog"), QStringLiteral("Shelter"));
    }
    // No tracer is cleared here, so a test that sets one has to take it away itself on every path.
    void cleanup() { m_home.reset(); }

    void searchesAndFilters_data() {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("expected"); // in the list's order
        // Sorted by UTF-8 bytes: the empty name, the blank (0x20), then the capitals, with %
        // (0x25) ahead of _ (0x5F) in the two Max names. Ö and ö both begin with 0xC3 and close
        // the list, Ö first by its second byte.
        const QStringList all = {QString(),
                                 QStringLiteral(" Lucky"),
                                 QStringLiteral("Bello"),
                                 QStringLiteral("Elly"),
                                 QStringLiteral("Max%2"),
                                 QStringLiteral("Max_1"),
                                 QStringLiteral("Nelly"),
                                 QStringLiteral("Rex"),
                                 QStringLiteral("Ömer"),
                                 QStringLiteral("ömer")};
        // NULL names, genres and states count as empty: "%" lists them.
        QTest::newRow("empty text, all") << Field::Name << ""
                                         << "%"
                                         << "%" << all;
        QTest::newRow("\"%\" typed") << Field::Name << "%"
                                     << "%"
                                     << "%" << all;
        // The unnamed animal has no character for _ to match, so mid(1) drops it from the front of
        // the list.
        QTest::newRow("\"_\" needs one character") << Field::Name << "_"
                                                   << "%"
                                                   << "%" << all.mid(1);
        QTest::newRow("middle letters") << Field::Name << "ell"
                                        << "%"
                                        << "%" << QStringList{"Bello", "Elly", "Nelly"};
        QTest::newRow("A to Z ignore case") << Field::Name << "BELLO"
                                            << "%"
                                            << "%" << QStringList{"Bello"};
        // LIKE in SQLite by itself folds A to Z and nothing beyond, so finding Ömer and ömer alike
        // takes more than the plain operator.
        QTest::newRow("umlauts ignore case") << Field::Name << "ÖMER"
                                             << "%"
                                             << "%" << QStringList{"Ömer", "ömer"};
        QTest::newRow("lower umlaut") << Field::Name << "öm"
                                      << "%"
                                      << "%" << QStringList{"Ömer", "ömer"};
        // Typed wildcards are not escaped: _ matches the % of Max%2 as well as the _ of Max_1.
        QTest::newRow("typed _ is a wildcard") << Field::Name << "Max_"
                                               << "%"
                                               << "%" << QStringList{"Max%2", "Max_1"};
        // Were the text trimmed to L, then Bello, Elly and Nelly would be listed too.
        QTest::newRow("blanks are part of the text") << Field::Name << " L"
                                                     << "%"
                                                     << "%" << QStringList{" Lucky"};
        QTest::newRow("genre entry, any A to Z case")
            << Field::Name << ""
            << "Dog"
            << "%" << QStringList{" Lucky", "Bello", "Nelly", "Ömer"};
        // Both filters must hold: of the four dogs Nelly is Rehomed and falls out.
        QTest::newRow("genre and state") << Field::Name << ""
                                         << "Dog"
                                         << "Shelter" << QStringList{" Lucky", "Bello", "Ömer"};
        // The two stored chip numbers part at the seventh digit, a 2 with Elly and a 1 with Bello.
        QTest::newRow("chip number") << Field::Transponder << "2760982"
                                     << "%"
                                     << "%" << QStringList{"Elly"};
        // Nelly has no transponder; with nothing typed, a NULL in the searched column does not
        // hide the animal.
        QTest::newRow("chip number, empty text") << Field::Transponder << ""
                                                 << "%"
                                                 << "Rehomed" << QStringList{"Nelly"};
        QTest::newRow("animal number") << Field::PetID << "-Dog-"
                                       << "%"
                                       << "%" << QStringList{"Bello"};
        QTest::newRow("nothing matches") << Field::Name << "zz"
                                         << "%"
                                         << "%" << QStringList{};
    }

    void searchesAndFilters() {
        QFETCH(Field, field);
        QFETCH(QString, text);
        QFETCH(QString, genre);
        QFETCH(QString, state);
        QFETCH(QStringList, expected);
        QCOMPARE(names(PetStore(db()).list(field, text, genre, state)), expected);
    }

    void theRowCarriesTheListsColumns() {
        const QString guid =
            ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Zora")},
                                 {QStringLiteral("genre"), QStringLiteral("Dog")},
                                 {QStringLiteral("breed"), QStringLiteral("Beagle")},
                                 {QStringLiteral("cross"), QStringLiteral("true")},
                                 {QStringLiteral("intake_day"), QStringLiteral("2024-03-05")},
                                 {QStringLiteral("state"), QStringLiteral("Shelter")},
                                 {QStringLiteral("transponder"), QStringLiteral("276")},
                                 {QStringLiteral("petID"), QStringLiteral("2024-Dog-0009")}});
        const std::vector<PetListRow> rows = PetStore(db()).list(
            Field::Name, QStringLiteral("Zora"), QStringLiteral("%"), QStringLiteral("%"));
        QCOMPARE(rows.size(), size_t(1));
        const PetListRow& row = rows.front();
        QCOMPARE(row.guid, guid);
        QCOMPARE(row.breed, QStringLiteral("Beagle"));
        QCOMPARE(row.cross, QStringLiteral("true"));
        QCOMPARE(row.intakeDay, QStringLiteral("2024-03-05"));
        QCOMPARE(row.petID, QStringLiteral("2024-Dog-0009"));

        // A named locale, so the date in the cell does not hang on the settings of the machine.
        const QLocale locale(QLocale::German);
        const std::vector<ListRow> shown = ListRows::pets(rows, locale);
        // Nine fields of the row become seven cells: breed and cross share one, and the GUID moves
        // to the row's tag. cross holds true in small letters, which still earns the mark.
        QCOMPARE(shown.front().cells,
                 (QStringList{"Zora", "Dog", "Beagle (" + Strings::kPet_Cross() + ")",
                              locale.toString(QDate(2024, 3, 5), QLocale::ShortFormat), "Shelter",
                              "276", "2024-Dog-0009"}));
        QCOMPARE(shown.front().tag.toString(), guid);
    }

    // The cross-breed mark, the day of intake and its sort key.
    void rowFormat_data() {
        QTest::addColumn<QString>("breed");
        QTest::addColumn<QString>("cross");
        QTest::addColumn<QString>("intake");
        QTest::addColumn<QString>("breedCell");
        QTest::addColumn<QString>("dayCell"); // empty: the locale's short date
        // True when the day is a real date: dayCell is then left empty and rowFormat() works out
        // the expected cell. Otherwise dayCell is the stored text, which is shown as it stands.
        QTest::addColumn<bool>("keyed");
        const QString mark = QStringLiteral(" (") + Strings::kPet_Cross() + QStringLiteral(")");
        QTest::newRow("True") << "Lab"
                              << "True"
                              << "2020-01-02"
                              << "Lab" + mark << "" << true;
        QTest::newRow("1") << "Lab"
                           << "1"
                           << "2020-01-02"
                           << "Lab" + mark << "" << true;
        QTest::newRow("False") << "Lab"
                               << "False"
                               << "2020-01-02"
                               << "Lab"
                               << "" << true;
        // The mark brings its own blank in front, and the blank stays when there is no breed
        // before it.
        QTest::newRow("cross without breed") << ""
                                             << "TRUE"
                                             << "2020-01-02" << mark << "" << true;
        QTest::newRow("no day") << "Lab"
                                << ""
                                << ""
                                << "Lab"
                                << "" << false;
        QTest::newRow("text day") << "Lab"
                                  << ""
                                  << "soon"
                                  << "Lab"
                                  << "soon" << false;
        // Has the shape of a date, but there is no thirteenth month, so the text is shown and the
        // cell gets no date key.
        QTest::newRow("half a date") << "Lab"
                                     << ""
                                     << "2020-13-01"
                                     << "Lab"
                                     << "2020-13-01" << false;
    }

    void rowFormat() {
        QFETCH(QString, breed);
        QFETCH(QString, cross);
        QFETCH(QString, intake);
        QFETCH(QString, breedCell);
        QFETCH(QString, dayCell);
        QFETCH(bool, keyed);
        // A dated row before: an unreadable day must not take its date.
        std::vector<PetListRow> rows{{"G0", "A", "", "", "", "2019-06-01", "", "", ""},
                                     {"G1", "B", "", breed, cross, intake, "", "", ""}};
        // No locale is given, so the day follows the default QLocale, the one the check below
        // uses. The two rows above are filled by position and depend on the order of the fields in
        // PetListRow.
        const std::vector<ListRow> shown = ListRows::pets(rows);
        QCOMPARE(shown.at(1).cells.at(2), breedCell);
        const QDate day = ListRows::storedDay(intake);
        QCOMPARE(shown.at(1).cells.at(3),
                 keyed ? QLocale().toString(day, QLocale::ShortFormat) : dayCell);
        QCOMPARE(shown.at(1).cellTags.value(3).toDouble(), keyed ? ListRows::dayKey(day) : 0.0);
    }

    // The list's compact rows hold what the row format makes of the same
    // statement: every cell, the row tag and the day's sort key, for each
    // search field (NULLs, cross-breed flags, days that are no date).
    void theBlockHoldsTheSameRows_data() {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("all") << Field::Name << QString();
        QTest::newRow("name") << Field::Name << QStringLiteral("el");
        QTest::newRow("name beyond ASCII") << Field::Name << QStringLiteral("ö");
        QTest::newRow("chip") << Field::Transponder << QStringLiteral("2");
        QTest::newRow("number") << Field::PetID << QStringLiteral("Dog");
    }

    // The same query runs once through list() and ListRows::pets() and once through listBlock(),
    // and the two results are compared cell by cell. The first serves as the measure, since
    // rowFormat() checks it against fixed values.
    void theBlockHoldsTheSameRows() {
        QFETCH(Field, field);
        QFETCH(QString, text);
        const struct {
            const char* cross;
            const char* intake;
        } extra[] = {{"True", "2020-01-02"},
                     {"1", "2020-01-02"},
                     {"tRUE", ""},
                     {"False", "soon"},
                     {"", "2020-13-01"},
                     {"yes", "2019-06-01"},
                     // Days far apart (a century before and after), further
                     // than any range of days a list keeps, not in the
                     // calendar, and written otherwise.
                     {"", "1890-07-14"},
                     {"1", "2199-01-31"},
                     {"", "0001-01-01"},
                     {"", "9999-12-31"},
                     {"", "2020-02-30"},
                     {"", "2020-1-02"},
                     {"", "2019-06-01"}};
        // Braces evaluate from left to right, so the name takes n before the increment and the
        // later fields take it after. The first animal is Eldo 0 with breed Lab and number
        // 2020-Dog-1; the second is Eldo 1 with 2020-Dog-2, no breed and cross 1, which covers a
        // mark without a breed.
        int n = 0;
        for (const auto& row : extra)
            ListData::pet(db(),
                          {{QStringLiteral("name"), QStringLiteral("Eldo %1").arg(n++)},
                           {QStringLiteral("genre"), QStringLiteral("Dog")},
                           {QStringLiteral("state"), QStringLiteral("Shelter")},
                           {QStringLiteral("breed"), n % 2 ? QStringLiteral("Lab") : QString()},
                           {QStringLiteral("cross"), QString::fromLatin1(row.cross)},
                           {QStringLiteral("intake_day"), QString::fromLatin1(row.intake)},
                           {QStringLiteral("transponder"), QStringLiteral("2760")},
                           {QStringLiteral("petID"), QStringLiteral("2020-Dog-%1").arg(n)}});
        const std::vector<ListRow> rows = ListRows::pets(
            PetStore(db()).list(field, text, QStringLiteral("%"), QStringLiteral("%")));
        const RowBlock block =
            PetStore(db()).listBlock(field, text, QStringLiteral("%"), QStringLiteral("%"));
        // Two empty results would agree and prove nothing.
        QVERIFY(!rows.empty());
        QCOMPARE(block.rowCount(), rows.size());
        QCOMPARE(block.columnCount(), 7);
        for (size_t row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < 7; ++column) {
                QCOMPARE(block.text(row, column), rows[row].cells.at(column));
                // value() gives an invalid QVariant where a cell has no tag, so this also checks
                // that the block reports none there.
                QCOMPARE(block.cellTag(row, column), rows[row].cellTags.value(column));
            }
            QCOMPARE(block.tag(row), rows[row].tag.toString());
        }
    }

    // The days' cells follow the locale of each load, also after a load in
    // another one.
    void daysFollowTheLocaleOfEachLoad() {
        // Two dates and two texts that are no date. The day is part of the name, so that a row can
        // be found again below.
        for (const char* day : {"2020-01-02", "2019-12-31", "", "soon"})
            ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("D %1").arg(day)},
                                 {QStringLiteral("genre"), QStringLiteral("Dog")},
                                 {QStringLiteral("state"), QStringLiteral("Shelter")},
                                 {QStringLiteral("intake_day"), QString::fromLatin1(day)}});
        const QString all = QStringLiteral("%");
        // de_DE comes round again after en_US: day texts kept from an earlier load without regard
        // to their locale would show up here.
        for (const char* name : {"de_DE", "en_US", "de_DE", "da_DK"}) {
            const QLocale locale(QString::fromLatin1(name));
            const std::vector<ListRow> rows = ListRows::pets(
                PetStore(db()).list(PetStore::SearchField::Name, QString(), all, all), locale);
            const RowBlock block =
                PetStore(db()).listBlock(PetStore::SearchField::Name, QString(), all, all, locale);
            QCOMPARE(block.rowCount(), rows.size());
            for (size_t row = 0; row < rows.size(); ++row) {
                QCOMPARE(block.text(row, 3), rows[row].cells.at(3));
                QCOMPARE(block.cellTag(row, 3), rows[row].cellTags.value(3));
            }
            // The new animals are sorted in among those of init(), so the row is looked up by its
            // name instead of by a fixed index. The bound keeps the search inside the block if the
            // name is absent.
            size_t dated = 0;
            while (dated < block.rowCount() &&
                   block.text(dated, 0) != QStringLiteral("D 2019-12-31"))
                ++dated;
            QVERIFY(dated < block.rowCount());
            // Worked out without ListRows, so an error shared by both ways of formatting is
            // caught.
            QCOMPARE(block.text(dated, 3),
                     locale.toString(QDate(2019, 12, 31), QLocale::ShortFormat));
        }
    }

    void dayKeysSortByDate() {
        // The text of the cells would not do for sorting: written day first, 31.12. comes after
        // 02.01. of the next year.
        QVERIFY(ListRows::dayKey(QDate(2019, 12, 31)) < ListRows::dayKey(QDate(2020, 1, 2)));
        // One day after 1 January 1970 gives 86400, so the key counts seconds from that day, with
        // no offset for a time zone.
        QCOMPARE(ListRows::dayKey(QDate(1970, 1, 2)), 86400.0);
        QVERIFY(ListRows::dayKey(QDate(2020, 1, 2)) > 0); // above every unreadable day's 0
    }

    void latestIntakes() {
        // The days lie 40 apart, so N29 is the latest. The result stops at 25 rows, N29 down to
        // N5, which leaves out N0 to N4 and the ten animals of init(), none of which has a day.
        for (int i = 0; i < 30; ++i)
            ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("N%1").arg(i)},
                                 {QStringLiteral("intake_day"),
                                  QDate(2020, 1, 1).addDays(i * 40).toString(Qt::ISODate)}});
        std::vector<PetListRow> latest = PetStore(db()).latest();
        QCOMPARE(latest.size(), size_t(25));
        QCOMPARE(latest.front().name, QStringLiteral("N29"));
        QCOMPARE(latest.back().name, QStringLiteral("N5"));

        // Without days of intake they come last, whatever the search says.
        m_home.reset();
        // Leaves out the animals of init(), so the three rows below are the whole list. The reset
        // above closes the old home first; the assignment alone would have both open for a moment.
        m_home = std::make_unique<ListHome>();
        ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("none")}});
        ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("empty")},
                             {QStringLiteral("intake_day"), QString()}});
        // Stored last and dated long ago, yet first in the result: a date goes before a NULL and
        // before an empty text.
        ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("dated")},
                             {QStringLiteral("intake_day"), QStringLiteral("2001-01-01")}});
        QCOMPARE(names(PetStore(db()).latest()).first(), QStringLiteral("dated"));
    }

    void theFind_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // sorted
        QTest::newRow("lower finds capitals") << "bel" << QStringList{"Bello"};
        QTest::newRow("capitals find lower") << "ELL" << QStringList{"Bello", "Elly", "Nelly"};
        QTest::newRow("Ömer finds either case") << "Ömer" << QStringList{"Ömer", "ömer"};
        QTest::newRow("ömer finds either case") << "ömer" << QStringList{"Ömer", "ömer"};
        // Unlike list(), the find passes over the animal whose name is NULL, so nine of the ten
        // are expected.
        QTest::newRow("% finds every stored name")
            << "%" << QStringList{" Lucky", "Bello", "Elly", "Max%2", "Max_1",
                                  "Nelly",  "Rex",   "Ömer", "ömer"};
        QTest::newRow("nothing") << "xyz" << QStringList{};
    }

    void theFind() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QStringList found = names(PetStore(db()).find(text));
        // The order in which find() returns its rows is not part of this test. sort() goes by
        // UTF-16 units, which puts the umlauts behind A to Z and a to z, as the tables above
        // expect.
        found.sort();
        QCOMPARE(found, expected);
    }

    // A filter dialog's statement: columns in its own order, some missing.
    void aFilterStatementIsReadByName() {
        // The braces hold the SQL and the values to bind. The rows stay in the order of the
        // statement: name DESC gives the byte order backwards, from ömer to Elly.
        const std::vector<PetListRow> rows = PetStore(db()).rows(
            {QStringLiteral("SELECT petID, state, name, GUID FROM pet WHERE genre = ? ORDER BY "
                            "name DESC"),
             {QStringLiteral("Cat")}});
        QCOMPARE(names(rows), (QStringList{"ömer", "Max_1", "Max%2", "Elly"}));
        QCOMPARE(rows.back().petID, QStringLiteral("2021-Cat-0001"));
        QCOMPARE(rows.back().state, QStringLiteral("Shelter"));
        // A column the statement does not select reads as empty and raises no error.
        QVERIFY(rows.back().breed.isEmpty());
        QVERIFY(!rows.back().guid.isEmpty());
    }

    void existence() {
        const QString guid = ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("x")}});
        QVERIFY(PetStore(db()).exists(guid));
        QVERIFY(!PetStore(db()).exists(QStringLiteral("0123")));
    }

    void valueListEntries() {
        const QStringList genres = ValueListStore(db()).entries(Strings::kVL_PetGenre());
        QVERIFY(!genres.isEmpty());
        QStringList sorted = genres;
        // sort() minds the letter case, which for plain ASCII entries gives the same order as the
        // engine's bytes.
        sorted.sort();
        QCOMPARE(genres, sorted);
        QVERIFY(ValueListStore(db()).entries(QStringLiteral("no such list")).isEmpty());
    }

    void failuresCarryTheEnginesReason() {
        // Throws at the first statement, whichever that is, so latest() fails without a damaged
        // database.
        Database::setTracer([](const QString&) { throw DatabaseError(1, QStringLiteral("boom")); });
        try {
            PetStore(db()).latest();
            // QFAIL returns from the function, so the tracer has to go first; cleanup() would
            // leave it in place for whatever runs next.
            Database::setTracer({});
            QFAIL("no error");
        } catch (const DatabaseError& error) {
            // Ahead of the comparison for the same reason: a failed QCOMPARE returns at once.
            Database::setTracer({});
            QCOMPARE(error.message(), QStringLiteral("boom"));
        }
    }
};

QTEST_GUILESS_MAIN(TestPetListStore)
#include "tst_petlist_store.moc"
