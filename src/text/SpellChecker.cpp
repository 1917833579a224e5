/*
 * Finds the words of a text and tells whether Hunspell or the user's own list knows them. load()
 * builds the Hunspell object on another thread, a timer on this object's thread polls for it, and
 * adopt() takes it over, adds the user's words and emits ready(). From then on each answer is kept
 * per word, so code that changes what counts as correct must also bring mKnown up to date, as
 * adopt() and addToDictionary() do.
 */
#include "text/SpellChecker.h"

#include "base/Guard.h"
#include "text/Catalogue.h"

#include <hunspell.hxx>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace {

// The dictionary file names of the interface languages.
QString dictionaryName(const QString& language) {
    return language == QLatin1String("de") ? QStringLiteral("de_DE") : QStringLiteral("en_US");
}

// Characters that make a piece of text something other than words to check.
bool marksNonWord(QChar c) {
    return c.isDigit() || c == QLatin1Char('@') || c == QLatin1Char('/') || c == QLatin1Char('_') ||
           c == QLatin1Char('\\');
}

bool isApostrophe(QChar c) {
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

bool isWordLetter(QChar c) {
    // Marks count as letters so that an accent stored as a combining character of its own does not
    // split the word.
    return c.isLetter() || c.isMark();
}

constexpr qint64 kWordsLimit = 4 * 1024 * 1024; // the user's list, read whole

} // namespace

SpellChecker& SpellChecker::instance(const QString& dataFolder) {
    // One checker per language, living as long as the application.
    static QHash<QString, QPointer<SpellChecker>> checkers;
    const QString language = Catalogue::interfaceLanguage();
    // The application owns the checkers; the QPointer turns null when one is destroyed, and the
    // next call then makes a new one.
    QPointer<SpellChecker>& checker = checkers[language];
    if (!checker)
        checker = new SpellChecker(language, {}, wordsFile(dataFolder, language),
                                   QCoreApplication::instance());
    return *checker;
}

QStringList SpellChecker::systemFolders() {
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts"),
            QStringLiteral("/usr/local/share/hunspell")};
}

QString SpellChecker::wordsFile(const QString& dataFolder, const QString& language) {
    return dataFolder + QStringLiteral("/words_%1.txt").arg(language);
}

SpellChecker::SpellChecker(const QString& language, const QStringList& folders,
                           const QString& wordsPath, QObject* parent)
    : QObject(parent), mLanguage(language), mWordsPath(wordsPath) {
    const QString name = dictionaryName(language);
    for (const QString& folder : folders.isEmpty() ? systemFolders() : folders) {
        const QString affix = folder + QLatin1Char('/') + name + QStringLiteral(".aff");
        const QString dictionary = folder + QLatin1Char('/') + name + QStringLiteral(".dic");
        // Hunspell needs both files, so a folder that holds just one of them is passed over. The
        // first folder with the pair wins.
        if (QFileInfo(affix).isFile() && QFileInfo(dictionary).isFile()) {
            mAffix = affix;
            mDictionary = dictionary;
            break;
        }
    }
}

SpellChecker::~SpellChecker() {
    // The future is valid only between load() and adopt(); waiting on an invalid one is undefined.
    if (mLoading.valid())
        mLoading.wait();
}

bool SpellChecker::hasDictionary() const {
    return !mDictionary.isEmpty();
}

void SpellChecker::load() {
    if (mStarted || !hasDictionary())
        return;
    mStarted = true;
    const QByteArray affix = QFile::encodeName(mAffix);
    const QByteArray dictionary = QFile::encodeName(mDictionary);
    // std::async, not JoinedThread: the dictionary is a result the poll takes over.
    mLoading = std::async(std::launch::async, [affix, dictionary] {
        return std::make_unique<Hunspell>(affix.constData(), dictionary.constData());
    });
    // Looked at from this thread only: the dictionary is taken over here.
    mPoll = new QTimer(this);
    mPoll->setInterval(20);
    Guard::connect(mPoll, &QTimer::timeout, this, [this] {
        // A wait of zero only asks for the state, so the poll does not block the thread.
        if (mLoading.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            adopt();
    });
    mPoll->start();
}

bool SpellChecker::isReady() const {
    // The dictionary is taken over by the poll (or waitForDictionary), never
    // here: ready() makes the text areas check again, which must not happen
    // in the middle of a check.
    return mHunspell != nullptr;
}

bool SpellChecker::waitForDictionary(int msecs) {
    load();
    // The future is invalid when there is no dictionary or adopt() has already taken the result;
    // the test keeps get() from being called a second time.
    if (mLoading.valid() &&
        mLoading.wait_for(std::chrono::milliseconds(msecs)) == std::future_status::ready)
        adopt();
    return mHunspell != nullptr;
}

// Runs once per load, since get() empties the future. The poll is stopped first because its next
// turn would ask that emptied future.
void SpellChecker::adopt() {
    if (mPoll)
        mPoll->stop();
    try {
        // get() throws here what the Hunspell constructor threw on the other thread.
        mHunspell = mLoading.get();
    } catch (const std::exception&) {
        mHunspell.reset(); // no dictionary after all: nothing is marked
    }
    if (!mHunspell)
        return;
    const std::string encoding = mHunspell->get_dict_encoding();
    // Must be known before the first encode(), which the user's words below already need.
    mUtf8 = encoding == "UTF-8" || encoding == "utf-8" || encoding.empty();

    const SafeFiles::ReadResult words = SafeFiles::readSmallFile(mWordsPath, kWordsLimit);
    if (words.status == SafeFiles::ReadStatus::Ok) {
        for (const QString& line : QString::fromUtf8(words.data).split(QLatin1Char('\n'))) {
            const QString word = line.trimmed();
            // Trimming also drops the carriage return of a list with Windows line ends; blank
            // lines and repeated words are passed over.
            if (!word.isEmpty() && !mUserWords.contains(word)) {
                mUserWords.insert(word);
                mHunspell->add(encode(word));
            }
        }
    }
    // Words added before this point stay correct, as isCorrect() asks mUserWords too. The signal
    // comes last, so that a slot which checks words at once meets the finished state.
    mKnown.clear();
    Q_EMIT ready();
}

// The dictionaries of Debian are UTF-8; an older one may be Latin-1.
std::string SpellChecker::encode(const QString& word) const {
    return mUtf8 ? word.toStdString() : word.toLatin1().toStdString();
}

QString SpellChecker::decode(const std::string& word) const {
    return mUtf8 ? QString::fromStdString(word)
                 : QString::fromLatin1(word.data(), qsizetype(word.size()));
}

bool SpellChecker::isCorrect(QStringView word) {
    if (!isReady()) {
        load();
        // This answer is not kept in mKnown, so the word gets a real check once the dictionary is
        // there.
        return true;
    }
    // A view of the caller's text as the key of the look-up; kept words are
    // copies of their own.
    const QString view = QString::fromRawData(word.data(), word.size());
    const auto known = mKnown.constFind(view);
    if (known != mKnown.constEnd())
        return *known;
    const QString owned = word.toString();
    const bool correct = mUserWords.contains(owned) || mHunspell->spell(encode(owned));
    mKnown.insert(owned, correct);
    return correct;
}

QStringList SpellChecker::suggestions(const QString& word, int limit) {
    QStringList result;
    if (!isReady())
        return result;
    for (const std::string& suggestion : mHunspell->suggest(encode(word))) {
        // Tested before appending, so a limit of 0 gives an empty list.
        if (result.size() >= limit)
            break;
        result.append(decode(suggestion));
    }
    return result;
}

SafeFiles::WriteResult SpellChecker::addToDictionary(const QString& word) {
    const QString added = word.trimmed();
    if (added.isEmpty() || mUserWords.contains(added))
        return {true, {}};
    mUserWords.insert(added);
    // Overwrites a kept "wrong" for the word, and does so before wordAdded(), so that a text
    // checked again by a slot finds it correct.
    mKnown.insert(added, true);
    if (mHunspell)
        mHunspell->add(encode(added));
    Q_EMIT wordAdded(added);

    QStringList all(mUserWords.cbegin(), mUserWords.cend());
    // A QSet has no fixed order; sorting makes the same words give the same file.
    all.sort();
    return SafeFiles::writeFile(mWordsPath,
                                (all.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(),
                                SafeFiles::Access::Private);
}

// Positions count from the start of `text`. "Don't x-ray EU a1b" gives {0, 5} for "Don't" and {8,
// 3} for "ray": "x" is too short, "EU" has no small letter and "a1b" holds a digit.
QList<SpellChecker::Word> SpellChecker::words(QStringView text) {
    QList<Word> result;
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (at < size) {
        // One piece between blanks at a time.
        while (at < size && text.at(at).isSpace())
            ++at;
        const qsizetype pieceStart = at;
        bool skip = false;
        while (at < size && !text.at(at).isSpace()) {
            // One such character drops the whole piece, so "me@home" yields neither "me" nor
            // "home".
            skip = skip || marksNonWord(text.at(at));
            ++at;
        }
        if (skip)
            continue;
        for (qsizetype i = pieceStart; i < at;) {
            if (!isWordLetter(text.at(i))) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            bool lower = false;
            while (i < at) {
                const QChar c = text.at(i);
                if (isWordLetter(c)) {
                    lower = lower || c.isLower();
                    // An apostrophe is taken in only with a letter right behind it in the same
                    // piece: "dogs'" gives "dogs".
                    ++i;
                } else if (isApostrophe(c) && i + 1 < at && isWordLetter(text.at(i + 1)) &&
                           i > start) {
                    ++i;
                } else {
                    break;
                }
            }
            // One small letter anywhere is enough: "EUs" is checked, "EU" is not.
            if (i - start >= 2 && lower)
                result.append({start, i - start});
        }
    }
    return result;
}
