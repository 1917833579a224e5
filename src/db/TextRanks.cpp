/*
 * Turns a column of texts into dense ranks from 0 up, so that later comparisons need only
 * integers. The call operator picks one of three ways: character weights, UTF-8 bytes or the
 * collator's sort keys. The first two write their keys into one shared byte buffer that is sorted
 * as numbers first. The weight way hands texts it cannot weigh to the sort keys and merges both
 * orders. What is learned about a locale is kept in static tables, so the collator is probed once
 * per locale name.
 */
#include "db/TextRanks.h"

#include "base/JoinedThread.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

namespace {

using Texts = TextRanks::Texts;

// The first row of each distinct text, in the order met; `distinctOf`
// gets each row's index into that list.
std::vector<int> distinctTexts(const Texts& texts, std::vector<int>& distinctOf) {
    // The table is a power of two and at least twice the number of texts, so a mask can replace
    // the modulo and at least half the places stay free, which ends every search. For 100 texts it
    // grows from 16 to 256.
    size_t size = 16;
    while (size < texts.size() * 2)
        size *= 2;
    const size_t mask = size - 1;
    std::vector<int> places(size, -1); // index into `distinct`
    std::vector<int> distinct;
    for (size_t row = 0; row < texts.size(); ++row) {
        const QStringView text = texts[row];
        size_t at = size_t(qHash(text)) & mask;
        // Steps on to the next place while this one holds a different text, wrapping at the end of
        // the table. The search stops at an equal text or at a free place, and the hash alone
        // never decides equality.
        while (places[at] >= 0 && texts[size_t(distinct[size_t(places[at])])] != text)
            at = (at + 1) & mask;
        if (places[at] < 0) {
            places[at] = int(distinct.size());
            distinct.push_back(int(row));
        }
        distinctOf[row] = places[at];
    }
    return distinct;
}

// Ranks for texts in `order` (indexes into the distinct texts), equal
// neighbours by `same`.
template <typename Same>
std::vector<int> ranksInOrder(const std::vector<int>& order, size_t count, Same&& same) {
    // The rank rises only where a text differs from its predecessor, so ranks have no gaps. With
    // the order 2, 0, 1 and texts 0 and 1 equal, the result is 1, 1, 0.
    std::vector<int> rankOf(count, 0);
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && !same(order[i - 1], order[i]))
            ++rank;
        rankOf[size_t(order[i])] = rank;
    }
    return rankOf;
}

// Byte keys without zero bytes, one after the other, compared as
// unsigned bytes (a shorter key before a longer one it starts). Each key's
// first eight bytes are compared as one number, so that most comparisons
// of a sort read no text.
class ByteKeys {
public:
    explicit ByteKeys(size_t count) {
        m_spans.reserve(count);
        // Sixteen bytes a key is only a first size. The buffer may grow and move, which does no
        // harm because the spans hold offsets and not pointers.
        m_bytes.reserve(count * 16);
    }
    std::string& bytes() { return m_bytes; }
    // To add a key, note the size of bytes(), append the key's bytes, then close it with that size
    // as `from`. Keys are numbered in the order they are closed. Offsets and lengths have 32 bits,
    // which bounds the buffer to 4 GiB.
    void close(size_t from) { m_spans.push_back({quint32(from), quint32(m_bytes.size() - from)}); }

    std::vector<int> ranks() const {
        struct Entry {
            quint64 head;
            int index;
        };
        std::vector<Entry> entries(m_spans.size());
        for (size_t i = 0; i < m_spans.size(); ++i) {
            const std::string_view key = this->key(i);
            quint64 head = 0;
            // The first byte goes to the top, so comparing the numbers compares the bytes from
            // left to right: "ab" gives 0x6162000000000000. Shorter keys are filled up with zeros.
            // As no key contains a zero byte, "a" sorts before "ab", and two short keys with equal
            // heads are equal.
            for (size_t b = 0; b < 8; ++b)
                head = (head << 8) | (b < key.size() ? quint8(key[b]) : 0u);
            entries[i] = {head, int(i)};
        }
        const auto rest = [&](int index) {
            const std::string_view key = this->key(size_t(index));
            return key.size() > 8 ? key.substr(8) : std::string_view();
        };
        std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            if (a.head != b.head)
                return a.head < b.head;
            // Only keys that share their first eight bytes get here. A string_view compares its
            // chars as unsigned bytes, which keeps UTF-8 bytes from 0x80 up behind ASCII.
            return rest(a.index) < rest(b.index);
        });
        std::vector<int> rankOf(m_spans.size(), 0);
        int rank = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            // Equal keys may stand in either order after the unstable sort, but they get the same
            // rank, so the result does not depend on it.
            if (i > 0 && (entries[i - 1].head != entries[i].head ||
                          rest(entries[i - 1].index) != rest(entries[i].index)))
                ++rank;
            rankOf[size_t(entries[i].index)] = rank;
        }
        return rankOf;
    }

private:
    std::string_view key(size_t i) const {
        return std::string_view(m_bytes).substr(m_spans[i].first, m_spans[i].second);
    }
    std::string m_bytes;
    std::vector<std::pair<quint32, quint32>> m_spans; // offset, length
};

// A text's UTF-8 bytes up to its first zero character.
QByteArray utf8Key(QStringView text) {
    QByteArray bytes = text.toUtf8();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

// Writes one key per text, so the key's number is the row. ASCII characters are their own UTF-8
// bytes and are copied straight into the buffer, ending at a zero character just as utf8Key()
// does.
std::vector<int> byCodePoints(const Texts& texts) {
    ByteKeys keys(texts.size());
    std::string& bytes = keys.bytes();
    for (const QStringView text : texts) {
        const size_t from = bytes.size();
        bool ascii = true;
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            if (code == 0)
                break;
            if (code >= 0x80) {
                ascii = false;
                break;
            }
            bytes.push_back(char(code));
        }
        if (!ascii) {
            // Drops the characters already copied before the whole text is encoded. For "Bär" the
            // B is taken back and the bytes 42 C3 A4 72 are written instead.
            bytes.resize(from);
            const QByteArray own = utf8Key(text);
            bytes.append(own.constData(), size_t(own.size()));
        }
        keys.close(from);
    }
    return keys.ranks();
}

} // namespace

std::vector<int> TextRanks::operator()(const Texts& texts) {
    // Keys of bytes are made faster than repeated texts are found.
    if (asciiWeights())
        return byWeights(texts);
    if (ordersAsCodePoints())
        return byCodePoints(texts);
    return byCollator(texts);
}

// The language test comes first, so other locales are never weighed. A failed weighing is stored
// too, as an empty optional, and is not repeated. The table is keyed by the locale's name alone;
// the collator's case and numeric settings are not part of the key.
const std::array<quint8, 128>* TextRanks::asciiWeights() {
    const QLocale::Language language = m_collator.locale().language();
    if (language != QLocale::English && language != QLocale::German)
        return nullptr;
    static QHash<QString, std::optional<std::array<quint8, 128>>> made;
    const QString name = m_collator.locale().name();
    auto it = made.find(name);
    if (it == made.end())
        it = made.insert(name, weighOut());
    return it->has_value() ? &**it : nullptr;
}

int TextRanks::collate(QStringView a, QStringView b) const {
    if (a.isEmpty() || b.isEmpty())
        return m_collator.sortKey(a.toString()).compare(m_collator.sortKey(b.toString()));
    return m_collator.compare(a, b);
}

std::optional<std::array<quint8, 128>> TextRanks::weighOut() const {
    std::vector<QString> characters;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        characters.emplace_back(QChar(c));
    for (const QString& character : characters) {
        // A character that sorts no higher than the empty text adds nothing to a text's order, so
        // a key with a weight for it would be wrong. One such character rules out weights for the
        // locale.
        if (collate(character, QString()) <= 0)
            return std::nullopt; // an ignored character
    }
    std::stable_sort(characters.begin(), characters.end(), [&](const QString& a, const QString& b) {
        return m_collator.compare(a, b) < 0;
    });
    std::array<quint8, 128> weights{};
    // Weights start at 1 because 0 marks characters without a weight, such as control characters,
    // and because ByteKeys allows no zero bytes. With case ignored, "a" and "A" share a weight. At
    // most 95 are given, which fits a byte.
    quint8 weight = 1;
    for (size_t i = 0; i < characters.size(); ++i) {
        if (i > 0 && m_collator.compare(characters[i - 1], characters[i]) != 0)
            ++weight;
        weights[characters[i].at(0).unicode()] = weight;
    }
    return weights;
}

std::vector<int> TextRanks::byWeights(const Texts& texts) {
    const std::array<quint8, 128>& weights = *asciiWeights();
    ByteKeys keys(texts.size());
    std::string& bytes = keys.bytes();
    std::vector<int> asciiRows;
    std::vector<int> otherRows;
    asciiRows.reserve(texts.size());
    for (size_t row = 0; row < texts.size(); ++row) {
        const size_t from = bytes.size();
        bool ascii = true;
        for (const QChar c : texts[row]) {
            const char16_t code = c.unicode();
            // One character without a weight sends the whole text to the collator, and the weights
            // already written for it are taken back below.
            if (code >= 128 || weights[code] == 0) {
                ascii = false;
                break;
            }
            bytes.push_back(char(weights[code]));
        }
        if (!ascii) {
            bytes.resize(from);
            otherRows.push_back(int(row));
            continue;
        }
        keys.close(from);
        asciiRows.push_back(int(row));
    }
    std::vector<int> asciiRanks = keys.ranks();
    // Keys are numbered by their place in asciiRows, not by row. The two are the same only if no
    // text was set aside, so the ranks can be returned directly just in that case.
    if (otherRows.empty())
        return asciiRanks;
    Texts others;
    others.reserve(otherRows.size());
    for (const int row : otherRows)
        others.push_back(texts[size_t(row)]);
    std::vector<int> otherRanks = byCollator(others);

    // One text of each rank, in rank order.
    const auto firstOfEach = [&](const std::vector<int>& ranks, const std::vector<int>& rows) {
        // Ranks have no gaps, so the highest plus one is their count. The empty case is needed
        // when no text could be weighed, as there is then no highest element to read.
        const int count = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end()) + 1;
        std::vector<QStringView> first(static_cast<size_t>(count));
        std::vector<bool> seen(static_cast<size_t>(count), false);
        for (size_t i = 0; i < ranks.size(); ++i) {
            if (!seen[size_t(ranks[i])]) {
                seen[size_t(ranks[i])] = true;
                first[size_t(ranks[i])] = texts[size_t(rows[i])];
            }
        }
        return first;
    };
    const std::vector<QStringView> asciiFirst = firstOfEach(asciiRanks, asciiRows);
    const std::vector<QStringView> otherFirst = firstOfEach(otherRanks, otherRows);
    std::vector<int> asciiMerged(asciiFirst.size());
    std::vector<int> otherMerged(otherFirst.size());
    int rank = -1;
    size_t i = 0;
    size_t j = 0;
    // Merges the two ascending lists, one text per rank. With "Anna", "Rex" on one side and "Bär",
    // "Rüde" on the other, the merged ranks are 0, 2 and 1, 3. Texts that compare equal advance
    // both sides and share a rank; a list that has run out lets the other go on.
    while (i < asciiFirst.size() || j < otherFirst.size()) {
        const int order = i == asciiFirst.size()   ? 1
                          : j == otherFirst.size() ? -1
                                                   : collate(asciiFirst[i], otherFirst[j]);
        ++rank;
        if (order <= 0)
            asciiMerged[i++] = rank;
        if (order >= 0)
            otherMerged[j++] = rank;
    }
    std::vector<int> ranks(texts.size());
    for (size_t k = 0; k < asciiRows.size(); ++k)
        ranks[size_t(asciiRows[k])] = asciiMerged[size_t(asciiRanks[k])];
    for (size_t k = 0; k < otherRows.size(); ++k)
        ranks[size_t(otherRows[k])] = otherMerged[size_t(otherRanks[k])];
    return ranks;
}

bool TextRanks::ordersAsCodePoints() const {
    static QHash<QString, bool> known;
    const QString name = m_collator.locale().name();
    auto it = known.constFind(name);
    if (it == known.constEnd()) {
        // The last two probes tell code point order from the order of UTF-16 units: in UTF-8,
        // U+FFEE starts with 0xEF and the last one with 0xF0, but the last one's surrogates lie
        // below 0xFFEE. "B" and "a" expose an order that ignores case.
        const QStringList probes = {QString(),
                                    QStringLiteral("A"),
                                    QStringLiteral("B"),
                                    QStringLiteral("a"),
                                    QStringLiteral("b"),
                                    QStringLiteral("Z"),
                                    QStringLiteral("_"),
                                    QStringLiteral(" "),
                                    QStringLiteral("0"),
                                    QStringLiteral("ab"),
                                    QStringLiteral("a b"),
                                    QStringLiteral("a-b"),
                                    QStringLiteral("aB"),
                                    QStringLiteral("Ab"),
                                    QStringLiteral("\u00e4"),
                                    QStringLiteral("\u00c4"),
                                    QStringLiteral("\u00e5"),
                                    QStringLiteral("\u0430"),
                                    QStringLiteral("\ufb01"),
                                    QStringLiteral("\uffee"),
                                    QString::fromUtf8("\xf0\x9f\x90\xb6")};
        bool same = true;
        for (const QString& a : probes) {
            const QByteArray ownA = utf8Key(a);
            for (const QString& b : probes) {
                const int byKeys = m_collator.sortKey(a).compare(m_collator.sortKey(b));
                const int byBytes = std::string_view(ownA).compare(std::string_view(utf8Key(b)));
                // Both comparisons must agree on less and on equal, and thereby on greater. One
                // mismatch in any pair settles the answer as no.
                same = same && (byKeys < 0) == (byBytes < 0) && (byKeys == 0) == (byBytes == 0);
            }
        }
        it = known.insert(name, same);
    }
    return *it;
}

// Sorts only the distinct texts and then gives each row the rank of its text.
std::vector<int> TextRanks::byCollator(const Texts& texts) {
    std::vector<int> distinctOf(texts.size());
    const std::vector<int> distinct = distinctTexts(texts, distinctOf);
    const std::vector<int> rankOf = byCollator(texts, distinct);
    std::vector<int> ranks(texts.size());
    for (size_t row = 0; row < texts.size(); ++row)
        ranks[row] = rankOf[size_t(distinctOf[row])];
    return ranks;
}

std::vector<int> TextRanks::byCollator(const Texts& texts, const std::vector<int>& distinct) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = distinct.size() < kThreadedFrom ? 1 : size_t(std::min(cores, 4u));
    // Rounded up, so that the slices cover all texts: 4097 texts on 4 threads make three slices of
    // 1025 and one of 1022. Without texts the step is 0, and the merge loop below does not start.
    const size_t step = (distinct.size() + threads - 1) / threads;
    std::vector<std::vector<QCollatorSortKey>> slices(threads);
    std::vector<int> order(distinct.size());
    std::iota(order.begin(), order.end(), 0);
    // Each call writes only its own entry of `slices` and its own stretch of `order`, so the
    // threads need no lock. `order` holds indexes into the whole list, hence the subtraction of
    // `from` when a key is looked up.
    const auto makeSlice = [&](size_t slice, const QCollator& collator) {
        const size_t from = std::min(distinct.size(), slice * step);
        const size_t to = std::min(distinct.size(), from + step);
        std::vector<QCollatorSortKey>& keys = slices[slice];
        keys.reserve(to - from);
        for (size_t i = from; i < to; ++i) {
            // The key is made from the text where it stands.
            const QStringView text = texts[size_t(distinct[i])];
            keys.push_back(collator.sortKey(QString::fromRawData(text.data(), text.size())));
        }
        std::sort(order.begin() + qsizetype(from), order.begin() + qsizetype(to),
                  [&](int a, int b) {
                      return keys[size_t(a) - from].compare(keys[size_t(b) - from]) < 0;
                  });
    };
    if (threads == 1) {
        makeSlice(0, m_collator);
    } else {
        // The settings are read before a thread starts, so that no worker touches the shared
        // collator. A setting missing here would order large columns differently from small ones.
        const QLocale locale = m_collator.locale();
        const Qt::CaseSensitivity sensitivity = m_collator.caseSensitivity();
        const bool numeric = m_collator.numericMode();
        const bool punctuation = m_collator.ignorePunctuation();
        const auto run = [&](size_t slice) {
            QCollator own(locale);
            own.setCaseSensitivity(sensitivity);
            own.setNumericMode(numeric);
            own.setIgnorePunctuation(punctuation);
            makeSlice(slice, own);
        };
        // The threads work on this frame's data: an error here or in a
        // thread ends them all before it leaves the frame.
        std::vector<JoinedThread> workers;
        // `next` rises only after a thread has started, so after an exception it names the first
        // slice left over. The lambda takes it by value because the loop goes on changing it.
        workers.reserve(threads - 1);
        size_t next = 1; // the first slice no thread took
        try {
            for (; next < threads; ++next)
                workers.emplace_back([&run, next] { run(next); });
        } catch (...) {
            // A thread the system refuses: this thread takes the slices no
            // thread took; those started are joined below, errors and all.
        }
        run(0);
        for (size_t slice = next; slice < threads; ++slice)
            run(slice);
        for (JoinedThread& worker : workers)
            worker.join();
    }
    // Joined in slice order, the keys have the same indexes as the distinct texts again, which
    // `order` relies on.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(distinct.size());
    for (std::vector<QCollatorSortKey>& slice : slices) {
        for (QCollatorSortKey& key : slice)
            keys.push_back(std::move(key));
    }
    const auto less = [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; };
    // Merges neighbouring runs and doubles their width each round. Ten texts with a step of 3
    // become runs of 6 and 4, then one of 10. A run without a neighbour waits for a later round,
    // and the last end is cut to the size. With one thread the step is the whole size and nothing
    // is merged.
    for (size_t width = step; width < distinct.size(); width *= 2) {
        for (size_t from = 0; from + width < distinct.size(); from += 2 * width) {
            const auto begin = order.begin() + qsizetype(from);
            std::inplace_merge(
                begin, begin + qsizetype(width),
                order.begin() + qsizetype(std::min(distinct.size(), from + 2 * width)), less);
        }
    }
    // Distinct texts can still have equal keys, such as "Rex" and "REX" when case is ignored, and
    // then share a rank.
    return ranksInOrder(order, keys.size(), [&](int a, int b) {
        return keys[size_t(a)].compare(keys[size_t(b)]) == 0;
    });
}
