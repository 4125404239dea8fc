#pragma once

#include "core/export/linked_audio_clip_loader.h"
#include "core/export/resolved_export_project.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace zentrik {

// Adds a song's backing track as one event: the file's clip past its offset,
// cut at a maximum duration when one is given, at the file's volume. The clip
// is passed on as the loader delivers it, so the loader must give 44,100 Hz
// stereo for the mix. Seeking and cutting share the decoded samples. UI thread.
class LinkedAudioExportAugmenter {
public:
    explicit LinkedAudioExportAugmenter(const LinkedAudioClipLoader &loader) : _loader(&loader) {}

    // No file: the project unchanged. `timelineOffset`: where the file's audio
    // starts. InvalidArgumentError ("linkedAudioFile.volumePercent") for a
    // volume outside 0..100, before the file is read.
    QCoro::Task<ResolvedExportProject> augment(std::optional<LinkedAudioFile> file,
                                               std::optional<std::chrono::microseconds> maxDuration,
                                               ResolvedExportProject project,
                                               std::chrono::microseconds timelineOffset) const;

private:
    static double _normalizedGain(std::int64_t volumePercent);
    // Without its first offsetMillis x rate / 1000 frames; empty past the end.
    static ExportAudioClip _seekClip(const ExportAudioClip &clip, std::int64_t offsetMillis);
    // At most maximum x rate / 1,000,000 frames; empty for a maximum of zero or less.
    static ExportAudioClip _trimClipToMaxDuration(const ExportAudioClip &clip,
                                                  std::chrono::microseconds maximum);

    const LinkedAudioClipLoader *_loader;
};

}  // namespace zentrik
