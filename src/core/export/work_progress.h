#pragma once

#include "async/timer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace zentrik {

// How far work on another thread (a mix, a file being written) has got: the
// worker sets the whole amount and adds what it has done, any thread reads
// the fraction. Lock-free; never allocates.
class WorkProgress {
public:
    void setTotal(std::int64_t units) { _total.store(units, std::memory_order_relaxed); }
    void advance(std::int64_t units) { _done.fetch_add(units, std::memory_order_relaxed); }
    // From 0 to 1: 0 until the total is set, 1 for work of no units.
    double fraction() const;

private:
    std::atomic<std::int64_t> _done{0};
    // Negative until set.
    std::atomic<std::int64_t> _total{-1};
};

// Reads a fraction at every tick of a periodic timer while it runs, and
// reports it when it has risen since the last report, so a listener on the UI
// thread follows work done on another thread without the worker waking it.
class ProgressPoller {
public:
    using Reader = std::function<double()>;
    using Listener = std::function<void(double)>;

    ProgressPoller(zt::async::TimerFactory &timers, std::chrono::milliseconds interval, Reader read,
                   Listener onProgress);
    ProgressPoller(const ProgressPoller &) = delete;
    ProgressPoller &operator=(const ProgressPoller &) = delete;
    // Stops the timer.
    ~ProgressPoller() = default;

private:
    void tick();

    Reader _read;
    Listener _onProgress;
    double _reported = 0.0;
    std::unique_ptr<zt::async::Timer> _timer;
};

}  // namespace zentrik
