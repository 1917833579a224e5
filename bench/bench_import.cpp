// bench_import: the spreadsheet import on 20,000 animals of 45 columns (texts,
// numbers, dates), beside python3-openpyxl reading the same files.
//
//   bench_import [--rows N] [--runs N] [--animals N] [--python PATH]
//
// Writes its workbooks at run time (make_import_workbooks.py): one by
// python3-openpyxl (inline texts) and one with shared texts. For each it
// prints, from a child process of its own,
//   - the time to a filled preview: Workbook::Open, the preview rows of the
//     animal set and myListBox::AddRows (offscreen);
//   - the engine's import of those rows (SpreadsheetImport::Import, one
//     transaction) into a new SQLCipher file with the tables alone (no seed
//     rows, no list indexes);
//   - the peak resident set of that process;
// and beside them openpyxl's load_workbook(read_only=True) over every value,
// and the floor under the reader: the sheet's part unpacked and walked token
// by token by QXmlStreamReader, nothing kept ("tokens ms").
// Each figure is the median of --runs runs (default 3), the peak memory the
// highest; each run's preview beside openpyxl's of the same run is a figure
// line of its own.
// Then the import of the shared workbook's rows by its two routes, each run
// in a program of its own opened on a fresh copy of its database (an empty
// one as a first start makes it, with its seed rows and list indexes, and
// with --animals N one of N animals as bench_petpage seeds it): the
// engine's call alone on the program's connection, and the import window's
// Import button (the rows read back from its list, its progress window, the
// same call, the list emptied), the window's time beside the engine's, and
// the part of it before the transaction began and after it committed.
// Then the merge of A1:XFD1048576 (over the 20,000 rows: the range a hundred
// times, so that one merge's cost rises above the noise; and over one cell),
// and the refusal of a zip bomb that unpacks to 1 GiB.
//
// Targets: preview at most 0.25 x openpyxl; the engine's import into the
// file with the tables alone under 2 s; peak RSS under 400 MB; the merge
// under 100 ms; the bomb refused under 1 s with flat memory.

#include "BenchSupport.h"

#include "app/AppCore.h"
#include "app/widgets/App.h"
#include "app/widgets/myListBox.h"
#include "db/Indexes.h"
#include "db/Schema.h"
#include "exchange/ExcelPackage.h"
#include "exchange/ExcelReader.h"
#include "exchange/SpreadsheetImport.h"
#include "exchange/widgets/ImportWindow.h"
#include "text/Catalogue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using Bench::elapsedMs;

// The peak resident set of this process since it started.
long maxResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Makes the database an import goes into at `path`, as a first start makes
// it (the schema, its seed rows, the list indexes), with `animals` animals
// of the fixture generator's shelter in it as bench_petpage seeds its own
// (English, 30 % with a picture); leaves `db` open on it.
void makeDatabase(Database& db, const QString& path, int animals) {
    const Fixture::Options options = Bench::fixtureOptions(animals, 0.30, QStringLiteral("en"));
    Fixture::createDatabase(db, path, AppCore::databaseKey(), options.language);
    if (animals > 0)
        Fixture::fill(db, options);
    Indexes::ensure(db);
}

qint64 animalCount(Database& db) {
    return db.select(QStringLiteral("SELECT COUNT(*) AS n FROM pet")).integer(QStringLiteral("n"));
}

// ---- child modes: one measurement per process

int previewAndImport(const QString& file, const QString& database) {
    QElapsedTimer timer;
    timer.start();
    // As the import window reads it: the first sheet laid out row by row.
    std::vector<QStringList> rows = *SpreadsheetImport::PreviewRows(file, ImportTable::Pet);
    const double opened = elapsedMs(timer);
    std::vector<myListBox::Row> listRows;
    listRows.reserve(rows.size());
    for (const QStringList& cells : rows)
        listRows.push_back({cells, {}, {}});
    myListBox list;
    list.setColumnCount(SpreadsheetImport::columnCount(ImportTable::Pet));
    list.AddRows(std::move(listRows));
    const double preview = elapsedMs(timer);
    const long previewPeak = maxResidentKiB();

    Database db;
    db.open(database, AppCore::databaseKey(), Database::OpenMode::Create);
    for (const QString& statement : Schema::tableStatements())
        db.execute(statement);
    timer.restart();
    SpreadsheetImport::Import(db, ImportTable::Pet, rows);
    const double import = elapsedMs(timer);
    std::printf("%.1f %.1f %.1f %d %ld %ld\n", opened, preview, import, list.RowCount(),
                previewPeak, maxResidentKiB());
    return 0;
}

// The import of the workbook's rows by `route` into a copy of `database`,
// in the program opened on that copy in a home folder of its own at `home`:
// "engine" the call alone on the program's connection, "window" the import
// window's Import button, its question answered. Prints the time, the rows
// it added, and when (from the start) its transaction began and committed.
int importByRoute(int& argc, char** argv, const QString& route, const QString& file,
                  const QString& database, const QString& home) {
    Bench::useEnglishHome(home);
    App application(argc, argv);
    QDir().mkpath(AppCore::dataFolder());
    if (!QFile::copy(database, AppCore::databasePath()))
        return 1;
    Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    Bench::FixedClock desk(Fixture::Options(), Services::Action);
    Services::install(&desk);
    if (!application.Event_Open())
        return 1;
    std::vector<QStringList> rows = *SpreadsheetImport::PreviewRows(file, ImportTable::Pet);
    const qint64 before = animalCount(application.DB());
    QElapsedTimer clock;
    double begun = -1;
    double committed = -1;
    Database::setTracer([&](const QString& sql) {
        if (begun < 0 && sql == QLatin1String("BEGIN IMMEDIATE"))
            begun = Bench::elapsedMs(clock);
        else if (begun >= 0 && committed < 0 && sql == QLatin1String("COMMIT"))
            committed = Bench::elapsedMs(clock);
    });
    double ms = 0;
    if (route == QLatin1String("window")) {
        application._FileImport_Action();
        ImportWindow* window = ImportWindow::existing();
        if (!window)
            return 1;
        std::vector<myListBox::Row> listed;
        listed.reserve(rows.size());
        for (QStringList& cells : rows)
            listed.push_back({std::move(cells), {}, {}});
        window->lb_Import->AddRows(std::move(listed));
        QCoreApplication::processEvents();
        clock.start();
        window->pb_Import->click();
    } else {
        clock.start();
        SpreadsheetImport::Import(application.DB(), ImportTable::Pet, rows);
    }
    ms = Bench::elapsedMs(clock);
    Database::setTracer({});
    std::printf("%.1f %lld %.1f %.1f\n", ms, animalCount(application.DB()) - before, begun,
                committed);
    return 0;
}

// The preview alone, nothing imported: what `perf record` is pointed at.
int previewOnly(const QString& file) {
    QElapsedTimer timer;
    timer.start();
    const std::vector<QStringList> rows = *SpreadsheetImport::PreviewRows(file, ImportTable::Pet);
    std::printf("%.1f %zu %ld\n", elapsedMs(timer), rows.size(), maxResidentKiB());
    return 0;
}

int openOnly(const QString& file) {
    QElapsedTimer timer;
    timer.start();
    QString outcome = QStringLiteral("read");
    try {
        const auto book = ExcelReader::Workbook::Open(file);
        outcome = QStringLiteral("read,%1-rows").arg(book->Worksheet(0)->RowElementCount());
    } catch (const ExcelReader::ReadError& error) {
        outcome = QStringLiteral("refused:") + error.explanation().section(QLatin1Char('\n'), 0, 0);
    }
    std::printf("%.1f %ld %s\n", elapsedMs(timer), maxResidentKiB(),
                qPrintable(outcome.replace(u' ', u'_')));
    return 0;
}

// The floor of the reading: the sheet's part unpacked and walked by
// QXmlStreamReader token by token, nothing made of it (the zip stream and the
// tokenizer the reader stands on).
int tokensOnly(const QString& file) {
    using namespace ExcelReader::detail;
    QElapsedTimer timer;
    timer.start();
    Package package(file);
    ExcelReader::OpenOptions options;
    ReadContext context;
    context.options = &options;
    const qint64 entry = package.find(QStringLiteral("xl/worksheets/sheet1.xml"));
    if (entry < 0)
        return 1;
    auto device = package.open(entry, ExcelReader::Limits::kMaxPartBytes, context);
    QXmlStreamReader xml(device.get());
    qint64 tokens = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        ++tokens;
    }
    std::printf("%.1f %lld\n", elapsedMs(timer), tokens);
    return xml.hasError() ? 1 : 0;
}

// ---- the parent

QStringList runChild(const QString& self, const QStringList& arguments) {
    QProcess child;
    child.start(self, arguments);
    child.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    if (child.exitCode() != 0 || output.isEmpty()) {
        std::fprintf(stderr, "%s\n", child.readAllStandardError().constData());
        return {};
    }
    return output.split(QLatin1Char(' '));
}

QStringList runPython(const QString& python, const QStringList& arguments) {
    QProcess process;
    process.start(python, arguments);
    process.waitForFinished(-1);
    if (process.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", process.readAllStandardError().constData());
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed().split(u' ');
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 6 && std::strcmp(argv[1], "--child-route") == 0)
        return importByRoute(argc, argv, QString::fromLocal8Bit(argv[2]),
                             QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                             QString::fromLocal8Bit(argv[5]));
    if (argc >= 3 && std::strcmp(argv[1], "--child-import") == 0) {
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty()
                                       ? QByteArray("offscreen")
                                       : qgetenv("QT_QPA_PLATFORM"));
        QApplication application(argc, argv);
        return previewAndImport(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc >= 3 && std::strcmp(argv[1], "--child-tokens") == 0) {
        QCoreApplication application(argc, argv);
        return tokensOnly(QString::fromLocal8Bit(argv[2]));
    }
    if (argc >= 3 && std::strcmp(argv[1], "--child-preview") == 0) {
        QCoreApplication application(argc, argv);
        return previewOnly(QString::fromLocal8Bit(argv[2]));
    }
    if (argc >= 3 && std::strcmp(argv[1], "--child-open") == 0) {
        QCoreApplication application(argc, argv);
        return openOnly(QString::fromLocal8Bit(argv[2]));
    }

    QCoreApplication application(argc, argv);
    const Bench::Arguments arguments(argc, argv);
    const int rows = arguments.number("--rows", 20000);
    const int runs = std::max(1, arguments.number("--runs", 3));
    const int animals = std::max(0, arguments.number("--animals", 0));
    const QString python = arguments.text("--python", QStringLiteral(PAWTRAIL_PYTHON3));
    QTemporaryDir folder;
    const QString self = QCoreApplication::applicationFilePath();
    const QString script = QStringLiteral(PAWTRAIL_BENCH_SOURCE_DIR "/make_import_workbooks.py");
    std::printf("Writing the workbooks (%d rows x 45 columns) ...\n", rows);
    std::fflush(stdout);
    QElapsedTimer writing;
    writing.start();
    if (runPython(python, {script, QStringLiteral("write"), folder.path(), QString::number(rows)})
            .isEmpty() &&
        !QFile::exists(folder.filePath(QStringLiteral("shared.xlsx")))) {
        std::fprintf(stderr, "could not write the workbooks\n");
        return 1;
    }
    std::printf("  written in %.1f s\n\n", double(writing.elapsed()) / 1000);

    std::printf("Median of %d runs each (the peaks: the highest).\n", runs);
    std::printf("%-10s %12s %12s %12s %10s %14s %14s %10s %10s\n", "workbook", "open ms",
                "preview ms", "import ms", "peak MB", "openpyxl ms", "openpyxl MB", "ratio",
                "tokens ms");
    double previewPeakKiB = 0;
    double openpyxlPeakKiB = 0;
    for (const char* name : {"openpyxl", "shared"}) {
        const QString file = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".xlsx"));
        QList<QStringList> ours;
        QList<QStringList> theirs;
        QList<QStringList> tokens;
        for (int run = 0; run < runs; ++run) {
            const QString database = folder.filePath(
                QStringLiteral("%1-%2.sqlite").arg(QString::fromLatin1(name)).arg(run));
            const QStringList next =
                runChild(self, {QStringLiteral("--child-import"), file, database});
            const QStringList other = runPython(python, {script, QStringLiteral("openpyxl"), file});
            // A run counts with both of its sides.
            if (next.size() >= 6 && other.size() >= 2) {
                ours.append(next);
                theirs.append(other);
            }
            const QStringList walked = runChild(self, {QStringLiteral("--child-tokens"), file});
            if (walked.size() >= 2)
                tokens.append(walked);
        }
        if (ours.isEmpty()) {
            std::printf("%-10s failed\n", name);
            continue;
        }
        // The run of the median by `field` (the higher of two).
        const auto medianRun = [](QList<QStringList> found, int field) {
            std::sort(found.begin(), found.end(),
                      [field](const QStringList& a, const QStringList& b) {
                          return a[field].toDouble() < b[field].toDouble();
                      });
            return found.at(found.size() / 2);
        };
        const QStringList our = medianRun(ours, 1);
        const QStringList their = medianRun(theirs, 0);
        const double preview = our[1].toDouble();
        const double reference = their[0].toDouble() * 1000;
        std::printf("%-10s %12.0f %12.0f %12.0f %10.0f %14.0f %14.0f %10.2f %10.0f\n", name,
                    our[0].toDouble(), preview, our[2].toDouble(), our[5].toDouble() / 1024,
                    reference, their[1].toDouble() / 1024, preview / reference,
                    tokens.isEmpty() ? -1.0 : medianRun(tokens, 0)[0].toDouble());
        for (int run = 0; run < ours.size(); ++run) {
            Bench::figure(std::strcmp(name, "shared") == 0 ? QStringLiteral("xlsx.shared")
                                                           : QStringLiteral("xlsx.inline"),
                          ours[run][1].toDouble(), QStringLiteral("ms"), QStringLiteral("openpyxl"),
                          theirs[run][0].toDouble() * 1000);
            previewPeakKiB = std::max(previewPeakKiB, ours[run][4].toDouble());
            openpyxlPeakKiB = std::max(openpyxlPeakKiB, theirs[run][1].toDouble());
        }
    }
    // The preview's peak (before the import), the larger of the two workbooks'.
    if (previewPeakKiB > 0)
        Bench::figure(QStringLiteral("xlsx.peak"), previewPeakKiB / 1024, QStringLiteral("MB"),
                      QStringLiteral("openpyxl"), openpyxlPeakKiB / 1024);

    std::printf("(import ms: the engine's call into a new file with the tables alone, no list "
                "indexes, in the preview's process)\n");

    // ---- the two routes of the import, into the empty database and a shelter's
    const QString shared = folder.filePath(QStringLiteral("shared.xlsx"));
    std::printf("\nThe import of the shared workbook's %d rows by route: median of %d runs, each "
                "in a program opened on a fresh copy of its database\n",
                rows, runs);
    QList<int> sizes{0};
    if (animals > 0)
        sizes.append(animals);
    for (const int size : sizes) {
        QElapsedTimer making;
        making.start();
        Database db;
        makeDatabase(db, folder.filePath(QStringLiteral("into-%1.sqlite").arg(size)), size);
        std::printf("  the database of %d animals made in %.1f s\n", size,
                    double(making.elapsed()) / 1000);
    }
    std::printf("(load average %s on %d cores)\n", qPrintable(Bench::loadAverage()),
                QThread::idealThreadCount());
    std::printf("%-28s %12s %12s %10s %12s   %s\n", "database", "engine ms", "window ms",
                "window x", "outside ms", "runs: engine, window, window x");
    for (const int size : sizes) {
        const QString database = folder.filePath(QStringLiteral("into-%1.sqlite").arg(size));
        // Each run times both routes, one after the other; a run counts when
        // both added every row. Of the window's time, what it does before its
        // transaction begins and after it has committed.
        QList<double> engine;
        QList<double> window;
        QList<double> ratios;
        QList<double> outside;
        for (int run = 0; run < runs; ++run) {
            QStringList result[2];
            for (const int route : {0, 1}) {
                const QString name =
                    route == 0 ? QStringLiteral("engine") : QStringLiteral("window");
                const QString home =
                    folder.filePath(QStringLiteral("home-%1-%2-%3").arg(size).arg(name).arg(run));
                result[route] =
                    runChild(self, {QStringLiteral("--child-route"), name, shared, database, home});
                QDir(home).removeRecursively();
            }
            const auto counts = [rows](const QStringList& figures) {
                return figures.size() >= 4 && figures[1].toInt() == rows;
            };
            if (!counts(result[0]) || !counts(result[1]))
                continue;
            const double ours = result[1][0].toDouble();
            engine.append(result[0][0].toDouble());
            window.append(ours);
            ratios.append(ours / engine.last());
            outside.append(result[1][2].toDouble() + ours - result[1][3].toDouble());
        }
        QFile::remove(database);
        const QString label = size == 0 ? QStringLiteral("empty (as a first start)")
                                        : QStringLiteral("%1 animals").arg(size);
        if (ratios.isEmpty()) {
            std::printf("%-28s failed\n", qPrintable(label));
            continue;
        }
        for (QList<double>* figures : {&engine, &window, &ratios, &outside})
            std::sort(figures->begin(), figures->end());
        std::printf("%-28s %12.0f %12.0f %10.2f %12.0f   %.0f-%.0f, %.0f-%.0f, %.2f-%.2f\n",
                    qPrintable(label), Bench::median(engine), Bench::median(window),
                    Bench::median(window) / Bench::median(engine), Bench::median(outside),
                    engine.first(), engine.last(), window.first(), window.last(), ratios.first(),
                    ratios.last());
    }
    std::printf("(outside ms: the window's time before its transaction began and after it "
                "committed)\n");

    std::printf("\n%-28s %10s %10s  %s\n", "opening", "ms", "peak MB", "outcome");
    const std::pair<const char*, const char*> opens[] = {
        {"shared.xlsx", "20,000 rows"},
        {"merged.xlsx", "the same, 100 x A1:XFD1048576"},
        {"merged_one.xlsx", "1 cell, A1:XFD1048576"},
        {"bomb.xlsx", "1 GiB zip bomb"},
    };
    double plain = 0;
    double merged = 0;
    for (const auto& [file, label] : opens) {
        QStringList result;
        for (int run = 0; run < runs; ++run) {
            const QStringList next = runChild(
                self, {QStringLiteral("--child-open"), folder.filePath(QString::fromLatin1(file))});
            if (next.size() >= 3 && (result.isEmpty() || next[0].toDouble() < result[0].toDouble()))
                result = next;
        }
        if (result.size() < 3) {
            std::printf("%-28s failed\n", label);
            continue;
        }
        std::printf("%-28s %10.1f %10.0f  %s\n", label, result[0].toDouble(),
                    result[1].toDouble() / 1024, qPrintable(result[2]));
        if (std::strcmp(file, "shared.xlsx") == 0)
            plain = result[0].toDouble();
        else if (std::strcmp(file, "merged.xlsx") == 0)
            merged = result[0].toDouble();
    }
    std::printf("\nOne merge of A1:XFD1048576 over %d x 45 cells: %.1f ms\n", rows,
                (merged - plain) / 100);
    return 0;
}
