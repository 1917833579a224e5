// The report commands once a quit signal has come (the services unattended
// from then on), whichever of them runs: each of the nine PDFs stops between
// two bands and writes no file (an older one stays as it was, nothing is
// left beside it), and one whose last page was done before the signal is
// kept whole and not opened; every printout (the print commands, a page's
// rows through the report printer, a list through the list printer) stops
// between two pages and its job is aborted. Each tells what became of it.
// Their runs with nobody at the desktop are the same as before otherwise.

#include "FakePrintDialogs.h"
#include "FakeServices.h"
#include "Leftovers.h"
#include "ListData.h"
#include "PdfText.h"
#include "PrinterDouble.h"
#include "RecordedHandovers.h"
#include "RecordingDialogs.h"
#include "StartedProgram.h"
#include "TestFiles.h"
#include "TestHome.h"

#include "app/widgets/App.h"
#include "app/widgets/PrintTarget.h"
#include "app/widgets/myListBox.h"
#include "db/PeopleFilterQuery.h"
#include "db/PetFilterQuery.h"
#include "dialogs/ReportPrinter.h"
#include "mainwindow/MainWindow.h"
#include "reports/widgets/ReportCommands.h"
#include "text/strings/ExportStrings.h"
#include "text/strings/PrintStrings.h"
#include "text/strings/ReportsStrings.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <memory>

namespace {

// A started program whose lists and one animal's reports run over several
// pages, its dialogs and printer answered by the test.
struct Program : StartedProgram {
    RecordingDialogs dialogs;
    FakePrintDialogs printer;
    PrinterDouble job;
    RecordedHandovers handovers; // what reached the printer
    std::unique_ptr<MainWindow> window;
    int pagesDone = 0; // the last page done of the latest run

    Program() {
        services.fixedNow = QDateTime(QDate(2024, 3, 7), QTime(9, 0));
        printer.printerDouble = &job;
        fill();
        window = std::make_unique<MainWindow>(app()->windowServices());
        window->mCurrentPetGUID = rex;
        ReportCommands::setPageHook([this](int page) {
            pagesDone = page;
            if (page == signalAtPage)
                services.endUnattended();
        });
    }
    ~Program() { ReportCommands::setPageHook({}); }

    // The quit signal comes when this page (from 1) is done; 0: never.
    int signalAtPage = 0;
    QString rex;

    // 150 animals, 120 people, and Rex with 60 rows of each kind.
    void fill() {
        Transaction transaction(db());
        rex = ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Rex")},
                                   {QStringLiteral("intake_day"), QStringLiteral("2023-01-01")},
                                   {QStringLiteral("rehome_day"), QStringLiteral("2024-01-01")}});
        for (int i = 1; i <= 150; ++i)
            ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Name%1").arg(i)},
                                 {QStringLiteral("intake_day"),
                                  QDate(2023, 1, 1).addDays(i).toString(Qt::ISODate)},
                                 {QStringLiteral("rehome_day"),
                                  QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate)}});
        for (int i = 1; i <= 120; ++i)
            ListData::person(db(), {{QStringLiteral("lastname"), QStringLiteral("Last%1").arg(i)}});
        for (int i = 1; i <= 60; ++i) {
            const QString day = QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate);
            const QVariantMap owned{{QStringLiteral("pet_GUID"), rex},
                                    {QStringLiteral("date"), day}};
            for (const char* table : {"treatment", "test", "diary"})
                ListData::insert(db(), QString::fromLatin1(table), owned);
            ListData::insert(db(), QStringLiteral("medication"),
                             {{QStringLiteral("pet_GUID"), rex},
                              {QStringLiteral("medication"), QStringLiteral("Drops")},
                              {QStringLiteral("date_start"), day},
                              {QStringLiteral("date_end"), QStringLiteral("2067-08-16")}});
        }
        transaction.commit();
    }

    // Runs the menu command of `item`, its filter answered with every row.
    bool run(const QString& item) {
        if (item.startsWith(QLatin1String("PetP")) && item.endsWith(QLatin1String("List")))
            dialogs.filterAnswers = {{QStringLiteral("SELECT ") + PetFilterQuery::columns() +
                                          QStringLiteral(" FROM pet ORDER BY petID"),
                                      {}}};
        else if (item.startsWith(QLatin1String("People")))
            dialogs.filterAnswers = {{QStringLiteral("SELECT ") + PeopleFilterQuery::columns() +
                                          QStringLiteral(" FROM people ORDER BY lastname"),
                                      {}}};
        pagesDone = 0;
        return runCommand(item);
    }

    // The file the PDF command `item` writes.
    QString pdfFile(const QString& item) const {
        static const QHash<QString, QString> titles{
            {QStringLiteral("PetPDFList"), Strings::kMenu_PetPrintList()},
            {QStringLiteral("PetPDFIntake"), Strings::kMenu_PetPrintIntake()},
            {QStringLiteral("PetPDFRehome"), Strings::kMenu_PetPrintRehome()},
            {QStringLiteral("PeoplePDFList"), Strings::kMenu_PeoplePrintList()},
            {QStringLiteral("PetPDFData"), Strings::kMenu_PetPrintData() + QStringLiteral("_Rex")},
            {QStringLiteral("PetPDFTreatment"),
             Strings::kMenu_PetPrintTreatment() + QStringLiteral("_Rex")},
            {QStringLiteral("PetPDFMedic"),
             Strings::kMenu_PetPrintMedic() + QStringLiteral("_Rex")},
            {QStringLiteral("PetPDFTest"), Strings::kMenu_PetPrintTest() + QStringLiteral("_Rex")},
            {QStringLiteral("PetPDFDiary"),
             Strings::kMenu_PetPrintDiary() + QStringLiteral("_Rex")},
        };
        return QDir(documents()).filePath(titles.value(item) + QStringLiteral(".pdf"));
    }
};

const char* const kPdfCommands[] = {"PetPDFList",    "PetPDFIntake", "PetPDFRehome",
                                    "PeoplePDFList", "PetPDFData",   "PetPDFTreatment",
                                    "PetPDFMedic",   "PetPDFTest",   "PetPDFDiary"};
const char* const kPrintCommands[] = {"PetPrintList",    "PetPrintIntake", "PetPrintRehome",
                                      "PeoplePrintList", "PetPrintData",   "PetPrintTreatment",
                                      "PetPrintMedic",   "PetPrintTest",   "PetPrintDiary"};

} // namespace

class TestReportQuit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The signal once the first page is done: no page after it, no file in
    // Documents but an older one of that name as it was, nothing opened, and
    // the error output says that the PDF was cancelled and what is left.
    void aPdfStopsAtTheSignal_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("older"); // a file of that name stands in Documents
        for (const char* item : kPdfCommands)
            QTest::addRow("%s", item) << QString::fromLatin1(item) << true;
        for (const char* item : {"PetPDFIntake", "PetPDFDiary"})
            QTest::addRow("%s, no older file", item) << QString::fromLatin1(item) << false;
    }
    void aPdfStopsAtTheSignal() {
        QFETCH(QString, item);
        QFETCH(bool, older);
        Program program;
        const QString file = program.pdfFile(item);
        QVERIFY(QDir().mkpath(documents()));
        if (older)
            QVERIFY(writeFile(file, "older"));
        program.signalAtPage = 1;

        QVERIFY(program.run(item));
        QCOMPARE(program.pagesDone, 1);
        QCOMPARE(folderEntries(documents()),
                 older ? QStringList{QFileInfo(file).fileName()} : QStringList());
        if (older)
            QCOMPARE(readFile(file), QByteArray("older"));
        QVERIFY(program.services.launched.isEmpty());
        QCOMPARE(program.services.messages, QStringList{Strings::kQuit_PdfCancelled()});
        const QString left =
            older ? Strings::kExport_NothingWritten() : Strings::kExport_NoFileWritten();
        QCOMPARE(program.services.explanations,
                 QStringList{left.arg(QDir::toNativeSeparators(file))});
    }

    // The signal as the last page is done: the file is whole (it replaced
    // the older one) and stays, it is not opened, and the error output says
    // so, not that no program was found to show it.
    void aPdfDoneBeforeTheSignalIsKept_data() {
        QTest::addColumn<QString>("item");
        for (const char* item : kPdfCommands)
            QTest::newRow(item) << QString::fromLatin1(item);
    }
    void aPdfDoneBeforeTheSignalIsKept() {
        QFETCH(QString, item);
        Program program;
        const QString file = program.pdfFile(item);
        QVERIFY(program.run(item)); // with somebody there: made and opened
        const int pages = program.pagesDone;
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
        QCOMPARE(program.services.launched.size(), 1);
        QVERIFY(writeFile(file, "older"));

        program.signalAtPage = pages;
        QVERIFY(program.run(item));
        QCOMPARE(program.pagesDone, pages);
        QCOMPARE(PdfText::pages(file), pages);
        QCOMPARE(folderEntries(documents()), QStringList{QFileInfo(file).fileName()});
        QCOMPARE(program.services.launched.size(), 1);
        QCOMPARE(program.services.messages,
                 QStringList{Strings::kQuit_PdfWritten().arg(QDir::toNativeSeparators(file))});
    }

    // Every print run: the signal as the second page is done ends the run
    // before a third, hands nothing to the printer, and says that the
    // printout was cancelled.
    void aPrintoutIsAbortedAtTheSignal_data() {
        QTest::addColumn<QString>("print");
        for (const char* item : kPrintCommands)
            QTest::newRow(item) << QString::fromLatin1(item);
        QTest::newRow("a page's rows") << QStringLiteral("rows");
        QTest::newRow("a list as shown") << QStringLiteral("list");
    }
    void aPrintoutIsAbortedAtTheSignal() {
        QFETCH(QString, print);
        Program program;
        int pagesDone = 0;
        PrintTarget::setPageHook([&](int page) {
            pagesDone = page;
            if (page == 2)
                program.services.endUnattended();
        });
        const auto noHook = qScopeGuard([] { PrintTarget::setPageHook({}); });
        myListBox list;
        if (print == QLatin1String("rows")) {
            const RowSet rows =
                program.db().select(QStringLiteral("SELECT * FROM pet ORDER BY intake_day DESC"));
            QVERIFY(!ReportPrinter::get().printRows(ReportPrinter::Kind::IntakeReport, rows));
        } else if (print == QLatin1String("list")) {
            list.setColumnCount(2);
            for (int row = 0; row < 300; ++row)
                list.AddRow({QStringLiteral("Row %1").arg(row), QStringLiteral("Dog")});
            QVERIFY(ReportPrinter::get().printList(list));
        } else {
            QVERIFY(program.run(print));
        }
        QCOMPARE(program.printer.printDialogs, 1);
        QCOMPARE(pagesDone, 2);
        QCOMPARE(program.handovers.handed.size(), 0);
        QCOMPARE(program.job.pages, 0);
        QCOMPARE(program.services.messages, QStringList{Strings::kQuit_PrintCancelled()});
        QCOMPARE(program.services.explanations, QStringList{Strings::kReport_PrintCancelled()});
    }

    // Without a signal the same runs hand every page to the printer, once.
    void aPrintoutWithoutASignalIsWhole() {
        Program program;
        QVERIFY(program.run(QStringLiteral("PetPrintIntake")));
        QCOMPARE(program.handovers.handed.size(), 1);
        QVERIFY(program.handovers.handed.first().pages() > 2);
        QCOMPARE(program.job.pages, 0);
        QVERIFY(program.services.messages.isEmpty());
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestReportQuit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_quit.moc"
