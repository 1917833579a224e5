/*
 * Lists a folder's PDF files and converts byte counts to and from the size text, keeping no state
 * between calls.
 */
#include "pdf/PdfFileList.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace PdfFileList {

bool isPdfName(const QString& name) {
    return name.right(4).compare(QLatin1String(".pdf"), Qt::CaseInsensitive) == 0;
}

std::vector<Entry> list(const QString& folder) {
    std::vector<Entry> entries;
    QDirIterator items(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (items.hasNext()) {
        items.next();
        const QFileInfo info = items.fileInfo();
        // The system filter can also list links whose target is gone; exists() follows the link,
        // so those are dropped.
        if (!isPdfName(info.fileName()) || !info.exists())
            continue;
        QDateTime created = info.birthTime();
        if (!created.isValid())
            created = info.lastModified();
        entries.push_back({created, info.fileName(), info.size()});
    }
    return entries;
}

QString sizeText(qint64 bytes, const QLocale& locale) {
    QLocale shown(locale);
    // Some locales, such as C, omit group separators by default; clearing the option makes 1048576
    // bytes read 1,024.00 there too.
    shown.setNumberOptions(shown.numberOptions() & ~QLocale::OmitGroupSeparator);
    return shown.toString(double(bytes) / 1024.0, 'f', 2) + QStringLiteral(" kB");
}

double sizeValue(const QString& text, const QLocale& locale) {
    QString number = text;
    if (number.endsWith(QLatin1String(" kB")))
        number.chop(3);
    bool ok = false;
    // Must be the locale that wrote the text, since separators differ.
    const double value = locale.toDouble(number.trimmed(), &ok);
    return ok ? value : 0.0;
}

} // namespace PdfFileList
