// bench_backup: backups and a restore of a large encrypted database, beside
// a plain copy of the file.
//
//   bench_backup [--animals N] [--pictures SHARE] [--attachments-mb M] [--database PATH]
//                [--runs N]
//
// In a temporary home folder it makes the live database: N animals (default
// 100,000) with their people and medical rows from the fixture generator, a
// share of them with pictures (default 2 %), and attachments in `files`
// (random, incompressible BLOBs of 200 KB, default 20 MB), about 240 MB in
// all (the list indexes that every opening makes add about a third); or it
// copies the database at PATH (made by pawtrail-fixture --file under this
// installation's key) instead. Then, in one run, it prints
//   - `cp` of the file: the floor of any copy;
//   - Database::backupTo in one step, without progress;
//   - the backup as the Backup button makes it (BackupRestore::backup, in
//     steps, each reported to a progress that lets the event loop run);
//   - PRAGMA quick_check of the backup;
//   - a restore of that backup (safety backup, copy, check, replacement);
//   - the longest gap between two progress reports of the stepped backup
//     and of the restore, and the growth of resident memory while they ran;
// with the targets beside them: stepped at most 1.15 x one step; the restore
// at most safety backup + copy + check + 15 %; a report every 250 ms or less;
// memory growth under 64 MB.
//
// It prints figures only; nothing here passes or fails on time or memory.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/AppCore.h"
#include "app/BackupRestore.h"
#include "base/Guid.h"
#include "db/Database.h"

#include <QCommandLineParser>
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

namespace {

using Bench::print;

QString number(double value, int decimals) {
    return QLocale::c().toString(value, 'f', decimals);
}

// Attachments of `bytes` in all, in BLOBs of 200 KB that do not compress.
void addAttachments(Database& db, qint64 bytes) {
    constexpr int kSize = 200 * 1024;
    QRandomGenerator random(7);
    QByteArray blob(kSize, Qt::Uninitialized);
    Transaction transaction(db);
    for (qint64 written = 0; written < bytes; written += kSize) {
        random.fillRange(reinterpret_cast<quint32*>(blob.data()), kSize / 4);
        db.execute(QStringLiteral("INSERT INTO files (GUID, file_date, file_GUID, file, file_size, "
                                  "name, section) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {Guid::make(), QStringLiteral("2025-06-30"), Guid::make(), blob, kSize,
                    QStringLiteral("scan.pdf"), QStringLiteral("treatment")});
    }
    transaction.commit();
}

// What the progress of one operation saw: the reports' longest gap and the
// highest resident memory.
class Watch {
public:
    Watch() { restart(); }
    void restart() {
        mClock.start();
        mLast = 0;
        mLongestGapMs = 0;
        mReports = 0;
        mPeakKiB = Bench::residentKiB();
    }
    BackupRestore::Progress progress() {
        return [this](qint64 done, qint64 total) {
            const qint64 now = mClock.nsecsElapsed();
            mLongestGapMs = std::max(mLongestGapMs, double(now - mLast) / 1e6);
            for (int phase = 0; phase < 3; ++phase)
                if (total == 1000 && done >= kPhaseStarts[phase] && mPhaseMs[phase] < 0)
                    mPhaseMs[phase] = now / 1e6;
            mLast = now;
            ++mReports;
            mPeakKiB = std::max(mPeakKiB, Bench::residentKiB());
            QCoreApplication::processEvents(); // as the progress window does
            return true;
        };
    }
    // The gap from the last report to the end counts too.
    void finish() {
        mLongestGapMs = std::max(mLongestGapMs, double(mClock.nsecsElapsed() - mLast) / 1e6);
        mPeakKiB = std::max(mPeakKiB, Bench::residentKiB());
    }
    double longestGapMs() const { return mLongestGapMs; }
    int reports() const { return mReports; }
    double lastReportMs() const { return mLast / 1e6; }
    long peakKiB() const { return mPeakKiB; }

private:
    QElapsedTimer mClock;
    qint64 mLast = 0;
    double mLongestGapMs = 0;
    int mReports = 0;

public:
    // A restore's phases begin at these values: safety backup, copy, check.
    static constexpr qint64 kPhaseStarts[3] = {0, 450, 650};
    double mPhaseMs[3] = {-1, -1, -1};

private:
    long mPeakKiB = 0;
};

void row(const QString& what, double ms, const QString& note = {}) {
    print(QStringLiteral("  %1 %2 s  %3\n").arg(what, -34).arg(number(ms / 1000, 2), 7).arg(note));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times backups and a restore."));
    parser.addHelpOption();
    const QCommandLineOption animalsOption(QStringLiteral("animals"),
                                           QStringLiteral("Animals (default 100000)."),
                                           QStringLiteral("N"), QStringLiteral("100000"));
    const QCommandLineOption picturesOption(
        QStringLiteral("pictures"),
        QStringLiteral("Share of animals with a picture (default 0.02)."), QStringLiteral("SHARE"),
        QStringLiteral("0.02"));
    const QCommandLineOption attachmentsOption(
        QStringLiteral("attachments-mb"),
        QStringLiteral("Megabytes of attachments in `files` (default 20)."), QStringLiteral("M"),
        QStringLiteral("20"));
    const QCommandLineOption databaseOption(
        QStringLiteral("database"),
        QStringLiteral("Use a copy of this database (keyed for this installation)."),
        QStringLiteral("PATH"));
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Runs of each backup (default 3)."),
                                        QStringLiteral("N"), QStringLiteral("3"));
    parser.addOptions(
        {animalsOption, picturesOption, attachmentsOption, databaseOption, runsOption});
    parser.process(application);

    QTemporaryDir home;
    if (!home.isValid()) {
        print(QStringLiteral("no temporary folder\n"));
        return 1;
    }
    Bench::useHome(home.path());
    AppCore core;
    QDir().mkpath(AppCore::dataFolder());
    const QString live = AppCore::databasePath();
    const QString documents = home.path() + QStringLiteral("/Documents");
    QDir().mkpath(documents);

    try {
        if (parser.isSet(databaseOption)) {
            if (!QFile::copy(parser.value(databaseOption), live)) {
                print(QStringLiteral("cannot copy %1\n").arg(parser.value(databaseOption)));
                return 1;
            }
        } else {
            print(QStringLiteral("Making the database …\n"));
            Database db;
            Fixture::createDatabase(db, live, AppCore::databaseKey(), QStringLiteral("en"));
            Fixture::Options options;
            options.animals = parser.value(animalsOption).toInt();
            options.pictures = parser.value(picturesOption).toDouble();
            const Fixture::Result filled = Fixture::fill(db, options);
            addAttachments(db, parser.value(attachmentsOption).toLongLong() * 1024 * 1024);
            print(QStringLiteral("  %1 rows, %2 pictures (%3 MB)\n")
                      .arg(filled.rows)
                      .arg(filled.pictures)
                      .arg(number(filled.pictureBytes / 1e6, 1)));
        }
        core.DB_Connect();
    } catch (const DatabaseError& error) {
        print(QStringLiteral("cannot make the database: %1\n").arg(error.message()));
        return 1;
    }
    const double mb = QFileInfo(live).size() / 1e6;
    print(QStringLiteral("\nDatabase: %1 MB\n\n").arg(number(mb, 1)));
    const long baseKiB = Bench::residentKiB();

    // The floor: the file copied as it is.
    const QString plainCopy = home.path() + QStringLiteral("/cp.sqlite");
    const double cpMs = Bench::timeMs([&] {
        QProcess::execute(QStringLiteral("cp"), {live, plainCopy});
    });
    QFile::remove(plainCopy);
    row(QStringLiteral("cp of the file"), cpMs, QStringLiteral("(the floor)"));

    // One step without progress, and as the Backup button makes it (in
    // steps, each reported, on a connection of its own), taken in turns so
    // that both meet the same load of the machine; the medians count.
    const int runs = std::max(1, parser.value(runsOption).toInt());
    QList<double> oneStepRuns;
    QList<double> steppedRuns;
    Watch backupWatch;
    double longestBackupGap = 0;
    BackupRestore::Outcome backup;
    const QDateTime nine(QDate(2025, 6, 30), QTime(21, 0));
    for (int run = 0; run < runs; ++run) {
        const QString oneStep = documents + QStringLiteral("/one-step.sqlite");
        oneStepRuns.append(
            Bench::timeMs([&] { core.DB().backupTo(oneStep, AppCore::databaseKey()); }));
        QFile::remove(oneStep);
        if (backup.done())
            QFile::remove(documents + QLatin1Char('/') + backup.fileName);
        backupWatch.restart();
        steppedRuns.append(Bench::timeMs([&] {
            backup = BackupRestore::backup(core, documents, nine, backupWatch.progress());
        }));
        backupWatch.finish();
        longestBackupGap = std::max(longestBackupGap, backupWatch.longestGapMs());
        if (!backup.done()) {
            print(QStringLiteral("backup failed: %1\n").arg(backup.reason));
            return 1;
        }
    }
    const double oneStepMs = Bench::median(oneStepRuns);
    const double steppedMs = Bench::median(steppedRuns);
    row(QStringLiteral("backupTo, one step"), oneStepMs,
        QStringLiteral("%1 x cp (median of %2)").arg(number(oneStepMs / cpMs, 1)).arg(runs));
    row(QStringLiteral("BackupSync, stepped"), steppedMs,
        QStringLiteral("%1 x one step (target: at most 1.15); %2 reports, longest gap %3 ms")
            .arg(number(steppedMs / oneStepMs, 3))
            .arg(backupWatch.reports())
            .arg(number(longestBackupGap, 0)));

    // The check a restore makes of the chosen file.
    const QString backupPath = documents + QLatin1Char('/') + backup.fileName;
    double checkMs = 0;
    {
        Database copy;
        copy.open(backupPath, AppCore::databaseKey(), Database::OpenMode::ReadOnly);
        QString answer;
        checkMs = Bench::timeMs([&] {
            answer = copy.select(QStringLiteral("PRAGMA quick_check")).value(0, 0).toString();
        });
        row(QStringLiteral("PRAGMA quick_check"), checkMs,
            QStringLiteral("answers \"%1\"").arg(answer));
    }

    // A restore of that backup.
    Watch restoreWatch;
    BackupRestore::Outcome restored;
    const double restoreMs = Bench::timeMs([&] {
        restored = BackupRestore::restore(core, documents, backup.fileName, nine.addSecs(60),
                                          restoreWatch.progress());
    });
    restoreWatch.finish();
    if (!restored.done()) {
        print(QStringLiteral("restore failed: %1\n").arg(restored.reason));
        return 1;
    }
    // The restore's parts: its safety backup, its copy, its check, and the
    // replacement of the file after the last report.
    const double safetyMs = restoreWatch.mPhaseMs[1];
    const double copyMs = restoreWatch.mPhaseMs[2] - restoreWatch.mPhaseMs[1];
    const double checkPhaseMs = restoreWatch.lastReportMs() - restoreWatch.mPhaseMs[2];
    const double replaceMs = restoreMs - restoreWatch.lastReportMs();
    const double budget = safetyMs + cpMs + checkMs;
    row(QStringLiteral("restore"), restoreMs,
        QStringLiteral("%1 x (its safety backup + cp + quick_check) (target: at most 1.15); "
                       "%2 x (BackupSync + cp + quick_check)")
            .arg(number(restoreMs / budget, 3))
            .arg(number(restoreMs / (steppedMs + cpMs + checkMs), 3)));
    row(QStringLiteral("  its safety backup"), safetyMs);
    row(QStringLiteral("  its copy beside the live file"), copyMs,
        QStringLiteral("(written to disk before it is used)"));
    row(QStringLiteral("  its check (opening, quick_check)"), checkPhaseMs);
    row(QStringLiteral("  replacing the file, opening it"), replaceMs);
    print(QStringLiteral("  %1 reports during the restore, longest gap %2 ms\n")
              .arg(restoreWatch.reports())
              .arg(number(restoreWatch.longestGapMs(), 0)));

    print(QStringLiteral("\n  longest gap between progress reports: %1 ms (target: at most 250)\n")
              .arg(number(std::max(longestBackupGap, restoreWatch.longestGapMs()), 0)));
    const long peak = std::max(backupWatch.peakKiB(), restoreWatch.peakKiB());
    print(QStringLiteral("  resident memory: %1 MB before, %2 MB at most, growth %3 MB "
                         "(target: under 64)\n")
              .arg(number(baseKiB / 1024.0, 1), number(peak / 1024.0, 1),
                   number((peak - baseKiB) / 1024.0, 1)));
    return 0;
}
