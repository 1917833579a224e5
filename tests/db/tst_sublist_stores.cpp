// The stores behind the animal record's pictures, linked people and intake
// blocks, without a window: what they list and in which order, the exact
// rows they write, deletes and updates that find no row, the clean-up of a
// new animal that was never saved, and the indexes the lists run on.

#include "ListData.h"

#include "base/Guid.h"
#include "db/Indexes.h"
#include "db/LinkStore.h"
#include "db/PetStore.h"
#include "db/PictureStore.h"
#include "text/strings/PagesStrings.h"

#include <QTest>

#include <memory>

// Runs PictureStore, LinkStore and PetStore against a real database and compares what they read
// back, the rows they leave and the query plans of their statements. Each case works in its own
// ListHome, made in init() and dropped in cleanup(), so rows and GUIDs such as "REX" or "P1" can
// recur between cases. Cases write through the stores, then check either through the stores' own
// reads or through direct SQL where the stored form matters. Expected failures are turned into
// their message text and compared like any other value.
class TestSublistStores : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }

    // Joins the "detail" text of every plan step into one string, so a case can search it for an
    // index name. EXPLAIN QUERY PLAN only describes the statement and does not run it, so the
    // bound values need not match a stored row.
    QString plan(const QString& sql, const SqlValues& values) {
        const RowSet rows = db().select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
        QStringList steps;
        for (int row = 0; row < rows.rowCount(); ++row)
            steps.append(rows.text(row, QStringLiteral("detail")));
        return steps.join(QStringLiteral(" / "));
    }
    // The city is a QVariant so that a case can pass a null one, as for P3 below.
    QString person(const QString& guid, const QString& last, const QString& first,
                   const QVariant& city) {
        return ListData::person(db(), {{QStringLiteral("GUID"), guid},
                                       {QStringLiteral("lastname"), last},
                                       {QStringLiteral("firstname"), first},
                                       {QStringLiteral("city"), city}});
    }
    // Every column of every link row, "|" between, in the table's order.
    QStringList linkRows() {
        // IFNULL turns a missing GUID or date into the word NULL, which keeps it apart from an
        // empty text once the cells are joined. Ordering by ID makes the row written last come
        // last, which the cases rely on when they look at last().
        const RowSet rows = db().select(
            QStringLiteral("SELECT IFNULL(GUID, 'NULL') AS g, people_GUID, pet_GUID, IFNULL(date, "
                           "'NULL') AS d, donor, receiver, state FROM people_x_pet ORDER BY ID"));
        QStringList result;
        for (int row = 0; row < rows.rowCount(); ++row) {
            QStringList cells;
            for (const char* column :
                 {"g", "people_GUID", "pet_GUID", "d", "donor", "receiver", "state"})
                cells.append(rows.text(row, QString::fromLatin1(column)));
            result.append(cells.join(QLatin1Char('|')));
        }
        return result;
    }
    // Returns the message of the DatabaseError that the call throws, or "no error" when it returns
    // normally, so a call that wrongly succeeds shows up as a readable mismatch. Other exception
    // types are not caught here.
    template <typename Call> QString failureOf(Call call) {
        try {
            call();
        } catch (const DatabaseError& error) {
            return error.message();
        }
        return QStringLiteral("no error");
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    void cleanup() {
        // The tracer is set on the class, not on one connection, and a failed check leaves its
        // case at once. Clearing it here keeps a tracer that throws from reaching the next case.
        Database::setTracer({});
        m_home.reset();
    }

    // ---------------------------------------------------------------- pictures

    void picturesListInTheOrderOfAddingWithoutTheirBytes() {
        PictureStore store(db());
        // GUIDs that sort the other way round than they were added.
        store.insert(QStringLiteral("Z1"), QStringLiteral("REX"), QByteArray("one"),
                     QStringLiteral("a.jpg"), QStringLiteral("/p/a.jpg"));
        // Another animal's picture, added between the two of REX, shows that the list filters by
        // animal.
        store.insert(QStringLiteral("M2"), QStringLiteral("BELLA"), QByteArray("other"),
                     QStringLiteral("b.jpg"), QStringLiteral("/p/b.jpg"));
        store.insert(QStringLiteral("A3"), QStringLiteral("REX"), QByteArray(),
                     QStringLiteral("empty.txt"), QStringLiteral("/p/empty.txt"));
        const std::vector<PictureStore::Listed> rows = store.list(QStringLiteral("REX"));
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].guid, QStringLiteral("Z1"));
        QCOMPARE(rows[0].name, QStringLiteral("a.jpg"));
        QCOMPARE(rows[0].path, QStringLiteral("/p/a.jpg"));
        QCOMPARE(rows[1].guid, QStringLiteral("A3"));
        // A null animal GUID lists nothing, although three pictures are stored.
        QVERIFY(store.list(QString()).empty());

        QCOMPARE(store.content(QStringLiteral("Z1")).value(), QByteArray("one"));
        // An empty file is a row with no bytes, not a missing row.
        QVERIFY(store.content(QStringLiteral("A3")).has_value());
        // Dereferencing needs a value to be there; the check above leaves the case first if there
        // is none.
        QVERIFY(store.content(QStringLiteral("A3"))->isEmpty());
        QVERIFY(!store.content(QStringLiteral("GONE")).has_value());

        store.remove(QStringLiteral("Z1"));
        QCOMPARE(store.list(QStringLiteral("REX")).size(), size_t(1));
        // The row went with the first removal, so the same GUID now matches nothing and must raise
        // the error.
        QCOMPARE(failureOf([&] { store.remove(QStringLiteral("Z1")); }), Strings::kError_RowGone());
    }

    void thePictureListNeverReadsTheStoredBytes() {
        const QString detail = plan(PictureStore::listStatement(), {QStringLiteral("REX")});
        // A covering index holds every column the statement needs, so the table rows with the
        // picture bytes are not visited. The index is looked up by name: renaming picture_list
        // fails this check.
        QVERIFY2(detail.contains(QStringLiteral("COVERING INDEX picture_list")),
                 qPrintable(detail));
        // SQLite reports a temporary B-tree when it has to sort separately; without one, the order
        // of adding comes straight from the index.
        QVERIFY2(!detail.contains(QStringLiteral("TEMP B-TREE")), qPrintable(detail));
        for (const QString& sql : {PictureStore::contentStatement(),
                                   PictureStore::removeStatement(), LinkStore::byGuidStatement()}) {
            const QString one = plan(sql, {QStringLiteral("G")});
            // Both spellings are tested because "USING COVERING INDEX" does not contain "USING
            // INDEX". A plain table scan names neither and fails.
            QVERIFY2(one.contains(QStringLiteral("USING INDEX")) ||
                         one.contains(QStringLiteral("USING COVERING INDEX")),
                     qPrintable(sql + QStringLiteral(": ") + one));
        }
        // The plan needs an index for both sides of the join: one finds the animal's links, the
        // other the person of each link.
        const QString links = plan(LinkStore::peopleOfStatement(), {QStringLiteral("REX")});
        QVERIFY2(links.contains(QStringLiteral("INDEX people_x_pet_pet")), qPrintable(links));
        QVERIFY2(links.contains(QStringLiteral("INDEX people_guid")), qPrintable(links));
    }

    // ---------------------------------------------------------------- linked people

    void anAnimalsPeopleByNameThenCityDescending() {
        // The people are added in the reverse of the expected order. Anna Meyer exists twice, so
        // only the city can decide between P1 and P2.
        person(QStringLiteral("P1"), QStringLiteral("Meyer"), QStringLiteral("Anna"),
               QStringLiteral("Bonn"));
        person(QStringLiteral("P2"), QStringLiteral("Meyer"), QStringLiteral("Anna"),
               QStringLiteral("Ulm"));
        person(QStringLiteral("P3"), QStringLiteral("Adler"), QStringLiteral("Zoe"), QVariant());
        LinkStore store(db());
        // linkAs() takes no GUID for the link and stores NULL there, unlike addLink(). This is the
        // row that must come back as not removable.
        store.linkAs(LinkStore::Role::FormerOwner, QStringLiteral("P1"), QStringLiteral("REX"),
                     QStringLiteral("2025-01-02 00:00:00"), QStringLiteral("Found"));
        store.addLink(QStringLiteral("L2"), QStringLiteral("P2"), QStringLiteral("REX"),
                      QStringLiteral("2025-03-04 10:11:12"), QStringLiteral("Vet"));
        store.addLink(QStringLiteral("L3"), QStringLiteral("P3"), QStringLiteral("REX"),
                      QStringLiteral("2025-03-05 10:11:12"), QStringLiteral("Walker"));
        // A link whose person is gone, and another animal's link.
        store.addLink(QStringLiteral("L4"), QStringLiteral("NOBODY"), QStringLiteral("REX"),
                      QString(), QStringLiteral("x"));
        store.addLink(QStringLiteral("L5"), QStringLiteral("P3"), QStringLiteral("BELLA"),
                      QString(), QStringLiteral("x"));
        const std::vector<LinkStore::PetLink> rows = store.peopleOf(QStringLiteral("REX"));
        QStringList seen;
        for (const LinkStore::PetLink& row : rows)
            seen.append(row.personGuid + QLatin1Char(':') + row.linkGuid + QLatin1Char(':') +
                        (row.removable() ? QStringLiteral("x") : QStringLiteral("-")) +
                        QLatin1Char(':') + row.city);
        // Adler sorts before Meyer, and for the two Meyers Ulm comes before Bonn, since the city
        // runs downwards. P3's null city reads as an empty text, hence the trailing colon; P1's
        // link has no GUID, hence the two colons together and the "-". L4 drops out for want of a
        // person, L5 because it belongs to BELLA.
        QCOMPARE(seen, QStringList({QStringLiteral("P3:L3:x:"), QStringLiteral("P2:L2:x:Ulm"),
                                    QStringLiteral("P1::-:Bonn")}));
        // Index 2 exists here, because the comparison above has already matched three rows.
        QCOMPARE(rows[2].date, QStringLiteral("2025-01-02 00:00:00"));
        QCOMPARE(rows[2].state, QStringLiteral("Found"));
    }

    void theExactRowsOfTheLinkWrites() {
        LinkStore store(db());
        store.linkAs(LinkStore::Role::FormerOwner, QStringLiteral("ANNA"), QStringLiteral("REX"),
                     QStringLiteral("2025-01-02 00:00:00"), QStringLiteral("Found"));
        // An unticked day is stored as NULL; an empty kind as the empty text.
        store.linkAs(LinkStore::Role::Adopter, QStringLiteral("ANNA"), QStringLiteral("REX"),
                     QVariant(), QString(""));
        // The kind of two blanks must come back untrimmed.
        store.addLink(QStringLiteral("L1"), QStringLiteral("BEN"), QStringLiteral("REX"),
                      QStringLiteral("2025-06-30 09:00:00"), QStringLiteral("  "));
        // FormerOwner sets donor, Adopter sets receiver, and a link made by addLink() sets
        // neither.
        QCOMPARE(linkRows(),
                 QStringList({QStringLiteral("NULL|ANNA|REX|2025-01-02 00:00:00|1|0|Found"),
                              QStringLiteral("NULL|ANNA|REX|NULL|0|1|"),
                              QStringLiteral("L1|BEN|REX|2025-06-30 09:00:00|0|0|  ")}));
        QCOMPARE(store.personAs(LinkStore::Role::FormerOwner, QStringLiteral("REX")),
                 QStringLiteral("ANNA"));
        QCOMPARE(store.personAs(LinkStore::Role::Adopter, QStringLiteral("REX")),
                 QStringLiteral("ANNA"));

        // Removing one role of a person leaves the other.
        store.unlinkAs(LinkStore::Role::FormerOwner, QStringLiteral("ANNA"), QStringLiteral("REX"));
        QCOMPARE(store.personAs(LinkStore::Role::FormerOwner, QStringLiteral("REX")), QString());
        QCOMPARE(store.personAs(LinkStore::Role::Adopter, QStringLiteral("REX")),
                 QStringLiteral("ANNA"));
        // ANNA is still linked to REX as Adopter, so the error also shows that the role is part of
        // what unlinkAs() matches.
        QCOMPARE(failureOf([&] {
                     store.unlinkAs(LinkStore::Role::FormerOwner, QStringLiteral("ANNA"),
                                    QStringLiteral("REX"));
                 }),
                 Strings::kError_RowGone());

        store.setState(QStringLiteral("L1"), QStringLiteral("Walker"));
        QVERIFY(linkRows().last().endsWith(QStringLiteral("|Walker")));
        store.removeLink(QStringLiteral("L1"));
        // Comparing the whole table shows that removing L1 left the role link, whose GUID is NULL,
        // alone.
        QCOMPARE(linkRows(), QStringList{QStringLiteral("NULL|ANNA|REX|NULL|0|1|")});
        // Updates and deletes that find no row are errors, not successes.
        QCOMPARE(failureOf([&] { store.setState(QStringLiteral("L1"), QStringLiteral("y")); }),
                 Strings::kError_RowGone());
        QCOMPARE(failureOf([&] { store.removeLink(QStringLiteral("L1")); }),
                 Strings::kError_RowGone());
    }

    // ---------------------------------------------------------------- the agent

    void theAgentOfAStoredAndOfANewAnimal() {
        const QString rex = ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Rex")}});
        PetStore store(db());
        store.setAgent(rex, QStringLiteral("ANNA"));
        QCOMPARE(store.record(rex)->text(QStringLiteral("agentGUID")), QStringLiteral("ANNA"));
        store.setAgent(rex, QString(""));
        // QString's comparison holds a null and an empty text equal, so SQL itself has to say
        // whether the column is NULL.
        const RowSet stored = db().select(
            QStringLiteral("SELECT agentGUID IS NULL AS n, agentGUID FROM pet WHERE GUID = ?"),
            {rex});
        QCOMPARE(stored.integer(QStringLiteral("n")), 0); // the empty text, not NULL
        QCOMPARE(failureOf([&] { store.setAgent(QStringLiteral("NEW"), QStringLiteral("A")); }),
                 Strings::kError_RowGone());

        // The first save stores an agent picked before it; without one the
        // column stays NULL.
        store.insert(QStringLiteral("NEW"), {}, {}, {}, QStringLiteral("BEN"));
        // Leaves out the agent argument that the insert above passes.
        store.insert(QStringLiteral("PLAIN"), {}, {});
        QCOMPARE(store.record(QStringLiteral("NEW"))->text(QStringLiteral("agentGUID")),
                 QStringLiteral("BEN"));
        QCOMPARE(
            db().select(QStringLiteral("SELECT agentGUID IS NULL AS n FROM pet WHERE GUID = ?"),
                        {QStringLiteral("PLAIN")})
                .integer(QStringLiteral("n")),
            1);
    }

    // ---------------------------------------------------------------- a never-saved animal

    void aNeverSavedAnimalLeavesNothingBehind() {
        // This animal has a row in pet; UNSAVED has none, and that is the difference
        // discardUnsaved() must act on.
        const QString stored =
            ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Rex")}});
        // Each animal gets one picture and two links, one of each sort: 2 pictures and 4 links in
        // all.
        for (const QString& pet : {stored, QStringLiteral("UNSAVED")}) {
            PictureStore(db()).insert(Guid::make(), pet, QByteArray("x"), QStringLiteral("a.png"),
                                      QStringLiteral("/a.png"));
            LinkStore(db()).addLink(Guid::make(), QStringLiteral("P"), pet, QString(),
                                    QStringLiteral("k"));
            LinkStore(db()).linkAs(LinkStore::Role::FormerOwner, QStringLiteral("P"), pet,
                                   QVariant(), QString());
        }
        // A stored animal's rows never go this way.
        PetStore(db()).discardUnsaved(stored);
        QCOMPARE(ListData::count(db(), QStringLiteral("picture")), qint64(2));
        QCOMPARE(ListData::count(db(), QStringLiteral("people_x_pet")), qint64(4));

        // All or nothing: a failing second delete keeps the pictures too.
        Database::setTracer([](const QString& sql) {
            // The throw stands in for a failing statement. It depends on how the SQL begins: if
            // the delete were worded differently, the tracer would not fire and the check below
            // would see "no error".
            if (sql.startsWith(QLatin1String("DELETE FROM people_x_pet")))
                throw DatabaseError(1, QStringLiteral("disk on fire"));
        });
        QCOMPARE(failureOf([&] { PetStore(db()).discardUnsaved(QStringLiteral("UNSAVED")); }),
                 QStringLiteral("disk on fire"));
        // Must be cleared before the next discard, which runs the same delete and would fail
        // again.
        Database::setTracer({});
        QCOMPARE(ListData::count(db(), QStringLiteral("picture")), qint64(2));

        // The same call now goes through and takes UNSAVED's share: pictures go from 2 to 1, links
        // from 4 to 2.
        PetStore(db()).discardUnsaved(QStringLiteral("UNSAVED"));
        QCOMPARE(ListData::count(db(), QStringLiteral("picture")), qint64(1));
        QCOMPARE(ListData::count(db(), QStringLiteral("people_x_pet")), qint64(2));
        QVERIFY(PictureStore(db()).list(QStringLiteral("UNSAVED")).empty());
        QCOMPARE(PictureStore(db()).list(stored).size(), size_t(1));
    }
};

// Runs the cases under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSublistStores)
#include "tst_sublist_stores.moc"
