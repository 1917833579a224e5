// The text catalogue: English defaults, the German translation, the texts that
// must agree with stored data, and list texts.

#include "db/Seeds.h"
#include "text/Catalogue.h"
#include "text/Strings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/ListsStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PrefsStrings.h"

#include "SameInBothLanguages.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Compares exactly, with regard to case, and returns null for an unknown name. The pointer leads
// into the list that all() hands out and is good for as long as that list lives.
const Strings::Entry* entry(const char* name) {
    for (const Strings::Entry& e : Strings::all()) {
        if (qstrcmp(e.name, name) == 0)
            return &e;
    }
    return nullptr;
}

// The messages of the German translation files: id -> (source, translation).
QHash<QString, QPair<QString, QString>> translationFiles() {
    // Filled from all German files together. An id that comes up again replaces the earlier
    // message.
    QHash<QString, QPair<QString, QString>> messages;
    // The macro is a string literal joined to the path at compile time, so the files are read from
    // the source tree and not from built-in resources.
    const QDir folder(QStringLiteral(PAWTRAIL_SOURCE_DIR "/src/text/translations"));
    for (const QString& name : folder.entryList({QStringLiteral("*_de.ts")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        // A file that cannot be opened is passed over. Its keys are then missing from the result,
        // which translationFileMatchesTheCatalogue() reports unless their names are on the list of
        // equal texts.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        QString id, source;
        // Also ends at an XML error; the messages read up to there are kept.
        while (!xml.atEnd()) {
            // False means that an element was closed, not that the file is finished, so the loop
            // goes on and leaves the end to atEnd().
            if (!xml.readNextStartElement())
                continue;
            if (xml.name() == QLatin1String("message")) {
                // The id is kept over the next rounds, because source and translation are child
                // elements that come up later.
                id = xml.attributes().value(QLatin1String("id")).toString();
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                // Completes the message, so source has to stand before translation in the file;
                // otherwise the text of the message before would be stored with this id.
                messages.insert(id, {source, xml.readElementText()});
            }
        }
    }
    return messages;
}

} // namespace

// The interface language is state shared by the whole process. Texts asked for without a language
// follow it, texts asked for with one do not, and most tests here name the language.
class TestStrings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failed one, so a
    // test that switches to German does not change the texts of the next.
    void cleanup() { Catalogue::setInterfaceLanguage(QStringLiteral("en")); }

    void englishDefaults_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The texts of this table are fetched while the table is built, without a language. As
        // this is the first test, no cleanup() has run yet: the catalogue itself must start in
        // English.
        QTest::newRow("kSoftware_Version") << Strings::kSoftware_Version() << "Pawtrail 3";
        QTest::newRow("kCancel") << Strings::kCancel() << "Cancel";
        QTest::newRow("kError_PrefsWrite")
            << Strings::kError_PrefsWrite() << "Could not save preferences.";
        // The placeholders stay unreplaced, and the two blanks after "error." belong to the
        // English text. The ban on double blanks in germanWording() covers German texts.
        QTest::newRow("kBug_Message")
            << Strings::kBug_Message()
            << "$ProductName$ has encountered a serious error.  Please e-mail $CompanyName$ with "
               "details of how and where this problem occurred, so that it can be fixed in a "
               "future release.";
        QTest::newRow("kBug_Note") << Strings::kBug_Note()
                                   << "What you were doing when the problem occurred?  Please be "
                                      "as detailed as possible:";
        QTest::newRow("kBug_eMail") << Strings::kBug_eMail() << "E-mail Bug Report";
        QTest::newRow("kBug_SendEmail") << Strings::kBug_SendEmail() << "Submit eMail";
        QTest::newRow("kNav_InOut") << Strings::kNav_InOut() << "Intake / rehome";
        QTest::newRow("kStart_Date") << Strings::kStart_Date() << "Startdate";
        QTest::newRow("kPeople_Longitude") << Strings::kPeople_Longitude() << "Longitude";
    }

    void englishDefaults() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void everyConstantHasTextsInBothLanguages_data() {
        QTest::addColumn<QString>("name");
        // One row per constant: a missing translation fails under the name of its constant, and
        // the rest are still tested.
        for (const Strings::Entry& e : Strings::all())
            QTest::newRow(e.name) << QString::fromLatin1(e.name);
    }

    void everyConstantHasTextsInBothLanguages() {
        QFETCH(QString, name);
        // The Latin-1 copy lives to the end of this statement, long enough for the search. The
        // check for null below leaves the test before e is used.
        const Strings::Entry* e = entry(name.toLatin1().constData());
        QVERIFY(e);
        const QString english = e->text(QStringLiteral("en"));
        const QString german = e->text(QStringLiteral("de"));
        QVERIFY(!english.isEmpty());
        QVERIFY(!german.isEmpty());
        // Equal texts are allowed for the names on this list, such as words that are the same in
        // German. A constant that merely lacks its translation answers in English and is caught
        // here.
        if (!sameInBothLanguages().contains(name))
            QVERIFY2(german != english, qPrintable(name + QStringLiteral(" is not translated")));
    }

    // German wording: saving is "Speichern" and "gespeichert"; "Sichern" and
    // "Sicherung" mean a backup only. Sentences are joined by one blank.
    void germanWording() {
        // The word boundaries keep longer words out. "unsaved" needs an entry of its own, because
        // there is no boundary between "un" and "saved".
        static const QRegularExpression save(QStringLiteral("\\b(save|saved|saves|unsaved)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
        // Without word boundaries, so "restored" and "backups" count as well.
        static const QRegularExpression backup(QStringLiteral("backup|back up|backed up|restore"),
                                               QRegularExpression::CaseInsensitiveOption);
        // Findings are collected and reported in one go, so one run shows all the texts to
        // correct.
        QStringList wrong;
        for (const Strings::Entry& e : Strings::all()) {
            const QString english = e.text(QStringLiteral("en"));
            const QString german = e.text(QStringLiteral("de"));
            // An entry is reported when its English text speaks of saving and not of backups, yet
            // the German one contains "sicher". "Could not save preferences." would be reported
            // for "sichern", while an English text that names a backup passes.
            if (save.match(english).hasMatch() && !backup.match(english).hasMatch() &&
                german.contains(QStringLiteral("sicher"), Qt::CaseInsensitive))
                wrong.append(QString::fromLatin1(e.name) + QStringLiteral(": ") + german);
            if (german.contains(QStringLiteral("  ")))
                wrong.append(QString::fromLatin1(e.name) + QStringLiteral(" has a double blank"));
            // The message gives the word to use instead.
            if (german.contains(QStringLiteral("Medikamentenplan")))
                wrong.append(QString::fromLatin1(e.name) + QStringLiteral(": Medikationsplan"));
        }
        // The loop does not reach this text: the keys of the catalogue entries begin with
        // "Strings.", and this one does not.
        const QString reporter =
            Catalogue::lookup("QRV_clsBugReporter.ErrorMsg", {}, QStringLiteral("de"));
        if (reporter.contains(QStringLiteral("  ")))
            wrong.append(QStringLiteral("QRV_clsBugReporter.ErrorMsg has a double blank"));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        // The loop can only forbid words. These three comparisons pin down the wanted ones.
        QCOMPARE(Strings::kSave(QStringLiteral("de")), QStringLiteral("Speichern"));
        // The block of bank and PayPal data, not the user accounts.
        QCOMPARE(Strings::kPrefs_Account(QStringLiteral("de")), QStringLiteral("Bankverbindung"));
        QCOMPARE(Strings::kMenu_FileBackup(QStringLiteral("de")), QStringLiteral("Datensicherung"));
    }

    void namesAreUniqueWithoutRegardToCase() {
        QSet<QString> seen;
        for (const Strings::Entry& e : Strings::all()) {
            // Names that differ in case alone count as the same: kPet_ID and kPet_Id would clash.
            const QString name = QString::fromLatin1(e.name).toLower();
            QVERIFY2(!seen.contains(name), e.name);
            seen.insert(name);
            // The key follows from the name, kCancel giving Strings.kCancel. Renaming a constant
            // therefore means renaming its id in the translation files too.
            QCOMPARE(QString::fromLatin1(e.key),
                     QStringLiteral("Strings.") + QString::fromLatin1(e.name));
        }
    }

    // The translation files hold each key once, with the English default as its
    // source text, so translators see what they translate.
    void translationFileMatchesTheCatalogue() {
        const auto messages = translationFiles();
        // Catches a wrong folder or unreadable files at once, before the first missing key is
        // blamed.
        QVERIFY(!messages.isEmpty());
        // Starts with the keys that are in use but have no entry in the list of constants; the
        // loop adds the others.
        QSet<QString> keys{QStringLiteral("App.CurrentLanguage"),
                           QStringLiteral("QRV_clsBugReporter.ErrorReportIt"),
                           QStringLiteral("QRV_clsBugReporter.ErrorTitle"),
                           QStringLiteral("QRV_clsBugReporter.ErrorMsg")};
        for (const Strings::Entry& e : Strings::all()) {
            keys.insert(QString::fromLatin1(e.key));
            const auto it = messages.constFind(QString::fromLatin1(e.key));
            if (it == messages.constEnd()) {
                // A constant may be left out of the files if both languages share its text.
                QVERIFY2(sameInBothLanguages().contains(QString::fromLatin1(e.name)), e.key);
                continue;
            }
            // A changed English default fails here until the source text in the translation file
            // is changed with it.
            QCOMPARE(it->first, e.text(QStringLiteral("en")));
        }
        // The opposite direction: a message whose constant was removed or renamed is left over and
        // reported.
        for (auto it = messages.constBegin(); it != messages.constEnd(); ++it)
            QVERIFY2(keys.contains(it.key()), qPrintable(it.key() + QStringLiteral(" is unknown")));
    }

    // Each list name selects the seeded rows of its language.
    void valueListNamesAreTheSeededNames_data() {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("expectedEnglish");
        QTest::addColumn<QString>("expectedGerman");
        QTest::newRow("state") << Strings::kVL_PetState(QStringLiteral("en"))
                               << Strings::kVL_PetState(QStringLiteral("de")) << "Petstate"
                               << "Tierstatus";
        QTest::newRow("housing") << Strings::kVL_PetHousing(QStringLiteral("en"))
                                 << Strings::kVL_PetHousing(QStringLiteral("de")) << "Pethousing"
                                 << "Tierhaltung";
        QTest::newRow("person state")
            << Strings::kVL_PeopleState(QStringLiteral("en"))
            << Strings::kVL_PeopleState(QStringLiteral("de")) << "Personstate"
            << "Personstatus";
        QTest::newRow("transport")
            << Strings::kVL_PetTransport(QStringLiteral("en"))
            << Strings::kVL_PetTransport(QStringLiteral("de")) << "Pettransport"
            << "Tiertransport";
        QTest::newRow("intake") << Strings::kVL_PetIntake(QStringLiteral("en"))
                                << Strings::kVL_PetIntake(QStringLiteral("de")) << "Petintake"
                                << "Tieraufnahme";
        QTest::newRow("genre") << Strings::kVL_PetGenre(QStringLiteral("en"))
                               << Strings::kVL_PetGenre(QStringLiteral("de")) << "Petgenre"
                               << "Tierart";
        QTest::newRow("register") << Strings::kVL_PetRegister(QStringLiteral("en"))
                                  << Strings::kVL_PetRegister(QStringLiteral("de")) << "Petregister"
                                  << "Tierregister";
        QTest::newRow("numbering") << Strings::kVL_PrefsNumber(QStringLiteral("en"))
                                   << Strings::kVL_PrefsNumber(QStringLiteral("de")) << "Numbering"
                                   << "Nummerierung";
        QTest::newRow("communication")
            << Strings::kVL_PeopleCom(QStringLiteral("en"))
            << Strings::kVL_PeopleCom(QStringLiteral("de")) << "Communication"
            << "Kommunikation";
        QTest::newRow("rehome") << Strings::kVL_PetRehome(QStringLiteral("en"))
                                << Strings::kVL_PetRehome(QStringLiteral("de")) << "Petrehome"
                                << "Tierabgabe";
        QTest::newRow("contact") << Strings::kVL_Contact(QStringLiteral("en"))
                                 << Strings::kVL_Contact(QStringLiteral("de")) << "Contact"
                                 << "Kontakt";
    }

    void valueListNamesAreTheSeededNames() {
        QFETCH(QString, english);
        QFETCH(QString, german);
        QFETCH(QString, expectedEnglish);
        QFETCH(QString, expectedGerman);
        QCOMPARE(english, expectedEnglish);
        QCOMPARE(german, expectedGerman);
        // The name is the key to the seeded rows. A name changed in the catalogue alone would find
        // no rows, even if the expected text above were changed with it.
        const QStringList englishRows = Seeds::valueListEntries(english);
        const QStringList germanRows = Seeds::valueListEntries(german);
        QVERIFY(!englishRows.isEmpty());
        QVERIFY(!germanRows.isEmpty());
        // The lists need not be equally long: 7 and 8 rows pass, 7 and 9 do not.
        QVERIFY(qAbs(englishRows.size() - germanRows.size()) <= 1); // one list per language
    }

    void interfaceLanguageAndExplicitLanguage() {
        // Relies on English as the interface language, which cleanup() restores before this test.
        QCOMPARE(Strings::kCancel(), QStringLiteral("Cancel"));
        QCOMPARE(Strings::kCancel(QStringLiteral("de")), QStringLiteral("Abbrechen"));
        // The language may be given by its English name as well as by its code.
        QCOMPARE(Strings::kCancel(QStringLiteral("German")), QStringLiteral("Abbrechen"));
        QCOMPARE(Strings::kCancel(QStringLiteral("fr")), QStringLiteral("Cancel")); // no resources

        // From here on, calls without a language answer in German. A failing comparison leaves the
        // function early, and cleanup() still resets the language.
        Catalogue::setInterfaceLanguage(Catalogue::languageForLocale(QLocale(QLocale::German)));
        QCOMPARE(Catalogue::interfaceLanguage(), QStringLiteral("de"));
        QCOMPARE(Strings::kCancel(), QStringLiteral("Abbrechen"));
        // A language named in the call wins over the interface language.
        QCOMPARE(Strings::kCancel(QStringLiteral("en")), QStringLiteral("Cancel"));
        // A key the German resources lack answers its English default.
        QVERIFY(!Catalogue::hasTranslation("Strings.kList_Dogs", QStringLiteral("de")));
        // The interface is German at this point, so the left side asks for German and gets the
        // English list.
        QCOMPARE(Strings::kList_Dogs(), Strings::kList_Dogs(QStringLiteral("en")));

        // The region does not matter: Austria gives de like Germany. A language without texts of
        // its own, such as French, gives en.
        QCOMPARE(Catalogue::languageForLocale(QLocale(QLocale::English, QLocale::UnitedStates)),
                 QStringLiteral("en"));
        QCOMPARE(Catalogue::languageForLocale(QLocale(QLocale::French)), QStringLiteral("en"));
        QCOMPARE(Catalogue::languageForLocale(QLocale(QLocale::German, QLocale::Austria)),
                 QStringLiteral("de"));
    }

    void placeholdersStayInEveryLanguage() {
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("de")}) {
            const QString text = Strings::kBug_Message(language);
            // The names between the dollar signs must come through translation letter by letter,
            // since they are replaced by searching for them.
            QVERIFY(text.contains(QStringLiteral("$ProductName$")));
            QVERIFY(text.contains(QStringLiteral("$CompanyName$")));
        }
    }

    void aboutTextLayout_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
    }

    // Seventeen lines, three credit lines with a bullet and a no-break space,
    // no line feed after the last; the addresses come from the settings.
    void aboutTextLayout() {
        QFETCH(QString, language);
        const QString text = Strings::kAbout_Text(language);
        const QStringList lines = text.split(QLatin1Char('\n'));
        // split() keeps empty parts, so 17 lines mean 16 line feeds; one more at the end would
        // make 18. The check also keeps the fixed positions below in range.
        QCOMPARE(lines.size(), 17);
        QVERIFY(!text.endsWith(QLatin1Char('\n')));
        // Counted from zero: these empty lines divide the text into blocks.
        for (int i : {3, 6, 9, 12})
            QVERIFY2(lines.at(i).isEmpty(), qPrintable(QString::number(i)));
        // The blank after the bullet is U+00A0, which keeps the bullet and the word after it on
        // one line. An ordinary blank looks the same but fails.
        for (int i : {14, 15, 16})
            QVERIFY(lines.at(i).startsWith(QStringLiteral("\u2022\u00A0")));
        QVERIFY(lines.at(7).contains(QStringLiteral("$SupportEmail$")));
        QVERIFY(lines.at(8).contains(QStringLiteral("$Homepage$")));
    }

    // The side bar recognises its items by their texts: no two may be equal.
    void sideBarTextsAreDistinct_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
    }

    void sideBarTextsAreDistinct() {
        QFETCH(QString, language);
        const QStringList items = {
            Strings::kNav_Central(language), Strings::kNav_AnimalList(language),
            Strings::kNav_Animal(language),  Strings::kNav_Medic(language),
            Strings::kNav_InOut(language),   Strings::kNav_PeopleList(language),
            Strings::kNav_People(language),  Strings::kNav_Prefs(language),
            Strings::kNav_Tasso(language),   Strings::kNav_ValueLists(language),
            Strings::kNav_Genre(language),   Strings::kNav_Backup(language),
            Strings::kNav_PDFList(language), Strings::kNav_Accounts(language),
            Strings::kNav_Main(language),    Strings::kNav_PDFFiles(language),
        };
        // Equal texts fall together in the set: sixteen items with one pair alike would leave
        // fifteen.
        QCOMPARE(QSet<QString>(items.begin(), items.end()).size(), items.size());
    }

    void listRows_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("plain") << "Dog\nCat" << QStringList{"Dog", "Cat"};
        // A line feed at the very start makes an empty first row, the choice of "nothing".
        QTest::newRow("empty first row and separator")
            << "\nDaily\n-\nWeekly" << QStringList{"", "Daily", "-", "Weekly"};
        // The last line feed closes the empty row and opens no new one: four rows, not five.
        QTest::newRow("separator, empty row, final line feed")
            << "Mrs.\nMr.\n-\n\n"
            << QStringList{"Mrs.", "Mr.", "-", ""};
        QTest::newRow("one row") << "Unknown" << QStringList{"Unknown"};
        // An empty text has no rows at all, not one empty row.
        QTest::newRow("nothing") << "" << QStringList{};
    }

    void listRows() {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        QCOMPARE(Strings::listRows(text), rows);
    }

    void dogListFollowsTheEnglishBreedSeeds() {
        const QStringList rows = Strings::listRows(Strings::kList_Dogs());
        // 479 breeds and "Unknown" at the end, so the last breed stands at index 478.
        QCOMPARE(rows.size(), 480);
        QCOMPARE(rows.first(), QStringLiteral("Affenpinscher"));
        QCOMPARE(rows.at(478), QStringLiteral("Yorkshire Terrier"));
        QCOMPARE(rows.last(), QStringLiteral("Unknown"));
        QStringList dogs;
        for (const Seeds::BreedSeed& seed : Seeds::englishBreeds()) {
            // The seeds hold the breeds of all kinds of animals in one table; their order is kept.
            if (qstrcmp(seed.genre, "Dog") == 0)
                dogs.append(QString::fromUtf8(seed.breed));
        }
        // The list leaves out "Cross", the first dog seed. This check makes sure that mid(1) below
        // drops that entry and not a real breed.
        QCOMPARE(dogs.first(), QStringLiteral("Cross"));
        // Compares content, order and number at once: the seeds must hold exactly 480 dogs,
        // "Cross" included. A breed added to one side has to be added to the other at the same
        // place.
        QCOMPARE(rows.mid(0, 479), dogs.mid(1));
    }
};

QTEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
