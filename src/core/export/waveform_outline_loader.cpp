/*
 * Builds the waveform clip in steps that depend on each other: the file's duration gives the
 * clip's rate, the rate gives the number of points, and the mixer client then reads that many. The
 * rate is kept in the clip so that a point's index can be turned back into a time.
 */
#include "core/export/waveform_outline_loader.h"

#include "core/errors.h"
#include "log/logger.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zentrik {
namespace {

// A target: rounding the rate to a whole number moves the real count a little.
constexpr std::int64_t kPointCount = 48000;
constexpr std::int64_t kUnknownDurationRate = 44100;
constexpr std::int64_t kMaxRate = 1'000'000;

const zt::log::Logger &logger() {
    static const zt::log::Logger instance("WaveformOutlineLoader");
    return instance;
}

// Seconds with exactly one decimal: 183400 ms gives "183.4".
std::string secondsText(std::int64_t millis) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(millis) / 1000.0);
    return text;
}

}  // namespace

QCoro::Task<ExportAudioClip> WaveformOutlineLoader::loadClip(LinkedAudioFile file) const {
    const std::string path = file.filePath();
    const QString name = QString::fromStdString(path);
    logger().info("Loading waveform samples from: " + path);
    // A folder counts as missing too, since isFile is false for it.
    if (!QFileInfo(name).isFile()) {
        logger().warning("Audio file not found: " + path);
        co_return ExportAudioClip({}, kUnknownDurationRate, 1);
    }

    const auto duration = co_await _durations.readDuration(path);
    // An unknown duration becomes 0, which keeps the two defaults below.
    const std::int64_t millis = duration ? duration->count() : 0;
    std::int64_t sampleRate = kUnknownDurationRate;
    std::int64_t wanted = kPointCount;
    if (millis > 0) {
        // For 183,400 ms, 48,000 / 183.4 s is 261.7, so the rate is 262 and 48,051 points are
        // wanted. The lower bound stops a file of more than 96,000 s from rounding to rate 0; the
        // upper one applies below 48 ms.
        sampleRate = std::clamp<std::int64_t>(
            std::llround(static_cast<double>(kPointCount) * 1000.0 / static_cast<double>(millis)), 1,
            kMaxRate);
        // As many points as the whole-number rate covers in the file's
        // duration, so that points / rate is that duration: an hour at 13 Hz
        // (48,000 / 3600 s, rounded) takes 46,800 points, not 48,000 (which
        // would make it 92 s longer).
        wanted = std::max<std::int64_t>(
            1, std::llround(static_cast<double>(sampleRate) * static_cast<double>(millis) / 1000.0));
    }

    std::vector<float> points = co_await _client.readSamplesFromFile(path, wanted, 0.0, -1.0, true);
    const auto count = static_cast<std::int64_t>(points.size());
    if (millis > 0) {
        logger().info("Loaded " + std::to_string(count) + " waveform samples (" + secondsText(millis) +
                      "s) from " + path + ".");
    } else {
        logger().warning("Could not determine audio duration for " + path +
                         ". Waveform offset will be limited.");
    }
    co_return ExportAudioClip(std::move(points), sampleRate, 1);
}

}  // namespace zentrik
