/*
 * Measures how late a one-millisecond timer's ticks arrive while counting_ holds. It keeps the
 * longest gap and the thread's processor time since the first counting tick.
 */
#include "app/stall_watch.h"

#include <ctime>

namespace tq370 {
namespace {

constexpr std::chrono::milliseconds INTERVAL{1};

double threadCpuNowMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

StallWatch::StallWatch(std::function<bool()> counting) : counting_(std::move(counting)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(INTERVAL);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    last_ = std::chrono::steady_clock::now();
    timer_.start();
}

void StallWatch::tick() {
    const auto now = std::chrono::steady_clock::now();
    const Ms gap = now - last_;
    last_ = now;
    if (!counting_()) return;
    // The first counting tick only marks the start. Its gap may span uncounted time, so it is
    // dropped.
    if (!started_) {
        started_ = true;
        cpuAtStartMs_ = threadCpuNowMs();
        return;
    }
    longest_ = std::max(longest_, gap);
}

double StallWatch::threadCpuMs() const {
    return started_ ? threadCpuNowMs() - cpuAtStartMs_ : 0;
}

}  // namespace tq370
