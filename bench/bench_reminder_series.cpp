// bench_reminder_series: storing reminder series and opening stored
// medications and treatments, on a large shelter's database, offscreen.
//
//   bench_reminder_series [--animals N] [--runs N] [--reads N] [--database PATH]
//
// A fixture of N animals (default 100,000) is written into a temporary home
// folder, or PATH (a fixture file made by pawtrail-fixture --file) is copied
// there. Then it prints:
//   - a daily series of 10, 100 and 1,000 reminders (median of --runs,
//     default 20): (a) through ReminderStore::insertSeries, one transaction;
//     (b) the same INSERT statements raw through Database in one
//     transaction; (c) one autocommitted statement per row; and the ratio
//     of (a) to (b);
//   - the reads of EditMedication and EditTreatment (a treatment with its
//     vet and medications) for --reads random rows (default 1,000): median
//     and 99th percentile, beside the same queries stepped raw;
//   - the process's resident memory.
// It prints figures only; nothing passes or fails on time.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/ReminderSeries.h"
#include "app/widgets/App.h"
#include "base/Guid.h"
#include "base/Services.h"
#include "db/Database.h"
#include "db/MedicationStore.h"
#include "db/PeopleStore.h"
#include "db/ReminderStore.h"
#include "db/TreatmentStore.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/MedicationWindow.h"
#include "dialogs/TreatmentWindow.h"
#include "text/Catalogue.h"

#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

using Bench::print;
using Bench::someGuids;
using Bench::spread;
using Bench::Spread;
using Bench::timeMs;

} // namespace

int main(int argc, char** argv) {
    const Bench::Arguments arguments(argc, argv);
    const int animals = std::max(2, arguments.number("--animals", 100000));
    const int runs = std::max(1, arguments.number("--runs", 20));
    const int reads = std::max(1, arguments.number("--reads", 1000));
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
    const QString pet = someGuids(db, QStringLiteral("pet"), 1, 3).value(0);

    // ---- series
    ReminderStore::Reminder values;
    values.description = QStringLiteral("Worming");
    values.interval = QStringLiteral("Daily");
    values.priority = QStringLiteral("Normal");
    values.ref = QStringLiteral("Bello");
    values.tabname = QStringLiteral("pet");
    values.tabGuid = pet;
    const QString insert = ReminderStore::insertStatement();
    const auto rawRow = [&](const QString& moment) {
        db.execute(insert,
                   {Guid::make(), moment, values.description, values.interval, values.priority,
                    values.ref, values.tabname, values.tabGuid, values.userGuid});
    };
    const auto dropSeries = [&] {
        db.execute(QStringLiteral("DELETE FROM reminder WHERE tab_GUID = ? AND description = ?"),
                   {pet, values.description});
    };
    print(QStringLiteral("\na daily series (ms, median of %1): (a) ReminderStore, one "
                         "transaction; (b) raw, one transaction; (c) raw, autocommitted\n")
              .arg(runs));
    for (const int count : {10, 100, 1000}) {
        const QStringList moments =
            ReminderSeries::dateTimes(values.interval, count - 1, QDate(2025, 6, 30), 10, 0, 0);
        QList<double> store, raw, autocommit;
        for (int run = 0; run < runs; ++run) {
            store.append(timeMs([&] { ReminderStore(db).insertSeries(values, moments); }));
            dropSeries();
            raw.append(timeMs([&] {
                Transaction transaction(db);
                for (const QString& moment : moments)
                    rawRow(moment);
                transaction.commit();
            }));
            dropSeries();
            autocommit.append(timeMs([&] {
                for (const QString& moment : moments)
                    rawRow(moment);
            }));
            dropSeries();
        }
        const double a = Bench::median(store), b = Bench::median(raw);
        print(QStringLiteral("  %1 rows   (a) %2   (b) %3   (c) %4   a/b %5\n")
                  .arg(count, 5)
                  .arg(a, 9, 'f', 3)
                  .arg(b, 9, 'f', 3)
                  .arg(Bench::median(autocommit), 9, 'f', 3)
                  .arg(b > 0 ? a / b : 0.0, 0, 'f', 2));
    }

    // ---- the dialogs' reads
    const QStringList medications = someGuids(db, QStringLiteral("medication"), reads, 5);
    const QStringList treatments = someGuids(db, QStringLiteral("treatment"), reads, 7);
    print(QStringLiteral("\nopening %1 random stored rows (ms: median, p99; the raw queries "
                         "beside)\n")
              .arg(reads));
    if (!medications.isEmpty()) {
        QList<double> dialog, raw;
        for (const QString& guid : medications) {
            auto window = std::make_unique<MedicationWindow>(application, Services::get());
            dialog.append(timeMs([&] { window->EditMedication(guid); }));
            window.reset();
            raw.append(timeMs([&] {
                Bench::stepThrough(db, MedicationStore::getStatement(), {guid});
                Bench::stepThrough(
                    db, QStringLiteral("SELECT * FROM files WHERE file_GUID = ? AND section = ?"),
                    {guid, QStringLiteral("medication")});
            }));
        }
        const Spread d = spread(dialog), r = spread(raw);
        print(QStringLiteral("  EditMedication   %1 %2   raw %3 %4\n")
                  .arg(d.median, 8, 'f', 3)
                  .arg(d.p99, 8, 'f', 3)
                  .arg(r.median, 8, 'f', 3)
                  .arg(r.p99, 8, 'f', 3));
    }
    if (!treatments.isEmpty()) {
        QList<double> dialog, raw;
        for (const QString& guid : treatments) {
            const std::optional<TreatmentStore::Treatment> row = TreatmentStore(db).get(guid);
            auto window = std::make_unique<TreatmentWindow>(application, Services::get(),
                                                            DialogFactory::get());
            dialog.append(timeMs([&] { window->EditTreatment(guid); }));
            window.reset();
            raw.append(timeMs([&] {
                Bench::stepThrough(db, TreatmentStore::getStatement(), {guid});
                if (row && !row->peopleGuid.isEmpty())
                    Bench::stepThrough(db, PeopleStore::addressStatement(), {row->peopleGuid});
                Bench::stepThrough(db, MedicationStore::linkedStatement(),
                                   {row ? row->petGuid : QString(), guid});
                Bench::stepThrough(
                    db, QStringLiteral("SELECT * FROM files WHERE file_GUID = ? AND section = ?"),
                    {guid, QStringLiteral("treatment")});
            }));
        }
        const Spread d = spread(dialog), r = spread(raw);
        print(QStringLiteral("  EditTreatment    %1 %2   raw %3 %4\n")
                  .arg(d.median, 8, 'f', 3)
                  .arg(d.p99, 8, 'f', 3)
                  .arg(r.median, 8, 'f', 3)
                  .arg(r.p99, 8, 'f', 3));
    }
    print(QStringLiteral("\nresident memory %1 MiB, peak %2 MiB\n")
              .arg(double(Bench::residentKiB()) / 1024.0, 0, 'f', 1)
              .arg(double(Bench::peakKiB()) / 1024.0, 0, 'f', 1));
    return 0;
}
