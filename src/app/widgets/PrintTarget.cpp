#include "app/widgets/PrintTarget.h"

#include "base/SafeFiles.h"
#include "base/Services.h"
#include "text/strings/ExportStrings.h"
#include "text/strings/ReportsStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>

namespace {

PrintTarget::PageHook& pageHook() {
    static PrintTarget::PageHook hook;
    return hook;
}

} // namespace

PrintTarget::PrintTarget(QPrinter& printer) : mPrinter(printer), mPath(printer.outputFileName()) {}

PrintTarget::~PrintTarget() {
    // The writer goes before its file; a file not finished is dropped.
    mWriter.reset();
    mFile.reset();
}

void PrintTarget::setPageHook(PageHook hook) {
    pageHook() = std::move(hook);
}

bool PrintTarget::open() {
    if (!toFile())
        return true;
    mOlderFile = QFileInfo::exists(mPath);
    auto file = std::make_unique<SafeFiles::AtomicFile>(mPath, SafeFiles::Access::Document);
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
    if (!mFile)
        return true;
    // The writer has written the whole document when the painter ended.
    mWriter.reset();
    const bool committed = mFile->commit();
    if (!committed)
        mError = mFile->errorString();
    mFile.reset();
    return committed;
}

void PrintTarget::abort() {
    // A file is dropped with the target, however the caller leaves.
    if (!toFile())
        mPrinter.abort();
}

QString PrintTarget::left() const {
    if (!toFile())
        return Strings::kReport_PrintCancelled();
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
