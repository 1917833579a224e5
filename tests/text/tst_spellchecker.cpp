// Spell checking without a window: which pieces of a text are words to
// check, the answers of the German and English dictionaries, the user's own
// words kept in a file, and silence without a dictionary.

#include "text/SpellChecker.h"

#include "Patience.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Word = SpellChecker::Word;

namespace {

// Looks for name.dic in the system folders and stops at the first hit. The dictionary tests skip
// when it returns false, so a machine without the dictionary does not count as a failure.
bool hasSystemDictionary(const char* name) {
    for (const QString& folder : SpellChecker::systemFolders())
        if (QFile::exists(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".dic")))
            return true;
    return false;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot with the suffix _data
// fills a table first, and the slot of the same name then runs once per row and reads its columns
// with QFETCH.
class TestSpellChecker : public QObject {
    Q_OBJECT

private:
    // Removed with its content when the test object goes. The tests share it, so those that write
    // choose file names of their own.
    QTemporaryDir m_dir;
    // Builds the path and creates nothing: a checker given words.txt starts without a list.
    QString wordsFile(const QString& name = QStringLiteral("words.txt")) const {
        return m_dir.filePath(name);
    }

private Q_SLOTS:
    void words_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain") << "Hund und Katze" << QStringList{"Hund", "und", "Katze"};
        QTest::newRow("umlauts") << "über Ärger, Straße." << QStringList{"über", "Ärger", "Straße"};
        QTest::newRow("apostrophe inside") << "don't stop" << QStringList{"don't", "stop"};
        // An apostrophe counts inside a word, as in don't, but not at its edge: 'quoted' gives
        // quoted.
        QTest::newRow("quotes around") << "'quoted' “word”" << QStringList{"quoted", "word"};
        QTest::newRow("hyphen parts") << "Hunde-Futter" << QStringList{"Hunde", "Futter"};
        QTest::newRow("capitals only") << "EU und NATO" << QStringList{"und"};
        QTest::newRow("single letters") << "a b c" << QStringList();
        QTest::newRow("chip number") << "Chip 276098100012345" << QStringList{"Chip"};
        // Box12 is dropped whole, not cut down to Box. Of H-2231 nothing is left either, although
        // a hyphen splits words.
        QTest::newRow("code with digits") << "H-2231 Box12" << QStringList();
        QTest::newRow("mail address") << "bella@example.org schreiben" << QStringList{"schreiben"};
        QTest::newRow("web address") << "www.example.org/bella ansehen" << QStringList{"ansehen"};
        QTest::newRow("path") << "C:\\Daten\\hund.jpg" << QStringList();
        QTest::newRow("lines and tabs")
            << "eins\tzwei\ndrei" << QStringList{"eins", "zwei", "drei"};
    }

    // The checker answers with positions, so each word is cut out of the text again. A start or
    // length that is off by one shows up as a wrong word, and the order counts too.
    void words() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QStringList found;
        for (const Word& word : SpellChecker::words(text))
            found.append(text.mid(word.start, word.length));
        QCOMPARE(found, words);
    }

    void dictionaries_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("meant");
        QTest::newRow("German") << "de"
                                << "Tierheim"
                                << "Tierheimm"
                                << "Tierheim";
        QTest::newRow("English") << "en"
                                 << "shelter"
                                 << "sheltre"
                                 << "shelter";
    }

    void dictionaries() {
        QFETCH(QString, language);
        QFETCH(QString, right);
        QFETCH(QString, wrong);
        QFETCH(QString, meant);
        // The checker takes the short language, the file carries the locale name: de needs
        // de_DE.dic, en needs en_US.dic.
        if (!hasSystemDictionary(language == QLatin1String("de") ? "de_DE" : "en_US"))
            QSKIP("the dictionary is not installed");
        SpellChecker checker(language, {}, wordsFile());
        QVERIFY(checker.hasDictionary());
        // Must hold before the checks for wrong words: while the dictionary is unread, isCorrect()
        // answers true for a misspelling too.
        WAIT_VERIFY(checker.waitForDictionary(0));
        QVERIFY(checker.isCorrect(right));
        QVERIFY(!checker.isCorrect(wrong));
        QVERIFY(!checker.isCorrect(wrong)); // the kept answer
        const QStringList suggestions = checker.suggestions(wrong);
        // Without a second argument at most five suggestions come back; the call with 1 below cuts
        // the same list to one.
        QVERIFY(suggestions.size() <= 5);
        QVERIFY2(suggestions.contains(meant), qPrintable(suggestions.join(',')));
        QCOMPARE(checker.suggestions(wrong, 1).size(), 1);
    }

    // Read in the background: ready() comes through the event loop.
    void readyIsAnnounced() {
        if (!hasSystemDictionary("en_US"))
            QSKIP("the dictionary is not installed");
        SpellChecker checker(QStringLiteral("en"), {}, wordsFile());
        // Connected before control returns to the event loop, so the signal cannot slip by unseen.
        QSignalSpy ready(&checker, &SpellChecker::ready);
        QVERIFY(checker.isCorrect(QStringLiteral("sheltre"))); // not read yet: nothing marked
        WAIT_VERIFY(!ready.isEmpty());
        QVERIFY(checker.isReady());
        // The word that passed a moment ago is now wrong: the early answer must not be kept.
        QVERIFY(!checker.isCorrect(QStringLiteral("sheltre")));
    }

    void theUsersWordsAreKept() {
        if (!hasSystemDictionary("de_DE"))
            QSKIP("the dictionary is not installed");
        const QString file = wordsFile(QStringLiteral("kept.txt"));
        {
            // The inner block destroys this checker before the file is read, so the test sees what
            // is left on disk.
            SpellChecker checker(QStringLiteral("de"), {}, file);
            WAIT_VERIFY(checker.waitForDictionary(0));
            // Asked before adding on purpose: answers are kept, so adding Pawtrail has to replace
            // this "wrong" for the check at the end of the block to pass.
            QVERIFY(!checker.isCorrect(QStringLiteral("Pawtrail")));
            QVERIFY(!checker.isCorrect(QStringLiteral("Wuffelino")));
            QSignalSpy added(&checker, &SpellChecker::wordAdded);
            QVERIFY(checker.addToDictionary(QStringLiteral("Pawtrail")));
            QVERIFY(checker.addToDictionary(QStringLiteral("Wuffelino")));
            QCOMPARE(added.count(), 2);
            QVERIFY(checker.isCorrect(QStringLiteral("Pawtrail")));
        }
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // One word per line in the order added, with a line feed after the last.
        QCOMPARE(written.readAll(), QByteArray("Pawtrail\nWuffelino\n"));
        // The mask leaves the read bits of group and others, and both must be unset: the list is
        // private to its owner.
        QCOMPARE(written.permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());

        SpellChecker again(QStringLiteral("de"), {}, file);
        WAIT_VERIFY(again.waitForDictionary(0));
        QVERIFY(again.isCorrect(QStringLiteral("Pawtrail")));
        QVERIFY(again.isCorrect(QStringLiteral("Wuffelino")));
    }

    // A list that cannot be written says why; the word counts for this run.
    void aListThatCannotBeWritten() {
        if (!hasSystemDictionary("de_DE"))
            QSKIP("the dictionary is not installed");
        // A plain file takes the place of the folder, so words.txt cannot be created below it,
        // whatever rights the user running the test has.
        QFile blocker(wordsFile(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SpellChecker checker(QStringLiteral("de"), {},
                             wordsFile(QStringLiteral("not-a-folder/words.txt")));
        WAIT_VERIFY(checker.waitForDictionary(0));
        const SafeFiles::WriteResult written = checker.addToDictionary(QStringLiteral("Pawtrail"));
        QVERIFY(!written);
        QVERIFY(!written.reason.isEmpty());
        QVERIFY(checker.isCorrect(QStringLiteral("Pawtrail")));
    }

    void withoutADictionaryNothingIsMarked() {
        QTemporaryDir empty;
        // The folder passed here is searched instead of the system folders, so the test needs no
        // skip and gives the same result where a German dictionary is installed.
        SpellChecker checker(QStringLiteral("de"), {empty.path()}, wordsFile());
        QVERIFY(!checker.hasDictionary());
        QVERIFY(!checker.waitForDictionary(100));
        QVERIFY(checker.isCorrect(QStringLiteral("Tierheimm")));
        QVERIFY(checker.suggestions(QStringLiteral("Tierheimm")).isEmpty());
    }
};

// Starts a QCoreApplication: there is an event loop for ready(), but no display is needed.
QTEST_GUILESS_MAIN(TestSpellChecker)
#include "tst_spellchecker.moc"
