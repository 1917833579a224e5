// The adaptor at the entries from Qt into the program's code: errors end at
// the entry and reach the handler; the wrapped slot gets the arguments it
// asks for, and a connection ends with its receiver.

#include "base/Guard.h"

#include "Patience.h"

#include <QObject>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <stdexcept>
#include <thread>

namespace {

// Throws errors out of slots, lambdas, a timer and a worker thread, and checks that each one stops
// at the guarded entry and arrives at the handler. init() installs a handler that collects the
// messages in mReported, and cleanup() removes it again, since it refers to the test object. The
// emitter and the receiver live on the test's thread, so their slots have run when fire() returns.
class Emitter : public QObject {
    Q_OBJECT
public:
    void fire(int number, const QString& text) { Q_EMIT changed(number, text); }
Q_SIGNALS:
    void changed(int number, const QString& text);
};

class Receiver : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    int lastNumber = 0;
    // Counts and stores before it throws, so a call with a negative number leaves its trace as
    // well.
    void takeNumber(int number) {
        ++calls;
        lastNumber = number;
        if (number < 0)
            throw std::runtime_error("negative");
    }
    // Takes none of the signal's two arguments; the adaptor has to drop both.
    void takeNothing() { ++calls; }
};

// What an exception_ptr holds can be read only by throwing it again. The pointer must not be null;
// an error not derived from std::exception gives "?".
QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("?");
    }
}

} // namespace

class tst_guard : public QObject {
    Q_OBJECT

    QStringList mReported;

private Q_SLOTS:
    void init() {
        mReported.clear();
        Guard::setHandler([this](const std::exception_ptr& e) { mReported << messageOf(e); });
    }
    void cleanup() { Guard::setHandler({}); }

    // One emission with 7 and "x" reaches both slots: two calls in all, and 7 as the last number.
    void memberSlotTakesTheArgumentsItAsksFor() {
        Emitter emitter;
        Receiver receiver;
        Guard::connect(&emitter, &Emitter::changed, &receiver, &Receiver::takeNumber);
        Guard::connect(&emitter, &Emitter::changed, &receiver, &Receiver::takeNothing);
        emitter.fire(7, QStringLiteral("x"));
        QCOMPARE(receiver.calls, 2);
        QCOMPARE(receiver.lastNumber, 7);
        QVERIFY(mReported.isEmpty());
    }

    void errorsEndAtTheEntry_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("member slot") << "member";
        QTest::newRow("lambda") << "lambda";
        QTest::newRow("mutable lambda") << "mutable";
        QTest::newRow("timer") << "timer";
        QTest::newRow("run") << "run";
        QTest::newRow("answer") << "answer";
    }
    // The member, lambda and mutable kinds connect a throwing slot and go on to the shared
    // emission at the end. The timer, answer and run kinds need no signal and return from their
    // own branch.
    void errorsEndAtTheEntry() {
        QFETCH(QString, kind);
        Emitter emitter;
        Receiver receiver;
        int after = 0;
        if (kind == "member") {
            Guard::connect(&emitter, &Emitter::changed, &receiver, &Receiver::takeNumber);
        } else if (kind == "lambda") {
            Guard::connect(&emitter, &Emitter::changed, &receiver, [](int n, const QString& t) {
                if (n < 0)
                    throw std::runtime_error(t.toStdString());
            });
        } else if (kind == "mutable") {
            int seen = 0;
            // A mutable lambda can be called only as a non-const object, so the adaptor must not
            // hold or call it as const.
            Guard::connect(&emitter, &Emitter::changed, &receiver, [seen](int n) mutable {
                seen += n;
                throw std::runtime_error("mutable");
            });
        } else if (kind == "timer") {
            // The slot runs from the event loop, not within this call, so the report has to be
            // waited for.
            QTimer::singleShot(0, &receiver,
                               Guard::guarded([] { throw std::runtime_error("timer"); }));
            WAIT_COMPARE(mReported.size(), 1);
            return;
        } else if (kind == "answer") {
            // An event handler's answer: the body's, or the one for an error.
            QCOMPARE(Guard::answer(true, [] { return false; }), false);
            // The fallback is true in both calls: the body above still gets its false through, and
            // only the error brings the fallback. The return type is written out because a body
            // that only throws would otherwise return void.
            QCOMPARE(Guard::answer(true, []() -> bool { throw std::runtime_error("answer"); }),
                     true);
            QCOMPARE(mReported, QStringList{QStringLiteral("answer")});
            return;
        } else {
            // A false result means that the body threw, a true one that it ran to its end.
            QVERIFY(!Guard::run([] { throw std::logic_error("run"); }));
            QVERIFY(Guard::run([&] { ++after; }));
            QCOMPARE(after, 1);
            QCOMPARE(mReported, QStringList{QStringLiteral("run")});
            return;
        }
        // A later slot on the same signal still runs: the emission went on.
        Guard::connect(&emitter, &Emitter::changed, &receiver, [&after] { ++after; });
        // The negative number makes the member slot and the lambda throw; the mutable one throws
        // for any number. Slots run in the order of their connection, so the counter comes after
        // the error.
        emitter.fire(-1, QStringLiteral("text"));
        QCOMPARE(mReported.size(), 1);
        QCOMPARE(after, 1);
    }

    // A worker thread's error is handed to the handler on the thread of the
    // application object, where the handler may show a window.
    void workerErrorsReachTheHandlerOnTheMainThread() {
        QThread* handlerThread = nullptr;
        Guard::setHandler([&](const std::exception_ptr& e) {
            handlerThread = QThread::currentThread();
            mReported << messageOf(e);
        });
        // An exception that leaves a std::thread's function ends the whole program, so the guard
        // has to catch it inside the worker.
        std::thread worker(Guard::guarded([] { throw std::runtime_error("worker"); }));
        // After the join the error has certainly been thrown, so an empty list means that it is
        // queued and not merely late.
        worker.join();
        QVERIFY(mReported.isEmpty()); // not yet: it waits for the event loop
        WAIT_COMPARE(mReported, QStringList{QStringLiteral("worker")});
        QCOMPARE(handlerThread, QCoreApplication::instance()->thread());
    }

    // The counter outlives the receiver, so a call after the receiver's end would be counted: two
    // emissions, one call.
    void connectionEndsWithItsReceiver() {
        Emitter emitter;
        int calls = 0;
        {
            Receiver receiver;
            Guard::connect(&emitter, &Emitter::changed, &receiver, [&calls] { ++calls; });
            emitter.fire(1, {});
        }
        emitter.fire(2, {});
        QCOMPARE(calls, 1);
    }

    void withoutHandlerTheErrorIsLogged() {
        Guard::setHandler({});
        // Has to be set up before the error is thrown. The test also fails if no such message
        // comes, so the log must hold both the type and the text of the error.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression("not reported.*std::runtime_error.*lost"));
        QVERIFY(!Guard::run([] { throw std::runtime_error("lost"); }));
    }
};

// Provides the core application whose event loop and thread the timer and worker tests rely on.
QTEST_GUILESS_MAIN(tst_guard)
#include "tst_guard.moc"
