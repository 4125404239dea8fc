#pragma once

#include "core/export/export_cancellation.h"
#include "core/export/resolved_export_project.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace zentrik {

// One mixed output file: interleaved 44,100 Hz stereo floats within -1..1.
// Immutable; it owns its samples.
class RenderedAudioBuffer {
public:
    RenderedAudioBuffer(std::vector<float> samples, std::chrono::microseconds duration)
        : _samples(std::move(samples)), _duration(duration) {}

    std::span<const float> samples() const { return _samples; }
    std::int64_t sampleRate() const { return 44100; }
    std::int64_t channelCount() const { return 2; }
    // The project's duration as resolved, not recomputed from the frames.
    std::chrono::microseconds duration() const { return _duration; }

private:
    std::vector<float> _samples;
    std::chrono::microseconds _duration;
};

// Mixes a resolved project's events into one buffer of its duration. Every
// clip must already be 44,100 Hz stereo; nothing is resampled. Events are
// added in list order with each sum clamped to -1..1 at once (NaN counts as
// +1), so where events overlap and saturate their order matters. Stateless.
class OfflinePcmAudioRenderer {
public:
    // UI thread; the mix runs on a worker thread. InvalidArgumentError
    // ("clip.sampleRate", then "clip.channelCount") for the first clip of
    // another format, before anything is mixed. Between events the mix stops
    // with ExportCancelledError once `cancellation` is cancelled.
    QCoro::Task<RenderedAudioBuffer> render(ResolvedExportProject project,
                                            ExportCancellation cancellation = {}) const;

private:
    static RenderedAudioBuffer _renderNow(const ResolvedExportProject &project,
                                          const ExportCancellation &cancellation);
    // duration x 44,100 / 1,000,000, truncated toward zero.
    static std::int64_t _frameCountForDuration(std::chrono::microseconds duration);
    static void _mixEvent(const ExportAudioEvent &event, std::span<float> samples, std::int64_t totalFrames);
};

}  // namespace zentrik
