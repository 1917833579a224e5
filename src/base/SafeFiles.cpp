#include "base/SafeFiles.h"

#include "base/Guard.h"
#include "text/strings/GeneralStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFiles {

namespace {

AtomicFile::FaultHook& faultHook() {
    static AtomicFile::FaultHook hook;
    return hook;
}

// The errno that the test hook asks for at `step`, or 0.
int injected(AtomicFile::Step step, const QString& path) {
    const auto& hook = faultHook();
    return hook ? hook(step, path) : 0;
}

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

// The process's umask, read without changing it: setting it even for a moment
// would give files that another thread makes meanwhile the wrong mode.
mode_t currentUmask() {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
        ::close(fd);
        if (got > 0) {
            buffer[got] = '\0';
            if (const char* line = std::strstr(buffer, "\nUmask:"))
                return mode_t(std::strtoul(line + 7, nullptr, 8) & 0777);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Whether a file without a name can be given one later: linkat() reaches it
// through /proc (AT_EMPTY_PATH would need a privilege users lack).
bool canNameUnnamedFiles() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// The mark that the write helper's named temporary files carry, and the
// length and alphabet of their random part: ".<name>.pawtrail-<random>.tmp".
// A file of that shape is one no other program writes, so the sweep at the
// start may take it.
constexpr QLatin1String kTemporaryMark("pawtrail-");
constexpr int kRandomLength = 12;
constexpr QLatin1String kRandomAlphabet("0123456789abcdefghijklmnopqrstuvwxyz"); // [0-9a-z]

QString randomPart() {
    QString random;
    random.reserve(kRandomLength);
    for (int i = 0; i < kRandomLength; ++i)
        random.append(kRandomAlphabet.at(
            qsizetype(QRandomGenerator::global()->bounded(kRandomAlphabet.size()))));
    return random;
}

// ".<name>.pawtrail-<random>.tmp" beside the target; the shape removeLeftovers
// looks for.
QString temporaryName(const QString& folder, const QString& fileName) {
    return folder + QStringLiteral("/.") + fileName.left(64) + QLatin1Char('.') + kTemporaryMark +
           randomPart() + QStringLiteral(".tmp");
}

const QRegularExpression& leftoverPattern() {
    static const QRegularExpression pattern(QStringLiteral("^\\..{1,64}\\.%1[0-9a-z]{%2}\\.tmp$")
                                                .arg(kTemporaryMark)
                                                .arg(kRandomLength),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

// Makes the folder's entries durable after a rename; file systems that cannot
// sync a folder are left to do what they do.
void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// The device the caller writes into: it gathers small writes into blocks and
// hands them to the temporary file itself, so that the first write that fails
// is remembered with the system's own reason (a full disk, a file-size limit)
// and a stream writer that does not look at each result still cannot commit a
// short file.
class AtomicFile::Device final : public QIODevice {
public:
    Device(int fd, QString path) : mFd(fd), mPath(std::move(path)) {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~Device() override {
        QIODevice::close();
        ::close(mFd);
    }

    bool isSequential() const override { return true; }
    int handle() const { return mFd; }
    int failedErrno() const { return mErrno; }

    // Writes out what is gathered; false (failedErrno() telling why) when the
    // system refused.
    bool writeGathered() {
        if (mErrno != 0)
            return false;
        const bool ok = writeAll(mGathered.constData(), mGathered.size());
        mGathered.clear();
        return ok;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        return Guard::answer(qint64(-1), [&]() -> qint64 {
            if (mErrno != 0)
                return -1;
            if (const int error = injected(Step::Write, mPath)) {
                mErrno = error;
                return -1;
            }
            if (mGathered.size() + length > kBlock && !writeGathered())
                return -1;
            if (length >= kBlock)
                return writeAll(data, length) ? length : -1;
            mGathered.append(data, qsizetype(length));
            return length;
        });
    }

private:
    static constexpr qint64 kBlock = 64 * 1024;

    bool writeAll(const char* data, qint64 length) {
        while (length > 0) {
            const ssize_t written = ::write(mFd, data, size_t(length));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                mErrno = errno;
                return false;
            }
            if (written == 0) {
                mErrno = EIO;
                return false;
            }
            data += written;
            length -= written;
        }
        return true;
    }

    int mFd;
    QString mPath;
    QByteArray mGathered;
    int mErrno = 0;
};

AtomicFile::AtomicFile(const QString& path, Access access)
    : mPath(QFileInfo(path).absoluteFilePath()), mAccess(access) {}

AtomicFile::AtomicFile(const QString& path, QFileDevice::Permissions permissions)
    : mPath(QFileInfo(path).absoluteFilePath()), mPermissions(permissions),
      mExactPermissions(true) {}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::setFaultHook(FaultHook hook) {
    faultHook() = std::move(hook);
}

bool AtomicFile::fail(int error) {
    mErrno = error;
    mError = reasonText(error);
    discard();
    return false;
}

void AtomicFile::discard() {
    mDevice.reset(); // an unnamed file is gone with its last descriptor
    if (!mTempPath.isEmpty()) {
        ::unlink(QFile::encodeName(mTempPath).constData());
        mTempPath.clear();
    }
}

unsigned AtomicFile::finalMode() const {
    if (mExactPermissions)
        return modeOf(mPermissions);
    if (mAccess == Access::Private || mAccess == Access::Scratch)
        return 0600;
    return 0666 & ~currentUmask();
}

bool AtomicFile::open() {
    discard();
    mError.clear();
    mErrno = 0;
    mUnnamed = false;
    if (const int error = injected(Step::Open, mPath))
        return fail(error);

    const QFileInfo target(mPath);
    const QString folder = target.absolutePath();
    int fd = -1;

    // Without a name: nothing is left behind, whatever happens to the program.
    if (canNameUnnamedFiles()) {
        int error = injected(Step::Unnamed, mPath);
        if (error == 0) {
            // Readable by the owner only until it has its final mode; its
            // content is reachable by no name meanwhile anyway.
            fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                        0600);
            error = fd < 0 ? errno : 0;
        }
        // A file system without unnamed files answers one of these; every
        // other refusal (a full disk, no permission) would refuse a named
        // file the same way.
        if (error != 0 && error != EOPNOTSUPP && error != EISDIR && error != EINVAL)
            return fail(error);
    }
    mUnnamed = fd >= 0;

    // With a name, owner only while it is written.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const QString temp = temporaryName(folder, target.fileName());
        fd = ::open(QFile::encodeName(temp).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return fail(errno);
        if (fd >= 0)
            mTempPath = temp;
    }
    if (fd < 0)
        return fail(EEXIST);
    mDevice = std::make_unique<Device>(fd, mPath);

    // Private and exact modes are set before a byte is written, so the content
    // is never readable by others; a document is opened up only when it is
    // complete (commit).
    if ((mExactPermissions || mAccess != Access::Document) &&
        ::fchmod(fd, mode_t(finalMode())) != 0)
        return fail(errno);
    // A scratch file is the program's alone: its name goes at once.
    if (mAccess == Access::Scratch && !mTempPath.isEmpty()) {
        if (::unlink(QFile::encodeName(mTempPath).constData()) != 0)
            return fail(errno);
        mTempPath.clear();
    }
    return true;
}

QIODevice* AtomicFile::device() {
    return mDevice.get();
}

int AtomicFile::linkUnnamed(int fd) {
    const QString folder = QFileInfo(mPath).absolutePath();
    const QByteArray source = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temp = temporaryName(folder, QFileInfo(mPath).fileName());
        if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, QFile::encodeName(temp).constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
            mTempPath = temp;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

bool AtomicFile::writeOut() {
    if (!mDevice) {
        if (mError.isEmpty())
            mError = reasonText(EBADF);
        return false;
    }
    if (mDevice->failedErrno() != 0)
        return fail(mDevice->failedErrno());

    if (const int error = injected(Step::Flush, mPath))
        return fail(error);
    if (!mDevice->writeGathered())
        return fail(mDevice->failedErrno());

    if (const int error = injected(Step::Sync, mPath))
        return fail(error);
    // Some file systems only report a full disk or a lost connection here.
    if (::fsync(mDevice->handle()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return fail(errno);
    return true;
}

bool AtomicFile::commit() {
    if (!writeOut())
        return false;
    const int fd = mDevice->handle();

    // A document gets the mode the umask gives new files, now that it is
    // complete.
    if (!mExactPermissions && mAccess == Access::Document && ::fchmod(fd, mode_t(finalMode())) != 0)
        return fail(errno);

    if (const int error = injected(Step::Rename, mPath))
        return fail(error);
    // The complete unnamed file gets a name beside the target first: a link
    // cannot replace a file, a rename can.
    if (mUnnamed) {
        if (const int error = linkUnnamed(fd))
            return fail(error);
    }
    const QString temp = mTempPath;
    mDevice.reset(); // closes the file
    // rename() replaces whatever entry is at the target, a link included,
    // without touching the file a link points to.
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(mPath).constData()) != 0)
        return fail(errno);
    mTempPath.clear();
    syncFolder(QFileInfo(mPath).absolutePath());
    return true;
}

void AtomicFile::cancel() {
    discard();
}

std::unique_ptr<QIODevice> AtomicFile::readBack() {
    if (mAccess != Access::Scratch) {
        fail(EINVAL);
        return nullptr;
    }
    if (!writeOut())
        return nullptr;
    // The file has no name: it is read through its descriptor's.
    const QByteArray self =
        QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(mDevice->handle());
    const int fd = ::open(self.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail(errno);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(EIO);
        return nullptr;
    }
    return file;
}

namespace {

// Removes the regular file of this user at `path`; with `onlyName`, only
// while that is the file's one name.
bool removeOwn(const QString& path, bool onlyName) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // The entry itself: a symbolic link is never followed, and never removed
    // either.
    if (::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid())
        return false;
    if (onlyName && info.st_nlink != 1)
        return false;
    return ::unlink(native.constData()) == 0;
}

} // namespace

bool removeOwnFile(const QString& path) {
    return removeOwn(path, false);
}

int removeOwnFiles(const QString& folder, const QRegularExpression& pattern) {
    if (folder.isEmpty())
        return 0;
    const QDir dir(folder);
    int removed = 0;
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        // The program's files of a name's shape never have a second name: an
        // unnamed file gets its first by linkat, the others are made under
        // theirs. A second name (hard link) is the user's.
        if (pattern.match(name).hasMatch() && removeOwn(dir.filePath(name), true))
            ++removed;
    }
    return removed;
}

int removeLeftovers(const QString& folder) {
    return removeOwnFiles(folder, leftoverPattern());
}

int writeProbe(const QString& folder) {
    AtomicFile probe(QDir(folder).filePath(QStringLiteral("pawtrail-probe")));
    if (probe.open()) {
        probe.device()->write(QByteArray(512, '\0'));
        probe.writeOut(); // everything but taking a place: the file is dropped
    }
    return probe.mErrno;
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
        const size_t want =
            size_t(std::min<qint64>(qint64(sizeof buffer), limit + 1 - data.size()));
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
    if (result.status == ReadStatus::Ok)
        result.data = data;
    return result;
}

// ---------------------------------------------------------------- names

QString safeFileName(const QString& name) {
    QString cleaned;
    cleaned.reserve(name.size());
    for (const char32_t c : name.toUcs4()) {
        const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
        if (c == U'/' || control)
            cleaned.append(QLatin1Char('_'));
        else
            cleaned.append(QString::fromUcs4(&c, 1));
    }
    qsizetype firstKept = 0;
    while (firstKept < cleaned.size() && cleaned.at(firstKept) == QLatin1Char('.'))
        ++firstKept;
    cleaned.remove(0, firstKept);
    if (cleaned.isEmpty())
        return kFallbackName;
    if (cleaned.toUtf8().size() <= kMaxFileNameBytes)
        return cleaned;

    // Too long: the stem is cut at a character's end; a short extension stays.
    QString extension;
    const qsizetype dot = cleaned.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && cleaned.size() - dot <= 16 && !cleaned.mid(dot).contains(QLatin1Char(' ')))
        extension = cleaned.mid(dot);
    const QList<uint> points = cleaned.left(cleaned.size() - extension.size()).toUcs4();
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
    if (info.exists() && !info.isDir()) {
        if (reason)
            *reason = reasonText(ENOTDIR) + QStringLiteral(": ") + QDir::toNativeSeparators(folder);
        return {};
    }
    if (!info.exists()) {
        errno = 0;
        if (!QDir().mkpath(folder)) {
            const int error = errno != 0 ? errno : EACCES;
            if (reason)
                *reason =
                    reasonText(error) + QStringLiteral(": ") + QDir::toNativeSeparators(folder);
            return {};
        }
    }
    if (reason)
        reason->clear();
    return folder;
}

} // namespace SafeFiles
