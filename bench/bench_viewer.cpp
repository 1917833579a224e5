// bench_viewer: the PDF viewer on a long report, the list printer on a long
// list, and the PDF files page over a full Documents folder.
//
//   bench_viewer [--animals N] [--rows N] [--files N] [--keep FOLDER]
//
// In one run:
//   1. the intake list of N animals (default 25,000) written by the report
//      engine into a PDF file (about 500 pages);
//   2. pdftoppm -r 144 of its first page, for comparison (the viewer shows a
//      page at twice its point size, 144 dpi);
//   3. PDFViewer::RunShared on the file: seconds to the first page shown, to
//      the last thumbnail taken into the list, the longest pause of the
//      window's event loop meanwhile (a 20 ms probe timer), and the resident
//      memory's peak;
//   4. the list printer on a list of N rows (default 100,000) and 8 columns,
//      printed to Qt's PDF printer: seconds and resident memory before,
//      during (every 10,000 rows drawn) and after;
//   5. the PDF files page filled from a Documents folder of N files
//      (default 5,000).
// --keep copies the report and the printed list into FOLDER.
// It prints figures only; nothing passes or fails on time.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/App.h"
#include "app/PrintDialogs.h"
#include "app/SafeFiles.h"
#include "app/myListBox.h"
#include "db/ReportStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PdfFilesPage.h"
#include "pdf/MyDynaPDFMBS.h"
#include "pdf/PDFViewer.h"
#include "pdf/ThumbnailWorker.h"
#include "pdf/qvListboxPrinter.h"
#include "reports/IntakeReport.h"
#include "text/Catalogue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>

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
    void printCell(int row, int column, ListPageSurface& g, int x, int y, int width,
                   int& height) override {
        if (column == 0 && row % 10000 == 0)
            samples.append(Bench::residentKiB());
        qvListboxPrinter::printCell(row, column, g, x, y, width, height);
    }
    QList<long> samples;
};

} // namespace

int main(int argc, char** argv) {
    int animals = 25000;
    int rows = 100000;
    int files = 5000;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--animals") == 0 && i + 1 < argc)
            animals = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--rows") == 0 && i + 1 < argc)
            rows = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc)
            files = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
    }
    Bench::useOffscreen();
    QTemporaryDir home;
    Bench::useHomeAndSettings(home.path());

    App application(argc, argv);
    Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    Fixture::Options fixture;
    fixture.animals = animals;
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

    // ---- 1. the report's PDF
    const QString report = QDir(home.path()).filePath(QStringLiteral("Intake.pdf"));
    int pages = 0;
    {
        MyDynaPDFMBS pdf;
        if (!pdf.CreateNewPDF(report) || !pdf.Append()) {
            print(QStringLiteral("cannot write %1\n").arg(report));
            return 1;
        }
        IntakeReport intake;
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
        QPointer<PDFViewer> viewer = PDFViewer::RunShared(report);
        const double first = timer.nsecsElapsed() / 1e9;
        if (!viewer) {
            print(QStringLiteral("viewer       did not open the report\n"));
            return 1;
        }
        // The longest pause of the event loop while the thumbnails arrive.
        QElapsedTimer beat;
        beat.start();
        qint64 longestPause = 0;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout,
                         [&] { longestPause = std::max(longestPause, beat.restart()); });
        probe.start(20);
        long peakDuring = 0;
        while (viewer && viewer->state().pages.size() < size_t(pages) && timer.elapsed() < 600000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            peakDuring = std::max(peakDuring, Bench::residentKiB());
        }
        const double last = timer.nsecsElapsed() / 1e9;
        probe.stop();
        print(QStringLiteral("viewer       first page in %1, %2 of %3 thumbnails in %4\n")
                  .arg(seconds(first))
                  .arg(viewer ? viewer->state().pages.size() : 0)
                  .arg(pages)
                  .arg(seconds(last)));
        print(QStringLiteral("             longest pause of the window %1 ms; memory %2 before, "
                             "%3 at most meanwhile, peak so far %4\n")
                  .arg(longestPause)
                  .arg(mb(before), mb(peakDuring), mb(Bench::peakKiB())));
        Bench::figure(QStringLiteral("viewer.thumbs"), last * 1000, QStringLiteral("ms"));
        Bench::figure(QStringLiteral("viewer.peak"), peakDuring / 1024.0, QStringLiteral("MB"));
        if (viewer)
            viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        print(QStringLiteral("             workers left after closing: %1\n")
                  .arg(ThumbnailWorker::running()));
    }

    // ---- 4. the list printer
    {
        myListBox list;
        list.setInitialValue(QStringLiteral("Date\tKind\tName\tGenre\tBreed\tChip\tNumber\tState"));
        list.resize(814, 600);
        std::vector<myListBox::Row> filled;
        filled.reserve(size_t(rows));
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
            filled.push_back(std::move(added));
        }
        list.AddRows(std::move(filled));
        const QString output = QDir(home.path()).filePath(QStringLiteral("list.pdf"));
        PdfPrinterDialogs dialogs(output);
        SamplingPrinter printer;
        printer.UsePageNumbers = false;
        const long before = Bench::residentKiB();
        QElapsedTimer timer;
        timer.start();
        printer.Print(list, true);
        const double took = timer.nsecsElapsed() / 1e9;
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
        Bench::figure(QStringLiteral("printer.list"), took * 1000, QStringLiteral("ms"));
        printer.samples.append(Bench::residentKiB());
        Bench::figure(QStringLiteral("printer.list_peak"),
                      *std::max_element(printer.samples.cbegin(), printer.samples.cend()) / 1024.0,
                      QStringLiteral("MB"), QStringLiteral("before"), before / 1024.0);
    }

    // ---- 5. the PDF files page
    {
        const QString documents = SafeFiles::documentsFolder();
        for (int file = 0; file < files; ++file) {
            QFile pdf(QDir(documents).filePath(QStringLiteral("Report %1.pdf").arg(file)));
            pdf.open(QIODevice::WriteOnly);
            pdf.write("%PDF-1.4\n");
        }
        MainWindow window;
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
