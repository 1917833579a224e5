/*
 * Opens a workbook's zip archive from a path or from memory, hands out its entries as sequential
 * devices and parses small parts into XmlNode trees. An entry's bytes are pulled by the XML reader
 * through Entry::readPart, which checks them against the limits and books them in the ReadContext
 * shared by the parts being read. A limit, damage or cancel met there is stored in the entry and
 * shows up in the XML reader only as a broken stream, so raiseXmlError asks the entry before it
 * believes the reader. A part is used in the order open, readToRoot, its content, finish.
 */
#include "exchange/ExcelPackage.h"

#include "base/Guard.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <vector>

namespace ExcelReader::detail {

namespace {

// The first bytes of an OLE compound file: old .xls workbooks, and the
// envelope in which spreadsheet programs store password-protected workbooks.
constexpr char kOleMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// The text belongs to `error`, so this copy has to be made before zip_error_fini.
QString zipReason(zip_error_t* error) {
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// Progress is reported when it moved by at least half a per cent.
constexpr double kProgressStep = 0.005;

} // namespace

// ---------------------------------------------------------------- ReadContext

void ReadContext::checkCancel() const {
    if (cancelled())
        throw Cancelled();
}

// The bytes are counted even when nobody listens to the progress, because readPart measures
// kMaxTotalBytes against readBytes.
void ReadContext::addBytes(qint64 bytes) {
    readBytes += bytes;
    if (!options || !options->progress)
        return;
    // The inner bound keeps a plan of 0 bytes from dividing by zero, the outer one holds the share
    // at 1.0 when more bytes come than were planned. 150 bytes of 1000 give 0.15.
    const double done =
        std::min(1.0, double(readBytes) / double(std::max<qint64>(1, plannedBytes)));
    // `reported` starts at -1, so the first call reports whatever the share is: 0.001 is 1.001
    // above it. After that a value has to be 0.005 above the last one told, which keeps the
    // callback to about 200 calls however small the chunks are.
    if (done - reported >= kProgressStep) {
        reported = done;
        options->progress(done);
    }
}

// Counting comes before comparing, so exactly kMaxCells cells pass and the next one raises.
// countText and countMerge draw the line at the same place.
void ReadContext::countCell() {
    if (++cells > Limits::kMaxCells)
        throw ReadError::limit(ReadError::Limit::Cells, Limits::kMaxCells);
}

void ReadContext::countText() {
    if (++texts > Limits::kMaxTexts)
        throw ReadError::limit(ReadError::Limit::Texts, Limits::kMaxTexts);
}

void ReadContext::countMerge() {
    if (++merges > Limits::kMaxMergeRanges)
        throw ReadError::limit(ReadError::Limit::Merges, Limits::kMaxMergeRanges);
}

// ---------------------------------------------------------------- Package

Package::Package(const QString& path) : m_path(path) {
    // Qt opens the file first, which gives a missing or locked file Qt's own reason. The first
    // eight bytes are kept because libzip only says that something is no archive, while notZip can
    // tell from them what it is instead.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReadError(ReadError::Kind::Unreadable, file.errorString());
    const QByteArray head = file.read(8);
    file.close();
    zip_error_t error;
    zip_error_init(&error);
    // Start 0 and length -1 stand for the whole file.
    zip_source_t* source =
        zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, &error);
    if (!source) {
        const QString reason = zipReason(&error);
        zip_error_fini(&error);
        throw ReadError(ReadError::Kind::Unreadable, reason);
    }
    zip_error_fini(&error);
    // libzip takes an empty file for an empty archive, so it has to be refused before openArchive.
    // The source has no archive to own it yet and is freed by hand.
    if (head.isEmpty()) {
        zip_source_free(source);
        throw ReadError(ReadError::Kind::NotZip);
    }
    try {
        openArchive(source);
    } catch (ReadError& failure) {
        // Only NotZip is refined by the first bytes; notZip does not return but replaces the error
        // with its own. Other kinds pass on unchanged.
        if (failure.kind() == ReadError::Kind::NotZip)
            notZip(head);
        throw;
    }
}

Package::Package(const QByteArray& data) : m_data(data) {
    if (data.isEmpty())
        throw ReadError(ReadError::Kind::NotZip);
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads straight from m_data without a copy, so
    // m_data must stay unchanged for as long as m_zip is open.
    zip_source_t* source =
        zip_source_buffer_create(m_data.constData(), zip_uint64_t(m_data.size()), 0, &error);
    if (!source) {
        const QString reason = zipReason(&error);
        zip_error_fini(&error);
        throw ReadError(ReadError::Kind::Unreadable, reason);
    }
    zip_error_fini(&error);
    try {
        openArchive(source);
    } catch (ReadError& failure) {
        if (failure.kind() == ReadError::Kind::NotZip)
            notZip(m_data.left(8));
        throw;
    }
}

// Takes over `source` whatever happens: an opened archive owns it, and after a failed open it is
// freed here. Callers must not touch it again.
void Package::openArchive(zip_source* source) {
    zip_error_t error;
    zip_error_init(&error);
    m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_zip) {
        zip_source_free(source);
        // The code and the text are both taken out before zip_error_fini clears the error.
        const int code = zip_error_code_zip(&error);
        const QString reason = zipReason(&error);
        zip_error_fini(&error);
        if (code == ZIP_ER_NOZIP)
            throw ReadError(ReadError::Kind::NotZip);
        // Trouble in getting at the bytes is told apart from bytes that make no sound archive;
        // what is left after these two tests counts as Damaged.
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
            throw ReadError(ReadError::Kind::Unreadable, reason);
        throw ReadError(ReadError::Kind::Damaged, reason);
    }
    zip_error_fini(&error);
    const zip_int64_t entries = zip_get_num_entries(m_zip, 0);
    if (entries > Limits::kMaxEntries) {
        // This runs inside a constructor, and a constructor that throws gets no destructor call,
        // so the archive must be discarded here.
        zip_discard(m_zip);
        m_zip = nullptr;
        throw ReadError::limit(ReadError::Limit::Entries, Limits::kMaxEntries);
    }
}

void Package::notZip(const QByteArray& head) {
    // What a file that is no zip archive is, as far as its first bytes tell.
    if (head.startsWith(QByteArray(kOleMagic, 8)))
        throw ReadError(ReadError::Kind::OldFormat);
    // The file begins like a zip archive but libzip could not take it as one, as happens when a
    // download breaks off before the directory at the archive's end.
    if (head.startsWith("PK"))
        throw ReadError(ReadError::Kind::Damaged, QStringLiteral("incomplete zip archive"));
    throw ReadError(ReadError::Kind::NotZip);
}

Package::~Package() {
    if (m_zip)
        zip_discard(m_zip);
}

qint64 Package::find(const QString& name) const {
    return zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
}

QString Package::name(qint64 entry) const {
    // An index that libzip does not know, such as the -1 of a failed find, gives a null name and
    // so an empty string here.
    const char* text = zip_get_name(m_zip, zip_uint64_t(entry), 0);
    return text ? QString::fromUtf8(text) : QString();
}

qint64 Package::declaredSize(qint64 entry) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip marks in `valid` which fields it filled in. An unknown size becomes 0, and readPart
    // then refuses the entry at its first byte, since 1 is more than the declared 0.
    if (zip_stat_index(m_zip, zip_uint64_t(entry), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return 0;
    // A declared size above INT64_MAX would turn negative in the cast and slip under the `size >
    // maxBytes` test; clamped, it stays huge and is refused.
    return qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(INT64_MAX)));
}

qint64 Package::compressedSize(qint64 entry) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, zip_uint64_t(entry), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_COMP_SIZE))
        return 0;
    return qint64(std::min<zip_uint64_t>(stat.comp_size, zip_uint64_t(INT64_MAX)));
}

// Judges by the archive's directory alone, before anything is unpacked. The ratio is a
// whole-number division: 1,009 bytes packed into 10 count as 100, and a quotient equal to the
// limit still passes. Parts up to kRatioFloorBytes are exempt, as short repetitive XML packs very
// densely without being large. A packed size of 0 is raised to 1 for the division.
void Package::checkDeclared(qint64 entry, qint64 maxBytes) const {
    const qint64 size = declaredSize(entry);
    const qint64 packed = std::max<qint64>(1, compressedSize(entry));
    std::optional<ReadError> error;
    if (size > maxBytes)
        error = ReadError::limit(ReadError::Limit::PartSize, maxBytes);
    else if (size > Limits::kRatioFloorBytes && size / packed > Limits::kMaxCompressionRatio)
        error = ReadError::limit(ReadError::Limit::Ratio, Limits::kMaxCompressionRatio);
    if (error) {
        error->part = name(entry);
        throw *error;
    }
}

// The device reads from this package's archive and keeps a reference to `context`, so both must
// outlive it.
std::unique_ptr<Package::Entry> Package::open(qint64 entry, qint64 maxBytes, ReadContext& context) {
    checkDeclared(entry, maxBytes);
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(entry), 0);
    if (!file) {
        ReadError error(ReadError::Kind::Damaged, zipReason(zip_get_error(m_zip)));
        error.part = name(entry);
        throw error;
    }
    auto device = std::make_unique<Entry>(file, name(entry), declaredSize(entry),
                                          compressedSize(entry), maxBytes, context);
    // Unbuffered, QIODevice holds no bytes of its own, so finish can go on with readPart exactly
    // where the XML reader stopped.
    device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return device;
}

// ---------------------------------------------------------------- Entry

Package::Entry::Entry(zip_file* file, QString name, qint64 declared, qint64 compressed,
                      qint64 maxBytes, ReadContext& context)
    : m_file(file), m_name(std::move(name)), m_declared(declared),
      m_compressed(std::max<qint64>(1, compressed)), m_maxBytes(maxBytes), m_context(context) {}

Package::Entry::~Entry() {
    zip_fclose(m_file);
}

qint64 Package::Entry::readData(char* data, qint64 maxSize) {
    return Guard::answer(qint64(-1), [&] { return readPart(data, maxSize); });
}

// Stores a failure instead of throwing it, since the caller is usually Qt's read; raiseFailure
// throws it later. At the end of the data `got` is 0, which passes the checks and is returned as
// 0.
qint64 Package::Entry::readPart(char* data, qint64 maxSize) {
    // A stop is final: later calls get -1 without touching the stream, and the first cause is
    // never overwritten.
    if (m_failure || m_cancelled)
        return -1;
    if (m_context.cancelled()) {
        m_cancelled = true;
        return -1;
    }
    const zip_int64_t got = zip_fread(m_file, data, zip_uint64_t(maxSize));
    if (got < 0) {
        m_failure = ReadError(ReadError::Kind::Damaged, zipReason(zip_file_get_error(m_file)));
        m_failure->part = m_name;
        return -1;
    }
    // The chunk is added before the part's own limits are tested, but readBytes grows only in
    // addBytes below, hence the `+ got` in the last test. With 900 bytes booked, a chunk of 200
    // and a total limit of 1000, 1100 is refused.
    m_read += got;
    // The declared sizes were checked before reading; the bytes that really
    // come are checked again, so that an archive that lies gains nothing.
    if (m_read > m_maxBytes)
        m_failure = ReadError::limit(ReadError::Limit::PartSize, m_maxBytes);
    else if (m_read > m_declared)
        m_failure = ReadError(ReadError::Kind::Damaged,
                              QStringLiteral("the part is longer than the archive says"));
    else if (m_read > Limits::kRatioFloorBytes &&
             m_read / m_compressed > Limits::kMaxCompressionRatio)
        m_failure = ReadError::limit(ReadError::Limit::Ratio, Limits::kMaxCompressionRatio);
    else if (m_context.readBytes + got > Limits::kMaxTotalBytes)
        m_failure = ReadError::limit(ReadError::Limit::TotalSize, Limits::kMaxTotalBytes);
    // The chunk that crosses a limit is withheld whole: the caller gets -1 and the context does
    // not count it.
    if (m_failure) {
        m_failure->part = m_name;
        return -1;
    }
    m_context.addBytes(got);
    return got;
}

// At most one of the two is set, because readPart does nothing more after the first stop.
void Package::Entry::raiseFailure() const {
    if (m_cancelled)
        throw Cancelled();
    if (m_failure)
        throw *m_failure;
}

void Package::Entry::finish() {
    char rest[16 * 1024];
    // The rest is thrown away, yet it still runs through the limits and the cancel check. The loop
    // ends on 0 as well as on -1; raiseFailure tells the two apart.
    while (readPart(rest, sizeof rest) > 0) {
    }
    raiseFailure();
}

// ---------------------------------------------------------------- XML

bool isKnownNamespace(QStringView uri) {
    // No namespace at all, or one of the Office Open XML vocabularies that the
    // reader reads (transitional and strict): SpreadsheetML, DrawingML for the
    // theme, and the package relationships.
    static const QLatin1String known[] = {
        QLatin1String("http://schemas.openxmlformats.org/spreadsheetml/2006/main"),
        QLatin1String("http://purl.oclc.org/ooxml/spreadsheetml/main"),
        QLatin1String("http://schemas.openxmlformats.org/drawingml/2006/main"),
        QLatin1String("http://purl.oclc.org/ooxml/drawingml/main"),
        QLatin1String("http://schemas.openxmlformats.org/package/2006/relationships"),
    };
    if (uri.isEmpty())
        return true;
    return std::any_of(std::begin(known), std::end(known),
                       [uri](QLatin1String name) { return uri == name; });
}

// The local name is compared without its prefix and without regard to case: for "row", both
// "x:row" and "Row" match, while "rows" already fails on its length. The exact comparison and the
// length come first because this is asked for streamed elements, and the namespace is looked up
// only for a name that fits.
bool isElement(const QXmlStreamReader& xml, QLatin1String local) {
    const QStringView name = xml.name();
    if (name.size() != local.size())
        return false;
    if (name != local && name.compare(local, Qt::CaseInsensitive) != 0)
        return false;
    return isKnownNamespace(xml.namespaceUri());
}

// After a stopped read the XML reader merely reports that the document ended too early. That is a
// consequence, so the entry's stored cause is raised first.
void raiseXmlError(const QXmlStreamReader& xml, const Package::Entry& entry) {
    entry.raiseFailure();
    ReadError error(ReadError::Kind::Malformed, xml.errorString());
    error.part = entry.name();
    error.line = xml.lineNumber();
    throw error;
}

// On return the reader stands on the root's start tag, so the caller can still read its attributes
// and must not expect that tag again.
void readToRoot(QXmlStreamReader& xml, const Package::Entry& entry) {
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            return;
        case QXmlStreamReader::DTD: {
            // Workbooks never carry one; entity declarations are how XML
            // bombs are built, so it is refused outright.
            ReadError error(ReadError::Kind::Dtd);
            error.part = entry.name();
            error.line = xml.lineNumber();
            throw error;
        }
        case QXmlStreamReader::Invalid:
            raiseXmlError(xml, entry);
        default:
            break;
        }
    }
    raiseXmlError(xml, entry);
}

namespace {

// Hands each piece of an element's own text (its characters and entity
// references, not those of child elements) to `piece`, up to its end tag.
template <typename Piece> void walkElementText(QXmlStreamReader& xml, Piece piece) {
    // The reader must stand on the element's start tag. `depth` counts the open children: in
    // <t>a<b>x</b>c</t> the "a" comes at 0, <b> makes it 1 so that "x" is passed over, </b> brings
    // it back to 0 for "c", and </t> found at 0 ends the walk.
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (depth == 0)
                piece(xml.text());
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth-- == 0)
                return;
            break;
        case QXmlStreamReader::Invalid:
            return; // the caller reports the error
        default:
            break;
        }
    }
}

} // namespace

// After an XML error this returns the text gathered so far, so callers have to check the reader
// before they rely on it.
QString elementText(QXmlStreamReader& xml) {
    QString text;
    // The first piece is taken at its size: a sheet keeps one per cell.
    walkElementText(xml, [&text](QStringView piece) {
        if (text.isEmpty())
            text = piece.toString();
        else
            text += piece;
    });
    return text;
}

void appendElementText(QXmlStreamReader& xml, QString& text) {
    walkElementText(xml, [&text](QStringView piece) { text += piece; });
}

// The text of an inline string or a shared-text item: the plain text and
// the text of every rich-text run, joined; phonetic runs are left out.
QString readRichText(QXmlStreamReader& xml) {
    QString text;
    // Every branch must read its child up to the end tag; otherwise the next readNextStartElement
    // would step into that child instead of on to its sibling. Two runs "Ab" and "c" followed by a
    // phonetic run give "Abc".
    while (xml.readNextStartElement()) {
        if (isElement(xml, QLatin1String("t"))) {
            text += elementText(xml);
        } else if (isElement(xml, QLatin1String("r"))) {
            while (xml.readNextStartElement()) {
                if (isElement(xml, QLatin1String("t")))
                    text += elementText(xml);
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return text;
}

std::unique_ptr<XmlNode> readTree(Package& package, qint64 entry, ReadContext& context) {
    auto device = package.open(entry, Limits::kMaxTreePartBytes, context);
    QXmlStreamReader xml(device.get());
    readToRoot(xml, *device);
    // The path from the root to the element being read, innermost last. The pointers own nothing;
    // the nodes belong to `root` and to their parents' `children`.
    std::vector<XmlNode*> open;
    auto root = std::make_unique<XmlNode>();
    auto fill = [&xml](XmlNode& node) {
        node.name = xml.qualifiedName().toString();
        node.localName = xml.name().toString();
        node.namespaceUri = xml.namespaceUri().toString();
        const QXmlStreamAttributes attributes = xml.attributes();
        node.attributes.reserve(attributes.size());
        for (const QXmlStreamAttribute& attribute : attributes)
            node.attributes.push_back(
                {attribute.qualifiedName().toString(), attribute.name().toString(),
                 attribute.namespaceUri().toString(), attribute.value().toString()});
    };
    // readToRoot has already consumed the root's start tag, so the loop below never sees it and
    // the root is filled here.
    fill(*root);
    open.push_back(root.get());
    while (!open.empty()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto child = std::make_unique<XmlNode>();
            fill(*child);
            XmlNode* raw = child.get();
            // Moving the unique_ptr leaves the node at its address, so `raw` stays valid when
            // `children` grows.
            open.back()->children.push_back(std::move(child));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            // The root's end tag empties the stack, and that ends the loop.
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // White space between elements is no content.
            if (!xml.isWhitespace())
                open.back()->text += xml.text();
            break;
        case QXmlStreamReader::DTD: {
            ReadError error(ReadError::Kind::Dtd);
            error.part = device->name();
            error.line = xml.lineNumber();
            throw error;
        }
        case QXmlStreamReader::Invalid:
            raiseXmlError(xml, *device);
        default:
            break;
        }
    }
    // Whatever follows the root must still be well-formed.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::Invalid)
            raiseXmlError(xml, *device);
    }
    // The tree is handed out only after the part has been read to its end, because a wrong
    // checksum shows up no earlier.
    device->finish();
    return root;
}

} // namespace ExcelReader::detail
