/*
 * Runs a function on its own thread and passes its end, normal or by exception, through a promise
 * to the future that waitFor() watches and join() empties.
 */
#include "base/JoinedThread.h"

#include <memory>

namespace {

JoinedThread::Start gStart = nullptr;

} // namespace

JoinedThread::JoinedThread(std::function<void()> work) {
    // Shared because std::function needs a callable it can copy, and a promise can only be moved.
    auto ended = std::make_shared<std::promise<void>>();
    m_ended = ended->get_future();
    std::function<void()> body = [work = std::move(work), ended] {
        try {
            work();
            ended->set_value();
        } catch (...) {
            ended->set_exception(std::current_exception());
        }
    };
    m_thread = gStart ? gStart(std::move(body)) : std::thread(std::move(body));
}

JoinedThread::~JoinedThread() {
    if (m_thread.joinable())
        m_thread.join();
}

bool JoinedThread::waitFor(std::chrono::milliseconds time) const {
    return !m_ended.valid() || m_ended.wait_for(time) == std::future_status::ready;
}

void JoinedThread::join() {
    if (m_thread.joinable())
        m_thread.join();
    // get() leaves the future invalid, so a second join() skips this and waitFor() answers true.
    if (m_ended.valid())
        m_ended.get();
}

void JoinedThread::setStart(Start start) {
    gStart = start;
}
