/*
 * Opens a PDF with Poppler and turns a page's links into plain areas and target texts, so callers
 * need no Poppler types.
 */
#include "pdf/PdfLinks.h"

#include <poppler-link.h>
#include <poppler-qt6.h>

PdfLinks::PdfLinks() = default;
PdfLinks::~PdfLinks() = default;

bool PdfLinks::load(const QByteArray& data) {
    mDocument = Poppler::Document::loadFromData(data);
    // A password-protected document does load, but locked, so it needs a test of its own.
    return mDocument && !mDocument->isLocked();
}

QList<PdfLinks::Link> PdfLinks::links(int index) const {
    QList<Link> found;
    if (!mDocument || index < 0 || index >= mDocument->numPages())
        return found;
    const std::unique_ptr<Poppler::Page> page = mDocument->page(index);
    if (!page)
        return found;
    for (const std::unique_ptr<Poppler::Link>& link : page->links()) {
        QString target;
        switch (link->linkType()) {
        case Poppler::Link::Browse:
            target = static_cast<const Poppler::LinkBrowse&>(*link).url();
            break;
        case Poppler::Link::Goto: {
            const auto& jump = static_cast<const Poppler::LinkGoto&>(*link);
            if (jump.isExternal())
                target = jump.fileName();
            break;
        }
        case Poppler::Link::Execute:
            target = static_cast<const Poppler::LinkExecute&>(*link).fileName();
            break;
        default:
            break;
        }
        // Reached for every kind of link: a jump within the document, or a kind without a case
        // above, is still listed with an empty target.
        found.append({link->linkArea(), target});
    }
    return found;
}
