// The catalogue's menu, preferences, record tab, user, reminder, person,
// communication and animal identity texts: exact English defaults, the German
// texts that must equal stored or compared texts, the rows of the fixed lists,
// and the texts that callers tell apart by comparing them.

#include "db/Seeds.h"
#include "text/Strings.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/PrefsStrings.h"
#include "text/strings/RemindersStrings.h"
#include "text/strings/TabsStrings.h"
#include "text/strings/UsersStrings.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using TextFn = QString (*)(const QString&);
// Lets a function pointer travel through a test table, which stores its values as QVariant. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TextFn)

namespace {

// The calls in these tests pass one of the two languages, so the results do not depend on the
// interface language and no cleanup is needed.
const QString en = QStringLiteral("en");
const QString de = QStringLiteral("de");

// Positions count from zero and come in rising order, so the result can be compared directly with
// a written list. Searching for a null QString finds the empty rows, because Qt treats null and
// empty as equal.
QList<int> rowsWhere(const QStringList& rows, const QString& text) {
    QList<int> found;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == text)
            found.append(i);
    }
    return found;
}

} // namespace

// The expected texts, counts and positions are written out by hand instead of being taken from the
// catalogue. A deliberate change to a text therefore has to be made here too, and an accidental
// one is noticed.
class TestStringsFirst : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A sample per area: texts with line feeds, double blanks, a trailing blank,
    // odd spellings that are kept, and the two help tags whose typo was fixed.
    void englishDefaults_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // menus, list commands, breeds
        QTest::newRow("kMenu_FileClose") << Strings::kMenu_FileClose(en) << "Close window";
        QTest::newRow("kMenu_HelpAbout") << Strings::kMenu_HelpAbout(en) << "About Pawtrail";
        QTest::newRow("kMenu_EditSelectAll") << Strings::kMenu_EditSelectAll(en) << "Select All";
        QTest::newRow("kDelete_Warning") << Strings::kDelete_Warning(en)
                                         << "Do you really want to delete the selected entry? The "
                                            "deletion can not be revoked ...";
        QTest::newRow("kSearchHelp")
            << Strings::kSearchHelp(en) << "Opens search, please insert searchcriteria.";
        QTest::newRow("kGenre_Breed") << Strings::kGenre_Breed(en) << "Genre and breed";

        // preferences
        QTest::newRow("kPrefs_PetRegister") << Strings::kPrefs_PetRegister(en) << "Pet registry";
        QTest::newRow("kPrefs_VatID") << Strings::kPrefs_VatID(en) << "VAT-No.";
        QTest::newRow("kPrefs_Infos") << Strings::kPrefs_Infos(en) << "Informations";
        QTest::newRow("kPrefs_LogoHelp")
            << Strings::kPrefs_LogoHelp(en)
            << "Drag your club's logo onto this field.\n\nThe image should be 240 x 160 px or a "
               "multiple thereof.";
        // The two line feeds make an empty line between the paragraphs; germanLayout() demands the
        // same layout of the translation.
        QTest::newRow("kRestore_Text")
            << Strings::kRestore_Text(en)
            << "Please select the backup from which your database should be restored from the "
               "list.\n\nThe current database is backed up before the restore.";
        // The blank at the end is part of the text, since the file name is appended directly to
        // it.
        QTest::newRow("kPrefs_BackupFinished")
            << Strings::kPrefs_BackupFinished(en)
            << "The backup of the database has ended. You can find the backup file in your "
               "documents folder: ";
        QTest::newRow("kPrefs_NumberInfo")
            << Strings::kPrefs_NumberInfo(en)
            << "Define the scheme according to which the numbering of the animals should take "
               "place, e.g. YYYY-ART-xxxxxx (four-digit year - animal species - six-digit serial "
               "number) or YYYY-MM-xxxx (four-digit year - two-digit month number - four-digit, "
               "consecutive number).";

        // record tabs
        QTest::newRow("kPet_Tab6") << Strings::kPet_Tab6(en) << "Intake/Handing in";
        QTest::newRow("kPeople_Tab3") << Strings::kPeople_Tab3(en) << "Map";
        QTest::newRow("kOpen") << Strings::kOpen(en) << "Open";

        // user accounts and shared messages
        QTest::newRow("kUser_PW")
            << Strings::kUser_PW(en)
            << "Please use secure passwords: these are made up of lower and upper case letters, "
               "numbers and special characters. Avoid normal words, children's names, pets etc.\n"
               "No passwords are stored directly in the database, but so-called password hashes. "
               "Therefore, passwords can not be read / displayed. If a user has forgotten his "
               "password, you must set a new password for him!";
        QTest::newRow("kWarning_NewPassword")
            << Strings::kWarning_NewPassword(en)
            << "New password for the user!\n\nPlease inform the user about his new password, "
               "otherwise he / she will not be able to log in.";
        QTest::newRow("kWarning_PrintEmpty")
            << Strings::kWarning_PrintEmpty(en)
            << "Blank printout!\n\nUnfortunately, nothing was found that could be printed. Please "
               "check your selection again.";
        QTest::newRow("kUser_AdminInfo")
            << Strings::kUser_AdminInfo(en) << "Determine if the account has administration rights";
        QTest::newRow("kUser_New") << Strings::kUser_New(en) << "Create";
        QTest::newRow("kError_NoSave") << Strings::kError_NoSave(en)
                                       << "The data could not be saved because a required "
                                          "information is missing. Please check your entries!";
        QTest::newRow("kOkay") << Strings::kOkay(en) << "Okay";

        // reminders
        QTest::newRow("kReminder_IntervalHelp")
            << Strings::kReminder_IntervalHelp(en)
            << "Please select - if a repetition is desired - the interval for the repetition.";
        QTest::newRow("kReminder_Datetime") << Strings::kReminder_Datetime(en) << "Date/time";
        QTest::newRow("kError_MessageTo")
            << Strings::kError_MessageTo(en)
            << "You have to insert a receiver. Please check your entries!";
        QTest::newRow("keMail") << Strings::keMail(en) << "eMail";

        // person record
        QTest::newRow("kPeople_MartialStatus")
            << Strings::kPeople_MartialStatus(en) << "Martial status";
        // Not the constant above: the two names differ by two swapped letters and the suffix, and
        // so do their texts. Check which one a caller uses before changing either.
        QTest::newRow("kPeople_MaritalStatusCaption")
            << Strings::kPeople_MaritalStatusCaption(en) << "Marital status";
        QTest::newRow("kPeople_MartialStatusHelp")
            << Strings::kPeople_MartialStatusHelp(en)
            << "Please insert the marital status into this field.";
        QTest::newRow("kPeople_InfosCaption")
            << Strings::kPeople_InfosCaption(en) << "receives newsletter";
        QTest::newRow("kPeople_DOBHelp")
            << Strings::kPeople_DOBHelp(en)
            << "Please insert the day of birth of the person into this field. Format: DD.MM.YYYY";
        QTest::newRow("kPeople_Name") << Strings::kPeople_Name(en) << "Name of person";

        // communication and record state
        QTest::newRow("kCom_Mobil") << Strings::kCom_Mobil(en) << "Mobile";
        QTest::newRow("kCom_Number") << Strings::kCom_Number(en) << "Communication no.";
        QTest::newRow("kRecord_New") << Strings::kRecord_New(en) << "New, not yet saved record.";
        QTest::newRow("kRecord_Unsaved")
            << Strings::kRecord_Unsaved(en) << "Unsaved changes to the record.";
        QTest::newRow("kError_PeopleStreet")
            << Strings::kError_PeopleStreet(en)
            << "Please enter the address (street and house number) of the person.";

        // animal identity
        QTest::newRow("kContact") << Strings::kContact(en) << "establish contact";
        QTest::newRow("kPet") << Strings::kPet(en) << "Pets";
        QTest::newRow("kPet_Colour") << Strings::kPet_Colour(en) << "Color";
        QTest::newRow("kPet_DeathReason") << Strings::kPet_DeathReason(en) << "Reason of Death";
        QTest::newRow("kPet_ID") << Strings::kPet_ID(en) << "Inventory no.";
        QTest::newRow("kPet_Transponder") << Strings::kPet_Transponder(en) << "Chip-No.";
        // This text gives the format with slashes, the one for the day of birth below with dots;
        // both are compared as they stand.
        QTest::newRow("kPet_IntakeDayHelp")
            << Strings::kPet_IntakeDayHelp(en)
            << "Please insert the intake date into the field. Format: DD/MM/YYYY";
        QTest::newRow("kPet_DOBHelp")
            << Strings::kPet_DOBHelp(en)
            << "Please insert the day of birth of the animal into this field. Format: DD.MM.YYYY";
        QTest::newRow("kPet_CrossHelp")
            << Strings::kPet_CrossHelp(en) << "Activate, to mark animal as cross breed";
        QTest::newRow("kPet_DateBox") << Strings::kPet_DateBox(en) << "Birthinfos";
    }

    void englishDefaults() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // German texts that equal stored entries or seeded names, and the one list
    // that is the same in every language.
    void fixedGermanTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("kCom_Phone") << Strings::kCom_Phone(de) << "Telefon";
        QTest::newRow("kCom_Mobil") << Strings::kCom_Mobil(de) << "Mobil";
        QTest::newRow("kCom_eMail") << Strings::kCom_eMail(de) << "eMail";
        // The rows are country codes and not names, so the German list must equal the English one.
        QTest::newRow("kList_Country") << Strings::kList_Country(de) << Strings::kList_Country(en);
        // Row 4 is index 3, between the separators at 2 and 4 that listRows_data() expects.
        // value() gives an empty text if the list is too short, so the test fails instead of
        // stopping the program.
        QTest::newRow("kList_Priority row 4")
            << Strings::listRows(Strings::kList_Priority(de)).value(3) << "Normal";
    }

    void fixedGermanTexts() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // Each kind constant is the seeded entry of the communication list of its
    // language: the first, second and fourth entry.
    void communicationKindsAreSeededEntries_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << en;
        QTest::newRow("German") << de;
    }

    void communicationKindsAreSeededEntries() {
        QFETCH(QString, language);
        // The name of the list is itself translated, so each language leads to its own seeded
        // entries.
        const QStringList entries = Seeds::valueListEntries(Strings::kVL_PeopleCom(language));
        // Checked first, because at(3) below needs at least four entries.
        QCOMPARE(entries.size(), 7);
        // Kinds are stored as text. If the constant and the seed drifted apart, stored numbers
        // would no longer be recognised as phone numbers.
        QCOMPARE(Strings::kCom_Phone(language), entries.at(0));
        QCOMPARE(Strings::kCom_Mobil(language), entries.at(1));
        QCOMPARE(Strings::kCom_eMail(language), entries.at(3));
    }

    // The reminder dialog compares the chosen interval row with the four
    // constants; the last row ("Yearly") must match none of them.
    void intervalRowsAreTheReminderConstants_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << en;
        QTest::newRow("German") << de;
    }

    void intervalRowsAreTheReminderConstants() {
        QFETCH(QString, language);
        const QStringList rows = Strings::listRows(Strings::kList_Interval(language));
        QCOMPARE(rows.size(), 7);
        const QStringList constants = {
            Strings::kReminder_Daily(language), Strings::kReminder_Weekly(language),
            Strings::kReminder_Monthly(language), Strings::kReminder_Quarterly(language)};
        // Row 0 is the empty choice and row 1 the separator, so the four constants fill rows 2 to
        // 5 in this order and "Yearly" is left at row 6.
        QCOMPARE(rows.mid(2, 4), constants);
        QVERIFY(!constants.contains(rows.at(6)));
        // An empty last row would pass the check above without being a real choice.
        QVERIFY(!rows.at(6).isEmpty());
    }

    // Popup rows: how many, where the separators and the empty choices stand.
    // Every other row is a real, distinct choice.
    void listRows_data() {
        // The table carries the function and not its text, so the test itself calls it with the
        // language of the row.
        QTest::addColumn<TextFn>("list");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("separators");
        QTest::addColumn<QList<int>>("empty");
        QTest::addColumn<bool>("distinct");

        for (const QString& language : {en, de}) {
            // The language becomes part of the row name, so "interval en" and "interval de" can be
            // told apart in the results.
            const QByteArray tag = " " + language.toLatin1();
            // The cast gives the value exactly the type of the column, which Qt Test checks. The
            // numbers that follow are the row count, then the positions of separators and empty
            // rows, counted from zero.
            QTest::newRow(("interval" + tag).constData())
                << TextFn(&Strings::kList_Interval) << language << 7 << QList<int>{1}
                << QList<int>{0} << true;
            QTest::newRow(("priority" + tag).constData())
                << TextFn(&Strings::kList_Priority) << language << 7 << QList<int>{2, 4}
                << QList<int>{} << true;
            QTest::newRow(("title" + tag).constData())
                << TextFn(&Strings::kList_Title) << language << 31 << QList<int>{7, 22, 26}
                << QList<int>{} << true;
            // The salutations are the one list here with an empty choice at the end instead of the
            // start.
            QTest::newRow(("salutation" + tag).constData())
                << TextFn(&Strings::kList_Salutation) << language << 8 << QList<int>{2, 4, 6}
                << QList<int>{7} << true;
            QTest::newRow(("marital status" + tag).constData())
                << TextFn(&Strings::kList_MartialStatus) << language << 7 << QList<int>{5}
                << QList<int>{} << true;
            // CH, CZ, LI, SI and SK stand in two groups
            QTest::newRow(("country" + tag).constData())
                << TextFn(&Strings::kList_Country) << language << 246 << QList<int>{3, 30}
                << QList<int>{} << false;
        }
    }

    void listRows() {
        QFETCH(TextFn, list);
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(QList<int>, separators);
        QFETCH(QList<int>, empty);
        QFETCH(bool, distinct);
        const QStringList rows = Strings::listRows(list(language));
        QCOMPARE(rows.size(), count);
        QCOMPARE(rowsWhere(rows, QStringLiteral("-")), separators);
        // A list without an empty choice expects an empty list of positions, so a stray empty row
        // fails as well.
        QCOMPARE(rowsWhere(rows, QString()), empty);
        if (distinct) {
            const QSet<QString> unique(rows.begin(), rows.end());
            // The set keeps a single "-" and a single empty text, however many there are, so each
            // kind present adds one. Salutations: 8 rows less 3 separators and 1 empty row leave 4
            // choices, plus 2 makes 6 distinct texts.
            const int placeholders = int(separators.size() > 0) + int(empty.size() > 0);
            QCOMPARE(unique.size(), count - separators.size() - empty.size() + placeholders);
        }
        // A blank at the edge of a row cannot be seen in a popup, but it would break comparisons
        // with stored texts.
        for (const QString& row : rows)
            QCOMPARE(row.trimmed(), row);
    }

    // Salutations ends with a separator, an empty row and one more line feed;
    // the stored salutations of the sample people are rows of their language.
    void salutationRows() {
        // The first line feed ends the separator in row 6, the second ends the empty row 7. With
        // one fewer, listRows() would give seven rows and the empty choice would be gone.
        QVERIFY(Strings::kList_Salutation(en).endsWith(QStringLiteral("-\n\n")));
        QVERIFY(Strings::kList_Salutation(de).endsWith(QStringLiteral("-\n\n")));
        QCOMPARE(Strings::kList_Salutation(en).size(), 28);
        const QStringList english = Strings::listRows(Strings::kList_Salutation(en));
        const QStringList german = Strings::listRows(Strings::kList_Salutation(de));
        // The extra parentheses are needed: without them the preprocessor would split the macro's
        // arguments at the comma inside the braces.
        QCOMPARE(english.mid(0, 2), (QStringList{"Mr.", "Mrs."}));
        QCOMPARE(german.mid(0, 2), (QStringList{"Herr", "Frau"}));
    }

    // Country rows are ISO codes: DE, AT, CH first, 239 distinct codes, the
    // withdrawn AN, TP and YU kept, ME not offered.
    void countryCodes() {
        const QString text = Strings::kList_Country(en);
        // Adds up from the rows: 244 codes of two letters are 488, two separators make 490, and
        // 245 line feeds between 246 rows make 735.
        QCOMPARE(text.size(), 735);
        QVERIFY(!text.endsWith(QLatin1Char('\n')));
        const QStringList rows = Strings::listRows(text);
        QCOMPARE(rows.mid(0, 3), (QStringList{"DE", "AT", "CH"}));
        const QRegularExpression code(QStringLiteral("^[A-Z]{2}$"));
        // A code that stands in two groups is counted once.
        QSet<QString> codes;
        for (const QString& row : rows) {
            if (row == QLatin1String("-"))
                continue;
            // The pattern covers the whole row, so small letters, a third letter or a stray blank
            // fail, and the row is printed.
            QVERIFY2(code.match(row).hasMatch(), qPrintable(row));
            codes.insert(row);
        }
        // 246 rows less 2 separators are 244 codes; five of them appear twice, which leaves 239.
        QCOMPARE(codes.size(), 239);
        // Records may still hold a withdrawn code, so these must remain on offer.
        for (const char* kept : {"AN", "TP", "YU", "ZW"})
            QVERIFY(codes.contains(QLatin1String(kept)));
        for (const char* left : {"ME", "AX", "SS"})
            QVERIFY(!codes.contains(QLatin1String(left)));
        // the third group is in alphabetical order
        const QStringList rest = rows.mid(31);
        QStringList sorted = rest;
        // Sorts by character value, which is alphabetical order here because the codes consist of
        // capital letters.
        sorted.sort();
        QCOMPARE(rest, sorted);
        QCOMPARE(rest.size(), 215);
    }

    void lengths_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("lines");
        QTest::newRow("kPrefs_NumberInfo") << Strings::kPrefs_NumberInfo(en) << 259 << 1;
        QTest::newRow("kUser_PW") << Strings::kUser_PW(en) << 365 << 2;
        // 31 lines mean 30 line feeds. The list has 31 rows as well, so this text does not end
        // with a line feed.
        QTest::newRow("kList_Title") << Strings::kList_Title(en) << 310 << 31;
        QTest::newRow("kList_MartialStatus") << Strings::kList_MartialStatus(en) << 51 << 7;
    }

    void lengths() {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(int, lines);
        QCOMPARE(text.size(), length);
        // Counts line feeds and not rows, so a final line feed adds a line. The salutations would
        // give 9 here, although listRows() finds 8 rows in them.
        QCOMPARE(text.count(QLatin1Char('\n')) + 1, lines);
    }

    // Messages keep their layout in German: the empty line between heading and
    // text, the two paragraphs, the blank before the appended file name.
    void germanLayout_data() {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("kWarning_PrintEmpty")
            << Strings::kWarning_PrintEmpty(en) << Strings::kWarning_PrintEmpty(de);
        QTest::newRow("kWarning_NewPassword")
            << Strings::kWarning_NewPassword(en) << Strings::kWarning_NewPassword(de);
        QTest::newRow("kPrefs_LogoHelp")
            << Strings::kPrefs_LogoHelp(en) << Strings::kPrefs_LogoHelp(de);
        QTest::newRow("kRestore_Text") << Strings::kRestore_Text(en) << Strings::kRestore_Text(de);
        QTest::newRow("kUser_PW") << Strings::kUser_PW(en) << Strings::kUser_PW(de);
        QTest::newRow("kPrefs_BackupFinished")
            << Strings::kPrefs_BackupFinished(en) << Strings::kPrefs_BackupFinished(de);
    }

    void germanLayout() {
        QFETCH(QString, english);
        QFETCH(QString, german);
        // If the translation were missing, both texts would be the English one and the comparisons
        // below would pass without testing anything.
        QVERIFY(german != english);
        // Empty parts are kept, so an empty line between heading and text becomes an element of
        // its own.
        const QStringList englishLines = english.split(QLatin1Char('\n'));
        const QStringList germanLines = german.split(QLatin1Char('\n'));
        // Has to come before the loop, which uses the English line numbers for the German lines.
        QCOMPARE(germanLines.size(), englishLines.size());
        // Compares where the empty lines are, not how long the others are: a heading, an empty
        // line and a text must come in that order in both languages.
        for (int i = 0; i < englishLines.size(); ++i)
            QCOMPARE(germanLines.at(i).isEmpty(), englishLines.at(i).isEmpty());
        // Both texts end with a blank or neither does. For kPrefs_BackupFinished a lost blank
        // would join the file name to the last word.
        QCOMPARE(german.endsWith(QLatin1Char(' ')), english.endsWith(QLatin1Char(' ')));
    }

    // Callers recognise a choice by its text: the items of one menu, popup,
    // search menu or state line never share a text, in any language.
    void textsOfferedSideBySideDiffer_data() {
        // One row per place where the texts appear together. The same text may appear in several
        // rows, as kEdit does in three menus, because callers compare within one place.
        QTest::addColumn<QStringList>("texts");
        for (const QString& l : {en, de}) {
            const QByteArray tag = " " + l.toLatin1();
            QTest::newRow(("reminder list menu" + tag).constData())
                << QStringList{Strings::kOpen(l), Strings::kEdit(l), Strings::kDelete(l)};
            QTest::newRow(("communication list menu" + tag).constData())
                << QStringList{Strings::kEdit(l), Strings::kContact(l), Strings::kDelete(l)};
            QTest::newRow(("animal list menu" + tag).constData())
                << QStringList{Strings::kEdit(l), Strings::kReminder(l)};
            QTest::newRow(("list segments" + tag).constData())
                << QStringList{Strings::kNew(l), Strings::kPrint(l), Strings::kFilter(l)};
            // The chosen area is told by its text, so two equal ones would leave it open which
            // column to search.
            QTest::newRow(("people search areas" + tag).constData())
                << QStringList{Strings::kPeople_Name(l), Strings::kPeople_City(l),
                               Strings::kPeople_Country(l), Strings::kPeople_eMail(l)};
            QTest::newRow(("animal search areas" + tag).constData()) << QStringList{
                Strings::kPet_Name(l), Strings::kPet_Transponder(l), Strings::kPet_ID(l)};
            QTest::newRow(("import tables" + tag).constData())
                << QStringList{Strings::kPet(l), Strings::kPeople(l)};
            // These three texts are the states of one record; with two alike the line could not
            // say whether there are unsaved changes.
            QTest::newRow(("state line" + tag).constData()) << QStringList{
                Strings::kRecord_New(l), Strings::kRecord_Unsaved(l), Strings::kRecord_Saved(l)};
            QTest::newRow(("person tabs" + tag).constData())
                << QStringList{Strings::kPeople_Tab0(l), Strings::kPeople_Tab1(l),
                               Strings::kPeople_Tab2(l), Strings::kPeople_Tab3(l)};
            QTest::newRow(("animal tabs" + tag).constData())
                << QStringList{Strings::kPet_Tab0(l), Strings::kPet_Tab1(l), Strings::kPet_Tab2(l),
                               Strings::kPet_Tab3(l), Strings::kPet_Tab4(l), Strings::kPet_Tab5(l),
                               Strings::kPet_Tab6(l), Strings::kPet_Tab7(l)};
            // Actions and areas stand in the same grid, so an action may not share its text with
            // an area either.
            QTest::newRow(("rights grid" + tag).constData()) << QStringList{
                Strings::kUser_View(l),    Strings::kUser_Edit(l),     Strings::kUser_New(l),
                Strings::kUser_Delete(l),  Strings::kUser_UXPeople(l), Strings::kUser_UXPet(l),
                Strings::kUser_UXPrefs(l), Strings::kUser_UXMedic(l),  Strings::kUser_UXFoster(l)};
            QTest::newRow(("animal list headings" + tag).constData()) << QStringList{
                Strings::kPet_Name(l),      Strings::kPet_Genre(l), Strings::kPet_Breed(l),
                Strings::kPet_IntakeDay(l), Strings::kPet_State(l), Strings::kPet_Transponder(l),
                Strings::kPet_ID(l)};
        }
    }

    void textsOfferedSideBySideDiffer() {
        QFETCH(QStringList, texts);
        const QSet<QString> unique(texts.begin(), texts.end());
        // The set drops repeats, so a smaller size means that two texts are equal: three state
        // texts with one pair alike give 2 instead of 3.
        QCOMPARE(unique.size(), texts.size());
    }
};

QTEST_GUILESS_MAIN(TestStringsFirst)
#include "tst_strings_first.moc"
