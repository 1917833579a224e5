// The stores of the administration pages: the shelter's row read and written
// whole (every column its own, NULL read as empty, a missing row inserted, a
// refused write leaving the row as it was), the logo's stored form; value
// list entries listed as entered and deleted; breeds searched by the engine's
// LIKE and ordered by its byte order, and deleted; the user accounts with
// their flags; the tables a file lacks. A delete that finds no row is an
// error, never a success.

#include "ListData.h"

#include "db/BreedStore.h"
#include "db/PrefsStore.h"
#include "db/Schema.h"
#include "db/UserStore.h"
#include "db/ValueListStore.h"
#include "db/VersionStore.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PagesStrings.h"

#include <QPainter>
#include <QTest>

#include <memory>

namespace {

constexpr int kNotFound = 12; // SQLITE_NOTFOUND: the row was gone

// Every page column with a value of its own.
PrefsStore::Prefs distinctPrefs() {
    PrefsStore::Prefs p;
    p.name = "Tierhilfe Süd e.V.";
    p.chairman = "Anna Berg";
    p.street = "Hauptstr. 1";
    p.country = "AT";
    p.zip = "1010";
    p.city = "Wien";
    p.registerNumber = "ZVR 123";
    p.taxNumber = "12/345";
    p.vatNumber = "ATU1234";
    p.other = "Line one\nLine two";
    p.petRegister = "IFTA";
    p.phone = "+43 1 234";
    p.fax = "+43 1 235";
    p.mobile = "+43 660 1";
    p.email = "info@example.org";
    p.homepage = "https://example.org";
    p.bank = "Erste";
    p.iban = "AT61 1904";
    p.bic = "GIBAATWW";
    p.sepaNumber = "AT12ZZZ";
    p.paypal = "paypal@example.org";
    p.numbering = "YYYY-NNNN";
    p.logo = "iVBORw0KGgo=";
    return p;
}

QImage sample(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    painter.end();
    return image;
}

} // namespace

class TestAdminStores : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    void cleanup() {
        Database::setTracer({});
        m_home.reset();
    }

    // ---- the shelter's row

    void prefsRoundTripEveryColumn() {
        PrefsStore store(db());
        const PrefsStore::Prefs written = distinctPrefs();
        store.save(written, "UNUSED");
        QCOMPARE(store.read(), written);
        QCOMPARE(ListData::count(db(), "prefs"), 1);
        // Each value in its own column (a swapped pair would read back swapped).
        const RowSet row = db().select("SELECT register, tax_number, sepa_number, petregister, "
                                       "numbering, other FROM prefs");
        QCOMPARE(row.text("register"), QStringLiteral("ZVR 123"));
        QCOMPARE(row.text("tax_number"), QStringLiteral("12/345"));
        QCOMPARE(row.text("sepa_number"), QStringLiteral("AT12ZZZ"));
        QCOMPARE(row.text("petregister"), QStringLiteral("IFTA"));
        QCOMPARE(row.text("numbering"), QStringLiteral("YYYY-NNNN"));
        QCOMPARE(row.text("other"), QStringLiteral("Line one\nLine two"));
        // The shelter values the program keeps at hand come from the same row.
        const PrefsStore::ShelterValues shelter = store.shelterValues();
        QCOMPARE(shelter.country, QStringLiteral("AT"));
        QCOMPARE(shelter.petRegister, QStringLiteral("IFTA"));
        QCOMPARE(shelter.numbering, QStringLiteral("YYYY-NNNN"));
    }

    void prefsNullReadsEmptyAndOtherColumnsStay() {
        db().execute("UPDATE prefs SET name = NULL, logo = NULL, tax_office = 'Finanzamt'");
        PrefsStore store(db());
        const PrefsStore::Prefs read = store.read();
        QCOMPARE(read.name, QString());
        QCOMPARE(read.logo, QString());
        store.save(distinctPrefs(), "UNUSED");
        // A column the page does not show keeps what it held.
        QCOMPARE(db().select("SELECT tax_office FROM prefs").text("tax_office"),
                 QStringLiteral("Finanzamt"));
    }

    void prefsMissingRowIsInserted() {
        db().execute("DELETE FROM prefs");
        PrefsStore store(db());
        QCOMPARE(store.read(), PrefsStore::Prefs());
        store.save(distinctPrefs(), "A1B2C3");
        QCOMPARE(ListData::count(db(), "prefs"), 1);
        QCOMPARE(store.read(), distinctPrefs());
        QCOMPARE(db().select("SELECT GUID FROM prefs").text("GUID"), QStringLiteral("A1B2C3"));
        // The next save changes that row, it adds none.
        PrefsStore::Prefs again = distinctPrefs();
        again.city = "Graz";
        store.save(again, "OTHER");
        QCOMPARE(ListData::count(db(), "prefs"), 1);
        QCOMPARE(store.read().city, QStringLiteral("Graz"));
    }

    void prefsRefusedSaveChangesNothing_data() {
        QTest::addColumn<bool>("rowThere");
        QTest::addColumn<QString>("failing");
        QTest::newRow("update refused") << true << "UPDATE prefs";
        QTest::newRow("insert of a missing row refused") << false << "INSERT INTO prefs";
    }

    void prefsRefusedSaveChangesNothing() {
        QFETCH(bool, rowThere);
        QFETCH(QString, failing);
        if (!rowThere)
            db().execute("DELETE FROM prefs");
        PrefsStore store(db());
        const PrefsStore::Prefs before = store.read();
        Database::setTracer([failing](const QString& sql) {
            if (sql.startsWith(failing))
                throw DatabaseError(13, "database or disk is full");
        });
        QVERIFY_THROWS_EXCEPTION(DatabaseError, store.save(distinctPrefs(), "X"));
        Database::setTracer({});
        QCOMPARE(ListData::count(db(), "prefs"), rowThere ? 1 : 0);
        QCOMPARE(store.read(), before);
    }

    void logoText() {
        QCOMPARE(PrefsStore::logoText(QImage()), QString());
        const QImage picture = sample(240, 160);
        const QString text = PrefsStore::logoText(picture);
        QVERIFY(!text.contains('\n') && !text.contains('\r'));
        // PNG, in Base64.
        QVERIFY(QByteArray::fromBase64(text.toLatin1()).startsWith("\x89PNG"));
        const QImage back = PrefsStore::logoPicture(text);
        QCOMPARE(back.size(), QSize(240, 160));
        QCOMPARE(back.pixelColor(10, 10), QColor(Qt::red));
        QCOMPARE(back.pixelColor(200, 150).alpha(), 0);
    }

    void logoPictureOfStoredTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("picture");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks") << QStringLiteral("  ") << false;
        QTest::newRow("no Base64 of a picture") << QStringLiteral("SGVsbG8=") << false;
        QTest::newRow("a truncated PNG") << QStringLiteral("iVBORw0KGgo=") << false;
        QTest::newRow("a PNG") << PrefsStore::logoText(sample(30, 20)) << true;
    }

    void logoPictureOfStoredTexts() {
        QFETCH(QString, text);
        QFETCH(bool, picture);
        QCOMPARE(!PrefsStore::logoPicture(text).isNull(), picture);
    }

    // ---- value lists

    void valueListItemsAsEnteredAndDeleted() {
        ValueListStore lists(db());
        const QList<ValueListStore::Item> rehome = lists.items("Petrehome");
        QCOMPARE(rehome.size(), 3);
        QCOMPARE(rehome.at(0).name, QStringLiteral("Adoption"));
        QCOMPARE(rehome.at(1).name, QStringLiteral("Return to holder"));
        QCOMPARE(rehome.at(2).name, QStringLiteral("Return to authority"));
        // The German list of the same kind is another list.
        QVERIFY(!lists.items(Strings::kVL_PetRehome("de")).isEmpty());
        QVERIFY(lists.items("petrehome").isEmpty()); // the name must match exactly

        // A new entry comes last; a renamed one keeps its place.
        const qint64 added = lists.insert("Petrehome", "Aardvark");
        lists.rename(rehome.at(0).id, "Zoo");
        QStringList names;
        for (const ValueListStore::Item& item : lists.items("Petrehome"))
            names.append(item.name);
        QCOMPARE(names,
                 (QStringList{"Zoo", "Return to holder", "Return to authority", "Aardvark"}));

        // An animal keeps the text of a deleted entry.
        ListData::pet(db(), {{"name", "Rex"}, {"rehome_kind", "Zoo"}});
        lists.remove(rehome.at(0).id);
        QCOMPARE(lists.items("Petrehome").size(), 3);
        QCOMPARE(db().select("SELECT rehome_kind FROM pet").text("rehome_kind"),
                 QStringLiteral("Zoo"));

        // A second delete of the same entry finds nothing: an error.
        try {
            lists.remove(rehome.at(0).id);
            QFAIL("a delete that found no row was taken for a success");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.code(), kNotFound);
            QCOMPARE(error.message(), Strings::kError_RowGone());
        }
        Q_UNUSED(added);
    }

    // ---- breeds

    void breedSearch_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found"); // "genre/breed", in order

        // By genre, then breed, in byte order: NULL and the empty text first,
        // capitals before small letters, "Ä" and "ä" after both.
        const QStringList all = {"(NULL)/(NULL)", "Cat/Persian",     "Dog/Airedale Terrier",
                                 "Dog/Bulldog",   "Dog/terrier mix", "Dog/Ägyptischer",
                                 "Lizard/",       "Lizard/Abc",      "Lizard/Zebra",
                                 "Lizard/a c",    "Lizard/ägama"};
        QTest::newRow("terrier, either case")
            << "terrier" << QStringList{"Dog/Airedale Terrier", "Dog/terrier mix"};
        QTest::newRow("TERRIER") << "TERRIER"
                                 << QStringList{"Dog/Airedale Terrier", "Dog/terrier mix"};
        QTest::newRow("genre words are not searched") << "Lizard" << QStringList{};
        QTest::newRow("empty: every row, NULL too") << "" << all;
        QTest::newRow("%: every row") << "%" << all;
        QTest::newRow("_: a breed of one letter or more")
            << "_" << QStringList{"Cat/Persian",     "Dog/Airedale Terrier", "Dog/Bulldog",
                                  "Dog/terrier mix", "Dog/Ägyptischer",      "Lizard/Abc",
                                  "Lizard/Zebra",    "Lizard/a c",           "Lizard/ägama"};
        QTest::newRow("a_c") << "a_c" << QStringList{"Lizard/Abc", "Lizard/a c"};
        QTest::newRow("Ä finds capital Ä only") << "Ä" << QStringList{"Dog/Ägyptischer"};
        QTest::newRow("ä finds small ä only") << "ä" << QStringList{"Lizard/ägama"};
        QTest::newRow("nothing") << "xyz" << QStringList{};
    }

    void breedSearch() {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        db().execute("DELETE FROM breed");
        // Stored in a jumbled order; NULL and an empty breed among them.
        db().execute("INSERT INTO breed (genre, breed) VALUES ('Lizard', 'Zebra'), "
                     "('Dog', 'terrier mix'), ('Lizard', 'ägama'), ('Dog', 'Bulldog'), "
                     "('Cat', 'Persian'), (NULL, NULL), ('Lizard', 'a c'), "
                     "('Dog', 'Ägyptischer'), ('Lizard', ''), ('Dog', 'Airedale Terrier'), "
                     "('Lizard', 'Abc')");
        QStringList rows;
        for (const BreedStore::Breed& breed : BreedStore(db()).search(text))
            rows.append(breed.genre.isEmpty() ? QStringLiteral("(NULL)/(NULL)")
                                              : breed.genre + '/' + breed.breed);
        QCOMPARE(rows, found);
    }

    void breedDelete() {
        BreedStore breeds(db());
        const qint64 id = breeds.insert("Lizard", "Agama");
        ListData::pet(db(), {{"name", "Spike"}, {"breed", "Agama"}});
        breeds.remove(id);
        QVERIFY(!breeds.get(id));
        QCOMPARE(db().select("SELECT breed FROM pet").text("breed"), QStringLiteral("Agama"));
        try {
            breeds.remove(id);
            QFAIL("a delete that found no row was taken for a success");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.code(), kNotFound);
        }
    }

    // ---- user accounts

    void userAccounts() {
        // The administrator of a new database: both flags set.
        QList<UserStore::Account> accounts = UserStore(db()).list();
        QCOMPARE(accounts.size(), 1);
        QCOMPARE(accounts.first().name, QStringLiteral("Administrator"));
        QVERIFY(accounts.first().admin && accounts.first().active);

        db().execute("INSERT INTO user (GUID, name, email, admin, active) VALUES "
                     "('G1', 'Zora', 'z@example.org', 0, 0), "
                     "('G2', 'Adam', NULL, 2, NULL), "
                     "('G3', NULL, 'n@example.org', '1', 1)");
        accounts = UserStore(db()).list();
        QCOMPARE(accounts.size(), 4);
        // As stored, not by name; only 1 counts as set.
        QCOMPARE(accounts.at(1), (UserStore::Account{"G1", "Zora", "z@example.org", false, false}));
        QCOMPARE(accounts.at(2), (UserStore::Account{"G2", "Adam", "", false, false}));
        QCOMPARE(accounts.at(3), (UserStore::Account{"G3", "", "n@example.org", true, true}));
    }

    // ---- what a file holds

    void missingTables() {
        VersionStore versions(db());
        QVERIFY(versions.missingTables().isEmpty());
        db().execute("DROP TABLE tasso");
        db().execute("DROP TABLE valuelist");
        QCOMPARE(versions.missingTables(), (QStringList{"tasso", "valuelist"}));
        QCOMPARE(Schema::tableNames().size(), 19);
    }
};

QTEST_GUILESS_MAIN(TestAdminStores)
#include "tst_admin_stores.moc"
