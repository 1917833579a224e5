// bench_report: the animal list of a large shelter printed by the report
// engine, beside the same rows stepped through the Database wrapper alone.
//
//   bench_report [--animals N] [--pictures SHARE] [--database PATH] [--keep FOLDER]
//
// A fixture of N animals (default 100,000; 10% with a picture of 10 to 17 KB
// in the row) is written into a temporary home folder, or PATH (a file of
// pawtrail-fixture --file) is copied there. Then, in one run:
//   1. the list's statement (the animal filter's columns, every animal, by
//      petID) stepped through the wrapper with every column read;
//   2. PetListReport over the same statement into a PDF file through the
//      program's PDF document (A4, as the PDF command writes it);
//   3. the same onto a printer (Qt's PDF printer at 300 dpi, full page, as
//      the print command sets it up).
// For each: seconds, pages and pages per second, the resident memory at
// page 100 and at the end, and the process's peak. --keep copies the two
// PDF files into FOLDER. It prints figures only; nothing passes or fails on
// time.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/widgets/App.h"
#include "db/PetFilterQuery.h"
#include "db/ReportStore.h"
#include "pdf/MyDynaPDFMBS.h"
#include "reports/PetListReport.h"
#include "text/Catalogue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstring>

using Bench::print;

namespace {

QString mb(long kib) {
    return QString::number(kib / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

ListQuery everyAnimal() {
    return {QStringLiteral("SELECT ") + PetFilterQuery::columns() +
                QStringLiteral(" FROM pet ORDER BY petID"),
            {}};
}

// One run of the report onto `device`, with its figures.
void runReport(const QString& name, Database& db, QPagedPaintDevice& device,
               const std::function<bool()>& finish) {
    PetListReport report(ReportSource(*app(), *app()));
    long atPage100 = -1;
    QElapsedTimer timer;
    QList<double> pageDone; // seconds at the end of each page
    report.PageDone = [&](int page) {
        pageDone.append(timer.nsecsElapsed() / 1e9);
        if (page == 100)
            atPage100 = Bench::residentKiB();
    };
    StatementRows rows(ReportStore(db).filtered(everyAnimal()));
    timer.start();
    const Report::Result result = report.Run(rows, device);
    const bool finished = result && finish();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const long atEnd = Bench::residentKiB();
    print(QStringLiteral("%1 %2 pages in %3 s, %4 pages/s%5\n")
              .arg(name, -22)
              .arg(result.pages)
              .arg(seconds, 0, 'f', 2)
              .arg(result.pages / seconds, 0, 'f', 0)
              .arg(finished ? QString() : QStringLiteral(" FAILED: ") + result.reason));
    // The pace of the first and the last pages: a run that slows down as it
    // goes shows here.
    const qsizetype share = std::min<qsizetype>(200, pageDone.size() / 2);
    if (share > 0) {
        const double first = pageDone.at(share - 1);
        const double last = pageDone.last() - pageDone.at(pageDone.size() - share - 1);
        print(QStringLiteral("%1 first %2 pages %3 pages/s, last %2 pages %4 pages/s\n")
                  .arg(QString(), -22)
                  .arg(share)
                  .arg(share / first, 0, 'f', 0)
                  .arg(share / last, 0, 'f', 0));
    }
    print(QStringLiteral("%1 memory at page 100 %2, at the end %3 (%4 more), peak so far %5\n")
              .arg(QString(), -22)
              .arg(mb(atPage100), mb(atEnd), mb(atEnd - atPage100), mb(Bench::peakKiB())));
}

} // namespace

int main(int argc, char** argv) {
    const Bench::Arguments arguments(argc, argv);
    const int animals = std::max(1, arguments.number("--animals", 100000));
    const double pictures = arguments.share("--pictures", 0.10);
    const QString database = arguments.text("--database", QString());
    const QString keep = arguments.text("--keep", QString());
    Bench::useOffscreen();
    QTemporaryDir home;
    Bench::useHomeAndSettings(home.path());

    App application(argc, argv);
    Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    const Fixture::Options fixture = Bench::fixtureOptions(animals, pictures, QStringLiteral("en"));
    Bench::FixedClock clock(fixture);
    Services::install(&clock);

    // ---- the fixture
    const bool timed = false;
    if (!Bench::makeDatabase(
            database, fixture,
            [&](const Fixture::Result& result) {
                return QStringLiteral("%1 animals, %2 with a picture (%3 to %4 bytes)")
                    .arg(animals)
                    .arg(result.pictures)
                    .arg(result.smallestPicture)
                    .arg(result.largestPicture);
            },
            timed))
        return 1;
    if (!application.Event_Open()) {
        print(QStringLiteral("the program did not start\n"));
        return 1;
    }
    application.mAddress =
        QStringLiteral("Tierheim Sonnenhof e.V.\nAm Weiher 12\n12345 Musterstadt");
    Database& db = application.DB();
    print(QStringLiteral("memory    %1 after the start\n").arg(mb(Bench::residentKiB())));

    // 1. the statement alone
    {
        const ListQuery query = everyAnimal();
        int rows = 0;
        const double ms = Bench::timeMs([&] { rows = Bench::stepThrough(db, query); });
        print(QStringLiteral("%1 %2 rows in %3 s\n")
                  .arg(QStringLiteral("statement alone"), -22)
                  .arg(rows)
                  .arg(ms / 1000, 0, 'f', 2));
    }

    // 2. into a PDF file through the program's PDF document
    const QString pdfFile = QDir(home.path()).filePath(QStringLiteral("Pet list.pdf"));
    {
        MyDynaPDFMBS pdf(Services::get());
        if (!pdf.CreateNewPDF(pdfFile) || !pdf.Append()) {
            print(QStringLiteral("cannot write %1: %2\n").arg(pdfFile, pdf.errorString()));
            return 1;
        }
        runReport(QStringLiteral("PDF file"), db, *pdf.PageGraphics(),
                  [&pdf] { return pdf.EndPage() && pdf.CloseFile(); });
    }
    print(QStringLiteral("%1 %2\n")
              .arg(QString(), -22)
              .arg(mb(QFileInfo(pdfFile).size() / 1024) + QStringLiteral(" file")));

    // 3. onto a printer
    const QString printedFile = QDir(home.path()).filePath(QStringLiteral("printed.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printedFile);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setResolution(300);
        printer.setFullPage(true);
        runReport(QStringLiteral("printer (PDF, 300 dpi)"), db, printer, [] { return true; });
    }
    print(QStringLiteral("%1 %2\n")
              .arg(QString(), -22)
              .arg(mb(QFileInfo(printedFile).size() / 1024) + QStringLiteral(" file")));

    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        QFile::remove(QDir(keep).filePath(QStringLiteral("Pet list.pdf")));
        QFile::remove(QDir(keep).filePath(QStringLiteral("printed.pdf")));
        QFile::copy(pdfFile, QDir(keep).filePath(QStringLiteral("Pet list.pdf")));
        QFile::copy(printedFile, QDir(keep).filePath(QStringLiteral("printed.pdf")));
    }
    Services::install(nullptr);
    application.Event_Close();
    return 0;
}
