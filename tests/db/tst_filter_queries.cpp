// The animal and people filters' statements: criteria in, exact SQL and
// values out (each clause alone, all in order, none; open ranges; numbers
// read from text; every stored form of true; an unreadable bound), and each
// statement run on a small database for the rows it finds.

#include "ListData.h"

#include "db/PeopleFilterQuery.h"
#include "db/PetFilterQuery.h"
#include "db/PetStore.h"

#include <QTest>

#include <functional>
#include <memory>

using PetEdit = std::function<void(PetFilterCriteria&)>;
using PeopleEdit = std::function<void(PeopleFilterCriteria&)>;
// QTest carries the cells of a data table through Qt's meta-type system, so the function types and
// the field enum used as columns are declared to it here, at file level and before the first
// addColumn or QFETCH that names them.
Q_DECLARE_METATYPE(PetEdit)
Q_DECLARE_METATYPE(PeopleEdit)
Q_DECLARE_METATYPE(PetFilterQuery::Field)

namespace {

// The column list is spelled out by hand rather than taken from PetFilterQuery::columns(), so a
// column added, dropped or moved there makes these tests fail until the change is repeated here.
const QString kPetSelect =
    QStringLiteral("SELECT GUID, petID, name, genre, breed, cross, state, transponder, "
                   "intake_day, size, weight, neutered, sex FROM pet");
const QString kPeopleSelect = QStringLiteral("SELECT GUID, lastname, firstname, street, country, "
                                             "zip, city, status, status2, status3 FROM people");

// The number a text column holds, as the statements test it and read it.
QString numberGuard(const QString& column) {
    // The decimal comma becomes a point and outer blanks go first, since the guard and the CAST
    // both work on this form: " 45,5" turns into "45.5".
    const QString text = QStringLiteral("TRIM(REPLACE(%1, ',', '.'))").arg(column);
    // Three tests stand before the CAST: at least one digit, nothing but digits and points, and no
    // second point. They are needed because SQLite casts a text that is no number to 0 and "45 cm"
    // to 45, which would put such rows into a range. The fragment ends with the bare CAST, so the
    // caller appends the comparison and puts brackets around the whole.
    return QStringLiteral("%1 GLOB '*[0-9]*' AND %1 NOT GLOB '*[^0-9.]*' AND %1 NOT GLOB '*.*.*' "
                          "AND CAST(%1 AS REAL)")
        .arg(text);
}

// The two locales differ in what matters here, the decimal sign: a point in the English one, a
// comma in the German one.
const QLocale kEnglish(QLocale::English, QLocale::UnitedKingdom);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// The values of the column `column` of the rows a statement answers, in its
// order.
QStringList column(Database& db, const ListQuery& query, const QString& column) {
    // The values are bound in the order of the question marks, so running the statement here also
    // checks that the two parts of a ListQuery fit together.
    const RowSet rows = db.select(query.sql, query.values);
    QStringList texts;
    for (int row = 0; row < rows.rowCount(); ++row)
        texts.append(rows.text(row, column));
    // A NULL comes out as an empty text, which is why the person without a last name appears as ""
    // in the expected lists.
    return texts;
}

} // namespace

// Each slot ending in _data fills the table for the slot of the same name without the ending,
// which then runs once per row. Some slots compare the built SQL and its values, others store a
// few rows and compare what the statement finds, so a change in the wording of a clause and a
// change in its effect show up separately.
class TestFilterQueries : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init() can build a new database for each run, one data row counting
    // as one run; rows stored by one run are not seen by the next.
    std::unique_ptr<ListHome> m_home;
    // Usable just between init() and cleanup(). QTest calls the _data slots outside that span,
    // when the pointer is null, so they must not touch the database.
    Database& db() { return m_home->db(); }

    // The ID is put into a copy of the columns and replaces a petID already given there. The GUID
    // that ListData::pet returns is not needed by the callers of this helper.
    void pet(const QString& petID, const QVariantMap& more) {
        QVariantMap columns = more;
        columns.insert(QStringLiteral("petID"), petID);
        ListData::pet(db(), columns);
    }
    // Goes the whole way from criteria to rows. The default locale suits criteria without a
    // decimal comma; a bound such as "45,5" needs kGerman passed in.
    QStringList petIDs(const PetFilterCriteria& criteria, const QLocale& locale = kEnglish) {
        const PetFilterQuery::Result built = PetFilterQuery::build(criteria, locale);
        // The marker keeps two outcomes apart: a statement that found nothing gives an empty list,
        // while criteria that led to no statement give this one text, which matches none of the
        // expected lists. An unreadable bound ends here too.
        if (built.query.isEmpty())
            return {QStringLiteral("no statement")};
        return column(db(), built.query, QStringLiteral("petID"));
    }
    // The people filter has no number ranges, so its build takes no locale and has no unreadable
    // field to report.
    QStringList lastnames(const PeopleFilterCriteria& criteria) {
        const ListQuery query = PeopleFilterQuery::build(criteria);
        if (query.isEmpty())
            return {QStringLiteral("no statement")};
        return column(db(), query, QStringLiteral("lastname"));
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    // QTest calls this after a failed run as well, so a failing row does not leave its database to
    // the next one.
    void cleanup() { m_home.reset(); }

    // ------------------------------------------------------------ animals

    void petClauses_data() {
        // A row holds a function that changes fresh criteria instead of the criteria themselves,
        // so it names just the fields it is about and the rest keep their defaults. The expected
        // condition is given without the word WHERE, which petClauses() adds.
        QTest::addColumn<PetEdit>("edit");
        QTest::addColumn<QString>("where");
        QTest::addColumn<SqlValues>("values");
        const QDate from(2024, 1, 1);
        const QDate to(2024, 1, 31);
        // A choice from a list is passed on without added wildcards, so LIKE has to match the
        // whole column, though it ignores the case of A to Z.
        QTest::newRow("state") << PetEdit([](auto& c) { c.state = "Shelter"; }) << "state LIKE ?"
                               << SqlValues{"Shelter"};
        QTest::newRow("genre") << PetEdit([](auto& c) { c.genre = "Dog"; }) << "genre LIKE ?"
                               << SqlValues{"Dog"};
        QTest::newRow("breed") << PetEdit([](auto& c) { c.breed = "Pug"; }) << "breed LIKE ?"
                               << SqlValues{"Pug"};
        // One tick box needs two values: LIKE with "True" covers the spellings that differ in
        // case, and the second comparison covers a stored "1".
        QTest::newRow("cross") << PetEdit([](auto& c) { c.cross = true; })
                               << "(cross LIKE ? OR cross = ?)" << SqlValues{"True", "1"};
        QTest::newRow("sex") << PetEdit([](auto& c) { c.sex = "Male"; }) << "sex LIKE ?"
                             << SqlValues{"Male"};
        QTest::newRow("neutered") << PetEdit([](auto& c) { c.neutered = "Neutered"; })
                                  << "neutered LIKE ?" << SqlValues{"Neutered"};
        // The wildcard is added at the end alone, so an animal's name is searched from its
        // beginning: "Re" finds "Rex" but not "Andrea".
        QTest::newRow("name begins")
            << PetEdit([](auto& c) { c.name = "Re"; }) << "name LIKE ?" << SqlValues{"Re%"};
        // A blank counts as input and is not trimmed away; it must give a condition, not be taken
        // for an empty field.
        QTest::newRow("name of one blank")
            << PetEdit([](auto& c) { c.name = " "; }) << "name LIKE ?" << SqlValues{" %"};
        // Wildcards on both sides, unlike the name: part of a chip number is enough, wherever it
        // stands.
        QTest::newRow("chip holds") << PetEdit([](auto& c) { c.transponder = "276"; })
                                    << "transponder LIKE ?" << SqlValues{"%276%"};
        // Two bounds share one BETWEEN, so the guarded number expression is written once. The
        // typed texts arrive as the numbers 40.0 and 50.0.
        QTest::newRow("size both") << PetEdit([](auto& c) {
            c.sizeFrom = "40";
            c.sizeTo = "50";
        }) << "(" + numberGuard("size") + " BETWEEN ? AND ?)"
                                   << SqlValues{40.0, 50.0};
        QTest::newRow("size lower only") << PetEdit([](auto& c) { c.sizeFrom = "40"; })
                                         << "(" + numberGuard("size") + " >= ?)" << SqlValues{40.0};
        QTest::newRow("size upper only") << PetEdit([](auto& c) { c.sizeTo = "45.5"; })
                                         << "(" + numberGuard("size") + " <= ?)" << SqlValues{45.5};
        QTest::newRow("weight both") << PetEdit([](auto& c) {
            c.weightFrom = "2";
            c.weightTo = "10.25";
        }) << "(" + numberGuard("weight") + " BETWEEN ? AND ?)"
                                     << SqlValues{2.0, 10.25};
        // The dates are captured by value because the function is called later, from petClauses(),
        // when the locals of this slot are gone. Capturing them by reference would leave it
        // reading dead variables.
        QTest::newRow("birth both") << PetEdit([=](auto& c) {
            c.bornFrom = from;
            c.bornTo = to;
        }) << "day_of_birth BETWEEN ? AND ?"
                                    << SqlValues{"2024-01-01", "2024-01-31"};
        QTest::newRow("intake lower only: an unchecked upper date is no bound")
            << PetEdit([=](auto& c) { c.intakeFrom = from; }) << "intake_day >= ?"
            << SqlValues{"2024-01-01"};
        // With an upper bound alone the empty text must be shut out by name, since '' sorts before
        // each date and would pass "<=". A lower bound needs no such test: '' fails it by itself,
        // and NULL fails both.
        QTest::newRow("rehome upper only")
            << PetEdit([=](auto& c) { c.rehomeTo = to; })
            << "(rehome_day <> '' AND rehome_day <= ?)" << SqlValues{"2024-01-31"};
        // A typed "%" matches every text, NULL included: no condition needed.
        QTest::newRow("name %: every animal")
            << PetEdit([](auto& c) { c.name = "%"; }) << QString() << SqlValues{};
    }

    void petClauses() {
        QFETCH(PetEdit, edit);
        QFETCH(QString, where);
        QFETCH(SqlValues, values);
        PetFilterCriteria criteria;
        edit(criteria);
        const PetFilterQuery::Result built = PetFilterQuery::build(criteria, kEnglish);
        QCOMPARE(built.unreadable, PetFilterQuery::Field::None);
        // An empty expectation means a statement without WHERE that lists all animals. That
        // differs from criteria with nothing filled in, which give no statement at all.
        QCOMPARE(built.query.sql, kPetSelect + (where.isEmpty() ? QString() : " WHERE " + where) +
                                      " ORDER BY petID");
        QCOMPARE(built.query.values, values);
        // The statement is one the engine takes with exactly these values.
        db().select(built.query.sql, built.query.values);
    }

    // Sets all the criteria at once to fix the order of the clauses. The question marks are filled
    // by position, so moving a clause without moving its value would search the wrong column with
    // it, and a test of single clauses would not notice.
    void petAllClausesInOrder() {
        PetFilterCriteria c;
        c.state = "Shelter";
        c.genre = "Dog";
        c.breed = "Pug";
        c.cross = true;
        c.sex = "Male";
        c.neutered = "Neutered";
        c.name = "Re";
        c.transponder = "276";
        c.sizeFrom = "40";
        c.sizeTo = "50";
        c.weightFrom = "2";
        c.weightTo = "10";
        c.bornFrom = QDate(2020, 1, 1);
        c.bornTo = QDate(2021, 1, 1);
        c.intakeFrom = QDate(2024, 1, 1);
        c.intakeTo = QDate(2024, 2, 1);
        c.rehomeFrom = QDate(2024, 3, 1);
        c.rehomeTo = QDate(2024, 4, 1);
        const ListQuery query = PetFilterQuery::build(c, kEnglish).query;
        // The number guards are written out here instead of coming from numberGuard(), so a
        // mistake in that helper cannot hide an equal one in the query.
        QCOMPARE(
            query.sql,
            QStringLiteral(
                "SELECT GUID, petID, name, genre, breed, cross, state, transponder, intake_day, "
                "size, weight, neutered, sex FROM pet WHERE state LIKE ? AND genre LIKE ? AND "
                "breed LIKE ? AND (cross LIKE ? OR cross = ?) AND sex LIKE ? AND neutered LIKE ? "
                "AND name LIKE ? AND transponder LIKE ? AND (TRIM(REPLACE(size, ',', '.')) GLOB "
                "'*[0-9]*' AND TRIM(REPLACE(size, ',', '.')) NOT GLOB '*[^0-9.]*' AND "
                "TRIM(REPLACE(size, ',', '.')) NOT GLOB '*.*.*' AND CAST(TRIM(REPLACE(size, ',', "
                "'.')) AS REAL) BETWEEN ? AND ?) AND (TRIM(REPLACE(weight, ',', '.')) GLOB "
                "'*[0-9]*' AND TRIM(REPLACE(weight, ',', '.')) NOT GLOB '*[^0-9.]*' AND "
                "TRIM(REPLACE(weight, ',', '.')) NOT GLOB '*.*.*' AND CAST(TRIM(REPLACE(weight, "
                "',', '.')) AS REAL) BETWEEN ? AND ?) AND day_of_birth BETWEEN ? AND ? AND "
                "intake_day BETWEEN ? AND ? AND rehome_day BETWEEN ? AND ? ORDER BY petID"));
        // The tick box for crossbreeds takes two places, "True" and "1", so each value after it
        // stands one place further on than its clause: the lower size bound is the tenth value,
        // index 9.
        QCOMPARE(query.values,
                 (SqlValues{"Shelter", "Dog", "Pug", "True", "1", "Male", "Neutered", "Re%",
                            "%276%", 40.0, 50.0, 2.0, 10.0, "2020-01-01", "2021-01-01",
                            "2024-01-01", "2024-02-01", "2024-03-01", "2024-04-01"}));
        // Bounds travel as numbers, never as text.
        QCOMPARE(query.values.at(9).typeId(), QMetaType::Double);
    }

    // An empty query with Field::None means that nothing was asked for; an empty query with
    // another field means that a bound could not be read. A caller has to look at both to tell
    // them apart.
    void petNothingFilledGivesNoStatement() {
        const PetFilterQuery::Result built = PetFilterQuery::build({}, kEnglish);
        QVERIFY(built.query.isEmpty());
        QVERIFY(built.query.values.isEmpty());
        QCOMPARE(built.unreadable, PetFilterQuery::Field::None);
    }

    void petUnreadableBoundNamesItsField_data() {
        QTest::addColumn<PetEdit>("edit");
        QTest::addColumn<PetFilterQuery::Field>("field");
        QTest::newRow("size from")
            << PetEdit([](auto& c) { c.sizeFrom = "1.2.3"; }) << PetFilterQuery::Field::SizeFrom;
        // The lower bound can be read and the upper one cannot, so the answer must name the upper
        // field and not the pair as a whole.
        QTest::newRow("size to") << PetEdit([](auto& c) {
            c.sizeFrom = "4";
            c.sizeTo = "4-5";
        }) << PetFilterQuery::Field::SizeTo;
        QTest::newRow("weight from")
            << PetEdit([](auto& c) { c.weightFrom = "--3"; }) << PetFilterQuery::Field::WeightFrom;
        // The genre and the lower weight are fine by themselves, yet no part of them may survive:
        // a statement without the bad bound would answer a wider question than the one typed.
        QTest::newRow("weight to, the lower one read") << PetEdit([](auto& c) {
            c.genre = "Dog";
            c.weightFrom = "3";
            c.weightTo = "3.5.1";
        }) << PetFilterQuery::Field::WeightTo;
        // Both bounds are bad and one field is reported. Size is read before weight, so it is the
        // size field.
        QTest::newRow("the first of two") << PetEdit([](auto& c) {
            c.sizeTo = "x.1.1";
            c.weightFrom = "1.1.1";
        }) << PetFilterQuery::Field::SizeTo;
    }

    void petUnreadableBoundNamesItsField() {
        QFETCH(PetEdit, edit);
        QFETCH(PetFilterQuery::Field, field);
        PetFilterCriteria criteria;
        edit(criteria);
        const PetFilterQuery::Result built = PetFilterQuery::build(criteria, kEnglish);
        QCOMPARE(built.unreadable, field);
        // Refusing must leave the SQL and the values empty together; values left over without
        // their statement would no longer belong to anything.
        QVERIFY(built.query.isEmpty());
        QVERIFY(built.query.values.isEmpty());
    }

    // Typed bounds follow the user's locale: a German comma, an English point.
    void petBoundsInTheUsersLocale() {
        // One criteria object serves all three checks, each of which overwrites the same lower
        // bound. Just the values are compared, as the locale affects the reading of the bound and
        // not the stored side.
        PetFilterCriteria c;
        c.sizeFrom = "45,5";
        QCOMPARE(PetFilterQuery::build(c, kGerman).query.values, (SqlValues{45.5}));
        c.sizeFrom = "45.5";
        QCOMPARE(PetFilterQuery::build(c, kEnglish).query.values, (SqlValues{45.5}));
        // Units and blanks around a number are ignored, as everywhere.
        c.sizeFrom = " 45 cm";
        QCOMPARE(PetFilterQuery::build(c, kEnglish).query.values, (SqlValues{45.0}));
    }

    // The stored sizes: a number with a point or a decimal comma; an empty
    // text, NULL or a text that is no number lies in no range.
    void petSizeRangesCompareNumbers_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("found");
        // Compared as texts, "400" would lie between "40" and "50"; as numbers it does not, which
        // leaves 40 and 45.5.
        QTest::newRow("40 to 50: 400 is not in it") << "40"
                                                    << "50" << QStringList{"B", "C"};
        QTest::newRow("from 40") << "40" << QString() << QStringList{"B", "C", "D"};
        // The bound itself belongs to the range, so the animal stored with "45,5" is found.
        QTest::newRow("up to 45,5: the empty size is not 0")
            << QString() << "45,5" << QStringList{"A", "B", "C"};
        // As texts, "40" and "400" both sort before "9" and would be found as well.
        QTest::newRow("up to 9") << QString() << "9" << QStringList{"A"};
        // Bounds the wrong way round are not an error and are not swapped: the statement is built
        // and finds nothing, so the expectation is an empty list and not the "no statement"
        // marker.
        QTest::newRow("lower above upper") << "50"
                                           << "40" << QStringList{};
    }

    void petSizeRangesCompareNumbers() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, found);
        pet("A", {{"size", "9"}});
        pet("B", {{"size", "40"}});
        pet("C", {{"size", "45,5"}});
        pet("D", {{"size", "400"}});
        pet("E", {{"size", ""}});
        pet("F", {{"size", QVariant()}});
        // It holds no digit, so the first test of the guard drops it. Cast without the guard it
        // would be 0 and turn up under "up to 9".
        pet("G", {{"size", "n/a"}});
        // A unit is ignored in a typed bound but not in a stored size: the blank and the letters
        // fail the guard, so this animal is missing from 40 to 50 although a plain CAST would read
        // 45.
        pet("H", {{"size", "45 cm"}});
        PetFilterCriteria c;
        c.sizeFrom = from;
        c.sizeTo = to;
        QCOMPARE(petIDs(c, kGerman), found);
    }

    // Weights are kept as numbers, or as a text typed with a decimal comma.
    void petWeightRanges() {
        // REPLACE works on the text form of a stored number, so 4.5 and 12 pass through the same
        // guard as a typed "3,2" and are cast back to numbers.
        pet("A", {{"weight", 4.5}});
        pet("B", {{"weight", 12}});
        pet("C", {{"weight", "3,2"}});
        pet("D", {{"weight", QVariant()}});
        pet("E", {{"weight", "heavy"}});
        PetFilterCriteria c;
        c.weightFrom = "3";
        QCOMPARE(petIDs(c), (QStringList{"A", "B", "C"}));
        // The lower bound of 3 is still set, so this is the range 3 to 5: 12 drops out, while 4.5
        // and 3.2 stay.
        c.weightTo = "5";
        QCOMPARE(petIDs(c), (QStringList{"A", "C"}));
        // With the upper bound left alone, "heavy" and NULL are the rows to watch: a plain CAST
        // would make "heavy" 0, which is below 5.
        c.weightFrom.clear();
        QCOMPARE(petIDs(c), (QStringList{"A", "C"}));
    }

    // Empty and NULL days lie in no range; the bounds include their days.
    void petDayRanges() {
        // Days are stored as year, month, day with leading zeros, so comparing them as texts gives
        // the order of the calendar.
        pet("A", {{"intake_day", "2024-01-10"}});
        pet("B", {{"intake_day", "2024-01-31"}});
        pet("C", {{"intake_day", "2024-02-01"}});
        pet("D", {{"intake_day", ""}});
        pet("E", {{"intake_day", QVariant()}});
        PetFilterCriteria c;
        c.intakeTo = QDate(2024, 1, 31);
        QCOMPARE(petIDs(c), (QStringList{"A", "B"}));
        // Both bounds now name the same day, and the range still holds that day.
        c.intakeFrom = QDate(2024, 1, 31);
        QCOMPARE(petIDs(c), (QStringList{"B"}));
        // Setting a null date takes the bound away again, which leaves "from 31 January on".
        c.intakeTo = QDate();
        QCOMPARE(petIDs(c), (QStringList{"B", "C"}));
    }

    // Three spellings count as true. "False", "0" and NULL match neither half of the condition.
    void petCrossMatchesEveryTrueForm() {
        pet("A", {{"cross", "True"}});
        pet("B", {{"cross", "true"}});
        pet("C", {{"cross", "1"}});
        pet("D", {{"cross", "False"}});
        pet("E", {{"cross", QVariant()}});
        pet("F", {{"cross", "0"}});
        PetFilterCriteria c;
        c.cross = true;
        QCOMPARE(petIDs(c), (QStringList{"A", "B", "C"}));
    }

    // Typed texts: apostrophes as typed, "%" and "_" as wildcards, letter
    // case of A to Z ignored, NULL counting as the empty text; rows by petID.
    void petTextsFindTheirRows_data() {
        QTest::addColumn<PetEdit>("edit");
        QTest::addColumn<QStringList>("found");
        // The apostrophe travels inside a bound value and not in the SQL text, so it needs no
        // doubling and cannot end a string early.
        QTest::newRow("apostrophe")
            << PetEdit([](auto& c) { c.name = "o'b"; }) << QStringList{"P1"};
        QTest::newRow("beginning, any case")
            << PetEdit([](auto& c) { c.name = "RE"; }) << QStringList{"P2", "P3"};
        // The pattern becomes "_e%", an "e" in second place: Rex, rexi and Bello.
        QTest::newRow("underscore is any one letter")
            << PetEdit([](auto& c) { c.name = "_e"; }) << QStringList{"P2", "P3", "P4"};
        // With the wildcard added at the end this is "%x%", so the typed percent turns the search
        // from the beginning into a search anywhere.
        QTest::newRow("percent is any run")
            << PetEdit([](auto& c) { c.name = "%x"; }) << QStringList{"P2", "P3"};
        QTest::newRow("percent alone: all, NULL too")
            << PetEdit([](auto& c) { c.name = "%"; }) << QStringList{"P1", "P2", "P3", "P4", "P5"};
        // "276098" holds 609 in its middle and "609" is the whole number; both are found.
        QTest::newRow("chip anywhere")
            << PetEdit([](auto& c) { c.transponder = "609"; }) << QStringList{"P2", "P4"};
        // The conditions are joined by AND: "rexi" also begins with r, but its genre is Cat.
        QTest::newRow("genre and name") << PetEdit([](auto& c) {
            c.genre = "dog";
            c.name = "r";
        }) << QStringList{"P2"};
        // "Pug mix" stays out because nothing is added to the chosen breed.
        QTest::newRow("an entry matches the whole column")
            << PetEdit([](auto& c) { c.breed = "Pug"; }) << QStringList{"P4"};
    }

    void petTextsFindTheirRows() {
        QFETCH(PetEdit, edit);
        QFETCH(QStringList, found);
        // The animals are stored out of order on purpose of the check: the expected lists are
        // sorted by petID, so a lost ORDER BY would show.
        pet("P5", {{"name", QVariant()}, {"genre", "Cat"}});
        pet("P1", {{"name", "O'Brien"}, {"genre", "Cat"}, {"transponder", "111"}});
        pet("P3", {{"name", "rexi"}, {"genre", "Cat"}, {"breed", "Pug mix"}});
        pet("P2", {{"name", "Rex"}, {"genre", "Dog"}, {"transponder", "276098"}});
        pet("P4", {{"name", "Bello"}, {"genre", "Dog"}, {"breed", "Pug"}, {"transponder", "609"}});
        PetFilterCriteria c;
        edit(c);
        QCOMPARE(petIDs(c), found);
    }

    // The list and the report read what they need by name; the picture stays
    // unread.
    void petRowsReadByTheAnimalList() {
        // Runs the filter's statement through PetStore, the reader of the animal list, and so
        // checks that the columns selected are the ones it looks up by name. The large picture is
        // there to be left out.
        const QString guid = ListData::pet(db(), {{"petID", "K-7"},
                                                  {"name", "Rex"},
                                                  {"cross", "True"},
                                                  {"picture", QByteArray(5000, 'x')}});
        PetFilterCriteria c;
        c.name = "Rex";
        const std::vector<PetListRow> rows =
            PetStore(db()).rows(PetFilterQuery::build(c, kEnglish).query);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front().guid, guid);
        QCOMPARE(rows.front().petID, QStringLiteral("K-7"));
        QCOMPARE(rows.front().cross, QStringLiteral("True"));
        QVERIFY(!PetFilterQuery::columns().contains(QLatin1String("picture")));
    }

    // ------------------------------------------------------------ people

    void peopleClauses_data() {
        QTest::addColumn<PeopleEdit>("edit");
        QTest::addColumn<QString>("where");
        QTest::addColumn<SqlValues>("values");
        // The people filter searches its text columns anywhere, first and last name included,
        // while the animal filter searches names from the beginning.
        QTest::newRow("first name") << PeopleEdit([](auto& c) { c.firstname = "ann"; })
                                    << "firstname LIKE ?" << SqlValues{"%ann%"};
        QTest::newRow("first name of one blank") << PeopleEdit([](auto& c) { c.firstname = " "; })
                                                 << "firstname LIKE ?" << SqlValues{"% %"};
        QTest::newRow("last name") << PeopleEdit([](auto& c) { c.lastname = "O'"; })
                                   << "lastname LIKE ?" << SqlValues{"%O'%"};
        QTest::newRow("street holds") << PeopleEdit([](auto& c) { c.street = "Haupt"; })
                                      << "street LIKE ?" << SqlValues{"%Haupt%"};
        QTest::newRow("country") << PeopleEdit([](auto& c) { c.country = "DE"; })
                                 << "country LIKE ?" << SqlValues{"%DE%"};
        // A typed wildcard is kept as it is and not escaped, so "10%" between the two added signs
        // gives "%10%%", which finds the same rows as "%10%".
        QTest::newRow("zip") << PeopleEdit([](auto& c) { c.zip = "10%"; }) << "zip LIKE ?"
                             << SqlValues{"%10%%"};
        QTest::newRow("city") << PeopleEdit([](auto& c) { c.city = "Ber"; }) << "city LIKE ?"
                              << SqlValues{"%Ber%"};
        QTest::newRow("note holds")
            << PeopleEdit([](auto& c) { c.note = "dogs"; }) << "note LIKE ?" << SqlValues{"%dogs%"};
        // The three states and the marital status are compared with "=", so here the case of the
        // letters counts, unlike in the LIKE clauses above.
        QTest::newRow("status") << PeopleEdit([](auto& c) { c.status = "Member"; }) << "status = ?"
                                << SqlValues{"Member"};
        QTest::newRow("status2") << PeopleEdit([](auto& c) { c.status2 = "Vet"; }) << "status2 = ?"
                                 << SqlValues{"Vet"};
        QTest::newRow("status3") << PeopleEdit([](auto& c) { c.status3 = "Vet"; }) << "status3 = ?"
                                 << SqlValues{"Vet"};
        QTest::newRow("marital status") << PeopleEdit([](auto& c) { c.martialStatus = "Single"; })
                                        << "martial_status = ?" << SqlValues{"Single"};
        QTest::newRow("newsletter") << PeopleEdit([](auto& c) { c.infos = true; })
                                    << "(infos LIKE ? OR infos = ?)" << SqlValues{"True", "1"};
        // A stored day may carry a time after it; cutting it to ten characters leaves the date
        // part, "1980-05-04", to compare.
        QTest::newRow("day of birth")
            << PeopleEdit([](auto& c) { c.born = QDate(1980, 5, 4); })
            << "substr(day_of_birth, 1, 10) = ?" << SqlValues{"1980-05-04"};
    }

    void peopleClauses() {
        QFETCH(PeopleEdit, edit);
        QFETCH(QString, where);
        QFETCH(SqlValues, values);
        PeopleFilterCriteria criteria;
        edit(criteria);
        const ListQuery query = PeopleFilterQuery::build(criteria);
        // WHERE is put in without a test for an empty condition, so a row of this table must
        // expect a condition; one that lists everybody belongs in peopleRowsFound_data().
        QCOMPARE(query.sql, kPeopleSelect + " WHERE " + where + " ORDER BY lastname, firstname");
        QCOMPARE(query.values, values);
        db().select(query.sql, query.values);
    }

    void peopleAllClausesInOrder() {
        // Each field gets a value of its own, so two clauses or values that changed places cannot
        // go unnoticed.
        PeopleFilterCriteria c;
        c.firstname = "a";
        c.lastname = "b";
        c.street = "c";
        c.country = "DE";
        c.zip = "1";
        c.city = "d";
        c.note = "e";
        c.status = "S1";
        c.status2 = "S2";
        c.status3 = "S3";
        c.martialStatus = "Single";
        c.infos = true;
        c.born = QDate(1980, 5, 4);
        const ListQuery query = PeopleFilterQuery::build(c);
        QCOMPARE(query.sql,
                 kPeopleSelect +
                     " WHERE firstname LIKE ? AND lastname LIKE ? AND street LIKE ? AND country "
                     "LIKE ? AND zip LIKE ? AND city LIKE ? AND note LIKE ? AND status = ? AND "
                     "status2 = ? AND status3 = ? AND martial_status = ? AND (infos LIKE ? OR "
                     "infos = ?) AND substr(day_of_birth, 1, 10) = ? ORDER BY lastname, "
                     "firstname");
        // Thirteen criteria give fourteen values, since the newsletter box again binds both "True"
        // and "1".
        QCOMPARE(query.values, (SqlValues{"%a%", "%b%", "%c%", "%DE%", "%1%", "%d%", "%e%", "S1",
                                          "S2", "S3", "Single", "True", "1", "1980-05-04"}));
    }

    void peopleNothingFilledGivesNoStatement() {
        const ListQuery query = PeopleFilterQuery::build({});
        QVERIFY(query.isEmpty());
        QVERIFY(query.values.isEmpty());
    }

    void peopleRowsFound_data() {
        QTest::addColumn<PeopleEdit>("edit");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("apostrophe, any case")
            << PeopleEdit([](auto& c) { c.lastname = "o'b"; }) << QStringList{"O'Brien"};
        QTest::newRow("street in the middle")
            << PeopleEdit([](auto& c) { c.street = "haupt"; }) << QStringList{"Adler", "Berg"};
        QTest::newRow("note at the start")
            << PeopleEdit([](auto& c) { c.note = "Cats"; }) << QStringList{"Adler"};
        // The pattern is "%1_1%": "10115" and "1011" both hold 101, while "1234" has no two ones
        // with a single character between them.
        QTest::newRow("zip wildcard")
            << PeopleEdit([](auto& c) { c.zip = "1_1"; }) << QStringList{"Adler", "Berg"};
        QTest::newRow("each state its own column")
            << PeopleEdit([](auto& c) { c.status2 = "Veterinary"; }) << QStringList{"Berg"};
        // The stored state is "Member", and "=" does not take "member" for it, so nobody is found.
        QTest::newRow("a state equals, case and all")
            << PeopleEdit([](auto& c) { c.status = "member"; }) << QStringList{};
        QTest::newRow("newsletter, every true form") << PeopleEdit([](auto& c) { c.infos = true; })
                                                     << QStringList{"Adler", "Berg", "O'Brien"};
        QTest::newRow("day of birth, first ten characters")
            << PeopleEdit([](auto& c) { c.born = QDate(1980, 5, 4); })
            << QStringList{"Adler", "Berg"};
        // Zorn's city is NULL and he must still be listed. The person without a last name comes
        // first, as SQLite sorts NULL before texts.
        QTest::newRow("percent alone: everybody, NULL too")
            << PeopleEdit([](auto& c) { c.city = "%"; })
            << QStringList{"", "Adler", "Berg", "O'Brien", "Zorn"};
    }

    void peopleRowsFound() {
        QFETCH(PeopleEdit, edit);
        QFETCH(QStringList, found);
        // The people are stored from Z to A, the reverse of the expected order, so the sorting by
        // last name is checked along with the search.
        ListData::person(db(), {{"lastname", "Zorn"}, {"infos", "False"}, {"city", QVariant()}});
        ListData::person(db(), {{"lastname", "O'Brien"},
                                {"infos", "1"},
                                {"street", "Mühlweg 3"},
                                {"zip", "1234"},
                                {"status", "Member"}});
        // This day of birth has a time behind it and Adler's has none; the search for 4 May 1980
        // must find both.
        ListData::person(db(), {{"lastname", "Berg"},
                                {"infos", "true"},
                                {"street", "Am Hauptplatz 2"},
                                {"zip", "1011"},
                                {"status2", "Veterinary"},
                                {"day_of_birth", "1980-05-04 00:00:00"}});
        ListData::person(db(), {{"lastname", "Adler"},
                                {"infos", "True"},
                                {"street", "Hauptstraße 1"},
                                {"zip", "10115"},
                                {"note", "Cats and dogs"},
                                {"status", "Member"},
                                {"day_of_birth", "1980-05-04"}});
        // A person with no last name and no note: a NULL must neither break a search nor drop out
        // of the list of everybody.
        ListData::person(db(), {{"lastname", QVariant()}, {"note", QVariant()}});
        PeopleFilterCriteria c;
        edit(c);
        QCOMPARE(lastnames(c), found);
    }
};

// The guiless main sets up a core application without a display, which is enough for database
// tests. The moc file is included below because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestFilterQueries)
#include "tst_filter_queries.moc"
