// bench_sublist_files: the animal record's People and Pictures tabs of a large
// shelter, offscreen, beside their statements.
//
//   bench_sublist_files [--animals N] [--loads N] [--bare N] [--pictures N]
//                       [--runs N] [--stored N] [--database PATH]
//
// A fixture of N animals (default 100,000) is written into a temporary home
// folder, or PATH (a file of pawtrail-fixture --file) is copied there. It
// prints:
//   - the People tab's load (Listbox_PetPeople) for N random animals
//     (default 1,000): median and 99th percentile, beside the statement
//     stepped through the Database wrapper, with the indexes, and for the
//     first --bare of them (default 20) without the animal's link index
//     people_x_pet_pet (each load then reads the whole link table);
//   - for one animal with N picture entries (default 200) of 1 MB JPEG files
//     on disk and in the database: the list query (median of --runs, with and
//     without the covering index picture_list), the tab's load, the paint of
//     one screenful and a full scroll through the list, each with the
//     thumbnail cache and without it (every paint decodes);
//   - the memory the process holds before and after storing N files of 2 MB
//     through "+" (default 100), and after deleting them again.
// It prints figures only; nothing passes or fails on time.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/widgets/App.h"
#include "app/widgets/myListBox.h"
#include "base/Guid.h"
#include "db/Indexes.h"
#include "db/LinkStore.h"
#include "db/PictureStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetListTabs.h"
#include "mainwindow/pages/PetPage.h"
#include "mainwindow/pages/PetPeopleList.h"
#include "mainwindow/pages/PetPictureList.h"
#include "text/Catalogue.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

using Bench::median;
using Bench::ms;
using Bench::percentile;
using Bench::print;
using Bench::timeMs;

namespace {

// A JPEG of `width` x `height` with noise in it, padded after its end to
// exactly `size` bytes (decoders stop at the end marker).
QByteArray jpeg(int width, int height, qint64 size, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x + int(seed)) % 256, y % 256, int(random.bounded(256)));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    if (bytes.size() < size)
        bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    const Bench::Arguments args(argc, argv);
    const int animals = std::max(1, args.number("--animals", 100000));
    const int loads = std::max(1, args.number("--loads", 1000));
    const int bareLoads = std::max(1, args.number("--bare", 20));
    const int pictures = std::max(1, args.number("--pictures", 200));
    const int runs = std::max(1, args.number("--runs", 20));
    const int stored = std::max(1, args.number("--stored", 100));
    const QString database = args.text("--database", QString());

    QTemporaryDir home;
    Bench::useEnglishHome(home.path());

    App application(argc, argv);
    Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    const Fixture::Options fixture = Bench::fixtureOptions(animals, 0, QStringLiteral("en"));
    Bench::Desk desk(QDateTime(fixture.today, QTime(12, 0)));
    Services::install(&desk);

    if (!Bench::openProgram(application, database, fixture, [&](const Fixture::Result& result) {
            return QStringLiteral("%1 animals, %2 rows").arg(animals).arg(result.rows);
        }))
        return 1;
    Database& db = application.DB();
    MainWindow window{app()->windowServices()};
    window.resize(1024, 768);
    window.show();
    QCoreApplication::processEvents();
    PetPage& page = *window.pet();

    const QStringList pets = Bench::allGuids(db, QStringLiteral("pet"));
    const QStringList chosen = Bench::someOf(pets, loads, 11);
    print(QStringLiteral("links     %1 rows in people_x_pet\n\n")
              .arg(db.select(QStringLiteral("SELECT COUNT(*) AS n FROM people_x_pet"))
                       .integer(QStringLiteral("n"))));

    // ---- the People tab
    const auto peopleLoads = [&](const QString& label, int count) {
        QList<double> tab;
        QList<double> bare;
        int listed = 0;
        const QStringList some = chosen.mid(0, count);
        for (const QString& guid : some) {
            window.mCurrentPetGUID = guid;
            tab.append(timeMs([&] { page.Listbox_PetPeople(); }));
            listed += page.people->lb_pet_People->RowCount();
        }
        for (const QString& guid : some)
            bare.append(
                timeMs([&] { Bench::stepThrough(db, LinkStore::peopleOfStatement(), {guid}); }));
        print(QStringLiteral("People tab %1, %2 animals: median %3 ms, p99 %4 ms (%5 rows "
                             "listed)\n")
                  .arg(label)
                  .arg(some.size())
                  .arg(ms(median(tab)), ms(percentile(tab, 0.99)))
                  .arg(listed));
        print(QStringLiteral("  the statement alone: median %1 ms, p99 %2 ms\n")
                  .arg(ms(median(bare)), ms(percentile(bare, 0.99))));
    };
    page.tp_Pet->setCurrentIndex(PetPage::TabPeople);
    peopleLoads(QStringLiteral("with the indexes"), loads);
    db.execute(QStringLiteral("DROP INDEX IF EXISTS people_x_pet_pet"));
    // Each load then reads the whole link table: a few animals show it.
    peopleLoads(QStringLiteral("without people_x_pet_pet"), bareLoads);
    Indexes::ensure(db);
    print(QStringLiteral("\n"));

    // ---- 200 picture entries of 1 MB
    QTemporaryDir files;
    const QString pet = chosen.first();
    {
        Database::Transaction transaction(db);
        for (int i = 0; i < pictures; ++i) {
            const QByteArray bytes = jpeg(1600, 1200, 1000000, quint32(i + 1));
            const QString path = files.filePath(QStringLiteral("photo%1.jpg").arg(i));
            if (!writeFile(path, bytes)) {
                print(QStringLiteral("cannot write %1\n").arg(path));
                return 1;
            }
            PictureStore(db).insert(Guid::make(), pet, bytes, QStringLiteral("photo%1.jpg").arg(i),
                                    path);
        }
        transaction.commit();
    }
    const auto listQuery = [&](const QString& label) {
        QList<double> times;
        for (int run = 0; run < runs; ++run)
            times.append(
                timeMs([&] { Bench::stepThrough(db, PictureStore::listStatement(), {pet}); }));
        print(
            QStringLiteral("picture list query %1: median %2 ms\n").arg(label, ms(median(times))));
    };
    listQuery(QStringLiteral("with picture_list"));
    db.execute(QStringLiteral("DROP INDEX IF EXISTS picture_list"));
    listQuery(QStringLiteral("without it (each row's file decrypted)"));
    Indexes::ensure(db);

    // The record page shown on its Pictures tab, laid out as on screen.
    window.mCurrentPetGUID = pet;
    window.DoPanel_Pet();
    page.tp_Pet->setCurrentIndex(PetPage::TabPictures);
    QCoreApplication::processEvents();
    myListBox* list = page.pictures->lb_Picture;
    QList<double> tabLoads;
    for (int run = 0; run < runs; ++run)
        tabLoads.append(timeMs([&] { page.Listbox_Picture(); }));
    print(QStringLiteral("Pictures tab load (%1 entries): median %2 ms\n")
              .arg(list->RowCount())
              .arg(ms(median(tabLoads))));
    QCoreApplication::processEvents();

    const auto paintScreen = [&](bool cached) {
        QList<double> times;
        PetPictureList::clearThumbnailCache();
        list->verticalScrollBar()->setValue(0);
        for (int run = 0; run < runs; ++run) {
            if (!cached)
                PetPictureList::clearThumbnailCache();
            times.append(timeMs([&] { list->viewport()->repaint(); }));
        }
        return median(times);
    };
    const auto scrollAll = [&](bool cached) {
        PetPictureList::clearThumbnailCache();
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(0);
        list->viewport()->repaint(); // the first screen, decoded either way
        int steps = 0;
        const double total = timeMs([&] {
            while (bar->value() < bar->maximum()) {
                bar->setValue(bar->value() + bar->pageStep());
                if (!cached)
                    PetPictureList::clearThumbnailCache();
                list->viewport()->repaint();
                ++steps;
            }
        });
        return std::pair<double, int>(total, steps);
    };
    print(QStringLiteral("paint of one screenful: %1 ms decoding, %2 ms from the cache\n")
              .arg(ms(paintScreen(false)), ms(paintScreen(true))));
    const auto [uncached, steps] = scrollAll(false);
    // A second pass over the same rows: the cache holds what fits of them.
    scrollAll(true);
    const auto [cached, steps2] = scrollAll(true);
    Q_UNUSED(steps2);
    print(QStringLiteral("full scroll (%1 pages): %2 ms decoding, %3 ms with the cache\n\n")
              .arg(steps)
              .arg(ms(uncached), ms(cached)));

    // ---- memory after storing files of 2 MB through "+"
    const QString big = files.filePath(QStringLiteral("large.jpg"));
    if (!writeFile(big, jpeg(2000, 1500, PictureStore::kMaxChosenBytes, 99)))
        return 1;
    desk.openPath = big;
    const QString target = pets.last();
    window.mCurrentPetGUID = target;
    page.Listbox_Picture();
    QCoreApplication::processEvents();
    const long before = Bench::residentKiB();
    QList<double> storing;
    for (int i = 0; i < stored; ++i)
        storing.append(timeMs([&] { page.pictureList->sg_Picture_Pressed(0); }));
    QCoreApplication::processEvents();
    const long after = Bench::residentKiB();
    db.execute(QStringLiteral("DELETE FROM picture WHERE pet_GUID = ?"), {target});
    page.Listbox_Picture();
    QCoreApplication::processEvents();
    const long cleared = Bench::residentKiB();
    print(QStringLiteral("store 2 MB through \"+\" (with reload): median %1 ms\n")
              .arg(ms(median(storing))));
    print(QStringLiteral("memory    %1 MB before, %2 MB after storing %3 files of 2 MB, %4 MB "
                         "after deleting them\n")
              .arg(before / 1024.0, 0, 'f', 1)
              .arg(after / 1024.0, 0, 'f', 1)
              .arg(stored)
              .arg(cleared / 1024.0, 0, 'f', 1));
    return 0;
}
