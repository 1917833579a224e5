// A double-click acts only on the widget that received its first press. On
// an X server with a window manager (Xvfb and openbox, started here), the
// clicks sent through the X server (xdotool), not posted to a widget:
//
// - a double-click whose first click closes a window (a record dialog's Save
//   or Cancel, a menu item, the print dialog's Print) over a row of a list
//   opens nothing there, deletes no due reminder and shows no window; the
//   second click still selects the row, as a single click does;
// - an ordinary double-click on a row of each list still opens it (a due
//   reminder's opens its record and deletes the reminder), and on the side
//   bar and a page's icon it still acts.
//
// Each case proves its premise before it judges: the window that the first
// click closes is unmapped before the second click is sent, a row of the
// list lies under that point then, and the program received the pair as a
// double-click (the driver raises the double-click interval, so that a busy
// machine keeps the pair one). A case whose premise fails, fails.
//
// The program runs as main() runs it, played by tests/app/click_driver.cpp.
// The programs it needs are in scripts/packages.txt; the suite fails without
// them.

#include "app/AppCore.h"
#include "base/Guid.h"
#include "db/AttachmentStore.h"
#include "db/Database.h"
#include "text/Catalogue.h"

#include "ListData.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "WindowManagerDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

constexpr int kWait = 60000;

// The program on the test's display, played by the driver.
class Driven {
public:
    explicit Driven(const WindowManagerDisplay& display) : mDisplay(display) {}
    ~Driven() {
        if (mProgram.state() != QProcess::NotRunning) {
            mProgram.kill();
            mProgram.waitForFinished();
        }
    }
    Q_DISABLE_COPY(Driven)

    // Starts the driver; true once it said where to click.
    bool start(const QStringList& arguments) {
        mProgram.setProcessEnvironment(mDisplay.environment());
        mProgram.start(QStringLiteral(CLICK_DRIVER), arguments);
        if (!mProgram.waitForStarted() || !waitFor([this] { return saidLine("ready "); }, 120000))
            return false;
        static const QRegularExpression ready(
            QStringLiteral("ready window=0x([0-9a-f]+) at=(-?\\d+),(-?\\d+)"));
        const QRegularExpressionMatch match = ready.match(mOut);
        window = match.captured(1).toULongLong(nullptr, 16);
        at = QPoint(match.captured(2).toInt(), match.captured(3).toInt());
        return match.hasMatch();
    }

    // Reads what the driver prints until `reached` holds or the driver ends.
    bool waitFor(const std::function<bool()>& reached, int milliseconds = kWait) {
        QElapsedTimer waited;
        waited.start();
        while (!reached()) {
            if (mProgram.state() != QProcess::Running || waited.elapsed() > milliseconds) {
                mOut += QString::fromUtf8(mProgram.readAllStandardOutput());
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
        if (!waitFor([&] { return lines(answer).size() > before; }))
            return {};
        return lines(answer).constLast();
    }
    QString output() const { return mOut; }
    QString errors() { return QString::fromUtf8(mProgram.readAllStandardError()); }

    quint64 window = 0;
    QPoint at;

private:
    const WindowManagerDisplay& mDisplay;
    QProcess mProgram;
    QString mOut;
};

QString hex(quint64 window) {
    return QStringLiteral("0x%1").arg(window, 0, 16);
}

// How many of the seeded due reminders the database holds.
qint64 reminders() {
    Database db;
    db.open(AppCore::databasePath(), AppCore::databaseKey(), Database::OpenMode::ReadOnly);
    return db.select(QStringLiteral("SELECT COUNT(*) FROM reminder WHERE description LIKE 'Due %'"))
        .value(0, 0)
        .toLongLong();
}

} // namespace

class TestDoubleClick : public QObject {
    Q_OBJECT

    WindowManagerDisplay mDisplay;

    bool xdotool(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(mDisplay.environment());
        process.start(QStringLiteral("xdotool"), arguments);
        return process.waitForFinished(kWait) && process.exitCode() == 0;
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
        QTest::addColumn<QString>("list");      // the list (or widget) under the point
        QTest::addColumn<QString>("page");      // the page shown throughout

        const QStringList petLists{"lb_Treatment", "lb_Medic", "lb_Vaccination", "lb_Test"};
        for (const char* kind : {"treatment", "medication", "vaccination", "test", "diary"}) {
            for (const char* button : {"pb_Save", "pb_Cancel"}) {
                const QStringList lists = QLatin1String(kind) == QLatin1String("diary")
                                              ? QStringList{"lb_Diary"}
                                              : petLists;
                for (const QString& list : lists) {
                    QTest::addRow("%s %s over %s", kind, button, qPrintable(list))
                        << QStringList{"dialog", kind, button, list} << list << "PetPage";
                }
            }
        }
        QTest::newRow("menu item over lb_Pet") << QStringList{"menu", "lb_Pet"} << "lb_Pet"
                                               << "PetListPage";
        QTest::newRow("menu item over lb_Reminder")
            << QStringList{"menu", "lb_Reminder"} << "lb_Reminder"
            << "ControlCentrePage";
        QTest::newRow("menu item over lb_Diary") << QStringList{"menu", "lb_Diary"} << "lb_Diary"
                                                 << "PetPage";
        QTest::newRow("menu item over the side bar")
            << QStringList{"menu", "NavigationList"} << "NavigationList"
            << "ControlCentrePage";
        QTest::newRow("menu item over lb_File")
            << QStringList{"attachment", "<treatment>", "menu"} << "lb_File"
            << "ControlCentrePage";
        QTest::newRow("menu item over cv_Icon") << QStringList{"menu", "cv_Icon"} << "cv_Icon"
                                                << "ControlCentrePage";
        for (const char* list : {"lb_PetLatest", "lb_PeopleLatest", "lb_Reminder"}) {
            QTest::addRow("print dialog's Print over %s", list)
                << QStringList{"print", list} << list << "ControlCentrePage";
        }
    }

    void firstClickClosesAWindow() {
        QFETCH(QStringList, setUp);
        QFETCH(QString, list);
        QFETCH(QString, page);

        TestHome home;
        QVERIFY(copySeed());
        const QString& pet = mPet;
        const QString& treatment = mTreatment;
        const qint64 due = reminders();
        Driven program(mDisplay);
        setUp.replaceInStrings(QStringLiteral("<treatment>"), treatment);
        QVERIFY2(program.start(QStringList{pet} + setUp), qPrintable(program.errors()));
        const QString x = QString::number(program.at.x());
        const QString y = QString::number(program.at.y());
        QCOMPARE(mDisplay.mapState(hex(program.window)), WindowManagerDisplay::MapState::Viewable);
        const qsizetype shownBefore = program.lines("shown: ").size();

        // The first click closes the window; the second is sent once it has
        // gone, at the same point.
        QVERIFY(xdotool({"mousemove", x, y, "click", "1"}));
        QVERIFY(program.waitFor([&] { return program.lines("release").size() >= 1; }));
        QVERIFY2(program.waitFor([&] { return unmapped(program.window); }),
                 qPrintable(program.output()));
        // A row of the list lies under the point now.
        const QString under = program.ask("at " + x.toLatin1() + ' ' + y.toLatin1(), "at ");
        static const QRegularExpression row(QStringLiteral("^at (\\S+) row=(-?\\d+)$"));
        const QRegularExpressionMatch match = row.match(under);
        const bool aList = list.startsWith(QLatin1String("lb_"));
        QVERIFY2(match.hasMatch() && match.captured(1) == list &&
                     (!aList || match.captured(2).toInt() >= 0),
                 qPrintable(under));
        const qsizetype shownAtClose = program.lines("shown: ").size();

        QVERIFY(xdotool({"click", "1"}));
        // The second click has been handled: its release reached the
        // window, or what it opened shows.
        QVERIFY2(program.waitFor([&] {
            return program.lines("release").size() >= 2 ||
                   program.lines("shown: ").size() > shownAtClose;
        }),
                 qPrintable(program.output()));
        // The program received the pair as a double-click.
        QVERIFY2(program.saidLine("double-click"), qPrintable(program.output()));

        // Nothing opened, nothing deleted; the row is selected.
        const QStringList shown = program.lines("shown: ").mid(shownBefore);
        QVERIFY2(shown.size() == shownAtClose - shownBefore, qPrintable(shown.join(", ")));
        QVERIFY2(!program.saidLine("side bar double-click"), qPrintable(program.output()));
        QCOMPARE(program.ask("state", "state "), QStringLiteral("state page=") + page);
        if (aList)
            QCOMPARE(program.ask("selected " + list.toLatin1(), "selected "),
                     QStringLiteral("selected ") + match.captured(2));
        QCOMPARE(reminders(), due);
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
        if (effect.startsWith(QLatin1String("shown: ")) || effect == QLatin1String("QFileDialog"))
            return; // a modal dialog is open: the driver is ended
        QCOMPARE(program.ask("state", "state "), QStringLiteral("state page=") + page);
        QCOMPARE(reminders(), due - deleted);
    }
};

QTEST_GUILESS_MAIN(TestDoubleClick)
#include "tst_double_click.moc"
