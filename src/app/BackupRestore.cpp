#include "app/BackupRestore.h"

#include "app/AppCore.h"
#include "base/JoinedThread.h"
#include "base/SafeFiles.h"
#include "db/Schema.h"
#include "db/VersionStore.h"
#include "text/strings/AdministrationStrings.h"
#include "text/strings/GeneralStrings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace BackupRestore {

namespace {

constexpr int kNotADatabase = 26; // SQLITE_NOTADB

FaultHook& faultHook() {
    static FaultHook hook;
    return hook;
}

CancelHook& cancelHook() {
    static CancelHook hook;
    return hook;
}

bool injected(Step step) {
    const FaultHook& hook = faultHook();
    return hook && hook(step);
}

// A step's failure as the engine would report it.
void failIfInjected(Step step) {
    if (injected(step))
        throw DatabaseError(10 /* SQLITE_IOERR */, QStringLiteral("injected failure"));
}

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The files a restore keeps beside the live one while it runs.
QString copyPath(const QString& live) {
    return live + QStringLiteral(".restore");
}
QString keptPath(const QString& live) {
    return live + QStringLiteral(".kept");
}

void removeFile(const QString& path) {
    ::unlink(QFile::encodeName(path).constData());
}

// Maps a phase's own progress onto the restore's 0 to 1000.
class Phases {
public:
    explicit Phases(const Progress& progress) : mProgress(progress) {}
    // The next phase covers [from, to).
    void begin(int from, int to) {
        mFrom = from;
        mTo = to;
    }
    bool report(qint64 done, qint64 total) {
        if (!mProgress)
            return true;
        const double share = total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 0.0;
        return mProgress(mFrom + qint64(share * (mTo - mFrom)), 1000);
    }
    Progress phase() {
        return [this](qint64 done, qint64 total) { return report(done, total); };
    }

private:
    const Progress& mProgress;
    int mFrom = 0;
    int mTo = 1000;
};

Outcome failed(const QString& reason) {
    return {Status::Failed, {}, reason};
}

// The first finding of the engine's check, one line at most: the check
// gives all it found in one text, a line each, under a heading line per
// database ("*** in database main ***").
QString firstFinding(const QString& answer) {
    constexpr qsizetype kMostCharacters = 200;
    const QStringList lines = answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QString finding = line.trimmed();
        if (finding.isEmpty() || finding.startsWith(QLatin1String("***")))
            continue;
        if (finding.size() > kMostCharacters)
            return finding.left(kMostCharacters - 1) + QChar(0x2026);
        return finding;
    }
    return answer.trimmed().left(kMostCharacters);
}

// A long piece of work (a copy, a check) runs on a thread of its own, with
// its own connection or files; this thread meanwhile reports its progress
// every 50 ms, so that the window stays alive also while the work waits for
// the disk (the sync at the end of a copy can take seconds), and passes a
// cancel on. The work must not touch the program's connection.
class Beside {
public:
    // What the work reports and asks.
    void report(qint64 done, qint64 total) {
        mTotal = total;
        mDone = done;
    }
    bool cancelled() const { return mCancelled; }
    qint64 total() const { return mTotal; }

    // Runs `work` and waits for it; answers false when it was cancelled (the
    // work has ended then, too). An error of the work goes on to the caller.
    template <typename Work> bool run(const Progress& progress, Work work) {
        JoinedThread worker([&] { work(*this); });
        // A first report at once: a cancel from the start stops the work
        // before it has done much.
        if (progress && !progress(0, 0))
            cancel();
        while (!worker.waitFor(std::chrono::milliseconds(50))) {
            if (progress && !mCancelled && !progress(mDone, mTotal))
                cancel();
        }
        worker.join();
        return !mCancelled;
    }

private:
    // The work sees it at its next look.
    void cancel() {
        mCancelled = true;
        if (const CancelHook& hook = cancelHook())
            hook();
    }

    std::atomic<qint64> mDone{0};
    std::atomic<qint64> mTotal{0};
    std::atomic<bool> mCancelled{false};
};

Outcome backupAs(AppCore& core, const QString& folder, const QString& name,
                 const Progress& progress) {
    const AppCore::DatabaseBusy busy(core);
    // A connection of its own reads the live file, so that the program's
    // connection stays as it is.
    const QString live = core.DB().path();
    const QString target = QDir(folder).filePath(name);
    Beside beside;
    try {
        bool complete = false;
        const bool ran = beside.run(progress, [&](Beside& self) {
            Database source;
            source.open(live, AppCore::databaseKey(), Database::OpenMode::ReadOnly);
            complete =
                source.backupTo(target, AppCore::databaseKey(), [&self](qint64 done, qint64 total) {
                    self.report(done, total);
                    return !self.cancelled();
                });
        });
        // A cancel that came too late to stop the copy leaves it complete:
        // then it counts.
        Q_UNUSED(ran);
        if (!complete)
            return {Status::Cancelled, {}, {}};
    } catch (const DatabaseError& error) {
        // A full disk or the file-size limit is said in the user's words, the
        // engine's own text after it.
        return failed(error.systemErrno() != 0
                          ? SafeFiles::reasonText(error.systemErrno(), error.message())
                          : error.message());
    }
    // The end, which the last look at the work may have missed.
    if (progress)
        progress(beside.total(), beside.total());
    return {Status::Done, name, {}};
}

// Copies the chosen backup to `target` through the program's write helper
// (owner only, complete or not at all). Empty when it worked; else why.
struct CopyResult {
    bool cancelled = false;
    QString reason;
    // Of a checked copy: its version stamp.
    qint64 stamp = 0;
};

CopyResult copyBackup(const QString& source, const QString& target, const Progress& progress) {
    const QFileInfo info(source);
    if (!info.exists())
        return {false, Strings::kRestore_Unreadable().arg(SafeFiles::readReasonText(ENOENT))};
    if (!info.isFile())
        return {false, Strings::kRestore_Unreadable().arg(Strings::kError_NotAPlainFile())};
    // The engine would take a file of no bytes for a new, empty database.
    if (info.size() == 0)
        return {false, Strings::kRestore_Empty()};
    CopyResult result;
    Beside beside;
    const bool ran = beside.run(progress, [&](Beside& self) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            result.reason = Strings::kRestore_Unreadable().arg(in.errorString());
            return;
        }
        const qint64 total = in.size();
        SafeFiles::AtomicFile out(target, SafeFiles::Access::Private);
        if (!out.open()) {
            result.reason = Strings::kRestore_CopyFailed().arg(out.errorString());
            return;
        }
        constexpr qint64 kChunk = 1 << 20;
        QByteArray buffer;
        qint64 done = 0;
        for (;;) {
            if (self.cancelled()) {
                out.cancel();
                return;
            }
            buffer = in.read(kChunk);
            if (buffer.isEmpty()) {
                if (in.error() != QFileDevice::NoError) {
                    out.cancel();
                    result.reason = Strings::kRestore_Unreadable().arg(in.errorString());
                    return;
                }
                break;
            }
            if (out.device()->write(buffer) != buffer.size())
                break; // the helper remembers why; commit() reports it
            done += buffer.size();
            self.report(done, qMax<qint64>(total, done));
        }
        if (!out.commit())
            result.reason = Strings::kRestore_CopyFailed().arg(out.errorString());
    });
    if (!ran)
        return {true, {}};
    return result;
}

// Opens the copy read-only under the key and checks it: the engine's quick
// check (on a thread of its own, so that progress goes on), the program's
// tables and the version stamp. No reason when it is a sound database of
// this installation, with its stamp; else why.
CopyResult checkCopy(const QString& path, const Progress& progress) {
    // The check reports nothing while it runs: its progress follows the
    // clock, against about how long a file of this size takes.
    const double expectedMs = qMax(200.0, double(QFileInfo(path).size()) / 150'000.0);
    QElapsedTimer clock;
    clock.start();
    Database db;
    std::atomic<bool> opened{false};
    QString answer;
    QString error;
    bool wrongKey = false;
    Beside beside;
    const Progress timed = [&](qint64, qint64) {
        const double share = std::min(0.95, double(clock.elapsed()) / expectedMs);
        if (progress && !progress(qint64(share * 1000), 1000)) {
            if (opened)
                db.interrupt(); // the one call another thread may make
            return false;
        }
        return true;
    };
    // Opening (the key's derivation) and the check run beside.
    const bool ran = beside.run(timed, [&](Beside& self) {
        try {
            db.open(path, AppCore::databaseKey(), Database::OpenMode::ReadOnly);
        } catch (const DatabaseError& failure) {
            wrongKey = failure.primaryCode() == kNotADatabase;
            error = failure.message();
            return;
        }
        opened = true;
        if (self.cancelled())
            return;
        try {
            // "ok", or the first finding: one is enough to refuse the file.
            answer = db.select(QStringLiteral("PRAGMA quick_check(1)")).value(0, 0).toString();
        } catch (const DatabaseError& failure) {
            error = failure.interrupted() ? QStringLiteral("interrupted") : failure.message();
        }
    });
    if (wrongKey)
        return {false, Strings::kRestore_WrongKey()};
    if (!ran)
        return {true, {}};
    if (!error.isEmpty())
        return {false, Strings::kRestore_Damaged().arg(firstFinding(error))};
    if (answer.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
        return {false, Strings::kRestore_Damaged().arg(firstFinding(answer))};

    qint64 stamp = 0;
    try {
        VersionStore versions(db);
        QStringList missing = versions.missingTables();
        if (missing.isEmpty()) {
            stamp = versions.version();
            if (stamp <= 0)
                missing.append(Strings::kRestore_VersionRow());
        }
        if (!missing.isEmpty())
            return {false, Strings::kRestore_Incomplete().arg(missing.join(QStringLiteral(", ")))};
    } catch (const DatabaseError& error) {
        return {false, Strings::kRestore_Damaged().arg(firstFinding(error.message()))};
    }
    // The last chance to cancel before the live file is replaced.
    if (progress && !progress(1000, 1000))
        return {true, {}};
    return {false, {}, stamp};
}

// Whether anything is at `path` (a link to nothing too).
bool entryExists(const QString& path) {
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

// Whether a journal stays beside the live file once one that holds nothing
// to roll back has gone.
bool journalLeft(AppCore& core) {
    if (core.hasDB() && core.DB().isOpen())
        return core.DB().removeSpentJournal();
    return entryExists(AppCore::databasePath() + QStringLiteral("-journal"));
}

// The journal that refuses the restore, and what the user can do.
QString journalInTheWay(const QString& journal) {
    return nativePath(journal) + QStringLiteral("\n\n") + Strings::kRestore_JournalLeft();
}

// Opens the database at its place again after a failed replacement; an
// empty text when it opened.
QString reconnect(AppCore& core) {
    try {
        core.DB_Connect();
        core.DB_Update();
        core.LoadShelterValues();
    } catch (const DatabaseError& error) {
        return error.message();
    }
    return {};
}

} // namespace

QString fileName(const QDateTime& when) {
    return kPrefix + QLatin1Char('_') + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) +
           QStringLiteral(".sqlite");
}

QStringList list(const QString& folder) {
    if (folder.isEmpty())
        return {};
    struct Found {
        QString name;
        qint64 written; // ns since 1970
    };
    QList<Found> found;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // A link counts only when it leads to a regular file.
        if (!entry.fileName().startsWith(kPrefix, Qt::CaseInsensitive) || !entry.isFile())
            continue;
        // The time of the file itself, also behind a link.
        struct stat info {};
        if (::stat(QFile::encodeName(entry.filePath()).constData(), &info) != 0)
            continue;
        found.append(
            {entry.fileName(), qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.written != b.written)
            return a.written > b.written;
        return a.name > b.name;
    });
    QStringList names;
    for (const Found& item : std::as_const(found))
        names.append(item.name);
    return names;
}

Outcome backup(AppCore& core, const QString& folder, const QDateTime& when,
               const Progress& progress) {
    if (core.databaseBusy())
        return failed(Strings::kError_DatabaseInUse());
    return backupAs(core, folder, fileName(when), progress);
}

Outcome restore(AppCore& core, const QString& folder, const QString& backupName,
                const QDateTime& when, const Progress& progress,
                const NewerQuestion& restoreNewer) {
    const QString unchanged = QStringLiteral("\n\n") + Strings::kRestore_Unchanged();
    // An export or a print reads through the connection that a restore
    // would close and replace.
    if (core.databaseBusy())
        return failed(Strings::kError_DatabaseInUse() + unchanged);
    const AppCore::DatabaseBusy busy(core);
    Phases phases(progress);

    // A journal beside the live file would be played into the restored one.
    // One a write cut short left without anything to roll back goes now; one
    // that stays refuses the restore before anything is written.
    const QString live = AppCore::databasePath();
    const QString journal = live + QStringLiteral("-journal");
    if (journalLeft(core))
        return failed(Strings::kRestore_ReplaceFailed().arg(journalInTheWay(journal)) + unchanged);

    // 1. The safety backup, never over the file to restore.
    QString safetyName = fileName(when);
    for (int n = 2; safetyName.compare(backupName, Qt::CaseInsensitive) == 0; ++n)
        safetyName = fileName(when).chopped(7) + QStringLiteral(" (%1).sqlite").arg(n);
    phases.begin(0, 450);
    const Outcome safety = backupAs(core, folder, safetyName, phases.phase());
    if (safety.status == Status::Cancelled)
        return safety;
    if (!safety.done())
        return failed(Strings::kRestore_SafetyFailed().arg(safety.reason) + unchanged);
    // Every refusal from here on names the safety backup: it holds the
    // database as it was, whatever happens next.
    const QString backedUp = Strings::kRestore_CancelledSafety().arg(safetyName);
    // A refusal that left the live database as it was.
    const auto refused = [&](const QString& why) {
        return Outcome{Status::Failed, safetyName, why + unchanged + QLatin1Char(' ') + backedUp};
    };
    // One that says itself what became of the live database.
    const auto refusedAsTold = [&](const QString& what) {
        return Outcome{Status::Failed, safetyName, what + QStringLiteral("\n\n") + backedUp};
    };

    // 2. The chosen file, copied beside the live one and checked.
    const QString copy = copyPath(live);
    const auto dropCopy = [&] {
        removeFile(copy);
        removeFile(copy + QStringLiteral("-journal"));
    };
    phases.begin(450, 650);
    CopyResult result = copyBackup(QDir(folder).filePath(backupName), copy, phases.phase());
    if (result.cancelled || !result.reason.isEmpty()) {
        dropCopy();
        if (result.cancelled)
            return {Status::Cancelled, safetyName, {}};
        return refused(result.reason);
    }
    phases.begin(650, 1000);
    result = checkCopy(copy, phases.phase());
    if (result.cancelled || !result.reason.isEmpty()) {
        dropCopy();
        if (result.cancelled)
            return {Status::Cancelled, safetyName, {}};
        return refused(result.reason);
    }
    // What a newer version stored may be more than this one knows how to
    // keep: the user decides.
    if (result.stamp > Schema::kVersion && !(restoreNewer && restoreNewer(result.stamp))) {
        dropCopy();
        return {Status::Cancelled, safetyName, {}};
    }

    // 3. The checked copy takes the live file's place; the live file is kept
    // under a second name until the copy has opened.
    const QString kept = keptPath(live);
    const QByteArray nativeLive = QFile::encodeName(live);
    const QByteArray nativeKept = QFile::encodeName(kept);
    const auto giveUp = [&](const QString& why) {
        dropCopy();
        removeFile(kept);
        const QString again = reconnect(core);
        if (!again.isEmpty())
            return refusedAsTold(Strings::kRestore_PutBackFailed().arg(again));
        return refused(Strings::kRestore_ReplaceFailed().arg(why));
    };
    try {
        failIfInjected(Step::Close);
        core.DB_Disconnect();
    } catch (const DatabaseError& error) {
        return giveUp(error.message());
    }
    // A journal that came meanwhile would be played into the new file.
    if (entryExists(journal))
        return giveUp(journalInTheWay(journal));
    removeFile(kept);
    if (injected(Step::Keep))
        return giveUp(SafeFiles::reasonText(EIO));
    if (::link(nativeLive.constData(), nativeKept.constData()) != 0)
        return giveUp(SafeFiles::reasonText(errno));
    if (injected(Step::Replace))
        return giveUp(SafeFiles::reasonText(EIO));
    if (std::rename(QFile::encodeName(copy).constData(), nativeLive.constData()) != 0)
        return giveUp(SafeFiles::reasonText(errno));

    // 4. The restored database, opened, stamped and read; else the kept file
    // goes back.
    try {
        failIfInjected(Step::Open);
        core.DB_Connect();
        failIfInjected(Step::Update);
        core.DB_Update();
        failIfInjected(Step::Load);
        core.LoadShelterValues();
    } catch (const DatabaseError& error) {
        const QString why = error.message();
        if (core.hasDB())
            core.DB().close();
        const bool putBack = !injected(Step::PutBack) &&
                             std::rename(nativeKept.constData(), nativeLive.constData()) == 0;
        if (!putBack) {
            // The restored file stays in place; the kept one beside it.
            const QString again = reconnect(core);
            return refusedAsTold(
                Strings::kRestore_PutBackFailed().arg(again.isEmpty() ? why : again));
        }
        const QString again = reconnect(core);
        if (!again.isEmpty())
            return refusedAsTold(Strings::kRestore_PutBackFailed().arg(again));
        return refusedAsTold(Strings::kRestore_OpenFailed().arg(why));
    }
    // The old file goes; freeing a large file's blocks takes a while, so it
    // is done beside, with the window kept alive (nothing to cancel now).
    Beside().run(
        [&](qint64, qint64) {
            if (progress)
                progress(1000, 1000);
            return true;
        },
        [&](Beside&) { removeFile(kept); });
    core.announceNewDatabase();
    return {Status::Done, safetyName, {}};
}

void removeLeftovers(const QString& dataFolder, const QString& documents) {
    // The copy and the kept file of an interrupted restore, beside the live
    // file (the write helper's temporary copy is its own sweep's).
    const QString live = QDir(dataFolder).filePath(AppCore::kDatabaseFileName);
    SafeFiles::removeOwnFile(copyPath(live));
    SafeFiles::removeOwnFile(copyPath(live) + QStringLiteral("-journal"));
    SafeFiles::removeOwnFile(keptPath(live));
    // The online backup's temporary files of an interrupted backup
    // (Database::backupTo: the hidden backup's name, a safety backup's with
    // " (n)", and six letters; its journal beside it). Only the names the
    // program gives its backups, letter for letter.
    static const QRegularExpression backupTemporary(
        QStringLiteral("^\\.%1_[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}-[0-9]{2}-[0-9]{2}"
                       "( \\([0-9]{1,9}\\))?\\.sqlite\\.[A-Za-z]{6}(-journal)?$")
            .arg(kPrefix));
    SafeFiles::removeOwnFiles(documents, backupTemporary);
}

void setFaultHook(FaultHook hook) {
    faultHook() = std::move(hook);
}

void setCancelHook(CancelHook hook) {
    cancelHook() = std::move(hook);
}

} // namespace BackupRestore
