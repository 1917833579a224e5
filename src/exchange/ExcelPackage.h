#pragma once

// Inside the workbook reader: the zip package (libzip), its entries as
// sequential devices that the XML reader pulls chunk by chunk, the budget that
// enforces Limits while bytes, rows and cells come in, and the reading of the
// small parts into XmlNode trees.

#include "exchange/ExcelReader.h"
#include "exchange/ExcelUtilities.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

struct zip;
struct zip_file;
struct zip_source;

class QXmlStreamReader;

namespace ExcelReader::detail {

// What every part of one Open shares: progress, cancelling, the limits that
// count over the whole workbook.
struct ReadContext {
    const OpenOptions* options = nullptr;
    qint64 plannedBytes = 1; // the uncompressed bytes of the parts to read
    qint64 readBytes = 0;
    double reported = -1;
    qint64 cells = 0;
    qint64 texts = 0;
    qint64 merges = 0;
    bool date1904 = false;
    const QStringList* sharedStrings = nullptr;
    const std::vector<std::shared_ptr<const Format>>* styles = nullptr;

    bool cancelled() const {
        return options && options->cancel && options->cancel->load(std::memory_order_relaxed);
    }
    // Raises Cancelled when the cancel flag is set.
    void checkCancel() const;
    void addBytes(qint64 bytes);
    void countCell();
    void countText();
    void countMerge();
};

class Package {
public:
    // Opens the archive; raises ReadError (Unreadable, NotZip, OldFormat,
    // Damaged, Limit) when it cannot.
    explicit Package(const QString& path);
    explicit Package(const QByteArray& data);
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // The entry of that name, letters compared without regard to case; -1.
    qint64 find(const QString& name) const;
    QString name(qint64 entry) const;
    // The sizes the archive declares for the entry.
    qint64 declaredSize(qint64 entry) const;
    qint64 compressedSize(qint64 entry) const;
    // Raises ReadError (Limit) when the entry is larger than `maxBytes` or
    // packed more densely than a workbook part can be.
    void checkDeclared(qint64 entry, qint64 maxBytes) const;

    // The entry's content as a sequential device; reading stops (with an
    // error that failure() tells) at a limit, a damaged stream or a cancel.
    class Entry;
    std::unique_ptr<Entry> open(qint64 entry, qint64 maxBytes, ReadContext& context);

    const QString& path() const { return m_path; }

private:
    void openArchive(zip_source* source);
    // Raises the error for a file that libzip does not take as an archive.
    [[noreturn]] static void notZip(const QByteArray& head);

    zip* m_zip = nullptr;
    QByteArray m_data; // the bytes of OpenData, kept while the archive is open
    QString m_path;
};

class Package::Entry final : public QIODevice {
public:
    Entry(zip_file* file, QString name, qint64 declared, qint64 compressed, qint64 maxBytes,
          ReadContext& context);
    ~Entry() override;

    bool isSequential() const override { return true; }
    // Set once reading stopped for a reason other than the end of the data.
    const std::optional<ReadError>& failure() const { return m_failure; }
    bool cancelled() const { return m_cancelled; }
    const QString& name() const { return m_name; }
    // Raises the stored failure or Cancelled, if any.
    void raiseFailure() const;
    // For a part that was parsed: reads what is left of it and raises what
    // reading met. The archive checks a part's checksum only on the read
    // that meets its end, which the XML reader need not make, so a part
    // whose bytes were changed but whose XML is still well-formed is told
    // only here.
    void finish();

protected:
    // Reads through the guard: the XML reader calls it inside Qt's read.
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 readPart(char* data, qint64 maxSize);

    zip_file* m_file;
    QString m_name;
    qint64 m_declared;
    qint64 m_compressed;
    qint64 m_maxBytes;
    qint64 m_read = 0;
    ReadContext& m_context;
    std::optional<ReadError> m_failure;
    bool m_cancelled = false;
};

// Raises the right error for a stream that stopped: the entry's own failure
// (limit, damage, cancel) first, then the XML reader's (a DTD, malformed XML).
[[noreturn]] void raiseXmlError(const QXmlStreamReader& xml, const Package::Entry& entry);
// Reads up to the document's root element; raises for a DTD or bad XML.
void readToRoot(QXmlStreamReader& xml, const Package::Entry& entry);
// Reads a small part whole into a tree; its root element.
std::unique_ptr<XmlNode> readTree(Package& package, qint64 entry, ReadContext& context);

// The text inside the current element, up to its end; child elements are
// skipped. Cheaper than QXmlStreamReader::readElementText for the one piece of
// text that a value element holds.
QString elementText(QXmlStreamReader& xml);
// The same, appended to `text` (which keeps its room from one call to the next).
void appendElementText(QXmlStreamReader& xml, QString& text);

// The text of an inline string or a shared-text item: the plain text and the
// text of every rich-text run, joined; phonetic runs are left out.
QString readRichText(QXmlStreamReader& xml);

// Whether a streamed element is one of the workbook's own (SpreadsheetML in
// either of its namespaces, or no namespace) and has this local name.
bool isElement(const QXmlStreamReader& xml, QLatin1String local);
bool isKnownNamespace(QStringView uri);

} // namespace ExcelReader::detail
