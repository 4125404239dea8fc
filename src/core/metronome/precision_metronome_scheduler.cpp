#include "core/metronome/precision_metronome_scheduler.h"

#include "async/guarded.h"
#include "core/errors.h"
#include "log/logger.h"

#include <QTimer>

#include <optional>

namespace zentrik {
namespace {

const zt::log::Logger &logger() {
    static const zt::log::Logger instance("PrecisionMetronomeScheduler");
    return instance;
}

std::chrono::milliseconds timerDelay(std::chrono::microseconds delay) {
    return std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, std::chrono::microseconds(0)));
}

// A chain on the wait service; its state is read and written on the UI thread only.
class WaitServiceTask final : public MetronomeScheduledTask {
public:
    WaitServiceTask(PreciseWaitService &service, PreciseWaitService::WaitId id)
        : _service(service), _id(id) {}

    void cancel() override {
        if (std::exchange(_cancelled, true)) return;
        _service.cancel(_id);
    }

private:
    PreciseWaitService &_service;
    PreciseWaitService::WaitId _id;
    bool _cancelled = false;
};

// A chain on a Qt timer of the UI thread, when the wait service refused it.
class TimerTask final : public MetronomeScheduledTask {
public:
    TimerTask(MetronomeScheduler::Step step, std::chrono::microseconds delay, QObject *context)
        : _step(std::move(step)) {
        _timer.setTimerType(Qt::PreciseTimer);
        _timer.setSingleShot(true);
        QObject::connect(&_timer, &QTimer::timeout, context, zt::async::guarded([this] {
            if (const auto again = _step()) _timer.start(timerDelay(*again));
        }));
        _timer.start(timerDelay(delay));
    }

    void cancel() override { _timer.stop(); }

private:
    MetronomeScheduler::Step _step;
    QTimer _timer;
};

}  // namespace

PrecisionMetronomeScheduler::PrecisionMetronomeScheduler(WaitServiceFactory makeWaitService)
    : _makeWaitService(std::move(makeWaitService)), _deliveryContext(std::make_unique<QObject>()) {}

PrecisionMetronomeScheduler::~PrecisionMetronomeScheduler() {
    // The wait service goes first (its thread is joined), so nothing delivers
    // any more; deleting the context then drops deliveries still queued.
    _waitService.reset();
    _deliveryContext.reset();
}

std::unique_ptr<PreciseWaitService> PrecisionMetronomeScheduler::defaultWaitService() {
    return std::make_unique<TimingThread>();
}

PreciseWaitService *PrecisionMetronomeScheduler::waitService() {
    if (!_waitService) _waitService = _makeWaitService();
    return _waitService.get();
}

std::shared_ptr<MetronomeScheduledTask> PrecisionMetronomeScheduler::schedule(
    Step step, std::chrono::microseconds delay) {
    try {
        PreciseWaitService &service = *waitService();
        const auto id = service.start(delay, step);
        return std::make_shared<WaitServiceTask>(service, id);
    } catch (...) {
        logger().severe("Isolate spawn failed synchronously.", errorText(std::current_exception()));
        return std::make_shared<TimerTask>(std::move(step), delay, _deliveryContext.get());
    }
}

void PrecisionMetronomeScheduler::deliver(std::function<void()> callback) {
    QMetaObject::invokeMethod(_deliveryContext.get(), zt::async::guarded(std::move(callback)),
                              Qt::QueuedConnection);
}

}  // namespace zentrik
