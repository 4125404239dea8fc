/*
 * Builds the plan for a live start by reading songs and beat maps from the store. load chooses
 * between a single song and a setlist, and loadSetlist walks the items in order, putting the
 * segments of an item's transition steps ahead of its song. The count-in helpers work on copies of
 * beat-map entries and number the bars from 1, leaving the maps passed to them unchanged.
 */
#include "features/live/live_playback_plan_loader.h"

#include "core/errors.h"

namespace zentrik {

// The count-in takes tempo, meter, subdivision and accents from the song's first bar. A count of 2
// gives bar 1 labelled "-2", bar 2 labelled "-1" and bar 3 as the copy of the song's start.
SongBeatmap buildCountInBeatmap(std::int64_t barCount, const SongBeatmap &songBeatmap) {
    if (barCount < 1) throw InvalidArgumentError(barCount, "barCount", "must be at least 1");
    const auto &first = songBeatmap.firstSongEntry();
    std::vector<SongBeatmapEntry> entries;
    for (auto n = barCount; n >= 1; --n) {
        entries.emplace_back(SongBeatmapEntry::Fields{.playbackBarIndex = barCount - n + 1,
                                                      .barLabel = "-" + std::to_string(n),
                                                      .barKind = SongBeatmapBarKind::countIn,
                                                      .repeatPass = 1,
                                                      .bpm = first.bpm(),
                                                      .beatsPerBar = first.beatsPerBar(),
                                                      .beatUnit = first.beatUnit(),
                                                      .subdivision = first.subdivision(),
                                                      .accentPattern = first.accentPattern(),
                                                      .events = {},
                                                      .audioCueTriggers = {}});
    }
    auto songStart = first.fields();
    songStart.playbackBarIndex = barCount + 1;
    // The copy only marks where the song begins, so it carries no events or cues that would
    // otherwise occur here as well as in the song.
    songStart.events.clear();
    songStart.audioCueTriggers.clear();
    entries.emplace_back(std::move(songStart));
    return SongBeatmap(std::move(entries));
}

SongBeatmap prependCountIn(const SongBeatmap &countInBeatmap, const SongBeatmap &songBeatmap) {
    std::vector<SongBeatmapEntry> entries;
    // Keeping only count-in bars drops the closing copy of the song's first bar, which would
    // otherwise appear twice.
    for (const auto &entry : countInBeatmap.entries())
        if (entry.barKind() == SongBeatmapBarKind::countIn) entries.push_back(entry);
    for (const auto &entry : songBeatmap.entries()) {
        if (entry.barKind() == SongBeatmapBarKind::countIn) continue;
        auto fields = entry.fields();
        // Song bars are renumbered to follow the count-in: after two count-in bars the first one
        // becomes bar 3.
        fields.playbackBarIndex = static_cast<std::int64_t>(entries.size()) + 1;
        entries.emplace_back(std::move(fields));
    }
    return SongBeatmap(std::move(entries));
}

// Silences the closing bar so that the song's own first bar can sound in its place. The map must
// have at least one entry, because the last one is read without a check.
SongBeatmap withSilentSongStart(const SongBeatmap &countInBeatmap) {
    std::vector<SongBeatmapEntry> entries = countInBeatmap.entries();
    auto last = entries.back().fields();
    last.subdivision = Subdivision::one;
    // One mute per beat: a bar of 4 beats gets four, whatever length the pattern had before.
    last.accentPattern.assign(static_cast<std::size_t>(last.beatsPerBar), AccentLevel::mute);
    entries.back() = SongBeatmapEntry(std::move(last));
    return SongBeatmap(std::move(entries));
}

QCoro::Task<std::optional<LivePlaybackPlan>> LivePlaybackPlanLoader::load(LiveViewContext context) {
    if (const auto *song = std::get_if<SongViewContext>(context.get())) {
        auto loading = loadSong(song->song);
        co_return LivePlaybackPlan(co_await std::move(loading));
    }
    if (const auto *setlist = std::get_if<SetlistViewContext>(context.get())) {
        auto loading = loadSetlist(setlist->setlist);
        co_return LivePlaybackPlan(co_await std::move(loading));
    }
    // Any other context has nothing to load and gives no plan, which is not an error.
    co_return std::nullopt;
}

// Only the id of the given song is used; the plan holds the song as stored. Linked audio is always
// on here, whereas in a setlist the item decides.
QCoro::Task<SongPlaybackPlan> LivePlaybackPlanLoader::loadSong(Song song) {
    auto loading = _songs.loadSong(song.id());
    Song stored = co_await std::move(loading);
    auto loadingBeatmap = _songs.loadSongBeatmap(song.id());
    SongBeatmap beatmap = co_await std::move(loadingBeatmap);
    co_return SongPlaybackPlan{std::move(stored), std::move(beatmap), true};
}

// The setlist is taken by value, so the items and the title reference used in the loop stay valid
// while the coroutine is suspended.
QCoro::Task<SetlistPlaybackPlan> LivePlaybackPlanLoader::loadSetlist(Setlist setlist) {
    SetlistPlaybackPlan plan;
    std::int64_t songIndex = 0;
    for (const auto &item : setlist.items()) {
        if (!item.playbackEnabled()) continue;
        auto loading = _songs.getSongById(item.songId());
        std::optional<Song> found = co_await std::move(loading);
        // Deleting a song keeps the items that name it; they are skipped like switched-off ones.
        if (!found) continue;
        Song song = std::move(*found);
        // Counted only after both skips, so the numbers have no gaps: if the second of three items
        // is skipped, the others get 1 and 2.
        ++songIndex;
        auto loadingBeatmap = _songs.loadSongBeatmap(item.songId());
        SongBeatmap beatmap = co_await std::move(loadingBeatmap);
        const std::string &title = item.songTitle();
        for (const auto &step : item.transitionSteps()) {
            switch (step.type()) {
                case SetlistTransitionStepType::countInBars:
                    plan.segments.emplace_back(
                        SetlistCountInSegment{title, songIndex, buildCountInBeatmap(step.value(), beatmap)});
                    break;
                case SetlistTransitionStepType::pauseTimer:
                    plan.segments.emplace_back(SetlistWaitSegment{title, songIndex, step.value()});
                    break;
                case SetlistTransitionStepType::manual:
                    plan.segments.emplace_back(SetlistManualSegment{title, songIndex});
                    break;
                case SetlistTransitionStepType::audio:
                    if (!step.audioCue()) throw StateError("Audio transition step requires an audio cue.");
                    plan.segments.emplace_back(SetlistAudioCueSegment{title, songIndex, *step.audioCue()});
                    break;
            }
        }
        // The song's own count-in is removed, so a count-in is heard only where a transition step
        // asks for one. The song is moved here because nothing after this line reads it.
        plan.segments.emplace_back(SetlistSongSegment{std::move(song), title, songIndex,
                                                      beatmap.withoutCountIn(), item.playAttachedAudio()});
    }
    // The last number given out is also the count. It stays 0, with no segments, when no item is
    // playable.
    plan.totalSongs = songIndex;
    co_return plan;
}

}  // namespace zentrik
