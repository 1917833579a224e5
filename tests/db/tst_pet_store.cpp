// The stores behind the animal record page, without a window: one animal's
// record by GUID, its picture, the value lists of the choice popups and the
// breeds of a genre.

#include "ListData.h"

#include "db/BreedStore.h"
#include "db/PetStore.h"
#include "db/ValueListStore.h"
#include "text/strings/PagesStrings.h"

#include <QTest>

#include <memory>

// Puts animals, list entries or breeds into a fresh database and reads them back through PetStore,
// ValueListStore and BreedStore. everyColumn() supplies a row whose text values name their own
// column, so two columns swapped in a record are found out. A second animal or list beside the one
// asked for shows a query or a write that reaches too far. Lists are expected in the order of
// their UTF-8 bytes, and cleanup() takes away a tracer that a failed check left set.
class TestPetStore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }
    // A new store for each call, so a value read after a write does not come from the object that
    // wrote it.
    PetStore pets() { return PetStore(db()); }

    // Every text column of the record with a value of its own.
    static QVariantMap everyColumn() {
        QVariantMap columns;
        for (const QString& column : PetStore::recordColumns())
            columns.insert(column, column == QLatin1String("picture")
                                       ? QVariant(QByteArray("\x89PNG-bytes", 10))
                                       : QVariant(QStringLiteral("<%1>").arg(column)));
        // Replaces the text <weight> from the loop with a true number, so that the reading of
        // numbers is covered too.
        columns.insert(QStringLiteral("weight"), 12.5);
        return columns;
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    void cleanup() {
        Database::setTracer({});
        m_home.reset();
    }

    // ---------------------------------------------------------------- record

    void aRecordComesBackColumnByColumn() {
        const QVariantMap columns = everyColumn();
        const QString guid = ListData::pet(db(), columns);
        ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Other")}});

        const std::optional<PetRecord> record = pets().record(guid);
        // Returns on an empty optional, before the lines below dereference it.
        QVERIFY(record);
        QCOMPARE(record->columns.size(),
                 PetStore::recordColumns().size() - 1); // all but the picture
        for (const QString& column : PetStore::recordColumns()) {
            if (column == QLatin1String("picture") || column == QLatin1String("weight"))
                continue;
            QCOMPARE(record->text(column), columns.value(column).toString());
        }
        // The number as the engine writes it, unformatted.
        QCOMPARE(record->text(QStringLiteral("weight")), QStringLiteral("12.5"));
        QCOMPARE(record->picture, QByteArray("\x89PNG-bytes", 10));
    }

    void nullColumnsReadAsEmptyText() {
        const QString guid = ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Rex")},
                                                  {QStringLiteral("weight"), 12}});
        const std::optional<PetRecord> record = pets().record(guid);
        QVERIFY(record);
        QCOMPARE(record->text(QStringLiteral("name")), QStringLiteral("Rex"));
        // Given as the integer 12, it comes back as 12.0: the column holds a real, and the record
        // shows the engine's own text for it.
        QCOMPARE(record->text(QStringLiteral("weight")), QStringLiteral("12.0"));
        // cross reads as empty too, not as False: the record adds no default of its own.
        for (const char* column : {"genre", "intake_day", "cross", "agentGUID", "tasso_refid"})
            QCOMPARE(record->text(QString::fromLatin1(column)), QString());
        QVERIFY(record->picture.isEmpty());
    }

    void noRowIsNoRecord() {
        ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Rex")}});
        QVERIFY(!pets().record(QStringLiteral("0123456789ABCDEF0123456789ABCDEF")));
        // An empty GUID finds nothing, although Rex is in the table.
        QVERIFY(!pets().record(QString()));
    }

    // One statement per record, found through the GUID's index.
    void oneStatementThroughTheIndex() {
        const QString guid = ListData::pet(db(), everyColumn());
        QStringList statements;
        // Set after the insert, so the list holds what record() runs and nothing else. It refers
        // to a local, hence the reset right after; cleanup() does it if the check in between
        // returns early.
        Database::setTracer([&](const QString& sql) { statements.append(sql); });
        QVERIFY(pets().record(guid));
        Database::setTracer({});
        QCOMPARE(statements, QStringList{PetStore::recordStatement()});
        // The engine describes how it would run the very statement the store uses, without running
        // it. A full scan of the table would not name the index.
        const RowSet plan = db().select(
            QStringLiteral("EXPLAIN QUERY PLAN ") + PetStore::recordStatement(), {guid});
        QVERIFY2(plan.text(QStringLiteral("detail")).contains(QStringLiteral("INDEX pet_guid")),
                 qPrintable(plan.text(QStringLiteral("detail"))));
    }

    // ---------------------------------------------------------------- picture

    void thePictureIsWrittenAndCleared() {
        const QString guid = ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Rex")}});
        const QString other = ListData::pet(db(), everyColumn());
        const QByteArray png("\x89PNG\r\n\x1a\n-eighty-by-fifty-three", 29);
        pets().setPicture(guid, png);
        QCOMPARE(pets().record(guid)->picture, png);
        QCOMPARE(db().select(QStringLiteral("SELECT typeof(picture) AS t FROM pet WHERE GUID = ?"),
                             {guid})
                     .text(QStringLiteral("t")),
                 QStringLiteral("blob"));

        pets().clearPicture(guid);
        // A NULL picture reads as empty as well, so this line cannot tell the two apart; the
        // typeof below can.
        QVERIFY(pets().record(guid)->picture.isEmpty());
        // The empty text, not NULL.
        QCOMPARE(db().select(QStringLiteral("SELECT typeof(picture) AS t, length(picture) AS n "
                                            "FROM pet WHERE GUID = ?"),
                             {guid})
                     .text(QStringLiteral("t")),
                 QStringLiteral("text"));
        // The other animal keeps its own.
        QCOMPARE(pets().record(other)->picture, QByteArray("\x89PNG-bytes", 10));
    }

    void aPictureWithoutItsRowIsAnError_data() {
        QTest::addColumn<bool>("clear");
        QTest::newRow("write") << false;
        QTest::newRow("clear") << true;
    }

    void aPictureWithoutItsRowIsAnError() {
        QFETCH(bool, clear);
        // Rex has no picture, so the count at the end goes up if a write hits the wrong row: even
        // the empty text of a clear is not NULL.
        ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Rex")}});
        const QString gone = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        try {
            if (clear)
                pets().clearPicture(gone);
            else
                pets().setPicture(gone, QByteArray("png"));
            QFAIL("no error");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.message(), Strings::kError_RowGone());
        }
        QCOMPARE(db().select(QStringLiteral("SELECT COUNT(*) AS n FROM pet WHERE picture IS NOT "
                                            "NULL"))
                     .integer(QStringLiteral("n")),
                 qint64(0));
    }

    // ---------------------------------------------------------------- value lists

    // The engine's byte order: capitals first, letters outside A to Z last;
    // an entry stored twice shows twice; the other language's list never.
    void valueListsInByteOrder() {
        // The column called value holds the name of the list, and name holds the entry.
        const QString insert = QStringLiteral("INSERT INTO valuelist (value, name) VALUES (?, ?)");
        for (const char* name : {"zebra", "Ümit", "Affe", "affe", "Zebu", "Affe"})
            db().execute(insert, {QStringLiteral("Testlist"), QString::fromUtf8(name)});
        // Differs from Testlist in its first letter alone, so a lookup that ignores case would
        // bring Aaa into the result.
        db().execute(insert, {QStringLiteral("testlist"), QStringLiteral("Aaa")});
        // In bytes Z is 0x5A and a is 0x61, which puts Zebu before affe; the UTF-8 form of Ü
        // begins with 0xC3, which puts Ümit at the end.
        QCOMPARE(ValueListStore(db()).entries(QStringLiteral("Testlist")),
                 (QStringList{"Affe", "Affe", "Zebu", "affe", "zebra", "Ümit"}));

        const QStringList genres = ValueListStore(db()).entries(QStringLiteral("Petgenre"));
        QCOMPARE(genres, (QStringList{"Bird", "Cat", "Dog", "Exot", "Insect", "Reptil", "Rodent"}));
        QVERIFY(!genres.contains(QStringLiteral("Hund")));
    }

    // ---------------------------------------------------------------- breeds

    void breedsOfExactlyTheGenre_data() {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QStringList>("breeds");
        const QStringList horse = {"Araber", "Haflinger", "Haflinger", "pony", "Ölander"};
        QTest::newRow("the genre") << "Pferd" << horse;
        // The genre of a breed is matched with its letter case, unlike the genre in
        // PetStore::countIntakes().
        QTest::newRow("another letter case") << "pferd" << QStringList();
        QTest::newRow("a blank after it") << "Pferd " << QStringList();
        // No genre means no breeds, not the breeds of all genres.
        QTest::newRow("no genre") << "" << QStringList();
    }

    void breedsOfExactlyTheGenre() {
        QFETCH(QString, genre);
        QFETCH(QStringList, breeds);
        for (const char* name : {"pony", "Haflinger", "Ölander", "Araber", "Haflinger"})
            db().execute(QStringLiteral("INSERT INTO breed (genre, breed) VALUES (?, ?)"),
                         {QStringLiteral("Pferd"), QString::fromUtf8(name)});
        QCOMPARE(BreedStore(db()).breeds(genre), breeds);
    }

    // The breeds seeded with an English database belong to "Dog" and "Cat".
    void seededBreeds() {
        const QStringList dogs = BreedStore(db()).breeds(QStringLiteral("Dog"));
        QVERIFY(dogs.contains(QStringLiteral("Beagle")));
        // toUtf8() is compared because the < of QString goes by UTF-16 units, which can order
        // characters beyond the basic plane differently from the engine.
        QVERIFY(std::is_sorted(dogs.cbegin(), dogs.cend(), [](const QString& a, const QString& b) {
            return a.toUtf8() < b.toUtf8();
        }));
        QVERIFY(BreedStore(db()).breeds(QStringLiteral("Hund")).isEmpty());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include below belongs to it,
// because a class with Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(TestPetStore)
#include "tst_pet_store.moc"
