// The compact rows of a large list, without a list: a block built from
// random rows (texts of their own of every length around the one-byte
// length, beyond ASCII, empty ones; shared texts with their tags; row tags;
// help texts, also for columns that carry none) reads back what a plain
// table of the same rows holds, after a reorder, after finish() and after a
// move.

#include "db/RowBlock.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// A row as the block was told it.
struct PlainRow {
    std::vector<std::string> own;           // a column's own text ("" for none)
    std::vector<std::optional<int>> shared; // a column's shared value, by key
    std::string tag;
    std::vector<std::string> help; // for the help columns
};

// A random UTF-8 text: empty, short, or around the one-byte length.
std::string randomText(QRandomGenerator& random) {
    static const char* const pieces[] = {
        "a", "Z", "0", " ", "\xC3\xA4", "\xE4\xB8\xAD", "\xF0\x9F\x90\xB6", "-"};
    size_t length = 0;
    switch (random.bounded(6)) {
    case 0:
        return {};
    case 1:
        length = 250 + random.bounded(10); // both sides of the one-byte length
        break;
    default:
        length = 1 + random.bounded(20);
    }
    std::string text;
    while (text.size() < length)
        text += pieces[random.bounded(int(std::size(pieces)))];
    return text;
}

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The shared texts of the random rows: key k is "shared k", its tag k.
QString sharedText(int key) {
    return QStringLiteral("shared %1").arg(key);
}

} // namespace

class tst_row_block : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsBackWhatItWasTold_data();
    void readsBackWhatItWasTold();
};

void tst_row_block::readsBackWhatItWasTold_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("helpColumns");
    QTest::addColumn<int>("rows");
    QTest::newRow("one column") << 1 << 0 << 50;
    QTest::newRow("three columns, help in the first") << 3 << 1 << 2000;
    QTest::newRow("four columns, help in two; past a piece of memory") << 4 << 2 << 40000;
    QTest::newRow("asked for more help columns than columns") << 2 << 5 << 300;
}

void tst_row_block::readsBackWhatItWasTold() {
    QFETCH(int, columns);
    QFETCH(int, helpColumns);
    QFETCH(int, rows);
    QRandomGenerator random(quint32(columns * 1000 + helpColumns * 100 + rows));
    const int helped = std::min(helpColumns, columns);

    RowBlock block(columns, helpColumns);
    std::vector<PlainRow> plain;
    for (int row = 0; row < rows; ++row) {
        PlainRow told{std::vector<std::string>(size_t(columns)),
                      std::vector<std::optional<int>>(size_t(columns)), randomText(random),
                      std::vector<std::string>(size_t(helped))};
        block.addRow();
        for (int column = 0; column < columns; ++column) {
            if (random.bounded(3) == 0) {
                const int key = int(random.bounded(40));
                const std::string name = sharedText(key).toStdString();
                block.setShared(column, block.shared(column, name, [key](std::string_view) {
                    return RowBlock::Shared{sharedText(key), key};
                }));
                told.shared[size_t(column)] = key;
            } else {
                told.own[size_t(column)] = randomText(random);
                block.setText(column, told.own[size_t(column)]);
            }
        }
        block.setTag(told.tag);
        for (int column = 0; column <= helpColumns; ++column) {
            const std::string help = randomText(random);
            block.setHelp(column, help); // a column past the help columns keeps none
            if (column < helped)
                told.help[size_t(column)] = help;
        }
        plain.push_back(std::move(told));
    }

    const auto matches = [&](const RowBlock& read, size_t position, const PlainRow& told) {
        for (int column = 0; column < columns; ++column) {
            const std::optional<int> key = told.shared[size_t(column)];
            quint32 id = 0;
            const bool isShared = read.sharedId(position, column, id);
            if (isShared != key.has_value())
                return false;
            if (key ? read.text(position, column) != sharedText(*key) ||
                          read.cellTag(position, column) != QVariant(*key)
                    : read.text(position, column) != fromUtf8(told.own[size_t(column)]) ||
                          read.cellTag(position, column).isValid())
                return false;
        }
        for (int column = 0; column <= helpColumns; ++column) {
            const QString help = column < helped ? fromUtf8(told.help[size_t(column)]) : QString();
            if (read.help(position, column) != help)
                return false;
        }
        return read.tag(position) == fromUtf8(told.tag) && read.text(position, columns).isEmpty();
    };
    const auto readsAll = [&](const RowBlock& read, const std::vector<int>& order) {
        if (read.rowCount() != order.size() || read.columnCount() != columns)
            return false;
        for (size_t position = 0; position < order.size(); ++position)
            if (!matches(read, position, plain[size_t(order[position])]))
                return false;
        return true;
    };

    std::vector<int> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    QVERIFY(readsAll(block, order));
    std::set<std::pair<int, int>> keys; // each key is made once per column
    for (const PlainRow& told : plain)
        for (int column = 0; column < columns; ++column)
            if (const std::optional<int> key = told.shared[size_t(column)])
                keys.insert({column, *key});
    QCOMPARE(block.sharedCount(), keys.size());

    // Reordered (new position -> old row), then finished for showing.
    for (size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[size_t(random.bounded(quint32(i)))]);
    block.reorder(order);
    QVERIFY(readsAll(block, order));
    block.finish();
    QVERIFY(readsAll(block, order));

    // Moved into a new block, and over one that held rows of its own.
    RowBlock moved(std::move(block));
    QCOMPARE(block.rowCount(), size_t(0));
    QVERIFY(readsAll(moved, order));
    RowBlock other(1);
    other.addRow();
    other.setText(0, "replaced");
    other = std::move(moved);
    QVERIFY(readsAll(other, order));
}

QTEST_GUILESS_MAIN(tst_row_block)
#include "tst_row_block.moc"
