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

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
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
    void addRow() {
        if (m_rows == m_rowCapacity)
            growRows();
        m_last = rowAt(m_rows);
        std::fill_n(m_last, m_stride, kEmpty);
        ++m_rows;
    }
    // A cell of the last row kept as its own text.
    void setText(int column, std::string_view utf8) { m_last[column] = store(utf8); }
    // The last row's tag, a text (the record's GUID).
    void setTag(std::string_view utf8) { m_last[m_columns] = store(utf8); }
    // The help text of a cell of the last row (a column below helpColumns).
    void setHelp(int column, std::string_view utf8) {
        if (column >= 0 && column < m_helpColumns)
            m_last[m_columns + 1 + column] = store(utf8);
    }
    // A cell of the last row set to shared value `id`.
    void setShared(int column, quint32 id) { m_last[column] = id | kSharedBit; }
    // The id of the text `key` in table `table` (a column's, as a rule), the
    // shared value made by `make(key)` when the table meets it first.
    template <typename Make> quint32 shared(int table, std::string_view key, Make&& make) {
        const Key found = keyOf(table, key);
        quint32 id = findShared(found, table, key);
        if (id == kEmpty) {
            id = add(make(key));
            keepShared(found, table, key, id);
        }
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

    // The memory of freed blocks is kept for the next ones (up to a bound)
    // and handed back to the system here.
    static void releaseSpare();
    // The same for the chunks alone: the pieces a list's start grows through,
    // the table of shared texts and the room of their values (a few MB) stay,
    // so that the first fill after a pause does not take them fresh from the
    // system, page by page.
    static void releaseSpareChunks();

private:
    static constexpr quint32 kEmpty = 0xFFFFFFFFu;
    static constexpr quint32 kSharedBit = 0x80000000u;
    static constexpr int kOffsetBits = 21;
    // Rows and texts live in chunks of this size (a large page where the
    // system has them): filling fresh memory costs a page fault per 4 KiB,
    // which on some machines is more than reading the row from the engine.
    static constexpr size_t kChunkBytes = size_t(1) << kOffsetBits;

    // A piece of memory: a chunk, or a smaller one for the start of a small
    // list (or a text longer than a chunk).
    struct Piece {
        char* data = nullptr;
        size_t capacity = 0;
    };
    static Piece takePiece(size_t bytes);
    static void givePiece(Piece piece);

    // A shared text's key as the table compares it: its first 16 bytes in
    // two words (most keys, a genre, a state or a day, are no longer) and a
    // hash of the whole key with its table.
    struct Key {
        quint64 head[2];
        quint64 hash;
    };
    // A shared text's place: its key, its table, its id and, for a key
    // longer than the head, where the whole key lies in the key bytes.
    struct Slot {
        Key key;
        quint32 id;
        quint32 keyAt;
        quint32 keyLength;
        int table;
    };

    // Up to 8 bytes as one word. Two overlapping reads cover every byte, so
    // that with the length the word tells the bytes apart.
    static quint64 word(const char* at, size_t length) {
        if (length >= 4) {
            quint32 first = 0;
            quint32 last = 0;
            std::memcpy(&first, at, 4);
            std::memcpy(&last, at + length - 4, 4);
            return first | (quint64(last) << 32);
        }
        if (length == 0)
            return 0;
        return quint64(quint8(at[0])) | (quint64(quint8(at[length / 2])) << 8) |
               (quint64(quint8(at[length - 1])) << 16);
    }
    static Key keyOf(int table, std::string_view key) {
        constexpr quint64 kMul = 0x9E3779B97F4A7C15ull;
        const size_t length = key.size();
        Key made{{0, 0}, 0};
        if (length <= 8) {
            made.head[0] = word(key.data(), length);
        } else {
            std::memcpy(&made.head[0], key.data(), 8);
            if (length <= 16)
                made.head[1] = word(key.data() + 8, length - 8);
            else
                std::memcpy(&made.head[1], key.data() + 8, 8);
        }
        quint64 hash = ((quint64(quint32(table)) << 32) ^ length) * kMul;
        hash = (hash ^ made.head[0]) * kMul;
        hash = (hash ^ made.head[1] ^ (hash >> 29)) * kMul;
        if (length > 16)
            hash ^= tailHash(key.substr(16));
        made.hash = hash ^ (hash >> 32);
        return made;
    }
    static quint64 tailHash(std::string_view tail);
    quint32 findShared(const Key& key, int table, std::string_view text) const {
        if (m_slots.empty())
            return kEmpty;
        const size_t mask = m_slots.size() - 1;
        for (size_t at = key.hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = m_slots[at];
            if (slot.id == kEmpty)
                return kEmpty;
            if (slot.key.hash == key.hash && slot.key.head[0] == key.head[0] &&
                slot.key.head[1] == key.head[1] && slot.keyLength == text.size() &&
                slot.table == table &&
                (text.size() <= 16 ||
                 std::memcmp(m_keys.data() + slot.keyAt, text.data(), text.size()) == 0))
                return slot.id;
        }
    }
    void keepShared(const Key& key, int table, std::string_view text, quint32 id);
    // The table of the last block built, kept for the next one: a large
    // list meets thousands of shared texts, and a fresh table of that size
    // costs more in page faults than its look-ups.
    static std::vector<Slot>& keptSlots(); // under the spare memory's lock
    static std::vector<Slot> takeSlots();  // the kept table, emptied
    // So is the room of the shared values (a large list's thousands of days
    // and breeds): grown afresh, it took its pages from the system in every
    // fill.
    static std::vector<Shared>& keptSharedRoom(); // under the spare memory's lock
    void takeSharedRoom();

    void growRows();
    quint32* rowAt(size_t row) const {
        return reinterpret_cast<quint32*>(m_rowPieces[row / m_rowsPerPiece].data) +
               (row % m_rowsPerPiece) * m_stride;
    }
    quint32 ref(size_t row, int slot) const { return rowAt(row)[slot]; }
    quint32 store(std::string_view utf8) {
        const size_t length = utf8.size();
        if (length == 0)
            return kEmpty;
        if (length < 255 && m_byteUsed + length + 1 <= m_byteCapacity) {
            char* at = m_bytePieces.back().data + m_byteUsed;
            const quint32 ref =
                quint32((m_bytePieces.size() - 1) << kOffsetBits) | quint32(m_byteUsed);
            *at = char(length);
            std::memcpy(at + 1, utf8.data(), length);
            m_byteUsed += length + 1;
            return ref;
        }
        return storeSlow(utf8);
    }
    quint32 storeSlow(std::string_view utf8);
    std::string_view stored(quint32 ref) const;
    void freePieces();

    int m_columns;
    int m_helpColumns;
    size_t m_stride; // the columns, the tag and the help texts
    size_t m_rows = 0;
    size_t m_rowsPerPiece;
    size_t m_rowCapacity = 0;
    quint32* m_last = nullptr;
    std::vector<Piece> m_rowPieces;
    std::vector<Piece> m_bytePieces;
    size_t m_byteUsed = 0;
    size_t m_byteCapacity = 0;
    std::vector<Shared> m_shared;
    // The shared texts met while building: open addressing, a power of two.
    std::vector<Slot> m_slots;
    std::string m_keys;
    size_t m_slotsUsed = 0;
};
