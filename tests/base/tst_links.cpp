// Links handed to the system: what is allowed, typed web addresses, and mail
// links whose texts survive the trip through the link whole.

#include "base/Links.h"
#include "base/Services.h"

#include "FakeServices.h"

#include <QTest>
#include <QUrlQuery>

// Tests how typed web addresses, mail addresses and phone numbers become links, and which links
// may reach the system. Rows from a _data slot feed the slot of the same name. Allowed links and
// stored addresses also go through FakeServices, whose launched list and beeps counter show what
// became of them: an accepted link is launched once without a beep, a refused one beeps once. Each
// of these rows makes its own FakeServices, so the counts start afresh.
class TestLinks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void allowed_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://www.example.org/page?x=1" << true;
        QTest::newRow("http") << "http://example.org" << true;
        QTest::newRow("mailto") << "mailto:info@example.org" << true;
        QTest::newRow("tel") << "tel:+493012345" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("local path") << "/home/user/report.pdf" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("ftp") << "ftp://example.org/file" << false;
        QTest::newRow("smb") << "smb://server/share" << false;
        // A permitted scheme is not enough: the three slashes leave the host empty and make
        // /etc/passwd the path.
        QTest::newRow("https without host") << "https:///etc/passwd" << false;
        QTest::newRow("empty mailto") << "mailto:" << false;
        QTest::newRow("mailto with subject and body")
            << "mailto:info@example.org?subject=Hallo&body=Text" << true;
        // A field beyond subject and body refuses the whole link; it is not cut out to let the
        // rest pass. A second body is refused as well.
        QTest::newRow("mailto with attach") << "mailto:a@b.org?attach=/etc/passwd" << false;
        QTest::newRow("mailto with bcc") << "mailto:a@b.org?bcc=spy@evil.example" << false;
        QTest::newRow("mailto with cc and subject")
            << "mailto:a@b.org?subject=x&cc=spy@evil.example" << false;
        QTest::newRow("mailto with two bodies") << "mailto:a@b.org?body=a&body=b" << false;
        QTest::newRow("mailto to two addresses") << "mailto:a@b.org,c@d.org" << false;
        QTest::newRow("mailto without address") << "mailto:?to=a@b.org" << false;
        // %3F is an encoded question mark. A mail program that decodes before it splits would find
        // an attach field here, so the address part is refused too.
        QTest::newRow("mailto with an encoded query")
            << "mailto:a@b.org%3Fattach=/etc/passwd" << false;
        QTest::newRow("mailto with a fragment") << "mailto:a@b.org#x" << false;
    }

    void allowed() {
        QFETCH(QString, link);
        QFETCH(bool, allowed);
        // The rule is asked directly and then again through openUrl(), so a row fails if the two
        // disagree.
        QCOMPARE(Links::allowed(QUrl(link)), allowed);

        FakeServices services;
        QCOMPARE(services.openUrl(QUrl(link)), allowed);
        QCOMPARE(services.launched.size(), allowed ? 1 : 0);
        QCOMPARE(services.beeps, allowed ? 0 : 1);
    }

    void webLink_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("link"); // empty: refused
        QTest::newRow("no scheme") << "www.tierheim-beispiel.de"
                                   << "https://www.tierheim-beispiel.de";
        QTest::newRow("blanks around") << "  example.org/tiere  "
                                       << "https://example.org/tiere";
        QTest::newRow("http kept") << "http://example.org"
                                   << "http://example.org";
        QTest::newRow("https kept") << "https://example.org/a?b=c"
                                    << "https://example.org/a?b=c";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("path") << "/etc/passwd"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void webLink() {
        QFETCH(QString, typed);
        QFETCH(QString, link);
        const auto url = Links::webLink(typed);
        // An empty link column stands for a refusal, which webLink() reports as an empty optional.
        // The next line therefore compares the text only when there is a value.
        QCOMPARE(url.has_value(), !link.isEmpty());
        if (url)
            QCOMPARE(url->toString(), link);
    }

    void mailLinkCarriesEveryCharacterSafely() {
        const QString subject = QStringLiteral("Pawtrail 3:v3.2.2Bug_Report");
        // The body holds signs with a meaning of their own in a link (& = ? % + #), both kinds of
        // line end and letters beyond ASCII. The typed "%20" must come back as these three
        // characters, not as a blank, so the percent sign itself has to be encoded.
        const QString body = QStringLiteral("Line 1 & more\nLine 2: a=b?c%20+d #hash\r\nÄrger €");
        const QUrl url = Links::mailLink(QStringLiteral("support@example.org"), subject, body);
        QVERIFY(Links::allowed(url));
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), QStringLiteral("support@example.org"));
        const QString encoded = url.toString(QUrl::FullyEncoded);
        QVERIFY(!encoded.contains(QLatin1Char(' ')));
        QVERIFY(!encoded.contains(QLatin1Char('\n')));
        // The body has its own "&" and "?". Left unencoded, either would raise these counts to 2
        // and a mail program would split the text there.
        QCOMPARE(encoded.count(QLatin1Char('&')), 1); // only between subject and body
        QCOMPARE(encoded.count(QLatin1Char('?')), 1);

        // A mail program splits the query at "&" and "=" and decodes each value.
        const QStringList fields = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
        QCOMPARE(fields.size(), 2);
        // section() takes all that follows the first "=". fromPercentEncoding() leaves a "+" as it
        // is, so a blank written as "+" would not compare equal to the subject.
        QCOMPARE(QUrl::fromPercentEncoding(fields[0].section(QLatin1Char('='), 1).toUtf8()),
                 subject);
        QCOMPARE(QUrl::fromPercentEncoding(fields[1].section(QLatin1Char('='), 1).toUtf8()), body);
    }

    // Stored addresses (a person's or a user's e-mail) become a link only when
    // they are one plain address; anything more is no link, and opening it
    // beeps.
    void mailLinkOfAStoredAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("link");
        QTest::newRow("plain") << "info@tierheim-beispiel.de" << true;
        QTest::newRow("blanks around") << "  info@example.org " << true;
        QTest::newRow("plus and dots") << "anna.m+tiere@mail.example.org" << true;
        QTest::newRow("umlauts") << "jürgen@tierschutz-müller.de" << true;
        QTest::newRow("attach") << "a@b.org?attach=/etc/passwd" << false;
        QTest::newRow("bcc") << "a@b.org?bcc=x@evil.example" << false;
        QTest::newRow("ampersand") << "a@b.org&bcc=x@evil.example" << false;
        QTest::newRow("percent") << "a@b.org%3Fbcc=x" << false;
        QTest::newRow("two addresses") << "a@b.org, c@d.org" << false;
        QTest::newRow("a blank inside") << "a b@c.org" << false;
        // In a mail header a line end starts a new field, so this address would bring its own bcc
        // with it.
        QTest::newRow("a line end") << "a@b.org\nbcc: x@evil.example" << false;
        QTest::newRow("a name with angle brackets") << "Anna <anna@example.org>" << false;
        QTest::newRow("no at sign") << "www.example.org" << false;
        QTest::newRow("two at signs") << "a@b@c.org" << false;
        QTest::newRow("nothing before the at") << "@example.org" << false;
        QTest::newRow("empty domain label") << "a@example..org" << false;
        QTest::newRow("a path") << "a@b.org/x" << false;
        QTest::newRow("empty") << "" << false;
    }

    void mailLinkOfAStoredAddress() {
        QFETCH(QString, address);
        QFETCH(bool, link);
        FakeServices services;
        // A refused address gives no error here: mailLink() still returns a QUrl, and the refusal
        // shows when openUrl() turns that one down.
        const QUrl url = Links::mailLink(address, QStringLiteral("Bello"), QStringLiteral("Hallo"));
        QCOMPARE(services.openUrl(url), link);
        QCOMPARE(services.beeps, link ? 0 : 1);
        if (link) {
            QCOMPARE(services.launched.size(), 1);
            // path() gives the decoded text, so the row with umlauts compares with the address as
            // it was stored, less the blanks around it.
            QCOMPARE(services.launched.first().path(), address.trimmed());
            QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("subject")),
                     QStringLiteral("Bello"));
        }
    }

    void phoneLinkKeepsDigitsAndPlus() {
        // The expected text is tel:+49301234567; the blank in the literal is taken out before
        // comparing. Blanks, brackets and the hyphen of the input are dropped.
        QCOMPARE(Links::phoneLink(QStringLiteral("+49 (30) 123-45 67")).toString(),
                 QStringLiteral("tel:+4930123 4567").remove(QLatin1Char(' ')));
    }
};

QTEST_GUILESS_MAIN(TestLinks)
#include "tst_links.moc"
