// bench_sublists: the animal record's medical and diary lists of a large
// shelter, offscreen.
//
//   bench_sublists [--animals N] [--loads N] [--bare N] [--rows N] [--database PATH]
//
// A fixture of N animals (default 100,000) is written into a temporary home
// folder, or PATH (a fixture file made by pawtrail-fixture --file) is copied
// there. Then it prints:
//   - the "Treatment" tab (treatments, vaccinations, tests, medications) and
//     the "Diary" tab loaded for --loads random animals (default 1,000):
//     median and 99th percentile of a load, beside the same statements
//     stepped raw through the Database wrapper, with the indexes, and for
//     --bare of those animals (default 20: each load then reads whole
//     tables) without the indexes the lists use;
//   - one animal with --rows entries (default 5,000) in each medical table
//     and in its diary: the "Treatment" and "Diary" tab loads (median of 9)
//     beside their raw statements, and a sort of the treatments by costs and
//     by date.
// It prints figures only; nothing passes or fails on time.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/widgets/App.h"
#include "app/widgets/myListBox.h"
#include "base/Guid.h"
#include "base/Services.h"
#include "db/Database.h"
#include "db/DiaryStore.h"
#include "db/Indexes.h"
#include "db/MedicalStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetMedicalTab.h"
#include "mainwindow/pages/PetPage.h"
#include "text/Catalogue.h"

#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using Bench::print;
using Bench::spread;
using Bench::Spread;
using Bench::timeMs;
using Entry = MedicalStore::Entry;

QString line(const QString& name, const Spread& page, const Spread& raw) {
    return QStringLiteral("  %1 %2 %3   raw %4 %5   x%6\n")
        .arg(name, -34)
        .arg(page.median, 8, 'f', 3)
        .arg(page.p99, 8, 'f', 3)
        .arg(raw.median, 8, 'f', 3)
        .arg(raw.p99, 8, 'f', 3)
        .arg(raw.median > 0 ? page.median / raw.median : 0.0, 0, 'f', 2);
}

// The statements a tab's lists run, one value each.
QStringList tabStatements(int tab) {
    if (tab == PetPage::TabDiary)
        return {DiaryStore::entriesStatement()};
    return {MedicalStore::entriesStatement(Entry::Treatment),
            MedicalStore::entriesStatement(Entry::Vaccination),
            MedicalStore::entriesStatement(Entry::Test),
            MedicalStore::entriesStatement(Entry::Medication)};
}

// The indexes the lists' statements use.
const QStringList kListIndexes = {"treatment_pet", "vaccination_pet", "test_pet", "medication_pet",
                                  "diary_pet"};

} // namespace

int main(int argc, char** argv) {
    const Bench::Arguments arguments(argc, argv);
    const int animals = std::max(2, arguments.number("--animals", 100000));
    const int loadCount = std::max(1, arguments.number("--loads", 1000));
    const int bareCount = std::max(1, arguments.number("--bare", 20));
    const int entryRows = std::max(1, arguments.number("--rows", 5000));
    const QString database = arguments.text("--database", QString());
    QTemporaryDir home;
    Bench::useEnglishHome(home.path());

    App application(argc, argv);
    Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    const Fixture::Options fixture = Bench::fixtureOptions(animals, 0.0, QStringLiteral("en"));
    Bench::FixedClock clock(fixture, Services::Action);
    Services::install(&clock);

    if (!Bench::openProgram(application, database, fixture, [&](const Fixture::Result& result) {
            return Bench::animalsAndTables(animals, result);
        }))
        return 1;
    Database& db = application.DB();
    MainWindow window{app()->windowServices()};
    window.resize(1024, 800);
    window.show();
    QCoreApplication::processEvents();
    PetPage& page = *window.pet();

    // The animals loaded: random, the same every run.
    const QStringList chosen = Bench::someGuids(db, QStringLiteral("pet"), loadCount, 17);

    // Loads the tab's lists for every chosen animal and steps the same
    // statements raw.
    const auto tabLoads = [&](int tab, const QString& title, int count) {
        page.tp_Pet->blockSignals(true);
        page.tp_Pet->setCurrentIndex(tab);
        page.tp_Pet->blockSignals(false);
        QList<double> loads, raw;
        const QStringList statements = tabStatements(tab);
        for (const QString& guid : chosen.mid(0, count)) {
            window.mCurrentPetGUID = guid;
            loads.append(timeMs([&] { page.Load_PetPanel(); }));
            raw.append(timeMs([&] {
                for (const QString& sql : statements)
                    Bench::stepThrough(db, sql, {guid});
            }));
            QCoreApplication::processEvents();
        }
        print(line(title, spread(loads), spread(raw)));
    };

    print(QStringLiteral("\n%1 random animals' tabs (ms: median, p99; the raw statements beside; "
                         "the page's share)\n")
              .arg(loadCount));
    tabLoads(PetPage::TabMedical, QStringLiteral("\"Treatment\" tab"), loadCount);
    tabLoads(PetPage::TabDiary, QStringLiteral("\"Diary\" tab"), loadCount);
    for (const QString& name : kListIndexes)
        db.execute(QStringLiteral("DROP INDEX IF EXISTS ") + name);
    print(QStringLiteral("the first %1 of them without the lists' indexes\n").arg(bareCount));
    tabLoads(PetPage::TabMedical, QStringLiteral("\"Treatment\" tab, no list indexes"), bareCount);
    tabLoads(PetPage::TabDiary, QStringLiteral("\"Diary\" tab, no list indexes"), bareCount);
    Indexes::ensure(db);

    // ---- one animal with many entries
    const QString pet = Guid::make();
    {
        Transaction transaction(db);
        const auto day = [](int i) {
            return QDate(2000, 1, 1).addDays(i % 9000).toString(QStringLiteral("yyyy-MM-dd"));
        };
        for (int i = 0; i < entryRows; ++i) {
            db.execute(QStringLiteral("INSERT INTO treatment (GUID, pet_GUID, date, diagnosis, "
                                      "treatment, costs) VALUES (?, ?, ?, ?, ?, ?)"),
                       {Guid::make(), pet, day(i), QStringLiteral("Diagnosis %1").arg(i),
                        QStringLiteral("Treatment %1").arg(i), double(i % 997) + 0.5});
            db.execute(QStringLiteral("INSERT INTO vaccination (GUID, pet_GUID, date, reminder, "
                                      "vaccination) VALUES (?, ?, ?, ?, ?)"),
                       {Guid::make(), pet, day(i), day(i + 365), QStringLiteral("Rabies")});
            db.execute(
                QStringLiteral("INSERT INTO test (GUID, pet_GUID, date, kind, result) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {Guid::make(), pet, day(i), QStringLiteral("FIV"), QStringLiteral("negative")});
            db.execute(QStringLiteral("INSERT INTO medication (GUID, pet_GUID, treatment_GUID, "
                                      "date_start, date_end, medication) VALUES (?, ?, '', ?, "
                                      "?, ?)"),
                       {Guid::make(), pet, day(i),
                        i % 10 ? day(i + 14) : QStringLiteral("2067-08-16"),
                        QStringLiteral("Medicine %1").arg(i)});
            db.execute(QStringLiteral("INSERT INTO diary (GUID, pet_GUID, author, date, entry) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {Guid::make(), pet, QStringLiteral("Anna"),
                        day(i) + QStringLiteral(" 09:30:00"),
                        QStringLiteral("Walked for an hour, ate well.")});
        }
        transaction.commit();
    }
    window.mCurrentPetGUID = pet;
    print(QStringLiteral("\none animal with %1 entries in each table (median of 9)\n")
              .arg(entryRows));
    for (const auto& [tab, title] :
         {std::pair<int, const char*>{PetPage::TabMedical, "\"Treatment\" tab"},
          {PetPage::TabDiary, "\"Diary\" tab"}}) {
        page.tp_Pet->blockSignals(true);
        page.tp_Pet->setCurrentIndex(tab);
        page.tp_Pet->blockSignals(false);
        QList<double> loads, raw;
        for (int run = 0; run < 9; ++run) {
            loads.append(timeMs([&] { page.Load_PetPanel(); }));
            raw.append(timeMs([&] {
                for (const QString& sql : tabStatements(tab))
                    Bench::stepThrough(db, sql, {pet});
            }));
            QCoreApplication::processEvents();
        }
        print(line(QString::fromLatin1(title), spread(loads), spread(raw)));
    }
    page.tp_Pet->setCurrentIndex(PetPage::TabMedical);
    myListBox* treatments = page.medical->lb_Treatment;
    for (const auto& [column, title] :
         {std::pair<int, const char*>{3, "sort by costs"}, {0, "sort by date"}}) {
        treatments->setHeadingIndex(column);
        QList<double> sorts;
        for (int run = 0; run < 9; ++run) {
            treatments->setSortDirection(run % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
            sorts.append(timeMs([&] { treatments->Sort(); }));
        }
        print(QStringLiteral("  %1 %2 ms\n")
                  .arg(QString::fromLatin1(title), -34)
                  .arg(Bench::median(sorts), 8, 'f', 3));
    }
    return 0;
}
