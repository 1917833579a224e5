// Account password hashes: PBKDF2-HMAC-SHA256 against known answers (RFC 7914
// section 11 and keys computed by Python's hashlib), the hex form with its
// leading zeros, and the one check that accepts both stored forms and refuses
// a wrong password or a damaged hash.

#include "app/PasswordHash.h"

#include <QTest>

// The tests build on each other: the derived key, its hex form, the string make() stores, and
// check() reading it back. Two known answers return later: the 500-iteration key as the older
// stored form, the 600000-iteration key inside the string from make().
class TestPasswordHash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void knownAnswers_data() {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("hex");
        // 64 bytes are two SHA-256 blocks of 32, so these rows also cover the joining of blocks;
        // the 32-byte rows need only one.
        QTest::newRow("RFC 7914, 1 iteration")
            << QByteArray("passwd") << QByteArray("salt") << 1 << 64
            << QStringLiteral("55AC046E56E3089FEC1691C22544B605F94185216DDE0465E68B9D57C20DACBC"
                              "49CA9CCCF179B645991664B39D77EF317C71B845B1E30BD509112041D3A19783");
        QTest::newRow("RFC 7914, 80000 iterations")
            << QByteArray("Password") << QByteArray("NaCl") << 80000 << 64
            << QStringLiteral("4DDCD8F60B98BE21830CEE5EF22701F9641A4418D04C0414AEFF08876B34AB56"
                              "A1D425A1225833549ADB841B51C9B3176A272BDEBBA1D078478F62B397F33C8D");
        // The umlaut counts as its two UTF-8 bytes, and the salt is the 32 characters of the GUID
        // as text, not the 16 bytes they spell.
        QTest::newRow("500 iterations, UTF-8 password, GUID salt")
            << QString::fromUtf8("P\u00e4sswort").toUtf8()
            << QByteArray("0FA68528381E6406E2F80EFB0AC2856D") << 500 << 32
            << QStringLiteral("8DA38F5F8A450B9F2E7F5C3298F66FA0239C0E60CD818ECD4643496F34A5E04B");
        QTest::newRow("600000 iterations")
            << QByteArray("correct horse") << QByteArray("5BB1172A96259869A051F34C5B3900A9")
            << 600000 << 32
            << QStringLiteral("BD30AEA2F19643F2FBC0F2FB6738A2878DC16CB308618214A9B205F686F304E3");
    }
    void knownAnswers() {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(int, length);
        QFETCH(QString, hex);
        // The keys are compared as upper-case hex, so a fault in ConvertToHex would fail these
        // rows too.
        QCOMPARE(PasswordHash::ConvertToHex(
                     PasswordHash::pbkdf2Sha256(password, salt, iterations, length)),
                 hex);
    }

    void convertToHexKeepsLeadingZeros_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("hex");
        QTest::newRow("empty") << QByteArray() << QString();
        // Each byte must give two digits. Without padding, 00 0F 01 would shrink to 0F1 and no
        // longer match a stored hash.
        QTest::newRow("below 16") << QByteArray::fromHex("000F01") << QStringLiteral("000F01");
        // Bytes from 80 up are negative where char is signed; they must still give two digits
        // each, not a sign-extended number.
        QTest::newRow("high bytes") << QByteArray::fromHex("80FFA0") << QStringLiteral("80FFA0");
    }
    void convertToHexKeepsLeadingZeros() {
        QFETCH(QByteArray, data);
        QFETCH(QString, hex);
        QCOMPARE(PasswordHash::ConvertToHex(data), hex);
    }

    // A key whose first byte is below 16 still gives 64 digits.
    void legacyKeyWithLeadingZero() {
        // The older form stores no iteration count, so kLegacyIterations has to keep its value or
        // every hash stored that way stops matching. The literal key below fails the test if it
        // changes.
        const QString hash = PasswordHash::ConvertToHex(
            PasswordHash::pbkdf2Sha256("pw0", "salt", PasswordHash::kLegacyIterations));
        QCOMPARE(hash, QStringLiteral(
                           "0C4D7159CCB4CC06EAA317C6384C0D0D5FE671D034A52EFC5F56963F379D08CF"));
        QVERIFY(PasswordHash::check("pw0", "salt", hash));
    }

    void makeWritesTheNamedForm() {
        const QString stored =
            PasswordHash::make("correct horse", "5BB1172A96259869A051F34C5B3900A9");
        // Without a count, make() uses 600000 and writes scheme, count and key with $ between
        // them. The salt is not in the string, so the caller has to keep it and hand it to
        // check().
        QCOMPARE(stored, QStringLiteral(
                             "pbkdf2-sha256$600000$"
                             "BD30AEA2F19643F2FBC0F2FB6738A2878DC16CB308618214A9B205F686F304E3"));
        // The same password and salt give the same hash; another salt another.
        QCOMPARE(PasswordHash::make("correct horse", "5BB1172A96259869A051F34C5B3900A9", 1000),
                 PasswordHash::make("correct horse", "5BB1172A96259869A051F34C5B3900A9", 1000));
        QVERIFY(PasswordHash::make("a", "salt1", 1000) != PasswordHash::make("a", "salt2", 1000));
    }

    void check_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("accepted");
        const QString salt = QStringLiteral("0FA68528381E6406E2F80EFB0AC2856D");
        const QString legacy =
            QStringLiteral("8DA38F5F8A450B9F2E7F5C3298F66FA0239C0E60CD818ECD4643496F34A5E04B");
        // 2000 differs from both the default and the older count, so this hash is accepted only if
        // check() takes the count from the string.
        const QString current = PasswordHash::make(QString::fromUtf8("P\u00e4sswort"), salt, 2000);
        const QString right = QString::fromUtf8("P\u00e4sswort");
        QTest::newRow("older form, right password") << right << legacy << true;
        // ConvertToHex writes capitals, but hashes stored in lower case must be accepted as well.
        QTest::newRow("older form in lower case") << right << legacy.toLower() << true;
        QTest::newRow("older form, wrong password")
            << QStringLiteral("Passwort") << legacy << false;
        QTest::newRow("current form, right password") << right << current << true;
        QTest::newRow("current form, wrong password") << QStringLiteral("x") << current << false;
        QString altered = current;
        // The count is an input of the derivation: 2001 rounds give another key than the 2000 that
        // made this hash.
        altered.replace(QStringLiteral("$2000$"), QStringLiteral("$2001$"));
        QTest::newRow("altered iteration count") << right << altered << false;
        QString padded = current;
        // The number is the same, but only the spelling without leading zeros is accepted.
        padded.replace(QStringLiteral("$2000$"), QStringLiteral("$02000$"));
        QTest::newRow("count with a leading zero") << right << padded << false;
        QString huge = current;
        // Carrying out this many rounds would hold up the caller for a long time.
        huge.replace(QStringLiteral("$2000$"), QStringLiteral("$999999999$"));
        QTest::newRow("count beyond the limit") << right << huge << false;
        // Two digits are one byte, so the key part drops from 64 digits to 62.
        QTest::newRow("truncated current form") << right << current.chopped(2) << false;
        QTest::newRow("truncated older form") << right << legacy.chopped(2) << false;
        // The length is right, so only the characters can give it away.
        QTest::newRow("not hex") << right << QString(64, QLatin1Char('Z')) << false;
        QTest::newRow("empty hash") << QString() << QString() << false;
        // The key part is the right one for this password; the unknown scheme name in front must
        // be enough for a refusal.
        QTest::newRow("other scheme") << right << QStringLiteral("md5$1$") + legacy << false;
    }
    void check() {
        QFETCH(QString, password);
        QFETCH(QString, stored);
        QFETCH(bool, accepted);
        // This salt must equal the one in check_data(), or the rows that expect acceptance fail.
        QCOMPARE(PasswordHash::check(password, QStringLiteral("0FA68528381E6406E2F80EFB0AC2856D"),
                                     stored),
                 accepted);
    }
};

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
