#include "exchange/ExcelPackage.h"
#include "exchange/ExcelReader.h"
#include "exchange/ExcelUtilities.h"

#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>

namespace ExcelReader {

using namespace detail;
using ExcelUtilities::LeadingInteger;

namespace {

bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// What the "t" attribute makes of a cell's content.
enum class Content { Number, Shared, Inline, IsoDate, Other };

Content contentOf(QStringView type) {
    if (type.isEmpty() || type == u"n")
        return Content::Number;
    if (type == u"s" || type == u"S")
        return Content::Shared;
    if (type.compare(u"inlineStr", Qt::CaseInsensitive) == 0)
        return Content::Inline;
    if (type == u"d" || type == u"D")
        return Content::IsoDate;
    if (type == u"N")
        return Content::Number;
    return Content::Other; // booleans, errors, formula texts: the value as stored
}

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

void Worksheet::Load(Package& package, qint64 entry, ReadContext& context) {
    auto device = package.open(entry, Limits::kMaxPartBytes, context);
    QXmlStreamReader xml(device.get());
    try {
        readToRoot(xml, *device);
        while (xml.readNextStartElement()) {
            if (isElement(xml, QLatin1String("sheetData"))) {
                readSheetData(xml, context);
            } else if (isElement(xml, QLatin1String("sheetFormatPr"))) {
                mDefaultRowHeight = ExcelUtilities::LeadingNumber(
                    xml.attributes().value(QLatin1String("defaultRowHeight")));
                xml.skipCurrentElement();
            } else if (isElement(xml, QLatin1String("sheetPr"))) {
                while (xml.readNextStartElement()) {
                    if (isElement(xml, QLatin1String("tabColor"))) {
                        // Only an ARGB value gives the tab colour.
                        const QString rgb = xml.attributes().value(QLatin1String("rgb")).toString();
                        mTabColor = {
                            ExcelUtilities::HexPair(rgb, 2), ExcelUtilities::HexPair(rgb, 4),
                            ExcelUtilities::HexPair(rgb, 6), 255 - ExcelUtilities::HexPair(rgb, 0)};
                    }
                    xml.skipCurrentElement();
                }
            } else if (isElement(xml, QLatin1String("mergeCells"))) {
                ProcessMergeInfo(xml, context);
            } else {
                xml.skipCurrentElement();
            }
        }
        if (xml.hasError())
            raiseXmlError(xml, *device);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::Invalid)
                raiseXmlError(xml, *device);
        }
    } catch (ReadError& error) {
        if (error.part.isEmpty()) {
            error.part = device->name();
            error.line = xml.lineNumber();
        }
        throw;
    }
    finishIndex();
}

void Worksheet::readSheetData(QXmlStreamReader& xml, ReadContext& context) {
    qint64 previous = -1;
    quint64 lastKey = mCells.empty() ? 0 : mCells.back().first;
    while (xml.readNextStartElement()) {
        if (!isElement(xml, QLatin1String("row"))) {
            xml.skipCurrentElement();
            continue;
        }
        // A row without a usable number follows the one before it.
        qint64 index = previous + 1;
        {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QStringView number = attributes.value(QLatin1String("r"));
            if (!number.isEmpty()) {
                const qint64 given = LeadingInteger(number);
                if (given >= 1)
                    index = given - 1;
            }
        }
        if (index >= Limits::kMaxRows)
            throw ReadError::limit(ReadError::Limit::Rows, Limits::kMaxRows);
        auto row = std::make_shared<Row>(index, weak_from_this());
        readRow(xml, *row, context);
        previous = index;
        for (ExcelReader::Cell& cell : row->mPopulatedCells) {
            const quint64 k = key(cell.ColumnNumber, index);
            if (!mCells.empty() && k <= lastKey)
                mCellsSorted = false;
            lastKey = k;
            mCells.emplace_back(k, &cell);
        }
        mRows[index] = row;
        mPopulatedRowArray.push_back(std::move(row));
    }
}

void Worksheet::readRow(QXmlStreamReader& xml, Row& row, ReadContext& context) {
    qint64 previousColumn = 0;
    const QStringList& shared = *context.sharedStrings;
    const auto& styles = *context.styles;
    while (xml.readNextStartElement()) {
        if (!isElement(xml, QLatin1String("c"))) {
            xml.skipCurrentElement();
            continue;
        }
        qint64 column = previousColumn + 1;
        qint64 style = -1;
        Content content = Content::Number;
        {
            const QXmlStreamAttributes attributes = xml.attributes();
            // The column comes from the address's own letters; a cell without
            // them follows the one before it.
            const QStringView address = attributes.value(QLatin1String("r"));
            qsizetype letters = 0;
            while (letters < address.size() && isAsciiLetter(address[letters]))
                ++letters;
            if (letters > 3)
                throw ReadError::limit(ReadError::Limit::Columns, Limits::kMaxColumns);
            if (letters > 0)
                column = ExcelUtilities::ExcelColumnNameToNumber(address.left(letters));
            content = contentOf(attributes.value(QLatin1String("t")));
            const QStringView styleText = attributes.value(QLatin1String("s"));
            if (!styleText.isEmpty())
                style = LeadingInteger(styleText);
        }
        if (column > Limits::kMaxColumns)
            throw ReadError::limit(ReadError::Limit::Columns, Limits::kMaxColumns);

        ExcelReader::Cell cell;
        cell.ColumnNumber = column;
        QString value;
        bool hasInline = false;
        QString inlineText;
        while (xml.readNextStartElement()) {
            if (isElement(xml, QLatin1String("v")))
                value = xml.readElementText(QXmlStreamReader::SkipChildElements);
            else if (isElement(xml, QLatin1String("f")))
                cell.Formula = xml.readElementText(QXmlStreamReader::SkipChildElements);
            else if (isElement(xml, QLatin1String("is"))) {
                inlineText = readRichText(xml);
                hasInline = true;
            } else
                xml.skipCurrentElement();
        }
        if (xml.hasError())
            return; // the caller reports it

        switch (content) {
        case Content::Shared:
            cell.Type = Cell::CellType::SharedString;
            if (!value.isEmpty()) {
                const qint64 index = LeadingInteger(value);
                if (index < 0 || index >= shared.size()) {
                    ReadError error(ReadError::Kind::SharedString, mName);
                    error.cell = ExcelUtilities::GetExcelColumnName(column) +
                                 QString::number(row.mRowNumber + 1);
                    error.index = index;
                    error.count = shared.size();
                    throw error;
                }
                cell.Value = shared.at(index);
            }
            break;
        case Content::Inline:
            cell.Type = Cell::CellType::SharedString;
            cell.Value = hasInline ? inlineText : value;
            break;
        default:
            cell.Value = std::move(value);
            break;
        }
        if (style >= 0 && style < qint64(styles.size()))
            cell.Format = styles[size_t(style)];
        if (content == Content::Number && cell.Format && cell.Format->IsDateFormat()) {
            cell.Type = cell.Format->FormatCode.isEmpty() ? Cell::CellType::BuiltInDate
                                                          : Cell::CellType::CustomDate;
            if (!cell.Value.isEmpty() && isNumber(cell.Value))
                cell.DateValue = ExcelUtilities::ExcelDateToDate(cell.Value, context.date1904);
        } else if (content == Content::IsoDate) {
            cell.Type = Cell::CellType::BuiltInDate;
            cell.DateValue = isoDate(cell.Value);
        }
        previousColumn = column;
        context.countCell();
        row.mPopulatedCells.push_back(std::move(cell));
    }
}

void Worksheet::ProcessMergeInfo(QXmlStreamReader& xml, ReadContext& context) {
    // A range reaches the cells read before it (in a sound sheet: all).
    finishIndex();
    while (xml.readNextStartElement()) {
        if (!isElement(xml, QLatin1String("mergeCell"))) {
            xml.skipCurrentElement();
            continue;
        }
        const QString range = xml.attributes().value(QLatin1String("ref")).toString();
        xml.skipCurrentElement();
        context.countMerge();
        auto info = std::make_shared<CellMergeInfo>(range);
        mMergeInfoRecords.push_back(info);

        // The stored cells inside the range, found in the sorted index: the
        // work follows the cells there are, not the area of the range.
        const qint64 firstColumn = qint64(info->FirstColumn) + 1;
        const qint64 lastColumn = qint64(info->LastColumn) + 1;
        const qint64 firstRow = info->FirstRow;
        const qint64 lastRow = std::min<qint64>(info->LastRow, Limits::kMaxRows - 1);
        if (firstColumn > lastColumn || firstRow > lastRow || firstColumn > Limits::kMaxColumns)
            continue;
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
