// Writing an animal's row without a window: the insert of a new animal with
// its number and picture in one transaction, the update of a stored one,
// the forms the values are stored in, and what neither statement touches.

#include "ListData.h"

#include "db/PetStore.h"
#include "text/strings/PagesStrings.h"

#include <QTest>

#include <memory>

// Writes animals through PetStore::insert() and update() and then asks the engine, column by
// column, what was stored. values() builds a full set of column values, the store writes it, and
// stored() reads back one column with its storage class, which tells an empty text from NULL and a
// number from digits kept as text. init() gives each test a new database, and cleanup() takes away
// a tracer that a failed check left set.
class TestPetSaveStore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }

    // Every column the save writes, empty, with `changes` over it.
    static PetStore::PetValues values(const PetStore::PetValues& changes = {}) {
        PetStore::PetValues all;
        for (const QString& column : PetStore::saveColumns())
            all.insert(column, QString());
        // Has to follow the loop, which would blank it again, and precede the changes, which may
        // set it to True.
        all.insert(QStringLiteral("cross"), QStringLiteral("False"));
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            all.insert(it.key(), it.value());
        return all;
    }

    // A column of the animal's row with its storage class: "text:Bella",
    // "real:12", "null:".
    QString stored(const QString& guid, const QString& column) {
        // A column name cannot be bound, so arg() puts it into the SQL in both places; the GUID is
        // bound. With no matching row both texts read empty and the result is a bare colon, unlike
        // the null: of a NULL.
        const RowSet rows = db().select(QStringLiteral("SELECT typeof(%1) AS kind, %1 AS value "
                                                       "FROM pet WHERE GUID = ?")
                                            .arg(column),
                                        {guid});
        return rows.text(QStringLiteral("kind")) + QLatin1Char(':') +
               rows.text(QStringLiteral("value"));
    }

    static QString guid() { return QStringLiteral("0123456789ABCDEF0123456789ABCDEF"); }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    void cleanup() {
        Database::setTracer({});
        m_home.reset();
    }

    void theStatementsNameTheColumnsInOrder() {
        QCOMPARE(PetStore::saveColumns().size(), 47);
        // Values go to the question marks by position, so a column moved without its value would
        // leave both in the wrong place. Spelling out the list pins the order.
        QVERIFY(PetStore::insertStatement().startsWith(
            QStringLiteral("INSERT INTO pet (GUID, petID, name, genre, breed, fur, colour, sex, "
                           "neutered, size, weight, marks, day_of_birth, place_of_birth, "
                           "day_of_death, death_reason, state, rehoming, check_day, check_open, "
                           "check_person, check_result, transponder, tattoo, ring, passport, "
                           "traces, note, cross, behavior, characteristics, particularity, "
                           "tolerance, intake_kind, intake_day, housing, intake_reason, "
                           "transport_day, transport_kind, transport_number, "
                           "transport_peopleGUID, transport_place, day_of_registration, register, "
                           "rehome_day, rehome_kind, rehome_note, description, url) VALUES (?")));
        // GUID and petID come on top of the 47 save columns.
        QCOMPARE(PetStore::insertStatement().count(QLatin1Char('?')), 49);
        QVERIFY(PetStore::updateStatement().startsWith(
            QStringLiteral("UPDATE pet SET name = ?, genre = ?, breed = ?, fur = ?")));
        QVERIFY(PetStore::updateStatement().endsWith(
            QStringLiteral("description = ?, url = ? WHERE GUID = ?")));
        // The 47 columns and the GUID of the WHERE. petID is not among them, so an update cannot
        // change an animal's number.
        QCOMPARE(PetStore::updateStatement().count(QLatin1Char('?')), 48);
    }

    // Empty values are the empty text, never NULL; the five columns the save
    // never names stay NULL; weights are stored as the engine's affinity
    // makes them.
    void anInsertStoresTextsNotNulls() {
        PetStore store(db());
        // The number comes from a callable that insert() runs itself, and insert() hands back what
        // it returned.
        const QString number = store.insert(
            guid(), [] { return QStringLiteral("2024-Cat-001"); },
            values({{QStringLiteral("name"), QStringLiteral("Bella")},
                    {QStringLiteral("weight"), QStringLiteral("12")},
                    {QStringLiteral("size"), QStringLiteral("12")},
                    {QStringLiteral("cross"), QStringLiteral("True")},
                    {QStringLiteral("intake_day"), QStringLiteral("2024-03-07")},
                    {QStringLiteral("transport_peopleGUID"), QString()}}));
        QCOMPARE(number, QStringLiteral("2024-Cat-001"));
        QCOMPARE(stored(guid(), QStringLiteral("petID")), QStringLiteral("text:2024-Cat-001"));
        QCOMPARE(stored(guid(), QStringLiteral("name")), QStringLiteral("text:Bella"));
        // The text 12 turns into a number here while size below keeps the same text: the column's
        // affinity decides, not the save.
        QCOMPARE(stored(guid(), QStringLiteral("weight")), QStringLiteral("real:12"));
        QCOMPARE(stored(guid(), QStringLiteral("size")), QStringLiteral("text:12"));
        QCOMPARE(stored(guid(), QStringLiteral("cross")), QStringLiteral("text:True"));
        QCOMPARE(stored(guid(), QStringLiteral("intake_day")), QStringLiteral("text:2024-03-07"));
        // Columns left alone in values() carry a null QString, yet the row must hold the empty
        // text. weight is passed over because it is a real in this row.
        for (const QString& column : PetStore::saveColumns()) {
            if (column == QLatin1String("weight"))
                continue;
            QVERIFY2(stored(guid(), column).startsWith(QStringLiteral("text:")),
                     qPrintable(column));
        }
        QCOMPARE(stored(guid(), QStringLiteral("genre")), QStringLiteral("text:"));
        QCOMPARE(stored(guid(), QStringLiteral("transport_peopleGUID")), QStringLiteral("text:"));
        // The save has no value for these, so they stay at NULL; picture is among them because
        // insert() was given no bytes.
        for (const char* column :
             {"picture", "agentGUID", "tasso_refid", "community", "cost_daily"})
            QCOMPARE(stored(guid(), QString::fromLatin1(column)), QStringLiteral("null:"));
    }

    void weightsAreStoredAsTheEngineTakesThem_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("whole number") << "12"
                                      << "real:12";
        QTest::newRow("decimal point") << "12.5"
                                       << "real:12.5";
        // The engine converts a text only when the whole of it is a number. 12,5 and 12 kg are
        // not, so they stay exactly as typed.
        QTest::newRow("decimal comma") << "12,5"
                                       << "text:12,5";
        QTest::newRow("with a unit") << "12 kg"
                                     << "text:12 kg";
        QTest::newRow("empty") << ""
                               << "text:";
    }
    void weightsAreStoredAsTheEngineTakesThem() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The second argument is empty: an insert without a number maker is accepted.
        PetStore(db()).insert(guid(), {}, values({{QStringLiteral("weight"), typed}}));
        // The fetched variable hides the method of the same name, hence this->.
        QCOMPARE(this->stored(guid(), QStringLiteral("weight")), stored);
    }

    void aPictureGoesWithTheInsert() {
        // Bytes such as 0x89 and the CR LF pair could change on a trip through text, so the
        // comparison below shows that they were stored as they are. The length is 8 + 6 = 14.
        const QByteArray png("\x89PNG\r\n\x1a\n-bytes", 14);
        PetStore(db()).insert(
            guid(), [] { return QStringLiteral("7"); }, values(), png);
        const RowSet rows = db().select(
            QStringLiteral("SELECT picture, typeof(picture) AS kind FROM pet WHERE GUID = ?"),
            {guid()});
        QCOMPARE(rows.text(QStringLiteral("kind")), QStringLiteral("blob"));
        QCOMPARE(rows.blob(0, QStringLiteral("picture")), png);
    }

    // The number is made inside the transaction, and a failure at any step
    // stores nothing.
    void aFailedInsertStoresNothing_data() {
        QTest::addColumn<QString>("failing"); // the start of the failing statement
        QTest::newRow("the count") << "SELECT COUNT";
        QTest::newRow("the insert") << "INSERT INTO pet";
        // The picture is written by a statement of its own after the insert, so at this point
        // there is already a row to roll back.
        QTest::newRow("the picture") << "UPDATE pet SET picture";
        QTest::newRow("the commit") << "COMMIT";
    }
    void aFailedInsertStoresNothing() {
        QFETCH(QString, failing);
        // What the tracer throws comes out of the database call like an error of the engine, which
        // lets one test fail any chosen step. failing is captured by value, as the tracer is kept
        // beyond this statement.
        Database::setTracer([failing](const QString& sql) {
            if (sql.startsWith(failing))
                throw DatabaseError(5, QStringLiteral("database is locked"));
        });
        PetStore store(db());
        // Runs inside insert(), which is why a failing SELECT COUNT breaks the insert too.
        // values() leaves the day of intake empty, so the count for 2024 stays 0 and the second
        // try gets the number 1.
        const auto number = [this] {
            return QString::number(PetStore(db()).countIntakes(2024, 0, std::nullopt) + 1);
        };
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 store.insert(guid(), number, values(), QByteArray("png")));
        // Without this the second try would meet the same failing statement.
        Database::setTracer({});
        QCOMPARE(ListData::count(db(), QStringLiteral("pet")), 0);
        // The connection is usable: the next try stores the animal.
        QCOMPARE(store.insert(guid(), number, values(), QByteArray("png")), QStringLiteral("1"));
        QCOMPARE(ListData::count(db(), QStringLiteral("pet")), 1);
    }

    // An update rewrites the 47 columns and leaves number, picture, agent and
    // registry reference alone.
    void anUpdateLeavesWhatTheRecordPageDoesNotWrite() {
        const QString animal =
            ListData::pet(db(), {{QStringLiteral("petID"), QStringLiteral("2024-Cat-001")},
                                 {QStringLiteral("name"), QStringLiteral("Old")},
                                 {QStringLiteral("picture"), QByteArray("png")},
                                 {QStringLiteral("agentGUID"), QStringLiteral("AGENT")},
                                 {QStringLiteral("tasso_refid"), QStringLiteral("A-1")},
                                 {QStringLiteral("community"), QStringLiteral("c")},
                                 {QStringLiteral("cost_daily"), 3.5}});
        // A second row, which would show an UPDATE that lacks its WHERE.
        const QString other =
            ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Other")}});
        // values() hands over all 47 columns, so those not named here are overwritten with empty
        // text, and cross with False.
        PetStore(db()).update(animal, values({{QStringLiteral("name"), QStringLiteral("New")},
                                              {QStringLiteral("genre"), QStringLiteral("Cat")}}));
        QCOMPARE(stored(animal, QStringLiteral("name")), QStringLiteral("text:New"));
        QCOMPARE(stored(animal, QStringLiteral("genre")), QStringLiteral("text:Cat"));
        QCOMPARE(stored(animal, QStringLiteral("petID")), QStringLiteral("text:2024-Cat-001"));
        QCOMPARE(stored(animal, QStringLiteral("picture")), QStringLiteral("blob:png"));
        QCOMPARE(stored(animal, QStringLiteral("agentGUID")), QStringLiteral("text:AGENT"));
        QCOMPARE(stored(animal, QStringLiteral("tasso_refid")), QStringLiteral("text:A-1"));
        QCOMPARE(stored(animal, QStringLiteral("community")), QStringLiteral("text:c"));
        QCOMPARE(stored(animal, QStringLiteral("cost_daily")), QStringLiteral("real:3.5"));
        QCOMPARE(stored(other, QStringLiteral("name")), QStringLiteral("text:Other"));
    }

    void anUpdateOfAVanishedRowIsAnError() {
        ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Other")}});
        try {
            // To the engine an UPDATE that matches no row is a success, so the store has to notice
            // the zero rows itself and throw.
            PetStore(db()).update(guid(), values({{QStringLiteral("name"), QStringLiteral("X")}}));
            QFAIL("no error");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.message(), Strings::kError_RowGone());
        }
        // The bare colon means that no row is found under an empty GUID either.
        QCOMPARE(stored(QString(), QStringLiteral("name")), QStringLiteral(":"));
    }

    void theRegistrationReadsBack() {
        const QString animal = ListData::pet(
            db(), {{QStringLiteral("register"), QStringLiteral("TASSO")},
                   {QStringLiteral("day_of_registration"), QStringLiteral("2025-03-03")},
                   {QStringLiteral("tasso_refid"), QStringLiteral("A-778812")}});
        const PetStore::Registration stored = PetStore(db()).registration(animal);
        QCOMPARE(stored.registry, QStringLiteral("TASSO"));
        QCOMPARE(stored.day, QStringLiteral("2025-03-03"));
        QCOMPARE(stored.reference, QStringLiteral("A-778812"));
        // An unknown GUID gives an empty registration here, where update() throws.
        QCOMPARE(PetStore(db()).registration(guid()).reference, QString());
    }
};

QTEST_GUILESS_MAIN(TestPetSaveStore)
#include "tst_pet_save_store.moc"
