// The writes of the small editors: breeds, communication entries and value
// list entries read, inserted and updated; an update of a row that is gone
// raises an error rather than reporting success; the popups' entries come in
// the order they were entered.

#include "ListData.h"

#include "db/BreedStore.h"
#include "db/ComStore.h"
#include "db/ValueListStore.h"
#include "text/strings/PagesStrings.h"

#include <QTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::function<void(Database&)>)

class TestEditorStores : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    void cleanup() { m_home.reset(); }

    void breedsOfAGenreInTheOrderEntered() {
        BreedStore breeds(db());
        const qint64 first = breeds.insert("Lizard", "Zebra gecko");
        breeds.insert("Lizard", "Agama");
        breeds.insert("Snake", "Python");
        QCOMPARE(breeds.breedsInEntryOrder("Lizard"), (QStringList{"Zebra gecko", "Agama"}));
        QVERIFY(breeds.breedsInEntryOrder("Nothing").isEmpty());
        const std::optional<BreedStore::Breed> row = breeds.get(first);
        QVERIFY(row);
        QCOMPARE(row->genre, QStringLiteral("Lizard"));
        QCOMPARE(row->breed, QStringLiteral("Zebra gecko"));
        QVERIFY(!breeds.get(999999));
        // The seeded dog breeds of the interface language are there.
        QVERIFY(breeds.breeds("Dog").contains("Affenpinscher"));
    }

    void breedUpdate() {
        BreedStore breeds(db());
        const qint64 id = breeds.insert("Lizard", "Agama");
        breeds.update(id, "Reptile", " Agama ");
        QCOMPARE(breeds.get(id)->genre, QStringLiteral("Reptile"));
        QCOMPARE(breeds.get(id)->breed, QStringLiteral(" Agama "));
    }

    void comInsertGetUpdate() {
        ComStore com(db());
        const QString person = ListData::person(db(), {{"lastname", "Adler"}});
        com.insert({"C0FFEE", person, "eMail", "a@example.org"});
        const std::optional<ComStore::Entry> entry = com.get("C0FFEE");
        QVERIFY(entry);
        QCOMPARE(entry->peopleGuid, person);
        QCOMPARE(entry->kind, QStringLiteral("eMail"));
        com.update("C0FFEE", "", "0301 234");
        QCOMPARE(com.get("C0FFEE")->kind, QString());
        QCOMPARE(com.get("C0FFEE")->number, QStringLiteral("0301 234"));
        // The empty kind is stored as the empty text, not NULL.
        QCOMPARE(
            db().select("SELECT typeof(kind) AS t FROM com WHERE GUID = ?", {"C0FFEE"}).text("t"),
            QStringLiteral("text"));
        QVERIFY(!com.get("NOPE"));
    }

    void valueListEntries() {
        ValueListStore lists(db());
        // The seeded communication kinds, as entered.
        QCOMPARE(lists.entriesAsEntered("Communication"),
                 (QStringList{"Phone", "Mobile", "Fax", "eMail", "Homepage", "Facebook", "Skype"}));
        const qint64 id = lists.insert("Communication", "Fax");
        QCOMPARE(lists.entriesAsEntered("Communication").count("Fax"), 2);
        QCOMPARE(lists.entriesAsEntered("Communication").last(), QStringLiteral("Fax"));
        lists.rename(id, "Signal");
        const std::optional<ValueListStore::Entry> entry = lists.get(id);
        QVERIFY(entry);
        QCOMPARE(entry->list, QStringLiteral("Communication"));
        QCOMPARE(entry->name, QStringLiteral("Signal"));
        QVERIFY(!lists.get(999999));
    }

    // CONVENTIONS 10: an update that finds no row is an error, never silent.
    void anUpdateOfAGoneRowRaises_data() {
        QTest::addColumn<std::function<void(Database&)>>("update");
        QTest::newRow("breed") << std::function<void(Database&)>(
            [](Database& db) { BreedStore(db).update(999999, "Dog", "Pug"); });
        QTest::newRow("com") << std::function<void(Database&)>(
            [](Database& db) { ComStore(db).update("GONE", "eMail", "x"); });
        QTest::newRow("valuelist") << std::function<void(Database&)>(
            [](Database& db) { ValueListStore(db).rename(999999, "x"); });
    }

    void anUpdateOfAGoneRowRaises() {
        QFETCH(std::function<void(Database&)>, update);
        try {
            update(db());
            QFAIL("no error");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.message(), Strings::kError_RowGone());
        }
    }

    // A write the engine refuses reaches the caller with the engine's reason.
    void aRefusedWriteRaises() {
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith(QLatin1String("INSERT INTO breed")))
                throw DatabaseError(13, QStringLiteral("database or disk is full"));
        });
        try {
            BreedStore(db()).insert("Dog", "Pug");
            Database::setTracer({});
            QFAIL("no error");
        } catch (const DatabaseError& error) {
            Database::setTracer({});
            QCOMPARE(error.message(), QStringLiteral("database or disk is full"));
        }
    }
};

QTEST_GUILESS_MAIN(TestEditorStores)
#include "tst_editor_stores.moc"
