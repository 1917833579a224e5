#include "db/RowBlock.h"

#include <algorithm>
#include <cstring>

RowBlock::RowBlock(int columns)
    : m_columns(std::max(columns, 1)), m_stride(size_t(m_columns) + 1) {}

RowBlock::RowBlock(RowBlock&&) noexcept = default;
RowBlock& RowBlock::operator=(RowBlock&&) noexcept = default;
RowBlock::~RowBlock() = default;

void RowBlock::reserve(size_t rows, size_t bytesPerRow) {
    m_refs.reserve(rows * m_stride);
    m_bytes.reserve(rows * bytesPerRow);
}

void RowBlock::addRow() {
    m_refs.insert(m_refs.end(), m_stride, kEmpty);
}

quint32 RowBlock::store(std::string_view utf8) {
    if (utf8.empty())
        return kEmpty;
    // A length below 255 in one byte, a longer one after the mark 255.
    const quint32 at = quint32(m_bytes.size());
    const size_t length = utf8.size();
    if (length < 255) {
        m_bytes.push_back(char(length));
    } else {
        m_bytes.push_back(char(255));
        const quint32 size = quint32(length);
        const char* bytes = reinterpret_cast<const char*>(&size);
        m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof size);
    }
    m_bytes.insert(m_bytes.end(), utf8.begin(), utf8.end());
    return at;
}

std::string_view RowBlock::stored(quint32 ref) const {
    const char* at = m_bytes.data() + ref;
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
    std::vector<quint32> sorted;
    sorted.reserve(m_refs.size());
    for (const int row : order) {
        const auto from = m_refs.begin() + std::ptrdiff_t(size_t(row) * m_stride);
        sorted.insert(sorted.end(), from, from + std::ptrdiff_t(m_stride));
    }
    m_refs.swap(sorted);
}

void RowBlock::finish() {
    std::vector<Table>().swap(m_tables);
    m_refs.shrink_to_fit();
    m_bytes.shrink_to_fit();
}
