// The rule tables of the program's forms without a window: the value checks,
// which rules fail and in what order, and the one answer to a failed check.

#include "FakeServices.h"

#include "base/FormRules.h"
#include "text/strings/UsersStrings.h"

#include <QTest>

namespace {

// Runs the form rules on plain values, with no widget involved. A table picks one of three value
// checks for each row, a second table feeds the filter that returns the failing rules, and the
// last test reads the effects of a report from the fake services.
enum class Check { FewerCharacters, ShorterThan, Blank };

// A lone half of a surrogate pair, as a damaged text may hold one.
QString lone(char16_t unit) {
    // QString keeps the unit as given and does not require a valid pair.
    return QString(QChar(unit));
}

} // namespace

// Stands outside the namespace because the macro specialises a template of Qt's own; the type can
// then be a column of test data.
Q_DECLARE_METATYPE(Check)

class tst_FormRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The minimum matters only to the two length checks; the Blank rows pass 0 and valueChecks()
    // does not use it.
    void valueChecks_data() {
        QTest::addColumn<Check>("check");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<bool>("fails");
        const QString dog = QStringLiteral("🐕"); // one character, two UTF-16 units
        QTest::newRow("characters: 2 of 3") << Check::FewerCharacters << "ab" << 3 << true;
        QTest::newRow("characters: 3 of 3") << Check::FewerCharacters << "abc" << 3 << false;
        QTest::newRow("characters: blanks count") << Check::FewerCharacters << "   " << 3 << false;
        // Two characters but four UTF-16 units: a count of units would reach the minimum of 3 and
        // let the text pass.
        QTest::newRow("characters: a letter beyond the plane counts once")
            << Check::FewerCharacters << QString(dog + dog) << 3 << true;
        // The order matters: a low half before a high half forms no pair, so the halves and the
        // letter make three characters. The other way round they would join into one, leaving two.
        QTest::newRow("characters: lone halves count each")
            << Check::FewerCharacters << QString(lone(0xDC00) + lone(0xD800) + QLatin1Char('a'))
            << 3 << false;
        QTest::newRow("units: 1 of 2") << Check::ShorterThan << "a" << 2 << true;
        // The same emoji that is one character above has two units here, so it just reaches the
        // minimum of 2.
        QTest::newRow("units: a letter beyond the plane counts twice")
            << Check::ShorterThan << dog << 2 << false;
        QTest::newRow("units: blanks count") << Check::ShorterThan << "  " << 2 << false;
        QTest::newRow("blank: empty") << Check::Blank << "" << 0 << true;
        QTest::newRow("blank: blanks and a tab") << Check::Blank << " \t " << 0 << true;
        QTest::newRow("blank: one letter") << Check::Blank << " x " << 0 << false;
    }
    void valueChecks() {
        QFETCH(Check, check);
        QFETCH(QString, text);
        QFETCH(int, minimum);
        QFETCH(bool, fails);
        switch (check) {
        case Check::FewerCharacters:
            QCOMPARE(FormRules::fewerCharacters(text, minimum), fails);
            // As the dialogs have always counted.
            QCOMPARE(FormRules::characters(text), int(text.toUcs4().size()));
            break;
        case Check::ShorterThan:
            QCOMPARE(FormRules::shorterThan(text, minimum), fails);
            break;
        case Check::Blank:
            QCOMPARE(FormRules::blank(text), fails);
            break;
        }
    }

    void failingKeepsTheTablesOrder_data() {
        QTest::addColumn<QList<bool>>("fails");
        QTest::addColumn<QList<int>>("marked");
        QTest::newRow("none") << QList<bool>{false, false, false} << QList<int>{};
        // The result 3, 1, 2 is the order of the table; sorted by field it would be 1, 2, 3.
        QTest::newRow("all") << QList<bool>{true, true, true} << QList<int>{3, 1, 2};
        QTest::newRow("first and last") << QList<bool>{true, false, true} << QList<int>{3, 2};
        QTest::newRow("middle") << QList<bool>{false, true, false} << QList<int>{1};
    }
    // Each flag decides whether the rule at its place fails. With true, false, true the rules for
    // fields 3 and 2 remain, in that order.
    void failingKeepsTheTablesOrder() {
        QFETCH(QList<bool>, fails);
        QFETCH(QList<int>, marked);
        // The fields in an order of their own: the table's order decides.
        const QList<FormRules::Rule<int>> failing = FormRules::failing<int>({
            {3, fails[0], QStringLiteral("three")},
            {1, fails[1], QStringLiteral("one")},
            {2, fails[2], QStringLiteral("two")},
        });
        QList<int> fields;
        for (const FormRules::Rule<int>& rule : failing) {
            fields.append(rule.field);
            // Each rule keeps its own message.
            QCOMPARE(rule.message, rule.field == 3   ? QStringLiteral("three")
                                   : rule.field == 1 ? QStringLiteral("one")
                                                     : QStringLiteral("two"));
        }
        QCOMPARE(fields, marked);
    }

    // The return value is the number of reports made, 0 or 1. The counters are not reset between
    // the calls, so one beep and one message at the end belong to the second call alone.
    void reportSaysItOnce() {
        FakeServices services;
        QCOMPARE(FormRules::report(Services::get(), false), 0);
        QCOMPARE(services.beeps, 0);
        QVERIFY(services.messages.isEmpty());

        QCOMPARE(FormRules::report(Services::get(), true), 1);
        QCOMPARE(services.beeps, 1);
        QCOMPARE(services.messages, QStringList{Strings::kError_NoSave()});
    }
};

// A core application is enough, as no window is shown.
QTEST_GUILESS_MAIN(tst_FormRules)
#include "tst_form_rules.moc"
