/*
 * Passes jobs from posting threads to a worker through a deque. One mutex guards both the deque
 * and the stop flag, so a job is either queued before the stop and still run, or dropped.
 */
#include "sqlite/job_queue.h"

#include <utility>

namespace zt::sqlite::detail {

// _thread is the last member declared, so everything work() touches exists before the worker
// starts.
JobQueue::JobQueue() : _thread([this] { work(); }) {}

JobQueue::~JobQueue() {
    stop();
}

void JobQueue::post(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void JobQueue::stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    if (_thread.joinable()) _thread.join();
}

void JobQueue::work() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_jobs.empty()) return;  // stopping, and drained
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Runs with the mutex released, so a long job does not hold up post().
        job();
    }
}

}  // namespace zt::sqlite::detail
