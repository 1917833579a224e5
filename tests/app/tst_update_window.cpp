// The window that offers a newer version: what it shows, the download page it
// opens (and the addresses it refuses), and the skipped version that the next
// check leaves out.

#include "app/widgets/UpdateWindow.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"

#include "FakeServices.h"
#include "tst_update_support.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace UpdateTest;
using Result = UpdateChecker::Result;

namespace {

// Builds an update window from a hand-made offer, clicks its buttons by object name and reads the
// effects from the fake services and from the preferences file on disk. Each test gets its own
// temporary folder, which the window's preferences and the update checker share. That is how a
// version skipped in the window can be seen by a later check, which runs against a local server
// with an answer signed by the suite's own key.
UpdateOffer offerOf(const QString& text, int stage = UpdateVersion::Final, int build = 50) {
    UpdateOffer offer;
    // A text that gives no version falls back to a default one without failing here; a mistyped
    // row shows up only in a later comparison.
    offer.version = UpdateVersion::fromText(text, stage, build).value_or(UpdateVersion{});
    offer.notes = QStringLiteral("Faster lists.");
    offer.download = QUrl(QStringLiteral("https://www.example.org/pawtrail/"));
    return offer;
}

} // namespace

class TestUpdateWindow : public QObject {
    Q_OBJECT

private:
    // Made once for the whole suite. The same key signs the server's answers and gives the checker
    // its public half, so the two fit together.
    std::optional<TestKey> m_publisher;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FakeServices> m_services;

    // A new object for each call, so a check made after a click does not look at the object the
    // window was given.
    UpdatePreferences preferences() const {
        return UpdatePreferences(m_folder->path(), UpdateChecker::kPreferencesFileName);
    }

    // Finds a control by both type and object name. If either changes the result is null, and the
    // warning names the control before the caller uses the pointer.
    template <typename Widget> static Widget* child(const QWidget& window, const char* name) {
        auto* widget = window.findChild<Widget*>(QLatin1String(name));
        if (!widget)
            qWarning("no control %s", name);
        return widget;
    }

    // One check against a local server that offers `entries`.
    Outcome checkOffering(const QList<Entry>& entries) {
        CannedServer server;
        server.responses.insert(kPath, {m_publisher->signedAnswer(versionsJson(entries))});
        // The same folder and file name as in preferences(), so this check takes account of what a
        // window has written there.
        UpdateChecker checker(m_folder->path(), UpdateChecker::kPreferencesFileName);
        checker.UpdateURL = server.url();
        checker.ServerPublicRSAKey = m_publisher->publicHex();
        Outcome outcome;
        // The callers check outcome.ended.
        static_cast<void>(runCheck(checker, outcome));
        return outcome;
    }

private Q_SLOTS:
    void initTestCase() {
        // The rows of showsTheOffer_data() are literal English sentences, so the language must be
        // fixed.
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        m_publisher = TestKey::rsa(2048);
        QVERIFY(m_publisher->isValid());
    }
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        m_services = std::make_unique<FakeServices>();
    }
    void cleanup() {
        // Released here and not left to init(): an assignment there would construct the new
        // FakeServices before the old one was destroyed. The folder goes last, and its files with
        // it.
        m_services.reset();
        m_folder.reset();
    }

    void showsTheOffer_data() {
        QTest::addColumn<UpdateOffer>("offer");
        QTest::addColumn<QString>("versions");
        QTest::newRow("final") << offerOf(QStringLiteral("3.3.0"))
                               << "Version 3.3.0 is available; you have version 3.2.2.";
        QTest::newRow("beta") << offerOf(QStringLiteral("3.3.0"), UpdateVersion::Beta, 7)
                              << "Version 3.3.0b7 is available; you have version 3.2.2.";
        // The build appears in brackets only where the numbers alone would look equal: 3.2.2 build
        // 45 against 3.2.2 build 44. For 3.3.0 the build 50 is left out, and a beta carries its
        // build in the suffix, as in 3.3.0b7.
        QTest::newRow("later build of the same number")
            << offerOf(QStringLiteral("3.2.2"), UpdateVersion::Final, 45)
            << "Version 3.2.2 (45) is available; you have version 3.2.2 (44).";
    }

    void showsTheOffer() {
        QFETCH(UpdateOffer, offer);
        QFETCH(QString, versions);
        UpdateWindow window(Services::get(), offer, preferences());
        window.show();
        QCOMPARE(window.windowTitle(), Strings::kUpdate_Title());
        QCOMPARE(child<QLabel>(window, "stAvailable")->text(), Strings::kUpdate_Available());
        QCOMPARE(child<QLabel>(window, "stVersions")->text(), versions);
        QCOMPARE(child<QLabel>(window, "stNotes")->text(), Strings::kUpdate_Notes());
        QCOMPARE(child<QPushButton>(window, "btnDownload")->text(), Strings::kUpdate_Download());
        QCOMPARE(child<QPushButton>(window, "btnSkip")->text(), Strings::kUpdate_Skip());
        QCOMPARE(child<QPushButton>(window, "btnLater")->text(), Strings::kUpdate_Later());
    }

    // The notes come back character for character, tags included. Had they been read as HTML,
    // toPlainText() would return "Bold link" without the markup and the comparison would fail.
    void notesAreShownAsPlainText() {
        UpdateOffer offer = offerOf(QStringLiteral("3.3.0"));
        offer.notes = QStringLiteral("<b>Bold</b> <a href=\"file:///etc/passwd\">link</a>\n"
                                     "<img src=x onerror=alert(1)>");
        UpdateWindow window(Services::get(), offer, preferences());
        window.show();
        auto* notes = child<QPlainTextEdit>(window, "txtNotes");
        QVERIFY(notes);
        QVERIFY(notes->isReadOnly());
        // A child counts as visible only while its window is shown, hence the show() above.
        QVERIFY(notes->isVisible());
        QCOMPARE(notes->toPlainText(), offer.notes);
    }

    // Only web addresses open. The last row gives an empty QUrl, which must be refused like the
    // script and the local file.
    void download_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://www.example.org/pawtrail/" << true;
        QTest::newRow("http") << "http://www.example.org/pawtrail/" << true;
        QTest::newRow("javascript") << "javascript:alert(document.cookie)" << false;
        QTest::newRow("local file") << "file:///usr/bin/pawtrail-setup" << false;
        QTest::newRow("no address") << "" << false;
    }

    void download() {
        QFETCH(QString, page);
        QFETCH(bool, opens);
        UpdateOffer offer = offerOf(QStringLiteral("3.3.0"));
        // Strict parsing takes the address as the row has it, without the corrections of QUrl's
        // tolerant mode.
        offer.download = QUrl(page, QUrl::StrictMode);
        UpdateWindow window(Services::get(), offer, preferences());
        window.show();

        // The click is delivered before the call returns, so its effects can be compared at once.
        QTest::mouseClick(child<QPushButton>(window, "btnDownload"), Qt::LeftButton);
        if (opens) {
            QCOMPARE(m_services->launched, QList<QUrl>{offer.download});
            QCOMPARE(m_services->beeps, 0);
            QVERIFY(!window.isVisible());
        } else {
            QVERIFY(m_services->launched.isEmpty());
            QCOMPARE(m_services->beeps, 1);
            // Still there, for another choice.
            QVERIFY(window.isVisible());
        }
        // Neither an opened nor a refused download leaves a preferences file behind.
        QVERIFY(!QFileInfo::exists(preferences().filePath()));
    }

    void skipLeavesTheVersionOutOfTheNextCheck() {
        UpdateWindow window(Services::get(), offerOf(QStringLiteral("3.3.0")), preferences());
        window.show();
        QTest::mouseClick(child<QPushButton>(window, "btnSkip"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QVERIFY(m_services->launched.isEmpty());
        QVERIFY(m_services->messages.isEmpty());
        // The name is spelled out, unlike elsewhere in this suite, so that a changed constant
        // fails here.
        QVERIFY(QFileInfo::exists(m_folder->filePath(QStringLiteral("Kaju_Preferences"))));

        // The only version on offer is the skipped one: the check ends as up to date, not as an
        // error.
        Outcome again = checkOffering({{QStringLiteral("3.3.0")}});
        QVERIFY(again.ended);
        QCOMPARE(again.result, Result::UpToDate);
        QVERIFY(again.offers.isEmpty());

        // Skipping covers 3.3.0 alone. With 3.3.1 beside it, the first offer is 3.3.1.
        Outcome later = checkOffering({{QStringLiteral("3.3.0")}, {QStringLiteral("3.3.1")}});
        QVERIFY(later.ended);
        QCOMPARE(later.result, Result::UpdateAvailable);
        QCOMPARE(later.offers.first().version.text(), QStringLiteral("3.3.1"));
    }

    void skipThatCannotBeWrittenTellsTheUser() {
        // A folder where the file should be: it cannot be written.
        QVERIFY(QDir(m_folder->path()).mkdir(UpdateChecker::kPreferencesFileName));
        UpdateWindow window(Services::get(), offerOf(QStringLiteral("3.3.0")), preferences());
        window.show();
        QTest::mouseClick(child<QPushButton>(window, "btnSkip"), Qt::LeftButton);
        // Exactly one message and a window that stays open: the skip did not take effect, and the
        // user can choose again.
        QCOMPARE(m_services->messages, QStringList{Strings::kError_PrefsWrite()});
        QVERIFY(window.isVisible());
        QVERIFY(preferences().skippedVersions().isEmpty());
    }

    // The counterpart of the skip test: with no file written, the next check offers the same 3.3.0
    // again.
    void laterChangesNothing() {
        UpdateWindow window(Services::get(), offerOf(QStringLiteral("3.3.0")), preferences());
        window.show();
        QTest::mouseClick(child<QPushButton>(window, "btnLater"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QVERIFY(m_services->launched.isEmpty());
        QVERIFY(!QFileInfo::exists(preferences().filePath()));

        Outcome next = checkOffering({{QStringLiteral("3.3.0")}});
        QVERIFY(next.ended);
        QCOMPARE(next.result, Result::UpdateAvailable);
    }
};

// Creates a full QApplication, which the widgets need.
QTEST_MAIN(TestUpdateWindow)
#include "tst_update_window.moc"
