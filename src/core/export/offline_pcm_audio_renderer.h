#pragma once

#include "core/export/export_cancellation.h"
#include "core/export/resolved_export_project.h"
#include "core/export/work_progress.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace zentrik {

// One output file's mix at 44,100 Hz stereo, made block by block as it is
// consumed (mixInto), so that it never exists whole in memory: the project's
// events, checked, and where each falls. Immutable.
class RenderedAudioBuffer {
public:
    // The most frames one block holds.
    static constexpr std::int64_t blockFrames = 4096;
    using BlockSink = std::function<void(std::span<const float> block)>;

    std::int64_t sampleRate() const { return 44100; }
    std::int64_t channelCount() const { return 2; }
    std::int64_t frameCount() const { return _frameCount; }
    // frameCount x channelCount.
    std::int64_t sampleCount() const { return _frameCount * 2; }
    // The project's duration as resolved, not recomputed from the frames.
    std::chrono::microseconds duration() const { return _duration; }

    // Mixes the whole file from its first frame and hands it to `sink` in
    // order, a block of at most blockFrames interleaved frames at a time,
    // every value within -1..1. Events are added in list order with each sum
    // clamped at once (NaN counts as +1), so where events overlap and
    // saturate their order matters, as in a mix of the whole file. A streamed
    // clip is read from its file while it sounds, one reader per event.
    // `progress` counts the frames handed over. Blocks: a worker thread, one
    // pass at a time. Throws ExportCancelledError once `cancellation` is
    // cancelled (looked at before every block), zt::mixer::Error when a file
    // cannot be read, and whatever `sink` throws.
    void mixInto(const BlockSink &sink, const ExportCancellation &cancellation, WorkProgress &progress) const;

private:
    friend class OfflinePcmAudioRenderer;
    // An event that adds something: its frames on the timeline.
    struct Placement {
        std::size_t event;
        std::int64_t startFrame;
        std::int64_t frames;
    };

    RenderedAudioBuffer(std::vector<ExportAudioEvent> events, std::vector<Placement> placements,
                        std::int64_t frameCount, std::chrono::microseconds duration)
        : _events(std::move(events)),
          _placements(std::move(placements)),
          _frameCount(frameCount),
          _duration(duration) {}

    std::vector<ExportAudioEvent> _events;
    // By start frame, then list order.
    std::vector<Placement> _placements;
    std::int64_t _frameCount;
    std::chrono::microseconds _duration;
};

// Turns a resolved project into its mix. Every clip must already be 44,100 Hz
// stereo; nothing is resampled. Stateless.
class OfflinePcmAudioRenderer {
public:
    // Checks the project and lays its events out; nothing is mixed yet.
    // InvalidArgumentError ("clip.sampleRate", then "clip.channelCount") for
    // the first clip of another format, and ("samples") for a project too long
    // for its WAV file. Any thread.
    static RenderedAudioBuffer render(const ResolvedExportProject &project);

private:
    // duration x 44,100 / 1,000,000, truncated toward zero.
    static std::int64_t _frameCountForDuration(std::chrono::microseconds duration);
};

}  // namespace zentrik
