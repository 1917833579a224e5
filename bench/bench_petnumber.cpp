// bench_petnumber: a new animal's number, its save and the intake tab's
// people in a large shelter.
//
//   bench_petnumber [--animals N] [--runs N] [--sqlcipher PATH]
//
// A fixture of N animals (default 100,000; numbers "2024-Dog-0017") is
// written into a temporary home folder. Then it prints, each as median and
// maximum of --runs runs (default 100):
//   - the next number (PetNumbering::next through PetStore) for the four
//     count scopes (year; year and month; year and genre; year, month and
//     genre) and for a year-and-genre scope from which 500 animals have been
//     deleted, so that the counter meets 500 numbers still taken;
//   - beside them the plain strftime COUNT statements (every row's
//     intake_day read) through the Database wrapper, and through the
//     sqlcipher shell (one process per run: key derivation included);
//   - a save: the insert of a new animal with its number (one transaction)
//     and the update of a stored one, each committed;
//   - the intake tab's people: former owner and new owner from the links,
//     and three addresses.
// It prints figures only; nothing passes or fails on time.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/AppCore.h"
#include "db/Database.h"
#include "db/Indexes.h"
#include "db/LinkStore.h"
#include "db/PeopleStore.h"
#include "db/PetNumbering.h"
#include "db/PetStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <stdexcept>

using Bench::print;
using Bench::timeMs;

namespace {

QString figures(const QList<double>& samples) {
    const double max = samples.isEmpty() ? 0 : *std::max_element(samples.begin(), samples.end());
    return QStringLiteral("median %1 ms, max %2 ms")
        .arg(Bench::median(samples), 8, 'f', 3)
        .arg(max, 8, 'f', 3);
}

QList<double> repeat(int runs, const std::function<void()>& work) {
    QList<double> samples;
    for (int i = 0; i < runs; ++i)
        samples.append(timeMs(work));
    return samples;
}

// The count as the numbering was first written: every row's intake_day
// through strftime.
QString plainCount(bool byMonth, bool byGenre) {
    QString sql =
        QStringLiteral("SELECT COUNT(*) AS num FROM pet WHERE strftime('%Y',intake_day) = '2024'");
    if (byMonth)
        sql += QStringLiteral(" AND strftime('%m',intake_day) = '03'");
    if (byGenre)
        sql += QStringLiteral(" AND genre LIKE 'Cat'");
    return sql;
}

double shellMs(const QString& sqlcipher, const QString& database, const QString& sql) {
    QString key = QString::fromUtf8(AppCore::databaseKey());
    key.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QByteArray script = QStringLiteral("PRAGMA key = '%1';\n%2;\n").arg(key, sql).toUtf8();
    QProcess process;
    return timeMs([&] {
        process.start(sqlcipher, {database});
        process.write(script);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            throw std::runtime_error("sqlcipher failed");
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const Bench::ShellComparison command = Bench::shellComparison(
        application,
        QStringLiteral("Times a new animal's number, its save and the intake tab's people."), 100);
    const int animals = command.animals;
    const int runs = command.runs;
    const QString sqlcipher = command.sqlcipher;

    QTemporaryDir home;
    if (!home.isValid()) {
        std::fputs("bench_petnumber: no temporary folder\n", stderr);
        return 1;
    }
    Bench::useHome(home.path());
    const QString database = QDir(home.path()).filePath(QStringLiteral("shelter.sqlite"));

    try {
        print(QStringLiteral("Filling %1 animals ...\n").arg(animals));
        Database db;
        Fixture::createDatabase(db, database, AppCore::databaseKey(), QStringLiteral("en"));
        Fixture::Options options;
        options.animals = animals;
        Fixture::fill(db, options);
        const double indexMs = timeMs([&db] { Indexes::ensure(db); });
        print(QStringLiteral("Indexes: %1 ms\n").arg(indexMs, 0, 'f', 1));

        // The busiest year and genre of the fixture, for the deleted scope.
        const RowSet busiest = db.select(QStringLiteral(
            "SELECT substr(intake_day,1,4) AS year, genre, COUNT(*) AS n FROM pet GROUP BY "
            "year, genre ORDER BY n DESC LIMIT 1"));
        const int year = busiest.text(QStringLiteral("year")).toInt();
        const QString genre = busiest.text(QStringLiteral("genre"));
        print(QStringLiteral("Busiest scope: %1 %2, %3 animals\n")
                  .arg(year)
                  .arg(genre)
                  .arg(busiest.integer(QStringLiteral("n"))));

        PetStore store(db);
        const QDate day(2024, 3, 7);
        print(QStringLiteral("\nNext number, %1 runs\n").arg(runs));
        const struct {
            const char* pattern;
            const char* scope;
        } scopes[] = {{"YY/xxx", "year"},
                      {"YYYY-MM-xxxx", "year, month"},
                      {"YYYY-GENRE-xxxx", "year, genre"},
                      {"YYYY-MM-GENRE-xxxx", "year, month, genre"}};
        for (const auto& scope : scopes) {
            QString number;
            const QList<double> samples = repeat(runs, [&] {
                number = PetNumbering::next(store, QString::fromLatin1(scope.pattern), day,
                                            QStringLiteral("Cat"));
            });
            print(QStringLiteral("  %1 %2  (%3)\n")
                      .arg(QString::fromLatin1(scope.scope), -20)
                      .arg(figures(samples), number));
            if (std::strcmp(scope.pattern, "YYYY-GENRE-xxxx") == 0)
                Bench::figure(QStringLiteral("number.next"), Bench::median(samples),
                              QStringLiteral("ms"));
        }

        // 500 animals of the busiest scope deleted: the count falls 500
        // behind the numbers still held.
        {
            Transaction transaction(db);
            db.execute(QStringLiteral("DELETE FROM pet WHERE ID IN (SELECT ID FROM pet WHERE "
                                      "substr(intake_day,1,4) = ? AND genre = ? ORDER BY ID "
                                      "LIMIT 500)"),
                       {QString::number(year), genre});
            transaction.commit();
        }
        QString stepped;
        const QList<double> deleted = repeat(runs, [&] {
            stepped = PetNumbering::next(store, QStringLiteral("YYYY-GENRE-xxxx"),
                                         QDate(year, 6, 1), genre);
        });
        print(QStringLiteral("  %1 %2  (%3)\n")
                  .arg(QStringLiteral("500 deleted"), -20)
                  .arg(figures(deleted), stepped));

        print(QStringLiteral("\nThe strftime COUNT statements (every row read)\n"));
        for (const auto& [byMonth, byGenre] : {std::pair{false, false}, std::pair{true, false},
                                               std::pair{false, true}, std::pair{true, true}}) {
            const QString sql = plainCount(byMonth, byGenre);
            qint64 count = 0;
            const QList<double> samples = repeat(
                std::min(runs, 20), [&] { count = db.select(sql).integer(QStringLiteral("num")); });
            const qint64 ranged = store.countIntakes(
                2024, byMonth ? 3 : 0,
                byGenre ? std::optional<QString>(QStringLiteral("Cat")) : std::nullopt);
            QString line = QStringLiteral("  %1 Database %2, count %3 (by range: %4)")
                               .arg(QStringLiteral("%1%2").arg(byMonth ? "month " : "",
                                                               byGenre ? "genre" : ""),
                                    -12)
                               .arg(figures(samples))
                               .arg(count)
                               .arg(ranged);
            if (!sqlcipher.isEmpty()) {
                QList<double> shell;
                for (int i = 0; i < std::min(runs, 5); ++i)
                    shell.append(shellMs(sqlcipher, database, sql));
                line += QStringLiteral("; shell median %1 ms").arg(Bench::median(shell), 0, 'f', 1);
            }
            print(line + QLatin1Char('\n'));
        }

        print(QStringLiteral("\nA save, committed\n"));
        PetStore::PetValues values;
        for (const QString& column : PetStore::saveColumns())
            values.insert(column, QString());
        values[QStringLiteral("name")] = QStringLiteral("Bella");
        values[QStringLiteral("genre")] = QStringLiteral("Cat");
        values[QStringLiteral("intake_day")] = QStringLiteral("2024-03-07");
        values[QStringLiteral("cross")] = QStringLiteral("False");
        QStringList inserted;
        const QList<double> inserts = repeat(runs, [&] {
            const QString guid = QUuid::createUuid().toString(QUuid::Id128).toUpper();
            store.insert(
                guid,
                [&] {
                    return PetNumbering::next(store, QStringLiteral("YYYY-GENRE-xxxx"), day,
                                              QStringLiteral("Cat"));
                },
                values);
            inserted.append(guid);
        });
        print(QStringLiteral("  insert with number  %1\n").arg(figures(inserts)));
        int turn = 0;
        const QList<double> updates = repeat(runs, [&] {
            values[QStringLiteral("colour")] = QString::number(++turn);
            store.update(inserted.value(turn % inserted.size()), values);
        });
        print(QStringLiteral("  update              %1\n").arg(figures(updates)));

        print(QStringLiteral("\nThe intake tab's people (links and three addresses)\n"));
        const RowSet linked = db.select(
            QStringLiteral("SELECT pet_GUID FROM people_x_pet WHERE donor = 1 LIMIT ?"), {runs});
        LinkStore links(db);
        PeopleStore people(db);
        int row = 0;
        const QList<double> blocks = repeat(runs, [&] {
            const QString pet =
                linked.text(row++ % std::max(1, linked.rowCount()), QStringLiteral("pet_GUID"));
            const QString owner = links.formerOwner(pet);
            const QString adopter = links.adopter(pet);
            people.address(owner).block();
            people.address(adopter).block();
            people.address(owner).block(); // the agent's, as often
        });
        print(QStringLiteral("  people blocks       %1\n").arg(figures(blocks)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_petnumber: %s\n", error.what());
        return 1;
    }
    return 0;
}
