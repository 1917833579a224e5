// The update check: what it fetches, what signature it trusts, which version it
// offers, what it refuses to fetch at all, the skipped versions it honours, and
// the publisher's signing tool.

#include "app/UpdateChecker.h"
#include "base/InstallSettings.h"

#include "TestHome.h"
#include "tst_update_support.h"

#include "Patience.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <sys/stat.h>

using namespace UpdateTest;
using Result = UpdateChecker::Result;

namespace {

// A figure of this process's memory from /proc/self/status, in KB.
qint64 memoryKb(const char* field) {
    // The name must be given with its colon, since the value is cut off by the length of the name.
    // "VmRSS:   51234 kB" leaves "51234 kB" after trimming, and the first word gives 51234. A file
    // that cannot be opened or a name that is not found gives 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Starts counting the peak memory (VmHWM) anew; false where the system does
// not let the process do so.
bool resetPeakMemory() {
    // Linux takes the text "5" in this file as the order to set the peak back to the present use.
    // The write goes into QFile's buffer first, so a refusal by the kernel may show only at
    // flush().
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush();
}

// How the server answers in a row of the check table.
enum class Answer {
    Signed,          // the JSON text, signed with the publisher's key
    Tampered,        // signed, then one character of the JSON text changed
    OtherKey,        // signed with a key that is not the publisher's
    Garbage,         // no update information at all
    SignedOtherJson, // a correct signature over JSON that is not the format
    NotFound,        // the signed text with "404 Not Found"
    Silent,          // reads the request and never answers
    ClosedPort,      // nothing listens
    RedirectHome,    // a redirection to another path of the same local server
    RedirectAway,    // a redirection to plain http by a host name (not a loopback address)
};

// The defaults, final and build 50, have to agree with those of Entry: the rows with skipped
// versions make the skipped one here and expect it to equal the one served. A text that does not
// parse gives a default-made version.
UpdateVersion version(const QString& text, int stage = UpdateVersion::Final, int build = 50) {
    return UpdateVersion::fromText(text, stage, build).value_or(UpdateVersion{});
}

} // namespace

// Lets QFETCH carry an Answer through QVariant. The macro specializes a template of Qt's, so it
// stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Answer)

class TestUpdate : public QObject {
    Q_OBJECT

private:
    // Optional because the keys are made at run time, in initTestCase. Making RSA keys is slow, so
    // both serve all the tests; no test may change them.
    std::optional<TestKey> m_publisher;
    std::optional<TestKey> m_stranger;
    std::unique_ptr<QTemporaryDir> m_folder;

    // Names the same folder and file as the checkers in these tests, so a version skipped through
    // this object is one the checker finds, and the test reads back the file the checker worked
    // with.
    UpdatePreferences preferences() const {
        return UpdatePreferences(m_folder->path(), UpdateChecker::kPreferencesFileName);
    }

private Q_SLOTS:
    void initTestCase() {
        // The rows of refusedWithoutFetching show that an RSA key of 1024 bits is turned down, so
        // these must not be made smaller to save time.
        m_publisher = TestKey::rsa(2048);
        m_stranger = TestKey::rsa(2048);
        QVERIFY(m_publisher->isValid());
        QVERIFY(m_stranger->isValid());
    }
    // Runs before each data row, not just before each test, so a version skipped in one row is
    // unknown in the next.
    void init() { m_folder = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_folder.reset(); }

    // ---- versions

    void versionText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("shown");
        QTest::newRow("final") << "3.3.0" << 3 << true << "3.3.0";
        // Any stage below final adds its letter and the build number to the text: build 50 as a
        // beta gives "3.3.0b50", as an alpha "3.3.0a50". A final version shows no build.
        QTest::newRow("beta") << "3.3.0" << 2 << true << "3.3.0b50";
        QTest::newRow("alpha") << "3.3.0" << 1 << true << "3.3.0a50";
        // Parts left out count as zero, so "4.0" is shown as "4.0.0" with the development suffix
        // behind it. A part that is there but empty, as in "3..0" below, is refused instead.
        QTest::newRow("development") << "4.0" << 0 << true << "4.0.0d50";
        QTest::newRow("major only") << "4" << 3 << true << "4.0.0";
        QTest::newRow("four parts") << "3.3.0.1" << 3 << false << "";
        QTest::newRow("letters") << "v3.3.0" << 3 << false << "";
        QTest::newRow("blank") << " 3.3.0" << 3 << false << "";
        QTest::newRow("empty part") << "3..0" << 3 << false << "";
        QTest::newRow("empty") << "" << 3 << false << "";
        QTest::newRow("stage too high") << "3.3.0" << 4 << false << "";
        QTest::newRow("negative stage") << "3.3.0" << -1 << false << "";
    }
    void versionText() {
        QFETCH(QString, text);
        QFETCH(int, stage);
        QFETCH(bool, valid);
        QFETCH(QString, shown);
        const auto parsed = UpdateVersion::fromText(text, stage, 50);
        QCOMPARE(parsed.has_value(), valid);
        // The refused rows have no version to show, and reading the empty optional would be
        // undefined.
        if (parsed)
            QCOMPARE(parsed->text(), shown);
    }

    void versionOrder_data() {
        QTest::addColumn<UpdateVersion>("older");
        QTest::addColumn<UpdateVersion>("newer");
        // As text "3.10.0" would come before "3.9.0", because "1" sorts before "9"; compared as
        // numbers, 10 is above 9.
        QTest::newRow("numbers, not text") << version("3.9.0") << version("3.10.0");
        QTest::newRow("bug-fix") << version("3.2.2") << version("3.2.3");
        QTest::newRow("minor beats bug-fix") << version("3.2.9") << version("3.3.0");
        // The stage is compared before the build: a beta with build 90 is still older than the
        // final with build 10.
        QTest::newRow("final beats beta") << version("3.3.0", 2, 90) << version("3.3.0", 3, 10);
        QTest::newRow("build last") << version("3.3.0", 3, 50) << version("3.3.0", 3, 51);
        // The major number outweighs everything after it, so even development build 1 of 4.0.0 is
        // newer than the final 3.99.99.
        QTest::newRow("development of next major")
            << version("3.99.99") << version("4.0.0", UpdateVersion::Development, 1);
    }
    void versionOrder() {
        QFETCH(UpdateVersion, older);
        QFETCH(UpdateVersion, newer);
        // Asked in both directions, because a comparison that answered true either way would pass
        // the first line alone.
        QVERIFY(older < newer);
        QVERIFY(!(newer < older));
        QVERIFY(older != newer);
    }

    void runningVersionIsThisRelease() {
        const UpdateVersion running = UpdateVersion::current();
        QCOMPARE(running.text(), QStringLiteral("3.2.2"));
        // Has to be changed with every release, and the table of check_data with it: its rows for
        // this very version, a later build and older versions are all built around 3.2.2 with
        // build 44.
        QCOMPARE(running, (UpdateVersion{3, 2, 2, UpdateVersion::Final, 44}));
    }

    // ---- one check against the local server

    void check_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QList<Entry>>("offered");
        QTest::addColumn<QStringList>("skipped"); // version texts, final build 50
        QTest::addColumn<Result>("expected");
        QTest::addColumn<QString>("offer"); // the offered version's text, or empty

        const QList<Entry> next = {{QStringLiteral("3.3.0")}};
        // Deliberately out of order, with the newest in the second place and one older than the
        // running version at the end, so that taking the first or the last entry would give a
        // wrong offer.
        const QList<Entry> several = {{QStringLiteral("3.2.3")},
                                      {QStringLiteral("3.4.0")},
                                      {QStringLiteral("3.3.0")},
                                      {QStringLiteral("3.2.1")}};

        QTest::newRow("newer version")
            << Answer::Signed << next << QStringList() << Result::UpdateAvailable << "3.3.0";
        QTest::newRow("newest of several")
            << Answer::Signed << several << QStringList() << Result::UpdateAvailable << "3.4.0";
        QTest::newRow("3.10 after 3.9")
            << Answer::Signed << QList<Entry>{{QStringLiteral("3.10.0")}, {QStringLiteral("3.9.0")}}
            << QStringList() << Result::UpdateAvailable << "3.10.0";
        // A final release is offered final releases only.
        QTest::newRow("beta of the next version")
            << Answer::Signed << QList<Entry>{{QStringLiteral("3.3.0"), UpdateVersion::Beta, 7}}
            << QStringList() << Result::UpToDate << "";
        // The beta has the higher number but is passed over, and the search must go on to the
        // final 3.3.0 instead of ending with no offer.
        QTest::newRow("final beside a newer beta")
            << Answer::Signed
            << QList<Entry>{{QStringLiteral("3.4.0"), UpdateVersion::Beta, 7},
                            {QStringLiteral("3.3.0")}}
            << QStringList() << Result::UpdateAvailable << "3.3.0";
        // Build 45 against the running 44: the offer's text is the same as that of the running
        // version, since a final version shows no build.
        QTest::newRow("later build of this version")
            << Answer::Signed << QList<Entry>{{QStringLiteral("3.2.2"), UpdateVersion::Final, 45}}
            << QStringList() << Result::UpdateAvailable << "3.2.2";
        QTest::newRow("this very version")
            << Answer::Signed << QList<Entry>{{QStringLiteral("3.2.2"), UpdateVersion::Final, 44}}
            << QStringList() << Result::UpToDate << "";
        // The higher build does not help: beta 99 is older than final 44, because the stage counts
        // first.
        QTest::newRow("beta of this version")
            << Answer::Signed << QList<Entry>{{QStringLiteral("3.2.2"), UpdateVersion::Beta, 99}}
            << QStringList() << Result::UpToDate << "";
        QTest::newRow("older versions") << Answer::Signed
                                        << QList<Entry>{{QStringLiteral("3.2.1")},
                                                        {QStringLiteral("2.9.9")},
                                                        {QStringLiteral("3.1")}}
                                        << QStringList() << Result::UpToDate << "";
        QTest::newRow("no versions")
            << Answer::Signed << QList<Entry>() << QStringList() << Result::UpToDate << "";
        QTest::newRow("skipped") << Answer::Signed << next << QStringList{QStringLiteral("3.3.0")}
                                 << Result::UpToDate << "";
        // With 3.4.0 skipped, 3.2.3 and 3.3.0 are left above the running version, and the newer of
        // the two is offered.
        QTest::newRow("skipped newest, older newer one offered")
            << Answer::Signed << several << QStringList{QStringLiteral("3.4.0")}
            << Result::UpdateAvailable << "3.3.0";
        QTest::newRow("skipped, newer one since")
            << Answer::Signed << QList<Entry>{{QStringLiteral("3.3.0")}, {QStringLiteral("3.3.1")}}
            << QStringList{QStringLiteral("3.3.0")} << Result::UpdateAvailable << "3.3.1";
        QTest::newRow("tampered body")
            << Answer::Tampered << next << QStringList() << Result::BadSignature << "";
        QTest::newRow("signed by another key")
            << Answer::OtherKey << next << QStringList() << Result::BadSignature << "";
        // Text without the form of a signed answer is told apart from a signed one whose signature
        // fails, so this row expects another result than the two above it.
        QTest::newRow("garbage") << Answer::Garbage << next << QStringList() << Result::Unreadable
                                 << "";
        QTest::newRow("signed, but not the format")
            << Answer::SignedOtherJson << next << QStringList() << Result::Unreadable << "";
        QTest::newRow("HTTP error")
            << Answer::NotFound << next << QStringList() << Result::NetworkError << "";
        QTest::newRow("no server")
            << Answer::ClosedPort << next << QStringList() << Result::NetworkError << "";
        QTest::newRow("server never answers")
            << Answer::Silent << next << QStringList() << Result::TimedOut << "";
        QTest::newRow("redirected on the same server")
            << Answer::RedirectHome << next << QStringList() << Result::UpdateAvailable << "3.3.0";
        QTest::newRow("redirected to plain http by host name")
            << Answer::RedirectAway << next << QStringList() << Result::NetworkError << "";
    }

    void check() {
        QFETCH(Answer, answer);
        QFETCH(QList<Entry>, offered);
        QFETCH(QStringList, skipped);
        QFETCH(Result, expected);
        QFETCH(QString, offer);

        // Stored before the checker is made, as a user's choice from an earlier check would be.
        // With no skipped versions no file is written at all.
        for (const QString& text : skipped)
            QVERIFY(preferences().skip(version(text)));

        const QByteArray json = versionsJson(offered);
        CannedServer server;
        QVERIFY(server.isListening());
        // Starts as the correct answer, and each case below spoils one thing about it, so a row's
        // result can be put down to that one change.
        CannedServer::Response response{m_publisher->signedAnswer(json)};
        QUrl address = server.url();
        switch (answer) {
        case Answer::Signed:
            break;
        case Answer::Tampered:
            // The replacement has the same length and leaves valid JSON, so nothing but the
            // signature can notice it. It relies on the notes of the entries holding the words
            // "Notes of"; without them the answer would stay correct and the row would fail.
            response.body.replace("Notes of", "Motes of");
            break;
        case Answer::OtherKey:
            response.body = m_stranger->signedAnswer(json);
            break;
        case Answer::Garbage:
            response.body = "<html><body>Moved to a new host</body></html>";
            break;
        case Answer::SignedOtherJson:
            // Valid JSON with a correct signature, but a list at the top instead of an object, so
            // the check gets past the signature and stops at the format.
            response.body = m_publisher->signedAnswer("[\"versions\", 3]");
            break;
        case Answer::NotFound:
            // The body stays a correctly signed offer, so only the status line can be the ground
            // for the error.
            response.status = "404 Not Found";
            break;
        case Answer::Silent:
            response.silent = true;
            break;
        case Answer::ClosedPort:
            address = closedPortUrl();
            break;
        case Answer::RedirectHome:
            // The good answer has to be stored under the new path before the next line overwrites
            // `response` with the redirection, which is then served at the usual path.
            server.responses.insert(QStringLiteral("/moved"), response);
            response = {{}, "302 Found", "Location: " + server.url("/moved").toEncoded() + "\r\n"};
            break;
        case Answer::RedirectAway:
            // Served there too: only the rule keeps the check from following.
            server.responses.insert(QStringLiteral("/moved"), response);
            response = {{},
                        "302 Found",
                        "Location: http://localhost:" + QByteArray::number(server.url().port()) +
                            "/moved\r\n"};
            break;
        }
        // Done after the switch, because the cases change the response or replace it whole.
        server.responses.insert(kPath, response);

        // Address, key and time-out are plain members of the checker and must be set before
        // runCheck starts it.
        UpdateChecker checker(m_folder->path(), UpdateChecker::kPreferencesFileName);
        checker.UpdateURL = address;
        checker.ServerPublicRSAKey = m_publisher->publicHex();
        // The silent server's rows end by the check's own time-out; an answer
        // is waited for as long as the suite's time leaves.
        checker.Timeout =
            answer == Answer::Silent ? std::chrono::milliseconds(300) : Patience::waitTime();
        Outcome outcome;
        QVERIFY(runCheck(checker, outcome));

        QCOMPARE(outcome.result, expected);
        // Each way to end, errors and time-outs included, reports once and no more.
        QCOMPARE(outcome.finishedCount, 1);
        // The new address would have been answered by this same server, so a single request on its
        // list proves that the redirection was refused and did not merely fail.
        if (answer == Answer::RedirectAway)
            QCOMPARE(server.requested, QStringList{kPath});
        QVERIFY(!checker.isRunning());
        QCOMPARE(outcome.offers.size(), offer.isEmpty() ? 0 : 1);
        if (!offer.isEmpty()) {
            const UpdateOffer& shown = outcome.offers.first();
            QCOMPARE(shown.version.text(), offer);
            // The offer carries its own entry's notes and page, not another's.
            const QString number = shown.version.numberText();
            // The expected notes are worked out anew from the version number alone. With several
            // entries served, notes taken from a neighbouring entry would differ.
            QCOMPARE(shown.notes, Entry{number}.notes());
            QCOMPARE(shown.download, QUrl(Entry{number}.download()));
        }
        // The check itself writes nothing into its settings file.
        QCOMPARE(preferences().skippedVersions().size(), skipped.size());
    }

    // Answers that would never end or fill the memory: each check ends within
    // its deadline, keeps nothing of the answer, and the program's memory
    // stays flat.
    void boundedAnswers_data() {
        QTest::addColumn<qint64>("stream"); // bytes after a signed answer; -1 no end
        QTest::addColumn<int>("trickleMs");
        QTest::addColumn<int>("padding"); // blanks signed after the JSON text
        QTest::addColumn<Result>("expected");
        QTest::newRow("an endless answer") << qint64(-1) << 0 << 0 << Result::Unreadable;
        // Widened to 64 bits before the multiplication, to match the type of the column.
        QTest::newRow("a 100 MB answer")
            << qint64(100) * 1024 * 1024 << 0 << 0 << Result::Unreadable;
        // Bytes keep arriving, so a time-out that waits for silence would not end this, and at 10
        // bytes a second the size limit is far away. Only the deadline for the whole check is left
        // to stop it.
        QTest::newRow("a byte every 100 ms") << qint64(-1) << 100 << 0 << Result::TimedOut;
        // Blanks after JSON change nothing in its meaning but are signed along with it. The 2048
        // bytes left below the limit are for the version list and the signature. The one version
        // served is the running one, hence up to date.
        QTest::newRow("just within the limit")
            << qint64(0) << 0 << int(UpdateChecker::kMaxAnswerSize - 2048) << Result::UpToDate;
    }

    void boundedAnswers() {
        QFETCH(qint64, stream);
        QFETCH(int, trickleMs);
        QFETCH(int, padding);
        QFETCH(Result, expected);
        CannedServer server;
        const QByteArray json = versionsJson({{QStringLiteral("3.2.2"), UpdateVersion::Final, 44}});
        CannedServer::Response response{m_publisher->signedAnswer(json + QByteArray(padding, ' '))};
        response.stream = stream;
        response.trickleMs = trickleMs;
        server.responses.insert(kPath, response);

        // Read after the server and its answer are built, so that their memory is not counted as
        // growth, and before the peak is reset, so that both figures start from the same state.
        const qint64 before = memoryKb("VmRSS:");
        const bool peakReset = resetPeakMemory();
        UpdateChecker checker(m_folder->path(), UpdateChecker::kPreferencesFileName);
        checker.UpdateURL = server.url();
        checker.ServerPublicRSAKey = m_publisher->publicHex();
        // Short enough for the trickling row, which has to use it up in full: about 15 further
        // bytes come in that time.
        checker.Deadline = std::chrono::milliseconds(1500);
        Outcome outcome;
        QVERIFY(runCheck(checker, outcome));
        QCOMPARE(outcome.result, expected);
        QCOMPARE(outcome.finishedCount, 1);
        // Where the peak cannot be reset it may stem from an earlier test, and the difference
        // would say nothing about this check.
        if (peakReset) {
            const qint64 growth = memoryKb("VmHWM:") - before;
            // Both figures are in KB, so the bound is 32 MB. Keeping the 100 MB answer would add
            // over 102,400 KB and break it clearly.
            QVERIFY2(growth < 32 * 1024, qPrintable(QStringLiteral("%1 KB more").arg(growth)));
        }
    }

    void checkerDeletedMidwayEndsQuietly() {
        CannedServer server;
        CannedServer::Response silent;
        silent.silent = true;
        server.responses.insert(kPath, silent);
        auto checker =
            std::make_unique<UpdateChecker>(m_folder->path(), UpdateChecker::kPreferencesFileName);
        checker->UpdateURL = server.url();
        checker->ServerPublicRSAKey = m_publisher->publicHex();
        // Watches the bare pointer and stays usable after the checker is gone, so a signal sent
        // from within the destructor would be counted too.
        QSignalSpy finished(checker.get(), &UpdateChecker::finished);
        checker->ExecuteAsync();
        // The request must have reached the server first; otherwise the checker would be deleted
        // before the check was really under way.
        WAIT_VERIFY(!server.requested.isEmpty());
        checker.reset();
        // Gives events still queued from the broken-off request the chance to be delivered, so
        // that a late report would show before the last line looks.
        QCoreApplication::processEvents();
        QVERIFY(finished.isEmpty());
    }

    // ---- what is never fetched

    void refusedWithoutFetching_data() {
        // The words in these two columns are replaced in the test itself, because the server's
        // address is known only there. An address or key that is no such word is used as it
        // stands.
        QTest::addColumn<QString>("address"); // "local": the test's server
        QTest::addColumn<QString>("key");     // "publisher": the right key

        const QString good = QStringLiteral("publisher");
        const QString local = QStringLiteral("local");
        QTest::newRow("plain http to another host") << "http://updates.example.org/x" << good;
        // The host is a loopback address here, so it is the scheme that gets this row refused.
        QTest::newRow("ftp") << "ftp://127.0.0.1/updater/ptl3_infos_v1.html" << good;
        QTest::newRow("file") << "file:///etc/passwd" << good;
        QTest::newRow("no address") << "" << good;
        QTest::newRow("https without host") << "https:///updater" << good;
        QTest::newRow("no key") << local << "";
        QTest::newRow("key not hex") << local << "30ZZ";
        QTest::newRow("key cut short") << local << "cut";
        QTest::newRow("key with bytes after it") << local << "extra";
        QTest::newRow("EC key") << local << "ec";
        QTest::newRow("RSA key of 1024 bits") << local << "rsa1024";
    }

    void refusedWithoutFetching() {
        QFETCH(QString, address);
        QFETCH(QString, key);

        CannedServer server;
        // A correctly signed, newer version lies ready, so a checker that fetched in spite of a
        // bad key would leave its request on the server's list.
        server.responses.insert(
            kPath, {m_publisher->signedAnswer(versionsJson({{QStringLiteral("3.3.0")}}))});
        const QString publisherKey = m_publisher->publicHex();
        // Two hex digits are one byte: "cut" drops the last byte and "extra" adds a zero byte
        // behind a complete key. Both remain proper hex of even length, so the refusal has to come
        // from reading the key itself.
        if (key == QLatin1String("publisher"))
            key = publisherKey;
        else if (key == QLatin1String("cut"))
            key = publisherKey.left(publisherKey.size() - 2);
        else if (key == QLatin1String("extra"))
            key = publisherKey + QStringLiteral("00");
        else if (key == QLatin1String("ec"))
            key = TestKey::ec().publicHex();
        else if (key == QLatin1String("rsa1024"))
            key = TestKey::rsa(1024).publicHex();

        UpdateChecker checker(m_folder->path(), UpdateChecker::kPreferencesFileName);
        checker.UpdateURL = address == QLatin1String("local") ? server.url() : QUrl(address);
        checker.ServerPublicRSAKey = key;
        Outcome outcome;
        QVERIFY(runCheck(checker, outcome));
        // In the rows with a foreign address the local server would see nothing anyway. There it
        // is this result, and not a network error, that shows nothing was tried.
        QCOMPARE(outcome.result, Result::Refused);
        QVERIFY(outcome.offers.isEmpty());
        QVERIFY(server.requested.isEmpty());
    }

    // ---- the settings of the installation

    void fromSettings_data() {
        QTest::addColumn<bool>("address");
        QTest::addColumn<bool>("key");
        QTest::newRow("built-in defaults") << false << false;
        QTest::newRow("address only") << true << false;
        QTest::newRow("key only") << false << true;
        QTest::newRow("address and key") << true << true;
    }

    void fromSettings() {
        QFETCH(bool, address);
        QFETCH(bool, key);
        TestHome home;
        CannedServer server;
        server.responses.insert(
            kPath, {m_publisher->signedAnswer(
                       versionsJson({{QStringLiteral("3.3.0")}, {QStringLiteral("3.3.1")}}))});
        {
            // In a block of its own because QSettings writes the file at the latest when it is
            // destroyed, and the reload below must find it written.
            QSettings settings(home.settingsFile(), QSettings::IniFormat);
            if (address)
                settings.setValue(QString::fromLatin1(InstallSettings::kUpdateURL),
                                  server.url().toString());
            if (key)
                settings.setValue(QString::fromLatin1(InstallSettings::kUpdatePublicKey),
                                  m_publisher->publicHex());
        }
        InstallSettings::reload();

        std::unique_ptr<UpdateChecker> checker(UpdateChecker::fromSettings(m_folder->path()));
        // There is a checker only when the installation names both address and key; with one of
        // them missing the pointer is null, and the three rows concerned end two lines on.
        QCOMPARE(checker != nullptr, address && key);
        if (!checker)
            return;
        // Its skipped versions are those of "Kaju_Preferences" in the folder given.
        QVERIFY(UpdatePreferences(m_folder->path(), QStringLiteral("Kaju_Preferences"))
                    .skip(version(QStringLiteral("3.3.1"))));
        Outcome outcome;
        QVERIFY(runCheck(*checker, outcome));
        QCOMPARE(outcome.result, Result::UpdateAvailable);
        // The server offers 3.3.0 and 3.3.1. That the lower one comes out shows the checker read
        // the skip file written above.
        QCOMPARE(outcome.offers.first().version.text(), QStringLiteral("3.3.0"));
    }

    // ---- the file of skipped versions

    void skipKeepsEarlierVersionsAndOtherSettings() {
        const UpdatePreferences prefs = preferences();
        QVERIFY(writeFile(prefs.filePath(),
                          "{\"remindAfter\": 7, \"skippedVersions\": [{\"version\": "
                          "\"3.2.9\", \"stage\": 3, \"build\": 40}]}"));
        QVERIFY(prefs.skip(version(QStringLiteral("3.3.0"), UpdateVersion::Beta, 3)));
        // The same version again: it must succeed without adding a second entry, so the count
        // below stays at 2, the 3.2.9 from the start and this beta.
        QVERIFY(prefs.skip(version(QStringLiteral("3.3.0"), UpdateVersion::Beta, 3)));

        const QList<UpdateVersion> skipped = prefs.skippedVersions();
        QCOMPARE(skipped.size(), 2);
        QVERIFY(skipped.contains(version(QStringLiteral("3.2.9"), UpdateVersion::Final, 40)));
        QVERIFY(prefs.isSkipped(version(QStringLiteral("3.3.0"), UpdateVersion::Beta, 3)));
        // Only that very release is skipped, not its final one.
        QVERIFY(!prefs.isSkipped(version(QStringLiteral("3.3.0"), UpdateVersion::Final, 3)));
        // Read as bare JSON and not through the preferences class, to see that a setting the class
        // was not asked to change survives the rewriting.
        const QJsonObject written = QJsonDocument::fromJson(readFile(prefs.filePath())).object();
        QCOMPARE(written.value(QStringLiteral("remindAfter")).toInt(), 7);
    }

    // The skip file is written in place of a link at its path, never through
    // it; a pipe there is not waited on.
    void aLinkOrPipeAtTheSkipFile() {
        const UpdatePreferences prefs = preferences();
        const QString victim = m_folder->path() + QStringLiteral("/victim");
        QVERIFY(writeFile(victim, "keep me"));
        // On Unix this makes a symbolic link, so a plain write to the skip file's path would land
        // in the victim file.
        QVERIFY(QFile::link(victim, prefs.filePath()));
        QVERIFY(prefs.skip(version(QStringLiteral("3.3.0"))));
        QCOMPARE(readFile(victim), QByteArray("keep me"));
        QVERIFY(!QFileInfo(prefs.filePath()).isSymLink());
        QVERIFY(prefs.isSkipped(version(QStringLiteral("3.3.0"))));

        QVERIFY(QFile::remove(prefs.filePath()));
        // Opening a pipe for reading normally waits until somebody opens it for writing. Nobody
        // does here, so a reader that did not look at the kind of file first would hang in the
        // next line.
        QCOMPARE(::mkfifo(QFile::encodeName(prefs.filePath()).constData(), 0600), 0);
        QVERIFY(prefs.skippedVersions().isEmpty());
        QVERIFY(prefs.skip(version(QStringLiteral("3.3.1"))));
        // Only the new version is there: the pipe held nothing to carry over, and the earlier
        // 3.3.0 went with the file removed above.
        QCOMPARE(prefs.skippedVersions(), QList<UpdateVersion>{version(QStringLiteral("3.3.1"))});
    }

    void unreadableSkipFileSkipsNothing() {
        const UpdatePreferences prefs = preferences();
        QVERIFY(writeFile(prefs.filePath(), "{ this is not JSON"));
        QVERIFY(prefs.skippedVersions().isEmpty());

        CannedServer server;
        server.responses.insert(
            kPath, {m_publisher->signedAnswer(versionsJson({{QStringLiteral("3.3.0")}}))});
        UpdateChecker checker(m_folder->path(), UpdateChecker::kPreferencesFileName);
        checker.UpdateURL = server.url();
        checker.ServerPublicRSAKey = m_publisher->publicHex();
        Outcome outcome;
        QVERIFY(runCheck(checker, outcome));
        // A broken skip file counts as an empty one and must not stop the check or hide the offer.
        QCOMPARE(outcome.result, Result::UpdateAvailable);
        // Skipping afterwards replaces the unreadable text with a readable file.
        QVERIFY(prefs.skip(version(QStringLiteral("3.3.0"))));
        QCOMPARE(prefs.skippedVersions(), QList<UpdateVersion>{version(QStringLiteral("3.3.0"))});
    }

    // ---- the publisher's tool

    void publisherToolSignsWhatTheCheckTrusts() {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            QSKIP("python3 and openssl are needed to run scripts/sign-update");
        const QString tool = QStringLiteral(PAWTRAIL_SOURCE_DIR "/scripts/sign-update");
        const QString keyFile = m_folder->filePath(QStringLiteral("publisher.pem"));
        const QString jsonFile = m_folder->filePath(QStringLiteral("versions.json"));
        QVERIFY(writeFile(keyFile, m_publisher->privatePem()));
        // Text beyond ASCII and a line end at the end: signed byte for byte.
        QVERIFY(writeFile(jsonFile,
                          "{\"versions\": [{\"version\": \"3.3.0\", \"stage\": 3, "
                          "\"build\": 50,\n  \"notes\": \"Schnellere Listen – Übersicht für "
                          "Pflegestellen\\n<b>no markup</b>\",\n  \"download\": "
                          "\"https://www.example.org/pawtrail/\"}]}\n"));

        // Gives the tool's exit code, or -1 if it did not end in time or crashed. The two stay
        // apart that way, which matters below, where an exit code of 1 is the expected refusal.
        // After a time-out `output` is left as it was.
        auto run = [&](const QStringList& arguments, QByteArray* output) {
            QProcess process;
            process.start(python, QStringList{tool} + arguments);
            if (!Patience::ended(process, "the publishing tool", __FILE__, __LINE__))
                return -1;
            *output = process.readAllStandardOutput();
            return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        };

        QByteArray publicKey;
        // The tool works out the public key from the private one, and it must be the same hex text
        // that the checker is given. Trimmed, because the tool may end its output with a line
        // feed.
        QCOMPARE(run({QStringLiteral("--public-key"), keyFile}, &publicKey), 0);
        QCOMPARE(QString::fromLatin1(publicKey.trimmed()), m_publisher->publicHex());

        QByteArray answer;
        QCOMPARE(run({keyFile, jsonFile}, &answer), 0);
        UpdateOffer offer;
        // The tool's output goes straight into the function that judges an answer, with no server
        // between. The empty braces are the skipped versions: none.
        QCOMPARE(UpdateChecker::readAnswer(answer, m_publisher->publicHex(),
                                           UpdateVersion::current(), {}, &offer),
                 Result::UpdateAvailable);
        // The line break was written as a JSON escape in the file and is a real one here, while
        // the tags stay plain characters of the text.
        QCOMPARE(offer.notes, QStringLiteral("Schnellere Listen – Übersicht für Pflegestellen\n"
                                             "<b>no markup</b>"));
        QCOMPARE(offer.download, QUrl(QStringLiteral("https://www.example.org/pawtrail/")));

        // A file that the program could not read is not signed at all.
        QVERIFY(writeFile(jsonFile,
                          "{\"versions\": [{\"version\": \"three\", \"stage\": 3, "
                          "\"build\": 50, \"download\": \"https://www.example.org/\"}]}"));
        QByteArray refused;
        // The tool turns the file down with code 1 and prints nothing, so output sent to a file
        // would hold no half-made answer that could be published by mistake.
        QCOMPARE(run({keyFile, jsonFile}, &refused), 1);
        QVERIFY(refused.isEmpty());
    }
};

// A main with a plain QCoreApplication: there is an event loop for the network and the timers, and
// no display is needed.
QTEST_GUILESS_MAIN(TestUpdate)
#include "tst_update.moc"
