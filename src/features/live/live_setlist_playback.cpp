// Setlist playback segment by segment, and the preloading of the files that
// the live-view context will play.

#include "async/unawaited.h"
#include "core/errors.h"
#include "features/live/live_controller_log.h"
#include "features/live/live_messages.h"
#include "features/live/live_screen_controller.h"

namespace zentrik {

using namespace std::chrono_literals;
using zt::async::unawaited;

namespace {

// Counts songs whose assets went through preloading, not setlist items: disabled, deleted and
// failed songs use up none of it.
constexpr std::int64_t maxPreloadedSetlistSongs = 15;

}  // namespace

// Loads the plan, chooses the segment to start with and hands over to _startCurrentSetlistSegment.
// The parameters are taken by value because a coroutine may outlive its caller's variables.
QCoro::Task<void> LiveScreenController::_startSetlistPlayback(Token token, Setlist setlist) {
    _currentSetlist = setlist;
    // Read before the setlist is moved into the loader on the next line.
    const std::string setlistId = setlist.id();
    auto loadingPlan = _services.planLoader.loadSetlist(std::move(setlist));
    auto plan = co_await std::move(loadingPlan);
    // Playback may have been stopped or restarted while the plan was loading. Without this check
    // an outdated start would overwrite the newer one's plan.
    if (!_isCurrent(token)) co_return;
    _setlistPlan = std::move(plan);
    _positionSetlistId = setlistId;
    const auto &segments = _setlistPlan->segments;
    if (segments.empty()) {
        // Nothing plays: what comes next (a song, say) is no setlist's.
        _cleanupPlaybackState();
        _update({.isStarting = false, .isTransitioning = true, .transitionMessage = noPlayableSongsMessage});
        co_return;
    }
    std::size_t start = 0;
    // The remembered number is used up here, so it affects one start. With 3 remembered, the start
    // is the first segment that carries song number 3, whatever its kind; if there is none, it is
    // segment 0.
    if (const auto remembered = std::exchange(_rememberedSongNumber, std::nullopt)) {
        const auto found = std::find_if(segments.begin(), segments.end(), [&](const auto &segment) {
            return segmentSongIndex(segment) == *remembered;
        });
        if (found != segments.end()) start = static_cast<std::size_t>(found - segments.begin());
    }
    _segmentIndex = start;
    co_await _startCurrentSetlistSegment(token);
}

// Runs the segment at _segmentIndex. Both the plan and the index must be set, as they are read
// without a check. Cues and skipped segments move on by themselves, a manual step ends here until
// advanceSetlistTransition is called, and waits, count-ins and songs move on later from a timer or
// a tick.
QCoro::Task<void> LiveScreenController::_startCurrentSetlistSegment(Token token) {
    const auto &plan = *_setlistPlan;
    const std::size_t index = *_segmentIndex;
    // A copy, held in the coroutine's frame, so that the pointers into it below stay valid across
    // suspensions even if the plan is replaced.
    const SetlistPlaybackSegment segment = plan.segments[index];
    // With transitions off, this and _advanceToNextSetlistSegment call each other until a song or
    // the end is reached. Segments cue, wait, song lead straight to the song.
    if (!_transitionsEnabled && !std::holds_alternative<SetlistSongSegment>(segment)) {
        co_await _advanceToNextSetlistSegment(token);
        co_return;
    }
    const std::string title = segmentTitle(segment);
    const std::int64_t songIndex = segmentSongIndex(segment);
    const std::int64_t total = plan.totalSongs;

    if (const auto *cue = std::get_if<SetlistAudioCueSegment>(&segment)) {
        _update({.currentSongTitle = title,
                 .currentSongIndex = songIndex,
                 .totalSongs = total,
                 .isTransitioning = true,
                 .transitionMessage = "Playing audio cue"});
        // A cue that fails is logged and passed over, so a missing sound does not halt the
        // setlist.
        try {
            auto playing = _services.engine.playCue(
                scaledAudioCue(cue->audioCue, _services.mixer.transitionVolumeFactor()));
            co_await std::move(playing);
        } catch (...) {
            liveControllerLogger().warning("Failed to play setlist transition audio cue.",
                                           errorText(std::current_exception()));
        }
        // The cue may have sounded for a while. If playback was stopped meanwhile, moving on would
        // start the next segment against the user's wish.
        if (!_isCurrent(token)) co_return;
        co_await _advanceToNextSetlistSegment(token);
    } else if (std::holds_alternative<SetlistManualSegment>(segment)) {
        // The click has to end before the state says that nothing plays. No timer or tick is left
        // to go on from here.
        _services.transport.stop();
        _update({.isPlaying = false,
                 .currentSongTitle = title,
                 .currentSongIndex = songIndex,
                 .totalSongs = total,
                 .isTransitioning = true,
                 .transitionMessage = "Press Play to continue",
                 .isWaitingForManualAdvance = true});
    } else if (const auto *wait = std::get_if<SetlistWaitSegment>(&segment)) {
        // A pause counts as playing although no click sounds, since the setlist goes on by itself
        // when the countdown ends.
        _update({.isPlaying = true,
                 .currentSongTitle = title,
                 .currentSongIndex = songIndex,
                 .totalSongs = total,
                 .isTransitioning = true,
                 .transitionMessage = formatPauseCountdown(wait->seconds)});
        _startWaitCountdown(token, wait->seconds);
    } else if (const auto *countIn = std::get_if<SetlistCountInSegment>(&segment)) {
        // The bounds test comes first because a count-in may be the plan's last segment. The
        // pointer stays null there, and also where a segment other than a song follows.
        const auto next = index + 1 < plan.segments.size()
                              ? std::get_if<SetlistSongSegment>(&plan.segments[index + 1])
                              : nullptr;
        // The song numbers must match too: a count-in for one song is not joined to another that
        // merely follows it.
        if (next && next->songIndex == songIndex) {
            // Directly before its song: one beat map that counts in and flows
            // into the song on the grid, prepared before the count-in starts.
            _songPhaseSegment = index + 1;
            auto songStart =
                _startSongPlaybackPlan(token, next->song, prependCountIn(countIn->beatmap, next->beatmap),
                                       next->playLinkedAudio, title, songIndex, total);
            co_await std::move(songStart);
            co_return;
        }
        // Another step follows: the count-in ends on the grid of the bar after
        // it, which stays silent.
        _beatmap = withSilentSongStart(countIn->beatmap);
        // Without a current song the transport sequence gets no extra silent bar, no song cues are
        // placed, and _handleTick does not look for a song's end. The count-in runs as a beat map
        // of its own.
        _currentSong.reset();
        _playBackingTrack = false;
        // These four values steer _handleTick: on the first pulse of _firstSongBar it calls
        // _enterSongPlaybackPhase, which finds endCountInSegment, stops the click and hands over
        // to the next segment. They must be set before the click starts.
        _songPhaseEntered = false;
        _firstSongBar = _beatmap->firstSongEntry().playbackBarIndex();
        _countingIn = true;
        _songPhaseAction = SongPhaseAction::endCountInSegment;
        auto clickStart = _startActualSongPlayback(token, 1, title, songIndex, total,
                                                   countInTransitionMessage(_beatmap->countInBarCount()));
        co_await std::move(clickStart);
    } else {
        const auto &song = std::get<SetlistSongSegment>(segment);
        auto songStart = _startSongPlaybackPlan(token, song.song, song.beatmap, song.playLinkedAudio, title,
                                                songIndex, total);
        co_await std::move(songStart);
    }
}

// Moves to the following segment or ends the setlist. With 5 segments, index 3 goes on to 4, while
// index 4 fails the test below and completes the setlist.
QCoro::Task<void> LiveScreenController::_advanceToNextSetlistSegment(Token token) {
    if (!_setlistPlan || !_segmentIndex) {
        // No setlist under way: nothing may go on playing.
        _stop();
        co_return;
    }
    if (*_segmentIndex + 1 < _setlistPlan->segments.size()) {
        ++*_segmentIndex;
        co_await _startCurrentSetlistSegment(token);
        co_return;
    }
    _stop();
    // Published after the stop, so that the completion message is the last thing written. The
    // song's title and number go, while totalSongs is not touched by this update.
    _update({.isTransitioning = true,
             .transitionMessage = setlistCompleteMessage,
             .clearCurrentSongTitle = true,
             .clearCurrentSongIndex = true});
}

// Called from a tick, which cannot wait, so the handover is left to run on its own. It silences
// the finished song first.
void LiveScreenController::_advanceSetlistSong() {
    if (!_currentSetlist) return;
    unawaited(_runHandover(true));
}

// Continues without silencing what sounded before, in the same way as the end of a wait or of a
// count-in.
QCoro::Task<void> LiveScreenController::advanceSetlistTransition() {
    co_await _runHandover(false);
}

// The common way from one segment to the next. It takes a fresh token, and the awaited steps and
// callbacks below compare against that one, so work begun for the previous segment can tell it is
// outdated.
QCoro::Task<void> LiveScreenController::_runHandover(bool silenceFirst) {
    const Token token = _newPlayback();
    ChainScope chain(*this, token);
    try {
        if (silenceFirst) {
            // The song's click, backing track and cues end before the next
            // segment prepares its own.
            co_await _silenceEarlierRun();
            if (!_isCurrent(token)) co_return;
        }
        // A failure anywhere in starting the next segment ends up in the catch below. The callers
        // do not await this or add handling of their own, so it must not be lost here.
        co_await _advanceToNextSetlistSegment(token);
    } catch (...) {
        _handleStartFailure(token, std::current_exception());
    }
}

// Counts down once a second; the caller has already shown the full time. With 3 seconds the ticks
// show 2, then 1, and the third tick hands over without showing 0.
void LiveScreenController::_startWaitCountdown(Token token, std::int64_t seconds) {
    _waitRemaining = seconds;
    _waitTimer->start(1s, [this, token] {
        if (!_isCurrent(token)) return;
        const auto before = _waitRemaining--;
        // The second test covers a wait of 0 or less: from 0 the first tick brings the counter to
        // -1 and hands over, instead of counting on below zero.
        if (before == 1 || _waitRemaining < 0) {
            _waitTimer->stop();
            unawaited(_runHandover(false));
            return;
        }
        _update({.transitionMessage = formatPauseCountdown(_waitRemaining)});
    });
}

void LiveScreenController::_cancelWaitTimer() {
    _waitTimer->stop();
}

// Shows the song that Play would start with while nothing plays. The plan must be loaded, as it is
// read without a check.
void LiveScreenController::_updateStoppedSongDisplay() {
    const auto &segments = _setlistPlan->segments;
    // Finds the song with the given number, or the first song when no number is given. Transition
    // segments are passed over, and null means that no song matches.
    const auto songAt = [&](std::optional<std::int64_t> number) -> const SetlistSongSegment * {
        for (const auto &segment : segments) {
            const auto *song = std::get_if<SetlistSongSegment>(&segment);
            if (song && (!number || song->songIndex == *number)) return song;
        }
        return nullptr;
    };
    const auto *song = songAt(_rememberedSongNumber);
    if (!song) {
        // The setlist has fewer songs now: Play starts at its first.
        _rememberedSongNumber.reset();
        song = songAt(std::nullopt);
    }
    // A plan without songs leaves the display as it was.
    if (!song) return;
    _update({.bpm = song->song.startBpm(),
             .beatsPerBar = song->song.beatsPerBar(),
             .beatUnit = song->song.beatUnit(),
             .currentSongTitle = song->title,
             .currentSongIndex = song->songIndex,
             .totalSongs = _setlistPlan->totalSongs});
    // Follows the update because it decides about the backing track warning from the song now
    // shown.
    _showSong(song->song);
}

// Prepares files for whatever the view was opened with. A context that is neither a song nor a
// setlist has nothing to load. A song opened by itself has its backing track included.
QCoro::Task<void> LiveScreenController::_preloadContextLinkedAudio(LiveViewContext context) {
    if (const auto *song = std::get_if<SongViewContext>(context.get())) {
        auto preload = _preloadSongAssets(song->song, true);
        co_await std::move(preload);
    } else if (const auto *setlist = std::get_if<SetlistViewContext>(context.get())) {
        auto preload = _preloadSetlistWindow(setlist->setlist);
        co_await std::move(preload);
    }
}

// Goes through the items in order and one file at a time, so the songs played first are ready
// first.
QCoro::Task<void> LiveScreenController::_preloadSetlistWindow(Setlist setlist) {
    std::int64_t preloaded = 0;
    for (const auto &item : setlist.items()) {
        // Checked before an item's steps, so once 15 songs are done the transition cues of later
        // items are not loaded either.
        if (preloaded >= maxPreloadedSetlistSongs) break;
        for (const auto &step : item.transitionSteps()) {
            if (!step.audioCue()) continue;
            auto preload = _preloadAudioCueFile(*step.audioCue());
            co_await std::move(preload);
        }
        // Comes after the steps: the cues of a disabled item are still loaded, but its song is
        // not.
        if (!item.playbackEnabled()) continue;
        // The try stands inside the loop, so a song that cannot be read is logged and the next one
        // still gets its turn.
        try {
            auto loading = _services.songs.getSongById(item.songId());
            const auto song = co_await std::move(loading);
            // A deleted song is not played, so nothing of it is loaded.
            if (!song) continue;
            auto preload = _preloadSongAssets(*song, item.playAttachedAudio());
            co_await std::move(preload);
            ++preloaded;
        } catch (...) {
            liveControllerLogger().warning("Failed to preload setlist song assets.",
                                           errorText(std::current_exception()));
        }
    }
}

// Loads the backing track if wanted, then the cue files of the song's events. The song is a copy,
// so the loop's references stay valid while it suspends.
QCoro::Task<void> LiveScreenController::_preloadSongAssets(Song song, bool withBackingTrack) {
    if (withBackingTrack) {
        auto preload = _preloadSongLinkedAudio(song);
        co_await std::move(preload);
    }
    for (const auto &event : song.songEvents()) {
        if (!event.audioCue()) continue;
        auto preload = _preloadAudioCueFile(*event.audioCue());
        co_await std::move(preload);
    }
}

QCoro::Task<void> LiveScreenController::_preloadAudioCueFile(AudioCue cue) {
    // Other cue types have no user file to load.
    if (cue.type() != AudioCueType::customFile) co_return;
    const auto &path = cue.customFilePath();
    if (!path || path->empty() || _preloadedFiles.contains(*path)) co_return;
    // Entered before the first suspension, so that a second request for the same path, arriving
    // while this one loads, returns at once. A failure takes the entry out again, which lets a
    // later request retry.
    _preloadedFiles.insert(*path);
    try {
        co_await _services.engine.initialize();
        auto preload = _services.engine.preloadLinkedAudio(*path);
        co_await std::move(preload);
    } catch (...) {
        _preloadedFiles.erase(*path);
        liveControllerLogger().warning("Failed to preload custom audio cue file.",
                                       errorText(std::current_exception()));
    }
}

// Loads a song's backing track and records whether it can be played. A file already entered leaves
// early and changes no mark.
QCoro::Task<void> LiveScreenController::_preloadSongLinkedAudio(Song song) {
    if (!song.linkedAudio() || !song.linkedAudio()->playInLiveMode()) co_return;
    // Stays empty until this call has entered the path. The catch below therefore removes an entry
    // this call made and leaves alone one that another call made.
    std::optional<std::string> path;
    try {
        // The repaired path, not the stored one, is the key in _preloadedFiles and the file that
        // gets loaded.
        auto repair = _services.pathRepair.repairIfNeeded(*song.linkedAudio());
        const LinkedAudioFile file = co_await std::move(repair);
        if (_preloadedFiles.contains(file.filePath())) co_return;
        path = file.filePath();
        _preloadedFiles.insert(*path);
        co_await _services.engine.initialize();
        auto preload = _services.engine.preloadLinkedAudio(*path);
        co_await std::move(preload);
        _markBackingTrack(song, true);
    } catch (...) {
        if (path) _preloadedFiles.erase(*path);
        liveControllerLogger().warning("Failed to preload linked audio for live playback.",
                                       errorText(std::current_exception()));
        // Marked under the song's own stored path, the same key by which _showSong looks the
        // warning up.
        _markBackingTrack(song, false);
    }
}

}  // namespace zentrik
