// The animal's picture on the record page: the placeholder by genre, the
// stored picture shown, dropped pictures and PNG/JPEG files stored at once as
// an 80 x 53 PNG, the removal after a question, and what goes wrong: no
// record, a row gone, a file or stored bytes without a picture.

#include "PetPageFixture.h"

#include "controls/Canvas.h"
#include "db/PetStore.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"

#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

using Placeholder = PetPage::Placeholder;

// Drives a real page over a fresh database and checks four places after each picture action: the
// page's DropPic, what the canvas paints, the bytes in the pet row, and the messages and questions
// caught by the fake services. Most tests add a row, open it, then call the canvas handlers
// directly with hand-made drag data or a menu built on the spot. Answers to questions have to be
// queued before the call that asks them. Two tests also count UPDATE statements through the
// database tracer, to show that nothing was written.
class TestPetPicture : public QObject {
    Q_OBJECT

private:
    // Made anew in init() and dropped in cleanup(), which Qt Test runs around every data row, so
    // rows, queued answers and messages don't leak from one case to the next.
    std::unique_ptr<PetPageFixture> m;
    // Lives as long as the test object, unlike the fixture. Names such as photo.png recur, which
    // works because opening with WriteOnly truncates the earlier file.
    QTemporaryDir m_dir;

    // Reads through a separate PetStore, so the result comes from the database and not from the
    // page's own copy. The record is dereferenced unchecked: guid must have a row.
    QByteArray stored(const QString& guid) { return PetStore(m->db()).record(guid)->picture; }

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        // A short write counts as a failure too. QVERIFY can't be used here, as it returns without
        // a value and this function returns a QString; qFatal ends the run instead.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        // The QFile is closed by its destructor on return, so the bytes are on disk before the
        // caller drags the path.
        return path;
    }

    static std::unique_ptr<QMimeData> fileDrag(const QString& path) {
        auto drag = std::make_unique<QMimeData>();
        // The drag carries just the URL, not image data, so the page has to read the file itself.
        drag->setUrls({QUrl::fromLocalFile(path)});
        return drag;
    }

    // Chooses Delete in the picture's context menu.
    bool chooseDelete() {
        QMenu menu;
        // The return value tells whether a menu was built; a false here fails the caller's
        // QVERIFY.
        if (!m->page().cv_PetPic_ConstructContextualMenu(&menu, 4, 4))
            return false;
        // The size is tested first, so first() is not reached on an empty menu.
        if (menu.actions().size() != 1 || menu.actions().first()->text() != Strings::kDelete())
            return false;
        // The action belongs to the local menu, so it must be handled before this function
        // returns.
        return m->page().cv_PetPic_ContextualMenuAction(menu.actions().first());
    }

private Q_SLOTS:
    void init() { m = std::make_unique<PetPageFixture>(); }
    void cleanup() {
        app()->ReleaseDataFolder(); // before the test's home goes
        m.reset();
    }

    void placeholders_data() {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<Placeholder>("placeholder");
        QTest::newRow("Cat") << "Cat" << Placeholder::Cat;
        QTest::newRow("KATZE") << "KATZE" << Placeholder::Cat;
        QTest::newRow("cat") << "cat" << Placeholder::Cat;
        // Cat words must match as a whole, ignoring case, while horse words also match inside a
        // longer text, as "Horse riding" and "horses" show below. Anything else falls back to the
        // dog, an empty genre included.
        QTest::newRow("Cats: the whole text counts") << "Cats" << Placeholder::Dog;
        QTest::newRow("Katzen") << "Katzen" << Placeholder::Dog;
        QTest::newRow("Pferde") << "Pferde" << Placeholder::Horse;
        QTest::newRow("Horse riding") << "Horse riding" << Placeholder::Horse;
        QTest::newRow("horses") << "horses" << Placeholder::Horse;
        QTest::newRow("Pony") << "Pony" << Placeholder::Dog;
        QTest::newRow("Hund") << "Hund" << Placeholder::Dog;
        QTest::newRow("no genre") << "" << Placeholder::Dog;
    }

    void placeholders() {
        QFETCH(QString, genre);
        QFETCH(Placeholder, placeholder);
        QCOMPARE(PetPage::placeholderFor(genre), placeholder);
    }

    // The canvas draws the picture, or the placeholder of the genre shown.
    void theCanvasDrawsWhatItHolds() {
        m->open(m->add({{QStringLiteral("genre"), QStringLiteral("Cat")}}));
        QVERIFY(m->page().DropPic.isNull());
        const QImage cat = m->data().cv_PetPic->grab().toImage();
        // Changes the genre on the page without saving, so the placeholder must follow the control
        // and not the stored row. It also leaves an unsaved edit, which the next open() asks
        // about.
        m->data().pm_pet_Genre->SelectValue(QStringLiteral("Dog"));
        const QImage dog = m->data().cv_PetPic->grab().toImage();
        QVERIFY(cat != dog);
        m->services().answers.append(Services::Alternate); // "Don't save" the genre
        m->open(m->add(PetFixture::fullAnimal()));
        QCOMPARE(m->page().DropPic.size(), QSize(80, 53));
        QVERIFY(m->data().cv_PetPic->grab().toImage() != dog);
    }

    // Dropped pictures and picture files are reduced to 80 x 53 and stored
    // at once as PNG, outside the record's edit cycle.
    void dropsAreStoredAsPng_data() {
        QTest::addColumn<QString>("kind"); // "picture", "png", "jpeg"
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("bottomFilled"); // the frame's last row drawn
        // 1600 x 900 at width 80 is 45 high, so rows 45 to 52 of the frame stay transparent. A 4:3
        // picture would need 60 rows at that width, more than 53, and so reaches the last row.
        QTest::newRow("a PNG file, wide") << "png" << QSize(1600, 900) << false;
        QTest::newRow("a JPEG file, 4:3") << "jpeg" << QSize(800, 600) << true;
        QTest::newRow("a dragged picture") << "picture" << QSize(400, 300) << true;
        QTest::newRow("already 80 x 53") << "png" << QSize(80, 53) << true;
    }

    void dropsAreStoredAsPng() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(bool, bottomFilled);
        const QString guid = m->add(QStringLiteral("Rex"));
        m->open(guid);
        std::unique_ptr<QMimeData> drag;
        if (kind == QLatin1String("picture")) {
            drag = std::make_unique<QMimeData>();
            drag->setImageData(QImage::fromData(PetFixture::photo(size.width(), size.height())));
        } else {
            const bool jpeg = kind == QLatin1String("jpeg");
            drag = fileDrag(
                file(jpeg ? QStringLiteral("photo.jpg") : QStringLiteral("photo.png"),
                     PetFixture::photo(size.width(), size.height(), jpeg ? "JPEG" : "PNG")));
        }
        // The handler is called directly below, which skips the canvas's own acceptance test; it
        // is therefore checked separately here.
        QVERIFY(m->data().cv_PetPic->accepts(drag.get()));
        m->page().cv_PetPic_DropObject(drag.get());

        const QByteArray bytes = stored(guid);
        // The signature must be there for the JPEG row as well, which proves re-encoding and not a
        // copy of the file's bytes.
        QVERIFY(bytes.startsWith("\x89PNG"));
        const QImage picture = QImage::fromData(bytes);
        QCOMPARE(picture.size(), QSize(80, 53));
        // Row 52 is the last of 53. Together with the check of pixel (0, 0) this shows that a wide
        // picture sits at the top, with the empty strip below it.
        QCOMPARE(qAlpha(picture.pixel(0, 52)) > 0, bottomFilled);
        QVERIFY(qAlpha(picture.pixel(0, 0)) > 0);
        QCOMPARE(m->page().DropPic.size(), QSize(80, 53));
        QVERIFY(m->asLoaded()); // no edit of the record
        QVERIFY(m->services().messages.isEmpty());

        // Loaded again, the same picture.
        m->open(m->add(QStringLiteral("Nelly")));
        // Nelly was opened in between, so the page has to load Rex's picture again from the row.
        m->open(guid);
        QCOMPARE(m->page().DropPic.size(), QSize(80, 53));
    }

    // A file that holds no picture changes nothing: the stored picture
    // stays shown (or the placeholder, without one), nothing is written.
    void aFileWithoutAPicture_data() {
        QTest::addColumn<bool>("withPicture");
        QTest::newRow("a stored picture") << true;
        QTest::newRow("the placeholder") << false;
    }

    void aFileWithoutAPicture() {
        QFETCH(bool, withPicture);
        const QString guid =
            withPicture ? m->add(PetFixture::fullAnimal()) : m->add(QStringLiteral("Rex"));
        m->open(guid);
        const QByteArray before = stored(guid);
        // Guards the setup: without it, a fixture animal lacking a picture would make both rows
        // test the same case.
        QCOMPARE(before.isEmpty(), !withPicture);
        const QImage shown = m->data().cv_PetPic->grab().toImage();
        const QImage held = m->page().DropPic;
        int writes = 0;
        // startsWith() gives a bool, so each UPDATE adds 1 and other statements add 0.
        Database::setTracer([&](const QString& sql) { writes += sql.startsWith("UPDATE"); });
        // The name ends in .png but the content is plain text, so the failure comes from decoding
        // and not from the extension.
        const std::unique_ptr<QMimeData> drag =
            fileDrag(file(QStringLiteral("broken.png"), "no picture in here"));
        m->page().cv_PetPic_DropObject(drag.get());
        // The lambda holds writes by reference, so the tracer has to go before this function
        // returns.
        Database::setTracer({});
        QCOMPARE(writes, 0);
        QCOMPARE(m->page().DropPic, held);
        QCOMPARE(m->data().cv_PetPic->grab().toImage(), shown);
        QCOMPARE(stored(guid), before);
        QVERIFY(m->services().messages.isEmpty());
        QVERIFY(m->asLoaded());
    }

    void withoutARecordNothingIsWritten() {
        // The row is added but not opened, so a write that hit it by mistake would show up in
        // stored(guid).
        const QString guid = m->add(QStringLiteral("Rex"));
        int writes = 0;
        Database::setTracer([&](const QString& sql) { writes += sql.startsWith("UPDATE"); });
        const std::unique_ptr<QMimeData> drag =
            fileDrag(file(QStringLiteral("photo.png"), PetFixture::photo()));
        m->page().cv_PetPic_DropObject(drag.get());
        QCOMPARE(m->page().DropPic.size(), QSize(80, 53)); // shown
        QVERIFY(chooseDelete());
        QVERIFY(m->page().DropPic.isNull());
        QCOMPARE(writes, 0);
        QVERIFY(stored(guid).isEmpty());
        QVERIFY(m->services().messages.isEmpty());
    }

    // The record started on the page has no row yet: shown, not stored, no
    // message.
    void aStartedRecordKeepsItsPictureShown() {
        m->open(m->add(QStringLiteral("Rex")));
        m->page().mNewPet = true;
        // A GUID without a row, set by hand together with mNewPet. That flag is what separates
        // this case from a row that has vanished, which does give a message.
        m->page().mShownGUID = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
        const std::unique_ptr<QMimeData> drag =
            fileDrag(file(QStringLiteral("photo.png"), PetFixture::photo()));
        m->page().cv_PetPic_DropObject(drag.get());
        QCOMPARE(m->page().DropPic.size(), QSize(80, 53));
        QVERIFY(m->services().messages.isEmpty());
    }

    void deleteAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("removed");
        QTest::newRow("Delete") << int(Services::Action) << true;
        QTest::newRow("Cancel") << int(Services::Cancel) << false;
    }

    void deleteAsksFirst() {
        QFETCH(int, answer);
        QFETCH(bool, removed);
        const QString guid = m->add(PetFixture::fullAnimal());
        m->open(guid);
        m->services().answers = {answer};
        QVERIFY(chooseDelete());
        QCOMPARE(m->services().beeps, 1);
        // Checked before first() below, which needs a non-empty list.
        QCOMPARE(m->services().alerts.size(), 1);
        const FakeServices::Alert& question = m->services().alerts.first();
        QCOMPARE(question.text, Strings::kDelete_PicWarning());
        QCOMPARE(question.buttons,
                 (QStringList{Strings::kDelete(), Strings::kCancel(), QString()}));
        QCOMPARE(m->page().DropPic.isNull(), removed);
        QCOMPARE(stored(guid).isEmpty(), removed);
        // An empty result from stored() can't tell NULL, an empty blob and empty text apart;
        // typeof() can, and the removal must leave text.
        if (removed)
            QCOMPARE(
                m->db()
                    .select(QStringLiteral("SELECT typeof(picture) AS t FROM pet WHERE GUID = ?"),
                            {guid})
                    .text(QStringLiteral("t")),
                QStringLiteral("text"));
        QVERIFY(m->asLoaded());
    }

    // An item of another text is handled and does nothing; no item is not.
    void otherMenuItems() {
        m->open(m->add(PetFixture::fullAnimal()));
        QAction other(QStringLiteral("Other"));
        QVERIFY(m->page().cv_PetPic_ContextualMenuAction(&other));
        QVERIFY(!m->page().cv_PetPic_ContextualMenuAction(nullptr));
        QVERIFY(m->services().alerts.isEmpty());
        QVERIFY(!m->page().DropPic.isNull());
    }

    // The animal's row went meanwhile: the write finds nothing, and says so.
    void aRowGoneIsReported_data() {
        QTest::addColumn<bool>("drop");
        QTest::newRow("drop") << true;
        QTest::newRow("delete") << false;
    }

    void aRowGoneIsReported() {
        QFETCH(bool, drop);
        const QString guid = m->add(PetFixture::fullAnimal());
        m->open(guid);
        // Deleted behind the page's back, so the page still shows the animal and believes it has a
        // row. stored() can't be used from here on.
        m->db().execute(QStringLiteral("DELETE FROM pet WHERE GUID = ?"), {guid});
        if (drop) {
            const std::unique_ptr<QMimeData> drag =
                fileDrag(file(QStringLiteral("photo.png"), PetFixture::photo()));
            m->page().cv_PetPic_DropObject(drag.get());
        } else {
            QVERIFY(chooseDelete());
        }
        // Comparing the whole list also proves that the failure is reported once.
        QCOMPARE(m->services().messages,
                 QStringList{QStringLiteral("Error updating pet:") + Strings::kError_RowGone()});
    }

    // A stored picture that cannot be decoded: the placeholder, and the rest
    // of the record as usual.
    void storedBytesWithoutAPicture() {
        // Opened first so that DropPic holds a picture; the null check below then proves that the
        // old one was cleared and not just never set.
        m->open(m->add(PetFixture::fullAnimal()));
        QVariantMap broken = PetFixture::fullAnimal();
        broken.insert(QStringLiteral("name"), QStringLiteral("Rex"));
        // Has the start of a PNG signature but no image data, so it passes for a picture until it
        // is decoded. The hex escape ends at P, which is no hex digit.
        broken.insert(QStringLiteral("picture"), QByteArray("\x89PNG broken"));
        // Selected before the open, so that loading the broken record has to fill this tab as
        // well.
        m->page().tp_Pet->setCurrentIndex(PetPage::TabIntake);
        m->open(m->add(broken));
        QVERIFY(m->page().DropPic.isNull());
        QCOMPARE(m->data().tf_pet_Name->text(), QStringLiteral("Rex"));
        QCOMPARE(m->data().tf_pet_URL->text(), QStringLiteral("www.example.org/bella"));
        for (const PetPage::Field& field : m->page().fields())
            QVERIFY(field.control->isEnabled());
        QVERIFY(m->asLoaded());
        QVERIFY(!m->intake().lbl_pet_Stay->text().isEmpty()); // the tab loaded too
    }
};

int main(int argc, char** argv) {
    // Must exist before any widget; the fixture's page is not built until init() runs inside
    // qExec().
    App application(argc, argv);
    TestPetPicture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pet_picture.moc"
