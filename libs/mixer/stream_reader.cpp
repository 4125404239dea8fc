/*
 * Tops up a set of streams from one background thread. Each round copies the weak list under the
 * mutex, fills the streams with the mutex released, drops those finished or freed, then sleeps for
 * a period or until woken. The mutex guards the list and the stop flag.
 */
#include "mixer/stream_reader.h"

#include "mixer/audio_stream.h"

#include "log/logger.h"

namespace zt::mixer {
namespace {

const log::Logger &logger() {
    static const log::Logger instance("StreamReader");
    return instance;
}

}  // namespace

StreamReader::StreamReader(std::chrono::milliseconds period) : _period(period) {}

StreamReader::~StreamReader() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    // Joinable only once add() has been called. The thread uses the other members, so it must end
    // before they go.
    if (_thread.joinable()) _thread.join();
}

void StreamReader::add(const std::shared_ptr<AudioStream> &stream) {
    {
        const std::lock_guard lock(_mutex);
        _streams.push_back(stream);
        if (!_thread.joinable()) _thread = std::thread([this] { run(); });
    }
    _wake.notify_all();
}

std::size_t StreamReader::streamCount() const {
    const std::lock_guard lock(_mutex);
    return _streams.size();
}

void StreamReader::run() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        lock.unlock();
        fillAll();
        lock.lock();
        // A notify that lands during a pass finds nobody waiting; the timeout then bounds the
        // delay to one period.
        _wake.wait_for(lock, _period);
    }
}

void StreamReader::fillAll() {
    std::vector<std::weak_ptr<AudioStream>> streams;
    {
        const std::lock_guard lock(_mutex);
        streams = _streams;
    }
    // Decoding runs without the lock, so that add() never waits on the disk.
    for (const auto &weak : streams) {
        const auto stream = weak.lock();
        if (!stream) continue;
        try {
            stream->fill();
        } catch (const std::exception &error) {
            logger().warning("A streamed audio file could not be read to its end; its voice ends early.",
                             error.what());
        }
    }
    const std::lock_guard lock(_mutex);
    // Prunes the live list, not the copy, so streams added during the pass are not lost.
    std::erase_if(_streams, [](const std::weak_ptr<AudioStream> &weak) {
        const auto stream = weak.lock();
        return !stream || stream->finished();
    });
}

}  // namespace zt::mixer
