// The registry account row: all 17 columns written and read back as given,
// a further account replaces the one row (no second one), a table that holds
// two rows (an earlier run's) is no account until the next account mends
// it, a refused write changes nothing and says so, and the key and the
// e-mail address are read when the database opens.

#include "ListData.h"

#include "db/TassoStore.h"

#include <QTest>

namespace {

TassoStore::Account sample(const QString& tag) {
    return {"City" + tag, "DE",        "First" + tag, "Last" + tag,     tag + "@x.example",
            "+43",        "555" + tag, "660",         "Shelter " + tag, "+49",
            "1234" + tag, "30",        "Mrs.",        " Street " + tag, "KEY-" + tag,
            "Dr.",        "0" + tag};
}

int rows(Database& db) {
    return int(db.select(QStringLiteral("SELECT COUNT(*) AS n FROM tasso")).integer("n"));
}

// A row as an earlier run could add it beside the stored one.
void addRow(Database& db, const QString& key) {
    db.execute(QStringLiteral("INSERT INTO tasso (mail, tasso_key) VALUES (?, ?)"),
               {key + "@x.example", key});
}

} // namespace

class TestTassoStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFurtherAccountReplacesTheRow() {
        ListHome home;
        TassoStore store(home.db());
        QVERIFY(store.accounts().isEmpty());
        QVERIFY(!store.account());
        store.store(sample("1"));
        QCOMPARE(store.account(), std::optional(sample("1")));
        store.store(sample("2"));
        QCOMPARE(rows(home.db()), 1);
        QCOMPARE(store.account(), std::optional(sample("2")));
        // Every column in its place.
        const RowSet row = home.db().select(QStringLiteral("SELECT * FROM tasso"));
        QCOMPARE(row.text("mobile_international"), QStringLiteral("+43"));
        QCOMPARE(row.text("phone_prefix"), QStringLiteral("30"));
        QCOMPARE(row.text("street"), QStringLiteral(" Street 2"));
        QCOMPARE(row.text("tasso_key"), QStringLiteral("KEY-2"));
    }

    void twoRowsAreNoAccountUntilTheNextOne() {
        ListHome home;
        TassoStore store(home.db());
        store.store(sample("1"));
        addRow(home.db(), "KEY-X");
        QCOMPARE(store.accounts().size(), 2);
        QVERIFY(!store.account());
        home.core.tasso_key = "earlier";
        home.core.LoadRegistryAccount();
        QVERIFY(home.core.tasso_key.isEmpty());
        QVERIFY(home.core.tasso_email.isEmpty());
        // The next account is the only row, and the key is found again.
        store.store(sample("2"));
        QCOMPARE(rows(home.db()), 1);
        QCOMPARE(store.account(), std::optional(sample("2")));
        home.core.LoadRegistryAccount();
        QCOMPARE(home.core.tasso_key, QStringLiteral("KEY-2"));
    }

    // The removal and the new row are one: a refused insert keeps what was
    // stored.
    void refusedWriteChangesNothing_data() {
        QTest::addColumn<QString>("refused");
        QTest::newRow("the insert") << "INSERT INTO tasso";
        QTest::newRow("the removal") << "DELETE FROM tasso";
    }
    void refusedWriteChangesNothing() {
        QFETCH(QString, refused);
        ListHome home;
        TassoStore store(home.db());
        store.store(sample("1"));
        Database::setTracer([&refused](const QString& sql) {
            if (sql.startsWith(refused))
                throw DatabaseError(13, QStringLiteral("database or disk is full"));
        });
        QVERIFY_THROWS_EXCEPTION(DatabaseError, store.store(sample("2")));
        Database::setTracer({});
        QCOMPARE(rows(home.db()), 1);
        QCOMPARE(store.account(), std::optional(sample("1")));
    }

    void keyAndMailReadAtOpening() {
        ListHome home;
        TassoStore(home.db()).store(sample("1"));
        // As at the start, and after a restore.
        home.core.LoadShelterValues();
        QCOMPARE(home.core.tasso_key, QStringLiteral("KEY-1"));
        QCOMPARE(home.core.tasso_email, QStringLiteral("1@x.example"));
    }

    void shelterContactFromPrefs() {
        ListHome home;
        home.db().execute(
            QStringLiteral("UPDATE prefs SET email = ?, name = ?, street = ?, "
                           "country = ?, zip = ?, city = ?, phone = ?, mobile = ?"),
            {"s@x.example", "Shelter", "Road 1", "AT", "1010", "Wien", "01 234", QVariant()});
        const std::optional<TassoStore::ShelterContact> contact =
            TassoStore(home.db()).shelterContact();
        QVERIFY(contact);
        QCOMPARE(contact->email, QStringLiteral("s@x.example"));
        QCOMPARE(contact->country, QStringLiteral("AT"));
        QCOMPARE(contact->phone, QStringLiteral("01 234"));
        QCOMPARE(contact->mobile, QString()); // NULL reads as empty
        home.db().execute(QStringLiteral("DELETE FROM prefs"));
        QVERIFY(!TassoStore(home.db()).shelterContact());
    }
};

QTEST_GUILESS_MAIN(TestTassoStore)
#include "tst_tasso_store.moc"
