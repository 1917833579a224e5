/*
 * Opens a PDF from bytes and renders its pages, transparent or on white. load() puts a buffer over
 * the bytes and has the QtPdf document read through it, so all three stay members together.
 */
#include "pdf/PdfPages.h"

#include <QPainter>

#include <poppler-qt6.h>

PdfPages::PdfPages() = default;

PdfPages::~PdfPages() {
    mDocument.close();
}

PdfPages::Status PdfPages::load(const QByteArray& data) {
    // The document closes first because it reads from the buffer, and the buffer must be closed
    // before it is given other bytes.
    mDocument.close();
    mBuffer.close();
    mData = data; // shared, not copied
    mBuffer.setBuffer(&mData);
    if (!mBuffer.open(QIODevice::ReadOnly))
        return Status::Unreadable;
    mDocument.load(&mBuffer);
    // Tested before the general status check, which would answer Unreadable for a locked document.
    if (mDocument.error() == QPdfDocument::Error::IncorrectPassword)
        return Status::Locked;
    if (mDocument.status() != QPdfDocument::Status::Ready) {
        // QtPdf refuses a document without pages as it refuses a broken one;
        // Poppler tells them apart, so that the user hears which it is.
        const std::unique_ptr<Poppler::Document> second = Poppler::Document::loadFromData(mData);
        if (second && !second->isLocked() && second->numPages() == 0)
            return Status::Empty;
        return Status::Unreadable;
    }
    return mDocument.pageCount() > 0 ? Status::Ready : Status::Empty;
}

int PdfPages::pageCount() const {
    return mDocument.pageCount();
}

QSizeF PdfPages::pointSize(int index) const {
    return mDocument.pagePointSize(index);
}

QImage PdfPages::render(int index, QSize size) const {
    return onWhite(renderTransparent(index, size));
}

QImage PdfPages::renderTransparent(int index, QSize size) const {
    if (index < 0 || index >= pageCount() || size.isEmpty())
        return {};
    return mDocument.render(index, size);
}

QImage PdfPages::onWhite(const QImage& page) {
    if (page.isNull())
        return {};
    QImage white(page.size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill must come before the page is drawn over
    // it.
    white.fill(Qt::white);
    QPainter painter(&white);
    painter.drawImage(0, 0, page);
    painter.end();
    return white;
}

QImage PdfPages::renderDouble(int index) const {
    const QSizeF points = pointSize(index);
    // Fractions are cut before doubling: a page of 595.28 × 841.89 points counts as 595 × 841 and
    // gives 1190 × 1682 pixels.
    return render(index, QSize(2 * int(points.width()), 2 * int(points.height())));
}
