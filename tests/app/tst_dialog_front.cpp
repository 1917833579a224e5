// The dialogs shown without waiting (the control centre's reminder dialog,
// the breeds list's and the accounts page's shared dialogs) stand in front
// of the main window: on an X server with a window manager (Xvfb and openbox,
// started here), read from outside the program (xprop), each is transient
// for the main window and stays above it after a click on the main window,
// as the window manager delivers the click. Closing the main window closes
// them with it, each by its own close (Cancel, no question of its own),
// after the page's unsaved-changes question (whose Cancel keeps both); the
// program then ends, or goes on with its other windows (the import window),
// and nothing of the dialog is stored.
//
// The program runs as main() runs it, played by tests/app/dialog_driver.cpp.
// The test needs the programs (WindowManagerDisplay.h, xdotool, which
// clicks through the X server, and wmctrl, which asks the window manager to
// close a window) and skips without them.

#include "app/AppCore.h"
#include "db/Database.h"
#include "text/Catalogue.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/RemindersStrings.h"

#include "EndsWithSuite.h"
#include "ListData.h"
#include "Patience.h"
#include "Screenshots.h"
#include "TestFiles.h"
#include "WindowManagerDisplay.h"

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <optional>
#include <source_location>

namespace {

// A value of the database the program left behind.
QString stored(const QString& sql, const SqlValues& values = {}) {
    Database db;
    db.open(AppCore::databasePath(), AppCore::databaseKey(), Database::OpenMode::ReadOnly);
    return db.select(sql, values).value(0, 0).toString();
}

// The program on the test's display, played by the driver.
class Driven {
public:
    explicit Driven(const WindowManagerDisplay& display) : mDisplay(display) {}
    ~Driven() {
        // A row that failed leaves it running: it ends the program's own way
        // at its input's end, as long as that takes; one the suite's time no
        // longer waits for is killed.
        if (mProgram.state() != QProcess::NotRunning) {
            mProgram.closeWriteChannel();
            if (!Patience::ended(mProgram, "the driver after its input's end", __FILE__,
                                 __LINE__)) {
                mProgram.kill();
                mProgram.waitForFinished(-1); // killed, it ends: no bound needed
            }
        }
        // A row that failed shows what the driver said, to tell where it was.
        if (QTest::currentTestFailed()) {
            mOut += QString::fromUtf8(mProgram.readAllStandardOutput());
            qWarning("the driver's output:\n%s\nits error output:\n%s", qPrintable(mOut),
                     qPrintable(errors()));
        }
    }
    Q_DISABLE_COPY(Driven)

    bool start(const QStringList& arguments) {
        mProgram.setProcessEnvironment(mDisplay.environment());
        EndsWithSuite::arrange(mProgram);
        mProgram.start(QStringLiteral(DIALOG_DRIVER), arguments);
        if (!mProgram.waitForStarted(-1) || !waitForLine(QStringLiteral("ready")))
            return false;
        static const QRegularExpression ready(
            QStringLiteral("ready main=0x([0-9a-f]+) dialog=0x([0-9a-f]+) labels=([-0-9, ]+)"));
        const QRegularExpressionMatch match = ready.match(mOut);
        main = match.captured(1).toULongLong(nullptr, 16);
        dialog = match.captured(2).toULongLong(nullptr, 16);
        for (const QString& point : match.captured(3).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            labels.append(QPoint(point.section(QLatin1Char(','), 0, 0).toInt(),
                                 point.section(QLatin1Char(','), 1, 1).toInt()));
        return match.hasMatch() && !labels.isEmpty();
    }

    // Waits until the driver has printed a line that starts with `line`, as
    // long as the driver runs: false when it ended without (or when the
    // suite's time is nearly spent, said where it was waited for).
    bool waitForLine(const QString& line,
                     std::source_location where = std::source_location::current()) {
        Patience::Watch watch("the driver's line \"" + line.toUtf8() + '"', where.file_name(),
                              int(where.line()));
        while (!saidLine(line)) {
            if (mProgram.state() != QProcess::Running || !watch.goOn()) {
                mOut += QString::fromUtf8(mProgram.readAllStandardOutput());
                return saidLine(line);
            }
            mProgram.waitForReadyRead(100);
            mOut += QString::fromUtf8(mProgram.readAllStandardOutput());
        }
        return true;
    }
    bool saidLine(const QString& line) const {
        return mOut.startsWith(line) || mOut.contains(QLatin1Char('\n') + line);
    }
    // The lines printed that start with `start`.
    QStringList lines(const QString& start) const {
        QStringList found;
        for (const QString& line : mOut.split(QLatin1Char('\n'))) {
            if (line.startsWith(start))
                found.append(line);
        }
        return found;
    }
    void command(const QByteArray& line) { mProgram.write(line + '\n'); }

    // Waits for the driver's end, as long as it takes.
    bool ends(std::source_location where = std::source_location::current()) {
        Patience::Watch watch("the driver's end", where.file_name(), int(where.line()));
        while (mProgram.state() != QProcess::NotRunning && watch.goOn()) {
            mProgram.waitForFinished(100);
            mOut += QString::fromUtf8(mProgram.readAllStandardOutput());
        }
        mOut += QString::fromUtf8(mProgram.readAllStandardOutput());
        return mProgram.state() == QProcess::NotRunning;
    }
    void signal(int number) { ::kill(pid_t(mProgram.processId()), number); }
    int exitCode() const { return mProgram.exitCode(); }
    QString errors() { return QString::fromUtf8(mProgram.readAllStandardError()); }

    quint64 main = 0;
    quint64 dialog = 0;
    QList<QPoint> labels; // the middles of the main window's labels, in its coordinates

private:
    const WindowManagerDisplay& mDisplay;
    QProcess mProgram;
    QString mOut;
};

QString hex(quint64 window) {
    return QStringLiteral("0x%1").arg(window, 0, 16);
}

} // namespace

class TestDialogFront : public QObject {
    Q_OBJECT

    WindowManagerDisplay mDisplay;
    Screenshots mShots;

    // An X tool's run on the test's display, to its end; false when it
    // failed.
    bool run(const QString& tool, const QStringList& arguments,
             std::source_location where = std::source_location::current()) {
        return mDisplay.ask(tool, arguments, where).ok();
    }
    QList<quint64> stacking() const {
        return mDisplay.windows({"-root"}, QStringLiteral("_NET_CLIENT_LIST_STACKING"));
    }
    quint64 activeWindow() const {
        return mDisplay.windows({"-root"}, QStringLiteral("_NET_ACTIVE_WINDOW")).value(0);
    }
    // A point on the screen of one of the main window's labels that no
    // other window covers, where the X server has the windows placed now;
    // none when every label is covered.
    std::optional<QPoint> uncovered(const Driven& program) const {
        const QRect main = mDisplay.placement(hex(program.main)).area;
        QList<QRect> others;
        for (const quint64 window : stacking()) {
            if (window != program.main)
                others.append(mDisplay.placement(hex(window)).framed);
        }
        for (const QPoint& label : program.labels) {
            const QPoint onScreen = main.topLeft() + label;
            if (main.contains(onScreen) &&
                std::none_of(others.cbegin(), others.cend(),
                             [&](const QRect& other) { return other.contains(onScreen); }))
                return onScreen;
        }
        return std::nullopt;
    }

private Q_SLOTS:
    void initTestCase() {
        const QString missing = WindowManagerDisplay::missingTool(
            {QStringLiteral("xdotool"), QStringLiteral("wmctrl")});
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(missing)));
        mDisplay.start();
    }

    void cleanupTestCase() { mDisplay.stop(); }

    void closedWithTheMainWindow_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("answer"); // the page's question: none without edits
        QTest::addColumn<bool>("import");    // the import window stays open

        QTest::newRow("reminder") << "reminder" << QString() << false;
        QTest::newRow("reminder, edits not saved") << "reminder"
                                                   << "dontsave" << false;
        QTest::newRow("reminder, edits saved") << "reminder"
                                               << "save" << false;
        QTest::newRow("reminder, question cancelled") << "reminder"
                                                      << "cancel" << false;
        QTest::newRow("reminder, import window") << "reminder" << QString() << true;
        QTest::newRow("breed, import window") << "breed" << QString() << true;
        QTest::newRow("user, edits not saved") << "user"
                                               << "dontsave" << false;
    }

    void closedWithTheMainWindow() {
        QFETCH(QString, dialog);
        QFETCH(QString, answer);
        QFETCH(bool, import);

        // The texts in the program's language (LANG=de_DE.UTF-8: German).
        ListHome seed(Catalogue::languageForLocale(QLocale::system()));
        QVERIFY(writeFile(AppCore::dataFolder() + QStringLiteral("/com.quillmoor.pawtrail3.prefs"),
                          R"({"MainWindowLeft": 160, "MainWindowTop": 200,
                              "MainWindowWidth": 1024, "MainWindowHeight": 768})"));
        const QString bella = ListData::pet(seed.db(), {{"name", "Bella"},
                                                        {"genre", "Dog"},
                                                        {"breed", "Beagle"},
                                                        {"state", "Shelter"},
                                                        {"colour", "white"}});
        const QString reminder =
            ListData::reminder(seed.db(), "2020-01-06 09:00:00", "pet", bella, "Worming");
        const qint64 users = ListData::count(seed.db(), QStringLiteral("user"));
        seed.db().close();

        QStringList arguments{dialog};
        if (!answer.isEmpty())
            arguments << QStringLiteral("pet=") + bella << QStringLiteral("answer=") + answer;
        if (import)
            arguments << QStringLiteral("import");
        Driven program(mDisplay);
        QVERIFY(program.start(arguments));

        // Transient for the main window, not for the program's hidden leader.
        QCOMPARE(mDisplay.windows({"-id", hex(program.dialog)}, "WM_TRANSIENT_FOR"),
                 QList<quint64>{program.main});

        // A click on the main window: the window manager brings it forward
        // and hands the click on; the dialog stays above it.
        const std::optional<QPoint> click = uncovered(program);
        QVERIFY2(click, "every label of the main window is covered");
        QVERIFY(run("xdotool", {"mousemove", QString::number(click->x()),
                                QString::number(click->y()), "click", "1"}));
        QVERIFY(program.waitForLine("pressed"));
        QList<quint64> order = stacking();
        QVERIFY2(order.indexOf(program.dialog) > order.indexOf(program.main),
                 qPrintable(QStringLiteral("stacking %1, main %2, dialog %3")
                                .arg(QString::number(order.size()), hex(program.main),
                                     hex(program.dialog))));
        QVERIFY(order.contains(program.main));
        if (mShots.wanted() && dialog == QLatin1String("reminder") && answer.isEmpty() && !import) {
            program.command("shot " + mShots.file("reminder_over_main_window").toUtf8());
            QVERIFY(program.waitForLine("shot"));
        }

        // The window manager's close of the main window, with the main
        // window in front, asked of it as a task bar or the frame's close
        // button does (wmctrl: _NET_CLOSE_WINDOW). Its key (Alt+F4) is not
        // used: just after a focus change the window manager was seen to pass
        // both keys on to the program instead.
        WAIT_COMPARE(activeWindow(), program.main);
        QVERIFY(run("wmctrl", {"-i", "-c", hex(program.main)}));

        if (answer == QLatin1String("cancel")) {
            // Both stay: once the question is answered, the close has
            // returned when the driver next reads a command.
            QVERIFY(program.waitForLine("answered"));
            program.command("state");
            QVERIFY(program.waitForLine("state "));
            QCOMPARE(program.lines("state "), QStringList{"state main=1 dialog=1"});
            WAIT_COMPARE(stacking().size(), 2); // the question gone
            order = stacking();
            QVERIFY(order.indexOf(program.dialog) > order.indexOf(program.main));
            QVERIFY(program.lines("finished: ").isEmpty());
            // A quit signal then closes the dialog as Quit does: its entries
            // are said on the error output.
            program.signal(SIGTERM);
            QVERIFY(program.ends());
            const QString errors = program.errors();
            QVERIFY2(errors.contains(Strings::kQuit_EntriesLeft().arg(Strings::kReminder())),
                     qPrintable(errors));
        } else if (import) {
            // The main window and the dialog go; the program goes on with the
            // import window.
            QVERIFY(program.waitForLine("finished: "));
            WAIT_VERIFY(!stacking().contains(program.main));
            program.command("state");
            QVERIFY(program.waitForLine("state "));
            QCOMPARE(program.lines("state "), QStringList{"state main=0 dialog=0"});
            QCOMPARE(stacking().size(), 1);
            QVERIFY(!stacking().contains(program.dialog));
            program.signal(SIGTERM);
            QVERIFY(program.ends());
        } else {
            QVERIFY(program.ends());
        }
        QCOMPARE(program.exitCode(), 0);
        // The page's question alone, and only where the page holds edits.
        QCOMPARE(program.lines("box: ").size(), answer.isEmpty() ? 0 : 1);
        // The dialog's own close, as its Cancel: before the program ends.
        const QStringList finished = program.lines("finished: ");
        QCOMPARE(finished.size(), 1);
        QVERIFY2(finished.constFirst().endsWith(QLatin1String(" 0")),
                 qPrintable(finished.join(',')));
        QVERIFY(program.saidLine(QStringLiteral("quits")));
        // Nothing of the dialog stored; the page's edits only by its Save (or
        // by the quit signal, which saves them).
        QCOMPARE(stored("SELECT description FROM reminder WHERE GUID = ?", {reminder}), "Worming");
        QCOMPARE(stored("SELECT COUNT(*) FROM user"), QString::number(users));
        QCOMPARE(stored("SELECT COUNT(*) FROM breed WHERE breed LIKE '% changed'"), "0");
        const bool saved = answer == QLatin1String("save") || answer == QLatin1String("cancel");
        QCOMPARE(stored("SELECT colour FROM pet WHERE GUID = ?", {bella}),
                 saved ? "black" : "white");
    }
};

QTEST_GUILESS_MAIN(TestDialogFront)
#include "tst_dialog_front.moc"
