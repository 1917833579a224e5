#pragma once

// Backups of the open database, and the restore of one, without a window.
//
// A backup is a complete copy of the database, keyed like it (every database
// file of an installation shares one key), written as
// "ptl3_backup_yyyy-MM-dd HH-mm-ss.sqlite" into the folder given (the user's
// Documents folder) by the engine's online backup: atomically, owner only
// (0600), in steps that report progress and may be cancelled.
//
// A restore never leaves a half-done database behind:
//  1. the open database is backed up first (never over the chosen file); when
//     that fails, nothing else happens;
//  2. the chosen file is copied beside the live one, opened read-only under the
//     key and must pass the engine's quick check, hold the program's 19 tables
//     and a version stamp; otherwise it is refused with the reason, and the
//     live database stays open and untouched. A backup stamped by a newer
//     version of the program is restored only when the caller's question
//     says so;
//  3. the connection is closed, the live file is kept under a second name (a
//     hard link), the checked copy is renamed over "ptl3.sqlite" (so the file
//     is complete at every moment) and opened, stamped and read; when that
//     fails, the kept file is put back and opened again;
//  4. every listener of AppCore hears of the new database.
// A restore refused after step 1 names the safety backup in its reason: the
// database as it was, kept whatever became of the live file.
// What an interrupted restore leaves in the data folder goes at the next
// start (removeLeftovers).
//
// While either runs, AppCore::databaseBusy() is true, so sleep leaves the
// connection alone. Neither starts while something else holds the database
// busy (an export, a print): they are refused with a reason.

#include "db/Database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class AppCore;

namespace BackupRestore {

// What every backup's name begins with; a file counts as a backup when its
// name does, letters compared without regard to case.
inline const QString kPrefix = QStringLiteral("ptl3_backup");

// "ptl3_backup_2024-03-05 14-07-09.sqlite" for 5 March 2024, 14:07:09.
QString fileName(const QDateTime& when);

// The backups in `folder`: the regular files (or links to one) directly in it
// whose names begin with kPrefix, newest first (by the time they were last
// written; the same time by name, later names first).
QStringList list(const QString& folder);

enum class Status { Done, Cancelled, Failed };

struct Outcome {
    Status status = Status::Failed;
    // The name of the backup written: of a backup, once done; of a restore,
    // its safety backup, also when the restore was cancelled or refused after
    // writing it.
    QString fileName;
    // Failed: why, for the user.
    QString reason;
    bool done() const { return status == Status::Done; }
};

// Reports `done` of `total`; answering false cancels while cancelling is
// still possible.
using Progress = Database::Progress;

// Backs the open database up into `folder`, named after `when`. A backup of
// the same second replaces the one before.
Outcome backup(AppCore& core, const QString& folder, const QDateTime& when,
               const Progress& progress = {});

// Asked when the chosen backup passed its checks but carries the stamp of a
// newer version of the program (`stamp`): true restores it all the same.
using NewerQuestion = std::function<bool(qint64 stamp)>;

// Replaces the database by the backup `backupName` of `folder` (the steps
// above); the safety backup is named after `when`. Progress runs from 0 to
// 1000; it can be cancelled until the live file is replaced. A newer backup
// without `restoreNewer`, or with a false answer, ends as cancelled.
Outcome restore(AppCore& core, const QString& folder, const QString& backupName,
                const QDateTime& when, const Progress& progress = {},
                const NewerQuestion& restoreNewer = {});

// Removes what an interrupted restore left in `dataFolder` (the copy, the
// kept file) and unfinished backups in `documents` (the hidden temporary
// files of the online backup, named after a backup of the program's). Only
// regular files of this user go; a symbolic link, a folder or another user's
// file of such a name stays, and so does a second name (hard link) of the
// backup's temporary files' shape, which the engine never gives them. The
// kept file is a second name of the live file by design: it goes also as
// one, and the live file keeps its content. The write helper's temporary
// files are SafeFiles::removeLeftovers'. Run at the start, while the program
// holds its data folder.
void removeLeftovers(const QString& dataFolder, const QString& documents);

// For tests: a hook asked before each step of replacing the file; true makes
// the step fail as the system or the engine would have.
enum class Step { Close, Keep, Replace, Open, Update, Load, PutBack };
using FaultHook = std::function<bool(Step step)>;
void setFaultHook(FaultHook hook);

// For tests: called on the caller's thread when a cancel has been handed to
// the work running beside it (a copy, a check), which stops at its next look.
using CancelHook = std::function<void()>;
void setCancelHook(CancelHook hook);

} // namespace BackupRestore
