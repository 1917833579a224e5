// The person picker's search (PeopleStore::pick): the four fields, the state
// "%" listing everybody (NULL states and names too), an entry matching any
// of the three states, a person with two matching addresses listed once, the
// orders; and the same conditions as the people list's search.

#include "ListData.h"

#include "db/PeopleStore.h"

#include <QTest>

#include <memory>

using Field = PeopleStore::SearchField;
// addColumn and QFETCH carry the field as a metatype, so the enum is declared here, at global
// scope and ahead of its first use in the class.
Q_DECLARE_METATYPE(PeopleStore::SearchField)

class TestPickerStore : public QObject {
    Q_OBJECT

private:
    // Built by init() and dropped by cleanup() around each test function and each data row. db()
    // dereferences it, so it may be called only between the two.
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }

    // Keeps the order in which pick() returns the rows, so one comparison checks both who is found
    // and how they are sorted.
    QStringList lastnames(Field field, const QString& text, const QString& status) {
        QStringList names;
        for (const PeopleListRow& row : PeopleStore(db()).pick(field, text, status))
            names.append(row.lastname);
        return names;
    }

private Q_SLOTS:
    void init() {
        m_home = std::make_unique<ListHome>();
        const auto add = [this](const QVariantMap& columns, const QStringList& mails = {}) {
            const QString guid = ListData::person(db(), columns);
            for (const QString& mail : mails)
                ListData::com(db(), guid, QStringLiteral("eMail"), mail);
            // Everybody gets a phone entry beginning with "an", so an e-mail search that ignored
            // the kind of entry would find all five people for "an".
            ListData::com(db(), guid, QStringLiteral("Phone"), QStringLiteral("an-0301"));
        };
        // Both addresses begin with "an", so a plain join would list this person twice.
        add({{"lastname", "Meyer"},
             {"firstname", "Anna"},
             {"city", "Berlin"},
             {"country", "DE"},
             {"status", "Member"}},
            {"anna@example.org", "anna.meyer@example.org"});
        add({{"lastname", "Brandt"},
             {"firstname", "Tom"},
             {"city", "Neuberlin"},
             {"country", "AT"},
             {"status2", "Veterinary"}},
            {"tom@example.org"});
        // Has no state at all, and matches "eye" and "MEY" through the first name only.
        add({{"lastname", "Adams"}, {"firstname", "Meyerbeer"}, {"city", "Bonn"}});
        add({{"lastname", QVariant()}, {"firstname", QVariant()}, {"city", QVariant()}});
        add({{"lastname", "Zorn"}, {"status3", "veterinary"}, {"country", "DE"}});
    }
    void cleanup() { m_home.reset(); }

    void finds_data() {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("found");
        // A missing last name sorts below every letter, so in this descending order the person
        // without a name comes last, as "".
        QTest::newRow("everybody, by last name Z to A")
            << Field::Name << ""
            << "%" << QStringList{"Zorn", "Meyer", "Brandt", "Adams", ""};
        QTest::newRow("name anywhere, first or last") << Field::Name << "eye"
                                                      << "%" << QStringList{"Meyer", "Adams"};
        QTest::newRow("name, any case of A to Z") << Field::Name << "MEY"
                                                  << "%" << QStringList{"Meyer", "Adams"};
        QTest::newRow("city only at the start") << Field::City << "berlin"
                                                << "%" << QStringList{"Meyer"};
        // A percent sign in the text works as a wildcard: "%berlin" also reaches Neuberlin, which
        // "berlin" alone does not.
        QTest::newRow("city wildcard") << Field::City << "%berlin"
                                       << "%" << QStringList{"Meyer", "Brandt"};
        QTest::newRow("country") << Field::Country << "D"
                                 << "%" << QStringList{"Zorn", "Meyer"};
        QTest::newRow("e-mail, once per person, A to Z") << Field::EMail << "an"
                                                         << "%" << QStringList{"Meyer"};
        // An empty text still requires an e-mail entry: Adams, Zorn and the person without a name
        // have only a phone and stay out. This field sorts ascending, the others descending.
        QTest::newRow("e-mail, every address holder") << Field::EMail << ""
                                                      << "%" << QStringList{"Brandt", "Meyer"};
        QTest::newRow("other kinds are no e-mail") << Field::EMail << "an-0301"
                                                   << "%" << QStringList{};
        QTest::newRow("a state in any of the three, any case")
            << Field::Name << ""
            << "Veterinary" << QStringList{"Zorn", "Brandt"};
        // Both conditions must hold: Meyer has an "r" too but is a Member, and Adams matches
        // through Meyerbeer but has no state.
        QTest::newRow("a state and a name") << Field::Name << "r"
                                            << "Veterinary" << QStringList{"Zorn", "Brandt"};
        QTest::newRow("nobody") << Field::City << "Paris"
                                << "%" << QStringList{};
    }

    void finds() {
        QFETCH(Field, field);
        QFETCH(QString, text);
        QFETCH(QString, status);
        QFETCH(QStringList, found);
        QCOMPARE(lastnames(field, text, status), found);
    }

    void rowsCarryWhatThePickerShows() {
        const std::vector<PeopleListRow> rows = PeopleStore(db()).pick(Field::City, "Bonn", "%");
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front().firstname, QStringLiteral("Meyerbeer"));
        QCOMPARE(rows.front().city, QStringLiteral("Bonn"));
        QCOMPARE(rows.front().guid.size(), 32);
        // pickerRow() is given a copy, so rows.front() is still intact for the comparison of the
        // tag below.
        const ListRow row = ListRows::pickerRow(PeopleListRow(rows.front()));
        // The cells run last name, first name, zip, city; no zip was stored for Adams, hence the
        // empty third one.
        QCOMPARE(row.cells, (QStringList{"Adams", "Meyerbeer", "", "Bonn"}));
        QCOMPARE(row.tag.toString(), rows.front().guid);
    }

    // One search, two column lists: the picker's statement is the people
    // list's with other columns, for every field.
    void theSameConditionsAsThePeopleList_data() {
        QTest::addColumn<Field>("field");
        QTest::newRow("name") << Field::Name;
        QTest::newRow("city") << Field::City;
        QTest::newRow("country") << Field::Country;
        QTest::newRow("e-mail") << Field::EMail;
    }

    void theSameConditionsAsThePeopleList() {
        QFETCH(Field, field);
        // Cuts off the column list and keeps everything from " FROM people" on, so the joins,
        // conditions and order are compared as text.
        const auto conditions = [](const QString& sql) {
            return sql.mid(sql.indexOf(QLatin1String(" FROM people")));
        };
        QCOMPARE(conditions(PeopleStore::pickStatement(field, "x", "x")),
                 conditions(PeopleStore::listStatement(field, "x", "x")));
        // The cut above drops the columns, so the picker's own list and its order are pinned here.
        QVERIFY(PeopleStore::pickStatement(field).startsWith(
            QLatin1String("SELECT GUID, lastname, firstname, zip, city FROM people")));
    }
};

QTEST_GUILESS_MAIN(TestPickerStore)
#include "tst_picker_store.moc"
