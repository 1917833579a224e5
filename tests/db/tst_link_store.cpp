// An animal's former and new owner without a window: the links read for the
// intake tab, the removal of the new owner's link, and the four-line address
// block of a person.

#include "ListData.h"

#include "db/LinkStore.h"
#include "db/PeopleStore.h"
#include "text/strings/PagesStrings.h"

#include <QTest>

#include <memory>

// Each test writes its rows straight into the tables of a fresh home, calls LinkStore or
// PeopleStore, and compares the answer or the links that are left. Links are written in a short
// text form, "BEN>REX:0:1" for person, animal, donor and receiver, which the removal tests use for
// what they expect and, in their table, for what they put in.
class TestLinkStore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }

    // Goes past the store, so a test can make links with any flags. The flags are variants so that
    // a text "1" can be stored as well as a number.
    void link(const QString& person, const QString& pet, const QVariant& donor,
              const QVariant& receiver) {
        ListData::insert(db(), QStringLiteral("people_x_pet"),
                         {{QStringLiteral("GUID"), QVariant()},
                          {QStringLiteral("people_GUID"), person},
                          {QStringLiteral("pet_GUID"), pet},
                          {QStringLiteral("donor"), donor},
                          {QStringLiteral("receiver"), receiver}});
    }
    // "person:donor:receiver" of every link, in the table's order.
    QStringList links() {
        // The statement asks for no order, and the tests compare whole lists, so their expected
        // links stand in the order they were inserted.
        const RowSet rows = db().select(
            QStringLiteral("SELECT people_GUID, pet_GUID, donor, receiver FROM people_x_pet"));
        QStringList result;
        for (int row = 0; row < rows.rowCount(); ++row)
            result.append(rows.text(row, QStringLiteral("people_GUID")) + QLatin1Char('>') +
                          rows.text(row, QStringLiteral("pet_GUID")) + QLatin1Char(':') +
                          rows.text(row, QStringLiteral("donor")) + QLatin1Char(':') +
                          rows.text(row, QStringLiteral("receiver")));
        return result;
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    void cleanup() {
        Database::setTracer({});
        m_home.reset();
    }

    // REX has a link of each kind. CARL's, with neither flag set, must not turn up as an owner.
    void theOwnersOfAnAnimal() {
        link(QStringLiteral("ANNA"), QStringLiteral("REX"), 1, 0);
        link(QStringLiteral("BEN"), QStringLiteral("REX"), 0, 1);
        link(QStringLiteral("CARL"), QStringLiteral("REX"), 0, 0);
        link(QStringLiteral("DORA"), QStringLiteral("BELLA"), 0, 1);
        // A flag stored as text is found all the same.
        link(QStringLiteral("EMIL"), QStringLiteral("MIA"), QStringLiteral("1"), 0);
        LinkStore store(db());
        QCOMPARE(store.formerOwner(QStringLiteral("REX")), QStringLiteral("ANNA"));
        QCOMPARE(store.adopter(QStringLiteral("REX")), QStringLiteral("BEN"));
        QCOMPARE(store.adopter(QStringLiteral("BELLA")), QStringLiteral("DORA"));
        // BELLA has a link, but none from a former owner. The answer is an empty text, not an
        // error, and the same holds for the empty animal GUID below.
        QCOMPARE(store.formerOwner(QStringLiteral("BELLA")), QString());
        QCOMPARE(store.formerOwner(QStringLiteral("MIA")), QStringLiteral("EMIL"));
        QCOMPARE(store.adopter(QString()), QString());
    }

    // Nothing but the order of inserting tells the two links apart, so the one stored first has to
    // win.
    void twoFormerOwnersGiveTheFirst() {
        link(QStringLiteral("ANNA"), QStringLiteral("REX"), 1, 0);
        link(QStringLiteral("BEN"), QStringLiteral("REX"), 1, 0);
        QCOMPARE(LinkStore(db()).formerOwner(QStringLiteral("REX")), QStringLiteral("ANNA"));
    }

    // Only the links of that person as new owner of that animal go.
    void removingTheAdopter_data() {
        QTest::addColumn<QStringList>("before"); // person>pet:donor:receiver
        QTest::addColumn<QStringList>("after");
        QTest::newRow("the one link") << QStringList{"BEN>REX:0:1"} << QStringList{};
        // Both links join the same person and animal and differ in their flags alone. A removal
        // that went by the two GUIDs would take the former owner's link too.
        QTest::newRow("the same person as former owner stays")
            << QStringList{"BEN>REX:1:0", "BEN>REX:0:1"} << QStringList{"BEN>REX:1:0"};
        QTest::newRow("a plain link of the same person stays")
            << QStringList{"BEN>REX:0:0", "BEN>REX:0:1"} << QStringList{"BEN>REX:0:0"};
        QTest::newRow("the person's other animals stay")
            << QStringList{"BEN>REX:0:1", "BEN>MIA:0:1"} << QStringList{"BEN>MIA:0:1"};
        QTest::newRow("other adopters of the animal stay")
            << QStringList{"ANNA>REX:0:1", "BEN>REX:0:1"} << QStringList{"ANNA>REX:0:1"};
        // One call removes both of the equal links, so more than one removed row is no error.
        QTest::newRow("two adopter links of that person")
            << QStringList{"BEN>REX:0:1", "BEN>REX:0:1", "CARL>REX:1:0"}
            << QStringList{"CARL>REX:1:0"};
    }
    void removingTheAdopter() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        for (const QString& row : before) {
            // "BEN>REX:0:1" gives BEN, REX, 0 and 1.
            const QStringList parts = row.split(QRegularExpression(QStringLiteral("[>:]")));
            link(parts[0], parts[1], parts[2].toInt(), parts[3].toInt());
        }
        // Person and animal are fixed, so every link that a row of the table expects to go must be
        // BEN>REX with receiver 1.
        LinkStore(db()).removeAdopter(QStringLiteral("BEN"), QStringLiteral("REX"));
        QCOMPARE(links(), after);
    }

    // BEN and REX are linked, but with BEN as former owner, so the removal finds no row to take.
    // That has to be reported with the text for a row that is gone, and the other link must still
    // be there afterwards.
    void removingAMissingAdopterIsAnError() {
        link(QStringLiteral("BEN"), QStringLiteral("REX"), 1, 0);
        try {
            LinkStore(db()).removeAdopter(QStringLiteral("BEN"), QStringLiteral("REX"));
            // Reached when the removal returns without an error; it ends the test as failed.
            QFAIL("no error");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.message(), Strings::kError_RowGone());
        }
        QCOMPARE(links(), QStringList{"BEN>REX:1:0"});
    }

    // The address block: four lines, nothing trimmed or left out.
    void addressBlocks_data() {
        QTest::addColumn<QVariantMap>("person");
        QTest::addColumn<QString>("block");
        const QVariantMap full = {{QStringLiteral("salutation"), QStringLiteral("Frau")},
                                  {QStringLiteral("title"), QStringLiteral("Dr.")},
                                  {QStringLiteral("firstname"), QStringLiteral("Anna")},
                                  {QStringLiteral("lastname"), QStringLiteral("Berger")},
                                  {QStringLiteral("street"), QStringLiteral("Lindenweg 3")},
                                  {QStringLiteral("zip"), QStringLiteral("30159")},
                                  {QStringLiteral("city"), QStringLiteral("Hannover")}};
        // Salutation and title, first and last name, and zip and city share a line with a space
        // between them; the street has its own.
        QTest::newRow("full") << full << "Frau Dr.\nAnna Berger\nLindenweg 3\n30159 Hannover";
        QVariantMap noTitle = full;
        // The space after the salutation stays when the title is empty, so the first line is "Frau
        // " with its blank at the end.
        noTitle.insert(QStringLiteral("title"), QString());
        QTest::newRow("empty title")
            << noTitle << "Frau \nAnna Berger\nLindenweg 3\n30159 Hannover";
        // Built on the map without a title, so both parts are missing. NULL counts as empty text,
        // and one space is left as the first line.
        QVariantMap nothingAbove = noTitle;
        nothingAbove.insert(QStringLiteral("salutation"), QVariant()); // NULL
        QTest::newRow("empty salutation and title")
            << nothingAbove << " \nAnna Berger\nLindenweg 3\n30159 Hannover";
        // Starts from the full person again. The third line stays as an empty one, which keeps the
        // city on the fourth.
        QVariantMap noStreet = full;
        noStreet.insert(QStringLiteral("street"), QString());
        QTest::newRow("empty street") << noStreet << "Frau Dr.\nAnna Berger\n\n30159 Hannover";
    }
    void addressBlocks() {
        QFETCH(QVariantMap, person);
        QFETCH(QString, block);
        // The person is stored first and read back by GUID, so the block is made from what the
        // table holds, the NULL included.
        const QString guid = ListData::person(db(), person);
        QCOMPARE(PeopleStore(db()).address(guid).block(), block);
    }

    void aMissingPersonHasAnEmptyBlock() {
        // An unknown GUID is no error. The block keeps its four lines: a space, a space, nothing,
        // and a space.
        QCOMPARE(PeopleStore(db()).address(QStringLiteral("GONE")).block(),
                 QStringLiteral(" \n \n\n "));
    }
};

QTEST_GUILESS_MAIN(TestLinkStore)
#include "tst_link_store.moc"
