#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zt::sqlite::detail {

// One worker thread that runs posted jobs one at a time, in the order posted.
class JobQueue {
public:
    JobQueue();
    // stop()
    ~JobQueue();
    JobQueue(const JobQueue &) = delete;
    JobQueue &operator=(const JobQueue &) = delete;

    // Any thread but the worker. A job must not throw.
    void post(std::function<void()> job);
    // Runs every job posted so far, then ends the worker and joins it; later
    // posts are dropped. Not from the worker itself.
    void stop();

private:
    void work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace zt::sqlite::detail
