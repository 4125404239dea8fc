#pragma once

#include "core/metronome/metronome_scheduler.h"
#include "core/metronome/timing_thread.h"

#include <QObject>

#include <functional>
#include <memory>

namespace zentrik {

// The click engine's scheduler: every wait is taken by the precise wait service
// (by default one TimingThread for the scheduler's life) and its end is delivered
// to the UI thread through a queued call. When the service refuses a wait, the
// wait falls back to a precise Qt timer for the same delay, so pulses stay on the
// grid instead of firing at once.
//
// Construct, use and destroy on the UI thread.
class PrecisionMetronomeScheduler final : public MetronomeScheduler {
public:
    using WaitServiceFactory = std::function<std::unique_ptr<PreciseWaitService>()>;

    // The service is created lazily at the first wait; a factory that throws is
    // asked again at the next wait.
    explicit PrecisionMetronomeScheduler(WaitServiceFactory makeWaitService = defaultWaitService);
    ~PrecisionMetronomeScheduler() override;

    std::shared_ptr<MetronomeScheduledTask> schedule(std::function<void()> callback,
                                                     std::chrono::microseconds delay) override;

    static std::unique_ptr<PreciseWaitService> defaultWaitService();

private:
    PreciseWaitService *waitService();

    WaitServiceFactory _makeWaitService;
    std::unique_ptr<PreciseWaitService> _waitService;
    // Receives the queued deliveries on the UI thread.
    std::unique_ptr<QObject> _deliveryContext;
};

}  // namespace zentrik
