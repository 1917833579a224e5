// What the About window shows, without a window: the rule that finds a link
// around the caret of the information text, the version and processor lines,
// and the information text with the installation's addresses.

#include "menus/AboutInfo.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"

#include <QTest>

// Checks four functions of AboutInfo as plain calls from text and numbers to text. The table slots
// feed rows to the slot of the same name without the _data suffix, so the column names and types
// must agree on both sides. One rule runs through the link tests: the character just before the
// caret is the anchor, and the link is the run of text around it. The table pins that rule on
// short made-up texts, and the last test walks it over the finished information text, so a change
// to the rule shows in both.
class TestAboutInfo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theLinkAroundTheCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");   // characters before the caret
        QTest::addColumn<QString>("opened"); // empty: nothing opens

        const QString mail = QStringLiteral("E-mail: mailto:help@shelter.example\nNext");
        // The int casts matter: QtTest checks the type of a streamed value against its column, and
        // sizes and indexes are wider than int in newer Qt. Here the link starts at 8 and is 27
        // characters long.
        const int at = int(mail.indexOf(QLatin1String("mailto:")));
        const QString address = QStringLiteral("mailto:help@shelter.example");
        QTest::newRow("start of the text") << mail << 0 << "";
        // With the caret at 8 the anchor is character 7, the blank, so a caret touching the link's
        // front opens nothing.
        QTest::newRow("just before the link: the anchor is the blank") << mail << at << "";
        QTest::newRow("after its first character") << mail << at + 1 << address;
        QTest::newRow("inside") << mail << at + 9 << address;
        // The caret at 8 + 27 = 35 has the link's last character, 34, before it. The end therefore
        // counts as inside, while the front does not.
        QTest::newRow("after its last character, before the line end")
            << mail << at + int(address.size()) << address;
        // Character 35 is the line end and the caret at 37 has the N of Next before it, so the
        // search back must stop at the line end.
        QTest::newRow("on the next line") << mail << at + int(address.size()) + 2 << "";

        QTest::newRow("at the text's first character")
            << "https://a.example rest" << 3 << "https://a.example";
        // The text is 21 characters long, so the caret stands behind its last character; the end
        // of the text closes a link as a blank does.
        QTest::newRow("at the text's last character")
            << "see https://a.example" << 21 << "https://a.example";
        QTest::newRow("a full stop touching it is part of it")
            << "see https://a.example." << 10 << "https://a.example.";
        QTest::newRow("after a carriage return")
            << "x\rhttp://a.example" << 6 << "http://a.example";
        // The run reaches back over the tab to the x, so it does not begin with a scheme and is no
        // link.
        QTest::newRow("a tab delimits nothing") << "x\thttps://a.example" << 8 << "";
        QTest::newRow("capitals") << "go HTTPS://A.EXAMPLE now" << 8 << "HTTPS://A.EXAMPLE";
        QTest::newRow("mixed case") << "Mailto:Help@A.Example" << 4 << "Mailto:Help@A.Example";
        QTest::newRow("another scheme") << "get ftp://a.example" << 8 << "";
        QTest::newRow("no scheme") << "www.shelter.example" << 5 << "";
        // The text has 17 characters; a caret at 40 has to give no link, not the nearest one.
        QTest::newRow("a caret past the end") << "https://a.example" << 40 << "";

        // A long link: 8 characters of scheme and 392 more, after a blank.
        const QString longLink = QStringLiteral("https://") + QString(392, QLatin1Char('a'));
        const QString text = QStringLiteral("x ") + longLink;
        const int start = 2;
        // The caret at start + 150 puts the anchor at index 149 of the link, the furthest from
        // which its start is still found. Up to 149 characters follow the anchor, so the result
        // ends at index 298 and has 299 characters, not the full 400.
        QTest::newRow("the anchor on the link's 150th character: the whole link")
            << text << start + 150 << longLink.left(150 + 149);
        // One character further the anchor has 150 link characters before it, the start is out of
        // reach, and nothing opens rather than a piece without its scheme.
        QTest::newRow("the anchor on the link's 151st character: nothing")
            << text << start + 151 << "";
        // The anchor is index 9, so the cut falls after index 158: 159 characters. The length
        // opened thus depends on where the caret stands.
        QTest::newRow("more than 149 characters past the anchor: cut there")
            << text << start + 10 << longLink.left(10 + 149);
    }

    void theLinkAroundTheCaret() {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(QString, opened);
        const AboutInfo::Link link = AboutInfo::linkAt(text, position);
        QCOMPARE(link.url, opened);
        // isLink() and the text must agree: an empty url is the sign for no link.
        QCOMPARE(link.isLink(), !opened.isEmpty());
        // The start is compared only for a link; it must be the place in the text where the url is
        // found.
        if (link.isLink())
            QCOMPARE(text.mid(link.start, link.url.size()), link.url);
    }

    void theProcessor_data() {
        QTest::addColumn<bool>("isARM");
        QTest::addColumn<int>("translated");
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ARM build") << true << 0 << "arm64"
                                   << "ARM64";
        QTest::newRow("Intel build translated on ARM") << false << 1 << "x86_64"
                                                       << "Intel version on ARM CPU.";
        QTest::newRow("Intel build") << false << 0 << "x86_64"
                                     << "Intel";
        // Only the answer 1 means translated; -1 and 2 must fall back to the plain Intel line.
        QTest::newRow("the query failed") << false << -1 << "x86_64"
                                          << "Intel";
        QTest::newRow("any other answer") << false << 2 << "x86_64"
                                          << "Intel";
        QTest::newRow("32-bit Intel") << false << 0 << "i386"
                                      << "Intel";
        // An architecture outside the Intel names is shown as it was given, so a new platform
        // needs no entry here.
        QTest::newRow("POWER") << false << 0 << "power64"
                               << "power64";
        QTest::newRow("RISC-V") << false << 0 << "riscv64"
                                << "riscv64";
        // The ARM64 wording hangs on the isARM flag, not on the name: with the flag false, "arm"
        // passes through unchanged.
        QTest::newRow("32-bit ARM") << false << 0 << "arm"
                                    << "arm";
    }

    void theProcessor() {
        QFETCH(bool, isARM);
        QFETCH(int, translated);
        QFETCH(QString, architecture);
        QFETCH(QString, shown);
        QCOMPARE(AboutInfo::processorText(isARM, translated, architecture), shown);
    }

    void theVersionLine_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("expected");
        // Half an hour before midnight UTC the local date can differ: one hour east it is already
        // 10 March. The expected day goes through toLocalTime() too, so the rows hold in any time
        // zone.
        const QDateTime built(QDate(2026, 3, 9), QTime(23, 30), Qt::UTC);
        const QString day =
            QLocale(QLocale::German).toString(built.toLocalTime().date(), QLocale::ShortFormat);
        const QString englishDay = QLocale(QLocale::English, QLocale::UnitedStates)
                                       .toString(built.toLocalTime().date(), QLocale::ShortFormat);
        QTest::newRow("this release, English")
            << "en" << 44 << "Version 3.2.2 (Build 44) from " + englishDay;
        QTest::newRow("this release, German")
            << "de" << 44 << "Version 3.2.2 (Build 44) vom " + day;
        QTest::newRow("build 0") << "en" << 0 << "Version 3.2.2 (Build 0) from " + englishDay;
        // Formatted by the German locale the number would read 12.345; the build number must stay
        // bare digits although the date follows the locale.
        QTest::newRow("no grouping in German")
            << "de" << 12345 << "Version 3.2.2 (Build 12345) vom " + day;
    }

    void theVersionLine() {
        QFETCH(QString, language);
        QFETCH(int, build);
        QFETCH(QString, expected);
        // The word before the date comes from the language and the date's form from the locale;
        // both are passed in, so the two must be chosen to match.
        const QLocale locale = language == QLatin1String("de")
                                   ? QLocale(QLocale::German)
                                   : QLocale(QLocale::English, QLocale::UnitedStates);
        const QDateTime built(QDate(2026, 3, 9), QTime(23, 30), Qt::UTC);
        QCOMPARE(AboutInfo::versionLine(QStringLiteral("3.2.2"), build, Strings::kFrom1(language),
                                        built, locale),
                 expected);
    }

    void theBuildDateIsFixedByTheBuild() {
        const QDateTime built = AboutInfo::buildDate();
        QVERIFY(built.isValid());
        // Two calls must give the same moment, which a value read from the clock would not.
        QCOMPARE(AboutInfo::buildDate(), built);
        // When this variable is set, a build date may be chosen freely, even later than now, so
        // the comparison with the clock is left out.
        const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
        if (epoch.isEmpty())
            QVERIFY(built <= QDateTime::currentDateTimeUtc());
    }

    void theInformationTextLinks_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("homepage");
        QTest::addColumn<QString>("web"); // the web link as it opens
        QTest::newRow("English") << "en"
                                 << "https://www.quillmoor.example/pawtrail"
                                 << "https://www.quillmoor.example/pawtrail";
        QTest::newRow("German") << "de"
                                << "https://www.quillmoor.example/pawtrail"
                                << "https://www.quillmoor.example/pawtrail";
        QTest::newRow("a homepage without a scheme") << "en"
                                                     << "shelter.example.org"
                                                     << "https://shelter.example.org";
    }

    // Every caret position inside the mail and the web link of the real text
    // opens exactly that link; none outside them opens anything.
    void theInformationTextLinks() {
        QFETCH(QString, language);
        QFETCH(QString, homepage);
        QFETCH(QString, web);
        const QString mail = QStringLiteral("mailto:help@shelter.example");
        const QString text = AboutInfo::infoText(Strings::kAbout_Text(language),
                                                 QStringLiteral("help@shelter.example"), homepage);
        // A dollar sign left over would mean a placeholder of the text was not filled in.
        QVERIFY(!text.contains(QLatin1Char('$')));
        const int mailAt = int(text.indexOf(mail));
        const int webAt = int(text.indexOf(web));
        // Both must be found, as -1 would make the ranges below meaningless.
        QVERIFY(mailAt > 0 && webAt > 0);
        QStringList found;
        // The loop includes text.size(), the caret behind the last character.
        for (int position = 0; position <= text.size(); ++position) {
            const AboutInfo::Link link = AboutInfo::linkAt(text, position);
            // Open at the front and closed at the end, as the anchor is the character before the
            // caret: a 27-character link at mailAt opens from mailAt + 1 to mailAt + 27.
            const bool inMail = position > mailAt && position <= mailAt + mail.size();
            const bool inWeb = position > webAt && position <= webAt + web.size();
            // This also guards the wording: a full stop touching an address would become part of
            // the link, and a second copy of an address would open outside the expected range.
            QCOMPARE(link.url, inMail ? mail : inWeb ? web : QString());
            if (link.isLink() && !found.contains(link.url))
                found << link.url;
        }
        // Links are noted at first sight, so this also fixes the order: mail before web.
        QCOMPARE(found, (QStringList{mail, web}));
    }
};

// Runs with a QCoreApplication and no window system, so code tested here must not need widgets.
QTEST_GUILESS_MAIN(TestAboutInfo)
#include "tst_aboutinfo.moc"
