/*
 * Adds up playing time from stored songs and setlists without rendering audio. The source variant
 * picks the branch: a song is measured through its beat map, and a setlist by loading the songs of
 * its enabled items one after another and summing them. Transition steps are counted apart from
 * the song's own time.
 */
#include "features/export/export_duration_estimator.h"

#include "core/timing/beat_duration.h"
#include "core/timing/setlist_transition_step_runner.h"
#include "core/timing/song_playback_beatmap.h"
#include "core/timing/song_playback_timeline_mapper.h"
#include "core/timing/tempo_map_evaluator.h"

namespace zentrik {

namespace {

std::chrono::microseconds beatmapDuration(const Song &song) {
    return SongPlaybackTimelineMapper().calculateBeatmapDuration(SongPlaybackBeatmapBuilder().build(song));
}

// Count-in bars at the tempo of the song's first bar, and pauses; manual and
// audio steps take no time.
std::chrono::microseconds transitionDuration(const SetlistItem &item, const Song &song) {
    std::chrono::microseconds total{0};
    const SetlistTransitionStepRunner runner;
    for (const auto &step : item.transitionSteps()) {
        // Built for steps that add no time too, so an invalid one of those also fails the
        // estimate.
        const auto action = runner.buildAction(step);
        if (const auto *countIn = std::get_if<CountInBarsAction>(&action)) {
            // Resolved from bar 1 whatever tempo changes follow: if that bar lasts 2 seconds, a
            // two-bar count-in adds 4 seconds.
            const auto start = TempoMapEvaluator().resolveAtBar(song, 1);
            total += countIn->bars * barDuration(start.bpm, start.beatsPerBar, start.beatUnit);
        } else if (const auto *pause = std::get_if<PauseTimerAction>(&action)) {
            total += pause->duration;
        }
    }
    return total;
}

}  // namespace

QCoro::Task<std::chrono::microseconds> ExportDurationEstimator::estimate(ExportSource source,
                                                                         bool includeCountIn) const {
    if (const auto *song = std::get_if<SongExportSource>(&source)) {
        auto estimate = estimateSong(song->songId, includeCountIn);
        co_return co_await std::move(estimate);
    }
    // A source that is not a song must hold a setlist here; std::get throws otherwise.
    auto estimate = estimateSetlist(std::get<SetlistExportSource>(source).setlistId, includeCountIn);
    co_return co_await std::move(estimate);
}

// The id is taken by value so that the coroutine frame owns it across the suspension.
QCoro::Task<std::chrono::microseconds> ExportDurationEstimator::estimateSong(std::string songId,
                                                                             bool includeCountIn) const {
    auto load = _songs.loadSong(songId);
    const Song song = co_await std::move(load);
    co_return beatmapDuration(includeCountIn ? song : song.copyWith({.countInBars = 0}));
}

QCoro::Task<std::chrono::microseconds> ExportDurationEstimator::estimateSetlist(std::string setlistId,
                                                                                bool includeCountIn) const {
    auto loadSetlist = _setlists.loadSetlist(setlistId);
    const Setlist setlist = co_await std::move(loadSetlist);
    // An empty setlist, or one with every item disabled, yields zero.
    std::chrono::microseconds total{0};
    for (const auto &item : setlist.items()) {
        // Skipped before loading, so a disabled item whose song is missing does not fail the
        // estimate.
        if (!item.playbackEnabled()) continue;
        auto loadSong = _songs.loadSong(item.songId());
        const Song song = co_await std::move(loadSong);
        if (includeCountIn) total += transitionDuration(item, song);
        // A song's own count-in never plays inside a setlist.
        total += beatmapDuration(song.copyWith({.countInBars = 0}));
    }
    co_return total;
}

}  // namespace zentrik
