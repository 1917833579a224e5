#pragma once

// Spell checking of the program's text areas, on Hunspell with the system's
// dictionary of one language ("de": de_DE, "en": en_US, as the packages
// hunspell-de-de and hunspell-en-us install them).
//
// - The dictionary is read in the background when first asked for, so the
//   first record shown does not wait for it; until it is there, and for good
//   when there is none, every word counts as correct (nothing is marked).
// - Each word is looked up once; the answers are kept, so a long note is
//   checked again at the cost of a hash look-up per word.
// - Words the user adds go into a per-user list in the data folder
//   (words_<language>.txt, one word a line), read again at every start.
//
// No window is involved: the text area (controls/TextArea) marks and offers
// what this class answers.

#include "base/SafeFiles.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <future>
#include <memory>

class Hunspell;
class QTimer;

class SpellChecker final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(SpellChecker)

public:
    // The checker of the interface language, with the system's dictionaries
    // and the user's list in `dataFolder` (the folder of the first call).
    static SpellChecker& instance(const QString& dataFolder);

    // A checker of `language` ("de" or "en") that looks for its dictionary in
    // `folders` (the system's folders when empty) and keeps the user's words in
    // `wordsPath`.
    SpellChecker(const QString& language, const QStringList& folders, const QString& wordsPath,
                 QObject* parent = nullptr);
    ~SpellChecker() override;

    // Where the system keeps its dictionaries.
    static QStringList systemFolders();
    // The user's list of `language` in the data folder `dataFolder`.
    static QString wordsFile(const QString& dataFolder, const QString& language);

    QString language() const { return mLanguage; }
    QString wordsPath() const { return mWordsPath; }

    // Starts reading the dictionary in the background (once); ready() follows
    // when it is there. Checking a word starts it too.
    void load();
    // Whether the dictionary is read and words are checked.
    bool isReady() const;
    // Whether a dictionary file was found for the language.
    bool hasDictionary() const;
    // Waits at most `msecs` for the dictionary; answers isReady().
    bool waitForDictionary(int msecs);

    // Whether `word` is spelt correctly: true while no dictionary is read.
    // A word looked up before costs no copy of it.
    bool isCorrect(QStringView word);
    // Up to `limit` spellings the dictionary suggests for `word`, best first.
    QStringList suggestions(const QString& word, int limit = 5);
    // Adds `word` to the user's list and counts it as correct from now on. A
    // list that cannot be written keeps the word for this run; the answer
    // then says why.
    SafeFiles::WriteResult addToDictionary(const QString& word);

    // A word of a text: where it starts and how long it is.
    struct Word {
        qsizetype start = 0;
        qsizetype length = 0;
        bool operator==(const Word&) const = default;
    };
    // The words of `text` that are checked: runs of letters, with an
    // apostrophe inside a word kept ("don't"); a hyphen parts two words.
    // Left out: single letters, words written in capitals only (abbreviations
    // such as EU) and every piece of text that holds a digit, "@", "/", "_" or
    // "\" (chip numbers, e-mail and web addresses, paths).
    static QList<Word> words(QStringView text);

Q_SIGNALS:
    // The dictionary has been read: texts already shown may be checked again.
    void ready();
    // A word was added to the user's list.
    void wordAdded(const QString& word);

private:
    void adopt();
    std::string encode(const QString& word) const;
    QString decode(const std::string& word) const;

    QString mLanguage;
    QString mAffix;
    QString mDictionary;
    QString mWordsPath;
    std::future<std::unique_ptr<Hunspell>> mLoading;
    std::unique_ptr<Hunspell> mHunspell;
    QTimer* mPoll = nullptr;
    bool mStarted = false;
    bool mUtf8 = true;
    QSet<QString> mUserWords;
    // Every word already looked up, and whether it was correct.
    QHash<QString, bool> mKnown;
};
