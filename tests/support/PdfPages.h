#pragma once

// A PDF for the tests that show or print one: `pages` A4 pages, each with
// `text` and its number.

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

inline void writePdfPages(const QString& path, int pages,
                          const QString& text = QStringLiteral("Page")) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        painter.drawText(200, 200, QStringLiteral("%1 %2").arg(text).arg(page));
    }
}
