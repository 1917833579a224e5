// bench_centre: the control centre of a large shelter and the first opening
// of a database without the list indexes, offscreen, beside the sqlcipher
// shell.
//
//   bench_centre [--database PATH] [--runs N] [--sqlcipher PATH] [--no-opening]
//
// PATH is a file of pawtrail-fixture --file (without the list indexes, as
// the generator writes it; default /work/fixtures/f100k.sqlite). It is never
// written: the benchmark works on copies in a temporary home folder, with the
// clock at the fixture's day (30 June 2025). It prints:
//   - the first opening (App::Event_Open on a copy without the indexes): the
//     time until the progress window is painted on the screen (on an X
//     server only: a thread of its own reads a pixel of the window's margin
//     back from the server until it shows the window's background) and
//     until the program goes on with every index built, beside the shell
//     running the same CREATE INDEX statements in one transaction on another
//     copy (same key, same page cache), and beside a later opening of the
//     indexed file: up to three rounds (N), program and shell in turns, each
//     round a figure line of its own;
//   - DoPanel_Central (the address and the five lists) reached from the full
//     animal list, as a worker reaches it, median of N runs (default 5),
//     beside the shell running the five lists' statements, each on a page
//     cache holding its pages ("shell warm", the sum of each one's median;
//     each run a figure line beside the shell's sum of that run), and beside
//     the shell running the full list's statement and then the five, each
//     once ("shell in order": the five then meet the page cache as the page
//     meets it); the same page reloaded on itself; and each list's own
//     loader beside its statement stepped through the Database wrapper.
// Without --no-opening the copies take twice the file's size on disk.
// Figures only; nothing passes or fails on time.

#include "BenchSupport.h"
#include "XScreen.h"

#include "app/widgets/App.h"
#include "app/widgets/myListBox.h"
#include "db/MedicalStore.h"
#include "db/PeopleStore.h"
#include "db/PetStore.h"
#include "db/ReminderStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/ControlCentrePage.h"
#include "mainwindow/pages/PetListPage.h"
#include "text/Catalogue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <optional>
#include <thread>

using Bench::median;
using Bench::print;
using Bench::timeMs;

namespace {

// The shell's time for `statements` run in one transaction on `path`, the key
// derivation paid before its timer starts; -1 when it fails.
double shellTransactionMs(const QString& sqlcipher, const QString& path,
                          const QStringList& statements) {
    const QList<double> times = Bench::shellTimes(sqlcipher, path,
                                                  QStringLiteral(".timer on\nBEGIN;\n") +
                                                      statements.join(QStringLiteral(";\n")) +
                                                      QStringLiteral(";\nCOMMIT;\n"));
    if (times.isEmpty())
        return -1;
    return std::accumulate(times.cbegin(), times.cend(), 0.0);
}

// The first progress window of an opening as the X server shows it. The
// program's thread, busy with the opening, lets its events run only between
// two reports of the build; this thread asks the server every fraction of a
// millisecond for a pixel of the window's margin, which the window paints in
// its background colour, once the window has had its first paint event.
class ProgressOnScreen final : public QObject {
public:
    // Times count from `clock`'s start.
    explicit ProgressOnScreen(const QElapsedTimer& clock) : m_clock(clock) {
        qApp->installEventFilter(this);
        m_thread = std::thread([this] { watch(); });
    }
    ~ProgressOnScreen() override {
        qApp->removeEventFilter(this);
        m_stop = true;
        m_thread.join();
    }
    ProgressOnScreen(const ProgressOnScreen&) = delete;
    ProgressOnScreen& operator=(const ProgressOnScreen&) = delete;

    // Milliseconds until the window was shown (show() called), and until
    // the server showed it painted; -1 for what did not happen.
    double shownMs() const { return m_shownNs / 1e6; }
    double paintedMs() const { return m_paintedNs / 1e6; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && m_window == 0 &&
            widget->objectName() == QLatin1String("IndexProgress")) {
            if (event->type() == QEvent::Show && m_shownNs < 0) {
                m_shownNs = m_clock.nsecsElapsed();
                m_background = widget->palette().color(widget->backgroundRole()).rgb();
            } else if (event->type() == QEvent::Paint && m_shownNs >= 0) {
                m_window = quint32(widget->winId());
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch() {
        const Bench::XScreen screen;
        while (!m_stop && screen.isOpen()) {
            const quint32 window = m_window;
            if (window != 0 && screen.shows(window, kMargin, kMargin, m_background)) {
                m_paintedNs = m_clock.nsecsElapsed();
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    // A pixel inside the window's margin.
    static constexpr int kMargin = 2;
    const QElapsedTimer& m_clock;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<quint32> m_window{0};
    std::atomic<QRgb> m_background{0};
    std::atomic<qint64> m_shownNs{-1};
    std::atomic<qint64> m_paintedNs{-1};
};

bool copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    if (QFile::copy(from, to))
        return true;
    print(QStringLiteral("cannot copy %1 to %2\n").arg(from, to));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const Bench::Arguments arguments(argc, argv);
    const QString database =
        arguments.text("--database", QStringLiteral("/work/fixtures/f100k.sqlite"));
    const int runs = std::max(1, arguments.number("--runs", 5));
    const bool opening = !arguments.flag("--no-opening");
    Bench::useOffscreen();
    Bench::useLocale(QStringLiteral("en"));
    QTemporaryDir home;
    Bench::useHomeAndSettings(home.path());
    const QString sqlcipher =
        arguments.text("--sqlcipher", QStandardPaths::findExecutable(QStringLiteral("sqlcipher")));

    App application(argc, argv);
    Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    Fixture::Options fixture;
    Bench::FixedClock clock(fixture);
    Services::install(&clock);
    QDir().mkpath(AppCore::dataFolder());
    const QString live = AppCore::databasePath();
    print(QStringLiteral("fixture   %1, %2 MB\n")
              .arg(database)
              .arg(QFileInfo(database).size() / 1e6, 0, 'f', 1));

    // ---- the first opening
    if (opening) {
        // Rounds of the program and the shell, in turns (the shell first in
        // every other round), each on a fresh copy: a slower minute of the
        // machine then meets both.
        const QString shellCopy = home.filePath(QStringLiteral("shell.sqlite"));
        QList<double> shellMs;
        QList<double> wholeMs;
        QList<double> progressMs;
        QList<double> paintedMs;
        QList<double> askedMs;
        const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
        const auto shellRound = [&] {
            if (!copyFile(database, shellCopy))
                return false;
            Bench::dropIndexes(shellCopy);
            shellMs.append(shellTransactionMs(sqlcipher, shellCopy, Indexes::statements()));
            QFile::remove(shellCopy);
            return true;
        };
        const auto programRound = [&] {
            if (!copyFile(database, live))
                return false;
            Bench::dropIndexes(live);
            QElapsedTimer clockStart;
            std::optional<ProgressOnScreen> progress;
            progress.emplace(clockStart);
            // The moment the opening asks which indexes the file lacks.
            std::atomic<qint64> asked{-1};
            Database::setTracer([&](const QString& sql) {
                if (asked < 0 && sql.startsWith(QLatin1String(
                                     "SELECT name FROM sqlite_master WHERE type = 'index'")))
                    asked = clockStart.nsecsElapsed();
            });
            clockStart.start();
            const bool started = application.Event_Open();
            wholeMs.append(Bench::elapsedMs(clockStart));
            const double shown = progress->shownMs();
            const double painted = progress->paintedMs();
            progress.reset();
            Database::setTracer({});
            if (!started) {
                print(QStringLiteral("the program did not start\n"));
                return false;
            }
            progressMs.append(shown);
            paintedMs.append(painted);
            askedMs.append(asked / 1e6);
            application.DB().close();
            application.ReleaseDataFolder();
            return true;
        };
        const int rounds = std::min(runs, 3);
        for (int round = 0; round < rounds; ++round) {
            const bool shellFirst = round % 2 == 0;
            if (!(shellFirst ? shellRound() && programRound() : programRound() && shellRound()))
                return 1;
        }
        const double later = timeMs([&] { application.Event_Open(); });
        // The round whose ratio is the median (the higher of two): program
        // and shell of one round met the same minute of the machine.
        QList<int> byRatio;
        for (int round = 0; round < rounds; ++round)
            byRatio.append(round);
        std::sort(byRatio.begin(), byRatio.end(), [&](int a, int b) {
            return wholeMs.at(a) * shellMs.at(b) < wholeMs.at(b) * shellMs.at(a);
        });
        const int middle = byRatio.at(rounds / 2);
        const double whole = wholeMs.at(middle);
        const double shell = shellMs.at(middle);

        print(QStringLiteral("\nfirst opening without the list indexes (%1 statements), the "
                             "round of the median ratio of %2\n")
                  .arg(Indexes::statements().size())
                  .arg(rounds));
        QStringList painted;
        for (int round = 0; round < rounds; ++round)
            painted.append(paintedMs.at(round) < 0
                               ? QStringLiteral("never")
                               : Bench::ms(paintedMs.at(round)) + QStringLiteral(" ms"));
        print(QStringLiteral("  progress window shown (show() called) %1 ms, median; on the "
                             "screen, painted: %2 (a later opening: %3 ms); the missing indexes "
                             "asked for at %4 ms\n")
                  .arg(Bench::ms(median(progressMs)),
                       onX ? painted.join(QStringLiteral(", "))
                           : QStringLiteral("not measured (%1, no X server)")
                                 .arg(QGuiApplication::platformName()),
                       Bench::ms(later), Bench::ms(median(askedMs))));
        print(QStringLiteral("  indexes built, going on   %1 ms; the shell, same statements "
                             "in one transaction: %2 ms (%3)\n")
                  .arg(Bench::ms(whole), Bench::ms(shell))
                  .arg(shell > 0 ? whole / shell : 0.0, 0, 'f', 2));
        QStringList each;
        for (int round = 0; round < rounds; ++round)
            each.append(QStringLiteral("%1 / %2 ms")
                            .arg(Bench::ms(wholeMs.at(round)), Bench::ms(shellMs.at(round))));
        print(QStringLiteral("  each round, program / shell: %1\n")
                  .arg(each.join(QStringLiteral("; "))));
        // Every round's figures; the window on the screen only where an X
        // server showed it.
        for (int round = 0; round < rounds; ++round) {
            if (onX && paintedMs.at(round) >= 0)
                Bench::figure(QStringLiteral("open.first_progress"), paintedMs.at(round),
                              QStringLiteral("ms"), QStringLiteral("later opening"), later);
            Bench::figure(QStringLiteral("open.unindexed"), wholeMs.at(round), QStringLiteral("ms"),
                          QStringLiteral("shell"), shellMs.at(round));
        }
    } else {
        if (!copyFile(database, live))
            return 1;
        if (!application.Event_Open()) {
            print(QStringLiteral("the program did not start\n"));
            return 1;
        }
    }

    // ---- the control centre
    Database& db = application.DB();
    // The window fills the control centre as it opens: the first fill after
    // the opening meets an empty page cache, as at the program's start.
    // Beside it the shell's first run of the five statements in a process
    // of its own.
    std::optional<MainWindow> made;
    const double firstFill = timeMs([&] { made.emplace(app()->windowServices()); });
    MainWindow& window = *made;
    window.resize(1024, 800);
    window.show();
    QCoreApplication::processEvents();
    ControlCentrePage* centre = window.controlCentre();
    const QList<myListBox*> lists = {centre->lb_PetLatest,    centre->lb_Reminder,
                                     centre->lb_PeopleLatest, centre->lb_VaccMain,
                                     centre->lb_MedicMain,    window.petList()->lb_Pet};
    const auto idle = [&] { Bench::idleUntilFreed(lists); };

    const QString today = fixture.today.toString(Qt::ISODate);
    struct List {
        QString name;
        std::function<void()> load;
        ListQuery query;
        myListBox* box;
        QList<double> loadMs{}, statementMs{};
    };
    QList<List> five = {
        {QStringLiteral("latest animals"),
         [&] { centre->Listbox_PetLatest(); },
         {PetStore::latestStatement(), {}},
         centre->lb_PetLatest},
        {QStringLiteral("due reminders"),
         [&] { centre->Listbox_Reminder(); },
         {ReminderStore::dueStatement(), {today}},
         centre->lb_Reminder},
        {QStringLiteral("latest people"),
         [&] { centre->Listbox_PeopleLatest(); },
         {PeopleStore::latestStatement(), {}},
         centre->lb_PeopleLatest},
        {QStringLiteral("upcoming vaccinations"),
         [&] { centre->Listbox_VaccLatest(); },
         {MedicalStore::upcomingVaccinationsStatement(), {today}},
         centre->lb_VaccMain},
        {QStringLiteral("current medications"),
         [&] { centre->Listbox_MedicLatest(); },
         {MedicalStore::currentMedicationsStatement(), {today}},
         centre->lb_MedicMain},
    };

    QList<ListQuery> queries;
    for (const List& list : five)
        queries.append(list.query);
    QString coldScript = QStringLiteral(".output /dev/null\n.timer on\n");
    for (const ListQuery& query : queries)
        coldScript += Bench::shellLiteral(query) + QStringLiteral(";\n");
    const QList<double> cold = Bench::shellTimes(sqlcipher, live, coldScript);
    const double coldShell = std::accumulate(cold.cbegin(), cold.cend(), 0.0);
    // The full animal list's statement (no search text, every kind and
    // state), then the five, each once: in the shell as on the page, the
    // five meet the page cache as the list left it.
    QString inOrderScript =
        QStringLiteral(".output /dev/null\n.timer on\n") +
        Bench::shellLiteral(PetStore::listQuery(PetStore::SearchField::Name, QString(),
                                                QStringLiteral("%"), QStringLiteral("%"))) +
        QStringLiteral(";\n");
    for (const ListQuery& query : queries)
        inOrderScript += Bench::shellLiteral(query) + QStringLiteral(";\n");
    // The shell once in every run, so that it meets the same load as the page.
    QList<QList<double>> shellRuns(five.size());
    QList<double> inOrderRuns;
    QList<double> pageMs, againMs;
    window.DoPanel_Central(); // the page cache warmed, as the shell's first run
    for (int run = 0; run < runs; ++run) {
        const QList<double> once = Bench::shellMs(sqlcipher, live, queries, 1);
        for (int i = 0; i < five.size(); ++i)
            shellRuns[i].append(once.value(i, -1));
        const QList<double> sequence = Bench::shellTimes(sqlcipher, live, inOrderScript);
        inOrderRuns.append(sequence.size() == queries.size() + 1
                               ? std::accumulate(sequence.cbegin() + 1, sequence.cend(), 0.0)
                               : -1);
        // From the full animal list, as a worker comes back to the centre;
        // then again on itself.
        window.DoPanel_PetList();
        idle();
        pageMs.append(timeMs([&] { window.DoPanel_Central(); }));
        idle();
        againMs.append(timeMs([&] { window.DoPanel_Central(); }));
        for (List& list : five) {
            idle();
            list.loadMs.append(timeMs(list.load));
            idle();
            list.statementMs.append(timeMs([&] { Bench::stepThrough(db, list.query); }));
        }
    }
    QList<double> shell;
    for (const QList<double>& times : shellRuns)
        shell.append(median(times));
    double shellSum = 0;
    for (double ms : shell)
        shellSum += std::max(0.0, ms);

    print(QStringLiteral("\n%1 %2 %3 %4 %5\n")
              .arg(QStringLiteral("control centre, median ms"), -28)
              .arg(QStringLiteral("page"), 8)
              .arg(QStringLiteral("Database"), 9)
              .arg(QStringLiteral("shell"), 8)
              .arg(QStringLiteral("rows"), 7));
    for (int i = 0; i < five.size(); ++i)
        print(QStringLiteral("  %1 %2 %3 %4 %5\n")
                  .arg(five[i].name, -26)
                  .arg(median(five[i].loadMs), 8, 'f', 1)
                  .arg(median(five[i].statementMs), 9, 'f', 1)
                  .arg(shell[i], 8, 'f', 1)
                  .arg(five[i].box->RowCount(), 7));
    const auto ratio = [](double page, double reference) {
        return reference > 0 ? page / reference : 0.0;
    };
    const double inOrder = median(inOrderRuns);
    print(QStringLiteral("  %1 %2 %3 %4 (%5 × warm); shell in order %6 ms (%7 ×)\n")
              .arg(QStringLiteral("DoPanel_Central from list"), -26)
              .arg(median(pageMs), 8, 'f', 1)
              .arg(QString(), 9)
              .arg(shellSum, 8, 'f', 1)
              .arg(ratio(median(pageMs), shellSum), 0, 'f', 2)
              .arg(inOrder, 0, 'f', 1)
              .arg(ratio(median(pageMs), inOrder), 0, 'f', 2));
    print(QStringLiteral("  %1 %2 %3 %4 (%5 × warm)\n")
              .arg(QStringLiteral("DoPanel_Central on itself"), -26)
              .arg(median(againMs), 8, 'f', 1)
              .arg(QString(), 9)
              .arg(shellSum, 8, 'f', 1)
              .arg(ratio(median(againMs), shellSum), 0, 'f', 2));
    // Every run beside the shell's five statements of the same run, warm
    // (judged) and in order.
    for (int run = 0; run < runs; ++run) {
        double sum = 0;
        for (const QList<double>& times : shellRuns)
            sum += std::max(0.0, times.at(run));
        Bench::figure(QStringLiteral("centre.five"), pageMs.at(run), QStringLiteral("ms"),
                      QStringLiteral("shell warm"), sum > 0 ? sum : -1,
                      QStringLiteral("shell in order"), inOrderRuns.at(run));
    }
    print(QStringLiteral("  %1 %2 %3 %4\n")
              .arg(QStringLiteral("main window made, first"), -26)
              .arg(firstFill, 8, 'f', 1)
              .arg(QString(), 9)
              .arg(coldShell, 8, 'f', 1));
    print(QStringLiteral("  (the window made with the control centre's first fill on an empty "
                         "page cache, beside the shell's first run of the five statements)\n"));
    window.close();
    Services::install(nullptr);
    return 0;
}
