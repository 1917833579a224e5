// bench_viewer: the PDF viewer on a long report, the list printer on a long
// list, and the PDF files page over a full Documents folder.
//
//   bench_viewer [--animals N] [--rows N] [--files N] [--keep FOLDER] [--only viewer|printer]
//
// In one run:
//   1. the intake list of N animals (default 25,000) written by the report
//      engine into a PDF file (about 500 pages);
//   2. pdftoppm -r 144 of its first page, for comparison (the viewer shows a
//      page at twice its point size, 144 dpi);
//   3. PDFViewer::RunShared on the file: seconds to the first page shown, to
//      the last thumbnail taken into the list, the longest pause of the
//      window's event loop meanwhile (a 20 ms probe timer), and the resident
//      memory's peak; beside it, the reference: a bare QPdfDocument::render
//      loop over the same pages at the thumbnails' size, plus the 10 ms pause
//      the worker keeps before each page;
//   4. the list printer on a list of N rows (default 100,000) and 8 columns,
//      printed to Qt's PDF printer: seconds and resident memory before,
//      during (every 10,000 rows drawn) and after; beside it, the reference:
//      QPdfWriter at the printer's resolution drawing the same cells (the
//      shading, the texts, the headings and rules of every page) at the same
//      places, with no per-cell measuring;
//   5. the PDF files page filled from a Documents folder of N files
//      (default 5,000).
// --keep copies the report and the printed list into FOLDER; --only runs the
// viewer's steps (1 to 3) or the list printer's (4) alone.
// It prints figures only; nothing passes or fails on time.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/widgets/App.h"
#include "app/widgets/PrintDialogs.h"
#include "app/widgets/myListBox.h"
#include "base/SafeFiles.h"
#include "base/Services.h"
#include "db/ReportStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PdfFilesPage.h"
#include "pdf/MyDynaPDFMBS.h"
#include "pdf/ThumbnailWorker.h"
#include "pdf/ViewerState.h"
#include "pdf/widgets/PDFViewer.h"
#include "pdf/widgets/qvListboxPrinter.h"
#include "reports/IntakeReport.h"
#include "text/Catalogue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <thread>

using Bench::print;

namespace {

QString mb(long kib) {
    return QString::number(kib / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

QString seconds(double value) {
    return QString::number(value, 'f', 2) + QStringLiteral(" s");
}

// The print dialogs answered: the page setup confirmed, the printer aimed at
// a PDF file.
class PdfPrinterDialogs final : public PrintDialogs {
public:
    explicit PdfPrinterDialogs(QString output) : mOutput(std::move(output)) { install(this); }
    ~PdfPrinterDialogs() override { install(nullptr); }
    bool print(QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(mOutput);
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    }
    bool pageSetup(QPrinter&) override { return true; }

private:
    QString mOutput;
};

// Samples the resident memory while the list printer draws its rows.
class SamplingPrinter final : public qvListboxPrinter {
public:
    SamplingPrinter() : qvListboxPrinter(Services::installed(), PrintDialogs::installed()) {}
    void printCell(int row, int column, ListPageSurface& g, int x, int y, int width,
                   int& height) override {
        if (column == 0 && row % 10000 == 0)
            samples.append(Bench::residentKiB());
        qvListboxPrinter::printCell(row, column, g, x, y, width, height);
    }
    QList<long> samples;
};

// The list printer's table drawn straight onto a QPdfWriter: the same page
// size and resolution, the same font, shading, texts, headings and rules at
// the same places (one line a row, as the list's cells are), each measure
// taken once. Answers the pages written.
int drawCellsBare(const std::vector<QStringList>& cells, const QStringList& headings,
                  const QList<int>& widths, const QString& output) {
    const int left = 20, right = 20, top = 40, bottom = 10, padding = 4;
    QPdfWriter writer(output);
    writer.setResolution(QPrinter(QPrinter::HighResolution).resolution());
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    const double toPoints = writer.logicalDpiX() / 72.0;
    painter.scale(toPoints, writer.logicalDpiY() / 72.0);
    const int pageHeight = int(writer.height() / toPoints);
    double total = left + right;
    for (int width : widths)
        total += width;
    const double scale =
        double(float(writer.pageLayout().paintRect(QPageLayout::Point).width() / total));
    QList<int> starts, printed;
    int x = left;
    for (int width : widths) {
        starts.append(x);
        printed.append(int(width * scale));
        x += printed.last();
    }
    const int tableRight = x;
    QFont font(QString::fromLatin1(qvListboxPrinter::kFontName));
    font.setPointSizeF(qvListboxPrinter::kFontSize * 72.0 / writer.logicalDpiY());
    font.setHintingPreference(QFont::PreferNoHinting);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF metrics(font, &writer);
    const QFontMetricsF boldMetrics(bold, &writer);
    const int ascent = int(metrics.ascent());
    const int line = int(metrics.height());
    const int lastPixel = pageHeight - bottom - 3;
    const QPen rule(QColor(0xDD, 0xDD, 0xDD), 0);
    const QPen text(Qt::black, 0);
    const QColor shade(0xE6, 0xE6, 0xE6);
    int pages = 1;
    auto headingRow = [&] {
        painter.setFont(bold);
        painter.setPen(text);
        for (int column = 0; column < headings.size(); ++column) {
            const int textWidth = int(boldMetrics.horizontalAdvance(headings[column]));
            const int offset = printed[column] > textWidth
                                   ? int(printed[column] / 2.0 - textWidth / 2.0)
                                   : padding;
            painter.drawText(QPointF(starts[column] + offset, top + int(boldMetrics.ascent())),
                             headings[column]);
        }
        const int below = top + int(boldMetrics.height());
        painter.setPen(rule);
        for (int y : {top, below, lastPixel})
            painter.drawLine(QPointF(left, y), QPointF(tableRight, y));
        painter.setFont(font);
        painter.setPen(text);
        return below + 3;
    };
    auto closePage = [&] {
        painter.setPen(rule);
        for (int start : starts)
            painter.drawLine(QPointF(start, top), QPointF(start, lastPixel));
        painter.drawLine(QPointF(tableRight, top), QPointF(tableRight, lastPixel));
        painter.setPen(text);
    };
    int y = headingRow();
    for (size_t row = 0; row < cells.size(); ++row) {
        for (int column = 0; column < cells[row].size(); ++column) {
            if (row % 2 == 0)
                painter.fillRect(QRectF(starts[column], y, printed[column], line), shade);
            painter.drawText(QPointF(starts[column] + padding, y + ascent), cells[row][column]);
        }
        y += line + 2;
        if (row + 1 < cells.size() && y + ascent > lastPixel) {
            closePage();
            writer.newPage();
            ++pages;
            y = headingRow();
        }
    }
    closePage();
    painter.end();
    return pages;
}

} // namespace

int main(int argc, char** argv) {
    int animals = 25000;
    int rows = 100000;
    int files = 5000;
    QString keep;
    QString only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--animals") == 0 && i + 1 < argc)
            animals = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--rows") == 0 && i + 1 < argc)
            rows = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc)
            files = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]);
    }
    const bool viewerSteps = only.isEmpty() || only == QLatin1String("viewer");
    const bool printerSteps = only.isEmpty() || only == QLatin1String("printer");
    Bench::useOffscreen();
    QTemporaryDir home;
    Bench::useHomeAndSettings(home.path());

    App application(argc, argv);
    Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    Fixture::Options fixture;
    fixture.animals = viewerSteps ? animals : 1;
    fixture.pictures = 0;
    fixture.language = QStringLiteral("en");
    Bench::FixedClock clock(QDateTime(fixture.today, QTime(12, 0)));
    Services::install(&clock);

    QDir().mkpath(AppCore::dataFolder());
    {
        Database db;
        Fixture::createDatabase(db, AppCore::databasePath(), AppCore::databaseKey(),
                                QStringLiteral("en"));
        Fixture::fill(db, fixture);
    }
    if (!application.Event_Open()) {
        print(QStringLiteral("the program did not start\n"));
        return 1;
    }
    application.mAddress =
        QStringLiteral("Tierheim Sonnenhof e.V.\nAm Weiher 12\n12345 Musterstadt");

    const QString report = QDir(home.path()).filePath(QStringLiteral("Intake.pdf"));
    if (viewerSteps) {
        // ---- 1. the report's PDF
        int pages = 0;
        {
            MyDynaPDFMBS pdf(Services::get());
            if (!pdf.CreateNewPDF(report) || !pdf.Append()) {
                print(QStringLiteral("cannot write %1\n").arg(report));
                return 1;
            }
            IntakeReport intake(ReportSource(*app(), *app()));
            StatementRows statement(ReportStore(application.DB()).intakeList());
            const Report::Result result = intake.Run(statement, *pdf.PageGraphics());
            pdf.EndPage();
            pdf.CloseFile();
            pages = result.pages;
        }
        print(QStringLiteral("report       intake list of %1 animals: %2 pages, %3\n")
                  .arg(animals)
                  .arg(pages)
                  .arg(mb(QFileInfo(report).size() / 1024)));

        // ---- 2. pdftoppm of the first page
        {
            QElapsedTimer timer;
            timer.start();
            QProcess pdftoppm;
            pdftoppm.start(QStringLiteral("pdftoppm"),
                           {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-f"),
                            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                            QStringLiteral("-png"), report,
                            QDir(home.path()).filePath(QStringLiteral("first"))});
            pdftoppm.waitForFinished(120000);
            print(QStringLiteral("pdftoppm     first page at 144 dpi in %1\n")
                      .arg(seconds(timer.nsecsElapsed() / 1e9)));
        }

        // ---- 3. the viewer
        {
            const long before = Bench::residentKiB();
            QElapsedTimer timer;
            timer.start();
            QPointer<PDFViewer> viewer = PDFViewer::RunShared(
                report, {Services::installed(), PrintDialogs::installed(), app()});
            const double first = timer.nsecsElapsed() / 1e9;
            if (!viewer) {
                print(QStringLiteral("viewer       did not open the report\n"));
                return 1;
            }
            // The longest pause of the event loop while the thumbnails arrive,
            // and the memory, sampled by a probe every 20 ms. The window's
            // thread waits for its events meanwhile, as it does for a user:
            // a loop polling it would keep a processor busy beside the
            // worker, which the reference below does not have.
            QElapsedTimer beat;
            beat.start();
            qint64 longestPause = 0;
            long peakDuring = Bench::residentKiB();
            QEventLoop waiting;
            QTimer probe;
            QObject::connect(&probe, &QTimer::timeout, [&] {
                longestPause = std::max(longestPause, beat.restart());
                peakDuring = std::max(peakDuring, Bench::residentKiB());
                if (!viewer || viewer->state().pages.size() >= size_t(pages) ||
                    timer.elapsed() >= 600000)
                    waiting.quit();
            });
            probe.start(20);
            waiting.exec();
            const double last = timer.nsecsElapsed() / 1e9;
            probe.stop();
            print(QStringLiteral("viewer       first page in %1, %2 of %3 thumbnails in %4\n")
                      .arg(seconds(first))
                      .arg(viewer ? viewer->state().pages.size() : 0)
                      .arg(pages)
                      .arg(seconds(last)));
            print(
                QStringLiteral("             longest pause of the window %1 ms; memory %2 before, "
                               "%3 at most meanwhile, peak so far %4\n")
                    .arg(longestPause)
                    .arg(mb(before), mb(peakDuring), mb(Bench::peakKiB())));
            if (viewer)
                viewer->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            print(QStringLiteral("             workers left after closing: %1\n")
                      .arg(ThumbnailWorker::running()));

            // The reference: the same pages rendered at the same size, one after
            // the other, with the worker's pause of 10 ms before each.
            QPdfDocument bare;
            bare.load(report);
            QElapsedTimer loop;
            loop.start();
            for (int page = 0; page < bare.pageCount(); ++page)
                bare.render(page, ViewerState::thumbnailSize(bare.pagePointSize(page)));
            const double rendering = loop.nsecsElapsed() / 1e9;
            const double reference = rendering + 0.010 * bare.pageCount();
            print(
                QStringLiteral("render loop  %1 pages at the thumbnails' size in %2; with 10 ms a "
                               "page %3; the viewer at %4 of it\n")
                    .arg(bare.pageCount())
                    .arg(seconds(rendering), seconds(reference))
                    .arg(last / reference, 0, 'f', 2));
            // Beside it the same loop resting 10 ms before each page as the
            // worker does: the engine then draws each page after a pause,
            // with caches other work has had meanwhile.
            using Clock = std::chrono::steady_clock;
            auto restEnds = Clock::now() + std::chrono::milliseconds(10);
            loop.restart();
            for (int page = 0; page < bare.pageCount(); ++page) {
                std::this_thread::sleep_until(restEnds);
                bare.render(page, ViewerState::thumbnailSize(bare.pagePointSize(page)));
                restEnds = Clock::now() + std::chrono::milliseconds(10);
            }
            const double resting = loop.nsecsElapsed() / 1e9;
            print(QStringLiteral("resting loop the same, resting 10 ms before each page, in %1; "
                                 "the viewer at %2 of it\n")
                      .arg(seconds(resting))
                      .arg(last / resting, 0, 'f', 2));
            Bench::figure(QStringLiteral("viewer.thumbs"), last * 1000, QStringLiteral("ms"),
                          QStringLiteral("render loop"), reference * 1000);
            Bench::figure(QStringLiteral("viewer.peak"), peakDuring / 1024.0, QStringLiteral("MB"));
        }

    } // viewer steps

    // ---- 4. the list printer
    if (printerSteps) {
        myListBox list;
        list.setInitialValue(QStringLiteral("Date\tKind\tName\tGenre\tBreed\tChip\tNumber\tState"));
        list.resize(814, 600);
        // Widths at which every cell stands on one line, as in the reference
        // below (a chip number wider than its column would print on two).
        list.setColumnWidths(QStringLiteral("90, 70, 110, 60, 110, 130, 80, 164"));
        std::vector<myListBox::Row> filled;
        filled.reserve(size_t(rows));
        std::vector<QStringList> cells;
        cells.reserve(size_t(rows));
        for (int row = 0; row < rows; ++row) {
            myListBox::Row added;
            added.cells = {QStringLiteral("2025-06-%1").arg(row % 28 + 1, 2, 10, QLatin1Char('0')),
                           QStringLiteral("Found"),
                           QStringLiteral("Animal %1").arg(row),
                           QStringLiteral("Dog"),
                           QStringLiteral("Mixed breed"),
                           QStringLiteral("2760981%1").arg(row, 8, 10, QLatin1Char('0')),
                           QStringLiteral("A-%1").arg(row),
                           QStringLiteral("In the shelter")};
            cells.push_back(added.cells);
            filled.push_back(std::move(added));
        }
        list.AddRows(std::move(filled));
        QStringList headings;
        QList<int> widths;
        for (int column = 0; column < list.ColumnCount(); ++column) {
            headings.append(list.Heading(column));
            widths.append(list.columnWidth(column));
        }
        const QString output = QDir(home.path()).filePath(QStringLiteral("list.pdf"));
        PdfPrinterDialogs dialogs(output);
        SamplingPrinter printer;
        printer.UsePageNumbers = false;
        const long before = Bench::residentKiB();
        QElapsedTimer timer;
        timer.start();
        printer.Print(list, true);
        double took = timer.nsecsElapsed() / 1e9;
        QStringList samples;
        for (long kib : printer.samples)
            samples.append(QString::number(kib / 1024.0, 'f', 0));
        print(QStringLiteral("list printer %1 rows x 8 columns in %2, %3 pages, %4\n")
                  .arg(rows)
                  .arg(seconds(took))
                  .arg(printer.pageNumber)
                  .arg(mb(QFileInfo(output).size() / 1024)));
        print(
            QStringLiteral("             memory %1 before, every 10,000 rows (MB): %2; after %3\n")
                .arg(mb(before), samples.join(QLatin1Char(' ')), mb(Bench::residentKiB())));
        long peak = Bench::residentKiB();
        for (long kib : printer.samples)
            peak = std::max(peak, kib);

        // The reference, then each once more in turn: two runs each, as the
        // machine's load moves, each run beside the reference's of its turn.
        const QString bareOutput = QDir(home.path()).filePath(QStringLiteral("bare.pdf"));
        timer.restart();
        const int barePages = drawCellsBare(cells, headings, widths, bareOutput);
        const double firstBare = timer.nsecsElapsed() / 1e9;
        const double firstPrint = took;
        timer.restart();
        printer.Print(list, true);
        const double secondPrint = timer.nsecsElapsed() / 1e9;
        timer.restart();
        drawCellsBare(cells, headings, widths, bareOutput);
        const double secondBare = timer.nsecsElapsed() / 1e9;
        print(QStringLiteral("QPdfWriter   the same cells in %1, %2 pages\n")
                  .arg(seconds(firstBare))
                  .arg(barePages));
        print(QStringLiteral("             in turns: list printer %1 then %2, QPdfWriter %3 then "
                             "%4: %5 and %6 of the reference\n")
                  .arg(seconds(firstPrint), seconds(secondPrint), seconds(firstBare),
                       seconds(secondBare))
                  .arg(firstPrint / firstBare, 0, 'f', 2)
                  .arg(secondPrint / secondBare, 0, 'f', 2));
        Bench::figure(QStringLiteral("printer.list"), firstPrint * 1000, QStringLiteral("ms"),
                      QStringLiteral("QPdfWriter"), firstBare * 1000);
        Bench::figure(QStringLiteral("printer.list"), secondPrint * 1000, QStringLiteral("ms"),
                      QStringLiteral("QPdfWriter"), secondBare * 1000);
        Bench::figure(QStringLiteral("printer.list_peak"), peak / 1024.0, QStringLiteral("MB"),
                      QStringLiteral("before"), before / 1024.0);
    }

    // ---- 5. the PDF files page
    if (only.isEmpty()) {
        const QString documents = SafeFiles::documentsFolder();
        for (int file = 0; file < files; ++file) {
            QFile pdf(QDir(documents).filePath(QStringLiteral("Report %1.pdf").arg(file)));
            pdf.open(QIODevice::WriteOnly);
            pdf.write("%PDF-1.4\n");
        }
        MainWindow window{app()->windowServices()};
        QList<double> runs;
        for (int run = 0; run < 5; ++run)
            runs.append(Bench::timeMs([&] { window.pdfFiles()->Listbox_PDF(); }));
        print(QStringLiteral("PDF files    %1 files listed in %2 ms (median of 5)\n")
                  .arg(files)
                  .arg(Bench::median(runs), 0, 'f', 1));
    }

    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        for (const QString& name : {QStringLiteral("Intake.pdf"), QStringLiteral("list.pdf")}) {
            QFile::remove(QDir(keep).filePath(name));
            QFile::copy(QDir(home.path()).filePath(name), QDir(keep).filePath(name));
        }
    }
    Services::install(nullptr);
    return 0;
}
