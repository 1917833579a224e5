#include "pdf/PackedThumbnail.h"

#include <cstring>

PackedThumbnail::PackedThumbnail(const QImage& picture) {
    if (picture.isNull())
        return;
    const QImage pixels = picture.format() == QImage::Format_RGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    mSize = pixels.size();
    // Rows without their padding; the fastest level packs a page's white and
    // its text almost as well as the best.
    const qsizetype row = qsizetype(mSize.width()) * 4;
    QByteArray raw(row * mSize.height(), Qt::Uninitialized);
    for (int y = 0; y < mSize.height(); ++y)
        std::memcpy(raw.data() + row * y, pixels.constScanLine(y), size_t(row));
    mPacked = qCompress(raw, 1);
    // qCompress leaves the room of the unpacked size behind its result.
    mPacked.squeeze();
}

QImage PackedThumbnail::image() const {
    if (isNull())
        return {};
    const QByteArray raw = qUncompress(mPacked);
    const qsizetype row = qsizetype(mSize.width()) * 4;
    if (raw.size() != row * mSize.height())
        return {};
    QImage picture(mSize, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    for (int y = 0; y < mSize.height(); ++y)
        std::memcpy(picture.scanLine(y), raw.constData() + row * y, size_t(row));
    return picture;
}
