#pragma once

// The moment a benchmark started a program, handed to the program in the
// environment, so that the program can time its own steps from the moment
// the benchmark's timer counts from (exec and the libraries' loading
// included). Header only, the C library alone.

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace Bench {

// The variable: the starter's monotonicNs() just before it started the
// process.
inline constexpr char kLaunchedAt[] = "PAWTRAIL_BENCH_LAUNCHED_NS";

// CLOCK_MONOTONIC in nanoseconds (the clock QElapsedTimer reads on Linux).
inline std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Milliseconds since the starter started this process; negative when it
// did not say.
inline double msSinceLaunch() {
    const char* launched = std::getenv(kLaunchedAt);
    if (!launched || !*launched)
        return -1;
    return double(monotonicNs() - std::strtoll(launched, nullptr, 10)) / 1e6;
}

} // namespace Bench
