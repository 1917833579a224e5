// The canvas as a drop target: which drags it takes (pictures, files of the
// types it accepts, judged by the first file) and what it hands its owner.

#include "app/FileTypes.h"
#include "controls/Canvas.h"

#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>

// Checks one decision of the canvas in three ways: by asking accepts directly, by sending a
// drag-enter event and by sending a drop. All three must agree with the row's expectation, and a
// taken drop must reach the owner through DropObject as the very object that was dragged. A second
// test covers the state before any kind of drop has been asked for.
class TestCanvas : public QObject {
    Q_OBJECT

private:
    // The caller owns the data and must keep it alive while events are sent, since these carry
    // only the pointer.
    static std::unique_ptr<QMimeData> files(const QStringList& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(path.contains(QLatin1String("://")) ? QUrl(path)
                                                            : QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    }

private Q_SLOTS:
    void whatItTakes_data() {
        QTest::addColumn<QStringList>("paths"); // empty: a dragged picture
        // Whether the canvas is told to take pictures, not whether the drag holds one.
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a picture") << QStringList() << true << true;
        QTest::newRow("a picture, not accepted") << QStringList() << false << false;
        QTest::newRow("a PNG file") << QStringList{"/tmp/a.png"} << false << true;
        QTest::newRow("a JPEG file, capitals") << QStringList{"/tmp/A.JPG"} << false << true;
        QTest::newRow("jfif") << QStringList{"/tmp/a.jfif"} << false << true;
        // Pictures are allowed here, which shows that this permission does not let other files in.
        QTest::newRow("a text file") << QStringList{"/tmp/a.txt"} << true << false;
        QTest::newRow("the first file decides")
            << QStringList{"/tmp/a.txt", "/tmp/b.png"} << false << false;
        QTest::newRow("a web address") << QStringList{"https://example.org/a.png"} << true << false;
    }

    void whatItTakes() {
        QFETCH(QStringList, paths);
        QFETCH(bool, pictures);
        QFETCH(bool, taken);
        Canvas canvas;
        if (pictures)
            canvas.AcceptPictureDrop();
        canvas.AcceptFileDrop(FileTypes::Png());
        canvas.AcceptFileDrop(FileTypes::Jpeg());
        std::unique_ptr<QMimeData> data = files(paths);
        // An empty list stands for a dragged picture, so the data without URLs is replaced by one
        // holding an image.
        if (paths.isEmpty()) {
            data = std::make_unique<QMimeData>();
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            data->setImageData(image);
        }
        QCOMPARE(canvas.accepts(data.get()), taken);

        // Keeps the pointers themselves, so the comparison below is by identity and also catches a
        // signal sent twice.
        QList<const QMimeData*> dropped;
        connect(&canvas, &Canvas::DropObject, this,
                [&](const QMimeData* item) { dropped.append(item); });
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &enter);
        QCOMPARE(enter.isAccepted(), taken);
        // Sent even if the enter event was refused, so the drop handler has to judge the data for
        // itself.
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &drop);
        QCOMPARE(dropped, taken ? QList<const QMimeData*>{data.get()} : QList<const QMimeData*>());
        QCOMPARE(drop.isAccepted(), taken);
    }

    void noDropsUnlessAsked() {
        Canvas canvas;
        // Accepting drops is off by default in a QWidget; the first AcceptFileDrop must switch it
        // on, or no drag would be delivered.
        QVERIFY(!canvas.acceptDrops());
        canvas.AcceptFileDrop(FileTypes::Png());
        QVERIFY(canvas.acceptDrops());
    }
};

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
