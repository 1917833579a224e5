/*
 * Reads the rows of a worksheet straight from the unpacked UTF-8 bytes, taking turns with an XML
 * reader over one buffer. The stream feeds the reader up to and including "<sheetData>" and pauses
 * there; once atRows confirms that the reader has used up all it was given, scanRows may parse the
 * buffered bytes and deliver one event per row. At the end tag, at the end of the bytes or at a
 * form it does not handle, it resumes the stream at a row boundary, and line feeds stand in for
 * the lines already consumed. The reader then carries on with its line count intact.
 */
#include "exchange/ExcelSheetScanner.h"

#include "base/Guard.h"
#include "exchange/ExcelUtilities.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

namespace ExcelReader::detail {

using ExcelUtilities::LeadingInteger;

// ---------------------------------------------------------------- cells and rows

Content contentOf(QStringView type) {
    // A cell without a type attribute arrives here as an empty view and counts as a number.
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

// Turns the 1-based row number of the file into a 0-based index: "5" gives 4. An empty number, or
// one below 1, gives the row after the previous one. The last index allowed is 1048575, so
// "1048577" gives none.
std::optional<qint64> rowIndexOf(QStringView number, qint64 previous) {
    qint64 index = previous + 1;
    if (!number.isEmpty()) {
        const qint64 given = LeadingInteger(number);
        if (given >= 1)
            index = given - 1;
    }
    if (index >= Limits::kMaxRows)
        return std::nullopt;
    return index;
}

// Uses only the letters of the address, so "C7" gives column 3; an address without leading letters
// gives the column after the previous one. More than three letters are refused before any
// conversion, which keeps the number small. "XFD" is 16384 and passes, "XFE" is 16385 and gives
// none.
std::optional<qint64> columnOf(QStringView address, qint64 previousColumn) {
    qsizetype letters = 0;
    while (letters < address.size()) {
        const char16_t u = address[letters].unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')))
            break;
        ++letters;
    }
    if (letters > 3)
        return std::nullopt;
    const qint64 column = letters > 0
                              ? ExcelUtilities::ExcelColumnNameToNumber(address.left(letters))
                              : previousColumn + 1;
    if (column > Limits::kMaxColumns)
        return std::nullopt;
    return column;
}

// Gives -1 for a missing style. The clamp turns other negative numbers into -1 too and keeps a
// huge one from wrapping round in the narrowing to 32 bits.
qint32 styleOf(QStringView text) {
    if (text.isEmpty())
        return -1;
    return qint32(std::clamp<qint64>(LeadingInteger(text), -1, INT32_MAX));
}

// ---------------------------------------------------------------- SheetStream

namespace {

constexpr char kStop[] = "<sheetData>";
// 11 bytes, without the terminating zero. A start tag written differently, with a prefix or
// attributes, does not match; the stream then does not pause and the reader gets the rows itself.
constexpr size_t kStopSize = sizeof(kStop) - 1;
// What the entry is asked for at a time: large enough that the scanner rarely
// has to go back to the start of a row cut at the end of the bytes.
constexpr size_t kChunk = 256 * 1024;

// The UTF-16 units that these UTF-8 bytes decode to (as the XML reader
// counts characters).
qint64 utf16Units(const char* from, const char* to) {
    // Every byte that is not a continuation byte starts a character and counts one; a lead byte of
    // four counts once more. A two-byte "é" gives 1, a four-byte emoji 2. Since each byte is
    // judged alone, a sequence cut between two calls still adds up correctly.
    qint64 units = 0;
    for (const char* p = from; p < to; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if ((c & 0xC0) != 0x80)
            ++units;
        if (c >= 0xF0)
            ++units; // a surrogate pair
    }
    return units;
}

} // namespace

// Unbuffered makes QIODevice pass reads on without reading ahead. With a buffer of its own it
// could fetch bytes beyond the stop that the XML reader has not asked for, and the character count
// would no longer match.
SheetStream::SheetStream(Package::Entry& entry) : m_entry(entry) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

// Drops the first `keep` bytes, moves the rest to the front and appends up to one chunk. The move
// and the resize make pointers into the buffer stale. False means that nothing was added, at the
// end of the entry or after a failure; both states are final.
bool SheetStream::fill(size_t keep) {
    if (m_failed || m_ended)
        return false;
    if (keep > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + keep, m_end - keep);
        m_end -= keep;
        // The scanner may drop bytes beyond m_begin, which stays put while rows are scanned, so
        // both offsets stop at 0 instead of wrapping below it.
        m_begin = m_begin > keep ? m_begin - keep : 0;
        m_searched = m_searched > keep ? m_searched - keep : 0;
    }
    // The buffer grows when the bytes kept leave no room for a full chunk, as with a row longer
    // than one chunk.
    if (m_buffer.size() < m_end + kChunk)
        m_buffer.resize(m_end + kChunk);
    const qint64 got = m_entry.read(m_buffer.data() + m_end, qint64(kChunk));
    if (got < 0) {
        m_failed = true;
        return false;
    }
    if (got == 0) {
        m_ended = true;
        return false;
    }
    m_end += size_t(got);
    return true;
}

qint64 SheetStream::readData(char* data, qint64 maxSize) {
    return Guard::answer(qint64(-1), [&] { return readRows(data, maxSize); });
}

qint64 SheetStream::readRows(char* data, qint64 maxSize) {
    if (maxSize <= 0)
        return 0;
    // The line feeds that stand for scanned lines go out before any real byte. Between rows they
    // are mere white space to the reader, but they move its line number on; they count as
    // characters because its offset includes them.
    if (m_padding > 0) {
        const qint64 n = std::min(maxSize, m_padding);
        std::memset(data, '\n', size_t(n));
        m_padding -= n;
        m_characters += n;
        return n;
    }
    // The reader wants more than the stop: the rows there are its own.
    m_stopped = false;
    for (;;) {
        if (m_begin < m_end) {
            // Hand on up to the next stop, keeping back what may be the start
            // of one cut at the end of the bytes.
            const char* from = m_buffer.data() + std::max(m_begin, m_searched);
            const char* to = m_buffer.data() + m_end;
            const char* stop =
                std::search(from, to, std::begin(kStop), std::begin(kStop) + kStopSize);
            size_t limit = m_end;
            bool stopping = false;
            if (stop != to) {
                limit = size_t(stop - m_buffer.data()) + kStopSize;
                stopping = true;
            } else if (!m_ended && !m_failed) {
                // With 1000 bytes buffered and no stop among them, 989 may go out and the last 11
                // wait. A stop that began earlier would have been found whole, so the next search
                // can start at this limit.
                limit = m_end > kStopSize ? std::max(m_begin, m_end - kStopSize) : m_begin;
                m_searched = limit;
            } else {
                // No more bytes can complete a stop, so the tail that was held back goes out too.
                m_searched = m_end;
            }
            if (limit > m_begin) {
                const size_t n = std::min(limit - m_begin, size_t(maxSize));
                std::memcpy(data, m_buffer.data() + m_begin, n);
                m_characters += utf16Units(data, data + n);
                m_begin += n;
                // The pause counts only once the last byte of the tag has gone out; a small
                // maxSize can end the read before it.
                if (stopping && m_begin == limit) {
                    m_stopped = true;
                    m_searched = m_begin;
                }
                return qint64(n);
            }
        }
        // What has been handed on is dropped here. After a failed fill, m_ended or m_failed is
        // set, so the next round releases the remaining bytes; the end or the error is answered
        // only when none are left.
        if (!fill(m_begin)) {
            if (m_begin < m_end)
                continue; // nothing more comes: the rest goes on whole
            return m_failed ? -1 : 0;
        }
    }
}

// Equal offsets mean that the reader holds no unread characters, so the next buffered byte is the
// first after the start tag. The encoding matters because the scanner and the character count both
// take the bytes for UTF-8; no declared encoding is accepted as such.
bool SheetStream::atRows(const QXmlStreamReader& xml) const {
    if (!m_stopped || xml.characterOffset() != m_characters)
        return false;
    const QStringView encoding = xml.documentEncoding();
    return encoding.isEmpty() || encoding.compare(u"UTF-8", Qt::CaseInsensitive) == 0;
}

// Reads on while keeping everything from `keep`, which is updated to its new place. The caller
// must renew its other pointers into the buffer. When nothing could be read, `keep` is still
// valid.
bool SheetStream::more(const char*& keep) {
    if (m_failed || m_ended)
        return false;
    const bool read = fill(size_t(keep - m_buffer.data()));
    keep = m_buffer.data(); // fill moved it to the front
    return read;
}

// Gives the bytes from `at` on back to the XML reader, preceded by `lines` line feeds. `at` must
// point into the current buffer and lie between rows, where white space is harmless.
void SheetStream::resume(const char* at, qint64 lines) {
    m_begin = size_t(at - m_buffer.data());
    m_searched = m_begin;
    m_stopped = false;
    m_padding = lines;
}

// ---------------------------------------------------------------- the scanner

namespace {

// The bytes ended inside a row: read more and start the row again.
struct NeedMore {};
// Something the scanner leaves to the XML reader.
struct Unusual {};

// A strict parser for the plain form of rows. It throws NeedMore when the bytes run out and
// Unusual for whatever it does not accept, and either can leave m_p in the middle of a row. The
// caller therefore keeps the row's start and goes back to it. The string views it works with point
// into the stream's buffer or m_text and do not outlive a refill.
class Scanner {
public:
    Scanner(const char* p, const char* end, const QStringList& prefixes)
        : m_p(p), m_end(end), m_prefixes(prefixes) {}

    const char* position() const { return m_p; }
    void rebase(const char* p, const char* end) {
        m_p = p;
        m_end = end;
    }

    // Reads the white space and the next row, or the end tag of the rows.
    // True for a row (in `row`), false at "</sheetData>".
    bool next(RawEvent& row, RowCursor& cursor, const char*& tagEnd) {
        skipSpace();
        need(2);
        if (m_p[0] != '<')
            throw Unusual();
        if (m_p[1] == '/') {
            // The reader reads the end tag itself.
            const char* endTagStart = m_p;
            // The end tag is read to make sure that it is complete and well formed, then m_p goes
            // back to its "<".
            m_p += 2;
            endTag("sheetData");
            m_p = endTagStart;
            return false;
        }
        ++m_p;
        if (name() != "row")
            throw Unusual();
        m_attributes.clear();
        const bool empty = attributes();
        // Marks the end of the start tag, from which scanRows works out the row's line.
        tagEnd = m_p;
        std::array<char16_t, 32> text{};
        const auto index = rowIndexOf(shortValue(attribute("r"), text), cursor.previous);
        if (!index)
            throw Unusual(); // the XML reader names the limit
        row.index = *index;
        // A row started again after NeedMore still holds the cells of the first attempt.
        row.cells.clear();
        row.raw.clear();
        // The width of the previous row is the guess for this one, which saves regrowing the
        // lists.
        row.cells.reserve(cursor.lastWidth);
        row.raw.reserve(cursor.lastWidth);
        if (!empty)
            cells(row);
        return true;
    }

private:
    // ---- bytes

    void need(ptrdiff_t n) const {
        // Must come before any look at m_p[0] to m_p[n - 1]; nothing else guards the end of the
        // buffer.
        if (m_end - m_p < n)
            throw NeedMore();
    }
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    void skipSpace() {
        for (;;) {
            need(1);
            if (!isSpace(*m_p)) {
                if (*m_p == '\r')
                    throw Unusual(); // the reader's line count folds it
                return;
            }
            ++m_p;
        }
    }
    static bool isNameStart(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }
    static bool isNameChar(char c) {
        return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }
    // A name of ASCII letters; one colon makes it a prefixed name.
    std::string_view name(bool allowPrefix = false) {
        const char* start = m_p;
        need(1);
        if (!isNameStart(*m_p))
            throw Unusual();
        bool prefixed = false;
        for (;;) {
            ++m_p;
            // A name is complete only when the byte after it is seen. Without this check "ro" at
            // the end of the bytes would pass for a whole name.
            need(1);
            if (isNameChar(*m_p))
                continue;
            if (*m_p == ':' && allowPrefix && !prefixed) {
                prefixed = true;
                ++m_p;
                need(1);
                if (!isNameStart(*m_p))
                    throw Unusual();
                continue;
            }
            break;
        }
        return {start, size_t(m_p - start)};
    }
    void expect(char c) {
        need(1);
        if (*m_p != c)
            throw Unusual();
        ++m_p;
    }

    // One UTF-8 sequence starting at m_p (a byte of 0x80 or more) that
    // decodes to a character XML allows; steps over it.
    void utf8() {
        const auto b = [this](int i) { return static_cast<unsigned char>(m_p[i]); };
        const auto tail = [&b](int i) { return (b(i) & 0xC0) == 0x80; };
        const unsigned char c = b(0);
        // C0 and C1 are left out because they could only begin an overlong form of an ASCII
        // character.
        if (c >= 0xC2 && c <= 0xDF) {
            need(2);
            if (!tail(1))
                throw Unusual();
            m_p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need(3);
            // The second byte decides the special cases: below A0 after E0 is an overlong form,
            // above 9F after ED a surrogate.
            if (!tail(1) || !tail(2) || (c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) > 0x9F) ||
                (c == 0xEF && b(1) == 0xBF && b(2) >= 0xBE)) // surrogates, U+FFFE, U+FFFF
                throw Unusual();
            m_p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            need(4);
            // Below 90 after F0 is an overlong form; above 8F after F4 lies beyond U+10FFFF.
            if (!tail(1) || !tail(2) || !tail(3) || (c == 0xF0 && b(1) < 0x90) ||
                (c == 0xF4 && b(1) > 0x8F))
                throw Unusual();
            m_p += 4;
        } else {
            throw Unusual();
        }
    }

    // ---- tags

    struct Attribute {
        // Both are views of the stream's bytes, with the value exactly as written between its
        // quotes.
        std::string_view name;
        std::string_view value;
    };

    // The attributes of a start tag up to its end; true for an empty element.
    bool attributes() {
        for (;;) {
            const char* before = m_p;
            skipSpace();
            need(1);
            if (*m_p == '>') {
                ++m_p;
                return false;
            }
            if (*m_p == '/') {
                ++m_p;
                expect('>');
                return true;
            }
            if (m_p == before)
                throw Unusual(); // attributes are parted by white space
            const std::string_view key = name(true);
            if (key.substr(0, 5) == "xmlns")
                throw Unusual(); // a declaration changes what names mean
            // A prefix that is not in the list may be undeclared, which is for the XML reader to
            // judge.
            if (const size_t colon = key.find(':'); colon != std::string_view::npos) {
                const std::string_view prefix = key.substr(0, colon);
                if (prefix != "xml" &&
                    !m_prefixes.contains(QLatin1String(prefix.data(), qsizetype(prefix.size()))))
                    throw Unusual();
            }
            // XML forbids the same attribute twice in a tag; the reader raises the error.
            for (const Attribute& other : m_attributes) {
                if (other.name == key)
                    throw Unusual();
            }
            skipSpace();
            expect('=');
            skipSpace();
            need(1);
            const char quote = *m_p;
            if (quote != '"' && quote != '\'')
                throw Unusual();
            ++m_p;
            const char* start = m_p;
            for (;;) {
                need(1);
                const auto c = static_cast<unsigned char>(*m_p);
                if (c == static_cast<unsigned char>(quote))
                    break;
                // Entities, normalised white space and what is not allowed
                // are the reader's.
                if (c == '<' || c == '&' || c < 0x20)
                    throw Unusual();
                if (c >= 0x80)
                    utf8();
                else
                    ++m_p;
            }
            m_attributes.push_back({key, {start, size_t(m_p - start)}});
            ++m_p;
        }
    }
    // A missing attribute and an empty one look the same to the caller. The whole name is
    // compared, so a prefixed "x:r" is not taken for "r".
    std::string_view attribute(std::string_view key) const {
        for (const Attribute& a : m_attributes) {
            if (a.name == key)
                return a.value;
        }
        return {};
    }
    // After "</": the name and the end of the tag.
    // Steps into the next child element of `parent` (to its name) and
    // answers true, or past the parent's end tag and answers false.
    bool nextChild(std::string_view parent) {
        // Text between elements is refused here. A comment passes as a child, but its "!" then
        // fails in name().
        skipSpace();
        need(2);
        if (m_p[0] != '<')
            throw Unusual();
        if (m_p[1] == '/') {
            m_p += 2;
            endTag(parent);
            return false;
        }
        ++m_p;
        return true;
    }

    void endTag(std::string_view expected) {
        if (name() != expected)
            throw Unusual();
        skipSpace();
        expect('>');
    }

    // ---- text

    // The text of an element up to its end tag, entities resolved. A view of
    // the bytes themselves when they need nothing resolved.
    std::string_view text(std::string_view element) {
        // `start` marks the stretch not yet copied to m_text. As long as no entity or CDATA
        // section turns up, nothing is copied and the result is a view of the buffer; otherwise
        // each stretch is appended in turn. The result must be used before the next call, which
        // clears m_text.
        const char* start = m_p;
        bool assembled = false;
        m_text.clear();
        for (;;) {
            need(1);
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '<') {
                // Nine bytes are the length of "<![CDATA[". Asking for them before an end tag as
                // well costs nothing in a whole sheet, where the closing tags of the cell and the
                // row still follow.
                need(9);
                if (m_p[1] == '/') {
                    const std::string_view plain(start, size_t(m_p - start));
                    m_p += 2;
                    endTag(element);
                    if (!assembled)
                        return plain;
                    m_text.append(plain);
                    return m_text;
                }
                if (std::memcmp(m_p, "<![CDATA[", 9) != 0)
                    throw Unusual(); // a child element, a comment
                m_text.append(start, size_t(m_p - start));
                assembled = true;
                m_p += 9;
                const char* data = m_p;
                for (;;) {
                    need(3);
                    const auto d = static_cast<unsigned char>(*m_p);
                    if (d == ']' && m_p[1] == ']' && m_p[2] == '>')
                        break;
                    if (d >= 0x80)
                        utf8();
                    else if (d < 0x20 && d != '\t' && d != '\n')
                        throw Unusual();
                    else
                        ++m_p;
                }
                m_text.append(data, size_t(m_p - data));
                m_p += 3;
                start = m_p;
            } else if (c == '&') {
                m_text.append(start, size_t(m_p - start));
                assembled = true;
                entity();
                start = m_p;
            } else if (c >= 0x80) {
                utf8();
            } else if (c < 0x20 && c != '\t' && c != '\n') {
                // A carriage return ends up here too: XML turns it into a line feed, and that is
                // left to the reader.
                throw Unusual();
            } else if (c == '>' && m_p - start >= 2 && m_p[-1] == ']' && m_p[-2] == ']') {
                throw Unusual(); // "]]>" is not allowed in text
            } else {
                ++m_p;
            }
        }
    }
    // An entity reference at m_p, appended to m_text.
    void entity() {
        const char* start = m_p + 1;
        const char* semicolon = start;
        for (;;) {
            // The longest reference needed is short ("#x10FFFF" has 8 characters), so a stray "&"
            // is given up soon instead of searching the rest of the bytes.
            if (semicolon - start > 10)
                throw Unusual();
            if (semicolon >= m_end)
                throw NeedMore();
            if (*semicolon == ';')
                break;
            ++semicolon;
        }
        const std::string_view name(start, size_t(semicolon - start));
        m_p = semicolon + 1;
        if (name == "amp")
            m_text += '&';
        else if (name == "lt")
            m_text += '<';
        else if (name == "gt")
            m_text += '>';
        else if (name == "quot")
            m_text += '"';
        else if (name == "apos")
            m_text += '\'';
        else if (name.size() >= 2 && name[0] == '#')
            character(name.substr(1));
        else
            throw Unusual(); // an entity nobody declared
    }
    void character(std::string_view digits) {
        const bool hex = digits[0] == 'x';
        if (hex)
            digits.remove_prefix(1);
        // Eight digits fit in 32 bits in either base, so the sum below cannot overflow.
        if (digits.empty() || digits.size() > 8)
            throw Unusual();
        char32_t code = 0;
        for (char d : digits) {
            int value = -1;
            if (d >= '0' && d <= '9')
                value = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                value = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                value = d - 'A' + 10;
            if (value < 0)
                throw Unusual();
            code = code * (hex ? 16 : 10) + char32_t(value);
        }
        // The characters that XML 1.0 allows; a reference to another one, such as "&#0;", is an
        // error for the reader to report.
        const bool allowed =
            code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
            (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
        if (!allowed)
            throw Unusual();
        // m_text holds UTF-8, so the code is encoded again: "&#xE9;" becomes the bytes C3 A9.
        if (code < 0x80) {
            m_text += char(code);
        } else if (code < 0x800) {
            m_text += char(0xC0 | (code >> 6));
            m_text += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            m_text += char(0xE0 | (code >> 12));
            m_text += char(0x80 | ((code >> 6) & 0x3F));
            m_text += char(0x80 | (code & 0x3F));
        } else {
            m_text += char(0xF0 | (code >> 18));
            m_text += char(0x80 | ((code >> 12) & 0x3F));
            m_text += char(0x80 | ((code >> 6) & 0x3F));
            m_text += char(0x80 | (code & 0x3F));
        }
    }

    static QString string(std::string_view bytes) {
        if (bytes.empty())
            return {};
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    // A short attribute value as a view over `buffer`; a long or non-ASCII
    // one is the reader's.
    static QStringView shortValue(std::string_view bytes, std::array<char16_t, 32>& buffer) {
        // The view returned lasts only until `buffer` is filled again.
        if (bytes.size() > buffer.size())
            throw Unusual();
        for (size_t i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c >= 0x80)
                throw Unusual();
            buffer[i] = char16_t(c);
        }
        return QStringView(buffer.data(), qsizetype(bytes.size()));
    }

    // ---- cells

    void cells(RawEvent& row) {
        // Columns count from 1, so a first cell without an address lands in column 1. After "B1",
        // one without an address gets column 3.
        qint64 previousColumn = 0;
        while (nextChild("row")) {
            if (name() != "c")
                throw Unusual();
            m_attributes.clear();
            const bool empty = attributes();
            Cell& cell = row.cells.emplace_back();
            // Both lists grow together: the raw entry at a position describes the cell at the same
            // position.
            RawCell& raw = row.raw.emplace_back();
            // One buffer serves three attributes in turn, because each view is turned into a plain
            // value before the next one overwrites it.
            std::array<char16_t, 32> buffer{};
            const auto column = columnOf(shortValue(attribute("r"), buffer), previousColumn);
            if (!column)
                throw Unusual();
            cell.ColumnNumber = *column;
            raw.content = contentOf(shortValue(attribute("t"), buffer));
            raw.style = styleOf(shortValue(attribute("s"), buffer));
            if (!empty)
                cellContent(cell, raw);
            previousColumn = cell.ColumnNumber;
        }
    }

    void cellContent(Cell& cell, RawCell& raw) {
        // An inline text wins over a "v" element in either order: it overwrites an earlier value,
        // and this flag keeps a later one out.
        bool hasInline = false;
        while (nextChild("c")) {
            const std::string_view element = name();
            // The attributes are read to reach and check the end of the tag; their values are not
            // used.
            m_attributes.clear();
            const bool empty = attributes();
            if (element == "v") {
                const std::string_view value = empty ? std::string_view() : text("v");
                if (raw.content == Content::Shared) {
                    // An empty "v" names no text, which must stay distinct from index 0.
                    raw.hasSharedIndex = !value.empty();
                    raw.sharedIndex = raw.hasSharedIndex ? sharedIndex(value) : 0;
                } else if (!hasInline) {
                    cell.Value = string(value);
                }
            } else if (element == "f") {
                cell.Formula = empty ? QString() : string(text("f"));
            } else if (element == "is") {
                // The element is read whatever the cell's type, to step past it, but its text
                // counts only for an inline cell.
                QString inlineText = empty ? QString() : inlineString();
                if (raw.content == Content::Inline) {
                    cell.Value = std::move(inlineText);
                    hasInline = true;
                }
            } else {
                throw Unusual();
            }
        }
    }

    static qint64 sharedIndex(std::string_view value) {
        // Up to 18 digits stay below 10^18 and so fit in a qint64. Longer values and those with
        // other characters, such as spaces or a sign, take the slower path.
        if (value.size() <= 18) {
            qint64 index = 0;
            size_t i = 0;
            while (i < value.size() && value[i] >= '0' && value[i] <= '9')
                index = index * 10 + (value[i++] - '0');
            if (i == value.size())
                return index;
        }
        return LeadingInteger(string(value));
    }

    // The texts of an inline string's "t" elements, joined.
    QString inlineString() {
        // A string of its own is needed because each call of text() may overwrite m_text.
        std::string joined;
        while (nextChild("is")) {
            if (name() != "t")
                throw Unusual(); // rich-text runs and phonetic texts are the reader's
            m_attributes.clear();
            if (!attributes())
                joined.append(text("t"));
        }
        return string(joined);
    }

    // The next byte to read; m_end is one past the last byte available.
    const char* m_p;
    const char* m_end;
    const QStringList& m_prefixes;
    // The attributes of the start tag read last; callers clear the list before each tag.
    std::vector<Attribute> m_attributes;
    std::string m_text;
};

} // namespace

namespace {
// Counts the rows scanned in the whole process, over all sheets and threads. Relaxed order is
// enough, as no other data depends on the count.
std::atomic<qint64> g_scannedRows{0};
} // namespace

qint64 scannedRows() {
    return g_scannedRows.load(std::memory_order_relaxed);
}

// `line` is the reader's line where the rows begin. True means that the stream was resumed and the
// XML reader goes on from there, whether the rows ended or the scanner gave up. False means that
// `deliver` refused a row; the stream is then not resumed and must not be read on as if it were.
bool scanRows(SheetStream& stream, qint64 line, const QStringList& prefixes, RowCursor& cursor,
              const std::function<RawEvent()>& fresh,
              const std::function<bool(RawEvent&&)>& deliver) {
    // `from` is where the row being read began (with the white space before
    // it): everything before it has been handed on and its lines counted.
    const char* from = stream.begin();
    qint64 lines = 0;
    Scanner scanner(from, stream.end(), prefixes);
    RawEvent row = fresh();
    for (;;) {
        const char* tagEnd = nullptr;
        try {
            if (!scanner.next(row, cursor, tagEnd)) {
                // The position is past the white space before the end tag, so the line feeds in it
                // are counted here. The resumes at `from` leave that white space to the reader and
                // add nothing.
                stream.resume(scanner.position(),
                              lines + std::count(from, scanner.position(), '\n'));
                return true;
            }
        } catch (const NeedMore&) {
            // Everything from the start of the current row is kept, and the row is scanned afresh.
            // The cursor has not moved yet, so a row without a number gets the same index again.
            if (!stream.more(from)) {
                // The part ends (or fails) inside the rows: the reader says so.
                stream.resume(from, lines);
                return true;
            }
            scanner.rebase(from, stream.end());
            continue;
        } catch (const Unusual&) {
            stream.resume(from, lines);
            return true;
        }
        g_scannedRows.fetch_add(1, std::memory_order_relaxed);
        row.line = line + lines + std::count(from, tagEnd, '\n');
        lines += std::count(from, scanner.position(), '\n');
        from = scanner.position();
        // The cursor moves on only after a whole row, so the XML reader can take over from the
        // last row delivered.
        cursor.previous = row.index;
        cursor.lastWidth = std::max<size_t>(row.cells.size(), 1);
        if (!deliver(std::move(row)))
            return false;
        // The old event was moved away, so the next row needs a new one.
        row = fresh();
    }
}

} // namespace ExcelReader::detail
