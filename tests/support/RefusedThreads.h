#pragma once

// Thread starts that the system refuses, as it does when a process has used
// up its threads: while an object lives, every JoinedThread from the
// `refuseFrom`th start on (counted from 0) is refused with std::system_error;
// -1 refuses none but still counts the starts.

#include "base/JoinedThread.h"

#include <atomic>
#include <system_error>
#include <thread>

class RefusedThreads {
public:
    explicit RefusedThreads(int refuseFrom) {
        s_refuseFrom = refuseFrom;
        s_starts = 0;
        JoinedThread::setStart(&start);
    }
    ~RefusedThreads() { JoinedThread::setStart(nullptr); }
    RefusedThreads(const RefusedThreads&) = delete;
    RefusedThreads& operator=(const RefusedThreads&) = delete;

    // The starts asked for, the refused ones among them.
    int starts() const { return s_starts; }

private:
    static std::thread start(std::function<void()> work) {
        if (s_starts++ >= s_refuseFrom && s_refuseFrom >= 0)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(work));
    }

    static inline std::atomic<int> s_refuseFrom{-1};
    static inline std::atomic<int> s_starts{0};
};
