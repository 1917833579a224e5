// bench_export: the CSV export of the animals and of the people beside the
// sqlcipher shell's own CSV output of the same query under the same key.
//
//   bench_export [--animals N] [--runs N] [--sqlcipher PATH]
//
// In a temporary home folder it makes an encrypted database with N animals
// (default 100,000) and their people from the fixture generator, and gives
// every tenth animal a 20 KB picture, as shelters keep them. Then, for the
// animal and the people export, each run (default 3) times
//   - ours: opening the database (the key derivation, as the shell pays it)
//     and CsvExport::write, the export without its dialogs;
//   - the shell: `sqlcipher -csv` running the export's own query after
//     `PRAGMA key`, its output into a file;
// and prints the medians: seconds, MB/s of the file written, our time over the
// shell's, the growth of our resident memory during the export and the
// shell's peak.
//
// It prints figures only; nothing here passes or fails on time or memory.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/AppCore.h"
#include "db/Database.h"
#include "db/ExportStore.h"
#include "exchange/CsvExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

using Bench::median;
using Bench::print;

QString number(double value, int decimals) {
    return QLocale::c().toString(value, 'f', decimals);
}

struct Run {
    double seconds = 0;
    qint64 bytes = 0;
    qint64 rows = 0;
    qint64 memoryKb = 0; // ours: growth over the export; the shell: its peak
    qint64 peakKb = 0;   // ours: the process's peak during the export
};

Run ours(const QString& database, ExportStore::Table table, const QString& out) {
    const qint64 before = Bench::residentKiB();
    Bench::resetPeak();
    QElapsedTimer timer;
    timer.start();
    Database db;
    db.open(database, AppCore::databaseKey(), Database::OpenMode::Existing);
    const CsvExport::Result result = CsvExport::write(db, table, out);
    Run run;
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.peakKb = Bench::peakKiB();
    run.memoryKb = run.peakKb - before;
    if (result.status != CsvExport::Result::Status::Written)
        throw std::runtime_error(result.reason.toStdString());
    run.rows = result.rows;
    run.bytes = QFileInfo(out).size();
    return run;
}

Run shell(const QString& sqlcipher, const QString& database, ExportStore::Table table,
          const QString& out) {
    const QByteArray script = (QStringLiteral("PRAGMA key = '%1';\n%2;\n")
                                   .arg(Bench::shellKey(), ExportStore::query(table)))
                                  .toUtf8();
    QProcess process;
    process.setStandardOutputFile(out);
    QElapsedTimer timer;
    timer.start();
    process.start(sqlcipher, {QStringLiteral("-csv"), database});
    process.write(script);
    process.closeWriteChannel();
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        throw std::runtime_error("sqlcipher failed: " +
                                 process.readAllStandardError().toStdString());
    Run run;
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.bytes = QFileInfo(out).size();
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    run.memoryKb = usage.ru_maxrss;
    return run;
}

void compare(const QString& title, const QString& sqlcipher, const QString& database,
             ExportStore::Table table, const QString& folder, int runs) {
    QList<double> ourSeconds, shellSeconds;
    Run ourRun, shellRun;
    qint64 ourMemory = 0;
    qint64 ourPeak = 0;
    for (int i = 0; i < runs; ++i) {
        ourRun = ours(database, table, QDir(folder).filePath(QStringLiteral("ours.csv")));
        ourSeconds.append(ourRun.seconds);
        ourMemory = std::max(ourMemory, ourRun.memoryKb);
        ourPeak = std::max(ourPeak, ourRun.peakKb);
        if (!sqlcipher.isEmpty()) {
            shellRun = shell(sqlcipher, database, table,
                             QDir(folder).filePath(QStringLiteral("shell.csv")));
            shellSeconds.append(shellRun.seconds);
        }
    }
    const double mb = ourRun.bytes / 1e6;
    const double ourMedian = median(ourSeconds);
    print(QStringLiteral("\n%1: %2 rows, %3 columns, file %4 MB (shell's %5 MB)\n")
              .arg(title)
              .arg(ourRun.rows)
              .arg(ExportStore::columns(table).size())
              .arg(number(mb, 1), number(shellRun.bytes / 1e6, 1)));
    print(QStringLiteral("  %1 %2 %3 %4\n")
              .arg(QStringLiteral(""), -22)
              .arg(QStringLiteral("seconds"), 9)
              .arg(QStringLiteral("MB/s"), 8)
              .arg(QStringLiteral("memory"), 18));
    print(QStringLiteral("  %1 %2 %3 %4\n")
              .arg(QStringLiteral("CsvExport::write"), -22)
              .arg(number(ourMedian, 3), 9)
              .arg(number(mb / ourMedian, 1), 8)
              .arg(QStringLiteral("+%1 MB RSS (process peak %2 MB)")
                       .arg(number(ourMemory / 1024.0, 1), number(ourPeak / 1024.0, 1))));
    if (sqlcipher.isEmpty()) {
        print(QStringLiteral("  (no sqlcipher shell found)\n"));
        return;
    }
    const double shellMedian = median(shellSeconds);
    print(QStringLiteral("  %1 %2 %3 %4\n")
              .arg(QStringLiteral("sqlcipher -csv"), -22)
              .arg(number(shellMedian, 3), 9)
              .arg(number(mb / shellMedian, 1), 8)
              .arg(QStringLiteral("%1 MB peak").arg(number(shellRun.memoryKb / 1024.0, 1)), 18));
    print(QStringLiteral("  ours / shell: %1 (target: at most 2.0)\n")
              .arg(number(ourMedian / shellMedian, 2)));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const Bench::ShellComparison command = Bench::shellComparison(
        application,
        QStringLiteral("Times the CSV export beside the sqlcipher shell's CSV output."), 3);
    const int animals = command.animals;
    const int runs = command.runs;
    const QString sqlcipher = command.sqlcipher;

    QTemporaryDir home;
    if (!home.isValid()) {
        std::fputs("bench_export: no temporary folder\n", stderr);
        return 1;
    }
    Bench::useHome(home.path());
    const QString database = QDir(home.path()).filePath(QStringLiteral("shelter.sqlite"));

    try {
        print(QStringLiteral("Filling %1 animals ...\n").arg(animals));
        {
            Database db;
            Fixture::createDatabase(db, database, AppCore::databaseKey(), QStringLiteral("en"));
            Fixture::Options options;
            options.animals = animals;
            Fixture::fill(db, options);
            // Every tenth animal gets a picture of 20 KB that does not compress.
            QByteArray picture(20 * 1024, Qt::Uninitialized);
            QRandomGenerator generator(42);
            generator.fillRange(reinterpret_cast<quint32*>(picture.data()),
                                picture.size() / int(sizeof(quint32)));
            Transaction transaction(db);
            const int pictures = db.execute(
                QStringLiteral("UPDATE pet SET picture = ? WHERE ID % 10 = 0"), {picture});
            transaction.commit();
            print(QStringLiteral("%1 pictures of 20 KB; database %2 MB\n")
                      .arg(pictures)
                      .arg(number(QFileInfo(database).size() / 1e6, 1)));
        }
        print(QStringLiteral("Runs: %1, medians\n").arg(runs));
        compare(QStringLiteral("Animals (ExportPet)"), sqlcipher, database, ExportStore::Table::Pet,
                home.path(), runs);
        compare(QStringLiteral("People (ExportPeople)"), sqlcipher, database,
                ExportStore::Table::People, home.path(), runs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_export: %s\n", error.what());
        return 1;
    }
    return 0;
}
