// The chip-number look-up against a loopback HTTPS server: what each answer
// means, every way a request can fail (none of them escapes as an error),
// the number as it is sent, and the look-ups that ask nobody.

#include "LoopbackHttps.h"
#include "Patience.h"

#include "app/TransponderCheck.h"

#include <QTest>
#include <QUrlQuery>

#include <memory>

using Outcome = TransponderCheck::Outcome;
Q_DECLARE_METATYPE(Outcome)

namespace {

const QByteArray kPath = TransponderCheck::kPath.toLatin1();
const QString kChip = QStringLiteral("276098100012345");

} // namespace

class TestTransponderCheck : public QObject {
    Q_OBJECT

private:
    TestCertificates m_certificates;
    std::unique_ptr<LoopbackHttps> m_server;

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server->serverPort()); }

    // A look-up that trusts the test's authority, and waits for an answer
    // as long as the suite's time leaves (the silent row sets its own
    // time-out).
    std::unique_ptr<TransponderCheck> client() {
        auto check = std::make_unique<TransponderCheck>();
        check->setExtraAuthorities({m_certificates.authority()});
        check->Timeout = Patience::waitTime();
        return check;
    }

    // The query of the one request the server received.
    QUrlQuery onlyQuery() const {
        const QList<LoopbackHttps::Request> requests = m_server->requestsFor(kPath);
        if (requests.size() != 1)
            return QUrlQuery(QStringLiteral("requests=%1").arg(requests.size()));
        const QByteArray target = requests.first().path;
        return QUrlQuery(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_certificates.make(), qPrintable(m_certificates.error())); }
    void init() {
        m_server = std::make_unique<LoopbackHttps>(m_certificates);
        QVERIFY(m_server->start());
    }
    void cleanup() { m_server.reset(); }

    void answers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("Yes") << QByteArray("Yes") << 200 << Outcome::Registered;
        QTest::newRow("yes") << QByteArray("yes") << 200 << Outcome::Registered;
        QTest::newRow("No") << QByteArray("No") << 200 << Outcome::NotRegistered;
        QTest::newRow("Invalid") << QByteArray("Invalid") << 200 << Outcome::Invalid;
        // Only the whole body counts: a line feed makes it no answer.
        QTest::newRow("Yes and a line feed") << QByteArray("Yes\n") << 200 << Outcome::Problem;
        QTest::newRow("empty") << QByteArray() << 200 << Outcome::Problem;
        QTest::newRow("an HTML page") << QByteArray("<html>Yes</html>") << 200 << Outcome::Problem;
        QTest::newRow("a server error page")
            << QByteArray("Yes") << 500 << Outcome::Problem; // the status decides
        QTest::newRow("not found") << QByteArray("No") << 404 << Outcome::Problem;
        QTest::newRow("too long") << QByteArray(4096, 'Y') << 200 << Outcome::Problem;
    }
    void answers() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(Outcome, outcome);
        m_server->routes[kPath] = {"text/plain", body, status};
        QCOMPARE(client()->check(kChip, host(), QStringLiteral("shelter")), outcome);
        QCOMPARE(m_server->requestsFor(kPath).size(), 1);
    }

    // No listener, no answer, a certificate nobody vouches for: each a
    // failed request, answered as such and never thrown.
    void failedRequests_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("nothing listens") << QStringLiteral("closed");
        QTest::newRow("no answer in time") << QStringLiteral("silent");
        QTest::newRow("untrusted certificate") << QStringLiteral("untrusted");
    }
    void failedRequests() {
        QFETCH(QString, how);
        m_server->routes[kPath] = {"text/plain", "Yes", 200};
        std::unique_ptr<TransponderCheck> check = client();
        QString to = host();
        if (how == QLatin1String("closed")) {
            const quint16 port = m_server->serverPort();
            m_server.reset(); // the port is free again
            to = QStringLiteral("127.0.0.1:%1").arg(port);
        } else if (how == QLatin1String("silent")) {
            m_server->routes[kPath].silent = true;
            check->Timeout = std::chrono::milliseconds(300);
        } else {
            check->setExtraAuthorities({});
        }
        QCOMPARE(check->check(kChip, to, QStringLiteral("shelter")), Outcome::Problem);
        // The same client asks again without harm.
        if (m_server && how != QLatin1String("untrusted")) {
            m_server->routes[kPath].silent = false;
            QCOMPARE(check->check(kChip, to, QStringLiteral("shelter")), Outcome::Registered);
        }
    }

    // What is sent: blanks gone, every other character as it is, each
    // value one parameter whatever it holds.
    void theNumberAsSent_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("sent");
        QTest::newRow("plain") << kChip << QStringLiteral("shelter") << kChip;
        QTest::newRow("blanks") << QStringLiteral(" 276 098 100 012 345 ")
                                << QStringLiteral("shelter") << kChip;
        QTest::newRow("ampersand and hash")
            << QStringLiteral("2760981000&#4+5") << QStringLiteral("a&b=c d") << "2760981000&#4+5";
    }
    void theNumberAsSent() {
        QFETCH(QString, field);
        QFETCH(QString, ref);
        QFETCH(QString, sent);
        m_server->routes[kPath] = {"text/plain", "No", 200};
        QCOMPARE(client()->check(field, host(), ref), Outcome::NotRegistered);
        const QUrlQuery query = onlyQuery();
        QCOMPARE(query.queryItems().size(), 2);
        QCOMPARE(query.queryItemValue(QStringLiteral("TransponderNr"), QUrl::FullyDecoded), sent);
        QCOMPARE(query.queryItemValue(QStringLiteral("ref"), QUrl::FullyDecoded), ref);
    }

    // Look-ups that ask nobody.
    void refusedWithoutARequest_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("hostText"); // "*" the server's
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("14 digits")
            << QStringLiteral("27609810001234") << "*" << Outcome::WrongLength;
        QTest::newRow("14 digits and a blank")
            << QStringLiteral("2760981000 1234") << "*" << Outcome::WrongLength;
        QTest::newRow("16 digits")
            << QStringLiteral("2760981000123456") << "*" << Outcome::WrongLength;
        QTest::newRow("empty") << QString() << "*" << Outcome::WrongLength;
        QTest::newRow("no host") << kChip << QString() << Outcome::NotSetUp;
        QTest::newRow("a host with a path")
            << kChip << QStringLiteral("example.org/other") << Outcome::NotSetUp;
        QTest::newRow("a host with a scheme")
            << kChip << QStringLiteral("http://example.org") << Outcome::NotSetUp;
    }
    void refusedWithoutARequest() {
        QFETCH(QString, field);
        QFETCH(QString, hostText);
        QFETCH(Outcome, outcome);
        m_server->routes[kPath] = {"text/plain", "Yes", 200};
        const QString to = hostText == QLatin1String("*") ? host() : hostText;
        QCOMPARE(client()->check(field, to, QStringLiteral("shelter")), outcome);
        QVERIFY(m_server->requests.isEmpty());
    }

    void theAddressIsHttpsToTheFixedPath() {
        const QUrl url = TransponderCheck::address(QStringLiteral("registry.example:8443"), kChip,
                                                   QStringLiteral("r"));
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.host(), QStringLiteral("registry.example"));
        QCOMPARE(url.port(), 8443);
        QCOMPARE(url.path(), TransponderCheck::kPath);
    }
};

QTEST_GUILESS_MAIN(TestTransponderCheck)
#include "tst_transponder_check.moc"
