// bench_medicplan: the medical lists of the control centre and the medicine
// plan, the intake and rehome lists of one year and the printed medication
// schedules of a large shelter, offscreen, beside their statements.
//
//   bench_medicplan [--animals N] [--pictures SHARE] [--runs N] [--database PATH]
//                   [--year YYYY] [--sqlcipher PATH]
//
// A fixture of N animals (default 100,000; 10% with pictures) is written into
// a temporary home folder, or PATH (a file of pawtrail-fixture --file) is
// copied there. The clock stands at the fixture's day. It prints the medians
// of N runs (default 5) of:
//   - Listbox_VaccLatest, Listbox_MedicLatest (the control centre's lists),
//     DoPanel_Medic (both lists at full height), one year's intakes and one
//     year's rehomings (a year chosen in the page's popups), and the
//     schedules Today Complete, Week Complete and Week Dog (selection to the
//     report printer, which here only takes the rows);
//   - beside each, the statement as first written for the program, with the
//     local date bound in place of the engine's 'now', stepped through the
//     Database wrapper with every column read, with the indexes (in a pass
//     of their own after the page's steps) and without;
//   - the running medications and Today Complete beside the sqlcipher shell
//     running the program's statement on a page cache holding its pages (the
//     reference), and running the program's statements in the steps' order
//     (each meeting the cache as the steps before it left it); one figure
//     line per run;
// and the memory the process holds after the lists are filled.
// It prints figures only; nothing passes or fails on time.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/widgets/App.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "controls/PictureButton.h"
#include "db/Indexes.h"
#include "db/MedicalStore.h"
#include "db/PeopleStore.h"
#include "db/PetStore.h"
#include "db/ReminderStore.h"
#include "dialogs/ReportPrinter.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/ControlCentrePage.h"
#include "mainwindow/pages/InOutPage.h"
#include "mainwindow/pages/MedicPage.h"
#include "text/Catalogue.h"
#include "text/strings/ListsStrings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>

using Bench::median;
using Bench::print;
using Bench::timeMs;

namespace {

// Takes the rows a schedule hands over and prints nothing.
class Sink final : public ReportPrinter {
public:
    bool printRows(Kind, const RowSet& rows) override {
        this->rows = rows.rowCount();
        return true;
    }
    bool printList(myListBox&) override { return true; }
    int rows = 0;
};

// The statements as first written for the program, the engine's 'now'
// replaced by the bound local date.
const QString kVaccinations = QStringLiteral(
    "SELECT V.GUID, A.name, V.vaccination, V.reminder FROM vaccination V INNER JOIN pet A ON "
    "A.GUID = V.pet_GUID WHERE reminder >= date(?,'-1 months') AND A.day_of_death IS '' AND "
    "A.rehome_day IS '' ORDER BY V.reminder ASC");
const QString kMedications = QStringLiteral(
    "SELECT M.ID, M.GUID, M.pet_GUID, M.medication, M.dosage, M.date_end, A.name, A.genre, "
    "A.breed, A.petID FROM medication M INNER JOIN pet A ON A.GUID = M.pet_GUID WHERE M.date_end "
    ">= ? AND A.day_of_death IS '' AND A.rehome_day IS '' ORDER BY M.ID DESC");
const QString kToday = QStringLiteral(
    "SELECT M.GUID, M.pet_GUID, M.medication, M.dosage, M.date_end, A.name, A.genre, A.breed, "
    "A.petID FROM medication M INNER JOIN pet A ON A.GUID = M.pet_GUID WHERE M.date_end >= ? AND "
    "A.day_of_death IS '' AND A.rehome_day IS '' ORDER BY M.pet_GUID DESC");
const QString kWeek = QStringLiteral(
    "SELECT M.GUID, M.pet_GUID, M.medication, M.dosage, M.date_end, A.name, A.genre, A.breed, "
    "A.petID FROM medication M INNER JOIN pet A ON A.GUID = M.pet_GUID WHERE M.date_start <= ? "
    "AND  M.date_end >= ? AND A.day_of_death IS '' AND A.rehome_day IS '' ORDER BY M.pet_GUID "
    "DESC");
const QString kWeekByKind = QStringLiteral(
    "SELECT M.GUID, M.pet_GUID, M.medication, M.dosage, M.date_end, A.name, A.genre, A.breed, "
    "A.petID FROM medication M INNER JOIN pet A ON A.GUID = M.pet_GUID WHERE M.date_start <= ? "
    "AND  M.date_end >= ? AND A.genre = ? AND A.day_of_death IS '' AND A.rehome_day IS '' ORDER "
    "BY M.pet_GUID DESC");
const QString kIntakes = QStringLiteral(
    "SELECT GUID, intake_day, intake_kind, petID, name, genre, breed, transponder FROM pet WHERE "
    "strftime('%Y',intake_day) = ? ORDER BY intake_day DESC");
const QString kRehomes = QStringLiteral(
    "SELECT GUID, rehome_day, rehome_kind, petID, name, genre, breed, transponder FROM pet WHERE "
    "strftime('%Y',rehome_day) = ? ORDER BY rehome_day DESC");

struct Step {
    QString name;
    std::function<void()> prepare; // untimed, before each run
    std::function<void()> page;    // the page's work, timed
    QList<std::pair<QString, SqlValues>> statements;
    std::function<int()> shown; // the rows the page ended with
    QList<double> pageMs{}, indexedMs{}, plainMs{};
    int rows = 0;
};

QAction* entry(QMenu& menu, const QString& text) {
    for (QAction* item : menu.actions()) {
        if (item->menu()) {
            if (QAction* found = entry(*item->menu(), text))
                return found;
        } else if (item->text() == text) {
            return item;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    const Bench::Arguments arguments(argc, argv);
    const int animals = std::max(1, arguments.number("--animals", 100000));
    const double pictures = arguments.share("--pictures", 0.10);
    const int runs = std::max(1, arguments.number("--runs", 5));
    const QString database = arguments.text("--database", QString());
    const QString year = arguments.text("--year", QStringLiteral("2024"));
    const QString sqlcipher =
        arguments.text("--sqlcipher", QStandardPaths::findExecutable(QStringLiteral("sqlcipher")));
    Bench::useOffscreen();
    Bench::useLocale(QStringLiteral("en"));
    QTemporaryDir home;
    Bench::useHomeAndSettings(home.path());

    App application(argc, argv);
    Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    const Fixture::Options fixture = Bench::fixtureOptions(animals, pictures, QStringLiteral("en"));
    Bench::FixedClock clock(fixture);
    Services::install(&clock);
    Sink sink;
    ReportPrinter::install(&sink);

    // ---- the fixture
    if (!Bench::makeDatabase(database, fixture, [&](const Fixture::Result& result) {
            return QStringLiteral("%1 animals, %2 rows, %3 pictures")
                .arg(animals)
                .arg(result.rows)
                .arg(result.pictures);
        }))
        return 1;

    if (!application.Event_Open()) {
        print(QStringLiteral("the program did not start\n"));
        return 1;
    }
    Database& db = application.DB();
    const long before = Bench::residentKiB();
    MainWindow window{app()->windowServices()};
    window.resize(1024, 800);
    window.show();
    QCoreApplication::processEvents();
    ControlCentrePage* centre = window.controlCentre();
    MedicPage* medic = window.medicPlan();
    InOutPage* inOut = window.inOut();
    window.DoPanel_InOut();
    window.DoPanel_Medic();
    const long filled = Bench::residentKiB();

    const QString today = fixture.today.toString(Qt::ISODate);
    const QString weekEnd = fixture.today.addDays(7).toString(Qt::ISODate);
    const auto schedule = [&](const QString& text) {
        QAction* item = entry(*medic->pb_MedicPrint->Menu(), text);
        return [item, medic] { medic->pb_MedicPrint_MenuAction(item); };
    };
    // Another year first, so that choosing the benchmark's year refills.
    const auto otherYear = [year](SelectablePopupMenu* popup) {
        return [popup, year] { popup->SelectValue(QString::number(year.toInt() - 1)); };
    };
    QList<Step> steps = {
        {QStringLiteral("Listbox_VaccLatest"),
         [] {},
         [&] { centre->Listbox_VaccLatest(); },
         {{kVaccinations, {today}}},
         [&] { return centre->lb_VaccMain->RowCount(); }},
        {QStringLiteral("Listbox_MedicLatest"),
         [] {},
         [&] { centre->Listbox_MedicLatest(); },
         {{kMedications, {today}}},
         [&] { return centre->lb_MedicMain->RowCount(); }},
        {QStringLiteral("DoPanel_Medic (both lists)"),
         [&] { window.DoPanel_Central(); },
         [&] { window.DoPanel_Medic(); },
         {{kVaccinations, {today}}, {kMedications, {today}}},
         [&] { return medic->lb_VaccPanel->RowCount() + medic->lb_MedicPanel->RowCount(); }},
        {QStringLiteral("Listbox_MedicPanel (running)"),
         [] {},
         [&] { medic->Listbox_MedicPanel(); },
         {{kMedications, {today}}},
         [&] { return medic->lb_MedicPanel->RowCount(); }},
        {QStringLiteral("intakes of %1").arg(year),
         otherYear(inOut->pm_IOYearIntake),
         [&] { inOut->pm_IOYearIntake->SelectValue(year); },
         {{kIntakes, {year}}},
         [&] { return inOut->lb_IOIntake->RowCount(); }},
        {QStringLiteral("rehomings of %1").arg(year),
         otherYear(inOut->pm_IOYearRehome),
         [&] { inOut->pm_IOYearRehome->SelectValue(year); },
         {{kRehomes, {year}}},
         [&] { return inOut->lb_IORehome->RowCount(); }},
        {QStringLiteral("schedule Today Complete"),
         [] {},
         schedule(QStringLiteral("Today Complete")),
         {{kToday, {today}}},
         [&] { return sink.rows; }},
        {QStringLiteral("schedule Week Complete"),
         [] {},
         schedule(QStringLiteral("Week Complete")),
         {{kWeek, {today, weekEnd}}},
         [&] { return sink.rows; }},
        {QStringLiteral("schedule Week Dog"),
         [] {},
         schedule(QStringLiteral("Week Dog")),
         {{kWeekByKind, {today, weekEnd, Strings::kDog()}}},
         [&] { return sink.rows; }},
    };
    window.DoPanel_InOut();

    // Between two steps the program is idle until the replaced rows are
    // freed, as between a person's clicks.
    const QList<myListBox*> lists = {centre->lb_VaccMain, centre->lb_MedicMain,
                                     medic->lb_VaccPanel, medic->lb_MedicPanel,
                                     inOut->lb_IOIntake,  inOut->lb_IORehome};
    const auto idle = [&] { Bench::idleUntilFreed(lists); };
    const auto raw = [&db](const Step& step) {
        int rows = 0;
        for (const auto& [sql, values] : step.statements)
            rows += Bench::stepThrough(db, sql, values);
        return rows;
    };
    // The two lists of the medicine plan beside the shell running the
    // program's own statements on the same file (the reference of the scale
    // report).
    const ListQuery running{MedicalStore::currentMedicationsStatement(), {today}};
    const ListQuery todayComplete{
        MedicalStore::scheduleStatement(false),
        MedicalStore::scheduleValues(MedicalStore::Period::Today, {}, fixture.today)};
    // Each statement, and the statement as first written, warm: a run that
    // fills the page cache, then the timed one (the judged reference), once
    // in every run, so that the shell meets the same load as the page.
    QList<QList<double>> shellRuns(4);
    // And beside the shell running the program's statements in the order
    // the steps below run them, each once: each statement then finds the
    // page cache as the steps before it left it, as the page does (the
    // lists together read more than the cache keeps, and a page read again
    // is decrypted again). Shown beside the warm one. The running
    // medications stand at kRunningAt, Today Complete at kTodayAt.
    const ListQuery vaccinations{MedicalStore::upcomingVaccinationsStatement(), {today}};
    const QString yearBefore = QString::number(year.toInt() - 1);
    const QList<ListQuery> stepsInOrder = {
        vaccinations,
        running,
        {PetStore::latestStatement(), {}}, // the control centre before the medicine plan
        {ReminderStore::dueStatement(), {today}},
        {PeopleStore::latestStatement(), {}},
        vaccinations,
        running,
        vaccinations, // the medicine plan
        running,
        running, // kRunningAt
        {MedicalStore::yearStatement(MedicalStore::YearList::Intake), {yearBefore}},
        {MedicalStore::yearStatement(MedicalStore::YearList::Intake), {year}},
        {MedicalStore::yearStatement(MedicalStore::YearList::Rehome), {yearBefore}},
        {MedicalStore::yearStatement(MedicalStore::YearList::Rehome), {year}},
        todayComplete, // kTodayAt
    };
    constexpr int kRunningAt = 9;
    constexpr int kTodayAt = 14;
    QList<QList<double>> inOrderRuns(2);
    QList<QList<double>> hereRuns(2);
    for (int run = 0; run < runs; ++run) {
        const QList<double> once =
            Bench::shellMs(sqlcipher, AppCore::databasePath(),
                           {running, {kMedications, {today}}, todayComplete, {kToday, {today}}}, 1);
        for (int i = 0; i < 4; ++i)
            shellRuns[i].append(once.value(i, -1));
        QString script = QStringLiteral(".output /dev/null\n.timer on\n");
        for (const ListQuery& query : stepsInOrder)
            script += Bench::shellLiteral(query) + QStringLiteral(";\n");
        const QList<double> sequence =
            Bench::shellTimes(sqlcipher, AppCore::databasePath(), script);
        inOrderRuns[0].append(sequence.value(kRunningAt, -1));
        inOrderRuns[1].append(sequence.value(kTodayAt, -1));
        // The page's steps one after the other, as a person goes through
        // them, and then the statements: a statement run between two steps
        // would leave the page cache and the processor's caches to the next
        // step as no use of the program does (the running medications read
        // medication_end; the statement as first written before them reads
        // the whole medication table), while the shell's reference meets
        // them as the steps before it left them.
        for (Step& step : steps) {
            step.prepare();
            idle();
            step.pageMs.append(timeMs(step.page));
            step.rows = step.shown();
        }
        idle();
        for (Step& step : steps)
            step.indexedMs.append(timeMs([&] { raw(step); }));
        // The shell's sequence through Database, in this process: what the
        // engine takes here for the same statements in the same order, with
        // nothing of the page's between them.
        QList<double> sequenceHere;
        for (const ListQuery& query : stepsInOrder)
            sequenceHere.append(timeMs([&] { Bench::stepThrough(db, query.sql, query.values); }));
        hereRuns[0].append(sequenceHere.value(kRunningAt, -1));
        hereRuns[1].append(sequenceHere.value(kTodayAt, -1));
    }
    Bench::withoutIndexes(db, [&] {
        for (Step& step : steps)
            for (int run = 0; run < std::min(runs, 3); ++run)
                step.plainMs.append(timeMs([&] { raw(step); }));
    });

    Bench::printStepHeading();
    for (const Step& step : steps)
        Bench::printStep(step.name, step.pageMs, step.indexedMs, step.plainMs, step.rows);
    const auto pageRuns = [&](const QString& name) {
        for (const Step& step : steps)
            if (step.name == name)
                return step.pageMs;
        return QList<double>();
    };
    const QList<double> runningPage = pageRuns(QStringLiteral("Listbox_MedicPanel (running)"));
    const QList<double> todayPage = pageRuns(QStringLiteral("schedule Today Complete"));
    const auto ratio = [](double page, double reference) {
        return QString::number(reference > 0 ? page / reference : 0.0, 'f', 2);
    };
    // The reference: the shell running the program's statement on a page
    // cache holding its pages; beside it the statement as first written the
    // same way, and the program's statements in the steps' order (each then
    // meets the cache as the steps before it left it).
    const auto line = [&](const QString& name, const QList<double>& page, int warmAt, int firstAt,
                          const QList<double>& inOrder) {
        const double pageMs = median(page);
        const double warm = median(shellRuns[warmAt]);
        const double first = median(shellRuns[firstAt]);
        const double cold = median(inOrder);
        print(QStringLiteral("  %1 %2 ms; shell warm %3 ms (%4), as first written %5 ms (%6); "
                             "in order %7 ms (%8)\n")
                  .arg(name, -24)
                  .arg(Bench::ms(pageMs), Bench::ms(warm), ratio(pageMs, warm), Bench::ms(first),
                       ratio(pageMs, first), Bench::ms(cold), ratio(pageMs, cold)));
    };
    print(QStringLiteral("\nmedicine plan beside the sqlcipher shell, median of %1 runs\n")
              .arg(runs));
    line(QStringLiteral("running medications"), runningPage, 0, 1, inOrderRuns[0]);
    line(QStringLiteral("Today Complete"), todayPage, 2, 3, inOrderRuns[1]);
    const QList<double> here = {median(hereRuns[0]), median(hereRuns[1])};
    print(QStringLiteral("  the shell's order through Database in this process: running "
                         "medications %1 ms (%2 × the shell), Today Complete %3 ms (%4 ×)\n")
              .arg(Bench::ms(here[0]), ratio(here[0], median(inOrderRuns[0])), Bench::ms(here[1]),
                   ratio(here[1], median(inOrderRuns[1]))));
    // Every run's figures beside the shell of the same run: warm (judged)
    // and in the steps' order.
    for (int run = 0; run < runs; ++run) {
        Bench::figure(QStringLiteral("medplan.running"), runningPage.value(run),
                      QStringLiteral("ms"), QStringLiteral("shell warm"), shellRuns[0].value(run),
                      QStringLiteral("shell in order"), inOrderRuns[0].value(run));
        Bench::figure(QStringLiteral("medplan.today"), todayPage.value(run), QStringLiteral("ms"),
                      QStringLiteral("shell warm"), shellRuns[2].value(run),
                      QStringLiteral("shell in order"), inOrderRuns[1].value(run));
    }
    print(QStringLiteral("\nmemory    %1 MB resident with the medicine plan and the year lists "
                         "filled (%2 MB before the window)\n")
              .arg(filled / 1024.0, 0, 'f', 1)
              .arg(before / 1024.0, 0, 'f', 1));
    window.close();
    ReportPrinter::install(nullptr);
    Services::install(nullptr);
    return 0;
}
