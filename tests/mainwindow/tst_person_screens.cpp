// Pictures of the person record's four tabs at 1024 x 768, for a person to
// look at (nothing is compared): a complete person with communication
// entries, contact persons (one without a kind), animals, a check that
// failed, the map drawn by a stand-in of the map service on a loopback
// server, and the Map tab's note without a key. Runs only when
// PAWTRAIL_SCREENSHOTS names a folder, under a display:
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a build/tests/mainwindow/tst_person_screens
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a ...

#include "LoopbackHttps.h"
#include "PageFixture.h"
#include "Patience.h"
#include "Screenshots.h"

#include "base/InstallSettings.h"
#include "db/ComStore.h"
#include "mainwindow/pages/PeopleMapTab.h"
#include "mainwindow/pages/PeoplePage.h"
#include "text/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QWebEngineView>
#include <QWindow>

namespace {

// A map of the shop's own: a grey field with the address and a marker.
const QByteArray kLibrary = R"js(
var google = { maps: {
  MapTypeId: { ROADMAP: 'roadmap' }, GeocoderStatus: { OK: 'OK' },
  Map: function(element) {
    element.style.background = 'repeating-linear-gradient(45deg,#e8eee4,#e8eee4 20px,#dfe7da 20px,#dfe7da 40px)';
    this.setCenter = function() {};
    this.element = element;
  },
  Marker: function(options) {
    var pin = document.createElement('div');
    pin.textContent = '\u25BC';
    pin.style.cssText = 'position:absolute;left:50%;top:45%;color:#d02020;font-size:32px';
    options.map.element.appendChild(pin);
  },
  Geocoder: function() {}
} };
google.maps.Geocoder.prototype.geocode = function(request, callback) {
  var label = document.createElement('div');
  label.textContent = request.address;
  label.style.cssText = 'padding:12px;font:16px sans-serif';
  document.getElementById('map_canvas').appendChild(label);
  callback([{ geometry: { location: {} } }], 'OK');
};
)js";

} // namespace

// One test function does all the work, because each picture builds on the state the one before it
// left in the same window. The pictures are for a person to judge, but the QVERIFY and QCOMPARE
// checks between them still fail the run when a step does not get where the next picture needs it.
class TestPersonScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;

    // Waits 200 ms with the event loop running so that pending repaints reach the screen, then
    // takes the window's area from there, so the window has to be exposed by then. A picture that
    // can't be written counts as a failure, but QVERIFY2 returns from this helper alone and tabs()
    // goes on.
    void save(QWidget& window, const QString& name) {
        QTest::qWait(200);
        // From the screen: the web view draws outside the widget tree.
        const QPixmap shot = window.screen()->grabWindow(window.winId());
        const QString file = m_shots.file(QStringLiteral("person_") + name);
        QVERIFY2(shot.save(file), qPrintable(file));
    }

private Q_SLOTS:
    // Qt Test runs this before the other slots, and a skip here skips tabs() as well, so no window
    // or server is made.
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    void tabs() {
        PageFixture fixture;
        Database& db = fixture.db();
        TestCertificates certificates;
        QVERIFY2(certificates.make(), qPrintable(certificates.error()));
        // The web engine has to accept the loopback server's own certificate, so it is entered in
        // the NSS database under the fixture's home before any page is loaded.
        QVERIFY2(certificates.trustInNssDatabase(fixture.home.path()),
                 qPrintable(certificates.error()));
        LoopbackHttps server(certificates);
        // The same path appears in three places: this route, the MapScriptURL setting and the wait
        // for the request on the Map tab. Change them together.
        server.routes.insert("/maps/api/js", {"text/javascript", kLibrary});
        QVERIFY(server.start());

        // Selects the German or English wording for the values below that exist in both, such as
        // "Telefon" or "Phone" for the same entry.
        const bool german = Catalogue::interfaceLanguage() == QLatin1String("de");
        const QString person = ListData::person(
            db, {{"salutation", german ? "Frau" : "Mrs."},
                 {"title", "Dr. med."},
                 {"firstname", "Anna-Lena"},
                 {"lastname", "Müller-Lüdenscheidt"},
                 {"birth_name", "Berger"},
                 {"street", "Königsallee 105"},
                 {"country", "DE"},
                 {"zip", "40212"},
                 {"city", "Düsseldorf"},
                 {"status", german ? "Adoptant" : "Adoptant"},
                 {"status2", german ? "Helfer" : "Helper"},
                 {"education", "Tierärztin"},
                 {"job", "Chirurgin"},
                 {"identity_card", "L01X00T47"},
                 {"martial_status", german ? "Verheiratet" : "Married"},
                 {"day_of_birth", "1980-05-17"},
                 {"place_of_birth", "Bonn"},
                 {"infos", "True"},
                 {"note", "Hat zwei Hunde, keine Katzen.\nAbholung nur samstags."}});
        ListData::com(db, person, german ? "Telefon" : "Phone", "+49 211 123 456");
        ListData::com(db, person, "eMail", "a.mueller@example.org");
        ListData::com(db, person, german ? "Mobil" : "Mobile", "0171 2345678");
        const QString berg = ListData::person(db, {{"lastname", "Berg"},
                                                   {"firstname", "Eva"},
                                                   {"country", "DE"},
                                                   {"zip", "89073"},
                                                   {"city", "Ulm"}});
        const QString stein = ListData::person(db, {{"lastname", "Steinbrück"},
                                                    {"firstname", "Jörg"},
                                                    {"country", "AT"},
                                                    {"zip", "1010"},
                                                    {"city", "Wien"}});
        ListData::insert(db, QStringLiteral("contact"),
                         {{"GUID", berg},
                          {"people_GUID", person},
                          {"kind", german ? "Lebenspartner" : "Life partner"}});
        // Leaves out "kind", which gives the contact without a kind next to Eva Berg, who has one.
        ListData::insert(db, QStringLiteral("contact"), {{"GUID", stein}, {"people_GUID", person}});
        int number = 0;
        // The three dates differ in form on purpose: a plain day, a day with a time, and none. The
        // number is raised before use, so the animals get 2024-1, 2024-2 and 2024-3.
        for (const auto& [name, genre, date, state] :
             {std::tuple{"Bello", "Hund", "2024-03-02", "Adoptiert"},
              std::tuple{"Minka", "Katze", "2021-11-20 10:15:00", "Abgabe"},
              std::tuple{"Rex", "Hund", "", "Pflegestelle"}}) {
            const QString pet =
                ListData::pet(db, {{"name", name},
                                   {"genre", genre},
                                   {"petID", QStringLiteral("2024-%1").arg(++number)}});
            ListData::insert(
                db, QStringLiteral("people_x_pet"),
                {{"people_GUID", person}, {"pet_GUID", pet}, {"date", date}, {"state", state}});
        }

        QFile settings(fixture.home.settingsFile());
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // The script URL is taken from the running server, so start() has to come first. The file
        // is closed before reload() so that the buffered text is on disk when the settings are
        // read again.
        settings.write("MapApiKey=SCREENSHOTKEY\nMapScriptURL=" +
                       server.url("/maps/api/js").toEncoded() + "\n");
        settings.close();
        InstallSettings::reload();

        MainWindow window{app()->windowServices()};
        window.show();
        WAIT_EXPOSED(&window);
        // The person is set before the panel is opened, so that the page comes up with this
        // record.
        window.mCurrentPeopleGUID = person;
        window.DoPanel_People();
        PeoplePage& page = *window.people();
        save(window, QStringLiteral("tab0"));

        // A check that failed: the marks and the state line.
        page.tf_ppl_ZIP->clear();
        // An empty ZIP and a one-letter last name make the save fail. Its result is not checked
        // here; the picture shows the marks. Both fields then get their inserted values back, and
        // the second save has to succeed before the other tabs are shown.
        page.tf_ppl_LastName->setText(QStringLiteral("M"));
        page.People_Save();
        save(window, QStringLiteral("tab0_marks"));
        page.tf_ppl_ZIP->setText(QStringLiteral("40212"));
        page.tf_ppl_LastName->setText(QStringLiteral("Müller-Lüdenscheidt"));
        QVERIFY(page.People_Save());

        page.tp_People->setCurrentIndex(1);
        save(window, QStringLiteral("tab1"));
        page.tp_People->setCurrentIndex(2);
        save(window, QStringLiteral("tab2"));
        page.tp_People->setCurrentIndex(3);
        // The request only proves that the script was asked for. The extra 1.5 seconds leave time
        // for it to run and for the address and marker to be drawn.
        WAIT_VERIFY(!server.requestsFor("/maps/api/js").isEmpty());
        QTest::qWait(1500);
        save(window, QStringLiteral("tab3"));

        // Without a key: the note.
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.close();
        InstallSettings::reload();
        // The Map tab is still the current one, and choosing the current index again sends no
        // change signal. Going by way of tab 0 makes the page show the map tab anew.
        page.tp_People->setCurrentIndex(0);
        page.tp_People->setCurrentIndex(3);
        save(window, QStringLiteral("tab3_nokey"));

        // A new person started with the focus in "Job": the keys typed next
        // are there.
        page.tp_People->setCurrentIndex(0);
        window.activateWindow();
        // A widget gets the keyboard focus only in an active window, so the keys have to wait for
        // this.
        WAIT_ACTIVE(&window);
        page.tf_ppl_Job->setFocus();
        // The keys go to the window and not to the "Job" field, so they land wherever the focus
        // really is after Ctrl+Shift+N. An exact "Bello" shows both that the field was emptied of
        // "Chirurgin" and that it kept the focus.
        QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        for (const char key : QByteArrayLiteral("Bello"))
            QTest::keyClick(window.windowHandle(), key);
        QCOMPARE(page.tf_ppl_Job->text(), QStringLiteral("Bello"));
        save(window, QStringLiteral("new_keys"));
        // The typing changed the new record; the flag is cleared so that the window is destroyed
        // without a pending change.
        window.mChanged = false;
    }
};

int main(int argc, char** argv) {
    // The web engine takes these variables from the environment when it starts, so they are set
    // before the application exists. Flags already given by the caller are kept.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // Qt requires this attribute to be set before the application object is constructed; the web
    // engine shares its OpenGL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    App application(argc, argv);
    TestPersonScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_person_screens.moc"
