// bench_picker: the person picker of a large shelter, offscreen, keystroke by
// keystroke, beside its statements run alone; and the animal filter's
// statements beside the sqlcipher shell.
//
//   bench_picker [--animals N] [--pictures SHARE] [--runs N] [--database PATH]
//                [--language de|en] [--sqlcipher PATH]
//
// A fixture of N animals (default 200,000, which brings 100,000 people) with
// a share of pictures (default 10%) is written into a temporary home folder,
// or PATH (a file made by pawtrail-fixture --file) is copied there. Rows and
// interface are German unless --language says otherwise (the typed letters
// suit German names, cities and country codes). Then the
// medians of N runs (default 5) of every refill of the picker's list:
//   - the picker's opening (every person listed, the first selected);
//   - typed in each field: name "M", "Me", "Mey", "Meye", cleared; city "B",
//     "Be"; country "D", "DE"; e-mail "a", "an"; a state chosen and "%"
//     again;
// each from the change of the text (or the state) until the rows are painted
// and the first is selected; beside it the picker's statement stepped through
// the Database wrapper (every column read) and run by the sqlcipher shell
// (its own timer, rows sent nowhere, the same page cache). Target: every
// refill under 150 ms and within 1.5 times the statement through Database.
// Then the memory the process holds, and the animal filter's statements
// (genre and name; an intake range; a size range) through Database and the
// shell, without a target. It prints figures only.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/widgets/App.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "base/Services.h"
#include "controls/SearchControl.h"
#include "db/Database.h"
#include "db/PeopleStore.h"
#include "db/PetFilterQuery.h"
#include "db/ValueListStore.h"
#include "dialogs/PeopleSearchWindow.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/TreatmentStrings.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using Bench::FixedClock;
using Bench::median;
using Bench::print;
using Bench::residentKiB;
using Bench::stepThrough;
using Bench::timeMs;

struct Refill {
    QString name;
    std::function<void()> prepare; // untimed, before each run
    std::function<void()> change;  // the person's change, timed with the refill
    PeopleStore::SearchField field;
    QString text;
    QString status;
    QList<double> pickerMs{}, rowsMs{}, rawMs{};
    int rows = 0;
};

} // namespace

int main(int argc, char** argv) {
    const Bench::Arguments arguments(argc, argv);
    const int animals = std::max(1, arguments.number("--animals", 200000));
    const double pictures = arguments.share("--pictures", 0.10);
    const int runs = std::max(1, arguments.number("--runs", 5));
    const QString database = arguments.text("--database", QString());
    const QString language = arguments.text("--language", QStringLiteral("de"));
    const QString sqlcipher =
        arguments.text("--sqlcipher", QStandardPaths::findExecutable(QStringLiteral("sqlcipher")));
    Bench::useOffscreen();
    Bench::useLocale(language);
    QTemporaryDir home;
    Bench::useHomeAndSettings(home.path());

    App application(argc, argv);
    Catalogue::setInterfaceLanguage(language);
    const Fixture::Options fixture = Bench::fixtureOptions(animals, pictures, language);
    FixedClock clock(fixture);
    Services::install(&clock);

    // ---- the fixture
    const QString path = AppCore::databasePath();
    if (!Bench::makeDatabase(database, fixture, [&](const Fixture::Result& result) {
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
    const qint64 people =
        db.select(QStringLiteral("SELECT COUNT(*) AS n FROM people")).integer(QStringLiteral("n"));
    const qint64 pets =
        db.select(QStringLiteral("SELECT COUNT(*) AS n FROM pet")).integer(QStringLiteral("n"));
    print(QStringLiteral("rows      %1 people, %2 animals\n").arg(people).arg(pets));
    const QString state = Strings::kPeople_Vet();

    // ---- the picker
    const long before = residentKiB();
    std::unique_ptr<PeopleSearchWindow> picker;
    QList<double> opening;
    for (int run = 0; run < runs; ++run) {
        picker.reset();
        opening.append(timeMs([&] {
            picker = std::make_unique<PeopleSearchWindow>(application, Services::get());
            picker->show();
            picker->lb_People->viewport()->repaint();
        }));
    }
    const long opened = residentKiB();
    SearchControl* field = picker->sf_Filter;
    myListBox* list = picker->lb_People;
    const auto mode = [field](const QString& text) { Bench::chooseMode(field, text); };
    // The text before the keystroke, quietly, and the state "%".
    const auto before_ = [&, field](const QString& modeText, const QString& text) {
        return [&, field, modeText, text] {
            picker->pm_Status->blockSignals(true);
            picker->pm_Status->SelectValue(QStringLiteral("%"));
            picker->pm_Status->blockSignals(false);
            mode(modeText);
            field->blockSignals(true);
            field->setText(text);
            field->blockSignals(false);
        };
    };
    const auto key = [field](const QString& letter) {
        return [field, letter] { field->insert(letter); };
    };
    using Field = PeopleStore::SearchField;
    QList<Refill> refills;
    const auto typed = [&](const QString& modeText, Field f, const QString& text) {
        refills.append({QStringLiteral("%1 \"%2\"").arg(modeText, text),
                        before_(modeText, text.chopped(1)), key(text.right(1)), f, text,
                        QStringLiteral("%")});
    };
    for (const char* text : {"M", "Me", "Mey", "Meye"})
        typed(Strings::kPeople_Name(), Field::Name, text);
    refills.append({Strings::kPeople_Name() + QStringLiteral(" cleared"),
                    before_(Strings::kPeople_Name(), QStringLiteral("Meye")),
                    [field] { field->clear(); }, Field::Name, QString(), QStringLiteral("%")});
    for (const char* text : {"B", "Be"})
        typed(Strings::kPeople_City(), Field::City, text);
    for (const char* text : {"D", "DE"})
        typed(Strings::kPeople_Country(), Field::Country, text);
    for (const char* text : {"a", "an"})
        typed(Strings::kPeople_eMail(), Field::EMail, text);
    refills.append({QStringLiteral("state \"%1\"").arg(state),
                    before_(Strings::kPeople_Name(), QString()),
                    [&] { picker->pm_Status->SelectValue(state); }, Field::Name, QString(), state});
    refills.append({QStringLiteral("state \"%\" again"),
                    [&] {
                        before_(Strings::kPeople_Name(), QString())();
                        picker->pm_Status->blockSignals(true);
                        picker->pm_Status->SelectValue(state);
                        picker->pm_Status->blockSignals(false);
                    },
                    [&] { picker->pm_Status->SelectValue(QStringLiteral("%")); }, Field::Name,
                    QString(), QStringLiteral("%")});

    // Between two refills the program idles until the replaced rows are
    // freed, as between a person's keystrokes.
    const auto idle = [list] { Bench::idleUntilFreed(QList<myListBox*>{list}); };
    for (int run = 0; run < runs; ++run) {
        for (Refill& refill : refills) {
            refill.prepare();
            idle();
            refill.pickerMs.append(timeMs([&] {
                refill.change();
                list->viewport()->repaint();
            }));
            if (list->RowCount() > 0 && list->ListIndex() != 0)
                print(QStringLiteral("  (the first row is not selected after %1)\n")
                          .arg(refill.name));
            refill.rows = list->RowCount();
            idle();
            const ListQuery query =
                PeopleStore::pickQuery(refill.field, refill.text, refill.status);
            refill.rawMs.append(timeMs([&] { stepThrough(db, query); }));
            // The picker's rows made from the statement, without the list.
            refill.rowsMs.append(timeMs([&] {
                std::vector<ListRow> rows;
                PeopleStore(db).pick(refill.field, refill.text, refill.status,
                                     [&rows](PeopleListRow&& row) {
                                         rows.push_back(ListRows::pickerRow(std::move(row)));
                                     });
            }));
        }
    }
    QList<ListQuery> pickQueries;
    for (const Refill& refill : refills)
        pickQueries.append(PeopleStore::pickQuery(refill.field, refill.text, refill.status));
    const QList<double> pickShell = Bench::shellMs(sqlcipher, path, pickQueries, runs);

    print(QStringLiteral("\nthe picker, median of %1 runs, ms\n").arg(runs));
    print(QStringLiteral("  %1 %2 %3 %4 %5 %6 %7 %8\n")
              .arg(QStringLiteral("refill"), -32)
              .arg(QStringLiteral("picker"), 8)
              .arg(QStringLiteral("rows"), 6)
              .arg(QStringLiteral("Database"), 9)
              .arg(QStringLiteral("ratio"), 6)
              .arg(QStringLiteral("sqlcipher"), 9)
              .arg(QStringLiteral("found"), 7)
              .arg(QStringLiteral("target")));
    print(QStringLiteral("  %1 %2\n")
              .arg(QStringLiteral("opening (all, first selected)"), -32)
              .arg(median(opening), 8, 'f', 1));
    int missed = 0;
    for (int i = 0; i < refills.size(); ++i) {
        const Refill& refill = refills.at(i);
        const double ours = median(refill.pickerMs);
        const double raw = median(refill.rawMs);
        const bool met = ours < 150 && ours <= 1.5 * raw;
        missed += met ? 0 : 1;
        print(QStringLiteral("  %1 %2 %3 %4 %5 %6 %7 %8\n")
                  .arg(refill.name, -32)
                  .arg(ours, 8, 'f', 1)
                  .arg(median(refill.rowsMs), 6, 'f', 1)
                  .arg(raw, 9, 'f', 1)
                  .arg(raw > 0 ? ours / raw : 0.0, 6, 'f', 2)
                  .arg(pickShell.at(i), 9, 'f', 1)
                  .arg(refill.rows, 7)
                  .arg(met ? QStringLiteral("met") : QStringLiteral("MISSED")));
    }
    print(QStringLiteral("  %1 of %2 refills within 150 ms and 1.5 x the statement\n")
              .arg(refills.size() - missed)
              .arg(refills.size()));
    print(QStringLiteral("\nmemory    %1 MB resident with the picker open on everybody (%2 MB "
                         "before it)\n")
              .arg(opened / 1024.0, 0, 'f', 1)
              .arg(before / 1024.0, 0, 'f', 1));
    picker.reset();

    // ---- the animal filter's statements, without a target
    struct Filter {
        QString name;
        PetFilterCriteria criteria;
    };
    QList<Filter> filters(3);
    const QString dogs = ValueListStore(db).entriesAsEntered(Strings::kVL_PetGenre()).value(0);
    filters[0].name = QStringLiteral("genre %1, name \"Be\"").arg(dogs);
    filters[0].criteria.genre = dogs;
    filters[0].criteria.name = QStringLiteral("Be");
    filters[1].name = QStringLiteral("intake 2024");
    filters[1].criteria.intakeFrom = QDate(2024, 1, 1);
    filters[1].criteria.intakeTo = QDate(2024, 12, 31);
    filters[2].name = QStringLiteral("size 40 to 60");
    filters[2].criteria.sizeFrom = QStringLiteral("40");
    filters[2].criteria.sizeTo = QStringLiteral("60");
    QList<ListQuery> petQueries;
    for (const Filter& filter : filters)
        petQueries.append(PetFilterQuery::build(filter.criteria, QLocale::c()).query);
    const QList<double> petShell = Bench::shellMs(sqlcipher, path, petQueries, runs);
    print(QStringLiteral("\nthe animal filter over %1 animals, median of %2 runs, ms\n")
              .arg(pets)
              .arg(runs));
    print(QStringLiteral("  %1 %2 %3 %4\n")
              .arg(QStringLiteral("statement"), -32)
              .arg(QStringLiteral("Database"), 9)
              .arg(QStringLiteral("sqlcipher"), 9)
              .arg(QStringLiteral("rows"), 7));
    for (int i = 0; i < filters.size(); ++i) {
        QList<double> ms;
        int rows = 0;
        for (int run = 0; run < runs; ++run)
            ms.append(timeMs([&] { rows = stepThrough(db, petQueries.at(i)); }));
        print(QStringLiteral("  %1 %2 %3 %4\n")
                  .arg(filters.at(i).name, -32)
                  .arg(median(ms), 9, 'f', 1)
                  .arg(petShell.at(i), 9, 'f', 1)
                  .arg(rows, 7));
    }
    if (sqlcipher.isEmpty())
        print(QStringLiteral("(no sqlcipher shell found)\n"));
    Services::install(nullptr);
    return 0;
}
