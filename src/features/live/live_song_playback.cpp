// Song playback along the beat map, and the per-pulse tick handling that also
// serves the free metronome.

#include "async/unawaited.h"
#include "core/domain/whole_milliseconds.h"
#include "core/errors.h"
#include "core/playback/audio_engine_config.h"
#include "features/live/live_controller_log.h"
#include "features/live/live_messages.h"
#include "features/live/live_screen_controller.h"

#include <algorithm>

namespace zentrik {

using namespace std::chrono_literals;
using zt::async::unawaited;

namespace {

// How far ahead of the bar shown a bar's cues are placed on their frame: at
// least the next bar, and every bar that begins within this of the bar shown,
// so that a stalled UI thread moves no cue.
constexpr std::int64_t cueHorizonFrames = AudioEngineConfig().sampleRate;  // one second

// How often the screen looks whether a backing track still sounds after its song's end.
constexpr auto tailCheckInterval = 250ms;

}  // namespace

// Puts a song in place and starts its click: assets first, then the backing track, then the
// count-in state, and the transport last. By then the track is prepared, so it can be placed
// exactly on a downbeat. The token is checked after each wait, since a newer playback may own the
// members by then.
QCoro::Task<void> LiveScreenController::_startSongPlaybackPlan(Token token, Song song, SongBeatmap beatmap,
                                                               bool playLinkedAudio,
                                                               std::optional<std::string> title,
                                                               std::optional<std::int64_t> index,
                                                               std::optional<std::int64_t> total) {
    _currentSong = song;
    _beatmap = beatmap;
    _playBackingTrack = playLinkedAudio;
    // Lets the first song downbeat run _enterSongPlaybackPhase once for this song.
    _songPhaseEntered = false;
    _showSong(song);
    auto preload = _preloadSongAssets(song, playLinkedAudio);
    co_await std::move(preload);
    if (!_isCurrent(token)) co_return;
    auto preparation = _prepareCurrentSongLinkedAudio(token, song);
    co_await std::move(preparation);
    if (!_isCurrent(token)) co_return;
    // Set only after the waits, along with the values below, because _handleTick reads them to
    // tell count-in bars from song bars.
    _firstSongBar = beatmap.firstSongEntry().playbackBarIndex();
    const auto countInBars = beatmap.countInBarCount();
    _countingIn = countInBars > 0;
    _songPhaseAction = SongPhaseAction::startSong;
    // With a count-in the click starts at bar 1 of the beat map and carries a message. Without one
    // it starts right at the first song bar, and the absent message clears an older one.
    auto clickStart = _startActualSongPlayback(
        token, _countingIn ? 1 : *_firstSongBar, title.value_or(song.title()), index, total,
        _countingIn ? std::optional(countInTransitionMessage(countInBars)) : std::nullopt);
    co_await std::move(clickStart);
}

// Leaves a prepared track in _preparedBackingTrack, or none if the song has no track to play or
// preparing fails. The song then starts without it.
QCoro::Task<void> LiveScreenController::_prepareCurrentSongLinkedAudio(Token token, Song song) {
    // Taken out of the member before the wait, so that no other code finds and uses a handle that
    // is being released.
    if (auto earlier = std::exchange(_preparedBackingTrack, std::nullopt)) {
        auto release = _releasePrepared(std::move(*earlier));
        co_await std::move(release);
        if (!_isCurrent(token)) co_return;
    }
    if (!_playBackingTrack || !song.linkedAudio()) co_return;
    try {
        auto repair = _services.pathRepair.repairIfNeeded(*song.linkedAudio());
        const LinkedAudioFile file = co_await std::move(repair);
        // Asked of the repaired file: a track not meant for live mode is left out here as well.
        if (!_isCurrent(token) || !file.playInLiveMode()) co_return;
        const double volume = linkedAudioPlaybackVolume(file, _services.mixer.songVolumeFactor());
        // An offset past any file's end starts the track at its end.
        auto preparation = _services.engine.prepareLinkedAudioPlayback(
            file.filePath(), millisecondsToDurationClamped(file.offsetMillis()), volume);
        auto handle = co_await std::move(preparation);
        if (!_isCurrent(token)) {
            // Stopped while preparing: the voice must not wait on unreleased.
            unawaited(_releasePrepared(std::move(handle)));
            co_return;
        }
        // From here on the member owns the voice, until _playPrepared hands it on or it is
        // released.
        _preparedBackingTrack = std::move(handle);
        _markBackingTrack(song, true);
    } catch (...) {
        // An outdated attempt neither logs nor marks: its failure may come from having been
        // stopped and says nothing about the file.
        if (_isCurrent(token)) {
            liveControllerLogger().warning("Failed to prepare linked audio for live song playback.",
                                           errorText(std::current_exception()));
            _markBackingTrack(song, false);
        }
    }
}

// Shows the start bar, starts the click, then places cues and backing track against it. It serves
// songs as well as count-ins that stand alone, and needs _beatmap, _countingIn and _firstSongBar
// to be set.
QCoro::Task<void> LiveScreenController::_startActualSongPlayback(
    Token token, std::int64_t startBar, std::optional<std::string> title, std::optional<std::int64_t> index,
    std::optional<std::int64_t> total, std::optional<std::string> transitionMessage) {
    // Two clicks must not overlap, for example when a count-in segment is followed by a song.
    if (_services.transport.isRunning()) _services.transport.stop();
    if (!_beatmap) throw StateError("Song playback plan is not available.");
    const auto &entry = _entryAt(startBar);
    const auto events = resolveSongPlaybackEvents(*_beatmap, entry.playbackBarIndex());
    const auto config = _transportConfig(entry.bpm(), entry.beatsPerBar(), entry.beatUnit(),
                                         entry.subdivision(), entry.accentPattern());
    // Shows the first bar while the click is still starting, with beat and pulse 0 as none has
    // sounded. An absent message has to be cleared through the flag, since passing nullopt would
    // keep the old text.
    _update({.isStarting = true,
             .bpm = config.bpm,
             .beatsPerBar = config.beatsPerBar,
             .beatUnit = config.beatUnit,
             .barIndex = entry.notationBarIndex().value_or(entry.playbackBarIndex()),
             .barLabel = entry.barLabel(),
             .beatIndex = 0,
             .pulseIndex = 0,
             .pulseCount = pulseCount(entry.subdivision()),
             .currentEvents = events.current,
             .nextEvents = events.next,
             .currentSongTitle = title,
             .currentSongIndex = index,
             .totalSongs = total,
             .isTransitioning = _countingIn,
             .transitionMessage = transitionMessage,
             .isWaitingForManualAdvance = false,
             .clearTransitionMessage = !transitionMessage});
    // The start bar counts as begun: its events are shown, and its cues and
    // the backing track are placed on their frames as soon as the click runs.
    _lastTickBar = entry.playbackBarIndex();
    // Links the click's own bar count with the beat map. A click started at playback bar 3 has
    // that as its bar 1, so click bar n is playback bar 3 + n - 1.
    _clickStartBar = entry.playbackBarIndex();
    // Counted in click bars, not in playback bars.
    _nextCueBar = 1;
    // The callback holds the token, so ticks that arrive after a restart are dropped in
    // _handleTick.
    auto transportStart = _services.transport.start(
        config, [this, token](const MetronomeBeatTick &tick) { _handleTick(token, tick); },
        _beatmapTransportSequence(entry.playbackBarIndex()));
    co_await std::move(transportStart);
    if (!_isCurrent(token)) co_return;
    // A tick may already have placed these bars while the start was awaited. _nextCueBar then
    // stands past them, so no cue is placed twice.
    _scheduleBarCues(1);
    _scheduleBackingTrack();
    unawaited(_services.foreground.start());
    // Playing is reported only once the transport has started. A song with a count-in stays in
    // transition until its first downbeat.
    _update({.isPlaying = true,
             .isStarting = false,
             .isTransitioning = _countingIn,
             .clearTransitionMessage = !_countingIn});
}

// Lists one click setting per bar, from startBar to the end, so that tempo and metre may change at
// each bar. _beatmap must be set.
std::vector<MetronomeClickEngineConfig> LiveScreenController::_beatmapTransportSequence(
    std::int64_t startBar) const {
    std::vector<MetronomeClickEngineConfig> sequence;
    for (const auto &entry : _beatmap->entries()) {
        // Bars before the start are dropped, which makes startBar the click's bar 1.
        if (entry.playbackBarIndex() < startBar) continue;
        sequence.push_back(
            {entry.bpm(), entry.beatsPerBar(), entry.beatUnit(), entry.subdivision(), entry.accentPattern()});
    }
    // A count-in that stands alone has no current song and gets no extra bar: its beat map already
    // ends in a silent one.
    if (_currentSong) {
        // A silent bar after the song: nothing placed ahead sounds past its
        // end, and in a setlist its downbeat, on the grid, is where the song's
        // last beat has ended and the next segment takes over.
        const auto &last = sequence.back();
        // The new element is built from last before the vector grows, so the reference is not read
        // after its storage may have moved. For a bar of 3 beats it gets three mute accents.
        sequence.push_back({last.bpm, last.beatsPerBar, last.beatUnit, Subdivision::one,
                            std::vector(static_cast<std::size_t>(last.beatsPerBar), AccentLevel::mute)});
    }
    return sequence;
}

// Joins the bar's values with the click sound and volume that the metronome settings hold at this
// moment. A later change of those settings is not reflected in a configuration already returned.
LiveMetronomeTransportConfig LiveScreenController::_transportConfig(std::int64_t bpm,
                                                                    std::int64_t beatsPerBar,
                                                                    std::int64_t beatUnit,
                                                                    Subdivision subdivision,
                                                                    std::vector<AccentLevel> accents) const {
    const auto settings = _services.metronome.metronomeState();
    return {bpm,
            beatsPerBar,
            beatUnit,
            subdivision,
            std::move(accents),
            settings.clickSoundSet(),
            settings.masterVolumePercent()};
}

// Keeps the bar within the beat map: with 12 entries, bar 13, the silent one, gives entry 12, and
// bar 0 gives entry 1. The beat map must have at least one entry, as the bounds would cross
// otherwise.
const SongBeatmapEntry &LiveScreenController::_entryAt(std::int64_t playbackBar) const {
    const auto count = static_cast<std::int64_t>(_beatmap->entries().size());
    return _beatmap->entryForPlaybackBar(std::clamp<std::int64_t>(playbackBar, 1, count));
}

// Runs on each pulse of the click. It drops outdated ticks, hands a finished setlist song on,
// places upcoming cues, and then publishes the position by one of three ways: counting in, playing
// a song, or the free metronome. The early returns keep these apart.
void LiveScreenController::_handleTick(Token token, const MetronomeBeatTick &tick) {
    if (!_isCurrent(token)) return;
    // Includes the count-in bars. The tick's bar is compared with it and looked up as a playback
    // bar, which fits a click that began at playback bar 1.
    const auto songBars = _beatmap ? static_cast<std::int64_t>(_beatmap->entries().size()) : 0;
    // With 12 bars in a setlist, this waits for bar 13. Outside a setlist the end is taken further
    // down, on the last pulse of bar 12.
    if (_currentSong && _currentSetlist && tick.bar > songBars) {
        // The silent bar after a setlist song: the last beat has sounded out.
        _advanceSetlistSong();
        return;
    }
    const SongBeatmapEntry *entry = _beatmap ? &_entryAt(tick.bar) : nullptr;
    const auto playbackBar = entry ? entry->playbackBarIndex() : tick.bar;
    // The start presets _lastTickBar to the start bar, so its first tick is not a new bar and does
    // not set off that bar's events a second time.
    const bool newBar = _lastTickBar != playbackBar;
    _lastTickBar = playbackBar;
    if (newBar) _scheduleBarCues(tick.bar);
    // In a bar of 4 beats with 2 pulses each, this is beat 4, pulse 2.
    const bool lastPulseOfBar = tick.beat == tick.beatsPerBar && tick.pulse == tick.pulsesPerBeat;

    // Holds the values that change from pulse to pulse. The events are added only at the places
    // below that resolve them; left out, they keep what is shown.
    LiveScreenStateChanges changes{
        .isPlaying = true,
        .bpm = tick.bpm,
        .beatsPerBar = tick.beatsPerBar,
        .beatUnit = tick.beatUnit,
        .barIndex = entry ? entry->notationBarIndex().value_or(playbackBar) : tick.bar,
        .barLabel = entry ? std::optional(entry->barLabel()) : std::nullopt,
        .beatIndex = tick.beat,
        .pulseIndex = tick.pulse,
        .pulseCount = tick.pulsesPerBeat,
        .accentLevel = tick.accent,
    };

    if (_countingIn) {
        // The first song downbeat ends the count-in. The position and events are published before
        // the phase changes, since a stand-alone count-in stops the click and hands over at this
        // point.
        if (entry && playbackBar == _firstSongBar && tick.beat == 1 && tick.pulse == 1) {
            const auto events = _resolveLiveEventsForTick(entry, tick.bpm);
            changes.currentEvents = events.current;
            changes.nextEvents = events.next;
            _update(changes);
            _enterSongPlaybackPhase();
            return;
        }
        _update(changes);
        if (lastPulseOfBar && _firstSongBar) {
            // Bars still to count after this one. With the song at bar 3, the last pulse of bar 1
            // gives 3 - 1 - 1 = 1 and announces it; in bar 2 the result is 0 and the message
            // stays.
            const auto barsLeft = *_firstSongBar - playbackBar - 1;
            if (barsLeft >= 1) _update({.transitionMessage = countInTransitionMessage(barsLeft)});
        }
        return;
    }

    // Events are constant within a bar, so they are resolved once at its start and not on each
    // pulse.
    if (newBar) {
        if (entry) _triggerSongEventsForBar(*entry);
        const auto events = _resolveLiveEventsForTick(entry, tick.bpm);
        changes.currentEvents = events.current;
        changes.nextEvents = events.next;
    }
    if (_currentSong && !_songPhaseEntered) {
        // The first pulse of a song without count-in: the song starts here.
        _update(changes);
        _enterSongPlaybackPhase();
        // Entering the phase runs code that may end this playback, after which the values of this
        // tick are out of date.
        if (!_isCurrent(token)) return;
    }
    // A song on its own ends on its last pulse. In a setlist the silent bar decides instead, so
    // that the last beat gets its full length.
    if (_currentSong && !_currentSetlist && lastPulseOfBar && tick.bar >= songBars) {
        _update(changes);
        _stopAfterSongEnd();
        return;
    }
    _update(changes);
    if (!_beatmap && newBar && tick.bar == 1) _intervalStepArmed = false;  // the step has begun
    // A waiting tempo step is applied at a bar's start, after that bar's own values were
    // published.
    if (!_beatmap && newBar && _pendingIntervalStep) _applyPendingIntervalStep();
}

// Ends the count-in, or begins a song that has none, and carries out what the starter left in
// _songPhaseAction.
void LiveScreenController::_enterSongPlaybackPhase() {
    // Must come first: _triggerSongEventsForBar does nothing while the count-in flag is set, so
    // the first bar's spoken cues would be lost.
    _countingIn = false;
    if (_songPhaseEntered) return;
    _songPhaseEntered = true;
    // Taken out and emptied in one step, so the action cannot run twice. If there is none, neither
    // branch applies.
    const auto action = std::exchange(_songPhaseAction, std::nullopt);
    if (action == SongPhaseAction::startSong) {
        // The bar's cues and the backing track were placed on this downbeat's frame.
        if (const auto segment = std::exchange(_songPhaseSegment, std::nullopt)) _segmentIndex = segment;
        // The first bar's tick was not a new bar, so _handleTick did not ask for its spoken cues;
        // this does.
        if (_lastTickBar) _triggerSongEventsForBar(_entryAt(*_lastTickBar));
        _update({.isTransitioning = false, .clearTransitionMessage = true});
    } else if (action == SongPhaseAction::endCountInSegment) {
        // Stops on the downbeat after the count-in, where the beat map is silent, and lets the
        // next segment begin from there.
        _services.transport.stop();
        _update({.isPlaying = false, .isTransitioning = false, .clearTransitionMessage = true});
        unawaited(_runHandover(false));
    }
}

// Needs a running click to ask for the frame. With the click begun at bar 1 and the song at bar 3,
// the track goes to click bar 3 - 1 + 1 = 3; without a count-in the two bars are equal and it goes
// to click bar 1.
void LiveScreenController::_scheduleBackingTrack() {
    if (!_playBackingTrack || !_preparedBackingTrack || !_firstSongBar) return;
    // On the frame of the first song bar's downbeat, the sample of its click.
    unawaited(_playPrepared(*_preparedBackingTrack,
                            _services.transport.barFrame(*_firstSongBar - _clickStartBar + 1)));
}

// Starts the track at the given frame. A failure is logged and the click goes on without the
// track.
QCoro::Task<void> LiveScreenController::_playPrepared(PreparedLinkedAudioHandle handle, std::int64_t frame) {
    try {
        auto trackStart = _services.engine.playPreparedLinkedAudio(handle, frame);
        co_await std::move(trackStart);
        // The member may have been released or refilled during the wait. Only if it still holds
        // this very handle does it pass to _startedBackingTrack, which _followBackingTrackTail
        // later asks about.
        if (_preparedBackingTrack == handle) {
            _preparedBackingTrack.reset();
            _startedBackingTrack = handle;
        }
    } catch (...) {
        liveControllerLogger().warning("Failed to start linked audio for live song playback.",
                                       errorText(std::current_exception()));
    }
}

// Places the sound cues of coming bars ahead of time. shownBar is a click bar, and _nextCueBar
// keeps its place between calls, so each bar is handled once per playback however often this runs.
void LiveScreenController::_scheduleBarCues(std::int64_t shownBar) {
    if (!_beatmap || !_currentSong || !_firstSongBar) return;
    const auto songBars = static_cast<std::int64_t>(_beatmap->entries().size());
    const auto &transport = _services.transport;
    for (;; ++_nextCueBar) {
        const auto playbackBar = _clickStartBar + _nextCueBar - 1;
        // The silent bar after the song has no entry in the beat map. Going on would clamp to the
        // last entry and repeat its cues.
        if (playbackBar > songBars) return;
        // At bar 5, bar 6 is placed whatever its length. With bars of 0.4 seconds bar 7 lies 0.8
        // seconds ahead and is placed too, while bar 8 at 1.2 seconds waits for a later call.
        if (_nextCueBar > shownBar + 1 &&
            transport.barFrame(_nextCueBar) - transport.barFrame(shownBar) > cueHorizonFrames)
            return;
        if (playbackBar < *_firstSongBar) continue;  // no cue sounds while counting in
        const auto frame = transport.barFrame(_nextCueBar);
        for (const auto &trigger : _entryAt(playbackBar).audioCueTriggers()) {
            // Speech is made when it is asked for: it is spoken on its bar's tick.
            if (trigger.audioCue().type() == AudioCueType::voice) continue;
            // Not awaited, since this runs inside a tick; the frame, not the moment of the call,
            // decides when the cue sounds.
            unawaited(_services.engine.playCue(
                scaledAudioCue(trigger.audioCue(), _services.mixer.cueVolumeFactor()), frame));
        }
    }
}

// Speaks the voice cues of a bar as it begins. It is the counterpart of _scheduleBarCues, which
// skips just these, so a cue is played by one of the two and not by both.
void LiveScreenController::_triggerSongEventsForBar(const SongBeatmapEntry &entry) {
    if (_countingIn) return;
    for (const auto &trigger : entry.audioCueTriggers())
        if (trigger.audioCue().type() == AudioCueType::voice)
            unawaited(_services.engine.playCue(
                scaledAudioCue(trigger.audioCue(), _services.mixer.cueVolumeFactor())));
}

// Takes the events from the beat map for a song, or else works them out from the tempo and the
// interval settings. It needs _beatmap whenever an entry is given.
LiveEventPair LiveScreenController::_resolveLiveEventsForTick(const SongBeatmapEntry *entry,
                                                              std::int64_t bpm) const {
    if (entry) return resolveSongPlaybackEvents(*_beatmap, entry->playbackBarIndex());
    return LiveMetronomeEventResolver().resolve(bpm, _services.metronome.metronomeState().intervalSettings());
}

// Ends a song played on its own. The token is renewed first, so that ticks and waits of the ended
// song no longer count as current.
void LiveScreenController::_stopAfterSongEnd() {
    _newPlayback();
    _chainToken.reset();
    // Only the click: a backing track or cue still sounding plays on.
    _services.transport.stop();
    unawaited(_services.foreground.stop());
    _cleanupPlaybackState();
    // Concerns a track that was prepared but has not passed to _startedBackingTrack; one already
    // passed on is left for the tail check below.
    _releasePreparedBackingTrack();
    _update({.isPlaying = false,
             .isStarting = false,
             .isTransitioning = false,
             .isWaitingForManualAdvance = false,
             .clearCurrentSongTitle = true,
             .clearCurrentSongIndex = true,
             .clearTotalSongs = true,
             .clearTransitionMessage = true,
             .clearErrorMessage = true});
    // Comes last, so that its flag for a track still sounding is set on top of the stopped state.
    _followBackingTrackTail();
}

// Keeps the screen informed while the track outlasts its song. If nothing sounds, the handle is
// forgotten at once and no timer starts.
void LiveScreenController::_followBackingTrackTail() {
    const auto sounding = [this] {
        return _startedBackingTrack && _services.engine.isPreparedLinkedAudioPlaying(*_startedBackingTrack);
    };
    if (!sounding()) {
        _forgetBackingTrackTail();
        return;
    }
    _update({.backingTrackPlaysOn = true});
    _tailTimer->start(tailCheckInterval, [this, sounding] {
        // The engine is asked at each interval, so the flag may fall up to about 250 milliseconds
        // after the track has ended.
        if (sounding()) return;
        _forgetBackingTrackTail();
        _update({.backingTrackPlaysOn = false});
    });
}

// Stops the check and drops the handle together, as the timer has nothing to ask about without it.
// It does not stop the sound.
void LiveScreenController::_forgetBackingTrackTail() {
    _tailTimer->stop();
    _startedBackingTrack.reset();
}

// Remembers the song on display and brings the backing track warning in line with it. Null means
// that no song is shown, which removes the warning.
void LiveScreenController::_showSong(std::optional<Song> song) {
    _shownSong = std::move(song);
    // The conditional yields a temporary optional whose life the reference extends, so it can be
    // used to the end of the function.
    const auto &file = _shownSong ? _shownSong->linkedAudio() : std::nullopt;
    if (file && file->playInLiveMode() && _unplayableBackingTracks.contains(file->filePath()))
        _update({.backingTrackWarning = backingTrackWarningMessage(*file)});
    else if (_state.backingTrackWarning())
        _update({.clearBackingTrackWarning = true});
}

// Records what was learned about a song's track, so that the result of a preload or of a
// preparation reaches the display. A song without a track is ignored.
void LiveScreenController::_markBackingTrack(const Song &song, bool playable) {
    if (!song.linkedAudio()) return;
    const auto &path = song.linkedAudio()->filePath();
    if (playable)
        _unplayableBackingTracks.erase(path);
    else
        _unplayableBackingTracks.insert(path);
    // Evaluates the warning anew for the song on display, which need not be the one just marked:
    // in a setlist, songs further on are preloaded too.
    _showSong(_shownSong);
}

}  // namespace zentrik
