#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zt::mixer {
class AudioFileSource;
}

namespace zentrik {

// Float samples with their rate and channel count, interleaved by frame:
// channel c of frame k is sample k x channelCount + c. Immutable; copies and
// views share one sample array, which is never changed once built.
//
// A streamed clip holds no samples: its frames are an audio file's, decoded
// at 44,100 Hz stereo as they are read (the export's mix reads a backing
// track so, block by block, instead of holding it whole). Views of it are
// ranges of the file's frames.
class ExportAudioClip {
public:
    ExportAudioClip(std::vector<float> samples, std::int64_t sampleRate, std::int64_t channelCount);

    // The file's frames at 44,100 Hz stereo, as many as the source expects.
    static ExportAudioClip streamed(std::shared_ptr<const zt::mixer::AudioFileSource> source);

    // A clip in memory; a streamed clip has none (std::logic_error).
    std::span<const float> samples() const;
    std::int64_t sampleRate() const { return _sampleRate; }
    std::int64_t channelCount() const { return _channelCount; }
    std::int64_t sampleCount() const { return static_cast<std::int64_t>(_size); }
    // Whole frames only: a trailing partial frame does not count.
    std::int64_t frameCount() const;

    bool isStreamed() const { return _source != nullptr; }
    // A streamed clip's file, and the frame of it where the clip begins.
    const std::shared_ptr<const zt::mixer::AudioFileSource> &source() const { return _source; }
    std::int64_t firstFrame() const;

    // A clip over `sampleCount` samples from `firstSample`, sharing this
    // clip's array or file. The range must lie inside the clip
    // (std::out_of_range).
    ExportAudioClip view(std::int64_t firstSample, std::int64_t sampleCount) const;

private:
    ExportAudioClip(std::shared_ptr<const std::vector<float>> storage,
                    std::shared_ptr<const zt::mixer::AudioFileSource> source, std::size_t offset,
                    std::size_t size, std::int64_t sampleRate, std::int64_t channelCount);

    std::shared_ptr<const std::vector<float>> _storage;
    std::shared_ptr<const zt::mixer::AudioFileSource> _source;
    std::size_t _offset;
    std::size_t _size;
    std::int64_t _sampleRate;
    std::int64_t _channelCount;
};

}  // namespace zentrik
