// A quit signal (SIGTERM, SIGINT, SIGHUP) while a print goes into a file
// ("Print to File"), through the program (print_file_quit_driver.cpp plays
// it): the report printer's intake list, the list printer's animal list and
// the PDF viewer's Print. A print that stops leaves no part of itself: an
// older file of that name stays byte for byte, or there is none, and nothing
// is left beside it; the error output says so, not that nothing was printed
// (that is a printer's line). A print whose last page was done before the
// signal is kept whole. Each program ends normally after its signal, before
// the program's deadline: what is left proves the stop (an unstopped print
// replaces the older file, or runs into the deadline), and the time from the
// signal to the end is printed, not bounded, since a busy disk slows the end.

#include "app/AppCore.h"
#include "text/strings/ExportStrings.h"
#include "text/strings/ReportsStrings.h"

#include "DriverRun.h"
#include "Leftovers.h"
#include "ListData.h"
#include "PageRun.h"
#include "PdfText.h"
#include "QuitSeed.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

constexpr int kAnimals = 3000; // the intake list and the animal list: some 60 pages
using Run = PageRun;

// Where a driver makes what it prints from (the viewer's PDF): a folder of
// the home, which goes with the suite.
QString scratchFolder() {
    const QString folder = QDir::home().filePath(QStringLiteral("scratch"));
    QDir().mkpath(folder);
    return folder;
}

// The moment the print's line comes after the signal (Run::lineAfter) tells a
// print slow to stop from an end slow to come.
Run runDriver(const QString& work, int signal, int moment, const QString& output) {
    return {DriverRun::run({.program = QStringLiteral(PRINT_FILE_QUIT_DRIVER),
                            .arguments = {work, QString::number(signal), QString::number(moment),
                                          output, scratchFolder()},
                            .timedLine = Strings::kQuit_PrintCancelled().toUtf8()})};
}

using DriverRun::endedNormally;

// The folder the print dialog's file goes into, with a neighbour of its own
// and no print yet.
QString printFolder() {
    const QString folder = QDir::home().filePath(QStringLiteral("prints"));
    QFile::remove(QDir(folder).filePath(QStringLiteral("print.pdf")));
    if (!QDir().mkpath(folder) ||
        !writeFile(QDir(folder).filePath(QStringLiteral("notes.txt")), "kept"))
        return {};
    return folder;
}

} // namespace

class TestSessionPrintFiles : public QObject {
    Q_OBJECT

    quint32 m_seed = 0;
    QRandomGenerator m_moments;
    // One home for every run: the runs read its animals and change none.
    std::unique_ptr<ListHome> m_home;
    QHash<QString, int> m_pages; // of an unstopped print, per work

    // The pages a print of `work` has when nothing stops it (its run once,
    // the signal after it returned): the whole file, its every page done.
    int wholePages(const QString& work) {
        if (m_pages.contains(work))
            return m_pages.value(work);
        const QString file = QDir(printFolder()).filePath(QStringLiteral("print.pdf"));
        const Run run = runDriver(work, SIGTERM, 0, file);
        endedNormally(run);
        const int pages = PdfText::pages(file);
        qInfo("an unstopped %s: %d pages", qPrintable(work), pages);
        if (!QTest::currentTestFailed() && pages > 2 && run.lastPage() == pages &&
            run.out.contains(QStringLiteral("returned")))
            m_pages.insert(work, pages);
        else
            qWarning("an unstopped %s printed %d pages, its last done %d: %s", qPrintable(work),
                     pages, run.lastPage(), qPrintable(run.errors));
        return m_pages.value(work);
    }

private Q_SLOTS:
    void initTestCase() {
        m_seed = quitSeed();
        m_moments.seed(m_seed);
        m_home = std::make_unique<ListHome>();
        ListData::seedAnimals(*m_home, kAnimals);
    }
    void cleanupTestCase() { m_home.reset(); }

    void aPrintToAFileAtASignal_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("afterTheLastPage");
        QTest::addColumn<bool>("olderFile");
        for (const char* work : {"print", "list", "viewer"}) {
            const QString w = QString::fromLatin1(work);
            QTest::addRow("%s, SIGTERM", work) << w << int(SIGTERM) << false << true;
            QTest::addRow("%s, SIGINT", work) << w << int(SIGINT) << false << true;
            QTest::addRow("%s, SIGHUP", work) << w << int(SIGHUP) << false << true;
            QTest::addRow("%s, SIGTERM, no older file", work)
                << w << int(SIGTERM) << false << false;
            QTest::addRow("%s, SIGHUP after the last page", work)
                << w << int(SIGHUP) << true << true;
        }
    }
    void aPrintToAFileAtASignal() {
        QFETCH(QString, work);
        QFETCH(int, signal);
        QFETCH(bool, afterTheLastPage);
        QFETCH(bool, olderFile);
        const int pages = wholePages(work);
        QVERIFY2(pages > 2, "no whole print to compare with");

        const QString folder = printFolder();
        const QString file = QDir(folder).filePath(QStringLiteral("print.pdf"));
        if (olderFile)
            QVERIFY(writeFile(file, "an older printout"));
        const QByteArray older = fileHash(file);
        const QStringList before = folderEntries(folder);

        const int moment = afterTheLastPage ? pages : int(m_moments.bounded(1, qMin(pages, 13)));
        qInfo("%s, signal %d at page %d of %d", qPrintable(work), signal, moment, pages);
        const Run run = runDriver(work, signal, moment, file);
        qInfo("ended %lld ms after the signal (its line after %lld ms)", run.endedAfter,
              run.lineAfter);
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(run.lastPage(), moment);

        const QString cancelled = Strings::kQuit_PrintCancelled();
        if (afterTheLastPage) {
            QCOMPARE(PdfText::pages(file), pages);
            QVERIFY2(!run.errors.contains(cancelled), qPrintable(run.errors));
            QCOMPARE(folderEntries(folder),
                     QStringList() << QStringLiteral("notes.txt") << QStringLiteral("print.pdf"));
            return;
        }
        if (olderFile)
            QCOMPARE(fileHash(file), older);
        else
            QVERIFY(!QFile::exists(file));
        QCOMPARE(folderEntries(folder), before);
        const QString left =
            (olderFile ? Strings::kExport_NothingWritten() : Strings::kExport_NoFileWritten())
                .arg(QDir::toNativeSeparators(file));
        QVERIFY2(
            run.errors.contains(QStringLiteral("Pawtrail: ") + cancelled + QLatin1Char(' ') + left),
            qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(Strings::kReport_PrintCancelled()), qPrintable(run.errors));
    }
};

QTEST_GUILESS_MAIN(TestSessionPrintFiles)
#include "tst_session_print_files.moc"
