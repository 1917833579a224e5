#pragma once

// A page thumbnail kept small while the viewer holds it: its pixels packed
// with zlib (a page is mostly white, so a 148 × 198 thumbnail of 115 KB packs
// to a few KB) and unpacked when it is painted. A document of two thousand
// pages then holds its thumbnails in some ten megabytes instead of two hundred.

#include <QByteArray>
#include <QImage>
#include <QSize>

class PackedThumbnail {
public:
    PackedThumbnail() = default;
    // Packs `picture` (any format; kept as 32-bit RGB).
    explicit PackedThumbnail(const QImage& picture);

    bool isNull() const { return mSize.isEmpty(); }
    QSize size() const { return mSize; }
    int width() const { return mSize.width(); }
    int height() const { return mSize.height(); }
    // The bytes it holds.
    qsizetype packedBytes() const { return mPacked.size(); }
    // The picture again, as it was packed; a null image for a null thumbnail.
    QImage image() const;

private:
    QSize mSize;
    QByteArray mPacked;
};
