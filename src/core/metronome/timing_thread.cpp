#include "core/metronome/timing_thread.h"

#include <pthread.h>
#include <sched.h>

namespace zentrik {

using namespace std::chrono_literals;

TimingThread::TimingThread() : _thread([this] { run(); }) {}

TimingThread::~TimingThread() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
}

PreciseWaitService::WaitId TimingThread::start(std::chrono::microseconds delay, OnDue onDue) {
    const auto due = Clock::now() + delay;
    WaitId id = 0;
    {
        std::lock_guard lock(_mutex);
        id = _nextId++;
        _waits.emplace(Key{due, id}, std::move(onDue));
        _dueById.emplace(id, due);
    }
    _changed.notify_all();
    return id;
}

void TimingThread::cancel(WaitId id) {
    std::unique_lock lock(_mutex);
    // A wait whose onDue is running right now is waited for, so that nothing of
    // it runs after cancel, and it is not due again.
    if (_running == id) {
        _ending = id;
        _ran.wait(lock, [&] { return _running != id; });
    }
    const auto found = _dueById.find(id);
    if (found == _dueById.end()) return;
    _waits.erase(Key{found->second, id});
    _dueById.erase(found);
    _changed.notify_all();
}

void TimingThread::raisePriority() {
    // Real-time scheduling needs privileges that a desktop user may not have; the
    // waits stay correct at normal priority, only less punctual under load.
    sched_param parameters{};
    parameters.sched_priority = sched_get_priority_max(SCHED_FIFO) / 2;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters);
}

void TimingThread::run() {
    raisePriority();
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (_waits.empty()) {
            _changed.wait(lock);
            continue;
        }
        const auto [key, ignored] = *_waits.begin();
        const auto remaining = std::chrono::duration_cast<std::chrono::microseconds>(key.due - Clock::now());
        if (remaining > 2000us) {
            // Wakes early when a wait is added or cancelled.
            _changed.wait_for(lock, std::chrono::milliseconds((remaining.count() - 1000) / 1000));
            continue;
        }
        if (remaining > 200us) {
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
            continue;
        }
        if (remaining > 0us) {
            lock.unlock();
            while (Clock::now() < key.due) {
                // Spin: the last 200 µs are too short for the scheduler to wake us in time.
            }
            lock.lock();
            continue;  // re-check: the wait may have been cancelled meanwhile
        }
        auto onDue = std::move(_waits.begin()->second);
        _waits.erase(_waits.begin());
        _dueById.erase(key.id);
        _running = key.id;
        lock.unlock();
        std::optional<std::chrono::microseconds> again;
        try {
            again = onDue();
        } catch (...) {
            again.reset();  // a failing wait ends; the thread serves the others
        }
        lock.lock();
        if (again && _ending != key.id) {
            const auto due = Clock::now() + *again;
            _waits.emplace(Key{due, key.id}, std::move(onDue));
            _dueById.emplace(key.id, due);
        }
        _running = 0;
        _ending = 0;
        _ran.notify_all();
    }
}

}  // namespace zentrik
