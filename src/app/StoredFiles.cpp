#include "app/StoredFiles.h"

#include "base/SafeFiles.h"
#include "base/Services.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"

#include <QDir>
#include <QFileInfo>

namespace StoredFiles {

QString shownName(const QString& path) {
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}

std::optional<QByteArray> readForStoring(Services& services, const QString& path, qint64 limit) {
    // Read once, to at most one byte beyond the limit: the size that counts
    // is what was read, also of a file that grows meanwhile; a folder, a pipe
    // or a device is never opened.
    SafeFiles::ReadResult read = SafeFiles::readSmallFile(path, limit);
    QString why;
    switch (read.status) {
    case SafeFiles::ReadStatus::Ok:
        return std::move(read.data);
    case SafeFiles::ReadStatus::TooLarge:
        services.beep();
        services.message(Strings::kError_FileSize());
        return std::nullopt;
    case SafeFiles::ReadStatus::Missing:
        why = Strings::kFile_ErrorMissing();
        break;
    case SafeFiles::ReadStatus::NotRegular:
        why = Strings::kError_NotAPlainFile();
        break;
    case SafeFiles::ReadStatus::Unreadable:
        why = read.reason;
        break;
    }
    services.message(Strings::kFile_ErrorRead().arg(shownName(path), why));
    return std::nullopt;
}

void saveBack(Services& services, const QString& storedName,
              const std::function<std::optional<QByteArray>()>& content) {
    // The stored name made plain (it came from another computer's file
    // system, perhaps), in the Documents folder.
    const QString name = SafeFiles::safeFileName(storedName);
    const QString documents = SafeFiles::documentsFolder();
    const QString proposal = documents.isEmpty() ? name : QDir(documents).filePath(name);
    const QString path = services.saveFileName(QString(), proposal, QString());
    if (path.isEmpty())
        return;
    const std::optional<QByteArray> bytes = content();
    if (!bytes) {
        services.message(Strings::kFile_NoData());
        return;
    }
    // An empty stored file is written as an empty file: byte for byte.
    const SafeFiles::WriteResult written =
        SafeFiles::writeFile(path, *bytes, SafeFiles::Access::Document);
    if (!written) {
        services.beep();
        services.message(Strings::kFile_ErrorWrite().arg(shownName(path), written.reason));
    }
}

} // namespace StoredFiles
