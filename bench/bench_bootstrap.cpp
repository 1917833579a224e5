// bench_bootstrap: what the first start and every later start cost.
//
//   bench_bootstrap [--runs N] [--fixture-animals N] [--plain PATH]
//                   [--start-runs N] [--window PATH] [--database PATH]
//
// For German and English it times, in a fresh temporary home folder per run:
//   - the first start: AppCore::DB_Connect creating, seeding and opening the
//     encrypted database;
//   - a later start: a second DB_Connect opening the existing file;
// and beside them the same creation statements run through plain SQLite 3 by
// bench_bootstrap_plain (a child process: plain SQLite and SQLCipher cannot
// share a process), which shows the price of the encryption.
// Then, from outside, the whole start to the main window painted and shown
// by the X server (bench_start_window, one process per start, --start-runs
// times, default 9; run it under xvfb-run with QT_QPA_PLATFORM=xcb):
// on an existing database (a copy of --database, or one made by a first
// start), on none (a new home folder each time), and beside them two
// references showing an empty window: a program linking Qt Widgets alone
// (bench_start_qt, the judged one) and the program's own executable with all
// of its libraries (bench_start_window --bare), all four taken in turns in
// the same run; and the program's same starts to the end of its window's
// opening (the control centre filled, which comes after the paint). Every
// start runs with --timeline: the medians of its steps are printed, the time
// before main() included. Each run's start beside the references' starts of
// the same run goes into a figure line of its own; without an X server
// showing every window, no figure line is printed.
// Then it times the fixture generator writing N animals (default 10,000) into
// a new database in the temporary folder.
//
// It prints figures only; nothing here passes or fails on time. The user's own
// per-user folder is never touched: HOME and the XDG folders point into a
// temporary folder for the whole run.

#include "BenchSupport.h"
#include "Fixture.h"
#include "LaunchClock.h"

#include "app/AppCore.h"
#include "db/Database.h"
#include "db/Seeds.h"
#include "text/Catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

#ifndef PAWTRAIL_PLAIN_BENCH
#define PAWTRAIL_PLAIN_BENCH "bench_bootstrap_plain"
#endif
#ifndef PAWTRAIL_START_WINDOW
#define PAWTRAIL_START_WINDOW "bench_start_window"
#endif
#ifndef PAWTRAIL_START_QT
#define PAWTRAIL_START_QT "bench_start_qt"
#endif

namespace {

using Bench::print;
using Bench::useHome;

struct Figures {
    double median = 0, min = 0, max = 0;
    bool valid = false;
};

Figures figures(QList<double> samples) {
    Figures f;
    if (samples.isEmpty())
        return f;
    f.median = Bench::median(samples);
    f.min = *std::min_element(samples.begin(), samples.end());
    f.max = *std::max_element(samples.begin(), samples.end());
    f.valid = true;
    return f;
}

QString ms(double value) {
    return QLocale::c().toString(value, 'f', 1);
}

QString cell(const Figures& f) {
    if (!f.valid)
        return QStringLiteral("n/a");
    return QStringLiteral("%1 (%2-%3)").arg(ms(f.median), ms(f.min), ms(f.max));
}

struct LanguageFigures {
    QString language;
    int steps = 0;
    qint64 breeds = 0;
    Figures create, open;
    Figures plainCreate, plainOpen;
    QString plainVersion;
    QString plainError;
};

// First start and later start through AppCore, each run in a new home folder.
void measureEncrypted(LanguageFigures& out, int runs) {
    Catalogue::setInterfaceLanguage(out.language);
    QList<double> create, open;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir home;
        if (!home.isValid())
            throw DatabaseError(14, QStringLiteral("no temporary folder"));
        useHome(home.path());
        // The start-up makes the per-user folder (with the preferences) before
        // it connects; that is not part of what is timed here.
        QDir().mkpath(AppCore::dataFolder());

        AppCore core;
        QElapsedTimer timer;
        timer.start();
        core.DB_Connect();
        create.append(timer.nsecsElapsed() / 1e6);

        timer.restart();
        core.DB_Connect();
        open.append(timer.nsecsElapsed() / 1e6);

        out.breeds = core.DB()
                         .select(QStringLiteral("SELECT COUNT(*) AS n FROM breed"))
                         .integer(QStringLiteral("n"));
        core.DB_Disconnect();
    }
    out.create = figures(create);
    out.open = figures(open);
}

// The same statements through plain SQLite, in the child process.
void measurePlain(LanguageFigures& out, int runs, const QString& program) {
    QProcess child;
    child.start(program, {QStringLiteral("--language"), out.language, QStringLiteral("--runs"),
                          QString::number(runs), QStringLiteral("--raw")});
    if (!child.waitForFinished(300000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        out.plainError = child.error() == QProcess::FailedToStart
                             ? QStringLiteral("%1 did not start").arg(program)
                             : QString::fromLocal8Bit(child.readAllStandardError()).trimmed();
        return;
    }
    // plain, language, steps, runs, create median/min/max, open median/min/max, version
    const QStringList fields =
        QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().split(QLatin1Char('\t'));
    if (fields.size() != 11 || fields[0] != QLatin1String("plain")) {
        out.plainError = QStringLiteral("unexpected answer from %1").arg(program);
        return;
    }
    out.plainCreate = {fields[4].toDouble(), fields[5].toDouble(), fields[6].toDouble(), true};
    out.plainOpen = {fields[7].toDouble(), fields[8].toDouble(), fields[9].toDouble(), true};
    out.plainVersion = fields[10];
}

void measureFixture(int animals, const QString& folder) {
    const QString path = folder + QStringLiteral("/fixture.sqlite");
    QElapsedTimer timer;
    timer.start();
    Database db;
    Fixture::createDatabase(db, path, AppCore::databaseKey(), QStringLiteral("de"));
    const double createMs = timer.nsecsElapsed() / 1e6;

    Fixture::Options options;
    options.animals = animals;
    const Fixture::Result result = Fixture::fill(db, options);
    db.close();
    const qint64 bytes = QFileInfo(path).size();

    print(QStringLiteral("\nFixture generator: %1 animals, seed 1, German, into a new encrypted "
                         "database (created in %2 ms)\n")
              .arg(animals)
              .arg(ms(createMs)));
    QStringList parts;
    for (const Fixture::TableCount& table : result.tables)
        parts.append(QStringLiteral("%1 %2").arg(table.table).arg(table.rows));
    print(QStringLiteral("  rows      %1\n").arg(parts.join(QStringLiteral(", "))));
    print(QStringLiteral("  written   %1 rows in %2 s, one transaction: %3 rows/s\n")
              .arg(result.rows)
              .arg(QLocale::c().toString(result.elapsedNs / 1e9, 'f', 3))
              .arg(qRound64(result.rowsPerSecond())));
    print(QStringLiteral("  file      %1 MB\n").arg(QLocale::c().toString(bytes / 1e6, 'f', 1)));
}

// ---- start to main window shown

// Milliseconds from starting a program to its "shown" line (the window
// painted and shown by the X server) and to its "filled" line (its opening
// ended: the control centre filled); -1 for a line that did not come within
// the limit. `onScreen`: the program said the X server showed the window.
// `steps`: the steps of its --timeline, in their order, in milliseconds
// from the same moment.
struct Start {
    double shown = -1, filled = -1;
    bool onScreen = false;
    QList<std::pair<QString, double>> steps;
};

Start startToShown(const QString& program, const QStringList& arguments, const QString& home,
                   int limitMs = 60000) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    const qint64 launched = Bench::monotonicNs();
    environment.insert(QString::fromLatin1(Bench::kLaunchedAt), QString::number(launched));
    child.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments + QStringList{QStringLiteral("--timeline")});
    Start start;
    QByteArray output;
    QByteArray errors;
    const auto sinceLaunch = [launched] { return (Bench::monotonicNs() - launched) / 1e6; };
    while (start.filled < 0 && timer.elapsed() < limitMs && child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(100);
        output += child.readAllStandardOutput();
        errors += child.readAllStandardError();
        if (start.shown < 0 && output.contains("shown\n")) {
            start.shown = sinceLaunch();
            start.onScreen = output.contains("screen painted\n");
        }
        if (output.contains("filled\n"))
            start.filled = sinceLaunch();
    }
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
    }
    errors += child.readAllStandardError();
    // The steps of the timeline; anything else the program said goes on.
    static const QRegularExpression step(QStringLiteral("^\\s*(-?[0-9.]+) ms  (.+)$"));
    for (const QByteArray& line : errors.split('\n')) {
        const QRegularExpressionMatch match = step.match(QString::fromLocal8Bit(line));
        if (match.hasMatch())
            start.steps.append({match.captured(2), match.captured(1).toDouble()});
        else if (!line.isEmpty())
            std::fprintf(stderr, "%s\n", line.constData());
    }
    return start;
}

// The starts of one kind: their times to "shown" and to "filled", and the
// times of every step, in the order of the runs.
struct Starts {
    QList<double> shown, filled;
    QStringList stepOrder;
    QMap<QString, QList<double>> steps;
    int offScreen = 0;

    void add(const Start& start) {
        shown.append(start.shown);
        filled.append(start.filled);
        offScreen += start.onScreen ? 0 : 1;
        for (const auto& [name, ms] : start.steps) {
            if (!stepOrder.contains(name))
                stepOrder.append(name);
            steps[name].append(ms);
        }
    }
};

struct StartFigures {
    // The references (an empty window: Qt Widgets alone, and the program's
    // executable), the program on an existing database and on none.
    Starts qtOnly, bare, existing, fresh;
};

// The program's start to its main window shown, on an existing database (a
// copy of `database`, or one made by a first start) and on none (a new
// home each time), beside the two empty windows, taken in turns, `runs`
// times.
StartFigures measureStart(const QString& window, const QString& qtOnly, const QString& database,
                          int runs, const QString& folder) {
    const QString existingHome = folder + QStringLiteral("/start-existing");
    const QString dataFolder = existingHome + QStringLiteral("/.local/share/") +
                               QFileInfo(AppCore::dataFolder()).fileName();
    QDir().mkpath(dataFolder);
    if (!database.isEmpty()) {
        if (!QFile::copy(database, dataFolder + QLatin1Char('/') + AppCore::kDatabaseFileName))
            throw DatabaseError(14, QStringLiteral("cannot copy %1").arg(database));
    }
    // The first start makes the database (when none was copied), the
    // preferences and the list indexes; it is not timed. The indexes of a
    // large copy take minutes on a busy machine.
    startToShown(window, {}, existingHome, 30 * 60 * 1000);
    StartFigures figures;
    for (int run = 0; run < runs; ++run) {
        figures.qtOnly.add(startToShown(qtOnly, {}, existingHome));
        figures.bare.add(startToShown(window, {QStringLiteral("--bare")}, existingHome));
        figures.existing.add(startToShown(window, {}, existingHome));
        QTemporaryDir newHome(folder + QStringLiteral("/start-new-XXXXXX"));
        figures.fresh.add(startToShown(window, {}, newHome.path()));
    }
    return figures;
}

// The medians of the starts' steps, a column for each kind, the steps in
// the order of the kind that has the most.
void printTimeline(const QList<std::pair<QString, const Starts*>>& kinds) {
    QList<const Starts*> byLength;
    for (const auto& [name, starts] : kinds)
        byLength.append(starts);
    std::stable_sort(byLength.begin(), byLength.end(), [](const Starts* a, const Starts* b) {
        return a->stepOrder.size() > b->stepOrder.size();
    });
    QStringList order;
    for (const Starts* starts : byLength)
        for (const QString& step : starts->stepOrder)
            if (!order.contains(step))
                order.append(step);
    QString heading = QStringLiteral("  %1").arg(QStringLiteral("step (ms since the start)"), -32);
    for (const auto& [name, starts] : kinds)
        heading += QStringLiteral(" %1").arg(name, 16);
    print(heading + QLatin1Char('\n'));
    const auto row = [&](const QString& name,
                         const std::function<QList<double>(const Starts&)>& of) {
        QString line = QStringLiteral("  %1").arg(name, -32);
        for (const auto& [kind, starts] : kinds) {
            const QList<double> times = of(*starts);
            line += QStringLiteral(" %1").arg(
                times.isEmpty() ? QStringLiteral("-") : ms(Bench::median(times)), 16);
        }
        print(line + QLatin1Char('\n'));
    };
    for (const QString& step : order)
        row(step, [&step](const Starts& starts) { return starts.steps.value(step); });
    row(QStringLiteral("\"shown\" read by the starter"),
        [](const Starts& starts) { return starts.shown; });
    row(QStringLiteral("\"filled\" read by the starter"),
        [](const Starts& starts) { return starts.filled; });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    int runs = 9;
    int fixtureAnimals = 10000;
    QString plain = QStringLiteral(PAWTRAIL_PLAIN_BENCH);
    QString window = QStringLiteral(PAWTRAIL_START_WINDOW);
    QString qtOnly = QStringLiteral(PAWTRAIL_START_QT);
    QString database;
    int startRuns = 9;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--start-runs") && i + 1 < args.size())
            startRuns = std::max(0, args[++i].toInt());
        else if (args[i] == QLatin1String("--window") && i + 1 < args.size())
            window = args[++i];
        else if (args[i] == QLatin1String("--qt-only") && i + 1 < args.size())
            qtOnly = args[++i];
        else if (args[i] == QLatin1String("--database") && i + 1 < args.size())
            database = args[++i];
        else if (args[i] == QLatin1String("--fixture-animals") && i + 1 < args.size())
            fixtureAnimals = std::max(0, args[++i].toInt());
        else if (args[i] == QLatin1String("--plain") && i + 1 < args.size())
            plain = args[++i];
        else {
            std::fprintf(stderr, "usage: bench_bootstrap [--runs N] [--fixture-animals N] "
                                 "[--plain PATH] [--start-runs N] [--window PATH] "
                                 "[--qt-only PATH] [--database PATH]\n");
            return 2;
        }
    }

    // Everything below happens in here, the user's own folders stay untouched.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "bench_bootstrap: no temporary folder\n");
        return 1;
    }
    useHome(scratch.path());

    QList<LanguageFigures> results;
    QString cipherVersion, engineVersion;
    try {
        {
            Database probe;
            probe.open(scratch.filePath(QStringLiteral("probe.sqlite")), AppCore::databaseKey(),
                       Database::OpenMode::Create);
            cipherVersion = probe.cipherVersion();
            engineVersion = probe.select(QStringLiteral("SELECT sqlite_version() AS v"))
                                .text(QStringLiteral("v"));
        }
        for (const QString& language : {QStringLiteral("de"), QStringLiteral("en")}) {
            LanguageFigures figures;
            figures.language = language;
            figures.steps =
                int(Seeds::creationSteps(language == QLatin1String("de"), {}, {}, {}).size());
            measureEncrypted(figures, runs);
            measurePlain(figures, runs, plain);
            results.append(figures);
        }
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "bench_bootstrap: %s\n", qPrintable(error.message()));
        return 1;
    }

    const QStorageInfo storage(scratch.path());
    print(QStringLiteral("Database bootstrap, median of %1 runs in ms (min-max)\n").arg(runs));
    print(QStringLiteral("SQLCipher %1 on SQLite %2; plain SQLite %3; temporary folder on %4\n\n")
              .arg(cipherVersion, engineVersion,
                   results.isEmpty() || results[0].plainVersion.isEmpty() ? QStringLiteral("n/a")
                                                                          : results[0].plainVersion,
                   QString::fromLatin1(storage.fileSystemType())));
    print(QStringLiteral("%1 %2 %3 %4 %5\n")
              .arg(QStringLiteral("language"), -9)
              .arg(QStringLiteral("steps"), 6)
              .arg(QStringLiteral("first start: SQLCipher"), 26)
              .arg(QStringLiteral("plain SQLite"), 22)
              .arg(QStringLiteral("encryption"), 11));
    for (const LanguageFigures& f : results) {
        const QString ratio = f.plainCreate.valid && f.plainCreate.median > 0
                                  ? QStringLiteral("x%1").arg(QLocale::c().toString(
                                        f.create.median / f.plainCreate.median, 'f', 1))
                                  : QStringLiteral("n/a");
        print(QStringLiteral("%1 %2 %3 %4 %5\n")
                  .arg(f.language, -9)
                  .arg(f.steps, 6)
                  .arg(cell(f.create), 26)
                  .arg(cell(f.plainCreate), 22)
                  .arg(ratio, 11));
    }
    print(QStringLiteral("\n%1 %2 %3 %4\n")
              .arg(QStringLiteral("language"), -9)
              .arg(QString(), 6)
              .arg(QStringLiteral("later start: SQLCipher"), 26)
              .arg(QStringLiteral("plain SQLite"), 22));
    for (const LanguageFigures& f : results)
        print(QStringLiteral("%1 %2 %3 %4\n")
                  .arg(f.language, -9)
                  .arg(QString(), 6)
                  .arg(cell(f.open), 26)
                  .arg(cell(f.plainOpen), 22));
    print(QStringLiteral("\nfirst start = AppCore::DB_Connect on a new home folder: build the "
                         "statements, create the\nfile, run them in one transaction, move the file "
                         "into place, open it again with its key;\nlater start = a second "
                         "DB_Connect on the existing file.\n"));
    for (const LanguageFigures& f : results) {
        print(QStringLiteral("%1: %2 breeds seeded").arg(f.language).arg(f.breeds));
        if (!f.plainError.isEmpty())
            print(QStringLiteral("; plain SQLite failed: %1").arg(f.plainError));
        print(QStringLiteral("\n"));
    }

    if (startRuns > 0) {
        try {
            const StartFigures start =
                measureStart(window, qtOnly, database, startRuns, scratch.path());
            const auto cells = [](const Starts& starts) {
                return QStringLiteral("%1 %2")
                    .arg(cell(figures(starts.shown)), -26)
                    .arg(cell(figures(starts.filled)));
            };
            print(QStringLiteral("\nStart to the window painted and shown by the X server, and to "
                                 "its opening ended (the control centre filled), median of %1 "
                                 "runs in ms (min-max), taken in turns\n")
                      .arg(startRuns));
            print(QStringLiteral("  %1 %2 %3\n")
                      .arg(QString(), -44)
                      .arg(QStringLiteral("shown"), -26)
                      .arg(QStringLiteral("filled")));
            const auto line = [&](const QString& label, const Starts& starts) {
                print(QStringLiteral("  %1 %2\n").arg(label, -44).arg(cells(starts)));
            };
            line(QStringLiteral("Qt only: empty window, Qt Widgets alone"), start.qtOnly);
            line(QStringLiteral("same libraries: empty window (--bare)"), start.bare);
            line(database.isEmpty() ? QStringLiteral("program, existing database (new, seeded)")
                                    : QStringLiteral("program, existing database (copied)"),
                 start.existing);
            line(QStringLiteral("program, no database (made)"), start.fresh);
            print(QStringLiteral("\nThe steps of those starts (--timeline), medians\n"));
            printTimeline({{QStringLiteral("Qt only"), &start.qtOnly},
                           {QStringLiteral("same libraries"), &start.bare},
                           {QStringLiteral("program"), &start.existing},
                           {QStringLiteral("program, new"), &start.fresh}});
            const int offScreen = start.qtOnly.offScreen + start.bare.offScreen +
                                  start.existing.offScreen + start.fresh.offScreen;
            if (offScreen > 0) {
                print(QStringLiteral("  %1 of %2 starts not shown by an X server (none, or it did "
                                     "not show the painted window): no figures\n")
                          .arg(offScreen)
                          .arg(4 * startRuns));
            } else {
                // Each run beside the references' starts of the same run:
                // judged beside the Qt-only program, the one with the same
                // libraries beside it.
                for (int run = 0; run < startRuns; ++run) {
                    Bench::figure(QStringLiteral("start.mainwindow"), start.existing.shown.at(run),
                                  QStringLiteral("ms"), QStringLiteral("Qt only"),
                                  start.qtOnly.shown.at(run), QStringLiteral("same libraries"),
                                  start.bare.shown.at(run));
                    Bench::figure(QStringLiteral("start.mainwindow_new"), start.fresh.shown.at(run),
                                  QStringLiteral("ms"), QStringLiteral("Qt only"),
                                  start.qtOnly.shown.at(run), QStringLiteral("same libraries"),
                                  start.bare.shown.at(run));
                }
            }
        } catch (const DatabaseError& error) {
            std::fprintf(stderr, "bench_bootstrap: start: %s\n", qPrintable(error.message()));
            return 1;
        }
    }

    if (fixtureAnimals > 0) {
        try {
            measureFixture(fixtureAnimals, scratch.path());
        } catch (const DatabaseError& error) {
            std::fprintf(stderr, "bench_bootstrap: fixture: %s\n", qPrintable(error.message()));
            return 1;
        }
    }
    return 0;
}
