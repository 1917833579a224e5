#pragma once

// The links of a PDF's pages, for the viewer's red frames. QtPdf 6.4 reads no
// links, so this reads them with Poppler. Every kind of link counts; its
// target text is the outside target (a web address or a file), empty for a
// link within the document.

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

namespace Poppler {
class Document;
}

class PdfLinks {
public:
    struct Link {
        QRectF area;    // on the page, 0..1 across and down from its top-left corner
        QString target; // web address or file; empty within the document
    };

    PdfLinks();
    ~PdfLinks();
    PdfLinks(const PdfLinks&) = delete;
    PdfLinks& operator=(const PdfLinks&) = delete;

    // Reads the document from `data`; false when Poppler cannot.
    bool load(const QByteArray& data);
    // The links of the page at `index` (0-based); none when the page or the
    // document is missing.
    QList<Link> links(int index) const;

private:
    std::unique_ptr<Poppler::Document> mDocument;
};
