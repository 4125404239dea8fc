/*
 * Converts a clip to stereo or to 44,100 Hz, building a new sample buffer only when the clip
 * differs from the wanted form. Both conversions treat samples as interleaved: one value per
 * channel, frame after frame. Resampling keeps the channel count, so a mono clip can go through
 * the two in either order.
 */
#include "core/export/export_clip_utils.h"

#include "core/errors.h"

#include <algorithm>
#include <cmath>

namespace zentrik {
namespace {

constexpr std::int64_t kTargetRate = 44100;

}  // namespace

ExportAudioClip ensureStereo(const ExportAudioClip &clip) {
    if (clip.channelCount() == 2) return clip;
    if (clip.channelCount() != 1)
        throw InvalidArgumentError(clip.channelCount(), "channelCount",
                                   "Only mono (1) clips can be converted to stereo.");
    const auto mono = clip.samples();
    std::vector<float> stereo(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        stereo[2 * i] = mono[i];
        stereo[2 * i + 1] = mono[i];
    }
    return {std::move(stereo), clip.sampleRate(), 2};
}

ExportAudioClip resampleClip(const ExportAudioClip &clip) {
    if (clip.sampleRate() == kTargetRate) return clip;
    const std::int64_t channels = clip.channelCount();
    if (channels < 1)
        throw InvalidArgumentError(channels, "channelCount", "Clips need at least one channel.");
    if (clip.sampleRate() <= 0)
        throw InvalidArgumentError(clip.sampleRate(), "sampleRate",
                                   "Clip sample rate must be greater than zero.");

    const auto input = clip.samples();
    // Integer division drops an incomplete last frame, so the indexes below stay within whole
    // frames.
    const std::int64_t frames = static_cast<std::int64_t>(input.size()) / channels;
    const double ratio = static_cast<double>(clip.sampleRate()) / static_cast<double>(kTargetRate);
    // Rounding down leaves out a partial last frame: 5 frames at 88,200 Hz give a ratio of 2 and 2
    // output frames, read at positions 0 and 2.
    const auto outFrames = static_cast<std::int64_t>(std::floor(static_cast<double>(frames) / ratio));
    std::vector<float> output(static_cast<std::size_t>(outFrames * channels));
    for (std::int64_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * ratio;
        const auto earlier = static_cast<std::int64_t>(std::floor(position));
        const double fraction = position - static_cast<double>(earlier);
        // The last input frame has no successor and stands in for it: at 22,050 Hz, 4 frames
        // become 8, and output 7 reads position 3.5 as frame 3 blended with itself.
        const std::int64_t later = std::min(earlier + 1, frames - 1);
        for (std::int64_t c = 0; c < channels; ++c) {
            const double a = input[earlier * channels + c];
            const double b = input[later * channels + c];
            output[i * channels + c] = static_cast<float>(a + (b - a) * fraction);
        }
    }
    return {std::move(output), kTargetRate, channels};
}

}  // namespace zentrik
