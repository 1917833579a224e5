#pragma once

// The workbook reader: opens an Office Open XML workbook (.xlsx) written by any
// spreadsheet program and gives its worksheets with their rows and cells, the
// cell formats, fills and theme colours.
//
// - Open reads the whole workbook before it returns; afterwards nothing
//   changes. It may run on any thread (a worksheet is parsed on a helper
//   thread while the calling one builds its cells); progress is reported and
//   a cancel flag is honoured while the parts are read.
// - The package is streamed: worksheets and the shared-text table go from the
//   zip entry, chunk by chunk, through the XML reader straight into rows and
//   cells (the rows of a sheet in the usual form through a faster scanner of
//   their own, with the same results). Named limits (Limits) bound the
//   entries, the bytes, the compression ratio, the rows, columns and cells,
//   so a hostile file is refused early.
// - Every failure raises ReadError with what the user needs to hear: which
//   file, which part and line, and why. A document type declaration is
//   refused. Values that name nothing (a style, fill or theme index) read as
//   none or black; only malformed XML and a shared-text index that names no
//   text are errors of the content.
//
// Positions count from 0, except a cell's ColumnNumber (column A is 1).

#include "base/TracedError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QXmlStreamReader;

namespace ExcelReader {

struct XmlNode;

// ---------------------------------------------------------------- limits

struct Limits {
    // Entries of the zip archive.
    static constexpr qint64 kMaxEntries = 10'000;
    // Uncompressed bytes of one streamed part (a worksheet, the shared texts).
    static constexpr qint64 kMaxPartBytes = 256LL * 1024 * 1024;
    // Uncompressed bytes of one part read into a small tree (relationships,
    // workbook, styles, theme).
    static constexpr qint64 kMaxTreePartBytes = 32LL * 1024 * 1024;
    // Uncompressed bytes of all parts read together.
    static constexpr qint64 kMaxTotalBytes = 1024LL * 1024 * 1024;
    // A part larger than kRatioFloorBytes may unpack to at most this many
    // times its packed size: real sheets stay far below, zip bombs far above.
    static constexpr qint64 kMaxCompressionRatio = 500;
    static constexpr qint64 kRatioFloorBytes = 16LL * 1024 * 1024;
    // The grid of a worksheet.
    static constexpr qint64 kMaxRows = 1'048'576;
    static constexpr qint64 kMaxColumns = 16'384;
    // Stored cells, shared texts and merged ranges of the whole workbook.
    // (2.5 million cells hold some 300 MB; 55,000 animals are 2.5 million.)
    static constexpr qint64 kMaxCells = 2'500'000;
    static constexpr qint64 kMaxTexts = 2'500'000;
    static constexpr qint64 kMaxMergeRanges = 1'000'000;
};

// ---------------------------------------------------------------- errors

// The workbook cannot be read. The texts for the user come from message()
// and explanation(), in the interface language.
class ReadError : public TracedError {
public:
    enum class Kind {
        Unreadable,   // the file cannot be opened or read (detail: the system's reason)
        NotZip,       // not a zip archive at all
        OldFormat,    // an .xls file or a password-protected workbook
        Damaged,      // a damaged or incomplete archive (detail: the reason)
        Limit,        // a limit of Limits was passed (limit, value)
        Malformed,    // a part is not well-formed XML (part, line, detail)
        Dtd,          // a part carries a document type declaration (part, line)
        MissingPart,  // a part the workbook names is not in the archive (part)
        NoWorksheet,  // the workbook holds no worksheet
        SharedString, // a cell names a shared text that does not exist
        EmptySheet,   // the sheet to import holds no rows (detail: its name)
    };
    enum class Limit {
        None,
        Entries,
        PartSize,
        TotalSize,
        Ratio,
        Rows,
        Columns,
        Cells,
        Texts,
        Merges
    };

    explicit ReadError(Kind kind, QString detail = {});
    static ReadError limit(Limit which, qint64 value);

    Kind kind() const { return m_kind; }
    Limit limitKind() const { return m_limit; }
    qint64 limitValue() const { return m_limitValue; }
    const QString& detail() const { return m_detail; }

    // Where it happened; filled in as the error passes outwards.
    QString file;    // the workbook's path (empty for data opened from memory)
    QString part;    // the zip entry
    qint64 line = 0; // the XML line, 0 when none applies
    QString cell;    // a cell address, for SharedString
    qint64 index = 0;
    qint64 count = 0;

    // "The file “…” could not be read." and the reason with its place.
    QString message(const QString& language = {}) const;
    QString explanation(const QString& language = {}) const;

private:
    Kind m_kind;
    Limit m_limit = Limit::None;
    qint64 m_limitValue = 0;
    QString m_detail;
};

// Open was cancelled through its cancel flag.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// A position past the end of a row's cells, a sheet's rows or its merged ranges.
class IndexError : public TracedError {
public:
    using TracedError::TracedError;
};

// ---------------------------------------------------------------- formats

// Red, green and blue of 0 to 255 and a transparency of 0 (opaque) to 255.
// The zero value, opaque black, is every colour's default.
struct Color {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    int Transparency = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

class Border {
public:
    enum class BorderStyleValues : qint64 {
        None = 0,
        Thin = 1,
        Medium = 2,
        Dotted = 4,
        Thick = 5,
        Double = 6,
        Hair = 7,
        MediumDashed = 8,
        DashDot = 9,
        MediumDashDot = 10,
        DashDotDot = 11,
        MediumDashDotDot = 12,
        SlantDashDot = 13,
    };
    explicit Border(BorderStyleValues style) : Style(style) {}

    Color BorderColor;
    BorderStyleValues Style;
};

class Fill {
public:
    enum class PatternValues : qint64 {
        None = 0,
        Solid,
        MediumGray,
        DarkGray,
        LightGray,
        DarkHorizontal,
        DarkVertical,
        DarkDown,
        DarkUp,
        DarkGrid,
        DarkTrellis,
        LightHorizontal,
        LightVertical,
        LightDown,
        LightUp,
        LightGrid,
        LightTrellis,
        Gray125,
        Gray0625,
    };

    Color BackgroundColor;
    Color ForegroundColor;
    PatternValues Pattern = PatternValues::None;
    bool HasBackgroundColor = false;
    bool HasForegroundColor = false;
    // A gradient (or other non-pattern) fill: it keeps its position in the
    // fill list so that the style indexes after it stay right.
    bool IsGradient = false;
};

class Format {
public:
    enum class HorizontalAlignmentValues : qint64 {
        None = 0,
        Left = 1,
        Center = 2,
        Right = 3,
        Fill = 4,
        Justify = 5,
        Distributed = 7,
    };
    enum class VerticalAlignmentValues : qint64 {
        None = 0,
        Top = 1,
        Bottom = 2,
        Center = 3,
        Justify = 4,
        Distributed = 5,
    };

    bool ApplyNumberFormat = false;
    quint16 NumberFormatID = 0;
    bool FontBold = false;
    bool ApplyFont = false;
    QString FontName;
    float FontSize = 0;
    bool ApplyBorder = false;
    std::shared_ptr<const Border> BorderLeft;
    std::shared_ptr<const Border> BorderRight;
    std::shared_ptr<const Border> BorderTop;
    std::shared_ptr<const Border> BorderBottom;
    Color ForegroundColor;
    bool FontUnderline = false;
    bool FontItalic = false;
    std::shared_ptr<const Border> BorderDiagonal;
    bool ApplyAlignment = false;
    HorizontalAlignmentValues HorizontalAlignment = HorizontalAlignmentValues::None;
    quint16 Indent = 0;
    VerticalAlignmentValues VerticalAlignment = VerticalAlignmentValues::None;
    bool AlignmentWrapText = false;
    qint16 AlignmentTextRotation = 0;
    std::shared_ptr<const ExcelReader::Fill> Fill;
    QString FormatCode;
    // IsDateFormat() as the styles were read, kept for the cells.
    bool IsDate = false;

    // Whether a number shown in this format is a date or a time: a built-in
    // date format (ids 14-22, 27-36, 50-58), or a format of the workbook's own
    // whose code has date or time letters outside quotes, escapes and brackets.
    bool IsDateFormat() const;
};

// ---------------------------------------------------------------- sheets

// One merged range of a worksheet ("A1:C3"; a single cell "B2" is B2:B2).
class CellMergeInfo {
public:
    CellMergeInfo() = default;
    explicit CellMergeInfo(QStringView range);

    quint16 FirstColumn = 0;
    quint16 LastColumn = 0;
    quint32 FirstRow = 0;
    quint32 LastRow = 0;
};

class Cell {
public:
    enum class CellType : qint64 {
        PlainValue = 0,   // Value as stored: numbers, serials, 1/0, errors, formula results
        SharedString = 1, // a shared text (t="s") or an inline one (t="inlineStr")
        BuiltInDate = 2,  // a number in a built-in date format, or an ISO date (t="d")
        CustomDate = 3,   // a number in a date format of the workbook's own
    };

    CellType Type = CellType::PlainValue;
    QString Value;
    QString Formula;
    qint64 ColumnNumber = 0;
    // The date of a date cell whose value is a number (or an ISO date).
    std::optional<QDateTime> DateValue;
    std::shared_ptr<const ExcelReader::Format> Format;
    std::shared_ptr<const CellMergeInfo> MergeInfo;
};

class Worksheet;

class Row {
public:
    Row(qint64 rowNumber, std::weak_ptr<const Worksheet> worksheet)
        : mRowNumber(rowNumber), mWorksSheetRef(std::move(worksheet)) {}

    // The 0-based row index: the sheet's row 1 is 0.
    qint64 RowNumber() const { return mRowNumber; }
    qint64 PopulatedCellCount() const { return qint64(mPopulatedCells.size()); }
    // The stored cells in file order; raises IndexError past the end.
    const ExcelReader::Cell& PopulatedCell(quint32 index) const;
    // The cell stored at a 0-based column of this row, through the worksheet;
    // none (or the empty text) when none is stored or the worksheet is gone.
    const ExcelReader::Cell* Cell(qint64 column) const;
    QString CellValue(qint64 column) const;

private:
    friend class Worksheet;
    qint64 mRowNumber;
    std::weak_ptr<const Worksheet> mWorksSheetRef;
    std::vector<ExcelReader::Cell> mPopulatedCells;
};

namespace detail {
class Package;
struct ReadContext;
struct RawEvent;
} // namespace detail

class Worksheet : public std::enable_shared_from_this<Worksheet> {
public:
    explicit Worksheet(QString name) : mName(std::move(name)) {}

    QString Name() const { return mName; }
    double DefaultRowHeight() const { return mDefaultRowHeight; }
    Color TabColor() const { return mTabColor; }

    // Distinct row indexes that the sheet stores.
    qint64 PopulatedRowCount() const { return qint64(mRows.size()); }
    // Every row element of the sheet in file order; PopulatedRow counts these.
    qint64 RowElementCount() const { return qint64(mPopulatedRowArray.size()); }
    // Raises IndexError past the end.
    std::shared_ptr<const Row> PopulatedRow(quint32 index) const;

    // The cell stored at 0-based (column, row), or none.
    const ExcelReader::Cell* Cell(qint64 column, qint64 row) const;
    QString CellValue(qint64 column, qint64 row) const;

    qint64 CellMergeInfoRecordCount() const { return qint64(mMergeInfoRecords.size()); }
    // Raises IndexError outside the list.
    const CellMergeInfo& CellMergeInfoRecord(qint64 index) const;

    // "B12" gives column 1 and row 11. The column keeps its low 16 bits (no
    // letters: 65535); the row its low 32 bits and is written only when the
    // address holds a digit ("A0" gives 4294967295).
    static void CellAddressToIndexes(QStringView address, quint16& column, quint32& row);

private:
    friend class Workbook;
    // Reads the sheet's part whole; its rows go to `sink` when there is one.
    void Load(detail::Package& package, qint64 entry, detail::ReadContext& context,
              const std::function<void(const Row&)>* sink = nullptr);
    // Builds a row and its cells from what the XML gave; hands it to `sink`
    // instead of keeping it when there is one.
    void addRow(detail::RawEvent& raw, detail::ReadContext& context,
                const std::function<void(const Row&)>* sink);
    // One merged range: its record, and the stored cells it covers.
    void ProcessMergeInfo(QStringView range, detail::ReadContext& context);
    // Sorts the cell index (by row, then column; the later of two equal
    // positions wins) so that look-ups and merged ranges can search it.
    void finishIndex();

    static quint64 key(qint64 column1, qint64 row) {
        return (quint64(row) << 16) | quint64(column1);
    }

    QString mName;
    std::map<qint64, std::shared_ptr<Row>> mRows;
    // (row << 16 | 1-based column) -> cell, sorted once the rows are read.
    std::vector<std::pair<quint64, ExcelReader::Cell*>> mCells;
    bool mCellsSorted = true;
    double mDefaultRowHeight = 0;
    std::vector<std::shared_ptr<Row>> mPopulatedRowArray;
    Color mTabColor;
    std::vector<std::shared_ptr<const CellMergeInfo>> mMergeInfoRecords;
};

// ---------------------------------------------------------------- workbook

struct OpenOptions {
    // Called now and then with the share of the work done (0 to 1), from the
    // thread that runs Open or from its helper thread; never twice at once.
    std::function<void(double done)> progress;
    // When it becomes true, Open stops soon and raises Cancelled.
    const std::atomic_bool* cancel = nullptr;
    // When set, the first worksheet's rows are handed here one by one, in
    // file order, each complete (shared texts, formats and dates resolved),
    // and not kept: that worksheet then holds no rows, cells or index, and
    // its cells know no merged range. Everything else is read and checked as
    // without it. For a reader that needs each row once (a preview) and not
    // the whole sheet at once in memory.
    std::function<void(const Row& row)> firstSheetRows;
    // Reads the worksheets' rows with the XML reader alone, without the
    // scanner that reads the usual form faster; the results are the same
    // (for comparing the two).
    bool generalReaderOnly = false;
};

class Workbook {
public:
    // Reads the workbook at `path` whole. No path gives none; every failure
    // raises ReadError (Cancelled when cancelled).
    static std::shared_ptr<Workbook> Open(const QString& path, const OpenOptions& options = {});
    // The same for a workbook held in memory.
    static std::shared_ptr<Workbook> OpenData(const QByteArray& data,
                                              const OpenOptions& options = {});

    // The worksheet at a position of the sheet list, or none past the end.
    std::shared_ptr<const ExcelReader::Worksheet> Worksheet(quint32 index) const;
    qint64 WorksheetCount() const { return qint64(Worksheets.size()); }

    // Serial numbers count from 1904-01-01 (workbookPr date1904).
    bool Date1904() const { return mDate1904; }
    const QList<Color>& ThemeColors() const { return mThemeColors; }
    const std::vector<std::shared_ptr<const Format>>& Styles() const { return mStyles; }
    const std::vector<std::shared_ptr<const Fill>>& Fills() const { return mFills; }
    const QStringList& SharedStrings() const { return mSharedStrings; }

    // The colour of a colour element's attributes: a theme colour with its
    // tint, an ARGB text, or an entry of the indexed palette; black otherwise.
    Color ColorFromAttributes(QStringView theme, QStringView tint, QStringView rgb,
                              QStringView indexed) const;

private:
    Workbook();
    static std::shared_ptr<Workbook> read(detail::Package& package, const OpenOptions& options);

    // The reading passes (the sheet list is read by read()).
    void ReadSharedStrings(detail::Package& package, qint64 entry, detail::ReadContext& context);
    void ReadStyles(detail::Package& package, qint64 entry, detail::ReadContext& context);
    std::shared_ptr<const Border> ParseBorderNode(const XmlNode& side) const;
    void ReadThemes(detail::Package& package, qint64 entry, detail::ReadContext& context);
    Color ColorFromNode(const XmlNode& color) const;
    void ReadStyleFills(const XmlNode* fills);
    void ReadDocumentDatabase(detail::Package& package, qint64 entry, detail::ReadContext& context);

    std::vector<std::shared_ptr<ExcelReader::Worksheet>> Worksheets;
    QStringList mSharedStrings;
    std::vector<std::shared_ptr<const Format>> mStyles;
    // The theme's colour scheme: light 1, dark 1, light 2, dark 2, six accents,
    // hyperlink and followed hyperlink.
    QList<Color> mThemeColors;
    std::shared_ptr<const Border> mNoBorder;
    std::vector<std::shared_ptr<const Fill>> mFills;
    // Relationship Id (upper-cased) -> target.
    std::map<QString, QString> m_DocumentRelation;
    bool mDate1904 = false;
};

} // namespace ExcelReader
