// The error report: its lines for a mail and for a file, the subject, the
// suggested file name, the mail link and what it tells about an error.

#include "app/AppCore.h"
#include "app/BugReport.h"
#include "app/ModernPreferences.h"
#include "base/InstallSettings.h"
#include "base/Links.h"
#include "base/TracedError.h"
#include "db/Database.h"

#include "TestHome.h"

#include <QFile>
#include <QSysInfo>
#include <QTest>
#include <QUrlQuery>

#include <stdexcept>

// Checks the text side of error reporting without showing a window: a Content becomes report text,
// a time becomes a file name, and an error object becomes a heading with its location and other
// messages. Most tests come in pairs, where a _data slot fills a table and the slot of the same
// name runs once for each row. The tests share one sample record and overwrite just the fields
// under study. The last test chains the steps, from a settings file and an error to file text,
// mail text and link. The metatype declaration lets an exception pointer be a column of such a
// table.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// Fixed values, so that expected lines can be written out literally. The time 09:07:03 on 5 March
// has single-digit parts, which shows up a format that drops leading zeros. Description and stack
// each hold a line break and so take two lines of the report.
BugReport::Content sampleContent() {
    BugReport::Content content;
    content.heading = QStringLiteral("RuntimeException: DatabaseError");
    content.occurred = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
    content.location = QStringLiteral("MainWindow::Pet_Save()");
    content.systemInformation = QStringLiteral("Linux 64-bit Version: Debian GNU/Linux 12");
    content.userDescription = QStringLiteral("Saved a cat.\nThen it broke.");
    content.stack = QStringLiteral("MainWindow::Pet_Save()\nQAbstractButton::click()");
    return content;
}

// The values of a mail link's query, decoded as a mail program does.
QMap<QString, QString> queryFields(const QUrl& link) {
    // The map sorts by key, so keys() gives body before subject whatever their order in the link.
    // A repeated name would replace the earlier value.
    QMap<QString, QString> fields;
    // The query is split while still encoded. An ampersand inside a value is %26 at this point and
    // does not cut it; decoding first would tear such a value apart.
    const QStringList pairs = link.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (const QString& pair : pairs) {
        // The second section runs from the first equals sign to the end, so later equals signs
        // stay in the value. Percent decoding leaves a plus sign as it is, unlike form decoding,
        // which would make it a space.
        fields.insert(pair.section(QLatin1Char('='), 0, 0),
                      QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8()));
    }
    return fields;
}

} // namespace

class TestBugReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows hold the complete report as a list of lines, so a missing or extra blank line fails as
    // surely as a wrong word.
    void reportText_data() {
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("otherMessages");
        QTest::addColumn<QStringList>("lines");

        // Entry 2 is the location line, which a later row replaces by its index. Keep that in mind
        // when adding lines above it.
        const QStringList body = {"RuntimeException: DatabaseError",
                                  "DateTime: 2024-03-05 09:07:03",
                                  "Location: MainWindow::Pet_Save()",
                                  "",
                                  "Linux 64-bit Version: Debian GNU/Linux 12",
                                  "",
                                  "User description: Saved a cat.",
                                  "Then it broke.",
                                  "",
                                  "Stack: ",
                                  "MainWindow::Pet_Save()",
                                  "QAbstractButton::click()",
                                  ""}; // the text ends with a line end
        // The file form is the same body with a request to mail it and a blank line in front.
        const QStringList fileHead = {"Please email this file to support@example.org.  Thanks!",
                                      ""};

        QTest::newRow("mail") << false << "MainWindow::Pet_Save()"
                              << "" << body;
        QTest::newRow("file") << true << "MainWindow::Pet_Save()"
                              << "" << fileHead + body;

        // With other messages the report has no closing line end. The empty last entry goes, then
        // two blank lines and the message follow, so the text ends "click()", three line feeds,
        // "Other Messages: mNumbering is empty".
        QStringList withOthers = body;
        withOthers.removeLast();
        withOthers << ""
                   << ""
                   << "Other Messages: mNumbering is empty";
        QTest::newRow("mail, failed assertion") << false << "MainWindow::Pet_Save()"
                                                << "mNumbering is empty" << withOthers;
        QTest::newRow("file, failed assertion") << true << "MainWindow::Pet_Save()"
                                                << "mNumbering is empty" << fileHead + withOthers;

        // An unknown location leaves the bare label with its trailing space, so the lines after it
        // keep their positions.
        QStringList noLocation = body;
        noLocation[2] = "Location: ";
        QTest::newRow("empty location keeps its line") << false << ""
                                                       << "" << noLocation;
    }

    void reportText() {
        QFETCH(bool, toFile);
        QFETCH(QString, location);
        QFETCH(QString, otherMessages);
        QFETCH(QStringList, lines);
        BugReport::Content content = sampleContent();
        content.location = location;
        content.otherMessages = otherMessages;
        // The address is passed for both forms; the mail rows thereby show that the mail text
        // leaves it out.
        const QString text =
            BugReport::text(content, toFile ? BugReport::Form::File : BugReport::Form::Mail,
                            QStringLiteral("support@example.org"));
        // Splitting at the line feed alone means a stray carriage return would stay in its line
        // and fail the comparison.
        QCOMPARE(text.split(QLatin1Char('\n')), lines);
    }

    void dateTimeAndFileName_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("dateTime");
        QTest::addColumn<QString>("fileName");
        // An afternoon hour tells a 24-hour format, 14, from a 12-hour one, 02.
        QTest::newRow("afternoon")
            << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)) << "2024-03-05 14:07:09"
            << "Error Report 2024-03-05 14-07-09.txt";
        // Midnight must be written as 00-00-00, neither as 12 nor left out for being zero.
        QTest::newRow("midnight") << QDateTime(QDate(2025, 12, 31), QTime(0, 0, 0))
                                  << "2025-12-31 00:00:00"
                                  << "Error Report 2025-12-31 00-00-00.txt";
    }

    void dateTimeAndFileName() {
        QFETCH(QDateTime, when);
        QFETCH(QString, dateTime);
        QFETCH(QString, fileName);
        QCOMPARE(BugReport::dateTimeText(when), dateTime);
        QCOMPARE(BugReport::suggestedFileName(when), fileName);
        // Windows does not allow a colon in a file name, hence the hyphens in the time part.
        QVERIFY(!BugReport::suggestedFileName(when).contains(QLatin1Char(':')));
    }

    void mailSubject_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("subject");
        QTest::newRow("this version") << "3.2.2"
                                      << "Pawtrail 3:v3.2.2Bug_Report";
        // Each part must appear whole, so the version cannot be built from single digits.
        QTest::newRow("two-digit parts") << "10.11.12"
                                         << "Pawtrail 3:v10.11.12Bug_Report";
        // QVersionNumber reports a missing third part as 0, so "3.2" has to come out as 3.2.0 and
        // the subject keeps its shape.
        QTest::newRow("missing bug-fix number") << "3.2"
                                                << "Pawtrail 3:v3.2.0Bug_Report";
    }

    void mailSubject() {
        QFETCH(QString, version);
        QFETCH(QString, subject);
        QCOMPARE(BugReport::mailSubject(QStringLiteral("Pawtrail 3"),
                                        QVersionNumber::fromString(version)),
                 subject);
    }

    // The rest of the line depends on the machine running the test, so it is compared with what
    // QSysInfo reports there. The fixed start ties this test to 64-bit Linux.
    void systemInformation() {
        const QString line = BugReport::systemInformation();
        QVERIFY2(line.startsWith(QLatin1String("Linux 64-bit Version: ")), qPrintable(line));
        QVERIFY(line.contains(QSysInfo::prettyProductName()));
        QVERIFY(line.contains(QSysInfo::kernelVersion()));
    }

    void mailLinkCarriesTheReportWhole_data() {
        QTest::addColumn<QString>("report");
        QTest::newRow("sample report") << BugReport::text(sampleContent(), BugReport::Form::Mail);
        // Text that would change the link if it went in raw: "&cc=" would add a field, "#" would
        // end the query, the literal "%41" must not come back as "A", and "+" must not come back
        // as a space.
        QTest::newRow("query characters")
            << "a&body=evil?x=1&cc=someone@example.org %41 %% 100% + #top";
        // All three line end styles must return unchanged, so the link may not convert one into
        // another.
        QTest::newRow("line ends") << "one\ntwo\r\nthree\rfour\n";
        // These characters take several bytes in UTF-8, so the Ä, for one, travels as %C3%84.
        QTest::newRow("non-ASCII") << "Ärger mit der Katze – 5 €";
    }

    void mailLinkCarriesTheReportWhole() {
        QFETCH(QString, report);
        const QString subject = QStringLiteral("Pawtrail 3:v3.2.2Bug_Report");
        const QUrl link =
            BugReport::mailLink(QStringLiteral("support@example.org"), subject, report);
        // The link has to pass the program's own check on which links may be opened.
        QVERIFY(Links::allowed(link));
        QCOMPARE(link.scheme(), QStringLiteral("mailto"));
        QCOMPARE(link.path(), QStringLiteral("support@example.org"));
        const QString encoded = link.toString(QUrl::FullyEncoded);
        // One question mark opens the query and one ampersand parts subject from body. Those in
        // the report must be %3F and %26: the row with query characters would otherwise give three
        // of each.
        QCOMPARE(encoded.count(QLatin1Char('?')), 1);
        QCOMPARE(encoded.count(QLatin1Char('&')), 1);
        QVERIFY(!encoded.contains(QLatin1Char(' ')));
        QVERIFY(!encoded.contains(QLatin1Char('\n')));
        QVERIFY(!encoded.contains(QLatin1Char('\r')));
        const auto fields = queryFields(link);
        QCOMPARE(fields.keys(), (QStringList{"body", "subject"}));
        QCOMPARE(fields.value("subject"), subject);
        QCOMPARE(fields.value("body"), report);
    }

    void locationFromStack_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("location");
        // Only the first stack line decides; the second one here must leave no trace in the
        // result.
        QTest::newRow("Sub removed")
            << QStringList{"Sub MainWindow.MainWindow.Pet_Save( MainWindow.MainWindow )",
                           "Sub App.Event_Open()"}
            << "MainWindow.MainWindow.Pet_Save( MainWindow.MainWindow )";
        QTest::newRow("any letter case")
            << QStringList{"SUB App.Constructor()"} << "App.Constructor()";
        QTest::newRow("Function keeps its kind")
            << QStringList{"Function App.toDouble( string ) as double"}
            << "Function App.toDouble( string ) as double";
        QTest::newRow("Event keeps its kind")
            << QStringList{"Event MainWindow.Event_Open()"} << "Event MainWindow.Event_Open()";
        QTest::newRow("C++ frame")
            << QStringList{"MainWindow::Pet_Save()"} << "MainWindow::Pet_Save()";
        // Without a stack the answer is an empty text, not an access past the end of the list.
        QTest::newRow("no lines") << QStringList() << "";
    }

    void locationFromStack() {
        QFETCH(QStringList, lines);
        QFETCH(QString, location);
        QCOMPARE(BugReport::locationFromStack(lines), location);
    }

    void describeNamesTheErrorClass_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("otherMessages");
        QTest::newRow("database") << std::make_exception_ptr(DatabaseError(1, "no such table"))
                                  << "RuntimeException: DatabaseError"
                                  << "";
        // The heading names the class of the object itself, even though it was built from a
        // DatabaseError.
        QTest::newRow("derived class, not its base")
            << std::make_exception_ptr(ConnectError(DatabaseError(26, "not a database"), false,
                                                    QStringLiteral("/tmp/x.sqlite")))
            << "RuntimeException: ConnectError"
            << "";
        QTest::newRow("namespace included")
            << std::make_exception_ptr(ModernPreferences::PreferencesError("unreadable"))
            << "RuntimeException: ModernPreferences::PreferencesError"
            << "";
        QTest::newRow("standard library") << std::make_exception_ptr(std::out_of_range("index"))
                                          << "RuntimeException: std::out_of_range"
                                          << "";
        // An int has no what() and no base class to catch it by, yet its type still gives the
        // name.
        QTest::newRow("not a std::exception")
            << std::make_exception_ptr(42) << "RuntimeException: int"
            << "";
        // Of the errors in this table, just the failed assertion hands its message on; the
        // database and library rows expect their messages to be dropped.
        QTest::newRow("failed assertion")
            << std::make_exception_ptr(QRV_AssertFailedException("mNumbering is empty"))
            << "RuntimeException: QRV_AssertFailedException"
            << "mNumbering is empty";
        QTest::newRow("failed assertion without message")
            << std::make_exception_ptr(QRV_AssertFailedException())
            << "RuntimeException: QRV_AssertFailedException"
            << "";
    }

    void describeNamesTheErrorClass() {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, heading);
        QFETCH(QString, otherMessages);
        const BugReport::ErrorDetails details = BugReport::describe(error);
        QCOMPARE(details.heading, heading);
        QCOMPARE(details.otherMessages, otherMessages);
    }

    // An error's message may echo what the program was working with (a key, a
    // password, a person's data): the report never carries it, nor any
    // installation setting but the support address.
    void reportNamesNoSecret() {
        TestHome home;
        {
            // The inner scope closes the file, so its text is written out before reload() reads
            // the settings.
            QFile settings(home.settingsFile());
            QVERIFY(settings.open(QIODevice::WriteOnly));
            // The three secrets share the word SECRET, so one search covers them all. The support
            // address is the one setting that may appear.
            settings.write("[General]\n"
                           "DatabasePassword=Pw-5f1e-SECRET-db\n"
                           "AdminHash=HASH-77aa-SECRET\n"
                           "AdminSalt=SALT-31bc-SECRET\n"
                           "SupportEmail=help@shelter.example\n");
        }
        InstallSettings::reload();
        const QString password = InstallSettings::value(InstallSettings::kDatabasePassword);
        // Proves that the password was really loaded. With an empty value the searches below would
        // pass without testing anything.
        QCOMPARE(password, QStringLiteral("Pw-5f1e-SECRET-db"));

        // The error's message holds both a key and the password, so copying it into any field of
        // the report would be caught.
        const DatabaseError error(26, QStringLiteral("key aes256:") + password + " rejected");
        const BugReport::ErrorDetails details = BugReport::describe(error);
        BugReport::Content content = sampleContent();
        content.heading = details.heading;
        content.stack = details.stackLines.join(BugReport::kLineEnd);
        content.location = BugReport::locationFromStack(details.stackLines);
        content.otherMessages = details.otherMessages;
        const QString support = InstallSettings::value(InstallSettings::kSupportEmail);
        const QString file = BugReport::text(content, BugReport::Form::File, support);
        const QString mail = BugReport::text(content, BugReport::Form::Mail);
        const QUrl link =
            BugReport::mailLink(support, QStringLiteral("Pawtrail 3:v3.2.2Bug_Report"), mail);

        QVERIFY(file.startsWith(QLatin1String("Please email this file to help@shelter.example.")));
        // In the mail case the address belongs in the link's path, not in the body.
        QVERIFY(!mail.contains(support));
        // The link is searched in decoded form, so percent encoding cannot hide a match.
        for (const QString& text : {file, mail, QUrl::fromPercentEncoding(link.toEncoded())}) {
            QVERIFY(!text.contains(QLatin1String("SECRET")));
            QVERIFY(!text.contains(QLatin1String("aes256")));
        }
    }
};

// Runs on a QCoreApplication, so no display is needed; a test that creates a widget cannot go in
// here.
QTEST_GUILESS_MAIN(TestBugReport)
#include "tst_bugreport.moc"
