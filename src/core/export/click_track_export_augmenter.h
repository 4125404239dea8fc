#pragma once

#include "core/domain/song_beatmap.h"
#include "core/export/click_sound_clip_loader.h"
#include "core/export/resolved_export_project.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <vector>

namespace zentrik {

// Adds a click for every beat and subdivision pulse of a beat map: the
// accented, low or normal sample on each beat by the bar's accent pattern
// (high on the first beat and normal on the rest where the pattern ends; a
// muted beat sounds nothing, its pulses included), the subdivision sample on
// the pulses between. Beats follow each other at their own rounded length;
// pulses sit at whole multiples of the rounded pulse within the beat. The four
// samples are loaded and resampled once per call. UI thread.
class ClickTrackExportAugmenter {
public:
    explicit ClickTrackExportAugmenter(const ClickSoundClipLoader &loader) : _loader(&loader) {}

    // `timelineOffset`: where the beat map's first entry starts in the file.
    // Every click carries `gain`.
    QCoro::Task<ResolvedExportProject> augment(SongBeatmap beatmap, ClickSoundSet soundSet,
                                               ResolvedExportProject project, double gain,
                                               std::chrono::microseconds timelineOffset = {}) const;

private:
    // By variant, in ClickSoundVariant order.
    QCoro::Task<std::vector<ExportAudioClip>> _loadClips(ClickSoundSet soundSet) const;

    const ClickSoundClipLoader *_loader;
};

}  // namespace zentrik
