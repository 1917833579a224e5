/*
 * Opens a workbook package and builds the complete in-memory Workbook, or throws a ReadError. Both
 * entry points lead to one reading routine, which resolves the sheet list through the
 * relationships, checks the total declared size, then loads theme, shared texts, styles and
 * finally the sheets. A ReadContext carries the options, pointers to the book's shared texts and
 * styles, and the byte counts through every step. The order matters because cells take their
 * texts, formats and date system from the book while a sheet loads.
 */
#include "exchange/ExcelPackage.h"
#include "exchange/ExcelReader.h"
#include "exchange/ExcelUtilities.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace ExcelReader {

using namespace detail;

namespace {

// The parts found by their fixed names.
const QString kWorkbookPart = QStringLiteral("xl/workbook.xml");
const QString kRelationshipsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
const QString kSharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
const QString kStylesPart = QStringLiteral("xl/styles.xml");
const QString kThemePart = QStringLiteral("xl/theme/theme1.xml");

ReadError missingPart(const QString& part) {
    ReadError error(ReadError::Kind::MissingPart);
    error.part = part;
    return error;
}

// A listed sheet whose part has been found but not yet read. Collecting these first makes a
// missing sheet part fail before any sheet is loaded.
struct PendingSheet {
    QString name;
    qint64 entry = -1;
};

} // namespace

// ---------------------------------------------------------------- ReadError

ReadError::ReadError(Kind kind, QString detail)
    : TracedError(QStringLiteral("workbook not readable (%1) %2").arg(int(kind)).arg(detail)),
      m_kind(kind), m_detail(std::move(detail)) {}

ReadError ReadError::limit(Limit which, qint64 value) {
    ReadError error(Kind::Limit);
    error.m_limit = which;
    error.m_limitValue = value;
    return error;
}

// ---------------------------------------------------------------- Workbook

Workbook::Workbook()
    : mThemeColors(12, Color{}),
      mNoBorder(std::make_shared<const Border>(Border::BorderStyleValues::None)) {}

// An empty path gives null, while a ReadError from the package or the reading leaves here with the
// path filled in. It is caught by reference, so the bare rethrow passes on that same changed
// object.
std::shared_ptr<Workbook> Workbook::Open(const QString& path, const OpenOptions& options) {
    if (path.isEmpty())
        return nullptr;
    try {
        Package package(path);
        return read(package, options);
    } catch (ReadError& error) {
        error.file = path;
        throw;
    }
}

std::shared_ptr<Workbook> Workbook::OpenData(const QByteArray& data, const OpenOptions& options) {
    Package package(data);
    return read(package, options);
}

std::shared_ptr<Workbook> Workbook::read(Package& package, const OpenOptions& options) {
    std::shared_ptr<Workbook> book(new Workbook());
    ReadContext context;
    // The context only points at the options and at the book's lists, so it must not outlive this
    // call.
    context.options = &options;
    context.sharedStrings = &book->mSharedStrings;
    context.styles = &book->mStyles;
    context.checkCancel();

    const qint64 relationships = package.find(kRelationshipsPart);
    const qint64 workbook = package.find(kWorkbookPart);
    // A negative entry means that the part is absent. These two are required; theme, shared texts
    // and styles may be missing and are then skipped.
    if (workbook < 0)
        throw missingPart(kWorkbookPart);
    if (relationships < 0)
        throw missingPart(kRelationshipsPart);
    const qint64 theme = package.find(kThemePart);
    const qint64 strings = package.find(kSharedStringsPart);
    const qint64 styles = package.find(kStylesPart);

    // The sheet list first, so that the whole work is known before the large
    // parts are read.
    book->ReadDocumentDatabase(package, relationships, context);
    const std::unique_ptr<XmlNode> root = readTree(package, workbook, context);
    std::vector<PendingSheet> sheets;
    if (const XmlNode* properties = XmlHelper::FindNode(root.get(), u"workbookPr"))
        book->mDate1904 = ExcelUtilities::IsTrue(properties->attribute(u"date1904"));
    // Must be set before the sheets load, since serial dates are converted as each cell is built.
    context.date1904 = book->mDate1904;
    if (const XmlNode* list = XmlHelper::FindNode(root.get(), u"sheets")) {
        for (const auto& sheet : list->children) {
            QString id = sheet->relationshipId();
            if (id.isEmpty())
                id = sheet->attribute(u"r:id");
            const auto relation = book->m_DocumentRelation.find(id.toUpper());
            if (relation == book->m_DocumentRelation.end())
                continue; // a sheet without a relationship is left out
            // Targets count from the workbook's folder: "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml".
            const QString part = ExcelUtilities::ResolveTarget(kWorkbookPart, relation->second);
            const qint64 entry = package.find(part);
            if (entry < 0)
                throw missingPart(part);
            sheets.push_back({sheet->attribute(u"name"), entry});
        }
    }

    qint64 planned = 0;
    for (qint64 entry : {theme, strings, styles}) {
        if (entry >= 0)
            planned += package.declaredSize(entry);
    }
    for (const PendingSheet& sheet : sheets)
        planned += package.declaredSize(sheet.entry);
    if (planned > Limits::kMaxTotalBytes)
        throw ReadError::limit(ReadError::Limit::TotalSize, Limits::kMaxTotalBytes);
    // At least 1, so the planned total stays positive even if every part declares size 0. The
    // relationships and the workbook part are already read and not in the plan, hence the byte
    // count starts again at 0.
    context.plannedBytes = std::max<qint64>(1, planned);
    context.readBytes = 0;

    if (theme >= 0)
        book->ReadThemes(package, theme, context);
    // The shared texts and the styles in the order in which they stand in the
    // archive; both are complete before the first sheet.
    if (strings >= 0 && (styles < 0 || strings < styles)) {
        // With shared texts at entry 3 and styles at 7, or no styles, this branch runs; with
        // styles at 2, or no shared texts, the other does.
        book->ReadSharedStrings(package, strings, context);
        if (styles >= 0)
            book->ReadStyles(package, styles, context);
    } else {
        if (styles >= 0)
            book->ReadStyles(package, styles, context);
        if (strings >= 0)
            book->ReadSharedStrings(package, strings, context);
    }

    for (const PendingSheet& pending : sheets) {
        context.checkCancel();
        auto sheet = std::make_shared<ExcelReader::Worksheet>(pending.name);
        // The first sheet actually loaded, which need not be the first listed. With a row callback
        // its rows are handed on and not kept, yet the sheet still joins the list.
        const bool first = book->Worksheets.empty();
        sheet->Load(package, pending.entry, context,
                    first && options.firstSheetRows ? &options.firstSheetRows : nullptr);
        book->Worksheets.push_back(std::move(sheet));
    }
    if (options.progress)
        options.progress(1.0);
    return book;
}

// An index past the end gives null rather than an exception.
std::shared_ptr<const Worksheet> Workbook::Worksheet(quint32 index) const {
    if (index >= Worksheets.size())
        return nullptr;
    return Worksheets[index];
}

void Workbook::ReadDocumentDatabase(Package& package, qint64 entry, ReadContext& context) {
    const std::unique_ptr<XmlNode> root = readTree(package, entry, context);
    for (const auto& relation : root->children) {
        // Ids are compared without regard to letter case; a later one wins.
        m_DocumentRelation[relation->attribute(u"Id").toUpper()] = relation->attribute(u"Target");
    }
}

void Workbook::ReadSharedStrings(Package& package, qint64 entry, ReadContext& context) {
    auto device = package.open(entry, Limits::kMaxPartBytes, context);
    QXmlStreamReader xml(device.get());
    try {
        readToRoot(xml, *device);
        while (xml.readNextStartElement()) {
            if (isElement(xml, QLatin1String("si"))) {
                context.countText();
                // Each "si" adds exactly one entry, even an empty one, because cells refer to
                // these texts by position.
                mSharedStrings.append(readRichText(xml));
            } else {
                xml.skipCurrentElement();
            }
        }
        // The loop above ends both at the root's end and on a parse error, so the two must be told
        // apart here.
        if (xml.hasError())
            raiseXmlError(xml, *device);
        // Reads on past the root element, so that malformed content after it is reported too.
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::Invalid)
                raiseXmlError(xml, *device);
        }
        device->finish();
    } catch (ReadError& error) {
        // An error that already names its part keeps its own position; any other gets this part
        // and the current line.
        if (error.part.isEmpty()) {
            error.part = device->name();
            error.line = xml.lineNumber();
        }
        throw;
    }
}

} // namespace ExcelReader
