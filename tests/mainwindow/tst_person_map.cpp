// The person record's Map tab with the web engine, under Xvfb: a loopback
// HTTPS server with a certificate of the test (trusted in the NSS database
// of the test's home, certificate checks on) serves a stand-in of the map
// service's script library that writes the address it is asked for into the
// page and reports it back. Addresses with quotes, backslashes, line ends,
// "</script>", the line separator and umlauts arrive as typed; without a key
// nothing is sent; a service that cannot be reached leaves an empty tab and
// no message; a look-up that finds nothing says so in the program's message
// box. A database made after the engine ran is still SQLCipher's.

#include "LoopbackHttps.h"
#include "PageFixture.h"
#include "Patience.h"

#include "base/InstallSettings.h"
#include "mainwindow/pages/PeopleMapTab.h"
#include "mainwindow/pages/PeoplePage.h"
#include "text/strings/PersonPageStrings.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>
#include <utility>

namespace {

// The stand-in of the map service's library: the geocoder shows the address
// in the page and posts it back; an address without street, city and ZIP
// finds nothing.
const QByteArray kLibrary = R"js(
var google = { maps: {
  MapTypeId: { ROADMAP: 'roadmap' },
  GeocoderStatus: { OK: 'OK' },
  Map: function(element, options) {
    this.element = element;
    this.setCenter = function(place) { element.setAttribute('data-center', place.lat + ',' + place.lng); };
    element.setAttribute('data-zoom', options.zoom + ' ' + options.mapTypeId);
  },
  Marker: function(options) { options.map.element.setAttribute('data-marker', 'yes'); },
  Geocoder: function() {}
} };
google.maps.Geocoder.prototype.geocode = function(request, callback) {
  var canvas = document.getElementById('map_canvas');
  canvas.textContent = request.address;
  var report = new XMLHttpRequest();
  report.open('POST', '/geocode', true);
  report.setRequestHeader('Content-Type', 'text/plain;charset=UTF-8');
  report.send(request.address);
  if (request.address.indexOf(', , , ') === 0)
    callback([], 'ZERO_RESULTS');
  else
    callback([{ geometry: { location: { lat: 48.4, lng: 9.99 } } }], 'OK');
};
)js";

// The end of the load of one page in a web view, watched from before that
// load is asked for: the first end the engine reports of a load of the
// page's own address, and whether it succeeded. The end of another page's
// load never counts, such as the page before's, whose alert held it open
// until the alert was answered.
class LoadEnd {
public:
    LoadEnd(QWebEnginePage& page, QUrl url) : mUrl(std::move(url)) {
        QObject::connect(&page, &QWebEnginePage::loadingChanged, &mWatch,
                         [this](const QWebEngineLoadingInfo& load) {
                             if (mEnded || load.url() != mUrl ||
                                 load.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                                 return;
                             mEnded = true;
                             mOk = load.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
                         });
    }
    LoadEnd(const LoadEnd&) = delete;
    LoadEnd& operator=(const LoadEnd&) = delete;

    bool ended() const { return mEnded; }
    bool succeeded() const { return mEnded && mOk; }

private:
    QUrl mUrl;
    QObject mWatch; // the watch ends with it
    bool mEnded = false;
    bool mOk = false;
};

} // namespace

class TestPersonMap : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PageFixture> m_fixture; // one home: the engine reads its trust once
    TestCertificates m_certificates;
    std::unique_ptr<LoopbackHttps> m_server;
    std::unique_ptr<MainWindow> m_window;
    QString m_person;

    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }
    PeoplePage& page() { return *m_window->people(); }

    void writeSettings(const QByteArray& text) {
        QFile file(m_fixture->home.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        InstallSettings::reload();
    }

    void settingsFor(quint16 port, const QByteArray& key = "TESTKEY0123456789") {
        writeSettings("MapApiKey=" + key + "\nMapScriptURL=https://127.0.0.1:" +
                      QByteArray::number(port) + "/maps/api/js\n");
    }

    // The Map tab shown for the address in the fields.
    void showMap(const QString& street, const QString& city, const QString& zip) {
        page().tp_People->setCurrentIndex(0);
        page().tf_ppl_Street->setText(street);
        page().tf_ppl_City->setText(city);
        page().tf_ppl_ZIP->setText(zip);
        page().tp_People->setCurrentIndex(3);
    }

    // The addresses the geocoder was asked for, oldest first.
    QStringList geocoded() const {
        QStringList addresses;
        for (const LoopbackHttps::Request& request : m_server->requestsFor("/geocode"))
            addresses.append(QString::fromUtf8(request.body));
        return addresses;
    }

    // What the map page answers to `script`, as long as it takes. The answer
    // is kept where the callback can still reach it should it come after a
    // wait that the suite's time ended.
    QVariant evaluate(const QString& script) {
        struct Answer {
            QVariant result;
            bool done = false;
        };
        const auto answer = std::make_shared<Answer>();
        page().map().MapsViewer->page()->runJavaScript(script, [answer](const QVariant& value) {
            answer->result = value;
            answer->done = true;
        });
        if (!Patience::until([&] { return answer->done; },
                             "the page's answer to " + script.toUtf8(), __FILE__, __LINE__))
            return QStringLiteral("<no answer>");
        return answer->result;
    }

private Q_SLOTS:
    void initTestCase() {
        m_fixture = std::make_unique<PageFixture>();
        QVERIFY2(m_certificates.make(), qPrintable(m_certificates.error()));
        QVERIFY2(m_certificates.trustInNssDatabase(m_fixture->home.path()),
                 qPrintable(m_certificates.error()));
        m_server = std::make_unique<LoopbackHttps>(m_certificates);
        m_server->routes.insert("/maps/api/js", {"text/javascript", kLibrary});
        m_server->routes.insert("/geocode", {"text/plain", "", 204});
        QVERIFY(m_server->start());
        m_person = ListData::person(db(), {{"lastname", "Adler"},
                                           {"street", "Hauptstr. 1"},
                                           {"zip", "89073"},
                                           {"city", "Ulm"},
                                           {"country", "DE"},
                                           {"status", "VIP"}});
        m_window = std::make_unique<MainWindow>(app()->windowServices());
        m_window->show();
        WAIT_EXPOSED(m_window.get());
        m_window->mCurrentPeopleGUID = m_person;
        m_window->DoPanel_People();
        QCOMPARE(m_window->currentPage(), int(MainWindow::PagePeople));
    }
    void cleanupTestCase() {
        m_window.reset();
        m_server.reset();
        m_fixture.reset();
    }
    void init() {
        // The case before's page is replaced first, as the program empties
        // the tab for a new person: once the view has loaded the blank page
        // and shows it, the page before is gone, with its scripts, so none of
        // its requests and alerts can come in this case. The blank page is
        // proven by its own load's end and its own document, never by an end
        // the page before can report. It is asked for once the page before's
        // load has ended (an alert holds that one open until it is answered):
        // of loads that overlap the engine reports one end only, which can be
        // the page before's, while that page is still shown.
        if (QWebEngineView* view = page().map().MapsViewer) {
            WAIT_VERIFY(!view->page()->isLoading());
            // The engine names the blank page's load by its address, the
            // empty page's data address (the view shows it as about:blank).
            const LoadEnd blank(*view->page(),
                                QUrl(QStringLiteral("data:text/html;charset=UTF-8,")));
            page().map().clear();
            WAIT_VERIFY(blank.ended());
            QVERIFY(blank.succeeded());
            QCOMPARE(evaluate(QStringLiteral("document.readyState === 'complete' && "
                                             "document.getElementById('map_canvas') === null && "
                                             "document.body.childNodes.length === 0"))
                         .toBool(),
                     true);
        }
        services().messages.clear();
        m_server->requests.clear();
        page().tp_People->setCurrentIndex(0);
    }

    // Without a key: the note, no view, no engine, no request (nothing is
    // there that could send one later).
    void withoutAKeyNothingIsSent() {
        writeSettings("MapScriptURL=" + m_server->url("/maps/api/js").toEncoded() + "\n");
        showMap(QStringLiteral("Hauptstr. 1"), QStringLiteral("Ulm"), QStringLiteral("89073"));
        QVERIFY(page().map().MapsViewer.isNull());
        QVERIFY(m_window->findChildren<QWebEngineView*>().isEmpty());
        QVERIFY(m_window->findChildren<QWebEngineProfile*>().isEmpty());
        QVERIFY(page().map().lbl_MapNote->isVisible());
        QCOMPARE(page().map().lbl_MapNote->text(), Strings::kPeople_MapNoKey());
        QVERIFY(m_server->requests.isEmpty());
    }

    // The address of the fields: street, city, ZIP and country, joined by
    // ", ". The library comes from the loopback server over https with the
    // key; the map is centred on the first place and marked, at zoom 15 on
    // the road map.
    void theFieldsMakeTheAddress() {
        settingsFor(m_server->serverPort());
        showMap(QStringLiteral("Königsallee 5"), QStringLiteral("Düsseldorf"),
                QStringLiteral("40212"));
        QVERIFY(!page().map().MapsViewer.isNull());
        QVERIFY(page().map().lbl_MapNote->isHidden());
        const QString expected = QStringLiteral("Königsallee 5, Düsseldorf, 40212, DE");
        WAIT_VERIFY(geocoded().contains(expected));
        const QList<LoopbackHttps::Request> library = m_server->requestsFor("/maps/api/js");
        QCOMPARE(library.size(), 1);
        QCOMPARE(library.first().path,
                 QByteArray("/maps/api/js?key=TESTKEY0123456789&v=3.exp&sensor=false"));
        QCOMPARE(evaluate(QStringLiteral("document.getElementById('map_canvas').textContent"))
                     .toString(),
                 expected);
        QCOMPARE(evaluate(QStringLiteral(
                              "document.getElementById('map_canvas').getAttribute('data-zoom')"))
                     .toString(),
                 QStringLiteral("15 roadmap"));
        QCOMPARE(evaluate(QStringLiteral(
                              "document.getElementById('map_canvas').getAttribute('data-center')"))
                     .toString(),
                 QStringLiteral("48.4,9.99"));
        QCOMPARE(evaluate(QStringLiteral(
                              "document.getElementById('map_canvas').getAttribute('data-marker')"))
                     .toString(),
                 QStringLiteral("yes"));
        QVERIFY(services().messages.isEmpty());
    }

    void addressesArriveAsTyped_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("quotes") << "O'Brien-Str. \"7\", Ulm, 89073, DE";
        QTest::newRow("backslashes") << "Weg 1\\2\\, Ulm\\, 89073, DE";
        QTest::newRow("line ends") << "Weg 1\r\nHinterhaus, Ulm\n, 89073, DE";
        QTest::newRow("end of script") << "</script><script>alert(1)</script>, Ulm, 89073, DE";
        QTest::newRow("separators") << QStringLiteral("Weg\u20281\u20292, Ulm, 89073, DE");
        QTest::newRow("umlauts") << "Königsallee 5, Düsseldorf-Öhringen ß, 40212, DE";
        QTest::newRow("control signs") << QStringLiteral("Weg\t1\u0001, Ulm, 89073, DE");
    }

    // Whatever the address holds reaches the geocoder unchanged, and the
    // page's script stays whole (no alert, no second script).
    void addressesArriveAsTyped() {
        QFETCH(QString, address);
        settingsFor(m_server->serverPort());
        page().tp_People->setCurrentIndex(3);
        page().UpdateMap(address);
        WAIT_VERIFY(geocoded().contains(address));
        QCOMPARE(evaluate(QStringLiteral("document.getElementById('map_canvas').textContent"))
                     .toString(),
                 address);
        QCOMPARE(evaluate(QStringLiteral("document.scripts.length")).toInt(), 2);
        QVERIFY(services().messages.isEmpty());
    }

    // A look-up that finds nothing: the page's alert in the program's box.
    void nothingFoundIsSaid() {
        settingsFor(m_server->serverPort());
        showMap(QString(), QString(), QString());
        WAIT_VERIFY(!services().messages.isEmpty());
        QCOMPARE(services().messages,
                 QStringList{"Geocode was not successful for the following reason: "
                             "ZERO_RESULTS"});
        WAIT_VERIFY(geocoded().contains(QStringLiteral(", , , DE")));
    }

    // A service that does not answer: the tab stays empty, nobody is told.
    // Once the page has loaded (its own load, told by its own address: the
    // blank page before it has another), its onload has run (an alert there
    // holds the page until the program has answered it); without the
    // library no geocoder exists that could write into the page or alert
    // later.
    void aStoppedServerLeavesAnEmptyTab() {
        LoopbackHttps stopped(m_certificates);
        QVERIFY(stopped.start());
        const quint16 port = stopped.serverPort();
        stopped.close();
        settingsFor(port);
        const LoadEnd loaded(*page().map().MapsViewer->page(),
                             QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port)));
        showMap(QStringLiteral("Hauptstr. 1"), QStringLiteral("Ulm"), QStringLiteral("89073"));
        WAIT_VERIFY(loaded.ended());
        QVERIFY(loaded.succeeded());
        QCOMPARE(evaluate(QStringLiteral("[document.readyState, typeof google, "
                                         "document.getElementById('map_canvas').textContent]"))
                     .toStringList(),
                 (QStringList{"complete", "undefined", ""}));
        QVERIFY(services().messages.isEmpty());
        QVERIFY(m_server->requests.isEmpty());
    }

    // The view keeps nothing on disk.
    void theProfileIsOffTheRecord() {
        QVERIFY(!page().map().MapsViewer.isNull());
        QVERIFY(page().map().MapsViewer->page()->profile()->isOffTheRecord());
    }

    // The web engine brings plain libsqlite3 into the process; the program's
    // files are SQLCipher's all the same: a database made now is encrypted
    // from its first page, and the engine answers as SQLCipher.
    void databasesStayEncryptedAfterTheEngineRan() {
        QVERIFY(!page().map().MapsViewer.isNull()); // the engine has run
        const QString path = m_fixture->home.path() + QStringLiteral("/after-engine.sqlite");
        {
            Database made;
            made.open(path, QByteArrayLiteral("aes256:test"), Database::OpenMode::Create);
            made.execute(QStringLiteral("CREATE TABLE t (x TEXT)"));
            made.execute(QStringLiteral("INSERT INTO t (x) VALUES (?)"), {QStringLiteral("plain")});
            QVERIFY(!made.cipherVersion().isEmpty());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.startsWith("SQLite format 3"));
        QVERIFY(!bytes.contains("plain"));
        QVERIFY(!db().cipherVersion().isEmpty());
        QFile live(db().path());
        QVERIFY(live.open(QIODevice::ReadOnly));
        QVERIFY(!live.read(16).startsWith("SQLite format 3"));
    }
};

int main(int argc, char** argv) {
    // The web engine as root (containers, CI) runs without its sandbox, and
    // draws without a GPU under Xvfb.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    App application(argc, argv);
    TestPersonMap test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_person_map.moc"
