// pawtrail-fixture: fills a database with a shelter's worth of made-up records.
//
//   pawtrail-fixture [--animals N] [--seed S] [--language de|en] [--file PATH]
//                    [--fixed-guids] [--pictures SHARE]
//
// Without --file it writes into the database of the current user, creating it
// first when there is none (as the program's first start does). With --file
// it creates a new database at PATH, which must not exist yet.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/AppCore.h"
#include "db/Database.h"
#include "text/Catalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace {

using Bench::print;

// Only prints; the caller still has to return the exit code itself. The temporary byte array lives
// until the whole fputs statement ends, so the pointer from constData() stays valid for the call.
void fail(const QString& text) {
    std::fputs(
        (QStringLiteral("pawtrail-fixture: ") + text + QLatin1Char('\n')).toLocal8Bit().constData(),
        stderr);
}

// Negative widths pad on the right and positive ones on the left, so the names fill 14 columns and
// the counts 10, and the header, the table rows and the total line up.
void report(const QString& path, const QString& how, const Fixture::Result& result) {
    const QLocale c = QLocale::c();
    // The three texts go into a single arg() call, which replaces all markers in one pass; in a
    // chain, a path that contains something like %2 would be filled in by the next argument.
    print(QStringLiteral("database  %1 (%2)\nlanguage  %3\n\n")
              .arg(QDir::toNativeSeparators(path), how, result.language));
    print(QStringLiteral("%1 %2\n")
              .arg(QStringLiteral("table"), -14)
              .arg(QStringLiteral("rows"), 10));
    for (const Fixture::TableCount& table : result.tables)
        print(QStringLiteral("%1 %2\n").arg(table.table, -14).arg(table.rows, 10));
    // Dividing by the floating-point 1e9 keeps the fraction: 2500000000 ns become 2.5 and print as
    // 2.500.
    const double seconds = result.elapsedNs / 1e9;
    // The row count is passed twice, once padded for the table's last line and once bare for the
    // sentence below it. The C locale keeps a decimal point in the seconds whatever the system's
    // language.
    print(QStringLiteral("%1 %2\n\n%3 rows in %4 s: %5 rows/s (one transaction)\n")
              .arg(QStringLiteral("total"), -14)
              .arg(result.rows, 10)
              .arg(result.rows)
              .arg(c.toString(seconds, 'f', 3))
              .arg(qRound64(result.rowsPerSecond())));
    if (result.pictures > 0)
        print(QStringLiteral("%1 pictures, %2 KB together, %3 to %4 bytes each\n")
                  .arg(result.pictures)
                  .arg(result.pictureBytes / 1024)
                  .arg(result.smallestPicture)
                  .arg(result.largestPicture));
}

} // namespace

// Checks every option value before a database is touched. Returns 0 when the data is written, 1
// when the run fails and 2 for an option value that cannot be used.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pawtrail-fixture"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Fills a Pawtrail database with made-up animals, people and their records."));
    parser.addHelpOption();
    const QCommandLineOption animalsOption(QStringLiteral("animals"),
                                           QStringLiteral("Number of animals (default 1000)."),
                                           QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Seed of the random data (default 1)."),
                                        QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption languageOption(
        QStringLiteral("language"),
        QStringLiteral("Language of the data, de or en (default: the database's; for a new "
                       "database the system's)."),
        QStringLiteral("de|en"));
    const QCommandLineOption fileOption(
        QStringLiteral("file"),
        QStringLiteral("Create a new database at PATH instead of filling the user's database."),
        QStringLiteral("PATH"));
    const QCommandLineOption fixedGuidsOption(
        QStringLiteral("fixed-guids"),
        QStringLiteral("Draw the GUIDs from the seed too (same seed, same GUIDs)."));
    const QCommandLineOption picturesOption(
        QStringLiteral("pictures"),
        QStringLiteral("Share of the animals with a picture, 0 to 1 or a percentage such as 10% "
                       "(default 10%)."),
        QStringLiteral("SHARE"), QStringLiteral("10%"));
    parser.addOptions(
        {animalsOption, seedOption, languageOption, fileOption, fixedGuidsOption, picturesOption});
    // Ends the program itself for --help and for unknown options, so the code below sees only a
    // command line that could be parsed.
    parser.process(application);

    bool ok = false;
    Fixture::Options options;
    // toInt() gives 0 for text that is no number, so only ok tells "abc" from a real 0, which is
    // accepted.
    options.animals = parser.value(animalsOption).toInt(&ok);
    if (!ok || options.animals < 0) {
        fail(QStringLiteral("--animals needs a number of 0 or more"));
        return 2;
    }
    // An unsigned conversion refuses a minus sign and values that do not fit, so -1 is reported
    // and does not wrap round to a huge seed.
    options.seed = parser.value(seedOption).toUInt(&ok);
    if (!ok) {
        fail(QStringLiteral("--seed needs a whole number of 0 or more"));
        return 2;
    }
    if (parser.isSet(languageOption)) {
        // Lower case first, so that DE is taken as de.
        const QString language = parser.value(languageOption).toLower();
        if (language != QLatin1String("de") && language != QLatin1String("en")) {
            fail(QStringLiteral("--language is de or en"));
            return 2;
        }
        options.language = language;
    }
    options.fixedGuids = parser.isSet(fixedGuidsOption);
    QString share = parser.value(picturesOption).trimmed();
    // Noted before the sign is cut off, because the divisor depends on it: "10%" becomes 10 / 100
    // = 0.1, "0.25" stays 0.25, and a plain "10" is refused as greater than 1.
    const bool percent = share.endsWith(QLatin1Char('%'));
    if (percent)
        share.chop(1);
    options.pictures = share.toDouble(&ok) / (percent ? 100.0 : 1.0);
    if (!ok || options.pictures < 0 || options.pictures > 1) {
        fail(QStringLiteral("--pictures needs a share from 0 to 1, or 0% to 100%"));
        return 2;
    }

    // The language a new database is created in, as the program picks it.
    Catalogue::setInterfaceLanguage(options.language.isEmpty()
                                        ? Catalogue::languageForLocale(QLocale::system())
                                        : options.language);

    try {
        if (parser.isSet(fileOption)) {
            const QString path = QFileInfo(parser.value(fileOption)).absoluteFilePath();
            // Checked before anything is opened, so a file already at the path is left as it was.
            if (QFileInfo::exists(path)) {
                fail(QStringLiteral("%1 exists already; give the path of a new file")
                         .arg(QDir::toNativeSeparators(path)));
                return 1;
            }
            // Read back from the catalogue because options.language is empty when --language was
            // not given.
            const QString language = Catalogue::interfaceLanguage();
            QElapsedTimer timer;
            timer.start();
            Database db;
            Fixture::createDatabase(db, path, AppCore::databaseKey(), language);
            // Taken before fill() starts, so the time for schema and seeds is reported apart from
            // the filling.
            const double createMs = timer.nsecsElapsed() / 1e6;
            const Fixture::Result result = Fixture::fill(db, options);
            db.close();
            report(path,
                   QStringLiteral("created with schema and seeds in %1 ms")
                       .arg(QLocale::c().toString(createMs, 'f', 1)),
                   result);
            return 0;
        }

        const QString path = AppCore::databasePath();
        // Asked before DB_Connect(), which creates a missing file; afterwards the answer would be
        // yes in either case.
        const bool existed = QFileInfo::exists(path);
        // The program's start makes the folder before it opens the database.
        if (!QDir().mkpath(AppCore::dataFolder())) {
            fail(QStringLiteral("cannot create %1")
                     .arg(QDir::toNativeSeparators(AppCore::dataFolder())));
            return 1;
        }
        AppCore core;
        // Has to come before DB(), which throws while there is no database object. It also makes
        // missing list indexes, so they are in place before the rows arrive, unless making them
        // failed.
        core.DB_Connect();
        const Fixture::Result result = Fixture::fill(core.DB(), options);
        core.DB_Disconnect();
        report(path,
               existed ? QStringLiteral("the user's database")
                       : QStringLiteral("the user's database, created"),
               result);
    } catch (const DatabaseError& error) {
        // Database errors of both branches end here. The report is printed only after the database
        // is closed, so a run that fails earlier shows no table.
        fail(error.message());
        return 1;
    }
    return 0;
}
