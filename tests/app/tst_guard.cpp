// The adaptor at the entries from Qt into the program's code: errors end at
// the entry and reach the handler; the wrapped slot gets the arguments it
// asks for, and a connection ends with its receiver.

#include "app/Guard.h"

#include <QObject>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

class Emitter : public QObject {
    Q_OBJECT
public:
    void fire(int number, const QString& text) { Q_EMIT changed(number, text); }
Q_SIGNALS:
    void changed(int number, const QString& text);
};

// A call is counted before it can throw, so calls and lastNumber also tell of calls that failed.
// Only negative numbers throw: fire(7) passes, fire(-1) fails.
class Receiver : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    int lastNumber = 0;
    void takeNumber(int number) {
        ++calls;
        lastNumber = number;
        if (number < 0)
            throw std::runtime_error("negative");
    }
    void takeNothing() { ++calls; }
};

// An exception_ptr cannot be read directly, so the error is thrown again here to get at its text.
// The pointer must not be null. Anything not derived from std::exception comes out as "?".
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
        // Set before each test, and before each row of a data-driven one, so mReported holds only
        // that run's errors. The handler captures this; cleanup() takes it away again.
        Guard::setHandler([this](const std::exception_ptr& e) { mReported << messageOf(e); });
    }
    void cleanup() { Guard::setHandler({}); }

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
    }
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
            // This lambda changes its own copy of seen, so it can only be called as a non-const
            // object, and the adaptor has to allow that. It throws whatever the number is.
            Guard::connect(&emitter, &Emitter::changed, &receiver, [seen](int n) mutable {
                seen += n;
                throw std::runtime_error("mutable");
            });
        } else if (kind == "timer") {
            QTimer::singleShot(0, &receiver,
                               Guard::guarded([] { throw std::runtime_error("timer"); }));
            // The shot fires from the event loop, which QTRY_COMPARE keeps running while it waits;
            // a plain QCOMPARE would look too early.
            QTRY_COMPARE(mReported.size(), 1);
            return;
        } else {
            QVERIFY(!Guard::run([] { throw std::logic_error("run"); }));
            QVERIFY(Guard::run([&] { ++after; }));
            QCOMPARE(after, 1);
            QCOMPARE(mReported, QStringList{QStringLiteral("run")});
            return;
        }
        // A later slot on the same signal still runs: the emission went on.
        Guard::connect(&emitter, &Emitter::changed, &receiver, [&after] { ++after; });
        // The -1 makes the member slot and the plain lambda throw. The slots run within fire(), in
        // the order they were connected, so both counts are final when it returns.
        emitter.fire(-1, QStringLiteral("text"));
        QCOMPARE(mReported.size(), 1);
        QCOMPARE(after, 1);
    }

    void connectionEndsWithItsReceiver() {
        Emitter emitter;
        int calls = 0;
        {
            Receiver receiver;
            // The lambda never touches receiver, so only its role as the connection's receiver can
            // end the calls: the first fire() counts, the one after the block does not.
            Guard::connect(&emitter, &Emitter::changed, &receiver, [&calls] { ++calls; });
            emitter.fire(1, {});
        }
        emitter.fire(2, {});
        QCOMPARE(calls, 1);
    }

    void withoutHandlerTheErrorIsLogged() {
        Guard::setHandler({});
        // The expectation has to be in place before run() logs; Qt Test fails the test if the
        // message never comes. init() has installed a handler, hence the reset above.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("not reported.*std::runtime_error.*lost"));
        QVERIFY(!Guard::run([] { throw std::runtime_error("lost"); }));
    }
};

QTEST_GUILESS_MAIN(tst_guard)
#include "tst_guard.moc"
