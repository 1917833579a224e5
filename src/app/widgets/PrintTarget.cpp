#include "app/widgets/PrintTarget.h"

#include "base/SafeFiles.h"
#include "base/Services.h"
#include "text/strings/ExportStrings.h"
#include "text/strings/ReportsStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>

#include <cups/cups.h>

namespace {

// The printer's own CUPS options (page set, job hold, banners and the
// like), as its print dialog leaves them on the printer: a list of names
// and values in turn, under the key Qt's CUPS support keeps them.
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

PrintTarget::PageHook& pageHook() {
    static PrintTarget::PageHook hook;
    return hook;
}

PrintTarget::Handover& handoverHook() {
    static PrintTarget::Handover hook;
    return hook;
}

void add(QList<QPair<QByteArray, QByteArray>>& options, const QByteArray& name,
         const QByteArray& value) {
    options.append(qMakePair(name, value));
}

QString lastCupsRefusal() {
    return PrintTarget::refusal(cupsLastError(), cupsLastErrorString());
}

// Whether the print service answers at all: of a queue that is not there
// and of a server that cannot be reached CUPS says alike that the printer
// does not exist.
bool serviceAnswers() {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    return cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

// Whether the queue takes `value` for `option` (its own list of them).
bool queueLists(cups_dest_t* dest, const char* option, const char* value) {
    bool listed = false;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        listed = cupsCheckDestSupported(CUPS_HTTP_DEFAULT, dest, info, option, value) != 0;
        cupsFreeDestInfo(info);
    }
    return listed;
}

} // namespace

PrintTarget::PrintTarget(QPrinter& printer) : mPrinter(printer), mPath(printer.outputFileName()) {}

PrintTarget::~PrintTarget() {
    // The writer goes before its file; a file not finished is dropped, and
    // nothing of it was handed to a printer.
    mWriter.reset();
    mFile.reset();
}

void PrintTarget::setPageHook(PageHook hook) {
    pageHook() = std::move(hook);
}

void PrintTarget::setHandover(Handover handover) {
    handoverHook() = std::move(handover);
}

bool PrintTarget::open() {
    std::unique_ptr<SafeFiles::AtomicFile> file;
    if (toFile()) {
        mOlderFile = QFileInfo::exists(mPath);
        file = std::make_unique<SafeFiles::AtomicFile>(mPath, SafeFiles::Access::Document);
    } else {
        file = std::make_unique<SafeFiles::AtomicFile>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("pawtrail-print.pdf")),
            SafeFiles::Access::Scratch);
    }
    if (!file->open()) {
        mError = file->errorString();
        return false;
    }
    mFile = std::move(file);
    mWriter = std::make_unique<QPdfWriter>(mFile->device());
    // The page as the printer would have made it: its layout (with its
    // full-page mode) and its resolution, so that every length a run reads
    // from the device is the printer's.
    mWriter->setPdfVersion(mPrinter.pdfVersion());
    mWriter->setPageLayout(mPrinter.pageLayout());
    mWriter->setResolution(mPrinter.resolution());
    mWriter->setCreator(mPrinter.creator());
    mWriter->setTitle(mPrinter.docName());
    return true;
}

QPagedPaintDevice& PrintTarget::device() {
    if (mWriter)
        return *mWriter;
    return mPrinter;
}

void PrintTarget::pageDone(int page) {
    if (pageHook())
        pageHook()(page);
}

bool PrintTarget::finish() {
    if (!mFile || mAborted) {
        mError = Strings::kReport_DeviceFailed();
        return false;
    }
    // The writer has written the whole document when the painter ended.
    mWriter.reset();
    bool done = false;
    if (toFile()) {
        done = mFile->commit();
        if (!done)
            mError = mFile->errorString();
    } else if (const std::unique_ptr<QIODevice> document = mFile->readBack()) {
        const Answer answer =
            handoverHook() ? handoverHook()(job(), *document) : handover(job(), *document);
        mError = answer.refusal;
        mRefusedBeforeJob = answer.beforeJob;
        done = mError.isEmpty();
    } else {
        mError = mFile->errorString();
    }
    // A scratch file is gone with its last descriptor.
    mFile.reset();
    return done;
}

void PrintTarget::abort() {
    mAborted = true;
}

PrintTarget::Job PrintTarget::job() const {
    Job job;
    // CUPS knows the queue; an instance is its own set of options only.
    job.queue = mPrinter.printerName().section(QLatin1Char('/'), 0, 0);
    job.title = mPrinter.docName();
    const QPageLayout layout = mPrinter.pageLayout();
    add(job.options, "media", layout.pageSize().key().toLocal8Bit());
    const int copies = mPrinter.copyCount();
    if (copies > 1) {
        add(job.options, "copies", QByteArray::number(copies));
        if (mPrinter.collateCopies())
            add(job.options, "Collate", "True");
    }
    switch (mPrinter.duplex()) {
    case QPrinter::DuplexNone:
        add(job.options, "sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        add(job.options, "sides",
            layout.orientation() == QPageLayout::Portrait ? QByteArray("two-sided-long-edge")
                                                          : QByteArray("two-sided-short-edge"));
        break;
    case QPrinter::DuplexLongSide:
        add(job.options, "sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        add(job.options, "sides", "two-sided-short-edge");
        break;
    }
    if (layout.orientation() == QPageLayout::Landscape)
        add(job.options, "landscape", "");
    QPrintEngine* engine = mPrinter.printEngine();
    const QStringList own = engine ? engine->property(kCupsOptions).toStringList() : QStringList();
    for (qsizetype index = 0; index + 1 < own.size(); index += 2) {
        const QByteArray name = own.at(index).toLocal8Bit();
        // Every page is printed: a range the print dialog would have CUPS
        // pick from the document goes no further.
        if (name.compare("page-ranges", Qt::CaseInsensitive) == 0)
            continue;
        add(job.options, name, own.at(index + 1).toLocal8Bit());
    }
    job.grayscale = mPrinter.colorMode() == QPrinter::GrayScale;
    return job;
}

QString PrintTarget::refusal(int status, const char* text) {
    const QString said = QString::fromUtf8(text).trimmed();
    if (!said.isEmpty())
        return said;
    const QString name = QString::fromUtf8(ippErrorString(ipp_status_t(status)));
    return name.isEmpty() ? QStringLiteral("0x%1").arg(status, 4, 16, QLatin1Char('0')) : name;
}

PrintTarget::Answer PrintTarget::handover(const Job& job, QIODevice& document) {
    const QByteArray queue = job.queue.toLocal8Bit();
    // A queue that is not there (any more) is named, and so is a print
    // service that does not answer: CUPS says of either that the printer
    // does not exist.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!dest) {
        if (serviceAnswers())
            return {Strings::kReport_PrinterGone().arg(job.queue), true};
        return {Strings::kReport_ServiceUnreachable().arg(QString::fromUtf8(cupsServer())), true};
    }
    QList<QPair<QByteArray, QByteArray>> options = job.options;
    // The pages are in colour: a queue that can print grey is asked to.
    if (job.grayscale && queueLists(dest, "print-color-mode", "monochrome"))
        add(options, "print-color-mode", "monochrome");
    cupsFreeDests(1, dest);
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(),
                                 job.title.toLocal8Bit().constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (id == 0)
        return {lastCupsRefusal(), true};
    // The document, streamed; a job that did not get it whole is
    // cancelled, so that nothing of it is printed.
    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), id,
                                  job.title.toLocal8Bit().constData(), CUPS_FORMAT_PDF,
                                  1) == HTTP_STATUS_CONTINUE;
    QString broken = sent ? QString() : lastCupsRefusal(); // why not whole, as it happened
    char block[64 * 1024];
    while (sent && !document.atEnd()) {
        const qint64 read = document.read(block, sizeof block);
        if (read < 0) {
            sent = false;
            broken = document.errorString();
        } else if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, block, size_t(read)) !=
                   HTTP_STATUS_CONTINUE) {
            sent = false;
            broken = lastCupsRefusal();
        }
    }
    // The server's answer to the whole document says most; one not sent
    // whole is refused also where the server took what came of it.
    const ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
    QString refused;
    if (status > IPP_STATUS_OK_CONFLICTING)
        refused = refusal(status, cupsLastErrorString());
    else if (!sent)
        refused = broken; // never empty: CUPS's refusal, or the document's error
    if (!refused.isEmpty())
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), id, 1);
    return {refused, false};
}

QString PrintTarget::left() const {
    if (!toFile())
        return mRefusedBeforeJob ? Strings::kReport_NothingPrinted()
                                 : Strings::kReport_PrintCancelled();
    return (mOlderFile ? Strings::kExport_NothingWritten() : Strings::kExport_NoFileWritten())
        .arg(QDir::toNativeSeparators(mPath));
}

void PrintTarget::tellStopped(Services& services) const {
    services.message(Strings::kQuit_PrintCancelled(), left());
}

void PrintTarget::tellFailed(Services& services, const QString& reason) const {
    services.message(Strings::kReport_PrintFailed(), reason + QStringLiteral("\n\n") + left(),
                     Services::Icon::Stop);
}
