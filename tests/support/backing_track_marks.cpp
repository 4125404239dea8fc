/*
 * Writes noise marks on a fixed schedule and finds them again in a recording. Both directions
 * build the noise and the mark times from the same helpers, so a change to either applies to
 * writer and finder alike.
 */
#include "support/backing_track_marks.h"

#include "core/playback/wave_file_encoder.h"
#include "support/recorded_clicks.h"

#include <QFile>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace zentrik::testing {
namespace {

constexpr double markOffsetSeconds = 0.123;
constexpr double markPeriodSeconds = 0.997;
constexpr std::int64_t markFrames = 64;

// The noise of every mark, the same each time.
std::vector<float> markNoise() {
    // The fixed seed lets each call rebuild identical noise.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> amplitude(-0.5f, 0.5f);
    std::vector<float> noise;
    for (std::int64_t i = 0; i < markFrames; ++i) noise.push_back(amplitude(random));
    return noise;
}

double markSeconds(int mark) {
    return markOffsetSeconds + mark * markPeriodSeconds;
}

}  // namespace

void writeMarkedBackingTrack(const std::string &path, int seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds) * recordingRate, 0.0f);
    const auto noise = markNoise();
    // For 2 seconds the marks start at 0.123 and 1.120; the next, at 2.117, is past the end.
    for (int mark = 0; markSeconds(mark) < seconds; ++mark) {
        // Truncated to a whole frame, 5424 for the first mark at 44.1 kHz; markOffsets floors the
        // same way.
        const auto start = static_cast<std::size_t>(markSeconds(mark) * recordingRate);
        for (std::size_t i = 0; i < noise.size() && start + i < samples.size(); ++i)
            samples[start + i] = noise[i];
    }
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(WaveFileEncoder().encode(1, samples, recordingRate));
}

std::vector<double> markOffsets(const std::vector<float> &left, double start, std::int64_t searchFrames) {
    const auto noise = markNoise();
    std::vector<double> offsets;
    for (int mark = 0;; ++mark) {
        const double expected = start + std::floor(markSeconds(mark) * recordingRate);
        // Stops when the recording has no room for the whole mark.
        if (expected + markFrames >= static_cast<double>(left.size())) break;
        const auto found = matchAt(left, noise, std::llround(expected), searchFrames);
        if (std::getenv("LIVE_TIMING_DEBUG"))
            std::fprintf(
                stderr, "mark %d: expected %.1f found %lld (wide %lld)\n", mark, expected,
                static_cast<long long>(found),
                static_cast<long long>(matchAt(left, noise, std::llround(expected), recordingRate / 2)));
        if (found < 0) break;
        // Measured from the unrounded place: with start 1000.4 the first mark is expected at
        // 6424.4, and found at 6424 gives -0.4.
        offsets.push_back(static_cast<double>(found) - expected);
    }
    return offsets;
}

}  // namespace zentrik::testing
