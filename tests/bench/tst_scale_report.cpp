// The scale report's reading of the benchmarks' figure lines and the table it
// prints: ratios, goals met and not met, the median of every run and a
// second reference beside the judged one, figures not measured, the choice
// of figures, and a run over stand-in benchmarks that must leave the fixture
// it is given untouched. Nothing here is timed.

#include "Patience.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the scale-report script as a separate Python process and checks its exit code, its messages
// and the table it prints. One run over a recorded sample log is made in initTestCase and shared
// by the table, tally and unreadable-line tests; the other tests start runs of their own. Where
// benchmarks are needed, small shell scripts in a temporary build folder take their place and
// leave files beside themselves that show whether and how they were called. rowsByKey turns the
// printed table into cells, so the tests can ask for a figure by its key.
const QString kScript = QStringLiteral(PAWTRAIL_SOURCE_DIR "/bench/scale-report");
const QString kSample = QStringLiteral(PAWTRAIL_SOURCE_DIR "/tests/bench/data/scale-figures.txt");

// The exit code stays -1 unless the script ended normally, so a test that expects 0 or 2 also
// fails on a crash or a run that did not end.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Arguments go to the process as a list, with no shell between, so paths with blanks need no
// quoting. The environment is a parameter because one test has to set a variable for the script
// without changing its own process.
Outcome
runReport(const QStringList& arguments,
          const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PAWTRAIL_PYTHON3), QStringList{kScript} + arguments);
    // A script that did not end yields the default Outcome, whose -1 no test accepts.
    if (!Patience::ended(process, "the report script", __FILE__, __LINE__))
        return {};
    // QProcess::exitCode() means something after a normal exit only, so a crash is reported as -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The table's rows by key: figure, key, value, reference, ratio, runs, goal,
// result.
QMap<QString, QStringList> rowsByKey(const QString& out) {
    // A key printed in two rows would leave one entry here, the later row; the row count in tally
    // therefore counts distinct keys.
    QMap<QString, QStringList> rows;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        // The blank after the bar matters: a rule line such as "|---|" is passed over here.
        if (!line.startsWith(QLatin1String("| ")))
            continue;
        // The outer bars are cut off first, as splitting them too would add an empty cell at both
        // ends and shift every index the tests use. It relies on the line ending in its bar.
        QStringList cells = line.mid(1).chopped(1).split(QLatin1Char('|'));
        for (QString& cell : cells)
            cell = cell.trimmed();
        // Eight cells mark a row of the figures' table; its heading, known by the word "key", is
        // left out.
        if (cells.size() == 8 && cells.at(1) != QLatin1String("key"))
            rows.insert(cells.at(1), cells);
    }
    return rows;
}

// A stand-in benchmark: records its arguments, its temporary folder and
// what it found there, leaves a file there (as a benchmark ended at its time-out leaves its copy
// of the fixture) and prints `figures`.
void writeBenchmark(const QString& folder, const QString& name, const QString& figures) {
    // The script writes its records to "$0" plus a suffix, so they land beside it, outside the
    // temporary folder that is cleaned. A test reads them as name.arguments, name.tmpdir and
    // name.found, and a missing one shows that the benchmark was not started.
    QFile file(QDir(folder).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The order in the script counts: the folder is listed before left-behind is created, so the
    // list shows what was there on arrival. The figures stand in single quotes as printf's format,
    // so they must hold no quote or percent sign; their \t and \n are expanded by printf.
    file.write(QStringLiteral("#!/bin/sh\necho \"$@\" > \"$0.arguments\"\n"
                              "echo \"$TMPDIR\" > \"$0.tmpdir\"\nls -A \"$TMPDIR\" > \"$0.found\"\n"
                              "touch \"$TMPDIR/left-behind\"\n"
                              "echo working\nprintf '%1'\n")
                   .arg(figures)
                   .toUtf8());
    // Closing writes out the buffer, so the script is complete on disk before anything runs it.
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
}

// SHA-256 of the whole content; an empty array when the file cannot be opened, which a real
// digest, 32 bytes long, never equals.
QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestScaleReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void table_data();
    void table();
    void tally();
    void unreadableLinesLeftOut();
    void onlyChosenFigures();
    void help();
    void runOverBenchmarks();
    void noRoomToCopyTheFixture();
    void missingFixture();

private:
    // Filled once in initTestCase and only read afterwards, so the tests using it do not depend on
    // each other's order.
    Outcome mSample;
};

// A failure here makes Qt Test skip the remaining tests, which would have no sample output to look
// at.
void TestScaleReport::initTestCase() {
    QVERIFY2(QFileInfo(kScript).isExecutable(), qPrintable(kScript));
    // With --from-log the figures come from the sample file and no benchmark is run, so the
    // expected numbers are the same on any machine.
    mSample = runReport({QStringLiteral("--animals"), QStringLiteral("100000"),
                         QStringLiteral("--from-log"), kSample});
    QVERIFY2(mSample.exitCode == 0, qPrintable(mSample.err));
    QVERIFY(mSample.out.contains(QLatin1String("| 100,000 animals |")));
}

// The rows give each cell as printed, with rounding, units and thousands separators, so a change
// in the format shows here as well as one in the judging. The goal's own cell has no column here.
void TestScaleReport::table_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("result");

    // 222.0 / 76.0 = 2.92. The goal names another reference than the one printed, so the ratio is
    // still judged, but the result has to say what it was measured against.
    QTest::newRow("ratio above the goal, beside another reference")
        << "list.key_chip_2"
        << "222.0 ms"
        << "Database 76.0 ms"
        << "2.92 ×"
        << "1"
        << "not met (beside Database, not stepped warm)";
    // Three runs (two offscreen, one under Xvfb) beside the warm reference,
    // one beside another: the run of the median ratio, not the first.
    QTest::newRow("every run beside the goal's reference: the median ratio's run")
        << "list.full"
        << "130.0 ms"
        << "stepped warm 50.0 ms (beside it: stepped cold 115.0 ms, 1.13 ×)"
        << "2.60 ×"
        << "3 (2.00–3.75 ×)"
        << "not met";
    // Two runs have no middle one; the worse ratio is taken, 80.0 / 50.0 = 1.60, and not the mean
    // of 1.20 and 1.60.
    QTest::newRow("two runs: the higher ratio") << "list.clear"
                                                << "80.0 ms"
                                                << "stepped warm 50.0 ms"
                                                << "1.60 ×"
                                                << "2 (1.20–1.60 ×)"
                                                << "not met";
    // 150.0 / 40.0 = 3.75 misses the goal, while 150.0 / 140.0 = 1.07 would look harmless; the
    // result must follow the first.
    QTest::newRow("judged by the warm reference, the one in order beside it")
        << "medplan.today"
        << "150.0 ms"
        << "shell warm 40.0 ms (beside it: shell in order 140.0 ms, 1.07 ×)"
        << "3.75 ×"
        << "1"
        << "not met";
    QTest::newRow("ratio within the goal") << "list.key_name_e"
                                           << "84.0 ms"
                                           << "Database 60.0 ms"
                                           << "1.40 ×"
                                           << "1"
                                           << "met (beside Database, not stepped warm)";
    // 45.0 / 30.0 is exactly 1.50, and the goal includes its limit.
    QTest::newRow("ratio on the goal") << "centre.five"
                                       << "45.0 ms"
                                       << "shell warm 30.0 ms (beside it: shell in order 90.0 ms, "
                                          "0.50 ×)"
                                       << "1.50 ×"
                                       << "1"
                                       << "met";
    // The start judged beside the program that links Qt Widgets alone, the
    // empty window with the program's libraries beside it; a run of an
    // older benchmark beside that one alone does not count.
    QTest::newRow("start beside the Qt-only program") << "start.mainwindow_new"
                                                      << "700.0 ms"
                                                      << "Qt only 120.0 ms (beside it: same "
                                                         "libraries 400.0 ms, 1.75 ×)"
                                                      << "5.83 ×"
                                                      << "2 (5.00–5.83 ×)"
                                                      << "not met";
    // A ratio cannot be formed, so the figure is neither met nor missed and has a count of its own
    // in the tally.
    QTest::newRow("ratio goal without reference") << "medplan.running"
                                                  << "250.0 ms"
                                                  << "-"
                                                  << "-"
                                                  << "1"
                                                  << "no reference";
    // 23,000 / 21,000 = 1.095, printed as 1.10. The two lines count as one run, not as two.
    QTest::newRow("printed twice: the one with a reference holds") << "open.unindexed"
                                                                   << "23,000 ms"
                                                                   << "shell 21,000 ms"
                                                                   << "1.10 ×"
                                                                   << "1"
                                                                   << "met";
    // Without a reference the range shows values instead of ratios, and the median of the three
    // runs, 206.0, is judged rather than the best one, 190.0.
    QTest::newRow("runs in processes of their own: the median") << "list.sort_text"
                                                                << "206.0 ms"
                                                                << "-"
                                                                << "-"
                                                                << "3 (190.0–210.0 ms)"
                                                                << "not met";
    QTest::newRow("memory above its ceiling") << "mem.list.offscreen"
                                              << "214.5 MB"
                                              << "-"
                                              << "-"
                                              << "1"
                                              << "not met";
    QTest::newRow("memory below its ceiling") << "mem.list.xvfb"
                                              << "210.0 MB"
                                              << "-"
                                              << "-"
                                              << "1"
                                              << "met";
    // Judged by its distance from the mem.list.xvfb row above: 213.0 - 210.0 = 3.0 MB, which the
    // goal still allows.
    QTest::newRow("no growth over another figure") << "mem.list.xvfb_after_searches"
                                                   << "213.0 MB"
                                                   << "-"
                                                   << "-"
                                                   << "1"
                                                   << "met (+3.0 MB)";
    // Two runs beside a reference that no ratio judges: the higher value,
    // and the range of the values (not of the ratios, 3.00 and 12.00 ×).
    QTest::newRow("seconds against a goal in ms, two runs") << "open.first_progress"
                                                            << "0.15 s"
                                                            << "later opening 0.05 s"
                                                            << "-"
                                                            << "2 (0.12–0.15 s)"
                                                            << "met";
    // Units are converted for judging while the cell keeps the printed one: 262,144 / 1,024 = 256
    // MB.
    QTest::newRow("KiB against a goal in MB") << "viewer.peak"
                                              << "262,144 KiB"
                                              << "-"
                                              << "-"
                                              << "1"
                                              << "not met";
    // The reference is shown, but the ratio cell stays "-": not every figure with a reference is
    // judged by ratio.
    QTest::newRow("printed twice, other references: the last one holds") << "number.next"
                                                                         << "9.00 ms"
                                                                         << "shell 7.00 ms"
                                                                         << "-"
                                                                         << "1"
                                                                         << "not met";
    // 132.0 - 128.0 = 4.0 MB: the difference is given for information, without a verdict.
    QTest::newRow("reported, not judged") << "printer.list_peak"
                                          << "132.0 MB"
                                          << "before 128.0 MB"
                                          << "-"
                                          << "1"
                                          << "reported (+4.0 MB over before)";
    // 310.0 / 1,550 = 0.20. Lower is better, so a ratio under 1 is an ordinary result.
    QTest::newRow("below the ratio goal") << "xlsx.shared"
                                          << "310.0 ms"
                                          << "openpyxl 1,550 ms"
                                          << "0.20 ×"
                                          << "1"
                                          << "met";
    // For a peak the highest run counts, 259.0 and not 226.0, as a lower run does not undo a peak
    // once reached.
    QTest::newRow("peak memory: the highest") << "xlsx.peak"
                                              << "259.0 MB"
                                              << "-"
                                              << "-"
                                              << "2 (226.0–259.0 MB)"
                                              << "not met";
    // The figure keeps its row though nothing was read for it; the reason in the last cell is the
    // one for a log, and a run over benchmarks gives others.
    QTest::newRow("not measured") << "start.mainwindow"
                                  << "not measured"
                                  << ""
                                  << ""
                                  << ""
                                  << "not in the output read";
    // An unknown key is still shown, with its ratio 3.00 / 2.00 = 1.50, but there is nothing to
    // judge it by.
    QTest::newRow("a key without a goal") << "cache.hits"
                                          << "3.00 ms"
                                          << "shell 2.00 ms"
                                          << "1.50 ×"
                                          << "1"
                                          << "-";
}

void TestScaleReport::table() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, reference);
    QFETCH(QString, ratio);
    QFETCH(QString, runs);
    QFETCH(QString, result);
    const QMap<QString, QStringList> rows = rowsByKey(mSample.out);
    // Checked first because value() gives an empty list for a missing key, and at() on that would
    // go out of range. On failure the whole output is printed.
    QVERIFY2(rows.contains(key), qPrintable(mSample.out));
    const QStringList row = rows.value(key);
    QCOMPARE(row.at(2), value);
    QCOMPARE(row.at(3), reference);
    QCOMPARE(row.at(4), ratio);
    QCOMPARE(row.at(5), runs);
    // Cell 7 is the result. Cell 6, the goal, is passed over here and compared for list.full in
    // runOverBenchmarks.
    QCOMPARE(row.at(7), result);
}

void TestScaleReport::tally() {
    // Every figure of the table has its row, the unknown one after them.
    const QMap<QString, QStringList> rows = rowsByKey(mSample.out);
    // 7 met, 11 not met, 3 not measured, 1 without reference and 1 reported make 23; cache.hits,
    // which has no goal, is the 24th and is in none of these counts. A new line in the sample or a
    // new goal changes both checks.
    QCOMPARE(rows.size(), 24);
    QVERIFY(mSample.out.contains(
        QLatin1String("\nmet 7, not met 11, not measured 3, no reference 1, reported 1\n")));
    // The figures that miss their goals, named under the tally.
    QVERIFY(mSample.out.contains(QLatin1String(
        "\nnot met: list.full, list.clear, list.key_chip_2, list.sort_text, mem.list.offscreen, "
        "medplan.today, number.next, start.mainwindow_new, viewer.peak, xlsx.inline, "
        "xlsx.peak\n")));
}

void TestScaleReport::unreadableLinesLeftOut() {
    // Unreadable lines are counted and quoted, but the run still ends with exit code 0, as
    // initTestCase has checked.
    QVERIFY(mSample.out.contains(QLatin1String("2 unreadable @figure line(s), left out:")));
    // "fast" is no number. list.sort_text keeps its three readable runs in the table, so one bad
    // line neither counts as a run nor spoils the others.
    QVERIFY(mSample.out.contains(QLatin1String("    @figure list.sort_text fast ms - -")));
}

void TestScaleReport::onlyChosenFigures() {
    // The list is parted by commas: "xlsx" alone takes in all keys under that name, while
    // "list.key_*" is a pattern that leaves list.full and list.clear out.
    const Outcome outcome =
        runReport({QStringLiteral("--animals"), QStringLiteral("1000000"), QStringLiteral("--only"),
                   QStringLiteral("xlsx,list.key_*"), QStringLiteral("--from-log"), kSample});
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY(outcome.out.contains(QLatin1String("| 1,000,000 animals |")));
    // QMap returns its keys sorted, so the comparison is about which figures were chosen and not
    // about the order they are printed in.
    const QStringList keys = rowsByKey(outcome.out).keys();
    QCOMPARE(keys, (QStringList{QStringLiteral("list.key_chip_2"),
                                QStringLiteral("list.key_name_e"), QStringLiteral("xlsx.inline"),
                                QStringLiteral("xlsx.peak"), QStringLiteral("xlsx.shared")}));

    const Outcome unknown =
        runReport({QStringLiteral("--animals"), QStringLiteral("10"), QStringLiteral("--only"),
                   QStringLiteral("nothing.such"), QStringLiteral("--from-log"), kSample});
    // A choice that matches nothing is an error with exit code 2, not an empty table that might
    // pass for a result.
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY(unknown.err.contains(QLatin1String("no figure matches nothing.such")));
}

void TestScaleReport::help() {
    const Outcome outcome = runReport({QStringLiteral("--help")});
    QCOMPARE(outcome.exitCode, 0);
    for (const char* option :
         {"--animals N", "--fixture PATH", "--build DIR", "--only KEYS", "--skip-slow"})
        QVERIFY2(outcome.out.contains(QLatin1String(option)), option);

    // Called without arguments, the script must name the required option and end with 2 instead of
    // assuming a size.
    const Outcome without = runReport({});
    QCOMPARE(without.exitCode, 2);
    QVERIFY(without.err.contains(QLatin1String("--animals")));
}

void TestScaleReport::runOverBenchmarks() {
    QTemporaryDir build;
    QVERIFY(build.isValid());
    const QString bench = build.filePath(QStringLiteral("bench"));
    QVERIFY(QDir().mkpath(bench));
    // 30.00 / 25.00 gives the 1.20 × expected below. The doubled backslashes leave \t and \n for
    // printf to expand in the script.
    writeBenchmark(bench, QStringLiteral("bench_petlist"),
                   QStringLiteral("@figure\\tlist.full\\t30.00\\tms\\tstepped warm\\t25.00\\n"));
    writeBenchmark(bench, QStringLiteral("bench_listbox"),
                   QStringLiteral("@figure\\tlist.sort_text\\t80.00\\tms\\t-\\t-\\n"));
    // A benchmark built before it could measure its figures.
    writeBenchmark(bench, QStringLiteral("bench_bootstrap"),
                   QStringLiteral("@figure\\tstart.mainwindow\\t1.00\\tms\\t-\\t-\\n"));
    const QString fixture = build.filePath(QStringLiteral("given.sqlite"));
    {
        // The inner block closes the file, so its bytes and its time are settled before they are
        // recorded below. The content is no real database; the shell scripts never open it.
        QFile file(fixture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    // Content and time are both noted before the run, since a rewrite with the same bytes would
    // show in the time alone.
    const QByteArray before = digest(fixture);
    const QDateTime modified = QFileInfo(fixture).lastModified();

    const Outcome outcome = runReport(
        {QStringLiteral("--animals"), QStringLiteral("1000"), QStringLiteral("--fixture"), fixture,
         QStringLiteral("--build"), build.path(), QStringLiteral("--runs"), QStringLiteral("1"),
         QStringLiteral("--skip-slow"), QStringLiteral("--keep-free"), QStringLiteral("0")});
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    const QMap<QString, QStringList> rows = rowsByKey(outcome.out);
    QCOMPARE(rows.value(QStringLiteral("list.full")).at(4), QStringLiteral("1.20 ×"));
    QCOMPARE(rows.value(QStringLiteral("list.full")).at(7), QStringLiteral("met"));
    // The one place where the goal's cell is compared.
    QCOMPARE(rows.value(QStringLiteral("list.full")).at(6), QStringLiteral("≤ 1.5 × stepped warm"));
    QCOMPARE(rows.value(QStringLiteral("list.sort_text")).at(7), QStringLiteral("met"));
    // A benchmark that ran and printed only part of its figures, one not
    // built, one left out.
    QCOMPARE(rows.value(QStringLiteral("list.clear")).at(2), QStringLiteral("not measured"));
    // Each unmeasured figure has to give its own reason, so that a benchmark that printed too
    // little, one that was not built and one that was skipped can be told apart.
    QCOMPARE(rows.value(QStringLiteral("list.clear")).at(7),
             QStringLiteral("bench_petlist printed none"));
    QCOMPARE(rows.value(QStringLiteral("medplan.today")).at(7),
             QStringLiteral("bench_medicplan not built"));
    QCOMPARE(rows.value(QStringLiteral("xlsx.peak")).at(7),
             QStringLiteral("skipped (--skip-slow)"));
    QCOMPARE(rows.value(QStringLiteral("start.mainwindow")).at(7),
             QStringLiteral("bench_bootstrap does not measure it yet"));
    // The script exists and would have printed 1.00 ms; the missing record proves that it was not
    // started at all, not merely that its figure was dropped.
    QVERIFY(!QFile::exists(QDir(bench).filePath(QStringLiteral("bench_bootstrap.arguments"))));

    // The benchmark was handed the fixture to copy; the fixture is as it was.
    QFile arguments(QDir(bench).filePath(QStringLiteral("bench_petlist.arguments")));
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    // Compared as one string, so the order of the options counts too. The run count is handed on,
    // while --skip-slow and --keep-free stay with the report.
    QCOMPARE(QString::fromUtf8(arguments.readAll()).trimmed(),
             QStringLiteral("--animals 1000 --database %1 --runs 1").arg(fixture));
    QCOMPARE(digest(fixture), before);
    QCOMPARE(QFileInfo(fixture).lastModified(), modified);
    // Whatever a benchmark left in its temporary folder is gone before the
    // next one starts, and after the report.
    QFile found(QDir(bench).filePath(QStringLiteral("bench_listbox.found")));
    QVERIFY(found.open(QIODevice::ReadOnly));
    // bench_listbox listed its folder on arrival; an empty list means that bench_petlist's
    // left-behind had not reached it.
    QCOMPARE(found.readAll(), QByteArray());
    QFile tmpdir(QDir(bench).filePath(QStringLiteral("bench_petlist.tmpdir")));
    QVERIFY(tmpdir.open(QIODevice::ReadOnly));
    const QString temporary = QString::fromUtf8(tmpdir.readAll()).trimmed();
    // An empty path would make QDir mean the current folder, and the next check would then pass
    // without having looked in the right place.
    QVERIFY(!temporary.isEmpty());
    QVERIFY(!QFile::exists(QDir(temporary).filePath(QStringLiteral("left-behind"))));
    // The benchmarks' whole output is kept.
    QFile log(QDir(bench).filePath(QStringLiteral("scale-fixtures/scale-report-1000.log")));
    // The file name carries the number of animals, so the logs of runs of different sizes do not
    // replace each other.
    QVERIFY(log.open(QIODevice::ReadOnly));
    // "working" is no @figure line, so finding it shows that the log holds more than the lines the
    // table is made from.
    QVERIFY(log.readAll().contains("working"));
}

void TestScaleReport::noRoomToCopyTheFixture() {
    QTemporaryDir build;
    QVERIFY(build.isValid());
    writeBenchmark(build.path(), QStringLiteral("bench_petlist"),
                   QStringLiteral("@figure\\tlist.full\\t30.00\\tms\\tstepped warm\\t25.00\\n"));
    const QString fixture = build.filePath(QStringLiteral("given.sqlite"));
    {
        QFile file(fixture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    // Starts from the full environment, so that the script still finds what it needs, such as
    // PATH; a bare one would hold the single variable.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Sets the free space the script reckons with to 1000 bytes, less than the fixture's 4096, so
    // the shortage arises on any disk.
    environment.insert(QStringLiteral("PAWTRAIL_SCALE_FREE_BYTES"), QStringLiteral("1000"));
    const Outcome outcome =
        runReport({QStringLiteral("--animals"), QStringLiteral("1000"), QStringLiteral("--fixture"),
                   fixture, QStringLiteral("--build"), build.path(), QStringLiteral("--only"),
                   QStringLiteral("list.full")},
                  environment);
    // Lack of room is reported like any other reason for a missing figure: the table is still
    // printed and the exit code stays 0.
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    QVERIFY(outcome.err.contains(QLatin1String("not run: no room to copy the fixture")));
    const QStringList row = rowsByKey(outcome.out).value(QStringLiteral("list.full"));
    QCOMPARE(row.at(2), QStringLiteral("not measured"));
    // Compared by its beginning, as more text may follow in the cell.
    QVERIFY(row.at(7).startsWith(QLatin1String("not run: no room to copy the fixture")));
    // No record beside the script: the room was checked before the benchmark was started.
    QVERIFY(!QFile::exists(build.filePath(QStringLiteral("bench_petlist.arguments"))));
}

void TestScaleReport::missingFixture() {
    QTemporaryDir build;
    QVERIFY(build.isValid());
    const Outcome outcome = runReport(
        {QStringLiteral("--animals"), QStringLiteral("1000"), QStringLiteral("--fixture"),
         build.filePath(QStringLiteral("none.sqlite")), QStringLiteral("--build"), build.path()});
    // A fixture that was named but does not exist ends the run with 2, as other wrong arguments
    // do, while a shortage of room ends with 0.
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY(outcome.err.contains(QLatin1String("no fixture at")));
}

QTEST_GUILESS_MAIN(TestScaleReport)
#include "tst_scale_report.moc"
