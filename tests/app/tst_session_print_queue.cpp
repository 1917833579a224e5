// A print onto a printer, through the program (print_queue_driver.cpp plays
// it) and a CUPS server of the test's own (CupsServer.h: a raw queue onto a
// file device, the default printer; the spool keeps each job's document):
// the report printer's intake list, the list printer's animal list and the
// PDF viewer's Print. A print is whole or not at all: one stopped by a quit
// signal (SIGTERM, SIGINT, SIGHUP) at a page, or ended by an error raised
// part-way, hands nothing to the server (no job completed or pending,
// nothing spooled) and leaves no temporary file; the stop says that nothing
// of it was printed. A print that cannot be handed over (the queue refuses
// jobs, or it or the print service is gone after the dialog, or the server
// refuses the document at its end) or whose file fails (a write or the
// sync) is told as the print's failure with its reason and what is left,
// in English and in German, and nothing reaches the printer; the handover
// itself cancels a job whose document the server refused or that could not
// be read whole. A print not stopped is one job, named by the document's
// title, of the pages drawn once, with the page size, orientation, copies
// and collation chosen; its words stand where a print onto the same queue
// put them before (data/print_queue_words.tsv;
// PAWTRAIL_RECORD_PRINT_QUEUE=<file> writes that record anew). The
// program's own print dialog (Qt's) offers no choice of pages for a queue,
// and no range reaches it: every page is printed.

#include "app/AppCore.h"
#include "app/widgets/PrintTarget.h"
#include "base/SafeFiles.h"
#include "base/Services.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/ReportsStrings.h"

#include "CupsServer.h"
#include "DriverRun.h"
#include "Leftovers.h"
#include "ListData.h"
#include "PageRun.h"
#include "Patience.h"
#include "PdfText.h"
#include "QuitSeed.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QPageSize>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>

namespace {

constexpr int kAnimals = 400; // the intake list and the animal list: some 8 pages
const QString kQueue = QStringLiteral("shelter_office");
const QString kColourQueue = QStringLiteral("shelter_colour"); // prints grey too
constexpr int kWordsPage = 2;                                  // the page whose words are compared

using Run = PageRun;
using DriverRun::endedNormally;

// The words of a page as the record keeps them, one line each; today's
// date, which the report's foot shows, as one "<today>" at its first word's
// place (its width changes with the month).
QStringList wordLines(const QString& work, const QList<PdfText::Word>& words) {
    const QStringList today = QLocale(QLocale::English)
                                  .toString(QDate::currentDate(), QStringLiteral("d MMM yyyy"))
                                  .split(QLatin1Char(' '));
    QStringList lines;
    for (qsizetype index = 0; index < words.size(); ++index) {
        const PdfText::Word& word = words.at(index);
        QString text = word.text;
        QRectF box = word.box;
        if (index + today.size() <= words.size() &&
            std::equal(
                today.cbegin(), today.cend(), words.cbegin() + index,
                [](const QString& part, const PdfText::Word& w) { return part == w.text; })) {
            text = QStringLiteral("<today>");
            box.setRight(box.left());
            index += today.size() - 1;
        }
        lines.append(QStringLiteral("%1\tword\t%2\t%3\t%4\t%5\t%6")
                         .arg(work, text)
                         .arg(box.left(), 0, 'f', 1)
                         .arg(box.top(), 0, 'f', 1)
                         .arg(box.right(), 0, 'f', 1)
                         .arg(box.bottom(), 0, 'f', 1));
    }
    return lines;
}

// The pictures a page shows (pdfimages -list: their sizes in pixels), one
// line each: the viewer prints each page as one.
QStringList imageLines(const QString& work, const QString& pdf, int page) {
    const QString list =
        PdfText::run(QStringLiteral("pdfimages"),
                     {QStringLiteral("-list"), QStringLiteral("-f"), QString::number(page),
                      QStringLiteral("-l"), QString::number(page), pdf});
    QStringList lines;
    for (const QString& line : list.split(QLatin1Char('\n')).mid(2)) {
        const QStringList cells = line.simplified().split(QLatin1Char(' '));
        if (cells.size() > 5)
            lines.append(QStringLiteral("%1\timage\t%2\t%3\t%4")
                             .arg(work, cells.at(3), cells.at(4), cells.at(5)));
    }
    return lines;
}

// The pages of a spooled document: their count, and each page's size in
// points as pdfinfo reads it.
QList<QSizeF> pageSizes(const QString& pdf) {
    const int count = PdfText::pages(pdf);
    if (count == 0)
        return {};
    const QString info = PdfText::run(QStringLiteral("pdfinfo"),
                                      {QStringLiteral("-f"), QStringLiteral("1"),
                                       QStringLiteral("-l"), QString::number(count), pdf});
    static const QRegularExpression size(
        QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
        QRegularExpression::MultilineOption);
    QList<QSizeF> sizes;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return sizes;
}

// A document whose reading fails after its first `good` bytes of `size`,
// as a file whose disk breaks, with `error` as its reason.
class BreakingDocument final : public QIODevice {
public:
    BreakingDocument(qint64 size, qint64 good, QString error)
        : mSize(size), mGood(good), mError(std::move(error)) {}
    qint64 size() const override { return mSize; }

protected:
    qint64 readData(char* data, qint64 most) override {
        if (pos() >= mGood) {
            setErrorString(mError);
            return -1;
        }
        const qint64 count = std::min(most, mGood - pos());
        std::fill_n(data, count, '%');
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 mSize;
    qint64 mGood;
    QString mError;
};

} // namespace

class TestSessionPrintQueue : public QObject {
    Q_OBJECT

    quint32 m_seed = 0;
    QRandomGenerator m_moments;
    std::unique_ptr<ListHome> m_home;
    std::unique_ptr<QTemporaryDir> m_cupsFolder;
    std::unique_ptr<CupsServer> m_cups;
    CupsServer* m_server = nullptr; // whose jobs a row reads: the suite's, or the row's own
    QHash<QString, int> m_pages;    // of an unstopped print, per work
    QStringList m_record;           // what a recording run writes
    int m_lastJob = 0;              // the highest job id before the row's run

    // The folder the program's temporary files go into (TMPDIR).
    QString temporary() const { return QDir::home().filePath(QStringLiteral("tmp")); }
    QString runtime() const { return QDir::home().filePath(QStringLiteral("runtime")); }

    // The driver onto `server` (the suite's own when none), speaking
    // `language` ("de" or English).
    Run runDriver(const QString& work, int signal, int moment, const QStringList& choices = {},
                  const QString& queue = kQueue, const QString& language = {},
                  CupsServer* server = nullptr) {
        QProcessEnvironment env = (server ? server : m_cups.get())->environment(QDir::homePath());
        env.insert(QStringLiteral("TMPDIR"), temporary());
        // Qt's runtime folder elsewhere, so that the temporary one shows
        // only what a print leaves.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        if (language == QLatin1String("de")) {
            for (const char* variable : {"LC_ALL", "LANG"})
                env.insert(QLatin1String(variable), QStringLiteral("de_DE.UTF-8"));
            env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
        }
        const Run run{DriverRun::run({.program = QStringLiteral(PRINT_QUEUE_DRIVER),
                                      .arguments = QStringList{work, QString::number(signal),
                                                               QString::number(moment), queue} +
                                                   choices,
                                      .base = env})};
        qInfo("ended %lld ms after the signal", run.endedAfter);
        return run;
    }

    // The jobs that came since the row began, once none of them is pending:
    // a job handed over before the end is completed soon after.
    QList<CupsServer::Job> newJobs(CupsServer::Which which) {
        QList<CupsServer::Job> found;
        for (const CupsServer::Job& job : m_server->jobs(which))
            if (job.value(QStringLiteral("job-id")).toInt() > m_lastJob)
                found.append(job);
        return found;
    }
    QList<CupsServer::Job> completedJobs() {
        Patience::Watch watch("the server's pending jobs to complete", __FILE__, __LINE__);
        while (!newJobs(CupsServer::NotCompleted).isEmpty()) {
            if (!watch.goOn())
                return {};
        }
        return newJobs(CupsServer::Completed);
    }
    int highestJob() {
        int highest = m_lastJob;
        for (const CupsServer::Which which : {CupsServer::Completed, CupsServer::NotCompleted})
            for (const CupsServer::Job& job : m_server->jobs(which))
                highest = qMax(highest, job.value(QStringLiteral("job-id")).toInt());
        return highest;
    }

    // The program's temporary folder holds nothing of it.
    void noTemporaryFile() {
        const QStringList left = folderEntries(temporary());
        QVERIFY2(left.isEmpty(),
                 qPrintable(QStringLiteral("left: ") + left.join(QLatin1Char(' '))));
    }

    // Nothing reached the server, and the program left nothing of its own.
    void nothingHandedOver(const QStringList& spooledBefore) {
        QCOMPARE(newJobs(CupsServer::NotCompleted).size(), 0);
        const QList<CupsServer::Job> done = newJobs(CupsServer::Completed);
        QVERIFY2(done.isEmpty(),
                 qPrintable(QStringLiteral("a job of %1 pages reached the server")
                                .arg(done.isEmpty() ? 0
                                                    : PdfText::pages(m_server->document(
                                                          done.first().value("job-id"))))));
        // (A queue removed takes its older jobs' documents with it.)
        for (const QString& document : m_server->spooled())
            QVERIFY2(spooledBefore.contains(document), qPrintable(document));
        noTemporaryFile();
    }

    // The job of a print not stopped: one, completed, its document whole.
    CupsServer::Job theOneJob(const Run& run, QString* document) {
        const QList<CupsServer::Job> jobs = completedJobs();
        if (jobs.size() != 1) {
            qWarning("%lld jobs: %s", qlonglong(jobs.size()), qPrintable(run.errors));
            return {};
        }
        *document = m_server->document(jobs.first().value(QStringLiteral("job-id")));
        return jobs.first();
    }

    // The failure the run told on the error output (the signal closed its
    // box), from its title to what it says is left, `left`; empty, the
    // row failed, when it told none. Its title is the print's, whichever
    // way it printed: nothing is said of a report.
    QString toldFailure(const Run& run, const QString& language, const QString& left) {
        const QString title = Services::errorLine(Strings::kReport_PrintFailed(language));
        const qsizetype start = run.errors.indexOf(title);
        const qsizetype end = start < 0 ? -1 : run.errors.indexOf(left, start);
        if (end < 0) {
            qWarning("no failure told as \"%s\" … \"%s\": %s", qPrintable(title), qPrintable(left),
                     qPrintable(run.errors));
            return {};
        }
        const QString message = run.errors.mid(start, end + left.size() - start);
        qInfo("told: %s", qPrintable(message));
        for (const QString& report : {QStringLiteral("report"), QStringLiteral("Bericht")})
            if (message.contains(report, Qt::CaseInsensitive)) {
                qWarning("a print's failure told as a report's: %s", qPrintable(message));
                return {};
            }
        return message;
    }

    int wholePages(const QString& work) {
        if (m_pages.contains(work))
            return m_pages.value(work);
        m_lastJob = highestJob();
        const Run run = runDriver(work, SIGTERM, 0);
        endedNormally(run);
        QString document;
        theOneJob(run, &document);
        const int pages = document.isEmpty() ? 0 : PdfText::pages(document);
        qInfo("an unstopped %s: %d pages", qPrintable(work), pages);
        if (pages > kWordsPage && run.lastPage() == pages)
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
        // A short path: the server's socket is named in it.
        m_cupsFolder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/pawtrail-cups-XXXXXX"));
        QVERIFY(m_cupsFolder->isValid());
        m_cups = std::make_unique<CupsServer>(m_cupsFolder->path());
        QVERIFY2(m_cups->start(), qPrintable(m_cups->error()));
        QVERIFY2(m_cups->addColourQueue(kColourQueue), qPrintable(m_cups->error()));
        QVERIFY2(m_cups->addQueue(kQueue), qPrintable(m_cups->error()));
        QVERIFY(QDir().mkpath(temporary()));
        QVERIFY(QDir().mkpath(runtime()));
        QVERIFY(QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner));
    }
    void init() {
        m_server = m_cups.get();
        QVERIFY2(m_cups->addQueue(kQueue), qPrintable(m_cups->error())); // back after a removal
        QVERIFY2(m_cups->accept(kQueue), qPrintable(m_cups->error()));
        m_lastJob = highestJob();
    }
    void cleanupTestCase() {
        const QByteArray record = qgetenv("PAWTRAIL_RECORD_PRINT_QUEUE");
        if (!record.isEmpty() && !m_record.isEmpty()) {
            QFile file(QString::fromLocal8Bit(record));
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write((m_record.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        }
        if (m_cups && QTest::currentTestFailed())
            qInfo("%s", qPrintable(m_cups->log()));
        m_cups.reset();
        m_home.reset();
    }

    // A quit signal at a page: nothing of the print reaches the printer; a
    // signal after the last page: all of it, as one job.
    void aPrintAtASignal_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("afterTheLastPage");
        for (const char* work : {"print", "list", "viewer"}) {
            const QString w = QString::fromLatin1(work);
            QTest::addRow("%s, SIGTERM", work) << w << int(SIGTERM) << false;
            QTest::addRow("%s, SIGINT", work) << w << int(SIGINT) << false;
            QTest::addRow("%s, SIGHUP", work) << w << int(SIGHUP) << false;
            QTest::addRow("%s, SIGTERM after the last page", work) << w << int(SIGTERM) << true;
        }
    }
    void aPrintAtASignal() {
        QFETCH(QString, work);
        QFETCH(int, signal);
        QFETCH(bool, afterTheLastPage);
        const int pages = wholePages(work);
        QVERIFY2(pages > 2, "no whole print to compare with");
        m_lastJob = highestJob();
        const QStringList spooled = m_cups->spooled();

        const int moment = afterTheLastPage ? pages : int(m_moments.bounded(1, qMin(pages, 13)));
        qInfo("%s, signal %d at page %d of %d", qPrintable(work), signal, moment, pages);
        const Run run = runDriver(work, signal, moment);
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(run.lastPage(), moment);

        const QString stopped =
            Services::errorLine(Strings::kQuit_PrintCancelled(), Strings::kReport_PrintCancelled());
        if (afterTheLastPage) {
            QString document;
            theOneJob(run, &document);
            QVERIFY2(!document.isEmpty(), qPrintable(run.errors));
            QCOMPARE(PdfText::pages(document), pages);
            QVERIFY2(!run.errors.contains(Strings::kQuit_PrintCancelled()), qPrintable(run.errors));
            noTemporaryFile();
            return;
        }
        nothingHandedOver(spooled);
        QVERIFY2(run.errors.contains(stopped), qPrintable(run.errors));
    }

    // An error raised part-way: nothing reaches the printer, and the error
    // goes on to the print's caller.
    void anErrorPartWay_data() {
        QTest::addColumn<QString>("work");
        for (const char* work : {"print", "list", "viewer"})
            QTest::newRow(work) << QString::fromLatin1(work);
    }
    void anErrorPartWay() {
        QFETCH(QString, work);
        const int pages = wholePages(work);
        QVERIFY2(pages > 2, "no whole print to compare with");
        m_lastJob = highestJob();
        const QStringList spooled = m_cups->spooled();
        const int moment = int(m_moments.bounded(1, qMin(pages, 13)));
        qInfo("%s, an error at page %d of %d", qPrintable(work), moment, pages);
        const Run run = runDriver(work, SIGTERM, moment, {QStringLiteral("throw")});
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(run.lastPage(), moment);
        QVERIFY2(run.out.contains(QStringLiteral("error: broken off")), qPrintable(run.out));
        completedJobs();
        nothingHandedOver(spooled);
    }

    // A print that cannot be handed over, or whose file fails: told as the
    // print's failure (whichever way it prints), with its reason, and
    // nothing reaches the printer. A printer that refused before it had a
    // job of it (the queue refuses jobs, or is gone after the dialog, or
    // the print service is) cancelled none; a print that failed on its way
    // to the printer was cancelled. In English and in German.
    void aPrintNotHandedOver_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("reason"); // a part of the reason told
        QTest::addColumn<bool>("jobCancelled");
        const QString nobody = QDir::home().filePath(QStringLiteral("nobody.sock"));
        const auto row = [&](const char* work, const char* fault, const QString& language) {
            const QString f = QString::fromLatin1(fault);
            QString reason = kQueue; // CUPS's own words name the queue
            if (f == QLatin1String("remove"))
                reason = Strings::kReport_PrinterGone(language).arg(kQueue);
            else if (f == QLatin1String("unreachable"))
                reason = Strings::kReport_ServiceUnreachable(language).arg(nobody);
            else if (f == QLatin1String("write"))
                reason = Strings::kError_WriteDiskFull(language);
            else if (f == QLatin1String("sync"))
                reason = SafeFiles::reasonText(EIO);
            const char* told = f == QLatin1String("reject")        ? "the queue refuses jobs"
                               : f == QLatin1String("remove")      ? "the queue is gone"
                               : f == QLatin1String("unreachable") ? "the print service is gone"
                               : f == QLatin1String("write")       ? "a write fails"
                                                                   : "the sync fails";
            QTest::addRow("%s, %s%s", work, told, language.isEmpty() ? "" : ", in German")
                << QString::fromLatin1(work) << f << language << reason
                << (f == QLatin1String("write") || f == QLatin1String("sync"));
        };
        for (const char* work : {"print", "list", "viewer"})
            for (const char* fault : {"reject", "remove", "unreachable", "write", "sync"})
                row(work, fault, {});
        const QString de = QStringLiteral("de");
        row("print", "reject", de);
        row("list", "remove", de);
        row("viewer", "unreachable", de);
        row("viewer", "write", de);
    }
    void aPrintNotHandedOver() {
        QFETCH(QString, work);
        QFETCH(QString, fault);
        QFETCH(QString, language);
        QFETCH(QString, reason);
        QFETCH(bool, jobCancelled);
        const QStringList spooled = m_cups->spooled();
        if (fault == QLatin1String("reject"))
            QVERIFY2(m_cups->reject(kQueue), qPrintable(m_cups->error()));
        const Run run = runDriver(
            work, SIGTERM, 0, fault == QLatin1String("reject") ? QStringList() : QStringList{fault},
            kQueue, language);
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.out.contains(QStringLiteral("returned")), qPrintable(run.out));
        nothingHandedOver(spooled);
        QVERIFY2(run.out.contains(QStringLiteral("box")), qPrintable(run.out + run.errors));
        const QString left = jobCancelled ? Strings::kReport_PrintCancelled(language)
                                          : Strings::kReport_NothingPrinted(language);
        const QString message = toldFailure(run, language, left);
        QVERIFY2(message.contains(reason, Qt::CaseInsensitive), qPrintable(run.errors));
    }

    // A server that refuses the document at its end (larger than the
    // requests it takes): the print is told as failed, with the server's
    // reason, and its job is cancelled: nothing of it is printed.
    void aDocumentRefusedAtItsEnd_data() {
        QTest::addColumn<QString>("work");
        for (const char* work : {"print", "list", "viewer"})
            QTest::newRow(work) << QString::fromLatin1(work);
    }
    void aDocumentRefusedAtItsEnd() {
        QFETCH(QString, work);
        // A server of the row's own, which takes requests of at most 8 KB:
        // the jobs' own and the queue's, not a document of a page.
        QTemporaryDir folder(QStringLiteral("/tmp/pawtrail-cups-XXXXXX"));
        QVERIFY(folder.isValid());
        CupsServer small(folder.path());
        small.addConfiguration(QStringLiteral("MaxRequestSize 8k"));
        QVERIFY2(small.start(), qPrintable(small.error()));
        QVERIFY2(small.addQueue(kQueue), qPrintable(small.error()));
        m_server = &small;
        m_lastJob = 0;
        const QStringList spooled = small.spooled();

        const Run run = runDriver(work, SIGTERM, 0, {}, kQueue, {}, &small);
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.out.contains(QStringLiteral("returned")), qPrintable(run.out));
        QVERIFY(run.lastPage() > 0);
        nothingHandedOver(spooled);
        QVERIFY2(run.out.contains(QStringLiteral("box")), qPrintable(run.out + run.errors));
        const QString message = toldFailure(run, {}, Strings::kReport_PrintCancelled());
        QVERIFY2(message.contains(QStringLiteral("Request Entity Too Large")),
                 qPrintable(run.errors));
        m_server = m_cups.get();
    }

    // The program's handover itself onto a queue of a server of the row's
    // own: a document that the server refuses at its end (whole, larger
    // than the requests it takes), and one that cannot be read whole (its
    // file failing part-way, the server taking what came), are refused,
    // each with its reason, and their jobs cancelled: nothing is printed.
    void aHandoverNotWhole_data() {
        QTest::addColumn<bool>("refusedAtItsEnd"); // else its reading fails part-way
        QTest::addColumn<QString>("reason");
        QTest::newRow("refused at its end") << true << QStringLiteral("Request Entity Too Large");
        QTest::newRow("not read whole") << false << QStringLiteral("the disk broke");
    }
    void aHandoverNotWhole() {
        QFETCH(bool, refusedAtItsEnd);
        QFETCH(QString, reason);
        QTemporaryDir folder(QStringLiteral("/tmp/pawtrail-cups-XXXXXX"));
        QVERIFY(folder.isValid());
        CupsServer own(folder.path());
        if (refusedAtItsEnd)
            own.addConfiguration(QStringLiteral("MaxRequestSize 8k"));
        QVERIFY2(own.start(), qPrintable(own.error()));
        QVERIFY2(own.addQueue(kQueue), qPrintable(own.error()));
        m_server = &own;
        m_lastJob = 0;
        cupsSetServer(qPrintable(own.socket()));
        const auto back = qScopeGuard([this] {
            cupsSetServer(nullptr);
            m_server = m_cups.get();
        });

        // Refused at its end: sent whole in one piece that the connection
        // holds until the request ends. Not read whole: its first block sent.
        BreakingDocument document(refusedAtItsEnd ? 20000 : 200000,
                                  refusedAtItsEnd ? 20000 : 64 * 1024, reason);
        QVERIFY(document.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        PrintTarget::Job job;
        job.queue = kQueue;
        job.title = QStringLiteral("not whole");
        const PrintTarget::Answer answer = PrintTarget::handover(job, document);
        QCOMPARE(answer.refusal, reason);
        QVERIFY(!answer.beforeJob);
        QCOMPARE(newJobs(CupsServer::NotCompleted).size(), 0);
        const QList<CupsServer::Job> done = newJobs(CupsServer::Completed);
        for (const CupsServer::Job& job : done)
            QCOMPARE(job.value(QStringLiteral("job-state")), QStringLiteral("canceled"));
        QCOMPARE(own.spooled(), QStringList());
    }

    // The program's own print dialog (Qt's), shown with its options for a
    // queue, where CUPS's own field of pages would be: it offers no choice
    // of pages ("Print all" chosen, the page set beside it) and the print
    // holds every page. Should the dialog still hand a range over (its
    // controls set, shown or not), every page is printed all the same, and
    // no range reaches the queue.
    void theDialogOffersEveryPage_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("range"); // "from": set in the hidden controls
        for (const char* work : {"print", "list", "viewer"})
            QTest::newRow(work) << QString::fromLatin1(work) << QString() << QString();
        QTest::newRow("print, in German")
            << QStringLiteral("print") << QStringLiteral("de") << QString();
        QTest::newRow("print, Pages from 2 to 3 set")
            << QStringLiteral("print") << QString() << QStringLiteral("from");
    }
    void theDialogOffersEveryPage() {
        QFETCH(QString, work);
        QFETCH(QString, language);
        QFETCH(QString, range);
        const int pages = wholePages(work);
        QVERIFY2(pages > 2, "no whole print to compare with");
        m_lastJob = highestJob();
        QStringList choices{QStringLiteral("dialog")};
        if (!range.isEmpty())
            choices.append(QStringLiteral("range=") + range);
        QString shot;
        if (work == QLatin1String("print") && range.isEmpty()) {
            shot = QStringLiteral(PAWTRAIL_BINARY_DIR "/tests/app/print_queue_dialog%1.png")
                       .arg(language.isEmpty() ? QString() : QLatin1Char('_') + language);
            choices.append(QStringLiteral("shot=") + shot);
        }
        const Run run = runDriver(work, SIGTERM, 0, choices, kQueue, language);
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        if (!shot.isEmpty())
            qInfo("the dialog as shown: %s", qPrintable(shot));
        const auto said = [&run](const QString& what) {
            for (const QString& line : run.out.split(QLatin1Char('\n')))
                if (line.startsWith(what + QStringLiteral(": ")))
                    return line.mid(what.size() + 2).trimmed();
            return QStringLiteral("(nothing said)");
        };
        QCOMPARE(said(QStringLiteral("pages")),
                 QStringLiteral("printAll pageSetLabel pageSetCombo"));
        QCOMPARE(said(QStringLiteral("chosen")), QStringLiteral("printAll"));

        QString document;
        const CupsServer::Job job = theOneJob(run, &document);
        QVERIFY2(!document.isEmpty(), qPrintable(run.errors));
        QCOMPARE(PdfText::pages(document), pages);
        QCOMPARE(run.lastPage(), pages);
        QVERIFY2(!job.contains(QStringLiteral("page-ranges")),
                 qPrintable(job.value(QStringLiteral("page-ranges"))));
        noTemporaryFile();
    }

    // A print not stopped: one job of the whole document, drawn once, as
    // the dialog chose it.
    void aWholePrint_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QStringList>("choices");
        for (const char* work : {"print", "list", "viewer"}) {
            const QString w = QString::fromLatin1(work);
            QTest::addRow("%s, A4", work) << w << QStringList();
            QTest::addRow("%s, Letter, landscape", work)
                << w << QStringList{QStringLiteral("letter"), QStringLiteral("landscape")};
            QTest::addRow("%s, 2 copies, collated", work)
                << w << QStringList{QStringLiteral("copies=2"), QStringLiteral("collate=yes")};
            QTest::addRow("%s, 2 copies, not collated", work)
                << w << QStringList{QStringLiteral("copies=2"), QStringLiteral("collate=no")};
        }
    }
    void aWholePrint() {
        QFETCH(QString, work);
        QFETCH(QStringList, choices);
        const Run run = runDriver(work, SIGTERM, 0, choices);
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        QString document;
        const CupsServer::Job job = theOneJob(run, &document);
        QVERIFY2(!document.isEmpty(), qPrintable(run.errors));
        qInfo("job: %s", qPrintable([&] {
                  QStringList shown;
                  for (auto it = job.cbegin(); it != job.cend(); ++it)
                      shown.append(it.key() + QLatin1Char('=') + it.value());
                  shown.sort();
                  return shown.join(QStringLiteral(", "));
              }()));
        noTemporaryFile();
        QVERIFY2(!run.errors.contains(Strings::kReport_PrintCancelled()), qPrintable(run.errors));

        // The pages, drawn once, of the size and orientation chosen.
        const bool landscape = choices.contains(QStringLiteral("landscape"));
        const bool letter = choices.contains(QStringLiteral("letter"));
        const QSizeF paper =
            QPageSize(letter ? QPageSize::Letter : QPageSize::A4).size(QPageSize::Point);
        const QList<QSizeF> sizes = pageSizes(document);
        QCOMPARE(sizes.size(), run.lastPage());
        for (const QSizeF& size : sizes) {
            const QSizeF expected = landscape ? paper.transposed() : paper;
            QVERIFY2(
                qAbs(size.width() - expected.width()) < 1 &&
                    qAbs(size.height() - expected.height()) < 1,
                qPrintable(
                    QStringLiteral("a page of %1 x %2 pt").arg(size.width()).arg(size.height())));
        }
        const QString media = QPageSize(letter ? QPageSize::Letter : QPageSize::A4).key();
        QCOMPARE(job.value(QStringLiteral("media")), media);

        const int copies = choices.contains(QStringLiteral("copies=2")) ? 2 : 1;
        QCOMPARE(job.value(QStringLiteral("copies"), QStringLiteral("1")).toInt(), copies);
        // Collated when so chosen (the option is sent only then).
        if (copies > 1)
            QCOMPARE(job.value(QStringLiteral("Collate")) == QLatin1String("true"),
                     choices.contains(QStringLiteral("collate=yes")));

        if (!choices.isEmpty())
            return;
        // Named by the document's title; page 2's words where a print onto
        // this queue put them before.
        const QString name = QStringLiteral("%1\tname\t%2").arg(work, job.value("job-name"));
        QStringList lines{name};
        lines += wordLines(work, PdfText::words(document, kWordsPage));
        lines += imageLines(work, document, kWordsPage);
        m_record += lines;
        if (QTest::currentDataTag() == QLatin1String("print, A4")) {
            const QString png = QStringLiteral(PAWTRAIL_BINARY_DIR "/tests/app/print_queue_page");
            if (PdfText::picture(document, kWordsPage, png))
                qInfo("page %d as a picture: %s.png", kWordsPage, qPrintable(png));
        }
        QFile fixture(QStringLiteral(PAWTRAIL_SOURCE_DIR "/tests/app/data/print_queue_words.tsv"));
        QVERIFY2(fixture.open(QIODevice::ReadOnly), "no record of the words");
        QStringList recorded;
        for (const QString& line : QString::fromUtf8(fixture.readAll()).split(QLatin1Char('\n')))
            if (line.startsWith(work + QLatin1Char('\t')))
                recorded.append(line);
        QVERIFY(!recorded.isEmpty());
        QCOMPARE(lines, recorded);
    }

    // Grey chosen: the pages stay as drawn (a PDF written here has no grey
    // of its own), and a queue that can print grey is asked to.
    void aGreyPrint_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<bool>("grey");
        for (const char* work : {"print", "list", "viewer"})
            QTest::addRow("%s, grey", work) << QString::fromLatin1(work) << true;
        QTest::newRow("print, colour") << QStringLiteral("print") << false;
    }
    void aGreyPrint() {
        QFETCH(QString, work);
        QFETCH(bool, grey);
        const Run run = runDriver(work, SIGTERM, 0,
                                  grey ? QStringList{QStringLiteral("grayscale")} : QStringList(),
                                  kColourQueue);
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        QString document;
        const CupsServer::Job job = theOneJob(run, &document);
        QVERIFY2(!document.isEmpty(), qPrintable(run.errors));
        QCOMPARE(PdfText::pages(document), run.lastPage());
        // (Colour is the queue's own default: nothing is asked for.)
        QCOMPARE(job.value(QStringLiteral("print-color-mode")) == QLatin1String("monochrome"),
                 grey);
        noTemporaryFile();
    }
};

QTEST_GUILESS_MAIN(TestSessionPrintQueue)
#include "tst_session_print_queue.moc"
