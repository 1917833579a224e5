// Prints into a file ("Print to File" in the print dialog) on the three
// ways the program prints: the report printer (Pets > Print > Intake list),
// the list printer and the PDF viewer's Print. A finished print is the page
// it always was (its size, and its words where they stood, against pages
// recorded from the printer's own PDF output); one that a quit signal
// stopped, that failed on the disk (a write, the sync, the rename) or that an
// error broke off leaves no part of itself: an older file of that name stays
// byte for byte, or there is none, nothing is left beside it, and the line
// says so. A print whose last page was done before the signal is whole.
//
// A print onto a printer that the printer refuses is told the same way,
// as the print's failure with the printer's reason and what is left of it
// (its job cancelled, or none made), in the interface language; a refusal
// always has a reason.
//
// PAWTRAIL_RECORD_PRINTS=1 writes the recorded pages (tests/app/data/prints/)
// anew from the prints of the moment.

#include "FakePrintDialogs.h"
#include "FakeServices.h"
#include "Leftovers.h"
#include "ListData.h"
#include "NumberedPdf.h"
#include "Patience.h"
#include "PdfText.h"
#include "PrinterDouble.h"
#include "RecordedHandovers.h"
#include "StartedProgram.h"
#include "TestFiles.h"

#include "app/widgets/App.h"
#include "app/widgets/PrintDialogs.h"
#include "app/widgets/PrintTarget.h"
#include "app/widgets/myListBox.h"
#include "base/SafeFiles.h"
#include "base/Services.h"
#include "pdf/widgets/PDFViewer.h"
#include "pdf/widgets/qvListboxPrinter.h"
#include "reports/widgets/ReportCommands.h"
#include "text/Catalogue.h"
#include "text/strings/ExportStrings.h"
#include "text/strings/ReportsStrings.h"

#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace {

using Step = SafeFiles::AtomicFile::Step;

QString recorded(const QString& name) {
    return QStringLiteral(PAWTRAIL_SOURCE_DIR "/tests/app/data/prints/") + name;
}

bool recording() {
    return qEnvironmentVariableIsSet("PAWTRAIL_RECORD_PRINTS");
}

// The page size pdfinfo reads ("595.276 x 841.89 pts (A4)").
QString pageSize(const QString& pdf) {
    static const QRegularExpression line(QStringLiteral("^Page size:\\s+(.*)$"),
                                         QRegularExpression::MultilineOption);
    return line.match(PdfText::run(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

// The words of a page with their boxes, one a line, to 0.01 mm.
QString wordLines(const QString& pdf, int page) {
    QString lines;
    for (const PdfText::Word& word : PdfText::words(pdf, page))
        lines += QStringLiteral("%1 %2 %3 %4 %5\n")
                     .arg(word.text)
                     .arg(word.box.left(), 0, 'f', 2)
                     .arg(word.box.top(), 0, 'f', 2)
                     .arg(word.box.right(), 0, 'f', 2)
                     .arg(word.box.bottom(), 0, 'f', 2);
    return lines;
}

// A page as a small grey picture.
QImage greyPage(const QString& pdf, int page, const QString& scratch) {
    const QString base = QDir(scratch).filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("30"),
                    QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), QStringLiteral("-singlefile"), pdf, base});
    if (!Patience::ended(pdftoppm, "pdftoppm", __FILE__, __LINE__))
        return {};
    return QImage(base + QStringLiteral(".pgm"));
}

// The largest difference of two grey pictures of one size; 256 when the
// sizes differ.
int difference(const QImage& a, const QImage& b) {
    if (a.isNull() || a.size() != b.size())
        return 256;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            most = std::max(most, std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))));
    return most;
}

// The program, started once for the suite, with 150 animals.
struct Shelter : StartedProgram {
    Shelter() {
        Database::Transaction transaction(db());
        for (int i = 1; i <= 150; ++i)
            ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Name%1").arg(i)},
                                 {QStringLiteral("intake_day"),
                                  QDate(2023, 1, 1).addDays(i).toString(Qt::ISODate)}});
        transaction.commit();
    }
};

// One case's services and print dialog over the started program, the
// dialog aimed at `output` (Print to File), the pages of its prints counted.
struct Program {
    FakeServices services;
    FakePrintDialogs printer;
    QTemporaryDir scratch;
    QString folder; // where the print goes
    QString output;
    int pagesDone = 0;
    int stopAtPage = 0;  // the quit signal as this page is done; 0: never
    int throwAtPage = 0; // an error raised as this page is done; 0: never
    std::unique_ptr<myListBox> list;
    std::unique_ptr<qvListboxPrinter> listPrinter;
    QString viewerPdf;

    Program() {
        services.fixedNow = QDateTime(QDate(2024, 3, 7), QTime(9, 0));
        folder = QDir(scratch.path()).filePath(QStringLiteral("prints"));
        QDir().mkpath(folder);
        QVERIFY(writeFile(QDir(folder).filePath(QStringLiteral("notes.txt")), "kept"));
        output = QDir(folder).filePath(QStringLiteral("print.pdf"));
        printer.output = output;
        PrintTarget::setPageHook([this](int page) {
            pagesDone = page;
            if (page == stopAtPage)
                services.endUnattended();
            if (page == throwAtPage)
                throw std::runtime_error("broken off");
        });
    }
    ~Program() {
        PrintTarget::setPageHook({});
        SafeFiles::AtomicFile::setFaultHook({});
    }

    // Prints on the way `path` names ("report", "list", "viewer").
    void print(const QString& path) {
        pagesDone = 0;
        if (path == QLatin1String("report")) {
            ReportCommands::Intake(*app(), ReportCommands::Output::Print);
        } else if (path == QLatin1String("list")) {
            if (!list) {
                list = std::make_unique<myListBox>();
                list->setInitialValue(QStringLiteral("Number\tName\tNote"));
                list->resize(350, 300);
                list->setColumnWidths(QStringLiteral("100, 200, 50"));
                std::vector<myListBox::Row> rows;
                for (int row = 0; row < 300; ++row) {
                    myListBox::Row added;
                    added.cells = {QString::number(row), QStringLiteral("Row %1").arg(row),
                                   QStringLiteral("n")};
                    rows.push_back(added);
                }
                list->AddRows(std::move(rows));
                listPrinter = std::make_unique<qvListboxPrinter>(Services::installed(),
                                                                 PrintDialogs::installed());
            }
            listPrinter->Print(*list, true);
        } else {
            if (viewerPdf.isEmpty()) {
                viewerPdf = QDir(scratch.path()).filePath(QStringLiteral("long.pdf"));
                makeNumberedPdf(viewerPdf, 12);
            }
            PDFViewer* viewer = PDFViewer::RunShared(
                viewerPdf, {Services::installed(), PrintDialogs::installed(), app()});
            QVERIFY(viewer);
            const auto closeAfter = qScopeGuard([viewer] { viewer->close(); });
            viewer->PrintMac(true);
        }
    }

    // The line a print that did not finish leaves.
    QString left(bool older) const {
        return (older ? Strings::kExport_NothingWritten() : Strings::kExport_NoFileWritten())
            .arg(QDir::toNativeSeparators(output));
    }
};

const char* const kPaths[] = {"report", "list", "viewer"};

// One row for each way of printing.
void pathRows() {
    QTest::addColumn<QString>("path");
    for (const char* path : kPaths)
        QTest::newRow(path) << QString::fromLatin1(path);
}

} // namespace

class TestPrintFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<Shelter> m_shelter;

private Q_SLOTS:
    void initTestCase() { m_shelter = std::make_unique<Shelter>(); }
    void cleanupTestCase() { m_shelter.reset(); }

    // Every page of a finished print, each the page the printer made: its
    // size, and on its second page the words where they stood (the viewer's
    // pages are pictures: the page as seen).
    void aFinishedPrintIsTheOneOfThePrinter_data() { pathRows(); }
    void aFinishedPrintIsTheOneOfThePrinter() {
        QFETCH(QString, path);
        Program program;
        QVERIFY(writeFile(program.output, "an older printout"));
        program.print(path);
        QVERIFY2(program.services.messages.isEmpty(),
                 qPrintable(program.services.explanations.join(QLatin1Char('|'))));
        const int pages = PdfText::pages(program.output);
        QCOMPARE(pages, program.pagesDone);
        QVERIFY2(pages > 2, qPrintable(QString::number(pages)));
        QCOMPARE(folderEntries(program.folder),
                 QStringList() << QStringLiteral("notes.txt") << QStringLiteral("print.pdf"));
        if (path == QLatin1String("list"))
            QCOMPARE(program.listPrinter->pSetup->outputFileName(), program.output);

        const QString name = recorded(path);
        QString seen =
            QStringLiteral("pages: %1\nsize: %2\n").arg(pages).arg(pageSize(program.output));
        if (path != QLatin1String("viewer"))
            seen += wordLines(program.output, 2);
        if (recording()) {
            QVERIFY(QDir().mkpath(QFileInfo(name).path()));
            QVERIFY(writeFile(name + QStringLiteral(".txt"), seen.toUtf8()));
            if (path == QLatin1String("viewer"))
                QVERIFY(greyPage(program.output, 2, program.scratch.path())
                            .save(name + QStringLiteral(".png")));
            QSKIP("recorded");
        }
        QCOMPARE(seen, QString::fromUtf8(readFile(name + QStringLiteral(".txt"))));
        if (path == QLatin1String("viewer")) {
            const int most = difference(greyPage(program.output, 2, program.scratch.path()),
                                        QImage(name + QStringLiteral(".png")));
            QVERIFY2(most <= 8, qPrintable(QString::number(most)));
        }
    }

    // The quit signal as a page (not the last) is done: no page after it,
    // and no part of the print on the disk.
    void aStoppedPrintLeavesNoPart_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("older");
        for (const char* path : kPaths) {
            QTest::addRow("%s", path) << QString::fromLatin1(path) << true;
            QTest::addRow("%s, no older file", path) << QString::fromLatin1(path) << false;
        }
    }
    void aStoppedPrintLeavesNoPart() {
        QFETCH(QString, path);
        QFETCH(bool, older);
        Program program;
        if (older)
            QVERIFY(writeFile(program.output, "an older printout"));
        const QByteArray before = fileHash(program.output);
        const QStringList entries = folderEntries(program.folder);
        program.stopAtPage = 2;
        program.print(path);
        QCOMPARE(program.pagesDone, 2);
        QCOMPARE(QFile::exists(program.output), older);
        QCOMPARE(fileHash(program.output), before);
        QCOMPARE(folderEntries(program.folder), entries);
        QCOMPARE(program.services.messages, QStringList{Strings::kQuit_PrintCancelled()});
        QCOMPARE(program.services.explanations, QStringList{program.left(older)});
        if (path == QLatin1String("list"))
            QCOMPARE(program.listPrinter->pSetup->outputFileName(), program.output);
    }

    // The signal as the last page is done: the print is whole and says
    // nothing.
    void aPrintDoneBeforeTheSignalIsWhole_data() { pathRows(); }
    void aPrintDoneBeforeTheSignalIsWhole() {
        QFETCH(QString, path);
        Program program;
        program.print(path);
        const int pages = program.pagesDone;
        QCOMPARE(PdfText::pages(program.output), pages);
        QVERIFY(writeFile(program.output, "an older printout"));
        program.stopAtPage = pages;
        program.print(path);
        QCOMPARE(program.pagesDone, pages);
        QCOMPARE(PdfText::pages(program.output), pages);
        QVERIFY(program.services.messages.isEmpty());
        QCOMPARE(folderEntries(program.folder),
                 QStringList() << QStringLiteral("notes.txt") << QStringLiteral("print.pdf"));
    }

    // The disk refuses a write in the middle of the print, the sync or the
    // rename at its end: the print failed, and says so with the reason.
    void aPrintTheDiskRefusedLeavesNoPart_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("older");
        for (const char* path : kPaths) {
            const QString p = QString::fromLatin1(path);
            QTest::addRow("%s, a write", path) << p << int(Step::Write) << true;
            QTest::addRow("%s, the sync", path) << p << int(Step::Sync) << true;
            QTest::addRow("%s, the rename", path) << p << int(Step::Rename) << true;
            QTest::addRow("%s, a write, no older file", path) << p << int(Step::Write) << false;
        }
    }
    void aPrintTheDiskRefusedLeavesNoPart() {
        QFETCH(QString, path);
        QFETCH(int, step);
        QFETCH(bool, older);
        Program program;
        if (older)
            QVERIFY(writeFile(program.output, "an older printout"));
        const QByteArray before = fileHash(program.output);
        const QStringList entries = folderEntries(program.folder);
        // The third write: after the first page has gone to the file.
        int writes = 0;
        SafeFiles::AtomicFile::setFaultHook([&](Step at, const QString&) {
            if (at != Step(step))
                return 0;
            return at == Step::Write && ++writes < 3 ? 0 : ENOSPC;
        });
        program.print(path);
        SafeFiles::AtomicFile::setFaultHook({});
        QCOMPARE(QFile::exists(program.output), older);
        QCOMPARE(fileHash(program.output), before);
        QCOMPARE(folderEntries(program.folder), entries);
        QCOMPARE(program.services.messages, QStringList{Strings::kReport_PrintFailed()});
        QCOMPARE(program.services.explanations.size(), 1);
        const QString explanation = program.services.explanations.first();
        QVERIFY2(explanation.endsWith(QStringLiteral("\n\n") + program.left(older)),
                 qPrintable(explanation));
        QVERIFY2(explanation.startsWith(SafeFiles::reasonText(ENOSPC).left(20)),
                 qPrintable(explanation));
    }

    // A print the printer refused: its failure, titled as the print's
    // whichever way it printed (not as a report's), the printer's reason,
    // and what is left: its job cancelled, or none made when the printer
    // refused before it had one. In English and in German.
    void aRefusedPrintIsTold_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("beforeJob");
        for (const char* language : {"en", "de"})
            for (const char* path : kPaths) {
                const QString p = QString::fromLatin1(path);
                const QString l = QString::fromLatin1(language);
                QTest::addRow("%s, its job cancelled, %s", path, language) << p << l << false;
                QTest::addRow("%s, refused before a job, %s", path, language) << p << l << true;
            }
    }
    void aRefusedPrintIsTold() {
        QFETCH(QString, path);
        QFETCH(QString, language);
        QFETCH(bool, beforeJob);
        Catalogue::setInterfaceLanguage(language);
        const auto english =
            qScopeGuard([] { Catalogue::setInterfaceLanguage(QStringLiteral("en")); });
        Program program;
        PrinterDouble printer;
        program.printer.printerDouble = &printer;
        RecordedHandovers handovers;
        handovers.refusal = QStringLiteral("The printer said no.");
        handovers.beforeJob = beforeJob;
        program.print(path);
        QCOMPARE(handovers.handed.size(), 1);
        QCOMPARE(program.services.messages, QStringList{Strings::kReport_PrintFailed(language)});
        for (const QString& report : {QStringLiteral("report"), QStringLiteral("Bericht")})
            QVERIFY2(!program.services.messages.first().contains(report, Qt::CaseInsensitive),
                     qPrintable(program.services.messages.first()));
        const QString left = beforeJob ? Strings::kReport_NothingPrinted(language)
                                       : Strings::kReport_PrintCancelled(language);
        QCOMPARE(program.services.explanations,
                 QStringList{handovers.refusal + QStringLiteral("\n\n") + left});
    }

    // Why CUPS refused, as the line tells it: its text, or where it gave
    // none, its name of the status; never empty.
    void aRefusalHasAReason_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("text"); // null: none at all
        QTest::addColumn<QString>("reason");
        QTest::newRow("CUPS's text") << 0x0409 << QByteArray("Request Entity Too Large")
                                     << QStringLiteral("Request Entity Too Large");
        QTest::newRow("no text, too large")
            << 0x0409 << QByteArray() << QStringLiteral("client-error-request-value-too-long");
        QTest::newRow("an empty text, not accepting jobs")
            << 0x0506 << QByteArray("") << QStringLiteral("server-error-not-accepting-jobs");
        QTest::newRow("a blank text, an internal error")
            << 0x0500 << QByteArray(" \n") << QStringLiteral("server-error-internal-error");
        QTest::newRow("no text, the service unavailable")
            << 0x0502 << QByteArray() << QStringLiteral("server-error-service-unavailable");
        QTest::newRow("no text, a status CUPS has no name for")
            << 0x04ff << QByteArray() << QStringLiteral("0x04ff");
    }
    void aRefusalHasAReason() {
        QFETCH(int, status);
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        QCOMPARE(PrintTarget::refusal(status, text.isNull() ? nullptr : text.constData()), reason);
    }

    // An error raised in the middle of the print goes on to the caller, and
    // the file goes with it.
    void aPrintBrokenOffByAnErrorLeavesNoPart_data() { pathRows(); }
    void aPrintBrokenOffByAnErrorLeavesNoPart() {
        QFETCH(QString, path);
        Program program;
        QVERIFY(writeFile(program.output, "an older printout"));
        const QStringList entries = folderEntries(program.folder);
        program.throwAtPage = 2;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, program.print(path));
        QCOMPARE(readFile(program.output), QByteArray("an older printout"));
        QCOMPARE(folderEntries(program.folder), entries);
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestPrintFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print_files.moc"
