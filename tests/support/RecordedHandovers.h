#pragma once

// The printer's side of a print, recorded instead of handed to CUPS: while
// one lives, every print onto a printer that gets to its handover
// (PrintTarget::setHandover) is kept here with its job (queue, title,
// options) and its whole document, and answers `refusal` (empty: taken),
// before a job of it was made when `beforeJob` says so.
// "Nothing handed over" is an empty list; "one whole document" is one
// entry whose document has every page.

#include "app/widgets/PrintTarget.h"
#include "pdf/PdfPages.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>

class RecordedHandovers {
public:
    RecordedHandovers() {
        PrintTarget::setHandover([this](const PrintTarget::Job& job, QIODevice& document) {
            handed.append({job, document.readAll()});
            if (onHanded)
                onHanded(handed.last());
            return PrintTarget::Answer{refusal, beforeJob};
        });
    }
    ~RecordedHandovers() { PrintTarget::setHandover({}); }
    RecordedHandovers(const RecordedHandovers&) = delete;
    RecordedHandovers& operator=(const RecordedHandovers&) = delete;

    struct Handed {
        PrintTarget::Job job;
        QByteArray document;
        // The document's pages; 0 when it is no whole PDF.
        int pages() const {
            PdfPages pdf;
            return pdf.load(document) == PdfPages::Status::Ready ? pdf.pageCount() : 0;
        }
    };

    QList<Handed> handed;
    QString refusal;
    bool beforeJob = false;
    std::function<void(const Handed&)> onHanded; // as each is handed over
};
