#pragma once

// The layout tables of tests/reports/data/layouts.md: per report, a row per
// text control (its box, type size, style, alignment and wrapping) and the
// exceptions (a moved box, a size other than the control's own). The file
// is written to read like a report's layout table; see its head for the
// columns.

#include <QFile>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

namespace LayoutTables {

struct Row {
    QString control;
    QString section; // PageHeader, Body, PageFooter
    QRectF box;      // millimetres within the section
    double size = 0; // points
    bool bold = false;
    int align = 0;  // 0 left, 1 centre, 2 right
    int valign = 0; // 0 top, 1 middle, 2 bottom
    QString wrap;   // "one line", "word wrap", "wrap"
    int line = 0;   // in the file, for messages
};

struct Exception {
    QString control;
    QString language; // empty: every language
    std::optional<QRectF> box;
    QString size; // empty, points ("10.25"), "two lines" or "cut"
    QString why;
};

struct Layout {
    QList<Row> rows;
    QList<Exception> exceptions;

    const Row* row(const QString& control) const {
        for (const Row& r : rows)
            if (r.control == control)
                return &r;
        return nullptr;
    }
    // The exceptions of `control` that hold in `language`.
    QList<Exception> exceptionsOf(const QString& control, const QString& language) const {
        QList<Exception> found;
        for (const Exception& e : exceptions)
            if (e.control == control && (e.language.isEmpty() || e.language == language))
                found.append(e);
        return found;
    }
};

// "left / middle" as (horizontal, vertical) codes; false when unknown.
inline bool readAlign(const QString& text, int& align, int& valign) {
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return false;
    const QStringList across = {QStringLiteral("left"), QStringLiteral("centre"),
                                QStringLiteral("right")};
    const QStringList down = {QStringLiteral("top"), QStringLiteral("middle"),
                              QStringLiteral("bottom")};
    align = int(across.indexOf(parts.at(0).trimmed()));
    valign = int(down.indexOf(parts.at(1).trimmed()));
    return align >= 0 && valign >= 0;
}

// Every report's layout by its class name; `error` names the first line
// that could not be read. The exceptions under "Every report" are added to
// each report.
inline QHash<QString, Layout> read(const QString& path, QString& error) {
    QHash<QString, Layout> layouts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read ") + path;
        return {};
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QString report;
    QList<Exception> everyReport;
    enum class Table { None, Controls, Exceptions } table = Table::None;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        const auto fail = [&](const QString& why) {
            error = QStringLiteral("%1:%2: %3").arg(path).arg(n + 1).arg(why);
        };
        if (line.startsWith(QStringLiteral("## "))) {
            report = line.mid(3).trimmed();
            table = Table::None;
            continue;
        }
        if (!line.startsWith(QLatin1Char('|'))) {
            table = Table::None;
            continue;
        }
        QStringList cells = line.split(QLatin1Char('|'));
        cells = cells.mid(1, cells.size() - 2);
        for (QString& cell : cells)
            cell = cell.trimmed();
        if (cells.value(0).startsWith(QStringLiteral("---")))
            continue;
        if (cells.value(0) == QLatin1String("Control")) {
            table =
                cells.value(1) == QLatin1String("Section") ? Table::Controls : Table::Exceptions;
            continue;
        }
        bool ok = true;
        const auto number = [&](const QString& text) {
            bool read = false;
            const double value = text.toDouble(&read);
            ok = ok && read;
            return value;
        };
        if (table == Table::Controls) {
            if (cells.size() != 10) {
                fail(QStringLiteral("a control's row has 10 cells"));
                return {};
            }
            Row row;
            row.control = cells.at(0);
            row.section = cells.at(1);
            row.box = QRectF(number(cells.at(2)), number(cells.at(3)), number(cells.at(4)),
                             number(cells.at(5)));
            row.size = number(cells.at(6));
            row.bold = cells.at(7) == QLatin1String("bold");
            row.wrap = cells.at(9);
            row.line = int(n + 1);
            if (!ok || !readAlign(cells.at(8), row.align, row.valign)) {
                fail(QStringLiteral("unreadable row"));
                return {};
            }
            layouts[report].rows.append(row);
        } else if (table == Table::Exceptions) {
            if (cells.size() != 5) {
                fail(QStringLiteral("an exception's row has 5 cells"));
                return {};
            }
            Exception exception;
            exception.control = cells.at(0);
            exception.language = cells.at(1);
            if (!cells.at(2).isEmpty()) {
                const QStringList box = cells.at(2).split(QLatin1Char(','));
                if (box.size() != 4) {
                    fail(QStringLiteral("a box is left, top, width, height"));
                    return {};
                }
                exception.box = QRectF(number(box.at(0).trimmed()), number(box.at(1).trimmed()),
                                       number(box.at(2).trimmed()), number(box.at(3).trimmed()));
            }
            exception.size = cells.at(3);
            exception.why = cells.at(4);
            if (!ok) {
                fail(QStringLiteral("unreadable box"));
                return {};
            }
            if (report == QLatin1String("Every report"))
                everyReport.append(exception);
            else
                layouts[report].exceptions.append(exception);
        }
    }
    for (Layout& layout : layouts)
        layout.exceptions.append(everyReport);
    return layouts;
}

} // namespace LayoutTables
