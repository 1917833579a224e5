// A thread that its owner joins: the owner waits for it (also while an
// error unwinds the owner), the work's error is raised on the owner's thread
// at the join and only there, and a thread the system refuses runs nothing.

#include "base/JoinedThread.h"

#include "Patience.h"
#include "RefusedThreads.h"

#include <QTest>

#include <atomic>
#include <stdexcept>
#include <system_error>

using namespace std::chrono_literals;

class tst_joined_thread : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The work's error comes out of join() on the owner's thread, once; a
    // work that ended well joins quietly.
    void errorRaisedAtTheJoin() {
        std::thread::id ranOn;
        JoinedThread failing([&] {
            ranOn = std::this_thread::get_id();
            throw std::runtime_error("the work failed");
        });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, failing.join());
        QVERIFY(ranOn != std::this_thread::get_id());
        failing.join(); // raised once
        QVERIFY(failing.waitFor(0ms));

        bool ran = false;
        JoinedThread fine([&] { ran = true; });
        fine.join();
        QVERIFY(ran);
    }

    // waitFor answers whether the work has ended; the work here waits for
    // the test to let it go.
    void waitForAnswersWhetherTheWorkEnded() {
        std::promise<void> letGo;
        std::shared_future<void> go = letGo.get_future().share();
        JoinedThread waiting([go] { go.wait(); });
        QVERIFY(!waiting.waitFor(0ms));
        QVERIFY(!waiting.waitFor(10ms));
        letGo.set_value();
        WAIT_VERIFY(waiting.waitFor(100ms)); // as long as the work takes to end
        waiting.join();
    }

    // The owner's frame outlives the work: the destructor waits, also when
    // an error leaves the frame, and an error of the work nobody asked for
    // is dropped there.
    void theOwnerWaitsForTheWork() {
        std::atomic<int> ended{0};
        {
            JoinedThread late([&] {
                std::this_thread::sleep_for(30ms);
                ++ended;
            });
        }
        QCOMPARE(ended.load(), 1);
        try {
            JoinedThread late([&] {
                std::this_thread::sleep_for(30ms);
                ++ended;
                throw std::runtime_error("not asked for");
            });
            throw std::logic_error("the owner's own error");
        } catch (const std::logic_error&) {
            QCOMPARE(ended.load(), 2);
        }
    }

    // A thread the system refuses: the constructor says so and the work
    // never runs.
    void aRefusedThreadRunsNothing() {
        const RefusedThreads refused(0);
        bool ran = false;
        QVERIFY_THROWS_EXCEPTION(std::system_error, JoinedThread([&] { ran = true; }));
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(tst_joined_thread)
#include "tst_joined_thread.moc"
