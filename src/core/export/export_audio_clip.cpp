/*
 * Implements a clip as a range, an offset and a size in samples, over audio shared by pointer:
 * either a float array in memory or a file to be streamed. The public constructor and streamed()
 * make clips that span their whole audio, and view() narrows the range without copying it. Sizes
 * count single samples, so the frame figures are derived by dividing by the channel count.
 */
#include "core/export/export_audio_clip.h"

#include "mixer/audio_file_reader.h"

#include <algorithm>
#include <stdexcept>

namespace zentrik {
namespace {

constexpr std::int64_t kStreamRate = 44100;
constexpr std::int64_t kStreamChannels = 2;

}  // namespace

ExportAudioClip::ExportAudioClip(std::vector<float> samples, std::int64_t sampleRate,
                                 std::int64_t channelCount)
    : _storage(std::make_shared<const std::vector<float>>(std::move(samples))),
      _offset(0),
      _size(_storage->size()),
      _sampleRate(sampleRate),
      _channelCount(channelCount) {}

ExportAudioClip::ExportAudioClip(std::shared_ptr<const std::vector<float>> storage,
                                 std::shared_ptr<const zt::mixer::AudioFileSource> source, std::size_t offset,
                                 std::size_t size, std::int64_t sampleRate, std::int64_t channelCount)
    : _storage(std::move(storage)),
      _source(std::move(source)),
      _offset(offset),
      _size(size),
      _sampleRate(sampleRate),
      _channelCount(channelCount) {}

ExportAudioClip ExportAudioClip::streamed(std::shared_ptr<const zt::mixer::AudioFileSource> source) {
    // A negative length becomes an empty clip; cast to size_t unclamped, it would turn into a huge
    // size.
    const auto frames = std::max<std::int64_t>(source->framesAt(static_cast<int>(kStreamRate)), 0);
    return {nullptr,     std::move(source), 0, static_cast<std::size_t>(frames * kStreamChannels),
            kStreamRate, kStreamChannels};
}

std::span<const float> ExportAudioClip::samples() const {
    if (isStreamed()) throw std::logic_error("A streamed clip holds no samples.");
    return {_storage->data() + _offset, _size};
}

std::int64_t ExportAudioClip::frameCount() const {
    return _channelCount > 0 ? static_cast<std::int64_t>(_size) / _channelCount : 0;
}

std::int64_t ExportAudioClip::firstFrame() const {
    // In stereo an offset of 88,200 samples is frame 44,100; an odd offset rounds down to the
    // frame it falls in.
    return _channelCount > 0 ? static_cast<std::int64_t>(_offset) / _channelCount : 0;
}

ExportAudioClip ExportAudioClip::view(std::int64_t firstSample, std::int64_t sampleCount) const {
    if (firstSample < 0 || sampleCount < 0 || firstSample + sampleCount > static_cast<std::int64_t>(_size))
        throw std::out_of_range("Clip view outside the clip.");
    // The offset adds to this clip's own, so views nest: a view from sample 100 of a view from
    // 1,000 starts at 1,100 of the shared audio.
    return {_storage,
            _source,
            _offset + static_cast<std::size_t>(firstSample),
            static_cast<std::size_t>(sampleCount),
            _sampleRate,
            _channelCount};
}

}  // namespace zentrik
