#include "core/export/offline_pcm_audio_renderer.h"

#include "async/run_in_background.h"
#include "core/errors.h"
#include "core/export/export_frames.h"
#include "core/playback/wave_file_encoder.h"

#include <algorithm>
#include <cmath>

namespace zentrik {
namespace {

constexpr std::int64_t kRate = 44100;
constexpr std::int64_t kChannels = 2;

}  // namespace

QCoro::Task<RenderedAudioBuffer> OfflinePcmAudioRenderer::render(ResolvedExportProject project,
                                                                 ExportCancellation cancellation) const {
    auto mixing = zt::async::runInBackground(
        [project = std::move(project), cancellation] { return _renderNow(project, cancellation); });
    co_return co_await std::move(mixing);
}

RenderedAudioBuffer OfflinePcmAudioRenderer::_renderNow(const ResolvedExportProject &project,
                                                        const ExportCancellation &cancellation) {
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
    for (const auto &event : project.audioEvents()) {
        if (cancellation.isCancelled()) throw ExportCancelledError();
        _mixEvent(event, samples, totalFrames);
    }
    return {std::move(samples), project.duration()};
}

std::int64_t OfflinePcmAudioRenderer::_frameCountForDuration(std::chrono::microseconds duration) {
    return framesIn(duration, kRate);
}

void OfflinePcmAudioRenderer::_mixEvent(const ExportAudioEvent &event, std::span<float> samples,
                                        std::int64_t totalFrames) {
    const std::int64_t startFrame =
        _frameCountForDuration(std::max(event.timelineOffset(), std::chrono::microseconds::zero()));
    if (startFrame >= totalFrames) return;
    const auto source = event.clip().samples();
    const std::int64_t frames = std::min(event.clip().frameCount(), totalFrames - startFrame);
    const double gain = event.gain();
    float *destination = samples.data() + startFrame * kChannels;
    for (std::int64_t i = 0; i < frames * kChannels; ++i) {
        const double value = static_cast<double>(destination[i]) + static_cast<double>(source[i]) * gain;
        destination[i] = static_cast<float>(std::isnan(value) ? 1.0 : std::clamp(value, -1.0, 1.0));
    }
}

}  // namespace zentrik
