// A double-click acts only on the widget that received its first press. On
// an X server with a window manager (Xvfb and openbox, started here), the
// clicks sent through the X server (xdotool), not posted to a widget:
//
// - a double-click whose first click closes a window (a record dialog's Save
//   or Cancel, a menu item, the print dialog's Print, a question's button)
//   acts on nothing beneath: over a row of a list it opens and selects
//   nothing and deletes no due reminder; over a sub-list's "+" or "-" it
//   opens no dialog and asks nothing; a tick box keeps its state, a tab bar
//   its tab; no window shows, and a third click is as stray as the second;
// - an ordinary double-click on a row of each list still opens it (a due
//   reminder's opens its record and deletes the reminder), and on the side
//   bar and a page's icon it still acts; two clicks farther apart than a
//   double-click are two clicks, and after a stray click the next one
//   away from it acts at once;
// - a right double-click on a context menu's entry that opens a dialog
//   opens no menu in that dialog, and a right click there after the
//   double-click interval does; a right click and a right double-click on
//   a list open one menu each;
// - the third click of a triple-click on a row whose double-click opened
//   a dialog under the pointer presses nothing there; a click after the
//   interval does.
//
// Each case proves its premise before it judges: the first click reached
// its button (the record stored, the item's action run), the window that it
// closes is unmapped before the second click is sent, the control under that
// point then is the one named (a row of the list, an enabled segment or
// tab), and the program received the pair as a double-click (the driver
// raises the double-click interval, so that a busy machine keeps the pair
// one). A case whose premise fails, fails.
//
// The program runs as main() runs it, played by tests/app/click_driver.cpp,
// which ends with the suite, however the suite ends; a row ends it by
// closing its input, and its print goes into the row's own home.
// The programs it needs are in scripts/packages.txt; the suite fails without
// them.

#include "app/AppCore.h"
#include "base/Guid.h"
#include "db/AttachmentStore.h"
#include "db/Database.h"
#include "text/Catalogue.h"

#include "EndsWithSuite.h"
#include "ListData.h"
#include "Patience.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "WindowManagerDisplay.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The program on the test's display, played by the driver. It ends with
// the suite, however the suite ends.
class Driven {
public:
    explicit Driven(const WindowManagerDisplay& display) : mDisplay(display) {}
    ~Driven() {
        // A row that failed before its end: the driver ends as end() ends
        // it; should the suite's time be spent first, it is killed.
        if (mProgram.state() != QProcess::NotRunning && !end()) {
            mProgram.kill();
            mProgram.waitForFinished(-1); // killed, it ends: no bound needed
        }
    }
    Q_DISABLE_COPY(Driven)

    // Starts the driver; true once it said where to click.
    bool start(const QStringList& arguments) {
        mProgram.setProcessEnvironment(mDisplay.environment());
        EndsWithSuite::arrange(mProgram);
        mProgram.start(QStringLiteral(CLICK_DRIVER), arguments);
        if (!mProgram.waitForStarted(-1) ||
            !waitFor([this] { return saidLine("ready "); }, "the driver's ready line"))
            return false;
        static const QRegularExpression ready(
            QStringLiteral("ready window=0x([0-9a-f]+) at=(-?\\d+),(-?\\d+) "
                           "aim=(-?\\d+),(-?\\d+) distance=(\\d+)"));
        const QRegularExpressionMatch match = ready.match(mOut);
        window = match.captured(1).toULongLong(nullptr, 16);
        at = QPoint(match.captured(2).toInt(), match.captured(3).toInt());
        aim = QPoint(match.captured(4).toInt(), match.captured(5).toInt());
        distance = match.captured(6).toInt();
        return match.hasMatch();
    }

    // Reads what the driver prints until `reached` holds or the driver ends,
    // as long as the driver works: the suite's time bounds it.
    bool waitFor(const std::function<bool()>& reached,
                 const QByteArray& what = "the driver's next line") {
        Patience::Watch watch(what, __FILE__, __LINE__);
        while (!reached()) {
            if (mProgram.state() != QProcess::Running || !watch.goOn()) {
                mOut += QString::fromUtf8(mProgram.readAllStandardOutput());
                if (!reached() && mProgram.state() == QProcess::Running)
                    qWarning("%s", watch.failure().constData());
                return reached();
            }
            mProgram.waitForReadyRead(100);
            mOut += QString::fromUtf8(mProgram.readAllStandardOutput());
        }
        return true;
    }
    bool saidLine(const QString& start) const { return !lines(start).isEmpty(); }
    bool saidSomewhere(const QString& part) const {
        const QStringList all = mOut.split(QLatin1Char('\n'));
        return std::any_of(all.cbegin(), all.cend() - 1,
                           [&](const QString& line) { return line.contains(part); });
    }
    QStringList lines(const QString& start) const {
        QStringList found;
        const QStringList all = mOut.split(QLatin1Char('\n'));
        // The last piece may be a line still being written.
        for (qsizetype line = 0; line + 1 < all.size(); ++line) {
            if (all.at(line).startsWith(start))
                found.append(all.at(line));
        }
        return found;
    }
    // Sends a command and answers the line it prints (starting with `answer`).
    QString ask(const QByteArray& command, const QString& answer) {
        const qsizetype before = lines(answer).size();
        mProgram.write(command + '\n');
        if (!waitFor([&] { return lines(answer).size() > before; }, "the answer to " + command))
            return {};
        return lines(answer).constLast();
    }
    QString output() const { return mOut; }
    QString errors() { return QString::fromUtf8(mProgram.readAllStandardError()); }

    // Ends the driver as a person leaving it would: its input closes, and it
    // quits as the program does at the end of a session. True once it has
    // ended so, with exit code 0.
    bool end() {
        mProgram.closeWriteChannel();
        if (!Patience::ended(mProgram, "the driver", __FILE__, __LINE__))
            return false;
        mOut += QString::fromUtf8(mProgram.readAllStandardOutput());
        return mProgram.exitStatus() == QProcess::NormalExit && mProgram.exitCode() == 0;
    }

    quint64 window = 0;
    QPoint at;  // where to click first
    QPoint aim; // the target's own point (at, unless the case is off it)
    int distance = 0;

private:
    const WindowManagerDisplay& mDisplay;
    QProcess mProgram;
    QString mOut;
};

QString hex(quint64 window) {
    return QStringLiteral("0x%1").arg(window, 0, 16);
}

// A value of a line the driver said (`name`=value, up to the next space).
QString valueOf(const QString& line, const QString& name) {
    for (const QString& word : line.split(QLatin1Char(' '))) {
        if (word.startsWith(name + QLatin1Char('=')))
            return word.mid(name.size() + 1);
    }
    return {};
}
QPoint pointOf(const QString& line, const QString& name) {
    const QString value = valueOf(line, name);
    return QPoint(value.section(QLatin1Char(','), 0, 0).toInt(),
                  value.section(QLatin1Char(','), 1, 1).toInt());
}
quint64 windowIn(const QString& line) {
    return valueOf(line, QStringLiteral("window")).mid(2).toULongLong(nullptr, 16);
}
qint64 timeIn(const QString& line) {
    return valueOf(line, QStringLiteral("t")).toLongLong();
}

// A count from the program's database, read once the program lets it be
// read (while it writes, the file is locked).
qint64 count(const QString& sql, const SqlValues& values = {}) {
    constexpr int kBusy = 5;   // SQLITE_BUSY
    constexpr int kLocked = 6; // SQLITE_LOCKED
    qint64 rows = -1;
    const bool read = Patience::until(
        [&] {
            try {
                Database db;
                db.open(AppCore::databasePath(), AppCore::databaseKey(),
                        Database::OpenMode::ReadOnly);
                rows = db.select(sql, values).value(0, 0).toLongLong();
                return true;
            } catch (const DatabaseError& error) {
                // Busy or locked: the program is writing. Anything else
                // ends the wait, and the count fails its comparison.
                const int code = error.primaryCode();
                if (code == kBusy || code == kLocked)
                    return false;
                qWarning("%s", qPrintable(error.message()));
                return true;
            }
        },
        "the database readable: " + sql.toUtf8(), __FILE__, __LINE__);
    return read ? rows : -1;
}

// How many of the seeded due reminders the database holds.
qint64 reminders() {
    return count(QStringLiteral("SELECT COUNT(*) FROM reminder WHERE description LIKE 'Due %'"));
}

// How many rows of the record kind `table` the animal has.
qint64 records(const QString& table, const QString& pet) {
    return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE pet_GUID = ?").arg(table), {pet});
}

// The record dialog of a kind, by its class.
QString dialogOf(const QString& kind) {
    return kind.at(0).toUpper() + kind.mid(1) + QStringLiteral("Window");
}

} // namespace

class TestDoubleClick : public QObject {
    Q_OBJECT

    WindowManagerDisplay mDisplay;

    // Runs xdotool to its end, however long a busy machine makes it.
    bool xdotool(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(mDisplay.environment());
        process.start(QStringLiteral("xdotool"), arguments);
        if (!process.waitForStarted(-1))
            return false;
        Patience::Watch watch("xdotool " + arguments.join(QLatin1Char(' ')).toUtf8(), __FILE__,
                              __LINE__);
        while (process.state() != QProcess::NotRunning && !process.waitForFinished(100)) {
            if (!watch.goOn()) {
                qWarning("%s", watch.failure().constData());
                return false;
            }
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    // Whether the X window is no longer mapped (or no longer there), as
    // xwininfo answers it (asked until it says one or the other).
    bool unmapped(quint64 window) const {
        return mDisplay.mapState(hex(window)) == WindowManagerDisplay::MapState::Gone;
    }

    // The database every case starts from, made once (a busy disk makes a
    // new one slowly): rows enough to fill every list the cases click on, of
    // the animal mPet, and a stored file of its treatment mTreatment.
    std::unique_ptr<ListHome> mSeed;
    QString mSeedFolder;
    QString mPet;
    QString mTreatment;

    void seed() {
        mSeed = std::make_unique<ListHome>(Catalogue::languageForLocale(QLocale::system()));
        Database& db = mSeed->db();
        QVERIFY(writeFile(AppCore::dataFolder() + QStringLiteral("/com.quillmoor.pawtrail3.prefs"),
                          R"({"MainWindowLeft": 160, "MainWindowTop": 360,
                              "MainWindowWidth": 1024, "MainWindowHeight": 768})"));
        Database::Transaction rows(db);
        mPet = ListData::pet(
            db, {{"name", "Bella"}, {"genre", "Dog"}, {"breed", "Beagle"}, {"state", "Shelter"}});
        for (int number = 1; number <= 14; ++number) {
            const QString day = QStringLiteral("2024-01-%1").arg(number, 2, 10, QLatin1Char('0'));
            for (const char* table : {"treatment", "vaccination", "test", "diary"})
                ListData::insert(db, QString::fromLatin1(table),
                                 {{"pet_GUID", mPet}, {"date", day}});
            ListData::insert(db, QStringLiteral("medication"),
                             {{"pet_GUID", mPet}, {"date_start", day}});
            ListData::pet(db,
                          {{"name", QStringLiteral("Pet %1").arg(number)}, {"state", "Shelter"}});
            ListData::person(db, {{"lastname", QStringLiteral("Person %1").arg(number)}});
            ListData::reminder(db, day + QStringLiteral(" 09:00:00"), "pet", mPet,
                               QStringLiteral("Due %1").arg(number));
        }
        mTreatment = ListData::insert(db, QStringLiteral("treatment"),
                                      {{"pet_GUID", mPet}, {"date", "2024-01-01"}});
        AttachmentStore(db).insert({Guid::make(), mTreatment, QStringLiteral("treatment"),
                                    QStringLiteral("lab.pdf"), QByteArray("%PDF"),
                                    QStringLiteral("2024-01-01 10:00:00")});
        rows.commit();
        db.close();
        mSeedFolder = AppCore::dataFolder();
    }

    // A case's own home with a copy of the seeded database and preferences.
    bool copySeed() const {
        const QString folder = AppCore::dataFolder();
        if (!QDir().mkpath(folder))
            return false;
        const QDir seeded(mSeedFolder);
        for (const QString& name : seeded.entryList(QDir::Files)) {
            if (!QFile::copy(seeded.filePath(name), folder + QLatin1Char('/') + name))
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase() {
        // Installed with the project's packages: a missing one fails the
        // suite rather than passing it unrun.
        const QString missing = WindowManagerDisplay::missingTool({QStringLiteral("xdotool")});
        QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral(" is not installed")));
        mDisplay.start();
        seed();
    }

    void cleanupTestCase() {
        mDisplay.stop();
        mSeed.reset();
    }

    void firstClickClosesAWindow_data() {
        QTest::addColumn<QStringList>("setUp"); // the driver's case
        QTest::addColumn<QString>("under");     // the list or control under the point
        QTest::addColumn<int>("part");          // its segment or tab there (-1: a list's row)
        QTest::addColumn<QString>("page");      // the page shown throughout
        QTest::addColumn<QString>("proof");     // what the driver says once the first click acted
        QTest::addColumn<QString>("table");     // the kind of record the first click changes
        QTest::addColumn<int>("change");        // by how many rows
        QTest::addColumn<QString>("closing");   // the dialog it closes, over the main window alone
        QTest::addColumn<int>("clicks");        // 2, or 3 for a triple-click

        const auto row = [](const QString& name, const QStringList& setUp, const QString& under,
                            int part, const QString& page) -> QTestData& {
            return QTest::newRow(qPrintable(name)) << setUp << under << part << page;
        };
        const QStringList petLists{"lb_Treatment", "lb_Medic", "lb_Vaccination", "lb_Test"};
        // A sub-list's segments beneath each dialog: of another list than the
        // one its Save reloads.
        const QList<std::pair<QString, QString>> segmentsBeneath{{"treatment", "sg_Test"},
                                                                 {"medication", "sg_Treatment"},
                                                                 {"vaccination", "sg_Medic"},
                                                                 {"test", "sg_Medic"},
                                                                 {"diary", "sg_Vaccination"}};
        for (const auto& [kind, segments] : segmentsBeneath) {
            for (const QString button : {"pb_Save", "pb_Cancel"}) {
                const int stored = button == QLatin1String("pb_Save") ? 1 : 0;
                const QStringList lists =
                    kind == QLatin1String("diary") ? QStringList{"lb_Diary"} : petLists;
                for (const QString& list : lists) {
                    row(kind + ' ' + button + " over " + list, {"dialog", kind, button, list}, list,
                        -1, "PetPage")
                        << QString() << kind << stored << dialogOf(kind) << 2;
                }
                for (const int segment : {1, 0}) {
                    const QString target = segments + ':' + QString::number(segment);
                    row(kind + ' ' + button + " over " + target, {"dialog", kind, button, target},
                        segments, segment, "PetPage")
                        << QString() << kind << stored << dialogOf(kind) << 2;
                }
            }
        }
        row("test pb_Save over a tick box", {"dialog", "test", "pb_Save", "cb_pet_Cross"},
            "cb_pet_Cross", -1, "PetPage")
            << QString() << "test" << 1 << "TestWindow" << 2;
        row("test pb_Save over a tab", {"dialog", "test", "pb_Save", "tp_Pet:0"}, "tp_Pet", 0,
            "PetPage")
            << QString() << "test" << 1 << "TestWindow" << 2;
        row("test pb_Save triple-clicked over sg_Medic:1",
            {"dialog", "test", "pb_Save", "sg_Medic:1"}, "sg_Medic", 1, "PetPage")
            << QString() << "test" << 1 << "TestWindow" << 3;
        // The delete question of the first medication.
        row("question's Delete over sg_Test:0", {"question", "Delete", "sg_Test:0"}, "sg_Test", 0,
            "PetPage")
            << QString() << "medication" << -1 << "QMessageBox" << 2;
        row("question's Cancel over sg_Treatment:1", {"question", "Cancel", "sg_Treatment:1"},
            "sg_Treatment", 1, "PetPage")
            << QString() << "medication" << 0 << "QMessageBox" << 2;

        for (const QString list : {"lb_Pet", "lb_Reminder", "lb_Diary", "NavigationList"}) {
            const QString page = list == QLatin1String("lb_Pet")     ? "PetListPage"
                                 : list == QLatin1String("lb_Diary") ? "PetPage"
                                                                     : "ControlCentrePage";
            row("menu item over " + list, {"menu", list}, list, -1, page)
                << "triggered" << QString() << 0 << QString() << 2;
        }
        row("menu item over lb_File", {"attachment", "<treatment>", "menu"}, "lb_File", -1,
            "ControlCentrePage")
            << "triggered" << QString() << 0 << QString() << 2;
        row("menu item over cv_Icon", {"menu", "cv_Icon"}, "cv_Icon", -1, "ControlCentrePage")
            << "triggered" << QString() << 0 << QString() << 2;
        for (const QString target : {"sg_Medic:1", "sg_Test:0"}) {
            row("menu item over " + target, {"menu", target}, target.section(':', 0, 0),
                target.section(':', 1).toInt(), "PetPage")
                << "triggered" << QString() << 0 << QString() << 2;
        }
        for (const QString list : {"lb_PetLatest", "lb_PeopleLatest", "lb_Reminder"}) {
            row("print dialog's Print over " + list, {"print", "<home>", list}, list, -1,
                "ControlCentrePage")
                << "printed" << QString() << 0 << QString() << 2;
        }
        for (const QString target : {"sg_Medic:1", "sg_Test:0"}) {
            row("print dialog's Print over " + target, {"print", "<home>", "lb_Treatment", target},
                target.section(':', 0, 0), target.section(':', 1).toInt(), "PetPage")
                << "printed" << QString() << 0 << QString() << 2;
        }
    }

    void firstClickClosesAWindow() {
        QFETCH(QStringList, setUp);
        QFETCH(QString, under);
        QFETCH(int, part);
        QFETCH(QString, page);
        QFETCH(QString, proof);
        QFETCH(QString, table);
        QFETCH(int, change);
        QFETCH(QString, closing);
        QFETCH(int, clicks);

        TestHome home;
        QVERIFY(copySeed());
        const QString& pet = mPet;
        const QString& treatment = mTreatment;
        const qint64 due = reminders();
        const qint64 before = table.isEmpty() ? 0 : records(table, pet);
        Driven program(mDisplay);
        setUp.replaceInStrings(QStringLiteral("<treatment>"), treatment);
        setUp.replaceInStrings(QStringLiteral("<home>"), home.path());
        QVERIFY2(program.start(QStringList{pet} + setUp), qPrintable(program.errors()));
        const QString x = QString::number(program.at.x());
        const QString y = QString::number(program.at.y());
        QCOMPARE(mDisplay.mapState(hex(program.window)), WindowManagerDisplay::MapState::Viewable);
        const qsizetype shownBefore = program.lines("shown: ").size();

        // The first click reaches its button and closes the window; the
        // second is sent once it has gone, at the same point.
        QVERIFY(xdotool({"mousemove", x, y, "click", "1"}));
        QVERIFY(program.waitFor([&] { return program.lines("release").size() >= 1; }));
        QVERIFY2(program.waitFor([&] { return unmapped(program.window); }, "the window unmapped"),
                 qPrintable(program.output()));
        if (!proof.isEmpty())
            QVERIFY2(program.waitFor([&] { return program.saidLine(proof); }, proof.toUtf8()),
                     qPrintable(program.output()));
        // A print goes into the row's own home.
        if (proof == QLatin1String("printed"))
            WAIT_VERIFY(QFile::exists(home.path() + QStringLiteral("/list.pdf")));
        if (!table.isEmpty())
            WAIT_COMPARE(records(table, pet), before + change);
        // The control under the point now, enabled: a row of the list, or the
        // segment or tab named.
        const QString at = program.ask("at " + x.toLatin1() + ' ' + y.toLatin1(), "at ");
        static const QRegularExpression what(
            QStringLiteral("^at (\\S+) row=(-?\\d+) part=(-?\\d+) enabled=1$"));
        const QRegularExpressionMatch match = what.match(at);
        const bool aList = under.startsWith(QLatin1String("lb_"));
        QVERIFY2(match.hasMatch() && match.captured(1) == under &&
                     (aList ? match.captured(2).toInt() >= 0 : match.captured(3).toInt() == part),
                 qPrintable(at));
        // What a click there would change, as it stands: a list's selection
        // (another row than the one under the point), a tick box's state, a
        // tab bar's tab.
        const QString looks = program.ask("looks " + under.toLatin1(), "looks ");
        if (aList)
            QVERIFY2(looks != QStringLiteral("looks %1 selected=%2").arg(under, match.captured(2)),
                     qPrintable(looks));
        // The dialog has gone, and no other window of it stays (a reminder's).
        const QString windows = program.ask("windows", "windows ");
        if (!closing.isEmpty())
            QVERIFY2(windows == QLatin1String("windows MainWindow"),
                     qPrintable(closing + QStringLiteral(" closed, and shown: ") + windows));
        const qsizetype shownAtClose = program.lines("shown: ").size();

        for (int click = 2; click <= clicks; ++click) {
            QVERIFY(xdotool({"click", "1"}));
            // The click has been handled: its release reached the window,
            // or what it opened shows.
            QVERIFY2(program.waitFor([&] {
                return program.lines("release").size() >= click ||
                       program.lines("shown: ").size() > shownAtClose;
            }),
                     qPrintable(program.output()));
        }
        // The program received the pair as a double-click.
        QVERIFY2(program.saidLine("double-click"), qPrintable(program.output()));

        // Nothing opened, asked, selected, ticked or switched; nothing
        // deleted or stored twice; the window gone.
        QCOMPARE(program.ask("windows", "windows "), windows);
        const QStringList shown = program.lines("shown: ").mid(shownBefore);
        QVERIFY2(shown.size() == shownAtClose - shownBefore, qPrintable(shown.join(", ")));
        QVERIFY2(!program.saidLine("side bar double-click"), qPrintable(program.output()));
        QCOMPARE(program.ask("state", "state "), QStringLiteral("state page=") + page);
        QCOMPARE(program.ask("looks " + under.toLatin1(), "looks "), looks);
        if (!table.isEmpty())
            QCOMPARE(records(table, pet), before + change);
        QCOMPARE(reminders(), due);
        QVERIFY2(program.end(), qPrintable(program.errors()));
    }

    void ordinaryDoubleClick_data() {
        QTest::addColumn<QString>("target"); // the list, side bar or canvas
        QTest::addColumn<QString>("effect"); // what the driver says once it acted
        QTest::addColumn<QString>("page");   // the page shown after
        QTest::addColumn<int>("deleted");    // due reminders deleted

        QTest::newRow("lb_Treatment") << "lb_Treatment"
                                      << "shown: TreatmentWindow"
                                      << "PetPage" << 0;
        QTest::newRow("lb_Medic") << "lb_Medic"
                                  << "shown: MedicationWindow"
                                  << "PetPage" << 0;
        QTest::newRow("lb_Vaccination") << "lb_Vaccination"
                                        << "shown: VaccinationWindow"
                                        << "PetPage" << 0;
        QTest::newRow("lb_Test") << "lb_Test"
                                 << "shown: TestWindow"
                                 << "PetPage" << 0;
        QTest::newRow("lb_Diary") << "lb_Diary"
                                  << "shown: DiaryWindow"
                                  << "PetPage" << 0;
        QTest::newRow("lb_Pet") << "lb_Pet" << QString() << "PetPage" << 0;
        QTest::newRow("lb_PetLatest") << "lb_PetLatest" << QString() << "PetPage" << 0;
        QTest::newRow("lb_PeopleLatest") << "lb_PeopleLatest" << QString() << "PeoplePage" << 0;
        QTest::newRow("lb_Reminder") << "lb_Reminder" << QString() << "PetPage" << 1;
        // The stored file is offered to be written out.
        QTest::newRow("lb_File") << "lb_File"
                                 << "QFileDialog"
                                 << "ControlCentrePage" << 0;
        QTest::newRow("side bar") << "NavigationList"
                                  << "side bar double-click"
                                  << "ControlCentrePage" << 0;
        QTest::newRow("cv_Icon") << "cv_Icon"
                                 << "shown: AboutWindow"
                                 << "ControlCentrePage" << 0;
    }

    void ordinaryDoubleClick() {
        QFETCH(QString, target);
        QFETCH(QString, effect);
        QFETCH(QString, page);
        QFETCH(int, deleted);

        TestHome home;
        QVERIFY(copySeed());
        const QString& pet = mPet;
        const QString& treatment = mTreatment;
        const qint64 due = reminders();
        Driven program(mDisplay);
        const QStringList setUp = target == QLatin1String("lb_File")
                                      ? QStringList{pet, "attachment", treatment, "open"}
                                      : QStringList{pet, "open", target};
        QVERIFY2(program.start(setUp), qPrintable(program.errors()));
        QVERIFY(
            xdotool({"mousemove", QString::number(program.at.x()), QString::number(program.at.y()),
                     "click", "--repeat", "2", "--delay", "100", "1"}));
        QVERIFY2(program.waitFor([&] {
            return program.lines("release").size() >= 2 ||
                   (!effect.isEmpty() && program.saidSomewhere(effect));
        }),
                 qPrintable(program.output()));
        QVERIFY2(program.saidLine("double-click"), qPrintable(program.output()));
        if (!effect.isEmpty())
            QVERIFY2(program.waitFor([&] { return program.saidSomewhere(effect); }),
                     qPrintable(program.output()));
        // A row whose double-click opened a modal dialog ends with it open.
        if (!effect.startsWith(QLatin1String("shown: ")) &&
            effect != QLatin1String("QFileDialog")) {
            QCOMPARE(program.ask("state", "state "), QStringLiteral("state page=") + page);
            QCOMPARE(reminders(), due - deleted);
        }
        QVERIFY2(program.end(), qPrintable(program.errors()));
    }

    // Two clicks farther apart than a double-click are two clicks: the first
    // closes the dialog, the second presses the "+" beneath, which opens its
    // dialog.
    void clicksFartherApartAreTwo() {
        TestHome home;
        QVERIFY(copySeed());
        const qint64 before = records(QStringLiteral("test"), mPet);
        Driven program(mDisplay);
        QVERIFY2(program.start({mPet, "dialog", "test", "pb_Save", "sg_Test:0@-40,0"}),
                 qPrintable(program.errors()));
        QVERIFY2(std::abs(program.aim.x() - program.at.x()) > program.distance,
                 qPrintable(program.output()));
        QVERIFY(xdotool({"mousemove", QString::number(program.at.x()),
                         QString::number(program.at.y()), "click", "1"}));
        QVERIFY2(program.waitFor([&] { return unmapped(program.window); }, "the window unmapped"),
                 qPrintable(program.output()));
        WAIT_COMPARE(records(QStringLiteral("test"), mPet), before + 1);
        const QString ax = QString::number(program.aim.x());
        const QString ay = QString::number(program.aim.y());
        QCOMPARE(program.ask("at " + ax.toLatin1() + ' ' + ay.toLatin1(), "at "),
                 QStringLiteral("at sg_Test row=-1 part=0 enabled=1"));
        const qsizetype shown = program.lines("shown: TestWindow").size();

        QVERIFY(xdotool({"mousemove", ax, ay, "click", "1"}));
        QVERIFY2(program.waitFor([&] { return program.lines("shown: TestWindow").size() > shown; },
                                 "the second test dialog"),
                 qPrintable(program.output()));
        QVERIFY2(!program.saidLine("double-click"), qPrintable(program.output()));
        QVERIFY2(program.end(), qPrintable(program.errors()));
    }

    // After a stray double-click on a "+" (its release withheld) the pointer
    // moves away and back: a move in between reaches the widget under the
    // pointer, and the next click on the "+" opens its dialog at once.
    void afterAStrayClickTheNextActs() {
        TestHome home;
        QVERIFY(copySeed());
        Driven program(mDisplay);
        QVERIFY2(program.start({mPet, "dialog", "test", "pb_Save", "sg_Medic:0"}),
                 qPrintable(program.errors()));
        const QString x = QString::number(program.at.x());
        const QString y = QString::number(program.at.y());
        QVERIFY(xdotool({"mousemove", x, y, "click", "1"}));
        QVERIFY2(program.waitFor([&] { return unmapped(program.window); }, "the window unmapped"),
                 qPrintable(program.output()));
        QCOMPARE(program.ask("at " + x.toLatin1() + ' ' + y.toLatin1(), "at "),
                 QStringLiteral("at sg_Medic row=-1 part=0 enabled=1"));
        const qsizetype shownAtClose = program.lines("shown: ").size();
        program.ask("moves", "moves");
        QVERIFY(xdotool({"click", "1"}));
        // A move after the click, within the double-click distance: once it
        // is reported, the click before it has been handled, however its
        // release went (or the click opened a window, which takes the moves).
        QVERIFY(xdotool({"mousemove", QString::number(program.at.x() + 1), y}));
        QVERIFY2(program.waitFor(
                     [&] {
                         return program.saidLine("move ") ||
                                program.lines("shown: ").size() > shownAtClose;
                     },
                     "a move reported"),
                 qPrintable(program.output()));
        QVERIFY2(program.saidLine("double-click"), qPrintable(program.output()));
        QCOMPARE(program.ask("windows", "windows "), QStringLiteral("windows MainWindow"));
        QCOMPARE(program.lines("shown: ").size(), shownAtClose);

        // Away, farther than the double-click distance, over the list above.
        const QPoint away = program.at - QPoint(0, 60);
        QVERIFY(60 > program.distance);
        const QString wx = QString::number(away.x());
        const QString wy = QString::number(away.y());
        QCOMPARE(program.ask("at " + wx.toLatin1() + ' ' + wy.toLatin1(), "at ").section(' ', 0, 1),
                 QStringLiteral("at lb_Treatment"));
        const qsizetype moved = program.lines("move ").size();
        QVERIFY(xdotool({"mousemove", wx, wy}));
        QVERIFY2(program.waitFor([&] { return program.lines("move ").size() > moved; },
                                 "the move away reported"),
                 qPrintable(program.output()));
        QCOMPARE(program.lines("move ").at(moved), QStringLiteral("move lb_Treatment"));

        QVERIFY(xdotool({"mousemove", x, y, "click", "1"}));
        QVERIFY2(program.waitFor([&] { return program.saidLine("shown: MedicationWindow"); },
                                 "the medication dialog"),
                 qPrintable(program.output()));
        QCOMPARE(program.lines("shown: ").size(), shownAtClose + 1);
        QVERIFY2(program.end(), qPrintable(program.errors()));
    }

    // A right double-click on the Edit entry of a reminder's context menu:
    // its first click opens the reminder dialog, here with a text field
    // under the pointer; the second click of the pair opens no menu of the
    // field. Once the double-click interval has gone by, a right click there
    // opens it.
    void rightPairOnAMenuEntry_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("ta_Description") << "ta_Description";
        QTest::newRow("tf_To") << "tf_To";
    }

    void rightPairOnAMenuEntry() {
        QFETCH(QString, field);
        TestHome home;
        QVERIFY(copySeed());
        Driven program(mDisplay);
        QVERIFY2(program.start({mPet, "entry", "lb_Reminder", field}),
                 qPrintable(program.errors()));
        QVERIFY(xdotool({"mousemove", QString::number(program.at.x()),
                         QString::number(program.at.y()), "click", "3"}));
        QVERIFY2(
            program.waitFor([&] { return program.saidLine("entry "); }, "the menu's Edit entry"),
            qPrintable(program.output()));
        const QString entry = program.lines("entry ").constFirst();
        const QPoint at = pointOf(entry, QStringLiteral("at"));
        const quint64 menu = windowIn(entry);
        // Far enough from the click that opened the menu to begin a pair.
        QVERIFY2(std::max(std::abs(at.x() - program.at.x()), std::abs(at.y() - program.at.y())) >
                     program.distance,
                 qPrintable(entry));
        const QString x = QString::number(at.x());
        const QString y = QString::number(at.y());

        // The pair's first click chooses Edit: the menu closes, the dialog
        // shows with the field under the point.
        QVERIFY(xdotool({"mousemove", x, y, "click", "3"}));
        QVERIFY2(program.waitFor([&] { return unmapped(menu); }, "the menu unmapped"),
                 qPrintable(program.output()));
        QVERIFY2(program.waitFor([&] { return program.saidLine("placed ReminderWindow"); },
                                 "the reminder dialog placed"),
                 qPrintable(program.output()));
        const quint64 dialog = windowIn(program.lines("placed ReminderWindow").constFirst());
        QCOMPARE(mDisplay.mapState(hex(dialog)), WindowManagerDisplay::MapState::Viewable);
        QCOMPARE(program.ask("at " + x.toLatin1() + ' ' + y.toLatin1(), "at ").section(' ', 0, 1),
                 QStringLiteral("at ") + field);
        QCOMPARE(program.lines("menu: ").size(), 1);

        // The pair's second click, handled once its release has reached the
        // dialog; the program received the pair as a double-click.
        const qsizetype released = program.lines("release").size();
        QVERIFY(xdotool({"click", "3"}));
        QVERIFY2(program.waitFor([&] { return program.lines("release").size() > released; }),
                 qPrintable(program.output()));
        QCOMPARE(program.lines("double-click").size(), 1);
        QCOMPARE(program.ask("windows", "windows "),
                 QStringLiteral("windows MainWindow,ReminderWindow"));
        QVERIFY2(program.lines("menu: ").size() == 1, qPrintable(program.output()));
        QCOMPARE(program.lines("shown: ReminderWindow").size(), 1);

        // After the interval (made short now), a right click is a click of
        // its own.
        QCOMPARE(program.ask("interval 1", "interval "), QStringLiteral("interval 1"));
        QVERIFY(xdotool({"click", "3"}));
        QVERIFY2(
            program.waitFor([&] { return program.lines("menu: ").size() > 1; }, "the field's menu"),
            qPrintable(program.output()));
        QVERIFY2(program.lines("menu: ").constLast().startsWith("menu: " + field + ' '),
                 qPrintable(program.output()));
        QVERIFY2(timeIn(program.lines("press t=").constLast()) -
                         timeIn(program.lines("double-click t=").constLast()) >=
                     1,
                 qPrintable(program.output()));
        QVERIFY2(program.end(), qPrintable(program.errors()));
    }

    // A right click on a list's row opens its menu, and so does a right
    // double-click there: one menu each.
    void rightClicksOnOneList_data() {
        QTest::addColumn<int>("clicks");
        QTest::newRow("right click") << 1;
        QTest::newRow("right double-click") << 2;
    }

    void rightClicksOnOneList() {
        QFETCH(int, clicks);
        TestHome home;
        QVERIFY(copySeed());
        Driven program(mDisplay);
        QVERIFY2(program.start({mPet, "open", "lb_Reminder"}), qPrintable(program.errors()));
        QVERIFY(
            xdotool({"mousemove", QString::number(program.at.x()), QString::number(program.at.y()),
                     "click", "--repeat", QString::number(clicks), "--delay", "100", "3"}));
        QVERIFY2(program.waitFor([&] {
            return program.lines("release").size() >= clicks && program.saidLine("menu: ");
        }),
                 qPrintable(program.output()));
        QCOMPARE(program.lines("double-click").size(), clicks - 1);
        const QStringList menus = program.lines("menu: ");
        QVERIFY2(menus.size() == 1 && menus.constFirst().startsWith("menu: lb_Reminder "),
                 qPrintable(program.output()));
        QCOMPARE(program.ask("windows", "windows "), QStringLiteral("windows MainWindow,QMenu"));
        QVERIFY2(program.end(), qPrintable(program.errors()));
    }

    // A double-click on a row opens its record dialog, here with its Cancel
    // under the pointer. The third click of a triple-click presses nothing
    // there, and the dialog stays; a click after the double-click interval
    // presses Cancel, which closes it.
    void thirdClickOnTheOpenedDialog_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("later"); // the third click after the interval

        for (const auto& [list, dialog] :
             {std::pair<QString, QString>{"lb_Medic", "MedicationWindow"},
              std::pair<QString, QString>{"lb_Treatment", "TreatmentWindow"}}) {
            QTest::newRow(qPrintable(list + " triple-clicked")) << list << dialog << false;
            QTest::newRow(qPrintable(list + " double-clicked, Cancel clicked later"))
                << list << dialog << true;
        }
    }

    void thirdClickOnTheOpenedDialog() {
        QFETCH(QString, list);
        QFETCH(QString, dialog);
        QFETCH(bool, later);
        TestHome home;
        QVERIFY(copySeed());
        Driven program(mDisplay);
        QVERIFY2(program.start({mPet, "open", list, dialog, "pb_Cancel"}),
                 qPrintable(program.errors()));
        const QString x = QString::number(program.at.x());
        const QString y = QString::number(program.at.y());
        QVERIFY(xdotool({"mousemove", x, y, "click", "--repeat", "2", "--delay", "100", "1"}));
        QVERIFY2(program.waitFor([&] { return program.saidLine("placed " + dialog); },
                                 "the dialog placed"),
                 qPrintable(program.output()));
        QCOMPARE(program.lines("double-click").size(), 1);
        QCOMPARE(program.lines("shown: " + dialog).size(), 1);
        const quint64 window = windowIn(program.lines("placed " + dialog).constFirst());
        QCOMPARE(mDisplay.mapState(hex(window)), WindowManagerDisplay::MapState::Viewable);
        QCOMPARE(program.ask("at " + x.toLatin1() + ' ' + y.toLatin1(), "at ").section(' ', 0, 1),
                 QStringLiteral("at pb_Cancel"));
        if (later)
            QCOMPARE(program.ask("interval 1", "interval "), QStringLiteral("interval 1"));

        const qsizetype released = program.lines("release").size();
        QVERIFY(xdotool({"click", "1"}));
        QVERIFY2(program.waitFor([&] { return program.lines("release").size() > released; }),
                 qPrintable(program.output()));
        if (later) {
            QVERIFY2(program.waitFor([&] { return unmapped(window); }, "the dialog unmapped"),
                     qPrintable(program.output()));
            QVERIFY2(program.saidLine("pressed pb_Cancel"), qPrintable(program.output()));
            QVERIFY2(timeIn(program.lines("press t=").constLast()) -
                             timeIn(program.lines("double-click t=").constLast()) >=
                         1,
                     qPrintable(program.output()));
        } else {
            QVERIFY2(!program.saidLine("pressed pb_Cancel"), qPrintable(program.output()));
            QStringList shown{dialog, QStringLiteral("MainWindow")};
            shown.sort();
            QCOMPARE(program.ask("windows", "windows "),
                     QStringLiteral("windows ") + shown.join(QLatin1Char(',')));
            QCOMPARE(mDisplay.mapState(hex(window)), WindowManagerDisplay::MapState::Viewable);
        }
        QVERIFY2(program.end(), qPrintable(program.errors()));
    }
};

QTEST_GUILESS_MAIN(TestDoubleClick)
#include "tst_double_click.moc"
