/*
 * Turns a delay and a callback into a running one-shot timer, owned by the task that is handed
 * back.
 */
#include "features/metronome/tap_tempo_reset_scheduler.h"

namespace zentrik {
namespace {

class TimerTapTempoResetTask final : public TapTempoResetTask {
public:
    explicit TimerTapTempoResetTask(std::unique_ptr<zt::async::Timer> timer) : _timer(std::move(timer)) {}
    void cancel() override { _timer->stop(); }

private:
    std::unique_ptr<zt::async::Timer> _timer;
};

}  // namespace

std::unique_ptr<TapTempoResetTask> SystemTapTempoResetScheduler::schedule(std::chrono::microseconds delay,
                                                                          std::function<void()> callback) {
    auto timer = _timers.createOneShot();
    timer->start(delay, std::move(callback));
    // The task is the timer's only owner, so the caller must keep it for as long as the reset
    // should stay pending.
    return std::make_unique<TimerTapTempoResetTask>(std::move(timer));
}

}  // namespace zentrik
