#include "db/RowBlock.h"

#include <algorithm>
#include <cstring>

RowBlock::RowBlock(int columns, int helpColumns)
    : m_columns(std::max(columns, 1)), m_helpColumns(std::clamp(helpColumns, 0, m_columns)),
      m_stride(size_t(m_columns) + 1 + size_t(m_helpColumns)) {}

RowBlock::RowBlock(RowBlock&&) noexcept = default;
RowBlock& RowBlock::operator=(RowBlock&&) noexcept = default;
RowBlock::~RowBlock() = default;

void RowBlock::addRow() {
    if (m_rows % kRowsPerPiece == 0) {
        m_refs.emplace_back();
        if (m_rows > 0) // a large list: the next piece whole at once
            m_refs.back().reserve(kRowsPerPiece * m_stride);
    }
    m_refs.back().insert(m_refs.back().end(), m_stride, kEmpty);
    ++m_rows;
}

quint32 RowBlock::store(std::string_view utf8) {
    if (utf8.empty())
        return kEmpty;
    // A length below 255 in one byte, a longer one after the mark 255.
    const size_t length = utf8.size();
    const size_t needed = length + (length < 255 ? 1 : 5);
    if (m_bytes.empty() || m_bytes.back().size() + needed > kPieceBytes) {
        m_bytes.emplace_back();
        if (m_bytes.size() > 1)
            m_bytes.back().reserve(std::max(kPieceBytes, needed));
    }
    std::vector<char>& piece = m_bytes.back();
    const quint32 at = quint32((m_bytes.size() - 1) << kOffsetBits) | quint32(piece.size());
    if (length < 255) {
        piece.push_back(char(length));
    } else {
        piece.push_back(char(255));
        const quint32 size = quint32(length);
        const char* bytes = reinterpret_cast<const char*>(&size);
        piece.insert(piece.end(), bytes, bytes + sizeof size);
    }
    piece.insert(piece.end(), utf8.begin(), utf8.end());
    return at;
}

std::string_view RowBlock::stored(quint32 ref) const {
    const std::vector<char>& piece = m_bytes[ref >> kOffsetBits];
    const char* at = piece.data() + (ref & ((quint32(1) << kOffsetBits) - 1));
    size_t length = quint8(*at++);
    if (length == 255) {
        quint32 size = 0;
        std::memcpy(&size, at, sizeof size);
        at += sizeof size;
        length = size;
    }
    return {at, length};
}

void RowBlock::setText(int column, std::string_view utf8) {
    last(column) = store(utf8);
}

void RowBlock::setTag(std::string_view utf8) {
    last(m_columns) = store(utf8);
}

void RowBlock::setHelp(int column, std::string_view utf8) {
    if (column >= 0 && column < m_helpColumns)
        last(m_columns + 1 + column) = store(utf8);
}

void RowBlock::setShared(int column, quint32 id) {
    last(column) = id | kSharedBit;
}

quint32 RowBlock::add(Shared value) {
    m_shared.push_back(std::move(value));
    return quint32(m_shared.size() - 1);
}

QString RowBlock::text(size_t row, int column) const {
    if (column < 0 || column >= m_columns)
        return {};
    const quint32 cell = ref(row, column);
    if (cell == kEmpty)
        return {};
    if (cell & kSharedBit)
        return m_shared[cell & ~kSharedBit].text;
    const std::string_view utf8 = stored(cell);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QVariant RowBlock::cellTag(size_t row, int column) const {
    if (column < 0 || column >= m_columns)
        return {};
    const quint32 cell = ref(row, column);
    if (cell == kEmpty || !(cell & kSharedBit))
        return {};
    return m_shared[cell & ~kSharedBit].tag;
}

QString RowBlock::tag(size_t row) const {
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
    id = cell & ~kSharedBit;
    return true;
}

void RowBlock::reorder(const std::vector<int>& order) {
    std::vector<std::vector<quint32>> sorted;
    for (size_t position = 0; position < order.size(); ++position) {
        if (position % kRowsPerPiece == 0) {
            sorted.emplace_back();
            sorted.back().reserve(std::min(kRowsPerPiece, order.size() - position) * m_stride);
        }
        const size_t row = size_t(order[position]);
        const auto from =
            m_refs[row / kRowsPerPiece].begin() + std::ptrdiff_t((row % kRowsPerPiece) * m_stride);
        sorted.back().insert(sorted.back().end(), from, from + std::ptrdiff_t(m_stride));
    }
    m_refs.swap(sorted);
}

void RowBlock::finish() {
    std::vector<Table>().swap(m_tables);
}
