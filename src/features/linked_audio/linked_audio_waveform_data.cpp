/*
 * Reduces a clip's interleaved samples to a short list of peaks and a duration for drawing.
 * fromClip measures the clip and scans it bucket by bucket, and the constructor moves the peaks
 * into shared, constant storage.
 */
#include "features/linked_audio/linked_audio_waveform_data.h"

#include "core/errors.h"

#include <algorithm>
#include <cmath>

namespace zentrik {

LinkedAudioWaveformData::LinkedAudioWaveformData(std::vector<float> peaks, std::int64_t durationMillis)
    : _peaks(std::make_shared<const std::vector<float>>(std::move(peaks))),
      _durationMillis(std::max<std::int64_t>(0, durationMillis)) {}

LinkedAudioWaveformData LinkedAudioWaveformData::fromClip(const ExportAudioClip &clip) {
    const auto samples = clip.samples();
    // Tested before the channel count and sample rate, so an empty clip gives an empty waveform
    // even when those are invalid.
    if (samples.empty()) return {};
    if (clip.channelCount() < 1)
        throw InvalidArgumentError("A waveform clip must have at least one channel.");
    if (clip.sampleRate() < 1) throw InvalidArgumentError("A waveform clip must have a sample rate.");
    const std::int64_t channels = clip.channelCount();
    // Integer division drops an incomplete last frame, which keeps the iterators below within the
    // samples.
    const std::int64_t frames = static_cast<std::int64_t>(samples.size()) / channels;
    const auto duration = static_cast<std::int64_t>(
        std::round(static_cast<double>(frames) * 1000.0 / static_cast<double>(clip.sampleRate())));
    // Rounding up keeps the count within maxPeaks: 10000 frames give buckets of 3 and 3334 peaks,
    // the last covering a single frame.
    const std::int64_t bucket = frames > maxPeaks ? (frames + maxPeaks - 1) / maxPeaks : 1;
    std::vector<float> peaks;
    peaks.reserve(static_cast<std::size_t>((frames + bucket - 1) / bucket));
    for (std::int64_t first = 0; first < frames; first += bucket) {
        const auto begin = samples.begin() + first * channels;
        const auto end = samples.begin() + std::min(first + bucket, frames) * channels;
        float peak = 0.0f;
        // A NaN never compares greater, so it is skipped.
        for (auto sample = begin; sample != end; ++sample) {
            const float magnitude = std::fabs(*sample);
            if (magnitude > peak) peak = magnitude;
        }
        peaks.push_back(std::min(peak, 1.0f));
    }
    return {std::move(peaks), duration};
}

}  // namespace zentrik
