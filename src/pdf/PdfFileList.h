#pragma once

// The PDF files of a folder as the PDF files page lists them: every item of
// the folder itself (no subfolders) whose name ends in ".pdf", whatever the
// letter case, with its creation time (the birth time where the file system
// keeps one, else the last change) and its size. Sizes read as kilobytes with
// two decimals and the locale's separators: "1,024.00 kB", "1.024,00 kB".

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <vector>

namespace PdfFileList {

struct Entry {
    QDateTime created;
    QString name;
    qint64 size = 0;
};

// Whether `name` ends in ".pdf" (case ignored).
bool isPdfName(const QString& name);
// The PDF files of `folder`, in the order the folder gives them.
std::vector<Entry> list(const QString& folder);
// The size column's text: bytes / 1024 as "#,###,##0.00" and " kB".
QString sizeText(qint64 bytes, const QLocale& locale = QLocale());
// The number a size text stands for (the " kB" left out); 0 when unreadable.
double sizeValue(const QString& text, const QLocale& locale = QLocale());

} // namespace PdfFileList
