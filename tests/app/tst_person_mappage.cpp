// The page of the person record's Map tab, without a web engine: the address
// escaped as a script string (nothing can end the string or the script
// element), the page with the library's address and key, and the map service
// from the installation settings (none without a key or an https address).

#include "TestHome.h"

#include "app/MapPage.h"
#include "base/InstallSettings.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

class TestPersonMapPage : public QObject {
    Q_OBJECT

private:
    static MapPage::Service service() {
        return {QUrl(QStringLiteral("https://maps.example.org:8443/maps/api/js")),
                QStringLiteral("KEY123")};
    }

    static void writeSettings(const TestHome& home, const QByteArray& text) {
        QFile file(home.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        InstallSettings::reload();
    }

private Q_SLOTS:
    void scriptString_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << "Hauptstr. 1, Ulm, 89073, DE"
                               << "Hauptstr. 1, Ulm, 89073, DE";
        QTest::newRow("umlauts stay") << "Königsallee 5, Düsseldorf"
                                      << "Königsallee 5, Düsseldorf";
        QTest::newRow("quotes") << "O'Brien \"Haus\""
                                << "O\\'Brien \\\"Haus\\\"";
        QTest::newRow("backslash") << "a\\b"
                                   << "a\\\\b";
        QTest::newRow("line ends") << "a\r\nb"
                                   << "a\\r\\nb";
        QTest::newRow("end of script") << "</script><script>alert(1)</script>"
                                       << "\\u003c/script>\\u003cscript>alert(1)\\u003c/script>";
        QTest::newRow("line and paragraph separators")
            << QStringLiteral("a\u2028b\u2029c") << "a\\u2028b\\u2029c";
        QTest::newRow("other controls") << QStringLiteral("a\tb\u0001") << "a\\u0009b\\u0001";
        QTest::newRow("a place to fill") << "%ADDRESS% %SCRIPT%"
                                         << "%ADDRESS% %SCRIPT%";
    }

    void scriptString() {
        QFETCH(QString, address);
        QFETCH(QString, escaped);
        QCOMPARE(MapPage::scriptString(address), escaped);
    }

    // The whole page: the address once, in its string; the library's address
    // with the key and the two fixed parameters, escaped for the attribute.
    void thePage() {
        const QString address = QStringLiteral("x'); alert('y %ADDRESS%");
        const QString page = MapPage::html(address, service());
        QVERIFY(page.contains(QStringLiteral("var address = 'x\\'); alert(\\'y %ADDRESS%';")));
        QCOMPARE(page.count(QStringLiteral("%ADDRESS%")), 1); // the one the user typed
        QVERIFY(!page.contains(QStringLiteral("%SCRIPT%")));
        QVERIFY(page.contains(QStringLiteral(
            "src=\"https://maps.example.org:8443/maps/api/js?key=KEY123&amp;v=3.exp&amp;"
            "sensor=false\"")));
        QVERIFY(page.contains(QStringLiteral("zoom: 15")));
        QVERIFY(page.contains(QStringLiteral("google.maps.MapTypeId.ROADMAP")));
        QVERIFY(page.contains(QStringLiteral("<div id=\"map_canvas\"></div>")));
        QVERIFY(
            page.contains(QStringLiteral("Geocode was not successful for the following reason: ")));

        // A key with signs of its own cannot change the address or the tag.
        const QUrl url = MapPage::scriptUrl({service().script, QStringLiteral("a&b=\"<c>")});
        QCOMPARE(url.query(QUrl::FullyEncoded),
                 QStringLiteral("key=a%26b%3D%22%3Cc%3E&v=3.exp&sensor=false"));
        QCOMPARE(MapPage::origin(service()).toString(),
                 QStringLiteral("https://maps.example.org:8443/"));
    }

    void theServiceFromTheSettings_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("script"); // empty: no map
        QTest::newRow("no file: no key") << QByteArray() << QString();
        QTest::newRow("a key, the default library")
            << QByteArray("MapApiKey=KEY123\n")
            << QStringLiteral("https://maps.googleapis.com/maps/api/js");
        QTest::newRow("an own library")
            << QByteArray("MapApiKey=KEY123\nMapScriptURL=https://127.0.0.1:4431/maps/api/js\n")
            << QStringLiteral("https://127.0.0.1:4431/maps/api/js");
        QTest::newRow("http is refused")
            << QByteArray("MapApiKey=KEY123\nMapScriptURL=http://maps.example.org/maps/api/js\n")
            << QString();
        QTest::newRow("no address")
            << QByteArray("MapApiKey=KEY123\nMapScriptURL=\"not an address\"\n") << QString();
        QTest::newRow("an empty key")
            << QByteArray("MapApiKey=\"\"\nMapScriptURL=https://maps.example.org/maps/api/js\n")
            << QString();
    }

    void theServiceFromTheSettings() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, script);
        TestHome home;
        if (!settings.isEmpty())
            writeSettings(home, settings);
        const std::optional<MapPage::Service> found = MapPage::configured();
        QCOMPARE(found.has_value(), !script.isEmpty());
        if (found) {
            QCOMPARE(found->script.toString(), script);
            QCOMPARE(found->key, QStringLiteral("KEY123"));
        }
    }
};

QTEST_GUILESS_MAIN(TestPersonMapPage)
#include "tst_person_mappage.moc"
