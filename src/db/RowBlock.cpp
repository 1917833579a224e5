/*
 * Holds a list's rows as fixed-width runs of 32-bit references, apart from the texts they point
 * to. A reference is either empty, the place of a text in the block's byte pieces, or, with the
 * shared bit set, an index into a table of values that many cells use. While a list is built, a
 * hash table finds shared values again; finish() drops it, and reading goes through the references
 * alone. Row and byte pieces begin small and grow into whole chunks. Freed memory goes to a
 * process-wide store under one lock, from which the next block takes it.
 */
#include "db/RowBlock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// Freed chunks kept for the next blocks: a list that is filled again and
// again (every keystroke of a search) then writes into memory it already
// has, instead of faulting in fresh pages.
constexpr size_t kSpareChunks = 16;
// So are the larger pieces a list's start grows through on its way to a
// chunk (64 KB to 1 MB; a few of each size), which the allocator would
// otherwise take fresh from the system each time.
constexpr size_t kSparePieceBytes = size_t(64) << 10;
// Counts the pieces of all sizes together. A ninth one is freed.
constexpr size_t kSparePieces = 8;

struct Spare {
    // Also guards the contents of the two tables behind keptSlots() and keptSharedRoom(), which
    // live outside this struct.
    std::mutex lock;
    // Each is exactly kChunkBytes long, so no size is kept; the pieces below vary and carry
    // theirs.
    std::vector<char*> chunks;
    std::vector<std::pair<char*, size_t>> pieces;
};

// Made once and never destroyed, so that the pieces it keeps stay reachable
// until the process ends and the system takes them back: a static object
// would be destroyed at exit and drop their addresses without freeing them.
Spare& spare() {
    static Spare* const kept = new Spare;
    return *kept;
}

// A table a block builds with and leaves for the next one (kept under the
// spare memory's lock): taken as it was left, given back when it has more
// room than the one kept.
template <typename T> std::vector<T> takeKept(std::vector<T>& kept) {
    std::vector<T> taken;
    const std::lock_guard<std::mutex> locked(spare().lock);
    // The swap leaves an empty vector behind, so two blocks built at the same time can't get the
    // same table; the second starts with none.
    taken.swap(kept);
    return taken;
}

template <typename T> void keepLarger(std::vector<T>& kept, std::vector<T>& given) {
    const std::lock_guard<std::mutex> locked(spare().lock);
    // After the swap `given` holds the smaller table that was kept before, and the caller gets rid
    // of it once the lock is released. The elements move along with the room, so whoever takes the
    // table must expect old contents.
    if (given.capacity() > kept.capacity())
        kept.swap(given);
}

// Maps twice the size and cuts off what lies around the aligned part. The size must be a power of
// two and a multiple of the page size for the mask and the cuts to work.
char* mapChunk(size_t bytes) {
#if defined(__linux__)
    // Aligned to its size, so that the system can back it with one large
    // page: one fault instead of 512.
    void* mapped =
        mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char* start = static_cast<char*>(mapped);
    // Rounds up to the next multiple of the size. With a size of 0x10000 and a start of 0x23000
    // this gives 0x30000; 0xD000 bytes are cut in front and 0x3000 behind, which leaves 0x30000 to
    // 0x40000.
    char* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + bytes - 1) &
                                            ~uintptr_t(bytes - 1));
    if (aligned > start)
        munmap(start, size_t(aligned - start));
    if (char* end = start + 2 * bytes; end > aligned + bytes)
        munmap(aligned + bytes, size_t(end - (aligned + bytes)));
#if defined(MADV_HUGEPAGE)
    // A hint whose result doesn't matter: if the system declines, the chunk works with ordinary
    // pages.
    madvise(aligned, bytes, MADV_HUGEPAGE);
#endif
    return aligned;
#else
    char* chunk = static_cast<char*>(std::malloc(bytes));
    if (!chunk)
        throw std::bad_alloc();
    return chunk;
#endif
}

void unmapChunk(char* chunk, size_t bytes) {
#if defined(__linux__)
    // munmap needs the length, so the caller must pass the size the chunk was mapped with.
    munmap(chunk, bytes);
#else
    (void)bytes;
    std::free(chunk);
#endif
}

} // namespace

// A row is the cells, one tag and the help texts: 5 columns with 2 help columns make 8 references,
// or 32 bytes. At least one column is assumed, and there are never more help columns than columns.
// The initialisers use one another, so the members have to be declared in this order.
RowBlock::RowBlock(int columns, int helpColumns)
    : m_columns(std::max(columns, 1)), m_helpColumns(std::clamp(helpColumns, 0, m_columns)),
      m_stride(size_t(m_columns) + 1 + size_t(m_helpColumns)),
      m_rowsPerPiece(kChunkBytes / (m_stride * sizeof(quint32))) {}

// The source keeps its column layout but gives up its rows and counters, and so becomes an empty
// block. m_last stays right in the new block because the pieces themselves don't move.
RowBlock::RowBlock(RowBlock&& other) noexcept
    : m_columns(other.m_columns), m_helpColumns(other.m_helpColumns), m_stride(other.m_stride),
      m_rows(std::exchange(other.m_rows, 0)), m_rowsPerPiece(other.m_rowsPerPiece),
      m_rowCapacity(std::exchange(other.m_rowCapacity, 0)),
      m_last(std::exchange(other.m_last, nullptr)), m_rowPieces(std::move(other.m_rowPieces)),
      m_bytePieces(std::move(other.m_bytePieces)), m_byteUsed(std::exchange(other.m_byteUsed, 0)),
      m_byteCapacity(std::exchange(other.m_byteCapacity, 0)), m_shared(std::move(other.m_shared)),
      m_slots(std::move(other.m_slots)), m_keys(std::move(other.m_keys)),
      m_slotsUsed(std::exchange(other.m_slotsUsed, 0)) {
    // Pieces are bare pointers without an owner of their own. If both blocks listed them, both
    // destructors would give them back.
    other.m_rowPieces.clear();
    other.m_bytePieces.clear();
}

RowBlock& RowBlock::operator=(RowBlock&& other) noexcept {
    // Without this test, assigning a block to itself would give away the memory it is about to
    // keep.
    if (this != &other) {
        // Must come before the lists are overwritten, as they hold the only addresses of the old
        // pieces.
        freePieces();
        m_columns = other.m_columns;
        m_helpColumns = other.m_helpColumns;
        m_stride = other.m_stride;
        m_rows = std::exchange(other.m_rows, 0);
        m_rowsPerPiece = other.m_rowsPerPiece;
        m_rowCapacity = std::exchange(other.m_rowCapacity, 0);
        m_last = std::exchange(other.m_last, nullptr);
        m_rowPieces = std::move(other.m_rowPieces);
        m_bytePieces = std::move(other.m_bytePieces);
        m_byteUsed = std::exchange(other.m_byteUsed, 0);
        m_byteCapacity = std::exchange(other.m_byteCapacity, 0);
        m_shared = std::move(other.m_shared);
        m_slots = std::move(other.m_slots);
        m_keys = std::move(other.m_keys);
        m_slotsUsed = std::exchange(other.m_slotsUsed, 0);
        other.m_rowPieces.clear();
        other.m_bytePieces.clear();
    }
    return *this;
}

RowBlock::~RowBlock() {
    freePieces();
}

// --- memory

RowBlock::Piece RowBlock::takePiece(size_t bytes) {
    // The size decides where memory comes from: exactly kChunkBytes is mapped, anything else is
    // allocated with malloc. givePiece() goes by the same test, so a piece's capacity must never
    // be altered, or it would be released the wrong way. Memory taken from the store still holds
    // its old bytes.
    if (bytes != kChunkBytes) {
        if (bytes >= kSparePieceBytes) {
            Spare& kept = spare();
            const std::lock_guard<std::mutex> locked(kept.lock);
            const auto found =
                std::find_if(kept.pieces.begin(), kept.pieces.end(),
                             [bytes](const auto& piece) { return piece.second == bytes; });
            // Just an exact match is taken; a larger spare piece is left for a request of its own
            // size.
            if (found != kept.pieces.end()) {
                char* data = found->first;
                kept.pieces.erase(found);
                return {data, bytes};
            }
        }
        char* data = static_cast<char*>(std::malloc(bytes));
        if (!data)
            throw std::bad_alloc();
        return {data, bytes};
    }
    {
        // The inner scope ends the lock before mapChunk(), so other threads don't wait for the
        // system calls.
        Spare& kept = spare();
        const std::lock_guard<std::mutex> locked(kept.lock);
        if (!kept.chunks.empty()) {
            char* chunk = kept.chunks.back();
            kept.chunks.pop_back();
            return {chunk, bytes};
        }
    }
    return {mapChunk(bytes), bytes};
}

void RowBlock::givePiece(Piece piece) {
    if (!piece.data)
        return;
    if (piece.capacity != kChunkBytes) {
        // A piece of 4,096 bytes goes straight back to the allocator, one of 65,536 is kept while
        // there is room.
        if (piece.capacity >= kSparePieceBytes) {
            Spare& kept = spare();
            const std::lock_guard<std::mutex> locked(kept.lock);
            if (kept.pieces.size() < kSparePieces) {
                kept.pieces.emplace_back(piece.data, piece.capacity);
                return;
            }
        }
        std::free(piece.data);
        return;
    }
    {
        Spare& kept = spare();
        const std::lock_guard<std::mutex> locked(kept.lock);
        if (kept.chunks.size() < kSpareChunks) {
            kept.chunks.push_back(piece.data);
            return;
        }
    }
    unmapChunk(piece.data, piece.capacity);
}

void RowBlock::releaseSpareChunks() {
    std::vector<char*> chunks;
    {
        Spare& kept = spare();
        const std::lock_guard<std::mutex> locked(kept.lock);
        // Takes the whole list under the lock and unmaps afterwards, so blocks in other threads
        // can go on meanwhile.
        chunks.swap(kept.chunks);
    }
    for (char* chunk : chunks)
        unmapChunk(chunk, kChunkBytes);
}

void RowBlock::releaseSpare() {
    // Called before the lock is taken below: it locks the same mutex, which a thread must not lock
    // twice.
    releaseSpareChunks();
    std::vector<std::pair<char*, size_t>> pieces;
    std::vector<Slot> table;
    std::vector<Shared> room;
    {
        Spare& kept = spare();
        const std::lock_guard<std::mutex> locked(kept.lock);
        pieces.swap(kept.pieces);
        // The two tables are declared outside the scope, so their memory is freed at the end of
        // the function, after the lock is released.
        table.swap(keptSlots());
        room.swap(keptSharedRoom());
    }
    for (const auto& piece : pieces)
        std::free(piece.first);
}

// Leaves the counters and m_last as they were. The move assignment overwrites them right
// afterwards, and the destructor has no more use for them.
void RowBlock::freePieces() {
    for (const Piece& piece : m_rowPieces)
        givePiece(piece);
    for (const Piece& piece : m_bytePieces)
        givePiece(piece);
    m_rowPieces.clear();
    m_bytePieces.clear();
    if (m_shared.capacity() > 0) {
        // The values are destroyed here, before the lock, and what is passed on is empty room.
        // takeSharedRoom() relies on that, because the index of a shared value is its position in
        // the vector.
        m_shared.clear();
        keepLarger(keptSharedRoom(), m_shared);
    }
}

std::vector<RowBlock::Shared>& RowBlock::keptSharedRoom() {
    static std::vector<Shared> kept;
    return kept;
}

void RowBlock::takeSharedRoom() {
    m_shared = takeKept(keptSharedRoom());
    if (m_shared.capacity() == 0)
        m_shared.reserve(256);
}

// --- building

void RowBlock::growRows() {
    // Gives a list 64 rows, then four times as many at each step up to a whole chunk. With 5,000
    // rows to a chunk the steps are 64, 256, 1,024, 4,096 and 5,000. Addresses of rows taken
    // before such a step are no longer valid, since the old piece is given back.
    if (!m_rowPieces.empty() && m_rowCapacity < m_rowsPerPiece) {
        // The first piece of a list still small: it grows in place of itself
        // until it is a whole chunk, so that a short list stays small.
        const size_t rows = std::min(m_rowCapacity * 4, m_rowsPerPiece);
        // The last step asks for kChunkBytes itself, not for the bytes the rows fill: the division
        // in the constructor may leave a remainder, and another size would not be treated as a
        // chunk.
        Piece grown =
            takePiece(rows == m_rowsPerPiece ? kChunkBytes : rows * m_stride * sizeof(quint32));
        std::memcpy(grown.data, m_rowPieces.front().data, m_rows * m_stride * sizeof(quint32));
        givePiece(m_rowPieces.front());
        m_rowPieces.front() = grown;
        m_rowCapacity = rows;
        return;
    }
    if (m_rowPieces.empty()) {
        const size_t rows = std::min<size_t>(64, m_rowsPerPiece);
        m_rowPieces.push_back(
            takePiece(rows == m_rowsPerPiece ? kChunkBytes : rows * m_stride * sizeof(quint32)));
        m_rowCapacity = rows;
        return;
    }
    // From here on whole chunks are added and the rows already there stay where they are.
    m_rowPieces.push_back(takePiece(kChunkBytes));
    m_rowCapacity += m_rowsPerPiece;
}

// Appends a text to the last byte piece and answers its reference. The text must not lie in this
// block's own pieces, because a piece may be given back before the bytes are copied.
quint32 RowBlock::storeSlow(std::string_view utf8) {
    // A length below 255 in one byte, a longer one after the mark 255.
    const size_t length = utf8.size();
    // A text of 254 bytes takes 255. One of 300 takes 305: the mark, four bytes of length and the
    // text.
    const size_t needed = length + (length < 255 ? 1 : 5);
    if (needed > kChunkBytes) {
        // A text longer than a chunk has a piece of its own; the next text
        // starts a new chunk.
        m_bytePieces.push_back(takePiece(needed));
        m_byteUsed = 0;
        m_byteCapacity = needed;
    } else if (m_byteUsed + needed > m_byteCapacity) {
        // The first piece grows until it is a whole chunk, while the text
        // still fits into one beside what it holds.
        if (m_bytePieces.size() == 1 && m_byteCapacity < kChunkBytes &&
            m_byteUsed + needed <= kChunkBytes) {
            // With 4,096 bytes of which 4,000 are used, a text needing 200 leads to 16,384. The
            // contents keep their offsets and the piece its index, so references already given out
            // stay right.
            size_t capacity = m_byteCapacity;
            while (capacity < m_byteUsed + needed)
                capacity *= 4;
            capacity = std::min(capacity, kChunkBytes);
            Piece grown = takePiece(capacity);
            std::memcpy(grown.data, m_bytePieces.front().data, m_byteUsed);
            givePiece(m_bytePieces.front());
            m_bytePieces.front() = grown;
            m_byteCapacity = capacity;
        } else {
            m_bytePieces.push_back(
                takePiece(m_bytePieces.empty() ? std::max<size_t>(4096, needed) : kChunkBytes));
            m_byteUsed = 0;
            m_byteCapacity = m_bytePieces.back().capacity;
        }
    }
    // A reference holds the piece above the offset's bits and below the
    // shared mark.
    if ((m_bytePieces.size() - 1) >= (size_t(kSharedBit) >> kOffsetBits))
        throw std::length_error("the list's texts need more room than a block can address");
    char* at = m_bytePieces.back().data + m_byteUsed;
    // Piece index in the upper bits, offset in the lower. A text with a piece of its own starts at
    // offset 0, so its length never has to fit into the offset's bits.
    const quint32 ref = quint32((m_bytePieces.size() - 1) << kOffsetBits) | quint32(m_byteUsed);
    if (length < 255) {
        *at++ = char(length);
    } else {
        *at++ = char(255);
        const quint32 size = quint32(length);
        std::memcpy(at, &size, sizeof size);
        at += sizeof size;
    }
    std::memcpy(at, utf8.data(), length);
    m_byteUsed += needed;
    return ref;
}

// Reads back what storeSlow() wrote. The view points into the piece and is valid until that piece
// grows or is given back.
std::string_view RowBlock::stored(quint32 ref) const {
    const Piece& piece = m_bytePieces[ref >> kOffsetBits];
    const char* at = piece.data + (ref & ((quint32(1) << kOffsetBits) - 1));
    // The cast matters where char is signed: a length of 200 would otherwise be read as -56.
    size_t length = quint8(*at++);
    if (length == 255) {
        quint32 size = 0;
        // Copied, not read through a pointer, because the length can lie at any address, aligned
        // or not.
        std::memcpy(&size, at, sizeof size);
        at += sizeof size;
        length = size;
    }
    return {at, length};
}

quint32 RowBlock::add(Shared value) {
    if (m_shared.capacity() == 0)
        takeSharedRoom();
    m_shared.push_back(std::move(value));
    // The index comes back without the shared bit, which a cell needs in addition to be read as
    // shared.
    return quint32(m_shared.size() - 1);
}

quint64 RowBlock::tailHash(std::string_view tail) {
    // The bytes beyond a long key's head, eight at a time, mixed.
    constexpr quint64 kMul = 0x9E3779B97F4A7C15ull;
    // Starting with the length makes tails of different lengths start differently. A tail of 20
    // bytes takes two rounds of the loop and leaves 4 bytes for the last step. The multiplication
    // is meant to wrap at 64 bits.
    quint64 hash = tail.size();
    const char* at = tail.data();
    size_t left = tail.size();
    while (left >= 8) {
        quint64 next = 0;
        std::memcpy(&next, at, 8);
        hash = (hash ^ next) * kMul;
        hash ^= hash >> 29;
        at += 8;
        left -= 8;
    }
    hash = (hash ^ word(at, left)) * kMul;
    return hash ^ (hash >> 29);
}

std::vector<RowBlock::Slot>& RowBlock::keptSlots() {
    static std::vector<Slot> kept;
    return kept;
}

std::vector<RowBlock::Slot> RowBlock::takeSlots() {
    std::vector<Slot> table = takeKept(keptSlots());
    // The kept table still has the entries of an earlier block, whose ids mean nothing here, so
    // all slots are emptied. Its size stays, which spares the new block the steps of growing.
    std::fill(table.begin(), table.end(), Slot{{{0, 0}, 0}, kEmpty, 0, 0, 0});
    return table;
}

// Enters a shared value under its key, in the first free slot from the hash onwards. Nothing here
// checks whether the key is already present, so the caller must have looked first.
void RowBlock::keepShared(const Key& key, int table, std::string_view text, quint32 id) {
    if (m_slots.empty())
        m_slots = takeSlots();
    // Keeps the table at most half full, so the search for a free slot ends. With 64 slots the
    // 32nd entry still fits and the 33rd doubles the table. Sizes start at 64 and double, which
    // keeps them powers of two, as the mask requires.
    if ((m_slotsUsed + 1) * 2 > m_slots.size()) {
        std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2),
                              Slot{{{0, 0}, 0}, kEmpty, 0, 0, 0});
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.id == kEmpty)
                continue;
            // Each entry needs a new place because the mask has grown: hash 70 starts at slot 6 of
            // 64 but at slot 70 of 128.
            size_t at = slot.key.hash & mask;
            while (m_slots[at].id != kEmpty)
                at = (at + 1) & mask;
            m_slots[at] = slot;
        }
    }
    const size_t mask = m_slots.size() - 1;
    size_t at = key.hash & mask;
    while (m_slots[at].id != kEmpty)
        at = (at + 1) & mask;
    quint32 keyAt = 0;
    // Longer texts have their bytes copied to m_keys. The slot holds an offset and not a pointer,
    // since m_keys may move when it grows.
    if (text.size() > 16) {
        keyAt = quint32(m_keys.size());
        m_keys.append(text);
    }
    m_slots[at] = Slot{key, id, keyAt, quint32(text.size()), table};
    ++m_slotsUsed;
}

// --- reading

QString RowBlock::text(size_t row, int column) const {
    if (column < 0 || column >= m_columns)
        return {};
    // The column is checked above, the row is not: the caller must pass one that exists.
    const quint32 cell = ref(row, column);
    if (cell == kEmpty)
        return {};
    // The empty mark is ruled out first, so it is never taken for a reference. A shared text is at
    // hand as a QString; one of the cell's own is decoded from UTF-8 at each call.
    if (cell & kSharedBit)
        return m_shared[cell & ~kSharedBit].text;
    const std::string_view utf8 = stored(cell);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QVariant RowBlock::cellTag(size_t row, int column) const {
    if (column < 0 || column >= m_columns)
        return {};
    const quint32 cell = ref(row, column);
    // A cell with a text of its own has no place for a tag and gives an invalid QVariant.
    if (cell == kEmpty || !(cell & kSharedBit))
        return {};
    return m_shared[cell & ~kSharedBit].tag;
}

QString RowBlock::tag(size_t row) const {
    // The tag follows the last cell: with 5 columns and 2 help columns the cells are 0 to 4, the
    // tag is 5 and the help texts are 6 and 7. It is read without a test for the shared bit, so it
    // must be stored as a text of its own.
    const quint32 cell = ref(row, m_columns);
    if (cell == kEmpty)
        return {};
    const std::string_view utf8 = stored(cell);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString RowBlock::help(size_t row, int column) const {
    if (column < 0 || column >= m_helpColumns)
        return {};
    const quint32 cell = ref(row, m_columns + 1 + column);
    if (cell == kEmpty)
        return {};
    const std::string_view utf8 = stored(cell);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

bool RowBlock::sharedId(size_t row, int column, quint32& id) const {
    if (column < 0 || column >= m_columns)
        return false;
    const quint32 cell = ref(row, column);
    if (cell == kEmpty || !(cell & kSharedBit))
        return false;
    // Written just when the answer is true. Two cells with the same id use the same entry, so they
    // can be compared without their texts.
    id = cell & ~kSharedBit;
    return true;
}

// Copies references only, the texts and shared values stay in place. `order` holds old row
// numbers, each of which must exist; rows it leaves out are gone afterwards and rows it repeats
// appear repeatedly. If memory runs out during the copying, this block is still unchanged.
void RowBlock::reorder(const std::vector<int>& order) {
    RowBlock sorted(m_columns, m_helpColumns);
    const size_t rowBytes = m_stride * sizeof(quint32);
    for (const int row : order) {
        sorted.addRow();
        std::memcpy(sorted.m_last, rowAt(size_t(row)), rowBytes);
    }
    // The old pieces can go only now, as the loop above was reading from them.
    for (const Piece& piece : m_rowPieces)
        givePiece(piece);
    m_rowPieces = std::move(sorted.m_rowPieces);
    // Keeps the destructor of `sorted` from giving back the pieces this block has just taken over.
    sorted.m_rowPieces.clear();
    m_rowCapacity = sorted.m_rowCapacity;
    m_rows = sorted.m_rows;
    m_last = m_rows > 0 ? rowAt(m_rows - 1) : nullptr;
}

// Ends the building. The cells don't need the hash table, but a shared value added later would not
// be recognised as one entered before.
void RowBlock::finish() {
    if (m_slotsUsed > 0)
        keepLarger(keptSlots(), m_slots);
    // Swapping with a temporary gives the memory back, which clear() would not do. This also frees
    // the smaller table that keepLarger() may have handed over in exchange.
    std::vector<Slot>().swap(m_slots);
    std::string().swap(m_keys);
    m_slotsUsed = 0;
}
