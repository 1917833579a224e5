#pragma once

// Where a print's pages go once the print dialog has chosen: onto the
// printer, or, when the dialog chose a file (Print to File: the printer's
// output file name is set), into a PDF of that name. A PDF printer keeps
// what was drawn whatever happens (its abort() does nothing, and the end of
// its painter writes the pages so far as a whole document), so a file is
// written instead through the program's one writer (SafeFiles::AtomicFile,
// as a document the user asked for) by a QPdfWriter with the printer's page
// layout (size, orientation, margins, full page or not) and resolution.
//
//   PrintTarget target(printer);
//   if (!target.open()) ... target.tellFailed(services, target.errorString())
//   painter.begin(&target.device());
//   ... a page done: target.pageDone(n); the next: target.device().newPage()
//   stopped or failed: target.abort(); painter.end(); target.tell…(services)
//   finished: painter.end(); if (!target.finish()) ... tellFailed
//
// The file takes the place of an older one of its name only in finish(),
// synced to disk, in one rename; a run that stopped or failed, or an error
// that unwinds through the caller, leaves the older file as it was and
// nothing beside it (the file is dropped when the target goes). The
// printer itself is not changed: its output file name stays the one the
// user chose. A printer's job (a spooled print) is aborted by abort().

#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class Services;

namespace SafeFiles {
class AtomicFile;
}

class PrintTarget {
public:
    explicit PrintTarget(QPrinter& printer);
    ~PrintTarget();
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    // Whether the pages go into a file rather than to a printer.
    bool toFile() const { return !mPath.isEmpty(); }
    // Makes the file to draw into (nothing to make for a printer). False,
    // with errorString(), when the folder does not take it.
    bool open();
    // What the pages are drawn on: the file's writer, or the printer.
    QPagedPaintDevice& device();
    // Page `page` (from 1) of the run under way is drawn whole.
    static void pageDone(int page);
    // The end of a run that drew every page, after its painter ended: the
    // file is written out, synced and put in place. False, with
    // errorString(), when that failed (an older file kept).
    bool finish();
    // The end of a run that stopped or failed, while its painter is still
    // on the device: a printer's job is aborted; a file is not kept.
    void abort();

    const QString& errorString() const { return mError; }

    // The error output's line of a run that a quit signal stopped, and the
    // message of one that failed for `reason`: each says what is left, the
    // older file of that name or no file, or that nothing was printed.
    void tellStopped(Services& services) const;
    void tellFailed(Services& services, const QString& reason) const;

    // For tests: called as each page of a run onto any target is done, with
    // its number (from 1). The program sets none.
    using PageHook = std::function<void(int page)>;
    static void setPageHook(PageHook hook);

private:
    // What a run that did not finish leaves: the sentence for the line.
    QString left() const;

    QPrinter& mPrinter;
    QString mPath;           // the chosen file; empty for a printer
    bool mOlderFile = false; // one of that name stood there before
    std::unique_ptr<SafeFiles::AtomicFile> mFile;
    std::unique_ptr<QPdfWriter> mWriter;
    QString mError;
};
