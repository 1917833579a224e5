// The dialling-code table: its codes are the country list's rows without the
// separators, in the same order, and a look-up gives the first row's prefix.

#include "registry/CountryDialCodes.h"
#include "text/Catalogue.h"
#include "text/strings/PrefsStrings.h"

#include <QTest>

// Checks the whole table against the English country list, then single look-ups. QtTest pairs
// lookUp with lookUp_data by name and runs it once per row added there, so a new case needs only a
// new row.
class TestCountryDialCodes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void codesAreTheCountryListWithoutSeparators() {
        // Set before the list is read, so the comparison does not depend on the language in force.
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        QStringList list = Strings::kList_Country().split(QLatin1Char('\n'));
        list.removeAll(QStringLiteral("-"));
        QStringList codes;
        // Repeats stay in: CH stands twice in the list, so a table that is sorted or freed of
        // duplicates fails here.
        for (const CountryDialCodes::Row& row : CountryDialCodes::rows())
            codes.append(QLatin1String(row.code));
        QCOMPARE(codes, list);
        // Catches a row lost from both sides, which the comparison above would let pass. Repeated
        // codes count each time.
        QCOMPARE(codes.size(), 244);
    }

    void lookUp_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("prefix"); // "none": no row
        QTest::newRow("DE") << "DE"
                            << "+49";
        QTest::newRow("GB") << "GB"
                            << "+44";
        QTest::newRow("GR") << "GR"
                            << "+30";
        QTest::newRow("SK") << "SK"
                            << "+421";
        // Twice in the list: the first row wins, never the "+" of the second.
        QTest::newRow("CH") << "CH"
                            << "+41";
        QTest::newRow("CZ") << "CZ"
                            << "+420";
        QTest::newRow("LI") << "LI"
                            << "+423";
        QTest::newRow("SI") << "SI"
                            << "+386";
        // Letter case is ignored, while the blank in " DE" below is not trimmed and finds nothing.
        QTest::newRow("lower case") << "at"
                                    << "+43";
        // A row without digits still counts as found: the result is a bare "+", not "none".
        QTest::newRow("HR") << "HR"
                            << "+";
        QTest::newRow("MT") << "MT"
                            << "+";
        QTest::newRow("US") << "US"
                            << "+";
        QTest::newRow("AN") << "AN"
                            << "+";
        QTest::newRow("TP") << "TP"
                            << "+";
        QTest::newRow("YU") << "YU"
                            << "+";
        QTest::newRow("separator") << "-"
                                   << "none";
        QTest::newRow("empty") << ""
                               << "none";
        QTest::newRow("ME, not in the list") << "ME"
                                             << "none";
        QTest::newRow("blank around") << " DE"
                                      << "none";
    }
    void lookUp() {
        QFETCH(QString, code);
        QFETCH(QString, prefix);
        // An empty optional becomes "none", which keeps a missing row apart from one whose prefix
        // is just "+".
        const std::optional<QString> found = CountryDialCodes::prefixFor(code);
        QCOMPARE(found.value_or(QStringLiteral("none")), prefix);
    }
};

QTEST_GUILESS_MAIN(TestCountryDialCodes)
#include "tst_country_dial_codes.moc"
