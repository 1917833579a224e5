// The shared helpers of the application object: record GUIDs, reading typed
// numbers, scaling pictures, writing and copying files, the keychain.

#include "app/AppCore.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>
#include <QUuid>

#include <qt6keychain/keychain.h>

// ---------------------------------------------------------------- GUID

QString AppCore::newGUID() {
    // QUuid::createUuid() makes a random version-4 UUID from the system's
    // cryptographic source; Id128 is its 32 hexadecimal digits without dashes.
    return QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::Id128)).toUpper();
}

// ---------------------------------------------------------------- numbers

namespace {

bool ignoredInNumber(char32_t c) {
    switch (c) {
    case U'0':
    case U'1':
    case U'2':
    case U'3':
    case U'4':
    case U'5':
    case U'6':
    case U'7':
    case U'8':
    case U'9':
    case U',':
    case U'.':
    case U'-':
        return false;
    default:
        break;
    }
    if (c >= 32 && c <= 5000) // letters, blanks, no-break space, $ £ % and the like
        return true;
    if (c >= 0x20A0 && c <= 0x20CF) // currency signs: € ₹ ₽ ...
        return true;
    // Blanks that locales put between groups of digits.
    return c == 0x2007 || c == 0x2009 || c == 0x202F;
}

// The kept characters of `text`: "0" for an empty rest.
QString numberPart(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        if (!ignoredInNumber(c))
            kept.append(QString::fromUcs4(&c, 1));
    }
    return kept.isEmpty() ? QStringLiteral("0") : kept;
}

} // namespace

std::optional<double> AppCore::toDouble(const QString& text, const QLocale& locale) {
    bool ok = false;
    const double value = locale.toDouble(numberPart(text), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<Currency> AppCore::toCurrency(const QString& text, const QLocale& locale) {
    const std::optional<double> value = toDouble(text, locale);
    if (!value || std::abs(*value) > 9.2e14) // beyond what four decimals in 64 bits hold
        return std::nullopt;
    return Currency::fromDouble(*value);
}

// ---------------------------------------------------------------- pictures

QImage AppCore::scalePicture(const QImage& picture, int width, int height) {
    if (picture.isNull())
        throw NilObjectError("no picture to scale");
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool AppCore::CopyFileOrFolder(const QString& source, const QString& destination) {
    const QFileInfo info(source);
    if (!info.exists())
        return false;
    if (!info.isDir()) {
        if (QFileInfo::exists(destination) && !QFile::remove(destination))
            return false;
        return QFile::copy(info.canonicalFilePath(), destination);
    }
    const QString folder = destination + QLatin1Char('/') + info.fileName();
    QDir().mkdir(folder); // a folder that is there already is fine
    if (!QFileInfo(folder).isDir())
        return false;
    const QDir dir(source);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target =
            entry.isDir() ? folder : folder + QLatin1Char('/') + entry.fileName();
        if (!CopyFileOrFolder(entry.filePath(), target))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- keychain

namespace {

// Runs a keychain job to its end; QtKeychain's jobs answer asynchronously.
void runJob(QKeychain::Job& job) {
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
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
