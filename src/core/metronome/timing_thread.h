#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace zentrik {

// Precise waits, taken by a service that may refuse them (then it throws).
class PreciseWaitService {
public:
    using WaitId = std::uint64_t;
    // Answers the delay until it is due again, or none when the wait ends.
    using OnDue = std::function<std::optional<std::chrono::microseconds>()>;
    virtual ~PreciseWaitService() = default;
    // Any thread. onDue runs on the service's own thread when the delay has
    // passed, and again after each delay it answers; it must return quickly.
    // Throws when the wait cannot be taken.
    virtual WaitId start(std::chrono::microseconds delay, OnDue onDue) = 0;
    // Any thread but the service's own. After it returns, onDue of that wait
    // is not running and never runs again.
    virtual void cancel(WaitId id) = 0;
};

// One persistent, high-priority thread that performs every wait: it sleeps
// coarsely while more than 2 ms remain (waking about 1 ms early), yields until
// 200 µs remain and spins the rest, then runs the wait's onDue. Waits are kept
// in due order; cancelling wakes the thread. An onDue that throws ends its
// wait.
class TimingThread final : public PreciseWaitService {
public:
    TimingThread();  // starts the thread; throws std::system_error when it cannot
    ~TimingThread() override;
    TimingThread(const TimingThread &) = delete;
    TimingThread &operator=(const TimingThread &) = delete;

    WaitId start(std::chrono::microseconds delay, OnDue onDue) override;
    void cancel(WaitId id) override;

private:
    using Clock = std::chrono::steady_clock;
    struct Key {
        Clock::time_point due;
        WaitId id;
        auto operator<=>(const Key &) const = default;
    };

    void run();
    void raisePriority();

    std::mutex _mutex;
    std::condition_variable _changed;
    std::map<Key, OnDue> _waits;
    std::map<WaitId, Clock::time_point> _dueById;
    WaitId _nextId = 1;
    WaitId _running = 0;  // the wait whose onDue is being run, 0 for none
    WaitId _ending = 0;   // the running wait that is cancelled, 0 for none
    std::condition_variable _ran;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace zentrik
