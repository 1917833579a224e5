// The intake counts that animal numbers are made from, kept with the
// connection: after every kind of change (the record page's insert and
// update, a failed save, the import with numbers of its own, animals deleted
// by another program, a restore) each kept count equals the count of the
// plain strftime statement, and the next number is the first free one from
// that count plus one. Once kept, a count is not made again.

#include "ListData.h"

#include "app/BackupRestore.h"
#include "base/Guid.h"
#include "db/ImportStore.h"
#include "db/IntakeCounts.h"
#include "db/PetNumbering.h"
#include "db/PetStore.h"

#include <QDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// A value here does its work through two places: a row in keptCountFollowsEveryChange_data and a
// case in the switch of keptCountFollowsEveryChange. Without a row it is not run, and without a
// case its row compares counts that nothing has changed.
enum class Change {
    Insert,
    InsertElsewhere,
    UpdateGenre,
    UpdateYear,
    UpdateNoDay,
    FailedSave,
    Import,
    DeletedElsewhere,
    Restore,
};

// The pattern holds a year and a genre but no month, so its counter runs through the whole year: a
// cat of June goes on from the cats of February. That is why freshNumber counts with month 0.
const QString kPattern = QStringLiteral("YYYY-GENRE-xxxx");

} // namespace

// The test table stores its cells by meta type, so the enum has to be declared to it. The macro
// specializes a Qt template and must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

class TestIntakeCounts : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    AppCore& core() { return m_home->core; }
    Database& db() { return core().DB(); }

    // The scopes every case compares, some of them made by letter case alone.
    static QList<IntakeCounts::Scope> scopes() {
        // Month 0 stands for the whole year and a missing genre for every genre. "Cat" and "cat",
        // "Dog" and "DOG" are mixed on purpose: the plain statement compares genres with LIKE, so
        // a kept count must not depend on the letter case either.
        return {{2024, 0, std::nullopt},          {2024, 3, std::nullopt},
                {2024, 0, QStringLiteral("Cat")}, {2024, 3, QStringLiteral("cat")},
                {2024, 0, QStringLiteral("Dog")}, {2023, 0, QStringLiteral("DOG")},
                {2023, 5, std::nullopt}};
    }

    // The count as the numbering was first written, every row read.
    qint64 plainCount(const IntakeCounts::Scope& scope) {
        // For a day the engine cannot read, strftime gives NULL. The comparison is then not true,
        // and the row is in no count.
        QString sql =
            QStringLiteral("SELECT COUNT(*) as num FROM pet WHERE strftime('%Y',intake_day) = ?");
        SqlValues values{QString::number(scope.year)};
        if (scope.month) {
            sql += QStringLiteral(" AND strftime('%m',intake_day) = ?");
            // The engine gives the month as two digits, so 3 has to be bound as "03"; a plain "3"
            // would match no row.
            values << QStringLiteral("%1").arg(scope.month, 2, 10, QLatin1Char('0'));
        }
        if (scope.genre) {
            sql += QStringLiteral(" AND genre LIKE ?");
            values << *scope.genre;
        }
        return db().select(sql, values).integer(QStringLiteral("num"));
    }

    // The first free number from the plain count plus one.
    QString freshNumber(const QDate& day, const QString& genre) {
        const PetNumbering::Pattern* pattern = PetNumbering::find(kPattern);
        // Starts at the year's count of the genre plus one and moves up while an animal holds the
        // number. It works from the table alone, without the kept counts, so it can serve as the
        // expected value for next().
        qint64 counter = plainCount({day.year(), 0, genre}) + 1;
        QString number = PetNumbering::build(*pattern, day, genre, counter);
        while (!db().select(QStringLiteral("SELECT 1 AS found FROM pet WHERE petID = ?"), {number})
                    .isEmpty())
            number = PetNumbering::build(*pattern, day, genre, ++counter);
        return number;
    }

    QString next(const QDate& day, const QString& genre) {
        // A new store is made for each call. A count that is still known at the next call
        // therefore has to be kept somewhere that outlives the store.
        PetStore store(db());
        return PetNumbering::next(store, kPattern, day, genre);
    }

    static PetStore::PetValues values(const QString& day, const QString& genre) {
        // Every saved column gets an empty text first, so an update with these values also empties
        // the columns that are not set below.
        PetStore::PetValues all;
        for (const QString& column : PetStore::saveColumns())
            all.insert(column, QString());
        all.insert(QStringLiteral("cross"), QStringLiteral("False"));
        all.insert(QStringLiteral("name"), QStringLiteral("Bella"));
        all.insert(QStringLiteral("genre"), genre);
        all.insert(QStringLiteral("intake_day"), day);
        return all;
    }

    // A new animal saved as the record page saves it: numbered, inserted.
    QString save(const QString& day, const QString& genre) {
        const QString guid = Guid::make();
        PetStore store(db());
        // The number is handed over as a function, not as a finished text, so the store asks for
        // it in the course of the insert. A test that calls save() therefore runs the numbering as
        // well.
        store.insert(
            guid, [&] { return next(QDate::fromString(day, Qt::ISODate), genre); },
            values(day, genre));
        return guid;
    }

    // The results are dropped, as the calls are made to have the counts kept. Without them a
    // comparison after a change could pass by counting afresh, and would say nothing about
    // following the change.
    void keepEveryScope() {
        PetStore store(db());
        for (const IntakeCounts::Scope& scope : scopes())
            store.countIntakes(scope.year, scope.month, scope.genre);
    }

    void compareEveryScope() {
        PetStore store(db());
        for (const IntakeCounts::Scope& scope : scopes()) {
            const QString name = QStringLiteral("%1-%2 %3")
                                     .arg(scope.year)
                                     .arg(scope.month)
                                     .arg(scope.genre.value_or(QStringLiteral("*")));
            // A mismatch leaves this helper but not the test that called it, and the scopes after
            // it are not compared. The message names the scope, such as "2024-3 cat" or "2024-0
            // *".
            QVERIFY2(store.countIntakes(scope.year, scope.month, scope.genre) == plainCount(scope),
                     qPrintable(name));
        }
    }

private Q_SLOTS:
    // Runs before each row of a test table too, so no case sees the animals or the kept counts of
    // another.
    void init() {
        m_home = std::make_unique<ListHome>();
        QDir().mkpath(documents());
    }
    void cleanup() {
        // The tracer belongs to the class, not to one connection, and some tests set one that
        // refers to their local counters. A failed check leaves the test before it can clear the
        // tracer, so it is cleared here, before the home goes and could still run a statement.
        Database::setTracer({});
        m_home.reset();
    }

    void keptCountFollowsEveryChange_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("insert") << Change::Insert;
        QTest::newRow("insert in other scopes") << Change::InsertElsewhere;
        QTest::newRow("update of the genre") << Change::UpdateGenre;
        QTest::newRow("update of the year") << Change::UpdateYear;
        QTest::newRow("update to no day") << Change::UpdateNoDay;
        QTest::newRow("failed save") << Change::FailedSave;
        QTest::newRow("import with numbers") << Change::Import;
        QTest::newRow("deleted by another program") << Change::DeletedElsewhere;
        QTest::newRow("restore") << Change::Restore;
    }
    void keptCountFollowsEveryChange() {
        QFETCH(Change, change);
        // Animals in several scopes, saved as the record page saves them;
        // two days that are no date count nowhere.
        const QString march = save(QStringLiteral("2024-03-07"), QStringLiteral("Cat"));
        save(QStringLiteral("2024-03-31"), QStringLiteral("cat"));
        save(QStringLiteral("2024-07-01"), QStringLiteral("Dog"));
        save(QStringLiteral("2023-05-02"), QStringLiteral("Dog"));
        ListData::pet(db(), {{QStringLiteral("intake_day"), QStringLiteral("2024-3-7")},
                             {QStringLiteral("genre"), QStringLiteral("Cat")}});
        ListData::pet(db(), {{QStringLiteral("intake_day"), QStringLiteral("unknown")},
                             {QStringLiteral("genre"), QStringLiteral("Cat")}});
        // Taken before the change, so the two animals that the restore case saves later are not in
        // it. The other cases need no backup.
        const QString backup =
            change == Change::Restore
                ? BackupRestore::backup(core(), documents(),
                                        QDateTime(QDate(2025, 1, 1), QTime(9, 0)))
                      .fileName
                : QString();
        // In the order of scopes() the counts are now 3, 2, 2, 2, 1, 1 and 1. They are kept first
        // and then compared, so a wrong start shows before the change is made.
        keepEveryScope();
        compareEveryScope();

        PetStore store(db());
        switch (change) {
        case Change::Insert:
            // Both spellings belong to the same scope: the cats of 2024 go from 2 to 4.
            save(QStringLiteral("2024-03-09"), QStringLiteral("CAT"));
            save(QStringLiteral("2024-03-10"), QStringLiteral("Cat"));
            break;
        case Change::InsertElsewhere:
            // The first and the last of these are in none of the compared scopes. The bird of
            // December raises just the count of all animals of 2024, from 3 to 4.
            save(QStringLiteral("2022-03-09"), QStringLiteral("Cat"));
            save(QStringLiteral("2024-12-31"), QStringLiteral("Bird"));
            save(QString(), QStringLiteral("Cat"));
            break;
        case Change::UpdateGenre:
            // The animal moves between genres within its month: cats of 2024 go from 2 to 1, dogs
            // from 1 to 2, and the counts without a genre stay.
            store.update(march, values(QStringLiteral("2024-03-07"), QStringLiteral("Dog")));
            break;
        case Change::UpdateYear:
            // Year, month and genre change at once. All animals of 2024 go from 3 to 2 and its
            // cats from 2 to 1, while both scopes of 2023 go from 1 to 2.
            store.update(march, values(QStringLiteral("2023-05-07"), QStringLiteral("dog")));
            break;
        case Change::UpdateNoDay:
            // The animal leaves its scopes of 2024 and enters no other one.
            store.update(march, values(QString(), QStringLiteral("Cat")));
            break;
        case Change::FailedSave:
            // The tracer throws in place of a full disk, at the end of a transaction or at the
            // update itself. A count that was moved for a write that did not stand would show in
            // the comparison below.
            Database::setTracer([](const QString& sql) {
                if (sql == QLatin1String("COMMIT") || sql.startsWith(QLatin1String("UPDATE pet")))
                    throw DatabaseError(13, QStringLiteral("database or disk is full"));
            });
            QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                     save(QStringLiteral("2024-03-11"), QStringLiteral("Cat")));
            QVERIFY_THROWS_EXCEPTION(
                DatabaseError,
                store.update(march, values(QStringLiteral("2023-01-01"), QStringLiteral("Dog"))));
            // The saves further down have to commit again.
            Database::setTracer({});
            break;
        case Change::Import: {
            // The next cat's number among them, as typed into the workbook.
            const std::vector<QStringList> rows = {
                {QStringLiteral("2024-Cat-0005"), QStringLiteral("Tom"), QStringLiteral("Cat"),
                 QStringLiteral("2024-03-20")},
                {QStringLiteral("2024-Cat-0006"), QStringLiteral("Tim"), QStringLiteral("cAT"),
                 QStringLiteral("2024-08-20")},
                {QString(), QStringLiteral("Rex"), QStringLiteral("Dog"),
                 QStringLiteral("2023-05-20")},
                {QString(), QStringLiteral("Max"), QStringLiteral("Dog"),
                 QStringLiteral("07.03.2024")},
            };
            // Two saved and two imported cats make a count of 4, so the next number tried is
            // 2024-Cat-0005. The import has brought that one and 0006, and the numbering must go
            // on to 0007.
            QVERIFY(ImportStore::Insert(db(), ImportTable::Pet,
                                        {QStringLiteral("petID"), QStringLiteral("name"),
                                         QStringLiteral("genre"), QStringLiteral("intake_day")},
                                        rows));
            break;
        }
        case Change::DeletedElsewhere: {
            Database other;
            other.open(AppCore::databasePath(), AppCore::databaseKey(),
                       Database::OpenMode::Existing);
            // Four rows go: the two saved cats and the two whose days are no date. The statement
            // runs on a connection of its own, so the kept counts have to notice a change that
            // their own connection did not make.
            QCOMPARE(other.execute(QStringLiteral("DELETE FROM pet WHERE genre LIKE 'cat'")), 4);
            break;
        }
        case Change::Restore: {
            // These raise the cats of 2024 to 3 and the dogs of 2023 to 2. The restore takes both
            // animals away again, and the counts must fall back to 2 and 1.
            save(QStringLiteral("2024-03-12"), QStringLiteral("Cat"));
            save(QStringLiteral("2023-05-12"), QStringLiteral("Dog"));
            QVERIFY(BackupRestore::restore(core(), documents(), backup,
                                           QDateTime(QDate(2025, 1, 2), QTime(9, 0)))
                        .done());
            break;
        }
        }
        compareEveryScope();
        // The numbers go on from the kept counts: the first free one, every
        // time, also past numbers that are still held.
        for (int i = 0; i < 3; ++i) {
            for (const auto& [day, genre] :
                 {std::pair{QDate(2024, 3, 15), QStringLiteral("Cat")},
                  std::pair{QDate(2023, 5, 15), QStringLiteral("Dog")}}) {
                // Worked out before the save, as the saved animal would hold the number
                // afterwards.
                const QString expected = freshNumber(day, genre);
                QCOMPARE(next(day, genre), expected);
                save(day.toString(Qt::ISODate), genre);
                // Asking for a number does not use it up: save() asks once more and must come to
                // the same one. A count of exactly 1 shows that it was given, and given to one
                // animal.
                QCOMPARE(
                    db().select(QStringLiteral("SELECT COUNT(*) AS n FROM pet WHERE petID = ?"),
                                {expected})
                        .integer(QStringLiteral("n")),
                    1);
            }
        }
        compareEveryScope();
    }

    // Numbers still held after animals were deleted elsewhere: the counter
    // steps past them once, and the next save goes on from there.
    void heldNumbersAreSteppedPastOnce() {
        for (int i = 0; i < 6; ++i)
            save(QStringLiteral("2024-02-01"), QStringLiteral("Cat"));
        {
            // Deleting through a second connection leaves 3 cats in the table, while the numbers
            // 0004 to 0006 are still held.
            Database other;
            other.open(AppCore::databasePath(), AppCore::databaseKey(),
                       Database::OpenMode::Existing);
            other.execute(QStringLiteral("DELETE FROM pet WHERE petID IN ('2024-Cat-0001', "
                                         "'2024-Cat-0002', '2024-Cat-0003')"));
        }
        int lookUps = 0;
        // Set after the six saves, whose own look-ups would otherwise be counted. freshNumber
        // words its look-up differently, so it does not count here.
        Database::setTracer([&lookUps](const QString& sql) {
            if (sql == PetStore::petIDStatement())
                ++lookUps;
        });
        QCOMPARE(next(QDate(2024, 6, 1), QStringLiteral("Cat")), QStringLiteral("2024-Cat-0007"));
        QCOMPARE(lookUps, 4); // 0004, 0005, 0006 held, 0007 free
        save(QStringLiteral("2024-06-01"), QStringLiteral("Cat"));
        // The save has just looked numbers up for itself.
        lookUps = 0;
        QCOMPARE(next(QDate(2024, 6, 1), QStringLiteral("Cat")), QStringLiteral("2024-Cat-0008"));
        // Starting again from the count of 4 plus one would take four look-ups, 0005 to 0008. Two
        // show that the counter remembered how far it had come.
        QCOMPARE(lookUps, 2); // 0007 just saved, 0008 free
        QCOMPARE(next(QDate(2024, 6, 1), QStringLiteral("Cat")),
                 freshNumber(QDate(2024, 6, 1), QStringLiteral("Cat")));
    }

    // A scope is counted once on a connection; saves do not count it again,
    // a new connection (sleep and wake, a restore) does.
    void aScopeIsCountedOncePerConnection() {
        int counts = 0;
        Database::setTracer([&counts](const QString& sql) {
            // The statement for a year and a genre without a month, the one this pattern's numbers
            // need.
            if (sql == PetStore::countStatement(false, true))
                ++counts;
        });
        for (int i = 0; i < 4; ++i)
            save(QStringLiteral("2024-04-07"), QStringLiteral("Cat"));
        QCOMPARE(counts, 1);
        QCOMPARE(next(QDate(2024, 5, 1), QStringLiteral("Cat")), QStringLiteral("2024-Cat-0005"));
        // The kept counts go with the connection, but the tracer stays set, so the count made
        // after connecting again is seen.
        core().DB_Disconnect();
        core().DB_Connect();
        QCOMPARE(next(QDate(2024, 5, 1), QStringLiteral("Cat")), QStringLiteral("2024-Cat-0005"));
        // One count for each connection; the call before the disconnect added none.
        QCOMPARE(counts, 2);
    }
};

QTEST_GUILESS_MAIN(TestIntakeCounts)
#include "tst_intake_counts.moc"
