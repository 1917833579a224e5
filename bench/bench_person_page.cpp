// bench_person_page: the person record page of a large shelter, offscreen:
// loads of a person with the "Person", "Contacts" or "Pets" tab shown, and
// steps through a people list that holds everybody, beside the statements of
// one load run alone through the Database wrapper; and the memory held.
//
//   bench_person_page [--animals N] [--pictures SHARE] [--loads N]
//                     [--database PATH] [--language de|en]
//
// A fixture of N animals (default 200,000, which brings 100,000 people) is
// written into a temporary home folder, or PATH (a file made by
// pawtrail-fixture --file) is copied there. Then, each timed from the call
// until the window has handled what the call posted (layout and paint):
//   - N loads (default 200) of people drawn from the fixture, with tab 0, 1
//     and 2 shown in turn (DoPanel_People: the person's row, the status
//     popups, the communication list and the shown tab's list);
//   - N steps (">") through lb_People holding every person;
//   - beside them, the load's statements stepped through Database for the
//     same people: the person, the person-state list, the communication
//     entries, the contact persons and the animals.
// Median, 95th percentile and maximum of each; target: every load and step
// well under 50 ms, the median under 20 ms. It prints figures only.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/widgets/App.h"
#include "app/widgets/myListBox.h"
#include "db/ContactStore.h"
#include "db/LinkStore.h"
#include "db/PeopleStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PeopleListPage.h"
#include "mainwindow/pages/PeoplePage.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

using namespace Bench;

namespace {

struct Figures {
    QString name;
    QList<double> ms;
};

double percentile(QList<double> samples, double share) {
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const qsizetype at = std::min<qsizetype>(samples.size() - 1,
                                             qsizetype(share * double(samples.size() - 1) + 0.5));
    return samples[at];
}

void report(const Figures& figures, bool withTarget) {
    const double p50 = median(figures.ms);
    const double p95 = percentile(figures.ms, 0.95);
    const double most =
        figures.ms.isEmpty() ? 0 : *std::max_element(figures.ms.begin(), figures.ms.end());
    QString line = QStringLiteral("%1 %2 %3 %4")
                       .arg(figures.name, -34)
                       .arg(p50, 8, 'f', 2)
                       .arg(p95, 8, 'f', 2)
                       .arg(most, 8, 'f', 2);
    if (withTarget)
        line += (most < 50 && p50 < 20) ? QStringLiteral("   met") : QStringLiteral("   MISSED");
    print(line + QLatin1Char('\n'));
}

// What a person's action leaves to the event loop: layout and paint.
void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    const Arguments arguments(argc, argv);
    const int animals = std::max(1, arguments.number("--animals", 200000));
    const double pictures = arguments.share("--pictures", 0.10);
    const int loads = std::max(1, arguments.number("--loads", 200));
    const QString database = arguments.text("--database", QString());
    const QString language = arguments.text("--language", QStringLiteral("de"));
    useOffscreen();
    useLocale(language);
    QTemporaryDir home;
    useHomeAndSettings(home.path());

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    App application(argc, argv);
    Catalogue::setInterfaceLanguage(language);
    const Fixture::Options fixture = Bench::fixtureOptions(animals, pictures, language);
    FixedClock clock(fixture);
    Services::install(&clock);

    if (!makeDatabase(database, fixture, [&](const Fixture::Result& result) {
            return QStringLiteral("%1 animals, %2 rows, %3 pictures")
                .arg(animals)
                .arg(result.rows)
                .arg(result.pictures);
        }))
        return 1;
    if (!application.Event_Open()) { // builds the indexes
        print(QStringLiteral("the program did not start\n"));
        return 1;
    }
    Database& db = application.DB();

    // The people to load: drawn from all, and as many again from those with
    // animals and contacts, whose tabs have rows.
    QStringList everybody;
    {
        const RowSet rows = db.select(QStringLiteral("SELECT GUID FROM people"));
        for (int row = 0; row < rows.rowCount(); ++row)
            everybody.append(rows.text(row, QStringLiteral("GUID")));
    }
    QStringList linked;
    {
        const RowSet rows = db.select(
            QStringLiteral("SELECT DISTINCT people_GUID AS g FROM people_x_pet WHERE people_GUID "
                           "IN (SELECT people_GUID FROM contact) LIMIT 5000"));
        for (int row = 0; row < rows.rowCount(); ++row)
            linked.append(rows.text(row, QStringLiteral("g")));
    }
    print(QStringLiteral("people    %1 (%2 with animals and contacts drawn from)\n")
              .arg(everybody.size())
              .arg(linked.size()));
    if (everybody.isEmpty())
        return 1;
    QRandomGenerator random(7);
    QStringList chosen;
    for (int i = 0; i < loads; ++i) {
        const QStringList& from = (i % 2 && !linked.isEmpty()) ? linked : everybody;
        chosen.append(from.at(int(random.bounded(quint32(from.size())))));
    }

    const long before = residentKiB();
    MainWindow window{app()->windowServices()};
    window.show();
    settle();
    PeoplePage& page = *window.people();

    QList<Figures> figures;
    for (int tab = 0; tab < 3; ++tab) {
        {
            const QSignalBlocker quiet(page.tp_People);
            page.tp_People->setCurrentIndex(tab);
        }
        Figures load{QStringLiteral("load, tab %1 shown").arg(tab), {}};
        for (const QString& guid : chosen) {
            load.ms.append(timeMs([&] {
                window.mCurrentPeopleGUID = guid;
                window.DoPanel_People();
                settle();
            }));
        }
        figures.append(load);
    }

    // The steps through a list of everybody.
    window.DoPanel_PeopleList();
    settle();
    myListBox& list = *window.peopleList()->lb_People;
    list.setListIndex(0);
    window.peopleList()->lb_People_DoubleClick();
    settle();
    {
        const QSignalBlocker quiet(page.tp_People);
        page.tp_People->setCurrentIndex(0);
    }
    Figures steps{QStringLiteral("step > through %1 people").arg(list.RowCount()), {}};
    for (int i = 0; i < loads && i + 1 < list.RowCount(); ++i)
        steps.ms.append(timeMs([&] {
            page.pb_PeopleForward->click();
            settle();
        }));
    figures.append(steps);
    const long after = residentKiB();

    // The statements of one load, alone.
    QList<Figures> statements = {{QStringLiteral("  the person"), {}},
                                 {QStringLiteral("  the person-state list"), {}},
                                 {QStringLiteral("  the communication entries"), {}},
                                 {QStringLiteral("  the contact persons"), {}},
                                 {QStringLiteral("  the animals"), {}}};
    for (const QString& guid : chosen) {
        statements[0].ms.append(
            timeMs([&] { stepThrough(db, PeopleStore::recordStatement(), {guid}); }));
        statements[1].ms.append(timeMs([&] {
            stepThrough(db,
                        QStringLiteral("SELECT name FROM valuelist WHERE value = ? ORDER BY ID"),
                        {Strings::kVL_PeopleState()});
        }));
        statements[2].ms.append(timeMs([&] {
            stepThrough(db,
                        QStringLiteral("SELECT GUID, kind, number FROM com WHERE people_GUID = ?"),
                        {guid});
        }));
        statements[3].ms.append(
            timeMs([&] { stepThrough(db, ContactStore::contactsStatement(), {guid}); }));
        statements[4].ms.append(
            timeMs([&] { stepThrough(db, LinkStore::animalsOfStatement(), {guid}); }));
    }

    print(QStringLiteral("\n%1 %2 %3 %4   target: max < 50, median < 20\n")
              .arg(QStringLiteral("ms"), -34)
              .arg(QStringLiteral("median"), 8)
              .arg(QStringLiteral("p95"), 8)
              .arg(QStringLiteral("max"), 8));
    for (const Figures& line : figures)
        report(line, true);
    print(QStringLiteral("statements of one load, through Database:\n"));
    for (const Figures& line : statements)
        report(line, false);
    print(QStringLiteral("\nmemory    %1 MB resident before the window, %2 MB after the loads "
                         "and steps\n")
              .arg(before / 1024.0, 0, 'f', 1)
              .arg(after / 1024.0, 0, 'f', 1));
    return 0;
}
