#pragma once

// What a killed program leaves behind, made by the program's own code in a
// child process that the system kills at a chosen moment, and the user's own
// entries that look like it (a file, a link, a folder, another user's file),
// for tests of the sweep at the start: the one must go, the others stay.

#include "app/AppCore.h"
#include "base/SafeFiles.h"
#include "db/Database.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a child process, which the system kills (SIGKILL, as a crash
// or a power cut would end it) where `work` calls the function it is given;
// answers true when the child died that way.
template <typename Work> bool killedAfter(Work work) {
    const pid_t child = ::fork();
    if (child == 0) {
        work([] { ::kill(::getpid(), SIGKILL); });
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The entries of a folder, hidden ones included, by name.
inline QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What is in `folder` now and was not in `before`.
inline QStringList newEntries(const QString& folder, const QStringList& before) {
    QStringList added;
    for (const QString& name : folderEntries(folder))
        if (!before.contains(name))
            added.append(name);
    return added;
}

// Makes every AtomicFile use a named temporary file, as on a file system that
// has no unnamed files, while it lives.
class NamedOnly {
public:
    NamedOnly() {
        SafeFiles::AtomicFile::setFaultHook([](SafeFiles::AtomicFile::Step step, const QString&) {
            return step == SafeFiles::AtomicFile::Step::Unnamed ? EOPNOTSUPP : 0;
        });
    }
    ~NamedOnly() { SafeFiles::AtomicFile::setFaultHook({}); }
    NamedOnly(const NamedOnly&) = delete;
    NamedOnly& operator=(const NamedOnly&) = delete;
};

// A write of `target` through the write helper, on a file system without
// unnamed files, killed while it writes: answers the name of the temporary
// file it left beside the target (empty when it left none, or more).
inline QString killedWrite(const QString& target,
                           SafeFiles::Access access = SafeFiles::Access::Private) {
    const NamedOnly namedOnly;
    const QString folder = QFileInfo(target).absolutePath();
    const QStringList before = folderEntries(folder);
    const bool killed = killedAfter([&](const auto& kill) {
        SafeFiles::AtomicFile file(target, access);
        if (!file.open())
            return;
        file.device()->write(QByteArray(256 * 1024, 'x'));
        kill(); // before commit()
    });
    const QStringList left = newEntries(folder, before);
    return killed && left.size() == 1 ? left.first() : QString();
}

// A backup of the database at `database` into `target` by the engine's
// online backup, killed once it has copied its first pages: answers what it
// left in the target's folder (its hidden temporary file, and that file's
// journal where the engine had made one).
inline QStringList killedBackup(const QString& database, const QString& target) {
    const QString folder = QFileInfo(target).absolutePath();
    const QStringList before = folderEntries(folder);
    const bool killed = killedAfter([&](const auto& kill) {
        Database source;
        source.open(database, AppCore::databaseKey(), Database::OpenMode::ReadOnly);
        source.backupTo(target, AppCore::databaseKey(), [&](qint64, qint64) {
            kill();
            return true;
        });
    });
    return killed ? newEntries(folder, before) : QStringList();
}

// Whether this process may give a file to another user (the superuser).
inline bool mayGiveAway() {
    return ::geteuid() == 0;
}

// An entry of the user's (or of another user) at a name that looks like a
// leftover of the program's. make() puts it there; intact() tells whether it
// is still there as it was made.
class UsersEntry {
public:
    enum Kind {
        File,       // a regular file of the user's
        Link,       // a link to a file of the user's elsewhere
        BrokenLink, // a link to nothing
        Folder,     // a folder with a file in it
        OtherUsers, // a regular file of another user (the superuser gives it away)
        HardLink,   // a second name of a file of the user's elsewhere
    };

    UsersEntry(QString path, Kind kind) : m_path(std::move(path)), m_kind(kind) {}

    // False (for the test to check) when it could not be made.
    bool make() {
        switch (m_kind) {
        case File:
            return writeFile(m_path, kContent);
        case Link:
            return writeFile(victim(), kContent) && QFile::link(victim(), m_path);
        case BrokenLink:
            return QFile::link(m_elsewhere.filePath(QStringLiteral("gone")), m_path);
        case Folder:
            return QDir().mkpath(m_path) && writeFile(m_path + QStringLiteral("/inside"), kContent);
        case OtherUsers:
            return writeFile(m_path, kContent) &&
                   ::chown(QFile::encodeName(m_path).constData(), kOtherUser, kOtherUser) == 0;
        case HardLink:
            return writeFile(victim(), kContent) &&
                   ::link(QFile::encodeName(victim()).constData(),
                          QFile::encodeName(m_path).constData()) == 0;
        }
        return false;
    }

    bool intact() const {
        const QFileInfo entry(m_path);
        switch (m_kind) {
        case File:
            return entry.isFile() && !entry.isSymLink() && readFile(m_path) == kContent;
        case Link:
            return entry.isSymLink() && readFile(victim()) == kContent;
        case BrokenLink:
            return entry.isSymLink() && !entry.exists();
        case Folder:
            return entry.isDir() && readFile(m_path + QStringLiteral("/inside")) == kContent;
        case OtherUsers:
            return entry.isFile() && entry.ownerId() == kOtherUser && readFile(m_path) == kContent;
        case HardLink:
            return entry.isFile() && !entry.isSymLink() && readFile(m_path) == kContent &&
                   linkCount(m_path) == 2;
        }
        return false;
    }

    const QString& path() const { return m_path; }

private:
    static constexpr uid_t kOtherUser = 65534; // nobody
    static constexpr char kContent[] = "the user's own";

    QString victim() const { return m_elsewhere.filePath(QStringLiteral("victim")); }
    static nlink_t linkCount(const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_nlink : 0;
    }

    QString m_path;
    Kind m_kind;
    QTemporaryDir m_elsewhere;
};

Q_DECLARE_METATYPE(UsersEntry::Kind)
