#pragma once

// Where a print's pages go once the print dialog has chosen: onto the
// printer, or, when the dialog chose a file (Print to File: the printer's
// output file name is set), into a PDF of that name. Either way they are
// drawn into a PDF of the program's own, through its one writer
// (SafeFiles::AtomicFile), by a QPdfWriter with the printer's page layout
// (size, orientation, margins, full page or not), resolution and title,
// never onto the printer's own engine: that one keeps what was drawn
// whatever happens (its abort() does nothing, and the end of its painter
// hands the pages so far to the printer, or writes them as the file).
//
//   PrintTarget target(printer);
//   if (!target.open()) ... target.tellFailed(services, target.errorString())
//   painter.begin(&target.device());
//   ... a page done: target.pageDone(n); the next: target.device().newPage()
//   stopped or failed: target.abort(); painter.end(); target.tell…(services)
//   finished: painter.end(); if (!target.finish()) ... tellFailed
//
// A file takes the place of an older one of its name only in finish(),
// synced to disk, in one rename. A print onto a printer is drawn into a
// scratch file without a name in the temporary folder, drawn once (the
// copies are the job's), and only finish() hands the whole document to
// the printer (handover(): to CUPS, as one job); a print the printer
// refuses fails with its reason. A run that stopped or failed, or an
// error that unwinds through the caller, leaves nothing: the older file as
// it was and nothing beside it, no job, no temporary file (the file goes
// with the target, and a killed program leaves no file that has no name).
// The printer itself is not changed: its output file name stays the one
// the user chose.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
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
    // Makes the file to draw into: the chosen one, or for a printer the
    // scratch file. False, with errorString(), when the folder does not
    // take it.
    bool open();
    // What the pages are drawn on: the file's writer (after open()).
    QPagedPaintDevice& device();
    // Page `page` (from 1) of the run under way is drawn whole.
    static void pageDone(int page);
    // The end of a run that drew every page, after its painter ended: the
    // file is written out, synced and put in place, or handed to the
    // printer whole. False, with errorString(), when that failed (an older
    // file kept; nothing printed).
    bool finish();
    // The end of a run that stopped or failed, while its painter is still
    // on the device: nothing is put in place or handed over (the file goes
    // with the target, however the caller leaves).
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

    // A print job: the printer's queue (its name without "/instance"), the
    // document's title, and the options the dialog chose, as CUPS reads
    // them: media (the page size's key), copies and Collate when more than
    // one copy, sides, landscape (the pages are drawn turned already), then
    // the printer's own CUPS options. `grayscale`: the dialog chose grey,
    // which a PDF written here cannot carry (see handover()).
    struct Job {
        QString queue;
        QString title;
        QList<QPair<QByteArray, QByteArray>> options;
        bool grayscale = false;
    };
    // The printer's answer to a handover: taken (no refusal), or why not,
    // and whether it refused before it had a job of the print (else that
    // job has been cancelled).
    struct Answer {
        QString refusal;
        bool beforeJob = false;
    };
    // Hands `document` (read from its start, the whole PDF) to the printer
    // as `job`. The program's hands it to CUPS (libcups: one job, its
    // document streamed, cancelled when it could not be sent whole), asking
    // for print-color-mode=monochrome for a grayscale job where the queue
    // lists it; every refusal has a reason.
    using Handover = std::function<Answer(const Job& job, QIODevice& document)>;
    static Answer handover(const Job& job, QIODevice& document);
    // Why CUPS refused, from its status and its text: the text, or where it
    // gave none, CUPS's name of the status; never empty.
    static QString refusal(int status, const char* text);
    // For tests: replaces the handover (a recorder); an empty one puts the
    // program's back.
    static void setHandover(Handover handover);

private:
    // What a run that did not finish leaves: the sentence for the line.
    QString left() const;
    // The job of the dialog's choices.
    Job job() const;

    QPrinter& mPrinter;
    QString mPath;           // the chosen file; empty for a printer
    bool mOlderFile = false; // one of that name stood there before
    std::unique_ptr<SafeFiles::AtomicFile> mFile;
    std::unique_ptr<QPdfWriter> mWriter;
    bool mAborted = false;
    bool mRefusedBeforeJob = false; // the printer had no job to cancel
    QString mError;
};
