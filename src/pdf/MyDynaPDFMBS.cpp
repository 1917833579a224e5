#include "pdf/MyDynaPDFMBS.h"

#include "base/Guard.h"
#include "base/Services.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/ReportsStrings.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QtDebug>

// Between the PDF writer and the file: gathers the writer's many small
// writes into large ones and counts what went through.
class MyDynaPDFMBS::Output final : public QIODevice {
public:
    explicit Output(QIODevice* target) : mTarget(target) { open(QIODevice::WriteOnly); }
    ~Output() override { drain(); }

    bool isSequential() const override { return true; }
    qint64 written() const { return mWritten; }
    void drain() {
        if (!mBuffer.isEmpty()) {
            mTarget->write(mBuffer); // a failure stays with the file: its commit fails
            mBuffer.clear();
        }
    }
    void close() override {
        Guard::run([&] { drain(); });
        QIODevice::close();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        return Guard::answer(qint64(-1), [&] {
            mBuffer.append(data, length);
            mWritten += length;
            if (mBuffer.size() >= kChunk)
                drain();
            return length;
        });
    }

private:
    static constexpr qsizetype kChunk = 256 * 1024;
    QIODevice* mTarget;
    QByteArray mBuffer;
    qint64 mWritten = 0;
};

MyDynaPDFMBS::MyDynaPDFMBS(Services& services) : mServices(services) {}

MyDynaPDFMBS::~MyDynaPDFMBS() {
    // The writer goes before its file; a file never closed is dropped.
    mWriter.reset();
    mOutput.reset();
    mFile.reset();
}

bool MyDynaPDFMBS::fail(const QString& reason) {
    mError = reason;
    return false;
}

bool MyDynaPDFMBS::CreateNewPDF(const QString& path) {
    mWriter.reset();
    mOutput.reset();
    mFile.reset();
    mPageOpen = false;
    mPages = 0;
    mPath = path;
    // A document the user asked for, in a folder the user owns: readable as
    // the user's umask makes new files.
    auto file = std::make_unique<SafeFiles::AtomicFile>(path, SafeFiles::Access::Document);
    if (!file->open())
        return fail(file->errorString());
    mFile = std::move(file);
    mOutput = std::make_unique<Output>(mFile->device());
    mWriter = std::make_unique<QPdfWriter>(mOutput.get());
    mWriter->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    mWriter->setCreator(QStringLiteral("Pawtrail"));
    mError.clear();
    return true;
}

bool MyDynaPDFMBS::Append() {
    if (!mWriter)
        return fail(Strings::kReport_DeviceFailed());
    // The writer holds its first page from the start; every later one is a
    // new page of the same document.
    if (mPages > 0 && !mPageOpen && !mWriter->newPage())
        return fail(Strings::kReport_PageFailed().arg(mPages + 1));
    ++mPages;
    mPageOpen = true;
    return true;
}

QPagedPaintDevice* MyDynaPDFMBS::PageGraphics() {
    return mWriter.get();
}

bool MyDynaPDFMBS::EndPage() {
    if (!mWriter)
        return fail(Strings::kReport_DeviceFailed());
    mPageOpen = false;
    return true;
}

bool MyDynaPDFMBS::CloseFile() {
    if (!mWriter || !mFile)
        return fail(Strings::kReport_DeviceFailed());
    // Nothing drawn yet (a document of one empty page): the writer writes
    // its file only when a painter has been on it.
    if (mOutput->written() == 0) {
        QPainter painter;
        if (!painter.begin(mWriter.get()) || !painter.end())
            return fail(Strings::kReport_DeviceFailed());
    }
    mWriter.reset();
    mOutput->drain();
    mOutput.reset();
    const bool committed = mFile->commit();
    const QString reason = mFile->errorString();
    mFile.reset();
    mPageOpen = false;
    if (!committed)
        return fail(reason);
    mError.clear();
    return true;
}

int MyDynaPDFMBS::Event_Error(int code, const QString& message, int type) {
    const QString line = QString::number(code) + QStringLiteral(": ") + message;
    qWarning().noquote() << line;
    const bool warning = isWarning(type);
    if (warning && IgnoreWarnings)
        return 0;
    const int answer = mServices.alert(Services::Icon::Caution,
                                       warning ? Strings::kPDF_Warning() : Strings::kPDF_Error(),
                                       line, Strings::kPDF_Continue(), Strings::kCancel(),
                                       warning ? Strings::kPDF_IgnoreWarnings() : QString());
    if (answer == Services::Alternate && warning) {
        IgnoreWarnings = true;
        return 0;
    }
    return answer == Services::Cancel ? -1 : 0;
}
