/*
 * Turns a cue type into sound in two independent steps: specFor picks pitch, length and source
 * name from a fixed table, and buildWaveFile has synthesize compute the samples and encodes them
 * as one channel. Nothing is cached, so each call computes the tone again.
 */
#include "core/playback/audio_cue_tone_library.h"

#include "core/playback/wave_file_encoder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zentrik {
namespace {

using std::chrono::milliseconds;

constexpr std::int64_t kSampleRate = 44100;
constexpr double kAmplitude = 0.35;

}  // namespace

std::optional<AudioCueToneSpec> AudioCueToneLibrary::specFor(AudioCueType type) {
    switch (type) {
        case AudioCueType::intervalSignal:
            return AudioCueToneSpec{800.0, milliseconds(180), "generated://cue/interval_signal.wav"};
        case AudioCueType::maxSignal:
            return AudioCueToneSpec{1000.0, milliseconds(180), "generated://cue/max_signal.wav"};
        case AudioCueType::lowPulse:
            return AudioCueToneSpec{450.0, milliseconds(120), "generated://cue/low_pulse.wav"};
        case AudioCueType::midPulse:
            return AudioCueToneSpec{800.0, milliseconds(120), "generated://cue/mid_pulse.wav"};
        case AudioCueType::highPulse:
            return AudioCueToneSpec{1000.0, milliseconds(120), "generated://cue/high_pulse.wav"};
        case AudioCueType::voice:
        case AudioCueType::customFile:
            break;
    }
    return std::nullopt;
}

std::vector<float> AudioCueToneLibrary::synthesize(const AudioCueToneSpec &spec) {
    // Microseconds to samples, rounded down: 180 ms is 180,000 * 44,100 / 1,000,000 = 7,938
    // samples.
    const std::int64_t count = spec.duration.count() * kSampleRate / 1'000'000;
    // At least one sample, since the fade length is a divisor below. For 7,938 samples it is 396.
    const std::int64_t fade = std::max<std::int64_t>(1, count / 20);
    const double fadeLength = static_cast<double>(fade);
    // A zero or negative duration yields an empty vector, and the loop does not run.
    std::vector<float> samples(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
    for (std::int64_t i = 0; i < count; ++i) {
        // In real numbers: whole-number division would round every fade step to 0.
        const double fadeIn = i < fade ? static_cast<double>(i) / fadeLength : 1.0;
        // Counts down to the end: with a fade of 396 the last sample has 1/396 of full level,
        // while the first sample is exactly 0.
        const double fadeOut = i < count - fade ? 1.0 : static_cast<double>(count - i) / fadeLength;
        const double envelope = std::clamp(std::min(fadeIn, fadeOut), 0.0, 1.0);
        const double time = static_cast<double>(i) / static_cast<double>(kSampleRate);
        samples[i] = static_cast<float>(std::sin(time * (spec.frequency * 2.0 * std::numbers::pi)) *
                                        kAmplitude * envelope);
    }
    return samples;
}

QByteArray AudioCueToneLibrary::buildWaveFile(const AudioCueToneSpec &spec) {
    return WaveFileEncoder().encode(1, synthesize(spec));
}

}  // namespace zentrik
