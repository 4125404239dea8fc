#pragma once

#include "core/export/audio_cue_export_augmenter.h"
#include "core/export/click_track_export_augmenter.h"
#include "core/export/export_engine.h"
#include "core/export/linked_audio_export_augmenter.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "core/timing/setlist_transition_step_runner.h"
#include "core/timing/song_playback_beatmap.h"
#include "core/timing/song_playback_timeline_mapper.h"
#include "core/timing/tempo_map_evaluator.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// The click loader of an export engine built without one: it refuses every
// request, so that only exports that include the click track fail.
class UnsupportedClickSoundClipLoader final : public ClickSoundClipLoader {
public:
    QCoro::Task<ExportAudioClip> loadClip(ClickSoundSet soundSet, ClickSoundVariant variant) const override;
};

// Turns an export source into the output files to produce: loads the song or
// setlist, builds every song's beat map afresh, lays songs and setlist
// transitions end to end on one timeline per file (cutting a setlist at its
// manual steps when asked) and has the augmenters add linked audio, clicks and
// cue tones, in that order per song. Keeps nothing between calls; every error
// of its collaborators passes through unchanged. UI thread.
class ExportProjectSourceResolver {
public:
    // The loaders and the optional path repair are the caller's and must
    // outlive the resolver.
    ExportProjectSourceResolver(SongExportSourceLoader &songLoader, SetlistExportSourceLoader &setlistLoader,
                                LinkedAudioExportAugmenter linkedAudio, ClickTrackExportAugmenter clickTrack,
                                AudioCueExportAugmenter audioCues,
                                const LinkedAudioPathRepairService *pathRepair = nullptr);

    QCoro::Task<std::vector<ResolvedExportProject>> resolveProjects(ExportSource source,
                                                                    ExportContentOptions options,
                                                                    ExportMp3Layout layout) const;

private:
    using Duration = std::chrono::microseconds;

    // Where a setlist item's song goes in the current file.
    struct _ItemPlacement {
        Duration songStart;
        // Bars of the item's count-in steps that sound as the song's count-in.
        std::int64_t countInBars;
        bool playAttachedAudio;
    };

    QCoro::Task<std::vector<ResolvedExportProject>> _resolveSongProjects(SongExportSource source,
                                                                         ExportContentOptions options) const;
    QCoro::Task<ResolvedExportProject> _resolveSetlistSingleProject(SetlistExportSource source,
                                                                    ExportContentOptions options) const;
    QCoro::Task<std::vector<ResolvedExportProject>> _resolveSetlistProjectsCutOnManual(
        SetlistExportSource source, ExportContentOptions options) const;
    // The item's song laid into the project; the project then ends with it.
    QCoro::Task<ResolvedExportProject> _placeSetlistItem(ResolvedExportProject project, Song song,
                                                         _ItemPlacement placement,
                                                         ExportContentOptions options) const;
    QCoro::Task<Song> _loadCheckedSong(std::string songId) const;
    QCoro::Task<std::optional<LinkedAudioFile>> _liveLinkedAudio(std::optional<LinkedAudioFile> file) const;

    std::vector<std::string> _warningsForSong(const Song &song) const;
    std::vector<std::string> _warningsForSetlist(const Setlist &setlist) const;
    Duration _barDurationForSongStart(const Song &song) const;
    Duration _calculateTransitionDuration(const std::vector<SetlistTransitionStep> &steps,
                                          const Song &song) const;
    std::int64_t _countInFromTransitionSteps(std::vector<SetlistTransitionStep>::const_iterator first,
                                             std::vector<SetlistTransitionStep>::const_iterator last) const;
    static Duration _countInDurationFromBeatmap(const SongBeatmap &beatmap);
    static void _validateSongBpm(const Song &song);
    static void _logBeatmapSummary(const SongBeatmap &beatmap);

    SongExportSourceLoader &_songLoader;
    SetlistExportSourceLoader &_setlistLoader;
    LinkedAudioExportAugmenter _linkedAudio;
    ClickTrackExportAugmenter _clickTrack;
    AudioCueExportAugmenter _audioCues;
    SongPlaybackTimelineMapper _timeline;
    SongPlaybackBeatmapBuilder _beatmapBuilder;
    TempoMapEvaluator _tempoMap;
    SetlistTransitionStepRunner _stepRunner;
    const LinkedAudioPathRepairService *_pathRepair;
};

}  // namespace zentrik
