#pragma once

// Inside the workbook reader: the rows of a worksheet as the reading thread
// hands them to the building one, and the scanner that reads the rows of a
// sheet in the usual form straight from the unpacked bytes.
//
// The XML reader makes a string of every name, attribute and text it meets;
// for the hundreds of thousands of cells of a large sheet that is most of the
// reading. The scanner reads the plain form that spreadsheet programs write
// (rows of cells with "v", "f" and inline "is"/"t" elements, entities, CDATA)
// without those strings and gives the same rows. Whatever it does not know
// for certain (comments, prefixed or unknown elements, namespace
// declarations, carriage returns, malformed or doubtful bytes) it leaves, from
// the start of that row on, to the XML reader, which reads the rest of the
// sheet as it always did: its results, errors and line numbers stay the same.

#include "exchange/ExcelPackage.h"
#include "exchange/ExcelReader.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ExcelReader::detail {

// What the "t" attribute makes of a cell's content.
enum class Content { Number, Shared, Inline, IsoDate, Other };
Content contentOf(QStringView type);

// What the XML says of a cell beyond its value: its style index and the kind
// of content. The row's cells themselves are made by the reading thread and
// finished (shared texts, formats, dates) by the building one.
struct RawCell {
    qint32 style = -1;
    Content content = Content::Number;
    // A shared-text cell's index as its value gave it (its leading integer);
    // the value itself is not kept. None for an empty value.
    bool hasSharedIndex = false;
    qint64 sharedIndex = 0;
};

struct RawEvent {
    enum class Kind : quint8 { Row, Merge, RowHeight, TabColor };
    Kind kind = Kind::Row;
    qint64 index = 0; // the row's index
    qint64 line = 0;  // where in the part it stood
    std::vector<Cell> cells;
    std::vector<RawCell> raw; // beside cells, one each
    QString text;             // a merged range
    double number = 0;
    Color colour;
};

// Where the rows of a sheet have got to, for whichever reader reads the next.
struct RowCursor {
    qint64 previous = -1;  // the index of the row before
    size_t lastWidth = 16; // its number of cells, to size the next
};

// The index of a row from its "r" attribute: a row without a usable number
// follows the one before it. None past the sheet's last row.
std::optional<qint64> rowIndexOf(QStringView number, qint64 previous);
// The 1-based column of a cell from its address's letters: a cell without
// them follows the one before it. None past the sheet's last column.
std::optional<qint64> columnOf(QStringView address, qint64 previousColumn);
// The style index of a cell's "s" attribute; -1 when it has none.
qint32 styleOf(QStringView text);

// The bytes of a worksheet part on their way from the archive to the XML
// reader. It holds them back just after a plain "<sheetData>" start tag, so
// that the scanner may read the rows from there; whatever the scanner leaves
// goes on to the reader, the line breaks of what it took standing in for it,
// so that the reader's line numbers stay those of the part.
class SheetStream final : public QIODevice {
public:
    explicit SheetStream(Package::Entry& entry);

    bool isSequential() const override { return true; }
    Package::Entry& entry() const { return m_entry; }

    // Whether the XML reader stands just behind a "<sheetData>" start tag,
    // every byte before it read and nothing after it: whether `xml` may
    // leave the rows to the scanner.
    bool atRows(const QXmlStreamReader& xml) const;

    // The bytes after the stop, for the scanner.
    const char* begin() const { return m_buffer.data() + m_begin; }
    const char* end() const { return m_buffer.data() + m_end; }
    // Reads more of the part, keeping what lies from `keep` on (which moves
    // with the bytes). False at the end of the part or when it failed.
    bool more(const char*& keep);
    // The scanner read up to `at`, which held `lines` line breaks after the
    // stop; the XML reader goes on from there.
    void resume(const char* at, qint64 lines);

protected:
    // Reads through the guard: the XML reader calls it inside Qt's read.
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 readRows(char* data, qint64 maxSize);
    // Appends what the entry gives; false at its end or when it failed.
    bool fill(size_t keep);

    Package::Entry& m_entry;
    std::vector<char> m_buffer;
    size_t m_begin = 0;    // the first byte not yet handed on
    size_t m_end = 0;      // the end of the bytes read
    size_t m_searched = 0; // no stop lies before this
    bool m_stopped = false;
    bool m_failed = false;
    bool m_ended = false;
    qint64 m_padding = 0;    // line breaks owed to the reader
    qint64 m_characters = 0; // the characters the reader was given
};

// Reads rows at the scanner's position and hands each to `row` (which gives
// false when reading is to stop), until the end of "sheetData" or the first
// row it leaves to the XML reader; then lets the reader go on. Each row is
// read into an event that `fresh` gives. `line` is the
// reader's line at the stop; `prefixes` the namespace prefixes the root
// element declares. False when `row` said stop.
bool scanRows(SheetStream& stream, qint64 line, const QStringList& prefixes, RowCursor& cursor,
              const std::function<RawEvent()>& fresh, const std::function<bool(RawEvent&&)>& row);

// The rows the scanner has read since the program started, over every
// workbook (for tests and benchmarks: whether it took the rows at all).
qint64 scannedRows();

} // namespace ExcelReader::detail
