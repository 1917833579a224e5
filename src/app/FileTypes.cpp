/*
 * Describes a fixed set of file types and answers which of them a file belongs to and how a file
 * dialog should offer them. One table, built once, holds them all; the accessors, byName() and
 * all() hand out references or pointers into it, so a type can be told from another by its
 * address. Filters are put together from label() and extensionList(), while covers() tries the
 * extension before the file's MIME type.
 */
#include "app/FileTypes.h"

#include "text/strings/GeneralStrings.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace {

// MacCreator and MimeType stay empty; the MIME-style name goes into Name, which is what covers()
// compares with.
FileType makeType(const char* name, const char* extensions, const char* macType, const char* uti,
                  const char* conformsTo) {
    FileType type;
    type.Name = QString::fromLatin1(name);
    type.Extensions = QString::fromLatin1(extensions);
    type.MacType = QString::fromLatin1(macType);
    type.Imported = true;
    type.ConformsTo = QString::fromLatin1(conformsTo);
    type.UTI = QString::fromLatin1(uti);
    return type;
}

const QList<FileType>& table() {
    static const QList<FileType> types{
        makeType("text/plain", ".csv;.text;.txt", "TEXT", "public.text", ""),
        makeType("special/any", "", "????", "", ""),
        makeType("application/pdf", ".pdf", "PDF ", "com.adobe.pdf", ""),
        makeType("image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "public.jpeg", "public.image"),
        makeType("image/png", ".png", "PNGf", "public.png", "public.image"),
    };
    return types;
}

enum Index { TextPlainIndex, AnyIndex, PdfIndex, JpegIndex, PngIndex };

// Everything after the first point of a file name would be too much
// ("photo.backup.jpg" is a JPEG), so only the last extension counts.
QString extensionOf(const QString& path) {
    // suffix() leaves out the point, and the lower case matches the form extensionList() returns.
    return QFileInfo(path).suffix().toLower();
}

} // namespace

QStringList FileType::extensionList() const {
    QStringList list;
    // Skipping empty parts makes the empty text of "special/any" an empty list; ".csv;.text;.txt"
    // becomes "csv", "text", "txt".
    const QStringList parts = Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString extension = part.trimmed();
        if (extension.startsWith(QLatin1Char('.')))
            extension.remove(0, 1);
        if (!extension.isEmpty())
            list.append(extension.toLower());
    }
    return list;
}

QString FileType::label() const {
    if (isAny())
        return Strings::kFileType_AllFiles();
    if (Name == QLatin1String("text/plain"))
        return Strings::kFileType_Text();
    // "application/pdf" -> "PDF", "image/jpeg" -> "JPEG".
    return Name.section(QLatin1Char('/'), -1).toUpper();
}

QString FileType::nameFilter() const {
    QStringList patterns;
    for (const QString& extension : extensionList())
        patterns.append(QStringLiteral("*.") + extension);
    // Only a type without extensions gets here with no pattern, and a filter with nothing between
    // its brackets would offer no file.
    if (patterns.isEmpty())
        patterns.append(QStringLiteral("*"));
    return label() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool FileType::covers(const QString& path) const {
    if (path.isEmpty())
        return false;
    // When the extension settles it, the MIME database is not asked, which may have to read the
    // file. An invalid MIME type is enough here, and the call still turns folders away.
    if (isAny() || extensionList().contains(extensionOf(path)))
        return covers(path, QMimeType());
    return covers(path, QMimeDatabase().mimeTypeForFile(path));
}

bool FileType::covers(const QString& path, const QMimeType& mime) const {
    if (path.isEmpty())
        return false;
    // A path where nothing exists is no folder, so a file yet to be written can be covered by its
    // extension.
    const QFileInfo info(path);
    if (info.isDir())
        return false;
    if (isAny())
        return true;
    if (extensionList().contains(extensionOf(path)))
        return true;
    // inherits() also answers for the type itself and its aliases; a CSV or a
    // source file is text too.
    return mime.isValid() && mime.inherits(Name);
}

void FileTypes::_Initialize() {
    table();
}

const FileType& FileTypes::TextPlain() {
    return table().at(TextPlainIndex);
}

const FileType& FileTypes::Any() {
    return table().at(AnyIndex);
}

const FileType& FileTypes::Pdf() {
    return table().at(PdfIndex);
}

const FileType& FileTypes::Jpeg() {
    return table().at(JpegIndex);
}

const FileType& FileTypes::Png() {
    return table().at(PngIndex);
}

const QList<FileType>& FileTypes::all() {
    return table();
}

const FileType* FileTypes::byName(const QString& name) {
    for (const FileType& type : table()) {
        // The whole name must match: "IMAGE/PNG" finds PNG, "png" alone finds nothing.
        if (type.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &type;
    }
    return nullptr;
}

QString FileTypes::nameFilter(const QStringList& names) {
    QList<const FileType*> types;
    for (const QString& name : names) {
        // Comparing addresses is enough to drop a name given twice, since byName() points into the
        // one table.
        if (const FileType* type = byName(name); type && !types.contains(type))
            types.append(type);
    }
    QStringList filters;
    // For "image/jpeg" and "image/png" the first entry is "JPEG, PNG (*.jfif *.jpe *.jpeg *.jpg
    // *.png)", followed by each type's own. A single type needs no joint entry, and without a
    // known name the result is empty.
    if (types.size() > 1) {
        QStringList labels;
        QStringList patterns;
        for (const FileType* type : types) {
            labels.append(type->label());
            const QStringList extensions = type->extensionList();
            if (extensions.isEmpty())
                patterns.append(QStringLiteral("*"));
            for (const QString& extension : extensions)
                patterns.append(QStringLiteral("*.") + extension);
        }
        patterns.removeDuplicates();
        filters.append(labels.join(QStringLiteral(", ")) + QStringLiteral(" (") +
                       patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    for (const FileType* type : types)
        filters.append(type->nameFilter());
    return filters.join(QStringLiteral(";;"));
}
