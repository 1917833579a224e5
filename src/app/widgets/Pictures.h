#pragma once

// The program's pictures: page-header icons, side-bar icons, button icons, drop
// hints and placeholders. Each is an SVG drawing built into the program and is
// rendered once, at its own size, on first use; later calls answer the same
// pixmap. The "2x" pictures are drawn at twice the size and carry a device pixel
// ratio of 2, so they lay out at the size of their normal partners.
//
// A picture that cannot be found or read answers a null pixmap and is not kept,
// so the next call looks for it again.

#include <QPixmap>
#include <QString>

namespace Pictures {

QPixmap AnimalImage();
QPixmap ArrowMiniIcon();
QPixmap CameraOffImage();
QPixmap DropCat();
QPixmap DropDog();
QPixmap DropFileImage();
QPixmap DropHorse();
QPixmap DropImage();
QPixmap PTLIcon();
QPixmap PTLIcon2x();
QPixmap IconImage();
QPixmap MonitorImage();
QPixmap PDFImage();
QPixmap PeopleImage();
QPixmap PrinterIcon();
QPixmap SettingsIcon();
QPixmap SettingsIcon2x();
QPixmap TextListIcon();
QPixmap TextListIcon2x();
QPixmap UserFindImage();

// The picture of that name ("AnimalImage"), rendered at `devicePixelRatio`
// pixels per point. Pictures are found under the "pictures:" search prefix,
// which holds the program's built-in ones.
QPixmap named(const QString& name, qreal devicePixelRatio = 1.0);

} // namespace Pictures
