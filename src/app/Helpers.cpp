// The shared helpers of the application object: scaling pictures, writing
// and copying files, the keychain.

#include "app/AppCore.h"

#include "base/Guard.h"
#include "base/SafeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>

#include <qt6keychain/keychain.h>

// ---------------------------------------------------------------- pictures

QImage AppCore::scalePicture(const QImage& picture, int width, int height) {
    if (picture.isNull())
        throw NilObjectError("no picture to scale");
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull()) // an empty frame
        return result;
    result.fill(Qt::transparent);
    // The source's own shape decides which side of the frame it fills; the
    // other side may run past the frame (cut off) or leave it transparent.
    const double ratio = double(picture.width()) / double(picture.height());
    QSizeF size;
    if (picture.height() < picture.width())
        size = QSizeF(width, width / ratio);
    else
        size = QSizeF(height * ratio, height);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), picture);
    painter.end();
    return result;
}

// ---------------------------------------------------------------- files

bool AppCore::WriteMBtoFile(const QByteArray& data, const QString& path) {
    if (path.isEmpty() || data.isEmpty())
        return false;
    // A picture or file the user saves where they chose: a document of theirs.
    return bool(SafeFiles::writeFile(path, data, SafeFiles::Access::Document));
}

namespace {

// Copies the file `source` to `destination`, replacing what is there, through
// the program's file writer: a copy that fails leaves an existing destination
// as it was, and a link at the destination is replaced, not written through.
// The copy keeps the source's permissions (a private backup stays private).
bool copyFile(const QFileInfo& source, const QString& destination) {
    if (!source.isFile()) // missing, a dangling link, a device or a pipe
        return false;
    const QFileInfo target(destination);
    if (target.isDir() && !target.isSymLink() &&
        !QDir().rmdir(destination)) // only an empty folder goes
        return false;
    QFile in(source.canonicalFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    SafeFiles::AtomicFile out(destination, in.permissions());
    if (!out.open())
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.device()->write(chunk) != chunk.size())
            return false; // the unfinished copy is dropped
    }
    if (in.error() != QFileDevice::NoError)
        return false;
    return out.commit();
}

// `openFolders`: the real paths of the folders being copied, outermost first; a
// link back to one of them would copy without end.
bool copyItem(const QFileInfo& source, const QString& destination, QStringList& openFolders) {
    if (!source.isDir())
        return copyFile(source, destination);

    const QString real = source.canonicalFilePath();
    if (openFolders.contains(real))
        return false;
    const QString folder = destination + QLatin1Char('/') + source.fileName();
    QDir().mkdir(folder); // a folder that is there already is fine
    if (!QFileInfo(folder).isDir())
        return false;

    openFolders.append(real);
    const QFileInfoList entries =
        QDir(source.filePath())
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target =
            entry.isDir() ? folder : folder + QLatin1Char('/') + entry.fileName();
        if (!copyItem(entry, target, openFolders))
            return false;
    }
    openFolders.removeLast();
    return true;
}

// Whether `path` is the folder `folder` or lies inside it (real paths).
bool isWithin(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + QLatin1Char('/')) ||
           folder == QLatin1String("/");
}

} // namespace

bool AppCore::CopyFileOrFolder(const QString& source, const QString& destination) {
    const QFileInfo info(QDir::cleanPath(source)); // "Bello/" is the folder Bello
    if (!info.exists())
        return false;
    if (info.isDir()) {
        // A folder copied into itself would copy its own copy again and again.
        const QString target = QFileInfo(destination).canonicalFilePath();
        if (!target.isEmpty() && isWithin(target, info.canonicalFilePath()))
            return false;
    }
    QStringList openFolders;
    return copyItem(info, destination, openFolders);
}

// ---------------------------------------------------------------- keychain

namespace {

// Runs a keychain job to its end; QtKeychain's jobs answer asynchronously.
// The user's clicks and keys wait meanwhile, so that nothing starts another
// action halfway through this one. A job that cannot run or does not end (the
// program quits meanwhile) has no answer to give, and says so.
void runJob(QKeychain::Job& job) {
    if (!QCoreApplication::instance())
        throw KeychainError("the keychain needs the application's event loop");
    job.setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    Guard::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished)
        throw KeychainError("the keychain gave no answer");
}

} // namespace

void AppCore::Keychain_SetPassword(const QString& service, const QString& account,
                                   const QString& password) {
    QKeychain::WritePasswordJob job(service);
    job.setKey(account);
    job.setTextData(password);
    runJob(job);
    if (job.error() != QKeychain::NoError)
        throw KeychainError(job.errorString().toStdString());
}

void AppCore::Keychain_DeleteItem(const QString& service, const QString& account) {
    QKeychain::DeletePasswordJob job(service);
    job.setKey(account);
    runJob(job);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        throw KeychainError(job.errorString().toStdString());
}

QString AppCore::Keychain_GetPassword(const QString& service, const QString& account) {
    QKeychain::ReadPasswordJob job(service);
    job.setKey(account);
    runJob(job);
    if (job.error() == QKeychain::EntryNotFound)
        return {};
    if (job.error() != QKeychain::NoError)
        throw KeychainError(job.errorString().toStdString());
    return job.textData();
}
