#pragma once

// The order of the list's text comparison (the collator's sort keys: locale
// order, case ignored) as ranks: one number per text, equal for texts that
// compare equal.
//
// A collator's sort key costs about a microsecond a text, most of a sort of
// 100,000 rows, so each distinct text is ranked once (a column repeats its
// texts), and the keys are avoided where the collator's order is known
// without them:
// - Where the locale orders printable ASCII characters one by one (English
//   and German do: no letter pairs that sort as one, every character its own
//   weight, case ignored), texts of those characters alone are ordered by
//   their characters' weights, which the collator itself gives once by
//   ordering the 95 characters.
// - Where the collator's keys are the texts' own UTF-8 bytes (the C
//   locale), the texts are compared in code point order, which is the same.
// Otherwise the keys are made on several threads, each with a collator of
// its own, for a column large enough to repay the threads; the work of a
// thread the system refuses is done on the sorting thread.

#include <QCollator>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

class TextRanks {
public:
    using Texts = std::vector<QStringView>;

    explicit TextRanks(const QCollator& collator) : m_collator(collator) {}

    std::vector<int> operator()(const Texts& texts);

    // Columns with fewer distinct texts make their keys on one thread.
    static constexpr size_t kThreadedFrom = 4096;

private:
    // The weight of each printable ASCII character (1 and up, equal for
    // characters that compare equal), or nullptr where the locale may order
    // texts otherwise than character by character.
    const std::array<quint8, 128>* asciiWeights();
    std::optional<std::array<quint8, 128>> weighOut() const;
    // Two texts in the collator's order. QCollator::compare puts the empty
    // text before any other without asking the collation, which holds it
    // equal to a text of ignorable characters only (a soft hyphen), as the
    // keys do.
    int collate(QStringView a, QStringView b) const;
    // Texts of printable ASCII characters by their weights; the others (a
    // column of German names has a few with umlauts) by the collator's keys,
    // then both orders merged through the collator's comparison of one text
    // of each rank.
    std::vector<int> byWeights(const Texts& texts);
    // Whether the collator's keys order texts as their UTF-8 bytes would (up
    // to a first zero character), asked of the collator itself once per locale.
    bool ordersAsCodePoints() const;
    // Keys for the distinct texts and their order. A column of many texts
    // is cut into slices: each thread makes one slice's keys with a
    // collator of its own and orders the slice; the ordered slices are then
    // merged.
    std::vector<int> byCollator(const Texts& texts);
    std::vector<int> byCollator(const Texts& texts, const std::vector<int>& distinct);

    const QCollator& m_collator;
};
