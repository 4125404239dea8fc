#pragma once

#include "core/domain/song_beatmap.h"
#include "core/export/resolved_export_project.h"
#include "core/export/wave_file_decoder.h"

#include <QCoro/QCoroTask>

#include <chrono>

namespace zentrik {

// Adds the synthesised tone of every audio-cue trigger of a beat map at the
// start of its bar. Voice cues add nothing (the resolver warns about them);
// custom-file cues add nothing and one warning. Each tone type is synthesised
// once per call. Stateless. UI thread.
class AudioCueExportAugmenter {
public:
    // `timelineOffset`: where the beat map's first entry starts in the file. A
    // tone's gain is its cue's volume percent / 100 times `cueFactor`.
    QCoro::Task<ResolvedExportProject> augment(SongBeatmap beatmap, ResolvedExportProject project,
                                               double cueFactor,
                                               std::chrono::microseconds timelineOffset = {}) const;

private:
    // The tone as a 44,100 Hz stereo clip; InvalidArgumentError ("type") for a
    // type without a tone.
    ExportAudioClip _buildToneClip(AudioCueType type) const;

    WaveFileDecoder _decoder;
};

}  // namespace zentrik
