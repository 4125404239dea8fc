#pragma once

// One pass over an audio file for one voice, in fixed memory whatever the
// file's length: a ring of stereo frames that a reader thread keeps filled
// ahead (fill) and the audio thread drains (the read side). The audio side
// never blocks, allocates or touches the file; when the reader has fallen
// behind it finds fewer frames than it asked for, and the voice plays a gap
// instead of waiting.
//
// Threads. The constructor decodes the first frames (the preroll) on the
// thread that makes the stream, so that a voice of it can start at once;
// afterwards fill() belongs to one reader thread at a time and the read side
// to the audio thread. Between them only two frame counters and the end flag
// travel, as atomics.

#include "mixer/audio_file_reader.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace zt::mixer {

class AudioStream {
public:
    // Blocks: reads `file` as stereo at `sampleRate` from frame `startFrame`
    // of that rate into a ring of `capacityFrames` and decodes the first
    // `prerollFrames` (at most the capacity). Error when the file cannot be
    // read.
    AudioStream(std::shared_ptr<const AudioFileSource> file, int sampleRate, std::int64_t startFrame,
                std::int64_t capacityFrames, std::int64_t prerollFrames);
    AudioStream(const AudioStream &) = delete;
    AudioStream &operator=(const AudioStream &) = delete;

    // Reader thread: decodes until the ring is full or the file has ended.
    // Error when decoding fails; the stream is then finished (a voice plays
    // what was decoded and ends).
    void fill();
    // Any thread: the file's last frame is in the ring.
    bool finished() const noexcept { return _finished.load(std::memory_order_acquire); }

    // Audio thread: the decoded frames not yet read.
    std::int64_t available() const noexcept;
    // Audio thread: the next decoded frames, in one piece: up to `frames` of
    // them (fewer where the ring wraps or the reader has not come so far).
    // They stay valid until consume().
    const float *peek(std::int64_t frames, std::int64_t &count) const noexcept;
    // Audio thread: `frames` (at most available()) have been read.
    void consume(std::int64_t frames) noexcept;

private:
    // Decodes into the ring's free space: all of it, or up to `limit` frames.
    void decode(std::int64_t limit);

    // Held, so that a converted file's temporary copy outlives its reader.
    std::shared_ptr<const AudioFileSource> _file;
    std::unique_ptr<AudioFileReader> _reader;
    std::vector<float> _ring;  // interleaved stereo
    const std::int64_t _capacity;
    // Frames written and read since the start; written - read is what the ring holds.
    std::atomic<std::int64_t> _written{0};
    std::atomic<std::int64_t> _read{0};
    std::atomic<bool> _finished{false};
};

}  // namespace zt::mixer
