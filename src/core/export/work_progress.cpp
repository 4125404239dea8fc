/*
 * Turns a worker's counters into a fraction and, on a timer, passes on only values that have
 * risen.
 */
#include "core/export/work_progress.h"

#include <algorithm>

namespace zentrik {

double WorkProgress::fraction() const {
    const std::int64_t total = _total.load(std::memory_order_relaxed);
    if (total < 0) return 0.0;
    if (total == 0) return 1.0;
    return std::clamp(static_cast<double>(_done.load(std::memory_order_relaxed)) / static_cast<double>(total),
                      0.0, 1.0);
}

ProgressPoller::ProgressPoller(zt::async::TimerFactory &timers, std::chrono::milliseconds interval,
                               Reader read, Listener onProgress)
    : _read(std::move(read)), _onProgress(std::move(onProgress)), _timer(timers.createPeriodic()) {
    // The timer is the last member, so it is destroyed before the callbacks its ticks use.
    _timer->start(interval, [this] { tick(); });
}

void ProgressPoller::tick() {
    const double value = _read();
    // Readings of 0, 0.4, 0.4 and 1 report only 0.4 and 1.
    if (value <= _reported) return;
    _reported = value;
    _onProgress(value);
}

}  // namespace zentrik
