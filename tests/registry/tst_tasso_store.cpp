// The registry account row: all 17 columns written and read back as given,
// an update replaces the one row (no second one), an update without a row
// and a refused write leave nothing behind and say so, two rows are no
// account, and the key and the e-mail address are read when the database
// opens.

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

} // namespace

class TestTassoStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void insertThenUpdateTheOneRow() {
        ListHome home;
        TassoStore store(home.db());
        QVERIFY(store.accounts().isEmpty());
        QVERIFY(!store.account());
        store.insert(sample("1"));
        QCOMPARE(store.account(), std::optional(sample("1")));
        store.update(sample("2"));
        QCOMPARE(rows(home.db()), 1);
        QCOMPARE(store.account(), std::optional(sample("2")));
        // Every column in its place.
        const RowSet row = home.db().select(QStringLiteral("SELECT * FROM tasso"));
        QCOMPARE(row.text("mobile_international"), QStringLiteral("+43"));
        QCOMPARE(row.text("phone_prefix"), QStringLiteral("30"));
        QCOMPARE(row.text("street"), QStringLiteral(" Street 2"));
        QCOMPARE(row.text("tasso_key"), QStringLiteral("KEY-2"));
    }

    void updateWithoutRowIsAnError() {
        ListHome home;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TassoStore(home.db()).update(sample("1")));
        QCOMPARE(rows(home.db()), 0);
    }

    void refusedWriteLeavesNothing() {
        ListHome home;
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith(QStringLiteral("INSERT INTO tasso")))
                throw DatabaseError(13, QStringLiteral("database or disk is full"));
        });
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TassoStore(home.db()).insert(sample("1")));
        Database::setTracer({});
        QCOMPARE(rows(home.db()), 0);
    }

    void twoRowsAreNoAccount() {
        ListHome home;
        TassoStore store(home.db());
        store.insert(sample("1"));
        store.insert(sample("2"));
        QCOMPARE(store.accounts().size(), 2);
        QVERIFY(!store.account());
        home.core.tasso_key = "earlier";
        home.core.LoadRegistryAccount();
        QVERIFY(home.core.tasso_key.isEmpty());
        QVERIFY(home.core.tasso_email.isEmpty());
    }

    void keyAndMailReadAtOpening() {
        ListHome home;
        TassoStore(home.db()).insert(sample("1"));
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
