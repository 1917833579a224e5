// The catalogue's record, dialog, list, menu, page, import and registry texts:
// exact English defaults where wording, quotes, typos or line breaks matter, the
// German texts that must agree with stored data or with other texts, list rows,
// and the texts that name files or are recognised in menus.

#include "db/Seeds.h"
#include "text/Catalogue.h"
#include "text/Strings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/ImportStrings.h"
#include "text/strings/ListsStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/PrefsStrings.h"
#include "text/strings/PrintStrings.h"
#include "text/strings/RegistryStrings.h"
#include "text/strings/RemindersStrings.h"
#include "text/strings/TabsStrings.h"
#include "text/strings/TransportStrings.h"
#include "text/strings/TreatmentStrings.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Language codes handed to the catalogue. Every German or English expectation below passes one of
// these two explicitly, so those results do not depend on the interface language set at the time.
const QString en = QStringLiteral("en");
const QString de = QStringLiteral("de");

// Walks the whole catalogue and compares the names as C strings, so the name must match exactly,
// odd spelling included. An unknown name gives a null string instead of a failure. Two lookups of
// the same wrong name would therefore compare equal, which is why some tests also check that a
// text is not empty.
QString textOf(const char* name, const QString& language) {
    for (const Strings::Entry& e : Strings::all()) {
        if (qstrcmp(e.name, name) == 0)
            return e.text(language);
    }
    return {};
}

// Gives the rows as Strings::listRows splits them, with separators ("-") and empty rows kept as
// rows of their own: kList_Open in English gives "", "-", "Open".
QStringList rowsOf(const char* name, const QString& language) {
    return Strings::listRows(textOf(name, language));
}

// A set drops repeated texts, so its size falls below the list's as soon as two are equal. Case
// counts: "Save" and "save" are different texts here. An empty list passes.
bool allDistinct(const QStringList& texts) {
    return QSet<QString>(texts.begin(), texts.end()).size() == texts.size();
}

// Collects the names with their dollar signs, for example {$petname$, $refkey$} from the English
// kTasso_Success. As a set it ignores order and repetition, so a translation may move a
// placeholder within the sentence or use it twice.
QSet<QString> placeholders(const QString& text) {
    // Only ASCII letters count between the dollar signs. A placeholder with a digit or an
    // underscore in its name would not be found and so would not be compared between the
    // languages.
    static const QRegularExpression word(QStringLiteral("\\$[A-Za-z]+\\$"));
    QSet<QString> found;
    for (auto it = word.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

} // namespace

// Qt Test runs the private slots in order. Where a slot X has a partner X_data, that one builds
// the table first and X then runs once per row, fetching the columns by name. A failed QCOMPARE or
// QVERIFY ends the current row at once, so checks on size or emptiness stand before the code that
// relies on them. Table-driven tests look texts up by name through textOf; the others call the
// Strings functions directly, where the compiler catches a wrong name.
class TestStringsSecond : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt calls this after every test function and after every data row, so a test that changes the
    // interface language cannot affect the next one. It does not run before the very first row,
    // which uses the language the catalogue starts with.
    void cleanup() { Catalogue::setInterfaceLanguage(en); }

    // A sample per area: the texts whose spelling, quotes, blanks or odd wording
    // are easy to "fix" by mistake.
    void englishDefaults_data() {
        // The column names and types must match the QFETCH calls in englishDefaults. Plain C
        // strings streamed into a row are stored as QString, read as UTF-8. The row tag repeats
        // the catalogue name so that a failure says which text changed.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // diary
        QTest::newRow("kDiary_DateHelp")
            << "kDiary_DateHelp"
            << "Please insert the date into the field. Format: DD/MM/YYYY";
        QTest::newRow("kDiary_Date") << "kDiary_Date"
                                     << "Date";
        // intake, identification, recheck
        QTest::newRow("kPet_RecheckDayHelp")
            << "kPet_RecheckDayHelp"
            << "Please insert the day of rechecking into this field. Format: DD.MM.YYYY";
        QTest::newRow("kPet_TestResult") << "kPet_TestResult"
                                         << "Testresult";
        QTest::newRow("kPet_RehomeFrom") << "kPet_RehomeFrom"
                                         << "Handing in";
        QTest::newRow("kPet_Passport") << "kPet_Passport"
                                       << "Passport-No.";
        // transport
        QTest::newRow("kPet_URLHelp")
            << "kPet_URLHelp"
            << "Please enter the complete address of the pet's website in this field, including "
               "\"https: //\"";
        QTest::newRow("kPet_TransportPeopleID") << "kPet_TransportPeopleID"
                                                << "ID Transporter";
        // medication
        QTest::newRow("kMedication_Latest") << "kMedication_Latest"
                                            << "Today's medication";
        QTest::newRow("kMedication_Permanent") << "kMedication_Permanent"
                                               << "long-term medication";
        QTest::newRow("kError_PetTransponder") << "kError_PetTransponder"
                                               << "Please enter a 15-digit transponder number.";
        // registry
        QTest::newRow("kTasso_Success")
            << "kTasso_Success"
            << "The registration of $petname$ with TASSO was successful. The identification "
               "number $refkey$ assigned by TASSO was saved in the database.";
        // Three paragraphs divided by empty lines. The button name in quotes is tied to
        // kPrefs_Tasso by textsQuoteTheCaptionsTheyName, so renaming the button means changing
        // this text as well.
        QTest::newRow("kTasso_Help")
            << "kTasso_Help"
            << "As a registered association or organization, you can get free access to the "
               "TASSO Connect v3 interface from TASSO e.V. (Germany)\n\nPlease click on the "
               "\"TASSO Registration\" button and fill in the information completely. Please "
               "note that the registration is tied to the email address - so you should use a "
               "permanently usable email address.\n\nAfter the registration has been sent, you "
               "will receive confirmation of the activation by email from TASSO e.V. after a "
               "while. From this moment you can easily register the animals in the pet register "
               "at TASSO e.V. with a click of the mouse and also have a change of owner entered.";
        QTest::newRow("kError_TassoZIP")
            << "kError_TassoZIP"
            << "Please enter the postal code to the address of your animal protection "
               "association / animal shelter.";
        // treatment
        QTest::newRow("kTreatment_Vet") << "kTreatment_Vet"
                                        << "treating vet";
        // The date format has dots here and in kPet_RecheckDayHelp, but slashes in
        // kDiary_DateHelp. The rows expect each as it stands, so making them uniform breaks a row.
        QTest::newRow("kError_MedicationDateEnd")
            << "kError_MedicationDateEnd"
            << "Please enter the date until which the medication is to be administered. Format: "
               "DD.MM.YYYY";
        // dialogs
        QTest::newRow("kNoSave") << "kNoSave"
                                 << "Don\u2019t save";
        // "Save" in this sentence must stay the caption of kSave; textsQuoteTheCaptionsTheyName
        // checks that in both languages.
        QTest::newRow("kUnsaved_Explanation")
            << "kUnsaved_Explanation"
            << "If you continue, unsaved changes will be lost! Press \"Save\" to save the changes.";
        QTest::newRow("kTest") << "kTest"
                               << "Carried out test";
        QTest::newRow("kDelete_PicWarning")
            << "kDelete_PicWarning"
            << "Do you really want to remove the picture? The deletion can not be revoked ...";
        // lists
        QTest::newRow("kReptile") << "kReptile"
                                  << "Reptil";
        // The catalogue name is spelled with an "a" while the text reads "Rodent". The lookup goes
        // by the name, so correcting the spelling on one side alone would make textOf return
        // nothing.
        QTest::newRow("kRodant") << "kRodant"
                                 << "Rodent";
        QTest::newRow("kPrefs_ValueLists") << "kPrefs_ValueLists"
                                           << "Valuelists";
        // print
        QTest::newRow("kMenu_FileExport") << "kMenu_FileExport"
                                          << "File export/import";
        QTest::newRow("kMenu_PetPrintMedic") << "kMenu_PetPrintMedic"
                                             << "Pet medication";
        QTest::newRow("kReport_DataSheet") << "kReport_DataSheet"
                                           << "Datasheet";
        // pages
        QTest::newRow("kIntake_KindHelp") << "kIntake_KindHelp"
                                          << "Please choose the kind if intake from the list.";
        QTest::newRow("kForward") << "kForward"
                                  << "Switches to the displayed data record";
        QTest::newRow("kPeople_PetInfo")
            << "kPeople_PetInfo"
            << "Please create new entries in the list directly for the animal, in the \"People\" "
               "tab.";
        // The blank after the colon belongs to the text. An editor or tool that trims trailing
        // blanks would break this row and queryErrorPrefixEndsWithColonAndBlank.
        QTest::newRow("kError_Select")
            << "kError_Select"
            << "Unfortunately, an error occurred in the database query. Please inform us about "
               "the error message: ";
        QTest::newRow("kPDF_Size") << "kPDF_Size"
                                   << "Filesize";
        // import
        QTest::newRow("kFile_TableHelp")
            << "kFile_TableHelp"
            << "First, please select in which database table you want to import data.";
    }

    void englishDefaults() {
        // The temporary from toLatin1 lives until the end of the full expression, which covers the
        // whole comparison, so the pointer from constData stays valid while textOf uses it.
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(textOf(name.toLatin1().constData(), en), expected);
        // The interface language is the default argument.
        QCOMPARE(textOf(name.toLatin1().constData(), {}), expected);
    }

    void transponderMessages_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << en;
        QTest::newRow("German") << de;
    }

    // The message box gets the text whole: the first line stands apart by a line
    // separator and a line feed (the error) or by an empty line (the others).
    void transponderMessages() {
        QFETCH(QString, language);
        const QString error = Strings::kPet_TransponderCheckError(language);
        const qsizetype separator = error.indexOf(QChar(0x2028));
        // indexOf gives -1 when the line separator is missing and 0 when nothing stands before it;
        // both fail, so a first line with some text is required.
        QVERIFY(separator > 0);
        QCOMPARE(error.at(separator + 1), QLatin1Char('\n'));
        // Together with the check above, this means the line feed right after the separator is the
        // only one in the text.
        QCOMPARE(error.count(QLatin1Char('\n')), 1);
        QVERIFY(!error.contains(QStringLiteral("\n\n")));
        for (const QString& message : {Strings::kPet_TransponderCheckNo(language),
                                       Strings::kPet_TransponderCheckYes(language),
                                       Strings::kPet_TransponderCheckProblem(language)}) {
            const QStringList lines = message.split(QLatin1Char('\n'));
            // "A\n\nB" splits into "A", "" and "B". Three parts mean exactly two line feeds, and
            // the empty middle part means they are adjacent, so the message has one empty line and
            // no further breaks.
            QCOMPARE(lines.size(), 3);
            QVERIFY(!lines.at(0).isEmpty());
            QVERIFY(lines.at(1).isEmpty());
            QVERIFY(!message.contains(QChar(0x2028)));
        }
        // Sizes count UTF-16 units, with the line separator and a line feed as one each. In the
        // error text, positions 0 to 25 are the first line, 26 is the separator, 27 the line feed,
        // and the remaining 168 units make up 196. Any change to the English wording that alters a
        // length has to be matched here.
        if (language == en) {
            QCOMPARE(error.size(), 196);
            QCOMPARE(separator, 26);
            QCOMPARE(Strings::kPet_TransponderCheckNo(en).size(), 108);
            QCOMPARE(Strings::kPet_TransponderCheckYes(en).size(), 103);
            QCOMPARE(Strings::kPet_TransponderCheckProblem(en).size(), 157);
            QCOMPARE(Strings::kPet_URLHelp(en).size(), 91);
        }
    }

    // English interface: an English instruction; German: the original wording,
    // its second line without the doubled "zuerst ... bevor". Both keep their
    // one line feed.
    void importInstructions() {
        const QString german = Strings::kFile_ImportLabel(de);
        QCOMPARE(german,
                 QStringLiteral("Wählen Sie bitte zuerst aus, in welche Datentabelle Sie etwas "
                                "importieren möchten. Dann wählen Sie die Datei mit den zu "
                                "importierenden Daten aus. Kontrollieren Sie, ob alle Daten "
                                "korrekt zugeordnet sind, bevor Sie den Import durchführen.\nLegen "
                                "Sie bitte eine Datensicherung an, bevor Sie Daten importieren."));
        const QString english = Strings::kFile_ImportLabel(en);
        QCOMPARE(english.count(QLatin1Char('\n')), 1);
        // The search is case-sensitive and looks for the German form of address, so German wording
        // left in the English text is caught without fixing the whole English sentence.
        QVERIFY(!english.contains(QStringLiteral("Sie")));
        QVERIFY(english.contains(QStringLiteral("backup")));
    }

    // Texts compared with seeded value-list entries equal those entries in each
    // language: the vet status preselected in the people search, and the genre
    // names bound in the medicine plan's query.
    void textsEqualSeededEntries_data() {
        // "name" is the text under test and "list" the catalogue name of the value list that must
        // contain it. The last two columns hold the expected text per language.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("vet") << "kPeople_Vet"
                             << "kVL_PeopleState"
                             << "Veterinary"
                             << "Tierarzt";
        QTest::newRow("dog") << "kDog"
                             << "kVL_PetGenre"
                             << "Dog"
                             << "Hund";
        QTest::newRow("cat") << "kCat"
                             << "kVL_PetGenre"
                             << "Cat"
                             << "Katze";
        QTest::newRow("rodent") << "kRodant"
                                << "kVL_PetGenre"
                                << "Rodent"
                                << "Nager";
        QTest::newRow("bird") << "kBird"
                              << "kVL_PetGenre"
                              << "Bird"
                              << "Vogel";
        // The same word is expected in both languages. The English spelling is also fixed in
        // englishDefaults and in the medicine plan item "Today Reptil", so changing it means
        // changing the seed and all three tests together.
        QTest::newRow("reptile") << "kReptile"
                                 << "kVL_PetGenre"
                                 << "Reptil"
                                 << "Reptil";
    }

    void textsEqualSeededEntries() {
        QFETCH(QString, name);
        QFETCH(QString, list);
        QFETCH(QString, english);
        QFETCH(QString, german);
        const QByteArray key = name.toLatin1();
        const QByteArray listKey = list.toLatin1();
        QCOMPARE(textOf(key.constData(), en), english);
        QCOMPARE(textOf(key.constData(), de), german);
        // The seeds are asked for by the list's text in the given language, not by its kVL_ name.
        // Only membership is checked, so the position within the list is free.
        QVERIFY(Seeds::valueListEntries(textOf(listKey.constData(), en)).contains(english));
        QVERIFY(Seeds::valueListEntries(textOf(listKey.constData(), de)).contains(german));
    }

    void fixedLists_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("rows");
        // A "-" is a separator row and may appear more than once, as it does here. It is part of
        // the expected rows, so moving or dropping one fails just like a changed entry.
        QTest::newRow("fur") << "kList_Fur" << en << QStringList{"Short",   "Medium", "Long",   "-",
                                                                 "Without", "-",      "Unknown"};
        QTest::newRow("sex") << "kList_Sex" << en << QStringList{"Male", "Female", "-", "Unknown"};
        QTest::newRow("sex, German")
            << "kList_Sex" << de << QStringList{"Männlich", "Weiblich", "-", "Unbekannt"};
        QTest::newRow("neutered") << "kList_Neutered" << en
                                  << QStringList{"Neutered", "Not Neutered", "-", "Unknown"};
        // The empty first row is a real row. Splitting that skipped empty parts would give two
        // rows instead of three and shift the others up by one.
        QTest::newRow("open: an empty first row")
            << "kList_Open" << en << QStringList{"", "-", "Open"};
        QTest::newRow("open, German") << "kList_Open" << de << QStringList{"", "-", "Offen"};
        // The first entry is expected with its double "c", the last one in the usual spelling;
        // both stand as the catalogue has them.
        QTest::newRow("recheck result")
            << "kList_Result" << en << QStringList{"No check neccessary", "-", "Pending",
                                                   "In Progress",         "-", "No complaint",
                                                   "Action necessary"};
        // The plural "Rodents" stands here, while kRodant and the seeded kVL_PetGenre entry read
        // "Rodent". A choice from this list therefore does not equal the text that the medicine
        // plan binds.
        QTest::newRow("genre") << "kList_Genre" << en
                               << QStringList{"Dog", "Cat", "-", "Rodents", "-", "Bird", "Goat"};
        QTest::newRow("intake kind") << "kList_IntakeKind" << en
                                     << QStringList{"Handing in from private",
                                                    "Fund animals",
                                                    "Takeover from rescue",
                                                    "Takeover from pound",
                                                    "-",
                                                    "Confiscation",
                                                    "-",
                                                    "Pension"};
        QTest::newRow("rehome kind")
            << "kList_RehomeKind" << en << QStringList{"Adoption",
                                                       "Return to holder",
                                                       "Return to authority",
                                                       "-",
                                                       "Handover to organisation",
                                                       "Release on site",
                                                       "Reintroduction"};
    }

    void fixedLists() {
        QFETCH(QString, name);
        QFETCH(QString, language);
        QFETCH(QStringList, rows);
        QCOMPARE(rowsOf(name.toLatin1().constData(), language), rows);
    }

    // The registration dialog recognises these German rows by their texts.
    void germanRowsTheRegistryDialogRecognises() {
        // Position matters as well as wording: the first row of one list and the first two of the
        // other are compared, so reordering the German rows fails too.
        QCOMPARE(rowsOf("kList_Neutered", de).first(), QStringLiteral("Kastriert"));
        QCOMPARE(rowsOf("kList_Sex", de).mid(0, 2),
                 (QStringList{QStringLiteral("Männlich"), QStringLiteral("Weiblich")}));
    }

    void listsKeepTheirShapeInGerman_data() {
        QTest::addColumn<QString>("name");
        // kList_Rehome and kList_Housing have no exact rows in fixedLists, so for them this
        // comparison of shape is the check made here. The lists that must equal seeded entries are
        // left to refilledPopupsStartWithTheSeededEntries.
        for (const char* name : {"kList_Fur", "kList_Sex", "kList_Neutered", "kList_Open",
                                 "kList_Rehome", "kList_Result", "kList_Genre", "kList_Housing",
                                 "kList_IntakeKind", "kList_RehomeKind"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Same number of rows, separators and empty rows in the same places, no line
    // feed after the last row, and no row translated into a separator or a blank.
    void listsKeepTheirShapeInGerman() {
        QFETCH(QString, name);
        const QByteArray key = name.toLatin1();
        const QStringList english = rowsOf(key.constData(), en);
        const QStringList german = rowsOf(key.constData(), de);
        // Equal sizes come first because the loop reads both lists with the same index; a shorter
        // German list ends the test here instead of being read past its end.
        QCOMPARE(german.size(), english.size());
        for (qsizetype i = 0; i < english.size(); ++i) {
            // Two booleans are compared: both rows are separators or neither is. For "Open" and
            // "Offen" both sides are false, which passes, while a separator opposite a word fails.
            QCOMPARE(german.at(i) == QLatin1String("-"), english.at(i) == QLatin1String("-"));
            QCOMPARE(german.at(i).isEmpty(), english.at(i).isEmpty());
            QCOMPARE(german.at(i).trimmed(), german.at(i));
        }
        QStringList choices = german;
        // Separators may repeat, as in kList_Fur with two of them, and would make allDistinct
        // fail. An empty row stays in and counts as one choice.
        choices.removeAll(QStringLiteral("-"));
        QVERIFY(allDistinct(choices));
        for (const QString& language : {en, de})
            QVERIFY(!textOf(key.constData(), language).endsWith(QLatin1Char('\n')));
    }

    void refilledPopupsStartWithTheSeededEntries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("language");
        const struct {
            const char* name;
            const char* list;
        } pairs[] = {{"kList_State", "kVL_PetState"},
                     {"kList_Status", "kVL_PeopleState"},
                     {"kList_Register", "kVL_PetRegister"},
                     {"kList_Transport", "kVL_PetTransport"}};
        // Four pairs in two languages give eight rows, tagged for example "kList_State, en".
        for (const auto& pair : pairs) {
            for (const QString& language : {en, de})
                QTest::addRow("%s, %s", pair.name, qPrintable(language))
                    << pair.name << pair.list << language;
        }
    }

    void refilledPopupsStartWithTheSeededEntries() {
        QFETCH(QString, name);
        QFETCH(QString, list);
        QFETCH(QString, language);
        const QByteArray listKey = list.toLatin1();
        const QStringList seeded = Seeds::valueListEntries(textOf(listKey.constData(), language));
        // Without this, a wrong list name could give no entries on both sides and the comparison
        // would pass with nothing tested.
        QVERIFY(!seeded.isEmpty());
        // Both lists must be equal in full: same entries, same order and nothing after the seeded
        // ones.
        QCOMPARE(rowsOf(name.toLatin1().constData(), language), seeded);
    }

    void dogListIsTheEnglishBreedSeed() {
        // Called without a language, so it takes the interface language, which cleanup has set
        // back to English by now.
        const QStringList rows = Strings::listRows(Strings::kList_Dogs());
        QCOMPARE(rows, Seeds::englishDogList());
        // A comparison with the seed alone would miss a change made to both, so the count, the end
        // and some rows are fixed as well. Positions start at 0: with 480 rows "Unknown" is row
        // 479, directly after "Yorkshire Terrier" at 478.
        QCOMPARE(rows.size(), 480);
        QCOMPARE(rows.last(), QStringLiteral("Unknown"));
        QVERIFY(!rows.contains(QStringLiteral("Cross")));
        QVERIFY(!rows.contains(QStringLiteral("-")));
        // Letters beyond ASCII survive, in their places.
        QCOMPARE(rows.at(5), QStringLiteral("Alano Español"));
        QCOMPARE(rows.at(20), QStringLiteral("Anglo-Français de Petite Vénerie"));
        QCOMPARE(rows.at(104), QStringLiteral("Cão da Serra de Aires"));
        QCOMPARE(rows.at(264), QStringLiteral("Kurī"));
        QCOMPARE(rows.at(478), QStringLiteral("Yorkshire Terrier"));
    }

    // One list for every language: 246 rows, two separators, codes in capitals,
    // five codes twice.
    void countryList() {
        const QString english = textOf("kList_Country", en);
        // An unknown name would give an empty text for both languages, and the next comparison
        // would then pass without proving anything.
        QVERIFY(!english.isEmpty());
        QCOMPARE(textOf("kList_Country", de), english);
        // The size follows from the rows: 244 codes of two letters make 488, two separators 2, and
        // the 245 line feeds between 246 rows bring it to 735. Adding one code therefore adds 3
        // here, and also changes the row count.
        QCOMPARE(english.size(), 735);
        const QStringList rows = Strings::listRows(english);
        QCOMPARE(rows.size(), 246);
        QCOMPARE(rows.mid(0, 4), (QStringList{"DE", "AT", "CH", "-"}));
        QCOMPARE(rows.at(30), QStringLiteral("-"));
        QCOMPARE(rows.count(QStringLiteral("-")), 2);
        static const QRegularExpression code(QStringLiteral("^[A-Z]{2}$"));
        QStringList codes;
        for (const QString& row : rows) {
            if (row != QLatin1String("-")) {
                QVERIFY2(code.match(row).hasMatch(), qPrintable(row));
                codes.append(row);
            }
        }
        // 246 rows less two separators leave 244 codes; with five of them listed twice, 239
        // different ones remain.
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 239);
        // The separators are rows 3 and 30, so the tail holds the 215 codes after the second one.
        // Only this part must be in alphabetical order; the codes before it are not checked for
        // order.
        const QStringList tail = rows.mid(31);
        QVERIFY(std::is_sorted(tail.begin(), tail.end()));
    }

    // Not the table of a test called "languages": Qt does not run slots ending in _data as tests,
    // so this serves as a helper that the _data slots below call to get one row per language.
    void languages_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << en;
        QTest::newRow("German") << de;
    }

    // The nine print captions name PDF files; the four list PDFs and each kind of
    // animal report must never overwrite one another.
    void reportFileNamesAreDistinctAndSafe_data() { languages_data(); }

    void reportFileNamesAreDistinctAndSafe() {
        QFETCH(QString, language);
        const QStringList captions = {
            Strings::kMenu_PeoplePrintList(language), Strings::kMenu_PetPrintList(language),
            Strings::kMenu_PetPrintIntake(language),  Strings::kMenu_PetPrintRehome(language),
            Strings::kMenu_PetPrintData(language),    Strings::kMenu_PetPrintTreatment(language),
            Strings::kMenu_PetPrintMedic(language),   Strings::kMenu_PetPrintTest(language),
            Strings::kMenu_PetPrintDiary(language),
        };
        // Distinct within one language is what counts, since the captions of one run name the
        // files. Captions of different languages are not compared.
        QVERIFY(allDistinct(captions));
        // Matches the characters Windows does not allow in file names, control characters
        // included; the slash is also the path separator elsewhere. A caption such as "File
        // export/import" would fail, but that one is not among the nine.
        static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
        for (const QString& caption : captions) {
            QVERIFY2(!unsafe.match(caption).hasMatch(), qPrintable(caption));
            // A leading dot would hide the file on Unix-like systems, and the next check rules out
            // blanks at either end.
            QVERIFY(!caption.startsWith(QLatin1Char('.')));
            QCOMPARE(caption.trimmed(), caption);
        }
    }

    // The medicine plan's print handler recognises its twelve items by their text.
    void medicinePlanItemsAreDistinct_data() { languages_data(); }

    void medicinePlanItemsAreDistinct() {
        QFETCH(QString, language);
        QStringList items;
        // Two periods times six kinds give twelve items, each joined with one blank. The inner
        // order puts kReptile last, so index 5 is the last "Today" item and index 6 starts the
        // week.
        for (const QString& first : {Strings::kToday(language), Strings::kWeek(language)}) {
            for (const QString& last : {Strings::kComplete(language), Strings::kDog(language),
                                        Strings::kCat(language), Strings::kBird(language),
                                        Strings::kRodant(language), Strings::kReptile(language)})
                items.append(first + QLatin1Char(' ') + last);
        }
        QCOMPARE(items.size(), 12);
        QVERIFY(allDistinct(items));
        if (language == en)
            QCOMPARE(items.at(5), QStringLiteral("Today Reptil"));
    }

    // Context-menu handlers act on the first entry whose text equals the chosen one.
    void contextMenuEntriesAreDistinct_data() { languages_data(); }

    void contextMenuEntriesAreDistinct() {
        QFETCH(QString, language);
        // Each menu is checked on its own, so the same entry, such as kEdit, may appear in all
        // three. An entry added to one of these menus belongs in its list here too, or a clash
        // with it goes unnoticed.
        const QStringList animalLists = {
            Strings::kEdit(language),       Strings::kReminder(language),
            Strings::kTreatment(language),  Strings::kVaccination(language),
            Strings::kTest_Title(language), Strings::kMedication(language),
            Strings::kNew_Pet(language),
        };
        const QStringList peopleLists = {Strings::kEdit(language), Strings::kReminder(language),
                                         Strings::kDelete(language),
                                         Strings::kNew_People(language)};
        // kEdit and kEdit_Status share this menu. If a translation gave both the same text, the
        // handler would take the first for either choice.
        const QStringList animalsPeople = {Strings::kEdit(language), Strings::kReminder(language),
                                           Strings::kDelete(language),
                                           Strings::kEdit_Status(language)};
        QVERIFY(allDistinct(animalLists));
        QVERIFY(allDistinct(peopleLists));
        QVERIFY(allDistinct(animalsPeople));
    }

    // Texts that quote a caption quote it as the interface shows it: the Save
    // button of the unsaved-changes question, the registration button beside the
    // registry help, the animal record's people tab.
    void textsQuoteTheCaptionsTheyName_data() { languages_data(); }

    void textsQuoteTheCaptionsTheyName() {
        QFETCH(QString, language);
        // A case-sensitive search for the caption anywhere in the sentence; the quotation marks
        // around it are not checked. Whoever renames a caption in one language must change the
        // text that quotes it in the same language.
        QVERIFY(Strings::kUnsaved_Explanation(language).contains(Strings::kSave(language)));
        // Both captions are choices for the same question, so equal texts would leave the user
        // unable to tell saving from discarding.
        QVERIFY(Strings::kNoSave(language) != Strings::kSave(language));
        QVERIFY(Strings::kTasso_Help(language).contains(Strings::kPrefs_Tasso(language)));
        QVERIFY(Strings::kPeople_PetInfo(language).contains(Strings::kPet_Tab4(language)));
    }

    // The database's message follows the prefix after one more blank.
    void queryErrorPrefixEndsWithColonAndBlank_data() { languages_data(); }

    void queryErrorPrefixEndsWithColonAndBlank() {
        QFETCH(QString, language);
        QVERIFY(Strings::kError_Select(language).endsWith(QStringLiteral(": ")));
    }

    // The code fills in placeholders by name, so each translation keeps them all.
    void placeholdersStayInEveryLanguage() {
        // The names are spelled out here because the comparison below only sets one language
        // against the other: if both lost $refkey$, their sets would still be equal.
        for (const QString& language : {en, de}) {
            const QString success = Strings::kTasso_Success(language);
            QVERIFY(success.contains(QStringLiteral("$petname$")));
            QVERIFY(success.contains(QStringLiteral("$refkey$")));
        }
        // Covers the whole catalogue, so a new entry is included without a change here. Texts
        // without placeholders compare two empty sets and pass; on a failure the entry's name is
        // printed.
        for (const Strings::Entry& e : Strings::all())
            QVERIFY2(placeholders(e.text(en)) == placeholders(e.text(de)), e.name);
    }
};

// Starts the tests with a QCoreApplication, so they need no display. Because the Q_OBJECT class is
// defined in a source file, the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestStringsSecond)
#include "tst_strings_second.moc"
