#pragma once

// The program's PDF document: every report PDF is written through one.
//
//   MyDynaPDFMBS pdf(services);
//   if (!pdf.CreateNewPDF(path)) ... pdf.errorString() says why
//   pdf.Append();                         // the first page
//   report.Run(rows, *pdf.PageGraphics()); // every next-page request is a new page
//   pdf.EndPage();
//   if (!pdf.CloseFile()) ... nothing was written; an older file stays
//
// The pages are A4 portrait without margins, so a report's millimetres count
// from the paper's corner. The file is written through the program's one
// writer (SafeFiles::AtomicFile): it takes the target's place only when
// CloseFile() succeeds, in one rename; a document dropped before that, or a
// failed CloseFile(), leaves an older file of that name as it was. Each step
// answers whether it worked; errorString() tells why not.
//
// Event_Error is the document's answer to an error or a warning of the PDF
// writer: it logs it, asks the user (Continue, Cancel, and for a warning
// "Ignore warnings", which silences the document's later warnings) and
// answers 0 to go on or -1 to stop. It asks through the services its maker
// hands in.

#include "base/SafeFiles.h"
#include "base/Services.h"

#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPdfWriter;

class MyDynaPDFMBS {
public:
    explicit MyDynaPDFMBS(Services& services);
    ~MyDynaPDFMBS();
    MyDynaPDFMBS(const MyDynaPDFMBS&) = delete;
    MyDynaPDFMBS& operator=(const MyDynaPDFMBS&) = delete;

    // Starts a new document whose output goes to `path`. False when the file
    // cannot be made there (errorString() names the reason).
    bool CreateNewPDF(const QString& path);
    // Begins a page and makes it the current one.
    bool Append();
    // The drawing surface of the document: the current page, and a new page
    // at each newPage() of whoever draws into it. nullptr before CreateNewPDF.
    QPagedPaintDevice* PageGraphics();
    // Ends the current page.
    bool EndPage();
    // Finishes the document and puts the file in place. False (the older file
    // kept) when any write failed.
    bool CloseFile();

    // Why the last step failed, for the user.
    const QString& errorString() const { return mError; }
    const QString& path() const { return mPath; }

    // Kinds of the writer's errors: a type with this bit is a warning.
    static constexpr int kWarningFlag = 0x2000000;
    static bool isWarning(int type) { return (type & kWarningFlag) == kWarningFlag; }

    // Set when the user answered a warning with "Ignore warnings": the
    // document's later warnings pass without a question.
    bool IgnoreWarnings = false;

    // An error or warning of the writer: logged as "<code>: <message>", then
    // asked about (unless it is a warning and warnings are ignored). Answers 0
    // (Continue, Ignore warnings) or -1 (Cancel).
    int Event_Error(int code, const QString& message, int type);

private:
    class Output;
    bool fail(const QString& reason);

    Services& mServices;
    QString mPath;
    QString mError;
    std::unique_ptr<SafeFiles::AtomicFile> mFile;
    std::unique_ptr<Output> mOutput;
    std::unique_ptr<QPdfWriter> mWriter;
    bool mPageOpen = false;
    int mPages = 0;
};
