#pragma once

// A PDF of many small pages to print: `pages` A7 pages, each framed, with
// "Page <n>" on it. Needs the application's fonts (a QGuiApplication).

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

inline void makeNumberedPdf(const QString& path, int pages) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A7));
    writer.setPageMargins(QMarginsF());
    writer.setResolution(72);
    QPainter g(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        g.drawRect(10, 10, 180, 260);
        g.setFont(QFont(QStringLiteral("Liberation Sans"), 30));
        g.drawText(QPointF(40, 140), QStringLiteral("Page %1").arg(page));
    }
}
