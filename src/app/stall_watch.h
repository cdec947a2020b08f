#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace tq370 {

// How long the user-interface thread stays away from its event loop: a timer asked to
// tick every millisecond notes how late each tick comes, while counting() holds. For
// measurements (tq370 --report-timing); UI thread only.
class StallWatch : public QObject {
public:
    explicit StallWatch(std::function<bool()> counting);

    // The longest time between two ticks (a busy machine's scheduling counts too), and
    // the thread's processor time since counting began, painting included (and the
    // ticks' own small share).
    double longestMs() const { return longest_.count(); }
    double threadCpuMs() const;
    // No more ticks (they would cost the idle program its own figures).
    void stop() { timer_.stop(); }

private:
    using Ms = std::chrono::duration<double, std::milli>;
    void tick();

    std::function<bool()> counting_;
    QTimer timer_;
    std::chrono::steady_clock::time_point last_;
    Ms longest_{0};
    bool started_ = false;
    double cpuAtStartMs_ = 0;
};

}  // namespace tq370
