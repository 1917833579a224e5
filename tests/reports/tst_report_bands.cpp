// Every band prints its own row, on every page: its texts, its dates and
// numbers when the page lays them out again in its column's one size, its
// picture, and what a handler left in a control without a column, wherever
// the rows fall across the page breaks. A run over random rows checks the
// same for texts, figures and pictures of every width, over fixed seeds;
// each run prints its seed, and PAWTRAIL_REPORT_SEED=<seed> repeats that
// run alone, exactly.

#include "EngineRuns.h"
#include "MemoryRows.h"
#include "Patience.h"
#include "PdfText.h"

#include "reports/engine/Report.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

using namespace ReportLook;

// A chip number a little too wide for the number column at 9 pt, and one
// too wide for it even at 7 pt (it breaks after its hyphen).
const QString kLittleWide = QStringLiteral("276098106234509");
const QString kTooWide = QStringLiteral("276098106234509-276098106234509");

// Rows "Rex 1" … with the numbers 1001 …, and `wide` as the number of row
// `wideRow` (from 1).
QList<QVariantMap> numberRows(int count, int wideRow, const QString& wide) {
    QList<QVariantMap> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({{QStringLiteral("name"), QStringLiteral("Rex %1").arg(i)},
                     {QStringLiteral("number"), i == wideRow ? wide : QString::number(1000 + i)}});
    return rows;
}

// Runs `report` over `rows` into the PDF `file` at `dpi`.
Report::Result runInto(Report& report, ReportRows& rows, const QString& file, int dpi) {
    Pdf pdf(dpi, file);
    return report.Run(rows, *pdf.writer);
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The size of each picture of a PDF, page by page, in the order drawn
// (pdfimages -list).
std::map<int, QList<QSize>> picturesOf(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    std::map<int, QList<QSize>> pages;
    if (!Patience::ended(process, "pdfimages", __FILE__, __LINE__) || process.exitCode() != 0)
        return pages;
    static const QRegularExpression row(
        QStringLiteral("^\\s*(\\d+)\\s+\\d+\\s+image\\s+(\\d+)\\s+(\\d+)"));
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        const auto m = row.match(line);
        if (m.hasMatch())
            pages[m.captured(1).toInt()].append(
                QSize(m.captured(2).toInt(), m.captured(3).toInt()));
    }
    return pages;
}

// A figure as the random rows hold it: digits, with hyphens, blanks and
// letters here and there; empty, short, a little too wide, or too wide
// for its column even at 7 pt.
QString randomFigure(QRandomGenerator& random) {
    static const QString kChars = QStringLiteral("0123456789012345678901234567890123456789--  AKZ");
    const int kind = random.bounded(10);
    if (kind == 0)
        return {};
    const int length = kind < 5   ? random.bounded(1, 8)
                       : kind < 8 ? random.bounded(8, 18)
                                  : random.bounded(18, 44);
    QString figure;
    for (int i = 0; i < length; ++i)
        figure.append(kChars.at(random.bounded(int(kChars.size()))));
    return figure;
}

// A text cell's value: a few words, some wider than the cell.
QString randomText(QRandomGenerator& random) {
    static const QString kLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHKLMNÄÖÜ");
    QStringList words;
    const int count = random.bounded(0, 6);
    for (int w = 0; w < count; ++w) {
        QString word;
        const int length = random.bounded(2, 13);
        for (int i = 0; i < length; ++i)
            word.append(kLetters.at(random.bounded(int(kLetters.size()))));
        words.append(word);
    }
    return words.join(QLatin1Char(' '));
}

// The figures, text cells and picture of the random rows.
const QStringList kFigures = {QStringLiteral("Number"), QStringLiteral("Day"),
                              QStringLiteral("Chip")};
const QStringList kTexts = {QStringLiteral("Name"), QStringLiteral("Breed")};
const QStringList kRandomColumns = {QStringLiteral("number"), QStringLiteral("day"),
                                    QStringLiteral("chip"),   QStringLiteral("name"),
                                    QStringLiteral("breed"),  QStringLiteral("photo")};

// Rows drawn from a seed: the same seed, the same rows; with the pictures
// they hold (a null image where a row has none).
struct RandomRows {
    explicit RandomRows(quint32 seed) {
        QRandomGenerator random(seed);
        const int count = random.bounded(60, 240);
        for (int r = 0; r < count; ++r) {
            QVariantMap row;
            for (const char* column : {"number", "day", "chip"})
                row.insert(QString::fromLatin1(column), randomFigure(random));
            for (const char* column : {"name", "breed"})
                row.insert(QString::fromLatin1(column), randomText(random));
            QImage image;
            if (random.bounded(10) >= 3) {
                image = QImage(random.bounded(4, 90), random.bounded(4, 90), QImage::Format_RGB32);
                image.fill(QColor::fromRgb(random.generate() | 0xFF000000u));
                row.insert(QStringLiteral("photo"), png(image));
            }
            rows.append(row);
            images.append(image);
        }
    }
    QList<QVariantMap> rows;
    QList<QImage> images;
};

// The layout of the random rows: two text cells, three figures (a number
// right aligned, a date, a bold chip number) and a picture on bands of
// 5 mm between two rules.
class RandomList final : public Report {
public:
    RandomList() {
        Name = field("Name", 5, 1.2, 22, 3.5, QStringLiteral("name"), 9);
        Number = field("Number", 28, 1.2, 24, 3.5, QStringLiteral("number"), 9,
                       Right | ReportLook::Number);
        Day = field("Day", 53, 1.2, 17, 3.5, QStringLiteral("day"), 9, Date);
        Breed = field("Breed", 71, 1.2, 40, 3.5, QStringLiteral("breed"), 9);
        Chip =
            field("Chip", 112, 1.2, 30, 3.5, QStringLiteral("chip"), 9, Bold | ReportLook::Number);
        Photo = picture("Photo", 150, 0.5, 20, 4);
        Photo->DataField = QStringLiteral("photo");
        Top = line("Top", 5, 0, 205, 0, Qt::gray);
        Bottom = line("Bottom", 5, 5, 205, 5, Qt::gray);
        PageNr = pageNumber("PageNr", 185, 1, 20, 5, 12, Right | Middle);
        AddHeader(section("PageHeader", 25, {}));
        AddGroup("detailGroup",
                 section("Body", 5, {Top, Name, Number, Day, Breed, Chip, Photo, Bottom}));
        AddFooter(section("PageFooter", 6, {PageNr}));
    }
    ReportField* Name;
    ReportField* Number;
    ReportField* Day;
    ReportField* Breed;
    ReportField* Chip;
    ReportPicture* Photo;
    ReportLine* Top;
    ReportLine* Bottom;
    ReportPageNumber* PageNr;
};

// How a text cell printed `value`, or why not: whole, or its beginning
// ending in "…", on one line.
QString cellFault(const QString& drawn, const QString& value) {
    if (drawn == value)
        return {};
    const QChar ellipsis(0x2026);
    if (!drawn.contains(QLatin1Char('\n')) && drawn.endsWith(ellipsis) &&
        value.startsWith(drawn.chopped(1)) && drawn.size() <= value.size())
        return {};
    return QStringLiteral("\"%1\" for \"%2\"").arg(drawn, value);
}

} // namespace

class TestReportBands : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:

    // One number too wide for its column, on any row: the page lays its
    // column out in the one size that number needs, and every band, the
    // page's first among them, prints its own row's number. Read back from
    // the PDF too, line by line down each page's column.
    void oneWideNumberAnywhere_data() {
        QTest::addColumn<QString>("wide");
        QTest::addColumn<int>("row");     // the wide number's row, from 1
        QTest::addColumn<int>("page");    // the page it prints on
        QTest::addColumn<int>("onPage1"); // the rows page 1 holds
        for (const auto& [kind, wide] : {std::pair{"a little too wide", kLittleWide},
                                         std::pair{"too wide at 7 pt", kTooWide}}) {
            const auto row = [&](const char* where, int row, int page, int onPage1) {
                QTest::newRow(
                    qPrintable(QStringLiteral("%1 on %2")
                                   .arg(QString::fromLatin1(kind), QString::fromLatin1(where))))
                    << wide << row << page << onPage1;
            };
            row("page 2's second row", 55, 2, 53);
            row("page 2's last row", 60, 2, 53);
            row("page 2's first row", 54, 2, 53);
            // the broken number's band is taller: page 1 then ends a row earlier
            row("page 1's last row", wide == kTooWide ? 52 : 53, 1, wide == kTooWide ? 52 : 53);
        }
    }
    void oneWideNumberAnywhere() {
        QFETCH(QString, wide);
        QFETCH(int, row);
        QFETCH(int, page);
        QFETCH(int, onPage1);
        NumberColumn report;
        Trace trace;
        trace.attach(report);
        const QList<QVariantMap> list = numberRows(60, row, wide);
        MemoryRows rows(kNameNumber, list);
        const QString file =
            m_dir.filePath(QStringLiteral("wide_%1_%2.pdf").arg(row).arg(wide.size()));
        const Report::Result result = runInto(report, rows, file, 1200);
        QVERIFY(result);
        QCOMPARE(result.pages, 2);
        const QList<Report::Drawn> names = trace.of(QStringLiteral("Name"));
        const QList<Report::Drawn> numbers = trace.of(QStringLiteral("Number"));
        QCOMPARE(names.size(), 60);
        QCOMPARE(numbers.size(), 60);
        QCOMPARE(numbers.at(row - 1).page, page);
        std::map<int, double> sizes; // each page's column in one size
        for (int i = 0; i < 60; ++i) {
            const QString where = QStringLiteral("row %1").arg(i + 1);
            QCOMPARE(numbers.at(i).page, i < onPage1 ? 1 : 2);
            QVERIFY2(names.at(i).text == list.at(i).value(QStringLiteral("name")).toString(),
                     qPrintable(where + QStringLiteral(": ") + names.at(i).text));
            const QString number = QString(numbers.at(i).text).remove(QLatin1Char('\n'));
            QVERIFY2(number == list.at(i).value(QStringLiteral("number")).toString(),
                     qPrintable(QStringLiteral("%1 prints %2").arg(where, number)));
            const auto [kept, first] = sizes.emplace(numbers.at(i).page, numbers.at(i).size);
            QCOMPARE(numbers.at(i).size, kept->second);
        }
        QVERIFY(sizes.at(page) < 9);

        // The PDF's column, page by page: the lines drawn, top to bottom.
        for (int pageNo = 1; pageNo <= 2; ++pageNo) {
            QStringList drawn;
            for (const Report::Drawn& d : numbers)
                if (d.page == pageNo)
                    drawn.append(d.text.split(QLatin1Char('\n')));
            PageWords read(file, pageNo);
            QList<PdfText::Word> column;
            for (const PdfText::Word& word : std::as_const(read.words))
                if (word.box.left() > 29)
                    column.append(word);
            std::sort(column.begin(), column.end(),
                      [](const PdfText::Word& a, const PdfText::Word& b) {
                          return a.box.top() < b.box.top();
                      });
            QStringList printed;
            for (const PdfText::Word& word : std::as_const(column))
                printed.append(word.text);
            QCOMPARE(printed, drawn);
        }
    }

    // Pictures from a column of the body over three pages, each row's of its
    // own proportions: every band, each page's first among them, draws its
    // own row's picture, as the PDF holds them too.
    void bodyPicturesOverPages() {
        Report report;
        auto* photo = report.picture("Photo", 5, 1, 20, 10);
        photo->DataField = QStringLiteral("photo");
        auto* name = report.field("Name", 30, 1, 40, 3.5, QStringLiteral("name"), 9);
        report.AddHeader(report.section("PageHeader", 25, {}));
        report.AddGroup("detailGroup", report.section("Body", 12, {photo, name}));
        report.AddFooter(report.section("PageFooter", 6, {}));
        // 22 bands of 12 mm a page
        QList<QVariantMap> list;
        QList<QImage> images;
        for (int i = 0; i < 60; ++i) {
            QImage image(10 + i, 70 - i, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 6, 200, 230));
            images.append(image);
            list.append({{QStringLiteral("name"), QStringLiteral("Row %1").arg(i + 1)},
                         {QStringLiteral("photo"), png(image)}});
        }
        Trace trace;
        trace.attach(report);
        MemoryRows rows({QStringLiteral("name"), QStringLiteral("photo")}, list);
        const QString file = m_dir.filePath(QStringLiteral("pictures.pdf"));
        const int dpi = 300;
        const Report::Result result = runInto(report, rows, file, dpi);
        QVERIFY(result);
        QCOMPARE(result.pages, 3);
        const QList<Report::Drawn> pictures = trace.of(QStringLiteral("Photo"));
        const QList<Report::Drawn> names = trace.of(QStringLiteral("Name"));
        QCOMPARE(pictures.size(), 60);
        const QSizeF box(px(20, dpi), px(10, dpi));
        for (int i = 0; i < 60; ++i) {
            const QString where = QStringLiteral("row %1 on page %2").arg(i + 1).arg(i / 22 + 1);
            QCOMPARE(names.at(i).page, i / 22 + 1);
            QCOMPARE(pictures.at(i).page, names.at(i).page);
            QCOMPARE(pictures.at(i).box.top(), names.at(i).box.top());
            const QSizeF expected = QSizeF(images.at(i).size()).scaled(box, Qt::KeepAspectRatio);
            const QSizeF drawn = pictures.at(i).box.size();
            QVERIFY2(qAbs(drawn.width() - expected.width()) < 0.01 &&
                         qAbs(drawn.height() - expected.height()) < 0.01,
                     qPrintable(QStringLiteral("%1: %2 x %3 for %4 x %5")
                                    .arg(where)
                                    .arg(drawn.width())
                                    .arg(drawn.height())
                                    .arg(expected.width())
                                    .arg(expected.height())));
        }
        const std::map<int, QList<QSize>> held = picturesOf(file);
        for (int pageNo = 1; pageNo <= 3; ++pageNo) {
            QList<QSize> expected;
            for (int i = (pageNo - 1) * 22; i < std::min(60, pageNo * 22); ++i)
                expected.append(images.at(i).size());
            QCOMPARE(held.count(pageNo) ? held.at(pageNo) : QList<QSize>(), expected);
        }
    }

    // A control without a column keeps, from one row to the next, what its
    // handler left in it, across page breaks too: a handler that counts the
    // bands numbers every band with its own row.
    void aHandlersTextCarriesOnAcrossPages() {
        NumberColumn report;
        auto* count =
            report.label("Count", 60, 1.2, 20, 3.5, QStringLiteral("0"), 9, Right | Number);
        count->BeforePrinting = [](ReportControl& control) {
            QString& text = static_cast<ReportLabel&>(control).Text;
            text = QString::number(text.toInt() + 1);
        };
        report.body()->Append(count);
        Trace trace;
        trace.attach(report);
        MemoryRows rows(kNameNumber, numberRows(120, 0, QString()));
        Pdf pdf(300);
        const Report::Result result = report.Run(rows, *pdf.writer);
        QVERIFY(result);
        QCOMPARE(result.pages, 3);
        const QList<Report::Drawn> counts = trace.of(QStringLiteral("Count"));
        QCOMPARE(counts.size(), 120);
        for (int i = 0; i < 120; ++i)
            QVERIFY2(counts.at(i).text == QString::number(i + 1),
                     qPrintable(QStringLiteral("row %1 on page %2 prints %3")
                                    .arg(i + 1)
                                    .arg(counts.at(i).page)
                                    .arg(counts.at(i).text)));
    }

    // Random rows over several pages, every figure and text of random width
    // (some too wide at 9 pt, some broken at 7 pt), random pictures: each
    // band draws its own row. A figure's lines joined give its value; a text
    // cell prints whole, or its beginning ending in "…"; a page's figures
    // of a column share one size; a band draws its row's picture, or none.
    void randomRows_data() {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QString>("refused"); // a PAWTRAIL_REPORT_SEED that names no seed
        const QString asked = qEnvironmentVariable("PAWTRAIL_REPORT_SEED");
        if (!asked.isEmpty()) {
            bool ok = false;
            const quint32 seed = asked.toUInt(&ok);
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(asked)))
                << seed << (ok ? QString() : asked);
            return;
        }
        for (quint32 seed = 1; seed <= 24; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << QString();
    }
    void randomRows() {
        QFETCH(quint32, seed);
        QFETCH(QString, refused);
        QVERIFY2(refused.isEmpty(),
                 qPrintable(
                     QStringLiteral("PAWTRAIL_REPORT_SEED=%1 names no whole number").arg(refused)));
        const RandomRows made(seed);
        QCOMPARE(RandomRows(seed).rows, made.rows); // the seed repeats its rows
        const QList<QVariantMap>& list = made.rows;
        qInfo().noquote() << QStringLiteral("seed %1: %2 rows (PAWTRAIL_REPORT_SEED=%1 repeats "
                                            "this run)")
                                 .arg(seed)
                                 .arg(list.size());
        RandomList report;
        Trace trace;
        trace.attach(report);
        MemoryRows rows(kRandomColumns, list);
        const int dpi = 300;
        Pdf pdf(dpi);
        const Report::Result result = report.Run(rows, *pdf.writer);
        QVERIFY(result);
        QVERIFY(result.pages >= 2);

        QStringList faults;
        // what the rows tried: figures broken, figures in smaller type, cut cells
        int broken = 0;
        int smaller = 0;
        int cut = 0;
        const QList<Report::Drawn> names = trace.of(QStringLiteral("Name"));
        QCOMPARE(names.size(), list.size());
        for (const QString& control : kFigures) {
            const QList<Report::Drawn> drawn = trace.of(control);
            QCOMPARE(drawn.size(), list.size());
            const QString column = control.toLower();
            std::map<int, double> sizes;
            for (qsizetype r = 0; r < list.size(); ++r) {
                const QString value = list.at(r).value(column).toString();
                const QString joined = QString(drawn.at(r).text).remove(QLatin1Char('\n'));
                broken += drawn.at(r).text.contains(QLatin1Char('\n'));
                smaller += drawn.at(r).size < 9;
                if (joined != value)
                    faults.append(QStringLiteral("row %1 (page %2), %3: \"%4\" for \"%5\"")
                                      .arg(r + 1)
                                      .arg(drawn.at(r).page)
                                      .arg(control, drawn.at(r).text, value));
                const auto [kept, first] = sizes.emplace(drawn.at(r).page, drawn.at(r).size);
                if (!first && drawn.at(r).size != kept->second)
                    faults.append(QStringLiteral("row %1 (page %2), %3: %4 pt, the page's %5 pt")
                                      .arg(r + 1)
                                      .arg(drawn.at(r).page)
                                      .arg(control)
                                      .arg(drawn.at(r).size)
                                      .arg(kept->second));
            }
        }
        for (const QString& control : kTexts) {
            const QList<Report::Drawn> drawn = trace.of(control);
            QCOMPARE(drawn.size(), list.size());
            for (qsizetype r = 0; r < list.size(); ++r) {
                const QString fault =
                    cellFault(drawn.at(r).text, list.at(r).value(control.toLower()).toString());
                cut += drawn.at(r).text.endsWith(QChar(0x2026));
                if (!fault.isEmpty())
                    faults.append(QStringLiteral("row %1 (page %2), %3: %4")
                                      .arg(r + 1)
                                      .arg(drawn.at(r).page)
                                      .arg(control, fault));
            }
        }
        // A band's picture stands at its top (0.5 mm down, as the names'
        // 1.2 mm down), in its own row's proportions.
        const QList<Report::Drawn> pictures = trace.of(QStringLiteral("Photo"));
        const QSizeF box(px(20, dpi), px(4, dpi));
        qsizetype next = 0;
        for (qsizetype r = 0; r < list.size(); ++r) {
            const QImage& image = made.images.at(r);
            const double top = names.at(r).box.top() - px(1.2 - 0.5, dpi);
            const bool here = next < pictures.size() &&
                              pictures.at(next).page == names.at(r).page &&
                              qAbs(pictures.at(next).box.top() - top) < 0.01;
            if (image.isNull()) {
                if (here) {
                    faults.append(QStringLiteral("row %1 (page %2): a picture, though it has none")
                                      .arg(r + 1)
                                      .arg(names.at(r).page));
                    ++next;
                }
                continue;
            }
            if (!here) {
                faults.append(QStringLiteral("row %1 (page %2): no picture")
                                  .arg(r + 1)
                                  .arg(names.at(r).page));
                continue;
            }
            const QSizeF expected = QSizeF(image.size()).scaled(box, Qt::KeepAspectRatio);
            const QSizeF drawn = pictures.at(next++).box.size();
            if (qAbs(drawn.width() - expected.width()) >= 0.01 ||
                qAbs(drawn.height() - expected.height()) >= 0.01)
                faults.append(QStringLiteral("row %1 (page %2): a picture of %3 x %4 for %5 x %6")
                                  .arg(r + 1)
                                  .arg(names.at(r).page)
                                  .arg(drawn.width())
                                  .arg(drawn.height())
                                  .arg(expected.width())
                                  .arg(expected.height()));
        }
        QCOMPARE(next, pictures.size());
        QVERIFY2(
            broken > 0 && smaller > broken && cut > 0,
            qPrintable(
                QStringLiteral("%1 broken, %2 smaller, %3 cut").arg(broken).arg(smaller).arg(cut)));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("seed %1:\n").arg(seed) +
                                              faults.mid(0, 20).join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestReportBands)
#include "tst_report_bands.moc"
