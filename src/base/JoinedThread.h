#pragma once

// A piece of work on a thread of its own that the one who started it waits
// for: the owner joins it (join(), or the destructor, also while an error
// unwinds the owner), so the work may use the owner's frame. An error the
// work raises is kept and raised again by join() on the owner's thread; the
// owner decides what becomes of it. A work that must report on the
// user-interface thread by itself catches its errors itself (Guard).
//
// The constructor raises std::system_error when the system refuses a
// thread; nothing runs then.

#include <chrono>
#include <functional>
#include <future>
#include <thread>

class JoinedThread {
public:
    explicit JoinedThread(std::function<void()> work);
    JoinedThread(JoinedThread&&) noexcept = default;
    JoinedThread& operator=(JoinedThread&&) = delete;
    JoinedThread(const JoinedThread&) = delete;
    JoinedThread& operator=(const JoinedThread&) = delete;
    // Waits for the work; an error it raised and nobody asked for is dropped.
    ~JoinedThread();

    // Whether the work has ended, after waiting at most `time` for it.
    bool waitFor(std::chrono::milliseconds time) const;
    // Waits for the work and raises its error here, once; later calls wait
    // for nothing.
    void join();

    // How threads are started (std::thread by default). Tests put one in
    // place that refuses threads as a process at its limit does; nullptr
    // puts the default back.
    using Start = std::thread (*)(std::function<void()> work);
    static void setStart(Start start);

private:
    std::future<void> m_ended;
    std::thread m_thread;
};
