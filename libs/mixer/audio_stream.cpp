/*
 * Moves decoded frames from a file reader into a ring and hands them out by pointer, without a
 * lock. The constructor and fill() both go through decode(), which advances _written; the draining
 * side calls peek() and then consume(), which advances _read. Neither count is wrapped: a position
 * in the ring is the count modulo the capacity.
 */
#include "mixer/audio_stream.h"

#include "mixer/error.h"

#include <algorithm>
#include <limits>

namespace zt::mixer {

AudioStream::AudioStream(std::shared_ptr<const AudioFileSource> file, int sampleRate, std::int64_t startFrame,
                         std::int64_t capacityFrames, std::int64_t prerollFrames)
    : _file(std::move(file)),
      _reader(_file->reader(sampleRate)),
      _ring(static_cast<std::size_t>(std::max<std::int64_t>(capacityFrames, 1)) * 2),
      _capacity(std::max<std::int64_t>(capacityFrames, 1)) {
    if (startFrame > 0) _reader->seek(startFrame);
    decode(std::max<std::int64_t>(prerollFrames, 1));
}

void AudioStream::fill() {
    decode(std::numeric_limits<std::int64_t>::max());
}

void AudioStream::decode(std::int64_t limit) {
    if (finished()) return;
    std::int64_t decoded = 0;
    try {
        while (decoded < limit) {
            const std::int64_t written = _written.load(std::memory_order_relaxed);
            const std::int64_t free = _capacity - (written - _read.load(std::memory_order_acquire));
            if (free <= 0) return;
            const std::int64_t at = written % _capacity;
            // One piece: up to the ring's end.
            const std::int64_t wanted = std::min({free, _capacity - at, limit - decoded});
            const std::int64_t got = _reader->read(_ring.data() + 2 * at, wanted);
            // Published only after the samples are in the ring, so whoever sees the new count
            // through available() also sees the frames.
            if (got > 0) _written.store(written + got, std::memory_order_release);
            decoded += got;
            if (got < wanted) break;
        }
    } catch (...) {
        _finished.store(true, std::memory_order_release);
        throw;
    }
    // Reached with a short read only at the end of the file. A full ring returns earlier, and
    // hitting the limit exactly leaves the flag unset.
    if (decoded < limit) _finished.store(true, std::memory_order_release);
}

std::int64_t AudioStream::available() const noexcept {
    return _written.load(std::memory_order_acquire) - _read.load(std::memory_order_relaxed);
}

const float *AudioStream::peek(std::int64_t frames, std::int64_t &count) const noexcept {
    const std::int64_t read = _read.load(std::memory_order_relaxed);
    // With capacity 8, 6 frames read and 5 available, at is 6 and at most 2 frames come back; the
    // next peek starts at 0.
    const std::int64_t at = read % _capacity;
    count = std::max<std::int64_t>(0, std::min({frames, available(), _capacity - at}));
    return _ring.data() + 2 * at;
}

void AudioStream::consume(std::int64_t frames) noexcept {
    _read.store(_read.load(std::memory_order_relaxed) + frames, std::memory_order_release);
}

}  // namespace zt::mixer
