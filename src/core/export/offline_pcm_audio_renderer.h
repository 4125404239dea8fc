#pragma once

#include "core/export/export_cancellation.h"
#include "core/export/resolved_export_project.h"
#include "core/export/work_progress.h"

#include "async/timer.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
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
// +1), so where events overlap and saturate their order matters. Keeps
// nothing between renders.
class OfflinePcmAudioRenderer {
public:
    using ProgressListener = std::function<void(double fraction)>;

    // How often a render reports its progress.
    static constexpr std::chrono::milliseconds progressInterval{50};
    // The frames mixed between two looks at the cancellation and two updates
    // of the progress.
    static constexpr std::int64_t framesPerPiece = 16384;

    // Progress is polled with the factory's timers (Qt's unless given).
    OfflinePcmAudioRenderer() : OfflinePcmAudioRenderer(nullptr) {}
    explicit OfflinePcmAudioRenderer(std::shared_ptr<zt::async::TimerFactory> timers);

    // UI thread; the mix runs on a worker thread. InvalidArgumentError
    // ("clip.sampleRate", then "clip.channelCount") for the first clip of
    // another format, before anything is mixed. The mix stops with
    // ExportCancelledError once `cancellation` is cancelled. `onProgress`, when
    // given, hears the mixed fraction of the work on the UI thread every
    // progressInterval while it has risen: the worker only counts frames.
    QCoro::Task<RenderedAudioBuffer> render(ResolvedExportProject project,
                                            ExportCancellation cancellation = {},
                                            ProgressListener onProgress = {}) const;

private:
    static RenderedAudioBuffer _renderNow(const ResolvedExportProject &project,
                                          const ExportCancellation &cancellation, WorkProgress &progress);
    // duration x 44,100 / 1,000,000, truncated toward zero.
    static std::int64_t _frameCountForDuration(std::chrono::microseconds duration);
    // The frames of the event that fall inside the buffer.
    static std::int64_t _eventFrames(const ExportAudioEvent &event, std::int64_t totalFrames);
    static void _mixEvent(const ExportAudioEvent &event, std::span<float> samples, std::int64_t totalFrames,
                          const ExportCancellation &cancellation, WorkProgress &progress);

    std::shared_ptr<zt::async::TimerFactory> _timers;
};

}  // namespace zentrik
