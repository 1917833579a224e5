// A quit signal (SIGTERM, SIGINT, SIGHUP) while Qt's own print dialog asks
// whether to replace the file it was aimed at, through the program
// (print_dialog_driver.cpp plays it): the report printer, the list printer
// and the PDF viewer's Print. The signal closes the question unanswered,
// which Qt's dialog takes as leave to print; the program takes the dialog
// as cancelled. It ends normally, before its deadline (the time from the
// signal to the end is printed, not bounded: a busy disk slows the end), the
// older file is as it was and nothing is left beside it, and nothing is said
// of a printout, as none began.

#include "app/AppCore.h"
#include "text/strings/PrintStrings.h"
#include "text/strings/ReportsStrings.h"

#include "DriverRun.h"
#include "Leftovers.h"
#include "ListData.h"
#include "PdfPages.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>

namespace {

// The driver says "signalled" once the question is there: on a busy machine
// the window alone may take many seconds to come.
DriverRun::Run runDriver(const QStringList& arguments) {
    return DriverRun::run({.program = QStringLiteral(PRINT_DIALOG_DRIVER), .arguments = arguments});
}

} // namespace

class TestSessionPrintDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theQuestionClosedBySignalPrintsNothing_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<int>("signal");
        const std::pair<const char*, int> signals_[] = {
            {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
        for (const char* work : {"report", "list", "viewer"})
            for (const auto& [name, signal] : signals_)
                QTest::addRow("%s, %s", work, name) << QString::fromLatin1(work) << signal;
    }
    void theQuestionClosedBySignalPrintsNothing() {
        QFETCH(QString, work);
        QFETCH(int, signal);
        ListHome seed; // in a home of its own
        {
            Database::Transaction transaction(seed.db());
            for (int animal = 1; animal <= 40; ++animal)
                ListData::pet(seed.db(),
                              {{QStringLiteral("name"), QStringLiteral("Stored %1").arg(animal)},
                               {QStringLiteral("intake_day"),
                                QDate(2020, 1, 1).addDays(animal).toString(Qt::ISODate)}});
            transaction.commit();
        }
        seed.db().close();

        const QString folder = QDir(seed.home.path()).filePath(QStringLiteral("prints"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = QDir(folder).filePath(QStringLiteral("print.pdf"));
        writePdfPages(file, 1, QStringLiteral("Older page"));
        const QByteArray older = fileHash(file);
        const QStringList listing = folderEntries(folder);
        QStringList arguments{work, QString::number(signal), file};
        if (work == QLatin1String("viewer")) {
            const QString shown = QDir(seed.home.path()).filePath(QStringLiteral("shown.pdf"));
            writePdfPages(shown, 5);
            arguments.append(shown);
        }

        const DriverRun::Run run = runDriver(arguments);
        qInfo("%s\nended %lld ms after the signal", qPrintable(run.out.trimmed()), run.endedAfter);
        QVERIFY2(run.reached, qPrintable(run.unreached));
        QVERIFY2(run.out.contains(QStringLiteral("question: ")) &&
                     run.out.contains(QStringLiteral("aimed: ")),
                 qPrintable(run.out));
        DriverRun::endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!run.out.contains(QStringLiteral("opened: ")), qPrintable(run.out));

        QCOMPARE(fileHash(file), older);
        QCOMPARE(folderEntries(folder), listing);
        for (const QString& line :
             {Strings::kQuit_PrintCancelled(), Strings::kReport_PrintCancelled(),
              Strings::kReport_PrintFailed()})
            QVERIFY2(!run.errors.contains(line), qPrintable(run.errors));
    }
};

QTEST_MAIN(TestSessionPrintDialog)
#include "tst_session_print_dialog.moc"
