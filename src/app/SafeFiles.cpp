/*
 * Replaces files by way of a temporary file beside the target, reads small regular files up to a
 * limit, and prepares file names and the documents folder for saving. An AtomicFile is used in the
 * order open, write to device, commit; commit flushes, syncs and renames, while a failure or
 * destruction before the rename removes the temporary file. The writeFile functions run that same
 * sequence in one call. Errors travel as errno values until reasonText or readReasonText turns
 * them into a sentence for the user.
 */
#include "app/SafeFiles.h"

#include "text/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFiles {

namespace {

// One hook serves all AtomicFile objects. It is empty until setFaultHook fills it, and injected
// then answers 0, meaning no fault.
AtomicFile::FaultHook& faultHook() {
    static AtomicFile::FaultHook hook;
    return hook;
}

// The errno that the test hook asks for at `step`, or 0.
int injected(AtomicFile::Step step, const QString& path) {
    const auto& hook = faultHook();
    return hook ? hook(step, path) : 0;
}

// Qt's permission flags have other numeric values than the POSIX mode bits, so they are translated
// one by one. Just the owner, group and other flags count; Qt's separate user flags add nothing.
mode_t modeOf(QFileDevice::Permissions permissions) {
    mode_t mode = 0;
    if (permissions & QFileDevice::ReadOwner)
        mode |= S_IRUSR;
    if (permissions & QFileDevice::WriteOwner)
        mode |= S_IWUSR;
    if (permissions & QFileDevice::ExeOwner)
        mode |= S_IXUSR;
    if (permissions & QFileDevice::ReadGroup)
        mode |= S_IRGRP;
    if (permissions & QFileDevice::WriteGroup)
        mode |= S_IWGRP;
    if (permissions & QFileDevice::ExeGroup)
        mode |= S_IXGRP;
    if (permissions & QFileDevice::ReadOther)
        mode |= S_IROTH;
    if (permissions & QFileDevice::WriteOther)
        mode |= S_IWOTH;
    if (permissions & QFileDevice::ExeOther)
        mode |= S_IXOTH;
    return mode;
}

// Makes the folder's entries durable after a rename; file systems that cannot
// sync a folder are left to do what they do.
void syncFolder(const QString& folder) {
    // The outcome is not passed on: by the time commit calls this, the new file is already in
    // place under its name.
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// The device the caller writes into: it hands every block to the temporary file
// and remembers the first write that failed or fell short, so that a stream
// writer that does not look at each result still cannot commit a short file.
class AtomicFile::Device final : public QIODevice {
public:
    // Takes over the descriptor, which closes together with mFile. This device is unbuffered so
    // that each write reaches writeData at once and a failure is on record before commit looks;
    // mFile keeps its own buffer, which is why commit still has to flush.
    Device(int fd, QString path) : mPath(std::move(path)) {
        mFile.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~Device() override { mFile.close(); }

    bool isSequential() const override { return true; }
    QFile& file() { return mFile; }
    int failedErrno() const { return mErrno; }
    const QString& failedText() const { return mText; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        // After the first failure nothing more is written, so the file gets no gap in the middle
        // and commit reports the original cause rather than a later one.
        if (mErrno != 0)
            return -1;
        if (const int error = injected(Step::Write, mPath)) {
            mErrno = error;
            return -1;
        }
        // Cleared first so that an old value is not taken for the cause; if the write fails
        // without setting errno, EIO stands in.
        errno = 0;
        const qint64 written = mFile.write(data, length);
        if (written != length) {
            mErrno = errno != 0 ? errno : EIO;
            mText = mFile.errorString();
            return -1;
        }
        return written;
    }

private:
    QFile mFile;
    QString mPath;
    // 0 means that no write has failed. An injected fault sets just this and leaves mText empty,
    // so the message falls back on the system's text for the number.
    int mErrno = 0;
    QString mText;
};

// The path is made absolute here, so a later change of the working directory does not move the
// target between open and commit.
AtomicFile::AtomicFile(const QString& path, Access access)
    : mPath(QFileInfo(path).absoluteFilePath()), mAccess(access) {}

AtomicFile::AtomicFile(const QString& path, QFileDevice::Permissions permissions)
    : mPath(QFileInfo(path).absoluteFilePath()), mPermissions(permissions),
      mExactPermissions(true) {}

// An uncommitted file is thrown away. After a successful commit mTempPath is empty and nothing is
// removed.
AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::setFaultHook(FaultHook hook) {
    faultHook() = std::move(hook);
}

// The text must be built before discard: commit passes a reference to the text inside the device,
// and discard destroys that device. Returns false so that callers can return its result directly.
bool AtomicFile::fail(int error, const QString& systemText) {
    mError = reasonText(error, systemText);
    discard();
    return false;
}

// Closes the device before unlinking its file. Clearing the path makes a repeated call harmless.
void AtomicFile::discard() {
    mDevice.reset();
    if (!mTempPath.isEmpty()) {
        ::unlink(QFile::encodeName(mTempPath).constData());
        mTempPath.clear();
    }
}

// Opening again drops an unfinished earlier attempt and its error. On success the temporary file
// exists and device() can be written to; the target stays untouched until commit.
bool AtomicFile::open() {
    discard();
    mError.clear();
    if (const int error = injected(Step::Open, mPath))
        return fail(error);

    const QFileInfo target(mPath);
    // The temporary file goes into the target's own folder because rename cannot move a file
    // across file systems.
    const QString folder = target.absolutePath();
    // Private files are made 0600 from the start; documents as the umask says.
    const mode_t createMode = (!mExactPermissions && mAccess == Access::Document) ? 0666 : 0600;
    int fd = -1;
    QString temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The name is a dot, up to 64 characters of the target's name, a 40-bit random number in
        // base 36 (at most 8 characters) and ".tmp". Cutting the name leaves room for the
        // additions when the target's name is long.
        temp = folder + QStringLiteral("/.") + target.fileName().left(64) + QLatin1Char('.') +
               QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 36) +
               QStringLiteral(".tmp");
        // O_EXCL makes the call fail if the name is taken, so an existing file or link is never
        // opened here. That case alone is worth another try with a new random name; other errors
        // end the attempt.
        fd = ::open(QFile::encodeName(temp).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (fd < 0)
        return fail(EEXIST);
    // Recorded only once the file is ours, so discard cannot unlink somebody else's entry, and
    // before the mode is set, so a failure there still cleans up.
    mTempPath = temp;
    // 0 means that the mode stays as created: a document keeps what the umask left, and an exact
    // permission set that translates to 0 keeps 0600.
    const mode_t exact =
        mExactPermissions ? modeOf(mPermissions) : (mAccess == Access::Private ? mode_t(0600) : 0);
    // Set before a byte is written, so the content is never readable by others.
    if (exact != 0 && ::fchmod(fd, exact) != 0) {
        // Saved first because close may change errno. No Device owns the descriptor yet, so it is
        // closed by hand.
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    mDevice = std::make_unique<Device>(fd, mPath);
    return true;
}

// Null before open, after a failure and after commit; the pointer must not be kept beyond those
// calls.
QIODevice* AtomicFile::device() {
    return mDevice.get();
}

bool AtomicFile::commit() {
    // Without an open device, the reason of an earlier failure is kept. EBADF is reported if there
    // is none, for instance on a second commit after a successful one.
    if (!mDevice) {
        if (mError.isEmpty())
            mError = reasonText(EBADF);
        return false;
    }
    if (mDevice->failedErrno() != 0)
        return fail(mDevice->failedErrno(), mDevice->failedText());

    QFile& file = mDevice->file();
    if (const int error = injected(Step::Flush, mPath))
        return fail(error);
    errno = 0;
    if (!file.flush())
        return fail(errno != 0 ? errno : EIO, file.errorString());

    // The sync has to come before the rename; otherwise a crash could leave the target's name on a
    // file whose content never reached the disk. EINVAL and ENOTSUP mean that the file system
    // cannot sync this file, and do not count as failures.
    if (const int error = injected(Step::Sync, mPath))
        return fail(error);
    // Some file systems only report a full disk or a lost connection here.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return fail(errno);

    const QString temp = mTempPath;
    mDevice.reset(); // closes the file
    if (const int error = injected(Step::Rename, mPath))
        return fail(error);
    // rename() replaces whatever entry is at the target, a link included,
    // without touching the file a link points to.
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(mPath).constData()) != 0)
        return fail(errno);
    // The temporary name is gone after the rename. Until this point mTempPath stays set, so that a
    // failed rename still gets the file removed.
    mTempPath.clear();
    syncFolder(QFileInfo(mPath).absolutePath());
    return true;
}

void AtomicFile::cancel() {
    discard();
}

// ---------------------------------------------------------------- one-shot

namespace {

WriteResult write(AtomicFile& file, const QByteArray& data) {
    if (!file.open())
        return {false, file.errorString()};
    file.device()->write(data); // a short write makes commit() fail
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

} // namespace

WriteResult writeFile(const QString& path, const QByteArray& data, Access access) {
    AtomicFile file(path, access);
    return write(file, data);
}

// The mode is set explicitly after creation, so the umask does not narrow the given permissions.
WriteResult writeFile(const QString& path, const QByteArray& data,
                      QFileDevice::Permissions permissions) {
    AtomicFile file(path, permissions);
    return write(file, data);
}

namespace {

// The sentence, then the system's own text for `error` in brackets.
QString withSystemText(const QString& sentence, int error, const QString& systemText) {
    const QString system = systemText.isEmpty() ? qt_error_string(error) : systemText;
    return system.isEmpty() ? sentence
                            : sentence + QStringLiteral(" (") + system + QLatin1Char(')');
}

} // namespace

// An exhausted quota reads like a full disk, and a folder at the target's place gives one sentence
// whichever of its two codes arrives. Other codes get the general sentence, with the system's text
// still naming the cause.
QString reasonText(int error, const QString& systemText) {
    QString sentence;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        sentence = Strings::kError_WriteDiskFull();
        break;
    case EACCES:
    case EPERM:
        sentence = Strings::kError_WriteNoPermission();
        break;
    case EROFS:
        sentence = Strings::kError_WriteReadOnly();
        break;
    case EFBIG:
        sentence = Strings::kError_WriteTooLarge();
        break;
    case EISDIR:
    case ENOTEMPTY:
        sentence = Strings::kError_WriteFolderInTheWay();
        break;
    case ENOENT:
        sentence = Strings::kError_WriteNoFolder();
        break;
    case ENOTDIR:
        sentence = Strings::kError_WriteFileInTheWay();
        break;
    default:
        sentence = Strings::kError_WriteFailed();
        break;
    }
    return withSystemText(sentence, error, systemText);
}

QString readReasonText(int error, const QString& systemText) {
    QString sentence;
    switch (error) {
    case EACCES:
    case EPERM:
        sentence = Strings::kError_ReadNoPermission();
        break;
    case ENOENT:
    case ENOTDIR:
        sentence = Strings::kError_ReadNoFile();
        break;
    default:
        sentence = Strings::kError_ReadFailed();
        break;
    }
    return withSystemText(sentence, error, systemText);
}

// ---------------------------------------------------------------- reading

ReadResult readSmallFile(const QString& path, qint64 limit) {
    const QByteArray native = QFile::encodeName(path);
    struct stat entry {};
    // lstat looks at the entry itself, so a link that leads nowhere is not Missing: it passes
    // here, then stat fails and the answer is NotRegular.
    if (::lstat(native.constData(), &entry) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {ReadStatus::Missing, {}, {}};
        return {ReadStatus::Unreadable, {}, readReasonText(errno)};
    }
    // What the path leads to, looked at before it is opened: opening a pipe or
    // a device could wait or have effects of its own.
    struct stat info {};
    if (::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {ReadStatus::NotRegular, {}, {}};
    if (info.st_size > limit)
        return {ReadStatus::TooLarge, {}, {}};
    // O_NONBLOCK keeps the open from waiting should the entry have become a pipe since the check,
    // and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {ReadStatus::Unreadable, {}, readReasonText(errno)};
    ReadResult result{ReadStatus::Ok, {}, {}};
    // Looked at again on the open file: the entry may have changed meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {ReadStatus::NotRegular, {}, {}};
    }
    QByteArray data;
    data.reserve(qsizetype(std::min<qint64>(info.st_size, limit) + 1));
    char buffer[65536];
    for (;;) {
        // Never more than one byte beyond the limit, however much the file
        // holds by now.
        const size_t want = size_t(std::min<qint64>(qint64(sizeof buffer), limit + 1 - data.size()));
        // With a limit of 10 and 10 bytes read, one more byte is asked for: getting none means the
        // file fits, getting one makes 11 and TooLarge. The request is therefore at least one byte
        // while the loop runs, and a result of 0 means the end of the file.
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result = {ReadStatus::Unreadable, {}, readReasonText(errno)};
            break;
        }
        if (got == 0)
            break;
        data.append(buffer, qsizetype(got));
        if (data.size() > limit) { // it grew while being read
            result = {ReadStatus::TooLarge, {}, {}};
            break;
        }
    }
    ::close(fd);
    // Content is handed out only after a complete read; on an error or an oversized file the part
    // already read is dropped.
    if (result.status == ReadStatus::Ok)
        result.data = data;
    return result;
}

// ---------------------------------------------------------------- names

QString safeFileName(const QString& name) {
    QString cleaned;
    cleaned.reserve(name.size());
    // Going by code points keeps characters outside the 16-bit range whole instead of splitting
    // them into surrogates.
    for (const char32_t c : name.toUcs4()) {
        const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
        if (c == U'/' || control)
            cleaned.append(QLatin1Char('_'));
        else
            cleaned.append(QString::fromUcs4(&c, 1));
    }
    // Leading dots go, so the result is not a hidden file, and "." or ".." becomes empty and gets
    // the fallback name. "../x" first turns into ".._x" and ends as "_x".
    qsizetype firstKept = 0;
    while (firstKept < cleaned.size() && cleaned.at(firstKept) == QLatin1Char('.'))
        ++firstKept;
    cleaned.remove(0, firstKept);
    if (cleaned.isEmpty())
        return kFallbackName;
    // Measured in UTF-8 bytes rather than characters, since an accented letter takes two or more
    // of them.
    if (cleaned.toUtf8().size() <= kMaxFileNameBytes)
        return cleaned;

    // Too long: the stem is cut at a character's end; a short extension stays.
    QString extension;
    const qsizetype dot = cleaned.lastIndexOf(QLatin1Char('.'));
    // An ending counts as an extension if it has at most 16 UTF-16 units, dot included, and no
    // blank; otherwise it is cut along with the stem.
    if (dot > 0 && cleaned.size() - dot <= 16 && !cleaned.mid(dot).contains(QLatin1Char(' ')))
        extension = cleaned.mid(dot);
    const QList<uint> points = cleaned.left(cleaned.size() - extension.size()).toUcs4();
    // The extension's bytes are set aside first: ".pdf" leaves the stem 4 bytes less. A character
    // that would cross the budget is dropped whole, so the name can end up slightly below the
    // limit.
    const qsizetype budget = kMaxFileNameBytes - extension.toUtf8().size();
    QString stem;
    qsizetype bytes = 0;
    for (const uint c : points) {
        const char32_t point = c;
        const QString character = QString::fromUcs4(&point, 1);
        const qsizetype size = character.toUtf8().size();
        if (bytes + size > budget)
            break;
        stem.append(character);
        bytes += size;
    }
    return stem.isEmpty() ? kFallbackName : stem + extension;
}

// ---------------------------------------------------------------- Documents

QString documentsFolder(QString* reason) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) {
        if (reason)
            *reason = reasonText(ENOENT);
        return {};
    }
    const QFileInfo info(folder);
    // Something other than a folder under this name cannot be replaced by mkpath, so it gets its
    // own reason, followed by the path.
    if (info.exists() && !info.isDir()) {
        if (reason)
            *reason = reasonText(ENOTDIR) + QStringLiteral(": ") + QDir::toNativeSeparators(folder);
        return {};
    }
    if (!info.exists()) {
        // mkpath answers only true or false, so the cause is taken from errno, cleared beforehand;
        // if it stays 0, missing permission is assumed.
        errno = 0;
        if (!QDir().mkpath(folder)) {
            const int error = errno != 0 ? errno : EACCES;
            if (reason)
                *reason =
                    reasonText(error) + QStringLiteral(": ") + QDir::toNativeSeparators(folder);
            return {};
        }
    }
    // Clears what an earlier call may have left, so a non-empty reason goes with an empty result.
    if (reason)
        reason->clear();
    return folder;
}

} // namespace SafeFiles
