// A quit signal (SIGTERM, SIGINT, SIGHUP) while a report is being made,
// through the program (report_quit_driver.cpp plays it): a PDF under way is
// cancelled between two pages, and no file is written (an older one of its
// name stays as it was, nothing is left beside it); one whose last page was
// done is kept whole. A printout under way hands nothing to the printer. Either way the
// program ends by itself after the signal (not by its deadline), normally,
// lets go of its data folder, starts no program to show the PDF, and the
// error output says what became of the work.

#include "app/AppCore.h"
#include "text/strings/ExportStrings.h"
#include "text/strings/PrintStrings.h"
#include "text/strings/ReportsStrings.h"

#include "DriverRun.h"
#include "Leftovers.h"
#include "ListData.h"
#include "PdfText.h"
#include "QuitSeed.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

namespace {

constexpr int kAnimals = 3000; // the intake list: some 70 pages

// A run of the driver: what it printed, and how it ended after its signal.
struct Run : DriverRun::Run {
    // The pages the driver counted ("pages: n").
    int pages() const {
        static const QRegularExpression line(QStringLiteral("pages: (\\d+)"));
        return line.match(out).captured(1).toInt();
    }
};

Run runDriver(const QString& work, int signal, int moment) {
    return {
        DriverRun::run({.program = QStringLiteral(REPORT_QUIT_DRIVER),
                        .arguments = {work, QString::number(signal), QString::number(moment)}})};
}

// The signal was sent, the program ended by itself (not by the deadline),
// normally, let go of the data folder, and handed nothing to the system to
// open. How soon it ended is a figure only: the work left proves the stop.
void endedNormally(const Run& run) {
    DriverRun::endedNormally(run);
    if (QTest::currentTestFailed())
        return;
    qInfo("ended %lld ms after the signal", run.endedAfter);
    QVERIFY2(!run.out.contains(QStringLiteral("opened: ")), qPrintable(run.out));
}

} // namespace

class TestSessionReports : public QObject {
    Q_OBJECT

    // The seed of the moments at which the signals come (QuitSeed.h).
    quint32 m_seed = 0;
    QRandomGenerator m_moments;

private Q_SLOTS:
    void initTestCase() {
        m_seed = quitSeed();
        m_moments.seed(m_seed);
    }

    // Pets > PDF > Intake list over a long list, the signal as one of its
    // pages is done (a page of the first twelve, by the seed), or as its
    // last page is done.
    void aPdfAtASignal_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("afterTheLastPage");
        QTest::addColumn<bool>("olderFile"); // of the PDF's name, in Documents
        QTest::newRow("SIGTERM") << int(SIGTERM) << false << true;
        QTest::newRow("SIGINT") << int(SIGINT) << false << true;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false << true;
        QTest::newRow("SIGTERM, no older file") << int(SIGTERM) << false << false;
        QTest::newRow("SIGINT after the last page") << int(SIGINT) << true << true;
    }
    void aPdfAtASignal() {
        QFETCH(int, signal);
        QFETCH(bool, afterTheLastPage);
        QFETCH(bool, olderFile);
        ListHome seed; // in a home of its own
        ListData::seedAnimals(seed, kAnimals);
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        const QString file =
            QDir(documents).filePath(Strings::kMenu_PetPrintIntake() + QStringLiteral(".pdf"));
        if (olderFile)
            QVERIFY(writeFile(file, "older"));

        const int moment = afterTheLastPage ? 0 : int(m_moments.bounded(1, 13));
        qInfo("signal %d, page %d (0: the last)", signal, moment);
        const Run run = runDriver(QStringLiteral("pdf"), signal, moment);
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;

        const QString path = QDir::toNativeSeparators(file);
        if (afterTheLastPage) {
            QCOMPARE(PdfText::pages(file), run.pages());
            QVERIFY2(run.errors.contains(QStringLiteral("Pawtrail: ") +
                                         Strings::kQuit_PdfWritten().arg(path)),
                     qPrintable(run.errors));
            const QString notOpened = Strings::kPDF_NotOpened().section(QStringLiteral("%1"), 1);
            QVERIFY2(!run.errors.contains(notOpened), qPrintable(run.errors));
        } else {
            if (olderFile)
                QCOMPARE(readFile(file), QByteArray("older"));
            const QString left =
                (olderFile ? Strings::kExport_NothingWritten() : Strings::kExport_NoFileWritten())
                    .arg(path);
            QVERIFY2(run.errors.contains(QStringLiteral("Pawtrail: ") +
                                         Strings::kQuit_PdfCancelled() + QLatin1Char(' ') + left),
                     qPrintable(run.errors));
        }
        QCOMPARE(folderEntries(documents), afterTheLastPage || olderFile
                                               ? QStringList{QFileInfo(file).fileName()}
                                               : QStringList());
    }

    // Pets > Print > Intake list and the animal list's Print segment, onto a
    // printer: the signal as one of its pages is done hands nothing over.
    void aPrintoutAtASignal_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<int>("signal");
        QTest::newRow("the intake list, SIGTERM") << QStringLiteral("print") << int(SIGTERM);
        QTest::newRow("the animal list, SIGHUP") << QStringLiteral("list") << int(SIGHUP);
    }
    void aPrintoutAtASignal() {
        QFETCH(QString, work);
        QFETCH(int, signal);
        ListHome seed; // in a home of its own
        ListData::seedAnimals(seed, kAnimals);
        const int moment = int(m_moments.bounded(2, 13));
        qInfo("signal %d, page %d", signal, moment);
        const Run run = runDriver(work, signal, moment);
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        // Nothing reached the printer: no page on it, nothing handed over.
        QVERIFY2(!run.out.contains(QStringLiteral("printer page")), qPrintable(run.out));
        QVERIFY2(!run.out.contains(QStringLiteral("handed over")), qPrintable(run.out));
        QVERIFY2(run.errors.contains(QStringLiteral("Pawtrail: ") +
                                     Strings::kQuit_PrintCancelled() + QLatin1Char(' ') +
                                     Strings::kReport_PrintCancelled()),
                 qPrintable(run.errors));
    }
};

QTEST_GUILESS_MAIN(TestSessionReports)
#include "tst_session_reports.moc"
