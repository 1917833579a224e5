#pragma once

// Permission bits of files and folders in tests, a umask for one scope, and a
// small full file system and a read-only view of a folder where the machine
// lets a test mount them.

#include "Patience.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

// The permission bits (0777) of the entry at `path` itself (a link is not
// followed); -1 when there is none.
inline int fileMode(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Sets the process's umask while it lives.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_previous(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_previous); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_previous;
};

// Whether `program` (mount, umount) ran and ended with exit code 0, waited
// for as long as it takes.
inline bool ranWell(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels); // what it says stays seen
    process.start(program, arguments);
    return Patience::ended(process, program.toUtf8(), __FILE__, __LINE__) &&
           process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A tmpfs of `kilobytes` mounted on a temporary folder while it lives; not
// mounted (isMounted() false) where the test may not mount.
class SmallFileSystem {
public:
    explicit SmallFileSystem(int kilobytes) {
        if (!m_dir.isValid())
            return;
        m_mounted = ranWell(QStringLiteral("mount"),
                            {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                             QStringLiteral("size=%1k,mode=0755").arg(kilobytes),
                             QStringLiteral("tmpfs"), m_dir.path()});
    }
    ~SmallFileSystem() {
        if (m_mounted)
            ranWell(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

    // Fills the file system until no block is left.
    void fill() const {
        QFile filler(m_dir.path() + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'f');
        while (filler.write(byte) == 1) {
        }
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// `folder` seen through a read-only mount of itself while it lives: a new
// file there fails with EROFS, while files opened before stay writable. Not
// mounted (isMounted() false) where the test may not mount.
class ReadOnlyView {
public:
    explicit ReadOnlyView(QString folder) : m_folder(std::move(folder)) {
        m_mounted =
            ranWell(QStringLiteral("mount"), {QStringLiteral("--bind"), m_folder, m_folder});
        if (m_mounted &&
            !ranWell(QStringLiteral("mount"),
                     {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), m_folder})) {
            ranWell(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
            m_mounted = false;
        }
    }
    ~ReadOnlyView() {
        if (m_mounted)
            ranWell(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    }
    ReadOnlyView(const ReadOnlyView&) = delete;
    ReadOnlyView& operator=(const ReadOnlyView&) = delete;

    bool isMounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};
