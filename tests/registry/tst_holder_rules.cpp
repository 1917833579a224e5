// The registry's checks of the account holder, shared by the account and the
// animal dialog: which fields fail for which texts, in which order, with
// which message.

#include "registry/HolderRules.h"
#include "text/strings/RegistryStrings.h"

#include <QTest>

using Field = HolderRules::Field;
// QtTest stores column values by meta type, so both types need declaring before addColumn and
// QFETCH use them, and outside any namespace.
Q_DECLARE_METATYPE(HolderRules::Input)
Q_DECLARE_METATYPE(QList<HolderRules::Field>)

namespace {

// The input that passes each rule and from which the rows below depart.
HolderRules::Input valid() {
    HolderRules::Input input;
    input.mail = QStringLiteral("a@b.de");
    input.name = QStringLiteral("Tierheim Ulm");
    input.firstName = QStringLiteral("Jo");
    input.lastName = QStringLiteral("Li");
    // The trailing blank is the fourth character and must stay: "Weg" with three fails below.
    input.street = QStringLiteral("Weg ");
    input.zip = QStringLiteral("8907");
    input.city = QStringLiteral("Ulm");
    input.consent = true;
    // The name rule applies only when this is set; with false, an empty name passes.
    input.checksName = true;
    return input;
}

// Each call starts from a fresh valid(), so a row differs only in what its lambda sets. The lambda
// must take its argument by reference, or the change is lost with the copy.
template <class Change> HolderRules::Input with(Change change) {
    HolderRules::Input input = valid();
    change(input);
    return input;
}

} // namespace

// Each row pairs an input with the exact list of fields expected to fail; the messages are checked
// apart, in one call.
class tst_HolderRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fieldsFail_data() {
        QTest::addColumn<HolderRules::Input>("input");
        QTest::addColumn<QList<Field>>("failing");
        QTest::newRow("all at their minimum") << valid() << QList<Field>{};
        // Filled by position: seven texts, then consent and checksName. Swapping the two flags in
        // the struct would still compile but change what these rows test.
        QTest::newRow("everything empty, the name asked for")
            << HolderRules::Input{{}, {}, {}, {}, {}, {}, {}, false, true}
            << QList<Field>{Field::Mail,   Field::Name, Field::FirstName, Field::LastName,
                            Field::Street, Field::ZIP,  Field::City,      Field::Consent};
        QTest::newRow("everything empty, no name asked for")
            << HolderRules::Input{{}, {}, {}, {}, {}, {}, {}, false, false}
            << QList<Field>{Field::Mail, Field::FirstName, Field::LastName, Field::Street,
                            Field::ZIP,  Field::City,      Field::Consent};
        // Consent keeps its true from valid(), so it is absent from the expected list.
        QTest::newRow("one short of each minimum") << with([](auto& i) {
            i.mail = QStringLiteral("a");
            i.name = QStringLiteral("T");
            i.firstName = QStringLiteral("J");
            i.lastName = QStringLiteral("L");
            i.street = QStringLiteral("Weg");
            i.zip = QStringLiteral("890");
            i.city = QStringLiteral("Hf");
        }) << QList<Field>{Field::Mail,   Field::Name, Field::FirstName, Field::LastName,
                           Field::Street, Field::ZIP,  Field::City};
        // Nothing is trimmed: blanks count as typed.
        QTest::newRow("blanks count")
            << with([](auto& i) { i.street = QStringLiteral("    "); }) << QList<Field>{};
        QTest::newRow("consent missing")
            << with([](auto& i) { i.consent = false; }) << QList<Field>{Field::Consent};
    }
    void fieldsFail() {
        QFETCH(HolderRules::Input, input);
        QFETCH(QList<Field>, failing);
        QList<Field> fields;
        for (const auto& rule : HolderRules::failingRules(input))
            fields.append(rule.field);
        // Compares order as well as content, so moving a rule fails here even if the same fields
        // are reported.
        QCOMPARE(fields, failing);
    }

    void eachFieldHasItsMessage() {
        // Empty texts, no consent and the name asked for make all eight rules fail, so one call
        // yields every message.
        const auto rules =
            HolderRules::failingRules(HolderRules::Input{{}, {}, {}, {}, {}, {}, {}, false, true});
        // Same order as the fields of the row "everything empty, the name asked for"; change both
        // together.
        const QStringList expected{
            Strings::kError_TassoMail(),      Strings::kError_TassoName(),
            Strings::kError_TassoFirstname(), Strings::kError_TassoLastname(),
            Strings::kError_TassoStreet(),    Strings::kError_TassoZIP(),
            Strings::kError_TassoCity(),      Strings::kError_TassoConsent()};
        QStringList messages;
        for (const auto& rule : rules)
            messages.append(rule.message);
        QCOMPARE(messages, expected);
    }
};

QTEST_GUILESS_MAIN(tst_HolderRules)
#include "tst_holder_rules.moc"
