// The database around system sleep and shutdown: the power messages handled
// directly, and logind's signals from a fake logind (python3-dbusmock) on a
// private bus that stands in for this process's system bus.

#include "app/AppCore.h"
#include "app/SleepNotification.h"
#include "base/Guard.h"

#include "EndsWithSuite.h"
#include "FakeServices.h"
#include "Patience.h"
#include "TestHome.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Checks how SleepNotification closes and reopens AppCore's database when power messages come. One
// group of tests calls Event_Sleep directly over a bus that never connects; the other has a fake
// logind emit its signals and follows them through powerMessageHandled to the database and the
// held inhibitor. The suite starts the private bus and the fake once, and the tests that need them
// skip with the stored reason when that failed. Each test gets a new home, new fake services and
// an open database. Since bus traffic arrives through the event loop, its results are waited for,
// not read at once.
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");

// A bus connection that never connected: a machine without a system bus.
QDBusConnection noBus() {
    // The socket path does not exist, so the connection comes back unconnected. Qt keeps
    // connections by name, so later calls find the same name again.
    return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/pawtrail-bus"),
                                         QStringLiteral("pawtrail-no-bus"));
}

// The four strings stand in the order in which ListInhibitors sends them; the reader below relies
// on that order.
struct Inhibitor {
    QString what, who, why, mode;
};

// The inhibitors the fake logind hands out and has not seen closed yet.
QList<Inhibitor> inhibitors() {
    // A blocking call to the fake. An error reply gives an empty list, which looks the same to
    // callers as no inhibitor held.
    const QDBusMessage reply = QDBusConnection::systemBus().call(QDBusMessage::createMethodCall(
        kLogind, kLogindPath, kLogindManager, QStringLiteral("ListInhibitors")));
    QList<Inhibitor> list;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return list;
    // The reply is one array of structures, taken apart by hand, so no D-Bus metatype has to be
    // registered for Inhibitor.
    const auto argument = reply.arguments().value(0).value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        Inhibitor inhibitor;
        // The user and process ids are not kept, but they must be read: each structure has four
        // strings and two unsigned numbers, and the extraction has to follow that signature.
        uint uid = 0;
        uint pid = 0;
        argument.beginStructure();
        argument >> inhibitor.what >> inhibitor.who >> inhibitor.why >> inhibitor.mode >> uid >>
            pid;
        argument.endStructure();
        list.append(inhibitor);
    }
    argument.endArray();
    return list;
}

int heldInhibitors() {
    int count = 0;
    // Counts this program's entries only, so an inhibitor that the fake lists under another name
    // does not disturb the expected 0 or 1.
    for (const Inhibitor& inhibitor : inhibitors())
        count += inhibitor.who == QLatin1String("Pawtrail") ? 1 : 0;
    return count;
}

// Makes the fake logind send one of its Manager signals with a Boolean.
bool emitLogind(const QString& signal, bool value) {
    QDBusMessage call = QDBusMessage::createMethodCall(kLogind, kLogindPath,
                                                       QStringLiteral("org.freedesktop.DBus.Mock"),
                                                       QStringLiteral("EmitSignal"));
    // EmitSignal takes the interface, the signal name, the D-Bus signature of the arguments ("b"
    // is one Boolean) and the arguments themselves as a list of variants.
    call << kLogindManager << signal << QStringLiteral("b") << QVariantList{QVariant(value)};
    // True means that the fake accepted the call, not that SleepNotification has handled the
    // signal; callers wait for that separately.
    return QDBusConnection::systemBus().call(call).type() == QDBusMessage::ReplyMessage;
}

// Replaces the whole file with 4096 equal bytes, which cannot be opened as a database. The
// connection must be closed before this. A failed QVERIFY leaves only this helper, not the test
// that called it.
void writeGarbage(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
}

// The kind of error an exception_ptr carries.
QString kindOf(const std::exception_ptr& error) {
    // An exception_ptr can only be examined by throwing it again. It must not be null, so call
    // this with a caught exception only.
    try {
        std::rethrow_exception(error);
    } catch (const ConnectError&) {
        return QStringLiteral("ConnectError");
    } catch (const NilObjectError&) {
        return QStringLiteral("NilObjectError");
    } catch (...) {
        return QStringLiteral("other");
    }
}

} // namespace

// The bus folder, the two processes and the skip reason last for the whole suite; the home, the
// services and the core are made anew for each test by init and dropped by cleanup. An empty skip
// reason means that the fake logind is running.
class TestSleep : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_busFolder;
    QProcess m_busDaemon;
    QProcess m_fakeLogind;
    QString m_noFakeLogind; // why the tests against the fake logind cannot run

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<FakeServices> m_services;
    std::unique_ptr<AppCore> m_core;

    // A private bus with a fake logind on it, as the system bus of this process.
    // Answers why that is not possible, or nothing.
    QString startFakeLogind(const QString& address) {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return QStringLiteral("dbus-daemon is not installed: no private bus for a fake logind");
        QString python;
        // The python3 on the PATH may be one without the dbusmock module, so the system's own is
        // tried as well. The first candidate that can import the module wins.
        for (const QString& candidate : {QStandardPaths::findExecutable(QStringLiteral("python3")),
                                         QStringLiteral("/usr/bin/python3")}) {
            if (candidate.isEmpty())
                continue;
            QProcess probe;
            probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
            if (Patience::ended(probe, "the dbusmock probe", __FILE__, __LINE__) &&
                probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
                python = candidate;
                break;
            }
        }
        if (python.isEmpty())
            return QStringLiteral("python3-dbusmock is not installed: the tests against a fake "
                                  "logind are skipped");

        // The bus and the fake logind end with the test, even when it crashes:
        // nothing is left running, and nothing holds the test's output open.
        EndsWithSuite::arrange(m_busDaemon);
        // The session configuration lets any client own any name, which the fake needs to appear
        // as logind. Without forking, the daemon stays the direct child of this QProcess, so that
        // terminating it later reaches the right process.
        m_busDaemon.start(daemon,
                          {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--nopidfile"), QStringLiteral("--address=") + address,
                           QStringLiteral("--print-address=1")});
        // The daemon prints its address once it listens.
        if (Patience::nextLine(m_busDaemon, "the private bus's address", __FILE__, __LINE__)
                .isEmpty())
            return QStringLiteral("the private bus did not start");

        EndsWithSuite::arrange(m_fakeLogind);
        // Nothing here reads the fake's output, so it is discarded instead of piling up in the
        // QProcess buffer.
        m_fakeLogind.setStandardOutputFile(QProcess::nullDevice());
        m_fakeLogind.start(python, {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                                    QStringLiteral("--template"), QStringLiteral("logind")});
        // Waits without a time limit; false comes only when the process could not be started.
        if (!m_fakeLogind.waitForStarted(-1))
            return QStringLiteral("the fake logind did not start");

        // Qt opens the system bus connection at the first request and keeps it, so
        // DBUS_SYSTEM_BUS_ADDRESS must be set before this line.
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected())
            return QStringLiteral("could not connect to the private bus: ") +
                   bus.lastError().message();
        // The watcher is set up before the name is first looked up, so a registration that falls
        // between the two is not missed.
        QDBusServiceWatcher watcher(kLogind, bus, QDBusServiceWatcher::WatchForRegistration);
        QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);
        // On the bus once it has started, or never when it ended first.
        const auto onTheBus = [&] {
            return bus.interface()->isServiceRegistered(kLogind) || !registered.isEmpty();
        };
        // Also stops waiting when the fake has ended, since its name would then never appear. The
        // check after it tells the two outcomes apart.
        WAITED_FOR(onTheBus() || m_fakeLogind.state() != QProcess::Running);
        if (!onTheBus())
            return QStringLiteral("the fake logind did not appear on the private bus");
        return {};
    }

    // A fresh home with an open database.
    void openDatabase() {
        // The home and the fake services must be in place already. A failure here is recorded
        // against the running test, and Qt Test then leaves out the test function.
        m_core = std::make_unique<AppCore>();
        m_core->DB_Connect();
        QVERIFY(m_core->DB().isOpen());
    }

private Q_SLOTS:
    void initTestCase() {
        // Before anything asks for the system bus: this process's system bus is
        // the private one, never the machine's.
        QVERIFY(m_busFolder.isValid());
        const QString address = QStringLiteral("unix:path=") + m_busFolder.path() +
                                QStringLiteral("/system_bus_socket");
        // Child processes inherit the variable too, which is how the fake logind finds the private
        // bus.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
        // A failed start does not fail the suite: the direct tests still run, and the others skip
        // with this reason.
        m_noFakeLogind = startFakeLogind(address);
    }

    void cleanupTestCase() {
        // The fake goes first, while the bus it is connected to still runs. A process that never
        // started counts as not running and is passed over.
        for (QProcess* process : {&m_fakeLogind, &m_busDaemon}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            // Clean-up: a stand-in that does not end at its signal is killed
            // after a while; nothing is checked here.
            if (!process->waitForFinished())
                process->kill();
        }
    }

    void init() {
        m_home = std::make_unique<TestHome>();
        m_services = std::make_unique<FakeServices>();
        openDatabase();
    }

    void cleanup() {
        // The reverse of init: the core goes while its home and services still exist.
        m_core.reset();
        m_services.reset();
        m_home.reset();
    }

    // ---------------------------------------------------------------- direct

    void powerMessage_data() {
        QTest::addColumn<bool>("startOpen");
        QTest::addColumn<qint64>("message");
        QTest::addColumn<bool>("endOpen");
        QTest::addColumn<bool>("newConnection");

        // What a message does to a connection it can act on: Closes matters only to an open one,
        // Opens only to a closed one.
        enum Effect { Nothing, Closes, Opens };
        const struct {
            const char* name;
            qint64 message;
            Effect effect;
        } messages[] = {
            {"can power off", SleepNotification::kCanSystemPowerOff, Nothing},
            {"can sleep", SleepNotification::kCanSystemSleep, Nothing},
            {"has powered on", SleepNotification::kSystemHasPoweredOn, Opens},
            {"will not power off", SleepNotification::kSystemWillNotPowerOff, Opens},
            {"will power off", SleepNotification::kSystemWillPowerOff, Closes},
            {"will not sleep", SleepNotification::kSystemWillNotSleep, Nothing},
            {"will power on", SleepNotification::kSystemWillPowerOn, Nothing},
            {"will restart", SleepNotification::kSystemWillRestart, Closes},
            {"will sleep", SleepNotification::kSystemWillSleep, Closes},
            {"unknown", 0xE0000330, Nothing},
        };
        // Ten messages give twenty rows. "will sleep" ends closed from either start, with no new
        // connection. "has powered on" ends open from either start, but with a new connection only
        // from closed. "can sleep" leaves both as they were.
        for (const auto& row : messages) {
            // An open connection is only ever closed; a closed one only reopened,
            // with a new connection object, and never closed a second time.
            QTest::addRow("%s, open", row.name)
                << true << row.message << (row.effect != Closes) << false;
            QTest::addRow("%s, closed", row.name)
                << false << row.message << (row.effect == Opens) << (row.effect == Opens);
        }
    }

    void powerMessage() {
        QFETCH(bool, startOpen);
        QFETCH(qint64, message);
        QFETCH(bool, endOpen);
        QFETCH(bool, newConnection);

        // Without a bus no signal can interfere, so the direct call below is the only message
        // handled.
        SleepNotification notification(*m_core, noBus());
        if (!startOpen)
            m_core->DB_Disconnect();
        // Kept for its address only: a reopening replaces the object, so this pointer must not be
        // read through afterwards.
        const Database* before = &m_core->DB();

        // The answer is false for each message, whether or not it did anything.
        QCOMPARE(notification.Event_Sleep(message), false);

        QCOMPARE(&m_core->DB() != before, newConnection);
        QCOMPARE(m_core->DB().isOpen(), endOpen);
        // A new database has exactly one prefs row, so the count proves that the connection really
        // reads. After a close the Database object is still there, but a query on it throws
        // DatabaseError.
        const QString query = QStringLiteral("SELECT COUNT(*) AS n FROM prefs");
        if (endOpen)
            QCOMPARE(m_core->DB().select(query).integer(QStringLiteral("n")), 1);
        else
            QVERIFY_THROWS_EXCEPTION(DatabaseError, m_core->DB().select(query));
        QVERIFY(m_services->messages.isEmpty());
        QCOMPARE(m_services->beeps, 0);
    }

    // After a wake the same file is open again under the same key, and the wake
    // only opens it: the version stamp is not touched.
    void wakeReopensTheSameFile() {
        SleepNotification notification(*m_core, noBus());
        m_core->DB().execute(QStringLiteral("UPDATE prefs SET name = ?"),
                             {QStringLiteral("Tierheim am See")});
        // A newly created file carries 30001, as the next test shows. If 30000 is still there
        // after the wake, the file was neither created anew nor its stamp raised.
        m_core->DB().execute(QStringLiteral("UPDATE version SET version = 30000"));

        notification.Event_Sleep(SleepNotification::kSystemWillSleep);
        notification.Event_Sleep(SleepNotification::kSystemHasPoweredOn);

        QVERIFY(m_core->mIsConnected);
        QCOMPARE(m_core->DB().path(), AppCore::databasePath());
        QCOMPARE(m_core->DB()
                     .select(QStringLiteral("SELECT name FROM prefs"))
                     .text(QStringLiteral("name")),
                 QStringLiteral("Tierheim am See"));
        QCOMPARE(m_core->DB()
                     .select(QStringLiteral("SELECT version FROM version"))
                     .integer(QStringLiteral("version")),
                 30000);
        QCOMPARE(m_services->beeps, 0);
    }

    void wakeCreatesAMissingFile() {
        SleepNotification notification(*m_core, noBus());
        m_core->DB().execute(QStringLiteral("UPDATE prefs SET name = ?"),
                             {QStringLiteral("Tierheim am See")});
        notification.Event_Sleep(SleepNotification::kSystemWillSleep);
        // Removed only after the sleep message has closed the connection, so that the wake finds
        // no file at its path.
        QVERIFY(QFile::remove(AppCore::databasePath()));

        notification.Event_Sleep(SleepNotification::kSystemHasPoweredOn);

        QVERIFY(m_core->mIsConnected);
        QFile file(AppCore::databasePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A plain SQLite file starts with this text. Its absence shows that the new file was not
        // written as a plain one.
        QVERIFY(!file.read(16).startsWith("SQLite format 3"));
        QCOMPARE(m_core->DB()
                     .select(QStringLiteral("SELECT version FROM version"))
                     .integer(QStringLiteral("version")),
                 30001);
        QCOMPARE(m_core->DB().select(QStringLiteral("SELECT name FROM prefs")).rowCount(), 1);
        // The shelter name set above is gone and the breed table has rows: the wake set up a new
        // database with its starting data, not an empty file.
        QVERIFY(m_core->DB()
                    .select(QStringLiteral("SELECT name FROM prefs"))
                    .text(QStringLiteral("name")) != QLatin1String("Tierheim am See"));
        QVERIFY(!m_core->DB().select(QStringLiteral("SELECT * FROM breed")).isEmpty());
    }

    // Called directly, the handler leaves errors to its caller.
    void errorsReachTheCaller_data() {
        QTest::addColumn<qint64>("message");
        QTest::addColumn<bool>("withDatabase");
        QTest::addColumn<QString>("error");
        QTest::newRow("sleep without a database object")
            << SleepNotification::kSystemWillSleep << false << QStringLiteral("NilObjectError");
        QTest::newRow("wake to an unreadable file")
            << SleepNotification::kSystemHasPoweredOn << true << QStringLiteral("ConnectError");
    }

    void errorsReachTheCaller() {
        QFETCH(qint64, message);
        QFETCH(bool, withDatabase);
        QFETCH(QString, error);
        // DB_Connect is never called on this core, so it has no database object and the sleep
        // message has nothing to close.
        AppCore withoutDatabase;
        SleepNotification notification(withDatabase ? *m_core : withoutDatabase, noBus());
        if (withDatabase) {
            // The connection must be closed first: a wake leaves an open one alone and would never
            // touch the garbage file.
            m_core->DB_Disconnect();
            writeGarbage(AppCore::databasePath());
        }
        // Stays empty when nothing is thrown, which then fails the comparison.
        QString raised;
        try {
            notification.Event_Sleep(message);
        } catch (...) {
            raised = kindOf(std::current_exception());
        }
        QCOMPARE(raised, error);
    }

    void silentWithoutBus() {
        // Set before the notification is made, so that a warning from its constructor fails the
        // test as well.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        int errors = 0;
        SleepNotification notification(*m_core, noBus());
        Guard::setHandler([&errors](const std::exception_ptr&) { ++errors; });
        // The handler refers to a local counter, so it must be removed before that goes out of
        // scope. Being declared last, this guard runs first, also when a check returns early.
        const auto noHandler = qScopeGuard([] { Guard::setHandler({}); });

        QVERIFY(!notification.isListening());
        QVERIFY(!notification.holdsInhibitor());
        QVERIFY(m_core->DB().isOpen());
        QVERIFY(m_services->messages.isEmpty());
        QCOMPARE(m_services->beeps, 0);
        QCOMPARE(errors, 0);
    }

    // ------------------------------------------------- through a fake logind

    void startTakesAnInhibitor() {
        if (!m_noFakeLogind.isEmpty())
            QSKIP(qPrintable(m_noFakeLogind));
        {
            // The inner block ends the notification's life, so that the check after it can see the
            // inhibitor released.
            SleepNotification notification(*m_core);
            QVERIFY(notification.isListening());
            // The inhibitor is not expected at once after construction, so both this side and the
            // fake's list are waited for.
            WAIT_VERIFY(notification.holdsInhibitor());
            WAIT_COMPARE(heldInhibitors(), 1);
            for (const Inhibitor& inhibitor : inhibitors()) {
                // One inhibitor covers both sleep and shutdown. In "delay" mode logind holds off
                // for a limited time until it is released; it is not forbidden to go on.
                QCOMPARE(inhibitor.what, QStringLiteral("sleep:shutdown"));
                QCOMPARE(inhibitor.who, QStringLiteral("Pawtrail"));
                QCOMPARE(inhibitor.mode, QStringLiteral("delay"));
                QVERIFY(!inhibitor.why.isEmpty());
            }
        }
        // Gone with the program.
        WAIT_COMPARE(heldInhibitors(), 0);
    }

    void logindSignals_data() {
        // Each signal is sent twice, first with true (going down), then with false (back again);
        // the two message columns say what each must be turned into.
        QTest::addColumn<QString>("signal");
        QTest::addColumn<qint64>("goingDown");
        QTest::addColumn<qint64>("comingBack");
        QTest::newRow("sleep and wake")
            << QStringLiteral("PrepareForSleep") << SleepNotification::kSystemWillSleep
            << SleepNotification::kSystemHasPoweredOn;
        QTest::newRow("cancelled shutdown")
            << QStringLiteral("PrepareForShutdown") << SleepNotification::kSystemWillPowerOff
            << SleepNotification::kSystemWillNotPowerOff;
    }

    void logindSignals() {
        QFETCH(QString, signal);
        QFETCH(qint64, goingDown);
        QFETCH(qint64, comingBack);
        if (!m_noFakeLogind.isEmpty())
            QSKIP(qPrintable(m_noFakeLogind));

        SleepNotification notification(*m_core);
        QSignalSpy handled(&notification, &SleepNotification::powerMessageHandled);
        // The signal is sent only once the inhibitor is held, or the release checked below would
        // prove nothing.
        WAIT_COMPARE(heldInhibitors(), 1);
        const Database* before = &m_core->DB();

        QVERIFY(emitLogind(signal, true));
        WAIT_COMPARE(handled.size(), 1);
        // The first argument of powerMessageHandled is the message it was handled as, here
        // kSystemWillSleep for PrepareForSleep with true.
        QCOMPARE(handled.at(0).at(0).toLongLong(), goingDown);
        QVERIFY(!m_core->DB().isOpen());
        // The database is closed: logind may go ahead.
        QVERIFY(!notification.holdsInhibitor());
        WAIT_COMPARE(heldInhibitors(), 0);

        QVERIFY(emitLogind(signal, false));
        // The spy keeps its first entry, so the second signal makes two and its message is at
        // index 1.
        WAIT_COMPARE(handled.size(), 2);
        QCOMPARE(handled.at(1).at(0).toLongLong(), comingBack);
        QVERIFY(m_core->DB().isOpen());
        QVERIFY(&m_core->DB() != before);
        QCOMPARE(m_core->DB()
                     .select(QStringLiteral("SELECT COUNT(*) AS n FROM prefs"))
                     .integer(QStringLiteral("n")),
                 1);
        // Ready for the next sleep.
        WAIT_VERIFY(notification.holdsInhibitor());
        WAIT_COMPARE(heldInhibitors(), 1);
    }

    // A wake that was not preceded by a sleep (the program started in between)
    // keeps the open connection and the one inhibitor it has.
    void wakeWhileAwake() {
        if (!m_noFakeLogind.isEmpty())
            QSKIP(qPrintable(m_noFakeLogind));
        SleepNotification notification(*m_core);
        QSignalSpy handled(&notification, &SleepNotification::powerMessageHandled);
        WAIT_COMPARE(heldInhibitors(), 1);
        const Database* before = &m_core->DB();

        QVERIFY(emitLogind(QStringLiteral("PrepareForSleep"), false));
        WAIT_COMPARE(handled.size(), 1);

        // The same object, not merely an open one: a close followed by a reopening would also end
        // open, but at a new Database.
        QCOMPARE(&m_core->DB(), before);
        QVERIFY(m_core->DB().isOpen());
        // Asked after any further Inhibit call of ours, so it would show it.
        QCOMPARE(heldInhibitors(), 1);
    }

    // Errors of closing and opening, delivered from the bus, go to the error
    // handler and never into Qt's event loop; the inhibitor is let go or taken
    // again anyway.
    void errorsGoToTheErrorHandler_data() {
        QTest::addColumn<bool>("start");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("inhibitorsAfter");
        QTest::newRow("sleep without a database object")
            << true << QStringLiteral("NilObjectError") << 0;
        QTest::newRow("wake to an unreadable file") << false << QStringLiteral("ConnectError") << 1;
    }

    void errorsGoToTheErrorHandler() {
        QFETCH(bool, start);
        QFETCH(QString, error);
        QFETCH(int, inhibitorsAfter);
        if (!m_noFakeLogind.isEmpty())
            QSKIP(qPrintable(m_noFakeLogind));

        AppCore withoutDatabase;
        // The start column serves twice: it picks the core and is the Boolean sent with the
        // signal. True is a sleep on a core without a database, false a wake on the normal one.
        AppCore& core = start ? withoutDatabase : *m_core;
        QStringList errors;
        SleepNotification notification(core);
        Guard::setHandler(
            [&errors](const std::exception_ptr& caught) { errors.append(kindOf(caught)); });
        const auto noHandler = qScopeGuard([] { Guard::setHandler({}); });
        QSignalSpy handled(&notification, &SleepNotification::powerMessageHandled);
        WAIT_COMPARE(heldInhibitors(), 1);
        // The wake case needs a real sleep first, which closes the file and releases the
        // inhibitor; only then can the file be spoilt. Clearing the spy lets the wait below count
        // from one in both cases.
        if (!start) {
            QVERIFY(emitLogind(QStringLiteral("PrepareForSleep"), true));
            WAIT_COMPARE(handled.size(), 1);
            WAIT_COMPARE(heldInhibitors(), 0);
            writeGarbage(AppCore::databasePath());
            handled.clear();
        }

        QVERIFY(emitLogind(QStringLiteral("PrepareForSleep"), start));
        WAIT_COMPARE(handled.size(), 1);

        // Exactly one error, of the expected kind. The message was still reported as handled, and
        // the inhibitor count is 0 after the failed sleep and 1 after the failed wake.
        QCOMPARE(errors, QStringList{error});
        WAIT_COMPARE(heldInhibitors(), inhibitorsAfter);
        QVERIFY(m_services->messages.isEmpty());
    }

    // Only logind is heard: the same signal from any other program on the
    // system bus changes nothing.
    void onlyLogindIsHeard() {
        if (!m_noFakeLogind.isEmpty())
            QSKIP(qPrintable(m_noFakeLogind));
        SleepNotification notification(*m_core);
        QSignalSpy handled(&notification, &SleepNotification::powerMessageHandled);

        // A second connection to the same bus has a unique name of its own, so the bus marks its
        // signals with another sender than logind.
        QDBusConnection impostor = QDBusConnection::connectToBus(
            QString::fromUtf8(qgetenv("DBUS_SYSTEM_BUS_ADDRESS")), QStringLiteral("impostor"));
        QVERIFY(impostor.isConnected());
        // Path, interface and member are those of logind's own signal; only the sender differs.
        QDBusMessage fake = QDBusMessage::createSignal(kLogindPath, kLogindManager,
                                                       QStringLiteral("PrepareForSleep"));
        fake << true;
        QVERIFY(impostor.send(fake));
        // A round trip to the bus: the fake signal has been passed on before
        // logind's own one below.
        QVERIFY(impostor.interface()->isServiceRegistered(kLogind));
        // Serves as a marker: it comes after the fake signal and is of another kind. Had the first
        // one been heard, the first entry would be kSystemWillSleep instead of
        // kSystemWillPowerOff.
        QVERIFY(emitLogind(QStringLiteral("PrepareForShutdown"), true));

        WAIT_COMPARE(handled.size(), 1);
        QCOMPARE(handled.at(0).at(0).toLongLong(), SleepNotification::kSystemWillPowerOff);
        // Qt keeps a named connection until it is told to drop it, even after the local object has
        // gone.
        QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
    }
};

// No windows are needed, but a core application is: the D-Bus signals and the waits depend on its
// event loop.
QTEST_GUILESS_MAIN(TestSleep)
#include "tst_sleep.moc"
