#include "base/QuitSignal.h"

#include <atomic>

namespace {

// Written by a signal handler: a lock-free atomic is safe there.
std::atomic_bool gArrived{false};
static_assert(std::atomic_bool::is_always_lock_free);

} // namespace

namespace QuitSignal {

void note() noexcept {
    gArrived.store(true, std::memory_order_relaxed);
}

bool arrived() noexcept {
    return gArrived.load(std::memory_order_relaxed);
}

} // namespace QuitSignal
