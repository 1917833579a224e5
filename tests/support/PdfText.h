#pragma once

// Reads a PDF back the way a person would check it: its page count
// (pdfinfo), the text of a page (pdftotext -layout), the words with their
// boxes in millimetres from the paper's top left corner (pdftotext -bbox)
// and the type size a word's box gives, and a page as a PNG picture
// (pdftoppm) to look at.

#include "Patience.h"

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace PdfText {

inline QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!Patience::ended(process, program.toUtf8(), __FILE__, __LINE__) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The number of pages; 0 when the file is no PDF poppler can read.
inline int pages(const QString& pdf) {
    static const QRegularExpression line(QStringLiteral("^Pages:\\s+(\\d+)"),
                                         QRegularExpression::MultilineOption);
    return line.match(run(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

// The text of one page (from 1), laid out as on the paper.
inline QString page(const QString& pdf, int number) {
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(number),
                QStringLiteral("-l"), QString::number(number), pdf, QStringLiteral("-")});
}

struct Word {
    QString text;
    QRectF box; // millimetres from the paper's top left corner
};

// The words of one page with their boxes.
inline QList<Word> words(const QString& pdf, int number) {
    const QString html =
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(number),
             QStringLiteral("-l"), QString::number(number), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">(.*?)</word>"));
    constexpr double mmPerPoint = 25.4 / 72.0;
    QList<Word> list;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        const double x0 = m.captured(1).toDouble() * mmPerPoint;
        const double y0 = m.captured(2).toDouble() * mmPerPoint;
        const double x1 = m.captured(3).toDouble() * mmPerPoint;
        const double y1 = m.captured(4).toDouble() * mmPerPoint;
        list.append({text, QRectF(QPointF(x0, y0), QPointF(x1, y1))});
    }
    return list;
}

// The first word with that text, or an empty box.
inline Word find(const QList<Word>& words, const QString& text) {
    for (const Word& word : words)
        if (word.text == text)
            return word;
    return {};
}

// The type size of `word` in points, measured against `known`, a word of the
// same PDF in the same font whose size is `knownPoints` (a 12 pt page
// number): pdftotext makes a word's box as tall as its font's ascent plus
// descent, in proportion to the size.
inline double pointSize(const Word& word, const Word& known, double knownPoints) {
    return known.box.height() > 0 ? word.box.height() / known.box.height() * knownPoints : 0;
}

// Writes page `number` as `png` (a path without ".png"; pdftoppm adds it).
inline bool picture(const QString& pdf, int number, const QString& png, int dpi = 100) {
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                   QString::number(dpi), QStringLiteral("-f"), QString::number(number),
                   QStringLiteral("-l"), QString::number(number), pdf, png});
    return Patience::ended(process, "pdftoppm", __FILE__, __LINE__) &&
           process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace PdfText
