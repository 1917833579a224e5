// The program's pictures: each accessor renders its drawing at the size its
// users lay it out, keeps it after the first call, and a picture that cannot be
// found is looked for again at the next call.

#include "app/widgets/Pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the Pictures accessors and Pictures::named() against one table of expected sizes and pixel
// ratios. The same table is compared with the files in the resource folder, so an entry has to
// agree with both the code and the drawings. Later tests write small SVG files into temporary
// folders, register those under the "pictures" search prefix and look at what named() returns
// before and after. Kept pictures and search paths belong to the process and outlive a test, which
// is why these tests use picture names of their own.
struct Picture {
    const char* name;
    QPixmap (*accessor)();
    // In device-independent units: {18, 18} at ratio 2 must come out as a pixmap of 36 by 36
    // pixels.
    QSize points;
    qreal ratio;
};

// The name has to fit in two places: as the key for Pictures::named() and, with ".svg" added, as
// the file name in :/pictures.
const Picture kPictures[] = {
    {"AnimalImage", Pictures::AnimalImage, {48, 48}, 1},
    {"ArrowMiniIcon", Pictures::ArrowMiniIcon, {16, 16}, 1},
    {"CameraOffImage", Pictures::CameraOffImage, {30, 30}, 1},
    {"DropCat", Pictures::DropCat, {80, 53}, 1},
    {"DropDog", Pictures::DropDog, {80, 53}, 1},
    {"DropFileImage", Pictures::DropFileImage, {76, 51}, 1},
    {"DropHorse", Pictures::DropHorse, {80, 53}, 1},
    {"DropImage", Pictures::DropImage, {240, 160}, 1},
    {"PTLIcon", Pictures::PTLIcon, {18, 18}, 1},
    {"PTLIcon2x", Pictures::PTLIcon2x, {18, 18}, 2},
    {"IconImage", Pictures::IconImage, {128, 128}, 1},
    {"MonitorImage", Pictures::MonitorImage, {16, 16}, 1},
    {"PDFImage", Pictures::PDFImage, {48, 48}, 1},
    {"PeopleImage", Pictures::PeopleImage, {48, 48}, 1},
    {"PrinterIcon", Pictures::PrinterIcon, {16, 16}, 1},
    {"SettingsIcon", Pictures::SettingsIcon, {18, 18}, 1},
    {"SettingsIcon2x", Pictures::SettingsIcon2x, {18, 18}, 2},
    {"TextListIcon", Pictures::TextListIcon, {18, 18}, 1},
    {"TextListIcon2x", Pictures::TextListIcon2x, {18, 18}, 2},
    {"UserFindImage", Pictures::UserFindImage, {32, 32}, 1},
};

// The share of pixels that something was drawn on.
double coverage(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    qsizetype drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        // The comparison adds 1 for any alpha above 0, so faint antialiased edges count as drawn.
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0;
    }
    // The image must not be empty, or this divides by zero; accessors() rules out a null pixmap
    // first. A 16 by 16 icon has 256 pixels and needs 13 drawn ones to exceed 0.05.
    return double(drawn) / double(image.width() * image.height());
}

const QByteArray kSmallDrawing = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                                 "height=\"6\"><rect width=\"10\" height=\"6\" fill=\"#2E8B8B\"/>"
                                 "</svg>";

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void accessors_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kPictures)); ++i)
            QTest::newRow(kPictures[i].name) << i;
    }

    void accessors() {
        QFETCH(int, index);
        const Picture& picture = kPictures[index];

        const QPixmap first = picture.accessor();
        QVERIFY(!first.isNull());
        QCOMPARE(first.devicePixelRatio(), picture.ratio);
        QCOMPARE(first.size(), picture.points * picture.ratio);
        QCOMPARE(first.deviceIndependentSize().toSize(), picture.points);
        // A drawing the renderer could not follow would come out empty.
        QVERIFY2(coverage(first) > 0.05, picture.name);

        // A second rendering would carry a new cacheKey, so equal keys prove that the first pixmap
        // was kept.
        const QPixmap second = picture.accessor();
        QCOMPARE(second.cacheKey(), first.cacheKey());
        QCOMPARE(Pictures::named(QLatin1String(picture.name), picture.ratio).cacheKey(),
                 first.cacheKey());
    }

    // Every built-in drawing has its accessor, and every accessor its drawing.
    void everyDrawingHasAnAccessor() {
        QStringList accessors;
        for (const Picture& picture : kPictures)
            accessors.append(QLatin1String(picture.name) + QStringLiteral(".svg"));
        QStringList drawings = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
        // Sorting both lists makes the order of the table irrelevant; a missing, extra or doubled
        // name still fails.
        accessors.sort();
        drawings.sort();
        QCOMPARE(drawings, accessors);
    }

    void missingPictureIsNullEveryTime() {
        QVERIFY(Pictures::named(QStringLiteral("NoSuchPicture")).isNull());
        QVERIFY(Pictures::named(QStringLiteral("NoSuchPicture")).isNull());
        QVERIFY(Pictures::named(QString()).isNull());
    }

    // A miss is not remembered: once the drawing can be found, the next call
    // has it. A hit is remembered: the file is not read again.
    void missIsLookedForAgainAndHitIsKept() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = QStringLiteral("LateArrival");
        // This miss has to come before the folder is registered, otherwise a remembered miss could
        // not show up below.
        QVERIFY(Pictures::named(name).isNull());

        QDir::addSearchPath(QStringLiteral("pictures"), dir.path());
        QFile file(dir.filePath(name + QStringLiteral(".svg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kSmallDrawing);
        file.close();

        const QPixmap found = Pictures::named(name);
        QVERIFY(!found.isNull());
        QCOMPARE(found.size(), QSize(10, 6));

        // With the file gone, the same key can only come from the kept pixmap.
        QVERIFY(file.remove());
        QCOMPARE(Pictures::named(name).cacheKey(), found.cacheKey());
    }

    void unreadableDrawingIsNullAndNotKept() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir::addSearchPath(QStringLiteral("pictures"), dir.path());
        const QString name = QStringLiteral("Broken");
        QFile file(dir.filePath(name + QStringLiteral(".svg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<svg this is not");
        file.close();
        QVERIFY(Pictures::named(name).isNull());

        // Same name, same path, now a valid drawing: a remembered failure would still give null.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(kSmallDrawing);
        file.close();
        QVERIFY(!Pictures::named(name).isNull());
    }
};

// QPixmap needs a GUI application object, which this macro creates before the tests run.
QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
