#pragma once

// The rows of a large list kept compactly: a text that is a row's own (a
// name, a chip number, the GUID of its row tag) stays in the engine's UTF-8
// inside one growing buffer, and a text that many rows share (a genre, a
// state, a breed, a day with its sort key) is made once and referred to by a
// number. A row of the animal list then holds about a hundred bytes and no
// allocation of its own; a cell becomes a QString only when it is shown or
// asked for.
//
// The block is built row by row (addRow, then the setters fill the last row)
// and read by row and column; an empty text costs nothing. The first
// `helpColumns` columns may carry a help text of each row's own (shown when
// the pointer rests on the cell).

#include <QString>
#include <QVariant>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class RowBlock {
public:
    // A text shared by many rows, with the cell tag that goes with it.
    struct Shared {
        QString text;
        QVariant tag;
    };

    explicit RowBlock(int columns = 1, int helpColumns = 0);
    RowBlock(RowBlock&&) noexcept;
    RowBlock& operator=(RowBlock&&) noexcept;
    ~RowBlock();
    RowBlock(const RowBlock&) = delete;
    RowBlock& operator=(const RowBlock&) = delete;

    int columnCount() const { return m_columns; }
    size_t rowCount() const { return m_rows; }

    // --- building

    // Appends a row of empty cells without a tag.
    void addRow();
    // A cell of the last row kept as its own text.
    void setText(int column, std::string_view utf8);
    // The last row's tag, a text (the record's GUID).
    void setTag(std::string_view utf8);
    // The help text of a cell of the last row (a column below helpColumns).
    void setHelp(int column, std::string_view utf8);
    // A cell of the last row set to shared value `id`.
    void setShared(int column, quint32 id);
    // The id of the text `key` in table `table` (a column's, as a rule), the
    // shared value made by `make(key)` when the table meets it first.
    template <typename Make> quint32 shared(int table, std::string_view key, Make&& make) {
        if (size_t(table) >= m_tables.size())
            m_tables.resize(size_t(table) + 1);
        Table& found = m_tables[size_t(table)];
        const auto it = found.find(key);
        if (it != found.end())
            return it->second;
        const quint32 id = add(make(key));
        found.emplace(std::string(key), id);
        return id;
    }
    // A shared value of its own; answers its id.
    quint32 add(Shared value);

    // --- reading

    QString text(size_t row, int column) const;
    // The cell's tag: its shared value's, else none.
    QVariant cellTag(size_t row, int column) const;
    QString tag(size_t row) const;
    QString help(size_t row, int column) const;
    // The id of the cell's shared value; false for a cell of its own text.
    bool sharedId(size_t row, int column, quint32& id) const;
    size_t sharedCount() const { return m_shared.size(); }

    // Puts the rows into `order` (new position -> old row).
    void reorder(const std::vector<int>& order);
    // The tables for building are not needed once the block is shown.
    void finish();

private:
    static constexpr quint32 kEmpty = 0xFFFFFFFFu;
    static constexpr quint32 kSharedBit = 0x80000000u;

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    using Table = std::unordered_map<std::string, quint32, Hash, std::equal_to<>>;

    // The rows and their texts grow in pieces, never copied to grow: a list
    // of 100,000 rows touches its memory once.
    static constexpr size_t kRowsPerPiece = 4096;
    static constexpr size_t kPieceBytes = size_t(1) << 20; // at most, a longer text has its own
    static constexpr int kOffsetBits = 20;

    quint32 store(std::string_view utf8);
    std::string_view stored(quint32 ref) const;
    quint32 ref(size_t row, int slot) const {
        return m_refs[row / kRowsPerPiece][(row % kRowsPerPiece) * m_stride + size_t(slot)];
    }
    quint32& last(int slot) {
        std::vector<quint32>& piece = m_refs.back();
        return piece[piece.size() - m_stride + size_t(slot)];
    }

    int m_columns;
    int m_helpColumns;
    size_t m_stride; // the columns, the tag and the help texts
    size_t m_rows = 0;
    std::vector<std::vector<quint32>> m_refs;
    std::vector<std::vector<char>> m_bytes;
    std::vector<Shared> m_shared;
    std::vector<Table> m_tables;
};
