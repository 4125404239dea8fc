#pragma once

#include "core/repositories/song_repository.h"
#include "features/live/live_playback_plan.h"
#include "features/live/live_view_context.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <variant>

namespace zentrik {

using LivePlaybackPlan = std::variant<SongPlaybackPlan, SetlistPlaybackPlan>;

// The count-in of `barCount` bars before a song: bars "-n" … "-1" in the tempo,
// meter, subdivision and accents of the song's first bar, then a copy of that
// bar without events or cues. InvalidArgumentError (barCount) below 1.
SongBeatmap buildCountInBeatmap(std::int64_t barCount, const SongBeatmap &songBeatmap);

// The count-in bars of a count-in beat map followed by the song's bars,
// renumbered: one beat map that counts in and flows into the song on the grid.
SongBeatmap prependCountIn(const SongBeatmap &countInBeatmap, const SongBeatmap &songBeatmap);
// The count-in beat map with its closing song bar silent (muted accents, no
// subdivision), for a count-in that ends without its song following.
SongBeatmap withSilentSongStart(const SongBeatmap &countInBeatmap);

// Turns the live-view context into a plan, reading songs and beat maps from the
// store. A setlist item whose song was deleted is skipped, as a switched-off
// one is. Failures (a single song that is gone, a missing beat map, an audio
// step without a cue, a count-in below one bar) pass to the caller.
class LivePlaybackPlanLoader {
public:
    explicit LivePlaybackPlanLoader(SongRepository &songs) : _songs(songs) {}

    // None for the metronome context.
    QCoro::Task<std::optional<LivePlaybackPlan>> load(LiveViewContext context);
    QCoro::Task<SongPlaybackPlan> loadSong(Song song);
    QCoro::Task<SetlistPlaybackPlan> loadSetlist(Setlist setlist);

private:
    SongRepository &_songs;
};

}  // namespace zentrik
