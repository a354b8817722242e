// What the window benchmarks report of a series of timings: the calling thread's own CPU time (which a
// shared machine does not stretch by the time the thread waited for a core), median, 99th percentile and
// worst.
#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

namespace korvane::bench {

// The calling thread's CPU time, in milliseconds.
inline double thread_cpu_ms() {
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double worst(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

// The value that 99 in 100 stay at or under: beside the worst, which on a shared machine is often one
// switch that another process held up.
inline double p99(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

}  // namespace korvane::bench
