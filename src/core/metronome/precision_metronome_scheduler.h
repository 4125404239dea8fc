#pragma once

#include "core/metronome/metronome_scheduler.h"
#include "core/metronome/timing_thread.h"

#include <QObject>

#include <functional>
#include <memory>

namespace zentrik {

// The click engine's scheduler: every chain of steps runs on the precise wait
// service (by default one TimingThread for the scheduler's life), and
// deliveries reach the UI thread through queued calls. When the service
// refuses a wait, the chain falls back to a precise Qt timer for the same
// delays, on the UI thread, so that pulses still come instead of stopping.
//
// Construct, schedule, cancel and destroy on the UI thread; deliver from a step.
class PrecisionMetronomeScheduler final : public MetronomeScheduler {
public:
    using WaitServiceFactory = std::function<std::unique_ptr<PreciseWaitService>()>;

    // The service is created lazily at the first wait; a factory that throws is
    // asked again at the next wait.
    explicit PrecisionMetronomeScheduler(WaitServiceFactory makeWaitService = defaultWaitService);
    ~PrecisionMetronomeScheduler() override;

    std::shared_ptr<MetronomeScheduledTask> schedule(Step step, std::chrono::microseconds delay) override;
    void deliver(std::function<void()> callback) override;

    static std::unique_ptr<PreciseWaitService> defaultWaitService();

private:
    PreciseWaitService *waitService();

    WaitServiceFactory _makeWaitService;
    std::unique_ptr<PreciseWaitService> _waitService;
    // Receives the queued deliveries on the UI thread.
    std::unique_ptr<QObject> _deliveryContext;
};

}  // namespace zentrik
