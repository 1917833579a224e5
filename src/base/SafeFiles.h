#pragma once

// The program's one way to write a file, its one way to make a file name from
// data, and its one way to the Documents folder. Preferences, exports, reports,
// PDFs, backups, saved attachments and error reports are all written here.
//
// Writing (AtomicFile for a stream, writeFile for a block of bytes):
// - The content goes to a new temporary file beside the target. Only when every
//   write, the flush and the sync to disk have succeeded does it take the
//   target's place, in one rename: a reader sees the old file or the new one,
//   never a part. A failure keeps the old file as it was, removes the temporary
//   one and gives a reason text for the user.
// - The temporary file has no name while it is written (O_TMPFILE), so a
//   program that is killed leaves nothing behind; it is given a name only when
//   it is complete. Where the file system cannot make such a file, it is a
//   hidden ".<name>.pawtrail-<random>.tmp" (owner only while it is written),
//   and what a killed program left of those goes at the next start
//   (removeLeftovers).
// - A symbolic link at the target is replaced by the new file; the file it
//   points to is never written.
// - The caller chooses who may read the new file. Access::Private is 0600
//   whatever the umask, set before the first byte is written; a document gets
//   the mode the umask gives new files before it takes the target's place.
//
// Naming (safeFileName): one plain file name from any text: no "/" or control
// characters, no leading dots, at most 255 bytes.
//
// Documents (documentsFolder): the user's Documents folder, made when missing.
//
// Reading the program's own small files (readSmallFile): only a regular file,
// only up to a limit, never waiting on a pipe or a device.

#include <QFileDevice>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QRegularExpression;

namespace SafeFiles {

// Who may read a file that is written.
enum class Access {
    Private,  // the owner only (0600), whatever the umask: the database, its
              // backups, the preferences, error reports, the program's own files
    Document, // as the user's umask makes new files (0644 under umask 022):
              // documents the user asked for in a place the user chose
    Scratch,  // the owner only (0600), and never put in place: a file the
              // program writes and reads back itself (readBack), whose name
              // is only the folder it is made in; it has no name while it is
              // written, or its temporary name is removed at once
};

// A file written as a stream: open(), write into device(), commit().
//
//   SafeFiles::AtomicFile file(path, SafeFiles::Access::Private);
//   if (!file.open()) return fail(file.errorString());
//   QTextStream(file.device()) << text;      // or QPdfWriter(file.device())
//   if (!file.commit()) return fail(file.errorString());
//
// A file that is destroyed without commit() is dropped: the target stays as it
// was.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path, Access access = Access::Private);
    // Exactly these permissions (a copy that keeps its source's).
    AtomicFile(const QString& path, QFileDevice::Permissions permissions);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Makes the temporary file beside the target. False (with errorString())
    // when the folder does not take it.
    bool open();
    // The device to write into, once open() succeeded; nullptr before. It
    // remembers a failed or short write, and commit() then fails.
    QIODevice* device();
    // Checks every write, flushes, syncs to disk and moves the new file into
    // place. False (the old file kept, errorString() telling why) when any of
    // it failed. The file is closed either way.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();
    // For a Scratch file: checks every write, flushes and syncs to disk as
    // commit() does, and answers the file to read from its start; nullptr
    // (errorString() telling why) when any of it failed. The file is gone
    // once both the answer and this are.
    std::unique_ptr<QIODevice> readBack();

    const QString& path() const { return mPath; }
    // Why open() or commit() failed, in the interface language.
    const QString& errorString() const { return mError; }
    // The system's error number of that failure (errno); 0 when none.
    int errorNumber() const { return mErrno; }

    // For tests: a hook asked before each step; an errno value makes the step
    // fail as the system would have, 0 lets it run. Unnamed is the making of
    // the file without a name: EOPNOTSUPP there is a file system that has no
    // such files, and the named temporary file is used.
    enum class Step { Open, Unnamed, Write, Flush, Sync, Rename };
    using FaultHook = std::function<int(Step step, const QString& path)>;
    static void setFaultHook(FaultHook hook);

    // Whether the file being written has no name yet (false before open()).
    bool isUnnamed() const { return mUnnamed; }

private:
    class Device;
    friend int writeProbe(const QString& folder);
    bool fail(int error);
    void discard();
    // Every write checked, the rest written out and synced to disk.
    bool writeOut();
    // The permissions the finished file gets.
    unsigned finalMode() const;
    // Gives the complete unnamed file a temporary name beside the target; 0 or
    // the errno.
    int linkUnnamed(int fd);

    QString mPath;
    QString mTempPath;
    bool mUnnamed = false;
    Access mAccess = Access::Private;
    QFileDevice::Permissions mPermissions;
    bool mExactPermissions = false;
    std::unique_ptr<Device> mDevice;
    QString mError;
    int mErrno = 0;
};

// The outcome of a one-shot write.
struct WriteResult {
    bool ok = false;
    QString reason; // why not, for the user; empty when ok
    explicit operator bool() const { return ok; }
};

// Writes `data` as the whole content of `path` through AtomicFile.
WriteResult writeFile(const QString& path, const QByteArray& data, Access access = Access::Private);
WriteResult writeFile(const QString& path, const QByteArray& data,
                      QFileDevice::Permissions permissions);

// Removes what killed writes left in `folder`: the hidden named temporary
// files of AtomicFile, ".<name>.pawtrail-<random>.tmp" with a random part of
// exactly twelve of 0-9 and a-z, when they are regular files of this user.
// Nothing else is touched, whatever its name: symbolic links, second names
// (hard links) and folders of that shape, another user's files, and the
// ".<name>.<random>.tmp" files of older versions (nothing proves them the
// program's) stay. Answers how many were removed.
int removeLeftovers(const QString& folder);

// Removes the file at `path` when it is a regular file of this user; a
// symbolic link (not followed), a folder or another user's file stays. A file
// the program names itself goes also when it is a second name (hard link) of
// another, as a restore's kept file is. Answers whether it was removed.
bool removeOwnFile(const QString& path);
// The same for each entry directly in `folder` whose whole name matches
// `pattern`, a name's shape, when that is the file's one name: the program
// never gives a file of such a shape a second name, so a second name (hard
// link) is not provably its own and stays. Answers how many were removed.
int removeOwnFiles(const QString& folder, const QRegularExpression& pattern);

// Why a new file cannot be written in `folder`, found by writing a small one
// that leaves nothing behind: 0 when it can, else the errno (ENOSPC for a full
// disk).
int writeProbe(const QString& folder);

// The reason text for a failed file operation with the system's error number
// `error` (errno): a sentence in the interface language, the system's own
// text in brackets.
QString reasonText(int error, const QString& systemText = {});
// The same for a file that could not be read.
QString readReasonText(int error, const QString& systemText = {});

// A file name made from data (an animal's name, a report's title): "/" and
// control characters become "_", leading dots are dropped, and the result is
// cut to at most 255 bytes (UTF-8) at a character's end, keeping a short
// extension such as ".pdf". Everything else (":" too) is kept. An empty result
// is kFallbackName.
inline constexpr int kMaxFileNameBytes = 255;
inline const QString kFallbackName = QStringLiteral("Pawtrail");
QString safeFileName(const QString& name);

// A small file of the program's own (preferences, settings), read whole.
enum class ReadStatus {
    Ok,
    Missing,    // nothing at the path
    NotRegular, // a folder, pipe, device, socket, or a link to none or to nothing
    TooLarge,   // more than the limit
    Unreadable, // the system refused: `reason` says why
};
struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    QByteArray data;
    QString reason;
};
// A link to a regular file is followed. A pipe is never opened, so nothing
// waits for a writer.
ReadResult readSmallFile(const QString& path, qint64 limit);

// The user's Documents folder, made when it is missing. Empty when it cannot be
// had; `reason` then says why.
QString documentsFolder(QString* reason = nullptr);

} // namespace SafeFiles
