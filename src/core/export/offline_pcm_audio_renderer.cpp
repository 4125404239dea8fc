#include "core/export/offline_pcm_audio_renderer.h"

#include "async/run_in_background.h"
#include "core/errors.h"
#include "core/export/export_frames.h"
#include "core/playback/wave_file_encoder.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zentrik {
namespace {

constexpr std::int64_t kRate = 44100;
constexpr std::int64_t kChannels = 2;

}  // namespace

OfflinePcmAudioRenderer::OfflinePcmAudioRenderer(std::shared_ptr<zt::async::TimerFactory> timers)
    : _timers(timers ? std::move(timers) : std::make_shared<zt::async::QtTimerFactory>()) {}

QCoro::Task<RenderedAudioBuffer> OfflinePcmAudioRenderer::render(ResolvedExportProject project,
                                                                 ExportCancellation cancellation,
                                                                 ProgressListener onProgress) const {
    const auto progress = std::make_shared<WorkProgress>();
    std::optional<ProgressPoller> poller;
    if (onProgress)
        poller.emplace(
            *_timers, progressInterval, [progress] { return progress->fraction(); }, std::move(onProgress));
    auto mixing = zt::async::runInBackground([project = std::move(project), cancellation, progress] {
        return _renderNow(project, cancellation, *progress);
    });
    co_return co_await std::move(mixing);
}

RenderedAudioBuffer OfflinePcmAudioRenderer::_renderNow(const ResolvedExportProject &project,
                                                        const ExportCancellation &cancellation,
                                                        WorkProgress &progress) {
    for (const auto &event : project.audioEvents()) {
        const auto &clip = event.clip();
        if (clip.sampleRate() != kRate)
            throw InvalidArgumentError(clip.sampleRate(), "clip.sampleRate",
                                       "Export audio clips must match the renderer sample rate.");
        if (clip.channelCount() != kChannels)
            throw InvalidArgumentError(clip.channelCount(), "clip.channelCount",
                                       "Export audio clips must match the renderer channel count.");
    }
    const std::int64_t totalFrames = _frameCountForDuration(project.duration());
    // Refused before the buffer is reserved: a project too long for its WAV file
    // would otherwise exhaust memory first.
    WaveFileEncoder::requireWithinSizeFields(std::max<std::int64_t>(totalFrames, 0) * kChannels);
    std::vector<float> samples(static_cast<std::size_t>(std::max<std::int64_t>(totalFrames, 0) * kChannels),
                               0.0f);
    std::int64_t work = 0;
    for (const auto &event : project.audioEvents()) work += _eventFrames(event, totalFrames);
    progress.setTotal(work);
    for (const auto &event : project.audioEvents()) {
        if (cancellation.isCancelled()) throw ExportCancelledError();
        _mixEvent(event, samples, totalFrames, cancellation, progress);
    }
    return {std::move(samples), project.duration()};
}

std::int64_t OfflinePcmAudioRenderer::_frameCountForDuration(std::chrono::microseconds duration) {
    return framesIn(duration, kRate);
}

std::int64_t OfflinePcmAudioRenderer::_eventFrames(const ExportAudioEvent &event, std::int64_t totalFrames) {
    const std::int64_t startFrame =
        _frameCountForDuration(std::max(event.timelineOffset(), std::chrono::microseconds::zero()));
    if (startFrame >= totalFrames) return 0;
    return std::min(event.clip().frameCount(), totalFrames - startFrame);
}

void OfflinePcmAudioRenderer::_mixEvent(const ExportAudioEvent &event, std::span<float> samples,
                                        std::int64_t totalFrames, const ExportCancellation &cancellation,
                                        WorkProgress &progress) {
    const std::int64_t frames = _eventFrames(event, totalFrames);
    if (frames <= 0) return;
    const std::int64_t startFrame =
        _frameCountForDuration(std::max(event.timelineOffset(), std::chrono::microseconds::zero()));
    const float *source = event.clip().samples().data();
    const double gain = event.gain();
    float *destination = samples.data() + startFrame * kChannels;
    // In pieces, so that a long clip (a backing track) is counted as it goes
    // and a cancel stops it within one piece.
    for (std::int64_t first = 0; first < frames; first += framesPerPiece) {
        if (first > 0 && cancellation.isCancelled()) throw ExportCancelledError();
        const std::int64_t end = std::min(frames, first + framesPerPiece) * kChannels;
        for (std::int64_t i = first * kChannels; i < end; ++i) {
            const double value = static_cast<double>(destination[i]) + static_cast<double>(source[i]) * gain;
            destination[i] = static_cast<float>(std::isnan(value) ? 1.0 : std::clamp(value, -1.0, 1.0));
        }
        progress.advance(end / kChannels - first);
    }
}

}  // namespace zentrik
