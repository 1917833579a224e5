#include "app/BackupRestore.h"

#include "app/AppCore.h"
#include "app/SafeFiles.h"
#include "db/VersionStore.h"
#include "text/Strings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace BackupRestore {

namespace {

constexpr int kNotADatabase = 26; // SQLITE_NOTADB
constexpr int kInterrupted = 9;   // SQLITE_INTERRUPT

FaultHook& faultHook() {
    static FaultHook hook;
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

Outcome backupAs(AppCore& core, const QString& folder, const QString& name,
                 const Progress& progress) {
    const AppCore::DatabaseBusy busy(core);
    try {
        if (!core.DB().backupTo(QDir(folder).filePath(name), AppCore::databaseKey(), progress))
            return {Status::Cancelled, {}, {}};
    } catch (const DatabaseError& error) {
        return failed(error.message());
    }
    return {Status::Done, name, {}};
}

// Copies the chosen backup to `target` through the program's write helper
// (owner only, complete or not at all). Empty when it worked; else why.
struct CopyResult {
    bool cancelled = false;
    QString reason;
};

CopyResult copyBackup(const QString& source, const QString& target, const Progress& progress) {
    const QFileInfo info(source);
    if (!info.exists())
        return {false, Strings::kRestore_Unreadable().arg(SafeFiles::reasonText(ENOENT))};
    if (!info.isFile())
        return {false, Strings::kRestore_Unreadable().arg(Strings::kError_NotAPlainFile())};
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {false, Strings::kRestore_Unreadable().arg(in.errorString())};
    const qint64 total = in.size();

    SafeFiles::AtomicFile out(target, SafeFiles::Access::Private);
    if (!out.open())
        return {false, Strings::kRestore_CopyFailed().arg(out.errorString())};
    constexpr qint64 kChunk = 1 << 20;
    QByteArray buffer;
    qint64 done = 0;
    for (;;) {
        buffer = in.read(kChunk);
        if (buffer.isEmpty()) {
            if (in.error() != QFileDevice::NoError)
                return {false, Strings::kRestore_Unreadable().arg(in.errorString())};
            break;
        }
        if (out.device()->write(buffer) != buffer.size())
            break; // the helper remembers why; commit() reports it
        done += buffer.size();
        if (progress && !progress(done, qMax<qint64>(total, done))) {
            out.cancel();
            return {true, {}};
        }
    }
    if (!out.commit())
        return {false, Strings::kRestore_CopyFailed().arg(out.errorString())};
    return {};
}

// Opens the copy read-only under the key and checks it: the engine's quick
// check (on a thread of its own, so that progress goes on), the program's
// tables and the version stamp. Empty when it is a sound database of this
// installation; else why.
CopyResult checkCopy(const QString& path, const Progress& progress) {
    Database db;
    try {
        db.open(path, AppCore::databaseKey(), Database::OpenMode::ReadOnly);
    } catch (const DatabaseError& error) {
        if (error.primaryCode() == kNotADatabase)
            return {false, Strings::kRestore_WrongKey()};
        return {false, Strings::kRestore_Damaged().arg(error.message())};
    }

    // About how long the check takes, for a progress that moves.
    const double expectedMs = qMax(200.0, double(QFileInfo(path).size()) / 150'000.0);
    std::atomic<bool> stop{false};
    auto check = std::async(std::launch::async, [&db]() -> std::pair<QString, QString> {
        try {
            const RowSet rows = db.select(QStringLiteral("PRAGMA quick_check"));
            return {rows.value(0, 0).toString(), {}}; // the first finding, or "ok"
        } catch (const DatabaseError& error) {
            return {{},
                    error.primaryCode() == kInterrupted ? QStringLiteral("interrupted")
                                                        : error.message()};
        }
    });
    QElapsedTimer clock;
    clock.start();
    while (check.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        if (stop || !progress)
            continue;
        const double share = std::min(0.95, double(clock.elapsed()) / expectedMs);
        if (!progress(qint64(share * 1000), 1000)) {
            stop = true;
            db.interrupt();
        }
    }
    const auto [answer, error] = check.get();
    if (stop)
        return {true, {}};
    if (!error.isEmpty())
        return {false, Strings::kRestore_Damaged().arg(error)};
    if (answer.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
        return {false, Strings::kRestore_Damaged().arg(answer)};

    try {
        VersionStore versions(db);
        QStringList missing = versions.missingTables();
        if (missing.isEmpty() && versions.version() <= 0)
            missing.append(Strings::kRestore_VersionRow());
        if (!missing.isEmpty())
            return {false, Strings::kRestore_Incomplete().arg(missing.join(QStringLiteral(", ")))};
    } catch (const DatabaseError& error) {
        return {false, Strings::kRestore_Damaged().arg(error.message())};
    }
    // The last chance to cancel before the live file is replaced.
    if (progress && !progress(1000, 1000))
        return {true, {}};
    return {};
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
    return backupAs(core, folder, fileName(when), progress);
}

Outcome restore(AppCore& core, const QString& folder, const QString& backupName,
                const QDateTime& when, const Progress& progress) {
    const AppCore::DatabaseBusy busy(core);
    const QString unchanged = QStringLiteral("\n\n") + Strings::kRestore_Unchanged();
    Phases phases(progress);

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

    // 2. The chosen file, copied beside the live one and checked.
    const QString live = AppCore::databasePath();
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
        return failed(result.reason + unchanged);
    }
    phases.begin(650, 1000);
    result = checkCopy(copy, phases.phase());
    if (result.cancelled || !result.reason.isEmpty()) {
        dropCopy();
        if (result.cancelled)
            return {Status::Cancelled, safetyName, {}};
        return failed(result.reason + unchanged);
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
            return failed(Strings::kRestore_PutBackFailed().arg(again));
        return failed(Strings::kRestore_ReplaceFailed().arg(why) + unchanged);
    };
    try {
        failIfInjected(Step::Close);
        core.DB_Disconnect();
    } catch (const DatabaseError& error) {
        return giveUp(error.message());
    }
    // A journal left beside the live file would be played into the new one.
    if (QFileInfo::exists(live + QStringLiteral("-journal")))
        return giveUp(nativePath(live + QStringLiteral("-journal")));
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
            return failed(Strings::kRestore_PutBackFailed().arg(again.isEmpty() ? why : again));
        }
        const QString again = reconnect(core);
        if (!again.isEmpty())
            return failed(Strings::kRestore_PutBackFailed().arg(again));
        return failed(Strings::kRestore_OpenFailed().arg(why));
    }
    removeFile(kept);
    core.announceNewDatabase();
    return {Status::Done, safetyName, {}};
}

void removeLeftovers(const QString& dataFolder, const QString& documents) {
    const QString live = QDir(dataFolder).filePath(AppCore::kDatabaseFileName);
    removeFile(copyPath(live));
    removeFile(copyPath(live) + QStringLiteral("-journal"));
    removeFile(keptPath(live));
    const auto sweep = [](const QString& folder, const QString& pattern) {
        if (folder.isEmpty())
            return;
        const QDir dir(folder);
        for (const QFileInfo& entry :
             dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System)) {
            if (!entry.isSymLink())
                removeFile(entry.filePath());
        }
    };
    // The write helper's temporary copies of an interrupted restore.
    sweep(dataFolder,
          QStringLiteral(".") + AppCore::kDatabaseFileName + QStringLiteral(".restore.*"));
    // The online backup's temporary files of an interrupted backup.
    sweep(documents, QStringLiteral(".") + kPrefix + QStringLiteral("_*.sqlite.*"));
}

void setFaultHook(FaultHook hook) {
    faultHook() = std::move(hook);
}

} // namespace BackupRestore
