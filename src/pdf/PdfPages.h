#pragma once

// A PDF document opened from bytes for rendering, on QtPdf: the viewer's
// shown pages and the thumbnail worker's each use one of their own (QtPdf
// serialises its library calls, so documents on different threads are safe).
// Pages render onto white.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPdfDocument>
#include <QSizeF>

class PdfPages {
public:
    enum class Status { Ready, Unreadable, Locked, Empty };

    PdfPages();
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    // Opens the document held in `data` (kept by reference: it must live as
    // long as this object).
    Status load(const QByteArray& data);
    int pageCount() const;
    // The page's size in points (its crop box).
    QSizeF pointSize(int index) const;
    // Page `index` (0-based) rendered into `size` pixels on white; a null
    // image when it could not be rendered.
    QImage render(int index, QSize size) const;
    // The same in two halves: the engine's picture (transparent where the
    // page draws nothing), then that picture put onto white.
    QImage renderTransparent(int index, QSize size) const;
    static QImage onWhite(const QImage& page);
    // At twice its whole-point size, as the viewer shows a page.
    QImage renderDouble(int index) const;

private:
    QBuffer mBuffer;
    QByteArray mData;
    mutable QPdfDocument mDocument; // rendering changes no state we see
};
