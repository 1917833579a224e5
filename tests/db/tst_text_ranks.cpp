// The list's text ranks against the collator, on random texts in several
// locales and through every way the ranks are made (the characters'
// weights, the code points, the collator's keys on one thread or several,
// with helper threads refused): texts the collator holds equal get equal
// ranks, and the lesser of two texts the lower rank.

#include "db/TextRanks.h"

#include "RefusedThreads.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <numeric>
#include <thread>
#include <vector>

namespace {

// The seed of the random texts; a failure names it with the texts.
constexpr quint32 kSeed = 20500;

// Characters of the random texts, by kind: digits, printable ASCII, Latin
// beyond it (Turkish, German, Scandinavian), Greek, Cyrillic, CJK, Arabic,
// combining marks, characters the collation ignores (soft hyphen, the
// zero-width ones, the byte order mark) and two beyond the 16-bit range.
const QStringList& kinds() {
    static const QStringList made = {
        QStringLiteral("0123456789"),
        QStringLiteral("aAbBhHiIlLzZ -_.,'()/&+#"),
        QStringLiteral("äÄöÖüÜßåÅøØæÆıİçÇşŞğĞéÉ"),
        QStringLiteral("αβγδΑΒΓΔάέήσςΣ"),
        QStringLiteral("абвгАБВГёЁжЖ"),
        QStringLiteral("中文字日本語한국어"),
        QStringLiteral("عربيةسلامك"),
        QStringLiteral("\u0301\u0308\u0327\u030a"),
        QStringLiteral("\u00ad\u200b\u200c\u200d\u2060\ufeff"),
        QStringLiteral("\U0001f436\U00020000"),
    };
    return made;
}

enum Kind { Digits, Ascii, Latin, Greek, Cyrillic, Cjk, Arabic, Combining, Ignorable, Astral };

QString character(QRandomGenerator& random, int kind) {
    const QString& pool = kinds().at(kind);
    if (kind == Astral) {
        const int at = 2 * int(random.bounded(quint32(pool.size() / 2)));
        return pool.mid(at, 2);
    }
    return pool.at(int(random.bounded(quint32(pool.size()))));
}

// A random text: empty, of ignorable characters only, of printable ASCII
// only, or of any kinds mixed.
QString randomText(QRandomGenerator& random) {
    QString text;
    const int length = 1 + int(random.bounded(7));
    switch (random.bounded(8)) {
    case 0:
        return text;
    case 1:
        for (int i = 0; i < length % 3 + 1; ++i)
            text += character(random, Ignorable);
        return text;
    case 2:
    case 3:
        for (int i = 0; i < length; ++i)
            text += character(random, random.bounded(3) ? Ascii : Digits);
        return text;
    default:
        for (int i = 0; i < length; ++i)
            text += character(random, int(random.bounded(quint32(kinds().size()))));
        return text;
    }
}

// Texts every run has, beside the random ones.
QStringList fixedTexts() {
    QString zero = QStringLiteral("ab");
    zero.insert(1, QChar(0));
    return {QString(),
            QStringLiteral("\u00ad"),
            QStringLiteral("\u200d"),
            QStringLiteral("\u200c\u00ad"),
            QStringLiteral("\ufeff"),
            QStringLiteral("a"),
            QStringLiteral("A"),
            QStringLiteral("a\u00ad"),
            QStringLiteral("ä"),
            QStringLiteral("a\u0308"),
            QStringLiteral("Straße"),
            QStringLiteral("Strasse"),
            QStringLiteral("1"),
            QStringLiteral("10"),
            QStringLiteral("9"),
            QStringLiteral("i"),
            QStringLiteral("I"),
            QStringLiteral("ı"),
            QStringLiteral("İ"),
            QStringLiteral("Åse"),
            QStringLiteral("Aase"),
            zero};
}

// The collator's order, which the list's ranks follow: QCollator::compare.
// Two cases are read from the sort keys instead (the collation itself):
// compare() puts the empty text before any other without asking the
// collation, which holds it equal to a text of ignorable characters only;
// and in the C locale the keys are the texts' bytes, case and all, where
// compare() ignores case.
int collatorOrder(const QCollator& collator, const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty() || collator.locale().language() == QLocale::C)
        return collator.sortKey(a).compare(collator.sortKey(b));
    return collator.compare(a, b);
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

// A text as its code points, for a failure's message.
QString spelled(const QString& text) {
    QStringList points;
    for (const char32_t point : text.toUcs4())
        points << QStringLiteral("U+%1").arg(uint(point), 4, 16, QLatin1Char('0')).toUpper();
    return QLatin1Char('"') + text + QStringLiteral("\" (") + points.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

std::vector<int> ranksOf(const QCollator& collator, const QStringList& texts) {
    TextRanks::Texts views;
    for (const QString& text : texts)
        views.push_back(text);
    return TextRanks(collator)(views);
}

QCollator listCollator(const QString& locale) {
    QCollator collator{QLocale(locale)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

class tst_text_ranks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qInfo("The random texts come from seed %u.", kSeed); }

    void ranksFollowTheCollator_data();
    void ranksFollowTheCollator();
    void ignorableTextsRankWithTheEmptyText_data();
    void ignorableTextsRankWithTheEmptyText();
};

// A few hundred texts are compared pair by pair; the large columns (enough
// distinct texts for several threads, some of them refused) are put into
// the collator's order and compared neighbour by neighbour, which shows the
// same for every pair.
void tst_text_ranks::ranksFollowTheCollator_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("refuseFrom"); // the first helper thread refused; -1 none
    for (const char* locale :
         {"de_DE", "en_US", "da_DK", "tr_TR", "sv_SE", "el_GR", "ru_RU", "ja_JP", "ar_EG", "C"})
        QTest::addRow("%s", locale) << QString::fromLatin1(locale) << 600 << -1;
    QTest::newRow("de_DE, many texts") << "de_DE" << 16000 << -1;
    QTest::newRow("da_DK, many texts") << "da_DK" << 12000 << -1;
    QTest::newRow("tr_TR, many texts, no helper thread starts") << "tr_TR" << 12000 << 0;
    QTest::newRow("sv_SE, many texts, the second helper thread refused") << "sv_SE" << 12000 << 1;
}

void tst_text_ranks::ranksFollowTheCollator() {
    QFETCH(QString, locale);
    QFETCH(int, count);
    QFETCH(int, refuseFrom);
    const RefusedThreads refused(refuseFrom);
    QRandomGenerator random(kSeed);
    QStringList texts = fixedTexts();
    while (texts.size() < count)
        texts.append(randomText(random));
    const QCollator collator = listCollator(locale);
    const std::vector<int> ranks = ranksOf(collator, texts);
    QCOMPARE(ranks.size(), size_t(texts.size()));

    const auto check = [&](int a, int b) {
        const int expected = sign(collatorOrder(collator, texts.at(a), texts.at(b)));
        const int got = sign(ranks[size_t(a)] - ranks[size_t(b)]);
        if (expected == got)
            return true;
        qWarning("seed %u, %s: the collator says %d, the ranks %d for %s and %s", kSeed,
                 qPrintable(locale), expected, got, qPrintable(spelled(texts.at(a))),
                 qPrintable(spelled(texts.at(b))));
        return false;
    };
    if (count <= 1000) {
        for (int a = 0; a < texts.size(); ++a)
            for (int b = a + 1; b < texts.size(); ++b)
                QVERIFY(check(a, b));
    } else {
        std::vector<int> order(size_t(texts.size()));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return collatorOrder(collator, texts.at(a), texts.at(b)) < 0;
        });
        for (size_t i = 1; i < order.size(); ++i)
            QVERIFY(check(order[i - 1], order[i]));
        // The refusal was met, on a machine with cores enough for the
        // refused helper thread.
        if (refuseFrom >= 0 && std::thread::hardware_concurrency() > unsigned(refuseFrom) + 1)
            QVERIFY(refused.starts() > refuseFrom);
    }
}

// The empty text and texts of ignorable characters only (a soft hyphen, the
// zero-width characters, a byte order mark) are equal under the collation:
// one rank, below every other text, in each way the ranks are made.
void tst_text_ranks::ignorableTextsRankWithTheEmptyText_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("English: by the characters' weights") << "en_US";
    QTest::newRow("German: by the characters' weights") << "de_DE";
    QTest::newRow("Danish: by the collator's keys") << "da_DK";
    QTest::newRow("Turkish: by the collator's keys") << "tr_TR";
}

void tst_text_ranks::ignorableTextsRankWithTheEmptyText() {
    QFETCH(QString, locale);
    const QStringList ignorable = {QString(),
                                   QStringLiteral("\u00ad"),
                                   QStringLiteral("\u200b"),
                                   QStringLiteral("\u200c"),
                                   QStringLiteral("\u200d"),
                                   QStringLiteral("\u2060"),
                                   QStringLiteral("\ufeff"),
                                   QStringLiteral("\u00ad\u200d"),
                                   QString()};
    const QStringList texts = ignorable + QStringList{QStringLiteral("a"), QStringLiteral("B c"),
                                                      QStringLiteral("0"), QStringLiteral("ä")};
    const std::vector<int> ranks = ranksOf(listCollator(locale), texts);
    for (int i = 0; i < ignorable.size(); ++i)
        QVERIFY2(ranks[size_t(i)] == ranks[0], qPrintable(spelled(texts.at(i))));
    for (int i = int(ignorable.size()); i < texts.size(); ++i)
        QVERIFY2(ranks[size_t(i)] > ranks[0], qPrintable(spelled(texts.at(i))));
}

QTEST_GUILESS_MAIN(tst_text_ranks)
#include "tst_text_ranks.moc"
