// Pictures of the animal record's Pictures, People and intake tabs with an
// animal that has files, linked people, a former owner, an agent and an
// adopter, for a person to look at (nothing is compared). Runs only when
// PAWTRAIL_SCREENSHOTS names a folder; the interface language follows LANG.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a build/tests/mainwindow/tst_pet_sublist_screens
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a ...

#include "PageFixture.h"
#include "Patience.h"
#include "PetFixture.h"
#include "Screenshots.h"

#include "app/widgets/App.h"
#include "app/widgets/myListBox.h"
#include "base/Guid.h"
#include "db/LinkStore.h"
#include "db/PictureStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetListTabs.h"
#include "mainwindow/pages/PetPage.h"
#include "text/Catalogue.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// Fills a database with one animal, four picture or file rows and four people, then opens the
// animal's record in a main window and saves one image for each state of interest. The rows are
// written before the window is made, so the page finds them complete when DoPanel_Pet loads it.
// One pet GUID ties the rows together, and the same GUID tells the window which animal to show.
// The QVERIFY calls on the images check just that the saving worked. m_shots both decides whether
// the run takes place and writes the images.
class TestPetSublistScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;

    // Paints a plain coloured picture with a white ellipse 20 pixels in from the edges, so that
    // scaling and cutting can be seen by eye. The image format follows from the suffix of the
    // name.
    static QString picture(const QString& folder, const QString& name, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::white, 6));
        painter.drawEllipse(image.rect().adjusted(20, 20, -20, -20));
        // Ends the painting before the image is saved, so no painter is still active on it.
        painter.end();
        const QString path = QDir(folder).filePath(name);
        image.save(path);
        return path;
    }

private Q_SLOTS:
    // A skip raised here makes Qt Test pass over the test functions as well.
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    void tabs() {
        PageFixture program(QDateTime(QDate(2025, 6, 30), QTime(9, 0)));
        // Declared outside the inner block, so the picture files are still on disk until the
        // window in that block has been destroyed.
        QTemporaryDir files;
        {
            Database& db = app()->DB();
            const QString language = Catalogue::interfaceLanguage();
            const QString guid = ListData::pet(db, PetFixture::fullAnimal(language));
            PictureStore pictures(db);
            // The stored content is the single byte x, not the image, so a thumbnail can come only
            // from the file that the path names.
            const auto store = [&](const QString& path) {
                pictures.insert(Guid::make(), guid, QByteArray("x"), QFileInfo(path).fileName(),
                                QDir::toNativeSeparators(path));
            };
            // A wide and a tall picture. With frames of 240 by 160, 800 by 600 scales to 240 by
            // 180 and loses its lowest 20 rows, while 300 by 400 becomes 120 by 160.
            store(picture(files.path(), QStringLiteral("bella_garden.jpg"), {800, 600},
                          QColor(90, 140, 60)));
            store(picture(files.path(), QStringLiteral("bella_portrait.png"), {300, 400},
                          QColor(160, 100, 60)));
            // A file moved away since, and a document that is no picture.
            store(files.filePath(QStringLiteral("vaccination_card_scan_moved_since.jpg")));
            // Neither this file nor the one before it is created: filePath merely joins folder and
            // name, so both rows point to nothing on disk.
            store(files.filePath(QStringLiteral("Kaufvertrag.pdf")));

            const auto person = [&](const char* salutation, const char* first, const char* last,
                                    const char* street, const char* zip, const char* city) {
                return ListData::person(
                    db, {{QStringLiteral("salutation"), QString::fromUtf8(salutation)},
                         {QStringLiteral("firstname"), QString::fromUtf8(first)},
                         {QStringLiteral("lastname"), QString::fromUtf8(last)},
                         {QStringLiteral("street"), QString::fromUtf8(street)},
                         {QStringLiteral("zip"), QString::fromUtf8(zip)},
                         {QStringLiteral("city"), QString::fromUtf8(city)}});
            };
            const QString owner =
                person("Frau", "Anna", "Meyer", "Hauptstraße 12", "53111", "Bonn");
            const QString agent = person("Herr", "Jörg", "Schäfer", "Am Markt 3", "89073", "Ulm");
            const QString adopter =
                person("Familie", "Lena", "Wagner", "Lindenweg 7a", "50667", "Köln");
            const QString vet = person("Dr.", "Paul", "Becker", "Tierarztweg 1", "53113", "Bonn");
            LinkStore links(db);
            links.linkAs(LinkStore::Role::FormerOwner, owner, guid,
                         QStringLiteral("2025-03-01 00:00:00"), QStringLiteral("Abgabe"));
            links.linkAs(LinkStore::Role::Adopter, adopter, guid,
                         QStringLiteral("2025-06-20 00:00:00"), QStringLiteral("Vermittlung"));
            links.addLink(Guid::make(), vet, guid, QStringLiteral("2025-04-02 10:15:00"),
                          QStringLiteral("Tierarzt"));
            // An empty date makes this link an undated one.
            links.addLink(Guid::make(), agent, guid, QString(), QStringLiteral("Pflegestelle"));
            // The agent is kept in a column of the pet row, not as a link role, so the intake tab
            // needs this update besides the link above.
            db.execute(QStringLiteral("UPDATE pet SET agentGUID = ? WHERE GUID = ?"),
                       {agent, guid});

            MainWindow window{app()->windowServices()};
            window.show();
            WAIT_EXPOSED(&window);
            window.mCurrentPetGUID = guid;
            window.DoPanel_Pet();
            PetPage* page = window.pet();
            page->tp_Pet->setCurrentIndex(PetPage::TabPictures);
            // Lets the event loop run, so that the tab is laid out and painted before it is
            // grabbed.
            QTest::qWait(50);
            QVERIFY(m_shots.save(window, QStringLiteral("pet_pictures_files")));
            // Rows keep the order of adding, so index 1 is the tall portrait.
            page->pictures->lb_Picture->setListIndex(1);
            QVERIFY(m_shots.save(window, QStringLiteral("pet_pictures_selected")));
            page->tp_Pet->setCurrentIndex(PetPage::TabPeople);
            page->people->lb_pet_People->setListIndex(2);
            QTest::qWait(50);
            QVERIFY(m_shots.save(window, QStringLiteral("pet_people_links")));
            page->tp_Pet->setCurrentIndex(PetPage::TabIntake);
            QTest::qWait(50);
            QVERIFY(m_shots.save(window, QStringLiteral("pet_intake_people")));
            // With the change flag down, closing the window has no unsaved edit to ask about.
            window.mChanged = false;
            window.close();
        }
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestPetSublistScreens test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pet_sublist_screens.moc"
