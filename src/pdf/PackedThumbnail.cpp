#include "pdf/PackedThumbnail.h"

#include <cstring>

PackedThumbnail::PackedThumbnail(const QImage& picture) {
    if (picture.isNull())
        return;
    const QImage pixels = picture.format() == QImage::Format_RGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    mSize = pixels.size();
    // A 32-bit picture's rows have no padding: packed where they lie. The
    // fastest level packs a page's white and its text almost as well as the
    // best.
    mPacked = qCompress(pixels.constBits(), pixels.sizeInBytes(), 1);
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
