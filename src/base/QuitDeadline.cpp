#include "base/QuitDeadline.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace {

// Nothing here has a destructor that the end of the process would run while
// the thread still reads it: plain storage, a semaphore never destroyed, and
// a mutex whose destructor does nothing.
sem_t gStarted;
std::atomic_bool gArmed{false};
static_assert(std::atomic_bool::is_always_lock_free);
std::atomic<long long> gMilliseconds{QuitDeadline::kTime.count()};

std::mutex gLineLock;
char gLine[2048];
std::size_t gLineSize = 0;

void writeAll(const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(STDERR_FILENO, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes += written;
        size -= std::size_t(written);
    }
}

void keep() {
    while (::sem_wait(&gStarted) != 0) {
        if (errno != EINTR)
            return; // no deadline to keep
    }
    const long long milliseconds = gMilliseconds.load();
    timespec until{};
    ::clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += time_t(milliseconds / 1000);
    until.tv_nsec += long(milliseconds % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_nsec -= 1000000000L;
        ++until.tv_sec;
    }
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    // The window's thread holds the lock only to copy a line; should it have
    // stopped there, the line goes unsaid rather than the end wait.
    char line[sizeof gLine];
    std::size_t size = 0;
    for (int tries = 0; tries < 100; ++tries) {
        if (gLineLock.try_lock()) {
            size = gLineSize;
            std::memcpy(line, gLine, size);
            gLineLock.unlock();
            break;
        }
        const timespec pause{0, 2000000L};
        ::nanosleep(&pause, nullptr);
    }
    writeAll(line, size);
    ::_exit(QuitDeadline::kExitCode);
}

} // namespace

namespace QuitDeadline {

bool arm(const QByteArray& line) {
    record(line);
    if (gArmed.load())
        return true;
    if (::sem_init(&gStarted, 0, 0) != 0)
        return false;
    try {
        std::thread([] {
            try {
                keep();
            } catch (...) {
                ::_exit(kExitCode);
            }
        }).detach();
    } catch (...) {
        return false; // no thread to be had
    }
    gArmed.store(true);
    return true;
}

void start() noexcept {
    if (gArmed.load())
        ::sem_post(&gStarted);
}

void record(const QByteArray& line) {
    const std::lock_guard<std::mutex> lock(gLineLock);
    gLineSize = std::min(std::size_t(line.size()), sizeof gLine);
    std::memcpy(gLine, line.constData(), gLineSize);
    if (gLineSize == sizeof gLine)
        gLine[gLineSize - 1] = '\n';
}

void setTime(std::chrono::milliseconds time) {
    gMilliseconds.store(time.count());
}

std::chrono::milliseconds time() {
    return std::chrono::milliseconds(gMilliseconds.load());
}

} // namespace QuitDeadline
