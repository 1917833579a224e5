/*
 * Turns a picture's name into a pixmap: named() looks in a cache shared by the whole process and,
 * on a miss, has render() draw the SVG. The functions after it only supply a fixed name and, for
 * some, a ratio of 2. The cache takes no lock and QPixmap belongs to the GUI thread, so calls come
 * from there, once the QGuiApplication exists.
 */
#include "app/widgets/Pictures.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace Pictures {

namespace {

const char* const kPrefix = "pictures";

// The prefix always holds the built-in pictures; other folders may be added to it.
void ensureSearchPath() {
    const QString prefix = QString::fromLatin1(kPrefix);
    const QString builtIn = QStringLiteral(":/pictures");
    // addSearchPath appends without looking for duplicates, so without this check each render
    // would lengthen the list.
    if (!QDir::searchPaths(prefix).contains(builtIn))
        QDir::addSearchPath(prefix, builtIn);
}

// Renders the drawing at its own size in points, `ratio` pixels per point.
QPixmap render(const QString& name, qreal ratio) {
    ensureSearchPath();
    QFile file(QString::fromLatin1(kPrefix) + QLatin1Char(':') + name + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSvgRenderer renderer(file.readAll());
    const QSize points = renderer.defaultSize();
    if (!renderer.isValid() || points.isEmpty())
        return {};
    // A drawing of 24 by 24 points at ratio 2 gets 48 by 48 pixels.
    QPixmap pixmap(points * ratio);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    }
    // Set only after painting: the target rectangle above is in pixels, and a painter on a pixmap
    // of ratio 2 would scale it once more, leaving just the drawing's top left quarter visible.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QHash<QString, QPixmap>& cache() {
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

} // namespace

QPixmap named(const QString& name, qreal devicePixelRatio) {
    QHash<QString, QPixmap>& pictures = cache();
    // The ratio is part of the key, as in "AnimalImage@1", so one name may be kept at several
    // ratios.
    const QString key = name + QLatin1Char('@') + QString::number(devicePixelRatio);
    if (const auto found = pictures.constFind(key); found != pictures.constEnd())
        return found.value();
    QPixmap pixmap = render(name, devicePixelRatio);
    if (!pixmap.isNull())
        pictures.insert(key, pixmap);
    return pixmap;
}

QPixmap AnimalImage() {
    return named(QStringLiteral("AnimalImage"));
}
QPixmap ArrowMiniIcon() {
    return named(QStringLiteral("ArrowMiniIcon"));
}
QPixmap CameraOffImage() {
    return named(QStringLiteral("CameraOffImage"));
}
QPixmap DropCat() {
    return named(QStringLiteral("DropCat"));
}
QPixmap DropDog() {
    return named(QStringLiteral("DropDog"));
}
QPixmap DropFileImage() {
    return named(QStringLiteral("DropFileImage"));
}
QPixmap DropHorse() {
    return named(QStringLiteral("DropHorse"));
}
QPixmap DropImage() {
    return named(QStringLiteral("DropImage"));
}
QPixmap PTLIcon() {
    return named(QStringLiteral("PTLIcon"));
}
QPixmap PTLIcon2x() {
    // Read from its own PTLIcon2x.svg, not from the drawing of PTLIcon.
    return named(QStringLiteral("PTLIcon2x"), 2.0);
}
QPixmap IconImage() {
    return named(QStringLiteral("IconImage"));
}
QPixmap MonitorImage() {
    return named(QStringLiteral("MonitorImage"));
}
QPixmap PDFImage() {
    return named(QStringLiteral("PDFImage"));
}
QPixmap PeopleImage() {
    return named(QStringLiteral("PeopleImage"));
}
QPixmap PrinterIcon() {
    return named(QStringLiteral("PrinterIcon"));
}
QPixmap SettingsIcon() {
    return named(QStringLiteral("SettingsIcon"));
}
QPixmap SettingsIcon2x() {
    return named(QStringLiteral("SettingsIcon2x"), 2.0);
}
QPixmap TextListIcon() {
    return named(QStringLiteral("TextListIcon"));
}
QPixmap TextListIcon2x() {
    return named(QStringLiteral("TextListIcon2x"), 2.0);
}
QPixmap UserFindImage() {
    return named(QStringLiteral("UserFindImage"));
}

} // namespace Pictures
