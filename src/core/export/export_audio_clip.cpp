#include "core/export/export_audio_clip.h"

#include <stdexcept>

namespace zentrik {

ExportAudioClip::ExportAudioClip(std::vector<float> samples, std::int64_t sampleRate,
                                 std::int64_t channelCount)
    : _storage(std::make_shared<const std::vector<float>>(std::move(samples))),
      _offset(0),
      _size(_storage->size()),
      _sampleRate(sampleRate),
      _channelCount(channelCount) {}

ExportAudioClip::ExportAudioClip(std::shared_ptr<const std::vector<float>> storage, std::size_t offset,
                                 std::size_t size, std::int64_t sampleRate, std::int64_t channelCount)
    : _storage(std::move(storage)),
      _offset(offset),
      _size(size),
      _sampleRate(sampleRate),
      _channelCount(channelCount) {}

std::int64_t ExportAudioClip::frameCount() const {
    return _channelCount > 0 ? static_cast<std::int64_t>(_size) / _channelCount : 0;
}

ExportAudioClip ExportAudioClip::view(std::int64_t firstSample, std::int64_t sampleCount) const {
    if (firstSample < 0 || sampleCount < 0 || firstSample + sampleCount > static_cast<std::int64_t>(_size))
        throw std::out_of_range("Clip view outside the clip.");
    return {_storage, _offset + static_cast<std::size_t>(firstSample), static_cast<std::size_t>(sampleCount),
            _sampleRate, _channelCount};
}

}  // namespace zentrik
