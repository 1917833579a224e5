// Generic passwords in the system keychain, found by service and account.
//
// ctest runs this on a private D-Bus session with a throw-away, unlocked
// gnome-keyring (tests/support/with-keyring.sh). Without a session bus or a
// keychain behind it the test is skipped; where that keyring was started, a
// keychain that refuses is a failure. The items live under a service name of
// their own and are deleted after each test, should the test ever run against
// a real keychain. Passwords are compared without printing them.

#include "app/AppCore.h"

#include <QTest>
#include <QUuid>

class TestKeychain : public QObject {
    Q_OBJECT

private:
    QString m_service;
    QString m_otherService;
    const QStringList m_accounts{QStringLiteral("mail@shelter.example"),
                                 QStringLiteral("registry")};

    static bool holds(const QString& service, const QString& account, const QString& expected) {
        return AppCore::Keychain_GetPassword(service, account) == expected;
    }

private Q_SLOTS:
    void initTestCase() {
        const QString tag = QUuid::createUuid().toString(QUuid::Id128);
        m_service = QStringLiteral("pawtrail-test-") + tag;
        m_otherService = QStringLiteral("pawtrail-test-other-") + tag;

        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("No D-Bus session bus: run this test through ctest, which starts a private "
                  "bus with gnome-keyring (tests/support/with-keyring.sh)");
        try {
            AppCore::Keychain_SetPassword(m_service, QStringLiteral("probe"),
                                          QStringLiteral("probe"));
            AppCore::Keychain_DeleteItem(m_service, QStringLiteral("probe"));
        } catch (const KeychainError& error) {
            const QByteArray reason = QByteArray("The keychain does not answer: ") + error.what();
            if (!qEnvironmentVariableIsEmpty("GNOME_KEYRING_CONTROL"))
                QFAIL(reason.constData()); // our own keyring runs: this is a fault
            QSKIP(QByteArray(reason + " (no usable keychain on this session bus: "
                                      "run through ctest with gnome-keyring installed)")
                      .constData());
        }
    }

    void cleanup() {
        for (const QString& service : {m_service, m_otherService}) {
            for (const QString& account : m_accounts) {
                try {
                    AppCore::Keychain_DeleteItem(service, account);
                } catch (const KeychainError&) {
                }
            }
        }
    }

    void setThenGet_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << QStringLiteral("s3cret");
        QTest::newRow("umlauts and signs") << QString::fromUtf8("P\u00e4ssw\u00f6rd \u20ac\u2713");
        QTest::newRow("quotes and slashes") << QStringLiteral("a\"b'c\\d/e;f");
        QTest::newRow("blanks and line feed") << QStringLiteral(" two words\nline ");
        QTest::newRow("long") << QString(2000, QLatin1Char('x'));
    }
    void setThenGet() {
        QFETCH(QString, password);
        AppCore::Keychain_SetPassword(m_service, m_accounts[0], password);
        QVERIFY2(holds(m_service, m_accounts[0], password), "the stored password differs");
    }

    void changeReplacesPassword() {
        AppCore::Keychain_SetPassword(m_service, m_accounts[0], QStringLiteral("first"));
        AppCore::Keychain_SetPassword(m_service, m_accounts[0], QStringLiteral("second"));
        QVERIFY2(holds(m_service, m_accounts[0], QStringLiteral("second")),
                 "a changed password is not the new one");
        // Setting the same password again keeps it.
        AppCore::Keychain_SetPassword(m_service, m_accounts[0], QStringLiteral("second"));
        QVERIFY2(holds(m_service, m_accounts[0], QStringLiteral("second")),
                 "setting an unchanged password lost it");
    }

    void deleteRemovesItem() {
        AppCore::Keychain_SetPassword(m_service, m_accounts[0], QStringLiteral("gone soon"));
        AppCore::Keychain_DeleteItem(m_service, m_accounts[0]);
        QVERIFY2(holds(m_service, m_accounts[0], QString()), "a deleted item still answers");
        // Deleting what is not there does nothing.
        AppCore::Keychain_DeleteItem(m_service, m_accounts[0]);
        AppCore::Keychain_DeleteItem(m_otherService, m_accounts[1]);
    }

    void missingItemGivesEmptyText() {
        QVERIFY(AppCore::Keychain_GetPassword(m_service, m_accounts[1]).isEmpty());
        QVERIFY(AppCore::Keychain_GetPassword(m_otherService, m_accounts[0]).isEmpty());
    }

    // Service and account together name an item: neither alone.
    void itemsAreKeptApart() {
        AppCore::Keychain_SetPassword(m_service, m_accounts[0], QStringLiteral("a"));
        AppCore::Keychain_SetPassword(m_service, m_accounts[1], QStringLiteral("b"));
        AppCore::Keychain_SetPassword(m_otherService, m_accounts[0], QStringLiteral("c"));
        QVERIFY2(holds(m_service, m_accounts[0], QStringLiteral("a")), "item 1 differs");
        QVERIFY2(holds(m_service, m_accounts[1], QStringLiteral("b")), "item 2 differs");
        QVERIFY2(holds(m_otherService, m_accounts[0], QStringLiteral("c")), "item 3 differs");
        QVERIFY2(holds(m_otherService, m_accounts[1], QString()), "a fourth item appeared");

        AppCore::Keychain_DeleteItem(m_service, m_accounts[0]);
        QVERIFY2(holds(m_service, m_accounts[0], QString()), "the deleted item answers");
        QVERIFY2(holds(m_service, m_accounts[1], QStringLiteral("b")), "another account went");
        QVERIFY2(holds(m_otherService, m_accounts[0], QStringLiteral("c")), "another service went");
    }
};

QTEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"
