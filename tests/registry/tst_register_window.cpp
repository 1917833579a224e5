// The registry's web registration window with the web engine, under Xvfb:
// the page for each of the eleven registry names (letter case ignored,
// blanks not trimmed; any other name leaves the viewer empty), the address
// the viewer asks for, the animal's fields as stored (the date in the short
// form of the locale, NULLs, a text that is no date, no row), edits that are
// never stored, a page from a loopback HTTPS server whose test authority is
// trusted in the NSS database of the test's home, a certificate nobody
// trusts refused, the Edit menu acting on the page while the viewer has the
// focus, and the window's sizes.

#include "DialogFixture.h"
#include "LoopbackHttps.h"
#include "Patience.h"

#include "base/Guid.h"
#include "base/InstallSettings.h"
#include "menus/widgets/MainMenuBar.h"
#include "registry/RegistryPages.h"
#include "registry/widgets/RegisterWindow.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/SuppliedStrings.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <memory>

namespace {

// Records the addresses a viewer asks for and lets none of them out.
class Recorder final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        urls.append(info.requestUrl());
        info.block(true);
    }
    QList<QUrl> urls;
};

const QByteArray kPage = "<html><head><title>Register your pet</title></head><body>"
                         "<input id='chip' value='276098106543210' autofocus></body></html>";

} // namespace

class TestRegisterWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<DialogFixture> f; // one home: the engine reads its trust once
    TestCertificates trusted;
    TestCertificates stranger;
    std::unique_ptr<LoopbackHttps> server;
    std::unique_ptr<LoopbackHttps> strangerServer;

    void writeSettings(const QByteArray& text) {
        QFile file(f->home.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\n" + text);
        file.close();
        InstallSettings::reload();
    }

private Q_SLOTS:
    void initTestCase() {
        f = std::make_unique<DialogFixture>();
        QVERIFY2(trusted.make(), qPrintable(trusted.error()));
        QVERIFY2(trusted.trustInNssDatabase(f->home.path()), qPrintable(trusted.error()));
        QVERIFY2(stranger.make(), qPrintable(stranger.error()));
        server = std::make_unique<LoopbackHttps>(trusted);
        server->routes.insert("/online-registrieren/", {"text/html", kPage});
        QVERIFY(server->start());
        strangerServer = std::make_unique<LoopbackHttps>(stranger);
        strangerServer->routes.insert("/", {"text/html", kPage});
        QVERIFY(strangerServer->start());
    }
    void cleanupTestCase() {
        server.reset();
        strangerServer.reset();
        f.reset();
    }
    void init() { writeSettings({}); }

    // The table of registries with the built-in hosts.
    void pages_data() {
        QTest::addColumn<QString>("registry");
        QTest::addColumn<QString>("url"); // "" for no page
        QTest::newRow("TASSO") << "TASSO"
                               << "https://www.tasso.net/Tierregister/Tier-registrieren";
        QTest::newRow("FindeFix") << "FindeFix"
                                  << "https://www.findefix.com/online-registrieren/";
        QTest::newRow("IFTA") << "ifta"
                              << "https://www.ifta-ev.de/";
        QTest::newRow("Animal-Data") << "Animal-Data"
                                     << "https://www.animal-data.com/x3/find_vet.php?";
        QTest::newRow("Petcard") << "Petcard"
                                 << "https://www.petcard.de/2009/2petcard_selfregister.php";
        QTest::newRow("Anis") << "Anis"
                              << "https://www.anis.ch/";
        QTest::newRow("Amicus") << "AMICUS"
                                << "https://www.amicus.ch/Account/Login";
        QTest::newRow("BackHomeClub") << "BackHomeClub"
                                      << "https://www.backhomeclub.nl/#registreren";
        QTest::newRow("PetBase") << "PetBase"
                                 << "https://www.petbase.eu/";
        QTest::newRow("NDG") << "NDG"
                             << "https://www.ndg.nl/";
        QTest::newRow("Databank Honden") << "databank honden"
                                         << "https://www.databankhonden.nl/";
        QTest::newRow("leading blank") << " Databank Honden"
                                       << "";
        QTest::newRow("two blanks") << "Databank  Honden"
                                    << "";
        QTest::newRow("a user's entry") << "Haustierregister"
                                        << "";
        QTest::newRow("a separator") << "-"
                                     << "";
        QTest::newRow("nothing chosen") << ""
                                        << "";
    }
    void pages() {
        QFETCH(QString, registry);
        QFETCH(QString, url);
        const std::optional<QUrl> page = RegistryPages::pageFor(registry);
        QCOMPARE(page ? page->toString(QUrl::FullyEncoded) : QString(), url);
    }

    // A host setting that is no plain host gives no page.
    void hostSettings_data() {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QString>("url");
        QTest::newRow("host and port")
            << QByteArray("127.0.0.1:8443") << "https://127.0.0.1:8443/online-registrieren/";
        QTest::newRow("a path") << QByteArray("evil.example/x") << "";
        QTest::newRow("user info") << QByteArray("me@evil.example") << "";
        QTest::newRow("a scheme") << QByteArray("\"http://evil.example\"") << "";
        QTest::newRow("empty: none") << QByteArray("\"\"") << "";
    }
    void hostSettings() {
        QFETCH(QByteArray, host);
        QFETCH(QString, url);
        writeSettings("RegistryHost_FindeFix=" + host + "\n");
        const std::optional<QUrl> page = RegistryPages::pageFor("FindeFix");
        QCOMPARE(page ? page->toString(QUrl::FullyEncoded) : QString(), url);
    }

    // What the viewer asks for when the window opens.
    void viewerRequest_data() {
        QTest::addColumn<QString>("registry");
        QTest::addColumn<QString>("url");
        QTest::newRow("TASSO") << "TASSO"
                               << "https://www.tasso.net/Tierregister/Tier-registrieren";
        QTest::newRow("Animal-Data") << "Animal-Data"
                                     << "https://www.animal-data.com/x3/find_vet.php?";
        QTest::newRow("no name: empty viewer") << ""
                                               << "";
        QTest::newRow("unknown: empty viewer") << "Haustierregister"
                                               << "";
    }
    void viewerRequest() {
        QFETCH(QString, registry);
        QFETCH(QString, url);
        RegisterWindow w(*app(), Services::get());
        Recorder recorder;
        w.wv_Register->page()->profile()->setUrlRequestInterceptor(&recorder);
        w.mRegistry = registry;
        w.show();
        WAIT_EXPOSED(&w);
        // The window decides in its show (Event_Open) what the viewer loads:
        // the page asks for it from then on, and without a page no load was
        // asked for that could make a request later.
        QCOMPARE(w.wv_Register->page()->requestedUrl().toString(QUrl::FullyEncoded), url);
        if (url.isEmpty()) {
            QVERIFY(recorder.urls.isEmpty());
            QVERIFY(w.wv_Register->url().isEmpty());
        } else {
            WAIT_VERIFY(!recorder.urls.isEmpty());
            QCOMPARE(recorder.urls.first().toString(QUrl::FullyEncoded), url);
        }
        QVERIFY(f->services.messages.isEmpty());
        QCOMPARE(f->services.beeps, 0);
        w.wv_Register->page()->profile()->setUrlRequestInterceptor(nullptr);
    }

    void loadPet_data() {
        QTest::addColumn<QVariant>("birth");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a date") << QVariant("2019-03-07")
                                << QLocale().toString(QDate(2019, 3, 7), QLocale::ShortFormat);
        QTest::newRow("empty") << QVariant("") << "";
        QTest::newRow("NULL") << QVariant() << "";
        QTest::newRow("no stored date") << QVariant("März 2019") << "März 2019";
    }
    void loadPet() {
        QFETCH(QVariant, birth);
        QFETCH(QString, shown);
        const QString pet = ListData::pet(f->db(), {{"name", "Mia"},
                                                    {"transponder", "276098106543210"},
                                                    {"genre", "Katze"},
                                                    {"sex", "Female"},
                                                    {"neutered", QVariant()},
                                                    {"colour", "tabby"},
                                                    {"marks", QVariant()},
                                                    {"passport", "DE-123"},
                                                    {"day_of_birth", birth}});
        RegisterWindow w(*app(), Services::get());
        w.LoadPet(pet);
        QCOMPARE(w.mCurrentPetGUID, pet);
        QCOMPARE(w.tf_Name->text(), QStringLiteral("Mia"));
        QCOMPARE(w.tf_Transponder->text(), QStringLiteral("276098106543210"));
        QCOMPARE(w.tf_Genre->text(), QStringLiteral("Katze")); // as stored
        QCOMPARE(w.tf_Sex->text(), QStringLiteral("Female"));
        QCOMPARE(w.tf_Neutered->text(), QString());
        QCOMPARE(w.tf_Colour->text(), QStringLiteral("tabby"));
        QCOMPARE(w.tf_Marks->text(), QString());
        QCOMPARE(w.tf_Passport->text(), QStringLiteral("DE-123"));
        QCOMPARE(w.tf_DOB->text(), shown);
        QCOMPARE(f->services.beeps, 0);
        // Edits are never stored.
        w.tf_Name->setText("Other");
        w.pb_Close->click();
        QCOMPARE(f->db().select("SELECT name FROM pet WHERE GUID = ?", {pet}).text("name"),
                 QStringLiteral("Mia"));
    }

    void noRow() {
        RegisterWindow w(*app(), Services::get());
        w.tf_Name->setText("left over");
        w.LoadPet(Guid::make());
        QCOMPARE(f->services.beeps, 1);
        for (QLineEdit* field : w.content()->findChildren<QLineEdit*>())
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
    }

    // A page from the loopback server, its authority trusted in the home's
    // NSS database; one whose authority nobody trusts is not shown.
    void loopbackPage() {
        writeSettings(
            "RegistryHost_FindeFix=127.0.0.1:" + QByteArray::number(server->serverPort()) +
            "\nRegistryHost_Anis=127.0.0.1:" + QByteArray::number(strangerServer->serverPort()) +
            "\n");
        {
            RegisterWindow w(*app(), Services::get());
            QSignalSpy loaded(w.wv_Register, &QWebEngineView::loadFinished);
            w.mRegistry = "FindeFix";
            w.show();
            WAIT_EXPOSED(&w);
            WAIT_VERIFY(!loaded.isEmpty());
            QCOMPARE(loaded.first().first().toBool(), true);
            QCOMPARE(w.wv_Register->title(), QStringLiteral("Register your pet"));

            // The Edit menu on the page while the viewer has the focus.
            w.activateWindow();
            WAIT_ACTIVE(&w);
            w.wv_Register->setFocus();
            WAIT_VERIFY(w.viewerHasFocus());
            MainMenuBar& bar = MainMenuBar::instance();
            bar.EnableMenuItems();
            QAction* selectAll = bar.item("EditSelectAll");
            QVERIFY(selectAll->isEnabled());
            // The page's answer, as long as it takes. It is kept where the
            // callback can still reach it should it come after a wait that
            // the suite's time ended.
            auto evaluate = [&](const QString& script) {
                struct Answer {
                    QVariant result;
                    bool done = false;
                };
                const auto answer = std::make_shared<Answer>();
                w.wv_Register->page()->runJavaScript(script, [answer](const QVariant& v) {
                    answer->result = v;
                    answer->done = true;
                });
                if (!Patience::until([&] { return answer->done; },
                                     "the page's answer to " + script.toUtf8(), __FILE__, __LINE__))
                    return QString();
                return answer->result.toString();
            };
            // The page's field has the page's focus.
            WAIT_COMPARE(
                evaluate("document.getElementById('chip').focus(); document.activeElement.id"),
                QStringLiteral("chip"));
            // Select All of the menu bar selects the field's text on the page.
            WAIT_COMPARE((selectAll->trigger(),
                          evaluate("var e = document.activeElement; "
                                   "e.value.substring(e.selectionStart, e.selectionEnd)")),
                         QStringLiteral("276098106543210"));
            // On a field of the column the items are the field's again.
            w.tf_Name->setText("Mia");
            w.tf_Name->setFocus();
            WAIT_VERIFY(!w.viewerHasFocus());
            QVERIFY(!w._EditSelectAll_Action());
            selectAll->trigger();
            QCOMPARE(w.tf_Name->selectedText(), QStringLiteral("Mia"));
        }
        {
            RegisterWindow w(*app(), Services::get());
            QSignalSpy loaded(w.wv_Register, &QWebEngineView::loadFinished);
            w.mRegistry = "Anis";
            w.show();
            WAIT_EXPOSED(&w);
            WAIT_VERIFY(!loaded.isEmpty());
            QCOMPARE(loaded.first().first().toBool(), false);
            QVERIFY(strangerServer->requests.isEmpty()); // nothing went to it
            QVERIFY(f->services.messages.isEmpty());
        }
    }

    void sizes() {
        RegisterWindow w(*app(), Services::get());
        QCOMPARE(w.windowTitle(), Strings::kRegister());
        QCOMPARE(w.pb_Close->text(), Strings::kClosing());
        QVERIFY(!w.pb_Close->isDefault());
        w.show();
        WAIT_EXPOSED(&w);
        QCOMPARE(w.content()->size(), QSize(1000, 704));
        QCOMPARE(w.wv_Register->geometry(), QRect(0, 0, 784, 704));
        QCOMPARE(w.pb_Close->geometry(), QRect(892, 664, 88, 20));
        const QSize standard = w.size();
        w.resize(standard + QSize(200, 100));
        WAIT_COMPARE(w.content()->size(), QSize(1200, 804));
        QCOMPARE(w.wv_Register->size(), QSize(984, 804));
        QCOMPARE(w.tf_Name->x(), 996);
        QCOMPARE(w.pb_Close->geometry().topLeft(), QPoint(1092, 764));
        w.resize(200, 200);
        WAIT_VERIFY(w.content()->width() >= 1000 && w.content()->height() >= 704);
        w.resize(standard + QSize(60, 60));
        QVERIFY(w._WindowSize_Action());
        WAIT_COMPARE(w.content()->size(), QSize(1000, 704));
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
    TestRegisterWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_register_window.moc"
