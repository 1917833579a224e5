// What the person record page reads and writes: a person's row with its 20
// columns (NULL and the empty text kept apart), the insert of a new person
// and the update of a stored one (an update that finds no row is an error),
// a never-saved person's entries and contacts given up in one transaction,
// the communication entries of a person, the contact persons (an outer
// join; self and duplicate links refused; kind and delete by the link's
// row) and the animals linked to a person with their row format.

#include "ListData.h"

#include "base/Guid.h"
#include "db/ComStore.h"
#include "db/ContactStore.h"
#include "db/LinkStore.h"
#include "db/ListRows.h"
#include "db/PeopleStore.h"
#include "text/strings/PagesStrings.h"

#include <QTest>

#include <memory>

namespace {

// The 20 data columns of a record in the order of the page's fields.
QStringList columnsOf(const PersonRecord& p) {
    return {p.salutation,    p.title,      p.firstname,    p.lastname, p.birthName,
            p.street,        p.country,    p.zip,          p.city,     p.status,
            p.status2,       p.status3,    p.education,    p.job,      p.identityCard,
            p.martialStatus, p.dayOfBirth, p.placeOfBirth, p.infos,    p.note};
}

PersonRecord recordOf(const QString& guid, const QStringList& c) {
    return {guid,  c[0],  c[1],  c[2],  c[3],  c[4],  c[5],  c[6],  c[7],  c[8], c[9],
            c[10], c[11], c[12], c[13], c[14], c[15], c[16], c[17], c[18], c[19]};
}

// Null-ness and text of each column, so that NULL and "" differ.
QStringList shown(const QStringList& columns) {
    QStringList result;
    for (const QString& column : columns)
        result.append(column.isNull() ? QStringLiteral("<NULL>") : QLatin1Char('"') + column + '"');
    return result;
}

// Makes the statements that contain `part` fail while it lives.
class FailingStatement {
public:
    explicit FailingStatement(const QString& part) {
        Database::setTracer([part](const QString& sql) {
            if (sql.contains(part))
                throw DatabaseError(13, QStringLiteral("database or disk is full"));
        });
    }
    ~FailingStatement() { Database::setTracer({}); }
};

} // namespace

class TestPersonStores : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }

    qint64 count(const QString& sql, const SqlValues& values = {}) {
        return db().select(sql, values).integer(QStringLiteral("n"));
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    void cleanup() {
        Database::setTracer({});
        m_home.reset();
    }

    // ---------------------------------------------------------------- people

    void twentyColumnsRoundTrip_data() {
        QTest::addColumn<QStringList>("columns");
        QStringList nulls;
        QStringList empty;
        QStringList texts;
        for (int i = 0; i < 20; ++i) {
            nulls.append(QString());
            empty.append(QStringLiteral(""));
            texts.append(QStringLiteral("Wert %1 äöü ' \" \\ ; %%").arg(i));
        }
        QStringList mixed = texts;
        mixed[0] = QString();               // salutation NULL
        mixed[3] = QStringLiteral("");      // last name empty
        mixed[16] = QString();              // no day of birth
        mixed[19] = QStringLiteral("a\nb"); // a note of two lines
        QTest::newRow("all NULL") << nulls;
        QTest::newRow("all empty") << empty;
        QTest::newRow("all texts") << texts;
        QTest::newRow("mixed") << mixed;
    }

    // Insert, read back, update with other values, read back: every column
    // arrives as it was given, NULL as NULL.
    void twentyColumnsRoundTrip() {
        QFETCH(QStringList, columns);
        PeopleStore people(db());
        const QString guid = Guid::make();
        QCOMPARE(people.insertRecord(recordOf(guid, columns)), 1);
        std::optional<PersonRecord> read = people.record(guid);
        QVERIFY(read);
        QCOMPARE(read->guid, guid);
        QCOMPARE(shown(columnsOf(*read)), shown(columns));

        QStringList other = columns;
        std::reverse(other.begin(), other.end());
        QCOMPARE(people.updateRecord(recordOf(guid, other)), 1);
        read = people.record(guid);
        QCOMPARE(shown(columnsOf(*read)), shown(other));
        QCOMPARE(ListData::count(db(), QStringLiteral("people")), qint64(1));
    }

    // The first save inserts once, later saves update that row; what the page
    // does not show (position, picture) is left as it was.
    void insertOnceThenUpdate() {
        PeopleStore people(db());
        const QString guid = Guid::make();
        QStringList columns(20, QStringLiteral("x"));
        columns[3] = QStringLiteral("Adler");
        people.insertRecord(recordOf(guid, columns));
        QCOMPARE(count("SELECT COUNT(*) AS n FROM people WHERE latitude IS NULL AND picture IS "
                       "NULL AND ID > 0"),
                 qint64(1));
        db().execute(QStringLiteral("UPDATE people SET latitude = '52.5', picture = 'P' WHERE "
                                    "GUID = ?"),
                     {guid});
        columns[3] = QStringLiteral("Adler-Berg");
        people.updateRecord(recordOf(guid, columns));
        people.updateRecord(recordOf(guid, columns)); // the same again: still one row changed
        QCOMPARE(ListData::count(db(), QStringLiteral("people")), qint64(1));
        QCOMPARE(people.record(guid)->lastname, QStringLiteral("Adler-Berg"));
        QCOMPARE(count("SELECT COUNT(*) AS n FROM people WHERE latitude = '52.5' AND picture = "
                       "'P'"),
                 qint64(1));
    }

    // A person deleted meanwhile: nothing to read, and an update that finds
    // no row says so rather than looking like a save.
    void aMissingPersonIsAnError() {
        PeopleStore people(db());
        QVERIFY(!people.record(QStringLiteral("0123456789ABCDEF0123456789ABCDEF")));
        QVERIFY(!people.record(QString()));
        try {
            people.updateRecord(recordOf(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"),
                                         QStringList(20, QStringLiteral("x"))));
            QFAIL("an update of no row passed");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.message(), Strings::kError_RowGone());
        }
        QCOMPARE(ListData::count(db(), QStringLiteral("people")), qint64(0));
    }

    void aRefusedInsertWritesNothing() {
        PeopleStore people(db());
        const FailingStatement full(QStringLiteral("INSERT INTO people"));
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError,
            people.insertRecord(recordOf(Guid::make(), QStringList(20, QStringLiteral("x")))));
        QCOMPARE(ListData::count(db(), QStringLiteral("people")), qint64(0));
    }

    // A person started and never stored: the entries and contacts added
    // meanwhile go, all or nothing; a stored person's stay whatever happens.
    void anAbandonedNewPersonLeavesNoRows() {
        const QString fresh = Guid::make();
        const QString stored = ListData::person(db(), {{"lastname", "Adler"}});
        const QString other = ListData::person(db(), {{"lastname", "Berg"}});
        for (const QString& owner : {fresh, stored}) {
            ListData::com(db(), owner, QStringLiteral("Phone"), QStringLiteral("0301"));
            ListData::insert(db(), QStringLiteral("contact"),
                             {{"GUID", other}, {"people_GUID", owner}});
        }
        PeopleStore people(db());
        {
            // The second statement fails: the first is undone.
            const FailingStatement full(QStringLiteral("DELETE FROM contact"));
            QVERIFY_THROWS_EXCEPTION(DatabaseError, people.discardUnsaved(fresh));
        }
        QCOMPARE(count("SELECT COUNT(*) AS n FROM com WHERE people_GUID = ?", {fresh}), qint64(1));

        people.discardUnsaved(fresh);
        people.discardUnsaved(stored); // has a row: nothing goes
        QCOMPARE(count("SELECT COUNT(*) AS n FROM com WHERE people_GUID = ?", {fresh}), qint64(0));
        QCOMPARE(count("SELECT COUNT(*) AS n FROM contact WHERE people_GUID = ?", {fresh}),
                 qint64(0));
        QCOMPARE(count("SELECT COUNT(*) AS n FROM com WHERE people_GUID = ?", {stored}), qint64(1));
        QCOMPARE(count("SELECT COUNT(*) AS n FROM contact WHERE people_GUID = ?", {stored}),
                 qint64(1));
    }

    // ---------------------------------------------------------------- communication

    void aPersonsEntriesAndTheirDelete() {
        const QString adler = ListData::person(db(), {{"lastname", "Adler"}});
        const QString berg = ListData::person(db(), {{"lastname", "Berg"}});
        ComStore com(db());
        com.insert({"C1", adler, "Phone", "030 123"});
        com.insert({"C2", berg, "eMail", "berg@example.org"});
        ListData::insert(
            db(), QStringLiteral("com"),
            {{"GUID", "C3"}, {"people_GUID", adler}, {"kind", QVariant()}, {"number", QVariant()}});
        const std::vector<ComStore::Entry> entries = com.entries(adler);
        QCOMPARE(entries.size(), size_t(2));
        QCOMPARE(entries[0].guid, QStringLiteral("C1"));
        QCOMPARE(entries[0].number, QStringLiteral("030 123"));
        QCOMPARE(entries[1].kind, QString()); // NULL reads as empty
        QVERIFY(com.entries(QStringLiteral("NOBODY")).empty());

        com.remove(QStringLiteral("C1"));
        QCOMPARE(com.entries(adler).size(), size_t(1));
        QCOMPARE(com.entries(berg).size(), size_t(1));
        // Deleted meanwhile: an error, not a success.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, com.remove(QStringLiteral("C1")));
    }

    // ---------------------------------------------------------------- contacts

    // Listed in the order made, each with its person's columns; a link whose
    // person is gone is still listed, with empty columns.
    void contactsByOuterJoin() {
        const QString owner = ListData::person(db(), {{"lastname", "Adler"}});
        const QString berg = ListData::person(db(), {{"lastname", "Berg"},
                                                     {"firstname", "Eva"},
                                                     {"country", "DE"},
                                                     {"zip", "89073"},
                                                     {"city", "Ulm"}});
        const QString gone = Guid::make();
        ContactStore contacts(db());
        QCOMPARE(contacts.add(owner, berg), ContactStore::AddResult::Added);
        QCOMPARE(contacts.add(owner, gone), ContactStore::AddResult::Added);
        const std::vector<ContactStore::Contact> list = contacts.contacts(owner);
        QCOMPARE(list.size(), size_t(2));
        QCOMPARE(list[0].contactGuid, berg);
        QCOMPARE(list[0].personGuid, berg);
        QCOMPARE((QStringList{list[0].lastname, list[0].firstname, list[0].country, list[0].zip,
                              list[0].city, list[0].kind}),
                 (QStringList{"Berg", "Eva", "DE", "89073", "Ulm", ""}));
        QCOMPARE(list[1].contactGuid, gone);
        QCOMPARE(list[1].personGuid, QString());
        QCOMPARE(list[1].lastname, QString());
        QVERIFY(list[0].id < list[1].id);
        // The other side sees nothing of it.
        QVERIFY(contacts.contacts(berg).empty());
    }

    void selfAndDuplicateLinksAreRefused_data() {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("links");
        QTest::newRow("a new link") << "A"
                                    << "C" << int(ContactStore::AddResult::Added) << 2;
        QTest::newRow("the person itself") << "A"
                                           << "A" << int(ContactStore::AddResult::Self) << 1;
        QTest::newRow("linked already") << "A"
                                        << "B" << int(ContactStore::AddResult::Duplicate) << 1;
        QTest::newRow("linked to another owner") << "C"
                                                 << "B" << int(ContactStore::AddResult::Added) << 2;
    }

    void selfAndDuplicateLinksAreRefused() {
        QFETCH(QString, owner);
        QFETCH(QString, contact);
        QFETCH(int, result);
        QFETCH(int, links);
        ContactStore contacts(db());
        QCOMPARE(contacts.add(QStringLiteral("A"), QStringLiteral("B")),
                 ContactStore::AddResult::Added);
        QCOMPARE(int(contacts.add(owner, contact)), result);
        QCOMPARE(ListData::count(db(), QStringLiteral("contact")), qint64(links));
    }

    // Older data may hold one pair twice: a kind or a delete reaches the one
    // link chosen, and never another owner's.
    void kindAndDeleteTouchOneLink() {
        for (int i = 0; i < 2; ++i)
            ListData::insert(db(), QStringLiteral("contact"),
                             {{"GUID", "B"}, {"people_GUID", "A"}});
        ListData::insert(db(), QStringLiteral("contact"), {{"GUID", "B"}, {"people_GUID", "C"}});
        ContactStore contacts(db());
        std::vector<ContactStore::Contact> list = contacts.contacts(QStringLiteral("A"));
        QCOMPARE(list.size(), size_t(2));
        contacts.setKind(list[1].id, QStringLiteral("A"), QStringLiteral("Life partner"));
        list = contacts.contacts(QStringLiteral("A"));
        QCOMPARE(list[0].kind, QString());
        QCOMPARE(list[1].kind, QStringLiteral("Life partner"));
        QCOMPARE(contacts.contacts(QStringLiteral("C"))[0].kind, QString());

        const qint64 others = contacts.contacts(QStringLiteral("C"))[0].id;
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError, contacts.setKind(others, QStringLiteral("A"), QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, contacts.remove(others, QStringLiteral("A")));

        contacts.remove(list[0].id, QStringLiteral("A"));
        list = contacts.contacts(QStringLiteral("A"));
        QCOMPARE(list.size(), size_t(1));
        QCOMPARE(list[0].kind, QStringLiteral("Life partner"));
        QCOMPARE(contacts.contacts(QStringLiteral("C")).size(), size_t(1));
        // Gone meanwhile: an error.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 contacts.remove(list[0].id + 1000, QStringLiteral("A")));
    }

    // ---------------------------------------------------------------- linked animals

    // Every link of the person, newest first, undated (NULL or empty) last; a
    // link whose animal is gone is left out, another person's links too.
    void animalsNewestFirstUndatedLast() {
        const QString person = ListData::person(db(), {{"lastname", "Adler"}});
        auto animal = [this](const char* name) {
            return ListData::pet(db(), {{"name", name}, {"genre", "Dog"}});
        };
        const QString bello = animal("Bello");
        const QString rex = animal("Rex");
        const QString mia = animal("Mia");
        const QString tom = animal("Tom");
        auto link = [this](const QString& who, const QString& pet, const QVariant& date,
                           const char* state) {
            ListData::insert(
                db(), QStringLiteral("people_x_pet"),
                {{"people_GUID", who}, {"pet_GUID", pet}, {"date", date}, {"state", state}});
        };
        link(person, bello, "2020-05-01", "Handed in");
        link(person, rex, QVariant(), "Helper");
        link(person, bello, "2023-02-10 14:30:00", "Adopted"); // the same animal again
        link(person, mia, "", "Sponsor");
        link(person, Guid::make(), "2024-01-01", "Gone"); // its animal was deleted
        link(Guid::make(), tom, "2025-01-01", "Other");   // another person's
        const std::vector<LinkedAnimalRow> rows = LinkStore(db()).animalsOf(person);
        QStringList names;
        QStringList dates;
        for (const LinkedAnimalRow& row : rows) {
            names.append(row.name);
            dates.append(row.date);
        }
        QCOMPARE(names, (QStringList{"Bello", "Bello", "Mia", "Rex"}));
        QCOMPARE(dates, (QStringList{"2023-02-10 14:30:00", "2020-05-01", "", ""}));
        QCOMPARE(rows[0].petGuid, bello);
        QCOMPARE(rows[0].state, QStringLiteral("Adopted"));
        QCOMPARE(rows[0].genre, QStringLiteral("Dog"));
        QVERIFY(!rows[0].petID.isEmpty());
    }

    // The row format: the day as a short date (a date and time shows its
    // day, its key counts the time), no key without a day; a text that is
    // no date shows as stored and goes with the undated links.
    void linkedAnimalRows() {
        const QLocale locale(QLocale::German, QLocale::Germany);
        std::vector<LinkedAnimalRow> rows = {
            {"P1", "Bello", "Dog", "T-1", "Adopted", "2023-02-10 14:30:00", "L1"},
            {"P2", "Rex", "Dog", "T-2", "Found", "soon", "L2"},
            {"P3", "Mia", "Cat", "T-3", "Handed in", "2020-05-01", "L3"},
            {"P4", "Tom", "Cat", "T-4", "Helper", "", "L4"},
        };
        const std::vector<ListRow> list = ListRows::linkedAnimals(std::move(rows), locale);
        QCOMPARE(list.size(), size_t(4));
        QCOMPARE(list[0].cells, (QStringList{"10.02.23", "Bello", "Dog", "Adopted", "T-1"}));
        QCOMPARE(list[0].tag.toString(), QStringLiteral("P1"));
        QCOMPARE(list[0].cellTags.value(0).toDouble(),
                 ListRows::dayKey(QDate(2023, 2, 10)) + 14 * 3600 + 30 * 60);
        QCOMPARE(list[1].cells.first(), QStringLiteral("01.05.20"));
        QCOMPARE(list[1].cellTags.value(0).toDouble(), ListRows::dayKey(QDate(2020, 5, 1)));
        // Undated, in the order given.
        QCOMPARE(list[2].cells, (QStringList{"soon", "Rex", "Dog", "Found", "T-2"}));
        QVERIFY(list[2].cellTags.isEmpty());
        QCOMPARE(list[3].cells.first(), QString());
        QVERIFY(list[3].cellTags.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPersonStores)
#include "tst_person_stores.moc"
