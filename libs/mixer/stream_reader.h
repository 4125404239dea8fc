#pragma once

// The reader thread of streamed voices: keeps every AudioStream it was given
// filled ahead of the audio thread, a few times per ring's length, until the
// stream's file has ended or nobody else holds the stream any more. It holds
// streams weakly, so that a stream is freed by whoever lets it go last (the
// mixer, once its voice has ended), never by the audio thread.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zt::mixer {

class AudioStream;

class StreamReader {
public:
    // `period`: how often it tops the streams up; a ring must hold several
    // periods' worth of frames.
    explicit StreamReader(std::chrono::milliseconds period = std::chrono::milliseconds(10));
    // Joins the thread.
    ~StreamReader();
    StreamReader(const StreamReader &) = delete;
    StreamReader &operator=(const StreamReader &) = delete;

    // Any thread: keeps the stream filled from now on; starts the thread on
    // first use.
    void add(const std::shared_ptr<AudioStream> &stream);
    // Any thread: the streams it still fills.
    std::size_t streamCount() const;

private:
    void run();
    // One pass over the streams; drops those that have ended or been let go.
    void fillAll();

    const std::chrono::milliseconds _period;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<std::weak_ptr<AudioStream>> _streams;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace zt::mixer
