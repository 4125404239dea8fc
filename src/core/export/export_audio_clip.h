#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zentrik {

// Float samples with their rate and channel count, interleaved by frame:
// channel c of frame k is sample k x channelCount + c. Immutable; copies and
// views share one sample array, which is never changed once built.
class ExportAudioClip {
public:
    ExportAudioClip(std::vector<float> samples, std::int64_t sampleRate, std::int64_t channelCount);

    std::span<const float> samples() const { return {_storage->data() + _offset, _size}; }
    std::int64_t sampleRate() const { return _sampleRate; }
    std::int64_t channelCount() const { return _channelCount; }
    // Whole frames only: a trailing partial frame does not count.
    std::int64_t frameCount() const;

    // A clip over `sampleCount` samples from `firstSample`, sharing this
    // clip's array. The range must lie inside the clip (std::out_of_range).
    ExportAudioClip view(std::int64_t firstSample, std::int64_t sampleCount) const;

private:
    ExportAudioClip(std::shared_ptr<const std::vector<float>> storage, std::size_t offset, std::size_t size,
                    std::int64_t sampleRate, std::int64_t channelCount);

    std::shared_ptr<const std::vector<float>> _storage;
    std::size_t _offset;
    std::size_t _size;
    std::int64_t _sampleRate;
    std::int64_t _channelCount;
};

}  // namespace zentrik
