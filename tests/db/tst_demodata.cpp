// The demo data set written into a freshly created database, in the German and
// in other interface languages.

#include "FakeServices.h"
#include "TestHome.h"

#include "app/AppCore.h"
#include "db/Database.h"
#include "text/Catalogue.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The tables the set writes, with the rows one run adds to each.
struct TableRows {
    // Joined straight into SQL text, because a table name cannot be a bound parameter.
    const char* table;
    int german;
    // Also the figure for each interface language other than `de`, such as `fr`.
    int english;
};

// `prefs` is left out because a run replaces its contents instead of adding to them, so the tests
// check that table separately. The 0 for `people_x_pet` means that the English set writes no links
// between people and animals.
constexpr TableRows kTables[] = {
    {"people", 23, 23}, {"pet", 9, 9},        {"people_x_pet", 2, 0}, {"vaccination", 1, 1},
    {"test", 1, 1},     {"medication", 1, 1}, {"treatment", 1, 1},    {"reminder", 1, 1},
};

// A new database in a temporary home, created in the given interface language.
class DemoHome {
public:
    // The language has to be set before `DB_Connect()`, since the new database is filled with
    // value lists in that language. The setting is static and outlives this object, which is why
    // `cleanup()` puts it back to English.
    explicit DemoHome(const QString& language) {
        Catalogue::setInterfaceLanguage(language);
        // The preferences' start-up makes the per-user folder before the database is opened.
        QDir().mkpath(AppCore::dataFolder());
        core.DB_Connect();
    }

    Database& db() { return core.DB(); }
    RowSet select(const QString& sql, const SqlValues& values = {}) {
        return db().select(sql, values);
    }
    // `table` is pasted into the statement unescaped, so pass table names from the test code only.
    qint64 count(const QString& table) {
        return select(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table).integer("n");
    }
    // Every cell of a query, row by row, for comparing whole tables.
    QStringList cells(const QString& sql) {
        // Joins the cells of a row with `|` and writes NULL as `<NULL>`, so that NULL and an empty
        // text stay distinguishable. A row holding NULL and an empty text becomes `<NULL>|`.
        const RowSet rows = select(sql);
        QStringList result;
        for (int row = 0; row < rows.rowCount(); ++row) {
            QStringList line;
            for (const QString& column : rows.columnNames())
                line.append(rows.value(row, column).isNull() ? QStringLiteral("<NULL>")
                                                             : rows.text(row, column));
            result.append(line.join(QLatin1Char('|')));
        }
        return result;
    }
    // The row counts of every table the set writes, and the whole preferences table.
    QStringList snapshot() {
        // Counts are enough for the tables that a run only adds to, giving lines such as `people:
        // 23`. The preferences need their full contents, because swapping one row for another
        // would leave their count at 1.
        QStringList result;
        for (const TableRows& table : kTables)
            result.append(QStringLiteral("%1: %2").arg(table.table).arg(count(table.table)));
        return result + cells(QStringLiteral("SELECT * FROM prefs ORDER BY ID"));
    }

    // Declaration order matters: members are built from top to bottom and destroyed in reverse, so
    // the home and the services exist before `core` and outlast it.
    TestHome home;
    FakeServices services;
    AppCore core;
};

// Compares the exact code, so something like `de_AT` would count as not German.
bool isGerman(const QString& language) {
    return language == QLatin1String("de");
}

} // namespace

// Each test builds its own `DemoHome` and so starts from a fresh database. What the tests do share
// is static: the interface language and the database tracer, both reset in `cleanup()`.
class TestDemoData : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot after every test function and every data row, also when a check has
    // failed and the test returned early.
    void cleanup();

    // Qt Test pairs a slot with the one of the same name ending in `_data`: that one fills the
    // table, and the test then runs once per row.
    void addsTheRowsOfTheLanguage_data();
    void addsTheRowsOfTheLanguage();
    void textsOfTheLanguage_data();
    void textsOfTheLanguage();
    void valuesAreEntriesOfTheLanguagesLists_data();
    void valuesAreEntriesOfTheLanguagesLists();
    void sameRecordsInEveryLanguage();
    void recordsReferToEachOther();
    void keepsExistingRecordsButReplacesThePreferences();
    void storedTypes_data();
    void storedTypes();
    void failureWritesNothing_data();
    void failureWritesNothing();
};

void TestDemoData::cleanup() {
    // The tracer set in `failureWritesNothing()` refers to local variables of that test, so it
    // must not stay installed once the test has returned.
    Database::setTracer({});
    Catalogue::setInterfaceLanguage(QStringLiteral("en"));
}

void TestDemoData::addsTheRowsOfTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("runs");

    QTest::newRow("German") << "de" << 1;
    QTest::newRow("English") << "en" << 1;
    QTest::newRow("another language gets the English set") << "fr" << 1;
    // Two runs on one database show that people, animals and the other records pile up while the
    // preferences stay a single row.
    QTest::newRow("German, twice") << "de" << 2;
    QTest::newRow("English, twice") << "en" << 2;
}

// Compares the growth of each table with `kTables`, then checks that repeated runs reuse the same
// GUIDs.
void TestDemoData::addsTheRowsOfTheLanguage() {
    QFETCH(QString, language);
    QFETCH(int, runs);
    DemoHome demo(language);
    // Taken after connecting and before the first run, so rows that a new database may already
    // hold are not counted as demo rows.
    QHash<QString, qint64> before;
    for (const TableRows& table : kTables)
        before[table.table] = demo.count(table.table);

    for (int run = 0; run < runs; ++run)
        demo.core.DB_Demodata();

    for (const TableRows& table : kTables) {
        const int perRun = isGerman(language) ? table.german : table.english;
        // Growth is proportional to the number of runs: two German runs must add 2 * 23 = 46
        // people and 2 * 2 = 4 links.
        QVERIFY2(demo.count(table.table) - before[table.table] == qint64(runs) * perRun,
                 table.table);
        // A second run writes the same records again, GUIDs and all.
        const RowSet guids =
            demo.select(QStringLiteral("SELECT COUNT(DISTINCT GUID) AS n FROM ") + table.table);
        // The distinct GUIDs must number one run's rows whatever `runs` is: after two runs there
        // are 46 people but still 23 different GUIDs. The query covers the whole table, so it also
        // relies on the new database having no other GUIDs there.
        QVERIFY2(guids.integer("n") == perRun, table.table);
    }
    QCOMPARE(demo.count(QStringLiteral("prefs")), 1);
}

void TestDemoData::textsOfTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("query"); // answers one row with a column `v`
    QTest::addColumn<QString>("expected");

    // Builds a query for one cell, with `row` counted from 1 in ID order. `nth("state", "pet", 3)`
    // gives `SELECT state AS v FROM pet ORDER BY ID LIMIT 1 OFFSET 2`. `column` may be any SQL
    // expression, as the `substr` and `||` cases for the preferences show.
    const auto nth = [](const char* column, const char* table, int row) {
        return QStringLiteral("SELECT %1 AS v FROM %2 ORDER BY ID LIMIT 1 OFFSET %3")
            .arg(QLatin1String(column), QLatin1String(table))
            .arg(row - 1);
    };
    // One case yields two data rows, since the same query is run against a German and an English
    // database.
    struct Case {
        const char* what;
        QString query;
        const char* german;
        const char* english;
    };
    // A sample, not the full set. People 8 to 11 cover both places where the salutation changes:
    // Frau at 8, Herr at 9 and 10, Frau again at 11. Where both texts are equal, the value must
    // not vary with the language.
    const Case cases[] = {
        {"person 1 salutation", nth("salutation", "people", 1), "Frau", "Mrs."},
        {"person 8 salutation", nth("salutation", "people", 8), "Frau", "Mrs."},
        {"person 9 salutation", nth("salutation", "people", 9), "Herr", "Mr."},
        {"person 10 salutation", nth("salutation", "people", 10), "Herr", "Mr."},
        {"person 11 salutation", nth("salutation", "people", 11), "Frau", "Mrs."},
        {"person 18 salutation", nth("salutation", "people", 18), "Herr", "Mr."},
        {"person 23 salutation", nth("salutation", "people", 23), "Frau", "Mrs."},
        {"person 23 status", nth("status", "people", 23), "Sonstiges", "Others"},
        {"person 5 country", nth("country", "people", 5), "DE", "DE"},
        {"animal 1 state", nth("state", "pet", 1), "Vermittelt", "Rehomed"},
        {"animal 3 state", nth("state", "pet", 3), "Verstorben", "Dead"},
        {"animal 5 state", nth("state", "pet", 5), "Pflegestelle", "Foster home"},
        {"animal 2 sex", nth("sex", "pet", 2), "Weiblich", "Female"},
        {"animal 9 sex", nth("sex", "pet", 9), "Männlich", "Male"},
        {"animal 2 breed", nth("breed", "pet", 2), "British Kurzhaar", "British Shorthair"},
        {"animal 8 breed", nth("breed", "pet", 8), "Dackel, Dachshund, Teckel",
         "Dackel, Dachshund, Teckel"},
        {"animal 1 number", nth("petID", "pet", 1), "2020-01-Hund-001", "2020-01-Dog-001"},
        {"animal 3 number", nth("petID", "pet", 3), "2019-01-Katze-001", "2019-01-Cat-001"},
        {"animal 9 name", nth("name", "pet", 9), "Coco", "Coco"},
        {"animal 7 description", nth("description", "pet", 7), "<p>Hier steht die Beschreibung</p>",
         "Here is the description."},
        {"animal 4 neutered", nth("neutered", "pet", 4), "Kastriert", "Neutered"},
        {"vaccination", nth("vaccination", "vaccination", 1), "Tollwut", "Rabies"},
        {"vaccination note", nth("note", "vaccination", 1), "Gültigkeit: 3 Jahre",
         "Validity: 3 years"},
        {"test kind", nth("kind", "test", 1), "Leishmaniose Titer", "Leishmania Titer"},
        {"dosage", nth("dosage", "medication", 1), "2 x 1 Tbl. tgl.", "2 x 1 daily."},
        {"diagnosis", nth("diagnosis", "treatment", 1), "Leishmaniose", "Leishmaniose"},
        {"reminder reference", nth("ref", "reminder", 1), "Hund Bronson", "Dog Bronson"},
        {"reminder priority", nth("priority", "reminder", 1), "Normal", "Normal"},
        {"reminder page", nth("tabname", "reminder", 1), "pet", "pet"},
        {"reminder time", nth("datetime", "reminder", 1), "2020-10-01 10:00:00",
         "2020-10-01 10:00:00"},
        {"association's name", nth("substr(name, -5)", "prefs", 1), " e.V.", " e.V."},
        {"association's city", nth("city || '/' || country", "prefs", 1), "Berlin/DE", "Berlin/DE"},
        {"animal-number scheme", nth("numbering", "prefs", 1), "JJJJ-ART-xxxx", "YYYY-GENRE-xxxx"},
        {"pet registry", nth("petregister", "prefs", 1), "TASSO", "TASSO"},
    };
    for (const Case& c : cases) {
        // The expected texts contain umlauts, such as `Männlich`, so their bytes are decoded
        // explicitly as UTF-8.
        QTest::addRow("German: %s", c.what) << "de" << c.query << QString::fromUtf8(c.german);
        QTest::addRow("English: %s", c.what) << "en" << c.query << QString::fromUtf8(c.english);
    }
    // Any language but German gets the English set.
    QTest::newRow("French: animal 1 state") << "fr" << nth("state", "pet", 1) << "Rehomed";
    // Together with the row before it, this checks a pet text and a people text, so the fallback
    // to English is seen in more than one table.
    QTest::newRow("French: person 9 salutation") << "fr" << nth("salutation", "people", 9) << "Mr.";
    // The link states are these English words in the German set too.
    QTest::newRow("German: adopter's link") << "de" << nth("state", "people_x_pet", 1) << "Rehomed";
    // The links are checked for German only, as the English set has none to query.
    QTest::newRow("German: former owner's link")
        << "de" << nth("state", "people_x_pet", 2) << "Handing in from private";
}

void TestDemoData::textsOfTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, query);
    QFETCH(QString, expected);
    DemoHome demo(language);
    demo.core.DB_Demodata();

    const RowSet rows = demo.select(query);
    // An OFFSET past the last record gives no row at all, so this separates a missing record from
    // a wrong text.
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.text("v"), expected);
}

// The lists themselves are named differently in each language, for example `Tierstatus` and
// `Petstate`, so every case carries both names.
void TestDemoData::valuesAreEntriesOfTheLanguagesLists_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("list");

    struct Case {
        const char* column;
        const char* table;
        const char* germanList;
        const char* englishList;
    };
    const Case cases[] = {
        {"state", "pet", "Tierstatus", "Petstate"},
        {"genre", "pet", "Tierart", "Petgenre"},
        {"intake_kind", "pet", "Tieraufnahme", "Petintake"},
        {"status", "people", "Personstatus", "Personstate"},
        {"numbering", "prefs", "Nummerierung", "Numbering"},
        {"petregister", "prefs", "Tierregister", "Petregister"},
    };
    for (const Case& c : cases) {
        QTest::addRow("German %s.%s", c.table, c.column)
            << "de" << c.column << c.table << c.germanList;
        QTest::addRow("English %s.%s", c.table, c.column)
            << "en" << c.column << c.table << c.englishList;
    }
}

// The pages offer these columns from value lists and compare the stored texts
// with the list entries, so every demo text must be one of them.
void TestDemoData::valuesAreEntriesOfTheLanguagesLists() {
    // In `valuelist`, the column `value` holds the name of the list and `name` holds the entry.
    // The test looks up each distinct text that the demo data stores in the column among the
    // entries of its list.
    QFETCH(QString, language);
    QFETCH(QString, column);
    QFETCH(QString, table);
    QFETCH(QString, list);
    DemoHome demo(language);
    // Checked before the demo data is written, so the list must come with the new database. It
    // also tells a missing or misnamed list apart from a missing entry.
    QVERIFY(
        !demo.select(QStringLiteral("SELECT ID FROM valuelist WHERE value = ?"), {list}).isEmpty());
    demo.core.DB_Demodata();

    const RowSet used =
        demo.select(QStringLiteral("SELECT DISTINCT %1 AS v FROM %2").arg(column, table));
    // Without this, an empty table would skip the loop and pass without checking anything.
    QVERIFY(used.rowCount() > 0);
    for (int row = 0; row < used.rowCount(); ++row) {
        const QString value = used.text(row, "v");
        const RowSet entry = demo.select(
            QStringLiteral("SELECT ID FROM valuelist WHERE value = ? AND name = ?"), {list, value});
        QVERIFY2(entry.rowCount() > 0, qPrintable(value + QStringLiteral(" is not in ") + list));
    }
}

// Writes both sets into separate databases and compares only what must not depend on the language.
// Columns with translated texts, such as salutation, status or breed, are left out of the queries.
void TestDemoData::sameRecordsInEveryLanguage() {
    // `people_x_pet` is missing here because only the German set fills it. The `NULL` selected
    // next to the test's date pads that part to two columns, as all parts of a UNION need the same
    // number.
    const QStringList queries = {
        // every table's GUIDs in the order written
        QStringLiteral("SELECT 'people', GUID FROM people UNION ALL SELECT 'pet', GUID FROM pet "
                       "UNION ALL SELECT 'vaccination', GUID FROM vaccination UNION ALL SELECT "
                       "'test', GUID FROM test UNION ALL SELECT 'medication', GUID FROM medication "
                       "UNION ALL SELECT 'treatment', GUID FROM treatment UNION ALL SELECT "
                       "'reminder', GUID FROM reminder UNION ALL SELECT 'prefs', GUID FROM prefs"),
        // people differ in salutation and status only
        QStringLiteral("SELECT GUID, city, country, firstname, lastname, street, zip, title, "
                       "martial_status, status2, status3 FROM people ORDER BY ID"),
        QStringLiteral("SELECT GUID, name, cross, day_of_birth, intake_day, size, weight, "
                       "transponder, day_of_death, rehome_day FROM pet ORDER BY ID"),
        QStringLiteral("SELECT date, reminder FROM vaccination UNION ALL SELECT date, NULL FROM "
                       "test UNION ALL SELECT date_start, date_end FROM medication UNION ALL "
                       "SELECT date, reminder FROM treatment"),
        QStringLiteral("SELECT chairman, street, zip, city, phone, fax, iban, register, "
                       "tax_number, petregister FROM prefs"),
    };
    QList<QStringList> german;
    {
        // The block ends the life of the German home before the English one is created. Only the
        // collected texts are carried over, and the language switch cannot affect a German
        // database still in use.
        DemoHome demo(QStringLiteral("de"));
        demo.core.DB_Demodata();
        for (const QString& query : queries)
            german.append(demo.cells(query));
    }
    DemoHome demo(QStringLiteral("en"));
    demo.core.DB_Demodata();
    for (int i = 0; i < queries.size(); ++i) {
        // Two empty results would compare equal, so each query must have found something.
        QVERIFY(!german.at(i).isEmpty());
        QCOMPARE(demo.cells(queries.at(i)), german.at(i));
    }
}

// Uses the German set because it is the one with links between people and animals.
void TestDemoData::recordsReferToEachOther() {
    DemoHome demo(QStringLiteral("de"));
    demo.core.DB_Demodata();

    // Every record has a GUID of its own, of the form the program's GUIDs have.
    const QStringList guids = demo.cells(QStringLiteral(
        "SELECT GUID FROM people UNION ALL SELECT GUID FROM pet UNION ALL SELECT GUID FROM "
        "people_x_pet UNION ALL SELECT GUID FROM vaccination UNION ALL SELECT GUID FROM test UNION "
        "ALL SELECT GUID FROM medication UNION ALL SELECT GUID FROM treatment UNION ALL SELECT "
        "GUID FROM reminder UNION ALL SELECT GUID FROM prefs"));
    // 23 people, 9 animals, 2 links, one row in each of the five tables from `vaccination` to
    // `reminder`, and one preferences row: 40 in all.
    QCOMPARE(guids.size(), 23 + 9 + 2 + 5 + 1);
    // A set drops duplicates, so equal sizes mean that no GUID occurs twice, not even in two
    // different tables.
    QCOMPARE(QSet<QString>(guids.begin(), guids.end()).size(), guids.size());
    // 32 upper-case hexadecimal digits, without hyphens or braces.
    static const QRegularExpression form(QStringLiteral("^[0-9A-F]{32}$"));
    for (const QString& guid : guids)
        QVERIFY2(form.match(guid).hasMatch(), qPrintable(guid));

    // Bronson (animal 1) holds the medical records and the reminder; the links
    // join person 1 with Bronson and person 2 with Bianca (animal 2).
    const auto guidOf = [&](const char* table, int row) {
        // `row` counts from 1 in ID order, so the checks below compare against GUIDs read from the
        // database and not against literals.
        return demo
            .select(QStringLiteral("SELECT GUID FROM %1 ORDER BY ID LIMIT 1 OFFSET %2")
                        .arg(QLatin1String(table))
                        .arg(row - 1))
            .text("GUID");
    };
    const QString bronson = guidOf("pet", 1);
    // Five single-row tables give five lines, and each must be Bronson's GUID.
    QCOMPARE(demo.cells(QStringLiteral(
                 "SELECT pet_GUID FROM vaccination UNION ALL SELECT pet_GUID FROM test UNION ALL "
                 "SELECT pet_GUID FROM medication UNION ALL SELECT pet_GUID FROM treatment UNION "
                 "ALL SELECT tab_GUID FROM reminder")),
             QStringList(5, bronson));
    QCOMPARE(demo.cells(QStringLiteral("SELECT treatment_GUID FROM medication")),
             QStringList{guidOf("treatment", 1)});
    // The last two cells are the donor and receiver flags. Person 1 took Bronson in and has `0|1`;
    // person 2 gave Bianca away and has `1|0`.
    QCOMPARE(demo.cells(QStringLiteral("SELECT people_GUID, pet_GUID, date, donor, receiver FROM "
                                       "people_x_pet ORDER BY ID")),
             (QStringList{guidOf("people", 1) + QStringLiteral("|") + bronson +
                              QStringLiteral("|2020-10-01|0|1"),
                          guidOf("people", 2) + QStringLiteral("|") + guidOf("pet", 2) +
                              QStringLiteral("|2020-05-01|1|0")}));
}

// Fills the database with a user's own records and preferences first, then checks that the former
// survive the demo data and the latter do not.
void TestDemoData::keepsExistingRecordsButReplacesThePreferences() {
    DemoHome demo(QStringLiteral("de"));
    Database& db = demo.db();
    db.execute(QStringLiteral("INSERT INTO people (GUID, lastname, zip) VALUES (?, ?, ?)"),
               {QStringLiteral("00000000000000000000000000000001"), QStringLiteral("Eigen"),
                QStringLiteral("01234")});
    db.execute(QStringLiteral("INSERT INTO pet (GUID, petID, name) VALUES (?, ?, ?)"),
               {QStringLiteral("00000000000000000000000000000002"), QStringLiteral("21/001"),
                QStringLiteral("Struppi")});
    // The values are chosen to be the opposite of what the demo row must hold: `exemption` gets a
    // text and must end up NULL, while `bic` gets NULL and must end up an empty text. A leftover
    // from the old row would therefore show.
    db.execute(QStringLiteral("UPDATE prefs SET name = ?, numbering = ?, petregister = ?, "
                              "exemption = ?, bic = ?"),
               {QStringLiteral("Tierheim Musterstadt"), QStringLiteral("JJ/xxx"),
                QStringLiteral("FINDEFIX"), QStringLiteral("yes"), QVariant()});
    // A second row shows that the whole table is cleared, not just one row overwritten.
    db.execute(QStringLiteral("INSERT INTO prefs (GUID, name) VALUES (?, ?)"),
               {QStringLiteral("00000000000000000000000000000003"), QStringLiteral("Second row")});
    const QStringList ownRecords = {
        QStringLiteral("SELECT GUID, lastname, zip FROM people WHERE lastname = 'Eigen'"),
        QStringLiteral("SELECT GUID, petID, name FROM pet WHERE name = 'Struppi'"),
    };
    QList<QStringList> before;
    for (const QString& query : ownRecords)
        before.append(demo.cells(query));
    const QStringList oldPrefsGuids = demo.cells(QStringLiteral("SELECT GUID FROM prefs"));
    // Matches the old scheme in the database, so the check after the run can tell whether
    // `DB_Demodata()` touched the running program's copy.
    demo.core.mNumbering = QStringLiteral("JJ/xxx");

    demo.core.DB_Demodata();

    for (int i = 0; i < ownRecords.size(); ++i)
        QCOMPARE(demo.cells(ownRecords.at(i)), before.at(i));
    const RowSet prefs = demo.select(QStringLiteral("SELECT * FROM prefs"));
    QCOMPARE(prefs.rowCount(), 1);
    // Neither of the two old GUIDs may remain, so the row is a new record and not an updated one.
    QVERIFY(!oldPrefsGuids.contains(prefs.text("GUID")));
    QVERIFY(prefs.text("name").endsWith(QLatin1String("e.V.")));
    QCOMPARE(prefs.text("numbering"), QStringLiteral("JJJJ-ART-xxxx"));
    QCOMPARE(prefs.text("petregister"), QStringLiteral("TASSO"));
    // Only a later read of the row brings the association into the running program.
    QCOMPARE(demo.core.mNumbering, QStringLiteral("JJ/xxx"));

    // These columns must be NULL, as opposed to the next group, which must hold an empty text. The
    // two are different stored values in SQL, and a query with `IS NULL` finds only the first.
    const char* const nullColumns[] = {"exemption",  "fullname",        "notification",
                                       "permission", "permission_date", "printer",
                                       "purpose",    "supervisory",     "tax_office"};
    for (const char* column : nullColumns)
        QVERIFY2(prefs.value(0, column).isNull(), column);
    const char* const emptyColumns[] = {"bic",   "logo",        "mobile",
                                        "other", "sepa_number", "vat_number"};
    for (const char* column : emptyColumns) {
        // The NULL check comes first because an empty text alone would not show which of the two
        // groups the column belongs to.
        QVERIFY2(!prefs.value(0, column).isNull(), column);
        QVERIFY2(prefs.text(column).isEmpty(), column);
    }
    const char* const filledColumns[] = {"bank",     "chairman", "street",   "zip",
                                         "phone",    "fax",      "email",    "paypal",
                                         "homepage", "iban",     "register", "tax_number"};
    for (const char* column : filledColumns)
        QVERIFY2(!prefs.text(column).isEmpty(), column);
    QVERIFY(prefs.text("homepage").startsWith(QLatin1String("https://")));
    // The prefix 030, one space and exactly nine digits.
    static const QRegularExpression berlinNumber(QStringLiteral("^030 \\d{9}$"));
    QVERIFY(berlinNumber.match(prefs.text("phone")).hasMatch());
    QVERIFY(berlinNumber.match(prefs.text("fax")).hasMatch());
    // Checks the shape only, not the check digits: `DE` and two digits, groups of four, then an
    // optional shorter group. A 22-character German IBAN has four full groups and a last one of
    // two digits.
    QVERIFY(QRegularExpression(QStringLiteral("^DE\\d\\d( \\d{4})+( \\d{1,3})?$"))
                .match(prefs.text("iban"))
                .hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+/\\d+/\\d+$"))
                .match(prefs.text("tax_number"))
                .hasMatch());
}

// `typeof` gives SQLite's storage class and `quote` the value as an SQL literal. Texts therefore
// appear in single quotes, and an empty text shows as `''` where NULL would show as `NULL`.
void TestDemoData::storedTypes_data() {
    QTest::addColumn<QString>("query"); // answers the stored type `t` and the value `v`
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");

    // `%1` occurs twice and a single `arg` fills both places. `row` counts from 1.
    const auto animal = [](const char* column, int row) {
        return QStringLiteral("SELECT typeof(%1) AS t, quote(%1) AS v FROM pet ORDER BY ID LIMIT 1 "
                              "OFFSET %2")
            .arg(QLatin1String(column))
            .arg(row - 1);
    };
    // One type and one value across a whole column.
    const auto all = [](const char* column, const char* table) {
        // DISTINCT folds equal values into one, so a uniform column gives a single item. A column
        // mixing numbers and texts would give a list such as `real,text` and fail.
        return QStringLiteral("SELECT group_concat(DISTINCT typeof(%1)) AS t, "
                              "group_concat(DISTINCT quote(%1)) AS v FROM %2")
            .arg(QLatin1String(column), QLatin1String(table));
    };

    QTest::newRow("first weight is a number") << animal("weight", 1) << "real"
                                              << "29.0";
    // A number with a decimal comma does not read as a number in SQLite, so it stays text whatever
    // type the column declares. The first animal's weight is stored as a real instead.
    QTest::newRow("weight with a decimal comma") << animal("weight", 2) << "text"
                                                 << "'3,75'";
    QTest::newRow("another one") << animal("weight", 3) << "text"
                                 << "'4,25'";
    QTest::newRow("size is text") << animal("size", 1) << "text"
                                  << "'65'";
    // Animal 3 has the state `Verstorben`, yet its day of death is an empty text and not a date or
    // NULL.
    QTest::newRow("dead animal has no day of death") << animal("day_of_death", 3) << "text"
                                                     << "''";
    QTest::newRow("no animal is rehomed by date") << all("rehome_day", "pet") << "text"
                                                  << "''";
    QTest::newRow("no animal is a cross") << all("cross", "pet") << "text"
                                          << "'false'";
    QTest::newRow("people's country") << all("country", "people") << "text"
                                      << "'DE'";
    QTest::newRow("medication costs") << all("costs", "medication") << "real"
                                      << "0.0";
    QTest::newRow("treatment costs") << all("costs", "treatment") << "real"
                                     << "0.0";
    QTest::newRow("treatment without vet") << all("people_GUID", "treatment") << "text"
                                           << "''";
    QTest::newRow("reminder does not repeat") << all("interval", "reminder") << "text"
                                              << "''";
    QTest::newRow("reminder without recipient") << all("user_GUID", "reminder") << "text"
                                                << "''";
    QTest::newRow("medication note") << all("note", "medication") << "text"
                                     << "''";
    // Each link contributes one item: two type names run together, and two flags run together.
    // `01,10` is therefore the receiver's link followed by the donor's.
    QTest::newRow("link flags") << "SELECT group_concat(typeof(donor) || typeof(receiver)) AS t, "
                                   "group_concat(donor || receiver) AS v FROM people_x_pet"
                                << "integerinteger,integerinteger"
                                << "01,10";
    // A GLOB match counts as 1 and a miss as 0, so the sum is the number of matching rows. It must
    // reach all 23 people.
    QTest::newRow("postcodes are five-digit texts")
        << "SELECT group_concat(DISTINCT typeof(zip)) AS t, "
           "SUM(zip GLOB '[0-9][0-9][0-9][0-9][0-9]') AS v FROM people"
        << "text"
        << "23";
    // Stored as a number, such a postcode would lose its zero and no longer match the pattern.
    QTest::newRow("one postcode keeps its leading zero")
        << "SELECT group_concat(DISTINCT typeof(zip)) AS t, COUNT(*) AS v FROM people "
           "WHERE zip GLOB '0[0-9][0-9][0-9][0-9]'"
        << "text"
        << "1";
    // Here `t` carries a count and not a type: nine different transponders, of which nine match
    // the pattern of 15 digits.
    QTest::newRow("transponders: 15 digits, each its own")
        << "SELECT COUNT(DISTINCT transponder) AS t, SUM(transponder GLOB '" +
               QStringLiteral("[0-9]").repeated(15) + "') AS v FROM pet"
        << "9"
        << "9";
    // These are the weights of animals 2 and 3 checked above; no other animal may have one.
    QTest::newRow("two weights with a decimal comma")
        << "SELECT group_concat(DISTINCT typeof(weight)) AS t, COUNT(*) AS v FROM pet "
           "WHERE weight LIKE '%,%'"
        << "text"
        << "2";
}

void TestDemoData::storedTypes() {
    QFETCH(QString, query);
    QFETCH(QString, type);
    QFETCH(QString, value);
    DemoHome demo(QStringLiteral("de"));
    demo.core.DB_Demodata();

    const RowSet rows = demo.select(query);
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.text("t"), type);
    QCOMPARE(rows.text("v"), value);
}

// The failures are spread over the run, from the first person to the commit, when all rows have
// been written but not yet made permanent.
void TestDemoData::failureWritesNothing_data() {
    QTest::addColumn<QString>("failingStatement"); // the start of the statement that fails
    QTest::addColumn<bool>("dropReminderTable");

    // The empty statement text means that no tracer is set; the error comes from the database
    // itself when the table is not found.
    QTest::newRow("reminder table missing") << QString() << true;
    // This is also the beginning of `INSERT INTO people_x_pet`, but the first match throws and
    // ends the run.
    QTest::newRow("first person") << "INSERT INTO people" << false;
    QTest::newRow("an animal") << "INSERT INTO pet" << false;
    QTest::newRow("a link") << "INSERT INTO people_x_pet" << false;
    QTest::newRow("clearing the preferences") << "DELETE FROM prefs" << false;
    QTest::newRow("the association's row") << "REPLACE INTO prefs" << false;
    QTest::newRow("committing") << "COMMIT" << false;
}

void TestDemoData::failureWritesNothing() {
    QFETCH(QString, failingStatement);
    QFETCH(bool, dropReminderTable);
    DemoHome demo(QStringLiteral("de"));
    // Taken before the table is dropped, since counting its rows needs it to exist.
    const QStringList before = demo.snapshot();
    if (dropReminderTable)
        demo.db().execute(QStringLiteral("DROP TABLE reminder"));

    int failures = 0;
    if (!failingStatement.isEmpty()) {
        // The tracer receives the text of the statements, and throwing from it stands in for a
        // database error at a chosen point. It captures local variables by reference, so it must
        // be removed before they go out of scope.
        Database::setTracer([&](const QString& sql) {
            if (sql.startsWith(failingStatement)) {
                ++failures;
                throw DatabaseError(1, QStringLiteral("disk on fire"));
            }
        });
    }
    QVERIFY_THROWS_EXCEPTION(DatabaseError, demo.core.DB_Demodata());
    // Removed at once so that the statements below run undisturbed.
    Database::setTracer({});
    // Shows that the exception came from the chosen statement, and that the statement was not
    // tried again afterwards.
    if (!failingStatement.isEmpty())
        QCOMPARE(failures, 1);

    // Three columns are enough, because `snapshot()` only counts the rows of this table.
    if (dropReminderTable) // put it back, empty, so the tables can be compared
        demo.db().execute(QStringLiteral("CREATE TABLE reminder (ID integer NOT NULL PRIMARY KEY, "
                                         "GUID VARCHAR, tab_GUID VARCHAR NOT NULL)"));
    // Row counts and every preferences cell must be as before, so even a failure after `DELETE
    // FROM prefs` has to bring the old row back.
    QCOMPARE(demo.snapshot(), before);
    // No transaction is left open: the connection takes the next one.
    demo.db().execute(QStringLiteral("BEGIN IMMEDIATE"));
    // Ends the trial transaction. SQLite does not nest transactions, so the `BEGIN` before it
    // would have thrown if one had still been open.
    demo.db().execute(QStringLiteral("ROLLBACK"));
}

// Creates a `main` with a `QCoreApplication`, so the test runs without a display. The `.moc` file
// is included because the class with `Q_OBJECT` is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDemoData)
#include "tst_demodata.moc"
