// The animal record's input check without a window: which of the five
// fields fail for which texts.

#include "db/PetCheck.h"

#include <QTest>

using Field = PetCheck::Field;
// QTest carries column values through QVariant, so both types need a metatype declaration, and it
// has to stand outside the unnamed namespace below.
Q_DECLARE_METATYPE(PetCheck::Input)
Q_DECLARE_METATYPE(QList<PetCheck::Field>)

namespace {

// The starting point that must pass every check, filled by position: name, genre, breed, state,
// transponder, breedsOffered. The empty transponder counts as valid.
PetCheck::Input valid() {
    return {QStringLiteral("Bob"),
            QStringLiteral("Cat"),
            QStringLiteral("Siamese"),
            QStringLiteral("Shelter"),
            QString(),
            true};
}

} // namespace

class TestPetCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fieldsFail_data() {
        QTest::addColumn<PetCheck::Input>("input");
        QTest::addColumn<QList<Field>>("failing");
        // Each call changes a fresh copy of valid(), so a row can fail only through its own
        // change, and no change leaks into the next row.
        const auto with = [](auto change) {
            PetCheck::Input input = valid();
            change(input);
            return input;
        };
        QTest::newRow("all valid") << valid() << QList<Field>{};
        // Names: counted in characters, nothing trimmed.
        QTest::newRow("name of 2")
            << with([](auto& i) { i.name = QStringLiteral("Bo"); }) << QList<Field>{Field::Name};
        QTest::newRow("name of 3 blanks")
            << with([](auto& i) { i.name = QStringLiteral("   "); }) << QList<Field>{};
        QTest::newRow("accented name of 3")
            << with([](auto& i) { i.name = QStringLiteral("Émé"); }) << QList<Field>{};
        // Each of the two characters takes a surrogate pair, so QString::size() gives 4. The row
        // must still fail, which a plain size() >= 3 would miss.
        QTest::newRow("name of 2 letters beyond the basic plane")
            << with([](auto& i) { i.name = QStringLiteral("\U0001F431\U0001F436"); })
            << QList<Field>{Field::Name};
        QTest::newRow("empty name")
            << with([](auto& i) { i.name.clear(); }) << QList<Field>{Field::Name};
        // Choices: their shown text; none selected is the empty text.
        for (const char* text : {"", "ab"}) {
            const QString value = QString::fromLatin1(text);
            // addRow() formats the name, so the two passes of the loop get distinct row names. The
            // lambda runs at once inside with(), so capturing value by reference is enough.
            QTest::addRow("genre '%s'", text)
                << with([&](auto& i) { i.genre = value; }) << QList<Field>{Field::Genre};
            QTest::addRow("breed '%s'", text)
                << with([&](auto& i) { i.breed = value; }) << QList<Field>{Field::Breed};
            QTest::addRow("state '%s'", text)
                << with([&](auto& i) { i.state = value; }) << QList<Field>{Field::State};
        }
        // A breed is asked for only while the popup offers one.
        QTest::newRow("no breed, popup empty") << with([](auto& i) {
            i.breed.clear();
            i.breedsOffered = false;
        }) << QList<Field>{};
        QTest::newRow("no breed, popup with rows")
            << with([](auto& i) { i.breed.clear(); }) << QList<Field>{Field::Breed};
        // Chip numbers: empty or 15 and more pass.
        QTest::newRow("chip of 0") << valid() << QList<Field>{};
        QTest::newRow("chip of 14")
            << with([](auto& i) { i.transponder = QString(14, QLatin1Char('1')); })
            << QList<Field>{Field::Transponder};
        QTest::newRow("chip of 15")
            << with([](auto& i) { i.transponder = QString(15, QLatin1Char('1')); })
            << QList<Field>{};
        QTest::newRow("chip of 16")
            << with([](auto& i) { i.transponder = QString(16, QLatin1Char('1')); })
            << QList<Field>{};
        // A blank is a character here as well: the text has length 1, neither empty nor 15.
        QTest::newRow("chip of 1 blank")
            << with([](auto& i) { i.transponder = QStringLiteral(" "); })
            << QList<Field>{Field::Transponder};
        // The lists are compared element by element, so the order of the failing fields is part of
        // what is checked, not just their set.
        QTest::newRow("all five, in order")
            << PetCheck::Input{QStringLiteral("Bo"),  QString(), QStringLiteral("ab"), QString(),
                               QStringLiteral("123"), true}
            << QList<Field>{Field::Name, Field::Genre, Field::Breed, Field::State,
                            Field::Transponder};
    }
    void fieldsFail() {
        QFETCH(PetCheck::Input, input);
        QFETCH(QList<Field>, failing);
        QCOMPARE(PetCheck::failing(input), failing);
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPetCheck)
#include "tst_pet_check.moc"
