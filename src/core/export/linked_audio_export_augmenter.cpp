/*
 * Appends a backing track to a resolved project as one more audio event. augment checks the
 * volume, awaits the loader, then narrows the clip by views, first at the front and then at the
 * end. Without a file, the project passes through.
 */
#include "core/export/linked_audio_export_augmenter.h"

#include "core/errors.h"
#include "core/export/export_frames.h"
#include "core/export/export_project_edits.h"

namespace zentrik {
namespace {

// Still a view of the same clip, so that its format stays available to the renderer, which checks
// even clips that add nothing.
ExportAudioClip emptyClipLike(const ExportAudioClip &clip) {
    return clip.view(clip.sampleCount(), 0);
}

}  // namespace

QCoro::Task<ResolvedExportProject> LinkedAudioExportAugmenter::augment(
    std::optional<LinkedAudioFile> file, std::optional<std::chrono::microseconds> maxDuration,
    ResolvedExportProject project, std::chrono::microseconds timelineOffset) const {
    if (!file) co_return project;
    const double gain = _normalizedGain(file->volumePercent());
    ExportAudioClip clip = co_await _loader->loadClip(*file);
    // Seeking comes first, so the maximum counts from the offset: offset 10 s and maximum 30 s
    // play 10 s to 40 s of the file. A negative offset is ignored.
    if (file->offsetMillis() > 0) clip = _seekClip(clip, file->offsetMillis());
    if (maxDuration) clip = _trimClipToMaxDuration(clip, *maxDuration);
    co_return withAppendedEvents(project, {ExportAudioEvent(timelineOffset, std::move(clip), gain)});
}

double LinkedAudioExportAugmenter::_normalizedGain(std::int64_t volumePercent) {
    if (volumePercent < 0 || volumePercent > 100)
        throw InvalidArgumentError(volumePercent, "linkedAudioFile.volumePercent",
                                   "Linked audio export volume must stay within 0–100 percent.");
    return static_cast<double>(volumePercent) / 100.0;
}

ExportAudioClip LinkedAudioExportAugmenter::_seekClip(const ExportAudioClip &clip,
                                                      std::int64_t offsetMillis) {
    // Whole seconds beyond the frame count lie past the end at any rate (and
    // would overflow the product).
    if (offsetMillis / 1000 > clip.frameCount()) return emptyClipLike(clip);
    // Views count samples, not frames: 1,500 ms at 44,100 Hz stereo skips 66,150 frames, or
    // 132,300 samples.
    const std::int64_t skip = framesIn(offsetMillis, 1000, clip.sampleRate()) * clip.channelCount();
    const auto size = clip.sampleCount();
    return skip < size ? clip.view(skip, size - skip) : emptyClipLike(clip);
}

ExportAudioClip LinkedAudioExportAugmenter::_trimClipToMaxDuration(const ExportAudioClip &clip,
                                                                   std::chrono::microseconds maximum) {
    if (maximum.count() <= 0) return clip.view(0, 0);
    // The same overflow guard as in _seekClip; here the whole clip fits.
    if (maximum.count() / 1'000'000 > clip.frameCount()) return clip;
    const std::int64_t maxFrames = framesIn(maximum, clip.sampleRate());
    if (clip.frameCount() <= maxFrames) return clip;
    return clip.view(0, maxFrames * clip.channelCount());
}

}  // namespace zentrik
