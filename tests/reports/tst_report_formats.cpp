// How the reports write numbers and dates: output formats with the locale's
// separators, the three date forms, and the one rule for stored dates.

#include "reports/ReportParts.h"
#include "reports/engine/ReportFormats.h"

#include <QTest>

// Table-driven checks of number, date and caption texts. QtTest runs each test slot once per row
// of the slot with the same name plus _data, and QFETCH picks the values by column name. A
// column's name and type must therefore agree in both slots, and values must be streamed in column
// order. The locale is part of the row wherever it matters, so the expected texts don't depend on
// the machine's settings.
class TestReportFormats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numbers_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("printed");
        const QString en = QStringLiteral("en_US");
        const QString de = QStringLiteral("de_DE");
        const QString weight = QStringLiteral("#0.00");
        QTest::newRow("12.5 en") << en << weight << 12.5 << "12.50";
        QTest::newRow("0 en") << en << weight << 0.0 << "0.00";
        // Grouping comes from the format, not the locale: without a comma in the pattern, 1234.567
        // stays in one piece and only the decimals are rounded.
        QTest::newRow("1234.567 en: no grouping") << en << weight << 1234.567 << "1234.57";
        QTest::newRow("12.5 de") << de << weight << 12.5 << "12,50";
        QTest::newRow("0 de") << de << weight << 0.0 << "0,00";
        QTest::newRow("1234.567 de") << de << weight << 1234.567 << "1234,57";
        // The double nearest to 2.005 lies slightly below it, so rounding the exact binary value
        // would give 2.00. The expected 2.01 requires rounding the number as it reads in decimal.
        QTest::newRow("rounds half up") << en << weight << 2.005 << "2.01";
        // The sign has to be decided after rounding: -0.001 becomes zero at two decimals and must
        // lose its minus.
        QTest::newRow("tiny negative: no -0.00") << en << weight << -0.001 << "0.00";
        QTest::newRow("negative") << de << weight << -3.5 << "-3,50";
        QTest::newRow("grouped en") << en << "#,##0.00" << 1234567.891 << "1,234,567.89";
        // Comma and point in a format are placeholders in fixed notation. The locale supplies the
        // printed characters, so here they come out swapped.
        QTest::newRow("grouped de") << de << "#,##0.00" << 1234567.891 << "1.234.567,89";
        // The pattern's own leading minus must not add to the number's sign; one minus is printed.
        QTest::newRow("costs' format de") << de << "-#,###,##0.00" << -1234.5 << "-1.234,50";
        QTest::newRow("treatment costs") << de << "###0.00" << 1234.5 << "1234,50";
        QTest::newRow("optional decimals") << en << "#0.##" << 2.5 << "2.5";
        QTest::newRow("optional decimals, whole") << en << "#0.##" << 2.0 << "2";
        QTest::newRow("with a suffix") << de << "#0.00 kg" << 4.25 << "4,25 kg";
    }
    void numbers() {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, printed);
        QCOMPARE(ReportFormats::number(value, format, QLocale(locale)), printed);
    }

    void dateForms_data() {
        QTest::addColumn<QString>("locale");
        // The form travels as an int and is cast back in the test, so DateForm needs no metatype
        // declaration.
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("printed");
        QTest::newRow("short en") << "en_US" << int(DateForm::Short) << "4/5/23";
        QTest::newRow("short de") << "de_DE" << int(DateForm::Short) << "05.04.23";
        QTest::newRow("long en") << "en_US" << int(DateForm::Long) << "Wednesday, April 5, 2023";
        QTest::newRow("long de") << "de_DE" << int(DateForm::Long) << "Mittwoch, 5. April 2023";
        QTest::newRow("abbreviated en") << "en_US" << int(DateForm::Abbreviated) << "Apr 5, 2023";
        QTest::newRow("abbreviated de") << "de_DE" << int(DateForm::Abbreviated) << "5. Apr. 2023";
        QTest::newRow("abbreviated en_GB") << "en_GB" << int(DateForm::Abbreviated) << "5 Apr 2023";
    }
    void dateForms() {
        QFETCH(QString, locale);
        QFETCH(int, form);
        QFETCH(QString, printed);
        QCOMPARE(ReportFormats::date(QDate(2023, 4, 5), DateForm(form), QLocale(locale)), printed);
    }

    // Empty prints empty, a text beginning with a real yyyy-MM-dd prints in
    // the asked form, anything else prints as stored.
    void storedDates_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shortForm");
        QTest::addColumn<QString>("abbreviated");
        for (const char* locale : {"en_US", "de_DE"}) {
            const bool de = QByteArray(locale) == "de_DE";
            const QString day = de ? QStringLiteral("07.03.24") : QStringLiteral("3/7/24");
            const QString abbr =
                de ? QStringLiteral("7. März 2024") : QStringLiteral("Mar 7, 2024");
            // Starts a row with its locale column filled, leaving three values to stream. The
            // reference return type is needed because QTestData can't be copied.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s %s", locale, name) << QString::fromLatin1(locale);
            };
            row("empty") << ""
                         << ""
                         << "";
            row("date") << "2024-03-07" << day << abbr;
            row("date and time") << "2024-03-07 10:00" << day << abbr;
            row("a German date as typed") << "7.3.2024"
                                          << "7.3.2024"
                                          << "7.3.2024";
            row("no date at all") << "x"
                                  << "x"
                                  << "x";
            // It has the right shape, but February 2024 ends on the 29th, so the text stays as
            // stored instead of moving to March.
            row("no such day") << "2024-02-30"
                               << "2024-02-30"
                               << "2024-02-30";
            // The first ten characters are a real date, but another digit follows. Unlike the
            // space before 10:00 above, that makes the text something other than a date.
            row("a longer number") << "2024-03-071"
                                   << "2024-03-071"
                                   << "2024-03-071";
        }
    }
    void storedDates() {
        QFETCH(QString, locale);
        QFETCH(QString, stored);
        QFETCH(QString, shortForm);
        QFETCH(QString, abbreviated);
        const QLocale l(locale);
        QCOMPARE(ReportFormats::storedDate(stored, DateForm::Short, l), shortForm);
        QCOMPARE(ReportFormats::storedDate(stored, DateForm::Abbreviated, l), abbreviated);
    }

    void captions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("one line") << "Chip-No."
                                  << "Chip-No.";
        QTest::newRow("LF") << "Kind of\nintake"
                            << "Kind of";
        QTest::newRow("CR") << "Kind of\rintake"
                            << "Kind of";
        // The cut falls at the first CR or LF, so no stray CR is left on the caption.
        QTest::newRow("CR LF") << "Kind of\r\nintake"
                               << "Kind of";
        // An empty first line gives an empty caption; the search doesn't go on to "intake".
        QTest::newRow("empty first line") << "\nintake"
                                          << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void captions() {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QCOMPARE(ReportParts::caption(text), caption);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestReportFormats)
#include "tst_report_formats.moc"
