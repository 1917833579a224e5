#include "base/JoinedThread.h"
#include "exchange/ExcelPackage.h"
#include "exchange/ExcelReader.h"
#include "exchange/ExcelSheetScanner.h"
#include "exchange/ExcelUtilities.h"

#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace ExcelReader {

using namespace detail;
using ExcelUtilities::LeadingInteger;

namespace {

std::optional<QDateTime> isoDate(const QString& text) {
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        moment = QDateTime(day, QTime(0, 0), Qt::UTC);
    }
    // The wall-clock value as written, without a time zone.
    return QDateTime(moment.date(), moment.time(), Qt::UTC);
}

bool isNumber(const QString& text) {
    // Plain decimals, as sheets store numbers, are recognised without parsing.
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (i == text.size())
        return digits;
    bool ok = false;
    QLocale::c().toDouble(text, &ok);
    return ok;
}

} // namespace

// ---------------------------------------------------------------- CellMergeInfo

CellMergeInfo::CellMergeInfo(QStringView range) {
    const qsizetype colon = range.indexOf(u':');
    const QStringView first = colon < 0 ? range : range.left(colon);
    QStringView last = colon < 0 ? range : range.mid(colon + 1);
    const qsizetype second = last.indexOf(u':');
    if (second >= 0)
        last = last.left(second);
    Worksheet::CellAddressToIndexes(first, FirstColumn, FirstRow);
    Worksheet::CellAddressToIndexes(last, LastColumn, LastRow);
}

// ---------------------------------------------------------------- Row

const Cell& Row::PopulatedCell(quint32 index) const {
    if (index >= mPopulatedCells.size())
        throw IndexError(QStringLiteral("cell %1 of a row with %2 cells")
                             .arg(index)
                             .arg(mPopulatedCells.size()));
    return mPopulatedCells[index];
}

const Cell* Row::Cell(qint64 column) const {
    const std::shared_ptr<const Worksheet> sheet = mWorksSheetRef.lock();
    return sheet ? sheet->Cell(column, mRowNumber) : nullptr;
}

QString Row::CellValue(qint64 column) const {
    const ExcelReader::Cell* cell = Cell(column);
    return cell ? cell->Value : QString();
}

// ---------------------------------------------------------------- Worksheet

std::shared_ptr<const Row> Worksheet::PopulatedRow(quint32 index) const {
    if (index >= mPopulatedRowArray.size())
        throw IndexError(QStringLiteral("row %1 of a sheet with %2 rows")
                             .arg(index)
                             .arg(mPopulatedRowArray.size()));
    return mPopulatedRowArray[index];
}

const Cell* Worksheet::Cell(qint64 column, qint64 row) const {
    if (column < 0 || column >= Limits::kMaxColumns || row < 0 || row >= Limits::kMaxRows)
        return nullptr;
    const quint64 wanted = key(column + 1, row);
    const auto it = std::lower_bound(mCells.begin(), mCells.end(), wanted,
                                     [](const auto& entry, quint64 k) { return entry.first < k; });
    return it != mCells.end() && it->first == wanted ? it->second : nullptr;
}

QString Worksheet::CellValue(qint64 column, qint64 row) const {
    const ExcelReader::Cell* cell = Cell(column, row);
    return cell ? cell->Value : QString();
}

const CellMergeInfo& Worksheet::CellMergeInfoRecord(qint64 index) const {
    if (index < 0 || index >= qint64(mMergeInfoRecords.size()))
        throw IndexError(
            QStringLiteral("merged range %1 of %2").arg(index).arg(mMergeInfoRecords.size()));
    return *mMergeInfoRecords[size_t(index)];
}

void Worksheet::CellAddressToIndexes(QStringView address, quint16& column, quint32& row) {
    quint16 n = 0; // modulo 65536, as only the low 16 bits reach the result
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar c = address[i].toUpper();
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            const qint64 number = LeadingInteger(address.mid(i)) - 1;
            row = quint32(quint64(number) & 0xFFFFFFFFu);
            column = quint16(n - 1);
            return;
        }
        n = quint16(n * 26 + (c.unicode() - 64));
    }
    column = quint16(n - 1);
}

// ---------------------------------------------------------------- reading a sheet
//
// A sheet is read by two threads: one pulls the XML through the reader and
// cuts it into raw rows (the tokenizer is most of the work), the calling
// thread turns them into rows and cells (shared texts, formats, dates, the
// index) meanwhile. The raw rows pass in small batches through a bounded
// channel, so memory stays flat; events keep the file's order.

namespace {

using Batch = std::vector<RawEvent>;

// One producer, one consumer, at most kDepth batches in between.
class Channel {
public:
    static constexpr size_t kDepth = 8;
    // A batch is sent after this many rows or cells, whichever comes first:
    // what waits between the threads stays small even for very wide rows.
    static constexpr size_t kBatchRows = 256;
    static constexpr size_t kBatchCells = 16'384;

    // False when the consumer has given up: the producer stops.
    bool push(Batch&& batch) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queue.size() < kDepth || m_closed; });
        if (m_closed)
            return false;
        m_queue.push_back(std::move(batch));
        m_changed.notify_all();
        return true;
    }
    // False at the end of the stream.
    bool pop(Batch& batch) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_finished; });
        if (m_queue.empty())
            return false;
        batch = std::move(m_queue.front());
        m_queue.pop_front();
        m_changed.notify_all();
        return true;
    }
    void finish(std::exception_ptr error) {
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_error = std::move(error);
        m_changed.notify_all();
    }
    void close() {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_queue.clear();
        m_changed.notify_all();
    }
    std::exception_ptr error() {
        std::lock_guard lock(m_mutex);
        return m_error;
    }
    // A batch that has been built from goes back to the reading thread,
    // whose next rows reuse its lists: memory that one thread would free and
    // the other allocate again (page by page) stays where it is.
    void giveBack(Batch&& batch) {
        std::lock_guard lock(m_mutex);
        if (m_spare.size() < kDepth)
            m_spare.push_back(std::move(batch));
    }
    // Moves the rows of the batches given back to `pool`. The lists kept for
    // reuse hold no more cells than the batches in the channel may: past
    // that (wide rows once, narrow ones since) they are freed.
    void takeBack(std::vector<RawEvent>& pool) {
        std::lock_guard lock(m_mutex);
        size_t kept = 0;
        for (Batch& batch : m_spare) {
            for (RawEvent& event : batch) {
                kept += event.cells.capacity();
                if (kept > kDepth * kBatchCells) {
                    event.cells = {};
                    event.raw = {};
                }
                pool.push_back(std::move(event));
            }
        }
        m_spare.clear();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_queue;
    std::vector<Batch> m_spare;
    bool m_finished = false;
    bool m_closed = false;
    std::exception_ptr m_error;
};

// Reads one row element into raw cells. `scratch` holds the value of a
// shared-text cell, which is only an index.
void parseRow(QXmlStreamReader& xml, RawEvent& row, size_t expected, QString& scratch) {
    row.cells.reserve(expected);
    row.raw.reserve(expected);
    qint64 previousColumn = 0;
    while (xml.readNextStartElement()) {
        if (!isElement(xml, QLatin1String("c"))) {
            xml.skipCurrentElement();
            continue;
        }
        Cell& cell = row.cells.emplace_back();
        RawCell& raw = row.raw.emplace_back();
        {
            const QXmlStreamAttributes attributes = xml.attributes();
            // The column comes from the address's own letters; a cell without
            // them follows the one before it.
            const auto column = columnOf(attributes.value(QLatin1String("r")), previousColumn);
            if (!column)
                throw ReadError::limit(ReadError::Limit::Columns, Limits::kMaxColumns);
            cell.ColumnNumber = *column;
            raw.content = contentOf(attributes.value(QLatin1String("t")));
            raw.style = styleOf(attributes.value(QLatin1String("s")));
        }
        bool hasInline = false;
        while (xml.readNextStartElement()) {
            if (isElement(xml, QLatin1String("v"))) {
                if (raw.content == Content::Shared) {
                    scratch.clear();
                    appendElementText(xml, scratch);
                    raw.hasSharedIndex = !scratch.isEmpty();
                    raw.sharedIndex = raw.hasSharedIndex ? LeadingInteger(scratch) : 0;
                    continue;
                }
                QString value = elementText(xml);
                if (!hasInline)
                    cell.Value = std::move(value);
            } else if (isElement(xml, QLatin1String("f"))) {
                cell.Formula = elementText(xml);
            } else if (isElement(xml, QLatin1String("is"))) {
                // An inline string's text; in any other cell it is not read.
                QString text = readRichText(xml);
                if (raw.content == Content::Inline) {
                    cell.Value = std::move(text);
                    hasInline = true;
                }
            } else {
                xml.skipCurrentElement();
            }
        }
        previousColumn = cell.ColumnNumber;
    }
}

// The producer: the whole part, as events in file order.
void parseSheet(QXmlStreamReader& xml, SheetStream& stream, Channel& channel) {
    const Package::Entry& device = stream.entry();
    Batch batch;
    size_t rowsInBatch = 0;
    size_t cellsInBatch = 0;
    auto send = [&] {
        if (!batch.empty() && !channel.push(std::move(batch)))
            return false;
        batch = Batch();
        batch.reserve(Channel::kBatchRows);
        rowsInBatch = 0;
        cellsInBatch = 0;
        return true;
    };
    // A new row event, with the lists of one built before when there is one.
    std::vector<RawEvent> pool;
    auto fresh = [&]() {
        if (pool.empty())
            channel.takeBack(pool);
        if (pool.empty())
            return RawEvent();
        RawEvent event = std::move(pool.back());
        pool.pop_back();
        event.kind = RawEvent::Kind::Row;
        event.cells.clear();
        event.raw.clear();
        return event;
    };
    // A finished row; false when the building thread has given up.
    auto rowDone = [&](const RawEvent& row) {
        cellsInBatch += row.cells.size();
        return !((++rowsInBatch >= Channel::kBatchRows || cellsInBatch >= Channel::kBatchCells) &&
                 !send());
    };
    readToRoot(xml, device);
    QStringList prefixes;
    for (const QXmlStreamNamespaceDeclaration& declaration : xml.namespaceDeclarations())
        prefixes.append(declaration.prefix().toString());
    RowCursor cursor;
    QString scratch;
    while (xml.readNextStartElement()) {
        if (isElement(xml, QLatin1String("sheetData"))) {
            cursor.previous = -1;
            if (stream.atRows(xml)) {
                const bool going = scanRows(stream, xml.lineNumber(), prefixes, cursor, fresh,
                                            [&](RawEvent&& row) {
                                                batch.push_back(std::move(row));
                                                return rowDone(batch.back());
                                            });
                if (!going)
                    return;
            }
            while (xml.readNextStartElement()) {
                if (!isElement(xml, QLatin1String("row"))) {
                    xml.skipCurrentElement();
                    continue;
                }
                RawEvent& row = batch.emplace_back(fresh());
                row.line = xml.lineNumber();
                const auto index =
                    rowIndexOf(xml.attributes().value(QLatin1String("r")), cursor.previous);
                if (!index)
                    throw ReadError::limit(ReadError::Limit::Rows, Limits::kMaxRows);
                row.index = *index;
                parseRow(xml, row, cursor.lastWidth, scratch);
                cursor.lastWidth = std::max<size_t>(row.cells.size(), 1);
                cursor.previous = row.index;
                if (!rowDone(row))
                    return;
            }
        } else if (isElement(xml, QLatin1String("sheetFormatPr"))) {
            RawEvent& event = batch.emplace_back();
            event.kind = RawEvent::Kind::RowHeight;
            event.number = ExcelUtilities::LeadingNumber(
                xml.attributes().value(QLatin1String("defaultRowHeight")));
            xml.skipCurrentElement();
        } else if (isElement(xml, QLatin1String("sheetPr"))) {
            while (xml.readNextStartElement()) {
                if (isElement(xml, QLatin1String("tabColor"))) {
                    // Only an ARGB value gives the tab colour.
                    const QString rgb = xml.attributes().value(QLatin1String("rgb")).toString();
                    RawEvent& event = batch.emplace_back();
                    event.kind = RawEvent::Kind::TabColor;
                    event.colour = {
                        ExcelUtilities::HexPair(rgb, 2), ExcelUtilities::HexPair(rgb, 4),
                        ExcelUtilities::HexPair(rgb, 6), 255 - ExcelUtilities::HexPair(rgb, 0)};
                }
                xml.skipCurrentElement();
            }
        } else if (isElement(xml, QLatin1String("mergeCells"))) {
            while (xml.readNextStartElement()) {
                if (isElement(xml, QLatin1String("mergeCell"))) {
                    RawEvent& event = batch.emplace_back();
                    event.kind = RawEvent::Kind::Merge;
                    event.line = xml.lineNumber();
                    event.text = xml.attributes().value(QLatin1String("ref")).toString();
                }
                xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        raiseXmlError(xml, device);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::Invalid)
            raiseXmlError(xml, device);
    }
    stream.entry().finish();
    send();
}

} // namespace

void Worksheet::Load(Package& package, qint64 entry, ReadContext& context,
                     const std::function<void(const Row&)>* sink) {
    auto device = package.open(entry, Limits::kMaxPartBytes, context);
    Channel channel;
    // The device and the archive belong to the producer until it has ended;
    // this thread only builds. The producer hands its error over through the
    // channel, which wakes this thread.
    JoinedThread producer([&device, &channel, &context] {
        SheetStream stream(*device);
        QXmlStreamReader xml(context.options && context.options->generalReaderOnly
                                 ? static_cast<QIODevice*>(device.get())
                                 : &stream);
        try {
            parseSheet(xml, stream, channel);
            channel.finish(nullptr);
        } catch (ReadError& error) {
            if (error.part.isEmpty()) {
                error.part = device->name();
                error.line = xml.lineNumber();
            }
            channel.finish(std::current_exception());
        } catch (...) {
            channel.finish(std::current_exception());
        }
    });
    try {
        Batch batch;
        while (channel.pop(batch)) {
            for (RawEvent& event : batch) {
                try {
                    switch (event.kind) {
                    case RawEvent::Kind::Row:
                        addRow(event, context, sink);
                        break;
                    case RawEvent::Kind::Merge:
                        ProcessMergeInfo(event.text, context);
                        break;
                    case RawEvent::Kind::RowHeight:
                        mDefaultRowHeight = event.number;
                        break;
                    case RawEvent::Kind::TabColor:
                        mTabColor = event.colour;
                        break;
                    }
                } catch (ReadError& error) {
                    if (error.part.isEmpty()) {
                        error.part = device->name();
                        error.line = event.line;
                    }
                    throw;
                }
            }
            channel.giveBack(std::move(batch));
            batch = Batch();
        }
    } catch (...) {
        channel.close(); // the producer stops; leaving here waits for it
        throw;
    }
    producer.join();
    if (const std::exception_ptr error = channel.error())
        std::rethrow_exception(error);
    finishIndex();
}

void Worksheet::addRow(RawEvent& raw, ReadContext& context,
                       const std::function<void(const ExcelReader::Row&)>* sink) {
    const QStringList& shared = *context.sharedStrings;
    const auto& styles = *context.styles;
    // A row handed on is made on the stack, without a link to this sheet
    // (which keeps nothing of it).
    std::optional<Row> passing;
    std::shared_ptr<Row> kept;
    if (sink)
        passing.emplace(raw.index, std::weak_ptr<const Worksheet>());
    else
        kept = std::make_shared<Row>(raw.index, weak_from_this());
    Row* const row = sink ? &*passing : kept.get();
    row->mPopulatedCells = std::move(raw.cells);
    for (size_t i = 0; i < row->mPopulatedCells.size(); ++i) {
        context.countCell();
        ExcelReader::Cell& cell = row->mPopulatedCells[i];
        const RawCell& source = raw.raw[i];
        switch (source.content) {
        case Content::Shared:
            cell.Type = Cell::CellType::SharedString;
            if (source.hasSharedIndex) {
                const qint64 index = source.sharedIndex;
                if (index < 0 || index >= shared.size()) {
                    ReadError error(ReadError::Kind::SharedString, mName);
                    error.cell = ExcelUtilities::GetExcelColumnName(cell.ColumnNumber) +
                                 QString::number(raw.index + 1);
                    error.index = index;
                    error.count = shared.size();
                    throw error;
                }
                cell.Value = QString(shared.at(index));
            }
            break;
        case Content::Inline:
            cell.Type = Cell::CellType::SharedString;
            break;
        default:
            break;
        }
        if (source.style >= 0 && source.style < qint64(styles.size()))
            cell.Format = styles[size_t(source.style)];
        if (source.content == Content::Number && cell.Format && cell.Format->IsDate) {
            cell.Type = cell.Format->FormatCode.isEmpty() ? Cell::CellType::BuiltInDate
                                                          : Cell::CellType::CustomDate;
            if (!cell.Value.isEmpty() && isNumber(cell.Value))
                cell.DateValue = ExcelUtilities::ExcelDateToDate(cell.Value, context.date1904);
        } else if (source.content == Content::IsoDate) {
            cell.Type = Cell::CellType::BuiltInDate;
            cell.DateValue = isoDate(cell.Value);
        }
    }
    if (sink) {
        (*sink)(*row);
        // The list goes back with the batch, to be filled again.
        raw.cells = std::move(row->mPopulatedCells);
        raw.cells.clear();
        return;
    }
    quint64 lastKey = mCells.empty() ? 0 : mCells.back().first;
    for (ExcelReader::Cell& cell : row->mPopulatedCells) {
        const quint64 k = key(cell.ColumnNumber, raw.index);
        if (!mCells.empty() && k <= lastKey)
            mCellsSorted = false;
        lastKey = k;
        mCells.emplace_back(k, &cell);
    }
    mRows[raw.index] = kept;
    mPopulatedRowArray.push_back(std::move(kept));
}

void Worksheet::ProcessMergeInfo(QStringView range, ReadContext& context) {
    // A range reaches the cells read before it (in a sound sheet: all).
    finishIndex();
    context.countMerge();
    auto info = std::make_shared<CellMergeInfo>(range);
    mMergeInfoRecords.push_back(info);

    // The stored cells inside the range, found in the sorted index: the work
    // follows the cells there are, not the area of the range.
    const qint64 firstColumn = qint64(info->FirstColumn) + 1;
    const qint64 lastColumn = qint64(info->LastColumn) + 1;
    const qint64 firstRow = info->FirstRow;
    const qint64 lastRow = std::min<qint64>(info->LastRow, Limits::kMaxRows - 1);
    if (firstColumn > lastColumn || firstRow > lastRow || firstColumn > Limits::kMaxColumns)
        return;
    auto seek = [this](qint64 column, qint64 row) {
        return std::lower_bound(mCells.begin(), mCells.end(), key(column, row),
                                [](const auto& entry, quint64 k) { return entry.first < k; });
    };
    auto it = seek(firstColumn, firstRow);
    while (it != mCells.end()) {
        const qint64 row = qint64(it->first >> 16);
        const qint64 column = qint64(it->first & 0xFFFF);
        if (row > lastRow)
            break;
        if (column < firstColumn) {
            it = seek(firstColumn, row);
            continue;
        }
        if (column > lastColumn) {
            it = seek(firstColumn, row + 1);
            continue;
        }
        it->second->MergeInfo = info;
        ++it;
    }
}

void Worksheet::finishIndex() {
    if (mCellsSorted)
        return;
    std::stable_sort(mCells.begin(), mCells.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Of two cells at one position, the later in the file is the one found.
    std::vector<std::pair<quint64, ExcelReader::Cell*>> unique;
    unique.reserve(mCells.size());
    for (const auto& entry : mCells) {
        if (!unique.empty() && unique.back().first == entry.first)
            unique.back() = entry;
        else
            unique.push_back(entry);
    }
    mCells = std::move(unique);
    mCellsSorted = true;
}

} // namespace ExcelReader
