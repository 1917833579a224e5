// Where SMTP passwords live: in the keychain, with an empty column; the
// column's older Base64 form read where the keychain has nothing or does not
// answer (a read that failed is told apart from "not found", and a save that
// leaves such a password as shown keeps the stored secret); written again only
// where the keychain refuses (and then said so).
// A store double answers or refuses; one case runs through the real keychain
// (ctest starts a private gnome-keyring, see tst_keychain).

#include "app/AppCore.h"
#include "app/SmtpSecrets.h"

#include <QHash>
#include <QTest>
#include <QUuid>

namespace {

// An in-memory SecretStore. All three operations pass through refuseUnlessAnswering() before they
// touch items, so a refused call changes nothing but the counter.
class FakeSecrets final : public SecretStore {
public:
    // While this is false, get, set and remove throw KeychainError. Tests fill and read items
    // directly, which neither counts as a call nor can be refused.
    bool answering = true;
    QHash<QString, QString> items;
    int calls = 0;

    // An unknown account gives a null string without throwing, so "not found" and "did not answer"
    // reach SmtpSecrets as two different outcomes.
    QString get(const QString& account) override {
        refuseUnlessAnswering();
        return items.value(account);
    }
    void set(const QString& account, const QString& password) override {
        refuseUnlessAnswering();
        items.insert(account, password);
    }
    void remove(const QString& account) override {
        refuseUnlessAnswering();
        items.remove(account);
    }

private:
    void refuseUnlessAnswering() {
        // Counted before the check, so calls includes refused attempts, and a count of 0 proves
        // that the store was not even asked.
        ++calls;
        if (!answering)
            throw KeychainError("no keychain on this session");
    }
};

// 32 upper-case hex digits without dashes, the same shape that realKeychain() builds from
// QUuid::Id128.
const QString kGuid = QStringLiteral("0A1B2C3D4E5F60718293A4B5C6D7E8F9");

} // namespace

// Qt Test runs each private slot as a test; where a slot of the same name with _data exists, the
// test runs once per row of that table.
class TestSmtpSecrets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void base64Form_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("column");
        QTest::newRow("empty") << QString() << QString();
        // The five UTF-8 bytes 50 C3 A4 73 73 give "UMOkc3M=". Latin-1 would have four bytes and
        // another column text.
        QTest::newRow("umlauts as UTF-8")
            << QString::fromUtf8("P\u00e4ss") << QStringLiteral("UMOkc3M=");
        // Longer than 57 bytes: still one line.
        QTest::newRow("long") << QString(60, QLatin1Char('x'))
                              << QString::fromLatin1(QByteArray(60, 'x').toBase64());
    }
    void base64Form() {
        QFETCH(QString, password);
        QFETCH(QString, column);
        QCOMPARE(SmtpSecrets::toBase64(password), column);
        // The line before has shown that toBase64() returns exactly this text, so the check holds
        // for its result too: 60 bytes become 80 characters without a line break.
        QVERIFY(!column.contains(QLatin1Char('\n')));
        QCOMPARE(SmtpSecrets::fromBase64(column), password);
    }

    void load_data() {
        QTest::addColumn<bool>("answering");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<bool>("readFailed");
        const QString older = SmtpSecrets::toBase64(QStringLiteral("older"));
        QTest::newRow("keychain item") << true << "kept" << QString() << "kept" << false;
        QTest::newRow("item before the column") << true << "kept" << older << "kept" << false;
        QTest::newRow("older account: the column")
            << true << QString() << older << "older" << false;
        // The store does hold "kept", but refuses to hand it out. The result must be the column's
        // "older", with readFailed set so that a later save knows the keychain may hold something
        // else.
        QTest::newRow("no keychain: the column") << false << "kept" << older << "older" << true;
        QTest::newRow("no keychain, no column")
            << false << "kept" << QString() << QString() << true;
        QTest::newRow("nothing anywhere") << true << QString() << QString() << QString() << false;
    }
    void load() {
        QFETCH(bool, answering);
        QFETCH(QString, item);
        QFETCH(QString, column);
        QFETCH(QString, loaded);
        QFETCH(bool, readFailed);
        FakeSecrets secrets;
        // An empty item means that no entry exists at all, not that an empty password is stored.
        if (!item.isEmpty())
            secrets.items.insert(kGuid, item);
        secrets.answering = answering;
        const SmtpSecrets::Loaded got = SmtpSecrets::load(secrets, kGuid, column);
        QCOMPARE(got.password, loaded);
        QCOMPARE(got.readFailed, readFailed);
        // The column comes back as it was passed in, even when the password was taken from the
        // keychain.
        QCOMPARE(got.column, column);
    }

    // A save leaves the stored secret alone only after a failed read, and
    // only while the field shows what was loaded.
    void keepsStoredSecret_data() {
        QTest::addColumn<bool>("readFailed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("keeps");
        // After a successful read an unchanged field gets no special treatment; the save goes its
        // normal way.
        QTest::newRow("read, untouched") << false << "pw"
                                         << "pw" << false;
        // An empty field after a failed read may only mean that the password could not be shown,
        // so saving it must not count as clearing.
        QTest::newRow("failed, empty field untouched") << true << ""
                                                       << "" << true;
        QTest::newRow("failed, column's form untouched") << true << "older"
                                                         << "older" << true;
        QTest::newRow("failed, a new one typed") << true << ""
                                                 << "new" << false;
        // Going from "older" to an empty field is a change by the user, so the stored secret is no
        // longer protected.
        QTest::newRow("failed, the column's form cleared") << true << "older"
                                                           << "" << false;
    }
    void keepsStoredSecret() {
        QFETCH(bool, readFailed);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(bool, keeps);
        SmtpSecrets::Loaded loaded;
        loaded.password = shown;
        loaded.readFailed = readFailed;
        QCOMPARE(loaded.keepsStoredSecret(typed), keeps);
    }

    void keepMovesIntoTheKeychain() {
        FakeSecrets secrets;
        const SmtpSecrets::Stored stored = SmtpSecrets::keep(secrets, kGuid, QStringLiteral("new"));
        QCOMPARE(stored.column, QString()); // nothing in the clear, nor encoded
        QVERIFY(!stored.keychainRefused);
        QCOMPARE(secrets.items.value(kGuid), QStringLiteral("new"));
    }

    void keepWithoutKeychainKeepsTheOlderForm() {
        FakeSecrets secrets;
        // The KeychainError must not leave keep(): the caller gets the Base64 column together with
        // the keychainRefused flag.
        secrets.answering = false;
        const SmtpSecrets::Stored stored = SmtpSecrets::keep(secrets, kGuid, QStringLiteral("new"));
        QCOMPARE(stored.column, SmtpSecrets::toBase64(QStringLiteral("new")));
        QVERIFY(stored.keychainRefused);
    }

    void emptyPasswordTouchesNothingUntilForgotten() {
        FakeSecrets secrets;
        secrets.items.insert(kGuid, QStringLiteral("old"));
        const SmtpSecrets::Stored stored = SmtpSecrets::keep(secrets, kGuid, QString());
        QCOMPARE(stored.column, QString());
        QVERIFY(!stored.keychainRefused);
        // Checked before forget(), which calls the store itself. Saving an empty password leaves
        // "old" in place; removing it takes the explicit call below.
        QCOMPARE(secrets.calls, 0);
        QVERIFY(SmtpSecrets::forget(secrets, kGuid));
        QVERIFY(!secrets.items.contains(kGuid));
        secrets.answering = false;
        // A refused removal is reported as false instead of an exception.
        QVERIFY(!SmtpSecrets::forget(secrets, kGuid));
    }

    void realKeychain() {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
            qEnvironmentVariableIsEmpty("GNOME_KEYRING_CONTROL"))
            QSKIP("No private keyring: run through ctest, which starts one");
        // A fresh account name for each run keeps the test from meeting an entry of an earlier
        // one.
        const QString guid = QUuid::createUuid().toString(QUuid::Id128).toUpper();
        KeychainSecrets keychain;
        const SmtpSecrets::Stored stored =
            SmtpSecrets::keep(keychain, guid, QString::fromUtf8("Pa\u00df wort"));
        QVERIFY(!stored.keychainRefused);
        QCOMPARE(stored.column, QString());
        // The column passed in is empty, so the password can only have come from the keychain.
        const SmtpSecrets::Loaded loaded = SmtpSecrets::load(keychain, guid, QString());
        QCOMPARE(loaded.password, QString::fromUtf8("Pa\u00df wort"));
        QVERIFY(!loaded.readFailed);
        QCOMPARE(KeychainSecrets::service(), AppCore::kBundleId + QStringLiteral(".smtp"));
        QVERIFY(SmtpSecrets::forget(keychain, guid));
        // Not found is no failed read.
        const SmtpSecrets::Loaded gone = SmtpSecrets::load(keychain, guid, QString());
        QCOMPARE(gone.password, QString());
        QVERIFY(!gone.readFailed);
    }
};

// Starts a QCoreApplication without a GUI, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestSmtpSecrets)
#include "tst_smtpsecrets.moc"
