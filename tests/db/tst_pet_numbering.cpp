// Animal numbers without a window: the 26 numbering patterns, the scopes
// they count in, and the numbers that must stay apart.

#include "ListData.h"

#include "db/PetNumbering.h"
#include "db/PetStore.h"

#include <QTest>

#include <memory>

// Fills a database with animals of chosen days and genres, asks for the next number and compares
// it with one worked out by hand. Data goes through cats() or ListData::pet() into the pet table,
// and next() has PetNumbering count it through a PetStore. QtTest calls init() and cleanup()
// around each data row, so no row sees the animals of another. The _data functions run before
// init(), while m_home is null, and so must not call db().
class TestPetNumbering : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }

    // One transaction holds the batch, which keeps 999 inserts from being 999 commits. No petID is
    // passed: these animals raise a count and claim no number.
    void cats(int count, const QString& day, const QString& genre = QStringLiteral("Cat")) {
        Transaction transaction(db());
        for (int i = 0; i < count; ++i)
            ListData::pet(db(),
                          {{QStringLiteral("intake_day"), day}, {QStringLiteral("genre"), genre}});
        transaction.commit();
    }

    // Nothing is stored here: a second call without an insert in between gives the same number
    // again, which everyPattern() relies on.
    QString next(const QString& pattern, const QDate& day = QDate(2024, 3, 7),
                 const QString& genre = QStringLiteral("Cat")) {
        PetStore store(db());
        return PetNumbering::next(store, pattern, day, genre);
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    void cleanup() {
        // The tracer is static and outlives the test function, while noPatternAsksNothing() hands
        // it a reference to a local counter. It goes first, so nothing run while the home closes
        // can reach that counter.
        Database::setTracer({});
        m_home.reset();
    }

    // 7 March 2024, a cat, 41 animals in every scope of it; animals of
    // other years, and days of intake that are no date, count nowhere.
    void everyPattern_data() {
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("number");
        // Paired by index with PetNumbering::patterns(), so the order here has to follow the order
        // there. Thirteen numbers serve 26 patterns, as each entry has a German and an English
        // spelling.
        const QStringList numbers = {"2024-Cat-042",     "2024-Cat-0042",  "2024-Cat-00042",
                                     "2024-Cat-000042",  "2024-03-042",    "2024-03-0042",
                                     "2024-03-00042",    "2024-03-Cat-42", "2024-03-Cat-042",
                                     "2024-03-Cat-0042", "24/042",         "C042/24",
                                     "C0042/24"};
        QCOMPARE(PetNumbering::patterns().size(), numbers.size());
        for (int i = 0; i < numbers.size(); ++i) {
            const PetNumbering::Pattern& pattern = PetNumbering::patterns().at(i);
            QTest::addRow("%s", qPrintable(pattern.german))
                << pattern.german << pattern.english << numbers.at(i);
        }
    }
    void everyPattern() {
        QFETCH(QString, german);
        QFETCH(QString, english);
        QFETCH(QString, number);
        // These 41 are cats of March 2024, so the year, month and genre scopes alike count 41 and
        // the counter is 42.
        cats(41, QStringLiteral("2024-03-07"));
        // 1924 matters to the two-digit years: counted as well, it would turn 24/042 into 24/043.
        for (const char* day : {"2023-03-07", "1924-03-07", "", "unknown", "2024-3-7"})
            cats(1, QString::fromLatin1(day));
        ListData::pet(db(), {{QStringLiteral("intake_day"), QStringLiteral("2023-03-10")},
                             {QStringLiteral("genre"), QStringLiteral("Dog")}});
        QCOMPARE(next(german), number);
        QCOMPARE(next(english), number);
    }

    void counterAndScope_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QStringList>("stored"); // "day|genre" per animal
        QTest::addColumn<QString>("number");
        const QDate march(2024, 3, 7);
        QTest::newRow("first of a scope")
            << "JJJJ-ART-xxx" << march << "Cat" << QStringList{} << "2024-Cat-001";
        // The dog of 30 September counts, since the pattern names no genre and a day after the
        // asked one is still in the month. 31 August and 1 October lie just outside: 1 + 1 = 002.
        QTest::newRow("September 09")
            << "JJJJ-MM-xxx" << QDate(2024, 9, 2) << "Cat"
            << QStringList{"2024-09-30|Dog", "2024-08-31|Cat", "2024-10-01|Cat"} << "2024-09-002";
        QTest::newRow("December ends the year")
            << "JJJJ-MM-xxx" << QDate(2024, 12, 31) << "Cat"
            << QStringList{"2024-12-31|Dog", "2025-01-01|Cat"} << "2024-12-002";
        QTest::newRow("Cat and cat together")
            << "JJJJ-ART-xxx" << march << "Cat" << QStringList{"2024-01-02|Cat", "2024-05-06|cat"}
            << "2024-Cat-003";
        QTest::newRow("lower-case initial")
            << "Axxx/JJ" << march << "cat" << QStringList{"2024-01-02|Cat"} << "c002/24";
        // Read as a LIKE pattern, Ca% would match the three animals and give 004. Taken literally
        // it matches one, hence 002.
        QTest::newRow("genre Ca% is no pattern")
            << "JJJJ-ART-xxx" << march << "Ca%"
            << QStringList{"2024-01-02|Cat", "2024-01-03|Car", "2024-01-04|Ca%"} << "2024-Ca%-002";
        QTest::newRow("genre C_t is no pattern") << "YYYY-GENRE-xxx" << march << "C_t"
                                                 << QStringList{"2024-01-02|Cat"} << "2024-C_t-001";
        // Both centuries write 24, yet the count uses the full year: one animal of 2024 gives 002,
        // where the three together would give 004.
        QTest::newRow("1924 apart from 2024")
            << "Axxx/JJ" << march << "Cat"
            << QStringList{"1924-03-07|Cat", "1924-05-01|Cat", "2024-02-01|Cat"} << "C002/24";
        QTest::newRow("a genre with separators")
            << "JJJJ-ART-xxx" << march << "Bird/Exot-x" << QStringList{} << "2024-Bird/Exot-x-001";
    }
    void counterAndScope() {
        QFETCH(QString, pattern);
        QFETCH(QDate, day);
        QFETCH(QString, genre);
        QFETCH(QStringList, stored);
        QFETCH(QString, number);
        for (const QString& animal : stored)
            cats(1, animal.section(QLatin1Char('|'), 0, 0), animal.section(QLatin1Char('|'), 1));
        QCOMPARE(next(pattern, day, genre), number);
    }

    void noPatternAsksNothing_data() {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown") << QStringLiteral("NR-xxx");
        QTest::newRow("other letter case") << QStringLiteral("jjjj-art-xxx");
        QTest::newRow("blank after") << QStringLiteral("JJJJ-ART-xxx ");
    }
    // Patterns are matched exactly, letter case and blanks included; without a match the number is
    // empty and no SQL is run.
    void noPatternAsksNothing() {
        QFETCH(QString, pattern);
        int statements = 0;
        Database::setTracer([&statements](const QString&) { ++statements; });
        QCOMPARE(next(pattern), QString());
        QCOMPARE(statements, 0);
    }

    // Numbers stay apart: a counter wider than its digits is written whole,
    // and a number already held steps the counter on.
    void theThousandthIsWrittenWhole() {
        // The first call asks for March but counts the year, so the May animals are in it: 999 + 1
        // = 1000 in a three-digit field. The second counts May alone and outgrows two digits.
        cats(999, QStringLiteral("2024-05-01"));
        QCOMPARE(next(QStringLiteral("JJJJ-ART-xxx")), QStringLiteral("2024-Cat-1000"));
        QCOMPARE(next(QStringLiteral("JJJJ-MM-ART-xx"), QDate(2024, 5, 9)),
                 QStringLiteral("2024-05-Cat-1000"));
    }

    void aTakenNumberIsSkipped() {
        cats(40, QStringLiteral("2024-02-01"));
        // An animal deleted: the next count gives a number still held.
        ListData::pet(db(), {{QStringLiteral("intake_day"), QStringLiteral("2024-02-02")},
                             {QStringLiteral("genre"), QStringLiteral("Cat")},
                             {QStringLiteral("petID"), QStringLiteral("2024-Cat-042")}});
        // An intake of 2023 is outside the count, but its number still blocks 043: the check for a
        // held number looks past the scope.
        ListData::pet(db(), {{QStringLiteral("intake_day"), QStringLiteral("2023-02-02")},
                             {QStringLiteral("genre"), QStringLiteral("Cat")},
                             {QStringLiteral("petID"), QStringLiteral("2024-Cat-043")}});
        // 40 animals and the one of 2 February make 41, so the counter starts at 042, finds it and
        // 043 held, and stops at 044.
        QCOMPARE(next(QStringLiteral("JJJJ-ART-xxx")), QStringLiteral("2024-Cat-044"));
        // Two-digit years: an animal of 1924 holds the number 2024 would get.
        ListData::pet(db(), {{QStringLiteral("intake_day"), QStringLiteral("1924-02-02")},
                             {QStringLiteral("genre"), QStringLiteral("Cat")},
                             {QStringLiteral("petID"), QStringLiteral("24/042")}});
        // The count for 2024 is still 41, so 24/042 is tried first.
        QCOMPARE(next(QStringLiteral("YY/xxx")), QStringLiteral("24/043"));
    }

    // The counts themselves, beside the plain strftime statements: the same
    // answer for every day the save writes.
    void countsAgreeWithTheStrftimeStatements() {
        cats(3, QStringLiteral("2024-03-07"));
        cats(2, QStringLiteral("2024-03-31"), QStringLiteral("Dog"));
        cats(2, QStringLiteral("2024-04-01"));
        cats(1, QStringLiteral("2024-01-01"), QStringLiteral("cat"));
        cats(1, QStringLiteral("2023-12-31"));
        cats(1, QStringLiteral("2025-01-01"));
        cats(1, QString());
        PetStore store(db());
        const auto plain = [this](const QString& where, const SqlValues& values) {
            return db()
                .select(QStringLiteral("SELECT COUNT(*) as num FROM pet WHERE ") + where, values)
                .integer(QStringLiteral("num"));
        };
        // Month 0 stands for the whole year and nullopt for any genre.
        QCOMPARE(store.countIntakes(2024, 0, std::nullopt),
                 plain(QStringLiteral("strftime('%Y',intake_day) = ?"), {QStringLiteral("2024")}));
        QCOMPARE(store.countIntakes(2024, 3, std::nullopt),
                 plain(QStringLiteral("strftime('%Y',intake_day) = ? AND "
                                      "strftime('%m',intake_day) = ?"),
                       {QStringLiteral("2024"), QStringLiteral("03")}));
        QCOMPARE(store.countIntakes(2024, 0, QStringLiteral("Cat")),
                 plain(QStringLiteral("strftime('%Y',intake_day) = ? AND genre LIKE ?"),
                       {QStringLiteral("2024"), QStringLiteral("Cat")}));
        QCOMPARE(store.countIntakes(2024, 3, QStringLiteral("CAT")),
                 plain(QStringLiteral("strftime('%Y',intake_day) = ? AND "
                                      "strftime('%m',intake_day) = ? AND genre LIKE ?"),
                       {QStringLiteral("2024"), QStringLiteral("03"), QStringLiteral("CAT")}));
        // A fixed figure, so that two counts wrong in the same way do not pass: 3 + 2 + 2 + 1
        // animals of 2024, without the neighbours of 2023 and 2025 and the one with no day.
        QCOMPARE(store.countIntakes(2024, 0, std::nullopt), 8);
    }
};

QTEST_GUILESS_MAIN(TestPetNumbering)
#include "tst_pet_numbering.moc"
