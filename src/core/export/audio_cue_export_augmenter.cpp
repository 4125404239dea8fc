/*
 * Walks the beat map bar by bar, keeping a running start time, and collects one tone event for
 * each cue that has a synthesised tone. The events and the warnings are added to the project at
 * the end, in one step.
 */
#include "core/export/audio_cue_export_augmenter.h"

#include "core/errors.h"
#include "core/export/export_clip_utils.h"
#include "core/export/export_project_edits.h"
#include "core/playback/audio_cue_tone_library.h"
#include "core/timing/beat_duration.h"

#include <map>

namespace zentrik {

QCoro::Task<ResolvedExportProject> AudioCueExportAugmenter::augment(
    SongBeatmap beatmap, ResolvedExportProject project, double cueFactor,
    std::chrono::microseconds timelineOffset) const {
    // Tones built in this call, by cue type, so a repeated cue reuses its clip.
    std::map<AudioCueType, ExportAudioClip> tones;
    std::vector<ExportAudioEvent> events;
    bool customFileSkipped = false;
    std::chrono::microseconds barStart = timelineOffset;
    for (const auto &entry : beatmap.entries()) {
        for (const auto &trigger : entry.audioCueTriggers()) {
            const AudioCue &cue = trigger.audioCue();
            // Skipped before the tone lookup, as is a custom file below, so neither reaches
            // _buildToneClip.
            if (cue.type() == AudioCueType::voice) continue;
            if (cue.type() == AudioCueType::customFile) {
                customFileSkipped = true;
                continue;
            }
            auto tone = tones.find(cue.type());
            if (tone == tones.end()) tone = tones.emplace(cue.type(), _buildToneClip(cue.type())).first;
            // Cues of the same bar share one start time. A volume of 80 percent with a factor of
            // 0.5 gives a gain of 0.4.
            events.emplace_back(barStart, tone->second,
                                static_cast<double>(cue.volumePercent()) / 100.0 * cueFactor);
        }
        // Must run for bars without cues too, or later tones would sound early.
        barStart += barDuration(entry.bpm(), entry.beatsPerBar(), entry.beatUnit());
    }
    // Starts from the project's own warnings so that they are carried over with the new one.
    std::vector<std::string> warnings = project.warnings();
    if (customFileSkipped) warnings.push_back("Custom file cues cannot be exported and will be skipped.");
    co_return withAppendedEvents(project, std::move(events))
        .copyWith({.warnings = distinctWarnings(warnings)});
}

ExportAudioClip AudioCueExportAugmenter::_buildToneClip(AudioCueType type) const {
    const auto spec = AudioCueToneLibrary::specFor(type);
    // The exception ends augment as well, so the caller gets no partly augmented project.
    if (!spec)
        throw InvalidArgumentError(ErrorValue::verbatim(enumText(type)), "type",
                                   "No tone spec found for cue type.");
    return ensureStereo(_decoder.decode(AudioCueToneLibrary::buildWaveFile(*spec)));
}

}  // namespace zentrik
