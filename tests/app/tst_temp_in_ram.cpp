// The runner that gives each suite a temporary folder of its own
// (tests/support/temp-in-ram.sh), on a tmpfs of this test's own standing for
// the RAM-backed file system (never /dev/shm itself, where the folders of
// the suites running beside this one live) and on a folder standing for the
// disk's temporary folder: the folder goes when the suite ends and after
// SIGTERM; one that a killed run left goes at the next start; the folder of
// a suite that still runs stays. The suite the runner runs here is a shell
// that says its process and its folder, and ends with the exit code it
// reads from its input.

#include "EndsWithSuite.h"
#include "FileModes.h"
#include "Patience.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

const QString kRunner = QStringLiteral(PAWTRAIL_SOURCE_DIR "/tests/support/temp-in-ram.sh");
const QString kSuite =
    QStringLiteral("echo \"$$ $TMPDIR\"; IFS= read -r code; exit \"${code:-0}\"");

// One run of the runner with its stand-in suite.
class Run {
public:
    explicit Run(const QProcessEnvironment& environment) {
        mRunner.setProcessEnvironment(environment);
        EndsWithSuite::arrange(mRunner);
        mRunner.start(kRunner, {QStringLiteral("/bin/sh"), QStringLiteral("-c"), kSuite});
        const QByteArray line =
            Patience::nextLine(mRunner, "the stand-in suite's folder", __FILE__, __LINE__);
        mSuite = line.left(line.indexOf(' ')).toLongLong();
        folder = QString::fromLocal8Bit(line.mid(line.indexOf(' ') + 1));
    }
    ~Run() {
        if (mRunner.state() == QProcess::NotRunning)
            return;
        kill(SIGKILL);
        mRunner.waitForFinished(-1); // killed, it ends: no bound needed
    }
    Q_DISABLE_COPY(Run)

    // The suite ends with `code`; whether the runner ended after it.
    bool end(int code) {
        mRunner.write(QByteArray::number(code) + '\n');
        mRunner.closeWriteChannel();
        return Patience::ended(mRunner, "the runner", __FILE__, __LINE__);
    }
    // The runner and its suite both get `signal` (as ctest's kill of a
    // suite's tree, or the end of a session, sends it); whether the runner
    // ended after it.
    bool kill(int signal) {
        ::kill(pid_t(mRunner.processId()), signal);
        if (mSuite > 0)
            ::kill(pid_t(mSuite), signal);
        return Patience::ended(mRunner, "the runner after its signal", __FILE__, __LINE__);
    }
    int exitCode() const { return mRunner.exitCode(); }

    QString folder; // the suite's TMPDIR

private:
    QProcess mRunner;
    qint64 mSuite = 0;
};

} // namespace

class TestTempInRam : public QObject {
    Q_OBJECT

    std::unique_ptr<SmallFileSystem> mRam;
    QTemporaryDir mDisk;

    // The runner's environment for `place`, and where its folder is to be.
    QProcessEnvironment environment(const QString& place, QString* base) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), mDisk.path());
        environment.remove(QStringLiteral("PAWTRAIL_RAM_TEMP"));
        environment.remove(QStringLiteral("PAWTRAIL_RAM_TEMP_MB"));
        *base = mDisk.path();
        if (place == QLatin1String("RAM")) {
            environment.insert(QStringLiteral("PAWTRAIL_RAM_TEMP"), mRam->path());
            environment.insert(QStringLiteral("PAWTRAIL_RAM_TEMP_MB"), QStringLiteral("1"));
            *base = mRam->path();
        } else if (place == QLatin1String("RAM without room")) {
            environment.insert(QStringLiteral("PAWTRAIL_RAM_TEMP"), mRam->path());
            environment.insert(QStringLiteral("PAWTRAIL_RAM_TEMP_MB"), QStringLiteral("1000000"));
        }
        return environment;
    }

    // A folder of the runner's own in `base`, there now.
    static bool isRunnersFolder(const QString& folder, const QString& base) {
        static const QRegularExpression name(QStringLiteral("^pawtrail-tests\\.\\d+\\.\\w{6}$"));
        const QFileInfo info(folder);
        return info.isDir() && info.absolutePath() == QFileInfo(base).absoluteFilePath() &&
               name.match(info.fileName()).hasMatch();
    }

    static void places() {
        QTest::addColumn<QString>("place");
        QTest::newRow("RAM") << "RAM";
        QTest::newRow("disk") << "disk";
        QTest::newRow("RAM without room: disk") << "RAM without room";
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(mDisk.isValid());
        // Room for a few runs: the runner asks for 1 MB for each processor.
        mRam = std::make_unique<SmallFileSystem>(1024 * 1024);
        if (!mRam->isMounted())
            QSKIP("no tmpfs could be mounted (the test runs as root in CI)");
    }

    void theFolderGoesAtTheEnd_data() { places(); }
    void theFolderGoesAtTheEnd() {
        QFETCH(QString, place);
        QString base;
        for (const int code : {0, 3}) {
            Run run(environment(place, &base));
            QVERIFY2(isRunnersFolder(run.folder, base), qPrintable(run.folder));
            QVERIFY(run.end(code));
            QCOMPARE(run.exitCode(), code);
            QVERIFY2(!QFileInfo::exists(run.folder), qPrintable(run.folder));
        }
        QCOMPARE(QDir(base).entryList({QStringLiteral("pawtrail-tests.*")}), QStringList());
    }

    void theFolderGoesAfterSigterm_data() { places(); }
    void theFolderGoesAfterSigterm() {
        QFETCH(QString, place);
        QString base;
        Run run(environment(place, &base));
        QVERIFY2(isRunnersFolder(run.folder, base), qPrintable(run.folder));
        QVERIFY(run.kill(SIGTERM));
        QVERIFY2(!QFileInfo::exists(run.folder), qPrintable(run.folder));
    }

    void aKilledRunsFolderGoesAtTheNextStart_data() { places(); }
    void aKilledRunsFolderGoesAtTheNextStart() {
        QFETCH(QString, place);
        QString base;
        QString left;
        {
            Run killed(environment(place, &base));
            left = killed.folder;
            QVERIFY2(isRunnersFolder(left, base), qPrintable(left));
            QVERIFY(killed.kill(SIGKILL));
        }
        QVERIFY2(QFileInfo::exists(left), "a killed run cleans nothing up");
        Run next(environment(place, &base));
        QVERIFY2(isRunnersFolder(next.folder, base), qPrintable(next.folder));
        QVERIFY2(!QFileInfo::exists(left), qPrintable(left));
        QVERIFY(next.end(0));
    }

    void aRunningSuitesFolderStays_data() { places(); }
    void aRunningSuitesFolderStays() {
        QFETCH(QString, place);
        QString base;
        Run running(environment(place, &base));
        QVERIFY2(isRunnersFolder(running.folder, base), qPrintable(running.folder));
        {
            // The other run has swept what it found by the time its suite runs.
            Run beside(environment(place, &base));
            QVERIFY2(isRunnersFolder(beside.folder, base), qPrintable(beside.folder));
            QVERIFY2(isRunnersFolder(running.folder, base), qPrintable(running.folder));
            QVERIFY(beside.end(0));
        }
        QVERIFY2(isRunnersFolder(running.folder, base), qPrintable(running.folder));
        QVERIFY(running.end(0));
        QVERIFY(!QFileInfo::exists(running.folder));
    }
};

QTEST_GUILESS_MAIN(TestTempInRam)
#include "tst_temp_in_ram.moc"
