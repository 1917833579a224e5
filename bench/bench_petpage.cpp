// bench_petpage: the animal record page of a large shelter, offscreen.
//
//   bench_petpage [--animals N] [--pictures SHARE] [--steps N] [--all] [--database PATH]
//
// A fixture of N animals (default 100,000) with a share of pictures (default
// 30%, decodable 80 x 53 PNGs) is written into a temporary home folder, or
// PATH (a fixture file made by pawtrail-fixture --file) is copied there. Then
// it prints:
//   - the one-time creation of the indexes (the first opening of a file
//     without them) and of the GUID index alone;
//   - Pet_Valuelist, the seven choice popups;
//   - stepping ">" through the full animal list from N spread rows (default
//     2,000; --all: every row), each a whole load (DoPanel_Pet with the
//     shown tab's loading), once with the "Pet data" tab shown and once with
//     "Intake/Handing in": median, 95th percentile and maximum per load,
//     beside the raw 50-column read of the same animals by GUID through the
//     Database wrapper;
//   - the memory the process holds before and after the steps;
//   - a text area with a note of 10,000 words, spelling checked: the note
//     set, and a keystroke at its end and in its middle.
// It prints figures only; nothing passes or fails on time.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/widgets/App.h"
#include "app/widgets/myListBox.h"
#include "base/Services.h"
#include "controls/TextArea.h"
#include "db/Database.h"
#include "db/Indexes.h"
#include "db/PetStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetListPage.h"
#include "mainwindow/pages/PetPage.h"
#include "text/Catalogue.h"
#include "text/SpellChecker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using Bench::FixedClock;
using Bench::print;
using Bench::residentKiB;
using Bench::timeMs;

// Median, 95th percentile and maximum.
struct Spread {
    double median = 0, p95 = 0, max = 0;
};

Spread spread(QList<double> samples) {
    if (samples.isEmpty())
        return {};
    std::sort(samples.begin(), samples.end());
    const qsizetype n = samples.size();
    return {samples[n / 2], samples[std::min(n - 1, qsizetype(n * 0.95))], samples.last()};
}

QString row(const QString& name, const Spread& s) {
    return QStringLiteral("  %1 %2 %3 %4 ms\n")
        .arg(name, -38)
        .arg(s.median, 8, 'f', 2)
        .arg(s.p95, 8, 'f', 2)
        .arg(s.max, 8, 'f', 2);
}

// The page cache's memory now, in bytes.
int cacheUsed(Database& db) {
    return int(db.cacheBytesUsed());
}

// The record's statement stepped through the wrapper, every column read.
void rawRead(Database& db, const QString& guid) {
    Statement statement(db, PetStore::recordStatement());
    statement.bind({guid});
    if (statement.step())
        for (int column = 0; column < statement.columnCount(); ++column)
            (void)statement.value(column);
}

} // namespace

int main(int argc, char** argv) {
    const Bench::Arguments arguments(argc, argv);
    const int animals = std::max(2, arguments.number("--animals", 100000));
    const double pictures = arguments.share("--pictures", 0.30);
    const int stepCount = std::max(1, arguments.number("--steps", 2000));
    const bool all = arguments.flag("--all");
    const QString database = arguments.text("--database", QString());
    Bench::useOffscreen();
    Bench::useLocale(QStringLiteral("en"));
    QTemporaryDir home;
    Bench::useHomeAndSettings(home.path());

    App application(argc, argv);
    Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    const Fixture::Options fixture = Bench::fixtureOptions(animals, pictures, QStringLiteral("en"));
    FixedClock clock(fixture, Services::Alternate);
    Services::install(&clock);

    // ---- the fixture
    const QString path = AppCore::databasePath();
    if (!Bench::makeDatabase(database, fixture, [&](const Fixture::Result& result) {
            return QStringLiteral("%1 animals, %2 with a picture of %3 to %4 bytes")
                .arg(animals)
                .arg(result.pictures)
                .arg(result.smallestPicture)
                .arg(result.largestPicture);
        }))
        return 1;

    // ---- the indexes, made once
    Bench::dropIndexes(path);
    const double firstOpen = timeMs([&] { application.DB_Connect(); });
    application.DB_Disconnect();
    double guidIndex = 0;
    {
        Database db;
        db.open(path, AppCore::databaseKey(), Database::OpenMode::Existing);
        db.execute(QStringLiteral("DROP INDEX IF EXISTS pet_guid"));
        guidIndex = timeMs([&] { Indexes::ensure(db); });
    }
    print(QStringLiteral("\nindexes, made once\n"));
    print(
        QStringLiteral("  first opening, every index          %1 ms\n").arg(firstOpen, 9, 'f', 1));
    print(
        QStringLiteral("  pet_guid alone                      %1 ms\n").arg(guidIndex, 9, 'f', 1));

    // ---- the program
    if (!application.Event_Open()) {
        print(QStringLiteral("the program did not start\n"));
        return 1;
    }
    Database& db = application.DB();
    app()->spellChecker().waitForDictionary(10000);
    MainWindow window{app()->windowServices()};
    window.resize(1024, 800);
    window.show();
    QCoreApplication::processEvents();
    PetPage& page = *window.pet();
    myListBox* list = window.petList()->lb_Pet;

    QList<double> valueLists;
    for (int run = 0; run < 9; ++run)
        valueLists.append(timeMs([&] { window.Pet_Valuelist(); }));
    print(QStringLiteral("\nPet_Valuelist (median of 9)            %1 ms\n")
              .arg(spread(valueLists).median, 8, 'f', 2));

    window.DoPanel_PetList();
    const int rows = list->RowCount();
    const auto idle = [list] { Bench::idleUntilFreed(QList<myListBox*>{list}); };
    idle();

    // The rows stepped from: spread over the list, or every row.
    QList<int> starts;
    const int count = all ? rows - 1 : std::min(stepCount, rows - 1);
    for (int i = 0; i < count; ++i)
        starts.append(all ? i : int(qint64(i) * (rows - 1) / count));

    // One load first, so that the page and the dictionary are warm.
    window.mCurrentPetGUID = list->RowTag(0).toString();
    window.DoPanel_Pet();
    idle();
    const long before = residentKiB();
    const int cacheBefore = cacheUsed(db);

    print(QStringLiteral("\nstepping \">\" through %1 animals, %2 loads per tab (load average %3 "
                         "on %4 cores)\n")
              .arg(rows)
              .arg(starts.size())
              .arg(Bench::loadAverage())
              .arg(QThread::idealThreadCount()));
    print(QStringLiteral("  %1 %2 %3 %4\n")
              .arg(QString(), -38)
              .arg(QStringLiteral("median"), 8)
              .arg(QStringLiteral("p95"), 8)
              .arg(QStringLiteral("max"), 8));
    QList<double> raw;
    for (const auto& [tab, name] : {std::pair<int, const char*>{PetPage::TabData, "Pet data"},
                                    {PetPage::TabIntake, "Intake/Handing in"}}) {
        page.tp_Pet->setCurrentIndex(tab);
        QList<double> loads;
        for (const int start : starts) {
            list->setListIndex(start);
            window.mCurrentPetGUID = list->RowTag(start).toString();
            loads.append(timeMs([&] { page.pb_PetForward_Action(); }));
            if (tab == PetPage::TabData) {
                const QString guid = list->RowTag(start + 1).toString();
                raw.append(timeMs([&] { rawRead(db, guid); }));
            }
            QCoreApplication::processEvents();
        }
        print(
            row(QStringLiteral("DoPanel_Pet, tab \"%1\"").arg(QLatin1String(name)), spread(loads)));
    }
    print(row(QStringLiteral("raw read by GUID (50 columns)"), spread(raw)));
    idle();
    const long after = residentKiB();
    const double cacheGrowth = (cacheUsed(db) - cacheBefore) / 1048576.0;
    print(QStringLiteral("\nmemory    %1 MB before the steps, %2 MB after (%3 MB more, of which "
                         "%4 MB the database's page cache, bounded at %5 MB)\n")
              .arg(before / 1024.0, 0, 'f', 1)
              .arg(after / 1024.0, 0, 'f', 1)
              .arg((after - before) / 1024.0, 0, 'f', 1)
              .arg(cacheGrowth, 0, 'f', 1)
              .arg(AppCore::kPageCacheKiB / 1024.0, 0, 'f', 0));

    // ---- a long note
    QStringList words;
    const QStringList vocabulary = {"the",       "dog",     "walks", "with",  "volunteers",
                                    "every",     "morning", "and",   "likes", "cats",
                                    "Tierheimm", "food",    "twice", "a",     "day",
                                    "vet",       "checked", "teeth", "paws",  "shelter"};
    for (int i = 0; i < 10000; ++i)
        words.append(vocabulary.at((i * 7 + i / 13) % vocabulary.size()));
    const QString note = words.join(QLatin1Char(' '));
    // The same with spelling checked and without, in one paragraph (the
    // worst case: a keystroke lays out and checks its whole paragraph).
    for (const bool checked : {true, false}) {
        TextArea area(Services::installed(), app()->spellChecker());
        area.SetSpellChecking(checked);
        area.resize(400, 300);
        area.show();
        QList<double> setting, atEnd, inMiddle;
        for (int run = 0; run < 5; ++run)
            setting.append(timeMs([&] { area.SetText(note); }));
        QTextCursor cursor(area.document());
        for (int run = 0; run < 50; ++run) {
            cursor.movePosition(QTextCursor::End);
            atEnd.append(timeMs([&] { cursor.insertText(QStringLiteral("x")); }));
            cursor.setPosition(note.size() / 2);
            inMiddle.append(timeMs([&] { cursor.insertText(QStringLiteral("y")); }));
        }
        print(checked ? QStringLiteral("\na note of 10,000 words, spelling checked (%1 marked)\n")
                            .arg(area.markedWords().size())
                      : QStringLiteral("the same without spell checking\n"));
        print(row(QStringLiteral("the note set"), spread(setting)));
        print(row(QStringLiteral("a keystroke at its end"), spread(atEnd)));
        print(row(QStringLiteral("a keystroke in its middle"), spread(inMiddle)));
    }
    window.mChanged = false;
    return 0;
}
