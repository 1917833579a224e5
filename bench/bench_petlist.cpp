// bench_petlist: the animal list, the people list and the control centre of a
// large shelter, offscreen, beside the list statements themselves.
//
//   bench_petlist [--animals N] [--pictures SHARE] [--runs N] [--database PATH]
//                 [--sqlcipher PATH] [--pages-only] [--letters-only]
//
// A fixture of N animals (default 100,000; about N/2 people) with a share of
// pictures (default 10%) is written into a temporary home folder, or PATH (a
// fixture file made by pawtrail-fixture --file) is copied there. The clock
// stands at the fixture's day. Then it prints the medians of N runs
// (default 5) of:
//   - the first opening, which builds the list indexes, and a later one;
//   - the page: DoPanel_PetList to the full list, clearing the search,
//     keystrokes by name and by chip number (text change to list filled),
//     DoPanel_Central (with its medical lists), the people list and one keystroke by name and by
//     e-mail address;
//   - beside each, the list's statement as written for the program stepped
//     through the Database wrapper, every column read, with and without the
//     indexes;
//   - beside the four list figures, the page's own statement stepped through
//     the bare engine on a page cache holding its pages (the reference), and
//     for the full list also after the control centre's statements, as the
//     page met its cache; one figure line per run;
//   - keystrokes "u", "ü", "i" and "ss" by name in the animal and the people
//     list: the page, the program's statement through the Database wrapper
//     (for "ü", "i" and "ss" through pt_fold), the same statement without
//     pt_fold, and the sqlcipher shell running the plain statement (for "ü"
//     the one for "u") on the same file (--sqlcipher PATH, default the one
//     on PATH);
// and the memory the process holds after the full animal list is filled.
// It prints figures only; nothing passes or fails on time.

#include "BenchSupport.h"
#include "Fixture.h"
#include "RawStatement.h"

#include "app/widgets/App.h"
#include "app/widgets/myListBox.h"
#include "base/Services.h"
#include "controls/SearchControl.h"
#include "db/Database.h"
#include "db/Indexes.h"
#include "db/MedicalStore.h"
#include "db/PeopleStore.h"
#include "db/PetStore.h"
#include "db/ReminderStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/ControlCentrePage.h"
#include "mainwindow/pages/PeopleListPage.h"
#include "mainwindow/pages/PetListPage.h"
#include "text/Catalogue.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/PeopleStrings.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using Bench::FixedClock;
using Bench::median;
using Bench::print;
using Bench::residentKiB;
using Bench::stepThrough;
using Bench::timeMs;

// The list statements as written for the program before this one chose its
// NULL handling and indexes: the reference for the pages' figures.
const QString kPetList = QStringLiteral(
    "SELECT GUID, intake_day, cross, name, genre, breed, state, transponder, petID FROM pet WHERE "
    "%1 LIKE ? AND genre LIKE ? AND state LIKE ? ORDER BY name, genre");
const QString kPeopleByName = QStringLiteral(
    "SELECT GUID, lastname, firstname, country, zip, city, status FROM people WHERE (lastname "
    "LIKE ? OR firstname LIKE ?) AND (status LIKE ? OR status2 LIKE ? OR status3 LIKE ?) ORDER "
    "BY lastname DESC");
const QString kPeopleByMail = QStringLiteral(
    "SELECT P.GUID, P.firstname, P.lastname, P.country, P.zip, P.city, P.status FROM people P "
    "INNER JOIN com C ON C.people_GUID = P.GUID WHERE C.number LIKE ?  AND (status LIKE ? OR "
    "status2 LIKE ? OR status3 LIKE ?) AND C.kind = 'eMail'  ORDER BY P.lastname");
const QString kPetLatest =
    QStringLiteral("SELECT GUID, petID, name, genre, breed, cross, state, transponder, intake_day "
                   "FROM pet ORDER BY intake_day DESC LIMIT 25;");

struct Step {
    QString name;
    std::function<void()> prepare; // untimed, before each run
    std::function<void()> page;    // the page's work, timed
    QString sql;                   // the raw statement beside it
    SqlValues values;
    QList<std::pair<QString, SqlValues>> more{}; // further statements of the step
    QList<double> pageMs{}, indexedMs{}, plainMs{};
    int rows = 0;
    // The page's own statement, stepped through the bare engine beside it
    // (the references of the scale report's figure `figure`): once on the
    // cache as the steps before left it (coldMs), and again at once, on a
    // cache holding the statement's pages (warmMs, the judged reference).
    ListQuery own{};
    QString figure{};
    QList<double> coldMs{};
    // Statements the page's step ran on its connection before its list (the
    // control centre's, for the way from the centre to the full list): the
    // reference steps them first, untimed, so that its first run meets the
    // page cache as the page's did.
    QList<ListQuery> before{};
    QList<double> warmMs{};
    QList<double> pageFaults{}; // the page faults of the page's step
};

// Resident memory of the OpenGL libraries mapped into the process (Mesa's
// drivers, LLVM, libGL and the like), in KiB: the share that Qt WebEngine's
// shared OpenGL context brings under a display server.
long glShareKiB() {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    static const char* const kGl[] = {"libGL",   "libEGL",   "libgbm", "_dri.so",  "libLLVM",
                                      "gallium", "libglapi", "libdrm", "libvulkan"};
    long total = 0;
    bool gl = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space <= 0)
            continue;
        if (line.at(space - 1) != ':') { // a mapping's own line: its range, ..., its file
            gl = false;
            for (const char* name : kGl)
                gl = gl || line.contains(name);
        } else if (gl && line.startsWith("Rss:")) {
            total += line.mid(4).trimmed().split(' ').first().toLong();
        }
    }
    return total;
}

} // namespace

int main(int argc, char** argv) {
    const Bench::Arguments arguments(argc, argv);
    const int animals = std::max(1, arguments.number("--animals", 100000));
    const double pictures = arguments.share("--pictures", 0.10);
    const int runs = std::max(1, arguments.number("--runs", 5));
    const QString database = arguments.text("--database", QString());
    // --pages-only: the pages' steps alone (for a profiler).
    const bool pagesOnly = arguments.flag("--pages-only");
    // --letters-only: the keystrokes of letters the engine does not fold
    // alone, after one opening.
    const bool lettersOnly = arguments.flag("--letters-only");
    const QString sqlcipher =
        arguments.text("--sqlcipher", QStandardPaths::findExecutable(QStringLiteral("sqlcipher")));
    Bench::useOffscreen();
    Bench::useLocale(QStringLiteral("en"));
    QTemporaryDir home;
    Bench::useHomeAndSettings(home.path());

    // As the program starts: Qt WebEngine's views share their OpenGL
    // contexts, which must be said before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    App application(argc, argv);
    Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    const Fixture::Options fixture = Bench::fixtureOptions(animals, pictures, QStringLiteral("en"));
    FixedClock clock(fixture);
    Services::install(&clock);

    // ---- the fixture
    const QString path = AppCore::databasePath();
    if (!Bench::makeDatabase(database, fixture, [&](const Fixture::Result& result) {
            return QStringLiteral("%1 animals, %2 rows, %3 pictures of %4 to %5 bytes")
                .arg(animals)
                .arg(result.rows)
                .arg(result.pictures)
                .arg(result.smallestPicture)
                .arg(result.largestPicture);
        }))
        return 1;

    // ---- opening
    QList<double> firstOpen, laterOpen;
    for (int run = 0; run < (pagesOnly || lettersOnly ? 0 : runs); ++run) {
        Bench::dropIndexes(path);
        firstOpen.append(timeMs([&] { application.DB_Connect(); }));
        application.DB_Disconnect();
        laterOpen.append(timeMs([&] { application.DB_Connect(); }));
        application.DB_Disconnect();
    }
    if (!firstOpen.isEmpty()) {
        print(QStringLiteral("\nopening (median of %1)\n").arg(runs));
        print(QStringLiteral("  first open, builds the indexes   %1 ms\n")
                  .arg(median(firstOpen), 8, 'f', 1));
        Bench::figure(QStringLiteral("open.unindexed"), median(firstOpen), QStringLiteral("ms"));
        print(QStringLiteral("  later open                       %1 ms\n")
                  .arg(median(laterOpen), 8, 'f', 1));
    }

    // ---- the program
    if (!application.Event_Open()) {
        print(QStringLiteral("the program did not start\n"));
        return 1;
    }
    Database& db = application.DB();
    {
        // Every picture decodes.
        const RowSet sample =
            db.select(QStringLiteral("SELECT picture FROM pet WHERE picture IS NOT NULL LIMIT 20"));
        int decoded = 0;
        for (int row = 0; row < sample.rowCount(); ++row)
            decoded +=
                QImage::fromData(sample.blob(row, QStringLiteral("picture"))).isNull() ? 0 : 1;
        print(QStringLiteral("pictures  %1 of %2 sampled decode\n")
                  .arg(decoded)
                  .arg(sample.rowCount()));
    }
    const long before = residentKiB();
    MainWindow window{app()->windowServices()};
    window.resize(1024, 800);
    window.show();
    QCoreApplication::processEvents();
    PetListPage* pets = window.petList();
    PeopleListPage* people = window.peopleList();
    SearchControl* petSearch = pets->sc_Pet;
    SearchControl* peopleSearch = people->sc_People;
    const auto choose = [](SearchControl* field, const QString& mode) {
        Bench::chooseMode(field, mode);
    };
    const auto typed = [](SearchControl* field, const QString& text) {
        return [field, text] {
            // The text up to its last letter, quietly; the last keystroke is timed.
            field->blockSignals(true);
            field->setText(text.chopped(1));
            field->blockSignals(false);
        };
    };
    const auto key = [](SearchControl* field, const QString& text) {
        return [field, text] { field->insert(text.right(1)); };
    };
    const SqlValues all{QStringLiteral("%%"), QStringLiteral("%"), QStringLiteral("%")};
    const auto pet = [](const QString& text) {
        return SqlValues{QStringLiteral("%") + text + QStringLiteral("%"), QStringLiteral("%"),
                         QStringLiteral("%")};
    };

    window.DoPanel_PetList();
    Bench::idleUntilFreed(QList<myListBox*>{pets->lb_Pet});
    const long filled = residentKiB();
    const long glShare = glShareKiB();
    const qint64 cacheFilled = db.cacheBytesUsed();
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    auto bare = std::make_unique<Bench::RawConnection>(path);

    QList<Step> steps;
    steps.append({QStringLiteral("DoPanel_PetList to full list"),
                  [&] {
                      window.DoPanel_Central();
                      petSearch->blockSignals(true);
                      petSearch->clear();
                      petSearch->blockSignals(false);
                  },
                  [&] { window.DoPanel_PetList(); }, kPetList.arg(QStringLiteral("name")), all});
    const auto own = [](PetStore::SearchField field, const QString& text) {
        return PetStore::listQuery(field, text, QStringLiteral("%"), QStringLiteral("%"));
    };
    steps.last().own = own(PetStore::SearchField::Name, QString());
    steps.last().figure = QStringLiteral("list.full");
    {
        const QString today = fixture.today.toString(Qt::ISODate);
        steps.last().before = {{PetStore::latestStatement(), {}},
                               {ReminderStore::dueStatement(), {today}},
                               {PeopleStore::latestStatement(), {}},
                               {MedicalStore::upcomingVaccinationsStatement(), {today}},
                               {MedicalStore::currentMedicationsStatement(), {today}}};
    }
    steps.append({QStringLiteral("clearing the search (\"ell\")"),
                  [&] {
                      choose(petSearch, Strings::kPet_Name());
                      petSearch->blockSignals(true);
                      petSearch->setText(QStringLiteral("ell"));
                      petSearch->blockSignals(false);
                      pets->Listbox_Pet();
                  },
                  [&] { petSearch->clear(); }, kPetList.arg(QStringLiteral("name")), all});
    steps.last().own = own(PetStore::SearchField::Name, QString());
    steps.last().figure = QStringLiteral("list.clear");
    for (const QString& text : {QStringLiteral("e"), QStringLiteral("el"), QStringLiteral("ell")})
        steps.append({QStringLiteral("keystroke name \"%1\"").arg(text),
                      [=] {
                          choose(petSearch, Strings::kPet_Name());
                          typed(petSearch, text)();
                      },
                      key(petSearch, text),
                      kPetList.arg(QStringLiteral("name")),
                      pet(text),
                      {},
                      {},
                      {},
                      {},
                      0,
                      own(PetStore::SearchField::Name, text),
                      text == QLatin1String("e") ? QStringLiteral("list.key_name_e") : QString()});
    for (const QString& text : {QStringLiteral("2"), QStringLiteral("27"), QStringLiteral("276")})
        steps.append({QStringLiteral("keystroke chip \"%1\"").arg(text),
                      [=] {
                          choose(petSearch, Strings::kPet_Transponder());
                          typed(petSearch, text)();
                      },
                      key(petSearch, text),
                      kPetList.arg(QStringLiteral("transponder")),
                      pet(text),
                      {},
                      {},
                      {},
                      {},
                      0,
                      own(PetStore::SearchField::Transponder, text),
                      text == QLatin1String("2") ? QStringLiteral("list.key_chip_2") : QString()});
    const QString today = fixture.today.toString(Qt::ISODate);
    steps.append({QStringLiteral("DoPanel_Central (5 lists)"),
                  [] {},
                  [&] { window.DoPanel_Central(); },
                  kPetLatest,
                  {},
                  {{QStringLiteral("SELECT GUID, datetime, description, ref FROM reminder WHERE "
                                   "Date( datetime ) <= Date( 'now' ) ORDER BY datetime"),
                    {}},
                   {QStringLiteral("SELECT ID, GUID, lastname, firstname, country, zip, city, "
                                   "status FROM people ORDER BY ID DESC LIMIT 25;"),
                    {}},
                   // The medical lists (bench_medicplan times them alone).
                   {QStringLiteral("SELECT V.GUID, A.name, V.vaccination, V.reminder FROM "
                                   "vaccination V INNER JOIN pet A ON A.GUID = V.pet_GUID WHERE "
                                   "reminder >= date(?,'-1 months') AND A.day_of_death IS '' AND "
                                   "A.rehome_day IS '' ORDER BY V.reminder ASC"),
                    {today}},
                   {QStringLiteral("SELECT M.ID, M.GUID, M.pet_GUID, M.medication, M.dosage, "
                                   "M.date_end, A.name, A.genre, A.breed, A.petID FROM medication "
                                   "M INNER JOIN pet A ON A.GUID = M.pet_GUID WHERE M.date_end >= "
                                   "? AND A.day_of_death IS '' AND A.rehome_day IS '' ORDER BY "
                                   "M.ID DESC"),
                    {today}}}});
    steps.append({QStringLiteral("DoPanel_PeopleList"),
                  [&] {
                      choose(peopleSearch, Strings::kPeople_Name());
                      peopleSearch->blockSignals(true);
                      peopleSearch->clear();
                      peopleSearch->blockSignals(false);
                      window.DoPanel_Central();
                  },
                  [&] { window.DoPanel_PeopleList(); },
                  kPeopleByName,
                  {QStringLiteral("%"), QStringLiteral("%"), QStringLiteral("%%"),
                   QStringLiteral("%%"), QStringLiteral("%%")}});
    steps.append({QStringLiteral("keystroke people name \"m\""),
                  [&] {
                      choose(peopleSearch, Strings::kPeople_Name());
                      typed(peopleSearch, QStringLiteral("m"))();
                  },
                  key(peopleSearch, QStringLiteral("m")),
                  kPeopleByName,
                  {QStringLiteral("m%"), QStringLiteral("m%"), QStringLiteral("%%"),
                   QStringLiteral("%%"), QStringLiteral("%%")}});
    steps.append(
        {QStringLiteral("keystroke e-mail \"m\""),
         [&] {
             choose(peopleSearch, Strings::kPeople_eMail());
             typed(peopleSearch, QStringLiteral("m"))();
         },
         key(peopleSearch, QStringLiteral("m")),
         kPeopleByMail,
         {QStringLiteral("m%"), QStringLiteral("%%"), QStringLiteral("%%"), QStringLiteral("%%")}});

    // The pages, then the raw statements with the indexes, then without.
    // Between two steps the program is idle long enough to free the rows
    // that the last reload replaced, as between a person's keystrokes.
    const QList<myListBox*> lists = {pets->lb_Pet, people->lb_People,
                                     window.controlCentre()->lb_VaccMain};
    const auto idle = [&] { Bench::idleUntilFreed(lists); };

    // A step's line with the engine's plan of its statement.
    const auto printPlan = [&db](const QString& name, const ListQuery& query) {
        const RowSet plan =
            db.select(QStringLiteral("EXPLAIN QUERY PLAN ") + query.sql, query.values);
        QStringList details;
        for (int row = 0; row < plan.rowCount(); ++row)
            details.append(plan.text(row, QStringLiteral("detail")));
        print(QStringLiteral("  %1 plan: %2\n").arg(name, details.join(QStringLiteral("; "))));
    };
    const auto letters = [&] {
        // Letters the engine does not fold: the keystrokes "ü", "i" and "ss"
        // compare through pt_fold, "u" runs the plain statement. Beside each,
        // the same statement as it runs without pt_fold ("plain": today's
        // statement for "u", and for "i" and "ss" the one they ran before they
        // came to fold), and the shell running the plain statement (for "ü" the
        // one for "u").
        struct Folded {
            QString name;
            std::function<void()> prepare;
            std::function<void()> page;
            ListQuery query; // as the program runs it
            ListQuery shell; // a plain statement for the shell
            ListQuery plain{};
            QList<double> pageMs{}, databaseMs{}, plainMs{};
            int rows = 0;
        };
        // The statement without pt_fold: `pt_fold(x) LIKE ?` read as `x LIKE ?`,
        // the folded pattern bound as it is (its A to Z match either case).
        const auto unfolded = [](ListQuery query) {
            static const QRegularExpression wrapped(
                QStringLiteral("pt_fold\\(((?:[^()]|\\([^()]*\\))*)\\) LIKE"));
            query.sql.replace(wrapped, QStringLiteral("\\1 LIKE"));
            return query;
        };
        // A keystroke by name in `field` (the last letter of `text`), the
        // program's statement for a text made by `query`.
        using Query = std::function<ListQuery(const QString&)>;
        const auto keystroke = [&](const QString& name, SearchControl* field, const QString& mode,
                                   const Query& query, const QString& text,
                                   const QString& shellText) {
            return Folded{name.arg(text),
                          [=] {
                              choose(field, mode);
                              typed(field, text)();
                          },
                          key(field, text),
                          query(text),
                          unfolded(query(shellText)),
                          unfolded(query(text))};
        };
        const Query petQuery = [](const QString& text) {
            return PetStore::listQuery(PetStore::SearchField::Name, text, QStringLiteral("%"),
                                       QStringLiteral("%"));
        };
        const Query peopleQuery = [](const QString& text) {
            return PeopleStore::listQuery(PeopleStore::SearchField::Name, text,
                                          QStringLiteral("%"));
        };
        const auto petKey = [&](const QString& text, const QString& shellText) {
            return keystroke(QStringLiteral("keystroke name \"%1\""), petSearch,
                             Strings::kPet_Name(), petQuery, text, shellText);
        };
        const auto peopleKey = [&](const QString& text, const QString& shellText) {
            return keystroke(QStringLiteral("keystroke people name \"%1\""), peopleSearch,
                             Strings::kPeople_Name(), peopleQuery, text, shellText);
        };
        const QString u = QStringLiteral("u");
        const QString i = QStringLiteral("i");
        const QString ss = QStringLiteral("ss");
        QList<Folded> folded = {
            petKey(u, u),    petKey(QStringLiteral("ü"), u),    petKey(i, i),    petKey(ss, ss),
            peopleKey(u, u), peopleKey(QStringLiteral("ü"), u), peopleKey(i, i), peopleKey(ss, ss)};
        for (int run = 0; run < runs; ++run) {
            for (Folded& step : folded) {
                step.prepare();
                idle();
                step.pageMs.append(timeMs(step.page));
                idle();
                step.databaseMs.append(timeMs([&] { step.rows = stepThrough(db, step.query); }));
                step.plainMs.append(timeMs([&] { stepThrough(db, step.plain); }));
            }
        }
        QList<ListQuery> shellQueries;
        for (const Folded& step : folded)
            shellQueries.append(step.shell);
        const QList<double> shell = Bench::shellMs(sqlcipher, path, shellQueries, runs);

        print(QStringLiteral("\nletters the engine does not fold, median of %1 runs, ms (\"ü\", "
                             "\"i\" and \"ss\" through pt_fold; plain: the statement without it; "
                             "the shell runs the plain statement, for \"ü\" the one for \"u\")\n")
                  .arg(runs));
        // "page/shell": the keystroke over the shell's plain statement (the
        // goal: at most 1.5); "fold": the program's statement over the plain one.
        print(QStringLiteral("  %1 %2 %3 %4 %5 %6 %7 %8\n")
                  .arg(QStringLiteral("step"), -32)
                  .arg(QStringLiteral("page"), 8)
                  .arg(QStringLiteral("Database"), 9)
                  .arg(QStringLiteral("plain"), 8)
                  .arg(QStringLiteral("shell"), 8)
                  .arg(QStringLiteral("page/shell"), 10)
                  .arg(QStringLiteral("fold"), 6)
                  .arg(QStringLiteral("rows"), 7));
        const auto ratio = [](double value, double reference) {
            return reference > 0 ? value / reference : 0.0;
        };
        for (int at = 0; at < folded.size(); ++at) {
            const Folded& step = folded.at(at);
            const double page = median(step.pageMs);
            const double database = median(step.databaseMs);
            const double plain = median(step.plainMs);
            const double shellMs = shell.value(at, -1);
            print(QStringLiteral("  %1 %2 %3 %4 %5 %6 %7 %8\n")
                      .arg(step.name, -32)
                      .arg(page, 8, 'f', 1)
                      .arg(database, 9, 'f', 1)
                      .arg(plain, 8, 'f', 1)
                      .arg(shellMs, 8, 'f', 1)
                      .arg(ratio(page, shellMs), 10, 'f', 2)
                      .arg(ratio(database, plain), 6, 'f', 2)
                      .arg(step.rows, 7));
        }
        for (const Folded& step : folded)
            printPlan(step.name, step.query);
        if (sqlcipher.isEmpty())
            print(QStringLiteral("  (no sqlcipher shell found)\n"));
    };
    if (lettersOnly) {
        letters();
        Services::install(nullptr);
        return 0;
    }
    // A step's statements through the wrapper, every column read as text.
    const auto raw = [&db](Step& step) {
        int rows = stepThrough(db, step.sql, step.values);
        for (const auto& [sql, values] : step.more)
            rows += stepThrough(db, sql, values);
        return rows;
    };
    for (Step& step : steps) // the bare connection's page cache warmed
        if (!step.own.isEmpty())
            bare->step(step.own);
    for (int run = 0; run < runs; ++run) {
        for (Step& step : steps) {
            step.prepare();
            idle();
            const long faultsBefore = Bench::pageFaults();
            step.pageMs.append(timeMs(step.page));
            step.pageFaults.append(double(Bench::pageFaults() - faultsBefore));
            idle();
            if (!step.own.isEmpty()) {
                for (const ListQuery& query : step.before)
                    bare->step(query);
                step.coldMs.append(timeMs([&] { bare->step(step.own); }));
                step.warmMs.append(timeMs([&] { bare->step(step.own); }));
            }
        }
    }
    // The statements through the wrapper in a pass of their own: between
    // the page's steps they read every row into strings of their own (and
    // the centre's into its tables), which is not what a person's next
    // keystroke meets.
    for (int run = 0; run < (pagesOnly ? 0 : runs); ++run)
        for (Step& step : steps)
            step.indexedMs.append(timeMs([&] { step.rows = raw(step); }));
    // The page beside its own statement on the bare engine and beside the
    // sqlcipher shell running that statement.
    QList<ListQuery> ownQueries;
    for (const Step& step : steps)
        if (!step.own.isEmpty())
            ownQueries.append(step.own);
    const QList<double> ownShell = Bench::shellMs(sqlcipher, path, ownQueries, runs);
    print(QStringLiteral("\nthe page beside its own statement, median of %1 runs, ms (stepped: the "
                         "bare engine, every column's text read; warm: on a page cache holding "
                         "the statement's pages, the reference; cold: after the control centre's "
                         "statements, as the page met its cache)\n")
              .arg(runs));
    print(QStringLiteral("  %1 %2 %3 %4 %5 %6 %7\n")
              .arg(QStringLiteral("step"), -32)
              .arg(QStringLiteral("page"), 8)
              .arg(QStringLiteral("warm"), 8)
              .arg(QStringLiteral("ratio"), 6)
              .arg(QStringLiteral("cold"), 8)
              .arg(QStringLiteral("shell"), 8)
              .arg(QStringLiteral("page faults"), 12));
    int ownAt = 0;
    for (const Step& step : steps) {
        if (step.own.isEmpty())
            continue;
        printPlan(step.name, step.own);
        const double page = median(step.pageMs);
        const double warm = median(step.warmMs);
        const bool cold = !step.before.isEmpty();
        print(QStringLiteral("  %1 %2 %3 %4 %5 %6 %7\n")
                  .arg(step.name, -32)
                  .arg(page, 8, 'f', 1)
                  .arg(warm, 8, 'f', 1)
                  .arg(warm > 0 ? page / warm : 0.0, 6, 'f', 2)
                  .arg(cold ? QString::number(median(step.coldMs), 'f', 1) : QStringLiteral("-"), 8)
                  .arg(ownShell.value(ownAt++, -1), 8, 'f', 1)
                  .arg(median(step.pageFaults), 12, 'f', 0));
        if (cold)
            print(QStringLiteral("    (%1 × the cold reference)\n")
                      .arg(page / median(step.coldMs), 0, 'f', 2));
        // Every run's figure beside that run's references.
        for (int run = 0; !step.figure.isEmpty() && run < step.pageMs.size(); ++run)
            Bench::figure(step.figure, step.pageMs.at(run), QStringLiteral("ms"),
                          QStringLiteral("stepped warm"), step.warmMs.at(run),
                          cold ? QStringLiteral("stepped cold") : QString(), step.coldMs.at(run));
    }

    // Memory: five searches, back to the full list, idle until the rows
    // they replaced are freed and the memory handed back. The reference's
    // own connection (and its page cache) goes first.
    bare.reset();
    choose(petSearch, Strings::kPet_Name());
    for (const QString& text : {QStringLiteral("e"), QStringLiteral("el"), QStringLiteral("ell"),
                                QStringLiteral("b"), QStringLiteral("a")}) {
        petSearch->setText(text);
        Bench::idleUntilFreed(QList<myListBox*>{pets->lb_Pet});
    }
    petSearch->clear();
    Bench::idleUntilHandedBack(QList<myListBox*>{pets->lb_Pet});
    const long searched = residentKiB();
    print(QStringLiteral("\nmemory    %1 MB resident with the full animal list (%2), of which %3 "
                         "MB OpenGL libraries; %4 MB after five searches and back\n")
              .arg(filled / 1024.0, 0, 'f', 1)
              .arg(QGuiApplication::platformName())
              .arg(glShare / 1024.0, 0, 'f', 1)
              .arg(searched / 1024.0, 0, 'f', 1));
    // The page cache's share of the two figures (it may be full already
    // with the first list).
    print(QStringLiteral("          page cache %1 MB in use with the first full list, %2 MB after "
                         "the steps and the searches (bound %3 MB)\n")
              .arg(cacheFilled / 1048576.0, 0, 'f', 1)
              .arg(db.cacheBytesUsed() / 1048576.0, 0, 'f', 1)
              .arg(AppCore::kPageCacheKiB / 1024.0, 0, 'f', 0));
    if (offscreen) {
        Bench::figure(QStringLiteral("mem.list.offscreen"), filled / 1024.0, QStringLiteral("MB"));
    } else {
        Bench::figure(QStringLiteral("mem.list.xvfb"), filled / 1024.0, QStringLiteral("MB"),
                      QStringLiteral("GL share"), glShare / 1024.0);
        Bench::figure(QStringLiteral("mem.list.xvfb_after_searches"), searched / 1024.0,
                      QStringLiteral("MB"), QStringLiteral("GL share"), glShareKiB() / 1024.0);
    }

    if (pagesOnly) {
        for (const Step& step : steps)
            print(QStringLiteral("  %1 %2\n")
                      .arg(step.name, -32)
                      .arg(median(step.pageMs), 8, 'f', 1));
        return 0;
    }
    letters();

    // What the page cache costs and brings: its memory now, and the
    // keystroke's statement with SQLite's own 2000 pages instead.
    const qint64 cacheUsed = db.cacheBytesUsed();
    const Step& ell = steps.at(4);
    QList<double> small;
    db.execute(QStringLiteral("PRAGMA cache_size = -2000"));
    for (int run = 0; run < runs; ++run)
        small.append(timeMs([&] { stepThrough(db, ell.sql, ell.values); }));
    db.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(AppCore::kPageCacheKiB));
    for (int run = 0; run < 2; ++run) // fill it again
        stepThrough(db, ell.sql, ell.values);

    Bench::withoutIndexes(db, [&] {
        for (Step& step : steps)
            for (int run = 0; run < std::min(runs, 3); ++run)
                step.plainMs.append(timeMs([&] { raw(step); }));
    });

    Bench::printStepHeading();
    for (const Step& step : steps)
        Bench::printStep(step.name, step.pageMs, step.indexedMs, step.plainMs, step.rows);
    // The list figures stand above, beside the bare engine.
    Bench::figure(QStringLiteral("centre.five"), median(steps.at(8).pageMs), QStringLiteral("ms"),
                  QStringLiteral("Database"), median(steps.at(8).indexedMs));

    print(QStringLiteral("\nmemory    %1 MB resident after the full animal list (%2 MB before the "
                         "window)\n")
              .arg(filled / 1024.0, 0, 'f', 1)
              .arg(before / 1024.0, 0, 'f', 1));
    const RowSet size = db.select(QStringLiteral("PRAGMA page_size"));
    print(QStringLiteral("page cache up to %1 MB of %2-byte pages (AppCore::kPageCacheKiB): %3 MB "
                         "in use after the runs\n")
              .arg(AppCore::kPageCacheKiB / 1024.0, 0, 'f', 0)
              .arg(size.text(0, size.columnNames().value(0)))
              .arg(cacheUsed / 1048576.0, 0, 'f', 1));
    print(QStringLiteral("          %1 statement: %2 ms with it, %3 ms with SQLite's 2000 pages\n")
              .arg(ell.name)
              .arg(median(ell.indexedMs), 0, 'f', 1)
              .arg(median(small), 0, 'f', 1));
    window.close();
    Services::install(nullptr);
    return 0;
}
