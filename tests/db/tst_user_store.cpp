// The user accounts' store on a temporary SQLCipher file: a stored account
// read back whole (NULL as empty, flags and levels as stored), a new account
// inserted, an update that keeps hash and salt when the dialog hands them back
// unchanged, an update whose row is gone reported as an error, and the user
// search (the engine's LIKE, a NULL name as the empty text, no secrets read).

#include "ListData.h"

#include "db/UserStore.h"

#include <QTest>

#include <memory>

namespace {

// A complete account for a GUID. The five levels all differ (0, 1, 3, 7, 15), as do the two flags,
// so a value written to or read from the wrong column shows up.
UserStore::Values sample(const QString& guid) {
    UserStore::Values v;
    v.guid = guid;
    v.active = 1;
    v.admin = 0;
    v.email = QStringLiteral("anna@shelter.example");
    // The hash only has to come back unchanged; no case here computes or checks one.
    v.hash = QStringLiteral("pbkdf2-sha256$600000$") + QString(64, QLatin1Char('A'));
    v.name = QString::fromUtf8("Anna B\u00e4r");
    v.salt = QStringLiteral("SALT0001");
    // A null string, which insertThenLoad() expects back as empty.
    v.smtpPassword = QString();
    v.smtpPort = 587;
    v.smtpServer = QStringLiteral("smtp.shelter.example");
    v.smtpUser = QStringLiteral("anna");
    v.uxFoster = 0;
    v.uxMedic = 1;
    v.uxPeople = 3;
    v.uxPet = 7;
    v.uxPrefs = 15;
    return v;
}

} // namespace

// Each case gets its own ListHome, whose user table already holds an account named Administrator.
// That is why search() expects a name it never inserts, and why the update of a gone account
// compares counts instead of expecting zero.
class TestUserStore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    void cleanup() { m_home.reset(); }

    void insertThenLoad() {
        UserStore store(db());
        store.insert(sample(QStringLiteral("G1")));
        const std::optional<UserStore::User> user = store.load(QStringLiteral("G1"));
        QVERIFY(user);
        QCOMPARE(user->guid, QStringLiteral("G1"));
        QCOMPARE(user->name, QString::fromUtf8("Anna B\u00e4r"));
        QCOMPARE(user->email, QStringLiteral("anna@shelter.example"));
        QCOMPARE(user->hash, sample("G1").hash);
        QCOMPARE(user->salt, QStringLiteral("SALT0001"));
        QCOMPARE(user->smtpPassword, QString());
        QCOMPARE(user->smtpPort, QStringLiteral("587")); // a whole number, not "587.0"
        QCOMPARE(user->smtpServer, QStringLiteral("smtp.shelter.example"));
        QCOMPARE(user->smtpUser, QStringLiteral("anna"));
        QCOMPARE(user->active, 1);
        QCOMPARE(user->admin, 0);
        // The levels go in as numbers but are read back as texts, like the port, while the two
        // flags stay integers.
        QCOMPARE(QStringList(
                     {user->uxFoster, user->uxMedic, user->uxPeople, user->uxPet, user->uxPrefs}),
                 QStringList({"0", "1", "3", "7", "15"}));
        // The flags are integers in the table, never Boolean texts.
        QCOMPARE(db().select("SELECT typeof(active) AS t FROM user WHERE GUID = 'G1'").text("t"),
                 QStringLiteral("integer"));
    }

    void loadReadsNullAsEmpty() {
        // Plain SQL is used because insert() would write a value into the other columns too. Here
        // only the GUID is given.
        db().execute("INSERT INTO user (GUID) VALUES ('N1')");
        const auto user = UserStore(db()).load(QStringLiteral("N1"));
        QVERIFY(user);
        QCOMPARE(user->name, QString());
        // A port without a value is the empty text, whereas a stored 0 is read as "0"; the update
        // case checks that other side.
        QCOMPARE(user->smtpPort, QString());
        QCOMPARE(user->active, 0);
        QCOMPARE(user->uxPet, QString());
    }

    void loadOfAMissingAccount() { QVERIFY(!UserStore(db()).load(QStringLiteral("NOSUCHGUID"))); }

    void updateWritesEveryColumnAndKeepsWhatItIsGiven() {
        UserStore store(db());
        store.insert(sample(QStringLiteral("G1")));
        // G2 is a bystander: an UPDATE that did not keep to its GUID would rename it too, which
        // the last check of this case would show.
        store.insert(sample(QStringLiteral("G2")));
        UserStore::Values changed = sample(QStringLiteral("G1"));
        changed.name = QStringLiteral("Anna");
        changed.admin = 1;
        // Zero is a real level and must be written and read back as "0", not treated as left out.
        // The port below follows the same rule.
        changed.uxPet = 0;
        changed.smtpPort = 0;
        store.update(changed);
        const auto user = store.load(QStringLiteral("G1"));
        QCOMPARE(user->name, QStringLiteral("Anna"));
        QCOMPARE(user->admin, 1);
        QCOMPARE(user->uxPet, QStringLiteral("0"));
        QCOMPARE(user->smtpPort, QStringLiteral("0"));
        QCOMPARE(user->hash, sample("G1").hash); // handed back unchanged
        QCOMPARE(user->salt, QStringLiteral("SALT0001"));
        QCOMPARE(store.load(QStringLiteral("G2"))->name, QString::fromUtf8("Anna B\u00e4r"));
    }

    void updateOfAGoneAccountIsAnError() {
        UserStore store(db());
        // Counted beforehand because the table is not empty at the start. The same count
        // afterwards shows that the failed update did not insert the account instead.
        const int before = db().select("SELECT COUNT(*) AS n FROM user").integer("n");
        // Caught by hand, since the error's code is checked as well as its type.
        try {
            store.update(sample(QStringLiteral("GONE")));
            QFAIL("an update that changed no row passed as a success");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.code(), 12);
        }
        QCOMPARE(db().select("SELECT COUNT(*) AS n FROM user").integer("n"), before);
    }

    // The expected names stand in the order the search must return them, as search() compares the
    // lists without sorting.
    void search_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // Four accounts come from search() and one from the start. The account whose name is NULL
        // is found too and shows as the empty text.
        QTest::newRow("empty: everybody, NULL name too")
            << QString() << QStringList{"Administrator", "Anna", "anne_marie", "Bob 100%", ""};
        QTest::newRow("ASCII case ignored")
            << QStringLiteral("ANN") << QStringList{"Anna", "anne_marie"};
        // The underscore is not escaped, so it needs at least one character to match. The account
        // without a name drops out, leaving four of the five.
        QTest::newRow("underscore is any one character")
            << QStringLiteral("_")
            << QStringList{"Administrator", "Anna", "anne_marie", "Bob 100%"};
        QTest::newRow("percent matches like nothing")
            << QStringLiteral("%")
            << QStringList{"Administrator", "Anna", "anne_marie", "Bob 100%", ""};
        // The match may lie anywhere in the name: the blank and the 1 are in the middle of "Bob
        // 100%".
        QTest::newRow("a blank counts") << QStringLiteral(" 1") << QStringList{"Bob 100%"};
        // Were the text trimmed, this would find Anna. As typed it finds nobody, since no name has
        // a blank after "Anna".
        QTest::newRow("trailing blank finds none") << QStringLiteral("Anna ") << QStringList{};
        QTest::newRow("no match") << QStringLiteral("zz") << QStringList{};
    }
    void search() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        // Written as SQL so that a name and an email can really be NULL.
        db().execute("INSERT INTO user (GUID, name, email, hash, salt) VALUES "
                     "('A', 'Anna', 'a@x.example', 'H', 'S'), "
                     "('B', 'anne_marie', NULL, 'H', 'S'), "
                     "('C', 'Bob 100%', 'b@x.example', 'H', 'S'), "
                     "('D', NULL, 'n@x.example', 'H', 'S')");
        QStringList found;
        for (const UserStore::Found& account : UserStore(db()).search(text))
            found.append(account.name);
        QCOMPARE(found, names);
    }

    void searchHandsOutNoSecrets() {
        db().execute("INSERT INTO user (GUID, name, email, hash, salt) VALUES "
                     "('A', 'Anna', 'a@x.example', 'SECRETHASH', 'SECRETSALT')");
        QStringList statements;
        // Collects the text of each statement the search runs, so the case can see what was read
        // and not just what was returned.
        Database::setTracer([&statements](const QString& sql) { statements.append(sql); });
        const QList<UserStore::Found> found = UserStore(db()).search(QStringLiteral("Anna"));
        // The lambda refers to a local list and cleanup() does not clear the tracer in this class.
        // It is therefore taken away before the first check that could end the case.
        Database::setTracer({});
        QCOMPARE(found, (QList<UserStore::Found>{{"A", "Anna", "a@x.example"}}));
        // Exactly one statement, so looking at the first one below covers the whole search.
        QCOMPARE(statements.size(), 1);
        QVERIFY(!statements.first().contains(QLatin1String("hash")));
        // A star would read the secret columns without naming them, and the check for "hash" would
        // miss that.
        QVERIFY(!statements.first().contains(QLatin1String("*")));
    }
};

QTEST_GUILESS_MAIN(TestUserStore)
#include "tst_user_store.moc"
