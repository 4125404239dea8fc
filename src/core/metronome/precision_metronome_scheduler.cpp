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

// A wait in flight. Its state is read and written on the UI thread only.
class PrecisionScheduledTask final : public MetronomeScheduledTask,
                                     public std::enable_shared_from_this<PrecisionScheduledTask> {
public:
    explicit PrecisionScheduledTask(std::function<void()> callback) : _callback(std::move(callback)) {}

    void attachWait(PreciseWaitService &service, PreciseWaitService::WaitId id) {
        _service = &service;
        _waitId = id;
    }

    void attachTimer(std::unique_ptr<QTimer> timer) { _timer = std::move(timer); }

    void fire() {
        if (_done) return;
        _done = true;
        _timer.reset();
        _waitId.reset();
        const auto callback = std::move(_callback);
        callback();
    }

    void cancel() override {
        if (_done) return;
        _done = true;
        if (_service && _waitId) _service->cancel(*_waitId);
        _waitId.reset();
        _timer.reset();
        _callback = nullptr;
    }

private:
    std::function<void()> _callback;
    PreciseWaitService *_service = nullptr;
    std::optional<PreciseWaitService::WaitId> _waitId;
    std::unique_ptr<QTimer> _timer;
    bool _done = false;  // fired or cancelled
};

}  // namespace

PrecisionMetronomeScheduler::PrecisionMetronomeScheduler(WaitServiceFactory makeWaitService)
    : _makeWaitService(std::move(makeWaitService)), _deliveryContext(std::make_unique<QObject>()) {}

PrecisionMetronomeScheduler::~PrecisionMetronomeScheduler() {
    // The wait service goes first (its thread is joined), so nothing posts to the
    // context any more; deleting the context then drops deliveries still queued.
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
    std::function<void()> callback, std::chrono::microseconds delay) {
    auto task = std::make_shared<PrecisionScheduledTask>(std::move(callback));
    const std::weak_ptr<PrecisionScheduledTask> weakTask = task;
    QObject *const context = _deliveryContext.get();
    const auto fireOnUiThread = [weakTask] {
        if (const auto pending = weakTask.lock()) pending->fire();
    };
    try {
        PreciseWaitService &service = *waitService();
        const auto id = service.start(delay, [context, fireOnUiThread] {
            QMetaObject::invokeMethod(context, zt::async::guarded(fireOnUiThread), Qt::QueuedConnection);
        });
        task->attachWait(service, id);
    } catch (...) {
        logger().severe("Isolate spawn failed synchronously.", errorText(std::current_exception()));
        auto timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &QTimer::timeout, _deliveryContext.get(),
                         zt::async::guarded(fireOnUiThread));
        timer->start(
            std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, std::chrono::microseconds(0))));
        task->attachTimer(std::move(timer));
    }
    return task;
}

}  // namespace zentrik
